#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"
#include "Runtime/Network/Tests/NetworkPeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

const NetworkViewID kViewID = NetworkViewID::SceneID(5);
const char* const kTags[] = {"S", "C1", "C2"};

// The server (peer 0) and two clients, each with a copy of one view and its RPCPeer script,
// whose log entries name the peer.
class NetworkRPCTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
        StartSceneModel();
        InstallScriptingHandleFunctions();
        ClearLog();
        peers = std::make_unique<NetworkPeers>(3);
        for (int peer = 0; peer < 3; ++peer) views.push_back(&ScriptedView(peer, kViewID, kTags[peer]));
    }
    void TearDown() override {
        // Clones and destroyed views are not the harness's: take every view's object down on its peer.
        for (int peer = 0; peer < 3; ++peer) {
            std::vector<InstanceID> objects;
            for (NetworkView* view : peers->Use(peer).GetAllViews()) objects.push_back(view->GetGameObject().GetInstanceID());
            for (InstanceID id : objects) {
                if (Object* object = Object::LookupObjectById(id)) DestroyObjectWithChecks(object);
            }
        }
        SetManagerInContext(kNetworkManager, nullptr);
        for (InstanceID id : prefabs) {
            if (Object* object = Object::LookupObjectById(id)) DestroyObjectWithChecks(object);
        }
        peers.reset();
        for (MonoScript* script : scripts) DeleteObjectNow(script);
    }

    MonoScript* Script(const char* className) {
        MonoScript* script = CreateObjectAtRuntime<MonoScript>(2);
        scripts.push_back(script);
        script->SetName(className);
        script->InitWithNames("", className, "", "Assembly-CSharp.dll", false);
        script->WakeAfterLoad(0);
        ScriptClassCache::Insert(script);
        return script;
    }
    MonoBehaviour& AddPeerScript(GameObject& gameObject, const char* tag) {
        std::string error;
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, 114, Script("RPCPeer"), &error));
        EXPECT_EQ("", error);
        SetFieldValueByName(behaviour->GetInstance(), "peer", NewManagedString(tag));
        return *behaviour;
    }
    NetworkView& ScriptedView(int peer, const NetworkViewID& id, const char* tag) {
        NetworkView& view = peers->View(peer, id, NetworkView::kNoStateSynch, tag);
        AddPeerScript(view.GetGameObject(), tag);
        return view;
    }

    static void ClearLog() { CallStaticMethodOfClass(GameClass("RPCLog"), "Clear", nullptr); }
    // The entries since the last call, in the order they were made.
    static std::vector<std::string> TakeLog() {
        const std::string calls = StaticStringField(GameClass("RPCLog"), "calls");
        ClearLog();
        std::vector<std::string> entries;
        size_t start = 0;
        for (size_t end; (end = calls.find(';', start)) != std::string::npos; start = end + 1) {
            entries.push_back(calls.substr(start, end - start));
        }
        return entries;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> entries) {
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    static MonoArray* Value(int value) {
        void* arguments[1] = {&value};
        return reinterpret_cast<MonoArray*>(CallStaticMethodOfClass(GameClass("RPCPeer"), "Value", arguments));
    }

    void Call(int peer, int mode, int value) {
        peers->Use(peer);
        views[peer]->RPC("Hit", mode, Value(value));
    }

    LoadedMonoManager loaded;
    std::unique_ptr<NetworkPeers> peers;
    std::vector<NetworkView*> views;
    std::vector<MonoScript*> scripts;
    std::vector<InstanceID> prefabs;
};

TEST_F(NetworkRPCTest, CallsAreRoutedByModeThroughTheServer) {
    ASSERT_TRUE(peers->Connect());
    struct Case {
        int caller;
        int mode;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        // A client's call goes to the server, which runs it and passes it on to the others.
        {1, 0, {"S Hit 7 from 1 view 5"}},
        {1, 1, {"C2 Hit 7 from 0 view 5", "S Hit 7 from 1 view 5"}},
        {1, 2, {"C1 Hit 7 from -1 view 5", "C2 Hit 7 from 0 view 5", "S Hit 7 from 1 view 5"}},
        // The server's call reaches every client whatever the target; it runs there only for "all".
        {0, 0, {"C1 Hit 7 from 0 view 5", "C2 Hit 7 from 0 view 5"}},
        {0, 1, {"C1 Hit 7 from 0 view 5", "C2 Hit 7 from 0 view 5"}},
        {0, 2, {"C1 Hit 7 from 0 view 5", "C2 Hit 7 from 0 view 5", "S Hit 7 from -1 view 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("caller " + std::to_string(c.caller) + " mode " + std::to_string(c.mode));
        Call(c.caller, c.mode, 7);
        peers->Frames(5);
        EXPECT_EQ(c.ran, Sorted(TakeLog()));
    }
    EXPECT_TRUE(peers->Manager(0).GetRPCBuffer().empty());
}

TEST_F(NetworkRPCTest, ATargetedCallBetweenClientsIsForwardedByTheServerWithoutRunningThere) {
    ASSERT_TRUE(peers->Connect());
    peers->Use(1);
    views[1]->RPCToTarget("Hit", 2, Value(3));
    peers->Frames(5);
    EXPECT_EQ(std::vector<std::string>{"C2 Hit 3 from 0 view 5"}, TakeLog());

    peers->Use(0);
    views[0]->RPCToTarget("Hit", 1, Value(4));
    peers->Frames(5);
    EXPECT_EQ(std::vector<std::string>{"C1 Hit 4 from 0 view 5"}, TakeLog());

    ReportRecorder reports;
    peers->Use(0);
    views[0]->RPCToTarget("Hit", 9, Value(5));
    EXPECT_EQ(1, CountReports(reports, "Can't send RPC function because the target is not connected to the server."));
}

TEST_F(NetworkRPCTest, GroupMasksStopCallsForThePlayersThatExcludeThem) {
    ASSERT_TRUE(peers->Connect());
    peers->Use(0).SetSendingSpecific(2, 0, false);
    Call(0, 1, 1);
    peers->Frames(5);
    EXPECT_EQ(std::vector<std::string>{"C1 Hit 1 from 0 view 5"}, TakeLog());

    // A group the receiver does not take from the sender is dropped there, unrelayed.
    peers->Use(0).SetReceivingEnabled(1, 0, false);
    peers->Use(0).SetSendingSpecific(2, 0, true);
    Call(1, 1, 2);
    peers->Frames(5);
    EXPECT_TRUE(TakeLog().empty());

    ReportRecorder reports;
    peers->Use(0).SetDebugLevel(1);
    peers->Use(0).SetSendingGlobal(0, false);
    Call(0, 2, 3);
    peers->Frames(5);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(1, CountReports(reports, "RPC Hit is ignored since the group of its network view is disabled."));
}

TEST_F(NetworkRPCTest, BufferedCallsKeepTheirSenderAndCanBeRemovedByIt) {
    ASSERT_TRUE(peers->Connect());
    NetworkManager& server = peers->Manager(0);
    server.SetDebugLevel(1);
    Call(1, 5, 1);
    peers->Frames(5);
    Call(0, 6, 2);
    peers->Frames(5);
    TakeLog();
    ASSERT_EQ(2u, server.GetRPCBuffer().size());
    EXPECT_EQ(1, server.GetRPCBuffer().front().sender);
    EXPECT_EQ(0, server.GetRPCBuffer().back().sender);
    EXPECT_EQ(kViewID, server.GetRPCBuffer().front().viewID);

    ReportRecorder reports;
    peers->Use(0).RemoveRPCs(kUndefinedPlayerIndex, NetworkViewID::GetUnassigned(), 0);
    EXPECT_EQ(1, CountReports(reports, "0 RPC function were removed with RemoveRPC"));
    EXPECT_EQ(2u, server.GetRPCBuffer().size());

    // A client asking for another player's entries removes nothing; for its own, only those.
    peers->Use(1).RemoveRPCs(0, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
    peers->Frames(3);
    EXPECT_EQ(2u, server.GetRPCBuffer().size());
    peers->Use(1).RemoveRPCs(kUndefinedPlayerIndex, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
    peers->Frames(3);
    ASSERT_EQ(1u, server.GetRPCBuffer().size());
    EXPECT_EQ(0, server.GetRPCBuffer().front().sender);

    peers->Use(0).RemoveRPCs(0, kViewID, 0xFFFFFFFFu);
    EXPECT_TRUE(server.GetRPCBuffer().empty());
}

TEST_F(NetworkRPCTest, ALateJoinerGetsTheBufferedCallsInOrder) {
    NetworkManager& server = peers->Use(0);
    ASSERT_EQ(0, server.InitializeServer(4, NetworkPeers::kServerPort, false));
    ASSERT_EQ(0, peers->Use(1).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0));
    for (int frame = 0; frame < 100 && !peers->Manager(1).IsClient(); ++frame) peers->Frame();
    ASSERT_TRUE(peers->Manager(1).IsClient());

    for (auto [caller, mode, value] : {std::tuple<int, int, int>{0, 6, 1}, {1, 5, 2}, {0, 5, 3}}) {
        Call(caller, mode, value);
        peers->Frames(5);
    }
    TakeLog();

    ASSERT_EQ(0, peers->Use(2).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0));
    for (int frame = 0; frame < 100 && !peers->Manager(2).IsClient(); ++frame) peers->Frame();
    peers->Frames(5);
    const std::vector<std::string> expected = {"C2 Hit 1 from 0 view 5", "C2 Hit 2 from 0 view 5",
                                               "C2 Hit 3 from 0 view 5"};
    EXPECT_EQ(expected, TakeLog());
}

TEST_F(NetworkRPCTest, ACallForAViewTheServerLacksIsReportedAndGoesNoFurther) {
    ASSERT_TRUE(peers->Connect());
    NetworkView& orphan = ScriptedView(1, NetworkViewID::SceneID(9), "C1 orphan");
    ReportRecorder reports;
    peers->Use(1);
    orphan.RPC("Hit", 5, Value(1));
    peers->Frames(5);
    EXPECT_EQ(1, CountReports(reports, "Could't invoke RPC function 'Hit' because the networkView 'SceneID: 9 Level "
                                       "Prefix: 0' doesn't exist"));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(peers->Manager(0).GetRPCBuffer().empty());
}

class NetworkInstantiateTest : public NetworkRPCTest {
protected:
    // A prefab of the given number of views, one per level of its hierarchy, with the peer's
    // script at the root; made outside every manager, as assets are.
    GameObject& Prefab(int viewCount, const char* tag) {
        SetManagerInContext(kNetworkManager, nullptr);
        GameObject* root = nullptr;
        Transform* parent = nullptr;
        for (int i = 0; i < viewCount; ++i) {
            GameObject* level = CreateObjectAtRuntime<GameObject>(4);
            level->SetName(i == 0 ? "Prefab" : ("Level" + std::to_string(i)).c_str());
            ProduceAndAttachComponent(*level, Transform::GetClassIDStatic(), nullptr, nullptr);
            AddComponent(*level, NetworkView::GetClassIDStatic(), nullptr, nullptr);
            level->Activate();
            if (parent != nullptr) NetworkPeers::TransformOf(*level->GetComponentAtIndex(0)).SetParent(parent);
            parent = &NetworkPeers::TransformOf(*level->GetComponentAtIndex(0));
            if (root == nullptr) {
                root = level;
                prefabs.push_back(root->GetInstanceID());
            }
        }
        AddPeerScript(*root, tag);
        return *root;
    }
    void Register(int peer, GameObject& prefab) {
        NetworkManager::AssetToPrefab map;
        map[PrefabGUID()] = PPtr<GameObject>(&prefab);
        peers->Use(peer).SetAssetToPrefab(map);
    }
    static std::string ObjectName(NetworkManager& manager, uint32_t id) {
        NetworkView* view = manager.ViewIDToNetworkView(NetworkViewID::AllocatedID(id));
        return view != nullptr ? view->GetGameObject().GetName() : "";
    }

    static GUID PrefabGUID() {
        GUID guid;
        for (uint32_t i = 0; i < 4; ++i) guid.data[i] = i + 1;
        return guid;
    }
};

TEST_F(NetworkInstantiateTest, EveryPeerClonesThePrefabWithTheIdsInHierarchyOrder) {
    Register(0, Prefab(3, "S"));
    Register(1, Prefab(3, "C1"));
    Register(2, Prefab(2, "C2"));
    ASSERT_TRUE(peers->Connect());
    TakeLog();

    ReportRecorder reports;
    NetworkManager& client = peers->Use(1);
    Object* clone = client.Instantiate(*Object::LookupObjectById(prefabs[1]), Vector3f(1, 2, 3), Quaternionf(), 0);
    ASSERT_NE(nullptr, clone);
    peers->Frames(5);

    // The client's first batch starts at 50.
    for (int peer : {0, 1}) {
        SCOPED_TRACE(peer);
        EXPECT_EQ("Prefab(Clone)", ObjectName(peers->Use(peer), 50));
        EXPECT_EQ("Level1", ObjectName(peers->Manager(peer), 51));
        EXPECT_EQ("Level2", ObjectName(peers->Manager(peer), 52));
    }
    EXPECT_EQ("Level1", ObjectName(peers->Use(2), 51));
    EXPECT_EQ(1, CountReports(reports,
                              "Network.Instantiate received non-matching number of view id's as contained in prefab"));
    const std::vector<std::string> expected = {"C1 instantiated from -1 view 0", "C2 instantiated from 0 view 0",
                                               "S instantiated from 1 view 0"};
    EXPECT_EQ(expected, Sorted(TakeLog()));

    const std::list<RPCBufferEntry>& buffer = peers->Manager(0).GetRPCBuffer();
    ASSERT_EQ(1u, buffer.size());
    EXPECT_EQ("__RPCNetworkInstantiate", buffer.front().name);
    EXPECT_TRUE(buffer.front().viewID.IsUnassigned());
    EXPECT_EQ(1, buffer.front().sender);
}

TEST_F(NetworkInstantiateTest, OnlyRegisteredPrefabsAreInstantiated) {
    ASSERT_TRUE(peers->Connect());
    ReportRecorder reports;
    GameObject& loose = Prefab(1, "S");
    EXPECT_EQ(nullptr, peers->Use(0).Instantiate(loose, Vector3f(), Quaternionf(), 0));
    EXPECT_EQ(1, CountReports(reports, "The object Prefab must be a prefab in the project view."));
    EXPECT_TRUE(peers->Manager(0).GetRPCBuffer().empty());
}

TEST_F(NetworkInstantiateTest, AClientDestroysOnlyItsOwnPlayersObjectsAndTellsTheServer) {
    for (int peer = 0; peer < 3; ++peer) Register(peer, Prefab(1, kTags[peer]));
    ASSERT_TRUE(peers->Connect());
    ASSERT_NE(nullptr, peers->Use(1).Instantiate(*Object::LookupObjectById(prefabs[1]), Vector3f(), Quaternionf(), 0));
    peers->Frames(5);
    ASSERT_EQ("Prefab(Clone)", ObjectName(peers->Use(0), 50));

    ReportRecorder reports;
    peers->Use(1).DestroyPlayerObjects(2);
    EXPECT_EQ(1, CountReports(reports, "A client can only destroy his own player objects, 2 is a remote player"));
    EXPECT_EQ("Prefab(Clone)", ObjectName(peers->Use(1), 50));

    peers->Use(1).DestroyPlayerObjects(1);
    peers->Frames(5);
    for (int peer = 0; peer < 3; ++peer) {
        SCOPED_TRACE(peer);
        EXPECT_EQ(nullptr, peers->Use(peer).ViewIDToNetworkView(NetworkViewID::AllocatedID(50)));
    }
    // The scene view belongs to the server and stays.
    EXPECT_NE(nullptr, peers->Use(1).ViewIDToNetworkView(kViewID));
}

}  // namespace
