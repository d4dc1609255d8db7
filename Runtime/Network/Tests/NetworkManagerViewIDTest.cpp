#include "Runtime/Network/Tests/NetworkTestSupport.h"

#include "External/netkit/KitFrames.h"

using namespace networktest;

namespace {

class NetworkManagerViewIDTest : public NetworkTest {
protected:
    std::vector<uint8_t> Call(const char* name, const std::vector<uint32_t>& words) {
        NetKit::BitStream arguments;
        for (uint32_t word : words) arguments.WriteU32(word);
        NetKit::BitStream call;
        NetKit::WriteRpcMessage(name, arguments.GetData(), static_cast<uint32_t>(arguments.GetNumberOfBitsUsed()),
                                nullptr, call);
        return std::vector<uint8_t>(call.GetData(), call.GetData() + call.GetNumberOfBytesUsed());
    }
};

}  // namespace

TEST_F(NetworkManagerViewIDTest, AClientAsksForOneBatchAtATimeAndGetsIt) {
    NetworkManager* server = StartServer();
    NetworkManager* client = JoinClient("10.0.0.2");
    const size_t batchesBefore = server->GetAllocator().GetBatchOwners().size();

    EXPECT_EQ(NetworkViewID::AllocatedID(50), client->AllocateViewID());
    EXPECT_EQ(0, client->GetAllocator().GetPendingBatchRequests());
    EXPECT_EQ(NetworkViewID::AllocatedID(51), client->AllocateViewID());
    EXPECT_EQ(1, client->GetAllocator().GetPendingBatchRequests());
    // The batch on its way counts as available: no second request.
    for (int i = 0; i < 10; ++i) client->AllocateViewID();
    EXPECT_EQ(1, client->GetAllocator().GetPendingBatchRequests());

    Pump(50);
    EXPECT_EQ(0, client->GetAllocator().GetPendingBatchRequests());
    ASSERT_EQ(batchesBefore + 1, server->GetAllocator().GetBatchOwners().size());
    EXPECT_EQ(1, server->GetAllocator().GetBatchOwners().back());
    EXPECT_EQ(88 + 50, client->GetAllocator().GetAvailableCount());
    const NetworkViewID fromNewBatch = NetworkViewID::AllocatedID(static_cast<uint32_t>(batchesBefore) * 50);
    EXPECT_TRUE(client->IsViewIDMine(fromNewBatch));
    EXPECT_EQ(1, server->GetViewIDOwner(fromNewBatch));
}

TEST_F(NetworkManagerViewIDTest, AClientThatRunsDryGetsTheUnassignedIdUntilItsBatchesCome) {
    StartServer();
    NetworkManager* client = JoinClient("10.0.0.2");
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(client->AllocateViewID().IsUnassigned()) << i;
    EXPECT_EQ(2, client->GetAllocator().GetPendingBatchRequests());
    SceneMessages().clear();
    EXPECT_TRUE(client->AllocateViewID().IsUnassigned());
    EXPECT_TRUE(Heard("Failed to allocate view id because no NetworkView's were available to allocate from. You "
                      "should increase the minimum client NetworkViewID count."));
    Pump(50);
    EXPECT_FALSE(client->AllocateViewID().IsUnassigned());
}

TEST_F(NetworkManagerViewIDTest, BatchesFromAnyoneButTheServerAreRefused) {
    StartServer();
    NetworkManager* client = JoinClient("10.0.0.2");
    const int available = client->GetAllocator().GetAvailableCount();
    SceneMessages().clear();
    Inject(*client, Call("__RPCReceiveViewIDBatch", {40}), NetKit::MakeAddress("10.0.0.66", 25000));
    client->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"Failed receiving RPC batch index"}, SceneMessages());
    EXPECT_EQ(available, client->GetAllocator().GetAvailableCount());

    // From the server but without its batch number.
    SceneMessages().clear();
    Inject(*client, Call("__RPCReceiveViewIDBatch", {}), client->GetServerAddress());
    client->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"Failed receiving RPC batch index"}, SceneMessages());
}

TEST_F(NetworkManagerViewIDTest, OnlyPlayersMayAskTheServerForBatches) {
    NetworkManager* server = StartServer();
    const size_t batches = server->GetAllocator().GetBatchOwners().size();
    SceneMessages().clear();
    Inject(*server, Call("__RPCRequestViewIDBatch", {}), NetKit::MakeAddress("10.0.0.66", 25000));
    server->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"Failed to send RPC batch to because he is not in the player list!"},
              SceneMessages());
    EXPECT_EQ(batches, server->GetAllocator().GetBatchOwners().size());
}

TEST_F(NetworkManagerViewIDTest, AServerTakesWhatItNeedsItself) {
    NetworkManager* server = StartServer();
    server->SetMinimumAllocatableViewIDs(10);
    for (uint32_t expected = 1; expected < 50; ++expected) {
        ASSERT_EQ(NetworkViewID::AllocatedID(expected), server->AllocateViewID());
    }
    EXPECT_EQ(NetworkViewID::AllocatedID(50), server->AllocateViewID());
    EXPECT_EQ(0, server->GetViewIDOwner(NetworkViewID::AllocatedID(50)));
    EXPECT_TRUE(server->IsViewIDMine(NetworkViewID::AllocatedID(50)));
}
