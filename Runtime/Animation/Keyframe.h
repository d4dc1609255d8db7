#pragma once

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <limits>

// How the curve code reaches the components of a key value. A quaternion is stepped as a
// whole: holding one component alone would leave a rotation that is no rotation.
template <class T>
struct CurveValueTraits;

template <>
struct CurveValueTraits<float> {
    static const int kComponents = 1;
    static const bool kStepsWhole = false;
    static float Zero() { return 0.0f; }
    static float& At(float& value, int) { return value; }
    static float At(const float& value, int) { return value; }
};

template <>
struct CurveValueTraits<Vector3f> {
    static const int kComponents = 3;
    static const bool kStepsWhole = false;
    static Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
    static float& At(Vector3f& value, int i) { return value[i]; }
    static float At(const Vector3f& value, int i) { return value[i]; }
};

template <>
struct CurveValueTraits<Quaternionf> {
    static const int kComponents = 4;
    static const bool kStepsWhole = true;
    static Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
    static float& At(Quaternionf& value, int i) { return value[i]; }
    static float At(const Quaternionf& value, int i) { return value[i]; }
};

// Bit c set when component c of either slope is +infinity (a step), without widening.
template <class T>
unsigned StepComponents(const T& outSlope, const T& inSlope) {
    typedef CurveValueTraits<T> Traits;
    const float infinity = std::numeric_limits<float>::infinity();
    unsigned mask = 0;
    for (int c = 0; c < Traits::kComponents; ++c) {
        if (Traits::At(outSlope, c) == infinity || Traits::At(inSlope, c) == infinity) mask |= 1u << c;
    }
    return mask;
}

// The components a step holds at the left value.
template <class T>
unsigned HeldComponents(const T& outSlope, const T& inSlope) {
    unsigned mask = StepComponents(outSlope, inSlope);
    if (CurveValueTraits<T>::kStepsWhole && mask != 0) mask = (1u << CurveValueTraits<T>::kComponents) - 1;
    return mask;
}

template <class T>
void HoldComponents(unsigned mask, const T& held, T& value) {
    typedef CurveValueTraits<T> Traits;
    for (int c = 0; c < Traits::kComponents; ++c) {
        if (mask & (1u << c)) Traits::At(value, c) = Traits::At(held, c);
    }
}

// a / b, or zero when b is within 0.00001 of zero.
template <class T>
T SafeDivide(const T& a, float b) {
    return Abs(b) > 0.00001f ? a / b : CurveValueTraits<T>::Zero();
}

// One key of a curve: its time, value and the slopes arriving at and leaving it.
template <class T>
struct Keyframe {
    float time;
    T value;
    T inSlope;
    T outSlope;

    Keyframe()
        : time(0.0f),
          value(CurveValueTraits<T>::Zero()),
          inSlope(CurveValueTraits<T>::Zero()),
          outSlope(CurveValueTraits<T>::Zero()) {}
    Keyframe(float inTime, const T& inValue)
        : time(inTime), value(inValue), inSlope(CurveValueTraits<T>::Zero()), outSlope(CurveValueTraits<T>::Zero()) {}
    Keyframe(float inTime, const T& inValue, const T& inIn, const T& inOut)
        : time(inTime), value(inValue), inSlope(inIn), outSlope(inOut) {}

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};
