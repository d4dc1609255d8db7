#pragma once

// Hands out allocated view ids from numbered batches. The server owns the batch numbers and
// records who holds each; a client records the batches it was given.

#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkViewID.h"

#include <map>
#include <set>
#include <vector>

class NetworkViewIDAllocator {
public:
    // The largest id the wire's long allocated form holds.
    static constexpr uint32_t kMaximumAllocatedID = 536870911;
    // Every id of the batch fits the wire form.
    static bool IsBatchInWireRange(uint32_t batch, uint32_t batchSize);

    void Initialize(int batchSize, int minimumAvailable, NetworkPlayer sceneOwner, NetworkPlayer ownIndex);

    // -1 when the next batch's ids would leave the wire range: nothing is allocated.
    int AllocateBatch(NetworkPlayer player);
    void AddAvailableBatch(int batch);
    void FeedAvailableBatch(int batch);
    NetworkViewID AllocateViewID();
    int BatchesNeeded() const;
    NetworkPlayer FindOwner(const NetworkViewID& viewID) const;
    // Server: a batch counts as used once a view with one of its ids has been seen.
    void MarkUsed(const NetworkViewID& viewID);
    // Kept as batches are handed out and seen in use: a request costs no walk over every batch.
    int UnusedBatchCount(NetworkPlayer player) const;
    // A departed player's count goes; its batches stay its own, never handed out again.
    void ForgetPlayer(NetworkPlayer player) { m_UnusedBatches.erase(player); }

    int GetBatchSize() const { return m_BatchSize; }
    int GetMinimumAvailable() const { return m_MinimumAvailable; }
    void SetMinimumAvailable(int minimum) { m_MinimumAvailable = minimum; }
    int GetPendingBatchRequests() const { return m_PendingRequests; }
    void AddPendingBatchRequests(int count) { m_PendingRequests += count; }
    void ReceivedRequestedBatch();
    int GetAvailableCount() const;
    const std::vector<NetworkPlayer>& GetBatchOwners() const { return m_BatchOwners; }
    const std::vector<int>& GetOwnBatches() const { return m_OwnBatches; }

private:
    struct Range {
        uint32_t first;
        uint32_t count;
    };
    void AppendRange(uint32_t first, uint32_t count);

    int m_BatchSize = 50;
    int m_MinimumAvailable = 100;
    int m_PendingRequests = 0;
    NetworkPlayer m_OwnIndex = kUndefinedPlayerIndex;
    NetworkPlayer m_SceneOwner = 0;
    std::vector<NetworkPlayer> m_BatchOwners;
    std::vector<bool> m_BatchUsed;
    std::vector<int> m_OwnBatches;
    std::set<int> m_OwnBatchSet;
    std::map<NetworkPlayer, int> m_UnusedBatches;
    std::vector<Range> m_Available;
};
