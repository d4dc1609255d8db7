/*
 * Finds keys by rounded frame, splits segments, cuts out frame ranges, closes loops, keeps
 * quaternion signs consistent, and merges or separates the components of vector and quaternion
 * curves. EvaluateKeyAt is the shared core: it makes a key inside a segment with the value and
 * slope the cubic has there, so clipping and merging can add keys without bending the curve.
 * Functions that write through GetKey must see the caches cleared afterwards, while AddKey,
 * SwapKeys and SmoothKeySlope clear them on their own.
 */
#include "Runtime/Animation/AnimationCurveUtility.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <limits>

namespace {

// Keys closer than this to an existing key are taken as that key when merging.
const float kMergeTolerance = 0.000002f;

template <class T>
int LowerBoundOfTime(const AnimationCurve<T>& curve, float time) {
    const Keyframe<T>* lower = std::lower_bound(curve.begin(), curve.end(), time,
                                                [](const Keyframe<T>& key, float t) { return key.time < t; });
    return static_cast<int>(lower - curve.begin());
}

template <class T>
int FrameOfKey(const AnimationCurve<T>& curve, int index, float rate) {
    return FrameOfTime(curve.GetKey(index).time, rate);
}

template <class T>
void EmptyCurve(AnimationCurve<T>& curve) {
    curve.RemoveKeys(curve.begin(), curve.end());
}

// q and -q are the same rotation, but interpolating between opposite signs takes the long way
// round. Each key is compared with its predecessor after that one's own flip, so a sign change
// carries down the chain: q, -q, q becomes q, q, q. The walk starts from the last key's value,
// which lines the first key up with the end for looping. The curve must have at least one key.
void NegateQuaternionWalk(AnimationCurve<Quaternionf>& curve, bool negateSlopes) {
    const int n = curve.GetKeyCount();
    Quaternionf previous = curve.GetKey(n - 1).value;
    for (int k = 0; k < n; ++k) {
        Keyframe<Quaternionf>& key = curve.GetKey(k);
        if (Dot(key.value, previous) < 0.0f) {
            key.value = -key.value;
            if (negateSlopes) {
                key.inSlope = -key.inSlope;
                key.outSlope = -key.outSlope;
            }
        }
        previous = key.value;
    }
    curve.InvalidateCache();
}

}  // namespace

// Rounds to the nearest frame, halves upwards: 0.49 s at rate 30 is 14.7, plus 0.5 is 15.2, so
// frame 15.
int FrameOfTime(float time, float rate) {
    return FloorToInt(rate * time + 0.5f);
}

// Compares rounded frames, since a key may lie slightly off its frame's exact time. At rate 30 and
// frame 10 the search time is 0.3333; a key at 0.34 lies after it but rounds to frame 10 and is
// returned. Otherwise the key before is tried, and -1 means that the curve has no keys or starts
// later.
template <class T>
int KeyAtOrBeforeFrame(const AnimationCurve<T>& curve, int frame, float rate) {
    const int n = curve.GetKeyCount();
    if (n == 0) return -1;
    const int lower = LowerBoundOfTime(curve, frame / rate);
    int candidate;
    if (lower == n) {
        candidate = n - 1;
    } else {
        if (frame >= FrameOfKey(curve, lower, rate)) return lower;
        candidate = lower == 0 ? 0 : lower - 1;
    }
    return frame >= FrameOfKey(curve, candidate, rate) ? candidate : -1;
}

// When all keys lie before the frame's exact time, the last may still round up to it: at rate 30 a
// last key at 0.99 counts as frame 30, although frame 30 is at 1.0.
template <class T>
int KeyAtOrAfterFrame(const AnimationCurve<T>& curve, int frame, float rate) {
    const int n = curve.GetKeyCount();
    if (n == 0) return -1;
    const int lower = LowerBoundOfTime(curve, frame / rate);
    int candidate;
    if (lower == n) {
        candidate = n - 1;
    } else {
        if (FrameOfKey(curve, lower, rate) >= frame) return lower;
        candidate = lower == 0 ? 0 : lower - 1;
    }
    return FrameOfKey(curve, candidate, rate) >= frame ? candidate : -1;
}

// Times clearly outside the segment give a key holding the nearer end's value. Inside, slope is
// the derivative of the Hermite blend by s, divided by dx to make it per unit of time. Keys (0, 0)
// and (2, 4) with flat slopes give, at t = 1, s = 0.5, value 2 and slope 4 * 1.5 / 2 = 3.
template <class T>
Keyframe<T> EvaluateKeyAt(const Keyframe<T>& left, const Keyframe<T>& right, float t) {
    typedef CurveValueTraits<T> Traits;
    const float dx = right.time - left.time;
    const float s = (t - left.time) / dx;
    if (s < -0.00001f) return Keyframe<T>(t, left.value);
    if (s > 1.00001f) return Keyframe<T>(t, right.value);

    const T a = left.outSlope * dx;
    const T b = right.inSlope * dx;
    const float s2 = s * s, s3 = s2 * s;
    T value = a * (s3 - 2.0f * s2 + s) + left.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + b * (s3 - s2) +
              right.value * (3.0f * s2 - 2.0f * s3);
    HoldComponents(HeldComponents(left.outSlope, right.inSlope), left.value, value);

    T slope = Traits::Zero();
    if (dx > 1.7453293e-7f) {
        slope = (a * (3.0f * s2 - 4.0f * s + 1.0f) + left.value * (6.0f * s2 - 6.0f * s) + b * (3.0f * s2 - 2.0f * s) +
                 right.value * (6.0f * s - 6.0f * s2)) /
                dx;
    } else {
        for (int c = 0; c < Traits::kComponents; ++c) Traits::At(slope, c) = 5729578.0f;
    }
    // Goes after the slope formula to replace its result. The infinite slope is set on both sides
    // of the new key, so both halves of the split segment carry the step.
    const unsigned stepped = StepComponents(left.outSlope, right.inSlope);
    for (int c = 0; c < Traits::kComponents; ++c) {
        if (stepped & (1u << c)) Traits::At(slope, c) = std::numeric_limits<float>::infinity();
    }
    return Keyframe<T>(t, value, slope, slope);
}

// Holds the end values outside the keys, whatever the curve's infinity modes.
template <class T>
Keyframe<T> EvaluateKeyAtTime(const AnimationCurve<T>& curve, float t) {
    const int n = curve.GetKeyCount();
    if (n == 0) return Keyframe<T>(t, CurveValueTraits<T>::Zero());
    if (n == 1) return Keyframe<T>(t, curve.GetKey(0).value);
    int segment = curve.FindSegment(t);
    // At or beyond an end the end segment answers with the end value.
    if (segment < 0) segment = t <= curve.GetKey(0).time ? 0 : n - 2;
    return EvaluateKeyAt(curve.GetKey(segment), curve.GetKey(segment + 1), t);
}

// Keeps the keys between the two frames and adds evaluated ones where a cut falls between keys.
// With keys at frames 0, 10 and 20, the range 5 to 15 gives i = j = 1, so the result is a new key
// at 5, the key at 10 and a new key at 15, moved to frames 0, 5 and 10. Fewer than two keys, or a
// range that clamps to a single frame, empties the curve and returns false.
template <class T>
bool ClipCurveRange(AnimationCurve<T>& curve, int firstFrame, int lastFrame, float rate) {
    const int n = curve.GetKeyCount();
    if (n < 2) {
        EmptyCurve(curve);
        return false;
    }
    const int d = FrameOfKey(curve, 0, rate);
    const int e = FrameOfKey(curve, n - 1, rate);
    const int f = firstFrame < d ? d : std::min(e, firstFrame);
    const int g = lastFrame < d ? d : std::min(e, lastFrame);
    if (f == g) {
        EmptyCurve(curve);
        return false;
    }

    const int i = KeyAtOrAfterFrame(curve, f, rate);
    const int j = KeyAtOrBeforeFrame(curve, g, rate);
    // Collected apart from the curve, because EvaluateKeyAtTime still reads the original keys for
    // the second cut.
    typename AnimationCurve<T>::KeyArray keys(kMemAnimation);
    keys.reserve(static_cast<size_t>(std::max(j - i, 0) + 3));
    if (i > 0 && FrameOfKey(curve, i, rate) != f) keys.push_back(EvaluateKeyAtTime(curve, f / rate));
    if (i >= 0) {
        for (int k = i; k <= j; ++k) keys.push_back(curve.GetKey(k));
    }
    if (j < 0 || FrameOfKey(curve, j, rate) != g) keys.push_back(EvaluateKeyAtTime(curve, g / rate));

    // Uses firstFrame, not the clamped f, so a curve that starts late keeps its delay: first key
    // at frame 10, range from 5, new start at frame 5.
    const float shift = firstFrame / rate;
    for (Keyframe<T>& key : keys) key.time -= shift;
    curve.SwapKeys(keys);
    return true;
}

// Closes a loop by repeating the first key's value at the given frame. The smoothing has to follow
// AddKey, because it treats the last key as the loop's closing one.
template <class T>
void AddLoopFrame(AnimationCurve<T>& curve, int frames, float rate) {
    if (curve.GetKeyCount() < 2) return;
    const Keyframe<T> first = curve.GetKey(0);
    curve.AddKey(Keyframe<T>(frames / rate, first.value, first.outSlope, first.outSlope));
    SmoothKeySlopeLooped(curve, 0, 0.0f);
    SmoothKeySlopeLooped(curve, curve.GetKeyCount() - 1, 0.0f);
}

// The first and last key stand for the same point of the loop, so neighbours are taken past that
// double: with five keys, both index 0 and index 4 use keys 3 and 1.
template <class T>
void SmoothKeySlopeLooped(AnimationCurve<T>& curve, int index, float bias) {
    const int n = curve.GetKeyCount();
    if (n < 2) return;
    const int previous = index == 0 ? n - 2 : index - 1;
    const int next = index == n - 1 ? 1 : index + 1;
    const Keyframe<T>& key = curve.GetKey(index);
    const Keyframe<T>& before = curve.GetKey(previous);
    const Keyframe<T>& after = curve.GetKey(next);
    const T incoming = SafeDivide(key.value - before.value, key.time - before.time);
    const T outgoing = SafeDivide(after.value - key.value, after.time - key.time);
    const T slope = outgoing * ((1.0f - bias) * 0.5f) + incoming * ((1.0f + bias) * 0.5f);
    Keyframe<T>& edited = curve.GetKey(index);
    edited.inSlope = slope;
    edited.outSlope = slope;
    curve.InvalidateCache();
}

// Only the value is flipped, as the smoothing then replaces both slopes.
void EnsureLastKeyContinuity(AnimationCurve<Quaternionf>& curve) {
    const int n = curve.GetKeyCount();
    if (n < 2) return;
    Keyframe<Quaternionf>& last = curve.GetKey(n - 1);
    if (Dot(last.value, curve.GetKey(n - 2).value) < 0.0f) last.value = -last.value;
    SmoothKeySlopeLooped(curve, n - 1, 0.0f);
}

// The signs must be settled for all keys before any slope is made, since each slope reads the
// neighbouring values. Negating the old slopes would be wasted work here.
void EnsureQuaternionContinuityAndRecalculateSlope(AnimationCurve<Quaternionf>& curve) {
    const int n = curve.GetKeyCount();
    if (n < 2) return;
    NegateQuaternionWalk(curve, false);
    for (int k = 0; k < n; ++k) curve.SmoothKeySlope(k, 0.0f);
}

// A flipped key needs its slopes flipped too, or it would leave in the opposite direction.
void EnsureQuaternionContinuityPreserveSlope(AnimationCurve<Quaternionf>& curve) {
    if (curve.GetKeyCount() < 2) return;
    NegateQuaternionWalk(curve, true);
}

namespace {

// The float curve's key at time t: its own key when one lies there, else a split key.
Keyframe<float> SourceKeyAt(const AnimationCurve<float>& source, CurveCache<float>& hint, float t) {
    const int n = source.GetKeyCount();
    if (n == 0) return Keyframe<float>(t, 0.0f);
    if (n == 1) return Keyframe<float>(t, source.GetKey(0).value);
    const int s = source.FindSegment(hint, t);
    // Both ends are tested because the hinted search may return either segment for a time on a
    // key. Taking the key itself keeps its separate in and out slopes, which a split would merge
    // into one.
    if (Abs(t - source.GetKey(s).time) < kMergeTolerance) return source.GetKey(s);
    if (Abs(t - source.GetKey(s + 1).time) < kMergeTolerance) return source.GetKey(s + 1);
    return EvaluateKeyAt(source.GetKey(s), source.GetKey(s + 1), t);
}

}  // namespace

// Afterwards the target has keys at the times of both curves. The first pass adds the source times
// it lacks, splitting the other components in shape; the second writes this component at every
// key, splitting the source where it has none. With x keys at 0 and 2 and y keys at 0, 1 and 2, x
// is split at 1 before y is written.
template <class T>
void CombineComponentCurve(const AnimationCurve<float>& source, int component, AnimationCurve<T>& target) {
    typedef CurveValueTraits<T> Traits;
    Assert(component >= 0 && component < Traits::kComponents);
    if (component < 0 || component >= Traits::kComponents) return;
    if (component == 0) {
        // Getter and setter both speak wrap modes. Passing GetPreInfinityMode's kInfinityRepeat
        // (1) would be read as kWrapModeOnce and stored as constant.
        target.SetPreInfinity(source.GetPreInfinity());
        target.SetPostInfinity(source.GetPostInfinity());
    }

    if (target.GetKeyCount() == 0) {
        typename AnimationCurve<T>::KeyArray keys(kMemAnimation);
        keys.reserve(static_cast<size_t>(source.GetKeyCount()));
        for (const Keyframe<float>& from : source) {
            Keyframe<T> key(from.time, Traits::Zero());
            Traits::At(key.value, component) = from.value;
            Traits::At(key.inSlope, component) = from.inSlope;
            Traits::At(key.outSlope, component) = from.outSlope;
            keys.push_back(key);
        }
        target.SwapKeys(keys);
        return;
    }

    CurveCache<T> targetHint;
    for (const Keyframe<float>& from : source) {
        const float t = from.time;
        if (target.GetKeyCount() < 2) {
            Keyframe<T> copy = target.GetKey(0);
            copy.time = t;
            target.AddKey(copy);
        } else {
            const int s = target.FindSegment(targetHint, t);
            if (Abs(t - target.GetKey(s).time) < kMergeTolerance || Abs(t - target.GetKey(s + 1).time) < kMergeTolerance)
                continue;
            // Source times beyond the target's keys get an end segment here, and the new key holds
            // that end's value in the other components.
            target.AddKey(EvaluateKeyAt(target.GetKey(s), target.GetKey(s + 1), t));
        }
        // An insertion shifts the indices behind it, so the next search starts from key 0 again.
        targetHint.Invalidate();
    }

    CurveCache<float> sourceHint;
    for (int k = 0; k < target.GetKeyCount(); ++k) {
        Keyframe<T>& key = target.GetKey(k);
        const Keyframe<float> from = SourceKeyAt(source, sourceHint, key.time);
        Traits::At(key.value, component) = from.value;
        Traits::At(key.inSlope, component) = from.inSlope;
        Traits::At(key.outSlope, component) = from.outSlope;
    }
    target.InvalidateCache();
}

// outputs must point to one curve per component. Every output gets all the key times, even where
// its component does not change.
template <class T>
void SplitComponentCurves(const AnimationCurve<T>& source, AnimationCurve<float>* const* outputs) {
    typedef CurveValueTraits<T> Traits;
    const int n = source.GetKeyCount();
    for (int c = 0; c < Traits::kComponents; ++c) {
        AnimationCurve<float>& output = *outputs[c];
        // The new keys hold no valid data until the loop below has assigned each of them whole.
        output.ResizeUninitialized(n);
        for (int k = 0; k < n; ++k) {
            const Keyframe<T>& from = source.GetKey(k);
            output.GetKey(k) = Keyframe<float>(from.time, Traits::At(from.value, c), Traits::At(from.inSlope, c),
                                               Traits::At(from.outSlope, c));
        }
        output.SetPreInfinity(source.GetPreInfinity());
        output.SetPostInfinity(source.GetPostInfinity());
        output.InvalidateCache();
    }
}

#define INSTANTIATE_CURVE_UTILITY(T)                                                             \
    template int KeyAtOrBeforeFrame(const AnimationCurve<T>&, int, float);                       \
    template int KeyAtOrAfterFrame(const AnimationCurve<T>&, int, float);                        \
    template Keyframe<T> EvaluateKeyAt(const Keyframe<T>&, const Keyframe<T>&, float);           \
    template Keyframe<T> EvaluateKeyAtTime(const AnimationCurve<T>&, float);                     \
    template bool ClipCurveRange(AnimationCurve<T>&, int, int, float);                           \
    template void AddLoopFrame(AnimationCurve<T>&, int, float);                                  \
    template void SmoothKeySlopeLooped(AnimationCurve<T>&, int, float);

INSTANTIATE_CURVE_UTILITY(float)
INSTANTIATE_CURVE_UTILITY(Vector3f)
INSTANTIATE_CURVE_UTILITY(Quaternionf)

template void CombineComponentCurve(const AnimationCurve<float>&, int, AnimationCurve<Vector3f>&);
template void CombineComponentCurve(const AnimationCurve<float>&, int, AnimationCurve<Quaternionf>&);
template void SplitComponentCurves(const AnimationCurve<Vector3f>&, AnimationCurve<float>* const*);
template void SplitComponentCurves(const AnimationCurve<Quaternionf>&, AnimationCurve<float>* const*);
