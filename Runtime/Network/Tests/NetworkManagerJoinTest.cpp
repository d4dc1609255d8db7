#include "Runtime/Network/Tests/NetworkTestSupport.h"

using namespace networktest;

namespace {

class NetworkManagerJoinTest : public NetworkTest {};

// Waits for the packet with the id on a raw kit peer.
bool WaitForPacket(NetKit::MemoryNetwork& network, NetKit::NetPeer& peer, uint8_t id, std::vector<uint8_t>& bytes,
                   NetKit::SystemAddress* sender = nullptr, NetworkManager* server = nullptr) {
    for (int frame = 0; frame < 200; ++frame) {
        network.Step(5);
        if (server) server->NetworkUpdate();
        while (NetKit::Packet* packet = peer.Receive()) {
            const bool found = packet->length > 0 && packet->data[0] == id;
            if (found) {
                bytes.assign(packet->data, packet->data + packet->length);
                if (sender) *sender = packet->systemAddress;
            }
            peer.DeallocatePacket(packet);
            if (found) return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(NetworkManagerJoinTest, AJoiningClientGetsItsIndexAndTwoBatchesByteForByte) {
    NetworkManager* server = StartServer();
    EXPECT_TRUE(Heard("Listener OnServerInitialized 0"));

    std::unique_ptr<NetKit::MemoryPeer> raw = network.CreatePeer("10.0.0.9");
    ASSERT_TRUE(raw->Startup(2, 1, 0));
    ASSERT_TRUE(raw->Connect(kServerHost, 25000, nullptr, 0));
    std::vector<uint8_t> bytes;
    NetKit::SystemAddress serverAddress;
    ASSERT_TRUE(WaitForPacket(network, *raw, NetKit::ConnectionRequestAccepted, bytes, &serverAddress, server));
    const std::vector<uint8_t> hello = Message(NetMsg::ClientHello, {1});
    ASSERT_TRUE(raw->Send(hello.data(), hello.size(), NetKit::HighPriority, NetKit::ReliableOrdered, 0, serverAddress,
                          false));
    ASSERT_TRUE(WaitForPacket(network, *raw, NetMsg::ClientInit, bytes, nullptr, server));
    // Batch 0 is the server's own; the client's two follow.
    EXPECT_EQ(Message(NetMsg::ClientInit, {1, 0, 1, 50, 2, 1, 2}), bytes);
    EXPECT_TRUE(Heard("Listener OnPlayerConnected 1"));
    ASSERT_EQ(1, server->GetConnectionCount());
    EXPECT_EQ(1, server->GetViewIDOwner(NetworkViewID::AllocatedID(50)));
    EXPECT_EQ(1, server->GetViewIDOwner(NetworkViewID::AllocatedID(149)));
    EXPECT_EQ(0, server->GetViewIDOwner(NetworkViewID::AllocatedID(49)));
    // The server's own 49 ids fall short of the minimum: it takes the next batches itself.
    EXPECT_EQ(NetworkViewID::AllocatedID(1), server->AllocateViewID());
    EXPECT_EQ(0, server->GetViewIDOwner(NetworkViewID::AllocatedID(150)));
    raw->Shutdown(0);
}

TEST_F(NetworkManagerJoinTest, AClientIsNoClientUntilItsInitializationArrives) {
    NetworkManager* server = StartServer();
    NetworkManager* client = NewManager("10.0.0.2");
    ASSERT_EQ(0, client->ConnectToSingleIP(kServerHost, 25000, 0));
    EXPECT_EQ(kDisconnected, client->GetPeerType());
    EXPECT_FALSE(client->IsClient());
    SceneMessages().clear();
    Pump(50);
    EXPECT_TRUE(client->IsClient());
    EXPECT_EQ(1, client->GetPlayerID());
    EXPECT_TRUE(Heard("Listener OnConnectedToServer"));
    EXPECT_TRUE(Heard("Listener OnPlayerConnected 1"));
    ASSERT_EQ(1, client->GetConnectionCount());
    EXPECT_EQ(0, client->GetPlayers()[0].playerIndex);
    EXPECT_EQ(server->GetPeer().GetInternalID(), client->GetServerAddress());
    EXPECT_TRUE(client->IsViewIDMine(NetworkViewID::AllocatedID(50)));
    EXPECT_FALSE(client->IsViewIDMine(NetworkViewID::AllocatedID(1)));
    EXPECT_EQ(0, client->GetViewIDOwner(NetworkViewID::SceneID(3)));
}

TEST_F(NetworkManagerJoinTest, PlayerIndicesAreNeverReusedButScopeIndicesAre) {
    NetworkManager* server = StartServer();
    NetworkManager* first = JoinClient("10.0.0.2");
    NetworkManager* second = JoinClient("10.0.0.3");
    NetworkManager* third = JoinClient("10.0.0.4");
    EXPECT_EQ(1, first->GetPlayerID());
    EXPECT_EQ(2, second->GetPlayerID());
    EXPECT_EQ(3, third->GetPlayerID());
    ASSERT_EQ(3, server->GetConnectionCount());
    EXPECT_EQ(1, server->GetPlayers()[1].initIndex);

    SceneMessages().clear();
    second->Disconnect(100, true);
    Pump(50);
    EXPECT_TRUE(Heard("Listener OnPlayerDisconnected 2"));
    ASSERT_EQ(2, server->GetConnectionCount());
    EXPECT_EQ(1, server->GetPlayers()[0].playerIndex);
    EXPECT_EQ(3, server->GetPlayers()[1].playerIndex);
    EXPECT_FALSE(server->IsScopeIndexInUse(1));

    NetworkManager* fourth = JoinClient("10.0.0.5");
    EXPECT_EQ(4, fourth->GetPlayerID());
    ASSERT_EQ(3, server->GetConnectionCount());
    EXPECT_EQ(1, server->GetPlayers()[2].initIndex);
    EXPECT_EQ(3, server->AllocateScopeIndex());
}

TEST_F(NetworkManagerJoinTest, ASecondServerStartTellsTheScriptsTheFirstEnded) {
    NetworkManager* server = StartServer();
    JoinClient("10.0.0.2");
    SceneMessages().clear();
    EXPECT_EQ(0, server->InitializeServer(4, 25001, false));
    const std::vector<std::string> expected{"Listener OnDisconnectedFromServer 19", "Listener OnServerInitialized 0"};
    EXPECT_EQ(expected, SceneMessages());
    EXPECT_EQ(0, server->GetConnectionCount());
    EXPECT_EQ(4, server->GetMaxConnections());
}

TEST_F(NetworkManagerJoinTest, AServerThatCannotListenReportsIt) {
    StartServer();
    NetworkManager* second = NewManager(kServerHost);
    EXPECT_EQ(-2, second->InitializeServer(4, 25000, false));
    EXPECT_TRUE(Heard("Failed to initialize network interface. Is the listen port already in use?"));
    EXPECT_EQ(kDisconnected, second->GetPeerType());
}

// Misplaced or hostile handshake messages change nothing.
TEST_F(NetworkManagerJoinTest, HandshakeMessagesFromTheWrongSideAreRefused) {
    NetworkManager* server = StartServer();
    NetworkManager* client = JoinClient("10.0.0.2");
    const NetKit::SystemAddress stranger = NetKit::MakeAddress("10.0.0.77", 4000);
    const NetKit::SystemAddress serverAddress = client->GetServerAddress();
    const NetKit::SystemAddress clientAddress = server->GetPlayers()[0].playerAddress;

    struct Case {
        const char* what;
        bool toServer;
        std::vector<uint8_t> bytes;
        bool fromPeer;
    };
    const Case cases[] = {
        {"init to a server", true, Message(NetMsg::ClientInit, {1, 0, 5, 50, 1, 9}), true},
        {"hello to a client", false, Message(NetMsg::ClientHello, {1}), true},
        {"second hello", true, Message(NetMsg::ClientHello, {1}), true},
        {"second init", false, Message(NetMsg::ClientInit, {1, 0, 7, 50, 1, 9}), true},
        {"hello from a stranger to a client", false, Message(NetMsg::ClientHello, {1}), false},
    };
    for (const Case& c : cases) {
        SceneMessages().clear();
        NetworkManager& target = c.toServer ? *server : *client;
        const NetKit::SystemAddress sender = !c.fromPeer ? stranger : c.toServer ? clientAddress : serverAddress;
        Inject(target, c.bytes, sender);
        target.NetworkUpdate();
        EXPECT_TRUE(HeardStart("Ignoring")) << c.what;
        EXPECT_TRUE(server->IsServer()) << c.what;
        EXPECT_EQ(1, server->GetConnectionCount()) << c.what;
        EXPECT_TRUE(client->IsClient()) << c.what;
        EXPECT_EQ(1, client->GetPlayerID()) << c.what;
        EXPECT_EQ(1, client->GetConnectionCount()) << c.what;
    }
}

TEST_F(NetworkManagerJoinTest, AConnectingClientRefusesImpossibleOrForeignInitializations) {
    StartServer();
    struct Case {
        std::vector<uint8_t> bytes;
        bool fromStranger;
        const char* report;
    };
    const Case cases[] = {
        {Message(NetMsg::ClientInit, {1, 0, 1, 0, 1, 1}), false, "Refusing"},
        {Message(NetMsg::ClientInit, {1, 0, 1, 50, 4294967295u}), false, "Refusing"},
        {Message(NetMsg::ClientInit, {1, 0, 1, 50, 3, 1, 2}), false, "Refusing"},
        {Message(NetMsg::ClientInit, {1, 0}), false, "Malformed"},
        // Ids past 536870911 have no wire form.
        {Message(NetMsg::ClientInit, {1, 0, 1, 50, 2, 1, 10737418}), false, "Network: refused the initialization"},
        {Message(NetMsg::ClientInit, {1, 0, 1, 1u << 28, 1, 2}), false, "Network: refused the initialization"},
        {Message(NetMsg::ClientInit, {1, 0, 1, 50, 1, 1}), true, "Ignoring"},
    };
    for (const Case& c : cases) {
        NetworkManager* client = NewManager("10.0.0.2");
        client->ConnectToSingleIP(kServerHost, 25000, 0);
        // Only the connect's accept: the server's own init stays unread behind the forged one.
        for (int frame = 0; frame < 20 && client->GetServerAddress().IsUnassigned(); ++frame) {
            network.Step(1);
            client->NetworkUpdate();
        }
        ASSERT_FALSE(client->GetServerAddress().IsUnassigned());
        SceneMessages().clear();
        Inject(*client, c.bytes, c.fromStranger ? NetKit::MakeAddress("10.0.0.77", 4000) : client->GetServerAddress());
        client->NetworkUpdate();
        EXPECT_TRUE(HeardStart(c.report)) << c.bytes.size();
        EXPECT_FALSE(Heard("Listener OnConnectedToServer"));
        EXPECT_EQ(kDisconnected, client->GetPeerType());
        EXPECT_EQ(0, client->GetConnectionCount());
        client->Disconnect(0, true);
    }
}

// A full server refuses a player as one (18), also when two hellos were taken before either
// joined; the player inside notices nothing.
TEST_F(NetworkManagerJoinTest, APlayerPastTheMaximumHearsAFullServerAndThePlayerInsideStays) {
    NetworkManager* server = NewManager(kServerHost);
    ASSERT_EQ(0, server->InitializeServer(1, 25000, false));
    // Both ask at once: the kit takes both hellos, the server only the first join.
    NetworkManager* first = NewManager("10.0.0.2");
    NetworkManager* second = NewManager("10.0.0.3");
    ASSERT_EQ(0, first->ConnectToSingleIP(kServerHost, 25000, 0));
    ASSERT_EQ(0, second->ConnectToSingleIP(kServerHost, 25000, 0));
    SceneMessages().clear();
    Pump(200);
    ASSERT_EQ(1, server->GetConnectionCount());
    NetworkManager* in = first->IsClient() ? first : second;
    NetworkManager* out = in == first ? second : first;
    EXPECT_TRUE(in->IsClient());
    EXPECT_FALSE(out->IsClient());
    const auto heard = [](const std::string& line) {
        return std::count(SceneMessages().begin(), SceneMessages().end(), line);
    };
    EXPECT_EQ(1, heard("Listener OnFailedToConnect 18"));
    EXPECT_EQ(0, heard("Listener OnDisconnectedFromServer 19"));
    EXPECT_EQ(0, heard("Listener OnPlayerDisconnected 2"));

    // A later one is refused by the kit at its hello.
    SceneMessages().clear();
    out->Disconnect(0, true);
    ASSERT_EQ(0, out->ConnectToSingleIP(kServerHost, 25000, 0));
    Pump(200);
    EXPECT_FALSE(out->IsClient());
    EXPECT_EQ(1, heard("Listener OnFailedToConnect 18"));
    EXPECT_EQ(0, heard("Listener OnDisconnectedFromServer 19"));
    EXPECT_TRUE(in->IsClient());
    EXPECT_EQ(1, server->GetConnectionCount());
}
