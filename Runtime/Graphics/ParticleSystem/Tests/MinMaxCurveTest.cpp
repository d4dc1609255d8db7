/*
 * Checks that curves and gradients give the right values in each min/max state tested, and that
 * the fast polynomial form agrees with the keyframes it was fitted from. A fit is a snapshot: it
 * is made from the keys and the scalar of that moment, so the tests that set fields directly call
 * BuildOptimized afterwards. Curves that cannot be fitted fall back to the keyframes.
 */
#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/MinMaxGradient.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An empty list gives a curve without keys, which the fitting test needs as a case.
AnimationCurve<float> CurveOf(const std::vector<Keyframe<float>>& keys) {
    AnimationCurve<float> curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// No key or a single key fits wherever it lies. Two or three keys fit if they run from 0 to 1
// within a small tolerance, which 0.9999 meets and 0.99 does not. Four keys are too many for two
// segments.
TEST(MinMaxCurveTest, FitsOnlyShortCurvesSpanningZeroToOne) {
    struct Case {
        std::vector<float> times;
        bool fits;
    } cases[] = {
        {{}, true},
        {{0.3f}, true},
        {{0.0f, 0.5f, 1.0f}, true},
        {{0.0f, 0.9999f}, true},
        {{0.0f, 0.99f}, false},
        {{0.01f, 1.0f}, false},
        {{0.0f, 0.2f, 0.4f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        std::vector<Keyframe<float>> keys;
        for (float t : c.times) keys.push_back(Keyframe<float>(t, t * 2.0f, 1.0f, 1.0f));
        PolyCurve poly;
        EXPECT_EQ(c.fits, poly.Fit(CurveOf(keys), 1.0f)) << c.times.size();
    }
}

TEST(MinMaxCurveTest, PolynomialMatchesKeyframeCurve) {
    AnimationCurve<float> curve = CurveOf({Keyframe<float>(0, 0, 0, 2), Keyframe<float>(0.4f, 1, 0.5f, -1),
                                           Keyframe<float>(1, 3, 4, 0)});
    PolyCurve poly;
    // The factor 2 is worked into the coefficients, so Evaluate returns scaled values and the
    // keyframe side has to be multiplied by hand.
    ASSERT_TRUE(poly.Fit(curve, 2.0f));
    // The samples fall on both sides of the middle key at 0.4, so both segments are compared.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) EXPECT_NEAR(2.0f * curve.Evaluate(t), poly.Evaluate(t), 1e-4f) << t;
}

TEST(MinMaxCurveTest, TwoKeyCurveAtOneUsesSegmentZero) {
    PolyCurve poly;
    ASSERT_TRUE(poly.Fit(CurveOf({Keyframe<float>(0, 0, 1, 1), Keyframe<float>(1, 1, 1, 1)}), 1.0f));
    // Spoils the segment a two-key curve has no use for; if t = 1 were looked up there, the result
    // would be far from 1.
    poly.segment[1][3] = 100.0f;
    EXPECT_FLOAT_EQ(1.0f, poly.Evaluate(1.0f));
    // Just past 1 the lookup does reach the second segment, which shows that the planted value
    // counts.
    EXPECT_GT(poly.Evaluate(1.01f), 50.0f);
}

// The result is the scalar times the blend of both constants: 2 * 1 at factor 0, 2 * 3 at factor 1
// and 2 * 2 halfway.
TEST(MinMaxCurveTest, TwoConstantsBlendByRandomFactor) {
    MinMaxCurve curve;
    curve.minMaxState = kMMCTwoConstants;
    curve.scalar = 2.0f;
    curve.minCurve = CurveOf({Keyframe<float>(0, 1)});
    curve.maxCurve = CurveOf({Keyframe<float>(0, 3)});
    curve.BuildOptimized();
    EXPECT_FLOAT_EQ(2.0f, curve.Evaluate(0.3f, 0.0f));
    EXPECT_FLOAT_EQ(6.0f, curve.Evaluate(0.3f, 1.0f));
    EXPECT_FLOAT_EQ(4.0f, curve.Evaluate(0.3f, 0.5f));
}

TEST(MinMaxCurveTest, SlowAndFastPathsAgreeForTwoCurves) {
    MinMaxCurve curve;
    curve.minMaxState = kMMCTwoCurves;
    curve.scalar = 3.0f;
    curve.maxCurve = CurveOf({Keyframe<float>(0, 1, 0, 0), Keyframe<float>(1, 2, 0, 0)});
    // Taken before the fit so that the keyframe answer can be compared with the polynomial one.
    // The flat tangents put the upper curve at 1.5 here, and with the lower curve at 0 the value
    // is 3 * 1.5 * 0.25 = 1.125.
    float slow = curve.Evaluate(0.5f, 0.25f);
    ASSERT_TRUE(curve.BuildOptimized());
    EXPECT_NEAR(slow, curve.Evaluate(0.5f, 0.25f), 1e-5f);
    // Four keys stay on the keyframe path with the same answer.
    curve.maxCurve = CurveOf({Keyframe<float>(0, 1), Keyframe<float>(0.3f, 1), Keyframe<float>(0.6f, 1),
                              Keyframe<float>(1, 1)});
    EXPECT_FALSE(curve.BuildOptimized());
    // The upper curve is 1 throughout and the lower one 0, which leaves scalar times random
    // factor, 0.75.
    EXPECT_FLOAT_EQ(3.0f * 0.25f, curve.Evaluate(0.5f, 0.25f));
}

// EvaluateCurves takes the scale from the fitted coefficients, not from the scalar field. Code
// that writes the field itself must therefore fit again, or go through SetScalar, which does both.
TEST(MinMaxCurveTest, ScalarChangeRefitsTheFastPath) {
    MinMaxCurve curve;
    curve.minMaxState = kMMCCurve;
    ASSERT_TRUE(curve.BuildOptimized());
    curve.SetScalar(5.0f);
    EXPECT_FLOAT_EQ(5.0f, curve.EvaluateCurves(0.5f, 1.0f));
    curve.scalar = 7.0f;  // without the refit the polynomial keeps the old value
    EXPECT_FLOAT_EQ(5.0f, curve.EvaluateCurves(0.5f, 1.0f));
}

TEST(MinMaxGradientTest, StatesGiveTheirColours) {
    MinMaxGradient gradient;
    gradient.minColor = ColorRGBAByte(0, 0, 0, 0);
    gradient.maxColor = ColorRGBAByte(255, 255, 255, 255);
    // The default state uses maxColor alone, so a random factor of 0 still gives white.
    EXPECT_FLOAT_EQ(1.0f, gradient.Evaluate(0.5f, 0.0f).r);
    gradient.minMaxState = kMMGTwoColors;
    // The blend is made in bytes: half of 255 is 127.5 and ends up as 128, hence 128 / 255 and not
    // 0.5.
    EXPECT_FLOAT_EQ(128.0f / 255.0f, gradient.Evaluate(0.0f, 0.5f).g);
    EXPECT_FLOAT_EQ(0.0f, gradient.Evaluate(0.0f, 0.0f).b);
    gradient.minMaxState = kMMGTwoGradients;
    GradientColorKey black[2] = {GradientColorKey(ColorRGBAFloat(0, 0, 0, 1), 0), GradientColorKey(ColorRGBAFloat(0, 0, 0, 1), 1)};
    gradient.minGradient.SetColorKeys(black, 2);
    // The lower gradient is black and the upper one still has its default, so a quarter of the way
    // up gives 0.25 in red.
    EXPECT_NEAR(0.25f, gradient.Evaluate(0.5f, 0.25f).r, 1e-5f);
}

}  // namespace
