#pragma once

#include "Runtime/Math/Vector3.h"

// Interval-overlap test of two triangles. When they cross, the segment start and end bound
// the part of the planes' intersection line that both share. Triangles in one plane set
// coplanar and are tested in that plane; the segment is then not set.
bool TriangleTriangleIntersect(const Vector3f triangle1[3], const Vector3f triangle2[3], Vector3f& segmentStart,
                               Vector3f& segmentEnd, bool& coplanar);
