/*
 * Checks a wheel that is rolled by a finger: how steps add up to a roll, how its speed chases the
 * finger and fades after release, and how its face is cut into strips and drawn. The behaviour
 * tests call the wheel directly, moving a finger and then updating, and read roll and speed from
 * the result that update fills in. Update returns true while a finger holds the wheel and false
 * while it coasts. The drawing test renders the wheel and reads back single pixels.
 */
#include "GuiFontFixture.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_SlideWheel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vorlane;

namespace {

const float kSlideWheelFrameSeconds = 0.03125f;

void move(Widget_SlideWheel& wheel, FingerInfo& finger, Vector2 by) {
    // The old position is kept first, since the wheel rolls by the difference of the two.
    finger.lastPos = finger.curPos;
    finger.curPos = finger.curPos + by;
    wheel.releaseFingerMoved(0, &finger);
}

TEST(SlideWheelTest, TheRollIsTheSumOfTheFingerStepsAlongTheTurnedAxis) {
    struct Case {
        float rotation;
        Vector2 steps[2];
        float roll;
    };
    // The rotation is in degrees and turns the rolling axis with it. At 0 it is +y, so (5, 20)
    // adds 20; at 90 it is -x, so (10, 0) gives -10 and (0, 10) nothing; at 180 it is -y: -10 - 4
    // = -14.
    const Case cases[] = {
        {0, {Vector2(0, 10), Vector2(5, 20)}, 30},
        {0, {Vector2(30, 0), Vector2(0, -5)}, -5},
        {90, {Vector2(10, 0), Vector2(0, 10)}, -10},
        {180, {Vector2(0, 10), Vector2(3, 4)}, -14},
    };
    for (const Case& c : cases) {
        Widget_SlideWheel wheel(1, Vector2(100, 100), Vector2(40, 160));
        wheel.setRotation(c.rotation);
        FingerInfo finger;
        finger.curPos = Vector2(100, 100);
        ASSERT_TRUE(wheel.acceptNewFingerDown(0, &finger));
        EXPECT_FALSE(wheel.acceptNewFingerDown(1, &finger)) << "one finger at a time";
        Widget::WidgetActionRet ret;
        for (const Vector2& step : c.steps) {
            move(wheel, finger, step);
            ASSERT_TRUE(wheel.update(kSlideWheelFrameSeconds, ret));
        }
        EXPECT_NEAR(ret.valFloat1, c.roll, 1e-4f) << "rotation " << c.rotation;
    }
}

TEST(SlideWheelTest, TheSpeedClosesMostOfTheGapToTheFingerAndCoastsSilently) {
    Widget_SlideWheel wheel(1, Vector2(100, 100), Vector2(40, 160));
    FingerInfo finger;
    finger.curPos = Vector2(100, 100);
    ASSERT_TRUE(wheel.acceptNewFingerDown(0, &finger));
    Widget::WidgetActionRet ret;
    move(wheel, finger, Vector2(0, 10));
    ASSERT_TRUE(wheel.update(kSlideWheelFrameSeconds, ret));
    EXPECT_FLOAT_EQ(ret.valFloat2, 256) << "80 % of 320 pixels a second";
    ASSERT_TRUE(wheel.update(kSlideWheelFrameSeconds, ret));
    EXPECT_FLOAT_EQ(ret.valFloat2, 256 + (320 - 256) * 0.8f) << "the last step still counts";
    move(wheel, finger, Vector2(0, 0));
    // A step of 0 over a time of 0 would be 0 / 0, and a NaN would stay in the speed from then on.
    ASSERT_TRUE(wheel.update(0.0f, ret)) << "an update of no time";
    EXPECT_TRUE(std::isfinite(ret.valFloat2));
    const float speed = ret.valFloat2;

    wheel.releaseFingerUp(0, &finger);
    const float position = wheel.getPosition();
    // Coasting damps first and moves after, so the position gains the speed already multiplied by
    // 0.95. The false result is what makes it silent.
    EXPECT_FALSE(wheel.update(kSlideWheelFrameSeconds, ret));
    EXPECT_FLOAT_EQ(wheel.getVelocity(), speed * 0.95f);
    EXPECT_FLOAT_EQ(wheel.getPosition(), position + speed * 0.95f * kSlideWheelFrameSeconds);
}

TEST(SlideWheelTest, AFingerThatSlidesOnKeepsTheLastStepAndOneThatLeavesRollsOnceMore) {
    Widget_SlideWheel wheel(1, Vector2(100, 100), Vector2(40, 160));
    FingerInfo finger;
    finger.curPos = Vector2(100, 100);
    ASSERT_TRUE(wheel.acceptNewFingerDown(0, &finger));
    move(wheel, finger, Vector2(0, 8));
    // The move rolled the wheel to 8, and leaving adds the same 8 once more.
    EXPECT_TRUE(wheel.releaseFingerLeft(0, &finger));
    EXPECT_EQ(wheel.getFinger(), nullptr);
    EXPECT_FLOAT_EQ(wheel.getPosition(), 16) << "the leaving step is rolled again";

    ASSERT_TRUE(wheel.acceptNewFingerEntered(0, &finger));
    Widget::WidgetActionRet ret;
    ASSERT_TRUE(wheel.update(kSlideWheelFrameSeconds, ret));
    EXPECT_GT(ret.valFloat2, 0) << "the last step of 8 was kept";
    wheel.notifyFingerLost(0, &finger);
    EXPECT_EQ(wheel.getFinger(), nullptr);
    ASSERT_TRUE(wheel.acceptNewFingerDown(0, &finger));
    wheel.reset();
    EXPECT_EQ(wheel.getFinger(), nullptr);
}

TEST(SlideWheelTest, WarpedStripsAreThinAtTheEndsAndShowEqualShares) {
    Widget_SlideWheel wheel(1, Vector2(), Vector2(40, 160));
    wheel.setUVScale(Vector2(1, 2));
    float total = 0;
    float heights[Widget_SlideWheel::StripCount];
    for (int i = 0; i < Widget_SlideWheel::StripCount; ++i) {
        Vector2 centre;
        Vector2 size;
        Rect uv;
        wheel.getStrip(i, centre, size, uv);
        heights[i] = size.y;
        // Summed from strip 0 on, because the check of each centre needs the height of the strips
        // before it.
        total += size.y;
        EXPECT_EQ(size.x, 40);
        EXPECT_NEAR(uv.size.y, 2.0f / 16, 1e-6f) << i;
        EXPECT_NEAR(uv.upper_left.y, -2.0f * i / 16, 1e-6f) << i;
        EXPECT_NEAR(centre.y, 80 - (total - size.y * 0.5f), 1e-4f) << i << ": stacked up from the lower edge";
    }
    EXPECT_NEAR(total, 160, 1e-3f);
    // The strips are equal angles of a half cylinder of radius 80 seen from the front: 80 * (1 -
    // cos(pi / 16)) = 1.54 at the end and 80 * cos(7 pi / 16) = 15.6 next to the middle.
    EXPECT_NEAR(heights[0], 1.54f, 0.01f);
    EXPECT_NEAR(heights[7], 15.6f, 0.05f);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(heights[i], heights[15 - i], 1e-3f) << i;
    }
}

class SlideWheelDrawTest : public WidgetTest::GuiFontFixture {};

TEST_F(SlideWheelDrawTest, PaddingNarrowsAndShiftsTheDrawnWheel) {
    const Pixel kWhite = {255, 255, 255, 255};
    const Pixel kClear = {0, 0, 0, 0};
    struct Case {
        bool warped;
        float left, right;
        int firstX, lastX;
    };
    // 40 pixels centred on 32 cover columns 12 to 51. A left padding of 10 moves the first to 22
    // and a right one of 6 moves the last to 45, warped or not.
    const Case cases[] = {
        {false, 0, 0, 12, 51}, {false, 10, 0, 22, 51}, {true, 10, 0, 22, 51}, {true, 0, 6, 12, 45},
    };
    for (const Case& c : cases) {
        Widget_SlideWheel wheel(1, Vector2(32, 32), Vector2(40, 40), makeTexture("white"));
        wheel.setUVWarping(c.warped);
        wheel.setPadding(c.left, c.right, 0, 0);
        drawAlone(wheel);
        EXPECT_EQ(at(c.firstX - 1, 32), kClear) << c.left << " " << c.right;
        EXPECT_EQ(at(c.firstX, 32), kWhite) << c.left << " " << c.right;
        EXPECT_EQ(at(c.lastX, 32), kWhite) << c.left << " " << c.right;
        EXPECT_EQ(at(c.lastX + 1, 32), kClear) << c.left << " " << c.right;
    }
    // Without a texture nothing is drawn.
    Widget_SlideWheel bare(2, Vector2(32, 32), Vector2(40, 40));
    drawAlone(bare);
    EXPECT_EQ(at(32, 32), kClear);
}

}  // namespace
