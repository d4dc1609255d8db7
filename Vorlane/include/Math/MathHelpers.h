#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Vorlane {

const float PI = 3.1415927f;
const float TWO_PI = 6.2831855f;
const float HALF_PI = 1.5707964f;
const float PI_OVER_FOUR = 0.7853982f;
const float THREE_PI_OVER_TWO = 4.712389f;
const float PI_OVER_ONE_EIGHTY = 0.017453292f;
const float ONE_EIGHTY_OVER_PI = 57.29578f;
const float EPSILON_IS_EQUAL = 0.00001f;

inline float clampf(float v, float lo, float hi) {
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return v;
}

inline int clampi(int v, int lo, int hi) {
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return v;
}

inline float minf(float a, float b) { return a < b ? a : b; }
inline float maxf(float a, float b) { return a > b ? a : b; }
inline int mini(int a, int b) { return a < b ? a : b; }
inline int maxi(int a, int b) { return a > b ? a : b; }
inline float absf(float x) { return x >= 0.0f ? x : -x; }

inline int signf(float x) {
    if (x > 0.0f) return 1;
    if (x < 0.0f) return -1;
    return 0;
}

inline bool isInRangeExclusive(float v, float lo, float hi) { return lo < v && v < hi; }

// Where v lies between lo and hi, clamped to 0..1. An empty range at its own bound (0 / 0)
// counts as reached.
inline float getInterpVal(float v, float lo, float hi) {
    float t = clampf((v - lo) / (hi - lo), 0.0f, 1.0f);
    if (t != t) {
        return v >= hi ? 1.0f : 0.0f;
    }
    return t;
}

inline float lerp(float a, float b, float t) { return (b - a) * t + a; }

// Cosine ease-in-out; the phase constant is deliberately a little below pi/2.
inline float slerp(float a, float b, float t) {
    return (b - a) * (sinf(t * PI - 1.570796f) * 0.5f + 0.5f) + a;
}

inline float slerpin(float a, float b, float t) { return lerp(a, b, 1.0f - cosf(t * HALF_PI)); }
inline float slerpout(float a, float b, float t) { return lerp(a, b, sinf(t * HALF_PI)); }

inline float degToRad(float d) { return d * PI_OVER_ONE_EIGHTY; }
inline float radToDeg(float r) { return r * ONE_EIGHTY_OVER_PI; }

// Into (-pi, pi].
inline float normalizeAngle_PI(float a) {
    while (a > PI) a -= TWO_PI;
    while (a <= -PI) a += TWO_PI;
    return a;
}

// Into [0, 2pi).
inline float normalizeAngle_Zero_TWO_PI(float a) {
    if (a < 0.0f) {
        while (a < 0.0f) a += TWO_PI;
        return a >= TWO_PI ? 0.0f : a;
    }
    if (a >= TWO_PI) {
        while (a >= TWO_PI) a -= TWO_PI;
        return a < 0.0f ? 0.0f : a;
    }
    return a;
}

inline float differenceBetweenAngles(float a, float b) { return normalizeAngle_PI(a - b); }

// One of 10001 evenly spaced values from lo to hi, both included.
inline float randomRange(float lo, float hi) {
    return lo + static_cast<float>(std::rand() % 10001) * ((hi - lo) / 10000.0f);
}

// lo to hi, both included; hi must not be below lo.
inline int randomRange(int lo, int hi) { return lo + std::rand() % (hi - lo + 1); }

inline int32_t floatBits(float x) {
    int32_t i;
    std::memcpy(&i, &x, sizeof(i));
    return i;
}

inline float bitsFloat(int32_t i) {
    float x;
    std::memcpy(&x, &i, sizeof(x));
    return x;
}

// Square root by halving the exponent; within about 6 percent.
inline float fastSqrtf(float x) {
    int64_t i = floatBits(x);
    i = ((i - 0x3F800000) >> 1) + 0x3F800000;
    return bitsFloat(static_cast<int32_t>(static_cast<uint32_t>(i)));
}

// 1/sqrt(x) with one Newton step; within 0.18 percent for positive x.
inline float fastInvSqrtf(float x) {
    float h = 0.5f * x;
    int32_t i = 0x5F3759DF - (floatBits(x) >> 1);
    float y = bitsFloat(i);
    return y * (1.5f - h * y * y);
}

// Halves round up; negative values are truncated toward zero (-1.7 gives -1).
inline float round(float x) {
    float t = truncf(x);
    return (x - t < 0.5f) ? t : t + 1.0f;
}

// The smallest power of two >= n; 0 for 0 and for values above 2^31.
inline uint32_t nextPOT(uint32_t n) {
    if (n == 0 || n > 0x80000000u) return 0;
    uint32_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// Red in the lowest byte: r, g, b, a in little-endian memory order.
inline uint32_t packColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(r);
}

}  // namespace Vorlane
