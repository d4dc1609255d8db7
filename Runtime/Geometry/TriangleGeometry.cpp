/*
 * Computes signed and unsigned triangle areas, approximate screen areas of boxes and triangles,
 * and tangent frames for a mesh. The screen area functions share one path: the field of view
 * overloads derive k, c0 and c1, the simpler overloads scale the points with them, and the flat
 * area of the result is measured. Those points must be relative to the eye, because their length
 * serves as the distance. The tangent code sums directions per vertex over all triangles first and
 * normalises afterwards.
 */
#include "Runtime/Geometry/TriangleGeometry.h"

#include <cmath>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace {

// Each row walks round a face, with neighbouring corners differing in one axis. Listing corners in
// plain order, such as 0, 1, 2, 3, would make a crossed outline whose edge sum cancels.
const int kHexahedronFaces[6][4] = {
    {0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5},
};

// Twice the signed x-y area of a closed polygon, by its edges.
float EdgeSum(const Vector3f* points, const int* order, int count) {
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector3f& from = points[order[i]];
        const Vector3f& to = points[order[(i + 1) % count]];
        // Each edge adds twice the area between itself and the x axis. For (0, 0), (2, 0), (0, 2)
        // the terms are 0, -4 and 0, so counter-clockwise loops come out negative.
        sum += (to.x - from.x) * (to.y + from.y);
    }
    return sum;
}

// Divides by the length of the point rather than its depth, so points at one distance from the eye
// scale alike wherever they lie. z passes through unscaled.
template <int Count>
void PerspectiveScale(const Vector3f* points, float k, float c0, float c1, Vector3f* out) {
    for (int i = 0; i < Count; ++i) {
        float factor = k / (c0 + c1 * Magnitude(points[i]));
        out[i] = Vector3f(points[i].x * factor, points[i].y * factor, points[i].z);
    }
}

struct PerspectiveTerms {
    float k, c0, c1;
};

PerspectiveTerms MakePerspectiveTerms(float fovY, float zNear, float zFar, float screenHeight) {
    float halfAngle = Deg2Rad(fovY) * 0.5f;
    float depth = zFar - zNear;
    return {screenHeight * 0.5f * (std::cos(halfAngle) / std::sin(halfAngle)), 2.0f * zNear * zFar / depth,
            (zFar + zNear) / depth};
}

}  // namespace

// The same edge terms as EdgeSum, written out for three points and halved.
float TriangleArea2D(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2) {
    return ((p2.x - p1.x) * (p2.y + p1.y) + (p1.x - p0.x) * (p1.y + p0.y) + (p0.x - p2.x) * (p0.y + p2.y)) * 0.5f;
}

float TriangleArea2D(const Vector3f points[3]) {
    return TriangleArea2D(points[0], points[1], points[2]);
}

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    // The cross product's length is the area of the parallelogram on the two edges, and the
    // triangle is half of it.
    return Magnitude(Cross(b - a, c - a)) * 0.5f;
}

float ProjectedHexahedronArea(const Vector3f points[8]) {
    float sum = 0.0f;
    // The absolute value is taken per face because the faces wind in different directions and
    // would otherwise cancel. Near and far sides both count, so an unscaled box yields twice its
    // outline: 16 for a 2 x 4 front.
    for (const int* face : kHexahedronFaces) sum += std::fabs(EdgeSum(points, face, 4) * 0.5f);
    return sum;
}

float ProjectedBoxScreenArea(const Vector3f points[8], float k, float c0, float c1) {
    Vector3f scaled[8];
    PerspectiveScale<8>(points, k, c0, c1, scaled);
    return ProjectedHexahedronArea(scaled);
}

float ProjectedTriangleScreenArea(const Vector3f points[3], float k, float c0, float c1) {
    Vector3f scaled[3];
    PerspectiveScale<3>(points, k, c0, c1, scaled);
    return std::fabs(TriangleArea2D(scaled));
}

float ProjectedBoxScreenArea(const Vector3f points[8], float fovY, float zNear, float zFar, float screenHeight) {
    PerspectiveTerms terms = MakePerspectiveTerms(fovY, zNear, zFar, screenHeight);
    return ProjectedBoxScreenArea(points, terms.k, terms.c0, terms.c1);
}

float ProjectedTriangleScreenArea(const Vector3f points[3], float fovY, float zNear, float zFar, float screenHeight) {
    PerspectiveTerms terms = MakePerspectiveTerms(fovY, zNear, zFar, screenHeight);
    return ProjectedTriangleScreenArea(points, terms.k, terms.c0, terms.c1);
}

float TriangleScreenCoverage(const Vector3f triangle[3], float fovY, float scale1, float scale2, const Vector3f& eye) {
    Vector3f centroid = (triangle[0] + triangle[1] + triangle[2]) / 3.0f;
    Vector3f toEye = eye - centroid;
    float distance = Magnitude(toEye);
    // Written as a negated comparison so that a NaN distance also returns 0. It also keeps the
    // divisions below away from 0.
    if (!(distance > kEpsilon)) return 0.0f;
    Vector3f normal = NormalizeSafe(CalculateTriangleNormal(triangle[0], triangle[1], triangle[2]));
    float halfSine = std::sin(Deg2Rad(fovY) * 0.5f);
    // The absolute value makes both sides of the triangle count the same.
    float facing = std::fabs(Dot(normal, toEye / distance));
    return TriangleArea3D(triangle[0], triangle[1], triangle[2]) * halfSine * halfSine * scale1 * scale2 * facing /
           distance;
}

void ComputeTangentFrames(const Vector3f* positions, const Vector2f* uvs, const Vector3f* normals,
                          Matrix3x3f* outFrames, int vertexCount, const uint32_t* triangles, int triangleCount) {
    // A negative count would turn into a huge size in the casts below.
    if (vertexCount <= 0) return;
    dynamic_array<Vector3f> uDirections(static_cast<size_t>(vertexCount), Vector3f(), kMemGeometry);
    dynamic_array<Vector3f> vDirections(static_cast<size_t>(vertexCount), Vector3f(), kMemGeometry);
    int skipped = 0;
    for (int triangle = 0; triangle < triangleCount; ++triangle) {
        const uint32_t* index = triangles + triangle * 3;
        uint32_t limit = static_cast<uint32_t>(vertexCount);
        // Checked before any array is read through these indices. Bad triangles are counted and
        // reported once after the loop, not one message each.
        if (index[0] >= limit || index[1] >= limit || index[2] >= limit) {
            ++skipped;
            continue;
        }
        const Vector2f& uv0 = uvs[index[0]];
        float du1 = uvs[index[1]].x - uv0.x, dv1 = uvs[index[1]].y - uv0.y;
        float du2 = uvs[index[2]].x - uv0.x, dv2 = uvs[index[2]].y - uv0.y;
        // Twice the signed area of the triangle in texture space, and the determinant of the
        // system solved below.
        float f = du1 * dv2 - du2 * dv1;
        // A triangle with almost no texture area has no usable direction and would divide by
        // nearly 0. It adds nothing and is not reported.
        if (std::fabs(f) < 0.000001f) continue;

        Vector3f edge1 = positions[index[1]] - positions[index[0]];
        Vector3f edge2 = positions[index[2]] - positions[index[0]];
        // Solves edge1 = du1 * U + dv1 * V and edge2 = du2 * U + dv2 * V. With edges (2, 0, 0) and
        // (2, 2, 0) and texture steps (1, 0) and (1, 1), f is 1, U is (2, 0, 0) and V is (0, 2,
        // 0).
        Vector3f uDirection = NormalizeSafe((edge1 * dv2 - edge2 * dv1) / f);
        Vector3f vDirection = NormalizeSafe((edge2 * du1 - edge1 * du2) / f);
        for (int corner = 0; corner < 3; ++corner) {
            // Unit directions are added, so a large triangle weighs no more than a small one at a
            // shared vertex.
            uDirections[index[corner]] += uDirection;
            vDirections[index[corner]] += vDirection;
        }
    }
    if (skipped > 0) ErrorString("ComputeTangentFrames: triangles with vertex indices out of range were skipped");

    for (int i = 0; i < vertexCount; ++i) {
        // u must be final before v, because the fallback for v is built from it.
        Vector3f u = NormalizeRobust(uDirections[i]);
        Vector3f v = vDirections[i];
        // Directions that are absent or cancel out leave a sum shorter than 0.01, too weak to
        // normalise, so v is taken at right angles to u and the normal.
        if (SqrMagnitude(v) < 0.0001f) v = Cross(u, normals[i]);
        v = NormalizeRobust(v);
        outFrames[i].SetBasis(v, u, normals[i]);
    }
}
