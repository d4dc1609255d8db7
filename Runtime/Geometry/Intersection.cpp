/*
 * Holds the culling and hit tests for planes, boxes, spheres, rays and triangles, along with
 * sphere merging. Frustum planes are taken from a matrix and normalised once, then handed as
 * arrays to the box and sphere tests, which reject a shape as soon as it lies wholly behind one
 * plane. That makes them conservative: a shape outside the frustum near a corner can still pass.
 * The functions keep no state, and the shorter overloads forward to the fuller ones or build on
 * them.
 */
#include "Runtime/Geometry/Intersection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "Runtime/Math/Matrix4x4.h"

namespace {

// An absolute limit on dot products, so its effect depends on the lengths of the vectors involved.
const float kParallelEpsilon = 0.000001f;

// Frustum plane from row 3 plus sign times the given row.
Plane CombineRows(const Matrix4x4f& m, int row, float sign) {
    // A point is inside on one axis when -w <= x <= w, that is w + x >= 0 and w - x >= 0. Row 3
    // yields w, so the sum and the difference of the rows are the two planes.
    return Plane(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                 m.Get(3, 2) + sign * m.Get(row, 2), m.Get(3, 3) + sign * m.Get(row, 3));
}

// Finds the signed distance of the corner farthest along the normal. With normal (0.6, 0.8, 0),
// extent (1, 2, 0) and a centre at -2, the projected extent is 2.2, the corner is at 0.2 and the
// box is not behind. An all-zero plane rejects nothing.
bool BoxBehindPlane(const AABB& box, const Plane& plane) {
    float signedDistance = Dot(plane.normal, box.m_Center) + plane.distance;
    float projectedExtent = Dot(Abs(plane.normal), box.m_Extent);
    return signedDistance + projectedExtent < 0.0f;
}

}  // namespace

void ExtractFrustumPlanesFromMatrix(const Matrix4x4f& matrix, Plane outPlanes[6]) {
    for (int axis = 0; axis < 3; ++axis) {
        outPlanes[axis * 2] = CombineRows(matrix, axis, 1.0f);
        outPlanes[axis * 2 + 1] = CombineRows(matrix, axis, -1.0f);
    }
    // The sphere tests add a radius to the plane distance, which is only right for unit normals.
    // The box test would work without this.
    for (int i = 0; i < 6; ++i) outPlanes[i].Normalize();
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, uint32_t planeMask) {
    for (int i = 0; i < 32; ++i) {
        uint32_t bit = 1u << i;
        // No higher bit can be set from here on. Mask 5 tests planes 0 and 2 and stops at bit 3;
        // mask 0 stops at once and accepts the box.
        if (bit > planeMask) break;
        if ((planeMask & bit) && BoxBehindPlane(box, planes[i])) return false;
    }
    return true;
}

bool TestPlanesAABB(const Plane* planes, int count, const AABB& box) {
    uint32_t mask;
    if (count == 6) {
        mask = 63;
    } else if (count <= 0) {
        mask = 0;
    } else if (count >= 32) {
        // Shifting a 32-bit value by 32 is undefined, so the full mask is written out. Smaller
        // counts use the shift: 3 gives 7.
        mask = 0xFFFFFFFFu;
    } else {
        mask = (1u << count) - 1u;
    }
    return IntersectAABBPlaneBounds(box, planes, mask);
}

bool IntersectSpherePlanes(const Vector3f& center, float radius, const Plane* planes, int count) {
    for (int i = 0; i < count; ++i) {
        // The sphere is behind when its centre is more than one radius behind the plane; touching
        // still passes.
        if (Dot(planes[i].normal, center) + planes[i].distance + radius < 0.0f) return false;
    }
    return true;
}

bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane planes[6]) {
    return IntersectSpherePlanes(center, radius, planes, 6);
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter, float* tExit) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vector3f toCenter = box.m_Center - ray.origin;
    for (int axis = 0; axis < 3; ++axis) {
        // A zero component gives an infinite inverse. For an origin strictly between the two faces
        // the results are opposite infinities and do not narrow the interval.
        float inverse = 1.0f / ray.direction[axis];
        float t1 = (toCenter[axis] + box.m_Extent[axis]) * inverse;
        float t2 = (toCenter[axis] - box.m_Extent[axis]) * inverse;
        // A negative direction swaps near and far, so the smaller value must be the entry. For
        // centre 5, extent 1 and direction 1 from 0, t1 = 6 and t2 = 4, so the ray is inside from
        // 4 to 6.
        if (t1 < t2) {
            if (t1 > enter) enter = t1;
            if (t2 < exit) exit = t2;
        } else {
            if (t2 > enter) enter = t2;
            if (t1 < exit) exit = t1;
        }
        // enter only grows and exit only shrinks, so a miss on one axis is final. A negative exit
        // puts the box behind the origin.
        if (enter > exit || exit < 0.0f) return false;
    }
    if (tEnter) *tEnter = enter;
    if (tExit) *tExit = exit;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter) {
    return IntersectRayAABB(ray, box, tEnter, nullptr);
}

bool IntersectRayAABB(const Ray& ray, const AABB& box) {
    return IntersectRayAABB(ray, box, nullptr, nullptr);
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* t) {
    Vector3f edge1 = b - a;
    Vector3f edge2 = c - a;
    // Moller-Trumbore: solves origin + t x direction = a + u x edge1 + v x edge2 with shared cross
    // products. For the triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) and a ray from (0.25, 0.25, 1)
    // along (0, 0, -1), the determinant is 1, u and v are 0.25 and the hit is at 1.
    Vector3f p = Cross(ray.direction, edge2);
    float determinant = Dot(edge1, p);
    if (std::fabs(determinant) < kParallelEpsilon) return false;

    float inverse = 1.0f / determinant;
    Vector3f s = ray.origin - a;
    float u = Dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) return false;

    Vector3f q = Cross(s, edge1);
    float v = Dot(ray.direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return false;

    float hit = Dot(edge2, q) * inverse;
    // Written as a negation so that NaN is rejected too.
    if (!(hit >= 0.0f)) return false;
    if (t) *t = hit;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    return IntersectRayTriangle(ray, a, b, c, nullptr);
}

bool IntersectRaySphere(const Ray& ray, const Sphere& sphere) {
    Vector3f toCenter = sphere.center - ray.origin;
    float along = Dot(toCenter, ray.direction);
    float sqrDistance = SqrMagnitude(toCenter);
    float sqrRadius = sphere.radius * sphere.radius;
    // A centre behind the origin is a miss only when the origin is outside the sphere.
    if (along < 0.0f && sqrDistance > sqrRadius) return false;
    // Pythagoras gives the squared distance from centre to line, which holds only for a unit
    // direction.
    if (sqrDistance - along * along > sqrRadius) return false;
    return true;
}

bool IntersectRaySphere(const Ray& ray, const Sphere& sphere, float* t0, float* t1) {
    if (!IntersectRaySphere(ray, sphere)) return false;
    Vector3f toCenter = sphere.center - ray.origin;
    float along = Dot(toCenter, ray.direction);
    float sqrDistance = SqrMagnitude(toCenter);
    float halfChord = std::sqrt(sphere.radius * sphere.radius - (sqrDistance - along * along));
    *t0 = along - halfChord;
    *t1 = along + halfChord;
    return true;
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* t) {
    float denominator = Dot(ray.direction, plane.normal);
    if (std::fabs(denominator) < kParallelEpsilon) return false;
    *t = (-Dot(ray.origin, plane.normal) - plane.distance) / denominator;
    // t has been written even when this returns false for a plane behind the origin. An origin on
    // the plane is no hit.
    return *t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f* point) {
    Vector3f segment = b - a;
    float denominator = Dot(segment, plane.normal);
    if (std::fabs(denominator) < kParallelEpsilon) return false;
    float t = (-Dot(a, plane.normal) - plane.distance) / denominator;
    // Both end points count as hits; point is written only on success.
    if (t < 0.0f || t > 1.0f) return false;
    *point = a + segment * t;
    return true;
}

float SqrDistancePointRay(const Vector3f& point, const Vector3f& origin, const Vector3f& direction) {
    Vector3f offset = point - origin;
    // Dividing by the squared length lets direction have any length but zero.
    float s = Dot(offset, direction) / Dot(direction, direction);
    return SqrMagnitude(offset - direction * s);
}

bool IntersectSphereSphere(const Sphere& a, const Sphere& b) {
    float radii = a.radius + b.radius;
    return SqrMagnitude(b.center - a.center) < radii * radii;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b) {
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(b.m_Center[i] - a.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i])) return false;
    }
    return true;
}

bool SphereIntersectsAABB(const Sphere& sphere, const AABB& box) {
    return CalculateSqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

namespace {

// Squared distance from a point to a triangle by the closest-point region analysis over the
// edge parameters s (along b - a) and t (along c - a).
float SqrDistancePointTriangle(const Vector3f& point, const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    Vector3f edge0 = b - a;
    Vector3f edge1 = c - a;
    Vector3f offset = a - point;
    float e00 = Dot(edge0, edge0);
    float e01 = Dot(edge0, edge1);
    float e11 = Dot(edge1, edge1);
    float d0 = Dot(edge0, offset);
    float d1 = Dot(edge1, offset);
    float f = Dot(offset, offset);
    float determinant = e00 * e11 - e01 * e01;
    // s and t are still scaled by the determinant, so their signs and sum pick the region before
    // any division.
    float s = e01 * d1 - e11 * d0;
    float t = e01 * d0 - e00 * d1;

    // Distance along one edge parameter with the other one fixed at 0.
    auto edgeStart = [&](float sqrLength, float linear) {
        // The closest point is the start, the far end or in between. For squared length 4 and
        // linear -2 the parameter is 0.5 and the result f - 1.
        if (linear >= 0.0f) return f;
        if (-linear >= sqrLength) return sqrLength + 2.0f * linear + f;
        return linear * (-linear / sqrLength) + f;
    };
    // Distance along the edge s + t = 1.
    auto edgeOpposite = [&]() {
        float numerator = e11 + d1 - e01 - d0;
        // The numerator is s on this edge before division: at or below 0 the closest point is c,
        // and from the denominator upward it is b.
        if (numerator <= 0.0f) return e11 + 2.0f * d1 + f;
        float denominator = e00 - 2.0f * e01 + e11;
        if (numerator >= denominator) return e00 + 2.0f * d0 + f;
        float sOnEdge = numerator / denominator;
        float tOnEdge = 1.0f - sOnEdge;
        return sOnEdge * (e00 * sOnEdge + e01 * tOnEdge + 2.0f * d0) +
               tOnEdge * (e01 * sOnEdge + e11 * tOnEdge + 2.0f * d1) + f;
    };

    if (s + t <= determinant) {
        if (s < 0.0f) {
            if (t < 0.0f) return d0 < 0.0f ? edgeStart(e00, d0) : edgeStart(e11, d1);
            return edgeStart(e11, d1);
        }
        if (t < 0.0f) return edgeStart(e00, d0);
        // Stops a division by zero for a triangle without area; the caller has already tested the
        // corners.
        if (determinant == 0.0f) return FLT_MAX;
        float inverse = 1.0f / determinant;
        s *= inverse;
        t *= inverse;
        return s * (e00 * s + e01 * t + 2.0f * d0) + t * (e01 * s + e11 * t + 2.0f * d1) + f;
    }
    if (s < 0.0f) {
        float toward0 = e01 + d0;
        float toward1 = e11 + d1;
        // Beyond corner c, this holds when moving from c towards b shortens the distance. The
        // block for t < 0 does the same at corner b.
        if (toward1 > toward0) return edgeOpposite();
        return edgeStart(e11, d1);
    }
    if (t < 0.0f) {
        float toward0 = e01 + d1;
        float toward1 = e00 + d0;
        if (toward1 > toward0) return edgeOpposite();
        return edgeStart(e00, d0);
    }
    return edgeOpposite();
}

}  // namespace

bool IntersectSphereTriangle(const Sphere& sphere, const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    float sqrRadius = sphere.radius * sphere.radius;
    // The corners are a cheap early accept. Equality passes here and below, so a touching sphere
    // counts.
    if (SqrMagnitude(a - sphere.center) <= sqrRadius || SqrMagnitude(b - sphere.center) <= sqrRadius ||
        SqrMagnitude(c - sphere.center) <= sqrRadius) {
        return true;
    }
    return SqrDistancePointTriangle(sphere.center, a, b, c) <= sqrRadius;
}

void CalculateBoundingSphereAtOrigin(const Vector3f* points, int count, Sphere& outSphere) {
    float largest = 0.0f;
    for (int i = 0; i < count; ++i) largest = std::max(largest, SqrMagnitude(points[i]));
    outSphere = Sphere(Vector3f(0.0f, 0.0f, 0.0f), std::sqrt(largest));
}

void MergeSpheres(const Sphere& a, const Sphere& b, Sphere& outSphere) {
    Vector3f between = b.center - a.center;
    float sqrDistance = SqrMagnitude(between);
    float radiusDifference = b.radius - a.radius;
    // One sphere holds the other, so the larger is the answer; for equal radii it is b.
    if (sqrDistance <= radiusDifference * radiusDifference) {
        outSphere = radiusDifference >= 0.0f ? b : a;
        return;
    }
    float distance = std::sqrt(sqrDistance);
    Vector3f center = a.center;
    // Moves from a by half of distance plus radius difference. Radii 1 and 3 at distance 10 shift
    // the centre by 6 and give radius 7, covering -1 to 13. The guard avoids dividing by a tiny
    // distance.
    if (distance > 0.000001f) center += between * ((distance + radiusDifference) / (2.0f * distance));
    outSphere = Sphere(center, (distance + a.radius + b.radius) * 0.5f);
}

float MergedSphereRadius(const Sphere& a, const Sphere& b) {
    Sphere merged;
    MergeSpheres(a, b, merged);
    return merged.radius;
}
