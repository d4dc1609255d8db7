#pragma once

#include "Runtime/Animation/Keyframe.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <limits>
#include <utility>

// Wrap modes as scripts and clips name them, and the curve's infinity modes.
enum {
    kWrapModeDefault = 0,
    kWrapModeOnce = 1,
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeClampForever = 8,
};
enum {
    kInfinityPingPong = 0,
    kInfinityRepeat = 1,
    kInfinityConstant = 2,
};

int WrapModeToInfinity(int wrapMode);
int InfinityToWrapMode(int infinityMode);

float RepeatRange(float t, float begin, float end);
float PingPong(float t, float length);
float PingPongRange(float t, float begin, float end);

// One cubic segment, c[0] the highest power, valid for time <= t < timeEnd.
template <class T>
struct CurveCache {
    int index;
    float time;
    float timeEnd;
    T coeff[4];

    CurveCache() { Invalidate(); }
    // Empty: no time hits, not even not-a-number.
    void Invalidate() {
        index = 0;
        time = std::numeric_limits<float>::infinity();
        timeEnd = 0.0f;
        for (T& c : coeff) c = CurveValueTraits<T>::Zero();
    }
    bool Covers(float t) const { return time <= t && t < timeEnd; }
};

// A time-sorted keyframe curve evaluated by cubic Hermite segments. Evaluate and
// EvaluateClamp keep one segment each, so that evaluating one curve from two threads at
// once is not allowed; EvaluateUncached only reads.
template <class T>
class AnimationCurve {
public:
    typedef Keyframe<T> Key;
    typedef dynamic_array<Key> KeyArray;
    typedef Key* iterator;
    typedef const Key* const_iterator;

    AnimationCurve() : m_Curve(kMemAnimation) {}

    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    T Evaluate(float t) const;
    // Holds the first and last value outside the keys, whatever the infinity modes.
    T EvaluateClamp(float t) const;
    T EvaluateUncached(float t) const;

    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    // The key's sorted index, or -1 when a key already has exactly its time.
    int AddKey(const Key& key);
    // Adds {time, value} and smooths its slopes and its neighbours'.
    int AddKeyAutoTangents(float time, const T& value);
    void RemoveKeys(iterator first, iterator last);
    // Takes the keys as they come: unsorted or equal times stay until Sort.
    void Assign(const Key* first, const Key* last);
    void Sort();
    // The new keys are not initialised; the caller fills them and invalidates.
    void ResizeUninitialized(int count);
    // Makes keys the curve's key array (the old one goes back in keys).
    void SwapKeys(KeyArray& keys);

    // Index of the moved key, or -1 when its new time is refused; then the curve keeps
    // the key where it was.
    int MoveKey(int index, const Key& key);
    void SmoothKeySlope(int index, float bias);
    void ScaleCurveTime(float factor);

    void SetPreInfinity(int wrapMode);
    void SetPostInfinity(int wrapMode);
    int GetPreInfinity() const { return InfinityToWrapMode(m_PreInfinity); }
    int GetPostInfinity() const { return InfinityToWrapMode(m_PostInfinity); }
    int GetPreInfinityMode() const { return m_PreInfinity; }
    int GetPostInfinityMode() const { return m_PostInfinity; }

    void InvalidateCache() const;

    // Left key of the segment strictly inside the key range that holds t, or -1.
    int FindSegment(float t) const;
    // The same search started from a hint cache, which it updates; times outside the keys
    // give the end segments. -1 only with fewer than two keys.
    int FindSegment(CurveCache<T>& hint, float t) const;

    // The cubic between keys lhs and rhs, in time relative to the left key plus offset.
    void CalculateSegment(CurveCache<T>& cache, int lhs, int rhs, float offset) const;
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Key& GetKey(int index) const { return m_Curve[index]; }
    // Direct key access for editing; the caller invalidates afterwards.
    Key& GetKey(int index) { return m_Curve[index]; }
    iterator begin() { return m_Curve.begin(); }
    iterator end() { return m_Curve.end(); }
    const_iterator begin() const { return m_Curve.begin(); }
    const_iterator end() const { return m_Curve.end(); }

    // Read access for tests and tools.
    const CurveCache<T>& GetEvaluationCache() const { return m_Cache; }
    const CurveCache<T>& GetClampCache() const { return m_ClampCache; }

private:
    void FindSegmentKeys(int guess, float t, int& lhs, int& rhs) const;
    float WrapTime(float t) const;
    bool HasSpan() const;

    mutable CurveCache<T> m_Cache;
    mutable CurveCache<T> m_ClampCache;
    KeyArray m_Curve;
    int m_PreInfinity = kInfinityConstant;
    int m_PostInfinity = kInfinityConstant;
};

template <class T>
template <class TransferFunction>
void AnimationCurve<T>::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve");
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    InvalidateCache();
}

template <class T>
inline T EvaluateCurveSegment(const CurveCache<T>& cache, float t) {
    float u = t - cache.time;
    return cache.coeff[3] + (cache.coeff[2] + (cache.coeff[1] + cache.coeff[0] * u) * u) * u;
}

template <class T>
T HermiteInterpolate(float s, const T& p0, const T& m0, const T& m1, const T& p1) {
    float s2 = s * s, s3 = s2 * s;
    return p0 * (2.0f * s3 - 3.0f * s2 + 1.0f) + m0 * (s3 - 2.0f * s2 + s) + m1 * (s3 - s2) +
           p1 * (3.0f * s2 - 2.0f * s3);
}

extern template class AnimationCurve<float>;
extern template class AnimationCurve<Vector3f>;
extern template class AnimationCurve<Quaternionf>;
