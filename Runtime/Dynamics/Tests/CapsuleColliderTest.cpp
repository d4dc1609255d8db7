/*
 * Tests how a capsule collider applies scale and direction, and which skeleton it hands to the
 * SDK. The first two tests read the collider and its shape; the last reads the mesh kept by the
 * recording SDK.
 */
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

namespace {

class CapsuleColliderTest : public PhysicsSceneTest {};
class RecordingCapsuleColliderTest : public RecordingPhysicsSceneTest {};

// The default radius of 0.5 grows by the larger of the x and z scales, and the height, scaled by
// y, loses both end caps. The first case gives 0.5 * 2 = 1 and 1 - 2 = -1, which is raised to
// 1e-5; the others give 4 * 3 - 2 * 0.5 = 11 whatever the direction.
TEST_F(CapsuleColliderTest, RadiusFromTheXAndZScaleAndHeightFromYForEveryDirection) {
    struct Case {
        Vector3f scale;
        int direction;
        float height;
        float radius, scaledHeight;
    } cases[] = {{Vector3f(2, 1, 1), 1, 1, 1, 1e-5f}, {Vector3f(1, 3, 1), 0, 4, 0.5f, 11}, {Vector3f(1, 3, 1), 2, 4, 0.5f, 11}};
    for (const Case& c : cases) {
        GameObject& object = MakeObject("capsule");
        TransformOf(object).SetLocalScale(c.scale);
        CapsuleCollider& capsule = Add<CapsuleCollider>(object);
        capsule.SetHeight(c.height);
        capsule.SetDirection(c.direction);
        float radius, height;
        capsule.GetScaledRadiusAndHeight(radius, height);
        EXPECT_FLOAT_EQ(radius, c.radius) << c.direction;
        EXPECT_FLOAT_EQ(height, c.scaledHeight) << c.direction;
    }
}

// Half of the height 4 lies along the chosen axis and the radius 0.5 along the other two.
TEST_F(CapsuleColliderTest, TheDirectionTurnsTheCapsuleOntoItsAxis) {
    GameObject& object = MakeObject("capsule");
    CapsuleCollider& capsule = Add<CapsuleCollider>(object);
    capsule.SetHeight(4);
    struct Case {
        int direction;
        Vector3f extent;
    } cases[] = {{0, Vector3f(2, 0.5f, 0.5f)}, {1, Vector3f(0.5f, 2, 0.5f)}, {2, Vector3f(0.5f, 0.5f, 2)}};
    for (const Case& c : cases) {
        capsule.SetDirection(c.direction);
        AABB bounds = capsule.GetBounds();
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(bounds.m_Extent[axis], c.extent[axis], 1e-4f) << c.direction;
        NxBounds3 kit;
        capsule.GetShape()->getWorldBounds(kit);
        EXPECT_NEAR(kit.max.x - kit.min.x, 2 * c.extent.x, 0.05f) << c.direction;
    }
}

TEST_F(RecordingCapsuleColliderTest, TheSkeletonSpansTheUnscaledHeightWithoutTheCentre) {
    GameObject& object = MakeObject("capsule");
    Add<Rigidbody>(object).SetCollisionDetectionMode(1);
    CapsuleCollider& capsule = Add<CapsuleCollider>(object);
    capsule.SetRadius(1);
    capsule.SetHeight(4);
    // Well away from the origin, so a centre that did get applied would show as tips at y = 3.5
    // and 6.5.
    capsule.SetCenter(Vector3f(5, 5, 5));
    auto& sdk = *static_cast<RecordingPhysicsSDK*>(GetPhysicsSDK());
    capsule.RebuildShape();
    const std::vector<NxReal>& points = sdk.skeletonPoints.back();
    ASSERT_EQ(points.size(), 30u);
    // r = 0.5, h = 1: the bottom tip (0, -1.5, 0) and the top tip (0, 1.5, 0).
    EXPECT_EQ((std::vector<NxReal>(points.begin(), points.begin() + 3)), (std::vector<NxReal>{0, -1.5f, 0}));
    EXPECT_EQ((std::vector<NxReal>(points.end() - 3, points.end())), (std::vector<NxReal>{0, 1.5f, 0}));
    // Sixteen triangles of three indices, over the ten vertices counted above.
    EXPECT_EQ(sdk.skeletonIndices.back().size(), 48u);
}

}  // namespace
