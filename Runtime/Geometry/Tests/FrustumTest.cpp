/*
 * Checks the frustum helpers in stages: corners from an inverted projection, slices between near
 * and far, determinants and enclosing spheres, and last the clipping of a frustum to a box. The
 * clip tests build their input through the same corner helper, so a wrong corner order shows up
 * there too. Corners 0 to 3 are the near face and 4 to 7 the far face in matching order, and the
 * camera looks down -z.
 */
#include "Runtime/Geometry/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Random.h"

namespace {

void ExpectNearFrustumVector(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Goes from the projection to its inverse, which maps clip space corners back to view space.
// ASSERT_TRUE needs a function returning void, so the corners come back through the array.
void CornersOf(const Matrix4x4f& projection, Vector3f corners[8]) {
    Matrix4x4f inverse;
    ASSERT_TRUE(projection.InvertFull(inverse));
    GetFrustumCorners(inverse, corners);
}

TEST(FrustumTest, CornersOfAPerspectiveFrustum) {
    Matrix4x4f projection;
    // With a 90 degree vertical angle the half height equals the depth, and the aspect of 2
    // doubles it for the width: 2 by 1 at depth 1, and 20 by 10 at depth 10.
    projection.SetPerspective(90.0f, 2.0f, 1.0f, 10.0f);
    Vector3f corners[8];
    CornersOf(projection, corners);
    ExpectNearFrustumVector(Vector3f(-2, -1, -1), corners[0]);
    ExpectNearFrustumVector(Vector3f(2, -1, -1), corners[1]);
    ExpectNearFrustumVector(Vector3f(2, 1, -1), corners[2]);
    ExpectNearFrustumVector(Vector3f(-2, 1, -1), corners[3]);
    // The far corners are ten times larger, and so is the tolerance allowed for them.
    ExpectNearFrustumVector(Vector3f(-20, -10, -10), corners[4], 1e-3f);
    ExpectNearFrustumVector(Vector3f(-20, 10, -10), corners[7], 1e-3f);

    // A matrix that sends everything to w = 0 gives the origin.
    Matrix4x4f flat;
    flat.SetZero();
    GetFrustumCorners(flat, corners);
    for (const Vector3f& corner : corners) EXPECT_EQ(Vector3f(0, 0, 0), corner);
}

// The two fractions run along the edges from near to far. With those edges going from z = 0 to z =
// 10, 0.2 and 0.5 give z = 2 and z = 5, while x shows that each corner keeps its index.
TEST(FrustumTest, Slice) {
    Vector3f corners[8];
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vector3f(static_cast<float>(i), 0, 0);
        corners[i + 4] = Vector3f(static_cast<float>(i), 0, 10);
    }
    Vector3f slice[8];
    GetFrustumSlice(corners, 0.2f, 0.5f, slice);
    for (int i = 0; i < 4; ++i) {
        ExpectNearFrustumVector(Vector3f(static_cast<float>(i), 0, 2), slice[i]);
        ExpectNearFrustumVector(Vector3f(static_cast<float>(i), 0, 5), slice[i + 4]);
    }
}

TEST(FrustumTest, Determinant4x4) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(1.0, Determinant4x4(identity));
    // Swapping two columns of the identity flips the sign, which catches a cofactor with the wrong
    // sign.
    const float swapped[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(-1.0, Determinant4x4(swapped));
    // Column-major; upper triangular in rows gives the product of the diagonal.
    const float triangular[16] = {2, 0, 0, 0, 5, 3, 0, 0, 7, 1, 4, 0, 9, 8, 6, 0.5f};
    // 2 * 3 * 4 * 0.5 = 12; the entries off the diagonal must cancel out.
    EXPECT_DOUBLE_EQ(12.0, Determinant4x4(triangular));
    const float general[16] = {1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 8, 3, 1, 1, 2};
    EXPECT_DOUBLE_EQ(72.0, Determinant4x4(general));

    // Against the 3x3 determinant of an affine matrix.
    Random random(51);
    for (int i = 0; i < 20; ++i) {
        Matrix4x4f m;
        for (int k = 0; k < 12; ++k) m[k] = random.Range(-3, 3);
        // Elements 3, 7 and 11 are the bottom row under the first three columns. With them at
        // zero, the 4x4 determinant is the upper 3x3 one times element 15.
        m[3] = m[7] = m[11] = 0.0f;
        EXPECT_NEAR(Matrix3x3f(m).GetDeterminant(), Determinant4x4(m.m_Data), 1e-3);
    }
}

// Alternate corners of a cube with half side 1 all lie sqrt(3) from its centre. The second set is
// the first moved by 5 along x, so a result that holds only around the origin fails.
TEST(FrustumTest, Circumsphere) {
    const Vector3f tetrahedron[4] = {Vector3f(1, 1, 1), Vector3f(1, -1, -1), Vector3f(-1, 1, -1), Vector3f(-1, -1, 1)};
    Vector3f center;
    float radius;
    CalculateCircumsphere(tetrahedron, center, radius);
    ExpectNearFrustumVector(Vector3f(0, 0, 0), center);
    EXPECT_NEAR(std::sqrt(3.0f), radius, 1e-5f);

    const Vector3f shifted[4] = {Vector3f(6, 1, 1), Vector3f(6, -1, -1), Vector3f(4, 1, -1), Vector3f(4, -1, 1)};
    CalculateCircumsphere(shifted, center, radius);
    ExpectNearFrustumVector(Vector3f(5, 0, 0), center);
    EXPECT_NEAR(std::sqrt(3.0f), radius, 1e-4f);
}

// Four points in one plane do not fix a single circumsphere, so the test asks only for some finite
// sphere that holds them all.
TEST(FrustumTest, CoplanarPointsStillGetABoundingSphere) {
    const Vector3f square[4] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0)};
    Vector3f center;
    float radius;
    CalculateCircumsphere(square, center, radius);
    // Checked first, because an infinite radius would pass the containment test below.
    ASSERT_TRUE(IsFinite(radius));
    for (const Vector3f& p : square) EXPECT_LE(Magnitude(p - center), radius + 1e-5f);
}

// Only corners 0, 3, 5 and 7 are set, as they are the ones this function is expected to read. Each
// part changes which pair of them is farthest apart.
TEST(FrustumTest, BoundingSphere4) {
    Vector3f corners[8];
    // P2 (corner 5) and P3 (corner 7) are farthest apart; P0 and P1 lie inside their sphere.
    corners[0] = Vector3f(0, 0.5f, 0);
    corners[3] = Vector3f(0, -0.5f, 0.2f);
    corners[5] = Vector3f(-3, 0, 0);
    corners[7] = Vector3f(3, 0, 0);
    Vector3f center;
    float radius;
    CalculateBoundingSphere4(corners, center, radius);
    EXPECT_EQ(Vector3f(0, 0, 0), center);
    EXPECT_EQ(3.0f, radius);

    // The other diameter.
    corners[0] = Vector3f(0, -4, 0);
    corners[3] = Vector3f(0, 4, 0);
    // Corners 5 and 7 are still 6 apart, but 0 and 3 are now 8 apart, so the radius becomes 4.
    CalculateBoundingSphere4(corners, center, radius);
    EXPECT_EQ(Vector3f(0, 0, 0), center);
    EXPECT_EQ(4.0f, radius);

    // Neither: the circumsphere, which holds all four.
    corners[0] = Vector3f(1, 1, 1);
    corners[3] = Vector3f(1, -1, -1);
    corners[5] = Vector3f(-1, 1, -1);
    corners[7] = Vector3f(-1, -1, 1);
    // All pairs are equally far apart, 2 * sqrt(2). A sphere on one such diameter has radius
    // sqrt(2) and misses the other two points, so the larger sqrt(3) sphere is needed.
    CalculateBoundingSphere4(corners, center, radius);
    EXPECT_NEAR(std::sqrt(3.0f), radius, 1e-5f);
}

// The slab keeps the t for which t * denominator <= numerator. A positive denominator lowers tMax
// and a negative one raises tMin: -2 and -4 give t >= 2. When nothing is left the call returns
// false and leaves both bounds untouched.
TEST(FrustumTest, ClipSlab) {
    const struct {
        float tMin, tMax, denominator, numerator;
        bool result;
        float newMin, newMax;
    } cases[] = {
        {0, 10, 2, 4, true, 0, 2},        // upper bound 2
        {3, 10, 2, 4, false, 3, 10},      // below tMin
        {0, 10, -2, -4, true, 2, 10},     // lower bound 2
        {0, 1, -2, -4, false, 0, 1},      // above tMax
        {0, 10, 0, 1, true, 0, 10},       // parallel and inside
        {0, 10, 0, -1, false, 0, 10},     // parallel and outside
        {0, 10, 1e-11f, 5, true, 0, 10},  // counts as parallel
    };
    for (const auto& c : cases) {
        float tMin = c.tMin, tMax = c.tMax;
        EXPECT_EQ(c.result, ClipSlab(tMin, tMax, c.denominator, c.numerator)) << c.denominator << " " << c.numerator;
        EXPECT_EQ(c.newMin, tMin);
        EXPECT_EQ(c.newMax, tMax);
    }
}

TEST(FrustumTest, FrustumInsideTheBoxIsKeptAndExtruded) {
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 5.0f);
    Vector3f corners[8];
    CornersOf(projection, corners);
    MinMaxAABB box(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
    Vector3f direction(0, -1, 0);

    dynamic_array<Vector3f> out;
    ClipFrustumByBoxAndExtrude(corners, direction, box, out);
    // Six faces of four vertices, each followed by its extruded copy, make 48 entries.
    ASSERT_EQ(48u, out.size());
    for (size_t i = 0; i < out.size(); i += 2) {
        // Each face vertex, then its copy pushed to the box face along -direction (y = 10).
        EXPECT_TRUE(MinMaxAABB(Vector3f(-10, -10, -10), Vector3f(10, 10, 10)).Contains(out[i]));
        ExpectNearFrustumVector(Vector3f(out[i].x, 10, out[i].z), out[i + 1]);
    }
    // The first face is the near face; each of the six clips starts it one corner later.
    ExpectNearFrustumVector(corners[2], out[0]);
    ExpectNearFrustumVector(corners[3], out[2]);
}

// At z = -8 the frustum is about 4.6 high on each side of the axis, more than the box's 3, so the
// side faces are cut as well as the near and far ends.
TEST(FrustumTest, FrustumCutByTheBoxStaysInsideIt) {
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 20.0f);
    Vector3f corners[8];
    CornersOf(projection, corners);
    MinMaxAABB box(Vector3f(-3, -3, -8), Vector3f(3, 3, -2));
    dynamic_array<Vector3f> out;
    ClipFrustumByBoxAndExtrude(corners, Vector3f(0, 0, 1), box, out);
    ASSERT_FALSE(out.empty());
    // Cut points are computed in floats and may land slightly off a face, so the box is widened a
    // little before the test.
    MinMaxAABB grown(box.m_Min - Vector3f(1e-3f, 1e-3f, 1e-3f), box.m_Max + Vector3f(1e-3f, 1e-3f, 1e-3f));
    bool reachedBack = false;
    for (const Vector3f& p : out) {
        EXPECT_TRUE(grown.Contains(p)) << p.x << " " << p.y << " " << p.z;
        // The direction is +z, so copies are pushed towards -z and some point has to reach the
        // box's face at z = -8.
        reachedBack |= std::fabs(p.z - box.m_Min.z) < 1e-3f;
    }
    EXPECT_TRUE(reachedBack);
}

TEST(FrustumTest, FrustumOutsideTheBoxLeavesTheOutputAlone) {
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 5.0f);
    Vector3f corners[8];
    CornersOf(projection, corners);
    MinMaxAABB box(Vector3f(100, 100, 100), Vector3f(101, 101, 101));
    // One marker entry is put in beforehand, so both clearing the list and appending to it would
    // be noticed.
    dynamic_array<Vector3f> out(1, Vector3f(7, 7, 7));
    ClipFrustumByBoxAndExtrude(corners, Vector3f(0, 1, 0), box, out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(Vector3f(7, 7, 7), out[0]);
}

}  // namespace
