#pragma once

#include "Math/Vector2.h"

namespace Vorlane {

// 2D geometry on Vector2. Angles in radians; positive angles turn x toward y.
class VectorTools {
public:
    static Vector2 rotateVector(const Vector2& v, float angle);
    // Inline: per-vertex loops (the fluid teardrops) turn every point by one cosine and sine.
    static Vector2 rotateVector(const Vector2& v, float cosAngle, float sinAngle) {
        return Vector2(v.x * cosAngle - v.y * sinAngle, v.y * cosAngle + v.x * sinAngle);
    }
    static Vector2 scaleRotateTranslateVector(const Vector2& v, const Vector2& scale, float angle,
                                              const Vector2& translation);
    // normal is expected to be of unit length.
    static Vector2 reflectVector(const Vector2& v, const Vector2& normal);
    static bool isCCW(const Vector2& a, const Vector2& b);
    // Positive when p2 lies left of the directed line p0 -> p1.
    static float isLeft(const Vector2& p0, const Vector2& p1, const Vector2& p2);

    // Segment intersection; ua and ub are written even when the segments miss each other.
    static bool lineIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                              Vector2& point, float& ua, float& ub);
    static bool lineIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                              Vector2& point);

    static Vector2 closestPointOnLineSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t);

    // Beyond the ends: the distance to the nearer end; between them: the signed distance
    // along the normal (-direction.y, direction.x).
    static float distToLineSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t);
    static float distToLineSegment(const Vector2& a, const Vector2& b, const Vector2& direction,
                                   const Vector2& normal, float length, const Vector2& p, float& t);
    static float distToLineSegmentSquared(const Vector2& a, const Vector2& b, const Vector2& p, float& t);
    static float distToLineSegmentSquared(const Vector2& a, const Vector2& b, const Vector2& direction,
                                          const Vector2& normal, float length, const Vector2& p, float& t);

    // Damped spring force on A; the force on B is its negative.
    static Vector2 calculateSpringForce(const Vector2& posA, const Vector2& velA, const Vector2& posB,
                                        const Vector2& velB, float restLength, float stiffness, float damping);
    static Vector2 calculateSpringForce(const Vector2& normal, float length, const Vector2& velA,
                                        const Vector2& velB, float restLength, float stiffness, float damping);
    // A rope: no force while shorter than its rest length.
    static Vector2 calculateSpringForceAllowSlack(const Vector2& posA, const Vector2& velA, const Vector2& posB,
                                                  const Vector2& velB, float restLength, float stiffness,
                                                  float damping);

    // Cubic Bezier point; the end point comes third, the second control point fourth.
    static Vector2 bezierInterp(const Vector2& start, const Vector2& control1, const Vector2& end,
                                const Vector2& control2, float t);

    // 0 when the segments cross; otherwise the smallest endpoint-to-segment distance.
    static float distanceBetweenLineSegments(const Vector2& a1, const Vector2& a2, const Vector2& b1,
                                             const Vector2& b2);
    static float distanceBetweenLineSegmentsSquared(const Vector2& a1, const Vector2& a2, const Vector2& b1,
                                                    const Vector2& b2);
};

}  // namespace Vorlane
