/*
 * Builds small curves key by key in code and compares what they evaluate to with values worked out
 * by hand. Keys go in by rising position, tangents are computed where a rule needs them, loop
 * rules are set, and evaluate is then asked for points inside and outside the keys. The ramp from
 * (0, 0) to (1, 10) serves the linear and loop cases, so a change to its keys shifts their
 * expected numbers. Tests share no curve, and the table-driven ones build a new one per row, so no
 * setting carries over.
 */
#include "Math/BezierCurve.h"
#include "Math/HermiteCurve.h"
#include "Math/LinearCurve.h"
#include "Math/TweenedLinearCurve.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

// Keys (0, 0) and (1, 10) with their linear tangents.
void rampKeys(LinearCurve& curve) {
    curve.addCurveKey(CurveKey(0.0f, 0.0f));
    curve.addCurveKey(CurveKey(1.0f, 10.0f));
    // Has to follow both keys, since a slope needs two ends: (10 - 0) / (1 - 0) = 10. The Linear
    // loop rows extrapolate with these tangents.
    curve.computeTangents();
}

TEST(CurveKeyTest, NamesAndHandles) {
    EXPECT_EQ(CurveKey::CC_STEP, CurveKey::curveContinuityFromString("Step"));
    // Names match by exact case: "step" is not recognised and falls back to smooth, just as
    // "cycle" and the empty name in the table below fall back to constant.
    EXPECT_EQ(CurveKey::CC_SMOOTH, CurveKey::curveContinuityFromString("step"));
    EXPECT_EQ(CurveKey::CC_SMOOTH, CurveKey::curveContinuityFromString("Smooth"));

    const struct {
        const char* name;
        Curve::CurveLoopType type;
    } loops[] = {{"Constant", Curve::CLT_CONSTANT}, {"Cycle", Curve::CLT_CYCLE},
                 {"CycleOffset", Curve::CLT_CYCLE_OFFSET}, {"Oscillate", Curve::CLT_OSCILLATE},
                 {"Linear", Curve::CLT_LINEAR}, {"cycle", Curve::CLT_CONSTANT}, {"", Curve::CLT_CONSTANT}};
    for (const auto& loop : loops) {
        EXPECT_EQ(loop.type, Curve::curveLoopTypeFromString(loop.name)) << loop.name;
    }

    CurveKey key(2.0f, 3.0f);
    key.setHandleLeft(1.5f, -4.0f);
    key.setHandleRight(2.5f, 7.0f);
    EXPECT_EQ(Vector2(1.5f, -4.0f), key.getHandleLeft());
    EXPECT_EQ(Vector2(2.5f, 7.0f), key.getHandleRight());
    EXPECT_EQ(Vector2(2.0f, 3.0f), key.asVector2());
    // The x of the left handle reads back as the in-tangent, so a key cannot hold a Bezier handle
    // and an independent Hermite tangent at once.
    EXPECT_EQ(1.5f, key.getTangentIn());
}

TEST(CurveTest, KeysOutOfOrderAreDroppedWithAnError) {
    LinearCurve curve;
    // With no keys, both evaluate and getLastTime answer zero instead of failing.
    EXPECT_EQ(0.0f, curve.evaluate(3.0f));
    EXPECT_EQ(0.0f, curve.getLastTime());
    curve.addCurveKey(CurveKey(1.0f, 4.0f));
    EXPECT_TRUE(curve.getIsConstant());
    EXPECT_EQ(0.0f, curve.getSpan());
    // A lone key gives its value on both sides and at its own position, so the span of 0 never
    // turns into a division.
    for (float x : {-5.0f, 1.0f, 9.0f}) {
        EXPECT_EQ(4.0f, curve.evaluate(x));
    }
    curve.addCurveKey(CurveKey(3.0f, 8.0f));
    EXPECT_EQ(2.0f, curve.getSpan());
    EXPECT_EQ(0.5f, curve.getInverseSpan());

    // Capturing starts after the accepted keys, so the count below covers just the two refused
    // ones.
    VorlaneTest::LogCapture log;
    // A position equal to the last one is refused as well as a smaller one. Neither changes the
    // curve, which is why the second message still names 3.000000 as the last position.
    curve.addCurveKey(CurveKey(3.0f, 100.0f));
    curve.addCurveKey(CurveKey(2.0f, 100.0f));
    EXPECT_EQ(2u, curve.getKeyCount());
    EXPECT_EQ(3.0f, curve.getLastTime());
    EXPECT_EQ(2u, log.errorCount());
    EXPECT_TRUE(log.contains("ERROR!  keys must be added in order! last is [3.000000] and new is [2.000000]"));
    EXPECT_FALSE(curve.getIsConstant());
}

TEST(CurveTest, LinearSegmentsAndTheirTangents) {
    LinearCurve curve;
    rampKeys(curve);
    curve.addCurveKey(CurveKey(3.0f, 0.0f));
    // The new key gives key 1 a segment to its right, so its out-tangent must be computed again:
    // (0 - 10) / (3 - 1) = -5.
    curve.computeTangents();
    EXPECT_EQ(5.0f, curve.evaluate(0.5f));
    EXPECT_EQ(10.0f, curve.evaluate(1.0f));
    EXPECT_EQ(5.0f, curve.evaluate(2.0f));
    // Out-tangents carry the slope, in-tangents its negation.
    EXPECT_EQ(-10.0f, curve.getKey(0).getTangentIn());
    // End keys have one segment and use its slope on both sides: key 0 takes 10 from the first,
    // key 2 takes -5 from the second.
    EXPECT_EQ(10.0f, curve.getKey(0).getTangentOut());
    EXPECT_EQ(-10.0f, curve.getKey(1).getTangentIn());
    EXPECT_EQ(-5.0f, curve.getKey(1).getTangentOut());
    EXPECT_EQ(5.0f, curve.getKey(2).getTangentIn());
    EXPECT_EQ(-5.0f, curve.getKey(2).getTangentOut());
}

TEST(CurveTest, LoopRulesOutsideTheKeys) {
    const struct {
        Curve::CurveLoopType loop;
        float x;
        float expected;
    } post[] = {
        {Curve::CLT_CONSTANT, 2.0f, 10.0f},     {Curve::CLT_CYCLE, 2.0f, 0.0f},
        {Curve::CLT_CYCLE_OFFSET, 2.0f, 20.0f}, {Curve::CLT_OSCILLATE, 2.0f, 0.0f},
        {Curve::CLT_LINEAR, 2.0f, 20.0f},       {Curve::CLT_CYCLE, 1.25f, 2.5f},
        {Curve::CLT_CYCLE_OFFSET, 1.25f, 12.5f}, {Curve::CLT_OSCILLATE, 1.25f, 7.5f},
        {Curve::CLT_OSCILLATE, 2.25f, 2.5f},    {Curve::CLT_LINEAR, 1.25f, 12.5f},
    }, pre[] = {
        {Curve::CLT_CONSTANT, -1.0f, 0.0f},      {Curve::CLT_CYCLE, -1.0f, 10.0f},
        {Curve::CLT_CYCLE_OFFSET, -1.0f, -10.0f}, {Curve::CLT_OSCILLATE, -1.0f, 10.0f},
        {Curve::CLT_LINEAR, -1.0f, 10.0f},       {Curve::CLT_CYCLE, -0.25f, 7.5f},
        {Curve::CLT_CYCLE_OFFSET, -0.25f, -2.5f}, {Curve::CLT_OSCILLATE, -0.25f, 2.5f},
        {Curve::CLT_LINEAR, -0.25f, 2.5f},
    };
    // At 1.25 the ramp is a quarter into its second pass: Cycle reads position 0.25 and gives 2.5,
    // CycleOffset adds the rise of 10 for 12.5, and Oscillate runs backwards, reading 0.75 for
    // 7.5. At 2.25 Oscillate runs forwards again and gives 2.5.
    for (const auto& c : post) {
        LinearCurve curve;
        rampKeys(curve);
        curve.setPostLoop(c.loop);
        EXPECT_NEAR(c.expected, curve.evaluate(c.x), 1e-5f) << "post-loop " << c.loop << " at " << c.x;
        EXPECT_EQ(0.0f, curve.evaluate(-3.0f)) << "the pre-loop stays constant";
    }
    // At -0.25 Cycle reads position 0.75 for 7.5, CycleOffset subtracts the rise for -2.5, and
    // Oscillate mirrors to 0.25 for 2.5. Linear uses the negated in-tangent, so values grow to the
    // left: 0 - (-10) * 0.25 = 2.5. At exactly -1 Cycle lands on the last key and gives 10, not 0.
    for (const auto& c : pre) {
        LinearCurve curve;
        rampKeys(curve);
        curve.setPreLoop(c.loop);
        EXPECT_NEAR(c.expected, curve.evaluate(c.x), 1e-5f) << "pre-loop " << c.loop << " at " << c.x;
        EXPECT_EQ(10.0f, curve.evaluate(4.0f)) << "the post-loop stays constant";
    }
}

TEST(CurveTest, LoopTypesWithoutARuleHoldTheEndValue) {
    LinearCurve curve;
    rampKeys(curve);
    // The casts make values outside the named loop types; evaluate must still return the first or
    // last key's value for them.
    curve.setPreLoop(static_cast<Curve::CurveLoopType>(9));
    curve.setPostLoop(static_cast<Curve::CurveLoopType>(-3));
    EXPECT_EQ(0.0f, curve.evaluate(-2.5f));
    EXPECT_EQ(10.0f, curve.evaluate(7.5f));
}

TEST(CurveTest, HermiteSegmentsUseTheStoredTangentsOrStep) {
    HermiteCurve flat;
    flat.addCurveKey(CurveKey(0.0f, 0.0f));
    flat.addCurveKey(CurveKey(1.0f, 1.0f));
    // Keys built without tangents have flat ones, which leaves 3t^2 - 2t^3: at 0.25 that is 0.1875
    // - 0.03125 = 0.15625.
    EXPECT_NEAR(0.15625f, flat.evaluate(0.25f), 1e-6f);
    EXPECT_NEAR(0.5f, flat.evaluate(0.5f), 1e-6f);

    // Unit tangents on a unit segment give back the straight line.
    HermiteCurve straight;
    straight.addCurveKey(CurveKey(0.0f, 0.0f, 1.0f, 1.0f));
    straight.addCurveKey(CurveKey(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_NEAR(0.25f, straight.evaluate(0.25f), 1e-6f);

    HermiteCurve step;
    // The key that starts a segment decides whether it steps. Its value holds right up to the next
    // key, whose own value takes over exactly at its position.
    step.addCurveKey(CurveKey(0.0f, 1.0f, 0.0f, 0.0f, CurveKey::CC_STEP));
    step.addCurveKey(CurveKey(1.0f, 5.0f));
    EXPECT_EQ(1.0f, step.evaluate(0.0f));
    EXPECT_EQ(1.0f, step.evaluate(0.999f));
    EXPECT_EQ(5.0f, step.evaluate(1.0f));
}

TEST(CurveTest, HermiteTangentsFromTheNeighbours) {
    // For key 1 the smooth rule shares the neighbours' rise of 3 by segment length over their
    // distance of 3: 3 * 1 / 3 = 1 in and 3 * 2 / 3 = 2 out. The linear rule takes plain value
    // differences, 2 - 0 and 3 - 2, without dividing by time. At the ends the missing neighbour
    // yields 0 on that side.
    const struct {
        int index;
        HermiteCurve::HermiteCurveTangent in;
        HermiteCurve::HermiteCurveTangent out;
        float tangentIn;
        float tangentOut;
    } cases[] = {
        {1, HermiteCurve::HCT_SMOOTH, HermiteCurve::HCT_SMOOTH, 1.0f, 2.0f},
        {1, HermiteCurve::HCT_LINEAR, HermiteCurve::HCT_LINEAR, 2.0f, 1.0f},
        {1, HermiteCurve::HCT_FLAT, HermiteCurve::HCT_SMOOTH, 0.0f, 2.0f},
        {0, HermiteCurve::HCT_SMOOTH, HermiteCurve::HCT_SMOOTH, 0.0f, 2.0f},
        {2, HermiteCurve::HCT_LINEAR, HermiteCurve::HCT_LINEAR, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        HermiteCurve curve;
        // The 9s differ from every expected tangent, so a side that was not written would show.
        curve.addCurveKey(CurveKey(0.0f, 0.0f, 9.0f, 9.0f));
        curve.addCurveKey(CurveKey(1.0f, 2.0f, 9.0f, 9.0f));
        curve.addCurveKey(CurveKey(3.0f, 3.0f, 9.0f, 9.0f));
        curve.ComputeTangent(c.index, c.in, c.out);
        EXPECT_NEAR(c.tangentIn, curve.getKey(c.index).getTangentIn(), 1e-6f) << "key " << c.index;
        EXPECT_NEAR(c.tangentOut, curve.getKey(c.index).getTangentOut(), 1e-6f) << "key " << c.index;
    }

    HermiteCurve curve;
    curve.addCurveKey(CurveKey(0.0f, 1.0f, 9.0f, 9.0f));
    curve.addCurveKey(CurveKey(1.0f, 1.0f, 9.0f, 9.0f));
    // Indices just below and just above the valid range are ignored, leaving the stored 9s alone.
    curve.ComputeTangent(-1, HermiteCurve::HCT_FLAT);
    curve.ComputeTangent(2, HermiteCurve::HCT_FLAT);
    EXPECT_EQ(9.0f, curve.getKey(1).getTangentIn());
    curve.ComputeTangents(HermiteCurve::HCT_SMOOTH);
    EXPECT_EQ(0.0f, curve.getKey(0).getTangentOut()) << "no rise, no tangent";
    EXPECT_EQ(0.0f, curve.getKey(1).getTangentIn());
}

TEST(CurveTest, BezierFollowsItsHandlesInY) {
    BezierCurve curve;
    CurveKey start(0.0f, 0.0f);
    start.setHandleRight(0.3f, 1.0f);
    CurveKey end(1.0f, 1.0f);
    end.setHandleLeft(0.7f, 0.0f);
    curve.addCurveKey(start);
    curve.addCurveKey(end);
    // The position within the segment is used directly as t, and the handles' x plays no part.
    // With y values 0, 1, 0, 1 at t = 0.25: 3 * 0.75^2 * 0.25 + 0.25^3 = 0.4375.
    EXPECT_NEAR(0.4375f, curve.evaluate(0.25f), 1e-6f);
    EXPECT_NEAR(0.5f, curve.evaluate(0.5f), 1e-6f);
    EXPECT_EQ(1.0f, curve.evaluate(2.0f));

    Curve::MinMax range = curve.getMinMaxNonTimeValue();
    EXPECT_EQ(0.0f, range.first);
    EXPECT_EQ(1.0f, range.second);
}

TEST(CurveTest, TweenedKeysAddedOneByOneEaseLinearly) {
    TweenedLinearCurve curve;
    curve.addCurveKey(CurveKey(0.0f, 0.0f));
    curve.addCurveKey(CurveKey(2.0f, 4.0f));
    // Evaluating works before the durations are computed by hand, and must give the same result
    // afterwards: 4 * 0.5 / 2 = 1.
    EXPECT_EQ(1.0f, curve.evaluate(0.5f));
    curve._computeDurations();
    EXPECT_EQ(2u, curve.getDurationCount());
    EXPECT_EQ(4.0f, curve.getDuration(0).valueDelta);
    EXPECT_EQ(2.0f, curve.getDuration(0).duration);
    // There is one entry per key, though the last key starts no segment. It gets no change in
    // value and a duration of 1, so dividing by it stays defined.
    EXPECT_EQ(0.0f, curve.getDuration(1).valueDelta);
    EXPECT_EQ(1.0f, curve.getDuration(1).duration);
    EXPECT_EQ(1.0f, curve.evaluate(0.5f));
}

TEST(CurveTest, RangesOverTheKeys) {
    HermiteCurve curve;
    curve.addCurveKey(CurveKey(-1.0f, 2.0f, -6.0f, 0.5f));
    curve.addCurveKey(CurveKey(4.0f, -3.0f, 1.0f, 7.0f));
    EXPECT_EQ(Curve::MinMax(-1.0f, 4.0f), curve.getMinMaxKeyPosition());
    EXPECT_EQ(Curve::MinMax(-3.0f, 2.0f), curve.getMinMaxKeyValue());
    // For a Hermite curve this range takes in the tangents too: -6 comes from the first in-tangent
    // and 7 from the last out-tangent, both beyond the key values of -3 to 2.
    EXPECT_EQ(Curve::MinMax(-6.0f, 7.0f), curve.getMinMaxNonTimeValue());
    EXPECT_EQ(Curve::MinMax(0.0f, 0.0f), HermiteCurve().getMinMaxKeyValue());
}

}  // namespace
