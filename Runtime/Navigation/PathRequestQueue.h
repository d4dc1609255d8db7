#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/NavMeshTile.h"
#include "Runtime/Navigation/NavQueryFilter.h"
#include "Runtime/Navigation/NavStatus.h"

#include <cstdint>

class NavQuery;
class NavQueryFilter;
class TiledNavMesh;

// Spreads the crowd's path searches over frames: up to eight searches, advanced
// round-robin within an iteration budget per update, their results kept until collected.
class PathRequestQueue {
public:
    enum { kSlotCount = 8, kKeepAliveUpdates = 2 };

    PathRequestQueue();
    ~PathRequestQueue();
    PathRequestQueue(const PathRequestQueue&) = delete;
    PathRequestQueue& operator=(const PathRequestQueue&) = delete;

    bool Init(int maxPathSize, int maxSearchNodes, const TiledNavMesh* mesh);
    void Purge();

    // 0 when all slots are busy. The filter is copied: a search runs over several updates,
    // and the crowd's filters move when it grows.
    uint32_t Request(PolygonRef startRef, PolygonRef endRef, const Vector3f& startPos, const Vector3f& endPos,
                     const NavQueryFilter* filter);
    void Update(int iterationBudget);
    NavStatus GetRequestStatus(uint32_t handle) const;
    // Frees the slot; at most `maximum` references are copied.
    NavStatus GetPathResult(uint32_t handle, PolygonRef* path, int* count, int maximum);

    NavQuery* GetQuery() const { return m_Query; }
    uint32_t GetNextHandle() const { return m_NextHandle; }
    // Restores a handle counter, for example near its wrap.
    void SetNextHandle(uint32_t handle) { m_NextHandle = handle ? handle : 1; }

private:
    struct Slot {
        uint32_t handle = 0;  // 0: free
        Vector3f startPos;
        Vector3f endPos;
        PolygonRef startRef = 0;
        PolygonRef endRef = 0;
        PolygonRef* path = nullptr;
        int pathCount = 0;
        NavStatus status = 0;  // 0: not started
        int keepAlive = 0;
        NavQueryFilter filter;
        bool hasFilter = false;
    };

    const Slot* FindSlot(uint32_t handle) const;
    void ServeSearch(Slot& slot, int& budget);

    Slot m_Slots[kSlotCount];
    uint32_t m_NextHandle;
    int m_MaxPathSize;
    int m_QueueHead;
    NavQuery* m_Query;
};
