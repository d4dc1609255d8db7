/*
 * Steps cameras by chosen times and compares position and size with values worked out from the
 * curves, then checks the mapping between pixels and world units and the GL projection. Animations
 * are added by calls such as dollyToPosition, advanced and applied by update, and stopped by
 * endAnimations or clearAnimations; until they are gone the direct setters return false. Zooms by
 * width or height take the other side from the screen's shape, so both fixtures set 1280 by 720
 * and restore the old resolution.
 */
#include "SceneGraph/Camera.h"

#include "../Graphics/GLTest.h"

#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "VorlaneTest/LogCapture.h"

#include "VectorExpectations.h"

#include <gtest/gtest.h>

#include <cmath>

using Vorlane::Camera;
using Vorlane::ScreenCoord;
using Vorlane::Vector2;

namespace {

const float kTolerance = 1e-4f;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(1280, 720));
    }
    void TearDown() override { ScreenCoord::setScreenResolution(savedResolution); }

    void run(Camera& camera, float seconds, float step) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += step) {
            camera.update(step);
        }
    }

    Vector2 savedResolution;
};

TEST_F(CameraTest, DirectSettersWorkOnlyWhileFree) {
    Camera camera(Vector2(1, 2), Vector2(20, 10));
    EXPECT_TRUE(camera.setPosition(Vector2(3, 4)));
    EXPECT_TRUE(camera.changePosition(Vector2(1, 1)));
    EXPECT_EQ(camera.getPosition(), Vector2(4, 5));
    // A positive second argument is the ratio of width to height, so 32 / 2 gives 16. With -1 the
    // screen's ratio is used instead, and 9 * 1280 / 720 gives 16.
    EXPECT_TRUE(camera.setWidth(32, 2));
    EXPECT_EQ(camera.getSize(), Vector2(32, 16));
    EXPECT_TRUE(camera.setHeight(9, -1));
    EXPECT_VEC_NEAR(Vector2(16, 9), camera.getSize());

    camera.dollyToPosition(Vector2(10, 0), 1.0f);
    camera.update(0.5f);
    const Vector2 during = camera.getPosition();
    EXPECT_FALSE(camera.setPosition(Vector2(-100, -100)));
    EXPECT_FALSE(camera.setSize(Vector2(1, 1)));
    EXPECT_FALSE(camera.changePosition(Vector2(1, 1)));
    EXPECT_EQ(camera.getPosition(), during);
    EXPECT_VEC_NEAR(Vector2(16, 9), camera.getSize());
}

TEST_F(CameraTest, DolliesFollowTheirCurves) {
    struct Case {
        Camera::CameraMovement kind;
        float elapsed;
        float x;
    };
    // The plain dolly follows half a cosine wave: at a quarter of the time 10 * (0.5 - 0.5 *
    // cos(pi / 4)) is 1.4645, behind the linear dolly's 2.5.
    const Case cases[] = {
        {Camera::CM_DOLLY, 0.5f, 5.0f},
        {Camera::CM_DOLLY, 0.25f, 10.0f * (0.5f - 0.5f * cosf(Vorlane::PI * 0.25f))},
        {Camera::CM_LINEAR_DOLLY, 0.25f, 2.5f},
        {Camera::CM_LINEAR_DOLLY, 0.9f, 9.0f},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.animate(c.kind, Vector2(0, 0), Vector2(10, 0), 1.0f);
        camera.update(c.elapsed);
        EXPECT_VEC_NEAR(Vector2(c.x, 0), camera.getPosition()) << c.kind << " at " << c.elapsed;
    }
    Camera eased;
    eased.dollyToPosition(Vector2(10, 0), 1.0f);
    eased.update(0.25f);
    EXPECT_NEAR(1.4645f, eased.getPosition().x, 1e-3f);
}

TEST_F(CameraTest, ZoomsReachTheirSizes) {
    struct Case {
        void (*zoom)(Camera&);
        Vector2 size;
    };
    // A factor divides the size, 20 / 2 by 10 / 2, and keeps the camera's 2:1 shape. A width or
    // height drops that shape: 32 * 720 / 1280 is 18 and 36 * 1280 / 720 is 64.
    const Case cases[] = {
        {[](Camera& c) { c.zoomToFactor(2.0f, 1.0f); }, Vector2(10, 5)},
        {[](Camera& c) { c.zoomToWidth(32.0f, 1.0f); }, Vector2(32, 18)},
        {[](Camera& c) { c.zoomToHeight(36.0f, 1.0f); }, Vector2(64, 36)},
    };
    for (const Case& c : cases) {
        Camera camera(Vector2(0, 0), Vector2(20, 10));
        c.zoom(camera);
        EXPECT_EQ(camera.numAnimationType(Camera::CM_ZOOM), 1);
        camera.endAnimations(true);
        EXPECT_VEC_NEAR(c.size, camera.getSize());
        EXPECT_EQ(camera.getPosition(), Vector2(0, 0));
    }
}

TEST_F(CameraTest, AnimationsEndInTheUpdateThatPassesTheirDuration) {
    Camera camera;
    camera.linearDollyToPosition(Vector2(10, 0), 1.0f);
    camera.update(1.0f);
    EXPECT_TRUE(camera.isAnimating()) << "elapsed equal to the duration is not past it";
    camera.update(0.1f);
    EXPECT_FALSE(camera.isAnimating());
    // Applied at t = 1.1, so a linear dolly ends a little beyond its target.
    EXPECT_VEC_NEAR(Vector2(11, 0), camera.getPosition());
    EXPECT_TRUE(camera.setPosition(Vector2(0, 0)));
}

TEST_F(CameraTest, TheAnimationMovingIntoARemovedPlaceStillAdvances) {
    Camera camera(Vector2(0, 0), Vector2(20, 10));
    camera.zoomToFactor(2.0f, 0.1f);
    camera.linearDollyToPosition(Vector2(10, 0), 1.0f);
    // This step of 0.2 s ends and removes the 0.1 s zoom. A loop that then went on to the next
    // index would skip the dolly that moved into the freed place and leave the camera at 0 instead
    // of 10 * 0.2 = 2.
    camera.update(0.2f);
    EXPECT_EQ(camera.numAnimationType(Camera::CM_ZOOM), 0);
    EXPECT_VEC_NEAR(Vector2(2, 0), camera.getPosition());
    camera.update(0.2f);
    EXPECT_VEC_NEAR(Vector2(4, 0), camera.getPosition());
}

TEST_F(CameraTest, LaterAnimationsOfOneTargetWin) {
    Camera camera;
    camera.linearDollyToPosition(Vector2(10, 0), 1.0f);
    camera.linearDollyToPosition(Vector2(0, 10), 1.0f);
    // Both dollies write an absolute position, and the one added last is applied last. The result
    // is the second one's (0, 5), not a sum of (5, 5).
    camera.update(0.5f);
    EXPECT_VEC_NEAR(Vector2(0, 5), camera.getPosition());
}

TEST_F(CameraTest, ShakesMoveOnlyVerticallyAndDoNotCountAsAnimating) {
    Camera camera(Vector2(3, 4), Vector2(20, 10));
    camera.shake(2.0f, 3.0f, 1.0f);
    EXPECT_FALSE(camera.isAnimating());
    EXPECT_EQ(camera.numAnimationType(Camera::CM_SHAKE), 1);
    EXPECT_FALSE(camera.setPosition(Vector2(0, 0))) << "a shaking camera is not free";
    float lowest = 4.0f, highest = 4.0f;
    // Twenty steps of 0.05 s add up to the shake's duration of 1 s; the step after the loop takes
    // it past its end. The x position and the size are compared exactly, since a shake leaves them
    // untouched.
    for (int i = 0; i < 20; ++i) {
        camera.update(0.05f);
        EXPECT_EQ(camera.getPosition().x, 3.0f);
        EXPECT_EQ(camera.getSize(), Vector2(20, 10));
        lowest = std::min(lowest, camera.getPosition().y);
        highest = std::max(highest, camera.getPosition().y);
    }
    EXPECT_GT(highest - lowest, 1.0f) << "the shake did move";
    camera.update(0.05f);
    EXPECT_TRUE(camera.setPosition(Vector2(0, 0))) << "free again once the shake is over";
}

TEST_F(CameraTest, ShakeOffsetsFollowTheWave) {
    Camera camera(Vector2(0, 0), Vector2(20, 10));
    camera.shake(2.0f, 1.0f, 1.0f);
    camera.update(0.25f);
    // Each step adds A(S(t) - S(t - dt)), so the offsets add up to A(S(t) - S(0)).
    const auto wave = [](float u) {
        const float phase = Vorlane::PI * (2.0f * u + 0.5f);
        return sinf(phase) + cosf(2.0f * phase);
    };
    // S(0) is 1 - 1 = 0. At 0.25 s the phase is pi and S is 0 + 1, so y is 2; at 0.375 s S is
    // -0.707 + 0, so y is about -1.414.
    EXPECT_NEAR(2.0f * (wave(0.25f) - wave(0.0f)), camera.getPosition().y, kTolerance);
    camera.update(0.125f);
    EXPECT_NEAR(2.0f * (wave(0.375f) - wave(0.0f)), camera.getPosition().y, kTolerance);
}

TEST_F(CameraTest, EndingAtFourTimesTheSpeed) {
    Camera camera;
    camera.dollyToPosition(Vector2(10, 0), 2.0f);
    camera.endAnimations(false);
    // At four times the speed 0.25 s counts as 1 s of the 2 s dolly. The next 0.25 s reaches 2 s
    // exactly, which does not end it, so a further 0.01 s is needed.
    camera.update(0.25f);
    EXPECT_VEC_NEAR(Vector2(5, 0), camera.getPosition()) << "half way after an eighth of the time";
    camera.update(0.25f);
    camera.update(0.01f);
    EXPECT_FALSE(camera.isAnimating());
    // Back to normal speed afterwards.
    camera.linearDollyToPosition(Vector2(20, 0), 1.0f);
    camera.update(0.5f);
    // The eased dolly was last applied at 2.04 s of 2 s, a little past its turning point, and so
    // stopped near 9.99. Half way from there to 20 is just below 15, hence the wider tolerance.
    EXPECT_NEAR(15.0f, camera.getPosition().x, 0.05f);
}

TEST_F(CameraTest, JumpingToTheEndPutsEverythingInPlace) {
    Camera camera(Vector2(3, 4), Vector2(20, 10));
    camera.shake(5.0f, 2.0f, 1.0f);
    camera.update(0.2f);
    EXPECT_NE(camera.getPosition().y, 4.0f);
    camera.endAnimations(true);
    EXPECT_EQ(camera.getPosition(), Vector2(3, 4));

    camera.linearDollyToPosition(Vector2(-7, 8), 3.0f);
    camera.zoomToWidth(40.0f, 3.0f);
    camera.update(1.0f);
    camera.endAnimations(true);
    EXPECT_EQ(camera.getPosition(), Vector2(-7, 8));
    EXPECT_VEC_NEAR(Vector2(40, 22.5f), camera.getSize());
    EXPECT_TRUE(camera.setPosition(Vector2(0, 0)));

    camera.dollyToPosition(Vector2(5, 5), 1.0f);
    // No update has run since the dolly was added, so the camera is still at the origin; clearing
    // drops the animation without applying its target.
    camera.clearAnimations();
    EXPECT_EQ(camera.getPosition(), Vector2(0, 0)) << "cleared where they were";
    EXPECT_TRUE(camera.setPosition(Vector2(1, 1)));
}

TEST_F(CameraTest, AnimationsWithoutTimeApplyTheirEndAtOnce) {
    Camera camera(Vector2(1, 1), Vector2(20, 10));
    camera.dollyToPosition(Vector2(6, 7), 0.0f);
    EXPECT_EQ(camera.getPosition(), Vector2(6, 7));
    camera.linearDollyToPosition(Vector2(-2, 3), -1.0f);
    EXPECT_EQ(camera.getPosition(), Vector2(-2, 3));
    camera.zoomToWidth(64.0f, 0.0f);
    EXPECT_VEC_NEAR(Vector2(64, 36), camera.getSize());
    camera.shake(3.0f, 2.0f, 0.0f);
    camera.halfShake(3.0f, 2.0f, 0.0f);
    // NaN compares false with everything, so a test for a duration of zero or less would not catch
    // it, and the time fraction would turn into NaN as well.
    camera.animate(Camera::CM_DOLLY, Vector2(0, 0), Vector2(9, 9), std::nanf(""));
    EXPECT_EQ(camera.getPosition(), Vector2(9, 9));
    EXPECT_FALSE(camera.isAnimating());
    EXPECT_EQ(camera.numAnimationType(Camera::CM_SHAKE), 0);
    camera.update(0.1f);
    EXPECT_EQ(camera.getPosition(), Vector2(9, 9));
    EXPECT_TRUE(camera.setPosition(Vector2(0, 0)));
}

TEST_F(CameraTest, AZoomFactorOfZeroIsRefused) {
    VorlaneTest::LogCapture log;
    Camera camera(Vector2(0, 0), Vector2(20, 10));
    // The size is divided by the factor, so zero has no usable result. The call logs one error and
    // adds no animation.
    camera.zoomToFactor(0.0f, 1.0f);
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_FALSE(camera.isAnimating());
    EXPECT_EQ(camera.getSize(), Vector2(20, 10));
}

TEST_F(CameraTest, ScreenAndWorldMapOntoEachOther) {
    Camera camera(Vector2(0, 0), Vector2(20, 10));
    struct Case {
        Vector2 pixel;
        Vector2 world;
    };
    // Pixels count downwards from the top left while the world's y goes up, so y changes sign:
    // (320, 540) gives x = (0.25 - 0.5) * 20 = -5 and y = (0.5 - 0.75) * 10 = -2.5.
    const Case cases[] = {
        {Vector2(0, 0), Vector2(-10, 5)},
        {Vector2(640, 360), Vector2(0, 0)},
        {Vector2(1280, 720), Vector2(10, -5)},
        {Vector2(320, 540), Vector2(-5, -2.5f)},
    };
    for (const Case& c : cases) {
        EXPECT_VEC_NEAR(c.world, camera.screenToWorld(c.pixel));
        EXPECT_VEC_NEAR(c.pixel, camera.worldToScreen(c.world));
    }
    EXPECT_VEC_NEAR(Vector2(5, 5), camera.screenSizeToWorldSize(Vector2(320, 360)));
    EXPECT_VEC_NEAR(Vector2(320, 360), camera.worldSizeToScreenSize(Vector2(5, 5)));

    Camera moved(Vector2(100, -50), Vector2(40, 20));
    EXPECT_VEC_NEAR(Vector2(80, -40), moved.screenToWorld(Vector2(0, 0)));
    EXPECT_VEC_NEAR(Vector2(640, 360), moved.worldToScreen(Vector2(100, -50)));
}

class CameraViewportTest : public VorlaneTest::GLTest {
protected:
    void SetUp() override {
        VorlaneTest::GLTest::SetUp();
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(1280, 720));
    }
    void TearDown() override { ScreenCoord::setScreenResolution(savedResolution); }

    // Where a point lands in normalised device coordinates under the projection in force.
    static Vector2 project(float x, float y) {
        GLfloat m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        // GL stores the matrix by columns, so m[12] and m[13] are the shift. Taking z as 0 and not
        // dividing by w suits an orthographic projection. For the camera below m[0] is 2 / 40 and
        // m[12] is -0.5, so x = -10 lands on -1.
        return Vector2(m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]);
    }

    Vector2 savedResolution;
};

TEST_F(CameraViewportTest, TheWorldProjectionIsCentredOnTheCameraWithYUp) {
    Camera camera(Vector2(10, 20), Vector2(40, 20));
    camera.updateViewport();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // updateViewport leaves the projection matrix selected, so code that goes on to change the
    // model view must switch the mode itself.
    EXPECT_EQ(mode, GL_PROJECTION);
    EXPECT_VEC_NEAR(Vector2(-1, -1), project(-10, 10));
    EXPECT_VEC_NEAR(Vector2(1, 1), project(30, 30));
    EXPECT_VEC_NEAR(Vector2(0, 0), project(10, 20));

    camera.restoreViewport();
    EXPECT_VEC_NEAR(Vector2(-1, 1), project(0, 0)) << "pixel space, y down";
    EXPECT_VEC_NEAR(Vector2(1, -1), project(1280, 720));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
