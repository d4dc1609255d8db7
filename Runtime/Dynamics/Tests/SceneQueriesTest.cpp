// The physics manager's queries on the Bullet kit, with shapes made in the kit directly; the
// colliders are stand-in addresses, since only the shapes' user data reaches the hits.
#include "Runtime/Dynamics/PhysicsManager.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();

class SceneQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsManager::CleanupClass();
        // The kit is chosen after the old state is gone and before InitializeClass, which makes
        // the scene checked below.
        NxSelectPhysicsKit(nullptr);
        PhysicsManager::InitializeClass();
        ASSERT_NE(GetPhysicsScene(), nullptr);
        manager = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
    }
    void TearDown() override {
        // The scoped manager goes first, while the class-wide physics state it relies on still
        // exists.
        manager.reset();
        PhysicsManager::CleanupClass();
    }
    PhysicsManager& Physics() { return **manager; }

    // Adds a box on an actor without a body, so it stays where it is put. The returned pointer is
    // the address of a fresh byte and serves only to be compared with the collider in a hit; it
    // must never be dereferenced.
    Collider* Box(const NxMat34& pose, const NxVec3& halfExtents, NxCollisionGroup layer = 0) {
        tags.push_back(std::make_unique<char>());
        NxBoxShapeDesc box;
        box.dimensions = halfExtents;
        box.group = layer;
        box.userData = tags.back().get();
        NxActorDesc actor;
        // The actor descriptor holds the box descriptor by address, so both have to live until
        // createActor returns.
        actor.shapes.push_back(&box);
        actor.globalPose = pose;
        GetPhysicsScene()->createActor(actor);
        return reinterpret_cast<Collider*>(tags.back().get());
    }
    Collider* Box(const NxVec3& position, NxReal halfExtent, NxCollisionGroup layer = 0) {
        return Box(NxMat34(NxMat33(), position), NxVec3(halfExtent, halfExtent, halfExtent), layer);
    }

    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> manager;
    // Owns the bytes whose addresses identify the boxes. Each is allocated separately, so growing
    // the vector does not move the earlier ones.
    std::vector<std::unique_ptr<char>> tags;
};

TEST_F(SceneQueriesTest, AnInfiniteRayActsAsTheLongestFiniteOne) {
    Collider* far = Box(NxVec3(0, 0, 5000), 1);
    RaycastHit hit;
    // The box's near face is at 5000 - 1 = 4999, out of reach of a ray of length 100.
    EXPECT_FALSE(Physics().Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100, hit, -1));
    ASSERT_TRUE(Physics().Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), kInfinity, hit, -1));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 4999, 1e-2f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_TRUE(Physics().RaycastTest(Vector3f(0, 0, 0), Vector3f(0, 0, 1), kInfinity, -1));
    // ~1 clears the bit of layer 0, the layer the box is on, so the ray finds nothing.
    EXPECT_FALSE(Physics().RaycastTest(Vector3f(0, 0, 0), Vector3f(0, 0, 1), kInfinity, ~1));
}

TEST_F(SceneQueriesTest, AnInfiniteCapsuleCastSweepsAMillionUnits) {
    Collider* reachable = Box(NxVec3(0, 0, 900000), 10);
    // This box spans x from -5 to 15 and so lies in the capsule's path. Only its distance, beyond
    // a million units, keeps it out of the results.
    Box(NxVec3(5, 0, 1500000), 10);
    RaycastHit hit;
    ASSERT_TRUE(Physics().CapsuleCast(Vector3f(0, -1, 0), Vector3f(0, 1, 0), 0.5f, Vector3f(0, 0, 1), kInfinity, hit, -1));
    EXPECT_EQ(hit.collider, reachable);
    // The tolerance is wide because floats of this size are 1/16 apart.
    EXPECT_NEAR(hit.distance, 900000 - 10 - 0.5f, 1.0f);
    EXPECT_EQ(Physics().CapsuleCastAll(Vector3f(0, -1, 0), Vector3f(0, 1, 0), 0.5f, Vector3f(0, 0, 1), kInfinity, -1).size(), 1u);
}

TEST_F(SceneQueriesTest, CapsuleCastAllAnswersAtMost128Hits) {
    // There are 150 boxes in the path but room for 128 hits. The nearest comes first: its face is
    // at 2 - 0.3 = 1.7, and the capsule's radius of 0.2 leaves a distance of 1.5.
    for (int i = 0; i < 150; ++i) Box(NxVec3(0, 0, 2.0f + i), 0.3f);
    const std::vector<RaycastHit>& hits =
        Physics().CapsuleCastAll(Vector3f(0, -0.5f, 0), Vector3f(0, 0.5f, 0), 0.2f, Vector3f(0, 0, 1), 1000, -1);
    EXPECT_EQ(hits.size(), 128u);
    EXPECT_EQ(hits[0].barycentricCoordinate.x, 0.0f);
    EXPECT_NEAR(hits[0].distance, 1.5f, 0.02f);
}

TEST_F(SceneQueriesTest, OverlapSphereLeavesOutAShapeWhoseBoundsAloneTouch) {
    NxMat34 turned;
    // This is a turn of 45 degrees about z, given as the sine and cosine of half the angle. The
    // box's corners now point along x and y and reach 1.414.
    turned.M = NxMat33::fromQuat(NxQuat(0, 0, std::sin(0.3927f), std::cos(0.3927f)));
    Collider* box = Box(turned, NxVec3(1, 1, 1));
    // The point is inside the square bounds of 1.414, but along the diagonal it is 1.95 from the
    // centre while the face there is at 1. The gap of 0.95 is more than the radius of 0.1.
    EXPECT_TRUE(Physics().OverlapSphere(Vector3f(1.38f, 1.38f, 0), 0.1f, -1).empty());
    const std::vector<Collider*>& touching = Physics().OverlapSphere(Vector3f(1.2f, 0, 0), 0.1f, -1);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0], box);
    EXPECT_TRUE(Physics().CheckSphere(Vector3f(1.2f, 0, 0), 0.1f, -1));
    // A mask of 0 selects no layer.
    EXPECT_FALSE(Physics().CheckSphere(Vector3f(1.2f, 0, 0), 0.1f, 0));
    EXPECT_TRUE(Physics().CheckCapsule(Vector3f(1.2f, -3, 0), Vector3f(1.2f, 3, 0), 0.1f, -1));
}

TEST_F(SceneQueriesTest, ASecondRaycastAllOverwritesTheFirstList) {
    Collider* first = Box(NxVec3(0, 0, 3), 0.5f);
    Collider* second = Box(NxVec3(0, 0, 6), 0.5f, 4);
    const std::vector<RaycastHit>& hits = Physics().RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), kInfinity, -1);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, first);
    EXPECT_EQ(hits[1].collider, second);
    // The result is read through the reference taken from the first call, since both calls fill
    // the same list. A caller that needs the first hits later must copy them. The mask 1 << 4 lets
    // only layer 4 through.
    Physics().RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), kInfinity, 1 << 4);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, second);
}

}  // namespace
