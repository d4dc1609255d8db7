#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/NavMeshTile.h"

#include <cstdint>

class NavQuery;
class NavQueryFilter;
class TiledNavMesh;

// The polygons from the one under an agent to the one under its target, kept short and
// current while both move. path[0] is the polygon under the position, the last polygon the
// one under the target.
class AgentCorridor {
public:
    enum Flags : uint8_t { kValid = 1, kPartial = 2 };

    AgentCorridor();
    ~AgentCorridor();
    AgentCorridor(const AgentCorridor&) = delete;
    AgentCorridor& operator=(const AgentCorridor&) = delete;

    bool Init(const TiledNavMesh* mesh, int capacity);
    void Free();
    // Trades paths and state, so that a growing crowd moves corridors without copying them.
    void Swap(AgentCorridor& other);

    void Reset(PolygonRef polygon, const Vector3f& position);
    void SetCorridor(const Vector3f& target, const PolygonRef* polygons, int count, bool partial);
    void SetValid(bool valid) { SetFlag(kValid, valid); }
    void SetPartial(bool partial) { SetFlag(kPartial, partial); }
    void JumpToTarget();

    int FindCorners(float* points, uint8_t* flags, PolygonRef* polygons, int maximum, const NavQuery& query,
                    const NavQueryFilter& filter) const;
    void OptimizePathVisibility(const Vector3f& next, float range, const NavQuery& query,
                                const NavQueryFilter& filter);
    bool OptimizePathTopology(NavQuery& query, const NavQueryFilter& filter);
    bool MoveOverOffMeshLink(PolygonRef linkPolygon, PolygonRef* refs, Vector3f& start, Vector3f& end,
                             const NavQuery& query);
    void MovePosition(const Vector3f& position, NavQuery& query, const NavQueryFilter& filter);
    void MoveTargetPosition(const Vector3f& target, NavQuery& query, const NavQueryFilter& filter);

    // A stamp of 0 makes the crowd plan the path again.
    void MarkPathStale() { m_MeshStamp = 0; }
    uint32_t GetMeshStamp() const { return m_MeshStamp; }

    const Vector3f& GetPosition() const { return m_Position; }
    const Vector3f& GetTarget() const { return m_Target; }
    const PolygonRef* GetPath() const { return m_Path; }
    int GetPathCount() const { return m_PathCount; }
    int GetCapacity() const { return m_Capacity; }
    PolygonRef GetFirstPolygon() const { return m_PathCount ? m_Path[0] : 0; }
    PolygonRef GetLastPolygon() const { return m_PathCount ? m_Path[m_PathCount - 1] : 0; }
    bool IsValid() const { return (m_Flags & kValid) != 0; }
    bool IsPartial() const { return (m_Flags & kPartial) != 0; }

private:
    void SetFlag(uint8_t flag, bool on) { m_Flags = on ? uint8_t(m_Flags | flag) : uint8_t(m_Flags & ~flag); }
    uint32_t MeshCounter() const;

    Vector3f m_Position;
    Vector3f m_Target;
    const TiledNavMesh* m_Mesh;
    PolygonRef* m_Path;
    int m_PathCount;
    int m_Capacity;
    uint8_t m_Flags;
    uint32_t m_MeshStamp;
};

// The three ways a corridor's path takes in the polygons that a move or a search visited.
// Each returns the new count; a visited list that shares no polygon with the path leaves it.
// The agent moved: the visited polygons, last first, replace the path up to the furthest shared one.
int MergeCorridorStartMoved(PolygonRef* path, int count, int capacity, const PolygonRef* visited, int visitedCount);
// The target moved: the visited polygons past the first shared one replace the path's tail.
int MergeCorridorEndMoved(PolygonRef* path, int count, int capacity, const PolygonRef* visited, int visitedCount);
// A shortcut was found: the visited polygons before the furthest shared one replace the path's head.
int MergeCorridorStartShortcut(PolygonRef* path, int count, int capacity, const PolygonRef* visited,
                               int visitedCount);
