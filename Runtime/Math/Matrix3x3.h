#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

// 3x3 float matrix, column-major: element (row r, column c) at index 3c + r. Multiplies
// column vectors.
class Matrix3x3f {
public:
    float m_Data[9];

    // Identity.
    Matrix3x3f() { SetIdentity(); }
    Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
    // The upper-left 3x3.
    explicit Matrix3x3f(const Matrix4x4f& other);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    // Columns a, b, c.
    Matrix3x3f& SetBasis(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    // Rows a, b, c.
    Matrix3x3f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix3x3f& SetScale(const Vector3f& scale);
    // Column i multiplied by component i of the scale: this = this x scale.
    Matrix3x3f& Scale(const Vector3f& scale);

    Matrix3x3f& operator*=(float scale);
    Matrix3x3f& operator*=(const Matrix3x3f& other);
    // Multiplies by the upper 3x3 of the other matrix.
    Matrix3x3f& operator*=(const Matrix4x4f& other);

    float GetDeterminant() const;
    Matrix3x3f& Transpose();
    // On failure the matrix becomes zero.
    bool Invert();
    // Inverse transposed (the normal matrix); transposed even after a failure.
    bool InvertTranspose();
    bool IsIdentity(float epsilon = kEpsilon) const;

    Vector3f MultiplyVector3(const Vector3f& v) const {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const {
        return Vector3f(m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
                        m_Data[3] * v.x + m_Data[4] * v.y + m_Data[5] * v.z,
                        m_Data[6] * v.x + m_Data[7] * v.y + m_Data[8] * v.z);
    }
    Vector3f GetColumn(int column) const { return Vector3f(&m_Data[column * 3]); }

    void EulerToMatrix(const Vector3f& angles);
    bool MatrixToEuler(Vector3f& angles) const;

    static const Matrix3x3f identity;
    static const Matrix3x3f zero;
};

inline Vector3f operator*(const Matrix3x3f& m, const Vector3f& v) { return m.MultiplyVector3(v); }
Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b);

// Rotation by angle radians about a unit axis.
void AxisAngleToMatrix(const Vector3f& axis, float angle, Matrix3x3f* out);
// Rotation that takes the unit vector from onto the unit vector to.
void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f* out);
// Columns x, y, z of a frame looking along forward; false (output untouched) when forward
// is zero or parallel to up.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f* out);

// Euler angles in radians compose as y, then x, then z applied first.
void EulerToMatrix(const Vector3f& angles, Matrix3x3f& out);
// False at the x = +-90 degree singularity, where z is set to 0.
bool MatrixToEuler(const Matrix3x3f& matrix, Vector3f& angles);
// One step of 2 pi up for angles below -0.0001 or down for angles above 6.2830853.
Vector3f WrapEulerAngles(const Vector3f& angles);
