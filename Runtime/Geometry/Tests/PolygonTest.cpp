/*
 * Exercises plane clipping of polygons, the screen rectangle built from clipped polygons, and the
 * test of a polygon against a plane. Each case feeds small hand-made coordinates in and compares
 * output points, counts and cut points with values worked out by hand. A plane is given as normal
 * and offset, so a point's distance is the dot product plus the offset, and the positive side is
 * kept. Counts are passed in and overwritten by the calls, which is why some start with odd
 * values.
 */
#include "Runtime/Geometry/Polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "TestSupport/CapturedOutput.h"

namespace {

// Counter-clockwise in z = 0, so a plane facing along z sees all four corners at one distance, its
// offset.
const Vector3f kSquare[4] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)};

TEST(PolygonTest, PolygonWhollyInFrontStartsWithItsSecondPoint) {
    Plane plane(0, 0, 1, 1);
    uint8_t count = 0;
    Vector3f out[8], cuts[4];
    int cutCount = 0;
    ASSERT_TRUE(ClipPolygonByPlane(4, kSquare, plane, count, out, cutCount, cuts));
    ASSERT_EQ(4, count);
    EXPECT_EQ(0, cutCount);
    // The output is the same loop rotated by one: out[0] is corner 1 and out[3] is corner 0. Code
    // that pairs output with input by index depends on this.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kSquare[(i + 1) % 4], out[i]);
}

TEST(PolygonTest, PolygonWhollyBehindVanishes) {
    // Starts at 7 so that the 0 below must have been written by the call.
    uint8_t count = 7;
    Vector3f out[8], cuts[4];
    int cutCount = 0;
    EXPECT_FALSE(ClipPolygonByPlane(4, kSquare, Plane(0, 0, 1, -1), count, out, cutCount, cuts));
    EXPECT_EQ(0, count);
    // Two points lie in front of this plane, at distance 1, yet are refused because they form no
    // polygon.
    EXPECT_FALSE(ClipPolygonByPlane(2, kSquare, Plane(0, 0, 1, 1), count, out, cutCount, cuts));
    EXPECT_EQ(0, count);
}

TEST(PolygonTest, CutThroughTheMiddle) {
    // Keeps x >= 0.
    Plane plane(1, 0, 0, 0);
    uint8_t count = 0;
    Vector3f out[8], cuts[4];
    int cutCount = 0;
    ASSERT_TRUE(ClipPolygonByPlane(4, kSquare, plane, count, out, cutCount, cuts));
    ASSERT_EQ(4, count);
    ASSERT_EQ(2, cutCount);
    // The edge from (-1, -1) to (1, -1) enters at x = 0, so its cut comes first, then the two kept
    // corners, then the cut where the top edge leaves.
    EXPECT_EQ(Vector3f(0, -1, 0), out[0]);
    EXPECT_EQ(Vector3f(1, -1, 0), out[1]);
    EXPECT_EQ(Vector3f(1, 1, 0), out[2]);
    EXPECT_EQ(Vector3f(0, 1, 0), out[3]);
    EXPECT_EQ(Vector3f(0, -1, 0), cuts[0]);
    EXPECT_EQ(Vector3f(0, 1, 0), cuts[1]);
    for (int i = 0; i < count; ++i) EXPECT_GE(plane.GetDistanceToPoint(out[i]), 0.0f);
}

TEST(PolygonTest, APointOnThePlaneCountsAsInFront) {
    // The square's left edge lies on the plane x = -1.
    uint8_t count = 0;
    Vector3f out[8], cuts[4];
    int cutCount = 0;
    // Distance is x + 1, which gives 0, 2, 2, 0 for the corners. The two zeros are kept as
    // ordinary points and produce no cuts.
    ASSERT_TRUE(ClipPolygonByPlane(4, kSquare, Plane(1, 0, 0, 1), count, out, cutCount, cuts));
    EXPECT_EQ(4, count);
    EXPECT_EQ(0, cutCount);
}

TEST(PolygonTest, ResultsBeyondAByteCountAreRefused) {
    // A star-like polygon crossing the plane at every edge grows by a third.
    std::vector<Vector3f> zigzag;
    for (int i = 0; i < 255; ++i) zigzag.push_back(Vector3f(static_cast<float>(i), (i % 3 == 0) ? -1.0f : 1.0f, 0));
    // Twice the input size leaves room for the 340 points that a full clip would produce.
    std::vector<Vector3f> out(2 * 255), cuts(255);
    uint8_t count = 9;
    int cutCount = 0;
    TestSupport::CapturedOutput captured;
    // Every third point is behind: 85 are dropped, 170 stay and 170 crossings are added, 340 in
    // all, which a uint8_t cannot hold.
    EXPECT_FALSE(ClipPolygonByPlane(255, zigzag.data(), Plane(0, 1, 0, 0), count, out.data(), cutCount, cuts.data()));
    EXPECT_EQ(0, count);
    EXPECT_NE(std::string::npos, captured.text().find("more than 255 vertices"));
}

TEST(PolygonTest, ClippedScreenRectStaysOnScreen) {
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 100.0f);
    // One quad reaching far outside the view on both sides, one in view.
    const uint8_t counts[2] = {4, 4};
    const Vector3f points[8] = {
        Vector3f(-40, -1, -5), Vector3f(40, -1, -5), Vector3f(40, 1, -5), Vector3f(-40, 1, -5),
        Vector3f(-1, -1, -2), Vector3f(0.5f, -1, -2), Vector3f(0.5f, 0.5f, -2), Vector3f(-1, 0.5f, -2),
    };
    Plane nearPlane(0, 0, -1, -0.1f);
    MinMaxAABB rect;
    CalcClippedScreenRect(counts, points, 2, nearPlane, projection, rect);
    // At z = -5 the wide quad projects to x = -8 and 8, limited here to -1 and 1. Its y range is
    // only -0.2 to 0.2, so the nearer quad sets y: -1 / 2 and 0.5 / 2.
    EXPECT_FLOAT_EQ(-1.0f, rect.m_Min.x);
    EXPECT_FLOAT_EQ(1.0f, rect.m_Max.x);
    EXPECT_FLOAT_EQ(-0.5f, rect.m_Min.y);
    EXPECT_FLOAT_EQ(0.25f, rect.m_Max.y);

    // Points behind the near plane are clipped away before the projection.
    const uint8_t behindCount[1] = {4};
    const Vector3f behind[4] = {Vector3f(-1, -1, 5), Vector3f(1, -1, 5), Vector3f(1, 1, 5), Vector3f(-1, 1, 5)};
    MinMaxAABB empty;
    CalcClippedScreenRect(behindCount, behind, 1, nearPlane, projection, empty);
    // With no polygon left the rectangle stays invalid, which callers can tell from a small valid
    // one.
    EXPECT_FALSE(empty.IsValid());
}

TEST(PolygonTest, InFrontOfPlane) {
    Plane plane(0, 0, 1, 0);
    int scratch[4];
    Vector3f out[4];
    const Vector3f behind[3] = {Vector3f(0, 0, -1), Vector3f(1, 0, -0.0005f), Vector3f(0, 1, -2)};
    EXPECT_EQ(0, IsPolygonInFrontOfPlane(3, behind, plane, scratch, out));

    const Vector3f straddling[3] = {Vector3f(0, 0, -1), Vector3f(1, 0, 1), Vector3f(0, 1, -2)};
    // One vertex in front is enough for a non-zero count.
    EXPECT_EQ(3, IsPolygonInFrontOfPlane(3, straddling, plane, scratch, out));
    EXPECT_EQ(straddling[1], out[1]);

    const Vector3f onPlane[3] = {Vector3f(0, 0, 0.0009f), Vector3f(1, 0, -0.0009f), Vector3f(0, 1, 0)};
    // Distances of 0.0009, -0.0009 and 0 still report three points, so a polygon lying almost in
    // the plane is not treated as behind.
    EXPECT_EQ(3, IsPolygonInFrontOfPlane(3, onPlane, plane, scratch, out));
}

}  // namespace
