#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// Signed area of the triangle's x and y coordinates (negative when counter-clockwise).
float TriangleArea2D(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2);
float TriangleArea2D(const Vector3f points[3]);
float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// Sum of the absolute x-y areas of the six faces of eight points in the centre/extent corner
// order (corner k has the high value on x, y, z when bit 0, 1, 2 is set).
float ProjectedHexahedronArea(const Vector3f points[8]);

// The projected areas after scaling each point's x and y by
// k / (c0 + c1 x length(point)): the perspective divide at the point's distance.
float ProjectedBoxScreenArea(const Vector3f points[8], float k, float c0, float c1);
float ProjectedTriangleScreenArea(const Vector3f points[3], float k, float c0, float c1);
// The same with k, c0 and c1 from a vertical field of view in degrees, the clip planes and
// the screen height.
float ProjectedBoxScreenArea(const Vector3f points[8], float fovY, float zNear, float zFar, float screenHeight);
float ProjectedTriangleScreenArea(const Vector3f points[3], float fovY, float zNear, float zFar, float screenHeight);

// How much of the screen a triangle covers as seen from the eye (fov in degrees); 0 when the
// eye sits on the triangle's centroid.
float TriangleScreenCoverage(const Vector3f triangle[3], float fovY, float scale1, float scale2, const Vector3f& eye);

// Per-vertex frames with the columns (v direction, u direction, normal) from the texture
// coordinates of the triangles around each vertex. Triangles with an index outside the
// vertices are reported and skipped.
void ComputeTangentFrames(const Vector3f* positions, const Vector2f* uvs, const Vector3f* normals,
                          Matrix3x3f* outFrames, int vertexCount, const uint32_t* triangles, int triangleCount);
