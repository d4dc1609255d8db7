/*
 * Checks the in-memory network itself: injected packets, loss, delay, repeatable randomness and
 * the refusal of malformed handshake frames. Most tests start from a connected server and client,
 * change one property of the network, send, and then step the clock by hand. Time moves only
 * through the kit, so a wait with a budget of 0 drains what has already arrived without letting
 * anything more arrive. Packets drained from either peer go to one shared log, which the tests
 * filter by packet id.
 */
#include "External/netkit/Tests/KitHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace NetKit;
using namespace NetKitTest;

namespace {

// A server and a client that are already connected. The kit is declared first and so destroyed
// last, after the peers that its network created.
struct Pair {
    MemoryKit kit;
    std::unique_ptr<NetPeer> server;
    std::unique_ptr<NetPeer> client;
    std::vector<Received> log;

    Pair() {
        server = kit.NewPeer();
        client = kit.NewPeer();
        server->Startup(4, 1, 0);
        // Set before the client connects, so that the server has room when the request reaches it.
        server->SetMaximumIncomingConnections(4);
        client->Startup(2, 1, 0);
        client->Connect("127.0.0.1", PortOf(*server), nullptr, 0);
        WaitFor(kit, *client, ConnectionRequestAccepted, 1000, log);
        // The client's wait has already moved the shared clock, and this one drains the server's
        // side of the same handshake. Without it the notice would still be queued when a test
        // begins.
        WaitFor(kit, *server, NewIncomingConnection, 1000, log);
    }
    SystemAddress ServerAddress() const { return MakeAddress("127.0.0.1", PortOf(*server)); }
};

TEST(MemoryNetworkTest, AnInjectedPacketArrivesAsSentFromTheGivenAddress) {
    Pair pair;
    const SystemAddress sender = MakeAddress("10.1.2.3", 4000);
    const uint8_t notice[] = {NatPunchthroughFailed, 1};
    pair.kit.Network().InjectPacket(static_cast<MemoryPeer&>(*pair.client), notice, sizeof(notice), sender);
    Received received;
    // The budget of 0 shows that an injected packet can be received at once, with no clock step.
    // Its sender is an address to which the client has no connection.
    ASSERT_TRUE(WaitFor(pair.kit, *pair.client, NatPunchthroughFailed, 0, pair.log, &received));
    EXPECT_EQ(received.sender, sender);
    EXPECT_EQ(received.bytes, std::vector<uint8_t>(notice, notice + 2));
}

TEST(MemoryNetworkTest, ReliablePacketsAllArriveUnderHeavyLoss) {
    Pair pair;
    pair.kit.Network().SetLoss(60);
    for (uint8_t i = 0; i < 50; ++i) {
        const uint8_t packet[] = {210, i};
        ASSERT_TRUE(pair.client->Send(packet, 2, HighPriority, Reliable, 0, pair.ServerAddress(), false));
    }
    // Lost packets need further tries, and those happen only as the clock moves. One long step has
    // to cover them for all 50 packets.
    pair.kit.Advance(3000);
    // The packets sent here have id 210, so waiting for id 0 does not stop at them: it empties the
    // queue into the log and returns false.
    WaitFor(pair.kit, *pair.server, 0, 0, pair.log);
    // Reliable without ordering promises arrival but not sequence, so the test marks each number
    // as seen instead of comparing lists.
    std::vector<bool> seen(50, false);
    for (const Received& entry : pair.log) {
        if (entry.id == 210) {
            seen[entry.bytes[1]] = true;
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 50);
}

TEST(MemoryNetworkTest, DelayHoldsPacketsUntilTheClockReachesThem) {
    Pair pair;
    pair.kit.Network().SetDelay(200);
    const uint8_t packet[] = {211};
    ASSERT_TRUE(pair.client->Send(packet, 1, HighPriority, ReliableOrdered, 0, pair.ServerAddress(), false));
    pair.kit.Advance(199);
    // A budget above 0 would step the clock by 5 ms and carry it past the 200 ms mark, so both
    // waits use 0.
    EXPECT_FALSE(WaitFor(pair.kit, *pair.server, 211, 0, pair.log));
    pair.kit.Advance(1);
    EXPECT_TRUE(WaitFor(pair.kit, *pair.server, 211, 0, pair.log));
    // The ping is a round trip: 200 ms out and 200 ms back.
    EXPECT_EQ(pair.client->GetAveragePing(pair.ServerAddress()), 400);
}

TEST(MemoryNetworkTest, TheSameSeedLosesTheSamePackets) {
    // Every run builds a fresh kit, whose network starts from the same fixed seed, and makes the
    // same calls in the same order. An extra random draw in just one run would shift the losses
    // that follow.
    auto run = [] {
        Pair pair;
        pair.kit.Network().SetLoss(50);
        for (uint8_t i = 0; i < 40; ++i) {
            const uint8_t packet[] = {212, i};
            // An unreliable mode is needed here, as resending would hide which packets were lost.
            pair.client->Send(packet, 2, HighPriority, UnreliableSequenced, 0, pair.ServerAddress(), false);
        }
        pair.kit.Advance(100);
        WaitFor(pair.kit, *pair.server, 0, 0, pair.log);
        std::vector<uint8_t> arrived;
        for (const Received& entry : pair.log) {
            if (entry.id == 212) {
                arrived.push_back(entry.bytes[1]);
            }
        }
        return arrived;
    };
    const std::vector<uint8_t> first = run();
    EXPECT_EQ(first, run());
    // Equal results would prove nothing if all or none of the packets arrived, so the list must
    // hold between 1 and 39 numbers.
    EXPECT_GT(first.size(), 0u);
    EXPECT_LT(first.size(), 40u);
}

TEST(MemoryNetworkTest, MalformedHandshakeFramesAreDroppedAndCounted) {
    MemoryKit kit;
    auto server = kit.NewPeer();
    server->Startup(2, 1, 0);
    server->SetMaximumIncomingConnections(2);
    auto& memory = static_cast<MemoryPeer&>(*server);
    const std::vector<std::vector<uint8_t>> frames = {
        {},                                    // empty
        {FrameHello, kHelloVersion, 1, 2, 3},  // truncated
        {FrameHello, 9},                       // unknown version
        {FrameAccept, 0},                      // truncated accept
        {FrameRefuse},                         // refusal without its reason
        {99, 1, 2},                            // no such frame
    };
    for (const auto& bytes : frames) {
        MemoryDatagram datagram;
        datagram.kind = MemoryDatagram::Control;
        datagram.from = MakeAddress("10.9.9.9", 1);
        datagram.to = server->GetInternalID();
        datagram.bytes = bytes;
        // Hands the frame straight to the peer, past the network, so neither delay nor loss plays
        // a part and the count can be read at once.
        memory.Deliver(datagram);
    }
    // Each of the six frames has to be counted exactly once, the empty one included.
    EXPECT_EQ(server->GetDroppedFrameCount(), frames.size());
    std::vector<Received> log;
    EXPECT_FALSE(WaitFor(kit, *server, NewIncomingConnection, 100, log));
}

}  // namespace
