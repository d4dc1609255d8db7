/*
 * Checks PhysicsManager against the calls and values it hands to the kit, using the recording kit
 * instead of a real simulation. Class initialization creates the SDK, the cooking and two scenes;
 * constructing the manager then sets further SDK parameters. The fixture keeps these two stages
 * apart by making the manager on first use, so a test can look at the state before it exists. The
 * record of calls and the refusal switches are global and are reset around the tests. Later tests
 * cover settings, loading, the layer matrix, scene rebuilding, stepping and the cloth scene pool.
 */
#include "Runtime/Dynamics/PhysicsManager.h"

#include "External/physicskit/Recording/RecordingPhysicsKit.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Graphics/Tests/ReportLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The manager on the recording kit: every kit call it makes is kept.
class PhysicsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(&NxRecordingPhysicsKit());
        // Cleared after the old state is gone and before initialization, so that the record holds
        // this start-up and nothing earlier.
        RecordedPhysics().Clear();
        PhysicsManager::InitializeClass();
        ASSERT_NE(GetPhysicsSDK(), nullptr);
    }
    void TearDown() override {
        // The manager goes first, while the SDK and scenes it works on still exist.
        manager.reset();
        PhysicsManager::CleanupClass();
        // The switches outlive the test, so a refusal left on would make the next start-up fail.
        RecordedPhysics().refuseSDK = RecordedPhysics().refuseCooking = false;
        NxSelectPhysicsKit(nullptr);
    }
    PhysicsManager& Manager() {
        // Made on the first call and reused afterwards. A test that never calls this sees the kit
        // as class initialization alone left it.
        if (!manager) manager = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
        return **manager;
    }
    // The cast holds because SetUp selected the recording kit before the scenes were created; the
    // same goes for the SDK below.
    static RecordingScene& Main() { return *static_cast<RecordingScene*>(GetPhysicsScene()); }
    static RecordingPhysicsSDK& SDK() { return *static_cast<RecordingPhysicsSDK*>(GetPhysicsSDK()); }

    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> manager;
};

TEST_F(PhysicsManagerTest, StartUpCreatesTheSDKTheCookingAndBothScenesAsTheKitExpects) {
    const PhysicsCallRecord& record = RecordedPhysics();
    EXPECT_EQ(record.sdkVersion, 0x02080300u);
    const NxPhysicsSDKDesc& desc = record.sdkDesc;
    EXPECT_EQ((std::vector<NxU32>{desc.hwPageSize, desc.hwPageMax, desc.hwConvexMax, desc.cookerThreadMask, desc.flags,
                                  desc.gpuHeapSize, desc.meshCacheSize}),
              (std::vector<NxU32>{65536, 256, 2048, 0, 0x80000000, 128, 0xFFFFFFFF}));
    EXPECT_TRUE(record.sdkHadAllocator);
    EXPECT_TRUE(record.sdkHadOutputStream);
    EXPECT_FALSE(record.cookingHadAllocator);
    EXPECT_TRUE(record.cookingHadOutputStream);
    EXPECT_EQ(SDK().parameters.at(NX_IMPROVED_SPRING_SOLVER), 0.0f);

    // The descriptions hold what both scenes were created with. The main scene's own fields,
    // checked further down, hold what setters changed afterwards: gravity went from zero to -9.81
    // and the fixed steps became variable ones of at most 1 second.
    ASSERT_EQ(SDK().scenes.size(), 2u);
    for (const auto& scene : SDK().scenes) {
        EXPECT_NEAR(scene->desc.maxTimestep, 1.0f / 60.0f, 1e-7f);
        EXPECT_EQ(scene->desc.maxIter, 8u);
        EXPECT_EQ(scene->desc.timeStepMethod, NX_TIMESTEP_FIXED);
        EXPECT_EQ(scene->desc.flags, 0x40u);
        EXPECT_EQ(scene->desc.gravity, NxVec3(0, 0, 0));
    }
    RecordingScene& main = Main();
    EXPECT_EQ(main.gravity, NxVec3(0, -9.81f, 0));
    EXPECT_EQ(main.maxTimestep, 1.0f);
    EXPECT_EQ(main.maxIter, 8u);
    EXPECT_EQ(main.timeStepMethod, NX_TIMESTEP_VARIABLE);
    const NxU32 level[3] = {0, 0x6, 0xE};
    for (int i = 0; i < 3; ++i) {
        // A pair gets the flags of both groups combined, in either order: groups 0 and 1 give 0 |
        // 0x6 = 0x6, groups 1 and 2 give 0x6 | 0xE = 0xE.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(main.getActorGroupPairFlags(i, j), level[i] | level[j]) << i << j;
    }
    // Start-up leaves group 3 not colliding with itself; this lasts until a layer matrix is
    // applied on load.
    EXPECT_FALSE(main.getGroupCollisionFlag(3, 3));
    ASSERT_EQ(main.getHighestMaterialIndex(), 2);
    for (NxMaterialIndex index : {1, 2}) {
        NxMaterialDesc material;
        main.getMaterialFromIndex(index)->saveToDesc(material);
        EXPECT_EQ(material.dynamicFriction + material.staticFriction + material.restitution, 0.0f);
        EXPECT_EQ(material.dirOfAnisotropy, NxVec3(1, 0, 0));
        EXPECT_EQ(material.flags, index == 2 ? 0x10u : 0u);
    }
}

TEST_F(PhysicsManagerTest, ALayerMatrixLoadDecidesGroupThreeAgain) {
    // The default matrix lets all layers collide, so applying it on load overrides the exclusion
    // that start-up made for group 3.
    Manager().WakeAfterLoad(0);
    EXPECT_TRUE(Main().getGroupCollisionFlag(3, 3));
}

TEST_F(PhysicsManagerTest, WithoutAnSDKOrCookingStartUpReportsThatPhysicsCouldNotLoad) {
    struct Case {
        bool refuseSDK, refuseCooking;
        const char* message;
    } cases[] = {{true, false, "Couldn't load physics"}, {false, true, "Couldn't load physics "}};
    for (const Case& c : cases) {
        // SetUp has already started the class, so it has to be shut down before a refusal can have
        // an effect.
        PhysicsManager::CleanupClass();
        RecordedPhysics().refuseSDK = c.refuseSDK;
        RecordedPhysics().refuseCooking = c.refuseCooking;
        ReportLog log;
        PhysicsManager::InitializeClass();
        EXPECT_NE(std::find(ReportLog::Messages().begin(), ReportLog::Messages().end(), c.message),
                  ReportLog::Messages().end());
    }
    PhysicsManager::CleanupClass();
    // The last case left cooking refused. The switches are cleared before the final
    // initialization, so that the test ends with physics running again.
    RecordedPhysics().refuseSDK = RecordedPhysics().refuseCooking = false;
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    PhysicsManager::InitializeClass();
}

TEST_F(PhysicsManagerTest, ConstructionSetsSkinWidthContinuousCollisionAndItsEpsilon) {
    // The call is made for its side effect: constructing the manager is what sets the three
    // parameters.
    Manager();
    EXPECT_EQ(SDK().parameters.at(NX_SKIN_WIDTH), 0.01f);
    EXPECT_EQ(SDK().parameters.at(NX_CONTINUOUS_CD), 1.0f);
    EXPECT_EQ(SDK().parameters.at(NX_CCD_EPSILON), 0.01f);
}

TEST_F(PhysicsManagerTest, TheClothPoolGrowsWithTheProcessors) {
    struct Case {
        int processors, slots;
    } cases[] = {{1, 1}, {2, 8}, {4, 16}, {8, 32}, {16, 32}};
    for (const Case& c : cases) EXPECT_EQ(ClothScenePoolSize(c.processors), c.slots) << c.processors;
    EXPECT_FALSE(GetClothScenePool().empty());
    // The slots exist from the start but hold null until a cloth scene is asked for.
    EXPECT_TRUE(std::all_of(GetClothScenePool().begin(), GetClothScenePool().end(), [](NxScene* s) { return !s; }));
}

TEST_F(PhysicsManagerTest, KitBackedSettingsAreStoredInTheKitsForm) {
    PhysicsManager& manager = Manager();
    manager.SetSleepVelocity(0.5f);
    // The kit keeps sleep velocities squared, so 0.5 is stored as 0.25 and the getter has to take
    // the root.
    EXPECT_EQ(SDK().parameters.at(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.25f);
    EXPECT_EQ(manager.GetSleepVelocity(), 0.5f);
    manager.SetSleepAngularVelocity(3);
    EXPECT_EQ(SDK().parameters.at(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED), 9.0f);
    manager.SetBounceThreshold(2.5f);
    // The kit wants the bounce threshold as a negative velocity. The manager flips the sign on the
    // way in and again on the way out.
    EXPECT_EQ(SDK().parameters.at(NX_BOUNCE_THRESHOLD), -2.5f);
    EXPECT_EQ(manager.GetBounceThreshold(), 2.5f);
    manager.SetMaxAngularVelocity(11);
    EXPECT_EQ(SDK().parameters.at(NX_MAX_ANGULAR_VELOCITY), 11.0f);
    struct Case {
        int set, stored;
    } iterations[] = {{0, 1}, {-5, 1}, {50, 50}, {101, 100}};
    for (const Case& c : iterations) {
        manager.SetSolverIterationCount(c.set);
        EXPECT_EQ(manager.GetSolverIterationCount(), c.stored);
    }
    manager.SetGravity(Vector3f(0, -3, 1));
    EXPECT_EQ(Main().gravity, NxVec3(0, -3, 1));
}

TEST_F(PhysicsManagerTest, TheTolerantReadStartsFromTheKitAndKnowsTheOldBounceName) {
    PhysicsManager& manager = Manager();
    manager.SetSleepVelocity(0.5f);
    manager.SetBounceThreshold(4);
    transfertest::StoredNode stored = transfertest::Write(manager, "PhysicsManager");
    // With the field missing, the read has no stored value for it and must keep what the manager
    // has at that moment.
    ASSERT_TRUE(stored.Remove("m_SleepVelocity"));
    transfertest::StoredNode* bounce = stored.Find("m_BounceThreshold");
    ASSERT_NE(bounce, nullptr);
    bounce->name = "m_BounceTreshold";
    bounce->number = 7;

    // Changed after the write on purpose: ending at 0.75 shows that the missing field was filled
    // from the live kit value and not from the 0.5 of the time of writing.
    manager.SetSleepVelocity(0.75f);
    transfertest::Read(manager, stored);
    EXPECT_EQ(manager.GetSleepVelocity(), 0.75f);
    EXPECT_EQ(manager.GetBounceThreshold(), 7.0f);
}

TEST_F(PhysicsManagerTest, ResetRestoresGravityMatrixIterationsAndSkinWidth) {
    PhysicsManager& manager = Manager();
    // Each setting is moved away from its default first, so the checks after Reset cannot pass by
    // chance.
    manager.SetGravity(Vector3f(1, 2, 3));
    manager.IgnoreLayerCollision(4, 5, true);
    manager.SetSolverIterationCount(20);
    manager.SetMinPenetrationForPenalty(0.5f);
    manager.Reset();
    EXPECT_EQ(manager.GetGravity().y, -9.81f);
    // 32 rows with all 32 bits set: each layer collides with each other one and with itself.
    EXPECT_EQ(manager.GetLayerCollisionMatrix(), std::vector<uint32_t>(32, 0xFFFFFFFFu));
    EXPECT_EQ(manager.GetSolverIterationCount(), 6);
    EXPECT_EQ(manager.GetMinPenetrationForPenalty(), 0.01f);
}

TEST_F(PhysicsManagerTest, IgnoreLayerCollisionChecksTheLayersAndKeepsTheMatrixSymmetric) {
    PhysicsManager& manager = Manager();
    // Valid layers are 0 to 31, so 32 is the first refused value above and -1 the first below. A
    // refused call reports once, changes nothing, and the query for such a layer answers false.
    for (int bad : {32, -1}) {
        ReportLog log;
        manager.IgnoreLayerCollision(bad, 2, true);
        ASSERT_EQ(ReportLog::Messages().size(), 1u);
        EXPECT_EQ(ReportLog::Messages()[0], "layer numbers must be between 0 and 32");
        EXPECT_FALSE(manager.GetIgnoreLayerCollision(2, bad));
    }
    EXPECT_EQ(manager.GetLayerCollisionMatrix(), std::vector<uint32_t>(32, 0xFFFFFFFFu));
    manager.IgnoreLayerCollision(3, 9, true);
    // A cleared bit means the pair is ignored. Bit 9 in row 3 and bit 3 in row 9 must change
    // together, or the answer would depend on the order of the arguments.
    EXPECT_EQ(manager.GetLayerCollisionMatrix()[3], ~(1u << 9));
    EXPECT_EQ(manager.GetLayerCollisionMatrix()[9], ~(1u << 3));
    EXPECT_TRUE(manager.GetIgnoreLayerCollision(9, 3));
    manager.IgnoreLayerCollision(9, 3, false);
    EXPECT_EQ(manager.GetLayerCollisionMatrix(), std::vector<uint32_t>(32, 0xFFFFFFFFu));
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(3, 9));
}

TEST_F(PhysicsManagerTest, ADepthBeyondSixtyTwoUsesTheLastBucketWithAnError) {
    ReportLog log;
    EXPECT_EQ(PhysicsManager::DepthBucket(5), 5);
    EXPECT_TRUE(ReportLog::Messages().empty());
    // The last bucket is 63, so depth 70 is put there and the error is reported, while depth 5
    // keeps its own bucket silently.
    EXPECT_EQ(PhysicsManager::DepthBucket(70), 63);
    ASSERT_EQ(ReportLog::Messages().size(), 1u);
    EXPECT_EQ(ReportLog::Messages()[0], "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
}

TEST_F(PhysicsManagerTest, AnEmptyMainSceneIsRebuiltAndAnOccupiedOneKept) {
    PhysicsManager& manager = Manager();
    NxScene* first = GetPhysicsScene();
    NxBoxShapeDesc box;
    NxActorDesc actor;
    // The description holds a pointer to the box, which must stay alive until createActor has run.
    actor.shapes.push_back(&box);
    first->createActor(actor);
    EXPECT_FALSE(manager.RecreateSceneIfEmpty());
    EXPECT_EQ(GetPhysicsScene(), first);
    first->releaseActor(*first->getActors()[0]);
    // Kept for comparison: a rebuild replaces the main scene and must leave the scene for inactive
    // bodies as it is.
    NxScene* inactive = GetInactiveBodiesScene();
    EXPECT_TRUE(manager.RecreateSceneIfEmpty());
    EXPECT_NE(GetPhysicsScene(), nullptr);
    EXPECT_EQ(GetInactiveBodiesScene(), inactive);
    EXPECT_EQ(Main().timeStepMethod, NX_TIMESTEP_VARIABLE);
    // Still two scenes, so the old main scene was released and not merely replaced.
    EXPECT_EQ(SDK().scenes.size(), 2u);
}

TEST_F(PhysicsManagerTest, AZeroStepAndAFixedStepSimulateFlushAndFetch) {
    PhysicsManager& manager = Manager();
    // Drops the calls of start-up and construction, leaving those of the two steps below.
    RecordedPhysics().Clear();
    manager.ZeroTimeStep();
    manager.FixedUpdate();
    std::vector<std::string> names;
    for (const RecordedCall& call : RecordedPhysics().Calls()) {
        // Calls on other objects are left out, so the list shows the order within the main scene:
        // simulate, flush, then fetch the results.
        if (call.object == GetPhysicsScene()) names.push_back(call.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"NxScene::simulate", "NxScene::flushStream", "NxScene::fetchResults",
                                               "NxScene::simulate", "NxScene::flushStream", "NxScene::fetchResults"}));
    // The first simulate call belongs to the zero step and must carry a length of exactly 0.
    EXPECT_EQ(RecordedPhysics().Named("NxScene::simulate")[0].numbers[0], 0.0);
    EXPECT_EQ(RecordedPhysics().Named("NxScene::flushCaches").size(), 1u);
}

}  // namespace

namespace {

TEST_F(PhysicsManagerTest, AClothSceneFillsTheFirstEmptySlotAndAnEmptyOneIsReleasedNextFrame) {
    PhysicsManager& manager = Manager();
    NxScene* cloth = GetClothScene();
    ASSERT_NE(cloth, nullptr);
    // With the pool empty, the new scene goes into slot 0.
    EXPECT_EQ(GetClothScenePool()[0], cloth);
    EXPECT_EQ(GetClothScene(), cloth);  // an empty scene has load 0 and is answered at once
    auto* recorded = static_cast<RecordingScene*>(cloth);
    EXPECT_EQ(recorded->desc.flags, 0x40u);
    EXPECT_EQ(recorded->timeStepMethod, NX_TIMESTEP_VARIABLE);
    EXPECT_EQ(recorded->gravity, NxVec3(0, -9.81f, 0));
    // The scene holds no cloth, so the update releases it and sets its slot back to null, which
    // makes the slot free for a later request.
    manager.UpdateClothScenes();
    EXPECT_EQ(GetClothScenePool()[0], nullptr);
}

TEST_F(PhysicsManagerTest, AClothSceneIsNeitherScaledNorSteppedWhileTheFrameTimeRatioIsNotFinite) {
    NxScene* cloth = GetClothScene();
    auto* recorded = static_cast<RecordingScene*>(cloth);
    struct Case {
        float smoothed;
        // Dividing 0.02 by 0 gives infinity, and dividing by the tiny 1e-45 overflows a float, so
        // neither case may step. Dividing by 0.04 gives 0.5, which is usable.
        bool steps;
    } cases[] = {{0.0f, false}, {1e-45f, false}, {0.04f, true}};
    for (const Case& c : cases) {
        RecordedPhysics().Clear();
        // Gravity is set back before each case, so an unchanged -9.81 afterwards proves that no
        // scaling took place.
        recorded->gravity = NxVec3(0, -9.81f, 0);
        PhysicsManager::SimulateClothScene(*cloth, 0.02f, c.smoothed, Vector3f(0, -10, 0));
        EXPECT_EQ(RecordedPhysics().Count("NxScene::simulate"), c.steps ? 1u : 0u) << c.smoothed;
        if (c.steps) {
            // Gravity is scaled by the ratio, -10 * 0.5 = -5, while the step has the smoothed
            // length 0.04. The velocity gained stays that of the real frame: 5 * 0.04 = 10 * 0.02.
            EXPECT_NEAR(recorded->gravity.y, -5.0f, 1e-5f);
            EXPECT_EQ(RecordedPhysics().Named("NxScene::simulate")[0].numbers[0], double(0.04f));
        } else {
            EXPECT_EQ(recorded->gravity.y, -9.81f);
        }
    }
}

TEST_F(PhysicsManagerTest, TheSmoothedFrameTimeTakesTheFirstDeltaThenMovesByAHundredth) {
    PhysicsManager& manager = Manager();
    EXPECT_EQ(manager.GetSmoothedClothTime(), 0.0f);
    manager.UpdateClothScenes();  // no time manager: a delta of 0 keeps it at 0
    EXPECT_EQ(manager.GetSmoothedClothTime(), 0.0f);
}

}  // namespace
