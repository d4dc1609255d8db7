/*
 * Clips convex polygons against a plane and builds on that to find the screen rectangle they
 * cover; a separate test sorts out polygons that lie behind a plane. Clipping writes to buffers
 * owned by the caller and also collects the points cut on the plane, from which a caller can close
 * a clipped body.
 */
#include "Runtime/Geometry/Polygon.h"

#include <algorithm>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/LogAssert.h"

bool ClipPolygonByPlane(int count, const Vector3f* points, const Plane& plane, uint8_t& outCount,
                        Vector3f* outPoints, int& newVertexCount, Vector3f* newVertices) {
    outCount = 0;
    if (count < 3) return false;

    int produced = 0;
    bool overflow = false;
    auto append = [&](const Vector3f& point) {
        if (produced == kMaxPolygonVertices) {
            overflow = true;
            return;
        }
        outPoints[produced++] = point;
    };
    auto appendCut = [&](const Vector3f& from, const Vector3f& to) {
        Vector3f cut;
        if (!IntersectSegmentPlane(from, to, plane, &cut)) return;
        append(cut);
        // The count is not reset here, so several calls can collect their cuts in one array.
        newVertices[newVertexCount++] = cut;
    };

    // Each edge adds its cut and its end point; its start came with the edge before. Clipping the
    // square (0, 0), (2, 0), (2, 2), (0, 2) to x >= 1 gives (1, 0), (2, 0), (2, 2), (1, 2) and two
    // cuts.
    for (int i = 0; i < count; ++i) {
        int next = (i + 1) % count;
        bool behind = plane.GetDistanceToPoint(points[i]) < 0.0f;
        bool nextBehind = plane.GetDistanceToPoint(points[next]) < 0.0f;
        if (behind && nextBehind) continue;
        if (behind != nextBehind) appendCut(points[i], points[next]);
        if (!nextBehind) append(points[next]);
    }
    if (overflow) {
        ErrorString("Clipped polygon has more than 255 vertices; it is dropped");
        return false;
    }
    outCount = static_cast<uint8_t>(produced);
    return produced > 0;
}

void CalcClippedScreenRect(const uint8_t* polygonCounts, const Vector3f* polygonPoints, int polygonCount,
                           const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& rect) {
    Vector3f clipped[kMaxPolygonVertices];
    Vector3f cuts[kMaxPolygonVertices];
    const Vector3f* polygon = polygonPoints;
    for (int i = 0; i < polygonCount; ++i) {
        int count = polygonCounts[i];
        uint8_t clippedCount = 0;
        int cutCount = 0;
        // The result can be ignored, since a dropped polygon leaves clippedCount at 0. Clipping
        // first keeps points behind the plane out of the projection.
        ClipPolygonByPlane(count, polygon, plane, clippedCount, clipped, cutCount, cuts);
        polygon += count;
        for (int j = 0; j < clippedCount; ++j) {
            Vector3f projected;
            matrix.TransformPointProjective(clipped[j], projected);
            // The rectangle only grows, so the caller must pass in a valid starting one.
            rect.Encapsulate(projected);
        }
    }
    rect.m_Min.x = std::max(rect.m_Min.x, -1.0f);
    rect.m_Min.y = std::max(rect.m_Min.y, -1.0f);
    rect.m_Max.x = std::min(rect.m_Max.x, 1.0f);
    rect.m_Max.y = std::min(rect.m_Max.y, 1.0f);
}

int IsPolygonInFrontOfPlane(int count, const Vector3f* points, const Plane& plane, int* classification,
                            Vector3f* outPoints) {
    const float kOnPlane = 0.001f;
    bool anyBehind = false;
    bool anyInFront = false;
    for (int i = 0; i < count; ++i) {
        float distance = plane.GetDistanceToPoint(points[i]);
        // Distances 0.0005 and -0.2 become 0 and -1, so the polygon is rejected; a further point
        // at 0.3 would keep all of it.
        classification[i] = distance > kOnPlane ? 1 : (distance < -kOnPlane ? -1 : 0);
        anyInFront |= classification[i] > 0;
        anyBehind |= classification[i] < 0;
    }
    if (anyBehind && !anyInFront) return 0;
    std::copy(points, points + count, outPoints);
    return count;
}
