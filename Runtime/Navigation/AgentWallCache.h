#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/NavMeshTile.h"

#include <cstdint>

class NavQuery;
class NavQueryFilter;

// The nearest wall segments around an agent, in ascending order of distance, for obstacle
// avoidance.
class AgentWallCache {
public:
    enum { kMaxSegments = 8 };

    struct Segment {
        Vector3f start;
        Vector3f end;
        float distanceSqr;  // 2-D, from the centre
        uint8_t wall;       // 1: nothing behind the edge; 0: the polygon behind it is filtered out
    };

    AgentWallCache() { Reset(); }

    void Reset();
    void Update(PolygonRef polygon, const Vector3f& position, float range, NavQuery& query,
                const NavQueryFilter& filter);
    // segment: start and end, six floats.
    void AddSegment(float distanceSqr, const float* segment, uint8_t wall);

    const Vector3f& GetCentre() const { return m_Centre; }
    int GetSegmentCount() const { return m_SegmentCount; }
    const Segment& GetSegment(int i) const { return m_Segments[i]; }

private:
    Vector3f m_Centre;
    Segment m_Segments[kMaxSegments];
    int m_SegmentCount;
};
