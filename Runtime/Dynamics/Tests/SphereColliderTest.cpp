/*
 * Checks how a SphereCollider turns its radius, centre and the transform's scale into a kit
 * sphere, and how it fits itself to a bare object. The last test runs on a recording kit, which
 * keeps the points and indices handed over for the skeleton used in continuous collision
 * detection.
 */
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

namespace {

class SphereColliderTest : public PhysicsSceneTest {};
class RecordingSphereColliderTest : public RecordingPhysicsSceneTest {};

TEST_F(SphereColliderTest, TheRadiusTakesTheLargestScaleAndNeverFallsBelowTheFloor) {
    // The default radius of 0.5 is multiplied by the largest scale without its sign: 0.5 x 3 =
    // 1.5, and -4 gives 2. A scale of zero ends at the floor of 1e-5, so the kit still gets a
    // sphere with a size.
    struct Case {
        Vector3f scale;
        float radius;
    } cases[] = {{Vector3f(1, 3, 2), 1.5f}, {Vector3f(0, 0, 0), 1e-5f}, {Vector3f(-4, 1, 1), 2}};
    for (const Case& c : cases) {
        GameObject& object = MakeObject("sphere");
        TransformOf(object).SetLocalScale(c.scale);
        SphereCollider& sphere = Add<SphereCollider>(object);
        EXPECT_FLOAT_EQ(sphere.GetScaledRadius(), c.radius);
        ASSERT_NE(sphere.GetShape(), nullptr);
        EXPECT_FLOAT_EQ(sphere.GetShape()->isSphere()->getRadius(), c.radius);
    }
}

TEST_F(SphereColliderTest, OnABareObjectItFitsToRadiusHalfAtTheOrigin) {
    GameObject& object = MakeObject("bare", Vector3f(3, 0, 0));
    SphereCollider& sphere = Add<SphereCollider>(object);
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 0.5f);
    EXPECT_EQ(sphere.GetCenter(), Vector3f(0, 0, 0));
    AABB bounds = sphere.GetBounds();
    EXPECT_EQ(bounds.m_Center, Vector3f(3, 0, 0));
    EXPECT_EQ(bounds.m_Extent, Vector3f(0.5f, 0.5f, 0.5f));
}

TEST_F(SphereColliderTest, AScaleChangeResizesTheLiveShape) {
    GameObject& object = MakeObject("sphere");
    SphereCollider& sphere = Add<SphereCollider>(object);
    NxShape* shape = sphere.GetShape();
    TransformOf(object).SetLocalScale(Vector3f(4, 4, 4));
    // The shape is resized in place, so pointers to it stay valid across a scale change.
    EXPECT_EQ(sphere.GetShape(), shape);
    EXPECT_FLOAT_EQ(shape->isSphere()->getRadius(), 2);
}

TEST_F(RecordingSphereColliderTest, TheSkeletonIsAnOctahedronOfTheUnscaledRadius) {
    GameObject& object = MakeObject("sphere");
    TransformOf(object).SetLocalScale(Vector3f(10, 10, 10));
    // The detection mode is set before the sphere is added, because a skeleton is needed only with
    // continuous detection.
    Add<Rigidbody>(object).SetCollisionDetectionMode(1);
    SphereCollider& sphere = Add<SphereCollider>(object);
    sphere.SetRadius(2);
    sphere.SetCenter(Vector3f(0, 1, 0));
    auto& sdk = *static_cast<RecordingPhysicsSDK*>(GetPhysicsSDK());
    sphere.RebuildShape();
    const std::vector<NxReal>& points = sdk.skeletonPoints.back();
    // Six points of three numbers make 18, and eight triangles of three corners make the 24
    // indices. The first and last points lie 1 below and 1 above the centre at y = 1, half the
    // radius of 2, with no trace of the scale of 10.
    ASSERT_EQ(points.size(), 18u);
    EXPECT_EQ((std::vector<NxReal>(points.begin(), points.begin() + 3)), (std::vector<NxReal>{0, 0, 0}));
    EXPECT_EQ((std::vector<NxReal>(points.end() - 3, points.end())), (std::vector<NxReal>{0, 2, 0}));
    EXPECT_EQ(sdk.skeletonIndices.back().size(), 24u);
}

}  // namespace
