/*
 * Checks a set of pages that slides sideways: layout, dragging, throws, settling on a page, timed
 * dollies and a linked slider. Touches go through a real WidgetManager, so they take effect in the
 * step that follows them, and press, drag, release and settle wrap that rhythm. The offset is 0 at
 * page 0 and falls by 224 for each further page, and the current index is the page nearest to it.
 * The expected offsets are worked out update by update, so they depend on the frame time and on
 * the order of damping, moving and settling.
 */
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/GUI/Widget_Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Vorlane;
using WidgetTest::RecordingHandler;
using WidgetTest::RecordingWidget;

namespace {

// 1/32 s has an exact binary form, so the offsets traced below can be compared without a rounding
// allowance of their own.
const float kScrollableSetFrameSeconds = 0.03125f;

// A set 320 wide at (640, 360), so pages 224 apart, with `pages` empty groups.
class ScrollableSetTest : public ::testing::Test {
protected:
    ScrollableSetTest() { manager.setMultiTouchEnabled(true); }

    // The pages join the manager as well as the set. The pointer in `set` is replaced on each
    // call, so a test that calls this again has to clear the manager first.
    Widget_ScrollableSet* makeSet(int pages, float width = 320) {
        set = new Widget_ScrollableSet(2, Vector2(640, 360), Vector2(width, 200));
        manager.addWidget(set, 0);
        for (int i = 0; i < pages; ++i) {
            Widget_Group* page = new Widget_Group(10 + i, Vector2(0, 0), Vector2(300, 200));
            manager.addWidget(page, 1);
            set->addGroup(page);
        }
        return set;
    }

    Widget_Slider* makeSlider(int id) {
        Widget_Slider* slider = new Widget_Slider(id, Vector2(640, 600), Vector2(300, 40));
        manager.addWidget(slider, 0);
        return slider;
    }

    void step(float dt = kScrollableSetFrameSeconds) { manager.update(dt); }

    // A finger down on the set and moved on the spot, which the set takes as an entry.
    void press() {
        finger = Vector2(640, 360);
        manager.touchDown(0, finger);
        step();
        manager.touchMoved(0, finger, Vector2());
        step();
    }

    // The step measures the speed over dt: -50 pixels in 1/32 s are -1600 a second. Another step
    // without a move brings that speed to 0.
    void drag(float dx, float dt = kScrollableSetFrameSeconds) {
        finger.x += dx;
        manager.touchMoved(0, finger, Vector2());
        step(dt);
    }

    void release() { manager.touchUp(0, finger); }

    // 100 updates are 3.125 s, enough for the throws and springs used here to end exactly on a
    // page.
    void settle() {
        for (int i = 0; i < 100; ++i) {
            step();
        }
    }

    RecordingHandler handler;
    // Declared after the handler it points to, so the handler is built first and destroyed last.
    WidgetManager manager{&handler, Vector2(1280, 720)};
    Widget_ScrollableSet* set = nullptr;
    Vector2 finger;
};

TEST_F(ScrollableSetTest, PagesAreLaidOutSideBySideAndSlideTogether) {
    Widget_ScrollableSet* pages = new Widget_ScrollableSet(2, Vector2(640, 360), Vector2(320, 200));
    manager.addWidget(pages, 0);
    EXPECT_FLOAT_EQ(pages->getDistanceBetween(), 224);
    Widget_Group* first = new Widget_Group(10, Vector2(0, 30), Vector2(300, 200));
    Widget_Group* second = new Widget_Group(11, Vector2(0, -20), Vector2(300, 200));
    RecordingWidget* member = new RecordingWidget(20, Vector2(50, -20), Vector2(10, 10));
    member->acceptsDown = false;
    member->acceptsEntered = false;
    manager.addWidget(first, 1);
    manager.addWidget(second, 1);
    manager.addWidget(member, 1);
    // The member joins its page before the page joins the set, so it has to be carried along when
    // the set places the page. Both start at y -20, so it keeps a distance of (50, 0): 864 + 50 =
    // 914.
    second->addWidget(member);
    pages->addGroup(first);
    pages->addGroup(second);
    EXPECT_EQ(pages->getGroupCount(), 2);
    EXPECT_EQ(first->getWorldPosition(), Vector2(640, 390)) << "its own y counts from the set's";
    EXPECT_EQ(second->getWorldPosition(), Vector2(864, 340));
    EXPECT_EQ(member->getWorldPosition(), Vector2(914, 340)) << "a page carries its members";

    pages->setIndex(1);
    step();
    EXPECT_EQ(first->getWorldPosition(), Vector2(416, 390));
    EXPECT_EQ(second->getWorldPosition(), Vector2(640, 340));
    EXPECT_EQ(member->getWorldPosition(), Vector2(690, 340));
}

TEST_F(ScrollableSetTest, SetIndexKeepsToThePages) {
    makeSet(4);
    // Indices beyond either end are clamped, and the offset jumps there without an update.
    const int asked[] = {9, -2, 2};
    const int page[] = {3, 0, 2};
    for (int i = 0; i < 3; ++i) {
        set->setIndex(asked[i]);
        EXPECT_EQ(set->getCurrentIndex(), page[i]) << asked[i];
        EXPECT_FLOAT_EQ(set->getOffset(), -224.0f * page[i]) << asked[i];
    }
}

TEST_F(ScrollableSetTest, AThrowThatDidNotChangeThePageFlicksToTheNextOne) {
    makeSet(4);
    press();
    drag(-50);
    EXPECT_FLOAT_EQ(set->getOffset(), -50);
    EXPECT_EQ(set->getCurrentIndex(), 0);
    release();
    // -1600 pixels a second, damped to -1440 before the move to -95; the flick makes page 1
    // the target and the settle spring closes a quarter of the 129 left.
    step();
    EXPECT_EQ(set->getCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(set->getOffset(), -127.25f);
    // The throw is damped again to -1296 and moves 40.5 to -167.75; a quarter of the remaining
    // 56.25 is 14.0625, which gives -181.8125.
    step();
    EXPECT_FLOAT_EQ(set->getOffset(), -181.8125f);
    settle();
    EXPECT_FLOAT_EQ(set->getOffset(), -224);
    EXPECT_EQ(set->getCurrentIndex(), 1);
}

TEST_F(ScrollableSetTest, ADragPastHalfAPageChangesThePageAndSettlesWithoutAFlick) {
    makeSet(4);
    press();
    drag(-150);
    EXPECT_EQ(set->getCurrentIndex(), 1) << "(150 + 112) / 224";
    // The finger rests for one update, so the speed is 0 at the release and just the spring is
    // left: each update closes a quarter of the gap to -224, the first 74 / 4 = 18.5.
    step();
    release();
    const float expected[] = {-168.5f, -182.375f, -192.78125f};
    for (float offset : expected) {
        step();
        EXPECT_FLOAT_EQ(set->getOffset(), offset);
    }
    settle();
    EXPECT_FLOAT_EQ(set->getOffset(), -224);
    EXPECT_EQ(set->getCurrentIndex(), 1);
}

TEST_F(ScrollableSetTest, PastAnEndTheDragIsHalvedAndSpringsBack) {
    makeSet(4);
    press();
    drag(40);
    EXPECT_FLOAT_EQ(set->getOffset(), 20);
    step();
    release();
    // Beyond an end the distance is halved instead of quartered, and the 1.25 that would follow
    // 2.5 is closed at once.
    const float expected[] = {10, 5, 2.5f, 0, 0};
    for (float offset : expected) {
        step();
        EXPECT_FLOAT_EQ(set->getOffset(), offset);
    }
    EXPECT_EQ(set->getCurrentIndex(), 0);

    set->setIndex(3);
    press();
    drag(-40);
    EXPECT_FLOAT_EQ(set->getOffset(), -692) << "past the last page at -672";
    step();
    release();
    settle();
    EXPECT_FLOAT_EQ(set->getOffset(), -672);
    EXPECT_EQ(set->getCurrentIndex(), 3);
}

TEST_F(ScrollableSetTest, AFrameOfNoTimeWhileDraggingKeepsTheThrow) {
    makeSet(4);
    press();
    drag(-50);
    // An update with time and no move would bring the speed to 0; one without time has nothing to
    // measure and must leave the -1600 alone.
    step(0.0f);
    EXPECT_FLOAT_EQ(set->getOffset(), -50);
    release();
    step();
    EXPECT_EQ(set->getCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(set->getOffset(), -127.25f) << "the throw measured before the empty frame";
}

TEST_F(ScrollableSetTest, ADollyPausesSlidesEasedAndHoldsWhileFingersCannotMoveIt) {
    makeSet(4);
    // Page 7 is clamped to the last one, 3, at -672.
    set->dollyTo(7, 1.0f);
    EXPECT_TRUE(set->isDollying());
    // The clock starts at -0.25 and gains 1/32 an update.
    for (int n = 1; n <= 9; ++n) {
        step();
        EXPECT_NEAR(set->getOffset(), 0, 1e-3f) << "the pause, update " << n;
    }
    press();
    drag(-100);
    // press took updates 10 and 11 and drag took 12. The position follows the clock before its
    // gain, so update 9 still uses 0 and update 25 uses 16/32 = 0.5. The drag of -100 leaves no
    // trace.
    for (int n = 13; n <= 25; ++n) {
        step();
    }
    EXPECT_NEAR(set->getOffset(), -336, 0.01f) << "halfway to page 3 at half the slide";
    release();
    // The slide is complete at clock 1, but the dolly holds its end until the clock reaches 1.25,
    // which is update 48: -0.25 + 48/32.
    for (int n = 26; n <= 47; ++n) {
        step();
    }
    EXPECT_TRUE(set->isDollying());
    EXPECT_NEAR(set->getOffset(), -672, 1e-3f);
    step();
    EXPECT_FALSE(set->isDollying());
    EXPECT_EQ(set->getCurrentIndex(), 3);
    settle();
    EXPECT_FLOAT_EQ(set->getOffset(), -672);
}

TEST_F(ScrollableSetTest, ADownIsRefusedWhileADollyIsPendingOrTheSetIsDisabled) {
    makeSet(4);
    FingerInfo info;
    set->dollyTo(1, 1.0f);
    EXPECT_FALSE(set->acceptNewFingerDown(1, &info));
    set->setEnabled(false);
    EXPECT_FALSE(set->acceptNewFingerDown(1, &info));
    EXPECT_FALSE(set->acceptNewFingerEntered(1, &info));
}

TEST_F(ScrollableSetTest, ADownOnACoastingSetStopsIt) {
    makeSet(4);
    press();
    drag(-150);
    release();
    step();
    // The throw of -4800, damped to -4320, went 135 to -285, past page 1, and the spring brought
    // it back a quarter of 61 to -269.75. With a throw left, the next update would go further
    // down.
    const float coasting = set->getOffset();
    manager.touchDown(1, Vector2(640, 360));
    step();
    EXPECT_GT(set->getOffset(), coasting) << "no more throw: only the settle spring moves it";
    EXPECT_LT(set->getOffset(), -224.0f);
    settle();
    EXPECT_FLOAT_EQ(set->getOffset(), -224);
}

TEST_F(ScrollableSetTest, ALinkedSliderFollowsThePagesAndMovesThem) {
    // Made first, so that the set updates before the slider reports.
    Widget_Slider* slider = makeSlider(30);
    makeSet(4);
    set->linkSlider(slider);
    EXPECT_FLOAT_EQ(slider->getStepSlide(), 0.01f / 3);
    EXPECT_EQ(slider->getStepCount(), 3) << "a mark per page";

    set->setIndex(3);
    EXPECT_NEAR(slider->getFraction(), 1, 1e-4f);
    set->setIndex(1);
    EXPECT_NEAR(slider->getFraction(), 1.0f / 3, 1e-4f);

    // The slider's track is its width, 300: 0.6 lies 30 right of its centre.
    manager.touchDown(1, Vector2(670, 600));
    step();
    EXPECT_NEAR(set->getOffset(), -672 * 0.6f, 0.5f);
    EXPECT_EQ(set->getCurrentIndex(), 2) << "1.8 + 0.5";
    EXPECT_NEAR(slider->getFraction(), 0.6f, 1e-4f) << "a held slider is not driven by the set";
    manager.touchUp(1, Vector2(670, 600));
    settle();
    EXPECT_FLOAT_EQ(set->getOffset(), -448);
    EXPECT_NEAR(slider->getFraction(), 2.0f / 3, 1e-4f);

    set->dollyTo(0, 0.5f);
    // 30 updates are 0.94 s, longer than the pause and the slide of 0.5 s together, and the slider
    // has to follow the dolly too.
    for (int i = 0; i < 30; ++i) {
        step();
    }
    EXPECT_NEAR(slider->getFraction(), 0, 1e-4f);
}

TEST_F(ScrollableSetTest, AnotherSliderDoesNotMoveTheSet) {
    makeSet(4);
    Widget_Slider* linked = makeSlider(30);
    Widget_Slider* other = makeSlider(31);
    set->linkSlider(linked);
    other->setValue(0.5f);
    // Half a slider would mean -336 if the set did not compare the sender with its linked slider;
    // a null sender is ignored as well.
    set->sliderMoved(other);
    set->sliderMoved(nullptr);
    EXPECT_EQ(set->getOffset(), 0);
    EXPECT_EQ(set->getCurrentIndex(), 0);
}

TEST_F(ScrollableSetTest, OnePageNoPagesOrNoWidthStayFiniteAndAtTheStart) {
    struct Case {
        const char* name;
        int pages;
        float width;
    };
    // These take the divisors to 0: the number of pages less one for the slider, and the page
    // distance for the index.
    const Case cases[] = {{"one page", 1, 320}, {"no pages", 0, 320}, {"no width", 3, 0}};
    for (const Case& c : cases) {
        makeSet(c.pages, c.width);
        Widget_Slider* slider = makeSlider(30);
        set->linkSlider(slider);
        EXPECT_GT(slider->getStepSlide(), 0.0f) << c.name;
        EXPECT_TRUE(std::isfinite(slider->getStepSlide())) << c.name;
        EXPECT_EQ(slider->getStepCount(), c.pages > 1 ? c.pages - 1 : 0) << c.name;

        press();
        drag(-30);
        EXPECT_EQ(set->getCurrentIndex(), 0) << c.name;
        release();
        settle();
        EXPECT_EQ(set->getOffset(), 0) << c.name;
        // With no width all three pages lie at offset 0, so the index after the throw is left
        // open.
        if (c.width > 0) {
            EXPECT_EQ(set->getCurrentIndex(), 0) << c.name;
        }
        EXPECT_EQ(slider->getFraction(), 0) << c.name;

        set->dollyTo(2, 0.5f);
        for (int i = 0; i < 30; ++i) {
            step();
            EXPECT_TRUE(std::isfinite(set->getOffset())) << c.name;
            EXPECT_TRUE(std::isfinite(slider->getFraction())) << c.name;
        }
        EXPECT_FALSE(set->isDollying()) << c.name;
        set->setIndex(4);
        EXPECT_EQ(set->getOffset(), 0) << c.name;
        // The next round uses the same ids again, so the widgets have to go first; `set` and
        // `slider` dangle until they are made anew.
        manager.clearAndDestroyAllWidgets();
    }
}

}  // namespace
