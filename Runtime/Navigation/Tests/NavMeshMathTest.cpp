/*
 * Checks the navigation math helpers against values that can be worked out by hand. Points are x,
 * y, z triples with y as height, and the functions marked 2D work on x and z alone. Much of the
 * weight is on the edges of each function's range: zero, overflow, coincident points,
 * not-a-number, points exactly on an edge and bounds that only touch.
 */
#include "Runtime/Navigation/NavMeshMath.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NavMeshMath, PowersOfTwo) {
    struct Case {
        uint32_t v, nextPow2, log2;
    };
    // Log2 rounds down and NextPow2 rounds up, so 5 gives 2 and 8. Zero gives 0 for both. Above
    // 0x80000000 the next power would be 2^32, which does not fit in 32 bits, and the result is 0.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 1}, {5, 8, 2}, {8, 8, 3}, {9, 16, 3},
                          {300, 512, 8}, {0x10000, 0x10000, 16}, {0x80000001u, 0, 31}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.nextPow2, NextPow2(c.v)) << c.v;
        EXPECT_EQ(c.log2, Log2(c.v)) << c.v;
    }
}

TEST(NavMeshMath, VectorHelpers) {
    const float a[3] = {1, 2, 3};
    const float b[3] = {4, 6, 3};
    float r[3];
    VecLerp(r, a, b, 0.5f);
    EXPECT_FLOAT_EQ(2.5f, r[0]);
    EXPECT_FLOAT_EQ(4.0f, r[1]);
    // Adds the scaled second vector to the first: 1 + 4 * 2 = 9.
    VecMad(r, a, b, 2.0f);
    EXPECT_FLOAT_EQ(9.0f, r[0]);
    // The difference is (3, 4, 0): length 5 in space, but 3 once the height is dropped.
    EXPECT_FLOAT_EQ(5.0f, VecDist(a, b));
    EXPECT_FLOAT_EQ(3.0f, VecDist2D(a, b));
    EXPECT_FLOAT_EQ(13.0f, VecDot2D(a, b));
    VecDir2D(r, a, b);
    EXPECT_FLOAT_EQ(1.0f, r[0]);
    EXPECT_FLOAT_EQ(0.0f, r[1]);
    // Coincident points have no direction; the result must be zero and not a division by zero
    // length.
    VecDir2D(r, a, a);
    EXPECT_EQ(0.0f, r[0]);
    EXPECT_EQ(0.0f, r[2]);
    float v[3] = {0, 3, 4};
    // Returns the length from before the scaling, 5, and leaves z at 4 / 5.
    EXPECT_FLOAT_EQ(5.0f, VecNormalize(v));
    EXPECT_FLOAT_EQ(0.8f, v[2]);
    EXPECT_EQ(2.5f, NavAbs(-2.5f));
    EXPECT_EQ(0.0f, NavAbs(-0.0f));
    // The tolerance of VecEqual lies between these two offsets, 0.00005 and 0.0001.
    const float c[3] = {1, 2, 3.00005f};
    const float d[3] = {1, 2, 3.0001f};
    EXPECT_TRUE(VecEqual(a, c));
    EXPECT_FALSE(VecEqual(a, d));
    // Only the last corner is raised, to 3, so the mean height is 3 / 4.
    const float verts[] = {0, 0, 0, 2, 0, 0, 2, 0, 2, 0, 3, 2};
    const uint16_t indices[] = {0, 1, 2, 3};
    CalcPolyCentroid(r, indices, 4, verts);
    EXPECT_FLOAT_EQ(1.0f, r[0]);
    EXPECT_FLOAT_EQ(0.75f, r[1]);
    EXPECT_EQ(5, NavClamp(9, 0, 5));
    // Converting not-a-number or 1e30 to int directly is undefined, so NavTruncate has to settle
    // on a bound: the lower one for not-a-number, the upper one for values too large.
    EXPECT_EQ(0, NavTruncate(std::numeric_limits<float>::quiet_NaN(), 0, 10));
    EXPECT_EQ(10, NavTruncate(1e30f, 0, 10));
    EXPECT_EQ(3, NavTruncate(3.9f, 0, 10));
}

TEST(NavMeshMath, SegmentsAndTriangles) {
    const float a[3] = {0, 0, 0};
    const float b[3] = {10, 0, 0};
    const float p[3] = {5, 7, 2};
    float t = -1;
    // The result is squared, and p's height of 7 is ignored: only its 2 units in z count.
    EXPECT_FLOAT_EQ(4.0f, DistancePtSegSqr2D(p, a, b, t));
    EXPECT_FLOAT_EQ(0.5f, t);
    const float beyond[3] = {-3, 0, 4};
    // The foot of the perpendicular falls before a, so t is clamped to 0 and the distance runs to
    // a itself: 9 + 16 = 25.
    EXPECT_FLOAT_EQ(25.0f, DistancePtSegSqr2D(beyond, a, b, t));
    EXPECT_EQ(0.0f, t);
    EXPECT_EQ(0.0f, ProjectPtSeg2D(beyond, a, b));
    EXPECT_FLOAT_EQ(0.5f, ProjectPtSeg2D(p, a, b));

    const float c[3] = {0, 4, 10};
    float closest[3];
    ClosestPtPointTriangle(closest, p, a, b, c);
    float h = 0;
    ASSERT_TRUE(ClosestHeightOnTriangle(p, a, b, c, h));
    // The triangle rises from 0 at z = 0 to 4 at z = 10, which makes 0.8 at z = 2.
    EXPECT_NEAR(0.8f, h, 1e-5f);
    EXPECT_NEAR(closest[0], 5.0f, 0.5f);
    const float outside[3] = {20, 0, 20};
    ClosestPtPointTriangle(closest, outside, a, b, c);
    // On edge b-c.
    EXPECT_NEAR(10.0f - 10.0f * 100.0f / 216.0f, closest[0], 1e-4f);
    EXPECT_NEAR(4.0f * 100.0f / 216.0f, closest[1], 1e-4f);
    EXPECT_FALSE(ClosestHeightOnTriangle(outside, a, b, c, h));
    // On the shared edge within the tolerance.
    const float edge[3] = {5, 0, -0.0001f};
    EXPECT_TRUE(ClosestHeightOnTriangle(edge, a, b, c, h));
}

TEST(NavMeshMath, PolygonTests) {
    // A square wound as the tiles wind their polygons.
    const float square[] = {0, 0, 0, 0, 0, 10, 10, 0, 10, 10, 0, 0};
    const float inside[3] = {5, 0, 5};
    const float onEdge[3] = {0, 0, 5};
    const float outside[3] = {-1, 0, 5};
    EXPECT_TRUE(PointInPolygon(inside, square, 4));
    EXPECT_TRUE(PointInPolygon(onEdge, square, 4));
    EXPECT_FALSE(PointInPolygon(outside, square, 4));

    float distances[4], ts[4];
    EXPECT_TRUE(DistancePtPolyEdgesSqr(inside, square, 4, distances, ts));
    // The return value says whether the point is inside; the squared distance and the position
    // along each edge are filled in either way.
    EXPECT_FALSE(DistancePtPolyEdgesSqr(outside, square, 4, distances, ts));
    EXPECT_FLOAT_EQ(1.0f, distances[0]);
    EXPECT_FLOAT_EQ(0.5f, ts[0]);

    float tmin, tmax;
    int entering, leaving;
    const float p0[3] = {-5, 0, 5};
    const float p1[3] = {15, 0, 5};
    ASSERT_TRUE(IntersectSegmentPoly2D(p0, p1, square, 4, tmin, tmax, entering, leaving));
    // The segment is 20 long, meets x = 0 after 5 and x = 10 after 15.
    EXPECT_FLOAT_EQ(0.25f, tmin);
    EXPECT_FLOAT_EQ(0.75f, tmax);
    EXPECT_EQ(0, entering);
    EXPECT_EQ(2, leaving);
    // Along an edge's line outside the polygon: refused; parallel inside: that edge skipped.
    const float alongA[3] = {-1, 0, -2};
    const float alongB[3] = {-1, 0, 12};
    EXPECT_FALSE(IntersectSegmentPoly2D(alongA, alongB, square, 4, tmin, tmax, entering, leaving));
    const float parallelA[3] = {2, 0, -2};
    const float parallelB[3] = {2, 0, 12};
    ASSERT_TRUE(IntersectSegmentPoly2D(parallelA, parallelB, square, 4, tmin, tmax, entering, leaving));
    EXPECT_EQ(3, entering);
    EXPECT_EQ(1, leaving);

    // The first square overlaps the big one by a single unit at its corner; the second starts one
    // unit beyond it.
    const float near[] = {9, 0, 9, 9, 0, 12, 12, 0, 12, 12, 0, 9};
    const float far[] = {11, 0, 11, 11, 0, 12, 12, 0, 12, 12, 0, 11};
    EXPECT_TRUE(OverlapPolyPoly2D(square, 4, near, 4));
    EXPECT_FALSE(OverlapPolyPoly2D(square, 4, far, 4));

    const float amin[3] = {0, 0, 0}, amax[3] = {1, 1, 1}, bmin[3] = {1, 1, 1}, bmax[3] = {2, 2, 2};
    const float cmin[3] = {1.1f, 0, 0}, cmax[3] = {2, 1, 1};
    // Boxes that touch in one point count as overlapping, while a gap of 0.1 on one axis is enough
    // to separate them.
    EXPECT_TRUE(OverlapBounds(amin, amax, bmin, bmax));
    EXPECT_FALSE(OverlapBounds(amin, amax, cmin, cmax));
}

TEST(NavMeshMath, SweepCircleSegment) {
    const float a[3] = {0, 0, 0};
    const float b[3] = {10, 0, 0};
    struct Case {
        const char* name;
        float s[3], e[3];
        float r;
        bool contact;
        float t;
    };
    // In the head-on case the centre is within 1 of the edge after 4 of 10 units, so t = 0.4. At
    // end point b the centre passes 4 to the side, so radius 5 touches at z = 3, after 2 of 10
    // units. A circle that already overlaps reports t = 0 even when it moves away.
    const Case cases[] = {
        {"starts within r", {5, 0, 0.5f}, {5, 0, 8}, 1.0f, true, 0.0f},
        {"moves onto the edge", {5, 0, 5}, {5, 0, -5}, 1.0f, true, 0.4f},
        {"parallel, never within r", {0, 0, 3}, {10, 0, 3}, 1.0f, false, 0.0f},
        {"moves away", {5, 0, 5}, {5, 0, 10}, 1.0f, false, 0.0f},
        {"stops short", {5, 0, 5}, {5, 0, 3}, 1.0f, false, 0.0f},
        {"meets end point b", {14, 0, 5}, {14, 0, -5}, 5.0f, true, 0.2f},
    };
    for (const Case& c : cases) {
        float t = -1.0f;
        EXPECT_EQ(c.contact, SweepCircleSegment(a, b, c.s, c.e, c.r, t)) << c.name;
        if (c.contact) {
            EXPECT_NEAR(c.t, t, 1e-5f) << c.name;
        }
    }
}
