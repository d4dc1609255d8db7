// What a connected peer, or a host that only opens links, must not make a kit peer do.

#include "External/netkit/Plugins/PunchthroughClient.h"
#include "External/netkit/Tests/KitHarness.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/FakeNatFacilitator.h"
#include "TestSupport/TextCount.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

using TestSupport::CountOf;

using namespace NetKit;
using namespace NetKitTest;

namespace {

constexpr unsigned kPeerBudgetMs = 3000;
// The message that joins a player on a server that admits by one.
constexpr uint8_t kJoin = 131;

template <typename Kit>
class UntrustedPeerTest : public ::testing::Test {
protected:
    std::unique_ptr<NetPeer> Peer(unsigned maxIncoming) {
        auto peer = kit.NewPeer();
        EXPECT_TRUE(peer->Startup(maxIncoming + 1, 1, 0));
        peer->SetMaximumIncomingConnections(maxIncoming);
        return peer;
    }
    // A server for two players that joins them by kJoin, with two more places for links that
    // have not joined yet.
    std::unique_ptr<NetPeer> JoiningServer() {
        auto server = kit.NewPeer();
        EXPECT_TRUE(server->Startup(2 + 2 + 1, 1, 0));
        server->SetMaximumIncomingConnections(2);
        server->SetJoinAdmission(kJoin, 2);
        return server;
    }
    // Links the player to the server, its kit taking the accept that the player leaves unread;
    // then the server ends the link as end says, and the player's kit sees it gone.
    void LinkThenEnd(NetPeer& server, NetPeer& player, const std::function<void(const SystemAddress&)>& end) {
        const SystemAddress serverAddress = MakeAddress("127.0.0.1", PortOf(server));
        const auto advanceWhile = [&](bool connected) {
            for (unsigned waited = 0; waited < kPeerBudgetMs && player.IsConnected(serverAddress) == connected;
                 waited += 5) {
                kit.Advance(5);
            }
        };
        ASSERT_TRUE(player.Connect("127.0.0.1", PortOf(server), nullptr, 0));
        ASSERT_TRUE(WaitFor(kit, server, NewIncomingConnection, kPeerBudgetMs, log));
        advanceWhile(false);
        ASSERT_TRUE(player.IsConnected(serverAddress));
        end(MakeAddress("127.0.0.1", PortOf(player)));
        advanceWhile(true);
        ASSERT_FALSE(player.IsConnected(serverAddress));
    }
    // Connects from to to; serve keeps services running while it waits (a service drains its
    // own notices, so only the other side's are waited for then).
    void Join(NetPeer& from, NetPeer& to, const std::function<void()>& serve = {}) {
        ASSERT_TRUE(from.Connect("127.0.0.1", PortOf(to), nullptr, 0));
        const auto step = serve ? serve : [] {};
        ASSERT_TRUE(WaitServing(from, ConnectionRequestAccepted, step));
        if (!serve) {
            ASSERT_TRUE(WaitServing(to, NewIncomingConnection, step));
        }
    }
    bool WaitServing(NetPeer& peer, uint8_t id, const std::function<void()>& serve, unsigned budgetMs = kPeerBudgetMs) {
        for (unsigned waited = 0; waited < budgetMs; waited += 5) {
            serve();
            if (WaitFor(kit, peer, id, 5, log)) {
                return true;
            }
        }
        return false;
    }
    bool Heard(uint8_t id) const {
        for (const Received& entry : log) {
            if (entry.id == id) {
                return true;
            }
        }
        return false;
    }
    void Send(NetPeer& from, const NetPeer& to, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(from.Send(bytes.data(), bytes.size(), HighPriority, ReliableOrdered, 0,
                              MakeAddress("127.0.0.1", PortOf(to)), false));
    }
    static std::string AddressText(const NetPeer& peer) { return MakeAddress("127.0.0.1", PortOf(peer)).ToString(); }
    // The kit's answer to a connection asked of the server: accepted, or the refusal's notice.
    uint8_t Answer(NetPeer& from, const NetPeer& to) {
        EXPECT_TRUE(from.Connect("127.0.0.1", PortOf(to), nullptr, 0));
        for (unsigned waited = 0; waited < kPeerBudgetMs; waited += 5) {
            const size_t seen = log.size();
            WaitFor(kit, from, ConnectionRequestAccepted, 5, log);
            for (size_t i = seen; i < log.size(); ++i) {
                if (log[i].id == ConnectionRequestAccepted || log[i].id == NoFreeIncomingConnections ||
                    log[i].id == ConnectionAttemptFailed) {
                    return log[i].id;
                }
            }
        }
        return 0;
    }

    Kit kit;
    std::vector<Received> log;
};

using Kits = ::testing::Types<MemoryKit, EnetKit>;
TYPED_TEST_SUITE(UntrustedPeerTest, Kits);

TYPED_TEST(UntrustedPeerTest, APeersFrameInTheKitsNoticeIdsIsDroppedAndLoggedOncePerId) {
    auto server = this->Peer(4);
    auto client = this->Peer(0);
    this->Join(*client, *server);
    TestSupport::CapturedOutput errors(2);
    const std::vector<uint8_t> timestamp = {Timestamp, 0, 0, 0, 0, 0, 0, 0, 1};
    std::vector<uint8_t> stampedSuccess = timestamp;
    stampedSuccess.insert(stampedSuccess.end(), {NatPunchthroughSucceeded, 1});
    const std::vector<std::vector<uint8_t>> forged = {
        {ConnectionRequestAccepted}, {ConnectionRequestAccepted}, {ConnectionAttemptFailed},
        {DisconnectionNotification}, {InvalidPassword}, {UnconnectedPong, 0, 0, 0, 0, 0, 0, 0, 0},
        {NatTargetNotConnected, 1, 2, 3, 4, 5, 6, 7, 8}, stampedSuccess,
    };
    for (const std::vector<uint8_t>& frame : forged) {
        this->Send(*client, *server, frame);
    }
    // Engine data after them still arrives, timestamped or not.
    std::vector<uint8_t> stampedState = timestamp;
    stampedState.push_back(127);
    this->Send(*client, *server, stampedState);
    this->Send(*client, *server, {200});
    this->log.clear();
    ASSERT_TRUE(WaitFor(this->kit, *server, 200, kPeerBudgetMs, this->log));

    for (const Received& entry : this->log) {
        EXPECT_TRUE(entry.id == Timestamp || entry.id == 200) << "a forged notice reached the application: "
                                                                << static_cast<int>(entry.id);
    }
    EXPECT_TRUE(this->Heard(Timestamp));
    EXPECT_TRUE(server->IsConnected(MakeAddress("127.0.0.1", PortOf(*client))));
    const std::string text = errors.text();
    const std::string prefix = "netkit: dropped a frame from " + this->AddressText(*client) +
                               " that starts with the kit's notice id ";
    EXPECT_EQ(CountOf(text, prefix + "14\n"), 1u) << text;
    for (const char* id : {"15\n", "19\n", "23\n", "28\n", "69\n", "74\n"}) {
        EXPECT_EQ(CountOf(text, prefix + id), 1u) << id << text;
    }
}

// Every line a connected peer can make the kit write, each sent many times: one line a kind
// while the link lasts, and when it closes each kind's count.
TYPED_TEST(UntrustedPeerTest, AFloodOfEachKindLeavesOneLineAndItsCountWhenTheLinkCloses) {
    constexpr int kEach = 300;
    auto server = this->Peer(4);
    PunchthroughClient punch;
    server->AttachPlugin(punch);
    auto client = this->Peer(0);
    this->Join(*client, *server);
    BitStream unknownCall;
    WriteRpcMessage("NoSuchProcedure", nullptr, 0, nullptr, unknownCall);
    const struct Kind {
        std::vector<uint8_t> frame;
        const char* line;
    } kinds[] = {
        {{ConnectionRequestAccepted}, "that starts with the kit's notice id 14"},
        {{RpcCall, 0xFF}, "dropped a malformed call message from"},
        {std::vector<uint8_t>(unknownCall.GetData(), unknownCall.GetData() + unknownCall.GetNumberOfBytesUsed()),
         "unknown remote procedure \"NoSuchProcedure\""},
        {{FramePunchthroughInstruction, 1, 2}, "dropped a malformed punch-through instruction from"},
    };
    TestSupport::CapturedOutput errors(2);
    for (const Kind& kind : kinds) {
        for (int i = 0; i < kEach; ++i) this->Send(*client, *server, kind.frame);
    }
    this->Send(*client, *server, {200});
    ASSERT_TRUE(WaitFor(this->kit, *server, 200, kPeerBudgetMs, this->log));
    for (const Kind& kind : kinds) EXPECT_EQ(CountOf(errors.text(), kind.line), 1u) << kind.line << errors.text();

    client->Shutdown(100);
    ASSERT_TRUE(WaitFor(this->kit, *server, DisconnectionNotification, kPeerBudgetMs, this->log));
    const std::string text = errors.text();
    const std::string counted = " (" + std::to_string(kEach - 1) + " more like it suppressed)\n";
    for (const Kind& kind : kinds) EXPECT_EQ(CountOf(text, kind.line), 2u) << kind.line << text;
    EXPECT_EQ(CountOf(text, counted), std::size(kinds)) << text;
}

TYPED_TEST(UntrustedPeerTest, PunchthroughInstructionsAreObeyedOnlyFromTheFacilitator) {
    auto facilitatorPeer = this->Peer(8);
    FakeNatFacilitator facilitator(*facilitatorPeer);
    const auto serve = [&] { facilitator.Process(); };
    auto victim = this->Peer(4);
    PunchthroughClient punch;
    victim->AttachPlugin(punch);
    this->Join(*victim, *facilitatorPeer, serve);
    // A player connected in, and a server the victim connected out to that is no facilitator.
    auto player = this->Peer(0);
    this->Join(*player, *victim);
    auto server = this->Peer(4);
    this->Join(*victim, *server);

    struct Case {
        const char* name;
        NetPeer* sender;
        bool initiator;
        bool obeyed;
    };
    const Case cases[] = {
        {"a player, as initiator", player.get(), true, false},
        {"a player, as target", player.get(), false, false},
        {"a server not asked, as initiator", server.get(), true, false},
        {"the facilitator, as target", facilitatorPeer.get(), false, true},
    };
    TestSupport::CapturedOutput errors(2);
    for (const Case& c : cases) {
        // The instruction names the sender itself: obeyed, the victim pings it and its pong gives 74.
        BitStream instruction;
        PunchthroughClient::WriteInstruction({c.sender->GetMyGUID(), MakeAddress("127.0.0.1", PortOf(*c.sender)),
                                              c.initiator},
                                             instruction);
        ASSERT_TRUE(c.sender->Send(instruction, HighPriority, ReliableOrdered, 0,
                                   MakeAddress("127.0.0.1", PortOf(*victim)), false));
        BitStream marker;
        marker.WriteU8(200);
        ASSERT_TRUE(c.sender->Send(marker, HighPriority, ReliableOrdered, 0, MakeAddress("127.0.0.1", PortOf(*victim)),
                                   false));
        this->log.clear();
        ASSERT_TRUE(this->WaitServing(*victim, 200, serve)) << c.name;
        const bool obeyed = this->WaitServing(*victim, NatPunchthroughSucceeded, [&] {
            serve();
            while (Packet* packet = c.sender->Receive()) c.sender->DeallocatePacket(packet);
        }, c.obeyed ? kPeerBudgetMs : 1000);
        EXPECT_EQ(obeyed, c.obeyed) << c.name;
    }
    const std::string text = errors.text();
    for (const NetPeer* sender : {player.get(), server.get()}) {
        EXPECT_EQ(CountOf(text, "netkit: ignored a punch-through instruction from " + this->AddressText(*sender) +
                                    ": not the facilitator\n"),
                  1u)
            << text;
    }
    EXPECT_EQ(CountOf(text, "ignored a punch-through instruction from " + this->AddressText(*facilitatorPeer)), 0u);
}

TYPED_TEST(UntrustedPeerTest, APeerWithoutAPunchthroughClientDropsInstructions) {
    auto server = this->Peer(4);
    auto client = this->Peer(0);
    this->Join(*client, *server);
    TestSupport::CapturedOutput errors(2);
    BitStream instruction;
    PunchthroughClient::WriteInstruction({client->GetMyGUID(), MakeAddress("127.0.0.1", PortOf(*client)), true},
                                         instruction);
    const std::vector<uint8_t> bytes(instruction.GetData(), instruction.GetData() + instruction.GetNumberOfBytesUsed());
    this->Send(*client, *server, bytes);
    this->Send(*client, *server, {200});
    this->log.clear();
    ASSERT_TRUE(WaitFor(this->kit, *server, 200, kPeerBudgetMs, this->log));
    EXPECT_EQ(this->log.size(), 1u) << "the instruction reached the application";
    EXPECT_EQ(CountOf(errors.text(), "netkit: ignored a punch-through instruction from " + this->AddressText(*client) +
                                         ": not the facilitator\n"),
              1u)
        << errors.text();
}

TYPED_TEST(UntrustedPeerTest, AWrongPasswordIsLoggedOnTheServerOncePerHost) {
    auto server = this->Peer(4);
    server->SetIncomingPassword("tide", 4);
    TestSupport::CapturedOutput errors(2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto guesser = this->Peer(0);
        ASSERT_TRUE(guesser->Connect("127.0.0.1", PortOf(*server), "ebb", 3));
        ASSERT_TRUE(WaitFor(this->kit, *guesser, InvalidPassword, kPeerBudgetMs, this->log));
        if (attempt == 0) {
            EXPECT_EQ(CountOf(errors.text(), "netkit: refused the connection from " + this->AddressText(*guesser) +
                                                 ": wrong password\n"),
                      1u)
                << errors.text();
        }
    }
    EXPECT_EQ(CountOf(errors.text(), ": wrong password\n"), 1u) << errors.text();
}

// Links that complete the hello and say nothing hold no place of a peer that will speak: a hello
// past the host's limit closes its oldest such link at once, before the application has read
// of any of them. Without the limit the quiet links fill the places.
TYPED_TEST(UntrustedPeerTest, QuietLinksOfOneHostPastTheLimitGiveWayToANewOne) {
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited ? "limited" : "unlimited");
        auto server = this->Peer(3);
        if (limited) server->SetMaximumIdleLinksPerHost(2);
        TestSupport::CapturedOutput errors(2);
        auto speaker = this->Peer(0);
        ASSERT_EQ(ConnectionRequestAccepted, this->Answer(*speaker, *server));
        this->Send(*speaker, *server, {200});
        ASSERT_TRUE(WaitFor(this->kit, *server, 200, kPeerBudgetMs, this->log));
        std::vector<std::unique_ptr<NetPeer>> quiet;
        for (int i = 0; i < 4; ++i) {
            quiet.push_back(this->Peer(0));
            const uint8_t answer = this->Answer(*quiet.back(), *server);
            EXPECT_EQ(limited || i < 2 ? ConnectionRequestAccepted : NoFreeIncomingConnections, answer) << i;
        }
        auto player = this->Peer(0);
        const uint8_t answer = this->Answer(*player, *server);
        const auto on = [&](const NetPeer& peer) {
            return server->IsConnected(MakeAddress("127.0.0.1", PortOf(peer)));
        };
        EXPECT_TRUE(on(*speaker));
        if (!limited) {
            EXPECT_EQ(NoFreeIncomingConnections, answer);
            continue;
        }
        EXPECT_EQ(ConnectionRequestAccepted, answer);
        EXPECT_TRUE(on(*player));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(i == 3, on(*quiet[i])) << i;
        EXPECT_EQ(CountOf(errors.text(), ": its host holds too many links that sent nothing\n"), 1u)
            << errors.text();
    }
}

// One rule for hellos on a server that joins players by a message: links that sent it hold the
// players' places and the rest share a few more; a hello that finds every place taken closes
// the oldest link that has not joined, quiet or speaking; a server full of players refuses the
// hello itself, and a join it cannot take is refused as a full server, not as a disconnection.
TYPED_TEST(UntrustedPeerTest, TheJoinRuleRefusesAFullServerAndUnjoinedLinksGiveWayOldestFirst) {
    auto server = this->JoiningServer();
    ASSERT_TRUE(server->IsActive());
    TestSupport::CapturedOutput errors(2);
    const auto on = [&](const NetPeer& peer) { return server->IsConnected(MakeAddress("127.0.0.1", PortOf(peer))); };
    // Four links that never join take the four places: two quiet, two speaking.
    std::vector<std::unique_ptr<NetPeer>> strangers;
    for (int i = 0; i < 4; ++i) {
        strangers.push_back(this->Peer(0));
        ASSERT_EQ(ConnectionRequestAccepted, this->Answer(*strangers.back(), *server)) << i;
        this->Send(*strangers.back(), *server, {static_cast<uint8_t>(200 + i)});
        ASSERT_TRUE(WaitFor(this->kit, *server, static_cast<uint8_t>(200 + i), kPeerBudgetMs, this->log));
    }
    auto first = this->Peer(0);
    ASSERT_EQ(ConnectionRequestAccepted, this->Answer(*first, *server));
    EXPECT_FALSE(on(*strangers[0]));
    // It never joined: it hears there was no place for it, not that a server it never joined left.
    EXPECT_TRUE(WaitFor(this->kit, *strangers[0], NoFreeIncomingConnections, kPeerBudgetMs, this->log));
    this->Send(*first, *server, {kJoin, 0, 0, 0, 1});
    ASSERT_TRUE(WaitFor(this->kit, *server, kJoin, kPeerBudgetMs, this->log));
    auto second = this->Peer(0);
    ASSERT_EQ(ConnectionRequestAccepted, this->Answer(*second, *server));
    EXPECT_FALSE(on(*strangers[1]));
    // A join after a timestamp block is a join too.
    this->Send(*second, *server, {Timestamp, 0, 0, 0, 0, 0, 0, 0, 1, kJoin, 0, 0, 0, 1});
    ASSERT_TRUE(WaitFor(this->kit, *server, Timestamp, kPeerBudgetMs, this->log));

    auto third = this->Peer(0);
    EXPECT_EQ(NoFreeIncomingConnections, this->Answer(*third, *server));
    EXPECT_TRUE(on(*first));
    EXPECT_TRUE(on(*second));
    EXPECT_TRUE(on(*strangers[2]));
    EXPECT_TRUE(on(*strangers[3]));
    EXPECT_EQ(CountOf(errors.text(), ": a new link needed its place and it had not joined\n"), 1u) << errors.text();

    server->RefuseConnection(MakeAddress("127.0.0.1", PortOf(*second)));
    EXPECT_TRUE(WaitFor(this->kit, *second, NoFreeIncomingConnections, kPeerBudgetMs, this->log));
    EXPECT_FALSE(this->Heard(DisconnectionNotification));
}

// A link the kit closed has its loss queued; when the application closes it too, it has done
// with it and must not hear of it again (it would take it for someone else's departure).
TYPED_TEST(UntrustedPeerTest, ClosingALinkTheKitClosedDropsItsQueuedLoss) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed again" : "left alone");
        auto server = this->kit.NewPeer();
        ASSERT_TRUE(server->Startup(1 + 1 + 1, 1, 0));
        server->SetMaximumIncomingConnections(1);
        server->SetJoinAdmission(131, 1);
        // Two links that never join fill the player's place and the one beside it.
        auto stranger = this->Peer(0);
        ASSERT_EQ(ConnectionRequestAccepted, this->Answer(*stranger, *server));
        auto other = this->Peer(0);
        ASSERT_EQ(ConnectionRequestAccepted, this->Answer(*other, *server));
        auto player = this->Peer(0);
        ASSERT_EQ(ConnectionRequestAccepted, this->Answer(*player, *server));
        const SystemAddress gone = MakeAddress("127.0.0.1", PortOf(*stranger));
        ASSERT_FALSE(server->IsConnected(gone));
        if (close) server->CloseConnection(gone, true);
        this->Send(*player, *server, {200});
        this->log.clear();
        ASSERT_TRUE(WaitFor(this->kit, *server, 200, kPeerBudgetMs, this->log));
        bool lossHeard = false;
        for (const Received& entry : this->log) lossHeard = lossHeard || (entry.id == ConnectionLost && entry.sender == gone);
        EXPECT_EQ(!close, lossHeard);
    }
}

// Every link closed before it joined tells its player why: no place, or a join that never came.
TYPED_TEST(UntrustedPeerTest, ALinkRefusedBeforeItJoinedHearsWhy) {
    for (const uint8_t notice : {static_cast<uint8_t>(NoFreeIncomingConnections),
                                 static_cast<uint8_t>(ConnectionAttemptFailed)}) {
        SCOPED_TRACE(static_cast<int>(notice));
        auto server = this->Peer(2);
        server->SetJoinAdmission(131, 2);
        auto player = this->Peer(0);
        ASSERT_EQ(ConnectionRequestAccepted, this->Answer(*player, *server));
        ASSERT_TRUE(WaitFor(this->kit, *server, NewIncomingConnection, kPeerBudgetMs, this->log));
        server->RefuseConnection(MakeAddress("127.0.0.1", PortOf(*player)), notice);
        this->log.clear();
        EXPECT_TRUE(WaitFor(this->kit, *player, notice, kPeerBudgetMs, this->log));
        EXPECT_FALSE(this->Heard(DisconnectionNotification));
        EXPECT_FALSE(this->Heard(ConnectionLost));
    }
}

// A player that had not yet read its accept when its link was refused hears only the refusal:
// read first, the accept would have it send its join into a link that is gone.
TYPED_TEST(UntrustedPeerTest, AnUnreadAcceptGoesWithALinkRefusedBeforeItJoined) {
    auto server = this->JoiningServer();
    auto player = this->Peer(0);
    // The player's kit has taken the accept, and then the refusal, before the player reads.
    ASSERT_NO_FATAL_FAILURE(this->LinkThenEnd(*server, *player, [&](const SystemAddress& linked) {
        server->RefuseConnection(linked, NoFreeIncomingConnections);
    }));
    this->log.clear();
    EXPECT_TRUE(WaitFor(this->kit, *player, NoFreeIncomingConnections, kPeerBudgetMs, this->log));
    EXPECT_FALSE(this->Heard(ConnectionRequestAccepted));
}

// A refused reconnect takes back only what its own link queued: the earlier link to that
// address, closed while unread, still reads whole, its accept before its close.
TYPED_TEST(UntrustedPeerTest, ARefusedReconnectLeavesTheEarlierLinksNoticesWhole) {
    auto server = this->JoiningServer();
    auto player = this->Peer(0);
    ASSERT_NO_FATAL_FAILURE(this->LinkThenEnd(
        *server, *player, [&](const SystemAddress& linked) { server->CloseConnection(linked, true); }));
    ASSERT_NO_FATAL_FAILURE(this->LinkThenEnd(*server, *player, [&](const SystemAddress& linked) {
        server->RefuseConnection(linked, NoFreeIncomingConnections);
    }));

    this->log.clear();
    ASSERT_TRUE(WaitFor(this->kit, *player, NoFreeIncomingConnections, kPeerBudgetMs, this->log));
    std::vector<uint8_t> ids;
    for (const Received& entry : this->log) ids.push_back(entry.id);
    const std::vector<uint8_t> expected = {ConnectionRequestAccepted, DisconnectionNotification,
                                           NoFreeIncomingConnections};
    EXPECT_EQ(ids, expected);
}

// A server that sends frames after its accept and then refuses the link before it joined:
// the player never heard it accept, so it reads none of them. (The ENet case is in the ENet
// link tests, where a bare host can see its frames delivered before it refuses.)
TEST(UntrustedMemoryPeerTest, ARefusedLinksFramesGoWithItsAccept) {
    MemoryKit kit;
    std::vector<Received> log;
    auto server = kit.NewPeer();
    ASSERT_TRUE(server->Startup(3, 1, 0));
    server->SetMaximumIncomingConnections(2);
    server->SetJoinAdmission(131, 2);
    auto player = kit.NewPeer();
    ASSERT_TRUE(player->Startup(1, 1, 0));
    const SystemAddress serverAddress = MakeAddress("127.0.0.1", PortOf(*server));
    const SystemAddress playerAddress = MakeAddress("127.0.0.1", PortOf(*player));
    ASSERT_TRUE(player->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    ASSERT_TRUE(WaitFor(kit, *server, NewIncomingConnection, kPeerBudgetMs, log));
    for (unsigned waited = 0; waited < kPeerBudgetMs && !player->IsConnected(serverAddress); waited += 5) {
        kit.Advance(5);
    }
    ASSERT_TRUE(player->IsConnected(serverAddress));
    for (const uint8_t id : {200, 201}) {
        ASSERT_TRUE(server->Send(&id, 1, HighPriority, ReliableOrdered, 0, playerAddress, false));
    }
    server->RefuseConnection(playerAddress, NoFreeIncomingConnections);
    for (unsigned waited = 0; waited < kPeerBudgetMs && player->IsConnected(serverAddress); waited += 5) {
        kit.Advance(5);
    }
    ASSERT_FALSE(player->IsConnected(serverAddress));
    log.clear();
    ASSERT_TRUE(WaitFor(kit, *player, NoFreeIncomingConnections, kPeerBudgetMs, log));
    ASSERT_EQ(log.size(), 1u) << "first read: " << static_cast<int>(log.front().id);
}

// Several players behind one address (one machine, or one NAT) joining at once all come in
// while the server has room: the per-host cap weighs only when a place is needed.
TYPED_TEST(UntrustedPeerTest, PlayersBehindOneAddressAllJoinAServerWithRoom) {
    auto server = this->kit.NewPeer();
    ASSERT_TRUE(server->Startup(8 + 2 + 8, 1, 0));
    server->SetMaximumIdleLinksPerHost(2);
    server->SetJoinAdmission(kJoin, 8);
    server->SetMaximumIncomingConnections(8);
    TestSupport::CapturedOutput errors(2);
    std::vector<std::unique_ptr<NetPeer>> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(this->Peer(0));
        ASSERT_TRUE(players.back()->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    }
    for (auto& player : players) {
        EXPECT_TRUE(WaitFor(this->kit, *player, ConnectionRequestAccepted, kPeerBudgetMs, this->log));
    }
    for (auto& player : players) {
        this->Send(*player, *server, {kJoin, 0, 0, 0, 1});
    }
    size_t joins = 0;
    for (unsigned waited = 0; waited < kPeerBudgetMs && joins < 3; waited += 5) {
        const size_t seen = this->log.size();
        WaitFor(this->kit, *server, kJoin, 5, this->log);
        for (size_t i = seen; i < this->log.size(); ++i) joins += this->log[i].id == kJoin ? 1 : 0;
    }
    EXPECT_EQ(3u, joins);
    for (auto& player : players) EXPECT_TRUE(server->IsConnected(MakeAddress("127.0.0.1", PortOf(*player))));
    EXPECT_FALSE(this->Heard(NoFreeIncomingConnections));
    EXPECT_EQ(std::string::npos, errors.text().find("closed the link")) << errors.text();
}

// Joins the application has not read (its queue paused for a level load) are not players yet:
// one count of players, the application's, decides whether the server is full.
TYPED_TEST(UntrustedPeerTest, UnreadJoinsDoNotFillTheServer) {
    auto server = this->kit.NewPeer();
    ASSERT_TRUE(server->Startup(1 + 2 + 2, 1, 0));
    server->SetJoinAdmission(kJoin, 2);
    server->SetMaximumIncomingConnections(1);
    auto first = this->Peer(0);
    ASSERT_EQ(ConnectionRequestAccepted, this->Answer(*first, *server));
    this->Send(*first, *server, {kJoin, 0, 0, 0, 1});
    // The join is on its way and queued; nothing reads it.
    this->kit.Advance(50);
    auto second = this->Peer(0);
    EXPECT_EQ(ConnectionRequestAccepted, this->Answer(*second, *server));
    // Once read, the join is a player's: the next hello finds the server full.
    ASSERT_TRUE(WaitFor(this->kit, *server, kJoin, kPeerBudgetMs, this->log));
    auto third = this->Peer(0);
    EXPECT_EQ(NoFreeIncomingConnections, this->Answer(*third, *server));
}

}  // namespace
