/*
 * Checks the plane geometry helpers on small cases that can be worked by hand: rotation and
 * reflection, segment intersection, distances to segments, springs and Bezier curves. Several
 * helpers return extra results through reference parameters, so the tests also check what is left
 * in those when the answer is negative or clamped. Results that pass through trigonometry or a
 * square root are compared per component with a tolerance.
 */
#include "Math/VectorTools.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

// Checks each component by itself, so a failure names the axis. The default tolerance covers float
// rounding in sine and cosine, which don't give an exact 0 at HALF_PI.
void expectNear(const Vector2& expected, const Vector2& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

TEST(VectorToolsTest, RotateReflectOrient) {
    expectNear(Vector2(0, 1), VectorTools::rotateVector(Vector2(1, 0), HALF_PI));
    expectNear(Vector2(-2, 0), VectorTools::rotateVector(Vector2(0, 2), HALF_PI));
    // The order is scale, rotate, translate: (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    // Moving before turning would swing the offset round as well.
    expectNear(Vector2(5, 2), VectorTools::scaleRotateTranslateVector(Vector2(1, 0), Vector2(2, 2), HALF_PI,
                                                                      Vector2(5, 0)));
    // Takes away twice the part along the normal: the dot product is -1, so (1, -1) + 2 * (0, 1) =
    // (1, 1).
    expectNear(Vector2(1, 1), VectorTools::reflectVector(Vector2(1, -1), Vector2(0, 1)));
    EXPECT_TRUE(VectorTools::isCCW(Vector2(1, 0), Vector2(0, 1)));
    EXPECT_FALSE(VectorTools::isCCW(Vector2(1, 0), Vector2(0, -1)));
    // Parallel vectors have a cross product of 0, and that counts as counter-clockwise.
    EXPECT_TRUE(VectorTools::isCCW(Vector2(1, 0), Vector2(2, 0)));
    EXPECT_GT(VectorTools::isLeft(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)), 0.0f);
    EXPECT_EQ(0.0f, VectorTools::isLeft(Vector2(0, 0), Vector2(1, 0), Vector2(3, 0)));
}

TEST(VectorToolsTest, SegmentIntersection) {
    Vector2 point;
    // Starting at -1, which none of the cases below expects, shows that the call really writes
    // both parameters.
    float ua = -1, ub = -1;
    EXPECT_TRUE(VectorTools::lineIntersect(Vector2(0, 0), Vector2(2, 2), Vector2(0, 2), Vector2(2, 0), point, ua, ub));
    EXPECT_EQ(0.5f, ua);
    EXPECT_EQ(0.5f, ub);
    expectNear(Vector2(1, 1), point);

    // Parallel segments have no single crossing. The point still holds (1, 1) from the call above,
    // so the checks show that the outputs are reset to zero.
    EXPECT_FALSE(VectorTools::lineIntersect(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1), point, ua, ub));
    EXPECT_EQ(Vector2(0, 0), point);
    EXPECT_EQ(0.0f, ua);

    // The infinite lines do cross, at x = 3, but that is three lengths along the first segment.
    // The parameters are still reported, so a caller can see where the crossing would be, while
    // the point is zeroed.
    EXPECT_FALSE(VectorTools::lineIntersect(Vector2(0, 0), Vector2(1, 0), Vector2(3, -1), Vector2(3, 1), point, ua, ub));
    EXPECT_EQ(3.0f, ua);
    EXPECT_EQ(0.5f, ub);
    EXPECT_EQ(Vector2(0, 0), point);
}

TEST(VectorToolsTest, DistancesToASegment) {
    const Vector2 a(0, 0), b(10, 0);
    // t is the clamped position along the segment. Beyond an end the distance runs to that end
    // point: (-3, 4) is sqrt(9 + 16) = 5 from a, with t = 0.
    const struct {
        Vector2 p;
        float distance;
        float t;
    } cases[] = {
        {Vector2(-3, 4), 5.0f, 0.0f},
        {Vector2(13, 4), 5.0f, 1.0f},
        {Vector2(5, 2), 2.0f, 0.5f},
        {Vector2(5, -2), -2.0f, 0.5f},  // signed along the normal (0, 1)
    };
    for (const auto& c : cases) {
        float t = -1;
        EXPECT_NEAR(c.distance, VectorTools::distToLineSegment(a, b, c.p, t), 1e-5f);
        EXPECT_NEAR(c.t, t, 1e-6f);
        // Squaring loses the side: -2 and 2 both give 4.
        EXPECT_NEAR(c.distance * c.distance, VectorTools::distToLineSegmentSquared(a, b, c.p, t), 1e-4f);
    }
    float t = -1;
    expectNear(b, VectorTools::closestPointOnLineSegment(a, b, Vector2(20, 3), t));
    EXPECT_EQ(1.0f, t);
    expectNear(Vector2(4, 0), VectorTools::closestPointOnLineSegment(a, b, Vector2(4, 3), t));
    EXPECT_NEAR(0.4f, t, 1e-6f);

    // Crossing segments are at distance 0 even though all four end points lie 1 away from the
    // crossing.
    EXPECT_EQ(0.0f, VectorTools::distanceBetweenLineSegments(Vector2(0, -1), Vector2(0, 1), Vector2(-1, 0), Vector2(1, 0)));
    EXPECT_NEAR(1.0f, VectorTools::distanceBetweenLineSegments(a, b, Vector2(3, 1), Vector2(6, 1)), 1e-5f);
}

TEST(VectorToolsTest, Springs) {
    // Arguments are position and velocity of A, the same for B, then rest length, stiffness and
    // damping. Coinciding ends give no direction to push along, so the force must be zero and not
    // the result of a division by zero. In the damped case further down, the stretch pulls with 1
    // * 10 and the closing speed of 2 takes off 2 * 0.5, leaving -9.
    expectNear(Vector2(0, 0), VectorTools::calculateSpringForce(Vector2(1, 1), Vector2(3, 0), Vector2(1, 1),
                                                                Vector2(-2, 5), 1.0f, 10.0f, 1.0f));
    // Stretched to 3 with rest 2: pulled back toward B.
    expectNear(Vector2(-10, 0), VectorTools::calculateSpringForce(Vector2(3, 0), Vector2(0, 0), Vector2(0, 0),
                                                                  Vector2(0, 0), 2.0f, 10.0f, 0.5f));
    // Closing speed damps.
    expectNear(Vector2(-9, 0), VectorTools::calculateSpringForce(Vector2(3, 0), Vector2(-2, 0), Vector2(0, 0),
                                                                 Vector2(0, 0), 2.0f, 10.0f, 0.5f));
    // Length 1 is shorter than the rest length 2. This variant acts like a rope and gives no push,
    // but pulls like the plain spring once stretched.
    expectNear(Vector2(0, 0), VectorTools::calculateSpringForceAllowSlack(Vector2(1, 0), Vector2(0, 0), Vector2(0, 0),
                                                                          Vector2(0, 0), 2.0f, 10.0f, 0.5f));
    expectNear(Vector2(-10, 0), VectorTools::calculateSpringForceAllowSlack(Vector2(3, 0), Vector2(0, 0),
                                                                            Vector2(0, 0), Vector2(0, 0), 2.0f,
                                                                            10.0f, 0.5f));
}

TEST(VectorToolsTest, BezierEnds) {
    Vector2 start(0, 0), c1(1, 2), end(4, 0), c2(3, 2);
    expectNear(start, VectorTools::bezierInterp(start, c1, end, c2, 0.0f));
    expectNear(end, VectorTools::bezierInterp(start, c1, end, c2, 1.0f));
    // The end point comes before the second control point in the argument list. At the middle the
    // weights are 1, 3, 3, 1 over 8: x = (0 + 3 + 9 + 4) / 8 = 2 and y = (6 + 6) / 8 = 1.5.
    expectNear(Vector2(2, 1.5f), VectorTools::bezierInterp(start, c1, end, c2, 0.5f));
}

}  // namespace
