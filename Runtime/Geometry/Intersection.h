#pragma once

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Sphere.h"

class Matrix4x4f;

// The six clipping planes (left, right, bottom, top, near, far) of a view-projection
// matrix, normalised; inside points have non-negative distance to all six.
void ExtractFrustumPlanesFromMatrix(const Matrix4x4f& matrix, Plane outPlanes[6]);

// The box test on the planes whose bit is set in the mask (plane i is bit i).
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, uint32_t planeMask);
// Planes 0 to count - 1 (at most 32).
bool TestPlanesAABB(const Plane* planes, int count, const AABB& box);
bool IntersectSpherePlanes(const Vector3f& center, float radius, const Plane* planes, int count);
bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane planes[6]);

// Slab test; tEnter is negative when the origin lies inside the box.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter, float* tExit);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter);
bool IntersectRayAABB(const Ray& ray, const AABB& box);
// Both faces hit; edges count; hits behind the origin do not.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* t);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
// The ray's direction is taken as unit length.
bool IntersectRaySphere(const Ray& ray, const Sphere& sphere);
bool IntersectRaySphere(const Ray& ray, const Sphere& sphere, float* t0, float* t1);
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* t);
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f* point);

// Squared distance from the point to the infinite line through origin along direction.
float SqrDistancePointRay(const Vector3f& point, const Vector3f& origin, const Vector3f& direction);
// The overlap tests below are strict: touching does not count.
bool IntersectSphereSphere(const Sphere& a, const Sphere& b);
bool IntersectAABBAABB(const AABB& a, const AABB& b);
bool SphereIntersectsAABB(const Sphere& sphere, const AABB& box);
bool IntersectSphereTriangle(const Sphere& sphere, const Vector3f& a, const Vector3f& b, const Vector3f& c);

// Centre (0, 0, 0) and the largest distance of the points from it.
void CalculateBoundingSphereAtOrigin(const Vector3f* points, int count, Sphere& outSphere);
// The smallest sphere around both along their centre line.
void MergeSpheres(const Sphere& a, const Sphere& b, Sphere& outSphere);
float MergedSphereRadius(const Sphere& a, const Sphere& b);
