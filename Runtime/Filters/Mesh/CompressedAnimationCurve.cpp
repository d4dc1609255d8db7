/*
 * Converts a rotation curve to packed vectors and back. Compression stores key times as
 * differences between neighbours, then the rotations, then the slopes, with out slopes added when
 * some key needs them. Decompression checks the item counts against each other before sizing
 * anything, then sums the differences back into times. The layout of the slopes is not stored
 * separately: their count reveals it.
 */
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int kSlopeBits = 6;
// Keeps every slope count an int.
const uint64_t kMaxKeys = 0x7FFFFFFF / 8;

// Truncated hundredths of a second after base; times that are no number or out of the
// unsigned range hold at its ends.
uint32_t TimeSteps(float time, float base) {
    // With base 0, a time of 0.257 s gives 25.7 and is stored as 25. The negated comparison below
    // also catches NaN.
    float steps = (time - base) * 100.0f;
    if (!(steps > 0.0f)) return 0;
    if (steps >= 4294967295.0f) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(steps);
}

bool SlopesDiffer(const Keyframe<Quaternionf>& key) {
    for (int c = 0; c < 4; ++c) {
        if (key.inSlope[c] != key.outSlope[c]) return true;
    }
    return false;
}

}  // namespace

void CompressedAnimationCurve::CompressQuatCurve(const QuaternionCurve& source) {
    const AnimationCurve<Quaternionf>& curve = source.curve;
    const int keyCount = curve.GetKeyCount();

    // Starting from 0 means that base is negative or zero, so no key lies before it.
    float base = 0.0f;
    for (const Keyframe<Quaternionf>& key : curve) base = std::min(base, key.time);
    std::vector<uint32_t> steps(keyCount);
    uint32_t previous = 0;
    for (int k = 0; k < keyCount; ++k) {
        uint32_t current = TimeSteps(curve.GetKey(k).time, base);
        // Times 0, 0.25 and 1 s give the steps 0, 25 and 75. A key earlier than its predecessor
        // wraps around as unsigned, and the equally wrapping sum in DecompressQuatCurve undoes
        // that.
        steps[k] = current - previous;
        previous = current;
    }
    m_Times.PackInts(steps.data(), keyCount);

    std::vector<Quaternionf> values(keyCount);
    bool separateOutSlopes = false;
    for (int k = 0; k < keyCount; ++k) {
        values[k] = curve.GetKey(k).value;
        separateOutSlopes = separateOutSlopes || SlopesDiffer(curve.GetKey(k));
    }
    m_Values.PackQuats(values.data(), keyCount);

    // All in slopes come first and all out slopes follow, so two keys with separate slopes take 4
    // quaternions, or 16 floats.
    std::vector<Quaternionf> slopes(separateOutSlopes ? keyCount * 2 : keyCount);
    for (int k = 0; k < keyCount; ++k) {
        slopes[k] = curve.GetKey(k).inSlope;
        if (separateOutSlopes) slopes[keyCount + k] = curve.GetKey(k).outSlope;
    }
    m_Slopes.PackFloats(reinterpret_cast<float*>(slopes.data()), 4, sizeof(Quaternionf),
                        static_cast<int>(slopes.size()), kSlopeBits, false);

    m_PreInfinity = curve.GetPreInfinityMode();
    m_PostInfinity = curve.GetPostInfinityMode();
    m_Path = source.path;
}

bool CompressedAnimationCurve::IsConsistent() const {
    // The counts are widened to 64 bits so that keys * 8 cannot overflow.
    const uint64_t keys = m_Times.m_NumItems;
    const uint64_t slopes = m_Slopes.m_NumItems;
    return m_Times.IsConsistent() && m_Values.IsConsistent() && m_Slopes.IsConsistent() && keys <= kMaxKeys &&
           m_Values.m_NumItems == keys && (slopes == keys * 4 || slopes == keys * 8);
}

bool CompressedAnimationCurve::DecompressQuatCurve(QuaternionCurve& destination) const {
    AnimationCurve<Quaternionf>& curve = destination.curve;
    destination.path = m_Path;
    curve.SetPreInfinity(InfinityToWrapMode(m_PreInfinity));
    curve.SetPostInfinity(InfinityToWrapMode(m_PostInfinity));
    const bool consistent = IsConsistent();
    const int keyCount = consistent ? static_cast<int>(m_Times.m_NumItems) : 0;
    // The resized keys are uninitialized until the last loop sets their time, value and both
    // slopes.
    curve.ResizeUninitialized(keyCount);
    curve.InvalidateCache();
    if (!consistent) return false;

    std::vector<uint32_t> steps(keyCount);
    m_Times.UnpackInts(steps.data());
    std::vector<Quaternionf> values(keyCount);
    m_Values.UnpackQuats(values.data());
    const bool separateOutSlopes = m_Slopes.m_NumItems == static_cast<uint64_t>(keyCount) * 8;
    std::vector<Quaternionf> slopes(separateOutSlopes ? keyCount * 2 : keyCount);
    m_Slopes.UnpackFloats(reinterpret_cast<float*>(slopes.data()), 4, sizeof(Quaternionf), 0,
                          static_cast<int>(slopes.size()));

    uint32_t sum = 0;
    for (int k = 0; k < keyCount; ++k) {
        sum += steps[k];
        Keyframe<Quaternionf>& key = curve.GetKey(k);
        // The product is computed in double, because a large step count would lose digits as a
        // float.
        key.time = static_cast<float>(sum * 0.01);
        key.value = values[k];
        key.inSlope = slopes[k];
        key.outSlope = separateOutSlopes ? slopes[keyCount + k] : slopes[k];
    }
    return true;
}
