/*
 * Checks the scalar math helpers by calling them on fixed inputs and comparing with worked
 * results. Comparisons are exact where a float can hold the answer, and use a tolerance where
 * trigonometry or an approximation adds error. The tests depend on no shared state apart from the
 * C random generator, which the range test seeds for itself.
 */
#include "Math/MathHelpers.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

TEST(MathHelpersTest, ClampingAndRounding) {
    EXPECT_EQ(1.0f, clampf(5.0f, 0.0f, 1.0f));
    EXPECT_EQ(0.0f, clampf(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(0, clampi(-3, 0, 10));
    EXPECT_EQ(-1, signf(-0.5f));
    EXPECT_EQ(0, signf(0.0f));
    // The position within the range: (2 - 1) / (5 - 1) = 0.25. The result is capped at 1, as 9
    // shows.
    EXPECT_EQ(0.25f, getInterpVal(2.0f, 1.0f, 5.0f));
    EXPECT_EQ(1.0f, getInterpVal(9.0f, 1.0f, 5.0f));
    EXPECT_EQ(1.0f, getInterpVal(3.0f, 3.0f, 3.0f));  // empty range at its bound
    EXPECT_EQ(0.0f, getInterpVal(2.0f, 3.0f, 3.0f));

    // The expected values are those of adding 0.5 and truncating toward zero: 2.49 becomes 2.99
    // and gives 2, -1.7 becomes -1.2 and gives -1.
    const struct {
        float in;
        float out;
    } rounding[] = {{2.5f, 3.0f}, {2.49f, 2.0f}, {-2.5f, -2.0f}, {-1.7f, -1.0f}, {0.0f, 0.0f}};
    for (const auto& c : rounding) {
        // Qualified because the C library has a global round that a bare call could also find.
        EXPECT_EQ(c.out, Vorlane::round(c.in)) << c.in;
    }
}

TEST(MathHelpersTest, NextPowerOfTwo) {
    // Zero stays zero, and above 2^31 the next power no longer fits in 32 bits, so the result is
    // 0.
    const struct {
        uint32_t in;
        uint32_t out;
    } cases[] = {{0, 0}, {1, 1}, {5, 8}, {64, 64}, {100, 128}, {0x80000000u, 0x80000000u}, {0x80000001u, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.out, nextPOT(c.in)) << c.in;
    }
}

TEST(MathHelpersTest, AngleNormalisation) {
    EXPECT_EQ(PI, normalizeAngle_PI(PI));
    // Both ends map to PI, so the range is open at -PI and closed at PI. The zero-based variant is
    // closed at 0 and open at TWO_PI.
    EXPECT_EQ(PI, normalizeAngle_PI(-PI));
    EXPECT_EQ(0.0f, normalizeAngle_Zero_TWO_PI(TWO_PI));
    EXPECT_NEAR(3.0f * HALF_PI, normalizeAngle_Zero_TWO_PI(-HALF_PI), 1e-6f);
    // First angle minus second, wrapped to the short way round: 350 - 10 = 340, which becomes -20.
    EXPECT_NEAR(degToRad(-20.0f), differenceBetweenAngles(degToRad(350.0f), degToRad(10.0f)), 1e-5f);
    EXPECT_NEAR(90.0f, radToDeg(HALF_PI), 1e-4f);
}

TEST(MathHelpersTest, InterpolationEndsAndMiddles) {
    EXPECT_EQ(15.0f, lerp(10.0f, 20.0f, 0.5f));
    // The factor isn't clamped: 10 + 2 * 10 = 30.
    EXPECT_EQ(30.0f, lerp(10.0f, 20.0f, 2.0f));
    EXPECT_NEAR(0.0f, slerp(0.0f, 1.0f, 0.0f), 1e-6f);
    EXPECT_NEAR(0.5f, slerp(0.0f, 1.0f, 0.5f), 1e-6f);
    EXPECT_NEAR(1.0f, slerpin(0.0f, 1.0f, 1.0f), 1e-6f);
    EXPECT_NEAR(1.0f, slerpout(0.0f, 1.0f, 1.0f), 1e-6f);
}

TEST(MathHelpersTest, RandomRanges) {
    std::srand(5);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(3, randomRange(3, 3));
        int v = randomRange(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
        float f = randomRange(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_EQ(4.0f, randomRange(4.0f, 4.0f));
}

TEST(MathHelpersTest, FastRootsAndPacking) {
    EXPECT_EQ(2.0f, fastSqrtf(4.0f));
    // The exact value fixes the approximation itself: 1.5 against a true root of about 1.4142 is
    // some 6.1% high, just inside the 0.062 allowed below.
    EXPECT_EQ(1.5f, fastSqrtf(2.0f));
    for (float x : {0.3f, 2.0f, 10.0f, 12345.0f}) {
        EXPECT_NEAR(1.0f, fastSqrtf(x) / sqrtf(x), 0.062f) << x;
        EXPECT_NEAR(1.0f, fastInvSqrtf(x) * sqrtf(x), 0.0018f) << x;
    }
    // The first argument lands in the lowest byte and the fourth in the highest.
    EXPECT_EQ(0x04030201u, packColor(1, 2, 3, 4));
}

}  // namespace
