#include "Runtime/Network/ConnectionTester.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Tests/FakeNetworkSockets.h"
#include "TestSupport/FakeNatTypeServer.h"

#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using NetKit::MemoryNetwork;
using NetKit::NetPeer;

// Holds the two peers the tester deals with: the service on port 10737, which it asks, and the
// game peer on port 25000, which the service probes. The network is declared first, so it is
// destroyed after the peers created from it. A tester made by MakeTester lives in the test body
// and so goes before all of these members.
class ConnectionTesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        service = network.CreatePeer("127.0.0.1");
        ASSERT_TRUE(service->Startup(8, 1, 10737));
        service->SetMaximumIncomingConnections(8);
        gamePeer = network.CreatePeer("127.0.0.1");
        ASSERT_TRUE(gamePeer->Startup(8, 1, 25000));
        gamePeer->SetMaximumIncomingConnections(8);
        // Has to equal the port gamePeer was started on: it is the port the service is asked to
        // probe, and LastProbedPort is checked against it.
        context.gamePeerPort = 25000;
        fakeServer = std::make_unique<FakeNatTypeServer>(*service, 0);
    }

    // The defaults point at the running service. Another port, such as 10999, gives a tester whose
    // connection attempts reach nobody. Interfaces are added to sockets before the test calls
    // Start, which picks the kind of test by them.
    std::unique_ptr<ConnectionTester> MakeTester(const char* testerAddress = "127.0.0.1", uint16_t port = 10737) {
        return std::make_unique<ConnectionTester>(network.CreatePeer("127.0.0.1"),
                                                  NetKit::MakeAddress(testerAddress, port), sockets);
    }

    // Frames of 10 ms: the service answers, the game peer sees its packets, the tester steps.
    int RunUntilSettled(ConnectionTester& tester, int frames = 300) {
        // Updating before the first step lets a status that is already settled return without
        // moving the clock. If the frames run out, the result is still kTesterUndetermined; the
        // default 300 frames are 3 seconds.
        int status = tester.Update(context);
        for (int i = 0; i < frames && status == kTesterUndetermined; ++i) {
            network.Step(10);
            fakeServer->Process();
            // Does the part a NetworkManager has in the real flow: an incoming connection on the
            // game peer counts as proof of reachability only if it comes from the tester's own
            // address. The packet has to be read before it is given back.
            while (NetKit::Packet* packet = gamePeer->Receive()) {
                if (packet->data[0] == NetKit::NewIncomingConnection &&
                    packet->systemAddress == tester.GetAddress()) {
                    tester.ReportIncomingConnection();
                }
                gamePeer->DeallocatePacket(packet);
            }
            // Updating after the game peer's packets are drained lets a connection reported in
            // this frame settle the status in the same frame.
            status = tester.Update(context);
        }
        return status;
    }

    MemoryNetwork network{3};
    std::unique_ptr<NetPeer> service;
    std::unique_ptr<NetPeer> gamePeer;
    std::unique_ptr<FakeNatTypeServer> fakeServer;
    FakeNetworkSockets sockets;
    ConnectionTesterContext context;
};

TEST(ConnectionTesterStatus, NATTypesMapToTheirStatus) {
    const struct {
        uint8_t natType;
        // Types 0 to 4 each have a status of their own; 5, the first value past them, and 255, the
        // largest a byte holds, both become the error -2.
        int status;
    } cases[] = {{0, 2}, {1, 7}, {2, 8}, {3, 5}, {4, 6}, {5, -2}, {255, -2}};
    for (const auto& c : cases) {
        EXPECT_EQ(ConnectionTester::StatusFromNATType(c.natType), c.status) << int(c.natType);
    }
}

TEST(ConnectionTesterNAT, TypeFromTheTesterBecomesTheStatusAndEndsTheTest) {
    for (uint8_t natType : {0, 1, 2, 3, 4, 9}) {
        // Each type gets a new network, service and tester, so neither a finished result nor a
        // retry delay carries over from the round before.
        MemoryNetwork network(5);
        auto service = network.CreatePeer("127.0.0.1");
        ASSERT_TRUE(service->Startup(8, 1, 10737));
        service->SetMaximumIncomingConnections(8);
        FakeNatTypeServer fake(*service, natType);
        FakeNetworkSockets sockets;
        sockets.AddInterface("eth0", "192.168.1.20");
        ConnectionTester tester(network.CreatePeer("127.0.0.1"), service->GetInternalID(), sockets);
        ConnectionTesterContext context;
        ASSERT_EQ(tester.Start(false, context), -1);
        EXPECT_EQ(tester.GetPhase(), ConnectionTester::kNATTypeTest);
        int status = -1;
        for (int i = 0; i < 300 && status == -1; ++i) {
            network.Step(10);
            fake.Process();
            status = tester.Update(context);
        }
        EXPECT_EQ(status, ConnectionTester::StatusFromNATType(natType)) << int(natType);
        EXPECT_EQ(tester.GetPhase(), ConnectionTester::kIdle);
        EXPECT_FALSE(tester.GetPeer().IsActive()) << "the tester's peer stays up between tests";
    }
}

// With a public address the only open question is whether a server's port can be reached. Without
// a server there is nothing to probe, so Start answers 4 with no packet sent, and the next Update
// keeps that answer.
TEST_F(ConnectionTesterTest, PublicAddressTestOnAClientIsImpossibleAtOnce) {
    sockets.AddInterface("eth0", "203.0.113.5");
    auto tester = MakeTester();
    const uint64_t before = network.TransmissionCount();
    EXPECT_EQ(tester->Start(false, context), 4);
    EXPECT_EQ(network.TransmissionCount(), before);
    EXPECT_EQ(tester->Update(context), 4);
}

TEST_F(ConnectionTesterTest, ForcedNATTestRunsEvenWithAPublicAddress) {
    sockets.AddInterface("eth0", "203.0.113.5");
    auto tester = MakeTester();
    EXPECT_EQ(tester->Start(true, context), -1);
    EXPECT_EQ(tester->GetPhase(), ConnectionTester::kNATTypeTest);
    // The fixture's service reports NAT type 0, which StatusFromNATType turns into 2. The public
    // address test also ends in 2 on success, so the phase check above is what tells the two
    // apart.
    EXPECT_EQ(RunUntilSettled(*tester), 2);
}

TEST_F(ConnectionTesterTest, ServerReachedByTheTesterIsConnectable) {
    sockets.AddInterface("eth0", "203.0.113.5");
    context.isServer = true;
    auto tester = MakeTester();
    ASSERT_EQ(tester->Start(false, context), -1);
    EXPECT_EQ(tester->GetPhase(), ConnectionTester::kPublicAddressTest);
    // The 2 comes about in a circle: the tester asks the service, the service connects to port
    // 25000, the game peer sees that connection, and RunUntilSettled reports it back to the
    // tester.
    EXPECT_EQ(RunUntilSettled(*tester), 2);
    EXPECT_EQ(fakeServer->LastProbedPort(), 25000u);
}

TEST_F(ConnectionTesterTest, BlockedPortIsReported) {
    sockets.AddInterface("eth0", "203.0.113.5");
    context.isServer = true;
    // The service still answers but finds the port closed. That gives the finding 3, not the -2 of
    // a service that cannot be reached.
    fakeServer->SetPortReachable(false);
    auto tester = MakeTester();
    ASSERT_EQ(tester->Start(false, context), -1);
    EXPECT_EQ(RunUntilSettled(*tester), 3);
}

TEST_F(ConnectionTesterTest, TimeoutFailsOneFrameThenReadsUndetermined) {
    auto tester = MakeTester();
    // With no interface listed, Start falls to the NAT type test and waits for the service.
    ASSERT_EQ(tester->Start(false, context), -1);
    // The tester never answers the detection request.
    network.Step(61 * 1000);
    // The error is visible in a single Update, so a caller that polls has to catch it in that
    // frame.
    EXPECT_EQ(tester->Update(context), -2);
    EXPECT_EQ(tester->Update(context), -1);
    EXPECT_EQ(tester->GetStatus(), -1);
}

TEST_F(ConnectionTesterTest, FailedTestBlocksNewTestsForSixtySeconds) {
    auto tester = MakeTester("127.0.0.1", 10999);
    ASSERT_EQ(tester->Start(false, context), -1);
    // 1000 frames are 10 seconds, enough for the connection attempt to give up yet well inside the
    // minute during which new tests are refused.
    ASSERT_EQ(RunUntilSettled(*tester, 1000), -2) << "nobody answers on that port";
    const uint64_t before = network.TransmissionCount();
    // A refused Start repeats the error and sends nothing, so calling it in a loop cannot flood
    // the network.
    EXPECT_EQ(tester->Start(false, context), -2);
    EXPECT_EQ(network.TransmissionCount(), before);
    network.Step(61 * 1000);
    EXPECT_EQ(tester->Start(false, context), -1) << "a new test starts after the minute";
    EXPECT_EQ(tester->GetPhase(), ConnectionTester::kNATTypeTest);
}

TEST_F(ConnectionTesterTest, NewAddressEndsTheRunningTest) {
    auto tester = MakeTester();
    ASSERT_EQ(tester->Start(false, context), -1);
    // An answer from the old address would say nothing about the new one, so the running test is
    // dropped. The status then reads undetermined, not failed.
    tester->SetAddress(NetKit::MakeAddress("127.0.0.1", 10800));
    EXPECT_EQ(tester->GetPhase(), ConnectionTester::kIdle);
    EXPECT_EQ(tester->Update(context), -1);
}

}  // namespace

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Network/NetworkManager.h"

namespace {

// The manager's side: its status follows the tester each frame, and the public-address test
// ends through the game peer's own incoming connection from the tester.
class NetworkManagerConnectionTest : public ::testing::Test {
protected:
    NetworkManagerConnectionTest() {
        StartSceneModel();
        manager = std::make_unique<ScopedGlobalManager<NetworkManager>>(kNetworkManager);
        Manager().SetPeer(network.CreatePeer("127.0.0.1"));
        service = network.CreatePeer("127.0.0.1");
        // ASSERT macros return from the function and cannot be used in a constructor, hence
        // EXPECT.
        EXPECT_TRUE(service->Startup(8, 1, 10737));
        service->SetMaximumIncomingConnections(8);
        // Type 1 maps to status 7, while a public address test that succeeds gives 2, so the
        // result shows which of the two tests ran.
        fake = std::make_unique<FakeNatTypeServer>(*service, 1);
        sockets.AddInterface("eth0", "203.0.113.5");
        Manager().SetConnectionTesterAddress(service->GetInternalID());
        Manager().CreateConnectionTester(network.CreatePeer("127.0.0.1"), sockets);
    }

    // The first star opens the unique_ptr, the second the ScopedGlobalManager.
    NetworkManager& Manager() { return **manager; }

    // Runs all the frames asked for, without stopping at a result. No game peer is drained here,
    // because NetworkUpdate reads the manager's own peer and passes the tester's connection on.
    // 200 frames are 2 seconds.
    int Frames(int count) {
        for (int i = 0; i < count; ++i) {
            network.Step(10);
            fake->Process();
            Manager().NetworkUpdate();
        }
        return Manager().GetConnectionTesterStatus();
    }

    MemoryNetwork network{9};
    std::unique_ptr<ScopedGlobalManager<NetworkManager>> manager;
    std::unique_ptr<NetPeer> service;
    std::unique_ptr<FakeNatTypeServer> fake;
    FakeNetworkSockets sockets;
};

TEST_F(NetworkManagerConnectionTest, ServerIsReachedThroughItsOwnPeerAndKeepsTheResult) {
    ASSERT_EQ(Manager().InitializeServer(4, 0, false), 0);
    // The service's probe comes in as an ordinary connection, so the server's peer needs a free
    // incoming slot for it.
    Manager().GetPeer().SetMaximumIncomingConnections(8);
    EXPECT_EQ(Manager().TestConnection(false, false), -1);
    EXPECT_EQ(Frames(200), 2);
    EXPECT_EQ(fake->LastProbedPort(), static_cast<uint32_t>(Manager().GetLocalPort()));

    const uint64_t before = network.TransmissionCount();
    for (int i = 0; i < 5; ++i) {
        // A finished result is handed out again without a new test, so a game may call this each
        // frame.
        EXPECT_EQ(Manager().TestConnection(false, false), 2);
    }
    EXPECT_EQ(network.TransmissionCount(), before);
    // The second argument discards the kept result, the first asks for the NAT type test despite
    // the public address. Type 1 from the fake then reads as 7.
    EXPECT_EQ(Manager().TestConnection(true, true), -1) << "a forced new test starts";
    EXPECT_EQ(Frames(200), 7);
}

TEST_F(NetworkManagerConnectionTest, TimeoutShowsAsErrorForOneFrame) {
    EXPECT_EQ(Manager().TestConnection(true, false), -1);
    // Nobody serves the tester's requests.
    network.Step(61 * 1000);
    // The manager's status changes only in NetworkUpdate: the first call picks up the -2, the
    // second already replaces it with -1.
    Manager().NetworkUpdate();
    EXPECT_EQ(Manager().GetConnectionTesterStatus(), -2);
    Manager().NetworkUpdate();
    EXPECT_EQ(Manager().GetConnectionTesterStatus(), -1);
}

TEST_F(NetworkManagerConnectionTest, UnsetTesterAddressCannotResolve) {
    Manager().SetConnectionTesterAddress(NetKit::SystemAddress());
    // With neither an address nor a host name given by the test, the error comes back at once,
    // before any frame.
    EXPECT_EQ(Manager().TestConnection(false, true), -2);
}

TEST_F(NetworkManagerConnectionTest, UnsetTesterAddressIsLookedUpFromItsHostName) {
    NetKit::SystemAddress unset;
    // The lookup supplies only the host, so the port has to be set here for the result to equal
    // the service's address.
    unset.port = 10737;
    Manager().SetConnectionTesterAddress(unset);
    Manager().SetConnectionTesterHostName("127.0.0.1");
    ASSERT_EQ(Manager().InitializeServer(4, 0, false), 0);
    Manager().GetPeer().SetMaximumIncomingConnections(8);
    EXPECT_EQ(Manager().TestConnection(false, true), -1);
    EXPECT_EQ(Manager().GetConnectionTesterAddress(), service->GetInternalID());
    EXPECT_EQ(Frames(200), 2) << "the tester made before the lookup runs against the looked-up address";
}

// A tester may send what the test does not know as often as it likes: logged through the
// network manager's limiter, once, not once a message.
TEST(ConnectionTesterLines, UnknownMessagesFromTheTesterAreLoggedOnce) {
    StartSceneModel();
    ScopedGlobalManager<NetworkManager> manager(kNetworkManager);
    (*manager).SetDebugLevel(kNetworkLogInformational);
    MemoryNetwork network(7);
    // No FakeNatTypeServer this time: the test reads and writes the service's peer itself, so it
    // can send bytes a proper service would not.
    auto service = network.CreatePeer("127.0.0.1");
    ASSERT_TRUE(service->Startup(8, 1, 10737));
    service->SetMaximumIncomingConnections(8);
    FakeNetworkSockets sockets;
    ConnectionTester tester(network.CreatePeer("127.0.0.1"), service->GetInternalID(), sockets);
    ConnectionTesterContext context;
    context.logLevel = kNetworkLogInformational;
    ASSERT_EQ(tester.Start(true, context), -1);
    // The service learns where to send from the tester's incoming connection; the wait is limited
    // to 100 frames, or one second.
    NetKit::SystemAddress testerPeer = NetKit::UNASSIGNED_SYSTEM_ADDRESS;
    for (int i = 0; i < 100 && testerPeer.IsUnassigned(); ++i) {
        network.Step(10);
        while (NetKit::Packet* packet = service->Receive()) {
            if (packet->data[0] == NetKit::NewIncomingConnection) testerPeer = packet->systemAddress;
            service->DeallocatePacket(packet);
        }
        tester.Update(context);
    }
    ASSERT_FALSE(testerPeer.IsUnassigned());
    constexpr int kEach = 20;
    const uint8_t unknown[] = {250};
    // Created after the connection is up, so lines logged while connecting are not recorded.
    ReportRecorder reports;
    for (int i = 0; i < kEach; ++i) {
        // Reliable delivery matters: if messages could be dropped, a single log line would not
        // prove that repeats were held back.
        ASSERT_TRUE(service->Send(unknown, sizeof(unknown), NetKit::HighPriority, NetKit::ReliableOrdered, 0,
                                  testerPeer, false));
    }
    for (int i = 0; i < 5; ++i) {
        network.Step(10);
        tester.Update(context);
    }
    EXPECT_EQ(1, std::count_if(reports.messages().begin(), reports.messages().end(), [](const std::string& line) {
                  return line.find("Received invalid message type 250 from connection tester") != std::string::npos;
              }));
}

}  // namespace
