#include "External/netkit/Tests/KitHarness.h"

#include <gtest/gtest.h>

using namespace NetKit;
using namespace NetKitTest;

namespace {

// Generous budgets of kit time: the in-memory kit steps through them, ENet stops as soon as
// the packet is there.
constexpr unsigned kConnectBudgetMs = 3000;
constexpr unsigned kLostBudgetMs = 12000;

template <typename Kit>
class ConnectionTest : public ::testing::Test {
protected:
    std::unique_ptr<NetPeer> Server(unsigned maxIncoming, const char* password = nullptr) {
        auto server = kit.NewPeer();
        EXPECT_TRUE(server->Startup(maxIncoming + 1, 1, 0));
        server->SetMaximumIncomingConnections(maxIncoming);
        if (password != nullptr) {
            server->SetIncomingPassword(password, static_cast<int>(std::string(password).size()));
        }
        return server;
    }
    std::unique_ptr<NetPeer> Client() {
        auto client = kit.NewPeer();
        EXPECT_TRUE(client->Startup(2, 1, 0));
        return client;
    }
    // Connects client to server; both see their notice.
    void Join(NetPeer& client, NetPeer& server, const char* password = nullptr) {
        const int length = password != nullptr ? static_cast<int>(std::string(password).size()) : 0;
        ASSERT_TRUE(client.Connect("127.0.0.1", PortOf(server), password, length));
        ASSERT_TRUE(WaitFor(kit, client, ConnectionRequestAccepted, kConnectBudgetMs, clientLog));
        ASSERT_TRUE(WaitFor(kit, server, NewIncomingConnection, kConnectBudgetMs, serverLog));
    }
    SystemAddress AddressOf(const NetPeer& peer) { return MakeAddress("127.0.0.1", PortOf(peer)); }

    Kit kit;
    std::vector<Received> clientLog;
    std::vector<Received> serverLog;
};

using Kits = ::testing::Types<MemoryKit, EnetKit>;
TYPED_TEST_SUITE(ConnectionTest, Kits);

TYPED_TEST(ConnectionTest, AcceptedOnTheClientAndNewConnectionOnTheServer) {
    auto server = this->Server(4);
    auto client = this->Client();
    this->Join(*client, *server);
    EXPECT_EQ(this->clientLog.back().guid, server->GetMyGUID());
    EXPECT_EQ(this->serverLog.back().guid, client->GetMyGUID());
    EXPECT_EQ(this->clientLog.back().sender, this->AddressOf(*server));
    EXPECT_TRUE(client->IsConnected(this->AddressOf(*server)));
    EXPECT_EQ(server->GetGuidFromSystemAddress(this->serverLog.back().sender), client->GetMyGUID());
    EXPECT_GE(client->GetAveragePing(this->AddressOf(*server)), 0);
    EXPECT_EQ(client->GetExternalID(this->AddressOf(*server)).port, PortOf(*client));

    // Connecting again to a system already connected.
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    EXPECT_TRUE(WaitFor(this->kit, *client, AlreadyConnected, kConnectBudgetMs, this->clientLog));
}

// What a closed link, or a peer that shuts down, still had queued is not handed up.
TYPED_TEST(ConnectionTest, QueuedPacketsGoWithTheirLinkAndWithAShutDown) {
    for (bool shutDown : {false, true}) {
        SCOPED_TRACE(shutDown);
        auto server = this->Server(4);
        auto client = this->Client();
        this->Join(*client, *server);
        const SystemAddress to = this->AddressOf(*server);
        const uint8_t message[2] = {200, 1};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(client->Send(message, sizeof(message), HighPriority, ReliableOrdered, 0, to, false));
        }
        // Long enough for every packet to be queued, none read yet.
        for (int step = 0; step < 20; ++step) this->kit.Advance(10);
        if (shutDown) {
            server->Shutdown(0);
        } else {
            server->CloseConnection(this->serverLog.back().sender, false);
        }
        int handedUp = 0;
        while (Packet* packet = server->Receive()) {
            handedUp += packet->data[0] == 200 ? 1 : 0;
            server->DeallocatePacket(packet);
        }
        EXPECT_EQ(0, handedUp);
    }
}

TYPED_TEST(ConnectionTest, AFullServerRefusesTheSecondClient) {
    auto server = this->Server(1);
    auto first = this->Client();
    this->Join(*first, *server);
    auto second = this->Client();
    ASSERT_TRUE(second->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    EXPECT_TRUE(WaitFor(this->kit, *second, NoFreeIncomingConnections, kConnectBudgetMs, this->clientLog));
    EXPECT_FALSE(second->IsConnected(this->AddressOf(*server)));
}

TYPED_TEST(ConnectionTest, AWrongPasswordIsRefusedAndTheRightOneJoins) {
    auto server = this->Server(4, "tide");
    auto client = this->Client();
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), "ebb", 3));
    EXPECT_TRUE(WaitFor(this->kit, *client, InvalidPassword, kConnectBudgetMs, this->clientLog));
    this->Join(*client, *server, "tide");

    char password[16] = {};
    int length = sizeof(password);
    server->GetIncomingPassword(password, &length);
    EXPECT_EQ(std::string(password, static_cast<size_t>(length)), "tide");
}

TYPED_TEST(ConnectionTest, ClosingWithNotifyTellsTheOtherSide) {
    auto server = this->Server(4);
    auto client = this->Client();
    this->Join(*client, *server);
    client->CloseConnection(this->AddressOf(*server), true);
    EXPECT_FALSE(client->IsConnected(this->AddressOf(*server)));
    EXPECT_TRUE(WaitFor(this->kit, *server, DisconnectionNotification, kConnectBudgetMs, this->serverLog));
}

TYPED_TEST(ConnectionTest, AKilledPeerIsReportedLost) {
    auto server = this->Server(4);
    auto client = this->Client();
    this->Join(*client, *server);
    this->kit.Kill(*client);
    EXPECT_TRUE(WaitFor(this->kit, *server, ConnectionLost, kLostBudgetMs, this->serverLog));
}

TYPED_TEST(ConnectionTest, NobodyListeningFailsAfterTheAttempts) {
    auto client = this->Client();
    auto absent = this->kit.NewPeer();
    ASSERT_TRUE(absent->Startup(1, 1, 0));
    const uint16_t freePort = PortOf(*absent);
    absent->Shutdown(0);
    ASSERT_TRUE(client->Connect("127.0.0.1", freePort, nullptr, 0, 12, 500));
    EXPECT_TRUE(WaitFor(this->kit, *client, ConnectionAttemptFailed, kLostBudgetMs, this->clientLog));
    EXPECT_FALSE(client->Connect("not an address", 1, nullptr, 0));
}

TYPED_TEST(ConnectionTest, UnconnectedPingGetsAPongWithoutAConnection) {
    auto server = this->Server(4);
    auto client = this->Client();
    ASSERT_TRUE(client->Ping("127.0.0.1", PortOf(*server)));
    Received pong;
    ASSERT_TRUE(WaitFor(this->kit, *client, UnconnectedPong, kConnectBudgetMs, this->clientLog, &pong));
    EXPECT_EQ(pong.sender, this->AddressOf(*server));
    EXPECT_EQ(pong.bytes.size(), 9u);
    EXPECT_FALSE(client->IsConnected(this->AddressOf(*server)));
    EXPECT_EQ(client->GetAveragePing(this->AddressOf(*server)), -1);
}

TYPED_TEST(ConnectionTest, ReliableOrderedKeepsItsOrderAndUnreliableDropsStalePackets) {
    if constexpr (TypeParam::kIsMemory) {
        this->kit.Network().SetLoss(20);
        this->kit.Network().SetReorder(40);
    }
    auto server = this->Server(4);
    auto client = this->Client();
    this->Join(*client, *server);
    const SystemAddress to = this->AddressOf(*server);
    constexpr uint32_t kCount = 300;
    for (uint32_t i = 0; i < kCount; ++i) {
        BitStream ordered;
        ordered.WriteU8(200);
        ordered.WriteU32(i);
        ASSERT_TRUE(client->Send(ordered, HighPriority, ReliableOrdered, 0, to, false));
        BitStream sequenced;
        sequenced.WriteU8(201);
        sequenced.WriteU32(i);
        ASSERT_TRUE(client->Send(sequenced, HighPriority, UnreliableSequenced, 0, to, false));
    }
    BitStream last;
    last.WriteU8(202);
    ASSERT_TRUE(client->Send(last, HighPriority, ReliableOrdered, 0, to, false));
    ASSERT_TRUE(WaitFor(this->kit, *server, 202, kLostBudgetMs, this->serverLog));

    std::vector<uint32_t> ordered;
    std::vector<uint32_t> sequenced;
    for (const Received& entry : this->serverLog) {
        if (entry.id != 200 && entry.id != 201) {
            continue;
        }
        BitStream in(entry.bytes.data(), entry.bytes.size() * 8);
        uint8_t id = 0;
        uint32_t value = 0;
        ASSERT_TRUE(in.ReadU8(id) && in.ReadU32(value));
        (id == 200 ? ordered : sequenced).push_back(value);
    }
    ASSERT_EQ(ordered.size(), kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(ordered[i], i);
    }
    for (size_t i = 1; i < sequenced.size(); ++i) {
        EXPECT_LT(sequenced[i - 1], sequenced[i]);
    }
    if constexpr (TypeParam::kIsMemory) {
        // Loss and reordering must have cost some unreliable packets, or the check above proved nothing.
        EXPECT_LT(sequenced.size(), kCount);
    }
}

TYPED_TEST(ConnectionTest, ShutDownPeersRefuseToSend) {
    auto client = this->Client();
    client->Shutdown(0);
    EXPECT_FALSE(client->IsActive());
    BitStream stream;
    stream.WriteU8(200);
    EXPECT_FALSE(client->Send(stream, HighPriority, ReliableOrdered, 0, UNASSIGNED_SYSTEM_ADDRESS, true));
}

}  // namespace
