/*
 * Tests the scene's culling with and without occlusion data, its visibility notices, the removal
 * of nodes and the stored form. Tests compare the list that Cull returns and the shared Events
 * log, both by order. They play a frame by hand: NotifyBecameInvisible opens it, BeginCameraRender
 * prepares a camera, Cull runs a pass and ApplyPendingRemovals finishes the removals. While the
 * nodes are locked or a notice is running, a removal only marks its node, so counts and handles
 * change later than the call. Occlusion tests write their data with the test kit, which must be
 * installed before the data is loaded.
 */
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/Occlusion/TestOcclusionKit.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Tests/SceneTestSupport.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include <gtest/gtest.h>

using SceneTest::Events;
using SceneTest::CullingBoxRenderer;

namespace {

// What a pass kept, compared by address and in order.
typedef std::vector<const BaseRenderer*> Kept;

// The kit installed for one test.
class KitScope {
public:
    explicit KitScope(OcclusionKit& kit) { SetOcclusionKit(&kit); }
    // Clears the kit instead of restoring an earlier one, so these scopes must not be nested.
    ~KitScope() { SetOcclusionKit(nullptr); }
};

AABB Box(float x, float y, float z) { return AABB(Vector3f(x, y, z), Vector3f(0.5f, 0.5f, 0.5f)); }

}  // namespace

// Each case adds one renderer to an empty scene, culls once and takes it out again, so that no
// case affects the next.
TEST_F(SceneFixture, CullingCasesOfPlanesLayersDistancesLODAndRemoval) {
    LODGroup* group = CreateObjectAtRuntime<LODGroup>();
    std::vector<LOD> lods(2);
    lods[0].screenRelativeHeight = 0.5f;
    lods[1].screenRelativeHeight = 0.1f;
    group->SetLODs(lods);
    group->Register();
    // A registered group has an index of at least 1.
    ASSERT_GE(group->GetLODGroupIndex(), 1);

    const struct {
        const char* what;
        Vector3f center;
        int layer;
        uint32_t cullingMask;
        // The layer distance mode: 0 ignores the distance, 1 measures it as planar and 2 as
        // spherical.
        int mode;
        float distance;
        // One bit for each LOD level: 1 is the first level and 2 the second. With 0 the loop below
        // leaves the node out of the group.
        uint32_t lodMask;
        bool pending;
        bool visible;
    } cases[] = {
        {"in front", {0, 0, -10}, 0, ~0u, 0, 0, 0, false, true},
        {"behind", {0, 0, 10}, 0, ~0u, 0, 0, 0, false, false},
        {"beyond the far plane", {0, 0, -120}, 0, ~0u, 0, 0, 0, false, false},
        {"left outside", {-50, 0, -10}, 0, ~0u, 0, 0, 0, false, false},
        {"layer masked out", {0, 0, -10}, 3, ~0u & ~8u, 0, 0, 0, false, false},
        {"layer in the mask", {0, 0, -10}, 3, 8u, 0, 0, 0, false, true},
        {"planar: nearer than the layer distance", {0, 0, -10}, 0, ~0u, 1, 20, 0, false, true},
        {"planar: beyond the layer distance", {0, 0, -30}, 0, ~0u, 1, 20, 0, false, false},
        {"spherical: within", {0, 0, -10}, 0, ~0u, 2, 15, 0, false, true},
        {"spherical: beyond", {0, 0, -30}, 0, ~0u, 2, 15, 0, false, false},
        {"spherical distance 0 never culls", {0, 0, -90}, 0, ~0u, 2, 0, 0, false, true},
        {"LOD level shown", {0, 0, -10}, 0, ~0u, 0, 0, 1, false, true},
        {"LOD level hidden", {0, 0, -10}, 0, ~0u, 0, 0, 2, false, false},
        {"pending removal", {0, 0, -10}, 0, ~0u, 0, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        CullingBoxRenderer& renderer = Add(c.what, c.center, c.layer);
        SceneNode& node = scene->GetNode(renderer.handle);
        // The node is tied to the group by writing its fields directly; the LODs above list no
        // renderers.
        if (c.lodMask != 0) {
            node.lodGroupIndex = group->GetLODGroupIndex();
            node.lodMask = c.lodMask;
        }
        SceneCullingParameters parameters = SceneTest::CameraAtOrigin();
        // A layer is tested by its bit: layer 3 is bit 8, so ~0u & ~8u hides it and 8u alone shows
        // it.
        parameters.cullingMask = c.cullingMask;
        parameters.layerCullMode = c.mode;
        parameters.layerFarCullDistances[c.layer] = c.distance;
        // Under the lock RemoveRenderer only marks the node. It is still in the list when Cull
        // runs, and the pass itself has to leave it out.
        if (c.pending) {
            scene->SetNodesLocked(true);
            scene->RemoveRenderer(renderer.handle);
            scene->SetNodesLocked(false);
        }
        const Kept kept = Cull(parameters);
        EXPECT_EQ(c.visible ? Kept{&renderer} : Kept{}, kept) << c.what;
        scene->ApplyPendingRemovals();
        // The pending case lost its node in the call above, so its handle no longer names one and
        // must not be removed again.
        if (!c.pending) Remove(renderer);
    }
    DestroyObjectFromInstanceID(group->GetInstanceID());
}

TEST_F(SceneFixture, BecameVisibleOnceForTwoCamerasAndInvisibleAtTheStepAfterTheUnseenFrame) {
    Add("Box", Vector3f(0, 0, -10));
    const SceneCullingParameters camera = SceneTest::CameraAtOrigin();
    // Frame 1: two cameras see it.
    scene->NotifyBecameInvisible();
    Cull(camera);
    // The second pass of the same frame sees the box again and must not send a second notice.
    Cull(camera);
    EXPECT_EQ(std::vector<std::string>{"Box OnBecameVisible"}, Events());
    // Frame 2: seen again, nothing new.
    scene->NotifyBecameInvisible();
    Cull(camera);
    // Frame 3: no pass sees it; the notice comes at the start of frame 4.
    scene->NotifyBecameInvisible();
    SceneCullingParameters away = camera;
    // An empty mask matches no layer, so the pass runs but sees nothing.
    away.cullingMask = 0;
    Cull(away);
    EXPECT_EQ(std::vector<std::string>{"Box OnBecameVisible"}, Events());
    scene->NotifyBecameInvisible();
    // The call before this one sends the notice for the unseen frame 3; this one shows that it is
    // not repeated.
    scene->NotifyBecameInvisible();
    EXPECT_EQ((std::vector<std::string>{"Box OnBecameVisible", "Box OnBecameInvisible"}), Events());
}

TEST_F(SceneFixture, ARemovalInsideACallbackIsDeferredSkippedAndAppliedAfterTheCamera) {
    CullingBoxRenderer& first = Add("First", Vector3f(0, 0, -10));
    CullingBoxRenderer& second = Add("Second", Vector3f(0, 0, -12));
    CullingBoxRenderer& third = Add("Third", Vector3f(0, 0, -14));
    // The first one's notice removes the second: deferred, and the second hears nothing.
    first.onVisible = [&] { Remove(second); };
    scene->BeginCameraRender();
    // Second is still listed: its removal, made during First's notice, does not alter what this
    // pass has already kept.
    EXPECT_EQ((Kept{&first, &second, &third}), Cull(SceneTest::CameraAtOrigin()));
    EXPECT_EQ((std::vector<std::string>{"First OnBecameVisible", "Third OnBecameVisible"}), Events());
    EXPECT_EQ(3, scene->GetNodeCount());
    // A later pass of the same camera skips it.
    EXPECT_EQ((Kept{&first, &third}), Cull(SceneTest::CameraAtOrigin()));
    scene->ApplyPendingRemovals();
    ASSERT_EQ(2, scene->GetNodeCount());
    // The last node fills the freed slot: Third moves from index 2 to 1, and its handle must be
    // rewritten to match.
    EXPECT_EQ(&third, scene->GetNode(1).renderer);
    EXPECT_EQ(1, third.handle);
}

TEST_F(SceneFixture, NodesPendingRemovalAreNeverCalledBack) {
    CullingBoxRenderer& a = Add("A", Vector3f(0, 0, -10));
    CullingBoxRenderer& b = Add("B", Vector3f(0, 0, -11));
    // A's notice removes B, then B's bounds change: neither the notice loop nor the
    // dirty-bounds refresh may reach B, which a script may have destroyed.
    a.onVisible = [&] {
        scene->RemoveRenderer(b.handle);
        b.MoveTo(Vector3f(0, 0, -12));
        // Queues a refresh for a node that is already marked, the case in which the scene could
        // reach a renderer that no longer exists.
        scene->QueueBoundsUpdate(b.handle);
    };
    Cull(SceneTest::CameraAtOrigin());
    // Counted after the first pass, so the comparison covers just the pass that would handle the
    // queued update.
    const int fetches = b.boundsFetches;
    Cull(SceneTest::CameraAtOrigin());
    EXPECT_EQ(fetches, b.boundsFetches);
    EXPECT_EQ(std::vector<std::string>{"A OnBecameVisible"}, Events());
    // The next frame's became-invisible loop skips it too.
    scene->NotifyBecameInvisible();
    SceneCullingParameters none = SceneTest::CameraAtOrigin();
    // Nothing is seen in this frame, so the next NotifyBecameInvisible has a notice to send for A,
    // but none for B.
    none.cullingMask = 0;
    Cull(none);
    scene->NotifyBecameInvisible();
    EXPECT_EQ((std::vector<std::string>{"A OnBecameVisible", "A OnBecameInvisible"}), Events());
}

TEST_F(SceneFixture, RemovalsDeferredInTheBecameInvisibleLoopGoBeforeTheNextUnlockedMove) {
    CullingBoxRenderer& a = Add("A", Vector3f(0, 0, -10));
    CullingBoxRenderer& b = Add("B", Vector3f(0, 0, -11));
    CullingBoxRenderer& c = Add("C", Vector3f(0, 0, -12));
    CullingBoxRenderer& d = Add("D", Vector3f(0, 0, -13));
    Cull(SceneTest::CameraAtOrigin());
    // This call follows a frame in which all four were seen, so it sends nothing. With no pass
    // after it, the next call finds them unseen and sends the notices.
    scene->NotifyBecameInvisible();
    // Unseen this frame: A's became-invisible notice removes D, the last node.
    a.onInvisible = [&] {
        scene->RemoveRenderer(d.handle);
        // D counts as out of the scene at once, although its node stays until the removals are
        // applied.
        d.handle = -1;
    };
    scene->NotifyBecameInvisible();
    EXPECT_EQ(4, scene->GetNodeCount());
    // Removing A now must not move D (waiting for removal) into A's slot.
    Remove(a);
    ASSERT_EQ(2, scene->GetNodeCount());
    // The slots were A, B, C, D. The waiting D goes first, which makes C the last node, and C then
    // fills A's slot 0. Had A gone first, D would have been moved while its removal was still tied
    // to index 3.
    EXPECT_EQ(&c, scene->GetNode(0).renderer);
    EXPECT_EQ(&b, scene->GetNode(1).renderer);
    EXPECT_EQ(0, c.handle);
    for (int i = 0; i < scene->GetNodeCount(); ++i) EXPECT_EQ(0, scene->GetNode(i).pendingRemoval);
}

TEST_F(SceneFixture, ARendererRemovingItselfInTheBecameInvisibleLoopDoesNotHideOthersFromIt) {
    CullingBoxRenderer& a = Add("A", Vector3f(0, 0, -10));
    Add("B", Vector3f(0, 0, -11));
    Add("C", Vector3f(0, 0, -12));
    Cull(SceneTest::CameraAtOrigin());
    scene->NotifyBecameInvisible();
    // Drops the three became-visible notices so that the list below holds only the later ones.
    Events().clear();
    // If the removal took effect at once, C would move into slot 0 while the loop went on to index
    // 1, and C would never get its notice. Deferring it keeps all three nodes in place until the
    // loop is done.
    a.onInvisible = [&] { Remove(a); };
    scene->NotifyBecameInvisible();
    EXPECT_EQ((std::vector<std::string>{"A OnBecameInvisible", "B OnBecameInvisible", "C OnBecameInvisible"}),
              Events());
    EXPECT_EQ(3, scene->GetNodeCount());
    scene->ApplyPendingRemovals();
    EXPECT_EQ(2, scene->GetNodeCount());
}

TEST_F(SceneFixture, RemovingMovesTheLastNodeEvenWhenItIsAPlaceholder) {
    CullingBoxRenderer& first = Add("First", Vector3f(0, 0, -10));
    // A node without a renderer, the same kind of placeholder that occlusion data creates for an
    // object with no usable renderer.
    scene->AddRendererNode(nullptr, 0, Box(0, 0, -20));
    Remove(first);
    ASSERT_EQ(1, scene->GetNodeCount());
    // The placeholder moved from index 1 to 0. It has no renderer whose handle could be updated,
    // so the move must allow for null.
    EXPECT_EQ(nullptr, scene->GetNode(0).renderer);
    EXPECT_EQ(Kept{}, Cull(SceneTest::CameraAtOrigin()));
}

TEST_F(SceneFixture, ErrorsOfBadHandlesPortalsAndDestruction) {
    ReportRecorder reports;
    // Both an index past the end and a negative one give null and one report each.
    EXPECT_EQ(nullptr, scene->RemoveRenderer(5));
    EXPECT_EQ(nullptr, scene->RemoveRenderer(-1));
    EXPECT_EQ((std::vector<std::string>{"Invalid SceneHandle", "Invalid SceneHandle"}), reports.messages());

    Orvex::Scene* other = CreateObjectAtRuntime<Orvex::Scene>();
    CullingBoxRenderer hidden("Hidden", Vector3f(0, 0, 0));
    hidden.handle = other->AddRenderer(&hidden);
    DestroyObjectFromInstanceID(other->GetInstanceID());
    // Makes the fixture's scene the renderers' scene again after the second scene has come and
    // gone.
    SetRendererScene(scene);
    // A destroyed scene resets the handles of the renderers still in it, so they do not keep an
    // index into nodes that are gone.
    EXPECT_EQ(-1, hidden.handle);
    ASSERT_EQ(3u, reports.messages().size());
    // Entries 0 and 1 are the two handle errors above; the destruction adds one more.
    EXPECT_EQ(Orvex::Scene::kDestroyedWithRenderersMessage, reports.messages()[2]);
}

TEST_F(SceneFixture, AdditionsWhileLockedAreRefused) {
    scene->SetNodesLocked(true);
    CullingBoxRenderer& renderer = Add("Late", Vector3f(0, 0, -10));
    scene->SetNodesLocked(false);
    // Unlike a removal, an addition under the lock is not deferred: unlocking does not bring it
    // in, and the handle -1 tells the caller so.
    EXPECT_EQ(-1, renderer.handle);
    EXPECT_EQ(0, scene->GetNodeCount());
}

// Occlusion data through the test kit: renderers on game objects, named by the data's objects.
class SceneOcclusionTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SetOcclusionKit(&kit);
    }
    void TearDown() override {
        // As the scene may hold data loaded through the kit, it is taken down before the kit is
        // cleared.
        SceneFixture::TearDown();
        SetOcclusionKit(nullptr);
    }
    Renderer& MakeRenderer(const char* name, const Vector3f& position) {
        GameObject* gameObject = CreateFlaggedGameObject(name, true, 0, "Transform", "MeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
            ->SetPosition(position);
        Renderer& renderer = *static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(Renderer::GetClassIDStatic()));
        // Passes the new position on to the scene now, so that the next pass culls with it.
        Renderer::RefreshChangedRenderers();
        return renderer;
    }
    OcclusionPortal& MakePortal(const char* name) {
        GameObject* gameObject = CreateFlaggedGameObject(name, true, 0, "Transform", "OcclusionPortal", nullptr);
        gameObjects.push_back(gameObject);
        return *static_cast<OcclusionPortal*>(gameObject->FindComponentDerivedFrom(OcclusionPortal::GetClassIDStatic()));
    }
    void Load(uint32_t flags, const std::vector<TestOcclusionKit::Object>& objects,
              const std::vector<TestOcclusionKit::Gate>& gates = {}) {
        // The user ids written here refer to the scene's PVS arrays, so a test fills those arrays
        // before it calls Load. The camera start that follows lets the set-up bring the nodes into
        // the data's order.
        const std::string bytes = TestOcclusionKit::Write(flags, objects, gates);
        ASSERT_TRUE(scene->LoadOcclusionData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        scene->BeginCameraRender();
    }
    // `gates` holds indices into the gate list given to Load; an object behind a closed gate is
    // not listed as visible.
    static TestOcclusionKit::Object Object(uint32_t userID, const AABB& box, std::vector<uint32_t> gates = {}) {
        TestOcclusionKit::Object object;
        object.userID = userID;
        object.box = box;
        object.gates = gates;
        return object;
    }
    std::vector<const BaseRenderer*> Nodes() const {
        std::vector<const BaseRenderer*> out;
        // Placeholders appear as null, so the result shows each slot and not just the live
        // renderers.
        for (int i = 0; i < scene->GetNodeCount(); ++i) out.push_back(scene->GetNode(i).renderer);
        return out;
    }

    TestOcclusionKit kit;
};

TEST_F(SceneOcclusionTest, SetUpReordersTheNodesIntoTheDataOrder) {
    Renderer& dynamic = MakeRenderer("Dynamic", Vector3f(0, 0, -10));
    Renderer& second = MakeRenderer("Second", Vector3f(0, 0, -11));
    Renderer& first = MakeRenderer("First", Vector3f(0, 0, -12));
    // The data's order is the reverse of the order of creation: First is object 0 and Second
    // object 1. The set-up has to bring them to the front and rewrite all three handles, with
    // Dynamic last at 2.
    scene->GetPVSObjectsArray() = {PPtr<Renderer>(&first), PPtr<Renderer>(&second)};
    Load(TestOcclusionKit::kFlagFinalList, {Object(0, Box(0, 0, -12)), Object(1, Box(0, 0, -11))});
    EXPECT_EQ((Kept{&first, &second, &dynamic}), Nodes());
    EXPECT_EQ(0, first.GetSceneHandle());
    EXPECT_EQ(1, second.GetSceneHandle());
    EXPECT_EQ(2, dynamic.GetSceneHandle());
    EXPECT_EQ((Kept{&first, &second, &dynamic}), Cull(SceneTest::CameraAtOrigin()));
}

TEST_F(SceneOcclusionTest, EveryObjectGetsExactlyOneNode) {
    Renderer& shared = MakeRenderer("Shared", Vector3f(0, 0, -10));
    Renderer& dynamic = MakeRenderer("Dynamic", Vector3f(0, 0, -11));
    scene->GetPVSObjectsArray() = {PPtr<Renderer>(&shared)};
    // Object 1 names the renderer of object 0 again, object 2 a user id past the array.
    Load(TestOcclusionKit::kFlagFinalList, {Object(0, Box(0, 0, -10)), Object(0, Box(0, 0, -10)), Object(7, Box(0, 0, -10))});
    // Three objects give three static nodes. Object 0 gets the renderer; object 1 repeats it and
    // object 2 points past an array of size 1, so both become placeholders. Dynamic follows at
    // index 3.
    EXPECT_EQ((Kept{&shared, nullptr, nullptr, &dynamic}), Nodes());
    EXPECT_EQ(0, shared.GetSceneHandle());
    EXPECT_EQ(3, dynamic.GetSceneHandle());
    EXPECT_EQ((Kept{&shared, &dynamic}), Cull(SceneTest::CameraAtOrigin()));
}

TEST_F(SceneOcclusionTest, ARemovedStaticRendererLeavesAPlaceholderUntilTheNextSetUp) {
    Renderer& a = MakeRenderer("A", Vector3f(0, 0, -10));
    Renderer& b = MakeRenderer("B", Vector3f(0, 0, -11));
    Renderer& dynamic = MakeRenderer("Dynamic", Vector3f(0, 0, -12));
    scene->GetPVSObjectsArray() = {PPtr<Renderer>(&a), PPtr<Renderer>(&b)};
    Load(TestOcclusionKit::kFlagFinalList, {Object(0, Box(0, 0, -10)), Object(1, Box(0, 0, -11))});
    a.SetEnabled(false);
    // Slot 0 is emptied and not filled with the last node, because a static node's index must stay
    // that of its object in the data. Moving Dynamic there would make the kit's answer for object
    // 0 show the wrong renderer.
    EXPECT_EQ((Kept{nullptr, &b, &dynamic}), Nodes());
    // The next set-up keeps the static part exactly the data's objects.
    scene->InitializeOcclusion();
    EXPECT_EQ(3, scene->GetNodeCount());
    EXPECT_EQ(&b, scene->GetNode(1).renderer);
    EXPECT_EQ(nullptr, scene->GetNode(0).renderer);
    // Static nodes carry the index of their object in the data, placeholders included; dynamic
    // ones have -1.
    EXPECT_EQ(0, scene->GetNode(0).pvsIndex);
    EXPECT_EQ(1, scene->GetNode(1).pvsIndex);
    EXPECT_EQ(-1, scene->GetNode(2).pvsIndex);
    EXPECT_EQ(2, dynamic.GetSceneHandle());
}

TEST_F(SceneOcclusionTest, FinalListsAreTakenAsTheyAreAndOthersAreFrustumTested) {
    // The data's box of the object lies in view while its renderer's node lies behind.
    Renderer& behind = MakeRenderer("Behind", Vector3f(0, 0, 10));
    scene->GetPVSObjectsArray() = {PPtr<Renderer>(&behind)};
    Load(TestOcclusionKit::kFlagFinalList, {Object(0, Box(0, 0, -10))});
    EXPECT_EQ(Kept{&behind}, Cull(SceneTest::CameraAtOrigin()));
    // Without the flag the listed node is tested against the planes with its own bounds at z = 10,
    // behind the camera, and drops out.
    Load(0, {Object(0, Box(0, 0, -10))});
    EXPECT_EQ(Kept{}, Cull(SceneTest::CameraAtOrigin()));
}

TEST_F(SceneOcclusionTest, SixPlanesOrFewerGiveTheKitNoExtraClipPlanes) {
    Renderer& a = MakeRenderer("A", Vector3f(0, 0, -10));
    scene->GetPVSObjectsArray() = {PPtr<Renderer>(&a)};
    scene->SetQueryMode(5);
    Load(TestOcclusionKit::kFlagFinalList, {Object(0, Box(0, 0, -10))});
    SceneCullingParameters parameters = SceneTest::CameraAtOrigin();
    Cull(parameters);
    EXPECT_EQ(0, kit.lastExtraPlaneCount);
    EXPECT_EQ(5u, kit.lastMode);
    // The kit is handed just the planes after the first six: with a count of 8, those at index 6
    // and 7, hence 2.
    parameters.planes[6] = Plane(0, 1, 0, 0);
    parameters.planes[7] = Plane(0, -1, 0, 1);
    parameters.planeCount = 8;
    Cull(parameters);
    EXPECT_EQ(2, kit.lastExtraPlaneCount);
    // Without occlusion culling the kit is not asked.
    parameters.useOcclusionCulling = false;
    // Taken before the pass, so an unchanged count proves that the kit was not queried.
    const int queries = kit.queries;
    Cull(parameters);
    EXPECT_EQ(queries, kit.queries);
}

TEST_F(SceneOcclusionTest, ClosedGatesHideTheirObjectsAndPortalsSetThem) {
    Renderer& door = MakeRenderer("Behind the door", Vector3f(0, 0, -10));
    Renderer& open = MakeRenderer("In the open", Vector3f(0, 0, -11));
    OcclusionPortal& portal = MakePortal("Door");
    // Closed before the portal has a gate; the set-up inside Load carries the stored state over to
    // it.
    portal.SetOpen(false);
    scene->GetPVSObjectsArray() = {PPtr<Renderer>(&door), PPtr<Renderer>(&open)};
    scene->GetPVSPortalsArray() = {PPtr<OcclusionPortal>(&portal)};
    TestOcclusionKit::Gate gate;
    gate.userID = 2;  // the first portal: past the two objects
    // Object 0 lies behind gate 0, while object 1 names no gate and stays visible whatever the
    // portal does.
    Load(TestOcclusionKit::kFlagFinalList, {Object(0, Box(0, 0, -10), {0}), Object(1, Box(0, 0, -11))}, {gate});
    EXPECT_EQ(0, portal.GetGateIndex());
    EXPECT_EQ(Kept{&open}, Cull(SceneTest::CameraAtOrigin()));
    portal.SetOpen(true);
    EXPECT_EQ((Kept{&door, &open}), Cull(SceneTest::CameraAtOrigin()));

    ReportRecorder reports;
    // With one portal only index 0 is valid; 1 and -1 probe both ends of the range.
    scene->SetPortalOpen(1, true);
    scene->SetPortalOpen(-1, true);
    EXPECT_EQ((std::vector<std::string>{"Invalid portal index", "Invalid portal index"}), reports.messages());
}

// A kit that lists an index past the nodes, as a reorder that swapped past them would.
class OverlistingKit : public TestOcclusionKit {
public:
    bool QueryVisibility(OcclusionQuery& query, uint32_t mode, OcclusionIndexList& out,
                         const OcclusionCamera& camera) override {
        const bool final = TestOcclusionKit::QueryVisibility(query, mode, out, camera);
        // Replaces a real entry and leaves the count and the result alone, so the scene still
        // takes the list as final and meets index 1000 with only a few nodes present.
        if (out.count > 0) out.indices[0] = 1000;
        return final;
    }
};

TEST_F(SceneFixture, ListedIndicesAtOrAboveTheNodeCountAreIgnored) {
    OverlistingKit kit;
    // Declared after the kit and so destroyed before it, which clears the installed pointer while
    // the kit still exists.
    KitScope scope(kit);
    CullingBoxRenderer& dynamic = Add("Dynamic", Vector3f(0, 0, -10));
    TestOcclusionKit::Object object;
    object.box = Box(0, 0, -10);
    const std::string bytes = TestOcclusionKit::Write(TestOcclusionKit::kFlagFinalList, {object, object}, {});
    ASSERT_TRUE(scene->LoadOcclusionData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    scene->BeginCameraRender();
    // No PVS objects are set, so both data objects become placeholders; with Dynamic that makes 3.
    EXPECT_EQ(3, scene->GetNodeCount());
    EXPECT_EQ(Kept{&dynamic}, Cull(SceneTest::CameraAtOrigin()));
    // Drops the loaded data while the local kit is alive, because the fixture takes the scene down
    // only after the kit has gone.
    scene->LoadOcclusionData(nullptr, 0);
}

TEST_F(SceneFixture, RejectedOcclusionDataLeavesFrustumCulling) {
    CullingBoxRenderer& box = Add("Box", Vector3f(0, 0, -10));
    const uint8_t junk[] = {'O', 'C', 'K', '1', 1, 0};
    EXPECT_FALSE(scene->LoadOcclusionData(junk, sizeof(junk)));
    scene->BeginCameraRender();
    EXPECT_FALSE(scene->HasOcclusionQuery());
    EXPECT_EQ(Kept{&box}, Cull(SceneTest::CameraAtOrigin()));
}

namespace {

dynamic_array<uint8_t> WriteScene(Orvex::Scene& scene) {
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    // ReadScene makes the same call with a reader: the transfer object decides the direction, so
    // both sides go through the same fields.
    scene.VirtualRedirectTransfer(writer);
    // Must run before the return, as the cached writer may still hold bytes that have not reached
    // the array.
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

void ReadScene(Orvex::Scene& scene, const dynamic_array<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader(0);
    // The range read is the whole array, from 0 to its size.
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    scene.VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
}

}  // namespace

TEST_F(SceneOcclusionTest, TheStoredFormKeepsTheDataQueryModeAndReferences) {
    Renderer& renderer = MakeRenderer("Static", Vector3f(0, 0, -10));
    scene->GetPVSObjectsArray() = {PPtr<Renderer>(&renderer)};
    scene->SetQueryMode(3);
    Load(TestOcclusionKit::kFlagFinalList, {Object(0, Box(0, 0, -10))});
    const dynamic_array<uint8_t> bytes = WriteScene(*scene);

    Orvex::Scene* copy = CreateObjectAtRuntime<Orvex::Scene>();
    // Creating a scene may change which one renderers join, so the fixture's scene is set again
    // after each creation and destruction.
    SetRendererScene(scene);
    ReadScene(*copy, bytes);
    EXPECT_TRUE(copy->HasOcclusionData());
    EXPECT_EQ(1, copy->GetOcclusionObjectCount());
    ASSERT_EQ(1u, copy->GetPVSObjectsArray().size());
    // The reference must lead to the same renderer object and not to a copy of it.
    EXPECT_EQ(renderer.GetInstanceID(), copy->GetPVSObjectsArray()[0].GetInstanceID());
    // Only the sizes of the two written forms are compared, not their bytes.
    EXPECT_EQ(WriteScene(*scene).size(), WriteScene(*copy).size());
    DestroyObjectFromInstanceID(copy->GetInstanceID());
    SetRendererScene(scene);

    // Bytes the kit rejects leave the scene without data.
    Orvex::Scene* empty = CreateObjectAtRuntime<Orvex::Scene>();
    // With no kit installed nothing can accept the bytes, so the same data that loaded above is
    // now rejected.
    SetOcclusionKit(nullptr);
    ReadScene(*empty, bytes);
    EXPECT_FALSE(empty->HasOcclusionData());
    DestroyObjectFromInstanceID(empty->GetInstanceID());
    // Put back before the fixture takes down its own scene, which still holds data loaded through
    // this kit.
    SetOcclusionKit(&kit);
    SetRendererScene(scene);
}
