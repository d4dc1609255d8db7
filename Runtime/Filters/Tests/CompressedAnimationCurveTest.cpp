/*
 * Packs quaternion curves into compressed records and checks both the stored integers and the
 * curve that is read back. The helpers build a source curve, CompressQuatCurve fills the record,
 * and DecompressQuatCurve turns it into a curve again. Times survive as whole hundredths and
 * slopes to within one step of their range, so comparisons are exact only where the coding is. The
 * last test alters a good record by hand and expects IsConsistent and the decoder to refuse it.
 */
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

typedef Keyframe<Quaternionf> Key;

const float kInf = std::numeric_limits<float>::infinity();

Quaternionf Q(float x, float y, float z, float w) { return Quaternionf(x, y, z, w); }

// The two wrap modes differ, so a record that swapped them or stored one twice would not read back
// equal.
QuaternionCurve Curve(std::initializer_list<Key> keys) {
    QuaternionCurve record("Hips/Spine");
    record.curve.Assign(keys.begin(), keys.end());
    record.curve.SetPreInfinity(kWrapModeLoop);
    record.curve.SetPostInfinity(kWrapModePingPong);
    return record;
}

// Three keys with equal in- and out-slopes.
QuaternionCurve ThreeKeys(float t0, float t1, float t2) {
    Quaternionf slope = Q(0.1f, -0.2f, 0.3f, 0.0f);
    return Curve({Key(t0, Q(0, 0, 0, 1), slope, slope), Key(t1, Q(0, 0.6f, 0, 0.8f), slope, slope),
                  Key(t2, Q(0.6f, 0, 0, 0.8f), slope, slope)});
}

std::vector<uint32_t> Steps(const CompressedAnimationCurve& record) {
    std::vector<uint32_t> steps(record.m_Times.m_NumItems);
    record.m_Times.UnpackInts(steps.data());
    return steps;
}

QuaternionCurve Decompressed(const CompressedAnimationCurve& record) {
    QuaternionCurve read;
    // A marker the decoder must leave alone: the hash is not among the things it restores, and a
    // test looks for 77 afterwards.
    read.hash = 77;
    EXPECT_TRUE(record.DecompressQuatCurve(read));
    return read;
}

std::vector<float> Times(const QuaternionCurve& record) {
    std::vector<float> times;
    for (const Key& key : record.curve) times.push_back(key.time);
    return times;
}

}  // namespace

TEST(CompressedAnimationCurveTest, TimesAreHundredthsSinceThePreviousKeyRoundedDown) {
    CompressedAnimationCurve record;
    record.CompressQuatCurve(ThreeKeys(0.0f, 0.5f, 1.004f));
    // 1.004 is 100.4 hundredths, rounded down to 100, and 100 - 50 leaves 50. The largest step,
    // 50, is below 64 and so fits 6 bits.
    EXPECT_EQ((std::vector<uint32_t>{0, 50, 50}), Steps(record));
    EXPECT_EQ(6, record.m_Times.m_BitSize);
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f}), Times(Decompressed(record)));

    record.CompressQuatCurve(ThreeKeys(0.0f, 0.5f, 1.25f));
    EXPECT_EQ((std::vector<uint32_t>{0, 50, 75}), Steps(record));
}

TEST(CompressedAnimationCurveTest, NegativeTimesComeBackShiftedToStartAtZero) {
    CompressedAnimationCurve record;
    record.CompressQuatCurve(ThreeKeys(-0.25f, 0.0f, 0.5f));
    // The first step is 0 whatever the first time is, so -0.25 is lost and the later keys count
    // from it: 25, then 25 + 50 = 75 hundredths.
    EXPECT_EQ((std::vector<uint32_t>{0, 25, 50}), Steps(record));
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.75f}), Times(Decompressed(record)));
}

TEST(CompressedAnimationCurveTest, PathModesAndValuesComeBackAndTheCachesAreEmpty) {
    CompressedAnimationCurve record;
    QuaternionCurve source = ThreeKeys(0.0f, 0.5f, 1.0f);
    record.CompressQuatCurve(source);
    QuaternionCurve read = Decompressed(record);
    EXPECT_EQ("Hips/Spine", read.path);
    EXPECT_EQ(77, read.hash);
    EXPECT_EQ(source.curve.GetPreInfinityMode(), read.curve.GetPreInfinityMode());
    EXPECT_EQ(source.curve.GetPostInfinityMode(), read.curve.GetPostInfinityMode());
    ASSERT_EQ(3, read.curve.GetKeyCount());
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(source.curve.GetKey(k).value[c], read.curve.GetKey(k).value[c], 0.005f);
    }
    EXPECT_EQ(kInf, read.curve.GetEvaluationCache().time);
}

TEST(CompressedAnimationCurveTest, OutSlopesAreStoredOnlyWhenOneDiffers) {
    CompressedAnimationCurve record;
    QuaternionCurve shared = ThreeKeys(0.0f, 0.5f, 1.0f);
    record.CompressQuatCurve(shared);
    // Three keys of four components give 12 numbers, the in-slopes alone; reading must then give
    // each out-slope the same value.
    EXPECT_EQ(12u, record.m_Slopes.m_NumItems);
    EXPECT_EQ(6, record.m_Slopes.m_BitSize);
    QuaternionCurve read = Decompressed(record);
    for (const Key& key : read.curve) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(key.inSlope[c], key.outSlope[c]);
    }

    QuaternionCurve sharp = shared;
    sharp.curve.GetKey(1).outSlope = Q(-1.0f, 1.0f, 0.0f, 0.0f);
    record.CompressQuatCurve(sharp);
    // One differing key is enough to store the out-slopes of all three: 12 + 12.
    EXPECT_EQ(24u, record.m_Slopes.m_NumItems);
    read = Decompressed(record);
    // The slopes now span -1 to 1. Both ends are coded almost exactly, while 0.1 may be off by up
    // to one step of 2 / 63, as 6 bits give 63 steps.
    EXPECT_NEAR(-1.0f, read.curve.GetKey(1).outSlope.x, 1e-5f);
    EXPECT_NEAR(1.0f, read.curve.GetKey(1).outSlope.y, 1e-5f);
    EXPECT_NEAR(0.1f, read.curve.GetKey(1).inSlope.x, 2.0f / 63.0f);
}

TEST(CompressedAnimationCurveTest, EqualSlopesComeBackUnchanged) {
    Quaternionf slope = Q(0.25f, 0.25f, 0.25f, 0.25f);
    CompressedAnimationCurve record;
    record.CompressQuatCurve(Curve({Key(0, Q(0, 0, 0, 1), slope, slope), Key(1, Q(0, 0, 0, 1), slope, slope)}));
    // With a range of 0 the start alone carries the value, which is why the comparisons below can
    // be exact.
    EXPECT_EQ(0.0f, record.m_Slopes.m_Range);
    for (const Key& key : Decompressed(record).curve) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(0.25f, key.inSlope[c]);
            EXPECT_EQ(0.25f, key.outSlope[c]);
        }
    }
}

TEST(CompressedAnimationCurveTest, SteppedKeysPackAndDecodeToFiniteSlopes) {
    Quaternionf flat = Q(0, 0, 0, 0);
    Quaternionf step = Q(kInf, kInf, kInf, kInf);
    struct Case {
        QuaternionCurve curve;
        // Upper bound for the decoded out-slopes. Infinite slopes must not stretch the range past
        // the largest finite one, 0.5 in the first case; where no slope is finite the bound is 0.
        float largestFinite;
    } cases[] = {
        {Curve({Key(0, Q(0, 0, 0, 1), flat, step), Key(1, Q(0, 0, 0, 1), Q(0.5f, -0.5f, 0, 0), flat)}), 0.5f},
        {Curve({Key(0, Q(0, 0, 0, 1), step, step), Key(1, Q(0, 0, 0, 1), step, step)}), 0.0f},
    };
    for (Case& c : cases) {
        CompressedAnimationCurve record;
        record.CompressQuatCurve(c.curve);
        for (const Key& key : Decompressed(record).curve) {
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(std::isfinite(key.inSlope[i]));
                EXPECT_TRUE(std::isfinite(key.outSlope[i]));
                EXPECT_LE(key.outSlope[i], c.largestFinite + 1e-6f);
            }
        }
    }
}

TEST(CompressedAnimationCurveTest, ACurveWithoutKeysStoresAndReadsNothing) {
    CompressedAnimationCurve record;
    record.CompressQuatCurve(Curve({}));
    EXPECT_EQ(0u, record.m_Times.m_NumItems);
    EXPECT_EQ(0u, record.m_Slopes.m_NumItems);
    // A record without keys is valid: Decompressed still expects the read to succeed.
    EXPECT_EQ(0, Decompressed(record).curve.GetKeyCount());
}

TEST(CompressedAnimationCurveTest, InconsistentRecordsDecodeToAnEmptyCurve) {
    CompressedAnimationCurve good;
    good.CompressQuatCurve(ThreeKeys(0.0f, 0.5f, 1.0f));
    ASSERT_TRUE(good.IsConsistent());
    // Three times of 6 bits take 18 bits, or 3 bytes. A fourth would still fit those 24 bits, so
    // only comparing the counts finds it, and 0xFFFFFFFF items of 0 bits need no bytes at all.
    // Slopes must number 12 or 24, hence the 13, and no item may be wider than 32 bits.
    const std::function<void(CompressedAnimationCurve&)> damages[] = {
        [](CompressedAnimationCurve& r) { r.m_Times.m_NumItems = 4; },
        [](CompressedAnimationCurve& r) { r.m_Times.m_NumItems = 0xFFFFFFFFu; r.m_Times.m_BitSize = 0; },
        [](CompressedAnimationCurve& r) { r.m_Times.m_BitSize = 40; },
        [](CompressedAnimationCurve& r) { r.m_Times.m_Data.clear(); },
        [](CompressedAnimationCurve& r) { r.m_Values.m_Data.resize(11); },
        [](CompressedAnimationCurve& r) { r.m_Values.m_NumItems = 2; },
        [](CompressedAnimationCurve& r) { r.m_Slopes.m_NumItems = 13; },
        [](CompressedAnimationCurve& r) { r.m_Slopes.m_Data.resize(2); },
        [](CompressedAnimationCurve& r) { r.m_Slopes.m_BitSize = 33; },
    };
    for (size_t i = 0; i < sizeof(damages) / sizeof(damages[0]); ++i) {
        CompressedAnimationCurve broken = good;
        damages[i](broken);
        EXPECT_FALSE(broken.IsConsistent()) << i;
        // Starts with keys, so an empty curve afterwards shows that the failed read removed them.
        QuaternionCurve read = ThreeKeys(0.0f, 1.0f, 2.0f);
        EXPECT_FALSE(broken.DecompressQuatCurve(read)) << i;
        EXPECT_EQ(0, read.curve.GetKeyCount()) << i;
        EXPECT_EQ("Hips/Spine", read.path);
    }
}
