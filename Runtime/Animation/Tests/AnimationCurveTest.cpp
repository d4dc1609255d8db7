/*
 * GoogleTest cases that pin down how AnimationCurve evaluates, edits, searches and serialises its
 * keys. The same curve is asked through Evaluate and EvaluateClamp, which each keep a cache of
 * their own, and through EvaluateUncached, which serves as the reference where no number is worked
 * out by hand. Since a cached segment outlives the call that filled it, many cases depend on the
 * order of their calls, or build a new curve for each row to start with nothing cached. The
 * templates near the end write a three-key curve to bytes, read it back natively, byte-swapped and
 * through a stored type tree, and compare the result key by key.
 */
#include "Runtime/Animation/AnimationCurve.h"

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/Animation/Tests/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using CurveTest::Curve;
using CurveTest::kInf;

namespace {

// Keys (0, 0) and (1, 1) with flat slopes: a smooth step.
AnimationCurve<float> SmoothStep(int preWrap, int postWrap) {
    // With flat slopes the segment is 3t² - 2t³, which gives the expected numbers in these tests:
    // 0.5 at t = 0.5 and 0.1875 - 0.03125 = 0.15625 at t = 0.25.
    AnimationCurve<float> curve = Curve({Keyframe<float>(0, 0), Keyframe<float>(1, 1)});
    curve.SetPreInfinity(preWrap);
    curve.SetPostInfinity(postWrap);
    return curve;
}

}  // namespace

// Each row gives a time and the value it must wrap to. Loop takes 1.25 to 0.25 and so to 0.15625,
// while ping-pong folds 2.0 back to 0 and -0.5 to 0.5. The row with Loop at exactly 1 is the one
// where the cached and uncached answers differ.
TEST(AnimationCurveTest, SmoothStepAcrossInfinityModes) {
    // The uncached path wraps only past the last key, so at exactly 1 it keeps the last value.
    struct Case {
        int preWrap, postWrap;
        float t, expected, uncached;
    } cases[] = {
        {kWrapModeClampForever, kWrapModeClampForever, 0.5f, 0.5f, 0.5f},
        {kWrapModeClampForever, kWrapModeClampForever, 2.0f, 1.0f, 1.0f},
        {kWrapModeClampForever, kWrapModeLoop, 2.0f, 0.0f, 0.0f},
        {kWrapModeClampForever, kWrapModePingPong, 2.0f, 0.0f, 0.0f},
        {kWrapModePingPong, kWrapModeClampForever, -0.5f, 0.5f, 0.5f},
        {kWrapModeClampForever, kWrapModeLoop, 1.0f, 0.0f, 1.0f},
        {kWrapModeClampForever, kWrapModeClampForever, 1.0f, 1.0f, 1.0f},
        {kWrapModeLoop, kWrapModeClampForever, -0.5f, 0.5f, 0.5f},
        {kWrapModeClampForever, kWrapModeLoop, 1.25f, 0.15625f, 0.15625f},
    };
    for (const Case& c : cases) {
        // A new curve per row makes the first Evaluate build its segment, so that the second can
        // be answered from the cache. Both must give the same value.
        AnimationCurve<float> curve = SmoothStep(c.preWrap, c.postWrap);
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), 1e-5f) << "t " << c.t << " post " << c.postWrap;
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), 1e-5f) << "cached, t " << c.t;
        EXPECT_NEAR(c.uncached, curve.EvaluateUncached(c.t), 1e-5f) << "uncached, t " << c.t;
    }
}

// The curve is one second long, so 3.5 falls in the repetition that runs from 3 to 4. The cache
// holds the segment in unwrapped time, not as 0 to 1, so the later query at 3.75 can use it
// directly and must still match the uncached value at local time 0.75.
TEST(AnimationCurveTest, RepeatCachesTheShiftedSegmentOfTheCurrentRepetition) {
    AnimationCurve<float> curve = SmoothStep(kWrapModeClampForever, kWrapModeLoop);
    EXPECT_NEAR(0.5f, curve.Evaluate(3.5f), 1e-5f);
    EXPECT_FLOAT_EQ(3.0f, curve.GetEvaluationCache().time);
    EXPECT_FLOAT_EQ(4.0f, curve.GetEvaluationCache().timeEnd);
    EXPECT_NEAR(curve.EvaluateUncached(3.75f), curve.Evaluate(3.75f), 1e-5f);
}

TEST(AnimationCurveTest, EmptyAndOneKeyCurves) {
    AnimationCurve<float> empty;
    EXPECT_EQ(0.0f, empty.Evaluate(3));
    EXPECT_EQ(0.0f, empty.EvaluateUncached(3));
    EXPECT_EQ(0.0f, empty.EvaluateClamp(3));
    // An empty curve reports an inverted range, with the start above the end, so no time lies
    // inside it.
    EXPECT_EQ(kInf, empty.GetRange().first);
    EXPECT_EQ(-kInf, empty.GetRange().second);
    AnimationCurve<Quaternionf> emptyRotation;
    // The empty rotation evaluates to all zeros, not to the identity rotation, so a caller that
    // needs a unit quaternion must check for keys first.
    EXPECT_TRUE(Quaternionf(0, 0, 0, 0) == emptyRotation.Evaluate(1));
    AnimationCurve<Vector3f> emptyVector;
    EXPECT_TRUE(Vector3f(0, 0, 0) == emptyVector.EvaluateClamp(1));

    for (int wrap : {kWrapModeOnce, kWrapModeLoop, kWrapModePingPong}) {
        // The slopes of 3 must play no part with a single key: following them from time 2 to 2.5
        // would give 8.5 instead of 7. The wrap mode must not matter either, as the curve has no
        // length to repeat.
        AnimationCurve<float> one = Curve({Keyframe<float>(2, 7, 3, 3)});
        one.SetPreInfinity(wrap);
        one.SetPostInfinity(wrap);
        for (float t : {-5.0f, 2.0f, 2.5f, 100.0f}) {
            EXPECT_EQ(7.0f, one.Evaluate(t)) << t;
            EXPECT_EQ(7.0f, one.EvaluateUncached(t)) << t;
            EXPECT_FLOAT_EQ(7.0f, one.EvaluateClamp(t)) << t;
        }
    }
}

// Both wrap modes are Loop here, yet EvaluateClamp must ignore them and hold the end values.
TEST(AnimationCurveTest, EvaluateClampHoldsTheEndsAndCachesThemAThousandSecondsBack) {
    AnimationCurve<float> curve = SmoothStep(kWrapModeLoop, kWrapModeLoop);
    EXPECT_EQ(1.0f, curve.EvaluateClamp(5));
    // Past the last key the held value is valid for all later times, so the cached interval has no
    // finite end.
    EXPECT_EQ(kInf, curve.GetClampCache().timeEnd);
    EXPECT_EQ(0.0f, curve.EvaluateClamp(-2));
    // Before the first key the cached interval starts 1000 seconds ahead of the queried time: -2 -
    // 1000 = -1002. Nearby earlier queries can then reuse it.
    EXPECT_FLOAT_EQ(-1002.0f, curve.GetClampCache().time);
    // -5000 lies before the cached start of -1002, so the interval has to be rebuilt, now from
    // -6000.
    EXPECT_EQ(0.0f, curve.EvaluateClamp(-5000));
    EXPECT_FLOAT_EQ(-6000.0f, curve.GetClampCache().time);
    // Going back inside the curve checks that the interval held for times before the first key is
    // not used for times beyond it.
    EXPECT_NEAR(1.0f, curve.EvaluateClamp(1), 1e-5f);
    EXPECT_NEAR(0.5f, curve.EvaluateClamp(0.5f), 1e-5f);
}

// An infinite slope on either side of a segment turns it into a step. The left value 2 holds up
// to, but not including, the right key, where the value jumps to 5.
TEST(AnimationCurveTest, SteppedLeftKeyHoldsItsValueAcrossTheSegment) {
    AnimationCurve<float> curve = Curve({Keyframe<float>(0, 2, 0, kInf), Keyframe<float>(1, 5)});
    for (float t : {0.0f, 0.3f, 0.99f}) {
        EXPECT_EQ(2.0f, curve.Evaluate(t)) << t;
        EXPECT_EQ(2.0f, curve.EvaluateUncached(t)) << t;
        EXPECT_EQ(2.0f, curve.EvaluateClamp(t)) << t;
    }
    EXPECT_EQ(5.0f, curve.Evaluate(1.0f));
    // Here the infinite slope is the incoming one of the right key, and the segment is stepped
    // just the same.
    AnimationCurve<float> arriving = Curve({Keyframe<float>(0, 2), Keyframe<float>(1, 5, kInf, 0)});
    EXPECT_EQ(2.0f, arriving.Evaluate(0.5f));
    EXPECT_EQ(2.0f, arriving.EvaluateUncached(0.5f));
}

// Only the y component has an infinite slope in both curves. A quaternion is held as a whole,
// since stepping one component while blending the others would mix two rotations. A vector steps y
// alone, and x and z still reach 0.5 halfway.
TEST(AnimationCurveTest, QuaternionStepHoldsAllComponentsAVectorStepOnlyItsOwn) {
    AnimationCurve<Quaternionf> rotation;
    Keyframe<Quaternionf> rotationKeys[] = {
        Keyframe<Quaternionf>(0, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(0, kInf, 0, 0)),
        Keyframe<Quaternionf>(1, Quaternionf(1, 1, 1, 0), Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0))};
    rotation.Assign(rotationKeys, rotationKeys + 2);
    EXPECT_TRUE(Quaternionf(0, 0, 0, 1) == rotation.Evaluate(0.5f));
    EXPECT_TRUE(Quaternionf(0, 0, 0, 1) == rotation.EvaluateUncached(0.5f));

    AnimationCurve<Vector3f> position;
    Keyframe<Vector3f> positionKeys[] = {
        Keyframe<Vector3f>(0, Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, kInf, 0)),
        Keyframe<Vector3f>(1, Vector3f(1, 1, 1))};
    position.Assign(positionKeys, positionKeys + 2);
    for (Vector3f v : {position.Evaluate(0.5f), position.EvaluateUncached(0.5f)}) {
        EXPECT_NEAR(0.5f, v.x, 1e-5f);
        EXPECT_EQ(0.0f, v.y);
        EXPECT_NEAR(0.5f, v.z, 1e-5f);
    }
}

// The cached path treats a segment as at least 0.0001 wide, the uncached path uses its real width.
// Halfway through the 0.00005 segment the uncached value is 0.5, but for the cached cubic the same
// time is only a quarter of the way, giving about 0.156.
TEST(AnimationCurveTest, NarrowSegmentUsesTheWidthFloorOnlyWhenCached) {
    // Linear slopes of 1 over a 0.00005 s segment from 0 to 1.
    AnimationCurve<float> curve = Curve({Keyframe<float>(0, 0, 1, 1), Keyframe<float>(0.00005f, 1, 1, 1)});
    const float t = 0.000025f;
    // Cubic of the segment with its width raised to 0.0001.
    float dx = 0.0001f, dy = 1, m1 = dx, m2 = dx, k = 1 / (dx * dx);
    // c0 and c1 are the cubic and quadratic coefficients of the Hermite segment. The linear one is
    // the left slope, 1, and the constant is the left value, 0.
    float c0 = (m1 + m2 - 2 * dy) * k / dx, c1 = (3 * dy - 2 * m1 - m2) * k;
    float floorValue = ((c0 * t + c1) * t + 1) * t;
    EXPECT_NEAR(floorValue, curve.Evaluate(t), 1e-4f);
    EXPECT_NEAR(0.5f, curve.EvaluateUncached(t), 1e-4f);
    // Makes sure the two expected values are far enough apart, about 0.34, for the checks above to
    // tell the paths apart.
    EXPECT_GT(std::fabs(floorValue - 0.5f), 0.05f);
}

// One curve serves all times, so each lookup starts from the segment the previous one left. The
// order steps to the next segment, skips one, goes back by one and by two, jumps far in both
// directions and ends on the last key.
TEST(AnimationCurveTest, KeySearchProbesAroundTheCachedSegment) {
    AnimationCurve<float> curve;
    for (int i = 0; i < 20; ++i) curve.AddKey(Keyframe<float>(float(i), float(i * i)));
    std::vector<float> times = {0.5f, 1.5f, 3.5f, 2.5f, 0.1f, 17.5f, 9.25f, 8.5f, 19.0f};
    for (float t : times) {
        const float expected = curve.EvaluateUncached(t);
        // The tolerance grows with the value, because the keys hold i * i and reach 361 at the
        // end.
        EXPECT_NEAR(expected, curve.Evaluate(t), 1e-4f * (1 + expected)) << t;
        EXPECT_NEAR(expected, curve.EvaluateClamp(t), 1e-4f * (1 + expected)) << t;
        // Keys sit at whole seconds, so the segment index is the floor of the time. Time 19 is
        // left out because no segment starts at the last key.
        if (t < 19.0f) {
            EXPECT_EQ(int(std::floor(t)), curve.GetEvaluationCache().index) << t;
        }
    }
}

// With both keys at time 1 the curve has zero length, and wrapping a time into it would divide by
// zero. Loop and ping-pong must therefore fall back to holding: 3 before the keys and 4 after
// them.
TEST(AnimationCurveTest, EndsSharingOneTimeHoldInsteadOfDividingByZero) {
    const AnimationCurve<float> held = Curve({Keyframe<float>(1, 3), Keyframe<float>(1, 4)});
    for (int wrap : {kWrapModeLoop, kWrapModePingPong}) {
        AnimationCurve<float> curve = held;
        curve.SetPreInfinity(wrap);
        curve.SetPostInfinity(wrap);
        for (float t : {0.0f, 2.0f}) {
            EXPECT_EQ(held.Evaluate(t), curve.Evaluate(t)) << wrap << " at " << t;
            EXPECT_EQ(held.EvaluateUncached(t), curve.EvaluateUncached(t)) << wrap << " at " << t;
        }
    }
    EXPECT_EQ(4.0f, held.Evaluate(2.0f));
    EXPECT_EQ(3.0f, held.Evaluate(0.0f));
}

// Several wrap modes share one stored mode, so setting and reading back is not lossless: Once and
// Default both come back as ClampForever. The stored numbers are part of the serialised form, so
// changing them would change the meaning of saved curves.
TEST(AnimationCurveTest, WrapModesMapOntoInfinityModes) {
    struct Case {
        int set, readBack, stored;
    } cases[] = {{kWrapModeOnce, kWrapModeClampForever, 2}, {kWrapModeClampForever, kWrapModeClampForever, 2},
                 {kWrapModeDefault, kWrapModeClampForever, 2}, {kWrapModeLoop, kWrapModeLoop, 1},
                 {kWrapModePingPong, kWrapModePingPong, 0}};
    for (const Case& c : cases) {
        AnimationCurve<float> curve;
        curve.SetPreInfinity(c.set);
        curve.SetPostInfinity(c.set);
        EXPECT_EQ(c.readBack, curve.GetPreInfinity()) << c.set;
        EXPECT_EQ(c.readBack, curve.GetPostInfinity()) << c.set;
        EXPECT_EQ(c.stored, curve.GetPostInfinityMode()) << c.set;
    }
}

// Returns the index at which the key lands, or -1 if a key already has that time.
TEST(AnimationCurveTest, AddKeyRefusesAnExistingTimeAndAnswersTheSortedIndex) {
    AnimationCurve<float> curve = Curve({Keyframe<float>(0, 0), Keyframe<float>(2, 2)});
    EXPECT_EQ(-1, curve.AddKey(Keyframe<float>(2, 9)));
    EXPECT_EQ(1, curve.AddKey(Keyframe<float>(1, 1)));
    EXPECT_EQ(3, curve.AddKey(Keyframe<float>(5, 1)));
    EXPECT_EQ(0, curve.AddKey(Keyframe<float>(-1, 1)));
    EXPECT_EQ(5, curve.GetKeyCount());
    // The times are now -1, 0, 1, 2, 5, so index 3 is the key at time 2. It still has its value 2,
    // which shows that the refused key did not overwrite it with 9.
    EXPECT_EQ(2.0f, curve.GetKey(3).value);
}

// A lone key has no neighbour to slope towards and gets 0. Adding (2, 4) after (0, 0) sets the
// facing slopes of both keys to 4 / 2 = 2, so the existing neighbour changes as well.
TEST(AnimationCurveTest, AddKeyAutoTangentsSmoothsTheNewKeyAndItsNeighbours) {
    AnimationCurve<float> curve;
    EXPECT_EQ(0, curve.AddKeyAutoTangents(0, 0));
    EXPECT_EQ(0.0f, curve.GetKey(0).outSlope);
    EXPECT_EQ(1, curve.AddKeyAutoTangents(2, 4));
    EXPECT_FLOAT_EQ(2.0f, curve.GetKey(0).outSlope);
    EXPECT_FLOAT_EQ(2.0f, curve.GetKey(1).inSlope);
    EXPECT_EQ(-1, curve.AddKeyAutoTangents(2, 8));
}

// A target time almost on another key is not taken over: 1.999995 is within 0.000005 of the key at
// 2, so the moved key stays at time 1 but still receives the value 7. Moving to 3 passes the last
// key, so the returned index becomes 2.
TEST(AnimationCurveTest, MoveKeySnapsToItsOldTimeNearARemainingKey) {
    struct Case {
        float to;
        int index;
        float time;
    } cases[] = {{1.999995f, 1, 1.0f}, {0.5f, 1, 0.5f}, {1.5f, 1, 1.5f}, {3.0f, 2, 3.0f}};
    for (const Case& c : cases) {
        AnimationCurve<float> curve = Curve({Keyframe<float>(0, 0), Keyframe<float>(1, 1), Keyframe<float>(2, 2)});
        EXPECT_EQ(c.index, curve.MoveKey(1, Keyframe<float>(c.to, 7))) << c.to;
        ASSERT_EQ(3, curve.GetKeyCount());
        EXPECT_EQ(c.time, curve.GetKey(c.index).time) << c.to;
        EXPECT_EQ(7.0f, curve.GetKey(c.index).value) << c.to;
    }
}

// An exact hit on another key's time is refused with -1, and unlike a near hit it leaves the old
// value in place too. The key must not be lost if the move is done by removing and inserting
// again.
TEST(AnimationCurveTest, RefusedMoveKeepsEveryKey) {
    AnimationCurve<float> curve = Curve({Keyframe<float>(0, 0), Keyframe<float>(1, 1), Keyframe<float>(2, 2)});
    EXPECT_EQ(-1, curve.MoveKey(1, Keyframe<float>(2, 7)));
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(1.0f, curve.GetKey(1).time);
    EXPECT_EQ(1.0f, curve.GetKey(1).value);

    // With no other key to collide with, a lone key can move anywhere.
    AnimationCurve<float> one = Curve({Keyframe<float>(1, 1)});
    EXPECT_EQ(0, one.MoveKey(0, Keyframe<float>(4, 2)));
    EXPECT_EQ(4.0f, one.GetKey(0).time);
}

// The slope into the middle key is 1 and the slope out of it is 3. A bias of 1 takes only the
// incoming slope, -1 only the outgoing one, and 0 their mean, 2. Both sides of the key receive the
// same result.
TEST(AnimationCurveTest, SmoothKeySlopeWeighsIncomingAndOutgoingSlopes) {
    struct Case {
        float bias, expected;
    } cases[] = {{1.0f, 1.0f}, {-1.0f, 3.0f}, {0.0f, 2.0f}};
    for (const Case& c : cases) {
        AnimationCurve<float> curve = Curve({Keyframe<float>(0, 0), Keyframe<float>(1, 1), Keyframe<float>(2, 4)});
        curve.SmoothKeySlope(1, c.bias);
        EXPECT_FLOAT_EQ(c.expected, curve.GetKey(1).inSlope) << c.bias;
        EXPECT_FLOAT_EQ(c.expected, curve.GetKey(1).outSlope) << c.bias;
    }
    // The left neighbour is only 0.000005 away, which would make the incoming slope 200000. A gap
    // that small counts as slope 0, so the result is the mean of 0 and about 2.
    AnimationCurve<float> close = Curve({Keyframe<float>(0, 0), Keyframe<float>(0.000005f, 1), Keyframe<float>(1, 3)});
    close.SmoothKeySlope(1, 0);
    EXPECT_NEAR(1.0f, close.GetKey(1).outSlope, 1e-4f);
}

// The slope between these keys would be 5 / 0. An infinite result would also turn the segment into
// a step, so 0 is used instead.
TEST(AnimationCurveTest, SmoothKeySlopeOnEqualEndTimesStaysFinite) {
    AnimationCurve<float> curve = Curve({Keyframe<float>(1, 0), Keyframe<float>(1, 5)});
    curve.SmoothKeySlope(0, 0);
    curve.SmoothKeySlope(1, 0);
    EXPECT_EQ(0.0f, curve.GetKey(0).outSlope);
    EXPECT_EQ(0.0f, curve.GetKey(1).inSlope);
}

// The two overloads treat key times differently. The plain one answers -1 at or outside the ends
// and picks the segment that ends at an inner key, so 1.0 gives 0. The hinted one clamps to the
// first or last segment and picks the segment that starts there, so 1.0 gives 1. It also stores
// its answer in the hint.
TEST(AnimationCurveTest, FindSegmentForms) {
    AnimationCurve<float> curve = Curve({Keyframe<float>(0, 0), Keyframe<float>(1, 1), Keyframe<float>(2, 2),
                                         Keyframe<float>(3, 3), Keyframe<float>(4, 4), Keyframe<float>(5, 5)});
    struct Case {
        float t;
        int plain, hinted;
    } cases[] = {{0.0f, -1, 0}, {5.0f, -1, 4}, {-3.0f, -1, 0}, {0.5f, 0, 0}, {1.0f, 0, 1}, {4.5f, 4, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.plain, curve.FindSegment(c.t)) << c.t;
        CurveCache<float> hint;
        EXPECT_EQ(c.hinted, curve.FindSegment(hint, c.t)) << c.t;
        EXPECT_EQ(c.hinted, hint.index) << c.t;
    }
    CurveCache<float> hint;
    // The hint is just a starting point. The segment is found whether it is next to the hinted one
    // (1 to 2) or several back (4 to 1).
    hint.index = 1;
    EXPECT_EQ(2, curve.FindSegment(hint, 2.5f));
    hint.index = 4;
    EXPECT_EQ(1, curve.FindSegment(hint, 1.5f));
    // One key forms no segment, so here even the hinted form, which otherwise clamps, answers -1.
    AnimationCurve<float> one = Curve({Keyframe<float>(1, 1)});
    EXPECT_EQ(-1, one.FindSegment(1.0f));
    EXPECT_EQ(-1, one.FindSegment(hint, 1.0f));
}

// Slopes are value per second, so stretching time by 2 halves them: 2 becomes 1 and 4 becomes 2.
// Without this the curve would change its shape as well as its length.
TEST(AnimationCurveTest, ScaleCurveTimeStretchesTimesAndFlattensSlopes) {
    AnimationCurve<float> curve = Curve({Keyframe<float>(1, 0, 2, 4)});
    curve.ScaleCurveTime(2);
    EXPECT_EQ(2.0f, curve.GetKey(0).time);
    EXPECT_EQ(1.0f, curve.GetKey(0).inSlope);
    EXPECT_EQ(2.0f, curve.GetKey(0).outSlope);
}

TEST(AnimationCurveTest, EditsEmptyTheCaches) {
    AnimationCurve<float> curve = SmoothStep(kWrapModeClampForever, kWrapModeClampForever);
    // Both caches are filled first, so that the edit has something to discard.
    curve.Evaluate(0.5f);
    curve.EvaluateClamp(0.5f);
    curve.AddKey(Keyframe<float>(0.25f, 1));
    // An infinite start time marks a cache as empty, because no finite time can fall inside it.
    EXPECT_EQ(kInf, curve.GetEvaluationCache().time);
    EXPECT_EQ(kInf, curve.GetClampCache().time);
    // The old smooth step has 0.15625 at this time, so a stale cache would show up here.
    EXPECT_EQ(1.0f, curve.Evaluate(0.25f));
}

// NaN compares false with every number, which breaks the strict ordering std::sort requires. The
// comparison has to give NaN keys a definite place, here after all the numbers.
TEST(AnimationCurveTest, SortOrdersKeysAndPutsNotANumberLast) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AnimationCurve<float> curve =
        Curve({Keyframe<float>(3, 3), Keyframe<float>(nan, 9), Keyframe<float>(1, 1), Keyframe<float>(2, 2)});
    curve.Sort();
    EXPECT_EQ(1.0f, curve.GetKey(0).time);
    EXPECT_EQ(3.0f, curve.GetKey(2).time);
    EXPECT_TRUE(std::isnan(curve.GetKey(3).time));
}

// Checks only that evaluation and search end and stay within the keys when the times are unsorted,
// equal or NaN. The values are ignored, as such keys define no meaningful curve.
TEST(AnimationCurveTest, KeysOutOfOrderOrNotANumberStayInBounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::vector<Keyframe<float> > > stored = {
        {Keyframe<float>(3, 3), Keyframe<float>(1, 1), Keyframe<float>(2, 2)},
        {Keyframe<float>(1, 1), Keyframe<float>(1, 2), Keyframe<float>(1, 3)},
        {Keyframe<float>(nan, 1), Keyframe<float>(0, 2), Keyframe<float>(nan, 3)},
        {Keyframe<float>(0, 1), Keyframe<float>(nan, 2), Keyframe<float>(2, 3)},
    };
    for (const std::vector<Keyframe<float> >& keys : stored) {
        for (int wrap : {kWrapModeClampForever, kWrapModeLoop, kWrapModePingPong}) {
            AnimationCurve<float> curve;
            curve.Assign(keys.data(), keys.data() + keys.size());
            curve.SetPreInfinity(wrap);
            curve.SetPostInfinity(wrap);
            // The queried times include NaN and both infinities, which must not upset the wrapping
            // or the search either.
            for (float t : {-10.0f, 0.0f, 0.5f, 1.0f, 1.5f, 2.5f, 3.0f, 10.0f, nan, kInf, -kInf}) {
                curve.Evaluate(t);
                curve.EvaluateClamp(t);
                curve.EvaluateUncached(t);
                curve.FindSegment(t);
                CurveCache<float> hint;
                int s = curve.FindSegment(hint, t);
                // Three keys form two segments, so the hinted search must answer 0 or 1 even when
                // no comparison with a time holds.
                EXPECT_TRUE(s >= 0 && s <= 1) << s;
            }
        }
    }
}

namespace {

// Rotates a, b and c through value, inSlope and outSlope, so with distinct arguments a reader that
// mixes up fields or keys is noticed. The two wrap modes differ for the same reason.
template <class T>
AnimationCurve<T> ThreeKeys(const T& a, const T& b, const T& c) {
    AnimationCurve<T> curve;
    curve.AddKey(Keyframe<T>(0, a, b, c));
    curve.AddKey(Keyframe<T>(0.5f, b, c, a));
    curve.AddKey(Keyframe<T>(2, c, a, b));
    curve.SetPreInfinity(kWrapModeLoop);
    curve.SetPostInfinity(kWrapModePingPong);
    return curve;
}

// Compares exactly, because serialisation has to keep every bit of these values. The key count is
// asserted first, which leaves the function before GetKey could be called with an index the read
// curve lacks.
template <class T>
void ExpectSameCurve(const AnimationCurve<T>& expected, const AnimationCurve<T>& read) {
    ASSERT_EQ(expected.GetKeyCount(), read.GetKeyCount());
    EXPECT_EQ(expected.GetPreInfinityMode(), read.GetPreInfinityMode());
    EXPECT_EQ(expected.GetPostInfinityMode(), read.GetPostInfinityMode());
    for (int k = 0; k < expected.GetKeyCount(); ++k) {
        EXPECT_EQ(expected.GetKey(k).time, read.GetKey(k).time);
        EXPECT_TRUE(expected.GetKey(k).value == read.GetKey(k).value);
        EXPECT_TRUE(expected.GetKey(k).inSlope == read.GetKey(k).inSlope);
        EXPECT_TRUE(expected.GetKey(k).outSlope == read.GetKey(k).outSlope);
    }
    // Reading replaces the keys, so a segment cached before the read must be gone. Callers
    // evaluate the target beforehand to make this check count.
    EXPECT_EQ(kInf, read.GetEvaluationCache().time);
    EXPECT_EQ(kInf, read.GetClampCache().time);
}

// Reverses every 4-byte word: the curve's stored form is made of 4-byte fields only.
dynamic_array<uint8_t> SwapWords(const dynamic_array<uint8_t>& bytes) {
    // Works on a copy, so the caller's bytes stay in native order. A word 1 2 3 4 becomes 4 3 2 1.
    dynamic_array<uint8_t> swapped(bytes);
    for (size_t i = 0; i + 4 <= swapped.size(); i += 4) {
        std::swap(swapped[i], swapped[i + 3]);
        std::swap(swapped[i + 1], swapped[i + 2]);
    }
    return swapped;
}

// Reads the written bytes into curves that are already in use, first in native order and then
// byte-swapped. The returned size must match what was written, so neither too few nor too many
// bytes are consumed.
template <class T>
void ExpectRoundTrips(AnimationCurve<T> curve) {
    dynamic_array<uint8_t> bytes = WriteToBytes(curve);
    AnimationCurve<T> read = curve;
    // The target gets a fourth key and a filled cache, so the read has to replace the old keys
    // rather than append to them.
    read.AddKey(Keyframe<T>(5, curve.GetKey(0).value));
    read.Evaluate(0.25f);
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(read, bytes));
    ExpectSameCurve(curve, read);

    AnimationCurve<T> swapped = curve;
    swapped.Evaluate(0.25f);
    dynamic_array<uint8_t> bigEndian = SwapWords(bytes);
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadSwapTransfer>(swapped, bigEndian));
    ExpectSameCurve(curve, swapped);
}

template <class T>
TypeTree CurveTypeTree(AnimationCurve<T>& curve) {
    // The transfer describes the curve's fields as nodes of the tree. It writes no key data, which
    // is why an empty curve is enough for the type checks.
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &curve, sizeof(curve));
    transfer.Transfer(curve, "curve");
    return tree;
}

// Reads the curve's stored bytes through the tolerant reader with the stored tree given.
template <class T>
void ReadTolerantly(AnimationCurve<T>& curve, const TypeTree& tree, const dynamic_array<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    SafeBinaryRead reader;
    reader.InitRead(source, 0, bytes.size(), tree);
    reader.Transfer(curve, "Base");
    // The end position must equal the stored size, so the reader has walked the whole layout that
    // the tree describes.
    EXPECT_EQ(bytes.size(), reader.End());
}

// Reads once with the matching tree and once with a shortened one. Fields are matched against the
// stored tree, so one that is absent there must not disturb the others.
template <class T>
void ExpectTolerantReads(AnimationCurve<T> curve) {
    dynamic_array<uint8_t> bytes = WriteToBytes(curve);
    TypeTree tree = GeneratedTree(curve);
    AnimationCurve<T> read;
    read.AddKey(Keyframe<T>(5, curve.GetKey(0).value));
    read.Evaluate(0.25f);
    ReadTolerantly(read, tree, bytes);
    ExpectSameCurve(curve, read);

    // A layout written before the post-infinity mode was stored: the field keeps its default.
    tree.m_Children.remove_if([](const TypeTree& child) { return child.m_Name == "m_PostInfinity"; });
    // The removed node and the trimmed bytes have to agree. Cutting 4 bytes from the end works
    // because the post-infinity mode is an int and is written last; a field added after it would
    // break this step.
    bytes.resize_uninitialized(bytes.size() - 4);
    AnimationCurve<T> older;
    // Taken from the new curve before reading, so the check follows the constructor's default
    // instead of repeating a number.
    const int defaultPostInfinity = older.GetPostInfinityMode();
    ReadTolerantly(older, tree, bytes);
    ASSERT_EQ(curve.GetKeyCount(), older.GetKeyCount());
    EXPECT_EQ(curve.GetKey(2).time, older.GetKey(2).time);
    EXPECT_EQ(curve.GetPreInfinityMode(), older.GetPreInfinityMode());
    EXPECT_EQ(defaultPostInfinity, older.GetPostInfinityMode());
}

// Checks the type names, version and field paths by which stored data is matched. valueType is the
// name expected for the value and both slopes, while time is a float for each T.
template <class T>
void ExpectTypeTree(const char* valueType) {
    AnimationCurve<T> curve;
    TypeTree tree = CurveTypeTree(curve);
    const TypeTree& root = tree;
    EXPECT_EQ("AnimationCurve", root.m_Type);
    EXPECT_EQ(2, root.m_Version);
    const TypeTree* keys = FindTypeTreeNodeByPath(root, "m_Curve");
    ASSERT_NE(nullptr, keys);
    EXPECT_EQ("vector", keys->m_Type);
    // The elements of a vector are described once, under its Array.data node, however many keys
    // there are.
    const TypeTree* key = FindTypeTreeNodeByPath(root, "m_Curve.Array.data");
    ASSERT_NE(nullptr, key);
    EXPECT_EQ("Keyframe", key->m_Type);
    const char* fields[] = {"value", "inSlope", "outSlope"};
    for (const char* field : fields) {
        const TypeTree* node = FindTypeTreeNodeByPath(*key, field);
        // FindTypeTreeNodeByPath is checked for null before its result is used, so a renamed field
        // fails the test instead of crashing it.
        ASSERT_NE(nullptr, node) << field;
        EXPECT_EQ(valueType, node->m_Type) << field;
    }
    EXPECT_EQ("float", FindTypeTreeNodeByPath(*key, "time")->m_Type);
    EXPECT_EQ("int", FindTypeTreeNodeByPath(root, "m_PreInfinity")->m_Type);
    EXPECT_EQ("int", FindTypeTreeNodeByPath(root, "m_PostInfinity")->m_Type);
}

}  // namespace

TEST(AnimationCurveTest, ThreeValueTypesRoundTripNativeAndByteSwapped) {
    ExpectRoundTrips(ThreeKeys(1.0f, -2.5f, 3.25f));
    ExpectRoundTrips(ThreeKeys(Vector3f(1, 2, 3), Vector3f(-4, 5, 6), Vector3f(7, 8, -9)));
    ExpectRoundTrips(ThreeKeys(Quaternionf(0, 0, 0, 1), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), Quaternionf(1, 0, 0, 0)));
}

TEST(AnimationCurveTest, ThreeValueTypesReadThroughTheTolerantReaderAlsoFromAnOlderLayout) {
    ExpectTolerantReads(ThreeKeys(1.0f, -2.5f, 3.25f));
    ExpectTolerantReads(ThreeKeys(Vector3f(1, 2, 3), Vector3f(-4, 5, 6), Vector3f(7, 8, -9)));
    ExpectTolerantReads(ThreeKeys(Quaternionf(0, 0, 0, 1), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), Quaternionf(1, 0, 0, 0)));
}

TEST(AnimationCurveTest, TypeTreesNameTheCurveTheKeyAndTheValueType) {
    // T is given explicitly, since the string argument offers nothing to deduce it from.
    ExpectTypeTree<float>("float");
    ExpectTypeTree<Vector3f>("Vector3f");
    ExpectTypeTree<Quaternionf>("Quaternionf");
}
