#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/NavMeshTile.h"

#include <cstdint>

class NavQuery;

enum PathStatus { kPathComplete = 0, kPathPartial = 1, kPathInvalid = 2 };

// A path over the navigation mesh as scripts keep it: polygons with the two end points as
// they were moved onto the mesh, and the mesh's change counter when it was found.
class NavMeshPath {
public:
    enum { kMaxPolygons = 256 };

    uint32_t GetStamp() const { return m_Stamp; }
    void SetStamp(uint32_t stamp) { m_Stamp = stamp; }
    PathStatus GetStatus() const { return m_Status; }
    void SetStatus(PathStatus status) { m_Status = status; }
    int GetPolygonCount() const { return m_PolygonCount; }
    void SetPolygonCount(int count) { m_PolygonCount = count; }
    PolygonRef* GetPolygonPath() { return m_Polygons; }
    const PolygonRef* GetPolygonPath() const { return m_Polygons; }
    const Vector3f& GetSourcePosition() const { return m_SourcePosition; }
    void SetSourcePosition(const Vector3f& position) { m_SourcePosition = position; }
    const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
    void SetTargetPosition(const Vector3f& position) { m_TargetPosition = position; }

    // Corner points along the path into corners; 0 without a query or when the search fails.
    int CalculateCorners(const NavQuery* query, Vector3f* corners, int maxCorners) const;

private:
    uint32_t m_Stamp = 0;
    PathStatus m_Status = kPathInvalid;
    PolygonRef m_Polygons[kMaxPolygons] = {};
    int m_PolygonCount = 0;
    Vector3f m_SourcePosition;
    Vector3f m_TargetPosition;
};
