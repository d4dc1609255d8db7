/*
 * Runs the crowd manager on a scene written to a level file and loaded back, and on a mesh handed
 * to it directly. The helpers build a mesh split by a band that agents may not walk, so that a
 * single off-mesh link joins its two sides. The tests then check a whole crossing by twenty
 * agents, the binding of a link component while its level loads, and the state the manager gives a
 * new mesh and leaves after release.
 */
#include "Runtime/NavMesh/NavMeshCrowdManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Navigation/NavCrowd.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/TiledNavMesh.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "TestSupport/TempDir.h"
#include "tools/serialized/include/SerializedTools/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const float kCrowdStepSeconds = 1.0f / 30.0f;
const int kAgentCount = 20;

// 2 x 2 tiles over x and z from 0 to 20. The band x 5..15 is flagged 2, which the agents'
// walkable mask 1 refuses, so the only way from the left strip to the right one is the
// link from (4, 4) on the first tile to (16, 4) on the second.
std::vector<unsigned char> BandedBlob() {
    const TiledNavMeshParams params = TestMeshParams(4);
    std::vector<TestTileSetEntry> entries;
    for (int i = 0; i < 4; ++i) {
        TestTileSpec spec;
        spec.x = i % 2;
        spec.y = i / 2;
        // Each pair is a polygon and its flags. Polygons 1 and 3 are the right half of a tile, 0
        // and 2 the left half, so the left column blocks x 5..10 and the right column x 10..15.
        spec.flags = spec.x == 0 ? std::vector<std::pair<int, uint32_t>>{{1, 2}, {3, 2}}
                                 : std::vector<std::pair<int, uint32_t>>{{0, 2}, {2, 2}};
        // Only the first tile carries the link, although it ends on the second.
        if (i == 0) spec.links.push_back(TestLink(4, 4, 16, 4, false));
        entries.push_back({TestTileRef(params, uint32_t(i)), BuildTestTile(spec)});
    }
    return PackTileSet(params, entries);
}

// Two columns of agents, rows two units apart: agent 19 starts at (3.75, 19).
Vector3f StartOf(int i) { return Vector3f(i % 2 ? 3.75f : 1.25f, 0.0f, 1.0f + 2.0f * (i / 2)); }
// Each target lies 15 units in +x from the start with the same index, straight across the band.
Vector3f TargetOf(int i) { return Vector3f(i % 2 ? 18.75f : 16.25f, 0.0f, 1.0f + 2.0f * (i / 2)); }

// The link's polygon in the banded mesh, as baking would store it in a link component.
PolygonRef BandedLinkRef() {
    // The scene is built from the same bytes, so a polygon reference found in this temporary mesh
    // also fits the level's mesh.
    const std::vector<unsigned char> blob = BandedBlob();
    NavMesh* navMesh = CreateObjectAtRuntime<NavMesh>();
    navMesh->GetMeshData().assign(blob.data(), blob.data() + blob.size());
    navMesh->WakeAfterLoad(3);
    PolygonRef link = 0;
    // A link that no component has claimed has user id 0.
    navMesh->GetNavMesh()->FindOffMeshLinkByUserId(0, &link);
    DeleteObjectNow(navMesh);
    return link;
}

// The scene as a level file: the asset, the settings naming it, the agents' objects, and a
// link component for `linkRef` when one is given.
std::string WriteScene(const TestSupport::TempDir& folder, PolygonRef linkRef = 0) {
    std::vector<std::pair<Object*, int32_t>> objects;
    // Path ids run from 1 in the order in which objects are added; the writer uses them to name
    // objects in the file.
    int32_t pathID = 1;
    NavMesh* navMesh = CreateObjectAtRuntime<NavMesh>();
    const std::vector<unsigned char> blob = BandedBlob();
    navMesh->GetMeshData().assign(blob.data(), blob.data() + blob.size());
    objects.emplace_back(navMesh, pathID++);
    NavMeshSettings* settings = CreateObjectAtRuntime<NavMeshSettings>();
    settings->SetNavMesh(navMesh);
    objects.emplace_back(settings, pathID++);
    for (int i = 0; i < kAgentCount; ++i) {
        // The list of class names ends with a null pointer. The cast is needed because a plain
        // null constant need not be passed as a pointer through a variable argument list.
        GameObject* gameObject =
            CreateFlaggedGameObject("agent", false, 0, "Transform", "NavMeshAgent", static_cast<char*>(nullptr));
        gameObject->SetActiveFlag(true);
        objects.emplace_back(gameObject, pathID++);
        // Components are objects of their own in the file, so each gets its own path id.
        for (int k = 0; k < gameObject->GetComponentCount(); ++k) {
            objects.emplace_back(gameObject->GetComponentAtIndex(k), pathID++);
        }
        TransformOf(*gameObject).SetLocalPosition(StartOf(i));
        NavMeshAgent* agent =
            static_cast<NavMeshAgent*>(gameObject->FindComponentOfExactClass(NavMeshAgent::GetClassIDStatic()));
        agent->SetStoppingDistance(0.5f);
        // Mask 1 shares no bit with the band's flag 2, which closes the band to these agents.
        agent->SetWalkableMask(1);
    }
    if (linkRef != 0) {
        GameObject* gameObject =
            CreateFlaggedGameObject("link", false, 0, "Transform", "OffMeshLink", static_cast<char*>(nullptr));
        gameObject->SetActiveFlag(true);
        objects.emplace_back(gameObject, pathID++);
        for (int k = 0; k < gameObject->GetComponentCount(); ++k) {
            objects.emplace_back(gameObject->GetComponentAtIndex(k), pathID++);
        }
        static_cast<OffMeshLink*>(gameObject->FindComponentOfExactClass(OffMeshLink::GetClassIDStatic()))
            ->SetPolygonRef(linkRef);
    }
    SerializedFileWriter writer(9, false);
    // All references are registered before the first object is written, because objects point at
    // one another: the settings at the mesh, the game objects at their components.
    for (const auto& entry : objects) writer.SetReference(entry.first->GetInstanceID(), 0, entry.second);
    std::vector<int> classesWritten;
    for (const auto& entry : objects) {
        const int classID = entry.first->GetClassID();
        bool first = true;
        // Stays true only for the first object of a class, so the writer is told once for each
        // class that it is new.
        for (int written : classesWritten) first = first && written != classID;
        if (first) classesWritten.push_back(classID);
        writer.AddObject(entry.second, *entry.first, classID, first);
    }
    const std::vector<uint8_t> bytes = writer.Write();
    // Backwards on purpose. Components follow their game object in the list and go with it, so a
    // forward walk would ask already destroyed components for their class.
    for (auto i = objects.rbegin(); i != objects.rend(); ++i) {
        if (i->first->GetClassID() == GameObject::GetClassIDStatic()) DestroyObjectWithChecks(i->first);
    }
    DeleteObjectNow(settings);
    DeleteObjectNow(navMesh);
    return folder.write("navigation.level", std::string(bytes.begin(), bytes.end()));
}

// Keeps loaded objects by instance id, since destroying a game object also removes its components
// and would leave plain pointers dangling.
class NavMeshCrowdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneModel();
        layers = CreateObjectAtRuntime<NavMeshLayers>();
        // The table has to be in its slot before a level loads, as agents take their default costs
        // from it on joining.
        SetManagerInContext(kNavMeshLayers, layers);
    }
    void TearDown() override {
        // Game objects go first and take their components along, so agents leave the crowd while
        // the mesh still exists.
        for (InstanceID id : loaded) {
            Object* object = Object::LookupObjectById(id);
            if (object && object->GetClassID() == GameObject::GetClassIDStatic()) DestroyObjectWithChecks(object);
        }
        // The second pass deletes what is left, such as the mesh and the settings. Ids whose
        // object is already gone find nothing.
        for (InstanceID id : loaded) {
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
        // The slots are cleared so that the next test does not find a deleted manager there.
        SetManagerInContext(kNavMeshSettings, nullptr);
        SetManagerInContext(kNavMeshLayers, nullptr);
        DeleteObjectNow(layers);
        manager.reset();
    }

    // Loads the level and hands its settings their slot, as the level loader does.
    void Load() {
        const std::string path = WriteScene(folder);
        manager.reset(new PathNamePersistentManager(0, 2));
        // Objects are read and woken in this one call; the loop below only sorts out the ones the
        // tests need.
        manager->LoadFileCompletely(path);
        std::vector<InstanceID> ids;
        manager->GetInstanceIDsAtPath(path, ids);
        for (InstanceID id : ids) {
            loaded.push_back(id);
            Object* object = Object::LookupObjectById(id);
            if (object && object->GetClassID() == NavMeshSettings::GetClassIDStatic()) {
                SetManagerInContext(kNavMeshSettings, object);
            }
            if (object && object->GetClassID() == NavMeshAgent::GetClassIDStatic()) {
                agents.push_back(static_cast<NavMeshAgent*>(object));
            }
        }
    }

    TestSupport::TempDir folder;
    std::unique_ptr<PathNamePersistentManager> manager;
    NavMeshLayers* layers = nullptr;
    std::vector<InstanceID> loaded;
    std::vector<NavMeshAgent*> agents;
};

}  // namespace

TEST_F(NavMeshCrowdManagerTest, TwentyAgentsCrossALoadedSceneOverItsLinkOneAtATime) {
    Load();
    ASSERT_EQ(size_t(kAgentCount), agents.size());
    NavCrowd* crowd = GetNavMeshCrowdManagerPtr()->GetCrowd();
    ASSERT_NE(nullptr, crowd);
    EXPECT_EQ(32, crowd->GetAgentCapacity());  // 4 doubled three times
    // The destination is refused outside the crowd, so joining is checked first.
    for (int i = 0; i < kAgentCount; ++i) {
        ASSERT_TRUE(agents[i]->InCrowd()) << i;
        ASSERT_TRUE(agents[i]->SetDestination(TargetOf(i))) << i;
    }
    // The clock of a capture at 30 frames a second steps the crowd as the player loop does.
    TimeManager* time = CreateObjectAtRuntime<TimeManager>();
    time->Reset();
    SetManagerInContext(kTimeManager, time);
    time->ResetTime();
    // A capture rate fixes the frame time at 1/30 second, whatever the real clock does.
    time->SetCaptureFramerate(30);
    std::vector<bool> arrived(kAgentCount, false), crossed(kAgentCount, false);
    for (int frames = 0; frames < 4000; ++frames) {
        time->Update();
        // The first two frames are left out; from the third on the step length has to be exact.
        if (frames > 1) {
            ASSERT_FLOAT_EQ(kCrowdStepSeconds, GetDeltaTime());
        }
        GetNavMeshCrowdManagerPtr()->Update();
        int onLink = 0, done = 0;
        for (int i = 0; i < kAgentCount; ++i) {
            NavMeshAgent& agent = *agents[i];
            onLink += agent.IsOnOffMeshLink();
            // Latched, because an agent is on the link for only part of its way.
            crossed[i] = crossed[i] || agent.IsOnOffMeshLink();
            const Vector3f feet = crowd->GetAgent(agent.GetCrowdIndex())->position;
            // The transform has to follow the crowd in every frame, not just at the end.
            ASSERT_EQ(feet, TransformOf(agent.GetGameObject()).GetPosition()) << i;
            const float dx = feet.x - TargetOf(i).x, dz = feet.z - TargetOf(i).z;
            // Arrival means no path, none pending, and less than one unit to the target. It is
            // latched too, so an agent pushed aside later still counts.
            arrived[i] = arrived[i] || (!agent.HasPath() && !agent.IsPathPending() && dx * dx + dz * dz < 1.0f);
            done += arrived[i];
        }
        // The link holds one agent at a time; the others have to wait until it is free.
        ASSERT_LE(onLink, 1) << frames;
        // Ends the run early; otherwise it stops after 4000 frames, about 133 seconds of crowd
        // time.
        if (done == kAgentCount) break;
    }
    for (int i = 0; i < kAgentCount; ++i) EXPECT_TRUE(arrived[i] && crossed[i]) << i;
    for (int i = 0; i < kAgentCount; ++i) {
        const Vector3f a = crowd->GetAgent(agents[i]->GetCrowdIndex())->position;
        for (int k = i + 1; k < kAgentCount; ++k) {
            const Vector3f b = crowd->GetAgent(agents[k]->GetCrowdIndex())->position;
            // Two agents of radius 0.5 touch at distance 1, so this allows an overlap of less than
            // 0.1.
            EXPECT_GT(std::hypot(a.x - b.x, a.z - b.z), 0.9f) << i << " " << k;
        }
    }
    // The slot is emptied before the object in it is deleted.
    SetManagerInContext(kTimeManager, nullptr);
    DeleteObjectNow(time);
}

// The loader puts a level's managers in their slots before its objects wake, so a link
// component binds to the level's mesh while it wakes.
TEST_F(NavMeshCrowdManagerTest, ALinkComponentWakingInALoadedLevelBindsToThatLevelsMesh) {
    // The reference is needed before the scene is written, because the link component stores it in
    // the file.
    const PolygonRef link = BandedLinkRef();
    ASSERT_NE(0u, link);
    const std::string path = WriteScene(folder, link);
    manager.reset(new PathNamePersistentManager(0, 2));
    // Only reads the objects. They are integrated by the later call, which fills the manager slots
    // first.
    manager->LoadFileObjectsInBackground(path, nullptr, nullptr, -1, false, nullptr);
    manager->GetInstanceIDsAtPath(path, loaded);

    IntegrateLoadedObjectsWithLevelManagers(loaded);
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    ASSERT_NE(nullptr, settings);
    ASSERT_NE(nullptr, settings->GetNavMesh());
    ASSERT_NE(nullptr, settings->GetNavMesh()->GetNavMesh());
    const OffMeshLink* component = nullptr;
    for (InstanceID id : loaded) {
        if (OffMeshLink* found = OffMeshLinkData::GetOffMeshLink(id)) component = found;
    }
    ASSERT_NE(nullptr, component);
    PolygonRef bound = 0;
    // The link's user id was 0 in the file's mesh, so finding it by the component's instance id
    // proves that waking wrote it.
    EXPECT_FALSE(NavStatusFailed(
        settings->GetNavMesh()->GetNavMesh()->FindOffMeshLinkByUserId(uint32_t(component->GetInstanceID()), &bound)));
    EXPECT_EQ(link, bound);
}

TEST_F(NavMeshCrowdManagerTest, SetUpSizesTheCrowdFromTheFirstTileAndGivesTheFourPresets) {
    const std::vector<unsigned char> blob = BandedBlob();
    NavMesh* navMesh = CreateObjectAtRuntime<NavMesh>();
    // Registers the asset with TearDown, which deletes it.
    loaded.push_back(navMesh->GetInstanceID());
    navMesh->GetMeshData().assign(blob.data(), blob.data() + blob.size());
    navMesh->WakeAfterLoad(3);
    TiledNavMesh* mesh = navMesh->GetNavMesh();
    PolygonRef link = 0;
    ASSERT_FALSE(NavStatusFailed(mesh->FindOffMeshLinkByUserId(0, &link)));
    // The link is given an owner, an occupied state and a cost of its own, so there is something
    // for the set-up to clear.
    mesh->SetOffMeshLinkUserId(link, 77);
    mesh->SetOffMeshLinkOccupied(link, true);
    mesh->SetOffMeshLinkCostOverride(link, 3.0f);

    NavMeshCrowdManager& crowds = *GetNavMeshCrowdManagerPtr();
    crowds.SetUpForMesh(mesh, &navMesh->GetHeightmaps());
    const NavCrowd* crowd = crowds.GetCrowd();
    ASSERT_NE(nullptr, crowd);
    EXPECT_EQ(mesh, crowds.GetCrowdMesh());
    EXPECT_EQ(4, crowd->GetAgentCapacity());
    // Ten times the tiles' walkable radius of 0.5.
    EXPECT_EQ(Vector3f(10.0f, 7.5f, 10.0f), crowd->GetQueryExtents());
    EXPECT_EQ(nullptr, crowds.GetCrowdQuery()->GetHeightQuery());  // no terrains, no height mesh
    uint16_t state = 0;
    mesh->GetOffMeshLinkState(link, &state);
    // Only the active bit is left: setting up the crowd has freed the link marked occupied above.
    EXPECT_EQ(kLinkStateActive, state);

    const AvoidancePreset base;
    // Divisions, rings and depth for each of the eight slots. The first four rows are the presets
    // of the set-up; the other four slots all read 7, 3, 3.
    const uint8_t adaptive[8][3] = {{7, 3, 3}, {5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}, {7, 3, 3}, {7, 3, 3}, {7, 3, 3}};
    for (int i = 0; i < 8; ++i) {
        const AvoidancePreset& preset = *crowd->GetAvoidancePreset(i);
        EXPECT_EQ(adaptive[i][0], preset.adaptiveDivisions) << i;
        EXPECT_EQ(adaptive[i][1], preset.adaptiveRings) << i;
        EXPECT_EQ(adaptive[i][2], preset.adaptiveDepth) << i;
        // Values outside the adaptive pattern must equal those of a default-made preset.
        EXPECT_EQ(base.velocityBias, preset.velocityBias) << i;
        EXPECT_EQ(0, preset.gridSize) << i;
    }
    // Slots run from 0 to 7, so 8 is the first one refused.
    EXPECT_EQ(nullptr, crowd->GetAvoidancePreset(8));

    crowds.ReleaseMesh(mesh);
    EXPECT_EQ(nullptr, crowds.GetCrowdMesh());
    // The crowd object outlives the release and can still be asked, but it has given up its
    // agents' storage.
    EXPECT_EQ(0, crowd->GetAgentCapacity());
}
