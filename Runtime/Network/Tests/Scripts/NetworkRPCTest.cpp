/*
 * Runs several network managers inside one process and checks which of them run, relay, buffer or
 * refuse a remote call. The RPCPeer scripts write to one static managed log, so a single string
 * shows what happened on all peers and in which order. A test selects a peer with Use, makes a
 * call there, lets frames pass so that messages travel, then compares the log, the server's call
 * buffer and the recorded reports with what it expects. The base fixture uses the NetworkPeers
 * harness, while the ENet fixtures build their own managers on the loopback interface and reuse
 * only the script setup and cleanup. Since the network manager is looked up through one global
 * slot, selecting the peer has to come before creating, calling or destroying anything that
 * belongs to it.
 */
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"
#include "Runtime/Network/Tests/NetworkPeers.h"
#include "TestSupport/FakeDatabaseServer.h"

#include "External/netkit/KitFrames.h"
#include "External/netkit/NetKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// The 5 is what appears as "view 5" at the end of the expected log entries.
const NetworkViewID kViewID = NetworkViewID::SceneID(5);
// Indexed by peer number, so the order here has to match the order in which the peers are created.
const char* const kTags[] = {"S", "C1", "C2"};

// The server (peer 0) and two clients, each with a copy of one view and its RPCPeer script,
// whose log entries name the peer.
class NetworkRPCTest : public ::testing::Test {
protected:
    void StartScripts() {
        ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
        StartSceneModel();
        InstallScriptingHandleFunctions();
        // The log is static on the managed side, so it is emptied before a test adds its own
        // entries.
        ClearLog();
    }
    void SetUp() override {
        StartScripts();
        peers = std::make_unique<NetworkPeers>(3);
        // Pushed in peer order, because Call finds a peer's view as views[peer].
        for (int peer = 0; peer < 3; ++peer) views.push_back(&ScriptedView(peer, kViewID, kTags[peer]));
    }
    void TearDown() override {
        // Clones and destroyed views are not the harness's: take every view's object down on its peer.
        for (int peer = 0; peer < 3 && peers != nullptr; ++peer) {
            // Ids are gathered before anything is destroyed: destroying an object removes its view
            // from the manager, which must not happen while its views are being walked.
            std::vector<InstanceID> objects;
            for (NetworkView* view : peers->Use(peer).GetAllViews()) objects.push_back(view->GetGameObject().GetInstanceID());
            for (InstanceID id : objects) {
                // Looked up again by id, since an earlier destruction in this loop may already
                // have taken the object along, as a parent does with its children.
                if (Object* object = Object::LookupObjectById(id)) DestroyObjectWithChecks(object);
            }
        }
        // Prefabs are made with no network manager set, so they are destroyed in the same state.
        SetManagerInContext(kNetworkManager, nullptr);
        for (InstanceID id : prefabs) {
            if (Object* object = Object::LookupObjectById(id)) DestroyObjectWithChecks(object);
        }
        peers.reset();
        // Scripts go last, when the behaviours that were created from them are gone.
        for (MonoScript* script : scripts) DeleteObjectNow(script);
    }

    // Makes a new MonoScript for a class of the test assembly on each call and remembers it for
    // TearDown. It is inserted into ScriptClassCache before it is returned, so a component can be
    // created from it straight away.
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
        // The tag becomes the first word of the entries this script logs, which is how a test
        // tells the peers apart.
        SetFieldValueByName(behaviour->GetInstance(), "peer", NewManagedString(tag));
        return *behaviour;
    }
    // The view gets no state synchronisation, so the traffic a test sees on it comes from calls
    // alone.
    NetworkView& ScriptedView(int peer, const NetworkViewID& id, const char* tag) {
        NetworkView& view = peers->View(peer, id, NetworkView::kNoStateSynch, tag);
        AddPeerScript(view.GetGameObject(), tag);
        return view;
    }

    static void ClearLog() { CallStaticMethodOfClass(GameClass("RPCLog"), "Clear", nullptr); }
    // The entries since the last call, in the order they were made.
    static std::vector<std::string> TakeLog() {
        const std::string calls = StaticStringField(GameClass("RPCLog"), "calls");
        // Reading also empties the log, so a call to TakeLog whose result is ignored serves to
        // discard entries that the next check should not see.
        ClearLog();
        std::vector<std::string> entries;
        size_t start = 0;
        // Each entry ends with a semicolon: "a;b;" gives "a" at 0 to 1 and "b" at 2 to 3, then
        // find fails and the loop ends. An empty log gives an empty vector.
        for (size_t end; (end = calls.find(';', start)) != std::string::npos; start = end + 1) {
            entries.push_back(calls.substr(start, end - start));
        }
        return entries;
    }
    // Entries of different peers depend on the order in which peers are updated, so tests that
    // don't care about it compare sorted lists. Expected lists must then be in byte order too:
    // "C1" before "C2" before "S".
    static std::vector<std::string> Sorted(std::vector<std::string> entries) {
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    static MonoArray* Value(int value) {
        // Mono takes value type arguments by address, so the array holds a pointer to the int and
        // not the int itself.
        void* arguments[1] = {&value};
        return reinterpret_cast<MonoArray*>(CallStaticMethodOfClass(GameClass("RPCPeer"), "Value", arguments));
    }

    void Call(int peer, int mode, int value) {
        // The peer has to be current before its view is used, or the call would go out through
        // another peer's manager.
        peers->Use(peer);
        views[peer]->RPC("Hit", mode, Value(value));
    }

    // Declared first and therefore destroyed last, after the members that follow it.
    LoadedMonoManager loaded;
    // Stays null in the ENet fixtures, which is why TearDown tests it before touching any peer.
    std::unique_ptr<NetworkPeers> peers;
    // Not owned; the objects behind these pointers are destroyed by TearDown.
    std::vector<NetworkView*> views;
    std::vector<MonoScript*> scripts;
    // Kept as ids and not as pointers, so that an entry whose object is already gone is simply not
    // found.
    std::vector<InstanceID> prefabs;
};

// In the expected entries, "from" is the sender as the running peer sees it: -1 for a call run
// locally by its caller, 1 on the server for a call from client 1, and 0 on a client for whatever
// the server sent or relayed. So client 1's call with mode 1 reads "from 1" on the server but
// "from 0" on client 2.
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
        // A relayed call needs two trips, client to server and server to client, so several frames
        // pass before the log is read.
        peers->Frames(5);
        EXPECT_EQ(c.ran, Sorted(TakeLog()));
    }
    // Modes 0 to 2 leave nothing for later joiners; modes 5 and 6, used in the tests below, do.
    EXPECT_TRUE(peers->Manager(0).GetRPCBuffer().empty());
}

TEST_F(NetworkRPCTest, ATargetedCallBetweenClientsIsForwardedByTheServerWithoutRunningThere) {
    ASSERT_TRUE(peers->Connect());
    peers->Use(1);
    views[1]->RPCToTarget("Hit", 2, Value(3));
    peers->Frames(5);
    // The whole log is compared, so an entry from the server would fail this check. Client 2 sees
    // sender 0 although client 1 made the call, because the message came through the server.
    EXPECT_EQ(std::vector<std::string>{"C2 Hit 3 from 0 view 5"}, TakeLog());

    peers->Use(0);
    views[0]->RPCToTarget("Hit", 1, Value(4));
    peers->Frames(5);
    EXPECT_EQ(std::vector<std::string>{"C1 Hit 4 from 0 view 5"}, TakeLog());

    ReportRecorder reports;
    peers->Use(0);
    // Player 9 does not exist. The report is made during the call itself, so no frames are needed
    // before it is counted.
    views[0]->RPCToTarget("Hit", 9, Value(5));
    EXPECT_EQ(1, CountReports(reports, "Can't send RPC function because the target is not connected to the server."));
}

// The masks are tried one by one on group 0: sending to a single player, receiving from a single
// player, and sending as a whole.
TEST_F(NetworkRPCTest, GroupMasksStopCallsForThePlayersThatExcludeThem) {
    ASSERT_TRUE(peers->Connect());
    peers->Use(0).SetSendingSpecific(2, 0, false);
    Call(0, 1, 1);
    peers->Frames(5);
    EXPECT_EQ(std::vector<std::string>{"C1 Hit 1 from 0 view 5"}, TakeLog());

    // A group the receiver does not take from the sender is dropped there, unrelayed.
    peers->Use(0).SetReceivingEnabled(1, 0, false);
    // Sending to player 2 is opened again, so that the silence checked below can only come from
    // the receiving mask and not from the block set earlier.
    peers->Use(0).SetSendingSpecific(2, 0, true);
    Call(1, 1, 2);
    peers->Frames(5);
    EXPECT_TRUE(TakeLog().empty());

    ReportRecorder reports;
    peers->Use(0).SetDebugLevel(1);
    peers->Use(0).SetSendingGlobal(0, false);
    // Mode 2 would normally run on the server as well. The empty log shows that a group disabled
    // as a whole stops the local run too, not just the sending.
    Call(0, 2, 3);
    peers->Frames(5);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(1, CountReports(reports, "RPC Hit is ignored since the group of its network view is disabled."));
}

TEST_F(NetworkRPCTest, BufferedCallsKeepTheirSenderAndCanBeRemovedByIt) {
    ASSERT_TRUE(peers->Connect());
    NetworkManager& server = peers->Manager(0);
    server.SetDebugLevel(1);
    // Client 1 makes the first buffered call and the server the second, with frames in between so
    // that the buffer order is certain: front is sender 1, back is sender 0.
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
    // The last argument is a mask of groups. With 0 no group matches, so nothing is removed even
    // though neither a player nor a view was named.
    peers->Use(0).RemoveRPCs(kUndefinedPlayerIndex, NetworkViewID::GetUnassigned(), 0);
    EXPECT_EQ(1, CountReports(reports, "0 RPC function were removed with RemoveRPC"));
    EXPECT_EQ(2u, server.GetRPCBuffer().size());

    // A client asking for another player's entries removes nothing; for its own, only those.
    peers->Use(1).RemoveRPCs(0, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
    peers->Frames(3);
    EXPECT_EQ(2u, server.GetRPCBuffer().size());
    // Without a player a client means itself: the entry of sender 1 goes and that of sender 0
    // stays. The request has to travel to the server, hence the frames before the check.
    peers->Use(1).RemoveRPCs(kUndefinedPlayerIndex, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
    peers->Frames(3);
    ASSERT_EQ(1u, server.GetRPCBuffer().size());
    EXPECT_EQ(0, server.GetRPCBuffer().front().sender);

    // The server acts on its own buffer directly, so the result can be checked without letting a
    // frame pass.
    peers->Use(0).RemoveRPCs(0, kViewID, 0xFFFFFFFFu);
    EXPECT_TRUE(server.GetRPCBuffer().empty());
}

// Joins the peers by hand, because client 2 has to stay out until the three calls are in the
// buffer.
TEST_F(NetworkRPCTest, ALateJoinerGetsTheBufferedCallsInOrder) {
    NetworkManager& server = peers->Use(0);
    ASSERT_EQ(0, server.InitializeServer(4, NetworkPeers::kServerPort, false));
    ASSERT_EQ(0, peers->Use(1).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0));
    // Connecting takes a number of frames that is not fixed. The loop gives up after 100, and the
    // assertion after it turns that into a failure instead of a hang.
    for (int frame = 0; frame < 100 && !peers->Manager(1).IsClient(); ++frame) peers->Frame();
    ASSERT_TRUE(peers->Manager(1).IsClient());

    // Callers alternate between server and client, with values 1, 2, 3 in order of calling. The
    // frames after each call let it reach the server before the next one is made.
    for (auto [caller, mode, value] : {std::tuple<int, int, int>{0, 6, 1}, {1, 5, 2}, {0, 5, 3}}) {
        Call(caller, mode, value);
        peers->Frames(5);
    }
    // Drops what the first two peers logged, so only the late joiner's entries remain to compare.
    TakeLog();

    ASSERT_EQ(0, peers->Use(2).ConnectToSingleIP("10.0.0.1", NetworkPeers::kServerPort, 0));
    for (int frame = 0; frame < 100 && !peers->Manager(2).IsClient(); ++frame) peers->Frame();
    // Being a client does not mean that the buffered calls have arrived yet, so a few more frames
    // follow.
    peers->Frames(5);
    const std::vector<std::string> expected = {"C2 Hit 1 from 0 view 5", "C2 Hit 2 from 0 view 5",
                                               "C2 Hit 3 from 0 view 5"};
    // Deliberately not sorted, since the order is the point. All three read "from 0", even value 2
    // which client 1 made, because the server delivers them.
    EXPECT_EQ(expected, TakeLog());
}

TEST_F(NetworkRPCTest, ACallForAViewTheServerLacksIsReportedAndGoesNoFurther) {
    ASSERT_TRUE(peers->Connect());
    // Only client 1 has view 9, so the server cannot find it when the call arrives. The view needs
    // no cleanup here, as TearDown walks all views of each peer.
    NetworkView& orphan = ScriptedView(1, NetworkViewID::SceneID(9), "C1 orphan");
    ReportRecorder reports;
    peers->Use(1);
    // Mode 5 is a buffered mode, which gives the empty buffer checked below its meaning: a call
    // that fails on the server is not stored for later joiners either.
    orphan.RPC("Hit", 5, Value(1));
    peers->Frames(5);
    EXPECT_EQ(1, CountReports(reports, "Could't invoke RPC function 'Hit' because the networkView 'SceneID: 9 Level "
                                       "Prefix: 0' doesn't exist"));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(peers->Manager(0).GetRPCBuffer().empty());
}

// Adds prefabs to the three simulated peers. The peers map the same GUID to prefab objects of
// their own, so a test can give them prefabs that differ.
class NetworkInstantiateTest : public NetworkRPCTest {
protected:
    // A prefab of the given number of views, one per level of its hierarchy, with the peer's
    // script at the root; made outside every manager, as assets are.
    GameObject& Prefab(int viewCount, const char* tag) {
        // Leaves no network manager set on return, so a caller has to select a peer again before
        // using one.
        SetManagerInContext(kNetworkManager, nullptr);
        GameObject* root = nullptr;
        Transform* parent = nullptr;
        for (int i = 0; i < viewCount; ++i) {
            GameObject* level = CreateObjectAtRuntime<GameObject>(4);
            level->SetName(i == 0 ? "Prefab" : ("Level" + std::to_string(i)).c_str());
            ProduceAndAttachComponent(*level, Transform::GetClassIDStatic(), nullptr, nullptr);
            AddComponent(*level, NetworkView::GetClassIDStatic(), nullptr, nullptr);
            level->Activate();
            // Component 0 is the Transform, because it is attached first. Each level becomes a
            // child of the one before it: for three views, Level1 sits under the root and Level2
            // under Level1.
            if (parent != nullptr) NetworkPeers::TransformOf(*level->GetComponentAtIndex(0)).SetParent(parent);
            parent = &NetworkPeers::TransformOf(*level->GetComponentAtIndex(0));
            if (root == nullptr) {
                root = level;
                // Only the root is recorded. The index in prefabs follows the order of Prefab
                // calls, so prefabs[1] is client 1's prefab only when the peers are served in
                // order.
                prefabs.push_back(root->GetInstanceID());
            }
        }
        AddPeerScript(*root, tag);
        return *root;
    }
    void Register(int peer, GameObject& prefab) {
        // The map has a single entry and is handed over whole. The prefab argument is built before
        // this body runs, so Use comes after Prefab has cleared the current manager.
        NetworkManager::AssetToPrefab map;
        map[PrefabGUID()] = PPtr<GameObject>(&prefab);
        peers->Use(peer).SetAssetToPrefab(map);
    }
    static std::string ObjectName(NetworkManager& manager, uint32_t id) {
        NetworkView* view = manager.ViewIDToNetworkView(NetworkViewID::AllocatedID(id));
        // An unknown id gives an empty name, so a missing clone shows up as a failed comparison
        // and not as a null dereference.
        return view != nullptr ? view->GetGameObject().GetName() : "";
    }

    static GUID PrefabGUID() {
        GUID guid;
        // Gives the words 1, 2, 3, 4, which the handwritten message in the malformed call test
        // repeats.
        for (uint32_t i = 0; i < 4; ++i) guid.data[i] = i + 1;
        return guid;
    }
};

TEST_F(NetworkInstantiateTest, EveryPeerClonesThePrefabWithTheIdsInHierarchyOrder) {
    Register(0, Prefab(3, "S"));
    Register(1, Prefab(3, "C1"));
    // Client 2's prefab has one view fewer than the three ids that client 1 will send, which
    // provokes the mismatch report checked below.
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
    // Despite the mismatch, client 2 still makes its clone and hands out ids from the top: 50 to
    // the root and 51 to Level1, with 52 left over.
    EXPECT_EQ("Level1", ObjectName(peers->Use(2), 51));
    EXPECT_EQ(1, CountReports(reports,
                              "Network.Instantiate received non-matching number of view id's as contained in prefab"));
    const std::vector<std::string> expected = {"C1 instantiated from -1 view 0", "C2 instantiated from 0 view 0",
                                               "S instantiated from 1 view 0"};
    EXPECT_EQ(expected, Sorted(TakeLog()));

    const std::list<RPCBufferEntry>& buffer = peers->Manager(0).GetRPCBuffer();
    // The instantiation is kept as one entry for later joiners. It belongs to no view, so its view
    // id is unassigned, and its sender is the client that asked.
    ASSERT_EQ(1u, buffer.size());
    EXPECT_EQ("__RPCNetworkInstantiate", buffer.front().name);
    EXPECT_TRUE(buffer.front().viewID.IsUnassigned());
    EXPECT_EQ(1, buffer.front().sender);
}

TEST_F(NetworkInstantiateTest, OnlyRegisteredPrefabsAreInstantiated) {
    ASSERT_TRUE(peers->Connect());
    ReportRecorder reports;
    // This prefab is never registered, so there is no GUID to send for it. The refusal comes
    // before anything is cloned or buffered.
    GameObject& loose = Prefab(1, "S");
    EXPECT_EQ(nullptr, peers->Use(0).Instantiate(loose, Vector3f(), Quaternionf(), 0));
    EXPECT_EQ(1, CountReports(reports, "The object Prefab must be a prefab in the project view."));
    EXPECT_TRUE(peers->Manager(0).GetRPCBuffer().empty());
}

TEST_F(NetworkInstantiateTest, AClientDestroysOnlyItsOwnPlayersObjectsAndTellsTheServer) {
    // Registering in peer order makes prefabs[1] the one that belongs to client 1.
    for (int peer = 0; peer < 3; ++peer) Register(peer, Prefab(1, kTags[peer]));
    ASSERT_TRUE(peers->Connect());
    ASSERT_NE(nullptr, peers->Use(1).Instantiate(*Object::LookupObjectById(prefabs[1]), Vector3f(), Quaternionf(), 0));
    peers->Frames(5);
    ASSERT_EQ("Prefab(Clone)", ObjectName(peers->Use(0), 50));

    ReportRecorder reports;
    // Client 1 names another player and is turned down locally, so its clone with id 50 is still
    // there right after the call.
    peers->Use(1).DestroyPlayerObjects(2);
    EXPECT_EQ(1, CountReports(reports, "A client can only destroy his own player objects, 2 is a remote player"));
    EXPECT_EQ("Prefab(Clone)", ObjectName(peers->Use(1), 50));

    // For its own player number the client's request takes effect, and after some frames view 50
    // is gone on each of the three peers.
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

namespace {

// Calls a client could send that no honest sender writes: each is reported and changes nothing.
TEST_F(NetworkInstantiateTest, MalformedCallsAreReportedAndNothingIsMadeOrPassedOn) {
    Register(0, Prefab(1, "S"));
    ASSERT_TRUE(peers->Connect());
    NetworkManager& server = peers->Use(0);
    // Taken from the real client 1, so the server attributes the handmade messages to a player it
    // knows.
    const NetKit::SystemAddress client = peers->Manager(1).GetPeer().GetInternalID();
    // Writes an instantiate call field by field: group, the four GUID words, one byte, three
    // position and four rotation floats, the id count and a single view id. The count is written
    // as given, whatever number of ids really follows.
    auto instantiate = [](uint32_t group, uint32_t count) {
        NetKit::BitStream stream;
        stream.WriteU32(group);
        for (uint32_t word = 1; word <= 4; ++word) stream.WriteU32(word);
        stream.WriteU8(255);
        for (float value : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}) stream.WriteFloat(value);
        stream.WriteU32(count);
        NetworkViewID::AllocatedID(60).Write(stream);
        return stream;
    };
    NetKit::BitStream truncated;
    // One byte is too short for a view id and the mode bits, so reading stops in the header.
    truncated.WriteU8(0x12);
    NetKit::BitStream shortInt;
    kViewID.Write(shortInt);
    // Target "server": a relayed copy would be reported by the other client too.
    for (int bit = 0; bit < 3; ++bit) shortInt.WriteBit(false);
    // The header is complete, but Hit takes an int and only 16 bits are left for it.
    shortInt.WriteU16(7);
    struct Case {
        const char* name;
        const char* call;
        NetKit::BitStream stream;
        const char* report;
    };
    const Case cases[] = {
        {"truncated header", "Hit", truncated, "Received RPC 'Hit' from 10.0.0.2"},
        {"int cut short", "Hit", shortInt, "Failed to invoke arriving RPC method because the parameters didn't "
                                               "match the function declaration. 'Hit' of 'RPCPeer'."},
        {"id count past the end", "__RPCNetworkInstantiate", instantiate(0, 0xFFFFFFFFu),
         "Network.Instantiate received non-matching number of view id's as contained in prefab"},
        {"group 32", "__RPCNetworkInstantiate", instantiate(32, 1),
         "Network.Instantiate was ignored since the group of the network view is disabled."},
    };
    server.SetDebugLevel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so that a report from one case is not counted in the
        // next.
        ReportRecorder reports;
        NetKit::BitStream message;
        const uint64_t time = 5;
        // Lengths are passed in bits, as a stream need not end on a byte boundary.
        NetKit::WriteRpcMessage(c.call, c.stream.GetData(), static_cast<uint32_t>(c.stream.GetNumberOfBitsUsed()),
                                &time, message);
        // Hands the message straight to the server's peer. The normal sending code on a client
        // would not produce these contents.
        server.GetPeer().HandleRpcPacket(message.GetData(), message.GetNumberOfBitsUsed(), client);
        // Gives a call that was passed on by mistake time to reach a client and appear in the log.
        peers->Frames(3);
        EXPECT_EQ(1, CountReports(reports, c.report));
        EXPECT_TRUE(TakeLog().empty());
        // Id 60 is the one the handmade message carries, so a clone made from it would be found
        // here.
        EXPECT_EQ(nullptr, server.ViewIDToNetworkView(NetworkViewID::AllocatedID(60)));
        EXPECT_TRUE(server.GetRPCBuffer().empty());
    }
}

}  // namespace

namespace {

// The same calls over ENet on the loopback interface, with real time passing.
class NetworkRPCEnetTest : public NetworkRPCTest {
protected:
    // Does not call the base SetUp, so peers is null and views is empty. Call can't be used in
    // these fixtures for that reason.
    void SetUp() override { StartScripts(); }
    void TearDown() override {
        for (size_t peer = 0; peer < managers.size(); ++peer) {
            // Each manager is made current before its objects are destroyed, and is disconnected
            // and deleted only after they are gone.
            SetManagerInContext(kNetworkManager, managers[peer]);
            for (InstanceID id : objects[peer]) {
                if (Object* object = Object::LookupObjectById(id)) DestroyObjectWithChecks(object);
            }
            managers[peer]->Disconnect(0, true);
            DeleteObjectNow(managers[peer]);
        }
        SetManagerInContext(kNetworkManager, nullptr);
        // With peers null the base skips its loop over views and only cleans up prefabs and
        // scripts.
        NetworkRPCTest::TearDown();
    }

    // Puts the manager into the global slot and leaves it there until the next Use. The pumping
    // helpers below end with the last peer current, so a test has to call Use again after them.
    NetworkManager& Use(size_t peer) {
        SetManagerInContext(kNetworkManager, managers[peer]);
        return *managers[peer];
    }
    // A manager on the kit's ENet peer, with a scripted copy of the view.
    NetworkView& AddPeer(const char* tag) {
        managers.push_back(static_cast<NetworkManager*>(
            Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
        // Grows together with managers, so that objects[i] lists what belongs to managers[i].
        objects.emplace_back();
        // The new manager has to be current before the view is added, so that the view belongs to
        // it.
        Use(managers.size() - 1);
        GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
        gameObject->SetName(tag);
        ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
        gameObject->Activate();
        objects.back().push_back(gameObject->GetInstanceID());
        auto* view = static_cast<NetworkView*>(AddComponent(*gameObject, NetworkView::GetClassIDStatic(), nullptr, nullptr));
        view->SetStateSynchronization(NetworkView::kNoStateSynch);
        view->SetViewID(kViewID);
        AddPeerScript(*gameObject, tag);
        return *view;
    }
    // Frames of every manager until the log holds the entry or about 3 s have passed.
    bool PumpUntil(const std::string& entry) {
        // 600 rounds with a pause of 5 ms make the 3 seconds. The log is only searched, not
        // emptied, and a part of an entry is enough to match, so text that an earlier call already
        // logged matches at once.
        for (int frame = 0; frame < 600; ++frame) {
            for (size_t peer = 0; peer < managers.size(); ++peer) Use(peer).NetworkUpdate();
            const std::string calls = StaticStringField(GameClass("RPCLog"), "calls");
            if (calls.find(entry) != std::string::npos) return true;
            NetKit::Sleep(5);
        }
        return false;
    }
    bool Join(size_t peer, int port) {
        if (Use(peer).ConnectToSingleIP("127.0.0.1", port, 0) != 0) return false;
        for (int frame = 0; frame < 600 && !managers[peer]->IsClient(); ++frame) {
            // All managers are updated, not only the joining one, because the server has to answer
            // the request.
            for (size_t each = 0; each < managers.size(); ++each) Use(each).NetworkUpdate();
            NetKit::Sleep(5);
        }
        return managers[peer]->IsClient();
    }

    std::vector<NetworkManager*> managers;
    std::vector<std::vector<InstanceID>> objects;
};

TEST_F(NetworkRPCEnetTest, ABufferedCallReachesALateJoinerAndATargetedCallIsRelayed) {
    AddPeer("S");
    NetworkView& first = AddPeer("C1");
    AddPeer("C2");
    // Port 0 lets the system pick a free one, so parallel runs don't collide. The port actually
    // used is read back afterwards.
    ASSERT_EQ(0, Use(0).InitializeServer(4, 0, false));
    const int port = managers[0]->GetLocalPort();
    ASSERT_TRUE(Join(1, port));

    Use(1);
    first.RPC("Hit", 5, Value(1));
    ASSERT_TRUE(PumpUntil("S Hit 1 from 1"));
    // Checked before client 2 joins: the entry it is about to receive must already be in the
    // buffer.
    ASSERT_EQ(1u, managers[0]->GetRPCBuffer().size());

    ASSERT_TRUE(Join(2, port));
    EXPECT_TRUE(PumpUntil("C2 Hit 1 from 0"));

    Use(1);
    // The player number is read from client 2's manager after its join, since the number is given
    // out when connecting.
    first.RPCToTarget("Hit", managers[2]->GetPlayerID(), Value(2));
    EXPECT_TRUE(PumpUntil("C2 Hit 2 from 0"));
    // The server forwarded the targeted call without running it.
    EXPECT_EQ(std::vector<std::string>({"S Hit 1 from 1 view 5", "C2 Hit 1 from 0 view 5", "C2 Hit 2 from 0 view 5"}),
              TakeLog());
}

// The same peers driven through the script API.
class NetworkScriptAPIEnetTest : public NetworkRPCEnetTest {
protected:
    // Calls a static method of the NetScript class. The peer selected last is the one the script
    // acts on.
    static MonoObject* Run(const char* method, void** arguments = nullptr) {
        return CallStaticMethodOfClass(GameClass("NetScript"), method, arguments);
    }
    static MonoObject* RunOf(const char* className, const char* method, void** arguments = nullptr) {
        return CallStaticMethodOfClass(GameClass(className), method, arguments);
    }
    // Valid only for a boxed int, as the memory is read without looking at its type.
    static int Unbox(MonoObject* value) { return *static_cast<int*>(mono_object_unbox(value)); }
    // Every manager's frames, with real time passing, until the condition holds (about 3 s at most).
    bool PumpWhile(const std::function<bool()>& going) {
        // The argument is the reason to keep going: frames run while it returns true, and the
        // result is true if it has turned false. It is asked once more after the loop, so it must
        // tolerate extra calls.
        for (int frame = 0; frame < 600 && going(); ++frame) {
            for (size_t peer = 0; peer < managers.size(); ++peer) Use(peer).NetworkUpdate();
            NetKit::Sleep(5);
        }
        return !going();
    }
    void Pump(int frames) {
        int left = frames;
        // For 2 frames, left is tested as 2 and 1, then 0 ends the loop. The final test in
        // PumpWhile sees -1, which is also not above zero. More than 600 frames are cut off by
        // PumpWhile.
        PumpWhile([&] { return left-- > 0; });
    }
    int Serve() {
        // The server is always manager 0, so a test adds the "S" peer first.
        Use(0);
        EXPECT_EQ(0, RunInt("Serve"));
        return managers[0]->GetLocalPort();
    }
    // Hides the base Prefab, so calls in this fixture come here and the first argument is a peer,
    // not a number of views. It also registers the prefab, under the same GUID on each peer.
    GameObject& Prefab(size_t peer, const char* tag) {
        Use(peer);
        GameObject* prefab = CreateObjectAtRuntime<GameObject>(4);
        prefab->SetName("Prefab");
        ProduceAndAttachComponent(*prefab, Transform::GetClassIDStatic(), nullptr, nullptr);
        AddComponent(*prefab, NetworkView::GetClassIDStatic(), nullptr, nullptr);
        prefab->Activate();
        AddPeerScript(*prefab, tag);
        prefabs.push_back(prefab->GetInstanceID());
        GUID guid;
        for (uint32_t i = 0; i < 4; ++i) guid.data[i] = i + 1;
        NetworkManager::AssetToPrefab map;
        map[guid] = PPtr<GameObject>(prefab);
        managers[peer]->SetAssetToPrefab(map);
        return *prefab;
    }
    static int RunInt(const char* method, void** arguments = nullptr) {
        return *static_cast<int*>(mono_object_unbox(Run(method, arguments)));
    }
    static std::string RunText(const char* method, void** arguments = nullptr) {
        return ConvertManagedString(reinterpret_cast<MonoString*>(Run(method, arguments)));
    }
    // For joins that a script has started; Join starts the connection itself.
    bool PumpUntilClient(size_t peer) {
        for (int frame = 0; frame < 600 && !managers[peer]->IsClient(); ++frame) {
            for (size_t each = 0; each < managers.size(); ++each) Use(each).NetworkUpdate();
            NetKit::Sleep(5);
        }
        return managers[peer]->IsClient();
    }
};

TEST_F(NetworkScriptAPIEnetTest, ScriptsServeJoinByAddressListAndSendEveryArgumentKind) {
    NetworkView& serverView = AddPeer("S");
    NetworkView& clientView = AddPeer("C1");
    // The caller's copy must have the method too: the call is packed against its declaration.
    for (NetworkView* view : {&serverView, &clientView}) {
        std::string error;
        AddComponent(view->GetGameObject(), 114, Script("RPCTarget"), &error);
        ASSERT_EQ("", error);
    }

    Use(0);
    ASSERT_EQ(0, RunInt("Serve"));
    int port = RunInt("LocalPort");
    ASSERT_EQ(managers[0]->GetLocalPort(), port);
    Use(1);
    // One address in a list connects as the single-address form does.
    void* portArgument[1] = {&port};
    ASSERT_EQ(0, RunInt("JoinList", portArgument));
    ASSERT_TRUE(PumpUntilClient(1));
    EXPECT_EQ("Client False True 1", RunText("State"));
    Use(0);
    EXPECT_EQ("Server True False 1", RunText("State"));

    Use(1);
    void* viewArgument[1] = {GetScriptingObject(&clientView)};
    Run("CallEverything", viewArgument);
    // The text stops at "at " because a time follows that differs from run to run. The accented
    // letter shows that text beyond ASCII survives the trip.
    ASSERT_TRUE(PumpUntil("Everything True -7 2.5 h\xc3\xa9llo 3 0/42/0 1,2,3 0.5,0.25,0.125,1 3:9 at "));
    const std::string calls = StaticStringField(GameClass("RPCLog"), "calls");
    // Checks the rest of the entry, after the varying time, separately. The whole log is printed
    // on failure.
    EXPECT_NE(std::string::npos, calls.find(" from 1 view 0/5/1;")) << calls;
}

TEST_F(NetworkScriptAPIEnetTest, AScriptInstantiatedObjectAndItsDestructionReachTheServer) {
    AddPeer("S");
    AddPeer("C1");
    Prefab(0, "S");
    GameObject& clientPrefab = Prefab(1, "C1");
    // The argument is evaluated first, so the server is listening before client 1 starts to
    // connect.
    ASSERT_TRUE(Join(1, Serve()));
    // The client's first view ids arrive after the join.
    Pump(40);

    Use(1);
    void* prefabArgument[1] = {GetScriptingObject(&clientPrefab)};
    MonoObject* clone = RunOf("NetObjects", "Spawn", prefabArgument);
    ASSERT_NE(nullptr, clone);
    void* cloneArgument[1] = {clone};
    const int index = Unbox(RunOf("NetObjects", "ViewIndex", cloneArgument));
    ASSERT_NE(0, index);
    ASSERT_TRUE(PumpUntil("S instantiated from 1 view "));
    // The id of the client's clone is used to look up the server's copy, which shows that both
    // sides agreed on it.
    const NetworkViewID id = NetworkViewID::AllocatedID(static_cast<uint32_t>(index));
    ASSERT_NE(nullptr, managers[0]->ViewIDToNetworkView(id));

    Use(1);
    RunOf("NetObjects", "Remove", cloneArgument);
    // Waits while the server still knows the view, so true means that the copy disappeared in
    // time.
    EXPECT_TRUE(PumpWhile([&] { return managers[0]->ViewIDToNetworkView(id) != nullptr; }));
}

TEST_F(NetworkScriptAPIEnetTest, OnSerializeNetworkViewCarriesEveryKindAndItsStreamEndsWithTheCall) {
    // State goes out at the send rate, timed by the time manager's real time.
    ScopedGlobalManager<TimeManager> time(kTimeManager);
    AddPeer("S");
    AddPeer("C1");
    ASSERT_TRUE(Join(1, Serve()));
    // Allocated once by the server and given to both objects, which makes them two copies of the
    // same view.
    const NetworkViewID id = Use(0).AllocateViewID();
    for (size_t peer = 0; peer < 2; ++peer) {
        Use(peer);
        GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
        gameObject->SetName("synced");
        ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
        gameObject->Activate();
        objects[peer].push_back(gameObject->GetInstanceID());
        auto* view = static_cast<NetworkView*>(AddComponent(*gameObject, NetworkView::GetClassIDStatic(), nullptr, nullptr));
        std::string error;
        auto* script = static_cast<MonoBehaviour*>(AddComponent(*gameObject, 114, Script("SerializeAll"), &error));
        ASSERT_EQ("", error);
        view->SetViewID(id);
        view->SetStateSynchronization(NetworkView::kUnreliableBruteForce);
        void* arguments[2] = {GetScriptingObject(view), GetScriptingObject(script)};
        // The script, and not the Transform, is made the observed component, so the view's state
        // is whatever the script writes to the stream.
        RunOf("NetObjects", "Observe", arguments);
        EXPECT_EQ(script, view->GetObserved());
    }
    EXPECT_TRUE(PumpUntil("read True Z -1234 123456 2.5 0.5,0.5 1,2,3 3 0/42/0 h\xc3\xa9llo writing False"));
    // The script kept the stream from its callback. Once the callback is over, using it raises an
    // exception instead of reaching the finished stream.
    EXPECT_EQ("NullReferenceException []", ConvertManagedString(reinterpret_cast<MonoString*>(RunOf("NetObjects", "UseKeptStream"))));
}

TEST_F(NetworkScriptAPIEnetTest, ScriptsPublishOnTheMasterServerAndListTheHost) {
    ScopedGlobalManager<MasterServerInterface> masterServer(kMasterServerInterface);
    std::unique_ptr<NetKit::NetPeer> masterPeer = NetKit::CreatePeer();
    ASSERT_TRUE(masterPeer->Startup(16, 1, 0));
    masterPeer->SetMaximumIncomingConnections(16);
    // Works on the peer above, so it is declared after it and destroyed before it.
    FakeDatabaseServer database(*masterPeer);
    database.EnableMasterServer();
    AddPeer("S");
    Serve();
    int masterPort = masterPeer->GetInternalID().port;
    void* portArgument[1] = {&masterPort};
    RunOf("NetMaster", "Publish", portArgument);
    // A frame loop of its own, because the stand-alone database and the master server interface
    // are not among the managers that PumpWhile updates.
    auto frame = [&] {
        database.Process();
        Use(0).NetworkUpdate();
        masterServer->NetworkUpdate();
        NetKit::Sleep(5);
    };
    for (int i = 0; i < 600 && !masterServer->IsRegistered(); ++i) frame();
    ASSERT_TRUE(masterServer->IsRegistered());
    RunOf("NetMaster", "Ask");
    // The host list arrives some frames after the request, so the count is asked again each frame
    // until it is no longer zero.
    for (int i = 0; i < 600 && Unbox(RunOf("NetMaster", "Count")) == 0; ++i) frame();
    ASSERT_EQ(1, Unbox(RunOf("NetMaster", "Count")));
    EXPECT_EQ("kart Race fun 1/5 port " + std::to_string(managers[0]->GetLocalPort()) +
                  " ips 1 nat False password False guid True",
              ConvertManagedString(reinterpret_cast<MonoString*>(RunOf("NetMaster", "First"))));
    // Called while the interface and the master peer still exist; both go out of scope at the end
    // of the test.
    masterServer->UnregisterHost();
}

TEST_F(NetworkScriptAPIEnetTest, WithoutAMasterServerInterfaceAScriptGetsAnError) {
    AddPeer("S");
    // No interface is created in this test, so the script catches an exception, and its message
    // stands in the brackets.
    EXPECT_EQ("NullReferenceException [The master server interface is not loaded.]",
              ConvertManagedString(reinterpret_cast<MonoString*>(RunOf("NetMaster", "CountOrError"))));
}

TEST_F(NetworkScriptAPIEnetTest, AGroupOutOfRangeIsReportedAndTheOldGroupKept) {
    NetworkView& view = AddPeer("S");
    ReportRecorder reports;
    int group = 7;
    void* arguments[2] = {GetScriptingObject(&view), &group};
    EXPECT_EQ("7", RunText("SetGroup", arguments));
    // The argument array holds the address of group, so changing the variable is enough to change
    // what the next call passes. The answer stays "7", as 32 is one above the highest group.
    group = 32;
    EXPECT_EQ("7", RunText("SetGroup", arguments));
    EXPECT_EQ(1, CountReports(reports, "Groups must be between 0 and 31."));
}

TEST_F(NetworkScriptAPIEnetTest, AScriptRaisesTheBufferBoundsOfTheServer) {
    AddPeer("S");
    ReportRecorder reports;
    EXPECT_EQ("5000 4194304 20000 8388608 True", RunText("RaiseBufferBounds"));
    EXPECT_EQ(1, CountReports(reports, "Network.maxBufferedBytes: a bound cannot be negative (-1)"));
    // Read from the native side, to show that the values set by the script reached the manager and
    // not just the script's own copy.
    EXPECT_EQ(5000, managers[0]->GetLimits().bufferedCallsPerPlayer);
    EXPECT_TRUE(managers[0]->GetLimits().relayOnlyOwnViews);
}

TEST_F(NetworkScriptAPIEnetTest, ADestroyedPingAndALooseStreamAreSafe) {
    AddPeer("S");
    // The destroyed ping answers with fixed values and the empty brackets show no error, whereas
    // the stream that belongs to no callback raises an exception.
    EXPECT_EQ("False -1 []", RunText("PingAfterDestroy"));
    EXPECT_EQ("NullReferenceException []", RunText("UseLooseStream"));
}

}  // namespace

namespace {

// Script classes are also set up on the loading thread: their names reach the kits by the frame.
TEST_F(NetworkRPCTest, ANameFromAnotherThreadIsRegisteredByTheNextFrame) {
    // Registered names stay for the process: a repeated run needs a name of its own.
    static int run = 0;
    const std::string name = "FromLoadingThread" + std::to_string(++run);
    std::thread loading([&name] { NetworkManager::RegisterScriptRPC(name.c_str()); });
    // Waiting here means the name is fully handed over before the steps below, so their outcome
    // does not depend on thread timing.
    loading.join();
    NetworkManager& server = peers->Use(0);
    const NetKit::SystemAddress sender = peers->Manager(1).GetPeer().GetInternalID();
    NetKit::BitStream message;
    NetKit::WriteRpcMessage(name, nullptr, 0, nullptr, message);
    // The name is not known to this peer yet, so the first attempt returns an error text.
    EXPECT_NE("", server.GetPeer().HandleRpcPacket(message.GetData(), message.GetNumberOfBitsUsed(), sender));
    // This update passes the name on to the peer; the very same message is then accepted below.
    server.NetworkUpdate();
    ReportRecorder reports;
    EXPECT_EQ("", server.GetPeer().HandleRpcPacket(message.GetData(), message.GetNumberOfBitsUsed(), sender));
    // It ran: this peer serves no one and joined no one, so the call is refused as a stranger's.
    EXPECT_EQ(1, CountReports(reports, "Network: ignored a call from " + sender.ToString()));
}

}  // namespace
