#include "Runtime/Network/Tests/NetworkTestSupport.h"

#include "External/netkit/NetKit.h"

#include <functional>

using namespace networktest;

namespace {

class NetworkManagerEnetTest : public NetworkTest {
protected:
    NetworkManager* NewEnetManager() {
        NetworkManager* manager = static_cast<NetworkManager*>(
            Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        managers.push_back(manager);
        return manager;
    }

    // Frames of every manager, 5 ms of real time apart, until the condition holds or the budget is spent.
    bool RunUntil(const std::function<bool()>& condition, unsigned budgetMs) {
        for (unsigned waited = 0; waited <= budgetMs; waited += 5) {
            for (NetworkManager* manager : managers) manager->NetworkUpdate();
            if (condition()) return true;
            NetKit::Sleep(5);
        }
        return false;
    }

    static constexpr unsigned kJoinBudgetMs = 5000;
    static constexpr unsigned kLostBudgetMs = 12000;
};

}  // namespace

TEST_F(NetworkManagerEnetTest, TwoClientsJoinOneLeavesAndOneIsLost) {
    NetworkManager* server = NewEnetManager();
    ASSERT_EQ(0, server->InitializeServer(4, 0, false));
    const int port = server->GetLocalPort();
    ASSERT_GT(port, 0);

    NetworkManager* leaving = NewEnetManager();
    NetworkManager* lost = NewEnetManager();
    ASSERT_EQ(0, leaving->ConnectToSingleIP("127.0.0.1", port, 0));
    ASSERT_TRUE(RunUntil([&] { return leaving->IsClient(); }, kJoinBudgetMs));
    ASSERT_EQ(0, lost->ConnectToSingleIP("127.0.0.1", port, 0));
    ASSERT_TRUE(RunUntil([&] { return lost->IsClient() && server->GetConnectionCount() == 2; }, kJoinBudgetMs));
    EXPECT_EQ(1, leaving->GetPlayerID());
    EXPECT_EQ(2, lost->GetPlayerID());
    EXPECT_EQ("127.0.0.1", server->GetIPAddress(1));
    EXPECT_EQ(leaving->GetLocalPort(), server->GetPort(1));
    EXPECT_EQ(server->GetLocalGUID(), leaving->GetGUID(0));

    SceneMessages().clear();
    leaving->Disconnect(200, true);
    ASSERT_TRUE(RunUntil([&] { return server->GetConnectionCount() == 1; }, kJoinBudgetMs));
    EXPECT_EQ(2, server->GetPlayers()[0].playerIndex);
    EXPECT_TRUE(Heard("Listener OnDisconnectedFromServer 19"));
    EXPECT_TRUE(Heard("Listener OnPlayerDisconnected 1"));

    // A shut-down without notice resets the connection: the server only finds it gone.
    lost->GetPeer().Shutdown(0);
    ASSERT_TRUE(RunUntil([&] { return server->GetConnectionCount() == 0; }, kLostBudgetMs));
    EXPECT_TRUE(Heard("Listener OnPlayerDisconnected 2"));
    EXPECT_TRUE(server->IsServer());
}

// Over ENet: a full server refuses the hello itself, and the joining game hears 18, never a
// disconnection from a server it never joined; the player inside stays.
TEST_F(NetworkManagerEnetTest, APlayerJoiningAFullServerHearsItIsFull) {
    NetworkManager* server = NewEnetManager();
    ASSERT_EQ(0, server->InitializeServer(1, 0, false));
    const int port = server->GetLocalPort();
    NetworkManager* inside = NewEnetManager();
    ASSERT_EQ(0, inside->ConnectToSingleIP("127.0.0.1", port, 0));
    ASSERT_TRUE(RunUntil([&] { return inside->IsClient() && server->GetConnectionCount() == 1; }, kJoinBudgetMs));

    SceneMessages().clear();
    NetworkManager* late = NewEnetManager();
    ASSERT_EQ(0, late->ConnectToSingleIP("127.0.0.1", port, 0));
    ASSERT_TRUE(RunUntil([&] { return Heard("Listener OnFailedToConnect 18"); }, kJoinBudgetMs));
    RunUntil([] { return false; }, 200);
    EXPECT_FALSE(late->IsClient());
    EXPECT_FALSE(Heard("Listener OnDisconnectedFromServer 19"));
    EXPECT_FALSE(Heard("Listener OnPlayerDisconnected 1"));
    EXPECT_TRUE(inside->IsClient());
    EXPECT_EQ(1, server->GetConnectionCount());
}
