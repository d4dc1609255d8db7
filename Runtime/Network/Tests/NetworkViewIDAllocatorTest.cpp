#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <gtest/gtest.h>

TEST(NetworkViewIDAllocatorTest, TheServersFirstBatchSkipsIdZero) {
    NetworkViewIDAllocator allocator;
    allocator.Initialize(50, 100, 0, -1);
    allocator.AddAvailableBatch(allocator.AllocateBatch(0));
    EXPECT_EQ(49, allocator.GetAvailableCount());
    EXPECT_EQ(NetworkViewID::AllocatedID(1), allocator.AllocateViewID());
    allocator.AddAvailableBatch(allocator.AllocateBatch(0));
    EXPECT_EQ(48 + 50, allocator.GetAvailableCount());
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
    for (const Case& c : cases) {
        NetworkViewIDAllocator allocator;
        allocator.Initialize(50, 100, 0, 3);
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
    EXPECT_EQ(-1, server.FindOwner(NetworkViewID::AllocatedID(200)));
    EXPECT_EQ(0, server.FindOwner(NetworkViewID::SceneID(3)));
}

TEST(NetworkViewIDAllocatorTest, OwnersOnAClientAreItselfOrTheSceneOwner) {
    NetworkViewIDAllocator client;
    client.Initialize(50, 100, 0, 4);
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
