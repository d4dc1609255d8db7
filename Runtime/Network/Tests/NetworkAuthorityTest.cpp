#include "Runtime/Network/Tests/NetworkPeers.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Network/ProxyMessages.h"

#include "External/netkit/KitFrames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What a joined client, or a peer connected without joining, may make the server do with
// other players' objects, calls and view ids. Peer 0 serves; player 1 holds ids 50-149,
// player 2 ids 150-249, the server ids 1-49.
namespace {

const NetworkViewID kSceneView = NetworkViewID::SceneID(5);

class NetworkAuthorityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peers.Connect());
        NetworkManager::RegisterScriptRPC("Hit");
    }

    // A kit call from the peer to the server, as a hostile build of the player could send it.
    void SendCall(int from, const char* name, const NetKit::BitStream& arguments) {
        NetworkManager& sender = peers.Use(from);
        const uint64_t now = sender.GetPeer().GetTime();
        ASSERT_TRUE(sender.GetPeer().Rpc(name, arguments, NetKit::HighPriority, NetKit::ReliableOrdered, 0,
                                         sender.GetServerAddress(), false, &now));
    }

    // The same view on every peer; its objects' ids, by peer.
    std::vector<InstanceID> ViewOnEveryPeer(const NetworkViewID& id) {
        std::vector<InstanceID> objects;
        for (int peer = 0; peer < 3; ++peer) {
            objects.push_back(peers.View(peer, id, NetworkView::kNoStateSynch).GetGameObject().GetInstanceID());
        }
        return objects;
    }

    // A destroyed view leaves the manager's lists at once; its object goes at the frame's end.
    bool Listed(int peer, const NetworkViewID& id) {
        NetworkManager& manager = peers.Manager(peer);
        for (const std::vector<NetworkView*>* list : {&manager.GetSynchronizedViews(), &manager.GetNonSynchronizedViews()}) {
            for (NetworkView* view : *list) {
                if (view->GetViewID() == id) return true;
            }
        }
        return false;
    }

    static NetKit::BitStream ViewIDStream(const NetworkViewID& id) {
        NetKit::BitStream stream;
        id.Write(stream);
        return stream;
    }

    NetworkPeers peers{3};
};

TEST_F(NetworkAuthorityTest, AClientDestroysOnlyItsOwnViewsAndTheScenes) {
    struct Case {
        NetworkViewID id;
        bool destroyed;
    };
    const Case cases[] = {
        {NetworkViewID::AllocatedID(50), false},   // player 1's
        {NetworkViewID::AllocatedID(1), false},    // the server's
        {NetworkViewID::AllocatedID(900), false},  // nobody's batch
        {NetworkViewID::AllocatedID(150), true},   // its own
        {kSceneView, true},                        // a pick-up in the scene
    };
    ReportRecorder reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.GetString());
        ViewOnEveryPeer(c.id);
        SendCall(2, "__RPCNetworkDestroy", ViewIDStream(c.id));
        peers.Frames(5);
        // Nothing is passed on from a refused destroy: player 1 keeps its copy too.
        EXPECT_EQ(!c.destroyed, Listed(0, c.id));
        EXPECT_EQ(!c.destroyed, Listed(1, c.id));
    }
    // The player can repeat a refusal at will: it is reported once.
    EXPECT_EQ(1, CountReports(reports, "Network: refused to destroy view AllocatedID: 50 for player 2: not their view"));
    EXPECT_EQ(1, CountReports(reports, "Network: refused to destroy view"));
    EXPECT_TRUE(peers.Manager(2).IsClient());
    EXPECT_EQ(2, peers.Manager(0).GetConnectionCount());
}

// A prefab of one view on every peer, registered as the same asset.
class NetworkInstantiateAuthorityTest : public NetworkAuthorityTest {
protected:
    // Made outside every manager, as assets are.
    void SetUp() override {
        NetworkAuthorityTest::SetUp();
        SetManagerInContext(kNetworkManager, nullptr);
        GameObject* prefab = CreateObjectAtRuntime<GameObject>(4);
        prefab->SetName("Prefab");
        ProduceAndAttachComponent(*prefab, Transform::GetClassIDStatic(), nullptr, nullptr);
        AddComponent(*prefab, NetworkView::GetClassIDStatic(), nullptr, nullptr);
        prefab->Activate();
        prefabID = prefab->GetInstanceID();
        NetworkManager::AssetToPrefab map;
        map[PrefabGUID()] = PPtr<GameObject>(prefab);
        for (int peer = 0; peer < 3; ++peer) peers.Use(peer).SetAssetToPrefab(map);
    }
    void TearDown() override {
        SetManagerInContext(kNetworkManager, nullptr);
        if (Object* prefab = Object::LookupObjectById(prefabID)) DestroyObjectWithChecks(prefab);
        for (int peer = 0; peer < 3; ++peer) {
            std::vector<InstanceID> clones;
            for (NetworkView* view : peers.Use(peer).GetAllViews()) {
                if (std::string(view->GetGameObject().GetName()) == "Prefab(Clone)") {
                    clones.push_back(view->GetGameObject().GetInstanceID());
                }
            }
            for (InstanceID id : clones) DestroyObjectWithChecks(Object::LookupObjectById(id));
        }
    }

    static GUID PrefabGUID() {
        GUID guid;
        for (uint32_t i = 0; i < 4; ++i) guid.data[i] = i + 1;
        return guid;
    }
    static NetKit::BitStream InstantiateStream(const std::vector<uint32_t>& ids, uint8_t componentIndex = 255) {
        NetKit::BitStream stream;
        stream.WriteU32(0);
        for (uint32_t word : PrefabGUID().data) stream.WriteU32(word);
        stream.WriteU8(componentIndex);
        for (float value : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}) stream.WriteFloat(value);
        stream.WriteU32(static_cast<uint32_t>(ids.size()));
        for (uint32_t id : ids) NetworkViewID::AllocatedID(id).Write(stream);
        return stream;
    }
    InstanceID prefabID = 0;

    int Clones(int peer) {
        int count = 0;
        for (NetworkView* view : peers.Use(peer).GetAllViews()) {
            count += std::string(view->GetGameObject().GetName()) == "Prefab(Clone)" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(NetworkInstantiateAuthorityTest, IdsOutsideTheSendersBatchesOrInUseAreRefused) {
    peers.View(0, NetworkViewID::AllocatedID(150), NetworkView::kNoStateSynch);
    struct Case {
        std::vector<uint32_t> ids;
        const char* report;
        uint8_t componentIndex = 255;
    };
    const Case cases[] = {
        // Nothing would be made of it, so the same ids could come again and again.
        {{151}, "Network.Instantiate component index is out of bounds.", 200},
        {{151}, nullptr, 200},  // not reported twice
        {{50}, "Network: refused to instantiate for player 2 with view id AllocatedID: 50: not in the player's view "
               "id batches"},
        {{1}, nullptr},  // the server's: the same reason, not reported twice
        {{150}, "Network: refused to instantiate for player 2 with view id AllocatedID: 150: already in use"},
        // Ids and views must match one to one: an extra view would keep the prefab's own id.
        {{151, 151}, "2 view ids for a prefab of 1 network views"},
        {{}, nullptr},  // the same reason again: not reported twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.size());
        ReportRecorder reports;
        SendCall(2, "__RPCNetworkInstantiate", InstantiateStream(c.ids, c.componentIndex));
        peers.Frames(5);
        if (c.report != nullptr) {
            EXPECT_EQ(1, CountReports(reports, c.report));
        }
        EXPECT_EQ(c.report != nullptr ? 1 : 0,
                  CountReports(reports, "Network: refused") + CountReports(reports, "out of bounds"));
        for (int peer = 0; peer < 3; ++peer) EXPECT_EQ(0, Clones(peer)) << peer;
        EXPECT_TRUE(peers.Manager(0).GetRPCBuffer().empty());
    }

    // Its own fresh ids pass: every peer makes the object and the server keeps the call.
    SendCall(2, "__RPCNetworkInstantiate", InstantiateStream({160}));
    peers.Frames(5);
    EXPECT_EQ(1, Clones(0));
    EXPECT_EQ(1, Clones(1));
    EXPECT_EQ(1u, peers.Manager(0).GetRPCBuffer().size());
}

// An instantiate the relay refuses, its frame past the packet limit, is made nowhere: the
// server does not make what its players will never hear of. At the limit all make it.
TEST_F(NetworkInstantiateAuthorityTest, AnInstantiateTheRelayRefusesIsNotMadeOnTheServer) {
    const NetKit::BitStream call = InstantiateStream({160});
    const uint64_t anyTime = 0;
    const size_t bytes = NetKit::NetPeer::ProxyCallBytes(NetMsg::ProxyToClient, NetKit::UNASSIGNED_SYSTEM_ADDRESS,
                                                         "__RPCNetworkInstantiate", call, &anyTime);
    peers.Manager(0).GetPeer().SetMaximumFrameBytes(bytes - 1);
    ReportRecorder reports;
    SendCall(2, "__RPCNetworkInstantiate", call);
    peers.Frames(5);
    EXPECT_EQ(1, CountReports(reports, "Network: refused to relay the call '__RPCNetworkInstantiate'"));
    for (int peer = 0; peer < 3; ++peer) EXPECT_EQ(0, Clones(peer)) << peer;
    EXPECT_TRUE(peers.Manager(0).GetRPCBuffer().empty());

    peers.Manager(0).GetPeer().SetMaximumFrameBytes(bytes);
    SendCall(2, "__RPCNetworkInstantiate", InstantiateStream({161}));
    peers.Frames(5);
    EXPECT_EQ(1, Clones(0));
    EXPECT_EQ(1, Clones(1));
}

// A call aimed at one player, with the relay bit, from a peer that holds a kit connection
// but never said hello.
TEST_F(NetworkAuthorityTest, OnlyAJoinedPlayersCallIsRelayed) {
    std::unique_ptr<NetKit::MemoryPeer> stranger = peers.Network().CreatePeer("10.0.0.9");
    ASSERT_TRUE(stranger->Startup(2, 1, 0));
    ASSERT_TRUE(stranger->Connect("10.0.0.1", NetworkPeers::kServerPort, nullptr, 0, 12, 500));
    const NetKit::SystemAddress server = peers.Manager(1).GetServerAddress();
    for (int frame = 0; frame < 20 && !stranger->IsConnected(server); ++frame) {
        peers.Frame();
        while (NetKit::Packet* packet = stranger->Receive()) stranger->DeallocatePacket(packet);
    }
    ASSERT_TRUE(stranger->IsConnected(server));
    ViewOnEveryPeer(kSceneView);
    peers.Manager(1).SetDebugLevel(kNetworkLogFull);

    NetKit::BitStream call;
    kSceneView.Write(call);
    for (bool bit : {false, true, true, true}) call.WriteBit(bit);  // mode 3, relay
    call.WriteU32(1);
    ReportRecorder reports;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(stranger->Rpc("Hit", call, NetKit::HighPriority, NetKit::ReliableOrdered, 0, server, false,
                                  nullptr));
    }
    peers.Frames(5);
    EXPECT_EQ(1, CountReports(reports, "Network: refused to relay a call from 10.0.0.9:"));
    EXPECT_EQ(0, CountReports(reports, "Received RPC 'Hit'"));

    // The same call from player 2 reaches player 1.
    SendCall(2, "Hit", call);
    peers.Frames(5);
    EXPECT_EQ(1, CountReports(reports, "Received RPC 'Hit'"));
    stranger->Shutdown(0);
}

// Buffered calls to a scene view, each carrying a payload of the given size.
class NetworkBufferLimitTest : public NetworkAuthorityTest {
protected:
    void SendBuffered(int from, int count, size_t payload) {
        NetKit::BitStream call;
        kSceneView.Write(call);
        for (bool bit : {true, false, true}) call.WriteBit(bit);  // mode 5: others, buffered
        const std::vector<uint8_t> bytes(payload, 0x5A);
        if (payload > 0) call.WriteBytes(bytes.data(), bytes.size());
        for (int i = 0; i < count; ++i) SendCall(from, "Hit", call);
    }
    int BufferedFrom(NetworkPlayer player) {
        int count = 0;
        for (const RPCBufferEntry& entry : peers.Manager(0).GetRPCBuffer()) count += entry.sender == player ? 1 : 0;
        return count;
    }
};

TEST_F(NetworkBufferLimitTest, OneClientsBufferedCallsAreBoundedInCountAndBytes) {
    ViewOnEveryPeer(kSceneView);
    struct Case {
        const char* name;
        NetworkLimits limits;
        int sent;
        size_t payload;
        int kept;
        const char* report;
    };
    const NetworkLimits defaults;
    NetworkLimits raised;
    raised.bufferedCallsPerPlayer = 2000;
    const Case cases[] = {
        {"count", defaults, 1030, 4, 1024,
         "Network: did not buffer a call from player 1 for later joiners: it has 1024 buffered calls, the most one "
         "player may"},
        // Name and header take 6 bytes besides the payload: 15 calls of 64 KiB fit 1 MiB.
        {"bytes", defaults, 20, 65536, 15,
         "Network: did not buffer a call from player 1 for later joiners: 65542 more bytes would pass the 1048576 "
         "one player may have buffered"},
        {"raised", raised, 1030, 4, 1030, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers.Use(0).SetLimits(c.limits);
        peers.Manager(2).SetDebugLevel(kNetworkLogFull);
        ReportRecorder reports;
        const RemoteLineCounter received(peers.Manager(2), peers.Manager(0).GetPeer().GetInternalID(), "received call",
                                         "Received RPC 'Hit'- mode 1 - sender 10.0.0.1");
        SendBuffered(1, c.sent, c.payload);
        peers.Frames(5);
        EXPECT_EQ(c.kept, BufferedFrom(1));
        // What the server did not keep still reaches the players present, as the sender ran it.
        EXPECT_EQ(c.sent, received.Count(reports));
        if (c.report != nullptr) {
            EXPECT_EQ(1, CountReports(reports, c.report));
        }
        EXPECT_TRUE(peers.Manager(1).IsClient());
        EXPECT_EQ(2, peers.Manager(0).GetConnectionCount());
        // Removing its calls gives the player its room back.
        peers.Use(1).RemoveRPCs(kUndefinedPlayerIndex, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
        peers.Frames(3);
        EXPECT_EQ(0, BufferedFrom(1));
    }
    // Each player has a room of its own.
    peers.Use(0).SetLimits(defaults);
    SendBuffered(1, 1024, 4);
    SendBuffered(2, 1, 4);
    peers.Frames(5);
    EXPECT_EQ(1, BufferedFrom(2));
}

TEST_F(NetworkAuthorityTest, ABatchFloodGetsAFewBatchesBeyondTheUnusedOnes) {
    NetworkManager& server = peers.Manager(0);
    struct Case {
        int spare;
        int batches;
        int reports;
    };
    // A joining player gets two batches for the minimum of 100 ids; the refusal is reported
    // once for the player.
    const Case cases[] = {{4, 6, 1}, {10, 12, 0}};
    const NetKit::BitStream noArguments;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spare);
        NetworkLimits limits;
        limits.spareViewIDBatchesPerPlayer = c.spare;
        peers.Use(0).SetLimits(limits);
        ReportRecorder reports;
        for (int i = 0; i < 500; ++i) SendCall(1, "__RPCRequestViewIDBatch", noArguments);
        peers.Frames(5);
        EXPECT_EQ(c.batches, server.GetAllocator().UnusedBatchCount(1));
        EXPECT_EQ(c.reports, CountReports(reports, "Network: refused a view id batch for player 1: " +
                                                       std::to_string(c.batches) + " of its batches are still unused"));
        EXPECT_TRUE(peers.Manager(1).IsClient());
    }
    // A batch in use makes room for one more.
    peers.View(0, NetworkViewID::AllocatedID(60), NetworkView::kNoStateSynch);
    const size_t before = server.GetAllocator().GetBatchOwners().size();
    SendCall(1, "__RPCRequestViewIDBatch", noArguments);
    SendCall(1, "__RPCRequestViewIDBatch", noArguments);
    peers.Frames(5);
    EXPECT_EQ(before + 1, server.GetAllocator().GetBatchOwners().size());
}

}  // namespace
