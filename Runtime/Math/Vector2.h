/*
 * Supplies a two-float value type with componentwise arithmetic, a serialization hook and a few
 * free geometric functions. The length functions build on one another, from Dot through
 * SqrMagnitude and Magnitude to NormalizeSafe. Operators work directly on the floats, so
 * infinities and NaN pass through unchecked.
 */
#pragma once

#include "Runtime/Math/FloatConversion.h"

// Two-float vector, serialized as "Vector2f".
struct Vector2f {
    // The index operators count on y lying directly after x.
    float x, y;

    Vector2f() : x(0.0f), y(0.0f) {}
    Vector2f(float inX, float inY) : x(inX), y(inY) {}

    static const char* GetTypeString() { return "Vector2f"; }
    // Fields are passed by reference, so the same function can both write values out and read them
    // in.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }

    // The index is not checked and must be 0 or 1.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector2f& operator+=(const Vector2f& v) { x += v.x; y += v.y; return *this; }
    Vector2f& operator-=(const Vector2f& v) { x -= v.x; y -= v.y; return *this; }
    Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2f& operator/=(float s) { x /= s; y /= s; return *this; }
    Vector2f operator-() const { return Vector2f(-x, -y); }
    // Exact comparison without tolerance: 0 equals -0, and a vector holding NaN differs even from
    // itself.
    bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2f& v) const { return !(*this == v); }

    static const Vector2f zero;
    static const Vector2f xAxis;
    static const Vector2f yAxis;
    static const Vector2f infinity;
};

inline Vector2f operator+(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x + b.x, a.y + b.y); }
inline Vector2f operator-(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); }
inline Vector2f operator*(const Vector2f& v, float s) { return Vector2f(v.x * s, v.y * s); }
inline Vector2f operator*(float s, const Vector2f& v) { return Vector2f(v.x * s, v.y * s); }
inline Vector2f operator/(const Vector2f& v, float s) { return Vector2f(v.x / s, v.y / s); }

inline float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
inline float SqrMagnitude(const Vector2f& v) { return Dot(v, v); }
inline float Magnitude(const Vector2f& v) { return std::sqrt(SqrMagnitude(v)); }
inline Vector2f Scale(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x * b.x, a.y * b.y); }
// t is not clamped: 0 gives a, 1 gives b and 2 extrapolates to 2b - a.
inline Vector2f Lerp(const Vector2f& a, const Vector2f& b, float t) {
    return Vector2f((1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y);
}
// Lengths up to kEpsilon, and NaN lengths, give the zero vector.
inline Vector2f NormalizeSafe(const Vector2f& v) {
    float length = Magnitude(v);
    return length > kEpsilon ? v / length : Vector2f(0.0f, 0.0f);
}
