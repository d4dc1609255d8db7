#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <algorithm>

bool NetworkViewIDAllocator::IsBatchInWireRange(uint32_t batch, uint32_t batchSize) {
    if (batchSize == 0) return false;
    const uint64_t last = (static_cast<uint64_t>(batch) + 1) * batchSize - 1;
    return last <= kMaximumAllocatedID;
}

void NetworkViewIDAllocator::Initialize(int batchSize, int minimumAvailable, NetworkPlayer sceneOwner,
                                        NetworkPlayer ownIndex) {
    m_BatchSize = batchSize;
    m_MinimumAvailable = minimumAvailable;
    m_SceneOwner = sceneOwner;
    m_OwnIndex = ownIndex;
    m_PendingRequests = 0;
    m_BatchOwners.clear();
    m_BatchUsed.clear();
    m_OwnBatches.clear();
    m_OwnBatchSet.clear();
    m_UnusedBatches.clear();
    m_Available.clear();
}

int NetworkViewIDAllocator::AllocateBatch(NetworkPlayer player) {
    const uint32_t batch = static_cast<uint32_t>(m_BatchOwners.size());
    if (m_BatchSize <= 0 || !IsBatchInWireRange(batch, static_cast<uint32_t>(m_BatchSize))) return -1;
    m_BatchOwners.push_back(player);
    m_BatchUsed.push_back(false);
    ++m_UnusedBatches[player];
    return static_cast<int>(batch);
}

void NetworkViewIDAllocator::MarkUsed(const NetworkViewID& viewID) {
    if (viewID.IsSceneID() || viewID.IsUnassigned() || m_BatchSize <= 0) return;
    const uint32_t batch = viewID.GetIndex() / static_cast<uint32_t>(m_BatchSize);
    if (batch >= m_BatchUsed.size() || m_BatchUsed[batch]) return;
    m_BatchUsed[batch] = true;
    const auto unused = m_UnusedBatches.find(m_BatchOwners[batch]);
    if (unused != m_UnusedBatches.end() && unused->second > 0) --unused->second;
}

int NetworkViewIDAllocator::UnusedBatchCount(NetworkPlayer player) const {
    const auto found = m_UnusedBatches.find(player);
    return found != m_UnusedBatches.end() ? found->second : 0;
}

void NetworkViewIDAllocator::AppendRange(uint32_t first, uint32_t count) {
    if (count > 0) m_Available.push_back(Range{first, count});
}

void NetworkViewIDAllocator::AddAvailableBatch(int batch) {
    if (batch < 0) return;
    const uint32_t size = static_cast<uint32_t>(m_BatchSize);
    // Id 0 is never handed out: it is the unassigned id's.
    if (batch == 0) {
        AppendRange(1, size > 0 ? size - 1 : 0);
        return;
    }
    AppendRange(static_cast<uint32_t>(batch) * size, size);
}

void NetworkViewIDAllocator::FeedAvailableBatch(int batch) {
    if (batch < 0) return;
    m_OwnBatches.push_back(batch);
    m_OwnBatchSet.insert(batch);
    AppendRange(static_cast<uint32_t>(batch) * static_cast<uint32_t>(m_BatchSize), static_cast<uint32_t>(m_BatchSize));
}

NetworkViewID NetworkViewIDAllocator::AllocateViewID() {
    if (m_Available.empty()) return NetworkViewID::GetUnassigned();
    Range& range = m_Available.front();
    const NetworkViewID id = NetworkViewID::AllocatedID(range.first);
    ++range.first;
    if (--range.count == 0) m_Available.erase(m_Available.begin());
    return id;
}

int NetworkViewIDAllocator::GetAvailableCount() const {
    int64_t total = 0;
    for (const Range& range : m_Available) total += range.count;
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

int NetworkViewIDAllocator::BatchesNeeded() const {
    const int64_t available = static_cast<int64_t>(GetAvailableCount()) +
                              static_cast<int64_t>(m_BatchSize) * m_PendingRequests;
    if (available >= m_MinimumAvailable || m_BatchSize <= 0) return 0;
    return static_cast<int>((m_MinimumAvailable - available - 1) / m_BatchSize + 1);
}

void NetworkViewIDAllocator::ReceivedRequestedBatch() {
    if (m_PendingRequests > 0) --m_PendingRequests;
}

NetworkPlayer NetworkViewIDAllocator::FindOwner(const NetworkViewID& viewID) const {
    if (viewID.IsSceneID()) return m_SceneOwner;
    if (m_BatchSize <= 0) return kUndefinedPlayerIndex;
    const uint32_t batch = viewID.GetIndex() / static_cast<uint32_t>(m_BatchSize);
    if (m_OwnBatches.empty()) {
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : kUndefinedPlayerIndex;
    }
    const bool mine = m_OwnBatchSet.count(static_cast<int>(batch)) != 0;
    return mine ? m_OwnIndex : m_SceneOwner;
}
