#pragma once

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"

class Matrix4x4f;

// Polygon lists hold one vertex count byte per polygon and all vertices one after the other.
const int kMaxPolygonVertices = 255;

// Keeps the part of the polygon with non-negative distance to the plane. outPoints needs
// room for min(2 x count, 255) points and newVertices for count more; each point cut on the
// plane is appended to newVertices (newVertexCount counts them). False with outCount 0 when fewer
// than three points are given, nothing is left, or the result would not fit a byte count.
bool ClipPolygonByPlane(int count, const Vector3f* points, const Plane& plane, uint8_t& outCount,
                        Vector3f* outPoints, int& newVertexCount, Vector3f* newVertices);

// Clips every polygon by the plane, projects the survivors with the matrix and grows rect
// by them; rect's x and y end up within [-1, 1].
void CalcClippedScreenRect(const uint8_t* polygonCounts, const Vector3f* polygonPoints, int polygonCount,
                           const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& rect);

// 0 when at least one point is behind the plane and none in front of it (0.001 counts as on
// it); otherwise the points are copied to outPoints and their count returned. classification
// is scratch space for count entries.
int IsPolygonInFrontOfPlane(int count, const Vector3f* points, const Plane& plane, int* classification,
                            Vector3f* outPoints);
