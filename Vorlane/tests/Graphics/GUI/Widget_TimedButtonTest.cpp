/*
 * Exercises Widget_TimedButton, a button with a countdown that taps start and stop. Giving it time
 * through setTimeRemaining enables the timer; from then on a finger down toggles the counting at
 * once and leaves a tap for the next update to report. step() runs one update and turns its report
 * into a string, so a case reads as a series of frames. The drawing case looks at single pixels
 * for the texture, the darkened share and the ring.
 */
#include "GuiFontFixture.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_TimedButton.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Vorlane;

namespace {

// A quarter is exact in binary, so one second runs out after exactly four updates with nothing
// left over.
const float kTimedButtonFrameSeconds = 0.25f;

// "<tap> <counting> <seconds left> <share>", or "" for no report.
std::string step(Widget_TimedButton& button, float dt = kTimedButtonFrameSeconds) {
    Widget::WidgetActionRet ret;
    if (!button.update(dt, ret)) {
        return "";
    }
    char text[64];
    // The shares are often exact ties at two decimals, and the expected strings count on rounding
    // to the even digit: 0.375 prints as 0.38, but 0.125 as 0.12 and 0.625 as 0.62.
    std::snprintf(text, sizeof text, "%s %d %.2f %.2f", ret.valBool ? "tap" : "-", ret.valInt1, ret.valFloat1,
                  ret.valFloat2);
    return text;
}

TEST(TimedButtonTest, TimeLeftIsClampedToTheFullTimeAndEnablesTheTimer) {
    struct Case {
        float maxTime, given, stored;
        bool enabled;
    };
    // The last case has a full time of 0, so the 3 given is clamped to 0 and the timer stays off
    // just as for -1.
    const Case cases[] = {
        {5, 10, 5, true}, {5, 2, 2, true}, {5, 0, 0, false}, {5, -1, 0, false}, {0, 3, 0, false},
    };
    for (const Case& c : cases) {
        Widget_TimedButton button(1, Vector2(), Vector2(40, 40), SharedPtr<Texture>(), SharedPtr<Texture>(),
                                  c.maxTime);
        // Set counting first, so the check below can see that a time clamped to 0 stops it while a
        // positive time leaves it running.
        button.setActivated(true);
        button.setTimeRemaining(c.given);
        EXPECT_EQ(button.getTimeRemaining(), c.stored) << c.given << " of " << c.maxTime;
        EXPECT_EQ(button.isTimerEnabled(), c.enabled) << c.given << " of " << c.maxTime;
        EXPECT_EQ(button.isActivated(), c.enabled) << "no time left stops it";
    }
}

TEST(TimedButtonTest, ItTakesFingersOnlyWithTimeLeft) {
    Widget_TimedButton button(1, Vector2(), Vector2(40, 40), SharedPtr<Texture>(), SharedPtr<Texture>(), 5);
    FingerInfo finger;
    // A full time of 5 alone isn't enough: the time left starts at 0 until it is set.
    EXPECT_FALSE(button.acceptNewFingerDown(0, &finger));
    EXPECT_EQ(step(button), "");
    button.setTimeRemaining(1);
    EXPECT_TRUE(button.acceptNewFingerDown(0, &finger));
    EXPECT_TRUE(button.isActivated());
    EXPECT_TRUE(button.releaseFingerMoved(0, &finger)) << "other finger operations let go";
}

TEST(TimedButtonTest, ACountdownReportsEveryFrameUntilItRunsOut) {
    Widget_TimedButton button(1, Vector2(), Vector2(40, 40), SharedPtr<Texture>(), SharedPtr<Texture>(), 2);
    FingerInfo finger;
    button.setTimeRemaining(1);
    ASSERT_TRUE(button.acceptNewFingerDown(0, &finger));
    // The frame that reports the tap also counts: 1 - 0.25 leaves 0.75, and 0.75 of the full 2 is
    // 0.375.
    EXPECT_EQ(step(button), "tap 1 0.75 0.38");
    EXPECT_EQ(step(button), "- 1 0.50 0.25");
    EXPECT_EQ(step(button), "- 1 0.25 0.12");
    // Running out is itself reported once, with counting 0, before the button falls silent; it
    // then takes no finger until it is given time again.
    EXPECT_EQ(step(button), "- 0 0.00 0.00");
    EXPECT_EQ(step(button), "");
    EXPECT_FALSE(button.isTimerEnabled());
    EXPECT_FALSE(button.acceptNewFingerDown(0, &finger));
}

TEST(TimedButtonTest, ATapWhileCountingStopsIt) {
    Widget_TimedButton button(1, Vector2(), Vector2(40, 40), SharedPtr<Texture>(), SharedPtr<Texture>(), 2);
    FingerInfo finger;
    button.setTimeRemaining(2);
    ASSERT_TRUE(button.acceptNewFingerDown(0, &finger));
    EXPECT_EQ(step(button), "tap 1 1.75 0.88");
    ASSERT_TRUE(button.acceptNewFingerDown(0, &finger));
    // The stopping tap is reported with counting 0, yet this update still takes its quarter
    // second: 1.75 becomes 1.50.
    EXPECT_EQ(step(button), "tap 0 1.50 0.75");
    EXPECT_EQ(step(button), "");
    EXPECT_TRUE(button.isTimerEnabled()) << "time is left for another go";
    ASSERT_TRUE(button.acceptNewFingerDown(0, &finger));
    button.reset();
    EXPECT_EQ(step(button), "- 1 1.25 0.62") << "the reset drops the tap, not the countdown";
}

TEST(TimedButtonTest, DisablingStopsTheTimerButNotTheWidget) {
    Widget_TimedButton button(1, Vector2(), Vector2(40, 40), SharedPtr<Texture>(), SharedPtr<Texture>(), 2);
    button.setTimeRemaining(2);
    button.setActivated(true);
    // setEnabled acts on the timer here, so getEnabled, the widget's own flag, stays true.
    button.setEnabled(false);
    EXPECT_FALSE(button.isActivated());
    EXPECT_FALSE(button.isTimerEnabled());
    EXPECT_TRUE(button.getEnabled());
    EXPECT_EQ(step(button), "");
    button.setEnabled(true);
    EXPECT_TRUE(button.isTimerEnabled());
}

TEST(TimedButtonTest, WithoutAFullTimeTheShareIsZero) {
    Widget_TimedButton button(1, Vector2(), Vector2(40, 40));
    // Code can start the counting without time left, where a finger is refused; the first update
    // then ends it and reports that once.
    button.setActivated(true);
    EXPECT_EQ(step(button), "- 0 0.00 0.00");
    EXPECT_EQ(button.getRemainingShare(), 0);
}

class TimedButtonDrawTest : public WidgetTest::GuiFontFixture {};

TEST_F(TimedButtonDrawTest, TheElapsedShareDarkensTheButtonAndTheRingShowsAroundIt) {
    const Pixel kRed = {255, 0, 0, 255};
    const Pixel kBlue = {0, 0, 255, 255};
    const Pixel kClear = {0, 0, 0, 0};
    Widget_TimedButton button(1, Vector2(32, 32), Vector2(40, 40), colourTexture("red", 255, 0, 0),
                              colourTexture("blue", 0, 0, 255), 4);
    drawAlone(button);
    // The second texture stands for a timer that is off, the first for one that is on.
    EXPECT_EQ(at(32, 32), kBlue) << "timer off";
    // The button covers rows 12 to 52, so row 10 lies just outside it, where the ring appears once
    // the timer is on.
    EXPECT_EQ(at(32, 10), kClear);

    button.setTimeRemaining(4);
    drawAlone(button);
    EXPECT_EQ(at(22, 32), kRed) << "nothing elapsed";
    EXPECT_EQ(at(42, 32), kRed);
    EXPECT_NE(at(32, 10), kClear) << "the ring reaches 4 pixels past the button";

    button.setTimeRemaining(2);
    drawAlone(button);
    EXPECT_NE(at(22, 32), at(42, 32)) << "half elapsed: one side darkened";
    const Pixel left = at(22, 32);
    const Pixel right = at(42, 32);
    // Which side darkens first is left open: one side has to stay pure red and the other lose some
    // of it.
    EXPECT_TRUE(left == kRed || right == kRed);
    EXPECT_TRUE(left[0] < 255 || right[0] < 255);

    Widget_TimedButton bare(2, Vector2(32, 32), Vector2(40, 40));
    drawAlone(bare);
    EXPECT_EQ(at(32, 32), kClear);
}

}  // namespace
