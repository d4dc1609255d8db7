// The ray and overlap reports on shapes made in the Bullet kit; the colliders are stand-in
// addresses, since only the kit's user data reaches the reports.
#include "Runtime/Dynamics/CollideShapesReport.h"
#include "Runtime/Dynamics/RaycastCollector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class QueryReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Null selects the default kit. This must come before the SDK is created, as an earlier
        // test may have left another kit selected.
        NxSelectPhysicsKit(nullptr);
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
        ASSERT_NE(sdk, nullptr);
        scene = sdk->createScene(NxSceneDesc());
    }
    void TearDown() override { sdk->release(); }

    // The returned address is that of a tag byte, so it may be compared but never used as a real
    // collider. Each shape needs its own tag from 0 to 3 to be told apart.
    Collider* StaticBox(const NxMat34& pose, const NxVec3& halfExtents, int tag) {
        NxBoxShapeDesc box;
        box.dimensions = halfExtents;
        box.userData = &tags[tag];
        NxActorDesc actor;
        actor.shapes.push_back(&box);
        actor.globalPose = pose;
        scene->createActor(actor);
        return reinterpret_cast<Collider*>(&tags[tag]);
    }

    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
    char tags[4] = {};
};

TEST_F(QueryReportsTest, TheCollectorKeepsEveryHitWithItsColliderAndASecondQueryRefillsTheList) {
    Collider* nearBox = StaticBox(NxMat34(NxMat33(), NxVec3(0, 0, 3)), NxVec3(0.5f, 0.5f, 0.5f), 0);
    Collider* farBox = StaticBox(NxMat34(NxMat33(), NxVec3(0, 0, 8)), NxVec3(0.5f, 0.5f, 0.5f), 1);
    std::vector<RaycastHit> hits;
    RaycastCollector collector(hits);
    // An infinite ray is cast as one of the largest length.
    EXPECT_EQ(scene->raycastAllShapes(NxRay(NxVec3(0, 0, 0), NxVec3(0, 0, 1)), collector, NX_ALL_SHAPES, 0xFFFFFFFF,
                                      NX_MAX_REAL),
              2u);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, nearBox);
    // The near face lies half a unit before the centre: 3 - 0.5 = 2.5, and 8 - 0.5 = 7.5 for the
    // other box.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_EQ(hits[1].collider, farBox);
    EXPECT_NEAR(hits[1].distance, 7.5f, 1e-4f);

    // The collector adds to the list it was given, so the old hits are removed by hand. From z =
    // 20 the far box is 11.5 away and the near one 16.5, beyond the limit of 15.
    hits.clear();
    scene->raycastAllShapes(NxRay(NxVec3(0, 0, 20), NxVec3(0, 0, -1)), collector, NX_ALL_SHAPES, 0xFFFFFFFF, 15);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, farBox);
}

TEST_F(QueryReportsTest, AnOverlapLeavesOutAShapeWhoseBoundsAloneMeetTheSphere) {
    NxMat34 turned;
    // A quaternion holds half the angle: 0.3927 is about pi / 8, so the box turns by 45 degrees
    // about z.
    turned.M = NxMat33::fromQuat(NxQuat(0, 0, std::sin(0.3927f), std::cos(0.3927f)));
    Collider* box = StaticBox(turned, NxVec3(1, 1, 1), 0);
    std::vector<Collider*> overlaps;
    // The turned box reaches 1.414 along x and y, so its bounds contain the sphere's centre. Along
    // the diagonal its face is only 1 from the middle, while the sphere's centre is about 1.95
    // away.
    NxSphere corner(NxVec3(1.38f, 1.38f, 0), 0.1f);
    CollideShapesReport report(corner, overlaps);
    // The kit still counts the shape by its bounds; leaving it out is the work of the report,
    // which tests the exact shape.
    EXPECT_EQ(scene->overlapSphereShapes(corner, NX_ALL_SHAPES, 0, nullptr, &report), 1u);
    EXPECT_TRUE(overlaps.empty());

    NxSphere inside(NxVec3(0.5f, 0, 0), 0.1f);
    CollideShapesReport touching(inside, overlaps);
    scene->overlapSphereShapes(inside, NX_ALL_SHAPES, 0, nullptr, &touching);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0], box);
}

}  // namespace
