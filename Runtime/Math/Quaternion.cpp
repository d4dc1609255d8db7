/*
 * Converts rotations between quaternions, matrices, Euler angles and look directions, and blends
 * and compares them. The 3x3 matrix is the usual middle form: rotating a vector, reading Euler
 * angles and building look or from-to rotations pass through it, with WriteRotation producing it
 * and MatrixToQuaternion reading it back. The Direct pair skips the matrix and uses a different
 * angle order. Since q and -q are the same rotation, the blends negate b when the dot product is
 * negative.
 */
#include "Runtime/Math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

namespace {

// Writes the rotation into any matrix with Get(row, column).
template <class Matrix>
void WriteRotation(const Quaternionf& q, Matrix& m) {
    // Needs a unit q, otherwise the result is not a pure rotation. A quarter turn about Z has z =
    // w = 0.7071, which makes (0, 0) = 0 and (1, 0) = 1, so X maps to Y.
    float x = q.x, y = q.y, z = q.z, w = q.w;
    m.Get(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    m.Get(1, 0) = 2.0f * x * y + 2.0f * w * z;
    m.Get(2, 0) = 2.0f * x * z - 2.0f * w * y;
    m.Get(0, 1) = 2.0f * x * y - 2.0f * w * z;
    m.Get(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    m.Get(2, 1) = 2.0f * y * z + 2.0f * w * x;
    m.Get(0, 2) = 2.0f * x * z + 2.0f * w * y;
    m.Get(1, 2) = 2.0f * y * z - 2.0f * w * x;
    m.Get(2, 2) = 1.0f - 2.0f * (x * x + y * y);
}

Quaternionf AxisRotation(int axis, float angle) {
    Quaternionf q(0.0f, 0.0f, 0.0f, std::cos(angle * 0.5f));
    q[axis] = std::sin(angle * 0.5f);
    return q;
}

}  // namespace

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v) {
    Matrix3x3f rotation;
    WriteRotation(q, rotation);
    return rotation.MultiplyVector3(v);
}

Quaternionf QuaternionNLerp(const Quaternionf& a, const Quaternionf& b, float t) {
    Quaternionf end = Dot(a, b) < 0.0f ? -b : b;
    // After the flip the dot product is not negative, so for unit inputs and t in [0, 1] the blend
    // cannot shrink to zero length before the unguarded normalise.
    return NormalizeQuaternion(a + (end - a) * t);
}

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t) {
    Quaternionf end = b;
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        cosine = -cosine;
        end = -b;
    }
    // Close inputs take the linear blend, which keeps the division by sin(angle) below away from
    // zero.
    if (cosine >= 0.95f) return QuaternionNLerp(a, end, t);
    float angle = std::acos(cosine);
    return (a * std::sin((1.0f - t) * angle) + end * std::sin(t * angle)) / std::sin(angle);
}

float AngleBetween(const Quaternionf& a, const Quaternionf& b) {
    // Rounding can push the dot product of unit quaternions just above 1, where acos returns NaN.
    return 2.0f * std::acos(std::min(std::fabs(Dot(a, b)), 1.0f));
}

Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle) {
    float halfSine = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * halfSine, axis.y * halfSine, axis.z * halfSine, std::cos(angle * 0.5f));
}

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out) {
    WriteRotation(q, out);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out) {
    // WriteRotation fills only the upper 3x3, so the rest must be set first.
    out.SetIdentity();
    WriteRotation(q, out);
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q) {
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // The trace equals 4w² - 1, so a positive one means |w| > 0.5 and dividing by s is well
    // conditioned. Identity: trace 3, s = 2, w = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    } else {
        static const int next[3] = {1, 2, 0};
        // Otherwise solve for the largest of x, y and z, found from the largest diagonal element,
        // to keep s away from zero. A half turn about X has diagonal (1, -1, -1): i = 0, s = 2, x
        // = 1, w = 0.
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i)) i = 2;
        int j = next[i];
        int k = next[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = s * 0.5f;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    q = NormalizeQuaternion(q);
}

void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& q) {
    MatrixToQuaternion(Matrix3x3f(m), q);
}

Quaternionf EulerToQuaternion(const Vector3f& angles) {
    // The rightmost factor applies first: Z, then X, then Y.
    return AxisRotation(1, angles.y) * AxisRotation(0, angles.x) * AxisRotation(2, angles.z);
}

Vector3f QuaternionToEuler(const Quaternionf& q) {
    Matrix3x3f rotation;
    QuaternionToMatrix(q, rotation);
    Vector3f angles;
    MatrixToEuler(rotation, angles);
    return angles;
}

Quaternionf EulerToQuaternionDirect(float a, float b, float c) {
    float sa = std::sin(a * 0.5f), ca = std::cos(a * 0.5f);
    float sb = std::sin(b * 0.5f), cb = std::cos(b * 0.5f);
    float sc = std::sin(c * 0.5f), cc = std::cos(c * 0.5f);
    return Quaternionf(sa * sb * cc + ca * cb * sc, ca * sb * sc + sa * cb * cc, ca * sb * cc - sa * cb * sc,
                       ca * cb * cc - sa * sb * sc);
}

Vector3f QuaternionToEulerDirect(const Quaternionf& q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    // Dividing by the squared length lets q be of any nonzero length.
    float unit = x * x + y * y + z * z + w * w;
    float test = x * y + z * w;
    // Near the poles the middle angle is pinned and the last one folded into the first.
    const float kNearHalfPI = 1.5707960f;
    // 0.499 puts the middle angle at about 86.4 degrees. At the pole x and w are proportional to
    // the sine and cosine of (a + c) / 2, so the first angle returned is a + c.
    if (test > 0.499f * unit) return Vector3f(2.0f * std::atan2(x, w), kNearHalfPI, 0.0f);
    if (test < -0.499f * unit) return Vector3f(-2.0f * std::atan2(x, w), -kNearHalfPI, 0.0f);
    return Vector3f(std::atan2(2.0f * y * w - 2.0f * x * z, x * x - y * y - z * z + w * w),
                    std::asin(2.0f * test / unit),
                    std::atan2(2.0f * x * w - 2.0f * y * z, -x * x + y * y - z * z + w * w));
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* q) {
    Matrix3x3f rotation;
    if (!LookRotationToMatrix(forward, up, &rotation)) return false;
    MatrixToQuaternion(rotation, *q);
    return true;
}

Quaternionf FromToRotationQuaternion(const Vector3f& from, const Vector3f& to) {
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    if (fromLength < kEpsilon || toLength < kEpsilon) return Quaternionf::identity();
    Matrix3x3f rotation;
    FromToRotation(from / fromLength, to / toLength, &rotation);
    Quaternionf q;
    MatrixToQuaternion(rotation, q);
    return q;
}
