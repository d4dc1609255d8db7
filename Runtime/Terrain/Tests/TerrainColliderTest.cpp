/*
 * Checks how TerrainCollider turns TerrainData into physics shapes: one height field, plus a
 * capsule for trees whose prefab has a capsule collider. The helpers build a ramp terrain, tree
 * prefabs and planted trees, and assigning the data to a collider then creates the shapes. Actor
 * counts before and after an operation show what was created or released. Later tests follow the
 * ways a shape is dropped or rebuilt: new data, a destroyed asset, loading. The tests run against
 * both physics kits, and the checks that suit only one of them are guarded by the test parameter.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs on the recording kit (false) and on the Bullet kit (true).
class TerrainColliderTest : public PhysicsSceneTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base class is told whether to record, so the parameter is inverted on its way there. The
    // player is set running because tree capsules are only created while playing.
    TerrainColliderTest() : PhysicsSceneTest(!GetParam()) {
        ListenToTerrainChanges();
        SetGfxDevice(&device);
        SetPlayerRunning(true);
    }
    ~TerrainColliderTest() override {
        SetPlayerRunning(false);
        // Terrain data is looked up by id because a test may already have deleted it.
        for (InstanceID id : assets) {
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
        SetGfxDevice(nullptr);
    }
    // A 33 x 33 terrain of 64 x 30 x 64 metres, its heights rising along x from 0 to full height.
    TerrainData& Terrain() {
        // 33 samples make 32 intervals, so samples stand 64 / 32 = 2 m apart. Sample x = 8 is 16 m
        // along and holds 8 / 32 = 0.25, which is 7.5 m of the 30.
        auto* data = CreateObjectAtRuntime<TerrainData>();
        assets.push_back(data->GetInstanceID());
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(33);
        heightmap.SetSize(Vector3f(64, 30, 64));
        std::vector<float> ramp(33 * 33);
        for (int y = 0; y < 33; ++y) {
            for (int x = 0; x < 33; ++x) ramp[y * 33 + x] = x / 32.0f;
        }
        heightmap.SetHeights(0, 0, 33, 33, ramp.data(), false);
        return *data;
    }
    TerrainCollider& Collider(GameObject& owner, TerrainData& data) {
        TerrainCollider& collider = Add<TerrainCollider>(owner);
        // The component is added first and gets its data second; the shapes exist once this call
        // returns.
        collider.SetTerrainData(&data);
        return collider;
    }
    // The capsule's centre is raised by half its height so that its foot rests on the prefab's
    // origin. With capsule false the prefab gets a box instead, which yields no tree shape. Layer
    // 5 is what the tree test later expects as the shape's group.
    GameObject& TreePrefab(const char* name, float radius, float height, bool capsule = true) {
        GameObject& prefab = MakeObject(name, Vector3f(), nullptr, false);
        if (capsule) {
            CapsuleCollider& shape = Add<CapsuleCollider>(prefab);
            shape.SetRadius(radius);
            shape.SetHeight(height);
            shape.SetCenter(Vector3f(0, height / 2, 0));
        } else {
            Add<BoxCollider>(prefab);
        }
        prefab.SetLayer(5);
        return prefab;
    }
    // Position is a fraction of the terrain's size, so 0.5 along x is 32 m of 64. Trees are
    // appended straight to the instance list, and the tests plant them before a collider receives
    // the data, so the first build already sees them.
    void PlantTree(TerrainData& data, GameObject& prefab, const Vector3f& position, float width, float height) {
        TreeDatabase& trees = data.GetTreeDatabase();
        int index = -1;
        for (size_t i = 0; i < trees.GetTreePrototypes().size(); ++i) {
            if (trees.GetTreePrototypes()[i].prefab.Resolve() == &prefab) index = static_cast<int>(i);
        }
        // A prefab planted for the first time gets a prototype; later trees of the same prefab
        // share its index.
        if (index < 0) {
            TreePrototype prototype;
            prototype.prefab = &prefab;
            trees.GetTreePrototypes().push_back(prototype);
            index = static_cast<int>(trees.GetTreePrototypes().size()) - 1;
        }
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = width;
        tree.heightScale = height;
        tree.index = index;
        trees.GetInstances().push_back(tree);
    }
    NxU32 ActorCount() { return GetPhysicsScene()->getNbActors(); }

    RecordingGfxDevice device;
    // Ids of the terrain data made by Terrain, deleted when the fixture ends.
    std::vector<InstanceID> assets;
};

TEST_P(TerrainColliderTest, TheShapeSitsAtTheWorldPositionUnrotatedWithTheHeightmapScales) {
    TerrainData& data = Terrain();
    GameObject& owner = MakeObject("terrain", Vector3f(10, 2, -5));
    // Turned before the collider exists, so the first build has a rotation to ignore.
    TransformOf(owner).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.0f));
    TerrainCollider& collider = Collider(owner, data);
    ASSERT_NE(nullptr, collider.GetShape());
    NxHeightFieldShape* field = collider.GetShape()->isHeightField();
    ASSERT_NE(nullptr, field);
    // Stored heights run up to 32766 for full height, so one step is 30 m / 32766.
    EXPECT_FLOAT_EQ(30.0f / 32766.0f, field->getHeightScale());
    EXPECT_FLOAT_EQ(2.0f, field->getRowScale());
    EXPECT_FLOAT_EQ(2.0f, field->getColumnScale());
    NxMat34 pose = field->getGlobalPose();
    EXPECT_NEAR(10, pose.t.x, 1e-5);
    EXPECT_NEAR(2, pose.t.y, 1e-5);
    EXPECT_NEAR(-5, pose.t.z, 1e-5);
    // With the owner's turn of 1 radian about y applied, this entry would be cos 1, about 0.54,
    // and not 1.
    EXPECT_NEAR(1, pose.M.m[0][0], 1e-5);
    EXPECT_NEAR(0, pose.M.m[0][2], 1e-5);
    // The cached values are reciprocals of the terrain's size in metres: 16 m times 1 / 64 gives
    // the fraction 0.25.
    EXPECT_FLOAT_EQ(1.0f / 64, collider.GetCachedInvSize().x);
    EXPECT_FLOAT_EQ(1.0f / 30, collider.GetCachedInvSize().y);
    EXPECT_FLOAT_EQ(1.0f / 64, collider.GetCachedInvSize().z);

    // Moving (and turning) the transform moves the shape and keeps it unrotated.
    TransformOf(owner).SetPosition(Vector3f(-3, 0, 7));
    TransformOf(owner).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f));
    // The pose is read through the collider again, not through field, so it holds even if the move
    // replaced the shape.
    pose = collider.GetShape()->getGlobalPose();
    EXPECT_NEAR(-3, pose.t.x, 1e-5);
    EXPECT_NEAR(7, pose.t.z, 1e-5);
    // A tilt of 0.5 radians about x would make this cos 0.5, about 0.88.
    EXPECT_NEAR(1, pose.M.m[1][1], 1e-5);
}

TEST_P(TerrainColliderTest, SettingTheSameDataKeepsTheShapeAndAnotherRebuildsIt) {
    TerrainData& first = Terrain();
    TerrainData& second = Terrain();
    TerrainCollider& collider = Collider(MakeObject("terrain"), first);
    NxShape* shape = collider.GetShape();
    ASSERT_NE(nullptr, shape);
    const NxU32 actors = ActorCount();
    // Assigning the data already in use must be a no-op: same shape, same number of actors.
    collider.SetTerrainData(&first);
    EXPECT_EQ(shape, collider.GetShape());
    EXPECT_EQ(actors, ActorCount());
    collider.SetTerrainData(&second);
    ASSERT_NE(nullptr, collider.GetShape());
    // The shape refers to the height field owned by the new heightmap and holds no copy of its
    // own.
    EXPECT_EQ(second.GetHeightmap().GetHeightField(), &collider.GetShape()->isHeightField()->getHeightField());
    EXPECT_EQ(actors, ActorCount());
    // The collider also moves from the old heightmap's list to the new one. If it stayed on the
    // first, a change to that terrain would still reach it.
    EXPECT_TRUE(first.GetHeightmap().GetColliders().empty());
    EXPECT_FALSE(second.GetHeightmap().GetColliders().empty());
    // Null data is valid input: it removes the shape and takes the collider off the list.
    collider.SetTerrainData(PPtr<TerrainData>());
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_TRUE(second.GetHeightmap().GetColliders().empty());
}

TEST_P(TerrainColliderTest, ARayDownHitsAtTheHeightmapHeightWithTheTerrainTexCoord) {
    TerrainData& data = Terrain();
    GameObject& owner = MakeObject("terrain", Vector3f(100, 0, 50));
    Collider(owner, data);
    // The skip comes after the collider is built, so the recording kit still exercises that much.
    if (!GetParam()) GTEST_SKIP() << "the recording kit answers no scene queries";
    Physics().FixedUpdate();
    RaycastHit hit;
    // Relative to the terrain at (100, 0, 50) the ray comes down at x = 16, z = 32.
    ASSERT_TRUE(Physics().Raycast(Vector3f(116, 100, 82), Vector3f(0, -1, 0), 200, hit, -1));
    // x = 16 m of 64 is a quarter of the ramp: 7.5 m high.
    EXPECT_NEAR(7.5f, hit.point.y, 0.05f);
    // The texture coordinate is the hit's place as a fraction of the terrain: 16 / 64 = 0.25 and
    // 32 / 64 = 0.5.
    Vector2f uv = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentricCoordinate, hit.point, hit.faceID, 0);
    EXPECT_NEAR(0.25f, uv.x, 1e-3);
    EXPECT_NEAR(0.5f, uv.y, 1e-3);
}

TEST_P(TerrainColliderTest, TreeCapsulesFollowTheirPrefabsAndScales) {
    TerrainData& data = Terrain();
    GameObject& tall = TreePrefab("tall", 0.5f, 6);
    GameObject& squat = TreePrefab("squat", 2, 1);
    GameObject& boxed = TreePrefab("boxed", 1, 1, false);
    PlantTree(data, tall, Vector3f(0.5f, 0.25f, 0.75f), 2, 0.5f);
    PlantTree(data, squat, Vector3f(0.1f, 0, 0.1f), 1, 1);
    PlantTree(data, boxed, Vector3f(0.2f, 0, 0.2f), 1, 1);
    GameObject& owner = MakeObject("terrain", Vector3f(10, 0, 20));
    TerrainCollider& collider = Collider(owner, data);
    // Three trees but two shapes, since the boxed prefab has no capsule to copy.
    ASSERT_EQ(2u, collider.GetTreeShapes().size());

    NxCapsuleShape* first = collider.GetTreeShapes()[0]->isCapsule();
    ASSERT_NE(nullptr, first);
    // The width scale applies to the radius: 0.5 x 2.
    EXPECT_FLOAT_EQ(1.0f, first->getRadius());
    EXPECT_FLOAT_EQ(1.0f, first->getHeight());  // 6 x 0.5 - 2 x 1
    EXPECT_EQ(5, first->getGroup());
    NxVec3 at = first->getActor().getGlobalPosition();
    EXPECT_NEAR(10 + 32, at.x, 1e-4);
    // The ground part is 0.25 of 30 m, and the capsule's centre at 3 m is scaled by the height
    // scale 0.5: 7.5 + 1.5 = 9.
    EXPECT_NEAR(30 * 0.25f + 3 * 0.5f, at.y, 1e-4);
    EXPECT_NEAR(20 + 48, at.z, 1e-4);
    // Tree shapes point back to the terrain collider, not to the collider on the prefab.
    EXPECT_EQ(&collider, first->userData);

    NxCapsuleShape* second = collider.GetTreeShapes()[1]->isCapsule();
    ASSERT_NE(nullptr, second);
    // Scaled height minus both caps is 1 - 2 x 2 = -3, so the cylinder part is held at a tiny
    // positive length instead of going negative.
    EXPECT_FLOAT_EQ(0.00001f, second->getHeight());

    // Cleanup takes the tree actors along with the height field.
    const NxU32 withTrees = ActorCount();
    collider.ReleaseShape();
    // Two tree actors and the height field's own.
    EXPECT_EQ(withTrees - 3, ActorCount());
    EXPECT_TRUE(collider.GetTreeShapes().empty());
}

TEST_P(TerrainColliderTest, NoTreesWhileNotPlayingOrWhenSwitchedOff) {
    TerrainData& data = Terrain();
    PlantTree(data, TreePrefab("tall", 0.5f, 6), Vector3f(0.5f, 0, 0.5f), 1, 1);
    // Only the trees depend on play mode; the height field is still built.
    SetPlayerRunning(false);
    TerrainCollider& idle = Collider(MakeObject("idle"), data);
    EXPECT_NE(nullptr, idle.GetShape());
    EXPECT_TRUE(idle.GetTreeShapes().empty());
    SetPlayerRunning(true);
    TerrainCollider& off = Add<TerrainCollider>(MakeObject("off"));
    // Must be set before the data, because assigning the data is what builds the trees.
    off.SetCreateTreeColliders(false);
    off.SetTerrainData(&data);
    EXPECT_NE(nullptr, off.GetShape());
    EXPECT_TRUE(off.GetTreeShapes().empty());
}

TEST_P(TerrainColliderTest, TreesWithoutAPrototypeAreReportedAndSkipped) {
    TerrainData& data = Terrain();
    GameObject& tall = TreePrefab("tall", 0.5f, 6);
    PlantTree(data, tall, Vector3f(0.5f, 0, 0.5f), 1, 1);
    // One prototype exists, so only index 0 is valid. The three cases are below the range, just
    // past its end and far beyond it.
    for (int index : {-1, 1, 7}) {
        TreeInstance stray;
        stray.index = index;
        data.GetTreeDatabase().GetInstances().push_back(stray);
    }
    // Recording starts before the collider is built, since the build itself sends the reports.
    ReportRecorder log;
    TerrainCollider& collider = Collider(MakeObject("terrain"), data);
    EXPECT_EQ(1u, collider.GetTreeShapes().size());
    EXPECT_EQ(3, std::count(log.messages().begin(), log.messages().end(), std::string("Prototype for tree missing.")));
}

TEST_P(TerrainColliderTest, ARefusedTreeActorReleasesEveryTreeActor) {
    TerrainData& data = Terrain();
    GameObject& tall = TreePrefab("tall", 0.5f, 6);
    PlantTree(data, tall, Vector3f(0.5f, 0, 0.5f), 1, 1);
    // The NaN position makes the kit refuse this actor. It is planted between two good trees, so
    // one actor has already been created when the refusal comes.
    PlantTree(data, tall, Vector3f(std::nanf(""), 0, 0.5f), 1, 1);
    PlantTree(data, tall, Vector3f(0.2f, 0, 0.5f), 1, 1);
    const NxU32 before = ActorCount();
    ReportRecorder log;
    TerrainCollider& collider = Collider(MakeObject("terrain"), data);
    EXPECT_NE(nullptr, collider.GetShape());
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    // The height field's actor is the only one left: the tree created before the refusal is
    // released too, and a lost tree set doesn't cost the terrain its own shape.
    EXPECT_EQ(before + 1, ActorCount());
    EXPECT_EQ(1, std::count(log.messages().begin(), log.messages().end(), std::string("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?")));
}

TEST_P(TerrainColliderTest, OnlyDestructionOfTheDataDropsTheShape) {
    TerrainData& data = Terrain();
    GameObject& owner = MakeObject("terrain");
    TerrainCollider& collider = Collider(owner, data);
    // Registering the owner is what lets the data's notifications reach the collider.
    data.AddUser(&owner);
    // 256 is the value sent on destruction. 257 contains that bit as well, yet the shape stays, so
    // the bit alone isn't enough to drop it.
    data.NotifyUsers(257);
    EXPECT_NE(nullptr, collider.GetShape());
    data.NotifyUsers(1);
    EXPECT_NE(nullptr, collider.GetShape());
    const NxU32 withShape = ActorCount();
    // Deleting the data sends the real destruction message while the collider is still alive.
    DeleteObjectNow(&data);
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_EQ(withShape - 1, ActorCount());
}

TEST_P(TerrainColliderTest, LoadingAndHeightChangesRebuildEachColliderOnce) {
    TerrainData& data = Terrain();
    TerrainCollider& a = Collider(MakeObject("a"), data);
    TerrainCollider& b = Collider(MakeObject("b"), data);
    NxShape* oldA = a.GetShape();
    NxShape* oldB = b.GetShape();
    const NxU32 actors = ActorCount();
    data.WakeAfterLoad(0);
    // The old pointers are only checked for having existed. Comparing them with the new shapes
    // would prove nothing, as a freed address may be used again.
    EXPECT_NE(oldA, nullptr);
    EXPECT_NE(oldB, nullptr);
    EXPECT_NE(nullptr, a.GetShape());
    EXPECT_NE(nullptr, b.GetShape());
    EXPECT_EQ(actors, ActorCount());
    // Both colliders share the one height field of the heightmap, also after it was rebuilt.
    EXPECT_EQ(data.GetHeightmap().GetHeightField(), &a.GetShape()->isHeightField()->getHeightField());
    EXPECT_EQ(data.GetHeightmap().GetHeightField(), &b.GetShape()->isHeightField()->getHeightField());
    if (!GetParam()) {
        // One height-field shape each: two creations for the two colliders.
        RecordedPhysics().Clear();
        data.WakeAfterLoad(0);
        // The terrain has no trees, so a rebuild creates and releases one actor. Four of either
        // would mean that both colliders were rebuilt twice.
        EXPECT_EQ(2u, RecordedPhysics().Count("NxScene::createActor"));
        EXPECT_EQ(2u, RecordedPhysics().Count("NxScene::releaseActor"));
    }
}

// The name generator makes the kit readable in the test names, such as
// Kits/TerrainColliderTest.<test>/Bullet.
INSTANTIATE_TEST_SUITE_P(Kits, TerrainColliderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Bullet" : "Recording"; });

}  // namespace
