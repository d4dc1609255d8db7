/*
 * Runs queued path searches through a single NavQuery, within an iteration budget per Update.
 * Request fills a free slot and returns its handle; Update walks the slots from m_QueueHead and
 * has ServeSearch start, advance and finish them; GetPathResult copies the path out and frees the
 * slot. A nonzero handle marks a slot as taken, and its status tells waiting, running and finished
 * apart. Init must succeed first, since without a query Request returns 0 and Update does nothing.
 */
#include "Runtime/Navigation/PathRequestQueue.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

PathRequestQueue::PathRequestQueue() : m_NextHandle(1), m_MaxPathSize(0), m_QueueHead(0), m_Query(nullptr) {
    for (Slot& slot : m_Slots) slot = Slot();
}

PathRequestQueue::~PathRequestQueue() { Purge(); }

void PathRequestQueue::Purge() {
    NavQuery::Destroy(m_Query);
    m_Query = nullptr;
    // m_NextHandle keeps counting across a purge, so a handle given out earlier does not soon
    // match a new request.
    for (Slot& slot : m_Slots) {
        NavFree(slot.path);
        slot.path = nullptr;
        slot.handle = 0;
        slot.status = 0;
    }
}

bool PathRequestQueue::Init(int maxPathSize, int maxSearchNodes, const TiledNavMesh* mesh) {
    Assert(maxPathSize > 0);
    Purge();
    m_Query = NavQuery::Create();
    if (!m_Query || NavStatusFailed(m_Query->Init(mesh, maxSearchNodes))) {
        Purge();
        return false;
    }
    m_MaxPathSize = maxPathSize;
    for (Slot& slot : m_Slots) {
        // Each slot keeps its buffer between requests. The Purge above left every path null, so
        // the one after a failed allocation releases just the buffers already obtained.
        slot.path = static_cast<PolygonRef*>(NavAllocate(sizeof(PolygonRef) * maxPathSize, kNavAllocPermanent));
        if (!slot.path) {
            Purge();
            return false;
        }
        slot.handle = 0;
        slot.pathCount = 0;
        slot.status = 0;
        slot.keepAlive = 0;
    }
    m_QueueHead = 0;
    return true;
}

uint32_t PathRequestQueue::Request(PolygonRef startRef, PolygonRef endRef, const Vector3f& startPos,
                                   const Vector3f& endPos, const NavQueryFilter* filter) {
    if (!m_Query) return 0;
    for (Slot& slot : m_Slots) {
        if (slot.handle) continue;
        slot.handle = m_NextHandle++;
        // Handle 0 means a free slot, so the counter skips it: after 0xFFFFFFFF comes 1.
        if (m_NextHandle == 0) m_NextHandle = 1;
        slot.startPos = startPos;
        slot.endPos = endPos;
        slot.startRef = startRef;
        slot.endRef = endRef;
        slot.hasFilter = filter != nullptr;
        if (filter) slot.filter = *filter;
        slot.status = 0;
        slot.pathCount = 0;
        slot.keepAlive = 0;
        return slot.handle;
    }
    return 0;
}

// The steps fall through, so one call can start, advance and finish a search. A failure at one
// step skips the rest and stays in status for GetRequestStatus.
void PathRequestQueue::ServeSearch(Slot& slot, int& budget) {
    if (slot.status == 0) {
        slot.status = m_Query->BeginPathSearch(slot.startRef, slot.endRef, slot.startPos.GetPtr(),
                                               slot.endPos.GetPtr(), slot.hasFilter ? &slot.filter : nullptr);
    }
    if (NavStatusInProgress(slot.status)) {
        int iterations = 0;
        slot.status = m_Query->ContinuePathSearch(budget, &iterations);
        budget -= iterations;
    }
    if (NavStatusSucceed(slot.status)) {
        slot.status = m_Query->FinishPathSearch(slot.path, &slot.pathCount, m_MaxPathSize);
    }
}

void PathRequestQueue::Update(int iterationBudget) {
    if (!m_Query) return;
    int budget = iterationBudget;
    for (int round = 0; round < kSlotCount; ++round) {
        Slot& slot = m_Slots[m_QueueHead];
        if (!slot.handle) {
            m_QueueHead = (m_QueueHead + 1) % kSlotCount;
            continue;
        }
        if (NavStatusSucceed(slot.status) || NavStatusFailed(slot.status)) {
            // Finished and not collected: let it go after a few updates.
            if (++slot.keepAlive > kKeepAliveUpdates) {
                // keepAlive exceeds 2 on the third visit after the search ended; from then on the
                // handle finds no slot and GetRequestStatus reports failure.
                slot.handle = 0;
                slot.status = 0;
            }
            m_QueueHead = (m_QueueHead + 1) % kSlotCount;
            continue;
        }
        // m_Query has room for one search, so an unfinished one has to be resumed before another
        // slot starts. That is why m_QueueHead stays put when the budget is spent.
        ServeSearch(slot, budget);
        // The same slot is served first next time.
        if (budget <= 0) return;
        m_QueueHead = (m_QueueHead + 1) % kSlotCount;
    }
}

const PathRequestQueue::Slot* PathRequestQueue::FindSlot(uint32_t handle) const {
    // Free slots hold handle 0, which no request is given.
    if (!handle) return nullptr;
    for (const Slot& slot : m_Slots) {
        if (slot.handle == handle) return &slot;
    }
    return nullptr;
}

NavStatus PathRequestQueue::GetRequestStatus(uint32_t handle) const {
    const Slot* slot = FindSlot(handle);
    return slot ? slot->status : kNavFailure;
}

NavStatus PathRequestQueue::GetPathResult(uint32_t handle, PolygonRef* path, int* count, int maximum) {
    Slot* slot = const_cast<Slot*>(FindSlot(handle));
    if (!slot) return kNavFailure;
    slot->handle = 0;
    slot->status = 0;
    // A negative maximum counts as 0: with 12 references stored, a maximum of 8 copies 8 and -1
    // copies none.
    const int n = NavMax(0, NavMin(maximum, slot->pathCount));
    if (n) std::memcpy(path, slot->path, sizeof(PolygonRef) * n);
    *count = n;
    return kNavSuccess;
}
