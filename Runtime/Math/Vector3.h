#pragma once

#include "Runtime/Math/FloatConversion.h"

// Three-float vector, serialized as "Vector3f".
struct Vector3f {
    float x, y, z;

    Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    explicit Vector3f(const float* values) : x(values[0]), y(values[1]), z(values[2]) {}

    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }

    void Set(float inX, float inY, float inZ) { x = inX; y = inY; z = inZ; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    // Exact comparison: +0 equals -0 and NaN equals nothing.
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
    static const Vector3f infinity;
};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& v, float s) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator*(float s, const Vector3f& v) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator/(const Vector3f& v, float s) { return Vector3f(v.x / s, v.y / s, v.z / s); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3f Cross(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
inline Vector3f Min(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
inline bool Equals(const Vector3f& a, const Vector3f& b) { return a == b; }
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float epsilon = kEpsilon) {
    return SqrMagnitude(a - b) < epsilon * epsilon;
}
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) {
    return Vector3f((1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y, (1.0f - t) * a.z + t * b.z);
}

// No guard: a zero vector gives NaNs.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
inline Vector3f NormalizeSafe(const Vector3f& v) {
    float length = Magnitude(v);
    return length > kEpsilon ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}
inline Vector3f NormalizeOrZero(const Vector3f& v) { return v * InvSqrtOrZero(SqrMagnitude(v)); }

// Not normalised: its length is twice the triangle's area.
inline Vector3f CalculateTriangleNormal(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    return Cross(b - a, c - a);
}

// Normalises tiny and huge vectors without underflow or overflow. Components below
// 0.00001 are dropped; a vector with none left becomes (0, 1, 0). The outputs are the
// scale k applied to the components divided by the largest one, and that component's
// absolute value (0 and 1 for a zero vector).
Vector3f NormalizeRobust(const Vector3f& v, float& invLength, float& largestComponent);
// Also gives the reciprocal of the input's length (0 for a zero vector).
Vector3f NormalizeRobust(const Vector3f& v, float& invOriginalLength);
Vector3f NormalizeRobust(const Vector3f& v);

// A unit vector perpendicular to v.
Vector3f Orthogonal(const Vector3f& v);
void OrthoNormalize(Vector3f* normal, Vector3f* tangent);
void OrthoNormalize(Vector3f* normal, Vector3f* tangent, Vector3f* binormal);

float MoveTowards(float current, float target, float maxDelta);
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance);
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadians, float maxMagnitudeChange);
// Spherical blend of direction and linear blend of length; t is not clamped.
Vector3f Slerp(const Vector3f& from, const Vector3f& to, float t);
