/*
 * Runs pings through a queue whose worker thread handles one ICMP echo at a time, in part against
 * a fake socket layer that records packets and connections and can be told to fail. A test creates
 * a ping, enqueues it, polls until it is done and then reads its time, where -1 means nothing was
 * measured. The fake and its gate are declared before the queue so that they outlive the worker
 * using them. The live and refused-socket tests use real sockets and skip themselves where the
 * environment doesn't suit them.
 */
#include "Runtime/Network/Ping.h"
#include "Runtime/Network/PingQueue.h"

#include "Runtime/Network/Tests/FakeNetworkSockets.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Waits for the worker without a time limit of its own: a ping that never finishes hangs
// the test, which is the fault being caught.
void WaitUntilDone(const Ping& ping) {
    while (!ping.IsDone()) {
        Thread::Sleep(0.001);
    }
}

// Done and idle are separate states: a ping may report done while its worker is still finishing.
// Wait for idle before an Update that has to start the next ping, or before counting open sockets.
void WaitUntilIdle(const PingQueue& queue) {
    while (queue.IsWorkerRunning()) {
        Thread::Sleep(0.001);
    }
}

TEST(Ping, EchoRequestIsByteExactAtTheSocket) {
    FakeNetworkSockets sockets;
    {
        PingQueue queue(sockets);
        Ping* ping = new Ping("127.0.0.1");
        queue.Enqueue(*ping);
        WaitUntilDone(*ping);
        Ping::Destroy(ping);
    }
    ASSERT_EQ(sockets.sent.size(), 1u);
    const std::vector<uint8_t>& packet = sockets.sent[0];
    ASSERT_EQ(packet.size(), 64u);
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    // The checksum is the inverted one's-complement sum of the 16-bit words, with its own field
    // taken as zero. 0x0800 + 27 * 0x5858 + 0x5800 gives 0x9B148, the carry folds in as 0xB148 + 9
    // = 0xB151, and inverting that gives 0x4EAE, high byte first.
    EXPECT_EQ(packet[2], 0x4E);
    EXPECT_EQ(packet[3], 0xAE);
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(packet[i], 0) << i;
    }
    for (int i = 8; i <= 62; ++i) {
        EXPECT_EQ(packet[i], 'X') << i;
    }
    EXPECT_EQ(packet[63], 0);
    ASSERT_EQ(sockets.connected.size(), 1u);
    EXPECT_EQ(sockets.connected[0].sin_addr.s_addr, htonl(0x7F000001u));
}

TEST(Ping, EveryOutcomeEndsDoneWithItsTime) {
    // A null message means that the error output isn't checked, not that it must be empty. The row
    // with an unparsable address leaves connectFails false and still expects the connect error, so
    // a bad address is reported the same way as a failed connect.
    const struct {
        const char* ip;
        int openError;
        bool connectFails;
        ssize_t receiveResult;
        bool measured;
        const char* message;
    } cases[] = {
        {"127.0.0.1", 0, false, 64, true, nullptr},
        {"127.0.0.1", 0, false, -1, false, "Ping: Error receiving ICMP packet response. Possibly a timeout."},
        {"127.0.0.1", EACCES, false, 64, false, "Ping: Error creating socket"},
        {"127.0.0.1", 0, true, 64, false, "Ping: Error during connect"},
        {"not an address", 0, false, 64, false, "Ping: Error during connect"},
        {"127.0.0.1", 0, false, 0, false, nullptr},
        {"", 0, false, 64, false, nullptr},
    };
    for (const auto& c : cases) {
        FakeNetworkSockets sockets;
        sockets.openError = c.openError;
        sockets.connectFails = c.connectFails;
        sockets.receiveResult = c.receiveResult;
        // Capturing descriptor 2, stderr, starts before the queue exists, so whatever the worker
        // prints falls inside the capture.
        TestSupport::CapturedOutput errors(2);
        PingQueue queue(sockets);
        Ping* ping = new Ping(c.ip);
        queue.Enqueue(*ping);
        WaitUntilDone(*ping);
        if (c.measured) {
            EXPECT_GE(ping->GetTime(), 0) << c.ip;
        } else {
            EXPECT_EQ(ping->GetTime(), -1) << c.ip << " " << c.receiveResult;
        }
        EXPECT_EQ(ping->GetIP(), c.ip);
        if (c.message != nullptr) {
            EXPECT_NE(errors.text().find(c.message), std::string::npos) << c.message;
        }
        // The socket count is final only once the worker has stopped; being done isn't enough.
        WaitUntilIdle(queue);
        EXPECT_EQ(sockets.openSockets.load(), 0) << "socket left open";
        Ping::Destroy(ping);
        EXPECT_EQ(ping, nullptr);
    }
}

TEST(Ping, PingsOfOneFrameRunOneAfterAnother) {
    FakeNetworkSockets sockets;
    Semaphore gate;
    sockets.receiveGate = &gate;
    PingQueue queue(sockets);
    Ping* first = new Ping("127.0.0.1");
    Ping* second = new Ping("127.0.0.2");
    queue.Enqueue(*first);
    queue.Enqueue(*second);
    EXPECT_EQ(queue.GetWaitingCount(), 1u);

    // The first ping is still held at the gate, so this frame step must leave the second one
    // waiting.
    queue.Update();
    EXPECT_EQ(queue.GetWaitingCount(), 1u) << "second started beside the first";
    gate.Signal();
    WaitUntilDone(*first);
    // An Update with the worker still running would start nothing, and the count below would stay
    // at 1.
    WaitUntilIdle(queue);
    EXPECT_FALSE(second->IsDone());

    queue.Update();
    EXPECT_EQ(queue.GetWaitingCount(), 0u);
    gate.Signal();
    WaitUntilDone(*second);
    EXPECT_EQ(sockets.maxConcurrentReceives.load(), 1);
    ASSERT_EQ(sockets.connected.size(), 2u);
    EXPECT_EQ(sockets.connected[1].sin_addr.s_addr, htonl(0x7F000002u));
    Ping::Destroy(first);
    Ping::Destroy(second);
}

TEST(Ping, OutlivesItsScriptObjectUntilTheWorkerReleasesIt) {
    FakeNetworkSockets sockets;
    Semaphore gate;
    sockets.receiveGate = &gate;
    PingQueue queue(sockets);
    Ping* ping = new Ping("127.0.0.1");
    queue.Enqueue(*ping);
    // Destroy gives up the test's hold and clears its pointer while the worker may still be using
    // the ping, so from here on the test can only watch the queue.
    Ping::Destroy(ping);
    // The worker still writes its result into the ping after this.
    gate.Signal();
    WaitUntilIdle(queue);
    EXPECT_EQ(sockets.sent.size(), 1u);
}

TEST(Ping, WaitingPingsAreReleasedWithTheQueue) {
    FakeNetworkSockets sockets;
    Semaphore gate;
    sockets.receiveGate = &gate;
    Ping* waiting = new Ping("127.0.0.3");
    {
        PingQueue queue(sockets);
        Ping* running = new Ping("127.0.0.1");
        queue.Enqueue(*running);
        queue.Enqueue(*waiting);
        Ping::Destroy(running);
        // The gate opens before the queue goes out of scope, so the running ping isn't left
        // blocked in its receive during teardown.
        gate.Signal();
    }
    // The waiting ping was never started, and the test's own hold keeps it readable after the
    // queue is gone.
    EXPECT_FALSE(waiting->IsDone());
    Ping::Destroy(waiting);
}

// Needs a network namespace of its own with loopback up and ICMP sockets allowed: the
// "network_ping_live" test runs the program so; elsewhere these skip.
bool InPingNamespace() {
    return std::getenv("ORVEX_PING_NAMESPACE") != nullptr;
}

TEST(LivePing, LoopbackAnswers) {
    // The second variable splits the live tests: unset selects this one, set selects the timeout
    // test, so one process runs at most one of them.
    if (!InPingNamespace() || std::getenv("ORVEX_PING_IGNORED") != nullptr) {
        GTEST_SKIP() << "no echo replies here";
    }
    PingQueue queue;
    Ping* ping = new Ping("127.0.0.1");
    queue.Enqueue(*ping);
    WaitUntilDone(*ping);
    EXPECT_GE(ping->GetTime(), 0);
    Ping::Destroy(ping);
}

TEST(LivePing, UnansweredEchoEndsAfterTheTimeout) {
    if (!InPingNamespace() || std::getenv("ORVEX_PING_IGNORED") == nullptr) {
        GTEST_SKIP() << "echo replies are on";
    }
    PingQueue queue;
    Ping* ping = new Ping("127.0.0.1");
    queue.Enqueue(*ping);
    WaitUntilDone(*ping);
    EXPECT_EQ(ping->GetTime(), -1);
    Ping::Destroy(ping);
}

// Where the group range allows no one (as "1 0" does), the system refuses ICMP sockets.
TEST(Ping, RefusedIcmpSocketEndsDone) {
    const int probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (probe >= 0) {
        close(probe);
        GTEST_SKIP() << "ICMP sockets are allowed here";
    }
    TestSupport::CapturedOutput errors(2);
    PingQueue queue;
    Ping* ping = new Ping("127.0.0.1");
    queue.Enqueue(*ping);
    WaitUntilDone(*ping);
    EXPECT_EQ(ping->GetTime(), -1);
    EXPECT_NE(errors.text().find("Permission denied"), std::string::npos);
    Ping::Destroy(ping);
}

}  // namespace

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Network/NetworkManager.h"

namespace {

// Script pings go through the manager; its frame step starts each waiting one in turn.
TEST(Ping, ManagerFramesRunTheQueuedPingsInTurn) {
    ScopedGlobalManager<NetworkManager> manager(kNetworkManager);
    Ping* pings[3] = {new Ping("127.0.0.1"), new Ping("127.0.0.2"), new Ping("")};
    for (Ping* ping : pings) {
        manager->EnqueuePing(*ping);
    }
    // Enqueueing starts a ping only when the worker is free, so without the frame step in this
    // loop the later pings would never run. They run in order, so the last one being done implies
    // the others are.
    while (!pings[2]->IsDone()) {
        manager->NetworkUpdate();
        Thread::Sleep(0.001);
    }
    // The loop variable is a reference because Destroy clears the pointer it is given; a copy
    // would leave the array entry dangling.
    for (Ping*& ping : pings) {
        EXPECT_TRUE(ping->IsDone());
        Ping::Destroy(ping);
    }
    EXPECT_EQ(manager->GetPingQueue().GetWaitingCount(), 0u);
}

}  // namespace
