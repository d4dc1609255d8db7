/*
 * Checks the curve helpers for frame lookup, clipping, loop closing, key interpolation, splitting
 * and combining of components, and quaternion sign continuity. Each test builds its own small
 * curves or keys, calls a helper and reads back the returned index or key, or the keys of the
 * curve that was written to. The tests share no state, so they can run in any order. Expected
 * numbers follow from cubic Hermite interpolation between keys given as time, value, in slope and
 * out slope.
 */
#include "Runtime/Animation/AnimationCurveUtility.h"

#include "Runtime/Animation/Tests/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using CurveTest::Curve;
using CurveTest::kInf;

namespace {

// Frames 0, 10 and 20 at rate 10, curved so that the split keys differ from a line.
AnimationCurve<float> ThreeFrames() {
    return Curve({Keyframe<float>(0, 0, 0, 1), Keyframe<float>(1, 2, 3, 3), Keyframe<float>(2, 1, -1, 0)});
}

}  // namespace

// A frame that falls on a key returns that key from both lookups, and -1 means that no key lies on
// that side. Frame 5 at rate 10 is 0.5 s, between key 0 and key 1, so the pair is 0 and 1.
TEST(AnimationCurveUtilityTest, KeysAtOrAroundFrames) {
    AnimationCurve<float> curve = ThreeFrames();
    struct Case {
        int frame, before, after;
    } cases[] = {{-5, -1, 0}, {0, 0, 0}, {5, 0, 1}, {10, 1, 1}, {15, 1, 2}, {20, 2, 2}, {25, 2, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.before, KeyAtOrBeforeFrame(curve, c.frame, 10)) << c.frame;
        EXPECT_EQ(c.after, KeyAtOrAfterFrame(curve, c.frame, 10)) << c.frame;
    }
}

TEST(AnimationCurveUtilityTest, ClipInsideTheKeysSplitsBothEnds) {
    AnimationCurve<float> curve = ThreeFrames();
    // The clip works in place, so the comparison below needs a copy taken before it.
    const AnimationCurve<float> original = curve;
    ASSERT_TRUE(ClipCurveRange(curve, 5, 15, 10));
    ASSERT_EQ(3, curve.GetKeyCount());
    const float times[] = {0.0f, 0.5f, 1.0f};
    // Frames 5 and 15 are 0.5 s and 1.5 s, and clipping moves the range start to 0. The source
    // times are therefore the new times plus 0.5. At 0.5 s the curve gives 1 + (1 - 3) / 8 = 0.75
    // where a straight line would give 1.
    const float sourceTimes[] = {0.5f, 1.0f, 1.5f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(times[k], curve.GetKey(k).time);
        EXPECT_NEAR(original.EvaluateUncached(sourceTimes[k]), curve.GetKey(k).value, 1e-5f) << k;
    }
    // The split keys carry the derivative there.
    const float h = 0.001f;
    // Only the two end keys are new. The central difference divides by 0.002, which magnifies
    // float rounding, hence a wider tolerance than for the values.
    for (int k : {0, 2}) {
        float t = sourceTimes[k];
        float derivative = (original.EvaluateUncached(t + h) - original.EvaluateUncached(t - h)) / (2 * h);
        EXPECT_NEAR(derivative, curve.GetKey(k).outSlope, 1e-2f) << k;
        EXPECT_EQ(curve.GetKey(k).inSlope, curve.GetKey(k).outSlope);
    }
    // The key inside the range is shifted in time but keeps its own slopes.
    EXPECT_EQ(3.0f, curve.GetKey(1).inSlope);
}

// The shift is the requested start, not the first surviving key. Frame -10 is -1 s, so the key at
// 0 moves to 1 and the split at 0.5 moves to 1.5. No key is made up for the stretch before the
// first one.
TEST(AnimationCurveUtilityTest, ClipShiftsByTheRequestedFirstFrame) {
    AnimationCurve<float> curve = ThreeFrames();
    ASSERT_TRUE(ClipCurveRange(curve, -10, 5, 10));
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(0).time);
    EXPECT_FLOAT_EQ(1.5f, curve.GetKey(1).time);
    EXPECT_EQ(0.0f, curve.GetKey(0).value);
}

// Three ways to end up empty: a range past the last key, a range before the first key, and a curve
// with a single key, even though that key at frame 10 lies inside 0 to 20. A false result goes
// with a curve that has lost its keys, so a caller that still needs them must copy first.
TEST(AnimationCurveUtilityTest, ClipThatKeepsNothingEmptiesTheCurve) {
    AnimationCurve<float> collapsed = ThreeFrames();
    EXPECT_FALSE(ClipCurveRange(collapsed, 25, 40, 10));
    EXPECT_EQ(0, collapsed.GetKeyCount());
    AnimationCurve<float> below = ThreeFrames();
    EXPECT_FALSE(ClipCurveRange(below, -20, -10, 10));
    EXPECT_EQ(0, below.GetKeyCount());
    AnimationCurve<float> one = Curve({Keyframe<float>(1, 1)});
    EXPECT_FALSE(ClipCurveRange(one, 0, 20, 10));
    EXPECT_EQ(0, one.GetKeyCount());
}

TEST(AnimationCurveUtilityTest, AddLoopFrameClosesTheLoopWithTheFirstValue) {
    AnimationCurve<float> curve = Curve({Keyframe<float>(0, 3), Keyframe<float>(1, 5)});
    // Frame 31 at rate 30 is 1.0333 s, just after the last key at 1 s.
    AddLoopFrame(curve, 31, 30);
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_NEAR(1.0333f, curve.GetKey(2).time, 1e-4f);
    EXPECT_EQ(3.0f, curve.GetKey(2).value);
    // Key 0 looks back to key 1 across the loop: (3 - 5) / (0 - 1) in, (5 - 3) / 1 out.
    EXPECT_FLOAT_EQ(2.0f, curve.GetKey(0).outSlope);
    // One key has nothing to loop to, so the curve stays as it was.
    AnimationCurve<float> one = Curve({Keyframe<float>(0, 3)});
    AddLoopFrame(one, 31, 30);
    EXPECT_EQ(1, one.GetKeyCount());
}

TEST(AnimationCurveUtilityTest, EvaluateKeyAtOutsideAndStepped) {
    Keyframe<float> left(0, 1, 0, 0), right(2, 5, 0, 0);
    // Outside the two keys the value is clamped to the nearer one and the slopes are 0, while the
    // returned time stays the requested 3.
    Keyframe<float> beyond = EvaluateKeyAt(left, right, 3.0f);
    EXPECT_EQ(3.0f, beyond.time);
    EXPECT_EQ(5.0f, beyond.value);
    EXPECT_EQ(0.0f, beyond.inSlope);
    EXPECT_EQ(0.0f, beyond.outSlope);
    EXPECT_EQ(1.0f, EvaluateKeyAt(left, right, -1.0f).value);
    // The flat ends make the middle steeper than the chord, whose slope is 4 / 2 = 2: the Hermite
    // derivative halfway is 1.5 * 4 / 2 = 3.
    Keyframe<float> middle = EvaluateKeyAt(left, right, 1.0f);
    EXPECT_FLOAT_EQ(3.0f, middle.value);
    EXPECT_FLOAT_EQ(3.0f, middle.outSlope);

    // An infinite out slope on the left key means a step. The left value holds, and the new key is
    // infinite on both sides so that each half of a split segment remains a step.
    Keyframe<float> step = EvaluateKeyAt(Keyframe<float>(0, 1, 0, kInf), right, 1.0f);
    EXPECT_EQ(1.0f, step.value);
    EXPECT_EQ(kInf, step.inSlope);
    EXPECT_EQ(kInf, step.outSlope);

    // One infinite component is enough to hold the whole left rotation, since y stays 0 instead of
    // moving towards 1. The slopes are decided per component: x is infinite, y is not.
    Keyframe<Quaternionf> rotationStep =
        EvaluateKeyAt(Keyframe<Quaternionf>(0, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(kInf, 0, 0, 0)),
                      Keyframe<Quaternionf>(1, Quaternionf(1, 1, 1, 0), Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0)),
                      0.5f);
    EXPECT_TRUE(Quaternionf(0, 0, 0, 1) == rotationStep.value);
    EXPECT_EQ(kInf, rotationStep.outSlope.x);
    EXPECT_NE(kInf, rotationStep.outSlope.y);
}

// With no target keys to match, each source key creates one. Components other than the chosen one
// are 0, and the wrap mode comes along.
TEST(AnimationCurveUtilityTest, CombineIntoAnEmptyVectorCurveCopiesTheTimes) {
    AnimationCurve<float> source = Curve({Keyframe<float>(0, 1, 2, 3), Keyframe<float>(1, 4, 5, 6)});
    source.SetPostInfinity(kWrapModeLoop);
    AnimationCurve<Vector3f> target;
    CombineComponentCurve(source, 0, target);
    ASSERT_EQ(2, target.GetKeyCount());
    EXPECT_TRUE(Vector3f(4, 0, 0) == target.GetKey(1).value);
    EXPECT_TRUE(Vector3f(5, 0, 0) == target.GetKey(1).inSlope);
    EXPECT_TRUE(Vector3f(6, 0, 0) == target.GetKey(1).outSlope);
    EXPECT_EQ(kWrapModeLoop, target.GetPostInfinity());
}

TEST(AnimationCurveUtilityTest, CombineAddsKeysAtNewTimesOnly) {
    AnimationCurve<Vector3f> target;
    target.AddKey(Keyframe<Vector3f>(0, Vector3f(0, 0, 0)));
    target.AddKey(Keyframe<Vector3f>(1, Vector3f(2, 2, 2)));
    // The first time is close enough to 0 to count as the target's key 0, so only 0.5 adds a key.
    // Its x is read from the target's own curve, halfway between 0 and 2. The target key at 1 lies
    // past the last source key and takes the clamped 8.
    AnimationCurve<float> source = Curve({Keyframe<float>(0.000001f, 7), Keyframe<float>(0.5f, 8)});
    CombineComponentCurve(source, 1, target);
    ASSERT_EQ(3, target.GetKeyCount());
    EXPECT_EQ(0.5f, target.GetKey(1).time);
    EXPECT_NEAR(1.0f, target.GetKey(1).value.x, 1e-5f);
    EXPECT_EQ(7.0f, target.GetKey(0).value.y);
    EXPECT_EQ(8.0f, target.GetKey(1).value.y);
    EXPECT_EQ(8.0f, target.GetKey(2).value.y);
    EXPECT_EQ(kWrapModeClampForever, target.GetPostInfinity());
}

TEST(AnimationCurveUtilityTest, SplitAndCombineRoundTripARotationCurve) {
    AnimationCurve<Quaternionf> rotation;
    // Eight different slope numbers make a swapped component or a swapped in and out slope show
    // up.
    rotation.AddKey(Keyframe<Quaternionf>(0, Quaternionf(0, 0, 0, 1), Quaternionf(1, 2, 3, 4), Quaternionf(5, 6, 7, 8)));
    rotation.AddKey(Keyframe<Quaternionf>(2, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f)));
    rotation.SetPreInfinity(kWrapModePingPong);
    AnimationCurve<float> parts[4];
    AnimationCurve<float>* outputs[4] = {&parts[0], &parts[1], &parts[2], &parts[3]};
    SplitComponentCurves(rotation, outputs);
    for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(2, parts[c].GetKeyCount());
        EXPECT_EQ(rotation.GetKey(0).value[c], parts[c].GetKey(0).value);
        EXPECT_EQ(rotation.GetKey(0).outSlope[c], parts[c].GetKey(0).outSlope);
        EXPECT_EQ(kWrapModePingPong, parts[c].GetPreInfinity());
    }
    AnimationCurve<Quaternionf> rebuilt;
    // The first pass creates the keys in the empty curve; the other three find them at equal times
    // and fill in their component.
    for (int c = 0; c < 4; ++c) CombineComponentCurve(parts[c], c, rebuilt);
    ASSERT_EQ(2, rebuilt.GetKeyCount());
    EXPECT_TRUE(rotation.GetKey(0).value == rebuilt.GetKey(0).value);
    EXPECT_TRUE(rotation.GetKey(0).inSlope == rebuilt.GetKey(0).inSlope);
    EXPECT_EQ(kWrapModePingPong, rebuilt.GetPreInfinity());
}

// Both keys are the same rotation with opposite signs. The walk takes the last key as the
// reference for key 0, so their dot product of -1 negates key 0, not key 1.
TEST(AnimationCurveUtilityTest, ContinuityWalkComparesTheFirstKeyWithTheLast) {
    AnimationCurve<Quaternionf> rotation;
    rotation.AddKey(Keyframe<Quaternionf>(0, Quaternionf(0, 0, 0, -1), Quaternionf(1, 1, 1, 1), Quaternionf(1, 1, 1, 1)));
    rotation.AddKey(Keyframe<Quaternionf>(1, Quaternionf(0, 0, 0, 1)));
    AnimationCurve<Quaternionf> preserved = rotation;

    EnsureQuaternionContinuityAndRecalculateSlope(rotation);
    EXPECT_TRUE(Quaternionf(0, 0, 0, 1) == rotation.GetKey(0).value);
    EXPECT_TRUE(Quaternionf(0, 0, 0, 0) == rotation.GetKey(0).outSlope);

    // Slopes that are kept must change sign with the value, or the curve would leave the key in
    // the wrong direction. Recalculated slopes are 0 instead, as both values are now equal.
    EnsureQuaternionContinuityPreserveSlope(preserved);
    EXPECT_TRUE(Quaternionf(0, 0, 0, 1) == preserved.GetKey(0).value);
    EXPECT_TRUE(Quaternionf(-1, -1, -1, -1) == preserved.GetKey(0).outSlope);
}

// The last key has a dot product of -0.8 with the key before it and -1 with the first, so it is on
// the far side of both and is negated.
TEST(AnimationCurveUtilityTest, LastKeyContinuityNegatesALastKeyThatFlips) {
    AnimationCurve<Quaternionf> rotation;
    rotation.AddKey(Keyframe<Quaternionf>(0, Quaternionf(0, 0, 0, 1)));
    rotation.AddKey(Keyframe<Quaternionf>(1, Quaternionf(0, 0, 0.6f, 0.8f)));
    rotation.AddKey(Keyframe<Quaternionf>(2, Quaternionf(0, 0, 0, -1)));
    EnsureLastKeyContinuity(rotation);
    EXPECT_TRUE(Quaternionf(0, 0, 0, 1) == rotation.GetKey(2).value);
}
