/*
 * Checks how view ids are handed out in batches: batch n of size s covers the ids n*s to n*s+s-1.
 * A server allocates batches to players and remembers their owners, while a client is fed batch
 * numbers and draws single ids from them. Each test calls Initialize first, whose last argument is
 * the allocator's own player number, -1 for the server role here.
 */
#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <gtest/gtest.h>

TEST(NetworkViewIDAllocatorTest, TheServersFirstBatchSkipsIdZero) {
    NetworkViewIDAllocator allocator;
    allocator.Initialize(50, 100, 0, -1);
    // Batch 0 covers ids 0 to 49, but 0 is what an unassigned id holds, so 49 are left and the
    // first one drawn is 1.
    allocator.AddAvailableBatch(allocator.AllocateBatch(0));
    EXPECT_EQ(49, allocator.GetAvailableCount());
    EXPECT_EQ(NetworkViewID::AllocatedID(1), allocator.AllocateViewID());
    allocator.AddAvailableBatch(allocator.AllocateBatch(0));
    EXPECT_EQ(48 + 50, allocator.GetAvailableCount());
    // Ids 2 to 49 use up the rest of batch 0, so the next draw must move on to batch 1, which
    // starts at 50.
    for (int i = 2; i < 50; ++i) allocator.AllocateViewID();
    EXPECT_EQ(NetworkViewID::AllocatedID(50), allocator.AllocateViewID());
}

TEST(NetworkViewIDAllocatorTest, ARunDryAllocatorGivesTheUnassignedId) {
    NetworkViewIDAllocator allocator;
    allocator.Initialize(2, 0, 0, -1);
    allocator.AddAvailableBatch(allocator.AllocateBatch(0));
    EXPECT_EQ(NetworkViewID::AllocatedID(1), allocator.AllocateViewID());
    EXPECT_TRUE(allocator.AllocateViewID().IsUnassigned());
}

TEST(NetworkViewIDAllocatorTest, BatchesNeededCountsPendingRequestsAsAvailable) {
    struct Case {
        int available;
        int pending;
        int needed;
    };
    // Batch size 50, minimum 100.
    const Case cases[] = {{0, 0, 2}, {99, 0, 1}, {100, 0, 0}, {50, 1, 0}, {49, 1, 1}, {0, 2, 0}, {1, 0, 2}};
    // A pending request counts as a full batch: 49 available and 1 pending make 99, one short of
    // 100, so one more is needed. The shortfall rounds up: with 1 available, 99 missing ids take
    // two batches.
    for (const Case& c : cases) {
        NetworkViewIDAllocator allocator;
        allocator.Initialize(50, 100, 0, 3);
        // Batches are fed until there are enough ids, then single ids are drawn down to the exact
        // count; 99 takes two batches and one draw. Starting at batch 4 keeps id 0 out of the
        // count.
        for (int batch = 4; allocator.GetAvailableCount() < c.available; ++batch) allocator.FeedAvailableBatch(batch);
        while (allocator.GetAvailableCount() > c.available) allocator.AllocateViewID();
        allocator.AddPendingBatchRequests(c.pending);
        EXPECT_EQ(c.needed, allocator.BatchesNeeded()) << c.available << " " << c.pending;
    }
}

TEST(NetworkViewIDAllocatorTest, OwnersOnTheServerComeFromTheBatchList) {
    NetworkViewIDAllocator server;
    server.Initialize(50, 100, 0, -1);
    server.AllocateBatch(0);
    server.AllocateBatch(1);
    server.AllocateBatch(1);
    server.AllocateBatch(2);
    EXPECT_EQ(0, server.FindOwner(NetworkViewID::AllocatedID(1)));
    EXPECT_EQ(1, server.FindOwner(NetworkViewID::AllocatedID(50)));
    EXPECT_EQ(1, server.FindOwner(NetworkViewID::AllocatedID(149)));
    EXPECT_EQ(2, server.FindOwner(NetworkViewID::AllocatedID(150)));
    // Four batches end at id 199, so 200 has no owner yet.
    EXPECT_EQ(-1, server.FindOwner(NetworkViewID::AllocatedID(200)));
    EXPECT_EQ(0, server.FindOwner(NetworkViewID::SceneID(3)));
}

TEST(NetworkViewIDAllocatorTest, OwnersOnAClientAreItselfOrTheSceneOwner) {
    NetworkViewIDAllocator client;
    client.Initialize(50, 100, 0, 4);
    // Batch 7 holds ids 350 to 399 and batch 9 holds 450 to 499. Id 400 falls in the gap, and a
    // client answers with the scene owner for what is not its own.
    client.FeedAvailableBatch(7);
    client.FeedAvailableBatch(9);
    EXPECT_EQ(4, client.FindOwner(NetworkViewID::AllocatedID(350)));
    EXPECT_EQ(4, client.FindOwner(NetworkViewID::AllocatedID(499)));
    EXPECT_EQ(0, client.FindOwner(NetworkViewID::AllocatedID(400)));
    EXPECT_EQ(0, client.FindOwner(NetworkViewID::SceneID(1)));
    EXPECT_EQ(NetworkViewID::AllocatedID(350), client.AllocateViewID());
}

TEST(NetworkViewIDAllocatorTest, InitializeForgetsEverything) {
    NetworkViewIDAllocator allocator;
    allocator.Initialize(50, 100, 0, 1);
    allocator.FeedAvailableBatch(1);
    allocator.AddPendingBatchRequests(2);
    allocator.AllocateBatch(1);
    allocator.Initialize(10, 20, 0, 2);
    EXPECT_EQ(0, allocator.GetAvailableCount());
    EXPECT_EQ(0, allocator.GetPendingBatchRequests());
    EXPECT_TRUE(allocator.GetOwnBatches().empty());
    EXPECT_TRUE(allocator.GetBatchOwners().empty());
    EXPECT_EQ(2, allocator.BatchesNeeded());
}

TEST(NetworkViewIDAllocatorTest, NoBatchIsHandedOutPastTheWiresLargestId) {
    struct Case {
        int batchSize;
        int batches;
    };
    // The long allocated form holds ids up to 536870911 (2^29 - 1).
    const Case cases[] = {{1 << 28, 2}, {(1 << 28) + 1, 1}, {1 << 29, 1}, {(1 << 29) + 1, 0}};
    // Two batches of 2^28 end exactly at 2^29 - 1. With one id more per batch, the second would
    // end past the limit. The cap of 10 ends the loop should the range check ever stop refusing.
    for (const Case& c : cases) {
        NetworkViewIDAllocator server;
        server.Initialize(c.batchSize, 100, 0, -1);
        int handedOut = 0;
        while (server.AllocateBatch(1) >= 0 && handedOut < 10) ++handedOut;
        EXPECT_EQ(c.batches, handedOut) << c.batchSize;
        EXPECT_EQ(static_cast<size_t>(c.batches), server.GetBatchOwners().size()) << c.batchSize;
    }
    // Batch 10737417 ends at 536870899 and fits, while the next ends at 536870949 and does not.
    // The last number would wrap around if multiplied in 32 bits.
    EXPECT_TRUE(NetworkViewIDAllocator::IsBatchInWireRange(10737417, 50));
    EXPECT_FALSE(NetworkViewIDAllocator::IsBatchInWireRange(10737418, 50));
    EXPECT_FALSE(NetworkViewIDAllocator::IsBatchInWireRange(0xFFFFFFFFu, 50));
}

TEST(NetworkViewIDAllocatorTest, ABatchIsUsedOnceOneOfItsIdsNamesAView) {
    NetworkViewIDAllocator server;
    server.Initialize(50, 100, 0, -1);
    // The list index is the batch number, so player 1 gets batches 1, 2 and 4: ids 50 to 149 and
    // 200 to 249.
    for (NetworkPlayer owner : {0, 1, 1, 2, 1}) server.AllocateBatch(owner);
    EXPECT_EQ(3, server.UnusedBatchCount(1));
    // Ids 99 and 60 both lie in batch 1, so the count drops by one, not two.
    server.MarkUsed(NetworkViewID::AllocatedID(99));
    server.MarkUsed(NetworkViewID::AllocatedID(60));
    // Scene ids and ids past the batches mark nothing.
    server.MarkUsed(NetworkViewID::SceneID(210));
    server.MarkUsed(NetworkViewID::AllocatedID(5000));
    EXPECT_EQ(2, server.UnusedBatchCount(1));
    EXPECT_EQ(1, server.UnusedBatchCount(2));
    EXPECT_EQ(1, server.UnusedBatchCount(0));
    // A second id of a used batch changes nothing.
    server.MarkUsed(NetworkViewID::AllocatedID(98));
    EXPECT_EQ(2, server.UnusedBatchCount(1));

    // A departed player's count goes; its batches stay its own and are not handed out again.
    server.ForgetPlayer(1);
    EXPECT_EQ(0, server.UnusedBatchCount(1));
    EXPECT_EQ(1, server.FindOwner(NetworkViewID::AllocatedID(210)));
    server.MarkUsed(NetworkViewID::AllocatedID(210));
    EXPECT_EQ(0, server.UnusedBatchCount(1));
    EXPECT_EQ(5, server.AllocateBatch(3));
    EXPECT_EQ(1, server.UnusedBatchCount(3));
}
