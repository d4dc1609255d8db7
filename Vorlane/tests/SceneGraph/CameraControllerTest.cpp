/*
 * Plays queued camera movements frame by frame against a real camera. A movement waits out its
 * delay while the camera is still, starts a dolly and a zoom, holds once they are over and then
 * leaves the queue, so that the next one gets its turn. The fixture owns both objects and sets the
 * shared screen resolution, which it puts back afterwards.
 */
#include "SceneGraph/CameraController.h"

#include "SceneGraph/Camera.h"

#include "Graphics/ScreenCoord.h"

#include "VectorExpectations.h"

#include <gtest/gtest.h>

using Vorlane::Camera;
using Vorlane::CameraController;
using Vorlane::ScreenCoord;
using Vorlane::Vector2;

namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(1280, 720));
        controller.initCamera(&camera);
    }
    void TearDown() override { ScreenCoord::setScreenResolution(savedResolution); }

    // One frame as the owners run it: the camera, then the controller.
    void frame(float dt) {
        // In this order a move started by the controller is not advanced until the next frame,
        // when the camera has its full dt to apply. The frame counts in the tests depend on it.
        camera.update(dt);
        controller.update(dt);
    }

    Vector2 savedResolution;
    Camera camera{Vector2(0, 0), Vector2(32, 18)};
    CameraController controller;
};

TEST_F(CameraControllerTest, AMovementWaitsItsDelayMovesThenHolds) {
    // The last three numbers are the move's duration, the delay and the hold, in seconds; the flag
    // picks a linear dolly.
    controller.queueMovement(Vector2(10, 0), Vector2(64, 1), 1.0f, 1.0f, 0.5f, false);
    EXPECT_FALSE(controller.isIdle());
    EXPECT_TRUE(controller.isAnimating());

    // Four frames of 0.25 s count the delay; the fifth starts the move.
    for (int i = 0; i < 4; ++i) {
        frame(0.25f);
        EXPECT_FALSE(camera.isAnimating()) << "frame " << i;
    }
    frame(0.25f);
    ASSERT_TRUE(camera.isAnimating());
    EXPECT_EQ(camera.numAnimationType(Camera::CM_DOLLY), 1);
    EXPECT_EQ(camera.numAnimationType(Camera::CM_ZOOM), 1);

    // The move takes four frames and ends in the fifth; the hold counts from there.
    for (int i = 0; i < 5; ++i) {
        frame(0.25f);
    }
    // After four frames the elapsed time equals the 1 s duration, which does not end an animation;
    // the fifth takes it to 1.25 s.
    EXPECT_FALSE(camera.isAnimating());
    frame(0.25f);
    EXPECT_FALSE(controller.isIdle());
    frame(0.25f);
    EXPECT_TRUE(controller.isIdle()) << "removed 0.5 s after the camera stopped";
    EXPECT_FALSE(controller.isAnimating());
    EXPECT_EQ(controller.getQueueLength(), 0u);
}

TEST_F(CameraControllerTest, TheDelayCountsOnlyWhileTheCameraIsStill) {
    camera.linearDollyToPosition(Vector2(5, 5), 1.0f);
    controller.queueMovement(Vector2(10, 0), Vector2(32, 1), 1.0f, 0.5f, 0.0f, true);
    for (int i = 0; i < 4; ++i) {
        frame(0.25f);
    }
    // The camera's own dolly was still running: nothing was counted.
    EXPECT_EQ(camera.numAnimationType(Camera::CM_LINEAR_DOLLY), 1);
    // Two still frames count the delay of 0.5 s; the third starts the move.
    frame(0.25f);
    // The camera's own dolly and the queued one are of the same type, so the count has to be seen
    // at 0 in between to tell them apart.
    EXPECT_EQ(camera.numAnimationType(Camera::CM_LINEAR_DOLLY), 0);
    frame(0.25f);
    EXPECT_EQ(camera.numAnimationType(Camera::CM_LINEAR_DOLLY), 0);
    frame(0.25f);
    EXPECT_EQ(camera.numAnimationType(Camera::CM_LINEAR_DOLLY), 1) << "the queued linear move started";
}

TEST_F(CameraControllerTest, AShakeDoesNotHoldTheQueueBack) {
    camera.shake(1.0f, 4.0f, 10.0f);
    controller.queueMovement(Vector2(10, 0), Vector2(32, 1), 1.0f, 0.0f, 0.0f, false);
    frame(0.1f);
    // The shake lasts 10 s, but camera.isAnimating() does not count shakes, so the movement need
    // not wait for it.
    EXPECT_EQ(camera.numAnimationType(Camera::CM_DOLLY), 1);
}

TEST_F(CameraControllerTest, MovementsRunInQueueOrder) {
    controller.queueMovement(Vector2(10, 0), Vector2(32, 1), 0.0f, 0.0f, 0.0f, false);
    controller.queueMovement(Vector2(-10, 4), Vector2(16, 1), 0.0f, 0.0f, 0.0f, true);
    EXPECT_EQ(controller.getQueueLength(), 2u);
    // Both movements take two frames: one starts the move, which arrives at once for lack of a
    // duration, and the next removes it. Four frames therefore empty the queue.
    frame(0.1f);
    EXPECT_EQ(camera.getPosition(), Vector2(10, 0)) << "a move without time arrives at once";
    frame(0.1f);
    EXPECT_EQ(controller.getQueueLength(), 1u);
    frame(0.1f);
    EXPECT_EQ(camera.getPosition(), Vector2(-10, 4));
    // The queued height of 1 is not used. The width of 16 at the screen's 16:9 gives 9.
    EXPECT_VEC_NEAR(Vector2(16, 9), camera.getSize());
    frame(0.1f);
    EXPECT_TRUE(controller.isIdle());
}

TEST_F(CameraControllerTest, RestoringAndClearing) {
    controller.setOrigPos(Vector2(1, 2));
    controller.setOrigSize(Vector2(8, 4));
    controller.queueMovement(Vector2(10, 0), Vector2(32, 1), 1.0f, 0.0f, 0.0f, false);
    frame(0.1f);
    frame(0.1f);
    ASSERT_TRUE(camera.isAnimating());
    controller.setMovement(Vector2(50, 50), Vector2(1, 1));
    EXPECT_NE(camera.getPosition(), Vector2(50, 50)) << "ignored while the camera moves";

    controller.restoreOrig();
    EXPECT_TRUE(controller.isIdle());
    EXPECT_FALSE(camera.isAnimating());
    EXPECT_EQ(camera.getPosition(), Vector2(1, 2));
    EXPECT_EQ(camera.getSize(), Vector2(8, 4));
    controller.setMovement(Vector2(50, 50), Vector2(2, 2));
    EXPECT_EQ(camera.getPosition(), Vector2(50, 50));

    // A cleared queue leaves no count behind for the next one.
    controller.queueMovement(Vector2(0, 0), Vector2(32, 1), 1.0f, 0.3f, 0.0f, false);
    frame(0.25f);
    controller.clearQueue();
    controller.queueMovement(Vector2(0, 0), Vector2(32, 1), 1.0f, 0.3f, 0.0f, false);
    // The two frames make 0.5 s together, beyond the delay of 0.3 s, yet the new movement has
    // waited just 0.25 s.
    frame(0.25f);
    EXPECT_FALSE(camera.isAnimating());
}

TEST_F(CameraControllerTest, EndingAMovementJumpsTheCameraToItsTarget) {
    controller.queueMovement(Vector2(10, 3), Vector2(64, 1), 2.0f, 0.0f, 0.0f, false);
    frame(0.1f);
    controller.endMovement(true);
    EXPECT_EQ(camera.getPosition(), Vector2(10, 3));
    EXPECT_VEC_NEAR(Vector2(64, 36), camera.getSize());
    EXPECT_TRUE(controller.isAnimating()) << "the movement still holds its place in the queue";
    frame(0.1f);
    EXPECT_FALSE(controller.isAnimating());
}

TEST(CameraControllerDeathTest, ACameraIsNeededBeforeUpdates) {
    CameraController controller;
    controller.queueMovement(Vector2(1, 1), Vector2(1, 1), 1.0f, 0.0f, 0.0f, false);
    // EXPECT_DEATH runs the call in a child process, so the abort does not end the test program.
    EXPECT_DEATH(controller.update(0.1f), "mCamera");
}

}  // namespace
