#include "Math/VectorTools.h"

#include <cmath>

namespace Vorlane {

namespace {

struct Segment {
    Vector2 direction;
    Vector2 normal;
    float length;
};

Segment describeSegment(const Vector2& a, const Vector2& b) {
    Segment s;
    s.direction = b - a;
    s.length = s.direction.normalise();
    s.normal = Vector2(-s.direction.y, s.direction.x);
    return s;
}

}  // namespace

Vector2 VectorTools::rotateVector(const Vector2& v, float angle) {
    double a = static_cast<double>(angle);
    return rotateVector(v, static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
}

Vector2 VectorTools::scaleRotateTranslateVector(const Vector2& v, const Vector2& scale, float angle,
                                                const Vector2& translation) {
    return rotateVector(v * scale, angle) + translation;
}

Vector2 VectorTools::reflectVector(const Vector2& v, const Vector2& normal) {
    return v - normal * (2.0f * v.dotProduct(normal));
}

bool VectorTools::isCCW(const Vector2& a, const Vector2& b) {
    return b.dotProduct(Vector2(-a.y, a.x)) >= 0.0f;
}

float VectorTools::isLeft(const Vector2& p0, const Vector2& p1, const Vector2& p2) {
    return (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
}

bool VectorTools::lineIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                                Vector2& point, float& ua, float& ub) {
    point = Vector2(0.0f, 0.0f);
    ua = 0.0f;
    ub = 0.0f;
    float den = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
    if (absf(den) < 0.000001f) {
        return false;
    }
    ua = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / den;
    ub = ((a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x)) / den;
    if (ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f) {
        point = a1 + (a2 - a1) * ua;
        return true;
    }
    return false;
}

bool VectorTools::lineIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                                Vector2& point) {
    float ua, ub;
    return lineIntersect(a1, a2, b1, b2, point, ua, ub);
}

Vector2 VectorTools::closestPointOnLineSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t) {
    Vector2 d = b - a;
    float length = d.normalise();
    float s = d.dotProduct(p - a);
    if (s <= 0.0f) {
        t = 0.0f;
        return a;
    }
    if (s >= length) {
        t = 1.0f;
        return b;
    }
    t = s / length;
    return a + d * s;
}

float VectorTools::distToLineSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t) {
    Segment s = describeSegment(a, b);
    return distToLineSegment(a, b, s.direction, s.normal, s.length, p, t);
}

float VectorTools::distToLineSegment(const Vector2& a, const Vector2& b, const Vector2& direction,
                                     const Vector2& normal, float length, const Vector2& p, float& t) {
    Vector2 v = p - a;
    float s = direction.dotProduct(v);
    if (s <= 0.0f) {
        t = 0.0f;
        return v.length();
    }
    if (s >= length) {
        t = 1.0f;
        return (p - b).length();
    }
    t = s / length;
    return normal.dotProduct(v);
}

float VectorTools::distToLineSegmentSquared(const Vector2& a, const Vector2& b, const Vector2& p, float& t) {
    Segment s = describeSegment(a, b);
    return distToLineSegmentSquared(a, b, s.direction, s.normal, s.length, p, t);
}

float VectorTools::distToLineSegmentSquared(const Vector2& a, const Vector2& b, const Vector2& direction,
                                            const Vector2& normal, float length, const Vector2& p, float& t) {
    Vector2 v = p - a;
    float s = direction.dotProduct(v);
    if (s <= 0.0f) {
        t = 0.0f;
        return v.lengthSquared();
    }
    if (s >= length) {
        t = 1.0f;
        return (p - b).lengthSquared();
    }
    t = s / length;
    float d = normal.dotProduct(v);
    return d * d;
}

Vector2 VectorTools::calculateSpringForce(const Vector2& posA, const Vector2& velA, const Vector2& posB,
                                          const Vector2& velB, float restLength, float stiffness, float damping) {
    Vector2 d = posA - posB;
    float length = d.length();
    Vector2 n = length > 0.0001f ? d / length : Vector2(0.0f, 0.0f);
    return calculateSpringForce(n, length, velA, velB, restLength, stiffness, damping);
}

Vector2 VectorTools::calculateSpringForce(const Vector2& normal, float length, const Vector2& velA,
                                          const Vector2& velB, float restLength, float stiffness, float damping) {
    float stretch = restLength - length;
    float closingSpeed = (velA - velB).dotProduct(normal);
    return normal * (stretch * stiffness - closingSpeed * damping);
}

Vector2 VectorTools::calculateSpringForceAllowSlack(const Vector2& posA, const Vector2& velA, const Vector2& posB,
                                                    const Vector2& velB, float restLength, float stiffness,
                                                    float damping) {
    float length = (posA - posB).length();
    if (restLength - length > 0.0f) {
        return Vector2(0.0f, 0.0f);
    }
    return calculateSpringForce(posA, velA, posB, velB, restLength, stiffness, damping);
}

Vector2 VectorTools::bezierInterp(const Vector2& p0, const Vector2& c1, const Vector2& p3, const Vector2& c2,
                                  float t) {
    float u = 1.0f - t;
    return p0 * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

float VectorTools::distanceBetweenLineSegmentsSquared(const Vector2& a1, const Vector2& a2, const Vector2& b1,
                                                      const Vector2& b2) {
    Vector2 point;
    float ua, ub;
    lineIntersect(a1, a2, b1, b2, point, ua, ub);
    if (isInRangeExclusive(ua, 0.0f, 1.0f) && isInRangeExclusive(ub, 0.0f, 1.0f)) {
        return 0.0f;
    }
    float t;
    float best = distToLineSegmentSquared(b1, b2, a1, t);
    best = minf(best, distToLineSegmentSquared(b1, b2, a2, t));
    best = minf(best, distToLineSegmentSquared(a1, a2, b1, t));
    best = minf(best, distToLineSegmentSquared(a1, a2, b2, t));
    return best;
}

float VectorTools::distanceBetweenLineSegments(const Vector2& a1, const Vector2& a2, const Vector2& b1,
                                               const Vector2& b2) {
    return sqrtf(distanceBetweenLineSegmentsSquared(a1, a2, b1, b2));
}

}  // namespace Vorlane
