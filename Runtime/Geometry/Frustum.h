#pragma once

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/dynamic_array.h"

class Matrix4x4f;

// Frustum corners come in the min/max corner order: 0-3 the near face (-1, -1), (1, -1),
// (1, 1), (-1, 1) in clip space, 4-7 the far face in the same order.

// Each clip-space corner through the inverse clip matrix; a corner at w = 0 becomes the
// origin.
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f outCorners[8]);
// The slice between the fractions nearFraction and farFraction of the depth.
void GetFrustumSlice(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f outCorners[8]);

// Bounding sphere of corners 0, 3, 5 and 7: one of the two diameter spheres when it holds
// the other two points, else their circumsphere.
void CalculateBoundingSphere4(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// Sphere through four points. Coplanar points have none; they get the sphere around their
// centroid that reaches the farthest of them.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius);
// Determinant of a column-major 4x4, every step in double precision.
double Determinant4x4(const float m[16]);

// Narrows [tMin, tMax] to where numerator - t x denominator stays non-negative; false when
// nothing is left.
bool ClipSlab(float& tMin, float& tMax, float denominator, float numerator);

// Appends the vertices of the part of the frustum inside the box, each followed by its copy
// pushed along -direction to where that ray leaves the box. out is untouched when nothing
// of the frustum lies inside.
void ClipFrustumByBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                dynamic_array<Vector3f>& out);
