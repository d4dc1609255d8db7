#include "Runtime/Network/Tests/NetworkPeers.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Network/BitStream.h"

#include "External/netkit/KitFrames.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TextCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using TestSupport::CountOf;

// What one hostile peer (a joined client, or a link that never joins) can make the server
// hold, log or apply, beside honest players who must not notice. Peer 0 serves; player 1
// holds ids 50-149, player 2 ids 150-249.
namespace {

const NetworkViewID kPickUpView = NetworkViewID::SceneID(5);

// Kit links from a host that complete the kit's hello and never send the engine's.
class Strangers {
public:
    Strangers(NetworkPeers& peers, const char* host, int count) {
        for (int i = 0; i < count; ++i) {
            m_Peers.push_back(peers.Network().CreatePeer(host));
            EXPECT_TRUE(m_Peers.back()->Startup(2, 1, 0));
            EXPECT_TRUE(m_Peers.back()->Connect("10.0.0.1", NetworkPeers::kServerPort, nullptr, 0, 12, 500));
        }
    }
    // Each link says something that is no join once it is in, before the next one asks.
    Strangers(NetworkPeers& peers, const char* host, int count, uint8_t says) {
        const NetKit::SystemAddress server = NetKit::MakeAddress("10.0.0.1", NetworkPeers::kServerPort);
        for (int i = 0; i < count; ++i) {
            m_Peers.push_back(peers.Network().CreatePeer(host));
            NetKit::MemoryPeer& peer = *m_Peers.back();
            EXPECT_TRUE(peer.Startup(2, 1, 0));
            EXPECT_TRUE(peer.Connect("10.0.0.1", NetworkPeers::kServerPort, nullptr, 0, 12, 500));
            for (int frame = 0; frame < 100 && !peer.IsConnected(server); ++frame) {
                peers.Frame();
                Drain();
            }
            EXPECT_TRUE(peer.Send(&says, 1, NetKit::HighPriority, NetKit::ReliableOrdered, 0, server, false));
            peers.Frame();
            Drain();
        }
    }
    ~Strangers() {
        for (auto& peer : m_Peers) peer->Shutdown(0);
    }
    void Drain() {
        for (auto& peer : m_Peers) {
            while (NetKit::Packet* packet = peer->Receive()) peer->DeallocatePacket(packet);
        }
    }
    int Connected(const NetKit::SystemAddress& server) const {
        int count = 0;
        for (const auto& peer : m_Peers) count += peer->IsConnected(server) ? 1 : 0;
        return count;
    }
    NetKit::MemoryPeer& operator[](size_t i) { return *m_Peers[i]; }

private:
    std::vector<std::unique_ptr<NetKit::MemoryPeer>> m_Peers;
};


void StrangerFrames(NetworkPeers& peers, Strangers& strangers, int count) {
    for (int i = 0; i < count; ++i) {
        peers.Frame();
        strangers.Drain();
    }
}

bool JoinBesideStrangers(NetworkPeers& peers, Strangers& strangers, int peer) {
    if (peers.Use(peer).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0) != 0) return false;
    for (int frame = 0; frame < 100 && !peers.Manager(peer).IsClient(); ++frame) StrangerFrames(peers, strangers, 1);
    return peers.Manager(peer).IsClient();
}

// Links that have not joined, quiet or speaking, keep no player out and expire at the join time;
// while the server has room, one host's several links all stay (players behind one address),
// and its cap weighs only when a place is needed.
TEST(NetworkUnjoinedLinkTest, LinksThatNeverJoinKeepNoPlayerOutAndExpire) {
    for (const bool speak : {false, true}) {
        SCOPED_TRACE(speak ? "links that speak" : "quiet links");
        NetworkPeers peers(3);
        NetworkManager& server = peers.Use(0);
        ASSERT_EQ(0, server.InitializeServer(2, NetworkPeers::kServerPort, false));
        const NetKit::SystemAddress serverAddress = NetKit::MakeAddress("10.0.0.1", NetworkPeers::kServerPort);
        ReportRecorder reports;
        TestSupport::CapturedOutput kitErrors(2);
        // Four links from the host of player 2, on a server with room for two players.
        std::unique_ptr<Strangers> made = speak ? std::make_unique<Strangers>(peers, "10.0.0.3", 4, uint8_t{200})
                                                : std::make_unique<Strangers>(peers, "10.0.0.3", 4);
        Strangers& strangers = *made;
        StrangerFrames(peers, strangers, 20);
        EXPECT_EQ(4u, server.GetUnjoinedLinkCount());
        EXPECT_EQ(4, strangers.Connected(serverAddress));

        // Both players still get in, one of them from the strangers' host.
        ASSERT_TRUE(JoinBesideStrangers(peers, strangers, 1));
        ASSERT_TRUE(JoinBesideStrangers(peers, strangers, 2));
        EXPECT_EQ(2, server.GetConnectionCount());

        // No link that never joined outlives the join time.
        StrangerFrames(peers, strangers, 600);
        EXPECT_EQ(0u, server.GetUnjoinedLinkCount());
        EXPECT_EQ(0, strangers.Connected(serverAddress));
        EXPECT_EQ(2, server.GetConnectionCount());
        EXPECT_TRUE(peers.Manager(1).IsClient());
        EXPECT_TRUE(peers.Manager(2).IsClient());
        EXPECT_EQ(0, CountReports(reports, "its host holds too many links that have not joined"));
        const std::string kitText = kitErrors.text();
        EXPECT_EQ(0u, CountOf(kitText, "its host holds too many links that have not joined")) << kitText;
        EXPECT_EQ(1, CountReports(reports, "it did not join within 5 s"));
    }
}

// A server frame slower than the join time (a loaded machine) does not close a link whose join
// already waits in its queue: the join is read before the deadlines are looked at.
TEST(NetworkUnjoinedLinkTest, AJoinThatArrivedBeforeTheDeadlineIsTakenAfterASlowFrame) {
    NetworkPeers peers(2);
    NetworkManager& server = peers.Use(0);
    ASSERT_EQ(0, server.InitializeServer(2, NetworkPeers::kServerPort, false));
    ReportRecorder reports;
    ASSERT_EQ(0, peers.Use(1).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0));
    for (int frame = 0; frame < 100 && server.GetUnjoinedLinkCount() == 0; ++frame) peers.Frame();
    ASSERT_EQ(1u, server.GetUnjoinedLinkCount());
    // The client says its join while the server is busy, and the join time passes.
    for (int frame = 0; frame < 5; ++frame) {
        peers.Use(1).NetworkUpdate();
        peers.Network().Step(10);
    }
    peers.Network().Step(6000);
    for (int frame = 0; frame < 100 && !peers.Manager(1).IsClient(); ++frame) peers.Frame();
    EXPECT_TRUE(peers.Manager(1).IsClient());
    EXPECT_EQ(1, server.GetConnectionCount());
    EXPECT_EQ(0, CountReports(reports, "it did not join within"));
}

class NetworkHostilePeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peers.Connect());
        NetworkManager::RegisterScriptRPC("Hit");
    }

    NetworkManager& Server() { return peers.Manager(0); }
    NetKit::SystemAddress ServerAddress() { return peers.Manager(1).GetServerAddress(); }

    void SendCall(int from, const char* name, const NetKit::BitStream& arguments) {
        NetworkManager& sender = peers.Use(from);
        const uint64_t now = sender.GetPeer().GetTime();
        ASSERT_TRUE(sender.GetPeer().Rpc(name, arguments, NetKit::HighPriority, NetKit::ReliableOrdered, 0,
                                         sender.GetServerAddress(), false, &now));
    }
    void SendRaw(int from, const NetKit::BitStream& message) {
        NetworkManager& sender = peers.Use(from);
        ASSERT_TRUE(sender.GetPeer().Send(message, NetKit::HighPriority, NetKit::ReliableOrdered, 0,
                                          sender.GetServerAddress(), false));
    }
    static NetKit::BitStream Call(const NetworkViewID& id, std::initializer_list<bool> mode) {
        NetKit::BitStream call;
        id.Write(call);
        for (bool bit : mode) call.WriteBit(bit);
        return call;
    }
    void ViewOnEveryPeer(const NetworkViewID& id, int mode = NetworkView::kNoStateSynch) {
        for (int peer = 0; peer < 3; ++peer) peers.View(peer, id, mode);
    }
    int BufferedFrom(NetworkPlayer player) {
        int count = 0;
        for (const RPCBufferEntry& entry : Server().GetRPCBuffer()) count += entry.sender == player ? 1 : 0;
        return count;
    }
    void SendBuffered(int from, int count) {
        const NetKit::BitStream call = Call(kPickUpView, {true, false, true});  // others, buffered
        for (int i = 0; i < count; ++i) SendCall(from, "Hit", call);
        peers.Frames(3);
    }

    NetworkPeers peers{3};
};

TEST_F(NetworkHostilePeerTest, ABufferBudgetSurvivesARejoinAndTheWholeBufferIsBounded) {
    ViewOnEveryPeer(kPickUpView);
    SendBuffered(1, 1024);
    EXPECT_EQ(1024, BufferedFrom(1));

    // Player 1 leaves; its calls stay for later joiners, and it comes back as player 3.
    peers.Use(1).Disconnect(200);
    peers.Frames(3);
    ASSERT_EQ(0, peers.Use(1).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0));
    for (int frame = 0; frame < 100 && !peers.Manager(1).IsClient(); ++frame) peers.Frame();
    ASSERT_EQ(3, peers.Manager(1).GetPlayerID());
    ReportRecorder reports;
    SendBuffered(1, 10);
    EXPECT_EQ(1024, BufferedFrom(1));
    EXPECT_EQ(0, BufferedFrom(3));
    EXPECT_EQ(1, CountReports(reports, "did not buffer a call from player 3 for later joiners: it has 1024"));

    // Removing what the departed player left gives its host the room back.
    peers.Use(0).RemoveRPCs(1, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
    SendBuffered(1, 10);
    EXPECT_EQ(10, BufferedFrom(3));

    // The buffer as a whole: player 2 finds room for what is left of it.
    NetworkLimits limits;
    limits.bufferedCallsTotal = 100;
    peers.Use(0).SetLimits(limits);
    SendBuffered(2, 200);
    EXPECT_EQ(90, BufferedFrom(2));
    EXPECT_EQ(1, CountReports(reports, "did not buffer a call from player 2 for later joiners: the buffer holds 100"));
    // The server's own calls are the game's: never refused.
    peers.Use(0);
    const int before = static_cast<int>(Server().GetRPCBuffer().size());
    NetKit::BitStream own = Call(kPickUpView, {true, false, true});
    Server().AddRPCToBuffer("Hit", 0, kPickUpView, 0, own);
    EXPECT_EQ(before + 1, static_cast<int>(Server().GetRPCBuffer().size()));
}

// Players 1 and 2 share a host (one machine, or one NAT).
class NetworkSharedHostTest : public NetworkHostilePeerTest {
protected:
    void SetUp() override {
        peers.Manager(2).SetPeer(peers.Network().CreatePeer("10.0.0.2"));
        NetworkHostilePeerTest::SetUp();
    }
};

// What a departed player left is charged to its host's later joiners, never to a player who
// was already in beside it.
TEST_F(NetworkSharedHostTest, ADepartedPlayersCallsAreChargedToItsHostsLaterJoinersOnly) {
    ViewOnEveryPeer(kPickUpView);
    SendBuffered(1, 1024);
    peers.Use(1).Disconnect(200);
    peers.Frames(3);
    ReportRecorder reports;
    SendBuffered(2, 10);
    EXPECT_EQ(10, BufferedFrom(2));
    EXPECT_EQ(0, CountReports(reports, "did not buffer a call from player 2"));

    ASSERT_EQ(0, peers.Use(1).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0));
    for (int frame = 0; frame < 100 && !peers.Manager(1).IsClient(); ++frame) peers.Frame();
    ASSERT_EQ(3, peers.Manager(1).GetPlayerID());
    SendBuffered(1, 10);
    EXPECT_EQ(0, BufferedFrom(3));
    EXPECT_EQ(1, CountReports(reports, "did not buffer a call from player 3 for later joiners: it has 1024"));

    // Removing what the departed player left frees the room of the one who joined after it.
    peers.Use(0).RemoveRPCs(1, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
    SendBuffered(1, 10);
    EXPECT_EQ(10, BufferedFrom(3));
}

TEST_F(NetworkHostilePeerTest, AStateThatIsNotFiniteIsRefused) {
    const NetworkViewID id = NetworkViewID::AllocatedID(50);  // player 1's
    NetworkView& onServer = peers.View(0, id, NetworkView::kUnreliableBruteForce);
    peers.View(1, id, NetworkView::kUnreliableBruteForce);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
        bool applied;
    };
    const Case cases[] = {
        {"nan position", Vector3f(nan, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1), false},
        {"infinite rotation", Vector3f(1, 2, 3), Quaternionf(0, inf, 0, 1), Vector3f(1, 1, 1), false},
        {"nan scale", Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(1, nan, 1), false},
        {"finite", Vector3f(4, 5, 6), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2), true},
    };
    ReportRecorder reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers.Use(1);
        NetKit::BitStream message;
        message.WriteU8(NetMsg::StateUpdate);
        id.Write(message);
        Vector3f position = c.position, scale = c.scale;
        Quaternionf rotation = c.rotation;
        BitStream serializer(message, false);
        serializer.SerializeVector3(position);
        serializer.SerializeQuaternion(rotation);
        serializer.SerializeVector3(scale);
        for (int i = 0; i < 3; ++i) SendRaw(1, message);
        peers.Frames(3);
        const Vector3f now = NetworkPeers::TransformOf(onServer).GetLocalPosition();
        EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z));
        EXPECT_EQ(c.applied, now == c.position);
    }
    EXPECT_EQ(1, CountReports(reports, "Network: refused a state for view AllocatedID: 50 from player 1: it holds a "
                                       "value that is not a finite number"));
}

TEST_F(NetworkHostilePeerTest, AClientActsOnlyOnItsServer) {
    const NetworkViewID id = NetworkViewID::AllocatedID(1);  // the server's
    peers.View(1, id, NetworkView::kNoStateSynch);
    NetworkManager& client = peers.Use(1);
    NetKit::BitStream arguments;
    id.Write(arguments);
    NetKit::BitStream frame;
    NetKit::WriteRpcMessage("__RPCNetworkDestroy", arguments.GetData(),
                            static_cast<uint32_t>(arguments.GetNumberOfBitsUsed()), nullptr, frame);
    ReportRecorder reports;
    // Another client's address, then the server's.
    client.GetPeer().HandleRpcPacket(frame.GetData(), frame.GetNumberOfBitsUsed(),
                                     NetKit::MakeAddress("10.0.0.3", NetworkPeers::kServerPort));
    EXPECT_NE(nullptr, client.FindNetworkView(id));
    EXPECT_EQ(1, CountReports(reports, "Network: ignored a Network.Destroy from 10.0.0.3:25000, which is not this "
                                       "peer's server"));
    client.GetPeer().HandleRpcPacket(frame.GetData(), frame.GetNumberOfBitsUsed(), ServerAddress());
    EXPECT_EQ(nullptr, client.FindNetworkView(id));
}

TEST(NetworkClientLinksTest, APeerThatServedAcceptsNoLinksOnceItJoinsAsAClient) {
    NetworkPeers peers(2);
    ASSERT_EQ(0, peers.Use(1).InitializeServer(4, 26000, false));
    EXPECT_EQ(4u, peers.Manager(1).GetPeer().GetMaximumIncomingConnections());  // the players' places
    ASSERT_TRUE(peers.Connect());
    EXPECT_EQ(0u, peers.Manager(1).GetPeer().GetMaximumIncomingConnections());

    // A link to the client is refused by its kit, before any frame of it is read.
    std::unique_ptr<NetKit::MemoryPeer> stranger = peers.Network().CreatePeer("10.0.0.9");
    ASSERT_TRUE(stranger->Startup(2, 1, 0));
    const NetKit::SystemAddress client = peers.Manager(1).GetPeer().GetInternalID();
    ASSERT_TRUE(stranger->Connect("10.0.0.2", client.port, nullptr, 0, 12, 500));
    bool refused = false;
    for (int frame = 0; frame < 20; ++frame) {
        peers.Frame();
        while (NetKit::Packet* packet = stranger->Receive()) {
            refused = refused || packet->data[0] == NetKit::NoFreeIncomingConnections;
            stranger->DeallocatePacket(packet);
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(stranger->IsConnected(NetKit::MakeAddress("10.0.0.2", client.port)));
    EXPECT_TRUE(peers.Manager(1).IsClient());
    stranger->Shutdown(0);
}

// A client that leaves while the server's state still arrives: an orderly leave.
TEST(NetworkClientLinksTest, ALeaveWithStateUnderWayLogsNoError) {
    NetworkPeers peers(2);
    ASSERT_TRUE(peers.Connect());
    const NetworkViewID id = NetworkViewID::AllocatedID(1);
    NetworkView& onServer = peers.View(0, id, NetworkView::kUnreliableBruteForce);
    peers.View(1, id, NetworkView::kUnreliableBruteForce);
    peers.Frames(5);
    ReportRecorder reports;
    // The server's state of a few send intervals is in the client's queue when the client leaves.
    for (int frame = 0; frame < 20; ++frame) {
        NetworkPeers::TransformOf(onServer).SetLocalPosition(Vector3f(static_cast<float>(frame), 2, 3));
        peers.Use(0).NetworkUpdate();
        peers.Network().Step(10);
    }
    peers.Use(1).Disconnect(200);
    peers.Frames(5);
    EXPECT_EQ(0, CountReports(reports, "which is not a connected player"));
    EXPECT_EQ(0, CountReports(reports, "View ID"));
}

TEST_F(NetworkHostilePeerTest, ARelayForAViewTheSenderDoesNotOwnCanBeRefused) {
    const NetworkViewID others = NetworkViewID::AllocatedID(50);  // player 1's
    const NetworkViewID own = NetworkViewID::AllocatedID(150);    // player 2's
    ViewOnEveryPeer(others);
    ViewOnEveryPeer(own);
    peers.Manager(1).SetDebugLevel(kNetworkLogFull);
    struct Case {
        bool ownersOnly;
        NetworkViewID view;
        int received;
    };
    const Case cases[] = {{false, others, 1}, {true, others, 0}, {true, own, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownersOnly << " " << c.view.GetString());
        NetworkLimits limits;
        limits.relayOnlyOwnViews = c.ownersOnly;
        peers.Use(0).SetLimits(limits);
        ReportRecorder reports;
        const RemoteLineCounter received(peers.Manager(1), peers.Manager(0).GetPeer().GetInternalID(), "received call",
                                         "Received RPC 'Hit'- mode 1 - sender 10.0.0.1");
        SendCall(2, "Hit", Call(c.view, {true, false, true}));  // others, buffered
        peers.Frames(3);
        EXPECT_EQ(c.received, received.Count(reports));
        EXPECT_EQ(c.received, BufferedFrom(2));
        peers.Use(0).RemoveRPCs(2, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
    }
}

// Every kind of line a joined client can cause, each sent many times: a few lines in all.
TEST_F(NetworkHostilePeerTest, AFloodOfEachKindLeavesALineOfEach) {
    const NetworkViewID playerOnes = NetworkViewID::AllocatedID(50);
    ViewOnEveryPeer(playerOnes);
    const NetworkViewID missing = NetworkViewID::AllocatedID(9999);
    constexpr int kEach = 2000;
    struct FloodKind {
        const char* name;
        NetKit::BitStream message;  // a raw message, or the arguments of a call
        const char* call;
        const char* line;
    };
    std::vector<FloodKind> kinds;
    auto raw = [&](const char* name, std::initializer_list<uint8_t> bytes, const char* line) {
        FloodKind kind{name, NetKit::BitStream(), nullptr, line};
        for (uint8_t byte : bytes) kind.message.WriteU8(byte);
        kinds.push_back(std::move(kind));
    };
    raw("unhandled", {140}, "Unhandled message 140 from");
    raw("second hello", {NetMsg::ClientHello, 0, 0, 0, 1}, "Ignoring a second connect request");
    FloodKind unknownState{"state, no view", NetKit::BitStream(), nullptr,
                      "Received state update for view id' AllocatedID: 9999' but the NetworkView doesn't exist"};
    unknownState.message.WriteU8(NetMsg::StateUpdate);
    missing.Write(unknownState.message);
    kinds.push_back(std::move(unknownState));
    FloodKind othersState{"state, not its view", NetKit::BitStream(), nullptr, "who does not own it"};
    othersState.message.WriteU8(NetMsg::StateUpdate);
    playerOnes.Write(othersState.message);
    kinds.push_back(std::move(othersState));
    kinds.push_back({"call, no view", Call(missing, {false, false, true}), "Hit",
                     "Could't invoke RPC function 'Hit' because the networkView"});
    kinds.push_back({"call, no script has it", Call(playerOnes, {false, false, false}), "Hit",
                     "RPC call failed because the function 'Hit' does not exist in any script attached"});
    NetKit::BitStream relay = Call(playerOnes, {false, true, true});
    relay.WriteBit(true);
    relay.WriteU32(77);
    kinds.push_back({"relay, no player", relay, "Hit", "because the player 77 is not connected"});
    NetKit::BitStream batch;
    batch.WriteU32(3);
    kinds.push_back({"batch to the server", batch, "__RPCReceiveViewIDBatch", "Failed receiving RPC batch index"});
    NetKit::BitStream truncated;
    truncated.WriteU8(1);
    kinds.push_back({"instantiate, truncated", truncated, "__RPCNetworkInstantiate",
                     "Network.Instantiate received a truncated message from"});

    ReportRecorder reports;
    for (const FloodKind& kind : kinds) {
        for (int i = 0; i < kEach; ++i) {
            if (kind.call != nullptr) {
                SendCall(2, kind.call, kind.message);
            } else {
                SendRaw(2, kind.message);
            }
        }
    }
    peers.Frames(3);
    for (const FloodKind& kind : kinds) EXPECT_EQ(1, CountReports(reports, kind.line)) << kind.name;
    // The lookup line comes with the state's and with the call's: two kinds.
    EXPECT_EQ(2, CountReports(reports, "not found during lookup"));
    EXPECT_TRUE(peers.Manager(1).IsClient());

    // Leaving, the player's repeats are counted, each kind with its line.
    peers.Use(2).Disconnect(200);
    peers.Frames(3);
    const std::string counted = " (" + std::to_string(kEach - 1) + " more like it suppressed)";
    for (const FloodKind& kind : kinds) {
        EXPECT_EQ(2, CountReports(reports, kind.line)) << kind.name;
        const bool told = std::any_of(reports.messages().begin(), reports.messages().end(), [&](const std::string& line) {
            return line.find(kind.line) != std::string::npos && line.find(counted) != std::string::npos;
        });
        EXPECT_TRUE(told) << kind.name;
    }
    EXPECT_EQ(static_cast<int>(kinds.size()) + 2, CountReports(reports, counted));
}

// Senders by the thousand: one host on 5,000 ports, then 3,000 hosts, leave a few lines, and a
// sender after them is still counted apart; every line not written is told when the server stops.
TEST_F(NetworkHostilePeerTest, ASenderAfterFiveThousandOthersIsCountedApartAndTheFloodLeavesAFewLines) {
    NetKit::MemoryPeer& server = static_cast<NetKit::MemoryPeer&>(Server().GetPeer());
    const uint8_t unhandled[] = {140};
    const auto inject = [&](const NetKit::SystemAddress& from, const uint8_t* bytes, size_t size) {
        peers.Network().InjectPacket(server, bytes, size, from);
    };
    ReportRecorder reports;
    for (uint16_t port = 1; port <= 5000; ++port) {
        inject(NetKit::MakeAddress("172.16.0.9", port), unhandled, sizeof(unhandled));
    }
    peers.Frames(2);
    EXPECT_EQ(1, CountReports(reports, "Unhandled message 140 from 172.16.0.9:"));
    for (int n = 0; n < 3000; ++n) {
        inject(NetKit::MakeAddress(FormatString("172.17.%d.%d", n / 250, n % 250 + 1), 9000), unhandled,
               sizeof(unhandled));
    }
    peers.Frames(2);
    EXPECT_EQ(static_cast<int>(NetKit::LogLimiter::kLinesPerKind), CountReports(reports, "Unhandled message 140"));

    const NetKit::SystemAddress late = NetKit::MakeAddress("192.168.5.5", 9000);
    const NetKit::SystemAddress lateHost{late.binaryAddress, 0};
    for (int i = 0; i < 4; ++i) inject(late, unhandled, sizeof(unhandled));
    const uint8_t lost[] = {NetKit::ConnectionLost};
    inject(late, lost, sizeof(lost));
    peers.Frames(2);
    EXPECT_EQ(4u, Server().GetRemoteLines().GetSuppressedCount(lateHost, "unhandled message 140"))
        << "counted apart, and kept when its link goes";
    const size_t before = reports.messages().size();
    Server().Disconnect(200);
    EXPECT_EQ(1, CountReports(reports, "Unhandled message 140 from 172.16.0.9:1 (4999 more like it suppressed)"));
    EXPECT_EQ(1, CountReports(reports,
                              "3001 more lines of the kind \"unhandled message 140\" from other addresses were not "
                              "logged"));
    EXPECT_GE(before + 3, reports.messages().size());
}

}  // namespace
