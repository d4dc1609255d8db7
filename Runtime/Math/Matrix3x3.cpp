/*
 * Implements 3x3 matrix arithmetic, inversion, and the building of rotations from axes, directions
 * and Euler angles. Elements are mostly reached by row and column, which hides the column-major
 * storage. Inversion is delegated to the 4x4 elimination through an embedded copy. The two Euler
 * conversions depend on the same angle order and element positions, so a change to one must be
 * matched in the other.
 */
#include "Runtime/Math/Matrix3x3.h"

#include <cmath>
#include <utility>

#include "Runtime/Math/Matrix4x4.h"

const Matrix3x3f Matrix3x3f::identity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
const Matrix3x3f Matrix3x3f::zero(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

Matrix3x3f::Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                       float m22) {
    Get(0, 0) = m00; Get(0, 1) = m01; Get(0, 2) = m02;
    Get(1, 0) = m10; Get(1, 1) = m11; Get(1, 2) = m12;
    Get(2, 0) = m20; Get(2, 1) = m21; Get(2, 2) = m22;
}

Matrix3x3f::Matrix3x3f(const Matrix4x4f& other) {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) Get(row, column) = other.Get(row, column);
    }
}

Matrix3x3f& Matrix3x3f::SetIdentity() {
    // In a three-row column layout the diagonal sits at indices 0, 4 and 8.
    for (int i = 0; i < 9; ++i) m_Data[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero() {
    for (float& element : m_Data) element = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasis(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    const Vector3f* columns[3] = {&a, &b, &c};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) Get(row, column) = (*columns[column])[row];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    // The vectors are placed as columns first; the transpose then turns them into rows.
    SetBasis(a, b, c);
    return Transpose();
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale) {
    SetZero();
    Get(0, 0) = scale.x;
    Get(1, 1) = scale.y;
    Get(2, 2) = scale.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::Scale(const Vector3f& scale) {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) Get(row, column) *= scale[column];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(float scale) {
    for (float& element : m_Data) element *= scale;
    return *this;
}

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b) {
    // The result is built apart from the operands, which lets the compound assignment multiply a
    // matrix by itself.
    Matrix3x3f out;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            out.Get(row, column) =
                a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
        }
    }
    return out;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other) {
    *this = *this * other;
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix4x4f& other) {
    *this = *this * Matrix3x3f(other);
    return *this;
}

float Matrix3x3f::GetDeterminant() const {
    return Get(0, 0) * (Get(1, 1) * Get(2, 2) - Get(1, 2) * Get(2, 1)) -
           Get(0, 1) * (Get(1, 0) * Get(2, 2) - Get(1, 2) * Get(2, 0)) +
           Get(0, 2) * (Get(1, 0) * Get(2, 1) - Get(1, 1) * Get(2, 0));
}

Matrix3x3f& Matrix3x3f::Transpose() {
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert() {
    // The embedding adds an identity fourth row and column, so the upper-left block of the 4x4
    // inverse is the 3x3 inverse. The elimination copies its input before writing, which is why
    // source and output can be the same matrix.
    Matrix4x4f embedded(*this);
    bool inverted = embedded.InvertFull(embedded);
    *this = Matrix3x3f(embedded);
    return inverted;
}

bool Matrix3x3f::InvertTranspose() {
    bool inverted = Invert();
    Transpose();
    return inverted;
}

bool Matrix3x3f::IsIdentity(float epsilon) const {
    for (int i = 0; i < 9; ++i) {
        float expected = (i % 4 == 0) ? 1.0f : 0.0f;
        // The negated comparison makes a NaN element fail the test.
        if (!(std::fabs(m_Data[i] - expected) < epsilon)) return false;
    }
    return true;
}

void Matrix3x3f::EulerToMatrix(const Vector3f& angles) {
    ::EulerToMatrix(angles, *this);
}

bool Matrix3x3f::MatrixToEuler(Vector3f& angles) const {
    return ::MatrixToEuler(*this, angles);
}

// Axis-angle formula; the axis is used as given, so any length other than 1 yields something that
// is not a rotation. A quarter turn about z has s = 1, c = 0, t = 1, giving -1 at (0, 1) and 1 at
// (1, 0), which takes x onto y.
void AxisAngleToMatrix(const Vector3f& axis, float angle, Matrix3x3f* out) {
    float s = std::sin(angle);
    float c = std::cos(angle);
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    Matrix3x3f& m = *out;
    m.Get(0, 0) = c + t * x * x;
    m.Get(0, 1) = t * x * y - z * s;
    m.Get(0, 2) = t * x * z + y * s;
    m.Get(1, 0) = t * x * y + z * s;
    m.Get(1, 1) = c + t * y * y;
    m.Get(1, 2) = t * y * z - x * s;
    m.Get(2, 0) = t * x * z - y * s;
    m.Get(2, 1) = t * y * z + x * s;
    m.Get(2, 2) = c + t * z * z;
}

void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f* out) {
    Matrix3x3f& m = *out;
    Vector3f v = Cross(from, to);
    // This is the cosine of the angle only because both vectors have unit length.
    float e = Dot(from, to);
    // Nearly parallel vectors leave v close to zero, and the division by its squared length
    // further down would break, so they count as no rotation.
    if (static_cast<double>(e) > 0.999999) {
        m.SetIdentity();
        return;
    }
    if (static_cast<double>(e) < -0.999999) {
        // Opposite vectors: a half turn about any axis perpendicular to from.
        Vector3f left(0.0f, from.z, -from.y);
        // For from = (1, 0, 0) the first candidate is zero, and this one gives (0, 0, 1).
        if (static_cast<double>(Dot(left, left)) < 0.000001) left = Vector3f(-from.z, 0.0f, from.x);
        left = Normalize(left);
        Vector3f up = Cross(left, from);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // In the frame of from, up and left this negates from and left and keeps up, which
                // is a half turn about up.
                m.Get(row, column) = -from[row] * from[column] + up[row] * up[column] - left[row] * left[column];
            }
        }
        return;
    }
    // For unit vectors the squared length of v is 1 - e * e, so h equals 1 / (1 + e); at a right
    // angle e is 0 and h is 1.
    float h = (1.0f - e) / Dot(v, v);
    m.Get(0, 0) = e + h * v.x * v.x;
    m.Get(0, 1) = h * v.x * v.y - v.z;
    m.Get(0, 2) = h * v.x * v.z + v.y;
    m.Get(1, 0) = h * v.x * v.y + v.z;
    m.Get(1, 1) = e + h * v.y * v.y;
    m.Get(1, 2) = h * v.y * v.z - v.x;
    m.Get(2, 0) = h * v.x * v.z - v.y;
    m.Get(2, 1) = h * v.y * v.z + v.x;
    m.Get(2, 2) = e + h * v.z * v.z;
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f* out) {
    Vector3f z = forward;
    float length = Magnitude(z);
    if (length < 0.00001f) return false;
    z /= length;

    // Up only has to be non-parallel to forward; it need not be unit length or perpendicular,
    // since y is recomputed from z and x.
    Vector3f x = Cross(up, z);
    length = Magnitude(x);
    if (length < 0.00001f) return false;
    x /= length;

    Vector3f y = Cross(z, x);
    // NaN input passes the length checks above but is rejected here, before the output is written.
    if (!(std::fabs(SqrMagnitude(y) - 1.0f) < 0.000001f)) return false;

    out->SetBasis(x, y, z);
    return true;
}

void EulerToMatrix(const Vector3f& angles, Matrix3x3f& out) {
    float cx = std::cos(angles.x), sx = std::sin(angles.x);
    float cy = std::cos(angles.y), sy = std::sin(angles.y);
    float cz = std::cos(angles.z), sz = std::sin(angles.z);
    // Ry * Rx * Rz written out.
    out.Get(0, 0) = cy * cz + sx * sy * sz;
    out.Get(0, 1) = cz * sx * sy - cy * sz;
    out.Get(0, 2) = cx * sy;
    out.Get(1, 0) = cx * sz;
    out.Get(1, 1) = cx * cz;
    out.Get(1, 2) = -sx;
    out.Get(2, 0) = -cz * sy + cy * sx * sz;
    out.Get(2, 1) = cy * cz * sx + sy * sz;
    out.Get(2, 2) = cx * cy;
}

bool MatrixToEuler(const Matrix3x3f& matrix, Vector3f& angles) {
    float m12 = matrix.Get(1, 2);
    // Here asin yields an angle with positive cosine, so that common factor cancels in both atan2
    // calls and y and z come out separately.
    if (m12 < 0.999f && m12 > -0.999f) {
        angles.x = std::asin(-m12);
        angles.y = std::atan2(matrix.Get(0, 2), matrix.Get(2, 2));
        angles.z = std::atan2(matrix.Get(1, 0), matrix.Get(1, 1));
        angles = WrapEulerAngles(angles);
        return true;
    }
    // At x = 90 degrees the first row holds only the cosine and sine of y - z, so the whole
    // difference goes into y: y = 50 and z = 20 come back as y = 30 and z = 0. At -90 degrees the
    // sum y + z is recovered instead, with the sine negated.
    if (m12 <= -0.999f) {
        angles.x = kHalfPI;
        angles.y = std::atan2(matrix.Get(0, 1), matrix.Get(0, 0));
    } else {
        angles.x = -kHalfPI;
        angles.y = std::atan2(-matrix.Get(0, 1), matrix.Get(0, 0));
    }
    angles.z = 0.0f;
    angles = WrapEulerAngles(angles);
    return false;
}

Vector3f WrapEulerAngles(const Vector3f& angles) {
    Vector3f wrapped = angles;
    for (int i = 0; i < 3; ++i) {
        // The small tolerance keeps rounding noise just below zero from jumping to nearly a full
        // turn. An angle of -pi/2 becomes 3pi/2. One step is enough for the asin and atan2 results
        // passed in above.
        if (wrapped[i] < -0.0001f) {
            wrapped[i] += kTwoPI;
        } else if (wrapped[i] > 6.2830853f) {
            wrapped[i] -= kTwoPI;
        }
    }
    return wrapped;
}
