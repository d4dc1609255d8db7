/*
 * Tests 3x3 and 4x4 matrices: storage, inversion, projection, products, builders and point
 * transforms. Elements are stored column by column and vectors are multiplied on the right, so in
 * a * b the matrix b acts first. Many checks compare two routes to one result, such as the affine
 * against the full inverse, or a builder against the product of its parts. Random inputs come from
 * generators with set seeds, and tolerances are widened where rounding grows. Failed inversions
 * must return false and leave zeros.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Math/Tests/TransferRecorder.h"

namespace {

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Every element is random, the bottom row included, so the result is in general not affine and
// only the full inverse suits it.
Matrix4x4f RandomMatrix(Random& random) {
    Matrix4x4f m;
    for (float& element : m.m_Data) element = random.Range(-2.0f, 2.0f);
    return m;
}

// Scales of at least 0.2 keep the determinant at 0.008 or more, so callers can assert that
// inversion succeeds.
Matrix4x4f RandomAffine(Random& random) {
    Quaternionf rotation = AxisAngleToQuaternion(RandomUnitVector(random), random.Range(-3.0f, 3.0f));
    Vector3f scale(random.Range(0.2f, 3.0f), random.Range(0.2f, 3.0f), random.Range(0.2f, 3.0f));
    Vector3f position(random.Range(-10, 10), random.Range(-10, 10), random.Range(-10, 10));
    Matrix4x4f m;
    m.SetTRS(position, rotation, scale);
    return m;
}

TEST(MatrixTest, ElementLayoutIsColumnMajor) {
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    EXPECT_EQ(1.0f, m[12]);
    EXPECT_EQ(2.0f, m[13]);
    EXPECT_EQ(3.0f, m[14]);
    // The index is column * 4 + row, so row 1 of column 3 is element 13, the y translation. The
    // 3x3 form uses a factor of 3.
    EXPECT_EQ(&m.m_Data[4 * 3 + 1], &m.Get(1, 3));
    Matrix3x3f n;
    EXPECT_EQ(&n.m_Data[3 * 2 + 1], &n.Get(1, 2));
    EXPECT_TRUE(Matrix4x4f::identity.IsIdentity());
}

TEST(MatrixTest, SerializesRowByRow) {
    Matrix4x4f m;
    // The elements get distinct values, so reading one stored field back as 42 cannot match what
    // was there before.
    for (int i = 0; i < 16; ++i) m.m_Data[i] = static_cast<float>(i);
    TransferRecorder recorder;
    m.Transfer(recorder);
    ASSERT_EQ(16u, recorder.lines.size());
    EXPECT_EQ("e00 float 0", recorder.lines[0]);
    EXPECT_EQ("e01 float 0", recorder.lines[1]);
    EXPECT_EQ("e10 float 0", recorder.lines[4]);
    EXPECT_EQ("e33 float 0", recorder.lines[15]);
    EXPECT_STREQ("Matrix4x4f", Matrix4x4f::GetTypeString());

    // "e01" is row 0, column 1: memory index 4.
    TransferRecorder reader;
    reader.storedValues["e01"] = 42.0;
    m.Transfer(reader);
    EXPECT_EQ(42.0f, m.m_Data[4]);
}

TEST(MatrixTest, InvertFullEdgeCases) {
    // A new matrix is the identity, which the singular case below relies on: clearing one diagonal
    // element empties a whole column.
    Matrix4x4f inverse;
    EXPECT_TRUE(Matrix4x4f::identity.InvertFull(inverse));
    EXPECT_TRUE(inverse.IsIdentity());

    Matrix4x4f singular;
    singular.Get(1, 1) = 0.0f;  // column 1 is zero
    // Starting from the identity makes the zeros checked afterwards proof that the failed call
    // wrote them.
    inverse.SetIdentity();
    EXPECT_FALSE(singular.InvertFull(inverse));
    for (float element : inverse.m_Data) EXPECT_EQ(0.0f, element);

    // Swapping x and y puts a 0 in element (0, 0): the rows are exchanged.
    Matrix4x4f swapXY;
    // Exchanging two axes twice restores them, so this matrix is its own inverse.
    swapXY.SetAxesColumns(Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1));
    ASSERT_TRUE(swapXY.InvertFull(inverse));
    EXPECT_TRUE(CompareApproximately(swapXY, inverse));

    // In place.
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.7f), Vector3f(2, 2, 2));
    Matrix4x4f original = m;
    // Source and destination are the same object, so the inversion must not read elements it has
    // already overwritten.
    ASSERT_TRUE(m.InvertFull(m));
    EXPECT_TRUE((original * m).IsIdentity(1e-5f));
}

TEST(MatrixTest, AMatrixTimesItsFullInverseIsTheIdentity) {
    Random random(21);
    int inverted = 0;
    for (int i = 0; i < 500; ++i) {
        Matrix4x4f m = RandomMatrix(random);
        Matrix4x4f inverse;
        // A random matrix may be close to singular, so failures are skipped here. The count after
        // the loop keeps the test from passing by skipping nearly everything.
        if (!m.InvertFull(inverse)) continue;
        ++inverted;
        // Scale the tolerance by the condition of the matrix.
        float size = 0.0f, inverseSize = 0.0f;
        for (int k = 0; k < 16; ++k) {
            size = std::max(size, std::fabs(m[k]));
            inverseSize = std::max(inverseSize, std::fabs(inverse[k]));
        }
        // With a largest element of 2 and a largest inverse element of 10, the tolerance is 1e-6 *
        // 16 * 20 = 3.2e-4. A fixed limit would fail for badly conditioned matrices or be too
        // loose for good ones.
        float tolerance = 1e-6f * 16.0f * size * inverseSize;
        EXPECT_TRUE(CompareApproximately(m * inverse, Matrix4x4f::identity, tolerance)) << i;
        EXPECT_TRUE(CompareApproximately(inverse * m, Matrix4x4f::identity, tolerance)) << i;
    }
    EXPECT_GT(inverted, 490);
}

TEST(MatrixTest, InvertGeneral3D) {
    Random random(22);
    for (int i = 0; i < 100; ++i) {
        Matrix4x4f m = RandomAffine(random);
        Matrix4x4f general, full;
        ASSERT_TRUE(m.InvertGeneral3D(general));
        ASSERT_TRUE(m.InvertFull(full));
        // The affine route must agree with the general elimination, which serves as the reference.
        EXPECT_TRUE(CompareApproximately(general, full, 1e-4f)) << i;
        EXPECT_TRUE((m * general).IsIdentity(1e-4f)) << i;
    }

    // det^2 = 1e-30: too small for the affine inverse, fine for the full one.
    Matrix4x4f tiny;
    tiny.SetScale(Vector3f(0.00001f, 0.00001f, 0.00001f));
    Matrix4x4f inverse;
    inverse.SetIdentity();
    EXPECT_FALSE(tiny.InvertGeneral3D(inverse));
    for (float element : inverse.m_Data) EXPECT_EQ(0.0f, element);
    ASSERT_TRUE(tiny.InvertFull(inverse));
    // The inverse scale is 1 / 0.00001 = 100000; a tolerance of 1 is a relative error of 1e-5 at
    // that size.
    EXPECT_NEAR(100000.0f, inverse.Get(0, 0), 1.0f);
}

TEST(MatrixTest, Matrix3x3Inverses) {
    Matrix3x3f m(2, 0, 0, 0, 4, 0, 1, 0, 1);
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    EXPECT_TRUE((m * inverse).IsIdentity());
    // The off-diagonal 1 does not contribute: the determinant is 2 * 4 * 1 = 8.
    EXPECT_FLOAT_EQ(8.0f, m.GetDeterminant());

    Matrix3x3f normal = m;
    ASSERT_TRUE(normal.InvertTranspose());
    // The inverse transpose must equal the plain inverse once that is transposed, which happens in
    // place here.
    inverse.Transpose();
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(inverse[i], normal[i]);

    // The second triple is twice the first, so the determinant is 0. The call works in place, so
    // failure clears the matrix itself.
    Matrix3x3f singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
    EXPECT_FALSE(singular.InvertTranspose());
    for (float element : singular.m_Data) EXPECT_EQ(0.0f, element);
}

TEST(MatrixTest, Projections) {
    Matrix4x4f m;
    // The angle is the full vertical field of view: the cotangent of 30 degrees is 1.7320508. With
    // near 1 and far 3 the depth terms are -(3 + 1) / 2 = -2 and -2 * 3 * 1 / 2 = -3. The -1 in
    // the last row makes w equal to -z.
    m.SetPerspective(60.0f, 1.0f, 1.0f, 3.0f);
    EXPECT_NEAR(1.7320508f, m.Get(0, 0), 1e-6f);
    EXPECT_NEAR(1.7320508f, m.Get(1, 1), 1e-6f);
    EXPECT_EQ(-2.0f, m.Get(2, 2));
    EXPECT_EQ(-3.0f, m.Get(2, 3));
    EXPECT_EQ(-1.0f, m.Get(3, 2));
    EXPECT_EQ(0.0f, m.Get(3, 3));

    // The cotangent of 45 degrees is 1, and the aspect ratio 2 halves the x scale only.
    m.SetPerspective(90.0f, 2.0f, 1.0f, 3.0f);
    EXPECT_NEAR(0.5f, m.Get(0, 0), 1e-6f);

    m.SetOrtho(0.0f, 4.0f, 0.0f, 2.0f, 1.0f, 5.0f);
    Vector3f clip;
    // The view looks down negative z: the far plane 5 is at z -5 and maps to 1, the near plane at
    // z -1 maps to -1.
    ASSERT_TRUE(m.TransformPointProjective(Vector3f(4.0f, 2.0f, -5.0f), clip));
    ExpectNear(Vector3f(1, 1, 1), clip);
    ASSERT_TRUE(m.TransformPointProjective(Vector3f(0.0f, 0.0f, -1.0f), clip));
    ExpectNear(Vector3f(-1, -1, -1), clip);

    // A symmetric frustum is the perspective with cotangent near / half-height.
    Matrix4x4f frustum, perspective;
    frustum.SetFrustum(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 3.0f);
    perspective.SetPerspectiveCotan(1.0f, 1.0f, 3.0f);
    EXPECT_TRUE(CompareApproximately(perspective, frustum));
}

TEST(MatrixTest, TransformPointProjectiveAtInfinity) {
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.0f, 1.0f, 3.0f);
    Vector3f out(5, 5, 5);
    // At z 0 this projection gives w = 0, so there is no finite result. The call returns false and
    // clears the output, which starts at 5 to make that visible.
    EXPECT_FALSE(m.TransformPointProjective(Vector3f(1, 1, 0), out));
    EXPECT_EQ(Vector3f(0, 0, 0), out);
}

TEST(MatrixTest, ComputeScaleKind) {
    Matrix4x4f rotation;
    rotation.SetTR(Vector3f(5, 0, 0), AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 1)), 1.0f));
    Matrix4x4f uniform, nonUniform, flat;
    uniform.SetScale(Vector3f(2, 2, 2));
    nonUniform.SetScale(Vector3f(1, 2, 1));
    flat.SetScale(Vector3f(0, 1, 1));

    // The translation of the rotation case must not affect its kind. Only a uniform scale is
    // reported as a factor; the non-uniform cases, even the one with a zero axis, report 1.
    const struct {
        const Matrix4x4f* matrix;
        int kind;
        float scale;
    } cases[] = {{&rotation, kNoScaleTransform, 1.0f},
                 {&uniform, kUniformScaleTransform, 2.0f},
                 {&nonUniform, kNonUniformScaleTransform, 1.0f},
                 {&flat, kNonUniformScaleTransform, 1.0f}};
    for (const auto& c : cases) {
        // A start value that no case expects shows that the output is written for every kind.
        float scale = -1.0f;
        EXPECT_EQ(c.kind, c.matrix->ComputeScaleKind(scale, 0.00001f));
        EXPECT_FLOAT_EQ(c.scale, scale);
    }
}

TEST(MatrixTest, IsIdentityIsStrict) {
    Matrix4x4f m;
    m.Get(2, 1) = 0.0000099f;
    EXPECT_TRUE(m.IsIdentity(0.00001f));
    // A deviation equal to the tolerance already fails; the difference must be strictly smaller.
    // The corner element is held to the same limit.
    m.Get(2, 1) = 0.00001f;
    EXPECT_FALSE(m.IsIdentity(0.00001f));
    m.SetIdentity();
    m.Get(3, 3) = 1.00002f;
    EXPECT_FALSE(m.IsIdentity(0.00001f));
}

TEST(MatrixTest, ProductsAgree) {
    Random random(23);
    for (int i = 0; i < 50; ++i) {
        Matrix4x4f a = RandomAffine(random), b = RandomAffine(random);
        Matrix4x4f full, affine;
        MultiplyMatrices4x4(&a, &b, &full);
        // Both inputs have the bottom row 0, 0, 0, 1, which lets the affine product match the full
        // one.
        MultiplyMatrices3x4(a, b, affine);
        EXPECT_TRUE(CompareApproximately(full, affine, 1e-4f));

        Matrix4x4f product = a;
        product *= b;
        // Exact equality is required, so the operator must compute the same values as the free
        // function.
        for (int k = 0; k < 16; ++k) EXPECT_EQ(full[k], product[k]);

        Vector3f p(random.Range(-5, 5), random.Range(-5, 5), random.Range(-5, 5));
        // Applying b and then a to the point matches the product a * b.
        ExpectNear(a.MultiplyPoint3(b.MultiplyPoint3(p)), full.MultiplyPoint3(p), 1e-3f);
    }

    Matrix4x4f base = RandomAffine(random);
    Matrix4x4f as[3] = {RandomAffine(random), RandomAffine(random), RandomAffine(random)};
    Matrix4x4f bs[3] = {RandomAffine(random), RandomAffine(random), RandomAffine(random)};
    Matrix4x4f pairs[3], withBase[3];
    MultiplyMatrixArray4x4(as, bs, pairs, 3);
    // The base goes on the left, so every result is base * as[i] * bs[i].
    MultiplyMatrixArrayWithBase4x4(&base, as, bs, withBase, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(CompareApproximately(as[i] * bs[i], pairs[i], 1e-6f));
        EXPECT_TRUE(CompareApproximately((base * as[i]) * bs[i], withBase[i], 1e-6f));
    }
}

TEST(MatrixTest, BuildersMatchTheirProducts) {
    Vector3f position(1, -2, 3), scale(2, 3, 0.5f);
    Quaternionf rotation = AxisAngleToQuaternion(Normalize(Vector3f(1, 2, -1)), 0.8f);
    Matrix4x4f t, r, s, trs;
    t.SetTranslate(position);
    r.SetTR(Vector3f(0, 0, 0), rotation);
    s.SetScale(scale);
    trs.SetTRS(position, rotation, scale);
    // Read from the right, a point is scaled, then rotated, then moved. Another order would scale
    // the translation or skew the axes.
    EXPECT_TRUE(CompareApproximately(t * r * s, trs, 1e-5f));

    Matrix4x4f scaled = t * r;
    // Scale multiplies on the right, so it acts before the existing rotation and translation.
    // Translate below works the same way and moves along the rotated axes.
    scaled.Scale(scale);
    EXPECT_TRUE(CompareApproximately(trs, scaled, 1e-5f));

    Matrix4x4f translated = r;
    translated.Translate(position);
    EXPECT_TRUE(CompareApproximately(r * t, translated, 1e-5f));

    Matrix4x4f tr, inverse;
    tr.SetTR(position, rotation);
    inverse.SetTRInverse(position, rotation);
    EXPECT_TRUE((tr * inverse).IsIdentity(1e-5f));

    Matrix4x4f axes, columns;
    axes.SetAxes(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    columns.SetAxesColumns(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    // SetAxes writes the vectors as rows and SetAxesColumns as columns, so the y of the first
    // vector, 2, sits at (0, 1) in one and (1, 0) in the other.
    EXPECT_EQ(2.0f, axes.Get(0, 1));
    EXPECT_EQ(2.0f, columns.Get(1, 0));
    Matrix4x4f transposed;
    columns.CopyTranspose(transposed);
    EXPECT_TRUE(CompareApproximately(axes, transposed, 1e-7f));
    Matrix4x4f positioned;
    positioned.SetPositionAndAxes(position, Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    EXPECT_TRUE(CompareApproximately(t, positioned, 1e-7f));

    Matrix3x3f fromFull(trs);
    // The 3x3 form has no room for the translation, so the way back yields position zero and a
    // corner element of 1.
    Matrix4x4f back(fromFull);
    EXPECT_EQ(Vector3f(0, 0, 0), back.GetPosition());
    EXPECT_EQ(trs.GetAxisY(), back.GetAxisY());
    EXPECT_EQ(1.0f, back.Get(3, 3));
}

TEST(MatrixTest, PointAndVectorTransforms) {
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f(0, 0, 1), kHalfPI), Vector3f(2, 2, 2));
    // The point (1, 0, 0) is scaled to (2, 0, 0), turned a quarter about z to (0, 2, 0) and moved
    // to (1, 4, 3). MultiplyVector3 omits the move and stops at (0, 2, 0).
    ExpectNear(Vector3f(1, 4, 3), m.MultiplyPoint3(Vector3f(1, 0, 0)));
    ExpectNear(Vector3f(0, 2, 0), m.MultiplyVector3(Vector3f(1, 0, 0)));

    // The extra float makes the stride larger than a vector, so the transforms must step by the
    // given byte size and not by their own element.
    struct Vertex {
        Vector3f position;
        float padding;
    };
    Vertex in[2] = {{Vector3f(1, 0, 0), 7.0f}, {Vector3f(0, 1, 0), 8.0f}};
    Vertex out[2] = {{Vector3f(), -1.0f}, {Vector3f(), -2.0f}};
    m.TransformPoints3x4(&in[0].position, sizeof(Vertex), &out[0].position, sizeof(Vertex), 2);
    ExpectNear(Vector3f(1, 4, 3), out[0].position);
    ExpectNear(Vector3f(-1, 2, 3), out[1].position);
    // The padding keeps its value, so only the three position floats of an output element are
    // written.
    EXPECT_EQ(-2.0f, out[1].padding);
    m.TransformPoints3x3(&in[0].position, sizeof(Vertex), &out[0].position, sizeof(Vertex), 2);
    // The second input (0, 1, 0) becomes (0, 2, 0) and then (-2, 0, 0); the 3x3 form adds no
    // translation.
    ExpectNear(Vector3f(-2, 0, 0), out[1].position);

    Vector3f points[2] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    Vector3f results[2];
    // Without strides the arrays are taken as tightly packed vectors.
    m.TransformPoints3x4(points, results, 2);
    ExpectNear(Vector3f(-1, 2, 3), results[1]);
    m.TransformPoints3x3(points, results, 2);
    ExpectNear(Vector3f(0, 2, 0), results[0]);
}

TEST(MatrixTest, Matrix3x3Builders) {
    Matrix3x3f basis, rows;
    basis.SetBasis(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    rows.SetBasisTransposed(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(Vector3f(4, 5, 6), basis.GetColumn(1));
    // SetBasisTransposed stores the vectors as rows, so column 1 gathers their y parts: 2, 5 and
    // 8.
    EXPECT_EQ(Vector3f(2, 5, 8), rows.GetColumn(1));

    Matrix3x3f scaled = basis;
    // Each column is multiplied by its own factor, so column 1 grows tenfold. That equals
    // multiplying by the diagonal matrix on the right, and these small whole numbers allow an
    // exact comparison.
    scaled.Scale(Vector3f(1, 10, 100));
    EXPECT_EQ(Vector3f(40, 50, 60), scaled.GetColumn(1));
    Matrix3x3f diagonal;
    diagonal.SetScale(Vector3f(1, 10, 100));
    Matrix3x3f product = basis;
    product *= diagonal;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(scaled[i], product[i]);
    product *= 0.5f;
    EXPECT_EQ(Vector3f(20, 25, 30), product.GetColumn(1));
}

}  // namespace
