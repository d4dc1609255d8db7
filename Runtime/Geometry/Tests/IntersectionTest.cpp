/*
 * Checks planes, boxes, spheres, triangles and rays against each other with cases worked out by
 * hand, and the sphere to triangle test also against brute-force sampling. Many cases come in
 * pairs just inside and just outside a limit, which pins whether touching counts. That differs by
 * function: the plane and triangle tests accept contact, the overlap tests between boxes and
 * spheres do not. Planes face inwards, so a negative distance means outside.
 */
#include "Runtime/Geometry/Intersection.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Random.h"

namespace {

// The second vector is the extent, so the box spans -1..1 on each axis and is 2 wide.
const AABB kUnitBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

void ExpectNearHitVector(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The stored distance is minus the dot product of normal and position, here -2 for a plane at y =
// 2. Adding it to a point's dot product gives the signed distance: 5 - 2 = 3.
TEST(IntersectionTest, PlaneBasics) {
    Plane plane;
    plane.SetNormalAndPosition(Vector3f(0, 1, 0), Vector3f(5, 2, 7));
    EXPECT_EQ(-2.0f, plane.distance);
    EXPECT_EQ(3.0f, plane.GetDistanceToPoint(Vector3f(0, 5, 0)));
    EXPECT_EQ(-2.0f, plane.GetDistanceToPoint(Vector3f(1, 0, 1)));

    Plane scaled(0, 0, 2, 4);
    // Normalizing divides the distance by the normal's length as well, 4 / 2 = 2, or the plane
    // itself would move.
    scaled.Normalize();
    EXPECT_EQ(Vector3f(0, 0, 1), scaled.normal);
    EXPECT_EQ(2.0f, scaled.distance);

    // A degenerate plane keeps every point on it instead of producing NaNs.
    Plane degenerate(0, 0, 0, 3);
    degenerate.Normalize();
    EXPECT_EQ(0.0f, degenerate.GetDistanceToPoint(Vector3f(1, 2, 3)));
}

// Fixes the plane order as left, right, bottom, top, near, far, with normals pointing into the
// volume. Each side lies 1 from the origin, so all distances are 1. The camera looks down -z,
// which is why the near normal is -z.
TEST(IntersectionTest, FrustumPlanesOfAnOrthographicMatrix) {
    Matrix4x4f ortho;
    ortho.SetOrtho(-1, 1, -1, 1, -1, 1);
    Plane planes[6];
    ExtractFrustumPlanesFromMatrix(ortho, planes);
    const Vector3f normals[6] = {Vector3f(1, 0, 0),  Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                                 Vector3f(0, -1, 0), Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
    for (int i = 0; i < 6; ++i) {
        ExpectNearHitVector(normals[i], planes[i].normal);
        EXPECT_NEAR(1.0f, planes[i].distance, 1e-6f) << i;
    }
}

TEST(IntersectionTest, PerspectiveFrustumPlanesKeepTheViewVolume) {
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.5f, 50.0f);
    Plane planes[6];
    ExtractFrustumPlanesFromMatrix(projection, planes);
    // Points in front of the camera (looking down -z) inside the view volume.
    EXPECT_TRUE(IntersectSphereFrustum(Vector3f(0, 0, -10), 0.0f, planes));
    // A box reaching through the near plane is kept.
    EXPECT_TRUE(kUnitBox.IntersectsFrustum(planes));
    EXPECT_TRUE(AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1)).IntersectsFrustum(planes));
    // The rejected boxes lie past the far plane at 50, behind the camera, and off to the side: at
    // depth 10 the half width is only 10 * tan(30) * 1.5, about 8.7, and the box begins at x = 29.
    EXPECT_FALSE(AABB(Vector3f(0, 0, -60), Vector3f(1, 1, 1)).IntersectsFrustum(planes));
    EXPECT_FALSE(AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)).IntersectsFrustum(planes));
    EXPECT_FALSE(AABB(Vector3f(30, 0, -10), Vector3f(1, 1, 1)).IntersectsFrustum(planes));
    // Sphere tests compare these distances with a radius, which works only for unit normals.
    for (const Plane& plane : planes) EXPECT_NEAR(1.0f, Magnitude(plane.normal), 1e-5f);
}

TEST(IntersectionTest, BoxAgainstPlanes) {
    Plane floor(0, 1, 0, 0);
    // A zero-extent box on the plane is not behind it.
    EXPECT_TRUE(AABB(Vector3f(3, 0, 0), Vector3f(0, 0, 0)).IntersectsPlanes(&floor, 1));
    // The top of this box is at -1.5 + 0.4 = -1.1, wholly behind the plane. The next one reaches
    // exactly 0, and touching is enough to keep it.
    EXPECT_FALSE(AABB(Vector3f(3, -1.5f, 0), Vector3f(1, 0.4f, 1)).IntersectsPlanes(&floor, 1));
    EXPECT_TRUE(AABB(Vector3f(3, -1.5f, 0), Vector3f(1, 1.5f, 1)).IntersectsPlanes(&floor, 1));

    // Plane i behind the box: only masks and counts that include it reject the box.
    Plane planes[8];
    for (Plane& plane : planes) plane = Plane(0, 1, 0, 10);
    // This plane needs y >= 10, out of reach for a box ending at y = 1. The others need only y >=
    // -10, so plane 4 alone decides each result.
    planes[4] = Plane(0, 1, 0, -10);
    EXPECT_FALSE(TestPlanesAABB(planes, 6, kUnitBox));
    EXPECT_TRUE(TestPlanesAABB(planes, 3, kUnitBox));
    EXPECT_FALSE(TestPlanesAABB(planes, 5, kUnitBox));
    EXPECT_TRUE(TestPlanesAABB(planes, 0, kUnitBox));
    // 0x2F selects planes 0 to 3 and 5 and leaves out 4, while 0x10 selects 4 alone. With no plane
    // selected nothing can reject the box.
    EXPECT_TRUE(IntersectAABBPlaneBounds(kUnitBox, planes, 0x2F));
    EXPECT_FALSE(IntersectAABBPlaneBounds(kUnitBox, planes, 0x10));
    EXPECT_TRUE(IntersectAABBPlaneBounds(kUnitBox, planes, 0));
}

// The planes bound 0 <= x <= 5. A sphere is dropped once its centre is more than a radius behind a
// plane: at x = -1 it still touches, at -1.1 it does not. At x = 6.5 the second plane gives -1.5,
// so a count of 1 lets the sphere through.
TEST(IntersectionTest, SphereAgainstPlanes) {
    Plane planes[2] = {Plane(1, 0, 0, 0), Plane(-1, 0, 0, 5)};
    EXPECT_TRUE(IntersectSpherePlanes(Vector3f(-1, 0, 0), 1.0f, planes, 2));
    EXPECT_FALSE(IntersectSpherePlanes(Vector3f(-1.1f, 0, 0), 1.0f, planes, 2));
    EXPECT_FALSE(IntersectSpherePlanes(Vector3f(6.5f, 0, 0), 1.0f, planes, 2));
    EXPECT_TRUE(IntersectSpherePlanes(Vector3f(6.5f, 0, 0), 1.0f, planes, 1));
}

// Distances are in multiples of the direction's length: a direction of length 2 from the centre
// leaves the box at 0.5. An origin inside the box gives a negative entry value, but a box wholly
// behind the origin is a miss.
TEST(IntersectionTest, RayAgainstBox) {
    const struct {
        Ray ray;
        bool hit;
        float enter;
        float exit;
    } cases[] = {
        {Ray(Vector3f(-5, 0, 0), Vector3f(1, 0, 0)), true, 4.0f, 6.0f},
        {Ray(Vector3f(5, 0, 0), Vector3f(1, 0, 0)), false, 0, 0},
        {Ray(Vector3f(-5, 3, 0), Vector3f(1, 0, 0)), false, 0, 0},
        {Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 2)), true, -0.5f, 0.5f},
        {Ray(Vector3f(-5, -5, 0), Vector3f(1, 1, 0)), true, 4.0f, 6.0f},
        {Ray(Vector3f(-5, 0, 0), Vector3f(-1, 0, 0)), false, 0, 0},
    };
    for (const auto& c : cases) {
        float enter = 99, exit = 99;
        EXPECT_EQ(c.hit, IntersectRayAABB(c.ray, kUnitBox, &enter, &exit)) << c.ray.origin.x << " " << c.ray.origin.y;
        // Both outputs are optional, and leaving them out must not change the answer.
        EXPECT_EQ(c.hit, IntersectRayAABB(c.ray, kUnitBox));
        if (!c.hit) continue;
        EXPECT_FLOAT_EQ(c.enter, enter);
        EXPECT_FLOAT_EQ(c.exit, exit);
        float enterOnly = 99;
        EXPECT_TRUE(IntersectRayAABB(c.ray, kUnitBox, &enterOnly));
        EXPECT_EQ(enter, enterOnly);
    }
}

// The triangle covers u >= 0, v >= 0, u + v <= 1 in the plane z = 0, with edges included. The
// point (0.75, 0.75) fails because its sum is 1.5, and a ray running within the plane itself
// counts as a miss.
TEST(IntersectionTest, RayAgainstTriangle) {
    Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    float t = -1;
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 2), Vector3f(0, 0, -1)), a, b, c, &t));
    EXPECT_FLOAT_EQ(2.0f, t);
    // The back face counts too.
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, -3), Vector3f(0, 0, 1)), a, b, c, &t));
    EXPECT_FLOAT_EQ(3.0f, t);
    // On the edges u = 0 and u + v = 1.
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0, 0.5f, 1), Vector3f(0, 0, -1)), a, b, c));
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, 1), Vector3f(0, 0, -1)), a, b, c));
    // Behind the origin, outside, parallel.
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 2), Vector3f(0, 0, 1)), a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.75f, 0.75f, 2), Vector3f(0, 0, -1)), a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 0), Vector3f(1, 0, 0)), a, b, c));
}

TEST(IntersectionTest, RayAgainstSphereAndPlane) {
    Sphere sphere(Vector3f(0, 0, 0), 1.0f);
    float t0, t1;
    // The centre is 3 away and the radius is 1, so the ray enters at 2 and leaves at 4.
    EXPECT_TRUE(IntersectRaySphere(Ray(Vector3f(-3, 0, 0), Vector3f(1, 0, 0)), sphere, &t0, &t1));
    EXPECT_FLOAT_EQ(2.0f, t0);
    EXPECT_FLOAT_EQ(4.0f, t1);
    EXPECT_FALSE(IntersectRaySphere(Ray(Vector3f(-3, 0, 0), Vector3f(-1, 0, 0)), sphere));
    EXPECT_FALSE(IntersectRaySphere(Ray(Vector3f(-3, 1.5f, 0), Vector3f(1, 0, 0)), sphere));
    // An origin inside counts even when the centre lies behind it.
    EXPECT_TRUE(IntersectRaySphere(Ray(Vector3f(0.5f, 0, 0), Vector3f(1, 0, 0)), sphere, &t0, &t1));
    EXPECT_FLOAT_EQ(0.5f, t1);

    Plane plane(0, 1, 0, -2);
    float t = 0;
    // The plane is y = 2 and the direction has length 2, so one step of t reaches it.
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(0, 2, 0)), plane, &t));
    EXPECT_FLOAT_EQ(1.0f, t);
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(0, -1, 0)), plane, &t));
    // The output is written even though the call returns false: -2 puts the crossing behind the
    // origin.
    EXPECT_FLOAT_EQ(-2.0f, t);
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), plane, &t));

    Vector3f point;
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(1, 0, 0), Vector3f(1, 4, 0), plane, &point));
    EXPECT_EQ(Vector3f(1, 2, 0), point);
    // This segment stops at y = 1, short of the plane, and the next one runs parallel to it.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 0, 0), Vector3f(1, 1, 0), plane, &point));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 0, 0), Vector3f(5, 0, 0), plane, &point));
}

// Shapes that only touch do not overlap: the boxes sharing the face x = 1 are rejected, as are
// spheres whose distance 3 equals the radii 1 + 2. One separated axis is enough to reject, as z
// does in the third case.
TEST(IntersectionTest, OverlapTestsAreStrict) {
    EXPECT_FALSE(IntersectAABBAABB(kUnitBox, AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1))));
    EXPECT_TRUE(IntersectAABBAABB(kUnitBox, AABB(Vector3f(1.9f, 0.5f, 0), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IntersectAABBAABB(kUnitBox, AABB(Vector3f(1.9f, 0, 2.5f), Vector3f(1, 1, 1))));

    EXPECT_FALSE(SphereIntersectsAABB(Sphere(Vector3f(3, 0, 0), 2.0f), kUnitBox));
    EXPECT_TRUE(SphereIntersectsAABB(Sphere(Vector3f(3, 0, 0), 2.01f), kUnitBox));
    EXPECT_TRUE(SphereIntersectsAABB(Sphere(Vector3f(0, 0, 0), 0.1f), kUnitBox));

    EXPECT_FALSE(IntersectSphereSphere(Sphere(Vector3f(0, 0, 0), 1), Sphere(Vector3f(3, 0, 0), 2)));
    EXPECT_TRUE(IntersectSphereSphere(Sphere(Vector3f(0, 0, 0), 1), Sphere(Vector3f(2.9f, 0, 0), 2)));
}

// Each region of the triangle gets a radius on either side of its distance: 0.5 above the
// interior, 1 to edge ab, sqrt(2) to the edge b-c and to vertex a, and sqrt(5), about 2.236, to
// vertex b. Exact contact counts as a hit here.
TEST(IntersectionTest, SphereAgainstTriangle) {
    Vector3f a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    const struct {
        Sphere sphere;
        bool hit;
    } cases[] = {
        {Sphere(Vector3f(1, 1, 0.5f), 0.6f), true},    // above the interior
        {Sphere(Vector3f(1, 1, 0.5f), 0.4f), false},
        {Sphere(Vector3f(2, -1, 0), 1.0f), true},      // touching edge ab
        {Sphere(Vector3f(2, -1, 0), 0.9f), false},
        {Sphere(Vector3f(3, 3, 0), 1.42f), true},      // beyond the edge b-c
        {Sphere(Vector3f(3, 3, 0), 1.41f), false},
        {Sphere(Vector3f(-1, -1, 0), 1.5f), true},     // vertex a inside
        {Sphere(Vector3f(-1, -1, 0), 1.4f), false},
        {Sphere(Vector3f(6, -1, 0), 2.3f), true},      // nearest to vertex b
        {Sphere(Vector3f(6, -1, 0), 2.2f), false},
    };
    for (const auto& c2 : cases) {
        EXPECT_EQ(c2.hit, IntersectSphereTriangle(c2.sphere, a, b, c))
            << c2.sphere.center.x << " " << c2.sphere.center.y << " r " << c2.sphere.radius;
    }
    // A degenerate triangle that the analysis sees from inside counts as infinitely far.
    EXPECT_FALSE(IntersectSphereTriangle(Sphere(Vector3f(1, 0, 1), 0.5f), a, b, Vector3f(2, 0, 0)));
}

// Walks a barycentric grid over random triangles for a slow but simple reference distance.
TEST(IntersectionTest, SphereToTriangleDistanceMatchesASampledMinimum) {
    Random random(41);
    for (int i = 0; i < 50; ++i) {
        Vector3f a(random.Range(-2, 2), random.Range(-2, 2), random.Range(-2, 2));
        Vector3f b(random.Range(-2, 2), random.Range(-2, 2), random.Range(-2, 2));
        Vector3f c(random.Range(-2, 2), random.Range(-2, 2), random.Range(-2, 2));
        Vector3f center(random.Range(-3, 3), random.Range(-3, 3), random.Range(-3, 3));
        float best = FLT_MAX;
        const int steps = 100;
        for (int s = 0; s <= steps; ++s) {
            for (int t = 0; s + t <= steps; ++t) {
                Vector3f p = a + (b - a) * (s / float(steps)) + (c - a) * (t / float(steps));
                // Each sample lies on the triangle, so apart from rounding the minimum found is
                // never less than the true distance.
                best = std::min(best, Magnitude(p - center));
            }
        }
        // Radii a little inside and outside the sampled distance.
        EXPECT_TRUE(IntersectSphereTriangle(Sphere(center, best + 0.01f), a, b, c)) << i;
        float closestVertex = std::min(Magnitude(a - center), std::min(Magnitude(b - center), Magnitude(c - center)));
        // Edges are shorter than 7, so with 100 steps a sample lies within 0.07 of any point of
        // the triangle. Taking off 0.1 therefore puts the radius below the true distance.
        float below = best - 0.1f;
        // When the centre is nearly on the triangle there is no positive radius left to try.
        if (below > 0.0f && below < closestVertex) {
            EXPECT_FALSE(IntersectSphereTriangle(Sphere(center, below), a, b, c)) << i;
        }
    }
}

// The direction need not be unit length. The second point lies behind the origin and still gives 1
// + 1 = 2, not the 3 to the origin itself, so the ray is treated as a full line.
TEST(IntersectionTest, PointToRayDistance) {
    EXPECT_FLOAT_EQ(4.0f, SqrDistancePointRay(Vector3f(5, 2, 0), Vector3f(0, 0, 0), Vector3f(3, 0, 0)));
    EXPECT_FLOAT_EQ(2.0f, SqrDistancePointRay(Vector3f(-1, 1, 1), Vector3f(0, 0, 0), Vector3f(1, 0, 0)));
}

TEST(IntersectionTest, Spheres) {
    Vector3f points[3] = {Vector3f(1, 0, 0), Vector3f(0, -3, 0), Vector3f(1, 1, 1)};
    Sphere bounds;
    // The centre is held at the origin, so the radius is simply the largest point length, 3.
    CalculateBoundingSphereAtOrigin(points, 3, bounds);
    EXPECT_EQ(Vector3f(0, 0, 0), bounds.center);
    EXPECT_EQ(3.0f, bounds.radius);

    Sphere merged;
    MergeSpheres(Sphere(Vector3f(0, 0, 0), 1), Sphere(Vector3f(4, 0, 0), 1), merged);
    ExpectNearHitVector(Vector3f(2, 0, 0), merged.center);
    EXPECT_FLOAT_EQ(3.0f, merged.radius);

    // Along x the spheres cover -1..1 and 1..7, together -1..7: centre 3 and radius 4.
    MergeSpheres(Sphere(Vector3f(0, 0, 0), 1), Sphere(Vector3f(4, 0, 0), 3), merged);
    ExpectNearHitVector(Vector3f(3, 0, 0), merged.center);
    EXPECT_FLOAT_EQ(4.0f, merged.radius);

    // One sphere holding the other gives the larger one.
    MergeSpheres(Sphere(Vector3f(0, 0, 0), 5), Sphere(Vector3f(1, 0, 0), 1), merged);
    // Compared exactly, since the larger sphere should come back unchanged.
    EXPECT_EQ(Vector3f(0, 0, 0), merged.center);
    EXPECT_EQ(5.0f, merged.radius);
    MergeSpheres(Sphere(Vector3f(1, 0, 0), 1), Sphere(Vector3f(0, 0, 0), 5), merged);
    EXPECT_EQ(5.0f, merged.radius);
    EXPECT_FLOAT_EQ(4.0f, MergedSphereRadius(Sphere(Vector3f(0, 0, 0), 1), Sphere(Vector3f(4, 0, 0), 3)));
}

}  // namespace
