/*
 * Evaluates, searches and edits a keyframe curve made of cubic segments. Evaluate and
 * EvaluateClamp first try the segment kept from an earlier call; on a miss they find the two
 * surrounding keys, turn them into coefficients and keep those. EvaluateUncached wraps the time
 * and blends the keys directly, without writing a cache. A kept segment is a copy of key data, so
 * each edit has to end in InvalidateCache before the next evaluation. The searches need keys
 * sorted by time, an order AddKey preserves but Assign does not check.
 */
#include "Runtime/Animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();
// Segments narrower than this would blow up the cubic's coefficients.
const float kMinimumSegmentWidth = 0.0001f;
// A moved key this close to a remaining key keeps its old time.
const float kMoveKeySnap = 0.00001f;

template <class T>
void MakeConstant(CurveCache<T>& cache, const T& value) {
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = CurveValueTraits<T>::Zero();
    cache.coeff[3] = value;
}

// Bit c of held stands for component c, so x can step while y still follows its cubic. This must
// run after the cubic is filled in, as it overwrites the held components.
template <class T>
void MakeSegmentConstantIfStepped(const Keyframe<T>& lhs, const Keyframe<T>& rhs, CurveCache<T>& cache) {
    typedef CurveValueTraits<T> Traits;
    unsigned held = HeldComponents(lhs.outSlope, rhs.inSlope);
    for (int c = 0; c < Traits::kComponents; ++c) {
        if (!(held & (1u << c))) continue;
        Traits::At(cache.coeff[0], c) = Traits::At(cache.coeff[1], c) = Traits::At(cache.coeff[2], c) = 0.0f;
        Traits::At(cache.coeff[3], c) = Traits::At(lhs.value, c);
    }
}

// NaN times sort last, so that the order stays strict and the sort stays in bounds.
template <class T>
bool KeyTimeLess(const Keyframe<T>& a, const Keyframe<T>& b) {
    return a.time < b.time || (!IsNaN(a.time) && IsNaN(b.time));
}

}  // namespace

// Every mode but loop and ping-pong becomes constant, so the way back is lossy: kWrapModeOnce (1)
// is stored as kInfinityConstant (2) and reads back as kWrapModeClampForever (8).
int WrapModeToInfinity(int wrapMode) {
    if (wrapMode == kWrapModeLoop) return kInfinityRepeat;
    if (wrapMode == kWrapModePingPong) return kInfinityPingPong;
    return kInfinityConstant;
}

int InfinityToWrapMode(int infinityMode) {
    if (infinityMode == kInfinityRepeat) return kWrapModeLoop;
    if (infinityMode == kInfinityPingPong) return kWrapModePingPong;
    return kWrapModeClampForever;
}

float RepeatRange(float t, float begin, float end) {
    return Repeat(t - begin, end - begin) + begin;
}

// Rises and falls over twice the length: with length 3, t = 2 gives 3 - |2 - 3| = 2 and t = 5
// gives 3 - |5 - 3| = 1.
float PingPong(float t, float length) {
    return length - Abs(Repeat(t, 2.0f * length) - length);
}

float PingPongRange(float t, float begin, float end) {
    return PingPong(t - begin, end - begin) + begin;
}

template <class T>
void AnimationCurve<T>::InvalidateCache() const {
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

// The inverted pair is an empty interval, so merging ranges by min and max is unaffected by a
// curve without keys.
template <class T>
std::pair<float, float> AnimationCurve<T>::GetRange() const {
    if (m_Curve.empty()) return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

// Repeat and ping-pong divide by the key span; without one the ends are held.
template <class T>
bool AnimationCurve<T>::HasSpan() const {
    return m_Curve.back().time > m_Curve.front().time;
}

// Tries the keys up to three places from guess before a binary search, which pays off when t moves
// in small steps. guess may be stale after an edit; it is range-checked and only steers the
// search. At or after the last key, both results are n - 1.
template <class T>
void AnimationCurve<T>::FindSegmentKeys(int guess, float t, int& lhs, int& rhs) const {
    const int n = GetKeyCount();
    const Key* keys = m_Curve.data();
    if (guess >= 0 && guess < n) {
        if (t > keys[guess].time) {
            for (int r = guess + 1; r <= guess + 3; ++r) {
                if (r < n && keys[r].time > t) {
                    lhs = r - 1;
                    rhs = r;
                    return;
                }
            }
        } else if (t <= keys[guess].time) {
            for (int r = guess; r >= guess - 2; --r) {
                if (r >= 0 && t >= keys[r].time) {
                    lhs = r;
                    rhs = std::min(r + 1, n - 1);
                    return;
                }
            }
        }
    }
    // upper_bound passes keys whose time equals t, so a time on a key opens the segment to its
    // right: keys 0, 1, 2 and t = 1 give the pair 1, 2.
    const Key* upper = std::upper_bound(keys, keys + n, t, [](float time, const Key& key) { return time < key.time; });
    int u = static_cast<int>(upper - keys);
    lhs = u - 1;
    rhs = std::min(u, n - 1);
    // Rounding in the wrap, or stored keys out of order, can land before the first key.
    if (lhs < 0) {
        lhs = 0;
        rhs = std::min(1, n - 1);
    }
}

// Rewrites the Hermite form as powers of the time since the left key. Keys (0, 0) and (2, 4) with
// flat slopes give dx = 2, dy = 4, k = 0.25 and the coefficients -1, 3, 0, 0; at t = 1 that is 3 -
// 1 = 2, half way up. offset moves only the valid range, so that a repeated cycle can be cached at
// the caller's own times.
template <class T>
void AnimationCurve<T>::CalculateSegment(CurveCache<T>& cache, int lhs, int rhs, float offset) const {
    const Key& left = m_Curve[lhs];
    const Key& right = m_Curve[rhs];
    cache.index = lhs;
    cache.time = left.time + offset;
    cache.timeEnd = right.time + offset;

    float dx = right.time - left.time;
    // Keys of equal time, or lhs == rhs at the last key, would otherwise divide by zero. The valid
    // range above keeps the true times.
    if (dx < kMinimumSegmentWidth) dx = kMinimumSegmentWidth;
    T dy = right.value - left.value;
    T m1 = left.outSlope * dx;
    T m2 = right.inSlope * dx;
    float k = 1.0f / (dx * dx);
    cache.coeff[0] = (m1 + m2 - dy - dy) * k / dx;
    cache.coeff[1] = (dy + dy + dy - m1 - m1 - m2) * k;
    cache.coeff[2] = left.outSlope;
    cache.coeff[3] = left.value;
    MakeSegmentConstantIfStepped(left, right, cache);
}

template <class T>
T AnimationCurve<T>::Evaluate(float t) const {
    CurveCache<T>& cache = m_Cache;
    // A hit never looks at the keys, so a segment left from before an edit would still answer.
    if (cache.Covers(t)) return EvaluateCurveSegment(cache, t);

    const int n = GetKeyCount();
    if (n == 0) return CurveValueTraits<T>::Zero();
    if (n == 1) return m_Curve[0].value;

    const float begin = m_Curve[0].time;
    const float end = m_Curve[n - 1].time;
    int lhs, rhs;
    if (t >= end || t < begin) {
        const bool after = t >= end;
        const int mode = after ? m_PostInfinity : m_PreInfinity;
        if (mode == kInfinityConstant || !HasSpan()) {
            if (after) {
                cache.time = end;
                cache.timeEnd = kInfinity;
                MakeConstant(cache, m_Curve[n - 1].value);
            } else {
                // A finite start is needed: EvaluateCurveSegment multiplies the zero coefficients
                // by t - time, and zero times infinity is not a number. Earlier times miss and
                // build a new range.
                cache.time = t - 1000.0f;
                cache.timeEnd = begin;
                MakeConstant(cache, m_Curve[0].value);
            }
        } else if (mode == kInfinityRepeat) {
            // With two keys at 0 and 2, t = 5 wraps to 1 and the offset is 4. The segment is
            // cached as 4 to 6, so t = 5.5 hits it without wrapping.
            float wrapped = RepeatRange(t, begin, end);
            FindSegmentKeys(cache.index, wrapped, lhs, rhs);
            CalculateSegment(cache, lhs, rhs, t - wrapped);
        } else {
            // The falling leg runs backwards through the keys, which an offset cannot express, so
            // ping-pong is not cached.
            return EvaluateUncached(t);
        }
    } else {
        FindSegmentKeys(cache.index, t, lhs, rhs);
        CalculateSegment(cache, lhs, rhs, 0.0f);
    }
    return EvaluateCurveSegment(cache, t);
}

template <class T>
float AnimationCurve<T>::WrapTime(float t) const {
    const float begin = m_Curve.front().time;
    const float end = m_Curve.back().time;
    int mode;
    if (t < begin) mode = m_PreInfinity;
    else if (t > end) mode = m_PostInfinity;
    else return t;
    if (mode == kInfinityConstant || !HasSpan()) return t < begin ? begin : end;
    if (mode == kInfinityPingPong) return PingPongRange(t, begin, end);
    return RepeatRange(t, begin, end);
}

template <class T>
T AnimationCurve<T>::EvaluateUncached(float t) const {
    const int n = GetKeyCount();
    if (n == 0) return CurveValueTraits<T>::Zero();
    if (n == 1) return m_Curve[0].value;

    float wrapped = WrapTime(t);
    int lhs, rhs;
    FindSegmentKeys(m_Cache.index, wrapped, lhs, rhs);
    const Key& left = m_Curve[lhs];
    const Key& right = m_Curve[rhs];

    float dx = right.time - left.time;
    float s = 0.0f;
    T m0 = CurveValueTraits<T>::Zero();
    T m1 = CurveValueTraits<T>::Zero();
    // dx is zero when both indices are the last key or the keys share a time. s then stays 0 and
    // the blend gives the left value.
    if (dx != 0.0f) {
        s = (wrapped - left.time) / dx;
        m0 = left.outSlope * dx;
        m1 = right.inSlope * dx;
    }
    T result = HermiteInterpolate(s, left.value, m0, m1, right.value);
    HoldComponents(HeldComponents(left.outSlope, right.inSlope), left.value, result);
    return result;
}

// Keeps a cache apart from Evaluate's, since outside the keys the two can give different values
// for the same t.
template <class T>
T AnimationCurve<T>::EvaluateClamp(float t) const {
    CurveCache<T>& cache = m_ClampCache;
    if (cache.Covers(t)) return EvaluateCurveSegment(cache, t);

    const int n = GetKeyCount();
    if (n == 0) return CurveValueTraits<T>::Zero();
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    if (t > last) {
        cache.time = last;
        cache.timeEnd = kInfinity;
        MakeConstant(cache, m_Curve[n - 1].value);
    } else if (t < first) {
        cache.time = t - 1000.0f;
        cache.timeEnd = first;
        MakeConstant(cache, m_Curve[0].value);
    } else {
        int lhs, rhs;
        FindSegmentKeys(cache.index, t, lhs, rhs);
        CalculateSegment(cache, lhs, rhs, 0.0f);
    }
    return EvaluateCurveSegment(cache, t);
}

// Here a time on an inner key belongs to the segment on its left: keys 0, 1, 2 and t = 1 give 0,
// where FindSegmentKeys picks the right one.
template <class T>
int AnimationCurve<T>::FindSegment(float t) const {
    const int n = GetKeyCount();
    if (n < 2) return -1;
    if (t <= m_Curve[0].time || t >= m_Curve[n - 1].time) return -1;
    const Key* lower = std::lower_bound(m_Curve.begin(), m_Curve.end(), t,
                                        [](const Key& key, float time) { return key.time < time; });
    int segment = static_cast<int>(lower - m_Curve.begin()) - 1;
    return std::max(0, std::min(segment, n - 2));
}

// The conditions i + 3 < n and i > 2 keep the three probes in bounds. A time exactly on a key can
// give the segment on either side, depending on the hint: the forward probe's strict test moves on
// to the next segment, while the binary search stops at the previous one. Callers looking for an
// existing key must compare both ends.
template <class T>
int AnimationCurve<T>::FindSegment(CurveCache<T>& hint, float t) const {
    const int n = GetKeyCount();
    if (n < 2) return -1;
    const Key* keys = m_Curve.data();
    const int i = hint.index;
    int found = -1;
    if (i >= 0 && i < n) {
        if (t > keys[i].time && i + 3 < n) {
            for (int j = 0; j < 3 && found < 0; ++j) {
                if (t < keys[i + 1 + j].time) found = i + j;
            }
        } else if (t <= keys[i].time && i > 2) {
            for (int j = 0; j < 3 && found < 0; ++j) {
                if (t > keys[i - 1 - j].time) found = i - 1 - j;
            }
        }
    }
    if (found < 0) {
        const Key* lower = std::lower_bound(keys, keys + n, t, [](const Key& key, float time) { return key.time < time; });
        found = std::max(0, std::min(static_cast<int>(lower - keys) - 1, n - 2));
    }
    hint.index = found;
    return found;
}

template <class T>
int AnimationCurve<T>::AddKey(const Key& key) {
    InvalidateCache();
    Key* lower = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                                  [](const Key& existing, float time) { return existing.time < time; });
    if (lower != m_Curve.end() && lower->time == key.time) return -1;
    int index = static_cast<int>(lower - m_Curve.begin());
    m_Curve.insert(lower, key);
    return index;
}

// A new key changes the chords its neighbours' slopes come from, so all three are smoothed, and
// only once the key is in place.
template <class T>
int AnimationCurve<T>::AddKeyAutoTangents(float time, const T& value) {
    int index = AddKey(Key(time, value));
    if (index < 0) return -1;
    if (index > 0) SmoothKeySlope(index - 1, 0.0f);
    SmoothKeySlope(index, 0.0f);
    if (index + 1 < GetKeyCount()) SmoothKeySlope(index + 1, 0.0f);
    return index;
}

template <class T>
void AnimationCurve<T>::RemoveKeys(iterator first, iterator last) {
    InvalidateCache();
    m_Curve.erase(first, last);
}

template <class T>
void AnimationCurve<T>::Assign(const Key* first, const Key* last) {
    m_Curve.assign(first, last);
    InvalidateCache();
}

template <class T>
void AnimationCurve<T>::Sort() {
    std::sort(m_Curve.begin(), m_Curve.end(), KeyTimeLess<T>);
    InvalidateCache();
}

template <class T>
void AnimationCurve<T>::ResizeUninitialized(int count) {
    m_Curve.resize_uninitialized(static_cast<size_t>(std::max(count, 0)));
}

template <class T>
void AnimationCurve<T>::SwapKeys(KeyArray& keys) {
    m_Curve.swap(keys);
    InvalidateCache();
}

// The key is taken out first so that it cannot collide with itself. With keys at 0, 1 and 2,
// moving the middle one to 1.999995 is within the snap: it stays at 1 but takes the new value.
// Moving it to exactly 2 gives segment -1, and AddKey refuses it.
template <class T>
int AnimationCurve<T>::MoveKey(int index, const Key& key) {
    const Key original = m_Curve[index];
    RemoveKeys(m_Curve.begin() + index, m_Curve.begin() + index + 1);

    Key moved = key;
    const int n = GetKeyCount();
    const int segment = FindSegment(moved.time);
    if (segment >= 0) {
        auto near = [&](int k) { return Abs(moved.time - m_Curve[k].time) < kMoveKeySnap; };
        if ((segment > 0 && near(segment - 1)) || near(segment) || (segment + 1 < n && near(segment + 1)) ||
            near(n - 1)) {
            moved.time = original.time;
        }
    }
    int result = AddKey(moved);
    // A refused move must not lose the key: it goes back where it was.
    if (result < 0) m_Curve.insert(m_Curve.begin() + index, original);
    return result;
}

// An end key has one chord, an inner key blends two. Chords of 2 and 4 give 3 at bias 0 and 2.5 at
// bias 0.5; bias 1 uses only the incoming one. Both sides get the same slope, so separate in and
// out slopes are lost.
template <class T>
void AnimationCurve<T>::SmoothKeySlope(int index, float bias) {
    const int n = GetKeyCount();
    if (n < 2) return;
    const Key* keys = m_Curve.data();
    T slope;
    if (index == 0) {
        slope = SafeDivide(keys[1].value - keys[0].value, keys[1].time - keys[0].time);
    } else if (index == n - 1) {
        slope = SafeDivide(keys[index].value - keys[index - 1].value, keys[index].time - keys[index - 1].time);
    } else {
        T incoming = SafeDivide(keys[index].value - keys[index - 1].value, keys[index].time - keys[index - 1].time);
        T outgoing = SafeDivide(keys[index + 1].value - keys[index].value, keys[index + 1].time - keys[index].time);
        slope = outgoing * ((1.0f - bias) * 0.5f) + incoming * ((1.0f + bias) * 0.5f);
    }
    m_Curve[index].inSlope = slope;
    m_Curve[index].outSlope = slope;
    InvalidateCache();
}

// Slopes are value per time, so they change inversely: factor 2 takes time 3 to 6 and slope 4 to
// 2. factor must be positive, as zero divides by zero and a negative one reverses the key order.
template <class T>
void AnimationCurve<T>::ScaleCurveTime(float factor) {
    for (Key& key : m_Curve) {
        key.time *= factor;
        key.inSlope = key.inSlope / factor;
        key.outSlope = key.outSlope / factor;
    }
    InvalidateCache();
}

// Expects a wrap mode, not an infinity mode. Without the clearing, a range held outside the keys
// would go on answering by the old mode.
template <class T>
void AnimationCurve<T>::SetPreInfinity(int wrapMode) {
    m_PreInfinity = WrapModeToInfinity(wrapMode);
    InvalidateCache();
}

template <class T>
void AnimationCurve<T>::SetPostInfinity(int wrapMode) {
    m_PostInfinity = WrapModeToInfinity(wrapMode);
    InvalidateCache();
}

// The member definitions live in this file, so only these value types link; another one needs a
// line here and its extern twin in the header.
template class AnimationCurve<float>;
template class AnimationCurve<Vector3f>;
template class AnimationCurve<Quaternionf>;
