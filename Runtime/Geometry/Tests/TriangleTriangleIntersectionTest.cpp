/*
 * Checks the triangle intersection test on pairs that cross, miss, lie in one plane or share an
 * edge. Most triangles lie in or across z = 0 so that the expected segment can be read off the
 * coordinates. The coplanar flag often starts with the opposite of the expected value, which shows
 * that the call writes it. Segment end points are compared only for hits outside a common plane.
 */
#include "Runtime/Geometry/TriangleTriangleIntersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The order of the end points depends on the sorting axis and not on the inputs' winding, so both
// orders pass. The squared limit of 1e-8 allows each end to be off by 1e-4.
void ExpectSegment(const Vector3f& a, const Vector3f& b, const Vector3f& start, const Vector3f& end) {
    // Either direction.
    bool forward = SqrMagnitude(a - start) < 1e-8f && SqrMagnitude(b - end) < 1e-8f;
    bool backward = SqrMagnitude(a - end) < 1e-8f && SqrMagnitude(b - start) < 1e-8f;
    EXPECT_TRUE(forward || backward) << "(" << start.x << " " << start.y << " " << start.z << ") - (" << end.x << " "
                                     << end.y << " " << end.z << ")";
}

TEST(TriangleTriangleIntersectionTest, CrossingTrianglesShareASegment) {
    const Vector3f flat[3] = {Vector3f(-2, -2, 0), Vector3f(2, -2, 0), Vector3f(0, 2, 0)};
    const Vector3f upright[3] = {Vector3f(0, -1, -1), Vector3f(0, 1, -1), Vector3f(0, 0, 1)};
    Vector3f start, end;
    bool coplanar = true;
    ASSERT_TRUE(TriangleTriangleIntersect(flat, upright, start, end, coplanar));
    EXPECT_FALSE(coplanar);
    // The upright triangle's slanted edges run from z = 1 to z = -1 and cross z = 0 halfway, at y
    // = -0.5 and 0.5. The flat one spans y from -2 to 2 there.
    ExpectSegment(Vector3f(0, -0.5f, 0), Vector3f(0, 0.5f, 0), start, end);
}

TEST(TriangleTriangleIntersectionTest, TheOverlapIsClippedToBothTriangles) {
    // The upright triangle is longer than the flat one along y.
    const Vector3f flat[3] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(0, 1, 0)};
    const Vector3f upright[3] = {Vector3f(0, -5, -1), Vector3f(0, 5, -1), Vector3f(0, 0, 1)};
    Vector3f start, end;
    bool coplanar;
    ASSERT_TRUE(TriangleTriangleIntersect(flat, upright, start, end, coplanar));
    // At z = 0 the upright triangle spans y from -2.5 to 2.5, so both ends come from the flat one.
    ExpectSegment(Vector3f(0, -1, 0), Vector3f(0, 1, 0), start, end);
}

TEST(TriangleTriangleIntersectionTest, SeparatedTrianglesMiss) {
    const Vector3f flat[3] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(0, 1, 0)};
    const Vector3f above[3] = {Vector3f(-1, -1, 1), Vector3f(1, -1, 2), Vector3f(0, 1, 3)};
    const Vector3f beside[3] = {Vector3f(5, -1, -1), Vector3f(5, 1, -1), Vector3f(5, 0, 1)};
    Vector3f start, end;
    bool coplanar;
    // All of this triangle has z > 0, so it fails against the flat triangle's plane.
    EXPECT_FALSE(TriangleTriangleIntersect(flat, above, start, end, coplanar));
    // This one crosses the plane z = 0, and the miss shows only when the flat triangle is tested
    // against the plane x = 5.
    EXPECT_FALSE(TriangleTriangleIntersect(flat, beside, start, end, coplanar));
    EXPECT_FALSE(coplanar);
}

TEST(TriangleTriangleIntersectionTest, CoplanarTriangles) {
    const Vector3f a[3] = {Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(0, 4, 0)};
    const Vector3f overlapping[3] = {Vector3f(1, 1, 0), Vector3f(5, 1, 0), Vector3f(1, 5, 0)};
    const Vector3f inside[3] = {Vector3f(0.5f, 0.5f, 0), Vector3f(1, 0.5f, 0), Vector3f(0.5f, 1, 0)};
    const Vector3f apart[3] = {Vector3f(5, 5, 0), Vector3f(9, 5, 0), Vector3f(5, 9, 0)};
    Vector3f start, end;
    bool coplanar = false;
    // The slanted side x + y = 4 crosses the other's bottom edge at (3, 1).
    EXPECT_TRUE(TriangleTriangleIntersect(a, overlapping, start, end, coplanar));
    EXPECT_TRUE(coplanar);
    // No edges cross when one triangle contains the other, so this needs the point test, and both
    // argument orders are tried.
    EXPECT_TRUE(TriangleTriangleIntersect(a, inside, start, end, coplanar));
    EXPECT_TRUE(TriangleTriangleIntersect(inside, a, start, end, coplanar));
    EXPECT_TRUE(coplanar);
    EXPECT_FALSE(TriangleTriangleIntersect(a, apart, start, end, coplanar));
    // The flag describes the planes, not the result: it is true for a miss as well.
    EXPECT_TRUE(coplanar);
}

TEST(TriangleTriangleIntersectionTest, TrianglesMeetingAlongAnEdgeLine) {
    // Two faces of a roof sharing the ridge from (0, 0, 1) to (2, 0, 1).
    const Vector3f left[3] = {Vector3f(0, 0, 1), Vector3f(2, 0, 1), Vector3f(1, -2, 0)};
    const Vector3f right[3] = {Vector3f(0, 0, 1), Vector3f(2, 0, 1), Vector3f(1, 2, 0)};
    Vector3f start, end;
    bool coplanar = true;
    // Each triangle has two vertices at distance 0 from the other's plane, yet the pair is not
    // coplanar. The shared ridge is the whole segment.
    ASSERT_TRUE(TriangleTriangleIntersect(left, right, start, end, coplanar));
    EXPECT_FALSE(coplanar);
    ExpectSegment(Vector3f(0, 0, 1), Vector3f(2, 0, 1), start, end);
}

}  // namespace
