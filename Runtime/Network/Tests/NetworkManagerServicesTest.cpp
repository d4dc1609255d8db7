#include "Runtime/Network/NetworkManager.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Network/ProxyMessages.h"
#include "TestSupport/FakeNatFacilitator.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/KitFrames.h"
#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"
#include "External/netkit/Plugins/PunchthroughClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Heard {
    uint8_t id = 0;
    std::vector<uint8_t> bytes;
    NetKit::SystemAddress sender;
};

class NetworkManagerServicesTest : public ::testing::Test {
protected:
    NetworkManagerServicesTest() {
        StartSceneModel();
        manager = std::make_unique<ScopedGlobalManager<NetworkManager>>(kNetworkManager);
        Manager().SetPeer(network.CreatePeer("127.0.0.1"));
        listener = MakeGameObject("listener");
        ProduceAndAttachComponent(*listener, kListeningClassID, nullptr, nullptr);
        SceneMessages().clear();
    }
    ~NetworkManagerServicesTest() override {
        DestroyObjectWithChecks(listener);
        manager.reset();
        SceneMessages().clear();
    }

    NetworkManager& Manager() { return **manager; }

    std::unique_ptr<NetKit::NetPeer> Service(uint16_t port = 0) {
        auto peer = network.CreatePeer("127.0.0.1");
        EXPECT_TRUE(peer->Startup(8, 1, port));
        peer->SetMaximumIncomingConnections(8);
        return peer;
    }

    // Frames of 10 ms; every other peer's packets go to serve.
    void Frames(int count, NetKit::NetPeer* other, const std::function<void(const Heard&)>& serve) {
        for (int i = 0; i < count; ++i) {
            network.Step(10);
            while (NetKit::Packet* packet = other != nullptr ? other->Receive() : nullptr) {
                Heard heard{packet->length > 0 ? packet->data[0] : uint8_t(0),
                            std::vector<uint8_t>(packet->data, packet->data + packet->length), packet->systemAddress};
                other->DeallocatePacket(packet);
                if (serve) serve(heard);
            }
            Manager().NetworkUpdate();
        }
    }

    bool HeardMessage(const std::string& message) const {
        return std::find(SceneMessages().begin(), SceneMessages().end(), message) != SceneMessages().end();
    }

    static std::vector<uint8_t> Bytes(const NetKit::BitStream& stream) {
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }

    NetKit::MemoryNetwork network{13};
    std::unique_ptr<ScopedGlobalManager<NetworkManager>> manager;
    GameObject* listener = nullptr;
};

TEST_F(NetworkManagerServicesTest, ConnectByGuidPunchesThroughAndJoins) {
    auto facilitatorPeer = Service(50005);
    FakeNatFacilitator facilitator(*facilitatorPeer);
    auto server = Service();
    NetKit::PunchthroughClient serverPunch;
    server->AttachPlugin(serverPunch);
    ASSERT_TRUE(server->Connect("127.0.0.1", 50005, nullptr, 0));
    Manager().SetFacilitatorAddress(facilitatorPeer->GetInternalID());

    ASSERT_EQ(Manager().ConnectToGuid(server->GetMyGUID().ToString(), ""), 0);
    bool hello = false;
    for (int i = 0; i < 300 && !hello; ++i) {
        network.Step(10);
        facilitator.Process();
        while (NetKit::Packet* packet = server->Receive()) {
            hello = hello || (packet->length > 0 && packet->data[0] == NetMsg::ClientHello &&
                              packet->systemAddress == Manager().GetPeer().GetInternalID());
            server->DeallocatePacket(packet);
        }
        Manager().NetworkUpdate();
    }
    EXPECT_TRUE(hello) << "the client asks the punched-through server to join";
    EXPECT_EQ(Manager().GetServerAddress(), server->GetInternalID());
}

TEST_F(NetworkManagerServicesTest, TargetAbsentFromTheFacilitatorFailsWith69) {
    auto facilitatorPeer = Service(50005);
    FakeNatFacilitator facilitator(*facilitatorPeer);
    Manager().SetFacilitatorAddress(facilitatorPeer->GetInternalID());
    ASSERT_EQ(Manager().ConnectToGuid("12345", ""), 0);
    for (int i = 0; i < 300 && !HeardMessage("listener OnFailedToConnect 69"); ++i) {
        network.Step(10);
        facilitator.Process();
        Manager().NetworkUpdate();
    }
    EXPECT_TRUE(HeardMessage("listener OnFailedToConnect 69"));
}

TEST_F(NetworkManagerServicesTest, ProxiedServerIsInitializedWithItsRelayPort) {
    for (uint16_t relayPort : {uint16_t(41000), uint16_t(0)}) {
        auto proxy = Service(10746);
        Manager().SetUseProxy(true);
        Manager().SetProxyAddress(proxy->GetInternalID());
        SceneMessages().clear();
        ASSERT_EQ(Manager().InitializeServer(4, 0, false), 0);
        std::vector<uint8_t> request;
        Frames(100, proxy.get(), [&](const Heard& heard) {
            if (heard.id != NetMsg::ProxyServerHello) return;
            request = heard.bytes;
            NetKit::BitStream reply;
            reply.WriteU8(NetMsg::ProxyServerHello);
            reply.WriteU32(3);
            reply.WriteU16(relayPort);
            proxy->Send(reply, NetKit::HighPriority, NetKit::ReliableOrdered, 0, heard.sender, false);
        });
        EXPECT_EQ(request, (std::vector<uint8_t>{136, 0, 0, 0, 1}));
        EXPECT_TRUE(HeardMessage(relayPort ? "listener OnServerInitialized -2" : "listener OnServerInitialized -1"))
            << relayPort;
        if (relayPort) {
            EXPECT_EQ(Manager().GetRelayPort(), relayPort);
            EXPECT_EQ(Manager().GetPort(kProxiedServerPlayer), relayPort);
            EXPECT_EQ(Manager().GetIPAddress(kProxiedServerPlayer), "127.0.0.1");
        }
        Manager().Disconnect(0);
    }
}

TEST_F(NetworkManagerServicesTest, ClientThroughTheProxyNamesItsServer) {
    auto proxy = Service(10746);
    Manager().SetUseProxy(true);
    Manager().SetProxyAddress(proxy->GetInternalID());
    ASSERT_EQ(Manager().ConnectToSingleIP("127.0.0.1", 25000, 0, "secret"), 0);
    std::vector<uint8_t> request;
    Frames(100, proxy.get(), [&](const Heard& heard) {
        if (heard.id == NetMsg::ProxyClientHello) request = heard.bytes;
    });
    NetKit::SystemAddress server;
    std::string password;
    bool useNat = true;
    ASSERT_TRUE(ReadProxyClientInit(request.data(), request.size(), server, password, useNat));
    EXPECT_EQ(server, NetKit::MakeAddress("127.0.0.1", 25000));
    EXPECT_EQ(password, "secret");
    EXPECT_FALSE(useNat);
}

// A proxied server: the proxy is connected, and it hands the relayed messages of one client.
class RelayedClientTest : public NetworkManagerServicesTest {
protected:
    void SetUp() override {
        proxy = Service(10746);
        Manager().SetUseProxy(true);
        Manager().SetProxyAddress(proxy->GetInternalID());
        ASSERT_EQ(Manager().InitializeServer(4, 0, false), 0);
        Frames(50, proxy.get(), nullptr);
        ASSERT_TRUE(proxy->IsConnected(Manager().GetPeer().GetInternalID()));
    }

    std::vector<uint8_t> Delivery(const std::vector<uint8_t>& message, bool timestamped = false) {
        NetKit::BitStream out;
        out.WriteU8(NetMsg::ProxyDelivery);
        NetKit::WriteAddress(client, out);
        if (timestamped) {
            out.WriteU8(NetKit::Timestamp);
            out.WriteU64(12345);
        }
        out.WriteBytes(message.data(), message.size());
        return Bytes(out);
    }

    void Deliver(NetKit::NetPeer& from, const std::vector<uint8_t>& bytes) {
        from.Send(bytes.data(), bytes.size(), NetKit::HighPriority, NetKit::ReliableOrdered, 0,
                  Manager().GetPeer().GetInternalID(), false);
        Frames(20, proxy.get(), [&](const Heard& heard) { toProxy.push_back(heard); });
    }

    const std::vector<uint8_t> hello{NetMsg::ClientHello, 0, 0, 0, 1};
    NetKit::SystemAddress client = NetKit::MakeAddress("192.0.2.44", 40000);
    std::unique_ptr<NetKit::NetPeer> proxy;
    std::vector<Heard> toProxy;
};

TEST_F(RelayedClientTest, JoinsThroughTheProxyAndLeavesByATimestampedNotice) {
    Deliver(*proxy, Delivery(hello));
    const PlayerTable* entry = Manager().GetPlayerEntry(client);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->relayed);
    EXPECT_EQ(entry->playerIndex, 1);
    const auto init = std::find_if(toProxy.begin(), toProxy.end(), [](const Heard& heard) {
        return heard.id == NetMsg::ProxyToClient && heard.bytes.size() > 7 && heard.bytes[7] == NetMsg::ClientInit;
    });
    ASSERT_NE(init, toProxy.end()) << "the initialization goes to the proxy wrapped for the client";
    NetKit::BitStream in(init->bytes.data() + 1, 6 * 8);
    NetKit::SystemAddress wrappedFor;
    ASSERT_TRUE(NetKit::ReadAddress(in, wrappedFor));
    EXPECT_EQ(wrappedFor, client);

    Deliver(*proxy, Delivery({NetKit::DisconnectionNotification}, true));
    EXPECT_EQ(Manager().GetPlayerEntry(client), nullptr) << "the id after the timestamp block is the one used";
}

TEST_F(RelayedClientTest, RelayedMessagesFromAnyoneButTheProxyAreDropped) {
    auto stranger = Service();
    ASSERT_TRUE(stranger->Connect("127.0.0.1", Manager().GetPeer().GetInternalID().port, nullptr, 0));
    Frames(50, stranger.get(), nullptr);
    Deliver(*stranger, Delivery(hello));
    EXPECT_EQ(Manager().GetPlayerEntry(client), nullptr);
    EXPECT_TRUE(Manager().GetPlayers().empty());
}

TEST_F(RelayedClientTest, ShortDeliveriesAreDropped) {
    std::vector<uint8_t> bare = Delivery({});
    Deliver(*proxy, bare);
    std::vector<uint8_t> cutTimestamp = Delivery({NetKit::Timestamp, 0, 0});
    Deliver(*proxy, cutTimestamp);
    EXPECT_TRUE(Manager().GetPlayers().empty());
}

}  // namespace
