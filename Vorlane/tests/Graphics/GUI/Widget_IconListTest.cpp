/*
 * Tests a scrolling grid of icons in three stages: the sizes and scroll limits it works out, its
 * reaction to touches over time, and the pixels it draws. The touch tests feed a manager, advance
 * it in fixed frames and compare the scroll offset or the reported id with values worked out by
 * hand. Offset 0 is the top of the list and scrolling down makes it negative, as far as the
 * minimum that the icon count sets. The drawing tests use a much smaller grid and a two-coloured
 * icon, so that a few pixel reads show which part of an icon is visible.
 */
#include "WidgetDrawFixture.h"
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using WidgetTest::RecordingHandler;

namespace {

// A 32nd of a second is exact in binary, so speeds turn into exact steps: 960 pixels a second is
// 30 pixels a frame.
const float kIconListFrameSeconds = 0.03125f;

TEST(IconListSizeTest, TheGridSizesTheWidgetAndTheIconsSetTheLowestScroll) {
    struct Case {
        int columns;
        int icons;
        float width;
        float minScroll;
    };
    // Icons of 64, edge padding 8, icon padding 4, 300 high: 284 visible, 68 a row.
    const Case cases[] = {
        {3, 0, 216, 0},   {3, 10, 216, 0}, {3, 12, 216, 0}, {3, 13, 216, -56},
        {3, 16, 216, -124}, {1, 4, 80, 0},   {1, 5, 80, -56}, {0, 5, 80, -56},
        {-1, 5, 80, -56},
    };
    for (const Case& c : cases) {
        // Three columns take 3 * 64 + 2 * 4 + 2 * 8 = 216 of width. Thirteen icons need 5 rows,
        // 340 high, and 284 - 340 gives -56; twelve need 272, which fits, so the limit is 0. A
        // column count below 1 is treated as 1.
        Widget_IconList list(1, Vector2(640, 360), Vector2(64, 64), c.columns, 300, 8, 4);
        for (int k = 0; k < c.icons; ++k) {
            list.addIcon(SharedPtr<Texture>(), k);
        }
        const std::string what = std::to_string(c.columns) + " columns, " + std::to_string(c.icons) + " icons";
        EXPECT_EQ(list.getSize(), Vector2(c.width, 300)) << what;
        EXPECT_EQ(list.getColumns(), c.columns < 1 ? 1 : c.columns) << what;
        EXPECT_FLOAT_EQ(list.getMinScroll(), c.minScroll) << what;
    }
}

// Three columns of 64-pixel icons, 216 by 300, centred at (640, 360): icon k sits at
// x 572 + 68 * column, y 250 + 68 * row.
class IconListTest : public ::testing::Test {
protected:
    IconListTest() : list(new Widget_IconList(3, Vector2(640, 360), Vector2(64, 64), 3, 300, 8, 4)) {
        // The ids start at 100, so an id can't be mistaken for an index.
        for (int k = 0; k < 13; ++k) {
            list->addIcon(SharedPtr<Texture>(), 100 + k);
        }
        manager.addWidget(list, 0);
    }

    Vector2 iconAt(int k) const { return Vector2(572.0f + 68 * (k % 3), 250.0f + 68 * (k / 3)); }

    // The id reported on one update, -1 for none.
    int step(float dt = kIconListFrameSeconds) {
        handler.events.clear();
        // The default frame is exact; a test may pass 0 to check a frame in which no time passes.
        manager.update(dt);
        if (handler.events.empty()) {
            return -1;
        }
        EXPECT_TRUE(handler.events.back().valBool);
        return handler.events.back().valInt1;
    }

    void tap(Vector2 at) {
        // Down and up both come before the next update, so the list has to remember a tap that
        // began and ended between two frames.
        manager.touchDown(0, at);
        manager.touchUp(0, at);
    }

    RecordingHandler handler;
    WidgetManager manager{&handler, Vector2(1280, 720)};
    Widget_IconList* list;
};

TEST_F(IconListTest, ATapReportsTheIdOfTheIconUnderTheDown) {
    struct Case {
        const char* name;
        Vector2 at;
        int id;
    };
    // The results follow index = row * 3 + column, counted in steps of 68 from the inner corner
    // (540, 218). At (746, 318) that is row 1, column 3, hence index 6; at (746, 508) it is row 4,
    // column 3, hence 15, beyond the 13 icons.
    const Case cases[] = {
        {"icon 4", Vector2(640, 318), 104},
        {"the left margin counts as the first column", Vector2(536, 318), 103},
        {"right of the last column is the next row", Vector2(746, 318), 106},
        {"the gap below icon 0 still belongs to it", Vector2(572, 284), 100},
        {"the bottom right corner lies past the last icon", Vector2(746, 508), -1},
    };
    for (const Case& c : cases) {
        tap(c.at);
        EXPECT_EQ(step(), c.id) << c.name;
        EXPECT_EQ(step(), -1) << c.name << ": reported once";
        // The selection is an index while the report is an id, hence the 100 taken off.
        if (c.id != -1) {
            EXPECT_EQ(list->getSelectedIcon(), c.id - 100) << c.name;
        }
    }
}

TEST_F(IconListTest, AnyMoveCancelsTheTapAndAStayKeepsIt) {
    manager.touchDown(0, iconAt(4));
    step();
    // A single pixel is enough: there is no tolerance within which a moved finger still counts as
    // a tap.
    manager.touchMoved(0, iconAt(4) + Vector2(0, 1), Vector2());
    step();
    manager.touchUp(0, Vector2());
    EXPECT_EQ(step(), -1);
    EXPECT_EQ(list->getSelectedIcon(), -1);

    manager.touchDown(0, iconAt(4));
    step();
    step();
    // The lift position plays no part, so a default one will do; the icon comes from where the
    // finger went down.
    manager.touchUp(0, Vector2());
    EXPECT_EQ(step(), 104);
}

TEST_F(IconListTest, ATapPendingWhenTheIconsAreClearedReportsNothing) {
    tap(iconAt(12));
    list->clearIcons();
    EXPECT_EQ(step(), -1);
    EXPECT_EQ(list->getSelectedIcon(), -1);
    list->addIcon(SharedPtr<Texture>(), 7);
    EXPECT_EQ(step(), -1) << "the tap is gone, not kept for a later icon";
}

TEST_F(IconListTest, PulledPastTheTopItSpringsBackToOnePixel) {
    manager.touchDown(0, Vector2(640, 300));
    step();
    manager.touchMoved(0, Vector2(640, 340), Vector2());
    step();
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 20) << "half speed past the top";
    // A frame with the finger at rest takes the speed out of the drag, so the release shows the
    // spring alone.
    step();
    manager.touchUp(0, Vector2());
    // Each frame halves the distance to 1: 20 is 19 away, so 10.5 comes next. From 3.375 a further
    // half would give 2.1875, but that close the list snaps to 1.
    const float expected[] = {10.5f, 5.75f, 3.375f, 1, 1};
    for (float offset : expected) {
        step();
        EXPECT_FLOAT_EQ(list->getScrollOffset(), offset);
    }
}

TEST_F(IconListTest, AFlungListCoastsAndSpringsBackFromTheBottom) {
    manager.touchDown(0, Vector2(640, 400));
    step();
    manager.touchMoved(0, Vector2(640, 370), Vector2());
    step();
    EXPECT_FLOAT_EQ(list->getScrollOffset(), -30);
    // No time passes here, so no speed can be worked out from this frame; the 960 from the drag
    // has to survive it for the fling below.
    step(0.0f);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), -30) << "a frame of no time";
    manager.touchUp(0, Vector2());
    // 960 pixels per second upward, damped by 0.9 after each move; the bottom is -56.
    step();
    EXPECT_FLOAT_EQ(list->getScrollOffset(), -58) << "-60, then half of the 4 back";
    // The speed is now 960 * 0.9 = 864, which is 27 pixels a frame: -58 - 27 = -85.
    step();
    EXPECT_FLOAT_EQ(list->getScrollOffset(), -70.5f) << "-85, then half of the 29 back";
    // Long enough for the fling to die out; the list then rests exactly on the minimum, without
    // the one-pixel gap it keeps at the top.
    for (int i = 0; i < 60; ++i) {
        step();
    }
    EXPECT_FLOAT_EQ(list->getScrollOffset(), -56);
}

TEST_F(IconListTest, SelectingByIdScrollsTheIconIntoViewAtTwoIconsASecond) {
    // Two icons of 64 a second make 4 pixels a frame, and 194 - 142 = 52 pixels are missing, so it
    // takes 13 frames.
    list->selectIconWithID(112);
    list->selectIconWithID(999);
    EXPECT_EQ(list->getSelectedIcon(), 12) << "no match changes nothing";
    // Icon 12's bottom is at 194 of the widget's own frame; the inner area ends at 142.
    for (int frame = 1; frame <= 13; ++frame) {
        EXPECT_TRUE(list->isScrollingToSelected()) << frame;
        // A selection made by code is not reported as a tap.
        EXPECT_EQ(step(), -1);
        EXPECT_FLOAT_EQ(list->getScrollOffset(), -4.0f * frame);
    }
    // The offset is already right after frame 13; it takes one more update for the list to notice
    // and end the scrolling.
    step();
    EXPECT_FALSE(list->isScrollingToSelected());
    EXPECT_FLOAT_EQ(list->getScrollOffset(), -52);

    list->selectIconWithID(100);
    manager.touchDown(0, Vector2(640, 400));
    step();
    EXPECT_FALSE(list->isScrollingToSelected()) << "a finger ends it";
}

typedef WidgetTest::WidgetDrawFixture::Pixel Pixel;
const Pixel kIconListRed = {255, 0, 0, 255};
const Pixel kIconListWhite = {255, 255, 255, 255};
const Pixel kIconListGreen = {0, 255, 0, 255};
const Pixel kIconListBlue = {0, 0, 255, 255};
// Black at 60 % blended onto the clear screen.
const Pixel kShade = {0, 0, 0, 92};

// Two columns of 16-pixel icons, edge 4, icon padding 4, 44 by 40 at (24, 32): the inner
// area is x 6..42, y 16..48, the scroll bar x 46..58.
class IconListDrawTest : public WidgetTest::WidgetDrawFixture {
protected:
    void SetUp() override {
        WidgetDrawFixture::SetUp();
        // Green above, blue below.
        ContentTools::RgbaImage halves = VorlaneTest::filledImage(8, 8, 0, 0, 255, 255);
        // The first rows of the image are the top, so green marks the upper half of a drawn icon.
        for (unsigned int y = 0; y < 4; ++y) {
            for (unsigned int x = 0; x < 8; ++x) {
                halves.set(x, y, 0, 255, 0, 255);
            }
        }
        twoTone = makeTexture("halves", halves);
        list = new Widget_IconList(3, Vector2(24, 32), Vector2(16, 16), 2, 40, 4, 4);
        manager.addWidget(list, 0);
    }

    void TearDown() override {
        // The widgets and this fixture's own reference let go of the texture before the base
        // fixture is torn down.
        manager.clearAndDestroyAllWidgets();
        twoTone = SharedPtr<Texture>();
        WidgetDrawFixture::TearDown();
    }

    SharedPtr<Texture> twoTone;
    Widget_IconList* list = nullptr;
};

TEST_F(IconListDrawTest, AnIconHalfAboveTheInnerAreaShowsOnlyItsLowerHalf) {
    for (int k = 0; k < 4; ++k) {
        list->addIcon(twoTone, k);
    }
    // Two rows of 20 in an inner height of 32 leave 8 to scroll.
    ASSERT_FLOAT_EQ(list->getMinScroll(), -8);
    manager.touchDown(0, Vector2(24, 40));
    manager.update(kIconListFrameSeconds);
    manager.touchMoved(0, Vector2(24, 32), Vector2());
    manager.update(kIconListFrameSeconds);
    ASSERT_FLOAT_EQ(list->getScrollOffset(), -8);
    draw();
    // Icon 0 spans y 8..24, cut at 16: what is left is the blue half.
    EXPECT_EQ(at(14, 14), kShade) << "nothing of it above the inner area";
    // Blue right at the cut shows that the icon is cropped; squeezing the whole image into the
    // space left would put green here.
    EXPECT_EQ(at(14, 17), kIconListBlue);
    EXPECT_EQ(at(14, 23), kIconListBlue);
    EXPECT_EQ(at(14, 25), kShade) << "the gap between the rows";
    // Icon 2 spans y 28..44, whole.
    EXPECT_EQ(at(14, 30), kIconListGreen);
    EXPECT_EQ(at(14, 42), kIconListBlue);
}

TEST_F(IconListDrawTest, AnIconBelowTheInnerAreaIsCutToItsUpperPart) {
    for (int k = 0; k < 4; ++k) {
        list->addIcon(twoTone, k);
    }
    draw();
    // Icon 2 spans y 36..52, cut at 48: the upper three quarters.
    EXPECT_EQ(at(14, 37), kIconListGreen);
    // The icon's green half ends at y 44, so just 4 rows of blue remain above the cut.
    EXPECT_EQ(at(14, 46), kIconListBlue);
    EXPECT_EQ(at(14, 49), kShade);
}

TEST_F(IconListDrawTest, TheSelectedIconHasARedHighlightAroundIt) {
    list->addIcon(twoTone, 0);
    list->addIcon(twoTone, 1);
    list->selectIconWithID(1);
    draw();
    // Icon 1 spans x 26..42, y 16..32; the highlight sticks out by the icon padding.
    EXPECT_EQ(at(24, 24), kIconListRed);
    // The highlight covers the icon's area too, so green here means the icon is drawn on top of
    // it.
    EXPECT_EQ(at(27, 20), kIconListGreen);
    EXPECT_EQ(at(4, 24), kShade) << "icon 0 has none";
}

TEST_F(IconListDrawTest, ContentThatFitsHasAScrollBarHandleFillingTheBar) {
    list->addIcon(twoTone, 0);
    ASSERT_FLOAT_EQ(list->getMinScroll(), 0);
    draw();
    // The bar is 12 wide at x 46..58, its handle 6 wide and 32 long around y 32.
    EXPECT_EQ(at(47, 32), kShade);
    EXPECT_EQ(at(52, 17), kIconListWhite);
    EXPECT_EQ(at(52, 46), kIconListWhite);
    EXPECT_EQ(at(52, 14), kShade);
}

TEST_F(IconListDrawTest, TheHandleShowsHowFarTheListIsScrolled) {
    for (int k = 0; k < 6; ++k) {
        list->addIcon(twoTone, k);
    }
    // Three rows of 20 in 32: the lowest offset is -28, the handle 32 / 60 * 32 long.
    ASSERT_FLOAT_EQ(list->getMinScroll(), -28);
    // The handle is about 17 long and so has about 15 to travel: at offset 0 it covers y 16 to 33,
    // at -24 about y 29 to 46.
    draw();
    EXPECT_EQ(at(52, 17), kIconListWhite) << "at the top";
    EXPECT_EQ(at(52, 46), kShade);
    list->selectIconWithID(5);
    // The speed follows the icon size: 32 pixels a second is one a frame, so 24 of these 40 frames
    // do the scrolling.
    for (int i = 0; i < 40; ++i) {
        manager.update(kIconListFrameSeconds);
    }
    draw();
    // Icon 5 is in view at an offset of -24, six sevenths of the way down.
    ASSERT_FLOAT_EQ(list->getScrollOffset(), -24);
    EXPECT_EQ(at(52, 20), kShade);
    EXPECT_EQ(at(52, 44), kIconListWhite);
}

TEST_F(IconListDrawTest, ANamedIconIsLoadedWhenItFirstComesIntoView) {
    std::vector<unsigned char> png;
    ASSERT_TRUE(ContentTools::encodePng(VorlaneTest::filledImage(4, 4, 0, 255, 0, 255), png));
    const std::string path = dir.write("named.png", std::string(png.begin(), png.end()));
    for (int k = 0; k < 6; ++k) {
        // Adding by path only names the file; the texture stays empty until its row comes into
        // view.
        list->addIcon(path, k);
    }
    draw();
    EXPECT_TRUE(list->getIcons()[3].texture) << "row 1 shows in part";
    EXPECT_FALSE(list->getIcons()[4].texture) << "row 2 is out of view";
    EXPECT_EQ(at(14, 24), kIconListGreen);
    list->selectIconWithID(5);
    for (int i = 0; i < 40; ++i) {
        manager.update(kIconListFrameSeconds);
    }
    draw();
    // Icon 4 shares its row with the selected icon 5, and at offset -24 that row stands at y 32 to
    // 48.
    EXPECT_TRUE(list->getIcons()[4].texture);
}

}  // namespace
