#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Matrix4x4f;

// Rotation quaternion; w is the scalar part. Serialized as "Quaternionf".
struct Quaternionf {
    float x, y, z, w;

    // Identity.
    Quaternionf() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }

    static Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }
    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }
};

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) {
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) {
    return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float QuaternionMagnitude(const Quaternionf& q) { return std::sqrt(SqrMagnitude(q)); }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }

// Hamilton product: a x b applies b first.
inline Quaternionf QuaternionMultiply(const Quaternionf& a, const Quaternionf& b) {
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                       a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b) { return QuaternionMultiply(a, b); }

// No guard: a zero quaternion gives NaNs.
inline Quaternionf NormalizeQuaternion(const Quaternionf& q) { return q / QuaternionMagnitude(q); }
inline Quaternionf NormalizeSafeQuaternion(const Quaternionf& q) {
    float length = QuaternionMagnitude(q);
    return length < kEpsilon ? Quaternionf::identity() : q / length;
}

// Rotates v by the unit quaternion q (q v q^-1).
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);
inline Vector3f operator*(const Quaternionf& q, const Vector3f& v) { return RotateVectorByQuat(q, v); }

// Normalised linear blend along the shorter arc.
Quaternionf QuaternionNLerp(const Quaternionf& a, const Quaternionf& b, float t);
// Shorter arc; t is not clamped and the result is not renormalised.
Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);
float AngleBetween(const Quaternionf& a, const Quaternionf& b);
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle);

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out);
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);
void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& q);

// Euler angles in radians: q = qY(y) qX(x) qZ(z).
Quaternionf EulerToQuaternion(const Vector3f& angles);
Vector3f QuaternionToEuler(const Quaternionf& q);
// The closed form of qY(a) qZ(b) qX(c) and its inverse.
Quaternionf EulerToQuaternionDirect(float a, float b, float c);
Vector3f QuaternionToEulerDirect(const Quaternionf& q);

// False, with q untouched, when the look rotation fails.
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* q);
// Identity when either vector is (nearly) zero.
Quaternionf FromToRotationQuaternion(const Vector3f& from, const Vector3f& to);
