/*
 * Turns a clip matrix into frustum corners, cuts depth slices from them, bounds them with a sphere
 * and clips the frustum to a box to collect shadow volume points. The corner order ties the
 * functions together: index i and i + 4 are the two ends of one near-to-far edge, and the face
 * table and the sphere's choice of corners rely on it. Box clipping sends six quads through two
 * fixed polygon lists, one box plane at a time, then follows a ray from each remaining vertex to
 * the box's side.
 */
#include "Runtime/Geometry/Frustum.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/Polygon.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

const Vector3f kClipCorners[8] = {
    Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(1.0f, -1.0f, -1.0f), Vector3f(1.0f, 1.0f, -1.0f),
    Vector3f(-1.0f, 1.0f, -1.0f),  Vector3f(-1.0f, -1.0f, 1.0f), Vector3f(1.0f, -1.0f, 1.0f),
    Vector3f(1.0f, 1.0f, 1.0f),    Vector3f(-1.0f, 1.0f, 1.0f),
};

// Each face lists its corners around the outline, so neighbouring entries share an edge. Clipping
// walks those edges; a crossed order would cut along diagonals.
const int kFrustumFaces[6][4] = {
    {0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2},
};

// Sphere through both points of a diameter, when it also holds the two others.
bool DiameterSphereHolds(const Vector3f& a, const Vector3f& b, const Vector3f& other1, const Vector3f& other2,
                         Vector3f& outCenter, float& outRadius) {
    Vector3f center = (a + b) * 0.5f;
    float sqrRadius = SqrMagnitude(a - center);
    // Squared lengths are compared, so the root is taken only on success. On failure the outputs
    // stay unwritten and the caller can try another pair.
    if (SqrMagnitude(other1 - center) > sqrRadius || SqrMagnitude(other2 - center) > sqrRadius) return false;
    outCenter = center;
    outRadius = std::sqrt(sqrRadius);
    return true;
}

// Column-major 4x4 with row i = (c0[i], c1[i], c2[i], c3[i]).
float DeterminantOfColumns(const float* c0, const float* c1, const float* c2, const float* c3) {
    float m[16];
    const float* columns[4] = {c0, c1, c2, c3};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) m[column * 4 + row] = columns[column][row];
    }
    return static_cast<float>(Determinant4x4(m));
}

// Polygons as a byte count each and their vertices one after the other, in fixed storage so
// that a shadow set-up per frame allocates nothing.
struct PolygonList {
    enum { kMaxPolygons = 32, kMaxPoints = 512 };
    uint8_t counts[kMaxPolygons];
    Vector3f points[kMaxPoints];
    int polygonCount = 0;
    int pointCount = 0;

    bool Add(const Vector3f* polygon, int count) {
        // Everything is checked before the first write, so a refused polygon leaves the list
        // unchanged. The first limit also keeps the count within its byte.
        if (count > kMaxPolygonVertices || polygonCount == kMaxPolygons || pointCount + count > kMaxPoints) {
            return false;
        }
        counts[polygonCount++] = static_cast<uint8_t>(count);
        for (int i = 0; i < count; ++i) points[pointCount++] = polygon[i];
        return true;
    }
};

// Clips every polygon of `from` into `to`; the cut points go to newVertices. False when the
// result does not fit.
bool ClipPolygonList(const PolygonList& from, const Plane& plane, PolygonList& to, Vector3f* newVertices,
                     int& newVertexCount) {
    to.polygonCount = 0;
    to.pointCount = 0;
    Vector3f clipped[kMaxPolygonVertices];
    const Vector3f* polygon = from.points;
    for (int i = 0; i < from.polygonCount; ++i) {
        uint8_t clippedCount = 0;
        // A polygon with nothing left is skipped and is no failure; only a full target list is.
        // newVertexCount keeps growing across the polygons, so the caller zeroes it for each
        // plane.
        if (ClipPolygonByPlane(from.counts[i], polygon, plane, clippedCount, clipped, newVertexCount, newVertices) &&
            !to.Add(clipped, clippedCount)) {
            return false;
        }
        polygon += from.counts[i];
    }
    return true;
}

}  // namespace

void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f outCorners[8]) {
    for (int i = 0; i < 8; ++i) clipToWorld.TransformPointProjective(kClipCorners[i], outCorners[i]);
}

void GetFrustumSlice(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f outCorners[8]) {
    for (int i = 0; i < 4; ++i) {
        // Both ends are interpolated along the same edge: from depth 1 to 101, fractions 0.25 and
        // 0.5 give 26 and 51. outCorners must be a separate array, because this write would
        // otherwise change corners[i] before the next line reads it.
        outCorners[i] = Lerp(corners[i], corners[i + 4], nearFraction);
        outCorners[i + 4] = Lerp(corners[i], corners[i + 4], farFraction);
    }
}

void CalculateBoundingSphere4(const Vector3f corners[8], Vector3f& outCenter, float& outRadius) {
    const Vector3f& p0 = corners[0];
    const Vector3f& p1 = corners[3];
    const Vector3f& p2 = corners[5];
    const Vector3f& p3 = corners[7];
    // Corners 5 and 7 span the far face's diagonal. With a square near face of half-width 1, a far
    // face of half-width 4 and depth 3, the squared radius is 32 and the near corners lie at 9 + 2
    // = 11, so this sphere is taken.
    if (DiameterSphereHolds(p2, p3, p0, p1, outCenter, outRadius)) return;
    if (DiameterSphereHolds(p0, p1, p2, p3, outCenter, outRadius)) return;
    const Vector3f points[4] = {p0, p1, p2, p3};
    CalculateCircumsphere(points, outCenter, outRadius);
}

void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius) {
    float x[4], y[4], z[4], s[4];
    const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        x[i] = points[i].x;
        y[i] = points[i].y;
        z[i] = points[i].z;
        s[i] = SqrMagnitude(points[i]);
    }
    // Cramer's rule on x X + y Y + z Z + K = s, where (X, Y, Z) is twice the centre and K is the
    // squared radius minus the centre's squared length. K equals -c / a, because s stands first in
    // c. For points on the unit sphere around the origin s is all ones: dx, dy and dz vanish, c /
    // a is -1 and the radius is 1.
    float a = DeterminantOfColumns(x, y, z, one);
    float dx = DeterminantOfColumns(s, y, z, one);
    float dy = DeterminantOfColumns(x, s, z, one);
    float dz = DeterminantOfColumns(x, y, s, one);
    float c = DeterminantOfColumns(s, x, y, z);

    Vector3f center = Vector3f(dx, dy, dz) * 0.5f / a;
    float radius = std::sqrt(SqrMagnitude(center) - c / a);
    // The division has already run, so a zero determinant shows up here as infinity or NaN, as
    // does a negative value under the root.
    if (a != 0.0f && IsFinite(center.x) && IsFinite(center.y) && IsFinite(center.z) && IsFinite(radius)) {
        outCenter = center;
        outRadius = radius;
        return;
    }
    // Coplanar points have no circumsphere; a sphere around them still bounds them.
    center = (points[0] + points[1] + points[2] + points[3]) * 0.25f;
    float sqrRadius = 0.0f;
    for (int i = 0; i < 4; ++i) sqrRadius = std::max(sqrRadius, SqrMagnitude(points[i] - center));
    outCenter = center;
    outRadius = std::sqrt(sqrRadius);
}

double Determinant4x4(const float m[16]) {
    auto at = [m](int row, int column) { return static_cast<double>(m[column * 4 + row]); };
    // 2x2 minors of rows 0-1 and of rows 2-3, columns (i, j).
    auto lower = [&](int i, int j) { return at(2, i) * at(3, j) - at(2, j) * at(3, i); };
    auto upper = [&](int i, int j) { return at(0, i) * at(1, j) - at(0, j) * at(1, i); };
    // Laplace expansion over the upper and lower row pairs. For the diagonal 2, 3, 4, 5 only the
    // first term remains: 6 x 20 = 120.
    return upper(0, 1) * lower(2, 3) - upper(0, 2) * lower(1, 3) + upper(0, 3) * lower(1, 2) +
           upper(1, 2) * lower(0, 3) - upper(1, 3) * lower(0, 2) + upper(2, 3) * lower(0, 1);
}

bool ClipSlab(float& tMin, float& tMax, float denominator, float numerator) {
    float t = numerator / denominator;
    // Dividing by a negative number flips the inequality, so t is a lower bound. Denominator -2
    // and numerator -6 demand t >= 3, which raises tMin.
    if (denominator < -1e-10f) {
        if (t > tMax) return false;
        if (t > tMin) tMin = t;
        return true;
    }
    if (denominator > 1e-10f) {
        if (t < tMin) return false;
        if (t < tMax) tMax = t;
        return true;
    }
    // Here the ray runs along the slab, so t has no influence and the start point alone decides.
    return numerator >= 0.0f;
}

void ClipFrustumByBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                dynamic_array<Vector3f>& out) {
    const Vector3f& min = box.m_Min;
    const Vector3f& max = box.m_Max;
    // The normals point into the box, so clipping keeps the inner side.
    const Plane boxPlanes[6] = {
        Plane(0.0f, 1.0f, 0.0f, -min.y), Plane(0.0f, -1.0f, 0.0f, max.y), Plane(1.0f, 0.0f, 0.0f, -min.x),
        Plane(-1.0f, 0.0f, 0.0f, max.x), Plane(0.0f, 0.0f, 1.0f, -min.z), Plane(0.0f, 0.0f, -1.0f, max.z),
    };

    PolygonList buffers[2];
    for (const int* face : kFrustumFaces) {
        const Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        buffers[0].Add(quad, 4);
    }

    Vector3f newVertices[PolygonList::kMaxPoints];
    int current = 0;
    for (int i = 0; i < 6; ++i) {
        PolygonList& clipped = buffers[1 - current];
        int newVertexCount = 0;
        bool fits = ClipPolygonList(buffers[current], boxPlanes[i], clipped, newVertices, newVertexCount);
        // The cut on this plane closes the clipped body.
        if (fits && i < 5 && newVertexCount > 0) fits = clipped.Add(newVertices, newVertexCount);
        if (!fits) {
            ErrorString("Frustum clipped by a box has too many vertices; no shadow volume points are made");
            return;
        }
        current = 1 - current;
        if (clipped.polygonCount == 0) return;
    }

    const PolygonList& body = buffers[current];
    // Room for each vertex and at most one pushed copy. Vertices shared by several faces are
    // appended once per face.
    out.reserve(out.size() + 2 * body.pointCount);
    for (int i = 0; i < body.pointCount; ++i) {
        const Vector3f& p = body.points[i];
        out.push_back(p);
        float tMin = 0.0f;
        // The ray is p - t x direction. With direction (0, -1, 0), p.y = 2 and a box from y = 0 to
        // 10, the upper side gives tMax = 8 and the copy lands at y = 10.
        float tMax = 1e30f;
        bool inside = ClipSlab(tMin, tMax, direction.z, p.z - min.z) && ClipSlab(tMin, tMax, -direction.z, max.z - p.z) &&
                      ClipSlab(tMin, tMax, direction.y, p.y - min.y) && ClipSlab(tMin, tMax, -direction.y, max.y - p.y) &&
                      ClipSlab(tMin, tMax, direction.x, p.x - min.x) && ClipSlab(tMin, tMax, -direction.x, max.x - p.x);
        if (!inside) continue;
        if (tMax >= 0.0f) {
            out.push_back(p - direction * tMax);
        } else if (tMin >= 0.0f) {
            out.push_back(p - direction * tMin);
        }
    }
}
