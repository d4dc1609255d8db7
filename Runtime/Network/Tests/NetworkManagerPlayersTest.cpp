#include "Runtime/Network/Tests/NetworkTestSupport.h"

using namespace networktest;

namespace {

class NetworkManagerPlayersTest : public NetworkTest {};

}  // namespace

TEST_F(NetworkManagerPlayersTest, GroupMasksChangeOnlyTheirOwnBit) {
    NetworkManager* server = StartServer();
    JoinClient("10.0.0.2");
    const NetKit::SystemAddress client = server->GetPlayers()[0].playerAddress;
    server->SetSendingSpecific(1, 3, false);
    EXPECT_FALSE(server->MaySend(client, 3));
    EXPECT_TRUE(server->MaySend(client, 2));
    // The low 8 bits pick the group: 259 is group 3.
    server->SetSendingSpecific(1, 259, true);
    EXPECT_TRUE(server->MaySend(client, 3));
    // Groups 32 to 255 are no bit at all.
    server->SetSendingSpecific(1, 40, false);
    EXPECT_EQ(0xFFFFFFFFu, server->GetPlayers()[0].maySendGroups);

    server->SetReceivingEnabled(1, 31, false);
    EXPECT_FALSE(server->GetReceivingEnabled(1, 31));
    EXPECT_TRUE(server->GetReceivingEnabled(1, 30));

    server->SetSendingGlobal(0, false);
    EXPECT_EQ(0xFFFFFFFEu, server->GetSendingGroupMask());
    server->SetSendingGlobal(100, false);
    EXPECT_EQ(0xFFFFFFFEu, server->GetSendingGroupMask());

    SceneMessages().clear();
    server->SetSendingSpecific(7, 1, true);
    server->SetReceivingEnabled(7, 1, true);
    const std::vector<std::string> expected{"SetSendingEnabled failed because the player is not connected.",
                                            "SetReceivingEnabled failed because the player is not connected."};
    EXPECT_EQ(expected, SceneMessages());
    EXPECT_FALSE(server->MaySend(NetKit::MakeAddress("10.0.0.99", 1), 0));
}

TEST_F(NetworkManagerPlayersTest, AddressQueriesAnswerForPlayersInTheTable) {
    NetworkManager* server = StartServer();
    NetworkManager* client = JoinClient("10.0.0.2");
    EXPECT_EQ("10.0.0.2", server->GetIPAddress(1));
    EXPECT_EQ(client->GetLocalPort(), server->GetPort(1));
    EXPECT_EQ(client->GetLocalGUID(), server->GetGUID(1));
    EXPECT_EQ("10.0.0.1", client->GetIPAddress(0));
    EXPECT_EQ(25000, client->GetPort(0));
    EXPECT_EQ(25000, server->GetLocalPort());
    EXPECT_EQ("10.0.0.2", client->GetExternalIP());
    EXPECT_EQ(client->GetLocalPort(), client->GetExternalPort());
    for (NetworkPlayer absent : {5, -1, -2}) {
        EXPECT_EQ("", server->GetIPAddress(absent)) << absent;
        EXPECT_EQ(0, server->GetPort(absent)) << absent;
        EXPECT_EQ("0", server->GetGUID(absent)) << absent;
        EXPECT_EQ(-1, server->GetAveragePing(absent)) << absent;
    }
    EXPECT_EQ(server->GetAveragePing(1), server->GetLastPing(1));
}

TEST_F(NetworkManagerPlayersTest, PlayerMinusTwoIsTheServerThroughTheProxy) {
    NetworkManager* server = StartServer();
    server->SetUseProxy(true);
    server->SetProxyAddress(NetKit::MakeAddress("10.0.0.80", 10746));
    server->SetRelayPort(31000);
    EXPECT_EQ("10.0.0.80", server->GetIPAddress(kProxiedServerPlayer));
    EXPECT_EQ(31000, server->GetPort(kProxiedServerPlayer));
    server->SetUseProxy(false);
    EXPECT_EQ("", server->GetIPAddress(kProxiedServerPlayer));
}

TEST_F(NetworkManagerPlayersTest, ClosingAConnectionTellsTheOtherSide) {
    NetworkManager* server = StartServer();
    NetworkManager* client = JoinClient("10.0.0.2");
    SceneMessages().clear();
    server->CloseConnection(5, true);
    EXPECT_EQ(std::vector<std::string>{"Couldn't close connection because the player is not connected."},
              SceneMessages());
    SceneMessages().clear();
    server->CloseConnection(1, true);
    // The kit tells only the closed side; the server's own table follows at once.
    EXPECT_EQ(std::vector<std::string>{"Listener OnPlayerDisconnected 1"}, SceneMessages());
    EXPECT_EQ(0, server->GetConnectionCount());
    Pump(50);
    EXPECT_TRUE(Heard("Listener OnDisconnectedFromServer 19"));
    EXPECT_FALSE(client->IsClient());
}

TEST_F(NetworkManagerPlayersTest, PasswordsSecurityAndLimitsGoToTheKit) {
    NetworkManager* server = NewManager(kServerHost);
    server->SetIncomingPassword("secret");
    EXPECT_EQ("secret", server->GetIncomingPassword());
    server->SetIncomingPassword("");
    EXPECT_EQ("", server->GetIncomingPassword());
    server->InitializeSecurity();
    EXPECT_TRUE(server->GetPeer().IsSecurityOn());

    EXPECT_EQ(0, server->InitializeServer(8, 25000, false));
    SceneMessages().clear();
    server->InitializeSecurity();
    EXPECT_EQ(std::vector<std::string>{"You may not be connected when initializing security layer."}, SceneMessages());
    // The kit's limit is the players'; links that have not joined have places of their own.
    EXPECT_EQ(8u, server->GetPeer().GetMaximumIncomingConnections());
    JoinClient("10.0.0.2");
    server->SetMaxConnections(-1);
    EXPECT_EQ(1u, server->GetPeer().GetMaximumIncomingConnections());
    EXPECT_EQ(1, server->GetMaxConnections());
    server->SetMaxConnections(3);
    EXPECT_EQ(3u, server->GetPeer().GetMaximumIncomingConnections());

    // A client with the password joins a server that asks for one.
    server->SetIncomingPassword("door");
    NetworkManager* client = NewManager("10.0.0.3");
    EXPECT_EQ(0, client->ConnectToSingleIP(kServerHost, 25000, 0, "door"));
    Pump(50);
    EXPECT_TRUE(client->IsClient());
}

TEST_F(NetworkManagerPlayersTest, ResettingOutsideAQuitChangesNothing) {
    NetworkManager* server = StartServer();
    server->SetMinimumAllocatableViewIDs(300);
    server->ResetState();
    EXPECT_TRUE(server->IsServer());
    EXPECT_EQ(300, server->GetMinimumAllocatableViewIDs());
}
