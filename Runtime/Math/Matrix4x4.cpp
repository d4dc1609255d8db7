/*
 * Builds, multiplies, inverts and applies 4x4 transforms that act on column vectors, with the
 * translation in column 3. Setters usually fill the rotation or axes first and the position last.
 * General inversion uses pivoted elimination on all sixteen elements, while the 3D variant relies
 * on a bottom row of 0, 0, 0, 1 and does less work. The free multiply functions write their output
 * while still reading their inputs, so output and inputs must be different matrices; the compound
 * assignment uses a temporary for that reason.
 */
#include "Runtime/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Math/Quaternion.h"

namespace {

Matrix4x4f MakeIdentity() {
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

}  // namespace

const Matrix4x4f Matrix4x4f::identity = MakeIdentity();

Matrix4x4f::Matrix4x4f(const float data[16]) {
    // The source must hold sixteen floats in the storage order of m_Data.
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& other) {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) Get(row, column) = other.Get(row, column);
        Get(3, column) = 0.0f;
        // The loop index serves as a row here, clearing the upper three elements of the last
        // column.
        Get(column, 3) = 0.0f;
    }
    Get(3, 3) = 1.0f;
}

Matrix4x4f& Matrix4x4f::Assign(const Matrix4x4f& other) {
    std::memcpy(m_Data, other.m_Data, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity() {
    // The diagonal of a four-by-four layout lies at indices 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i) m_Data[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero() {
    for (float& element : m_Data) element = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation) {
    SetIdentity();
    SetPosition(translation);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale) {
    SetIdentity();
    Get(0, 0) = scale.x;
    Get(1, 1) = scale.y;
    Get(2, 2) = scale.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetAxes(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    SetAxesColumns(a, b, c);
    // Only the upper 3x3 is transposed, which turns the axes into rows and leaves the identity
    // border as it was.
    for (int row = 0; row < 3; ++row) {
        for (int column = row + 1; column < 3; ++column) std::swap(Get(row, column), Get(column, row));
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetAxesColumns(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    return SetPositionAndAxes(Vector3f(0.0f, 0.0f, 0.0f), a, b, c);
}

Matrix4x4f& Matrix4x4f::SetPositionAndAxes(const Vector3f& position, const Vector3f& a, const Vector3f& b,
                                           const Vector3f& c) {
    SetIdentity();
    const Vector3f* columns[3] = {&a, &b, &c};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) Get(row, column) = (*columns[column])[row];
    }
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation) {
    QuaternionToMatrix(rotation, *this);
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale) {
    QuaternionToMatrix(rotation, *this);
    // Scaling the columns of the rotation applies the scale to a point before it is rotated, and
    // the position is not scaled. With no rotation, scale (2, 1, 1) and position (5, 0, 0), the
    // point (1, 0, 0) lands on (7, 0, 0).
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) Get(row, column) *= scale[column];
    }
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation) {
    // The conjugate is the inverse rotation only for a unit quaternion.
    QuaternionToMatrix(Conjugate(rotation), *this);
    // The inverse translation is the negated position turned by the inverse rotation, so the
    // rotation must already be in this matrix.
    SetPosition(MultiplyVector3(-position));
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale) {
    for (int column = 0; column < 3; ++column) {
        // The bottom row is included, so this matches multiplying by a scale matrix on the right
        // even for a projection; column 3 is unchanged.
        for (int row = 0; row < 4; ++row) Get(row, column) *= scale[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t) {
    for (int row = 0; row < 4; ++row) {
        // Multiplies by a translation on the right, so t is measured along the matrix's own axes:
        // after a scale by 2, t = (1, 0, 0) moves the origin by 2.
        Get(row, 3) += Get(row, 0) * t.x + Get(row, 1) * t.y + Get(row, 2) * t.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovY, float aspect, float zNear, float zFar) {
    // The angle is the full vertical field of view in degrees; 90 gives a cotangent of 1.
    float halfAngle = fovY * 0.5f / 360.0f * 2.0f * 3.1415927f;
    float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // The call above puts the cotangent in both diagonal entries, so the aspect correction has to
    // follow it. With a cotangent of 1 and an aspect of 2 this becomes 0.5.
    Get(0, 0) = cotangent / aspect;
    return *this;
}

// The view looks down negative z, and depth maps to -1 at zNear and 1 at zFar, which must differ.
// For 1 and 3 the depth entries are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 =
// 1.
Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar) {
    SetZero();
    float depth = zNear - zFar;
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zFar + zNear) / depth;
    Get(2, 3) = 2.0f * zNear * zFar / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

// Maps the box onto -1 to 1 on each axis without a perspective divide. With left 0 and right 10
// the x scale is 0.2 and the offset -1, so 0 goes to -1 and 10 to 1. Opposite bounds must differ.
Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar) {
    SetZero();
    Get(0, 0) = 2.0f / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(0, 3) = -(right + left) / (right - left);
    Get(1, 3) = -(top + bottom) / (top - bottom);
    Get(2, 3) = -(zFar + zNear) / (zFar - zNear);
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float bottom, float top, float zNear, float zFar) {
    SetZero();
    Get(0, 0) = 2.0f * zNear / (right - left);
    Get(1, 1) = 2.0f * zNear / (top - bottom);
    // These column 2 terms shift an off-centre window and are zero for symmetric bounds. With left
    // -1, right 3 and zNear 1, the point x = 3, z = -1 gives 1.5 - 0.5 = 1, the right edge.
    Get(0, 2) = (right + left) / (right - left);
    Get(1, 2) = (top + bottom) / (top - bottom);
    Get(2, 2) = -(zFar + zNear) / (zFar - zNear);
    Get(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other) {
    // The temporary also allows other to be this same matrix.
    Matrix4x4f product;
    MultiplyMatrices4x4(this, &other, &product);
    return Assign(product);
}

Matrix4x4f& Matrix4x4f::Transpose() {
    for (int row = 0; row < 4; ++row) {
        // Starting past the diagonal swaps each pair once; a full loop would swap everything back.
        for (int column = row + 1; column < 4; ++column) std::swap(Get(row, column), Get(column, row));
    }
    return *this;
}

// The output must be another matrix, since elements are written before their mirror elements have
// been read.
void Matrix4x4f::CopyTranspose(Matrix4x4f& out) const {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) out.Get(column, row) = Get(row, column);
    }
}

namespace {

// Subtracts the multiple of the pivot row that clears the target's pivot column.
void EliminateBelow(float* target, const float* pivotRow, int pivotColumn) {
    float factor = target[pivotColumn] / pivotRow[pivotColumn];
    // The pivot column itself keeps its old value, because no later step reads it again. Columns 4
    // to 7 carry the right-hand side along. The pivot must not be zero, which the caller checks
    // beforehand.
    for (int column = pivotColumn + 1; column < 8; ++column) target[column] -= factor * pivotRow[column];
}

void SwapIfLarger(float*& upper, float*& lower, int column) {
    // Only the row pointers trade places; no matrix elements move.
    if (std::fabs(lower[column]) > std::fabs(upper[column])) std::swap(upper, lower);
}

}  // namespace

// Gaussian elimination on the matrix with an identity appended, whose columns turn into the
// inverse. All input is copied into the work array before the output is touched, so out may be
// this matrix.
bool Matrix4x4f::InvertFull(Matrix4x4f& out) const {
    float augmented[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            augmented[row][column] = Get(row, column);
            augmented[row][column + 4] = (row == column) ? 1.0f : 0.0f;
        }
    }
    float* r0 = augmented[0];
    float* r1 = augmented[1];
    float* r2 = augmented[2];
    float* r3 = augmented[3];

    // Comparing from the bottom up brings the largest entry to the top as pivot, which limits
    // rounding error. Column values 1, 4, 2, 8 end up as 8, 1, 4, 2.
    SwapIfLarger(r2, r3, 0);
    SwapIfLarger(r1, r2, 0);
    SwapIfLarger(r0, r1, 0);
    // If even the largest candidate is zero the matrix is singular. The test is exact, so a nearly
    // singular matrix still goes through.
    if (r0[0] == 0.0f) {
        out.SetZero();
        return false;
    }
    EliminateBelow(r1, r0, 0);
    EliminateBelow(r2, r0, 0);
    EliminateBelow(r3, r0, 0);

    SwapIfLarger(r2, r3, 1);
    SwapIfLarger(r1, r2, 1);
    if (r1[1] == 0.0f) {
        out.SetZero();
        return false;
    }
    EliminateBelow(r2, r1, 1);
    EliminateBelow(r3, r1, 1);

    SwapIfLarger(r2, r3, 2);
    if (r2[2] == 0.0f) {
        out.SetZero();
        return false;
    }
    EliminateBelow(r3, r2, 2);

    if (r3[3] == 0.0f) {
        out.SetZero();
        return false;
    }

    // Back-substitution on the right-hand columns.
    for (int column = 4; column < 8; ++column) {
        // Rows are solved from the last upwards because each needs the results of those below it.
        // Only columns 4 to 7 change, so the coefficients stay valid for all four passes.
        r3[column] = r3[column] / r3[3];
        r2[column] = (r2[column] - r2[3] * r3[column]) / r2[2];
        r1[column] = (r1[column] - r1[2] * r2[column] - r1[3] * r3[column]) / r1[1];
        r0[column] = (r0[column] - r0[1] * r1[column] - r0[2] * r2[column] - r0[3] * r3[column]) / r0[0];
    }

    // Read through the pointers, since the swaps left the array itself in its initial row order.
    const float* rows[4] = {r0, r1, r2, r3};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) out.Get(row, column) = rows[row][column + 4];
    }
    return true;
}

bool Matrix4x4f::InvertGeneral3D(Matrix4x4f& out) const {
    // The copy lets out be this matrix.
    const Matrix4x4f in(*this);
    float terms[6] = {
        in.Get(0, 0) * in.Get(1, 1) * in.Get(2, 2),  in.Get(1, 0) * in.Get(2, 1) * in.Get(0, 2),
        in.Get(2, 0) * in.Get(0, 1) * in.Get(1, 2),  -in.Get(2, 0) * in.Get(1, 1) * in.Get(0, 2),
        -in.Get(1, 0) * in.Get(0, 1) * in.Get(2, 2), -in.Get(0, 0) * in.Get(2, 1) * in.Get(1, 2),
    };
    // Terms of like sign are summed first, so cancellation can happen only in the one final
    // addition.
    float positive = 0.0f;
    float negative = 0.0f;
    for (float term : terms) {
        if (term >= 0.0f) {
            positive += term;
        } else {
            negative += term;
        }
    }
    float determinant = positive + negative;
    double wideDeterminant = determinant;
    // Rejects determinants smaller in size than about 3.2e-13, and NaN through the negated
    // comparison. A uniform scale of 0.0001 has determinant 1e-12 and passes; 0.00001 gives 1e-15
    // and fails.
    if (!(wideDeterminant * wideDeterminant >= 1e-25)) {
        out.SetZero();
        return false;
    }

    float inverse = 1.0f / determinant;
    // Each element is a cofactor with row and column exchanged, divided by the determinant.
    out.Get(0, 0) = (in.Get(1, 1) * in.Get(2, 2) - in.Get(2, 1) * in.Get(1, 2)) * inverse;
    out.Get(1, 0) = -(in.Get(1, 0) * in.Get(2, 2) - in.Get(2, 0) * in.Get(1, 2)) * inverse;
    out.Get(2, 0) = (in.Get(1, 0) * in.Get(2, 1) - in.Get(2, 0) * in.Get(1, 1)) * inverse;
    out.Get(0, 1) = -(in.Get(0, 1) * in.Get(2, 2) - in.Get(2, 1) * in.Get(0, 2)) * inverse;
    out.Get(1, 1) = (in.Get(0, 0) * in.Get(2, 2) - in.Get(2, 0) * in.Get(0, 2)) * inverse;
    out.Get(2, 1) = -(in.Get(0, 0) * in.Get(2, 1) - in.Get(2, 0) * in.Get(0, 1)) * inverse;
    out.Get(0, 2) = (in.Get(0, 1) * in.Get(1, 2) - in.Get(1, 1) * in.Get(0, 2)) * inverse;
    out.Get(1, 2) = -(in.Get(0, 0) * in.Get(1, 2) - in.Get(1, 0) * in.Get(0, 2)) * inverse;
    out.Get(2, 2) = (in.Get(0, 0) * in.Get(1, 1) - in.Get(1, 0) * in.Get(0, 1)) * inverse;

    // Needs the finished 3x3 part of out. For a scale of 2 and a translation of (4, 0, 0), the
    // inverse translation is (-2, 0, 0).
    Vector3f translation = -out.MultiplyVector3(in.GetPosition());
    out.SetPosition(translation);
    out.Get(3, 0) = 0.0f;
    out.Get(3, 1) = 0.0f;
    out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
    return true;
}

bool Matrix4x4f::IsIdentity(float epsilon) const {
    for (int i = 0; i < 16; ++i) {
        float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        if (!(std::fabs(m_Data[i] - expected) < epsilon)) return false;
    }
    return true;
}

bool Matrix4x4f::TransformPointProjective(const Vector3f& v, Vector3f& out) const {
    float w = Get(3, 0) * v.x + Get(3, 1) * v.y + Get(3, 2) * v.z + Get(3, 3);
    // A w of nearly zero has no usable projection, and a NaN w is caught by the same negated test;
    // both give a zero point and false.
    if (!(std::fabs(w) > 1.0e-7f)) {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    float invW = 1.0f / w;
    out = MultiplyPoint3(v) * invW;
    return true;
}

namespace {

// Strides are in bytes, so vectors can sit inside larger vertex records. Copying through memcpy
// puts no alignment demand on either buffer, and the bytes between output vectors are left alone.
// Each point is read completely before its result is written, so transforming in place with equal
// strides works.
template <class Operation>
void TransformStrided(const Vector3f* in, int inStride, Vector3f* out, int outStride, int count, Operation operation) {
    const unsigned char* source = reinterpret_cast<const unsigned char*>(in);
    unsigned char* destination = reinterpret_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i) {
        Vector3f point;
        std::memcpy(&point, source + i * inStride, sizeof(point));
        Vector3f result = operation(point);
        std::memcpy(destination + i * outStride, &result, sizeof(result));
    }
}

}  // namespace

void Matrix4x4f::TransformPoints3x4(const Vector3f* in, Vector3f* out, int count) const {
    for (int i = 0; i < count; ++i) out[i] = MultiplyPoint3(in[i]);
}

void Matrix4x4f::TransformPoints3x4(const Vector3f* in, int inStride, Vector3f* out, int outStride, int count) const {
    TransformStrided(in, inStride, out, outStride, count, [this](const Vector3f& p) { return MultiplyPoint3(p); });
}

void Matrix4x4f::TransformPoints3x3(const Vector3f* in, Vector3f* out, int count) const {
    for (int i = 0; i < count; ++i) out[i] = MultiplyVector3(in[i]);
}

void Matrix4x4f::TransformPoints3x3(const Vector3f* in, int inStride, Vector3f* out, int outStride, int count) const {
    TransformStrided(in, inStride, out, outStride, count, [this](const Vector3f& p) { return MultiplyVector3(p); });
}

// Classifies by axis length alone, so a mirrored scale of (-2, 2, 2) counts as uniform with value
// 2. The reported scale stays 1 unless the result is uniform.
int Matrix4x4f::ComputeScaleKind(float& uniformScale, float epsilon) const {
    float lengths[3] = {Magnitude(GetAxisX()), Magnitude(GetAxisY()), Magnitude(GetAxisZ())};
    float minimum = std::min(lengths[0], std::min(lengths[1], lengths[2]));
    float maximum = std::max(lengths[0], std::max(lengths[1], lengths[2]));
    uniformScale = 1.0f;
    double wideEpsilon = epsilon;
    if (minimum >= 1.0 - wideEpsilon && maximum <= 1.0 + wideEpsilon) return kNoScaleTransform;
    // The tolerance here is relative to the smallest axis. A zero-length axis skips the division
    // and falls through to non-uniform.
    if (minimum != 0.0f && maximum / minimum < 1.0f + epsilon) {
        uniformScale = minimum;
        return kUniformScaleTransform;
    }
    return kNonUniformScaleTransform;
}

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out->Get(row, column) = a->Get(row, 0) * b->Get(0, column) + a->Get(row, 1) * b->Get(1, column) +
                                    a->Get(row, 2) * b->Get(2, column) + a->Get(row, 3) * b->Get(3, column);
        }
    }
}

// Treats the bottom row of both inputs as 0, 0, 0, 1 without reading it, so it suits affine
// transforms but not projections.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) +
                        a.Get(row, 2) * b.Get(2, column);
            // Only the last column picks up the translation of a, because the implied bottom
            // element of b is 1 there and 0 elsewhere.
            out.Get(row, column) = column == 3 ? sum + a.Get(row, 3) : sum;
        }
    }
    out.Get(3, 0) = 0.0f;
    out.Get(3, 1) = 0.0f;
    out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count) {
    for (int i = 0; i < count; ++i) MultiplyMatrices4x4(&a[i], &b[i], &out[i]);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, int count) {
    for (int i = 0; i < count; ++i) {
        // Computes base * a[i] * b[i], so b acts on a point first. The temporary lets out share
        // storage with a, but not with b or base.
        Matrix4x4f baseTimesA;
        MultiplyMatrices4x4(base, &a[i], &baseTimesA);
        MultiplyMatrices4x4(&baseTimesA, &b[i], &out[i]);
    }
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon) {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute per element. NaN fails, and so do two equal infinities, whose
        // difference is NaN.
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < epsilon)) return false;
    }
    return true;
}

void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix4x4f* out) {
    // The 3x3 overload does the work, and widening its result leaves the translation at zero.
    Matrix3x3f rotation;
    FromToRotation(from, to, &rotation);
    *out = Matrix4x4f(rotation);
}
