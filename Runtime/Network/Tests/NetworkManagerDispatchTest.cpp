#include "Runtime/Network/Tests/NetworkTestSupport.h"

#include "External/netkit/KitFrames.h"

using namespace networktest;

namespace {

class NetworkManagerDispatchTest : public NetworkTest {
protected:
    const NetKit::SystemAddress stranger = NetKit::MakeAddress("10.0.0.50", 4000);

    // A client whose connect request is out, as the notices of a failed connect find it.
    NetworkManager* ConnectingClient() {
        NetworkManager* client = NewManager("10.0.0.2");
        EXPECT_EQ(0, client->ConnectToSingleIP("10.0.0.60", 25000, 0));
        return client;
    }
};

}  // namespace

TEST_F(NetworkManagerDispatchTest, EachFailedConnectNoticeIsReportedAndToldToTheScripts) {
    struct Case {
        uint8_t id;
        std::string report;
        std::string script;
    };
    const Case cases[] = {
        {15, "The connection request to 10.0.0.50:4000 failed. Are you sure the server can be connected to?",
         "Listener OnFailedToConnect 15"},
        {16,
         "Failed to connect to 10.0.0.50:4000 because this system is already connected. This can occur when the "
         "network connection is disconnected too quickly for the remote system to receive the disconnect "
         "notification, for example when using Network.Disconnect(0).",
         "Listener OnFailedToConnect 16"},
        {18, "The system we attempted to connect to is not accepting new connections.", "Listener OnFailedToConnect 18"},
        {21, "We preset an RSA public key which does not match what the system we connected to is using.",
         "Listener OnFailedToConnect 21"},
        {22, "We are banned from the system we attempted to connect to.", "Listener OnFailedToConnect 22"},
        {23,
         "The remote system is using a password and has refused our connection because we did not set the correct "
         "password.",
         "Listener OnFailedToConnect 23"},
        {26, "A packet has been tampered with in transit.", ""},
        {42, "Unhandled message 42 from 10.0.0.50:4000", ""},
    };
    NetworkManager* client = ConnectingClient();
    for (const Case& c : cases) {
        SceneMessages().clear();
        Inject(*client, {c.id}, stranger);
        client->NetworkUpdate();
        std::vector<std::string> expected{c.report};
        if (!c.script.empty()) expected.push_back(c.script);
        EXPECT_EQ(expected, SceneMessages()) << int(c.id);
    }
}

TEST_F(NetworkManagerDispatchTest, AWrongPasswordNamesTheProxyWhenItCameFromThere) {
    NetworkManager* client = ConnectingClient();
    client->SetProxyAddress(stranger);
    Inject(*client, {23}, stranger);
    client->NetworkUpdate();
    const std::vector<std::string> expected{
        "The proxy server is using a password and has refused our connection because we did not set it correctly.",
        "Listener OnFailedToConnect 23"};
    EXPECT_EQ(expected, SceneMessages());
}

TEST_F(NetworkManagerDispatchTest, AnIncomingConnectionIsOnlyWelcomeOnAServer) {
    NetworkManager* client = ConnectingClient();
    Inject(*client, {17}, stranger);
    client->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"New incoming connection but not a server."}, SceneMessages());

    NetworkManager* server = StartServer();
    SceneMessages().clear();
    Inject(*server, {17}, stranger);
    server->NetworkUpdate();
    EXPECT_TRUE(SceneMessages().empty());
    server->SetDebugLevel(kNetworkLogInformational);
    Inject(*server, {17}, stranger);
    server->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"New connection established (10.0.0.50:4000)"}, SceneMessages());

    server->SetConnectionTesterAddress(stranger);
    SceneMessages().clear();
    Inject(*server, {17}, stranger);
    server->NetworkUpdate();
    EXPECT_TRUE(SceneMessages().empty());
    EXPECT_EQ(2, server->GetConnectionTesterStatus());
}

TEST_F(NetworkManagerDispatchTest, TheDetailedLogOnlyShowsAtLevelTwo) {
    NetworkManager* server = StartServer();
    server->SetDebugLevel(kNetworkLogFull);
    SceneMessages().clear();
    JoinClient("10.0.0.2");
    EXPECT_TRUE(Heard("Network protocol version 1 connected"));
    EXPECT_TRUE(Heard("Allocated 2 batches of size 50 for player 1"));
    EXPECT_TRUE(Heard("Sent initalization to player 1"));

    server->SetDebugLevel(kNetworkLogInformational);
    SceneMessages().clear();
    JoinClient("10.0.0.3");
    EXPECT_FALSE(Heard("Network protocol version 1 connected"));
    EXPECT_TRUE(Heard("Sent initalization to player 2"));
}

TEST_F(NetworkManagerDispatchTest, DisconnectNoticesAreTestedInTheirOrder) {
    NetworkManager* server = StartServer();
    NetworkManager* client = JoinClient("10.0.0.2");
    const NetKit::SystemAddress clientAddress = server->GetPlayers()[0].playerAddress;
    const NetKit::SystemAddress facilitator = NetKit::MakeAddress("10.0.0.70", 50005);
    const NetKit::SystemAddress tester = NetKit::MakeAddress("10.0.0.71", 10737);
    const NetKit::SystemAddress oldMaster = NetKit::MakeAddress("10.0.0.72", 23466);

    // Leaving services of a server are no player.
    server->SetConnectionTesterAddress(tester);
    server->SetOldMasterServerAddress(oldMaster);
    SceneMessages().clear();
    Inject(*server, {19}, tester);
    Inject(*server, {20}, oldMaster);
    server->NetworkUpdate();
    EXPECT_TRUE(SceneMessages().empty());

    server->SetFacilitatorAddress(facilitator);
    Inject(*server, {20}, facilitator);
    server->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"Connection lost to NAT facilitator, reconnecting."}, SceneMessages());
    EXPECT_EQ(1, server->GetConnectionCount());

    SceneMessages().clear();
    Inject(*server, {19}, stranger);
    server->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"A client which was not in the connected player list disconnected. ???"},
              SceneMessages());

    SceneMessages().clear();
    Inject(*server, {19}, clientAddress);
    server->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"Listener OnPlayerDisconnected 1"}, SceneMessages());
    EXPECT_EQ(0, server->GetConnectionCount());

    SceneMessages().clear();
    Inject(*client, {20}, client->GetServerAddress());
    client->NetworkUpdate();
    const std::vector<std::string> expected{
        "The server has disconnected from the client. Most likely the server has shut down.",
        "Listener OnDisconnectedFromServer 20"};
    EXPECT_EQ(expected, SceneMessages());
    EXPECT_EQ(kDisconnected, client->GetPeerType());
    EXPECT_EQ(0, client->GetConnectionCount());
}

// A client that loses its proxy has lost its server: it must not stay a client.
TEST_F(NetworkManagerDispatchTest, AClientThatLosesItsProxyIsDisconnected) {
    StartServer();
    NetworkManager* client = JoinClient("10.0.0.2");
    const NetKit::SystemAddress proxy = NetKit::MakeAddress("10.0.0.80", 10746);
    client->SetProxyAddress(proxy);
    SceneMessages().clear();
    Inject(*client, {19}, proxy);
    client->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"Listener OnDisconnectedFromServer 19"}, SceneMessages());
    EXPECT_EQ(kDisconnected, client->GetPeerType());
}

TEST_F(NetworkManagerDispatchTest, TheIdOfATimestampedPacketFollowsTheBlock) {
    NetworkManager* client = ConnectingClient();
    std::vector<uint8_t> nine(9, 0);
    nine[0] = NetKit::Timestamp;
    Inject(*client, nine, stranger);
    client->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"Unhandled message 27 from 10.0.0.50:4000"}, SceneMessages());

    SceneMessages().clear();
    std::vector<uint8_t> ten = nine;
    ten.push_back(15);
    Inject(*client, ten, stranger);
    client->NetworkUpdate();
    EXPECT_TRUE(Heard("Listener OnFailedToConnect 15"));

    SceneMessages().clear();
    Inject(*client, {}, stranger);
    client->NetworkUpdate();
    EXPECT_EQ(std::vector<std::string>{"Unhandled message 0 from 10.0.0.50:4000"}, SceneMessages());
}

TEST_F(NetworkManagerDispatchTest, AStoppedMessageQueueLeavesPacketsWithTheKit) {
    NetworkManager* client = ConnectingClient();
    client->SetMessageQueueRunning(false);
    Inject(*client, {15}, stranger);
    client->NetworkUpdate();
    client->NetworkUpdate();
    EXPECT_TRUE(SceneMessages().empty());
    client->SetMessageQueueRunning(true);
    client->NetworkUpdate();
    EXPECT_TRUE(Heard("Listener OnFailedToConnect 15"));
}

TEST_F(NetworkManagerDispatchTest, ACallMessageTheKitCannotRunIsReportedAsItSays) {
    NetworkManager* client = ConnectingClient();
    NetKit::BitStream call;
    NetKit::WriteRpcMessage("NoSuchCall", nullptr, 0, nullptr, call);
    NetKit::Packet packet;
    packet.Assign(call.GetData(), call.GetNumberOfBytesUsed());
    packet.systemAddress = stranger;
    client->ProcessPacket(packet, NetworkManager::PacketID(packet));
    ASSERT_EQ(1u, SceneMessages().size());
    EXPECT_NE(std::string::npos, SceneMessages()[0].find("NoSuchCall"));
}
