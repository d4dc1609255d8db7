/*
 * A pair of floats with value semantics: the binary operators and copy methods return new vectors,
 * while compound assignments and the normalise family change the vector in place. Exact lengths
 * come from sqrtf; the fast variants trade accuracy for the bit-level estimates in MathHelpers.
 * The interpolation methods all end in lerp and differ only in how they reshape t.
 */
#pragma once

#include "Math/MathHelpers.h"

namespace Vorlane {

struct Vector2 {
    float x;
    float y;

    constexpr Vector2() : x(0.0f), y(0.0f) {}
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static const Vector2 Zero;
    static const Vector2 One;
    static const Vector2 UnitX;
    static const Vector2 UnitY;

    Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
    Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
    Vector2 operator-() const { return Vector2(-x, -y); }
    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }

    Vector2 operator*(float f) const { return Vector2(x * f, y * f); }
    Vector2& operator*=(float f) { x *= f; y *= f; return *this; }
    Vector2 operator*(const Vector2& o) const { return Vector2(x * o.x, y * o.y); }
    Vector2& operator*=(const Vector2& o) { x *= o.x; y *= o.y; return *this; }

    // Multiplies by one reciprocal, so results can differ in the last bit from true division; a
    // zero f yields infinities or NaN.
    Vector2 operator/(float f) const { float r = 1.0f / f; return Vector2(x * r, y * r); }
    Vector2& operator/=(float f) { float r = 1.0f / f; x *= r; y *= r; return *this; }
    Vector2 operator/(const Vector2& o) const { return Vector2(x / o.x, y / o.y); }
    Vector2& operator/=(const Vector2& o) { x /= o.x; y /= o.y; return *this; }

    // Exact comparison without tolerance; a NaN component makes a vector unequal even to itself.
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }

    float length() const { return sqrtf(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float fastLength() const { return fastSqrtf(x * x + y * y); }

    // Scales to unit length when longer than 1e-8; returns the former length either way.
    float normalise() {
        float len = length();
        if (len > 1e-8f) {
            float r = 1.0f / len;
            x *= r;
            y *= r;
        }
        return len;
    }

    // Both the result and the scaling use the estimate: (1, 1) returns 1.5 instead of 1.414 and
    // becomes about (0.667, 0.667), of length 0.94.
    float fastNormaliseLength() {
        float len = fastLength();
        if (len > 1e-8f) {
            float r = 1.0f / len;
            x *= r;
            y *= r;
        }
        return len;
    }

    // Needs no zero test: the estimate for 0 is large but finite, so a zero vector stays zero.
    void fastNormalise() {
        float r = fastInvSqrtf(x * x + y * y);
        x *= r;
        y *= r;
    }

    Vector2 normalisedCopy() const { Vector2 v(*this); v.normalise(); return v; }
    Vector2 fastNormalisedCopy() const { Vector2 v(*this); v.fastNormalise(); return v; }

    Vector2 getPerpendicular() const { return Vector2(-y, x); }
    float dotProduct(const Vector2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies on the side reached by turning x toward y: UnitX with UnitY gives 1.
    float crossProduct(const Vector2& o) const { return x * o.y - y * o.x; }

    Vector2 lerp(const Vector2& o, float t) const { return *this + (o - *this) * t; }
    // Moves along the straight line, not an arc, with cosine-eased t: 0.25 becomes about 0.146.
    Vector2 slerp(const Vector2& o, float t) const { return lerp(o, cosf(t * PI) * -0.5f + 0.5f); }
    Vector2 slerpin(const Vector2& o, float t) const { return lerp(o, 1.0f - cosf(t * HALF_PI)); }
    Vector2 slerpout(const Vector2& o, float t) const { return lerp(o, sinf(t * HALF_PI)); }
};

// Constant-initialised through the constexpr constructor, so other static initialisers can rely on
// these.
inline const Vector2 Vector2::Zero(0.0f, 0.0f);
inline const Vector2 Vector2::One(1.0f, 1.0f);
inline const Vector2 Vector2::UnitX(1.0f, 0.0f);
inline const Vector2 Vector2::UnitY(0.0f, 1.0f);

}  // namespace Vorlane
