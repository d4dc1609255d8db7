/*
 * Builds RaycastCollider probes through the scene fixture and reads back the kit capsule each one
 * made. The tests cover the capsule's radius and flags, its height and placement under a scaled
 * transform, and the mass data of a body the probe hangs from. Expected values are compared on the
 * kit's side, so they show what the simulation really receives.
 */
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

namespace {

class RaycastColliderTest : public PhysicsSceneTest {};

TEST_F(RaycastColliderTest, ATriggerProbeIsThickerThanASolidOne) {
    struct Case {
        bool trigger;
        float radius;
    } cases[] = {{true, 0.05f}, {false, 1e-5f}};
    for (const Case& c : cases) {
        GameObject& object = MakeObject("probe");
        RaycastCollider& probe = Add<RaycastCollider>(object);
        // The trigger flag is set before the explicit Create, so the capsule read below comes from
        // a build that already knows it.
        probe.SetIsTrigger(c.trigger);
        probe.Create(nullptr);
        NxCapsuleShape* capsule = probe.GetShape()->isCapsule();
        ASSERT_NE(capsule, nullptr);
        EXPECT_FLOAT_EQ(capsule->getRadius(), c.radius) << c.trigger;
        EXPECT_EQ(capsule->getFlags(), NxU32(NX_SWEPT_SHAPE));
    }
}

TEST_F(RaycastColliderTest, TheProbeHangsItsLengthDownTheScaledLocalYAxis) {
    // The bottom is relative to the object's y of 5. With a y scale of 2 the capsule is 2 high and
    // spans y 3 to 5; a scale of 0 still leaves a height of 1e-5 instead of nothing.
    struct Case {
        float yScale;
        float height, bottom;
    } cases[] = {{1, 1, -1}, {2, 2, -2}, {0, 1e-5f, 0}};
    for (const Case& c : cases) {
        GameObject& object = MakeObject("probe", Vector3f(0, 5, 0));
        TransformOf(object).SetLocalScale(Vector3f(1, c.yScale, 1));
        RaycastCollider& probe = Add<RaycastCollider>(object);
        EXPECT_FLOAT_EQ(probe.GetShape()->isCapsule()->getHeight(), c.height) << c.yScale;
        NxBounds3 bounds;
        probe.GetShape()->getWorldBounds(bounds);
        EXPECT_NEAR(bounds.min.y, 5 + c.bottom, 0.05f) << c.yScale;
        EXPECT_NEAR(bounds.max.y, 5, 0.05f) << c.yScale;
    }
}

TEST_F(RaycastColliderTest, AProbeOnABodyLeavesItsMassCentreAndInertia) {
    GameObject& object = MakeObject("body");
    Add<BoxCollider>(object).SetSize(Vector3f(1, 1, 1));
    Rigidbody& body = Add<Rigidbody>(object);
    body.SetMass(3);
    NxActor& actor = *body.GetActor();
    // These are read after the box and the mass are in place but before the probe exists, so the
    // exact comparisons below catch a recompute caused by attaching or lengthening it.
    float mass = actor.getMass();
    NxVec3 centre = actor.getCMassLocalPosition(), inertia = actor.getMassSpaceInertiaTensor();
    GameObject& leg = MakeObject("leg", Vector3f(2, 0, 0), &TransformOf(object));
    RaycastCollider& probe = Add<RaycastCollider>(leg);
    probe.SetLength(4);
    ASSERT_EQ(probe.GetAttachedRigidbody(), &body);
    EXPECT_EQ(actor.getMass(), mass);
    EXPECT_EQ(actor.getCMassLocalPosition(), centre);
    EXPECT_EQ(actor.getMassSpaceInertiaTensor(), inertia);
    // The capsule's middle lies half the length below the centre, on the body.
    EXPECT_NEAR(probe.GetShape()->getLocalPose().t.y, -2, 1e-5f);
    EXPECT_NEAR(probe.GetShape()->getLocalPose().t.x, 2, 1e-5f);
}

}  // namespace
