/*
 * Calls methods of MathScripts and compares the text they return with expected numbers, so that
 * one string covers several results of a case. The fixture's Math makes the call, marks the test
 * failed on an exception and turns the managed string into a native one. Vectors and quaternions
 * go in by address, and a quaternion is printed as x, y, z, w.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/PerlinNoise.h"

#include <cstdio>

namespace {

class MathBindingTest : public BindingTest {
protected:
    std::string Math(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = InvokeManaged(GameMethod("MathScripts", method), nullptr,
                                               arguments.empty() ? nullptr : arguments.data());
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
};

}  // namespace

TEST_F(MathBindingTest, TheInverseIsTheConjugateWithoutNormalising) {
    // Conjugation negates x, y and z and keeps w at 2; dividing by the squared length 4 as well
    // would give 0.5.
    EXPECT_EQ("(0.000000, 0.000000, 0.000000, 2.000000)", Math("Inverse"));
}

TEST_F(MathBindingTest, ZeroCountsAsAPowerOfTwo) { EXPECT_EQ("True False True 8 8", Math("Powers")); }

TEST_F(MathBindingTest, AngleAxisDividesByTheAxisLengthAndAZeroAxisGivesTheIdentity) {
    // 0.707107 is the sine and cosine of 45 degrees, half of a quarter turn about y. The last
    // result is a half turn about z, where w is the cosine of 90 degrees.
    EXPECT_EQ("(0.000000, 0.707107, 0.000000, 0.707107) (0.000000, 0.000000, 0.000000, 1.000000) "
              "(0.000000, 0.000000, 1.000000, 0.000000)",
              Math("AngleAxis"));
}

TEST_F(MathBindingTest, LookRotationOfAZeroForwardLogsAndGivesTheIdentity) {
    TypedReports reports;
    Vector3f forward(0.0f, 0.0f, 0.0f);
    Vector3f up(0.0f, 1.0f, 0.0f);
    EXPECT_EQ("(0.000000, 0.000000, 0.000000, 1.000000) (0.000000, 0.000000, 1.000000)",
              Math("LookRotation", {&forward, &up}));
    ASSERT_EQ(1u, reports.lines().size());
    EXPECT_NE(std::string::npos, reports.lines()[0].find("Look rotation viewing vector is zero"));
}

TEST_F(MathBindingTest, LookRotationAlongUpStillLooksAlongForward) {
    TypedReports reports;
    // Forward is parallel to up, so their cross product is zero and cannot supply the sideways
    // axis. Its length of 3 must not show in the result either.
    Vector3f forward(0.0f, 3.0f, 0.0f);
    Vector3f up(0.0f, 1.0f, 0.0f);
    std::string text = Math("LookRotation", {&forward, &up});
    // Only the last bracketed group, the direction looked along, is compared; the turn about that
    // direction is left open.
    EXPECT_EQ("(0.000000, 1.000000, 0.000000)", text.substr(text.rfind('(')));
    Vector3f ahead(1.0f, 0.0f, 0.0f);
    text = Math("LookRotation", {&ahead, &up});
    EXPECT_EQ("(1.000000, 0.000000, 0.000000)", text.substr(text.rfind('(')));
    EXPECT_TRUE(reports.lines().empty());
}

TEST_F(MathBindingTest, OrthoFillsTheSevenElementsByRowAndColumn) {
    EXPECT_EQ("1.000000 -1.000000 0.000000 1.000000 | 0.500000 1.000000 -1.000000 -1.000000 -1.000000 -2.000000 "
              "0.000000",
              Math("Ortho"));
}

TEST_F(MathBindingTest, SlerpClampsItsBlendAndUnclampedSlerpOvershoots) {
    EXPECT_EQ("True (0.000000, 1.000000, 0.000000, 0.000000) (0.000000, 0.000000, 0.000000, 1.000000) "
              "(0.000000, 0.000000, 2.000000)",
              Math("Slerps"));
}

TEST_F(MathBindingTest, MatricesTravelColumnByColumn) {
    EXPECT_EQ("1.000000 2.000000 3.000000 0.500000 -0.500000 1.000000 False True True False", Math("Matrices"));
}

TEST_F(MathBindingTest, BoundsAreClosedBoxes) { EXPECT_EQ("True False 4.000000 True 4.000000", Math("Boxes")); }

TEST_F(MathBindingTest, AxisAngleOfANearIdentityRotationIsTheXAxis) {
    Quaternionf identity(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ("(1.000000, 0.000000, 0.000000) 0.000000", Math("AxisOf", {&identity}));
    // This quaternion has length 2. Scaled to unit length its w is still 0, so the angle is 2 *
    // acos(0), which is pi, and the axis comes back as a unit vector.
    Quaternionf scaled(0.0f, 0.0f, 2.0f, 0.0f);
    EXPECT_EQ("(0.000000, 0.000000, 1.000000) 3.141593", Math("AxisOf", {&scaled}));
}

TEST_F(MathBindingTest, GammaCurvesAndTheTerrainNoise) {
    char noise[32];
    // The noise is computed natively and printed with six decimals, the form in which the script's
    // numbers arrive.
    std::snprintf(noise, sizeof(noise), "%f", static_cast<double>(PerlinNoiseNormalized(1.5f, 2.5f)));
    // The two constants are what the sRGB curve gives for 0.5: 0.214041 towards linear and
    // 0.735361 towards gamma.
    EXPECT_EQ(std::string("0.214041 0.735361 ") + noise, Math("Gamma"));
}
