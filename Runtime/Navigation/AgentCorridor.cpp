/*
 * Keeps an agent's polygon path attached to the agent and its target while both move, instead of
 * searching again after a step. Moves slide a point over the mesh through NavQuery, and the
 * polygons crossed are spliced into the path by the merge functions; ray casts and short searches
 * feed the shortcut merge in the same way. Init must come first to allocate the path array, then
 * Reset to give it a position and one polygon. The count stays within the capacity because the
 * merges and SetCorridor cut what does not fit.
 */
#include "Runtime/Navigation/AgentCorridor.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/NavQueryFilter.h"
#include "Runtime/Navigation/TiledNavMesh.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>
#include <utility>

namespace {

const int kMaxVisibilityPolygons = 32;
const int kMaxTopologyPolygons = 8;
const int kTopologyIterations = 8;
const int kMaxMovePolygons = 16;

// The path index of the furthest path polygon that occurs in visited, with the smallest
// visited index that holds it; false when they share none.
bool FindFurthestShared(const PolygonRef* path, int count, const PolygonRef* visited, int visitedCount,
                        int* pathIndex, int* visitedIndex) {
    for (int i = count - 1; i >= 0; --i) {
        for (int j = 0; j < visitedCount; ++j) {
            if (path[i] == visited[j]) {
                *pathIndex = i;
                *visitedIndex = j;
                return true;
            }
        }
    }
    return false;
}

// Moves path[from .. count - 1] to start at index `to`, cut to fit the capacity; returns the
// number kept.
int ShiftTail(PolygonRef* path, int count, int capacity, int from, int to) {
    // When space runs out the far end of the tail is dropped, not the part next to the agent: with
    // 6 polygons to keep, to = 4 and capacity = 8, size falls to 4. Both callers limit the head to
    // the capacity, so to cannot exceed it. The ranges can overlap, hence memmove.
    int size = NavMax(0, count - from);
    if (to + size > capacity) size = capacity - to;
    if (size > 0) std::memmove(path + to, path + from, sizeof(PolygonRef) * size);
    return NavMax(0, size);
}

}  // namespace

// With path A B C D and visited A B E, the furthest shared polygon is B, at index 1 in both lists.
// The head is then E B and the tail C D, giving E B C D, so path[0] is where the move ended. The
// tail must be shifted before the head is written, or the head could overwrite polygons the tail
// still needs.
int MergeCorridorStartMoved(PolygonRef* path, int count, int capacity, const PolygonRef* visited, int visitedCount) {
    int i = 0, j = 0;
    if (!FindFurthestShared(path, count, visited, visitedCount, &i, &j)) return count;
    const int head = NavMin(visitedCount - j, capacity);
    const int tail = ShiftTail(path, count, capacity, i + 1, head);
    for (int k = 0; k < head; ++k) path[k] = visited[visitedCount - 1 - k];
    return head + tail;
}

// A target that steps on from C to D turns A B C into A B C D. One that steps back, with visited C
// B, matches B first in path order, so the path shrinks to A B and nothing is added.
int MergeCorridorEndMoved(PolygonRef* path, int count, int capacity, const PolygonRef* visited, int visitedCount) {
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < visitedCount; ++j) {
            if (path[i] != visited[j]) continue;
            const int kept = i + 1;
            const int added = NavMax(0, NavMin(visitedCount - (j + 1), capacity - kept));
            if (added > 0) std::memcpy(path + kept, visited + j + 1, sizeof(PolygonRef) * added);
            return kept + added;
        }
    }
    return count;
}

int MergeCorridorStartShortcut(PolygonRef* path, int count, int capacity, const PolygonRef* visited,
                               int visitedCount) {
    int i = 0, j = 0;
    // With j == 0 nothing visited lies before the shared polygon, so there is no head to splice
    // in. Otherwise path A B C D with visited A X D meets at D, takes A X as its new head and
    // becomes A X D.
    if (!FindFurthestShared(path, count, visited, visitedCount, &i, &j) || j == 0) return count;
    const int head = NavMin(j, capacity);
    const int tail = ShiftTail(path, count, capacity, i, head);
    std::memcpy(path, visited, sizeof(PolygonRef) * head);
    return head + tail;
}

AgentCorridor::AgentCorridor()
    : m_Mesh(nullptr), m_Path(nullptr), m_PathCount(0), m_Capacity(0), m_Flags(kValid), m_MeshStamp(0) {}

AgentCorridor::~AgentCorridor() { Free(); }

// Frees an earlier path first, so a reused agent slot can be initialised again without a leak. The
// position and target are not set here; Reset does that.
bool AgentCorridor::Init(const TiledNavMesh* mesh, int capacity) {
    Assert(mesh && capacity > 0);
    Free();
    m_Path = static_cast<PolygonRef*>(NavAllocate(sizeof(PolygonRef) * capacity, kNavAllocPermanent));
    if (!m_Path) return false;
    m_Mesh = mesh;
    m_Capacity = capacity;
    m_PathCount = 0;
    m_Flags = kValid;
    m_MeshStamp = MeshCounter();
    return true;
}

void AgentCorridor::Free() {
    NavFree(m_Path);
    m_Path = nullptr;
    m_PathCount = 0;
    m_Capacity = 0;
}

uint32_t AgentCorridor::MeshCounter() const { return m_Mesh ? m_Mesh->GetChangeCounter() : 0; }

void AgentCorridor::Reset(PolygonRef polygon, const Vector3f& position) {
    Assert(m_Path);
    m_Position = position;
    m_Target = position;
    m_Path[0] = polygon;
    m_PathCount = 1;
    m_Flags = kValid;
    m_MeshStamp = MeshCounter();
}

// Leaves the position as it is, so the list should start at the polygon under it. A list longer
// than the capacity loses its far end. The polygons must not overlap m_Path, because they are
// copied with memcpy.
void AgentCorridor::SetCorridor(const Vector3f& target, const PolygonRef* polygons, int count, bool partial) {
    Assert(m_Path && count >= 0);
    m_Target = target;
    m_PathCount = NavMin(count, m_Capacity);
    std::memcpy(m_Path, polygons, sizeof(PolygonRef) * m_PathCount);
    m_Flags = partial ? uint8_t(kValid | kPartial) : uint8_t(kValid);
}

void AgentCorridor::JumpToTarget() {
    if (!m_PathCount) return;
    m_Position = m_Target;
    m_Path[0] = m_Path[m_PathCount - 1];
    m_PathCount = 1;
}

int AgentCorridor::FindCorners(float* points, uint8_t* flags, PolygonRef* polygons, int maximum,
                               const NavQuery& query, const NavQueryFilter& filter) const {
    Assert(points && flags && polygons && maximum > 0);
    int n = 0;
    query.FindCornerPath(m_Position.GetPtr(), m_Target.GetPtr(), m_Path, m_PathCount,
                         static_cast<int>(filter.GetRadius()), points, flags, polygons, &n, maximum);
    // Corners that the agent already stands on are passed.
    while (n > 0 && !(flags[0] & kNavCornerOffMeshConnection)) {
        // The limit is a squared distance, so corners within 0.01 units are dropped. An off-mesh
        // corner ends the loop even when the agent stands on it, because the crowd needs it to
        // start the crossing.
        if (VecDist2DSqr(&points[0], m_Position.GetPtr()) > 0.0001f) break;
        --n;
        if (n > 0) {
            std::memmove(points, points + 3, sizeof(float) * 3 * n);
            std::memmove(flags, flags + 1, sizeof(uint8_t) * n);
            std::memmove(polygons, polygons + 1, sizeof(PolygonRef) * n);
        }
    }
    // Past an off-mesh entry the agent does not steer on its own.
    for (int i = 0; i < n; ++i) {
        if (flags[i] & kNavCornerOffMeshConnection) return i + 1;
    }
    return n;
}

void AgentCorridor::OptimizePathVisibility(const Vector3f& next, float range, const NavQuery& query,
                                           const NavQueryFilter& filter) {
    if (!m_PathCount || range <= 0.0f) return;
    float distance = VecDist2D(m_Position.GetPtr(), next.GetPtr());
    if (distance < 0.01f) return;
    // The ray aims past the corner to reach polygons beyond it. With next 5 units away and a range
    // of 15, distance becomes 5.01 and the goal lies about 14.97 units out; with next 20 away,
    // distance is cut to 15, the factor is 1 and the goal is next itself.
    distance = NavMin(distance + 0.01f, range);
    float delta[3], goal[3];
    VecSub(delta, next.GetPtr(), m_Position.GetPtr());
    VecMad(goal, m_Position.GetPtr(), delta, range / distance);

    PolygonRef visited[kMaxVisibilityPolygons];
    int visitedCount = 0;
    float t = 0.0f, hitNormal[3];
    query.CastWideRay(m_Path[0], m_Position.GetPtr(), goal, &filter, filter.GetRadius(), &t, nullptr, hitNormal,
                      visited, &visitedCount, kMaxVisibilityPolygons);
    // A ray that stopped short, or that stayed in one polygon, proves no shortcut and leaves the
    // path alone.
    if (visitedCount > 1 && t > 0.99f) {
        m_PathCount = MergeCorridorStartShortcut(m_Path, m_PathCount, m_Capacity, visited, visitedCount);
    }
}

bool AgentCorridor::OptimizePathTopology(NavQuery& query, const NavQueryFilter& filter) {
    // One or two polygons leave no middle to replace. For longer paths the search runs between the
    // path's two ends with a small iteration budget, which bounds the cost of a call.
    if (m_PathCount < 3) return false;
    NavStatus status = query.BeginPathSearch(m_Path[0], m_Path[m_PathCount - 1], m_Position.GetPtr(),
                                             m_Target.GetPtr(), &filter);
    if (NavStatusFailed(status)) return false;
    status = query.ContinuePathSearch(kTopologyIterations, nullptr);
    if (!NavStatusSucceed(status)) return false;
    PolygonRef result[kMaxTopologyPolygons];
    int resultCount = 0;
    status = query.FinishPartialPathSearch(m_Path, m_PathCount, result, &resultCount, kMaxTopologyPolygons);
    if (!NavStatusSucceed(status) || resultCount < 1) return false;
    m_PathCount = MergeCorridorStartShortcut(m_Path, m_PathCount, m_Capacity, result, resultCount);
    return true;
}

// Cuts the path up to and including the link and puts the position at the link's far end. For path
// A B L C and link L the loop stops with i = 3, refs become B and L, and C is left. A link that is
// missing or last in the path gives false and leaves the path untouched, since nothing would
// remain to walk on.
bool AgentCorridor::MoveOverOffMeshLink(PolygonRef linkPolygon, PolygonRef* refs, Vector3f& start, Vector3f& end,
                                        const NavQuery& query) {
    if (!m_PathCount) return false;
    PolygonRef previous = 0;
    PolygonRef current = m_Path[0];
    int i = 0;
    while (i < m_PathCount && current != linkPolygon) {
        previous = current;
        current = m_Path[i];
        ++i;
    }
    if (i == m_PathCount) return false;
    m_PathCount -= i;
    std::memmove(m_Path, m_Path + i, sizeof(PolygonRef) * m_PathCount);
    refs[0] = previous;
    refs[1] = current;
    if (NavStatusFailed(query.GetMesh()->GetOffMeshLinkEndPoints(previous, current, start.GetPtr(), end.GetPtr()))) {
        return false;
    }
    m_Position = end;
    return true;
}

void AgentCorridor::MovePosition(const Vector3f& position, NavQuery& query, const NavQueryFilter& filter) {
    if (!m_PathCount || VecDist2DSqr(position.GetPtr(), m_Position.GetPtr()) == 0.0f) return;
    float result[3];
    PolygonRef visited[kMaxMovePolygons];
    int visitedCount = 0;
    // A failed slide leaves no result to stand on: the agent stays where it was.
    if (NavStatusFailed(query.SlideAlongSurface(m_Path[0], m_Position.GetPtr(), position.GetPtr(), &filter, result,
                                                visited, &visitedCount, kMaxMovePolygons))) {
        return;
    }
    m_PathCount = MergeCorridorStartMoved(m_Path, m_PathCount, m_Capacity, visited, visitedCount);
    // The old height stays in use if the lookup writes none. The merge has to come first, because
    // path[0] is then the polygon under the new point.
    float height = m_Position.y;
    query.GetPolyHeight(m_Path[0], result, &height);
    result[1] = height;
    m_Position = Vector3f(result);
}

void AgentCorridor::MoveTargetPosition(const Vector3f& target, NavQuery& query, const NavQueryFilter& filter) {
    if (!m_PathCount) return;
    float result[3];
    PolygonRef visited[kMaxMovePolygons];
    int visitedCount = 0;
    if (NavStatusFailed(query.SlideAlongSurface(m_Path[m_PathCount - 1], m_Target.GetPtr(), target.GetPtr(),
                                                &filter, result, visited, &visitedCount, kMaxMovePolygons))) {
        return;
    }
    m_PathCount = MergeCorridorEndMoved(m_Path, m_PathCount, m_Capacity, visited, visitedCount);
    m_Target = Vector3f(result);
}

void AgentCorridor::Swap(AgentCorridor& other) {
    std::swap(m_Position, other.m_Position);
    std::swap(m_Target, other.m_Target);
    std::swap(m_Mesh, other.m_Mesh);
    std::swap(m_Path, other.m_Path);
    std::swap(m_PathCount, other.m_PathCount);
    std::swap(m_Capacity, other.m_Capacity);
    std::swap(m_Flags, other.m_Flags);
    std::swap(m_MeshStamp, other.m_MeshStamp);
}
