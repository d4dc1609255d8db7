/*
 * Decides whether two triangles in space meet and, if so, along which segment. Each triangle is
 * first tested against the other's plane, which rejects most separate pairs early. What remains
 * crosses the line shared by both planes, and each triangle covers an interval of that line; the
 * triangles meet where the intervals overlap. Triangles in one plane have no such line and go to a
 * 2D test of edges and containment instead, which gives a yes or no but no segment.
 */
#include "Runtime/Geometry/TriangleTriangleIntersection.h"

#include <cmath>
#include <utility>

namespace {

// Compared with distances that are still multiplied by the length of the plane's normal, so the
// effective tolerance in space shrinks as the triangle grows.
const double kPlaneEpsilon = 0.000001;

// Holds the points where the dot product with normal plus offset is 0. The normal is not unit
// length: it is as long as twice the triangle's area.
struct Plane3 {
    Vector3f normal;
    float offset;
};

Plane3 PlaneOf(const Vector3f* triangle) {
    Vector3f normal = Cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
    return {normal, -Dot(normal, triangle[0])};
}

// Signed distances of the triangle's vertices to the plane, snapped to 0 near it; false
// when all three lie strictly on one side.
bool PlaneDistances(const Plane3& plane, const Vector3f* triangle, float distances[3]) {
    for (int i = 0; i < 3; ++i) {
        distances[i] = Dot(plane.normal, triangle[i]) + plane.offset;
        // Snapping makes the sign tests that follow treat near contact as contact instead of
        // depending on rounding noise.
        if (std::fabs(static_cast<double>(distances[i])) < kPlaneEpsilon) distances[i] = 0.0f;
    }
    // Both products are positive only if all three signs agree. A vertex at exactly 0 makes a
    // product 0, so a touching triangle passes on.
    return !(distances[0] * distances[1] > 0.0f && distances[0] * distances[2] > 0.0f);
}

// bounds[i] is the position of points[i] along the chosen axis, so the two arrays must be
// reordered together.
struct Interval {
    float bounds[2];
    Vector3f points[2];
};

// The interval on the line where the edges from `apex` (alone on its side) cross the plane.
void CrossingInterval(const Vector3f& apex, const Vector3f& other1, const Vector3f& other2, float projectedApex,
                      float projected1, float projected2, float apexDistance, float distance1, float distance2,
                      Interval& interval) {
    // The fraction of the edge at which the distance reaches 0: 16 at the apex and -16 at the
    // other end give 0.5. The choice of apex guarantees that the two distances differ.
    float t = apexDistance / (apexDistance - distance1);
    interval.bounds[0] = projectedApex + (projected1 - projectedApex) * t;
    interval.points[0] = apex + (other1 - apex) * t;
    t = apexDistance / (apexDistance - distance2);
    interval.bounds[1] = projectedApex + (projected2 - projectedApex) * t;
    interval.points[1] = apex + (other2 - apex) * t;
}

// False when all distances are 0 (coplanar triangles).
bool ComputeInterval(const Vector3f* v, const float* projected, const float* d, Interval& interval) {
    float d0d1 = d[0] * d[1];
    float d0d2 = d[0] * d[2];
    int apex;
    if (d0d1 > 0.0f) {
        // Vertices 0 and 1 share a side, so vertex 2 is opposite them or on the plane.
        apex = 2;
    } else if (d0d2 > 0.0f) {
        apex = 1;
    } else if (d[1] * d[2] > 0.0f || d[0] != 0.0f) {
        // Also taken when vertex 0 is off the plane and neither other vertex shares its side,
        // including when both lie on the plane.
        apex = 0;
    } else if (d[1] != 0.0f) {
        apex = 1;
    } else if (d[2] != 0.0f) {
        // Distances 0, 0 and non-zero mean that an edge lies in the plane. Both fractions become 1
        // and the interval is exactly that edge.
        apex = 2;
    } else {
        return false;
    }
    // The two remaining vertices in rising order: 1 and 2, 0 and 2, or 0 and 1.
    int first = apex == 0 ? 1 : 0;
    int second = apex == 2 ? 1 : 2;
    CrossingInterval(v[apex], v[first], v[second], projected[apex], projected[first], projected[second], d[apex],
                     d[first], d[second], interval);
    return true;
}

// Edge a0-a1 against edge b0-b1 in the plane of axes i0 and i1.
bool EdgesCross(const Vector3f& a0, const Vector3f& a1, const Vector3f& b0, const Vector3f& b1, int i0, int i1) {
    float ax = a1[i0] - a0[i0];
    float ay = a1[i1] - a0[i1];
    float bx = b0[i0] - b1[i0];
    float by = b0[i1] - b1[i1];
    float cx = a0[i0] - b0[i0];
    float cy = a0[i1] - b0[i1];
    float f = ay * bx - ax * by;
    float d = by * cx - bx * cy;
    // d / f is the position of the crossing along edge a and e / f along edge b. Comparing with f
    // instead of dividing needs one branch per sign of f, and shared end points count as crossing.
    if ((f > 0.0f && d >= 0.0f && d <= f) || (f < 0.0f && d <= 0.0f && d >= f)) {
        float e = ax * cy - ay * cx;
        if (f > 0.0f) return e >= 0.0f && e <= f;
        return e <= 0.0f && e >= f;
    }
    // Parallel edges have f = 0 and end here even if they overlap; the other edge pairs have to
    // find the contact.
    return false;
}

bool PointInTriangle(const Vector3f& p, const Vector3f* t, int i0, int i1) {
    float sides[3];
    for (int edge = 0; edge < 3; ++edge) {
        const Vector3f& from = t[edge];
        const Vector3f& to = t[(edge + 1) % 3];
        float a = to[i1] - from[i1];
        float b = -(to[i0] - from[i0]);
        float c = -a * from[i0] - b * from[i1];
        sides[edge] = a * p[i0] + b * p[i1] + c;
    }
    // Only the agreement of the signs matters, so either winding works. A point on an edge gives 0
    // and counts as outside.
    return sides[0] * sides[1] > 0.0f && sides[0] * sides[2] > 0.0f;
}

bool CoplanarTrianglesOverlap(const Vector3f& normal, const Vector3f* v, const Vector3f* u) {
    // Project onto the plane of the two axes where the triangles are largest.
    Vector3f a = Abs(normal);
    int i0, i1;
    // Dropping the largest component of the normal keeps the projection from collapsing to a line.
    // A normal of (0, 0, 16) keeps x and y.
    if (a.x > a.y) {
        if (a.x > a.z) {
            i0 = 1;
            i1 = 2;
        } else {
            i0 = 0;
            i1 = 1;
        }
    } else if (a.z > a.y) {
        i0 = 0;
        i1 = 1;
    } else {
        i0 = 0;
        i1 = 2;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (EdgesCross(v[i], v[(i + 1) % 3], u[j], u[(j + 1) % 3], i0, i1)) return true;
        }
    }
    // With no crossing edges, the triangles are either apart or one contains the other, so one
    // vertex from each is enough.
    return PointInTriangle(v[0], u, i0, i1) || PointInTriangle(u[0], v, i0, i1);
}

}  // namespace

// The segment is written only for a hit that is not coplanar; otherwise both end points keep the
// caller's values.
bool TriangleTriangleIntersect(const Vector3f triangle1[3], const Vector3f triangle2[3], Vector3f& segmentStart,
                               Vector3f& segmentEnd, bool& coplanar) {
    // Set before the early returns so that a miss on the plane tests reports false.
    coplanar = false;
    Plane3 plane1 = PlaneOf(triangle1);
    float distances2[3];
    if (!PlaneDistances(plane1, triangle2, distances2)) return false;

    Plane3 plane2 = PlaneOf(triangle2);
    float distances1[3];
    if (!PlaneDistances(plane2, triangle1, distances1)) return false;

    // The cross product of the normals runs along the shared line. Using its largest axis as the
    // position keeps the order of points on the line without projecting onto the line itself.
    Vector3f direction = Abs(Cross(plane1.normal, plane2.normal));
    int axis = 0;
    if (direction.y > direction[axis]) axis = 1;
    if (direction.z > direction[axis]) axis = 2;
    float projected1[3] = {triangle1[0][axis], triangle1[1][axis], triangle1[2][axis]};
    float projected2[3] = {triangle2[0][axis], triangle2[1][axis], triangle2[2][axis]};

    Interval interval1, interval2;
    if (!ComputeInterval(triangle1, projected1, distances1, interval1)) {
        coplanar = true;
        return CoplanarTrianglesOverlap(plane1.normal, triangle1, triangle2);
    }
    ComputeInterval(triangle2, projected2, distances2, interval2);

    // Sort each interval, keeping its points with their bounds.
    for (Interval* interval : {&interval1, &interval2}) {
        if (interval->bounds[0] > interval->bounds[1]) {
            std::swap(interval->bounds[0], interval->bounds[1]);
            std::swap(interval->points[0], interval->points[1]);
        }
    }
    // Strict comparisons, so intervals that meet in a single point count as a hit.
    if (interval1.bounds[1] < interval2.bounds[0] || interval2.bounds[1] < interval1.bounds[0]) return false;

    // The overlap runs from the higher lower bound to the lower upper bound: -1 to 1 and -2.5 to
    // 2.5 give -1 to 1, both ends from the first triangle.
    segmentStart = interval2.bounds[0] < interval1.bounds[0] ? interval1.points[0] : interval2.points[0];
    segmentEnd = interval2.bounds[1] < interval1.bounds[1] ? interval2.points[1] : interval1.points[1];
    return true;
}
