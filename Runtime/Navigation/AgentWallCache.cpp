/*
 * Collects the walls near an agent so that the crowd can hand them to the velocity sampler. Update
 * gathers the polygons around the position, asks each for its edges and passes those in range to
 * AddSegment, which keeps the nearest ones sorted. The centre records where the walls were
 * gathered, and the crowd compares it with the agent's position to decide on a refresh.
 */
#include "Runtime/Navigation/AgentWallCache.h"

#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/NavQueryFilter.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cfloat>

namespace {
const int kMaxNeighbourhood = 16;
const int kMaxPolygonSegments = 18;
}  // namespace

void AgentWallCache::Reset() {
    // A centre this far away makes the next distance test see a large move, so an emptied cache is
    // filled again.
    m_Centre = Vector3f(FLT_MAX, FLT_MAX, FLT_MAX);
    m_SegmentCount = 0;
}

void AgentWallCache::Update(PolygonRef polygon, const Vector3f& position, float range, NavQuery& query,
                            const NavQueryFilter& filter) {
    if (!polygon) {
        Reset();
        return;
    }
    m_Centre = position;
    m_SegmentCount = 0;
    PolygonRef polygons[kMaxNeighbourhood];
    int polygonCount = 0;
    query.CollectLocalNeighbourhood(polygon, position.GetPtr(), range, &filter, polygons, nullptr, &polygonCount,
                                    kMaxNeighbourhood);
    const float rangeSqr = range * range;
    float segments[kMaxPolygonSegments * 6];
    PolygonRef neighbours[kMaxPolygonSegments];
    for (int i = 0; i < polygonCount; ++i) {
        int segmentCount = 0;
        query.GetWallSegments(polygons[i], &filter, segments, neighbours, &segmentCount, kMaxPolygonSegments);
        for (int k = 0; k < segmentCount; ++k) {
            const PolygonRef neighbour = neighbours[k];
            // An edge to a polygon the agent may enter is no obstacle.
            if (neighbour && query.PolygonPassesFilter(neighbour, &filter)) continue;
            const float* segment = &segments[k * 6];
            float t;
            const float distanceSqr = DistancePtSegSqr2D(position.GetPtr(), segment, segment + 3, t);
            if (distanceSqr > rangeSqr) continue;
            AddSegment(distanceSqr, segment, neighbour ? 0 : 1);
        }
    }
}

void AgentWallCache::AddSegment(float distanceSqr, const float* segment, uint8_t wall) {
    int at;
    if (m_SegmentCount == 0) {
        at = 0;
    } else if (distanceSqr >= m_Segments[m_SegmentCount - 1].distanceSqr) {
        if (m_SegmentCount >= kMaxSegments) return;
        at = m_SegmentCount;
    } else {
        at = 0;
        while (m_Segments[at].distanceSqr < distanceSqr) ++at;
        // In a full cache the shift starts at the last slot and overwrites the furthest segment:
        // with 8 held and at = 3, slots 3 to 6 move to 4 to 7 and the old slot 7 is lost.
        const int last = NavMin(m_SegmentCount, int(kMaxSegments) - 1);
        for (int k = last; k > at; --k) m_Segments[k] = m_Segments[k - 1];
    }
    Segment& s = m_Segments[at];
    s.start = Vector3f(segment);
    s.end = Vector3f(segment + 3);
    s.distanceSqr = distanceSqr;
    s.wall = wall;
    m_SegmentCount = NavMin(m_SegmentCount + 1, int(kMaxSegments));
}
