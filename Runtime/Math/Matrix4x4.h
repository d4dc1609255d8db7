#pragma once

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Vector3.h"

struct Quaternionf;

// What ComputeScaleKind finds in a matrix's axes.
enum MatrixScaleKind {
    kNoScaleTransform = 1,
    kUniformScaleTransform = 3,
    kNonUniformScaleTransform = 5,
};

// 4x4 float matrix, column-major: element (row r, column c) at index 4c + r. A point p
// transforms as M x (p, 1); the translation is in elements 12, 13 and 14.
class Matrix4x4f {
public:
    float m_Data[16];

    // Identity.
    Matrix4x4f() { SetIdentity(); }
    explicit Matrix4x4f(const float data[16]);
    // The 3x3 in the upper left, zero translation, last row (0, 0, 0, 1).
    explicit Matrix4x4f(const Matrix3x3f& other);

    // Stored row by row although memory is column by column.
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Matrix4x4f& Assign(const Matrix4x4f& other);
    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetScale(const Vector3f& scale);
    // Rows a, b, c of the upper 3x3 (a world-to-local rotation for an orthonormal basis).
    Matrix4x4f& SetAxes(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    // Columns a, b, c.
    Matrix4x4f& SetAxesColumns(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetPositionAndAxes(const Vector3f& position, const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    // this = this x scale(v)
    Matrix4x4f& Scale(const Vector3f& scale);
    // this = this x translation(t)
    Matrix4x4f& Translate(const Vector3f& translation);

    // Vertical field of view in degrees.
    Matrix4x4f& SetPerspective(float fovY, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4f& operator*=(const Matrix4x4f& other);
    Matrix4x4f& Transpose();
    void CopyTranspose(Matrix4x4f& out) const;

    // General inverse by elimination with partial pivoting; out may be this matrix. On
    // failure out becomes all zeros.
    bool InvertFull(Matrix4x4f& out) const;
    // Inverse of an affine matrix (last row taken as 0, 0, 0, 1); fails, with out all
    // zeros, when the squared determinant of the upper 3x3 is below 1e-25.
    bool InvertGeneral3D(Matrix4x4f& out) const;

    // Every element strictly within epsilon of the identity.
    bool IsIdentity(float epsilon = kEpsilon) const;

    Vector3f MultiplyPoint3(const Vector3f& v) const {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    // Divides by w; false with (0, 0, 0) when |w| is not above 0.0000001.
    bool TransformPointProjective(const Vector3f& v, Vector3f& out) const;

    void TransformPoints3x4(const Vector3f* in, Vector3f* out, int count) const;
    void TransformPoints3x4(const Vector3f* in, int inStride, Vector3f* out, int outStride, int count) const;
    void TransformPoints3x3(const Vector3f* in, Vector3f* out, int count) const;
    void TransformPoints3x3(const Vector3f* in, int inStride, Vector3f* out, int outStride, int count) const;

    // One of MatrixScaleKind; uniformScale receives the scale of a uniformly scaled matrix
    // and 1 otherwise.
    int ComputeScaleKind(float& uniformScale, float epsilon = kEpsilon) const;

    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    void SetPosition(const Vector3f& position) {
        m_Data[12] = position.x;
        m_Data[13] = position.y;
        m_Data[14] = position.z;
    }

    static const Matrix4x4f identity;
};

template <class TransferFunction>
void Matrix4x4f::Transfer(TransferFunction& transfer) {
    static const char* const names[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                          "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            transfer.Transfer(Get(row, column), names[row * 4 + column]);
        }
    }
}

// out = a x b; out must differ from a and b.
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// out = a x b for affine a and b; out's last row is (0, 0, 0, 1).
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
// out[i] = (base x a[i]) x b[i]
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, int count);
// Every element pair differs by less than epsilon.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon = kEpsilon);

inline Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b) {
    Matrix4x4f out;
    MultiplyMatrices4x4(&a, &b, &out);
    return out;
}

void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix4x4f* out);
