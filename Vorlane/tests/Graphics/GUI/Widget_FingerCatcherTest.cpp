/*
 * Drives a finger catcher through a widget manager the way touch input does, and checks the held
 * and lost counts it reports. Touch calls go to the manager, an update passes them on, and the
 * catcher's report lands in the recording handler, where the fixture's step reads it. A finger
 * that lifts, slides off or is dropped moves from the held count to the lost one and stays there
 * until the test acknowledges it by id.
 */
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using WidgetTest::RecordingHandler;

namespace {

const float kFingerCatcherFrameSeconds = 0.03125f;

// A screen-sized catcher under multi-touch, as the play screen has it.
class FingerCatcherTest : public ::testing::Test {
protected:
    FingerCatcherTest()
        : manager(&handler, Vector2(1280, 720)),
          catcher(new Widget_FingerCatcher(5, Vector2(640, 360), Vector2(1280, 720))) {
        manager.setMultiTouchEnabled(true);
        manager.addWidget(catcher, 0);
    }

    // The last report: fingers held, lost fingers not yet handled.
    std::pair<int, int> step() {
        // Emptied before the update, so the count below covers this frame alone.
        handler.events.clear();
        manager.update(kFingerCatcherFrameSeconds);
        EXPECT_EQ(handler.events.size(), 1u) << "a catcher reports every frame";
        if (handler.events.empty()) {
            // No real count is negative, so a missing report fails the caller's comparison instead
            // of reading back() of an empty vector.
            return std::make_pair(-1, -1);
        }
        return std::make_pair(handler.events.back().valInt1, handler.events.back().valInt2);
    }

    // Declared before the manager, which keeps its address: members are built in this order and
    // destroyed in reverse.
    RecordingHandler handler;
    WidgetManager manager;
    Widget_FingerCatcher* catcher;
};

TEST_F(FingerCatcherTest, CountsHeldFingersAndKeepsLiftedOnesUntilTheScreenHandlesThem) {
    EXPECT_EQ(step(), std::make_pair(0, 0));
    manager.touchDown(1, Vector2(100, 100));
    manager.touchDown(2, Vector2(200, 100));
    EXPECT_EQ(step(), std::make_pair(2, 0));
    EXPECT_EQ(step(), std::make_pair(2, 0));
    // Two updates have run since the touch, so the frame of the touch itself counts as 0.
    EXPECT_EQ(catcher->getFingerMap().at(1).framesHeld, 1);

    manager.touchMoved(1, Vector2(150, 120), Vector2());
    step();
    manager.touchUp(1, Vector2(900, 900));
    EXPECT_EQ(step(), std::make_pair(1, 1));
    EXPECT_EQ(step(), std::make_pair(1, 1));
    EXPECT_EQ(catcher->getLostFingerList(), std::vector<int>{1});
    EXPECT_EQ(catcher->getLostFingerPosition(1), Vector2(150, 120)) << "the last move, not the lift";

    // Acknowledging the same finger twice must do no harm: the lost count drops to 0 and its
    // position stays readable. An id never seen, 7 below, gives a default position.
    catcher->lostFingerHandled(1);
    catcher->lostFingerHandled(1);
    EXPECT_EQ(step(), std::make_pair(1, 0));
    EXPECT_EQ(catcher->getLostFingerPosition(1), Vector2(150, 120));
    EXPECT_EQ(catcher->getLostFingerPosition(7), Vector2());
}

TEST_F(FingerCatcherTest, AFingerThatSlidesOffIsLostAtOnce) {
    // Half scale leaves x 320 to 960 and y 180 to 540, so the move to x 1200 leaves the catcher
    // with the finger still down.
    catcher->setLocalScale(Vector2(0.5f, 0.5f));
    manager.touchDown(0, Vector2(640, 360));
    step();
    manager.touchMoved(0, Vector2(1200, 360), Vector2());
    EXPECT_EQ(step(), std::make_pair(0, 1));
    EXPECT_EQ(catcher->getLostFingerPosition(0), Vector2(1200, 360));
}

TEST_F(FingerCatcherTest, FingersSlidingInAreCaughtOnlyWhenAsked) {
    Widget_FingerCatcher* edge = new Widget_FingerCatcher(6, Vector2(50, 50), Vector2(100, 100));
    manager.addWidget(edge, 1);
    // Shrunk so that the big catcher no longer covers the corner at (50, 50), while (400, 400)
    // still lies within it.
    catcher->setLocalScale(Vector2(0.5f, 0.5f));
    for (bool accepts : {false, true}) {
        edge->setAcceptsEntered(accepts);
        manager.touchDown(0, Vector2(400, 400));
        manager.update(kFingerCatcherFrameSeconds);
        manager.touchMoved(0, Vector2(50, 50), Vector2());
        manager.update(kFingerCatcherFrameSeconds);
        EXPECT_EQ(edge->getFingerMap().count(0), accepts ? 1u : 0u) << accepts;
        // Ends the touch, so the second pass can put finger 0 down afresh.
        manager.touchUp(0, Vector2(50, 50));
    }
}

TEST_F(FingerCatcherTest, ResetForgetsHeldFingersButNotTheLostOnes) {
    manager.touchDown(0, Vector2(100, 100));
    manager.touchDown(1, Vector2(200, 100));
    step();
    manager.touchUp(0, Vector2(100, 100));
    // Finger 0 has lifted and finger 1 is still down: the first stays in the lost count, the
    // second vanishes without entering it.
    catcher->reset();
    EXPECT_EQ(step(), std::make_pair(0, 1));
    manager.touchUp(1, Vector2(200, 100));
    EXPECT_EQ(step(), std::make_pair(0, 1)) << "a forgotten finger is not lost again";
}

TEST_F(FingerCatcherTest, FingersDroppedByTheManagerCountAsLost) {
    manager.touchDown(0, Vector2(100, 100));
    manager.touchDown(1, Vector2(200, 100));
    step();
    manager.resetFingers();
    EXPECT_EQ(step(), std::make_pair(0, 2));
    EXPECT_EQ(catcher->getLostFingerList(), (std::vector<int>{0, 1}));
}

}  // namespace
