/*
 * Checks a transition in which square blades, anchored on a circle round the screen centre, turn
 * to cover the screen and turn back again. setup lays out the blades; update then advances the
 * clock and sets one blade angle in degrees and one size factor. The tests mostly step by 1/32 s
 * because update counts a longer frame as 1/30 s, so bigger steps would not add up to the expected
 * times.
 */
#include "Screens/Transition_Iris.h"

#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Vorlane;

namespace {

class TransitionIrisTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f)); }
};

}  // namespace

TEST_F(TransitionIrisTest, FourBladesAreAnchoredAroundTheCentreAtHalfTheDiagonal) {
    PropertyList properties;
    properties.setValueForKey(Transition::tk_irisBladeCount, Property(4));
    Transition_Iris iris;
    iris.setup(0.5f, properties);
    ASSERT_EQ(iris.getBlades().size(), 4u);
    // About 734.3, the distance from the centre to a corner of the screen.
    const float reach = std::sqrt(640.0f * 640.0f + 360.0f * 360.0f);
    const Vector2 centre(640.0f, 360.0f);
    // y grows downwards, so blade 1 lies below the centre and the blades follow each other
    // clockwise on the screen.
    const Vector2 directions[] = {Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(-1.0f, 0.0f), Vector2(0.0f, -1.0f)};
    for (int blade = 0; blade < 4; ++blade) {
        const Transition_Iris::BladeInfo& info = iris.getBlades()[static_cast<size_t>(blade)];
        Vector2 expected = centre + directions[blade] * reach;
        EXPECT_NEAR(info.anchor.x, expected.x, 0.01f) << "blade " << blade;
        EXPECT_NEAR(info.anchor.y, expected.y, 0.01f) << "blade " << blade;
        // The base angle points from the centre to the anchor.
        EXPECT_NEAR(std::cos(info.baseAngle), directions[blade].x, 1e-5f) << "blade " << blade;
        // Comparing cosine and sine accepts angles a full turn apart, such as -90 or 270 degrees
        // for blade 3.
        EXPECT_NEAR(std::sin(info.baseAngle), directions[blade].y, 1e-5f) << "blade " << blade;
    }
    Transition_Iris plain;
    plain.setup(0.5f);
    EXPECT_EQ(plain.getBlades().size(), 8u);
}

TEST_F(TransitionIrisTest, BladesCloseOverTheFirstHalfStayClosedThroughThePauseAndOpenAgain) {
    PropertyList properties;
    properties.setValueForKey(Transition::tk_pauseLength, Property(0.125f));
    Transition_Iris iris;
    iris.setup(0.25f, properties);
    // 1/32 s frames: H = 4 frames, P = 4 frames.
    const struct {
        unsigned int phase;
        float angle;
        float size;
    } frames[] = {
        {1, 22.5f, 1.6f}, {1, 45.0f, 1.4f}, {1, 67.5f, 1.2f}, {1, 90.0f, 1.0f},  // closing, then full cover
        {2, 90.0f, 1.0f},                                                         // covered, reported once
        {3, 90.0f, 1.0f}, {3, 90.0f, 1.0f}, {3, 90.0f, 1.0f},                     // the pause
        {3, 67.5f, 1.2f}, {3, 45.0f, 1.4f}, {3, 22.5f, 1.6f},                     // opening
        {4, 22.5f, 1.6f}, {4, 22.5f, 1.6f},
    };
    int frame = 0;
    // Both values change evenly: a quarter of the half adds 22.5 degrees and takes 0.2 off the
    // size, which runs from 1.8 down to 1.0. The update that reaches the end returns 4 without
    // moving the blades, so they keep the last opening values, 22.5 and 1.6, and do not go on to 0
    // degrees.
    for (const auto& expected : frames) {
        EXPECT_EQ(iris.update(0.03125f), expected.phase) << "frame " << frame;
        EXPECT_NEAR(iris.getBladeAngle(), expected.angle, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(iris.getSizeFactor(), expected.size, 1e-5f) << "frame " << frame;
        ++frame;
    }
}

TEST_F(TransitionIrisTest, ALongFrameCountsAsAThirtiethOfASecondAndABackwardOneAsNone) {
    Transition_Iris iris;
    iris.setup(1.0f);
    iris.update(0.5f);
    EXPECT_FLOAT_EQ(iris.getElapsedTime(), 1.0f / 30.0f);
    iris.update(-0.5f);
    EXPECT_FLOAT_EQ(iris.getElapsedTime(), 1.0f / 30.0f);
    // 1/30 s is 1/15 of the 0.5 s half, so the blades have turned 90 / 15 = 6 degrees, and the
    // negative step took nothing back.
    EXPECT_NEAR(iris.getBladeAngle(), 90.0f / 15.0f, 1e-4f);
}

TEST_F(TransitionIrisTest, ItsKeysSetTheMaximumAngleAndTheFlags) {
    PropertyList properties;
    properties.setValueForKey(Transition::tk_irisMaxAngle, Property(60.0f));
    properties.setValueForKey(Transition::tk_irisIn, Property(0));
    Transition_Iris iris;
    iris.setup(0.25f, properties);
    EXPECT_FALSE(iris.getInFlag());
    EXPECT_TRUE(iris.getOutFlag());
    // Four frames of 1/32 s fill the 0.125 s half. The blades turn to their maximum even though
    // the in flag is off.
    for (int frame = 0; frame < 4; ++frame) {
        iris.update(0.03125f);
    }
    EXPECT_FLOAT_EQ(iris.getBladeAngle(), 60.0f);
}

TEST_F(TransitionIrisTest, ABladeCountThatIsNoneIsLoggedAndKept) {
    // Created before setup so that it is there when the message is logged.
    VorlaneTest::LogCapture log;
    PropertyList properties;
    properties.setValueForKey(Transition::tk_irisBladeCount, Property(-3));
    Transition_Iris iris;
    iris.setup(0.5f, properties);
    // The rejected count leaves the same eight blades as a setup without properties.
    EXPECT_EQ(iris.getBlades().size(), 8u);
    EXPECT_TRUE(log.contains("irisBladeCount [-3] is no number of blades"));
}

TEST_F(TransitionIrisTest, AClosedBladeIsASquareOfHalfTheDiagonalTurnedAQuarterRoundItsAnchor) {
    Transition_Iris iris;
    iris.setup(0.25f);
    for (int frame = 0; frame < 4; ++frame) {
        iris.update(0.03125f);
    }
    // Blade 0 is anchored right of the centre; turned by 90 degrees its square reaches back
    // to the centre and down from it.
    const float side = std::sqrt(640.0f * 640.0f + 360.0f * 360.0f);
    // When closed the size factor is 1.0, so the side is the plain half diagonal. Half of it,
    // about 367.15, puts the middle of blade 0 near (1007.15, 727.15).
    EXPECT_NEAR(iris.getBladeSide(), side, 0.01f);
    EXPECT_NEAR(iris.getBladeCenter(0).x, 640.0f + side / 2.0f, 0.01f);
    EXPECT_NEAR(iris.getBladeCenter(0).y, 360.0f + side / 2.0f, 0.01f);
    // This getter answers in radians, while getBladeAngle answers in degrees.
    EXPECT_NEAR(iris.getBladeRotation(0), HALF_PI, 1e-5f);
}
