/*
 * Checks triangle and box areas, their perspective-scaled forms, a screen coverage measure and
 * per-vertex tangent frames. Expected values come from shapes whose answers can be worked out by
 * hand, such as right triangles and axis-aligned boxes. The overloads taking a field of view are
 * tied to the simpler ones by computing the same terms in the test. The tangent cases cover a
 * clean texture mapping first and then one that gives no direction at all.
 */
#include "Runtime/Geometry/TriangleGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Geometry/AABB.h"
#include "TestSupport/CapturedOutput.h"

namespace {

// Compares each component on its own, so a failure shows which axis is off.
void ExpectNearTriangleVector(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(TriangleGeometryTest, Areas) {
    const Vector3f counterClockwise[3] = {Vector3f(0, 0, 5), Vector3f(2, 0, 5), Vector3f(0, 2, 5)};
    // The 2D area carries the winding in its sign and ignores z; swapping the last two points
    // turns -2 into 2. The 3D area has no sign.
    EXPECT_EQ(-2.0f, TriangleArea2D(counterClockwise));
    EXPECT_EQ(2.0f, TriangleArea2D(counterClockwise[0], counterClockwise[2], counterClockwise[1]));
    EXPECT_EQ(2.0f, TriangleArea3D(counterClockwise[0], counterClockwise[1], counterClockwise[2]));
    // An equilateral triangle with side sqrt(2), tilted against all axes, so no single projection
    // gives its area.
    EXPECT_FLOAT_EQ(std::sqrt(3.0f) / 2.0f, TriangleArea3D(Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)));
}

TEST(TriangleGeometryTest, ProjectedHexahedronArea) {
    Vector3f corners[8];
    // The extents are half sizes, and the centre is off the origin to show that position does not
    // affect the area.
    AABB(Vector3f(5, 5, 5), Vector3f(1, 2, 3)).GetCorners(corners);
    // Seen along z a box shows its front and back face, each 2 x 4; the side faces are edges.
    EXPECT_FLOAT_EQ(16.0f, ProjectedHexahedronArea(corners));
}

TEST(TriangleGeometryTest, ScreenAreasShrinkWithDistance) {
    Vector3f near[8], far[8];
    AABB(Vector3f(0, 0, -5), Vector3f(1, 1, 1)).GetCorners(near);
    AABB(Vector3f(0, 0, -50), Vector3f(1, 1, 1)).GetCorners(far);
    float nearArea = ProjectedBoxScreenArea(near, 60.0f, 0.3f, 1000.0f, 720.0f);
    float farArea = ProjectedBoxScreenArea(far, 60.0f, 0.3f, 1000.0f, 720.0f);
    // Ten times the distance shrinks x and y about tenfold each and the area about a hundredfold,
    // so 50 is a loose bound.
    EXPECT_GT(nearArea, 50.0f * farArea);

    // The simple form with c0 = 0 and c1 = 1 scales x and y by k / distance: here by 5, to
    // the triangle (0, 0), (10, 0), (0, 10).
    const Vector3f triangle[3] = {Vector3f(0, 0, 2), Vector3f(2, 0, 0), Vector3f(0, 2, 0)};
    EXPECT_FLOAT_EQ(50.0f, ProjectedTriangleScreenArea(triangle, 10.0f, 0.0f, 1.0f));
    // Half of 720 times the cotangent of half of 60 degrees, the same k that the field of view
    // overload derives.
    const float k = 360.0f * (std::cos(Deg2Rad(30.0f)) / std::sin(Deg2Rad(30.0f)));
    EXPECT_FLOAT_EQ(ProjectedTriangleScreenArea(triangle, k, 2.0f * 0.3f * 1000.0f / 999.7f, 1000.3f / 999.7f),
                    ProjectedTriangleScreenArea(triangle, 60.0f, 0.3f, 1000.0f, 720.0f));
}

TEST(TriangleGeometryTest, ScreenCoverageFollowsFacingAndDistance) {
    const Vector3f triangle[3] = {Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(0, 3, 0)};
    Vector3f centroid(1, 1, 0);
    // The eye is straight above the centroid, so the facing factor is 1.
    float facing = TriangleScreenCoverage(triangle, 90.0f, 1.0f, 1.0f, centroid + Vector3f(0, 0, 2));
    // Area 4.5 x sin^2(45 degrees) x 1 x 1 / 2.
    EXPECT_FLOAT_EQ(4.5f * 0.5f / 2.0f, facing);
    // Coverage falls with the distance itself, not its square: moving from 2 to 4 halves it.
    EXPECT_FLOAT_EQ(facing / 2.0f, TriangleScreenCoverage(triangle, 90.0f, 1.0f, 1.0f, centroid + Vector3f(0, 0, 4)));
    // Seen edge-on the normal is at right angles to the view, which leaves only rounding error.
    EXPECT_NEAR(0.0f, TriangleScreenCoverage(triangle, 90.0f, 1.0f, 1.0f, centroid + Vector3f(5, 0, 0)), 1e-7f);
    EXPECT_EQ(0.0f, TriangleScreenCoverage(triangle, 90.0f, 1.0f, 1.0f, centroid));
}

TEST(TriangleGeometryTest, TangentFramesFollowTheTextureAxes) {
    // A quad in the x-y plane whose texture u runs along x and v along y.
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0)};
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    const Vector3f normals[4] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    // Vertices 0 and 2 belong to both triangles, so their frames come from sums of two equal
    // directions and must still have unit length.
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    Matrix3x3f frames[4];
    ComputeTangentFrames(positions, uvs, normals, frames, 4, triangles, 2);
    for (const Matrix3x3f& frame : frames) {
        // Column 0 is the v direction and column 1 the u direction, the reverse of the usual u, v
        // order.
        ExpectNearTriangleVector(Vector3f(0, 1, 0), frame.GetColumn(0));
        ExpectNearTriangleVector(Vector3f(1, 0, 0), frame.GetColumn(1));
        ExpectNearTriangleVector(Vector3f(0, 0, 1), frame.GetColumn(2));
    }
}

TEST(TriangleGeometryTest, TangentFramesWithoutUsableTexture) {
    const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    const Vector2f uvs[3] = {Vector2f(0, 0), Vector2f(0, 0), Vector2f(0, 0)};
    const Vector3f normals[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    // The first triangle has valid indices but no texture area; the second names vertex 7 of 3 and
    // is the one reported.
    const uint32_t triangles[6] = {0, 1, 2, 0, 1, 7};
    Matrix3x3f frames[3];
    TestSupport::CapturedOutput captured;
    ComputeTangentFrames(positions, uvs, normals, frames, 3, triangles, 2);
    EXPECT_NE(std::string::npos, captured.text().find("out of range"));
    // No direction accumulated: the robust normalisation's fallback and its cross product.
    for (const Matrix3x3f& frame : frames) {
        ExpectNearTriangleVector(Vector3f(0, 1, 0), frame.GetColumn(1));
        // With u = (0, 1, 0) and the normal along z the cross product is (1, 0, 0), so even a
        // vertex without texture data gets a complete frame.
        ExpectNearTriangleVector(Cross(Vector3f(0, 1, 0), Vector3f(0, 0, 1)), frame.GetColumn(0));
    }
}

}  // namespace
