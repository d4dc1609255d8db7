#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

// Scalar helpers shared by every math type of the player.

// Length below which the "safe" vector and quaternion operations treat a value as zero.
const float kEpsilon = 0.00001f;
const float kPI = 3.14159265358979323846f;
const float kTwoPI = 6.2831855f;
const float kHalfPI = 1.5707964f;

inline float Abs(float value) {
    return std::fabs(value);
}

// NaN stays NaN.
inline float Clamp(float value, float low, float high) {
    return value < low ? low : (high < value ? high : value);
}

inline float Clamp01(float value) {
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

inline float Deg2Rad(float degrees) {
    return degrees / 360.0f * 2.0f * kPI;
}

inline float Rad2Deg(float radians) {
    return radians / 2.0f / kPI * 360.0f;
}

inline bool IsNaN(float value) {
    return value != value;
}

// Finite and not beyond the largest float; NaN and both infinities fail.
inline bool IsFinite(float value) {
    return value >= -FLT_MAX && value <= FLT_MAX;
}

// Floor for floats; the subtraction runs in double so that -1.0 stays -1. NaN gives 0 and
// values outside the int range saturate instead of overflowing the conversion.
inline int FloorToInt(float value) {
    if (IsNaN(value)) return 0;
    double shifted = value < 0.0f ? static_cast<double>(value) - static_cast<double>(0.99999994f) : value;
    if (shifted <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (shifted >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int>(shifted);
}

// Truncation toward zero that saturates at the int range; NaN gives 0.
inline int TruncateToInt(double value) {
    if (value != value) return 0;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int>(value);
}

// Wraps t into [0, length) for a positive length.
inline float Repeat(float t, float length) {
    return t - std::floor(t / length) * length;
}

// A power of two maps to itself, 0 to 0, values above 2^31 to 0.
inline uint32_t NextPowerOfTwo(uint32_t value) {
    value -= 1;
    value |= value >> 16;
    value |= value >> 8;
    value |= value >> 4;
    value |= value >> 2;
    value |= value >> 1;
    return value + 1;
}

// Ties go to the larger power (6 -> 8).
inline uint32_t ClosestPowerOfTwo(uint32_t value) {
    uint32_t next = NextPowerOfTwo(value);
    uint32_t previous = next >> 1;
    return (value - previous < next - value) ? previous : next;
}

inline bool IsPowerOfTwo(uint32_t value) {
    return (value & (value - 1)) == 0;
}

// Index of the highest set bit; -1 for 0.
inline int FloorLog2(uint32_t value) {
    return value == 0 ? -1 : 31 - __builtin_clz(value);
}

// 0 stays 0 (with its sign) instead of becoming infinite.
inline float InvSqrtOrZero(float value) {
    return value == 0.0f ? value : 1.0f / std::sqrt(value);
}

inline float InvSqrtDouble(float value) {
    return static_cast<float>(1.0 / std::sqrt(static_cast<double>(value)));
}

// Clamped to [0, 1], scaled to 255 and rounded; NaN gives 0.
inline uint8_t NormalizedFloatToByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value > 1.0f) return 255;
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

// Clamped to [0, 1], scaled to 65535 and rounded; NaN gives 0.
inline uint16_t FloatToNormalizedUInt16(float value) {
    if (!(value > 0.0f)) return 0;
    if (value > 1.0f) return 65535;
    return static_cast<uint16_t>(value * 65535.0f + 0.5f);
}

inline bool CompareApproximately(float a, float b, float epsilon = kEpsilon) {
    return std::fabs(a - b) < epsilon;
}

inline float Lerp(float from, float to, float t) {
    return (1.0f - t) * from + t * to;
}
