/*
 * Calls the physics interfaces with the recording kit selected, then reads back through
 * RecordedPhysics() what reached it. The fixture selects the kit and clears the shared record
 * before each test, so call counts start from nothing. Tests also steer the kit, by refusals or by
 * hits placed in the scene.
 */
#include "External/physicskit/Recording/RecordingPhysicsKit.h"

#include <gtest/gtest.h>

namespace {

class RecordingPhysicsKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        NxSelectPhysicsKit(&NxRecordingPhysicsKit());
        RecordedPhysics().Clear();
    }
    void TearDown() override {
        // TearDown runs even after a failed ASSERT, so a refusal set in one test doesn't outlast
        // it.
        RecordedPhysics().refuseSDK = RecordedPhysics().refuseCooking = false;
        NxSelectPhysicsKit(nullptr);
    }
};

TEST_F(RecordingPhysicsKitTest, TheFreeKitCallsReachTheSelectedKitAndKeepWhatTheyWereGiven) {
    NxPhysicsSDKDesc desc;
    desc.hwPageMax = 99;
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr, desc);
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(RecordedPhysics().sdkVersion, NX_PHYSICS_SDK_VERSION);
    EXPECT_EQ(RecordedPhysics().sdkDesc.hwPageMax, 99u);
    EXPECT_TRUE(NxInitCooking());

    NxSceneDesc sceneDesc;
    sceneDesc.flags = NX_SF_DISABLE_SCENE_MUTEX;
    NxScene* scene = sdk->createScene(sceneDesc);
    scene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    scene->setGroupCollisionFlag(3, 3, false);
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(1, 2, 3);
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&box);
    NxActor* actor = scene->createActor(actorDesc);
    ASSERT_NE(actor, nullptr);
    // The new size differs from the 1, 2, 3 given at creation, so the checks below can't pass on
    // the old one.
    actor->getShapes()[0]->isBox()->setDimensions(NxVec3(4, 5, 6));
    sdk->setParameter(NX_SKIN_WIDTH, 0.01f);

    // The cast is unchecked and holds because SetUp selected the recording kit.
    auto* recorded = static_cast<RecordingScene*>(scene);
    EXPECT_EQ(recorded->desc.flags, NxU32(NX_SF_DISABLE_SCENE_MUTEX));
    EXPECT_EQ(recorded->timeStepMethod, NX_TIMESTEP_VARIABLE);
    EXPECT_FALSE(scene->getGroupCollisionFlag(3, 3));
    EXPECT_EQ(actor->getShapes()[0]->isBox()->getDimensions(), NxVec3(4, 5, 6));
    EXPECT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.01f);
    auto resize = RecordedPhysics().Named("NxBoxShape::setDimensions");
    ASSERT_EQ(resize.size(), 1u);
    EXPECT_EQ(resize[0].numbers, (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(RecordedPhysics().Count("NxScene::setTiming"), 1u);
    sdk->release();
}

TEST_F(RecordingPhysicsKitTest, TheKnobsMakeTheSDKOrTheCookingFail) {
    RecordedPhysics().refuseSDK = true;
    EXPECT_EQ(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION), nullptr);
    RecordedPhysics().refuseCooking = true;
    EXPECT_FALSE(NxInitCooking());
    // A refused call is still recorded, once each here.
    EXPECT_EQ(RecordedPhysics().Count("NxCreatePhysicsSDK"), 1u);
    EXPECT_EQ(RecordedPhysics().Count("NxInitCooking"), 1u);
}

TEST_F(RecordingPhysicsKitTest, QueriesHandOutTheHitsTheTestPutThere) {
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
    NxScene* scene = sdk->createScene(NxSceneDesc());
    auto* recorded = static_cast<RecordingScene*>(scene);
    NxRaycastHit hit;
    hit.distance = 7;
    recorded->rayHits = {hit, hit};
    NxRaycastHit out;
    // Null here doesn't mean a miss: the placed hit was given no shape, and out still receives its
    // distance 7.
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(), NxVec3(0, 0, 1)), NX_ALL_SHAPES, out, 5, 10), nullptr);
    EXPECT_EQ(out.distance, 7.0f);
    auto call = RecordedPhysics().Named("NxScene::raycastClosestShape").back();
    // Numbers lie flat in argument order: origin at 0 to 2, direction at 3 to 5, shape type at 6,
    // then these.
    EXPECT_EQ(call.numbers[7], 5.0);   // groups
    EXPECT_EQ(call.numbers[8], 10.0);  // distance
    recorded->sweepHits.resize(3);
    NxSweepQueryHit hits[3];
    // Without NX_SF_ALL_HITS one of the three placed hits is reported.
    EXPECT_EQ(scene->linearCapsuleSweep(NxCapsule(), NxVec3(1, 0, 0), NX_SF_STATICS, nullptr, 3, hits, nullptr), 1u);
    EXPECT_EQ(scene->linearCapsuleSweep(NxCapsule(), NxVec3(1, 0, 0), NX_SF_STATICS | NX_SF_ALL_HITS, nullptr, 3, hits, nullptr), 3u);
    sdk->release();
}

}  // namespace
