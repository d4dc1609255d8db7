/*
 * Sends touches through a WidgetManager to one control centred on (640, 360) and checks the two
 * numbers it reports. valFloat1 is the side of the main finger, -1 or 1, or 0 without a finger,
 * and valFloat2 is the change in the gap between two fingers since the last frame. Reports come on
 * every update, touched or not, so step insists on exactly one event.
 */
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_ClassicControls.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using WidgetTest::RecordingHandler;

namespace {

const float kClassicControlsFrameSeconds = 0.03125f;

class ClassicControlsTest : public ::testing::Test {
protected:
    ClassicControlsTest()
        : manager(&handler, Vector2(1280, 720)),
          controls(new Widget_ClassicControls(2, Vector2(640, 360), Vector2(400, 400))) {
        manager.setMultiTouchEnabled(true);
        manager.addWidget(controls, 0);
    }

    Widget::WidgetActionRet step() {
        handler.events.clear();
        manager.update(kClassicControlsFrameSeconds);
        EXPECT_EQ(handler.events.size(), 1u) << "the controls report every frame";
        return handler.events.empty() ? Widget::WidgetActionRet() : handler.events.back();
    }

    RecordingHandler handler;
    WidgetManager manager;
    Widget_ClassicControls* controls;
};

TEST_F(ClassicControlsTest, TheSideOfTheMainFingerFollowsTheOrientation) {
    struct Case {
        WidgetOrientation orientation;
        Vector2 finger;
        float side;
    };
    // Portrait compares x with 640 and landscape compares y with 360; the "down" orientations flip
    // the sign. A finger exactly on the centre line counts as -1 in both "up" cases.
    const Case cases[] = {
        {WO_PORTRAIT_UP, Vector2(600, 360), -1},    {WO_PORTRAIT_UP, Vector2(640, 300), -1},
        {WO_PORTRAIT_UP, Vector2(641, 360), 1},     {WO_PORTRAIT_DOWN, Vector2(700, 360), -1},
        {WO_PORTRAIT_DOWN, Vector2(600, 360), 1},   {WO_LANDSCAPE_UP, Vector2(800, 400), 1},
        {WO_LANDSCAPE_UP, Vector2(800, 360), -1},   {WO_LANDSCAPE_DOWN, Vector2(500, 400), -1},
        {WO_LANDSCAPE_DOWN, Vector2(500, 300), 1},
    };
    for (const Case& c : cases) {
        controls->setOrientation(c.orientation);
        manager.touchDown(0, c.finger);
        // One frame passes before the checked one, so the side is read from a resting finger and
        // not from the down itself.
        manager.update(kClassicControlsFrameSeconds);
        EXPECT_EQ(step().valFloat1, c.side) << c.orientation << " at " << c.finger.x << ", " << c.finger.y;
        EXPECT_EQ(controls->getMainFingerPos(), c.finger);
        manager.touchUp(0, c.finger);
    }
    EXPECT_EQ(step().valFloat1, 0.0f) << "no finger";
    EXPECT_EQ(controls->getMainFingerPos(), Vector2());
}

TEST_F(ClassicControlsTest, ASecondFingerPinchesAndTakesOverWhenTheMainOneLifts) {
    manager.touchDown(0, Vector2(500, 360));
    manager.touchDown(1, Vector2(700, 360));
    manager.touchDown(2, Vector2(640, 400));
    EXPECT_EQ(step().valFloat2, 0.0f);
    // The gap goes from 200 to 260, which is reported once as 60; the next frame compares 260 with
    // 260.
    manager.touchMoved(1, Vector2(760, 360), Vector2());
    EXPECT_FLOAT_EQ(step().valFloat2, 60.0f);
    EXPECT_EQ(step().valFloat2, 0.0f) << "settled";

    manager.touchUp(0, Vector2(500, 360));
    // The remaining finger rests at x = 760, right of 640, so the side turns from -1 to 1.
    const Widget::WidgetActionRet afterLift = step();
    EXPECT_EQ(afterLift.valFloat1, 1.0f) << "the second finger is the main one now";
    EXPECT_EQ(afterLift.valFloat2, 0.0f) << "the third finger was refused";
}

TEST_F(ClassicControlsTest, NeverMovesInCustomizeMode) { EXPECT_FALSE(controls->allowCustomize()); }

}  // namespace
