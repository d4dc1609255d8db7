/*
 * Tests state synchronization between a server and its clients on one in-memory network. A test
 * joins the peers, puts a view with the same id on each, changes the source object, runs frames
 * and then checks the copies and the recorded debug lines. Forged or broken messages are injected
 * straight into a peer with a chosen sender. Later fixtures cover scene id numbering and the rigid
 * body and animation serializers, and the last test repeats the transform case over real sockets.
 */
#include "Runtime/Network/Tests/NetworkPeers.h"

#include "Runtime/Network/BitStream.h"
#include "Runtime/Terrain/WindZone.h"

#include <gtest/gtest.h>

namespace {

// Neither of the two sending texts contains the other, so they can be counted apart. Both begin
// with "Sending generic", which counts them together.
const char* kReceived = "Received state update for view ID";
const char* kSentInitial = "Sending generic initial state update";
const char* kSentUpdate = "Sending generic state update";

NetKit::MemoryPeer& MemoryPeerOf(NetworkManager& manager) { return static_cast<NetKit::MemoryPeer&>(manager.GetPeer()); }

// A state message for a transform as an owner writes it without delta.
std::vector<uint8_t> TransformMessage(uint8_t messageID, const NetworkViewID& id, const Vector3f& position) {
    // The header is a timestamp byte, eight bytes of time, the message id and the view id. The
    // values must follow in the order position, rotation, scale, as the reader takes them by
    // place.
    NetKit::BitStream out;
    out.WriteU8(NetKit::Timestamp);
    out.WriteU64(1234);
    out.WriteU8(messageID);
    id.Write(out);
    BitStream serializer(out, false);
    Vector3f p = position;
    Quaternionf r = Quaternionf::identity();
    Vector3f s(1, 1, 1);
    serializer.SerializeVector3(p);
    serializer.SerializeQuaternion(r);
    serializer.SerializeVector3(s);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

class NetworkViewTest : public ::testing::Test {
protected:
    // The level is raised on every manager because the tests count debug lines. It comes after
    // connecting, so the handshake runs at the default level.
    void Join(int count) {
        peers = std::make_unique<NetworkPeers>(count);
        ASSERT_TRUE(peers->Connect());
        for (int i = 0; i < count; ++i) peers->Manager(i).SetDebugLevel(kNetworkLogFull);
    }
    // The same server-owned view on every peer.
    std::vector<NetworkView*> SharedView(int mode = NetworkView::kReliableDeltaCompressed) {
        NetworkViewID id = peers->Use(0).AllocateViewID();
        std::vector<NetworkView*> views;
        for (int i = 0; i < peerCount(); ++i) views.push_back(&peers->View(i, id, mode));
        return views;
    }
    int peerCount() const { return static_cast<int>(peerTotal); }
    // The message carries the address of fromPeer without that peer sending anything, which lets a
    // test play the server or another client. It is handled in the receiver's next update.
    void Inject(int peer, const std::vector<uint8_t>& bytes, int fromPeer) {
        NetKit::SystemAddress from = peers->Manager(fromPeer).GetPeer().GetInternalID();
        peers->Network().InjectPacket(MemoryPeerOf(peers->Manager(peer)), bytes.data(), bytes.size(), from);
    }

    std::unique_ptr<NetworkPeers> peers;
    // SharedView makes this many views, so a test with three peers must set it as well as call
    // Join(3).
    size_t peerTotal = 2;
};

TEST_F(NetworkViewTest, ReliableDeltaSendsTheInitialStateOnceAndThenOnlyChanges) {
    Join(2);
    std::vector<NetworkView*> views = SharedView();
    Transform& source = NetworkPeers::TransformOf(*views[0]);
    Transform& target = NetworkPeers::TransformOf(*views[1]);
    source.SetLocalPosition(Vector3f(1, 2, 3));

    ReportRecorder reports;
    // Peer 1's debug line of each state it takes goes through the limiter.
    const RemoteLineCounter received(peers->Manager(1), peers->Manager(0).GetPeer().GetInternalID(), "received state",
                                     kReceived);
    peers->Frames(30);
    EXPECT_EQ(received.Count(reports), 1);
    EXPECT_EQ(CountReports(reports, kSentInitial), 1);
    EXPECT_EQ(CountReports(reports, kSentUpdate), 0);
    EXPECT_EQ(target.GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_TRUE(views[1]->HasInitialState());

    // Below the thresholds nothing is sent and the receiver keeps its values.
    source.SetLocalPosition(Vector3f(1.000005f, 2, 3));
    source.SetLocalScale(Vector3f(1.000005f, 1, 1));
    source.SetLocalRotation(Quaternionf(0.00005f, 0, 0, 1));
    peers->Frames(30);
    EXPECT_EQ(received.Count(reports), 1);
    EXPECT_EQ(target.GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(target.GetLocalScale(), Vector3f(1, 1, 1));

    // One component passes the threshold, so exactly one more update goes out, and it is a plain
    // update because the client already has its initial state.
    source.SetLocalPosition(Vector3f(4, 2, 3));
    peers->Frames(30);
    EXPECT_EQ(received.Count(reports), 2);
    EXPECT_EQ(CountReports(reports, kSentUpdate), 1);
    EXPECT_NEAR(target.GetLocalPosition().x, 4, 1e-6f);
    // Compared with what was last sent, not with the last small step: no drift goes out.
    EXPECT_EQ(target.GetLocalScale(), Vector3f(1, 1, 1));
}

TEST_F(NetworkViewTest, UnreliableModeSendsEveryIntervalInTheFirstFrameAfterIt) {
    Join(2);
    std::vector<NetworkView*> views = SharedView(NetworkView::kUnreliableBruteForce);
    ReportRecorder reports;
    std::vector<int> sendFrames;
    // The shared beginning of the two texts is counted, since the first send is the initial state
    // and the later ones are updates. 43 frames hold six sends at a spacing of seven.
    for (int frame = 0; frame < 43; ++frame) {
        int before = CountReports(reports, "Sending generic");
        peers->Frame();
        if (CountReports(reports, "Sending generic") > before) sendFrames.push_back(frame);
    }
    // 1/15 s is 66.7 ms: with 10 ms frames every 7th frame sends.
    ASSERT_GE(sendFrames.size(), 5u);
    // Six frames make 60 ms, still short of the interval, and seven make 70 ms.
    for (size_t i = 1; i < sendFrames.size(); ++i) EXPECT_EQ(sendFrames[i] - sendFrames[i - 1], 7);
    EXPECT_EQ(CountReports(reports, kSentInitial), 1);

    // A stopped message queue still sends.
    peers->Manager(0).SetMessageQueueRunning(false);
    int before = CountReports(reports, kSentUpdate);
    peers->Frames(14);
    // Any 14 frames in a row hold two sends at a spacing of seven, wherever the count starts.
    EXPECT_EQ(CountReports(reports, kSentUpdate) - before, 2);
}

TEST_F(NetworkViewTest, NothingIsSentWhileNoPlayerIsConnected) {
    // The server is started by hand because Join would also connect a client. The brute force mode
    // would send at every interval if anyone were there to receive.
    peers = std::make_unique<NetworkPeers>(1);
    ASSERT_EQ(peers->Use(0).InitializeServer(4, NetworkPeers::kServerPort, false), 0);
    peers->Manager(0).SetDebugLevel(kNetworkLogFull);
    peers->View(0, peers->Use(0).AllocateViewID(), NetworkView::kUnreliableBruteForce);
    ReportRecorder reports;
    peers->Frames(30);
    EXPECT_EQ(CountReports(reports, "Sending generic"), 0);
}

TEST_F(NetworkViewTest, AnUpdateBeforeTheInitialStateIsRejectedOnlyInReliableMode) {
    struct Case {
        int mode;
        bool applied;
    };
    for (Case c : {Case{NetworkView::kReliableDeltaCompressed, false}, Case{NetworkView::kUnreliableBruteForce, true}}) {
        Join(2);
        NetworkViewID id = peers->Use(0).AllocateViewID();
        // Only the client has the view, so nothing but the injected message reaches it.
        NetworkView& view = peers->View(1, id, c.mode);
        ReportRecorder reports;
        // The sender is the server, which owns the view, so the missing initial state is the only
        // reason left to refuse the message.
        Inject(1, TransformMessage(NetMsg::StateUpdate, id, Vector3f(5, 6, 7)), 0);
        peers->Frames(2);
        EXPECT_EQ(NetworkPeers::TransformOf(view).GetLocalPosition() == Vector3f(5, 6, 7), c.applied) << c.mode;
        EXPECT_EQ(CountReports(reports, "but no initial state has ever been sent. Ignoring message."), c.applied ? 0 : 1)
            << c.mode;
        // Without this, Join would build the next set of peers before the assignment destroys the
        // old one, and both would exist at once.
        peers.reset();
    }
}

TEST_F(NetworkViewTest, APlayerOutOfScopeGetsNothingAndBackInScopeGetsUpdatesOnly) {
    peerTotal = 3;
    Join(3);
    std::vector<NetworkView*> views = SharedView();
    Transform& source = NetworkPeers::TransformOf(*views[0]);
    Transform& second = NetworkPeers::TransformOf(*views[2]);
    peers->Use(0);
    // Player 2 is shut out before the first frame, so it misses the initial state that player 1
    // gets. Once back in scope it still receives its own.
    ASSERT_TRUE(views[0]->SetScope(2, false));
    peers->Frames(10);
    EXPECT_FALSE(views[2]->HasInitialState());
    peers->Use(0);
    ASSERT_TRUE(views[0]->SetScope(2, true));
    peers->Frames(10);
    EXPECT_TRUE(views[2]->HasInitialState());

    peers->Use(0);
    ASSERT_TRUE(views[0]->SetScope(2, false));
    // This change goes out while player 2 is out of scope, so peer 1 moves and peer 2 stays at the
    // origin.
    source.SetLocalPosition(Vector3f(3, 0, 0));
    ReportRecorder reports;
    peers->Frames(10);
    EXPECT_EQ(NetworkPeers::TransformOf(*views[1]).GetLocalPosition(), Vector3f(3, 0, 0));
    EXPECT_EQ(second.GetLocalPosition(), Vector3f(0, 0, 0));

    peers->Use(0);
    ASSERT_TRUE(views[0]->SetScope(2, true));
    // Only y changes after the return, and only y is checked on peer 2. The player had its initial
    // state before, so none is sent again.
    source.SetLocalPosition(Vector3f(3, 8, 0));
    peers->Frames(10);
    EXPECT_EQ(CountReports(reports, kSentInitial), 0);
    EXPECT_EQ(second.GetLocalPosition().y, 8);

    peers->Use(0);
    // There is no player 7, so the call reports failure.
    EXPECT_FALSE(views[0]->SetScope(7, false));
}

TEST_F(NetworkViewTest, ARelayedPlayersStateGoesThroughTheProxyWrapped) {
    Join(2);
    NetworkManager& server = peers->Use(0);
    NetKit::SystemAddress client = peers->Manager(1).GetPeer().GetInternalID();
    // The relayed flag sends this player's state to the proxy address instead of straight to the
    // player, so both have to be set before the first frame.
    server.GetPlayerEntry(1)->relayed = true;
    // The client stands in for the proxy: what it gets is the [134][player][message] form.
    server.SetProxyAddress(client);
    std::vector<NetworkView*> views = SharedView();
    ReportRecorder reports;
    peers->Frames(10);
    EXPECT_EQ(CountReports(reports, "Sending initial state relay message through proxy, destination is " +
                                        client.ToString()),
              1);
    EXPECT_EQ(CountReports(reports, kSentInitial), 0);
    // The client does not unwrap the relay form. It sees 134 as an unknown message id, so its view
    // never gets the state inside.
    EXPECT_FALSE(views[1]->HasInitialState());
    EXPECT_EQ(CountReports(reports, "Unhandled message 134"), 1);
}

TEST_F(NetworkViewTest, GroupsOutsideZeroToThirtyOneAreRefused) {
    Join(2);
    NetworkView& view = *SharedView()[0];
    peers->Use(0);
    view.SetGroup(5);
    ReportRecorder reports;
    // 32 and -1 are the nearest values outside the range. Each is reported and leaves the group at
    // 5.
    view.SetGroup(32);
    view.SetGroup(-1);
    EXPECT_EQ(view.GetGroup(), 5);
    EXPECT_EQ(CountReports(reports, "Groups must be between 0 and 31."), 2);
}

TEST_F(NetworkViewTest, AClientsOwnStateReachesTheServerWhichForwardsItToTheOthersButNotTheOwner) {
    peerTotal = 3;
    Join(3);
    NetworkViewID id = peers->Use(1).AllocateViewID();
    // A client can only draw ids from batches the server gave it, so this also shows that one has
    // arrived by the end of connecting.
    ASSERT_FALSE(id.IsUnassigned());
    std::vector<NetworkView*> views;
    for (int i = 0; i < 3; ++i) views.push_back(&peers->View(i, id));
    EXPECT_EQ(views[0]->GetOwnerAddress(), peers->Manager(1).GetPeer().GetInternalID());
    EXPECT_EQ(views[1]->GetOwnerAddress(), peers->Manager(1).GetPeer().GetInternalID());
    // Peer 2 knows its own batches but not those of another client, so it cannot name the owner.
    // The server can, from its batch list.
    EXPECT_TRUE(views[2]->GetOwnerAddress().IsUnassigned());

    NetworkPeers::TransformOf(*views[1]).SetLocalPosition(Vector3f(9, 9, 9));
    ReportRecorder reports;
    peers->Frames(30);
    EXPECT_EQ(NetworkPeers::TransformOf(*views[0]).GetLocalPosition(), Vector3f(9, 9, 9));
    EXPECT_EQ(NetworkPeers::TransformOf(*views[2]).GetLocalPosition(), Vector3f(9, 9, 9));
    // A state echoed back to its owner would be reported with this text, so zero shows that
    // forwarding leaves the owner out.
    EXPECT_EQ(CountReports(reports, "this players owns"), 0);

    // The server never sends the owner its own state; a forged one is refused by the owner.
    Inject(1, TransformMessage(NetMsg::StateInitial, id, Vector3f(1, 1, 1)), 0);
    peers->Frames(2);
    EXPECT_EQ(NetworkPeers::TransformOf(*views[1]).GetLocalPosition(), Vector3f(9, 9, 9));
    EXPECT_EQ(CountReports(reports, "State update for an object this players owns has been received."), 1);
}

TEST_F(NetworkViewTest, BadStateMessagesAreReportedAndDropped) {
    peerTotal = 3;
    Join(3);
    NetworkViewID owned = peers->Use(1).AllocateViewID();
    std::vector<NetworkView*> views;
    for (int i = 0; i < 3; ++i) views.push_back(&peers->View(i, owned, NetworkView::kUnreliableBruteForce));
    // The server allocates this id but has no view for it, so only injected messages can move the
    // copy on peer 2.
    NetworkViewID serverView = peers->Use(0).AllocateViewID();
    NetworkView& clientCopy = peers->View(2, serverView, NetworkView::kUnreliableBruteForce);
    peers->Frames(2);
    Transform& onServer = NetworkPeers::TransformOf(*views[0]);
    const Vector3f before = onServer.GetLocalPosition();

    ReportRecorder reports;
    // Client 2 tries to move client 1's object on the server.
    Inject(0, TransformMessage(NetMsg::StateUpdate, owned, Vector3f(50, 0, 0)), 2);
    // An unknown view.
    Inject(0, TransformMessage(NetMsg::StateUpdate, NetworkViewID::AllocatedID(4000), Vector3f()), 1);
    // A client hears a server view's state from another client.
    Inject(2, TransformMessage(NetMsg::StateUpdate, serverView, Vector3f(60, 0, 0)), 1);
    // A truncated message and a lone id byte.
    std::vector<uint8_t> cut = TransformMessage(NetMsg::StateUpdate, owned, Vector3f(70, 0, 0));
    // The header takes 10 bytes and the view id 2, so the cut leaves 2 bytes of the position's x.
    // Client 1 owns the view, so the message passes the owner check and reaches the serializer.
    cut.resize(14);
    Inject(0, cut, 1);
    Inject(0, {NetMsg::StateUpdate}, 1);
    // Only the two receivers are updated. Each takes its injected messages without a frame running
    // for all the peers.
    peers->Use(0).NetworkUpdate();
    peers->Use(2).NetworkUpdate();

    EXPECT_EQ(CountReports(reports, "who does not own it. Packet was ignored."), 1);
    EXPECT_EQ(CountReports(reports, "but the NetworkView doesn't exist"), 1);
    EXPECT_EQ(CountReports(reports, "State update was received from someone else than the server."), 1);
    EXPECT_EQ(NetworkPeers::TransformOf(clientCopy).GetLocalPosition(), Vector3f(0, 0, 0));
    // The truncated state's values past its end stay as they were.
    EXPECT_EQ(onServer.GetLocalPosition().y, before.y);
    EXPECT_EQ(onServer.GetLocalScale(), Vector3f(1, 1, 1));
}

TEST_F(NetworkViewTest, AnUnsupportedObservedComponentIsReported) {
    Join(2);
    NetworkView& view = *SharedView()[0];
    peers->Use(0);
    view.SetObserved(&peers->Add<WindZone>(0, view.GetGameObject()));
    ReportRecorder reports;
    peers->Frames(10);
    // The text is matched exactly, with its two spaces before the class name. At least one report
    // is asked for, as the view may try again in later frames.
    EXPECT_GE(CountReports(reports, "Network View synchronization of  WindZone is not supported. Pack the state "
                                    "manually from a script."),
              1);
}

TEST_F(NetworkViewTest, ViewsJoinTheListsOfTheirModeAndMoveWhenItChanges) {
    peers = std::make_unique<NetworkPeers>(1);
    NetworkManager& manager = peers->Use(0);
    NetworkView& view = peers->View(0, NetworkViewID::AllocatedID(3));
    auto contains = [&](std::vector<NetworkView*>& list) {
        return std::find(list.begin(), list.end(), &view) != list.end();
    };
    EXPECT_TRUE(contains(manager.GetSynchronizedViews()));
    EXPECT_TRUE(contains(manager.GetAllViews()));
    // A new view observes its own Transform unless told otherwise.
    EXPECT_EQ(view.GetObserved(), &NetworkPeers::TransformOf(view));
    view.SetStateSynchronization(NetworkView::kNoStateSynch);
    EXPECT_FALSE(contains(manager.GetSynchronizedViews()));
    EXPECT_TRUE(contains(manager.GetNonSynchronizedViews()));
    view.SetEnabled(false);
    // A disabled view leaves the list of its mode and is no longer found by id, but it stays in
    // the list of all views until it is destroyed.
    EXPECT_FALSE(contains(manager.GetNonSynchronizedViews()));
    EXPECT_TRUE(contains(manager.GetAllViews()));
    EXPECT_EQ(manager.ViewIDToNetworkView(NetworkViewID::AllocatedID(3)), nullptr);
}

}  // namespace

namespace {

// Scene views take their ids as they awake, which happens only while the world is not
// playing (the editor's side of loading a level).
class SceneViewIDTest : public ::testing::Test {
protected:
    SceneViewIDTest() : peers(1) { SetPlayerRunning(false); }
    // The body runs before the members are destroyed, so the world is playing again by the time
    // the peers go, and later tests find it in that state.
    ~SceneViewIDTest() override { SetPlayerRunning(true); }
    // A view saved with the id, awoken as loading from a file does.
    NetworkView& Loaded(const NetworkViewID& id) {
        NetworkView& view = peers.View(0, id);
        // The argument 1 marks the wake as a load from a file. The prefix test below passes 0 for
        // a view made in code and gets other results.
        view.WakeAfterLoad(1);
        return view;
    }
    NetworkPeers peers;
};

TEST_F(SceneViewIDTest, DuplicateAndUnassignedSceneIDsAreRenumberedAfterTheLargest) {
    // The first view to wake keeps its id, and the later one with the same id takes the largest
    // plus one: 5, then 6.
    NetworkView& first = Loaded(NetworkViewID::SceneID(5));
    NetworkView& second = Loaded(NetworkViewID::SceneID(5));
    EXPECT_EQ(first.GetViewID(), NetworkViewID::SceneID(5));
    EXPECT_EQ(second.GetViewID(), NetworkViewID::SceneID(6));
    // Added at run time with no id: the next after the largest.
    GameObject& gameObject = peers.MakeObject(0, "fresh");
    NetworkView& fresh = peers.Add<NetworkView>(0, gameObject);
    EXPECT_EQ(fresh.GetViewID(), NetworkViewID::SceneID(7));
    // An allocated id in a scene is no scene id.
    NetworkView& allocated = Loaded(NetworkViewID::AllocatedID(2));
    EXPECT_EQ(allocated.GetViewID(), NetworkViewID::SceneID(8));
}

TEST_F(SceneViewIDTest, LoadedSceneViewsTakeTheManagersLevelPrefix) {
    // The prefix is set before the load because a view picks it up as it wakes. The view woken
    // with 0 keeps the prefix it was made with.
    peers.Use(0).SetLevelPrefix(3);
    NetworkView& loaded = Loaded(NetworkViewID::SceneID(9));
    EXPECT_EQ(loaded.GetViewID(), NetworkViewID::SceneID(9, 3));
    NetworkView& made = peers.View(0, NetworkViewID::SceneID(10));
    made.WakeAfterLoad(0);
    EXPECT_EQ(made.GetViewID(), NetworkViewID::SceneID(10));
}

TEST_F(SceneViewIDTest, NothingIsRenumberedWhileTheWorldPlays) {
    SetPlayerRunning(true);
    Loaded(NetworkViewID::SceneID(5));
    // This is the same duplicate as in the renumbering test, which became 6 there. Here both views
    // keep 5.
    NetworkView& second = Loaded(NetworkViewID::SceneID(5));
    EXPECT_EQ(second.GetViewID(), NetworkViewID::SceneID(5));
}

}  // namespace

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"

namespace {

// The built-in serializers between a server's view and a client's copy.
class ObservedStateTest : public NetworkViewTest {
protected:
    // The physics manager has to exist before a body is added. TearDown goes the other way: first
    // the peers with their bodies, then the manager, then the class.
    void SetUp() override {
        PhysicsManager::InitializeClass();
        physics = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
        Join(2);
    }
    void TearDown() override {
        peers.reset();
        physics.reset();
        SetManagerInContext(kPhysicsManager, nullptr);
        PhysicsManager::CleanupClass();
    }
    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> physics;
};

TEST_F(ObservedStateTest, RigidBodyStateRoundTripsInWorldSpace) {
    std::vector<NetworkView*> views = SharedView();
    Rigidbody& source = peers->Add<Rigidbody>(0, views[0]->GetGameObject());
    Rigidbody& target = peers->Add<Rigidbody>(1, views[1]->GetGameObject());
    // Each peer is made current before its view is changed. Both ends must observe the same kind
    // of component, since the state is read back by position in the stream.
    peers->Use(0);
    views[0]->SetObserved(&source);
    peers->Use(1);
    views[1]->SetObserved(&target);
    source.SetPosition(Vector3f(1, 2, 3));
    // 0.36 and 0.64 add up to 1, so the rotation is already of unit length and normalizing it
    // changes nothing beyond rounding.
    source.SetRotation(Quaternionf(0, 0.6f, 0, 0.8f));
    source.SetVelocity(Vector3f(0, 4, 0));
    source.SetAngularVelocity(Vector3f(0, 0, 2));
    peers->Frames(10);
    EXPECT_EQ(target.GetPosition(), Vector3f(1, 2, 3));
    EXPECT_NEAR(target.GetRotation().y, 0.6f, 1e-5f);
    EXPECT_NEAR(target.GetRotation().w, 0.8f, 1e-5f);
    EXPECT_EQ(target.GetVelocity(), Vector3f(0, 4, 0));
    EXPECT_EQ(target.GetAngularVelocity(), Vector3f(0, 0, 2));
}

TEST_F(ObservedStateTest, AnimationStatesRoundTripByIndex) {
    std::vector<NetworkView*> views = SharedView();
    // Both peers add the same clips in the same order, so index 0 is walk and 1 is run on each
    // side. States travel by index, and another order would apply them to the wrong clip.
    auto animated = [&](int peer, NetworkView& view) -> Animation& {
        Animation& animation = peers->Add<Animation>(peer, view.GetGameObject());
        AnimationClip* clip = CreateObjectAtRuntime<AnimationClip>();
        AnimationCurve<float> curve;
        curve.AddKey(Keyframe<float>(0, 0));
        curve.AddKey(Keyframe<float>(4, 1));
        clip->SetCurve("", 108, PPtr<MonoScript>(), "m_Intensity", &curve);
        animation.AddClip(*clip, "walk");
        animation.AddClip(*clip, "run");
        view.SetObserved(&animation);
        // The list is built here, before the states are counted or fetched by index.
        animation.BuildStateList();
        return animation;
    };
    Animation& source = animated(0, *views[0]);
    Animation& target = animated(1, *views[1]);
    ASSERT_EQ(target.GetStateCount(), 2);
    AnimationState* run = source.GetStateAtIndex(1);
    // Only run is changed, so a shift by one index would show up as walk being enabled. The time
    // of 1.25 lies inside the curve, which ends at 4.
    run->SetEnabled(true);
    run->SetWeight(0.5f);
    run->SetTime(1.25f);
    peers->Frames(10);
    AnimationState* received = target.GetStateAtIndex(1);
    EXPECT_TRUE(received->IsEnabled());
    EXPECT_FLOAT_EQ(received->GetWeight(), 0.5f);
    EXPECT_NEAR(received->GetTime(), 1.25, 1e-6);
    EXPECT_FALSE(target.GetStateAtIndex(0)->IsEnabled());
}

}  // namespace

#include "External/netkit/NetKit.h"

#include <unistd.h>

namespace {

TEST(NetworkViewEnetTest, TransformStateCrossesLoopbackOverEnet) {
    NetworkPeers peers(2, true);
    // The port lies between 20000 and 39999 and depends on the process id, so test runs side by
    // side rarely share one. Process 41234, for example, gets 21234.
    const int port = 20000 + static_cast<int>(getpid() % 20000);
    ASSERT_EQ(peers.Use(0).InitializeServer(2, port, false), 0);
    ASSERT_EQ(peers.Use(1).ConnectToSingleIP("127.0.0.1", port, 0), 0);
    // Real sockets: bounded by rounds, not by time.
    for (int round = 0; round < 2000 && !peers.Manager(1).IsClient(); ++round) {
        peers.Frame();
        NetKit::Sleep(1);
    }
    ASSERT_TRUE(peers.Manager(1).IsClient());
    NetworkViewID id = peers.Use(0).AllocateViewID();
    NetworkView& source = peers.View(0, id);
    NetworkView& target = peers.View(1, id);
    NetworkPeers::TransformOf(source).SetLocalPosition(Vector3f(7, 8, 9));
    // The loop ends as soon as the state arrives. Exact comparison works because 7, 8 and 9 have
    // exact float values.
    for (int round = 0; round < 2000 && NetworkPeers::TransformOf(target).GetLocalPosition() != Vector3f(7, 8, 9);
         ++round) {
        peers.Frame();
        NetKit::Sleep(1);
    }
    EXPECT_EQ(NetworkPeers::TransformOf(target).GetLocalPosition(), Vector3f(7, 8, 9));
    EXPECT_TRUE(target.HasInitialState());
}

}  // namespace
