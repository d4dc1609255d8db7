/*
 * Turns a stored polygon path into corner points by letting the query search from source to target
 * through its polygons.
 */
#include "Runtime/NavMesh/NavMeshPath.h"

#include "Runtime/Navigation/NavQuery.h"

int NavMeshPath::CalculateCorners(const NavQuery* query, Vector3f* corners, int maxCorners) const {
    if (!query || !corners || maxCorners <= 0) return 0;
    int count = 0;
    const NavStatus status = query->FindCornerPath(&m_SourcePosition.x, &m_TargetPosition.x, m_Polygons, m_PolygonCount,
                                                   0, &corners[0].x, nullptr, nullptr, &count, maxCorners);
    // A count from a failed search is dropped.
    return NavStatusFailed(status) ? 0 : count;
}
