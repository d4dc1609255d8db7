/*
 * Exercises a text box that scrolls its lines through a bordered area, one line at a time, and
 * also reacts to taps. Most tests build a box directly, add lines, and step update() by hand, so
 * the position after a given time can be worked out from speed and sizes. A line gets its size
 * when it is added, and that size decides where it starts and when it has left. The tap test goes
 * through a WidgetManager instead, and the last test reads drawn pixels.
 */
#include "GuiFontFixture.h"
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_MovingTextBox.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vorlane;
using WidgetTest::RecordingHandler;

namespace {

typedef Widget_MovingTextBox Box;

// Boxes measure their lines with the font "caption": letters advance 10, the line is 20 high.
class MovingTextBoxTest : public WidgetTest::GuiFontFixture {
protected:
    // A 200 by 100 box at (300, 200) with no padding.
    static Box* makeBox(Box::MovementDirection direction, float speed) {
        // The four zeros are the paddings. The caller owns the box, unless it hands it to a
        // manager.
        return new Box(3, Vector2(300, 200), Vector2(200, 100), SharedPtr<Texture>(), "caption", direction, 0, 0, 0, 0,
                       speed);
    }

    static std::string current(const Box& box) {
        // The current string is null while the box has no lines.
        return box.getCurrentString() ? box.getCurrentString()->text : "(none)";
    }
};

TEST_F(MovingTextBoxTest, EachLineStartsJustOutsideTheEdgeItComesIn) {
    struct Case {
        Box::MovementDirection direction;
        Vector2 start;
    };
    // A line 100 by 20 in a box 200 by 100.
    const Case cases[] = {
        {Box::MD_LEFT, Vector2(150, -10)},
        {Box::MD_RIGHT, Vector2(-150, -10)},
        {Box::MD_UP, Vector2(-50, 60)},
        {Box::MD_DOWN, Vector2(-50, -60)},
    };
    // Positions are relative to the centre of the box. Along the direction of travel the line
    // starts at half the box plus half the line, 100 + 50 = 150 or 50 + 10 = 60. Across it, it is
    // set back by half its own size, -50 or -10.
    for (const Case& c : cases) {
        std::unique_ptr<Box> box(makeBox(c.direction, 50));
        box->addString("abcdefghij");
        ASSERT_EQ(box->getStrings()[0].size, Vector2(100, 20));
        EXPECT_EQ(box->getTextPos(), c.start) << c.direction;
    }
}

TEST_F(MovingTextBoxTest, ALineIsReplacedOnceItHasLeftTheBorders) {
    struct Case {
        Box::MovementDirection direction;
        float secondsToLeave;
    };
    // Speed 50: the line travels 300 pixels across the width or 120 across the height.
    const Case cases[] = {
        {Box::MD_LEFT, 6}, {Box::MD_RIGHT, 6}, {Box::MD_UP, 2.4f}, {Box::MD_DOWN, 2.4f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Box> box(makeBox(c.direction, 50));
        box->addString("abcdefghij");
        box->addString("second");
        const Vector2 start = box->getTextPos();
        Widget::WidgetActionRet ret;
        float elapsed = 0;
        // Steps as long as the line has not passed the border. For 6 seconds that is 24 steps,
        // ending exactly on it; for 2.4 it is 9 steps, ending at 2.25. The small tolerance absorbs
        // float rounding.
        while (elapsed + 0.25f <= c.secondsToLeave + 1e-4f) {
            EXPECT_FALSE(box->update(0.25f, ret));
            elapsed += 0.25f;
        }
        // Reaching the border exactly is not leaving it, so the first line is still current.
        EXPECT_EQ(current(*box), "abcdefghij") << c.direction << ": at the border after " << elapsed;
        box->update(0.25f, ret);
        EXPECT_EQ(current(*box), "second") << c.direction;
        // The second line is 60 wide, so moving left it starts at 100 + 30 = 130 and not at 150.
        EXPECT_NE(box->getTextPos(), start) << "placed for the second line's own size";
        box->advanceToNextString();
        EXPECT_EQ(current(*box), "abcdefghij") << "wraps to the first line";
        EXPECT_EQ(box->getTextPos(), start);
    }
}

TEST_F(MovingTextBoxTest, ASingleLineRestartsAndABoxWithoutLinesStaysPut) {
    std::unique_ptr<Box> box(makeBox(Box::MD_LEFT, 100));
    Widget::WidgetActionRet ret;
    // Without a line there is nothing to move, and advancing must cope with the empty list too.
    EXPECT_FALSE(box->update(1, ret));
    EXPECT_EQ(box->getTextPos(), Vector2(0, 0));
    box->advanceToNextString();
    EXPECT_EQ(current(*box), "(none)");

    box->addString("abcdefghij");
    // Three seconds at 100 take the line from 150 to -150, exactly the far border, where it still
    // counts as visible.
    box->update(3, ret);
    EXPECT_EQ(box->getTextPos(), Vector2(-150, -10));
    // The restart goes to the start position itself; the 50 travelled past the border is not
    // carried over.
    box->update(0.5f, ret);
    EXPECT_EQ(box->getTextPos(), Vector2(150, -10));
}

TEST_F(MovingTextBoxTest, PaddingNarrowsTheBordersWhichStayWhenTheBoxMoves) {
    Box box(3, Vector2(300, 200), Vector2(200, 100), SharedPtr<Texture>(), "caption", Box::MD_LEFT, 10, 20, 5, 15, 50);
    auto borders = [&box]() {
        const Rect r = box.getBorders();
        return std::vector<float>{r.upper_left.x, r.upper_left.y, r.size.x, r.size.y};
    };
    // The paddings are left 10, right 20, top 5, bottom 15: x is 300 - 100 + 10, y is 200 - 50 +
    // 5, and the size is 200 - 30 by 100 - 20.
    EXPECT_EQ(borders(), (std::vector<float>{210, 155, 170, 80}));
    box.setLocalPosition(Vector2(400, 200));
    EXPECT_EQ(borders(), (std::vector<float>{210, 155, 170, 80}));
    // Setting the size works the borders out again, and only now does the move to x 400 show: 400
    // - 50 + 10 = 360.
    box.setBaseSize(Vector2(100, 50));
    EXPECT_EQ(borders(), (std::vector<float>{360, 180, 70, 30}));
    box.setPadding(0, 0, 0, 0);
    EXPECT_EQ(borders(), (std::vector<float>{350, 175, 100, 50}));
}

TEST_F(MovingTextBoxTest, LinesKeepTheScaleTheyWereMeasuredWith) {
    std::unique_ptr<Box> box(makeBox(Box::MD_LEFT, 50));
    box->addString("abc");
    // The scale is applied when a line is measured, so it affects only lines added afterwards.
    box->setTextScale(2);
    box->addString("abc");
    EXPECT_EQ(box->getStrings()[0].size, Vector2(30, 20));
    EXPECT_EQ(box->getStrings()[1].size, Vector2(60, 40));
}

TEST_F(MovingTextBoxTest, ALineAddedWithoutAFontHasNoSizeAndIsLogged) {
    VorlaneTest::LogCapture log;
    // This shorter constructor names no font, so the line cannot be measured. It is stored all the
    // same.
    Box box(3, Vector2(300, 200), Vector2(200, 100));
    box.addString("lost");
    ASSERT_EQ(box.getStrings().size(), 1u);
    EXPECT_EQ(box.getStrings()[0].size, Vector2(0, 0));
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.contains("lost"));
    Widget::WidgetActionRet ret;
    // Nothing is expected of the result; the update only has to cope with a current line of zero
    // size.
    box.update(1, ret);
}

TEST_F(MovingTextBoxTest, ACopyScrollsThroughItsOwnLines) {
    std::unique_ptr<Box> source(makeBox(Box::MD_LEFT, 50));
    source->addString("one");
    source->addString("two");
    source->advanceToNextString();
    std::unique_ptr<Box> copy(new Box(*source));
    Box assigned(4, Vector2(), Vector2(10, 10));
    assigned = *source;
    // With the source gone, both copies must find the current line in their own list, not in the
    // source's.
    source.reset();
    EXPECT_EQ(current(*copy), "two");
    EXPECT_EQ(current(assigned), "two");
    copy->advanceToNextString();
    EXPECT_EQ(current(*copy), "one");
    EXPECT_EQ(current(assigned), "two");
}

// A tap is a finger that goes down on the box and is lifted without leaving it.
TEST_F(MovingTextBoxTest, OnlyAFingerLiftedOnTheBoxReportsATap) {
    RecordingHandler handler;
    WidgetManager manager(&handler, Vector2(1280, 720));
    Box* box = makeBox(Box::MD_LEFT, 50);
    manager.addWidget(box, 0);
    auto reports = [&]() {
        handler.events.clear();
        manager.update(0.03125f);
        return handler.events.size();
    };

    manager.touchDown(0, Vector2(300, 200));
    EXPECT_EQ(reports(), 0u);
    EXPECT_EQ(box->getFingerId(), 0);
    manager.touchUp(0, Vector2(300, 200));
    ASSERT_EQ(reports(), 1u);
    EXPECT_TRUE(handler.events[0].valBool);
    EXPECT_EQ(reports(), 0u);

    manager.touchDown(1, Vector2(300, 200));
    reports();
    // The box covers x 200 to 400, so this finger has left it. It is dropped at once, and the
    // later lift reports nothing.
    manager.touchMoved(1, Vector2(700, 200), Vector2(300, 200));
    reports();
    EXPECT_EQ(box->getFingerId(), -1);
    manager.touchUp(1, Vector2(700, 200));
    EXPECT_EQ(reports(), 0u);

    manager.touchDown(2, Vector2(300, 200));
    reports();
    // A reset forgets the held finger without reporting a tap.
    box->reset();
    EXPECT_EQ(box->getFingerId(), -1);
    manager.clearAndDestroyAllWidgets();
}

TEST_F(MovingTextBoxTest, TheBackgroundIsGreyWhileHeldAndTheLineIsClippedToTheBorders) {
    Box box(3, Vector2(32, 32), Vector2(40, 40), makeTexture("white"), "caption", Box::MD_LEFT, 0, 0, 0, 0, 30);
    box.setBGColorBlend(Color(255, 0, 0, 255));
    drawAlone(box);
    EXPECT_EQ(at(32, 32), (Pixel{255, 0, 0, 255}));
    FingerInfo finger;
    ASSERT_TRUE(box.acceptNewFingerDown(5, &finger));
    EXPECT_FALSE(box.acceptNewFingerDown(6, &finger)) << "one finger at a time";
    // The release functions return true when the box does not keep the finger, so false here means
    // finger 5 stays.
    EXPECT_FALSE(box.releaseFingerStayed(5, &finger));
    EXPECT_TRUE(box.releaseFingerMoved(6, &finger)) << "any other finger is let go";
    drawAlone(box);
    EXPECT_EQ(at(32, 32), (Pixel{128, 128, 128, 255}));
    box.notifyFingerLost(5, &finger);
    EXPECT_EQ(box.getFingerId(), -1);

    // The line of 100 starts at the right edge; one second at 30 brings it in to x 22.
    Box plain(4, Vector2(32, 32), Vector2(40, 40), SharedPtr<Texture>(), "caption", Box::MD_LEFT, 0, 0, 0, 0, 30);
    plain.setTextDisplayColor(Color::White);
    plain.addString("aaaaaaaaaa");
    Widget::WidgetActionRet ret;
    plain.update(1, ret);
    drawAlone(plain);
    // The line would reach from x 22 to 122, but the box ends at 52. So 30 lies in the text, 18
    // before it and 56 past the border.
    EXPECT_EQ(at(30, 30), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(at(18, 30), (Pixel{0, 0, 0, 0})) << "before the line";
    EXPECT_EQ(at(56, 30), (Pixel{0, 0, 0, 0})) << "clipped at the right border";
    plain.setEnabled(false);
    drawAlone(plain);
    // Integer division makes the expected alpha 36: 96 weighted by itself over a clear target.
    EXPECT_EQ(at(30, 30), (Pixel{0, 0, 0, 96 * 96 / 255})) << "greyed while disabled";
}

}  // namespace
