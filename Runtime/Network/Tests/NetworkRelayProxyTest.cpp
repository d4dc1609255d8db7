#include "Runtime/Network/Tests/NetworkPeers.h"

#include "Runtime/Network/ProxyMessages.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/KitFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kProxyPort = 10746;
constexpr uint16_t kRelayPort = 41000;

// A relay proxy as the engine sees one: it answers the server's 136, turns a client's 132
// into a relayed hello, wraps what the client sends (133) as 135 for the server and unwraps
// the server's 134 for the client.
class RelayProxy {
public:
    explicit RelayProxy(NetKit::MemoryNetwork& network) : m_Peer(network.CreatePeer("10.0.0.9")) {
        EXPECT_TRUE(m_Peer->Startup(8, 1, kProxyPort));
        m_Peer->SetMaximumIncomingConnections(8);
    }

    NetKit::SystemAddress Address() const { return m_Peer->GetInternalID(); }

    void Pump() {
        while (NetKit::Packet* packet = m_Peer->Receive()) {
            const std::vector<uint8_t> bytes(packet->data, packet->data + packet->length);
            const NetKit::SystemAddress from = packet->systemAddress;
            m_Peer->DeallocatePacket(packet);
            if (!bytes.empty()) Serve(bytes, from);
        }
    }

    // Inner ids of the messages carried each way, by wrapper id (133 or 134).
    std::map<uint8_t, std::vector<uint8_t>> carried;

private:
    static uint8_t InnerID(const std::vector<uint8_t>& bytes, size_t offset) {
        if (offset < bytes.size() && bytes[offset] == NetKit::Timestamp) offset += kTimestampBlockSize;
        return offset < bytes.size() ? bytes[offset] : 0;
    }

    void Send(const NetKit::BitStream& out, const NetKit::SystemAddress& to) {
        EXPECT_TRUE(m_Peer->Send(out, NetKit::HighPriority, NetKit::ReliableOrdered, 0, to, false));
    }

    void Deliver(const NetKit::SystemAddress& client, const uint8_t* message, size_t size) {
        NetKit::BitStream out;
        out.WriteU8(NetMsg::ProxyDelivery);
        NetKit::WriteAddress(client, out);
        out.WriteBytes(message, size);
        Send(out, m_Server);
    }

    void Serve(const std::vector<uint8_t>& bytes, const NetKit::SystemAddress& from) {
        switch (bytes[0]) {
            case NetMsg::ProxyServerHello: {
                m_Server = from;
                NetKit::BitStream reply;
                reply.WriteU8(NetMsg::ProxyServerHello);
                reply.WriteU32(1);
                reply.WriteU16(kRelayPort);
                Send(reply, from);
                return;
            }
            case NetMsg::ProxyClientHello: {
                NetKit::SystemAddress server;
                std::string password;
                bool useNat = false;
                ASSERT_TRUE(ReadProxyClientInit(bytes.data(), bytes.size(), server, password, useNat));
                EXPECT_EQ(server, m_Server);
                const uint8_t hello[] = {NetMsg::ClientHello, 0, 0, 0, 1};
                Deliver(from, hello, sizeof(hello));
                return;
            }
            case NetMsg::ProxyToServer:
                carried[NetMsg::ProxyToServer].push_back(InnerID(bytes, 1));
                Deliver(from, bytes.data() + 1, bytes.size() - 1);
                return;
            case NetMsg::ProxyToClient: {
                NetKit::BitStream in(bytes.data() + 1, (bytes.size() - 1) * 8);
                NetKit::SystemAddress client;
                ASSERT_TRUE(NetKit::ReadAddress(in, client));
                carried[NetMsg::ProxyToClient].push_back(InnerID(bytes, kProxyDeliveryMessageOffset));
                m_Peer->Send(bytes.data() + kProxyDeliveryMessageOffset, bytes.size() - kProxyDeliveryMessageOffset,
                             NetKit::HighPriority, NetKit::ReliableOrdered, 0, client, false);
                return;
            }
            default:
                return;
        }
    }

    std::unique_ptr<NetKit::NetPeer> m_Peer;
    NetKit::SystemAddress m_Server;
};

bool Carried(const std::vector<uint8_t>& ids, uint8_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

class NetworkRelayProxyTest : public ::testing::Test {
protected:
    explicit NetworkRelayProxyTest(int peerCount = 2) : peers(peerCount), proxy(peers.Network()) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            peers.Frame();
            proxy.Pump();
        }
    }

    // The server registers with the proxy; the client joins through it.
    void Join() {
        for (int peer : {0, 1}) {
            peers.Manager(peer).SetUseProxy(true);
            peers.Manager(peer).SetProxyAddress(proxy.Address());
        }
        ASSERT_EQ(peers.Use(0).InitializeServer(4, NetworkPeers::kServerPort, false), 0);
        Frames(20);
        ASSERT_EQ(peers.Manager(0).GetRelayPort(), kRelayPort);
        ASSERT_EQ(peers.Use(1).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0), 0);
        for (int frame = 0; frame < 100 && !peers.Manager(1).IsClient(); ++frame) Frames(1);
        ASSERT_TRUE(peers.Manager(1).IsClient());
        Frames(2);
    }

    NetworkPeers peers;
    RelayProxy proxy;
};

TEST_F(NetworkRelayProxyTest, ARelayedClientJoinsAndExchangesStateAndCallsThroughTheProxy) {
    Join();
    NetworkManager& server = peers.Manager(0);
    NetworkManager& client = peers.Manager(1);
    const NetKit::SystemAddress clientAddress = client.GetPeer().GetInternalID();
    const PlayerTable* entry = server.GetPlayerEntry(clientAddress);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->relayed);
    EXPECT_EQ(client.GetPlayerID(), 1);
    EXPECT_EQ(client.GetServerAddress(), proxy.Address());
    EXPECT_TRUE(Carried(proxy.carried[NetMsg::ProxyToClient], NetMsg::ClientInit));

    // The client's own view moves the server's copy; the server's view moves the client's.
    const NetworkViewID clientOwned = peers.Use(1).AllocateViewID();
    const NetworkViewID serverOwned = peers.Use(0).AllocateViewID();
    NetworkView& clientSource = peers.View(1, clientOwned);
    NetworkView& serverCopy = peers.View(0, clientOwned);
    NetworkView& serverSource = peers.View(0, serverOwned);
    NetworkView& clientCopy = peers.View(1, serverOwned);
    NetworkPeers::TransformOf(clientSource).SetLocalPosition(Vector3f(1, 2, 3));
    NetworkPeers::TransformOf(serverSource).SetLocalPosition(Vector3f(4, 5, 6));
    ReportRecorder reports;
    Frames(20);
    EXPECT_EQ(NetworkPeers::TransformOf(serverCopy).GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(NetworkPeers::TransformOf(clientCopy).GetLocalPosition(), Vector3f(4, 5, 6));
    EXPECT_TRUE(Carried(proxy.carried[NetMsg::ProxyToServer], NetMsg::StateInitial));
    EXPECT_TRUE(Carried(proxy.carried[NetMsg::ProxyToClient], NetMsg::StateInitial));

    NetworkPeers::TransformOf(clientSource).SetLocalPosition(Vector3f(7, 8, 9));
    Frames(20);
    EXPECT_EQ(NetworkPeers::TransformOf(serverCopy).GetLocalPosition(), Vector3f(7, 8, 9));
    EXPECT_TRUE(Carried(proxy.carried[NetMsg::ProxyToServer], NetMsg::StateUpdate));

    // Running low on ids, the client asks for a batch: a call each way through the proxy.
    peers.Use(1);
    while (client.GetAllocator().GetPendingBatchRequests() == 0) client.AllocateViewID();
    const size_t batches = server.GetAllocator().GetBatchOwners().size();
    Frames(20);
    EXPECT_EQ(client.GetAllocator().GetPendingBatchRequests(), 0);
    ASSERT_EQ(server.GetAllocator().GetBatchOwners().size(), batches + 1);
    EXPECT_EQ(server.GetAllocator().GetBatchOwners().back(), 1);
    EXPECT_TRUE(Carried(proxy.carried[NetMsg::ProxyToServer], NetKit::RpcCall));
    EXPECT_TRUE(Carried(proxy.carried[NetMsg::ProxyToClient], NetKit::RpcCall));
    EXPECT_EQ(CountReports(reports, "Failed receiving RPC batch index"), 0);
    EXPECT_EQ(CountReports(reports, "Error receiving proxy RPC"), 0);
}

// A relayed player that a full server cannot take hears that it is full (18) through the
// proxy, as a direct player hears the kit's refusal; it never waits for ever.
class NetworkRelayProxyFullTest : public NetworkRelayProxyTest {
protected:
    NetworkRelayProxyFullTest() : NetworkRelayProxyTest(3) {}
};

TEST_F(NetworkRelayProxyFullTest, ARelayedPlayerAFullServerCannotTakeHearsItIsFull) {
    for (int peer : {0, 1, 2}) {
        peers.Manager(peer).SetUseProxy(true);
        peers.Manager(peer).SetProxyAddress(proxy.Address());
    }
    ASSERT_EQ(peers.Use(0).InitializeServer(1, NetworkPeers::kServerPort, false), 0);
    Frames(20);
    ASSERT_EQ(peers.Use(1).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0), 0);
    for (int frame = 0; frame < 100 && !peers.Manager(1).IsClient(); ++frame) Frames(1);
    ASSERT_TRUE(peers.Manager(1).IsClient());
    ReportRecorder reports;
    ASSERT_EQ(peers.Use(2).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0), 0);
    Frames(40);
    EXPECT_FALSE(peers.Manager(2).IsClient());
    EXPECT_TRUE(Carried(proxy.carried[NetMsg::ProxyToClient], NetMsg::ProxiedRefusal));
    EXPECT_EQ(CountReports(reports, "The system we attempted to connect to is not accepting new connections."), 1);
    EXPECT_TRUE(peers.Manager(1).IsClient());
}

// The services' addresses are unset by default and their host names empty.
TEST_F(NetworkRelayProxyTest, AnUnresolvableProxyIsReportedAndNothingIsConnected) {
    const char* cannotResolve = "Cannot resolve proxy address, make sure you are connected to the internet";
    ReportRecorder reports;
    NetworkManager& client = peers.Use(1);
    client.SetUseProxy(true);
    EXPECT_EQ(client.ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0), kCreateSocketOrThreadFailure);
    EXPECT_EQ(CountReports(reports, cannotResolve), 1);

    NetworkManager& server = peers.Use(0);
    server.SetUseProxy(true);
    EXPECT_EQ(server.InitializeServer(4, NetworkPeers::kServerPort, false), 0);
    EXPECT_TRUE(server.IsServer());
    EXPECT_EQ(CountReports(reports, cannotResolve), 2);
    Frames(20);
    EXPECT_EQ(server.GetRelayPort(), 0);
    EXPECT_FALSE(client.IsClient());
}

TEST_F(NetworkRelayProxyTest, TheProxyAndFacilitatorAreLookedUpFromTheirHostNamesWhenUnset) {
    NetworkManager& server = peers.Use(0);
    server.SetUseProxy(true);
    server.SetProxyHostName("10.0.0.9");
    ReportRecorder reports;
    EXPECT_EQ(server.InitializeServer(4, NetworkPeers::kServerPort, true), 0);
    EXPECT_EQ(server.GetProxyAddress(), proxy.Address());
    EXPECT_EQ(CountReports(reports, "Cannot resolve facilitator address"), 1);
    Frames(20);
    EXPECT_EQ(server.GetRelayPort(), kRelayPort);
}

// Peer 1 joins through the proxy, peer 2 directly.
class NetworkRelayProxyTrustTest : public NetworkRelayProxyTest {
protected:
    NetworkRelayProxyTrustTest() : NetworkRelayProxyTest(3) {}

    void JoinBoth() {
        Join();
        ASSERT_EQ(peers.Use(2).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0), 0);
        for (int frame = 0; frame < 100 && !peers.Manager(2).IsClient(); ++frame) Frames(1);
        ASSERT_TRUE(peers.Manager(2).IsClient());
    }

    // What the proxy would hand the server for a client of that address.
    void Deliver(const NetKit::SystemAddress& client, const NetKit::BitStream& message) {
        NetKit::BitStream out;
        out.WriteU8(NetMsg::ProxyDelivery);
        NetKit::WriteAddress(client, out);
        out.WriteBytes(message.GetData(), message.GetNumberOfBytesUsed());
        peers.Network().InjectPacket(static_cast<NetKit::MemoryPeer&>(peers.Manager(0).GetPeer()), out.GetData(),
                                     out.GetNumberOfBytesUsed(), proxy.Address());
    }

    static NetKit::BitStream Bytes(std::initializer_list<uint8_t> bytes) {
        NetKit::BitStream stream;
        for (uint8_t byte : bytes) stream.WriteU8(byte);
        return stream;
    }
};

TEST_F(NetworkRelayProxyTrustTest, TheProxySpeaksOnlyForThePlayersItBrought) {
    JoinBoth();
    NetworkManager& server = peers.Manager(0);
    const NetKit::SystemAddress direct = peers.Manager(2).GetPeer().GetInternalID();
    const NetKit::SystemAddress relayed = peers.Manager(1).GetPeer().GetInternalID();
    NetKit::BitStream batchRequest;
    NetKit::WriteRpcMessage("__RPCRequestViewIDBatch", nullptr, 0, nullptr, batchRequest);
    NetKit::BitStream state;
    state.WriteU8(NetMsg::StateUpdate);
    NetworkViewID::AllocatedID(150).Write(state);
    const NetKit::BitStream disconnect = Bytes({NetKit::DisconnectionNotification});
    const size_t batches = server.GetAllocator().GetBatchOwners().size();

    const NetKit::BitStream* messages[] = {&batchRequest, &state, &disconnect};
    ReportRecorder reports;
    for (const NetKit::SystemAddress& client : {direct, NetKit::MakeAddress("10.0.0.77", 4000)}) {
        for (const NetKit::BitStream* message : messages) {
            Deliver(client, *message);
            Frames(2);
        }
    }
    EXPECT_EQ(CountReports(reports, "Network: refused a proxy delivery for player 2: not relayed by that proxy"), 1);
    EXPECT_EQ(CountReports(reports, "Network: refused a proxy delivery"), 1);
    EXPECT_EQ(server.GetAllocator().GetBatchOwners().size(), batches);
    EXPECT_NE(server.GetPlayerEntry(direct), nullptr);
    EXPECT_EQ(CountReports(reports, "Received state update"), 0);

    // The relayed player's own leave is taken.
    Deliver(relayed, disconnect);
    Frames(2);
    EXPECT_EQ(server.GetPlayerEntry(relayed), nullptr);
    EXPECT_EQ(server.GetConnectionCount(), 1);
}

// The proxy may hand over a message too short for its id as often as it likes: one line, and
// the count when the server forgets it.
TEST_F(NetworkRelayProxyTrustTest, AFloodOfDeliveriesTooShortLeavesOneLineAndItsCount) {
    JoinBoth();
    constexpr int kEach = 500;
    const NetKit::SystemAddress relayed = peers.Manager(1).GetPeer().GetInternalID();
    ReportRecorder reports;
    for (int i = 0; i < kEach; ++i) Deliver(relayed, NetKit::BitStream());
    Frames(3);
    EXPECT_EQ(CountReports(reports, "too short for its message id"), 1);
    EXPECT_NE(peers.Manager(0).GetPlayerEntry(relayed), nullptr);
    peers.Use(0).Disconnect(200);
    EXPECT_EQ(CountReports(reports, "too short for its message id (" + std::to_string(kEach - 1) +
                                        " more like it suppressed)"),
              1);
}

TEST_F(NetworkRelayProxyTrustTest, RelayedAndDirectPlayersCountTogetherAgainstTheMaximum) {
    JoinBoth();
    NetworkManager& server = peers.Use(0);
    server.SetMaxConnections(3);
    // The relayed player holds no kit connection but one of the three places.
    EXPECT_EQ(server.GetPeer().GetMaximumIncomingConnections(), 2u);

    ReportRecorder reports;
    const NetKit::BitStream hello = Bytes({NetMsg::ClientHello, 0, 0, 0, 1});
    for (int client = 0; client < 40; ++client) {
        Deliver(NetKit::MakeAddress("10.0.1." + std::to_string(client + 1), 5000), hello);
        Frames(1);
    }
    EXPECT_EQ(server.GetConnectionCount(), 3);
    EXPECT_EQ(CountReports(reports, "Network: refused a relayed player: the server is full"), 1);
    EXPECT_EQ(server.GetPeer().GetMaximumIncomingConnections(), 1u);

    // A relayed player leaving frees a place for either kind.
    Deliver(peers.Manager(1).GetPeer().GetInternalID(), Bytes({NetKit::DisconnectionNotification}));
    Frames(2);
    EXPECT_EQ(server.GetConnectionCount(), 2);
    EXPECT_EQ(server.GetPeer().GetMaximumIncomingConnections(), 2u);
}

TEST_F(NetworkRelayProxyTrustTest, AServerThatLosesItsProxyLosesOnlyTheRelayedPlayers) {
    JoinBoth();
    NetworkManager& server = peers.Manager(0);
    const NetKit::SystemAddress direct = peers.Manager(2).GetPeer().GetInternalID();
    const NetKit::SystemAddress relayed = peers.Manager(1).GetPeer().GetInternalID();
    ASSERT_NE(server.GetPlayerEntry(relayed), nullptr);

    ReportRecorder reports;
    const NetKit::BitStream lost = Bytes({NetKit::ConnectionLost});
    peers.Network().InjectPacket(static_cast<NetKit::MemoryPeer&>(server.GetPeer()), lost.GetData(),
                                 lost.GetNumberOfBytesUsed(), proxy.Address());
    Frames(5);
    EXPECT_EQ(server.GetPlayerEntry(relayed), nullptr);
    EXPECT_NE(server.GetPlayerEntry(direct), nullptr);
    EXPECT_EQ(server.GetConnectionCount(), 1);
    EXPECT_EQ(CountReports(reports, "Failed to send relayed"), 0);
}

// A call a direct player asks the server to pass on whose frame through the proxy would pass
// the packet limit is refused at the relay, with a line of its kind: nothing is sent, nothing
// kept for later joiners, and the server does not run it either. At the limit it goes through.
// Both ways a call is relayed: to the others (buffered) and to one player.
TEST_F(NetworkRelayProxyTrustTest, ACallWhoseRelayedFrameWouldPassThePacketLimitIsRefusedAtTheRelay) {
    JoinBoth();
    NetworkManager::RegisterScriptRPC("Hit");
    NetworkManager& server = peers.Manager(0);
    const NetKit::SystemAddress direct = peers.Manager(2).GetPeer().GetInternalID();
    const NetKit::SystemAddress relayed = peers.Manager(1).GetPeer().GetInternalID();
    const NetworkViewID view = NetworkViewID::AllocatedID(150);
    for (int peer = 0; peer < 3; ++peer) peers.View(peer, view);
    // [view id][mode bits][relay bit, target], then the arguments.
    const auto call = [&](std::initializer_list<bool> mode, const NetworkPlayer* target) {
        NetKit::BitStream stream;
        view.Write(stream);
        for (bool bit : mode) stream.WriteBit(bit);
        if (target != nullptr) {
            stream.WriteBit(true);
            stream.WriteU32(static_cast<uint32_t>(*target));
        }
        for (int i = 0; i < 300; ++i) stream.WriteU8(static_cast<uint8_t>(i));
        return stream;
    };
    const NetworkPlayer relayedPlayer = server.GetIndexFromSystemAddress(relayed);
    const NetKit::BitStream others = call({true, false, true}, nullptr);
    const NetKit::BitStream toOne = call({false, true, true}, &relayedPlayer);
    // What the server hands the proxy for the one player: the target dropped, no relay asked.
    NetKit::BitStream toOneForwarded = call({false, true, true, false}, nullptr);
    const uint64_t anyTime = 0;
    const auto bytesThroughProxy = [&](const NetKit::BitStream& stream) {
        return NetKit::NetPeer::ProxyCallBytes(NetMsg::ProxyToClient, relayed, "Hit", stream, &anyTime);
    };
    struct Case {
        const char* name;
        const NetKit::BitStream& sent;
        size_t relayedBytes;
        bool buffered;
        bool runsOnServer;  // then also on the relayed player, when it fits
    };
    const Case cases[] = {{"others", others, bytesThroughProxy(others), true, true},
                          {"one player", toOne, bytesThroughProxy(toOneForwarded), false, false}};
    for (const Case& c : cases) {
        for (const bool fits : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (fits ? " at the limit" : " past it"));
            const size_t limit = fits ? c.relayedBytes : c.relayedBytes - 1;
            server.GetPeer().SetMaximumFrameBytes(limit);
            const auto relayedCalls = [&] {
                const std::vector<uint8_t>& carried = proxy.carried[NetMsg::ProxyToClient];
                return std::count(carried.begin(), carried.end(), NetKit::RpcCall);
            };
            const auto callsBefore = relayedCalls();
            const size_t bufferedBefore = server.GetRPCBuffer().size();
            ReportRecorder reports;
            // The second refusal of the sender is a repeat the limiter counts.
            const RemoteLineCounter refusals(server, direct, "relay oversize",
                                             "Network: refused to relay the call 'Hit' from " + direct.ToString() +
                                                 ": its " + std::to_string(c.relayedBytes) +
                                                 " bytes would pass the packet limit of");
            // No view has a script for it: each peer that runs the call leaves this line.
            const RemoteLineCounter ran(server, direct, "call no method",
                                        "RPC call failed because the function 'Hit' does not exist");
            NetworkManager& from = peers.Use(2);
            const uint64_t now = from.GetPeer().GetTime();
            ASSERT_TRUE(from.GetPeer().Rpc("Hit", c.sent, NetKit::HighPriority, NetKit::ReliableOrdered, 0,
                                           from.GetServerAddress(), false, &now));
            Frames(4);
            if (c.runsOnServer) {
                EXPECT_EQ(ran.Count(reports), fits ? 2 : 0);
            }
            EXPECT_EQ(relayedCalls() - callsBefore, fits ? 1 : 0);
            EXPECT_EQ(server.GetRPCBuffer().size() - bufferedBefore, fits && c.buffered ? 1u : 0u);
            EXPECT_EQ(refusals.Count(reports), fits ? 0 : 1);
            EXPECT_EQ(CountReports(reports, "Couldn't"), 0);
        }
    }
}

// A server on the proxy with direct players only keeps a call that fits them, though the proxy's
// frame would not; a relayed player that joins later is refused that one call, with a line, and
// still gets the kept calls that fit.
TEST_F(NetworkRelayProxyTrustTest, AKeptCallIsMeasuredForTheProxyOnlyWhenARelayedPlayerIsThere) {
    for (int peer : {0, 1}) {
        peers.Manager(peer).SetUseProxy(true);
        peers.Manager(peer).SetProxyAddress(proxy.Address());
    }
    NetworkManager& server = peers.Use(0);
    ASSERT_EQ(server.InitializeServer(4, NetworkPeers::kServerPort, false), 0);
    Frames(20);
    ASSERT_EQ(peers.Use(2).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0), 0);
    for (int frame = 0; frame < 100 && !peers.Manager(2).IsClient(); ++frame) Frames(1);
    ASSERT_TRUE(peers.Manager(2).IsClient());
    NetworkManager::RegisterScriptRPC("Hit");
    const NetworkViewID view = NetworkViewID::AllocatedID(150);
    for (int peer = 0; peer < 3; ++peer) peers.View(peer, view);
    // [view id][mode: to the others, kept][no relay target], then the arguments.
    const auto call = [&](int arguments) {
        NetKit::BitStream stream;
        view.Write(stream);
        for (bool bit : {true, false, true, false}) stream.WriteBit(bit);
        for (int i = 0; i < arguments; ++i) stream.WriteU8(static_cast<uint8_t>(i));
        return stream;
    };
    const NetKit::BitStream large = call(300);
    const NetKit::BitStream small = call(4);
    const uint64_t anyTime = 0;
    const size_t directBytes =
        NetKit::NetPeer::ProxyCallBytes(NetMsg::ProxyToClient, NetKit::UNASSIGNED_SYSTEM_ADDRESS, "Hit", large, &anyTime);
    server.GetPeer().SetMaximumFrameBytes(directBytes);
    ReportRecorder reports;
    NetworkManager& from = peers.Use(2);
    for (const NetKit::BitStream* sent : {&large, &small}) {
        const uint64_t now = from.GetPeer().GetTime();
        ASSERT_TRUE(from.GetPeer().Rpc("Hit", *sent, NetKit::HighPriority, NetKit::ReliableOrdered, 0,
                                       from.GetServerAddress(), false, &now));
        Frames(4);
    }
    EXPECT_EQ(server.GetRPCBuffer().size(), 2u);
    EXPECT_EQ(CountReports(reports, "Network: refused to relay the call 'Hit'"), 0);

    const auto relayedCalls = [&] {
        const std::vector<uint8_t>& carried = proxy.carried[NetMsg::ProxyToClient];
        return std::count(carried.begin(), carried.end(), NetKit::RpcCall);
    };
    const auto callsBefore = relayedCalls();
    ASSERT_EQ(peers.Use(1).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0), 0);
    for (int frame = 0; frame < 100 && !peers.Manager(1).IsClient(); ++frame) Frames(1);
    ASSERT_TRUE(peers.Manager(1).IsClient());
    Frames(4);
    EXPECT_EQ(CountReports(reports, "Network: did not send the kept call 'Hit' to the relayed player"), 1);
    EXPECT_GE(relayedCalls() - callsBefore, 1);
    EXPECT_TRUE(peers.Manager(1).IsClient());
}

// A relayed player's call to the others goes to direct players only: its frame is measured as
// they get it, not as the proxy would carry it, so it passes at the direct frame's size.
TEST_F(NetworkRelayProxyTrustTest, ACallFromARelayedPlayerToDirectOnesIsMeasuredAsTheyGetIt) {
    JoinBoth();
    NetworkManager::RegisterScriptRPC("Hit");
    NetworkManager& server = peers.Manager(0);
    const NetKit::SystemAddress relayed = peers.Manager(1).GetPeer().GetInternalID();
    const NetworkViewID view = NetworkViewID::AllocatedID(150);
    for (int peer = 0; peer < 3; ++peer) peers.View(peer, view);
    // [view id][mode: to the others, not kept][no relay target], then the arguments.
    NetKit::BitStream call;
    view.Write(call);
    for (bool bit : {false, false, true, false}) call.WriteBit(bit);
    for (int i = 0; i < 300; ++i) call.WriteU8(static_cast<uint8_t>(i));
    const uint64_t anyTime = 0;
    const size_t directBytes =
        NetKit::NetPeer::ProxyCallBytes(NetMsg::ProxyToClient, NetKit::UNASSIGNED_SYSTEM_ADDRESS, "Hit", call, &anyTime);
    ASSERT_LT(directBytes,
              NetKit::NetPeer::ProxyCallBytes(NetMsg::ProxyToClient, relayed, "Hit", call, &anyTime));
    server.GetPeer().SetMaximumFrameBytes(directBytes);
    ReportRecorder reports;
    const RemoteLineCounter refusals(server, relayed, "relay oversize", "Network: refused to relay the call 'Hit'");
    // No view has a script for it: the server and the direct player each leave this line.
    const RemoteLineCounter ran(peers.Manager(2), peers.Manager(2).GetServerAddress(), "call no method",
                                "RPC call failed because the function 'Hit' does not exist");
    NetKit::BitStream message;
    const uint64_t now = peers.Manager(1).GetPeer().GetTime();
    NetKit::WriteRpcMessage("Hit", call.GetData(), static_cast<uint32_t>(call.GetNumberOfBitsUsed()), &now, message);
    Deliver(relayed, message);
    Frames(4);
    EXPECT_EQ(refusals.Count(reports), 0);
    EXPECT_EQ(ran.Count(reports), 2);
}

// A proxy may bring a player in the server's own name: what that player's calls cause is
// still a remote's line, limited like any other, not one of the server's own told every time.
TEST_F(NetworkRelayProxyTrustTest, APlayerInTheServersOwnNameIsLimitedLikeAnyOther) {
    JoinBoth();
    NetworkManager::RegisterScriptRPC("Hit");
    constexpr int kEach = 20;
    const NetKit::SystemAddress own = peers.Manager(0).GetPeer().GetInternalID();
    Deliver(own, Bytes({NetMsg::ClientHello, 0, 0, 0, 1}));
    Frames(2);
    ASSERT_NE(peers.Manager(0).GetPlayerEntry(own), nullptr);
    // A call too short for its header.
    NetKit::BitStream call;
    NetKit::WriteRpcMessage("Hit", nullptr, 0, nullptr, call);
    ReportRecorder reports;
    for (int i = 0; i < kEach; ++i) Deliver(own, call);
    Frames(3);
    EXPECT_EQ(CountReports(reports, "with a truncated header"), 1);
}

}  // namespace
