/*
 * Exercises Widget_Spinner, a widget that a finger turns about its centre: which touches it takes,
 * how a move becomes degrees, what update reports while it is held, and how it coasts and draws. A
 * typical case offers a finger with acceptNewFingerDown, moves it through turn() and lets go with
 * releaseFingerUp or releaseFingerLeft. The spinner keeps a pointer to the finger it took, so the
 * FingerInfo has to outlive the hold. The drawing cases render one widget at a time and read
 * single pixels back.
 */
#include "GuiFontFixture.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Spinner.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vorlane;

namespace {

// 1/32 of a second is a power of two, so dividing or multiplying by it adds no rounding of its own
// to the expected values.
const float kSpinnerFrameSeconds = 0.03125f;

// A finger at `from` moved to `to` and offered to the spinner as a move.
float turn(Widget_Spinner& spinner, FingerInfo& finger, Vector2 from, Vector2 to) {
    finger.lastPos = from;
    finger.curPos = to;
    spinner.releaseFingerMoved(0, &finger);
    // This is the total angle so far, not the part this move added; two quarter turns in a row
    // return 90 and then 180.
    return spinner.getAngle();
}

TEST(SpinnerTest, AFingerIsTakenWithinHalfTheWidthOfTheCentre) {
    struct Case {
        Vector2 at;
        bool taken;
    };
    // The limit is a circle of radius 50, half the width of 100; the height of 60 plays no part,
    // since (200, 150) is 50 above the centre and still taken. The edge itself counts, so 250 is
    // in and 251 is out. (236, 236) would lie inside a box, but its distance is about 50.9.
    const Case cases[] = {
        {Vector2(250, 200), true}, {Vector2(251, 200), false}, {Vector2(200, 150), true},
        {Vector2(236, 236), false}, {Vector2(200, 200), true},
    };
    for (const Case& c : cases) {
        Widget_Spinner spinner(1, Vector2(200, 200), Vector2(100, 60));
        FingerInfo finger;
        finger.curPos = c.at;
        EXPECT_EQ(spinner.acceptNewFingerDown(0, &finger), c.taken) << c.at.x << "," << c.at.y;
        // After a taken finger this is refused because one is already held; in the two outside
        // cases the distance refuses it.
        EXPECT_EQ(spinner.acceptNewFingerEntered(0, &finger), false) << "one finger at a time";
    }
    // A fresh spinner, because entering can only succeed while no finger is held.
    Widget_Spinner spinner(1, Vector2(200, 200), Vector2(100, 60));
    FingerInfo finger;
    finger.curPos = Vector2(240, 200);
    EXPECT_TRUE(spinner.acceptNewFingerEntered(0, &finger)) << "a finger may slide on";
}

TEST(SpinnerTest, TheAngleFollowsTheSweepAroundTheCentreUpToAQuarterTurnAStep) {
    struct Case {
        const char* name;
        Vector2 from, to;
        float added;
    };
    // Around a spinner at (200, 200); screen y points down, so +x to +y is positive.
    const Case cases[] = {
        {"quarter turn +x to +y", Vector2(250, 200), Vector2(200, 250), 90},
        {"quarter turn back", Vector2(200, 250), Vector2(250, 200), -90},
        {"half turn counts as a quarter", Vector2(250, 200), Vector2(150, 200), -90},
        {"eighth turn", Vector2(240, 200), Vector2(220, 220), 45},
        {"along the radius", Vector2(210, 200), Vector2(240, 200), 0},
    };
    for (const Case& c : cases) {
        // A new spinner per case starts at angle 0, so the total that turn() returns is this one
        // step.
        Widget_Spinner spinner(1, Vector2(200, 200), Vector2(100, 100));
        FingerInfo finger;
        finger.curPos = c.from;
        ASSERT_TRUE(spinner.acceptNewFingerDown(0, &finger));
        // The half turn sweeps 180 degrees, is cut to 90 and comes out negative. The eighth turn
        // goes from (40, 0) to (20, 20) off the centre, which is 45 degrees although the radius
        // shrinks; only direction counts.
        EXPECT_NEAR(turn(spinner, finger, c.from, c.to), c.added, 1e-3f) << c.name;
    }
}

TEST(SpinnerTest, WhileHeldItReportsAngleAndSpeedThenCoastsSilently) {
    Widget_Spinner spinner(1, Vector2(200, 200), Vector2(100, 100));
    FingerInfo finger;
    finger.curPos = Vector2(250, 200);
    ASSERT_TRUE(spinner.acceptNewFingerDown(0, &finger));
    Widget::WidgetActionRet ret;
    turn(spinner, finger, Vector2(250, 200), Vector2(240, 220));
    const float step = spinner.getAngle();
    ASSERT_TRUE(spinner.update(kSpinnerFrameSeconds, ret));
    // valFloat1 carries the angle and valFloat2 degrees per second. From (50, 0) to (40, 20) off
    // the centre is about 26.57 degrees, which over 1/32 s gives about 850.
    EXPECT_EQ(ret.valFloat1, step);
    EXPECT_FLOAT_EQ(ret.valFloat2, step / kSpinnerFrameSeconds);

    // Dividing the sweep by a time of 0 would give infinity or NaN, so the former speed has to
    // stand.
    ASSERT_TRUE(spinner.update(0.0f, ret)) << "an update of no time";
    EXPECT_FLOAT_EQ(ret.valFloat2, step / kSpinnerFrameSeconds) << "keeps the speed";
    EXPECT_TRUE(std::isfinite(spinner.getAngularVelocity()));

    spinner.releaseFingerUp(0, &finger);
    EXPECT_EQ(spinner.getFinger(), nullptr);
    // Replaces the speed left over from the drag with a round number for the coasting sums.
    spinner.setAngularVelocity(100);
    const float start = spinner.getAngle();
    float expectedAngle = start;
    float expectedSpeed = 100;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(spinner.update(kSpinnerFrameSeconds, ret));
        // The speed is damped before it moves the angle. The first step goes from 100 to 95 and
        // adds 95 / 32, about 2.97 degrees; the other order would add 3.125.
        expectedSpeed *= 0.95f;
        expectedAngle += expectedSpeed * kSpinnerFrameSeconds;
        EXPECT_FLOAT_EQ(spinner.getAngularVelocity(), expectedSpeed);
        EXPECT_FLOAT_EQ(spinner.getAngle(), expectedAngle);
    }
    EXPECT_FLOAT_EQ(spinner.getAngularVelocity(), 100 * 0.95f * 0.95f * 0.95f);
}

TEST(SpinnerTest, AFingerThatLeavesTurnsItOnceMoreAndOnlyTheHeldFingerCounts) {
    Widget_Spinner spinner(1, Vector2(200, 200), Vector2(100, 100));
    FingerInfo held;
    FingerInfo other;
    held.curPos = Vector2(250, 200);
    ASSERT_TRUE(spinner.acceptNewFingerDown(0, &held));
    // A full quarter turn by a finger that isn't held, so a spinner that failed to check would
    // show 90 here.
    other.lastPos = Vector2(250, 200);
    other.curPos = Vector2(200, 250);
    spinner.releaseFingerMoved(1, &other);
    EXPECT_EQ(spinner.getAngle(), 0);
    spinner.notifyFingerLost(1, &other);
    EXPECT_EQ(spinner.getFinger(), &held);

    // Leaving applies the final sweep first and only then lets go, so the last stretch of a fast
    // drag isn't lost.
    held.lastPos = Vector2(250, 200);
    held.curPos = Vector2(200, 250);
    EXPECT_TRUE(spinner.releaseFingerLeft(0, &held));
    EXPECT_NEAR(spinner.getAngle(), 90, 1e-3f);
    EXPECT_EQ(spinner.getFinger(), nullptr);

    ASSERT_TRUE(spinner.acceptNewFingerDown(0, &held));
    spinner.reset();
    EXPECT_EQ(spinner.getFinger(), nullptr);
}

class SpinnerDrawTest : public WidgetTest::GuiFontFixture {
protected:
    // Red on the left half, blue on the right.
    SharedPtr<Texture> halves() {
        ContentTools::RgbaImage image(4, 4);
        for (unsigned int y = 0; y < 4; ++y) {
            for (unsigned int x = 0; x < 4; ++x) {
                image.set(x, y, x < 2 ? 255 : 0, 0, x < 2 ? 0 : 255, 255);
            }
        }
        return makeTexture("halves", image);
    }
};

TEST_F(SpinnerDrawTest, TheImageTurnsWithTheAngle) {
    const Pixel kRed = {255, 0, 0, 255};
    const Pixel kBlue = {0, 0, 255, 255};
    Widget_Spinner spinner(1, Vector2(32, 32), Vector2(40, 40), halves());
    drawAlone(spinner);
    // The widget covers 12 to 52, so these points lie 12 pixels either side of the centre, away
    // from both the seam and the edges.
    EXPECT_EQ(at(20, 32), kRed);
    EXPECT_EQ(at(44, 32), kBlue);

    FingerInfo finger;
    finger.curPos = Vector2(52, 32);
    ASSERT_TRUE(spinner.acceptNewFingerDown(0, &finger));
    // Two moves are needed for 180 degrees, since one move adds at most 90.
    turn(spinner, finger, Vector2(52, 32), Vector2(32, 52));
    turn(spinner, finger, Vector2(32, 52), Vector2(12, 32));
    spinner.releaseFingerUp(0, &finger);
    ASSERT_NEAR(spinner.getAngle(), 180, 1e-3f);
    drawAlone(spinner);
    EXPECT_EQ(at(20, 32), kBlue);
    EXPECT_EQ(at(44, 32), kRed);
}

// The disc is drawn at once and the image only when the batch is flushed, so the disc shows
// only where the image is see-through.
TEST_F(SpinnerDrawTest, TheHoldDiscLiesUnderTheImageWhileAFingerHoldsIt) {
    const Pixel kClear = {0, 0, 0, 0};
    Widget_Spinner spinner(1, Vector2(32, 32), Vector2(40, 40),
                           makeTexture("clear", VorlaneTest::filledImage(4, 4, 255, 255, 255, 0)));
    drawAlone(spinner);
    EXPECT_EQ(at(32, 32), kClear);
    FingerInfo finger;
    finger.curPos = Vector2(32, 32);
    ASSERT_TRUE(spinner.acceptNewFingerDown(0, &finger));
    drawAlone(spinner);
    EXPECT_NE(at(32, 32), kClear);
    // 0.48 of 40 is a radius of 19.2: row 14 is 18 from the centre and inside, row 12 is 20 away
    // and outside.
    EXPECT_NE(at(32, 14), kClear) << "radius 0.48 of the width";
    EXPECT_EQ(at(32, 12), kClear);

    Widget_Spinner bare(2, Vector2(32, 32), Vector2(40, 40));
    ASSERT_TRUE(bare.acceptNewFingerDown(0, &finger));
    drawAlone(bare);
    EXPECT_EQ(at(32, 32), kClear) << "without an image nothing, not even the disc";
}

}  // namespace
