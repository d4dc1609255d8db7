/*
 * Exercises the Rigidbody component against a live physics scene: loading from stored data, mass
 * distribution, forces, sleeping, activation, collision detection and sweeps. Most tests change
 * the component through its setters and then read the state back through the getters or from the
 * kit actor. The loading tests write bytes against a hand-made type tree and run them through the
 * read and wake steps. One test releases the actor to see what the component answers from its own
 * fields.
 */
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Serialize/WakeQueue.h"

namespace {

class RigidbodyTest : public PhysicsSceneTest {};

// A loaded scene's queue: a body its game object does not list (its check gives it back, and
// the wake that follows makes its actor at the transform's world position) on a game object
// whose transform is on a parent chain that loops. The bodies' checks come before the
// transforms', so the load repairs every cycle first: the actor is made where the repaired
// chain puts the transform, not at the end of a walk cut short.
TEST_F(RigidbodyTest, ABodyWokenByTheLoadCheckOnALoopingChainIsMadeWhereTheRepairedChainPutsIt) {
    GameObject& holder = MakeObject("holder", Vector3f(1, 0, 0));
    GameObject& other = MakeObject("other", Vector3f(0, 2, 0));
    Transform& own = TransformOf(holder);
    Transform& looping = TransformOf(other);
    CachedObjectRef<Transform> entry;
    // Both halves of each link are written by hand: holder's transform has other's as parent and
    // as child, and the other way round. Parents and child lists therefore agree, and the cycle is
    // the only thing wrong with the hierarchy.
    own.SetParentInternal(&looping);
    entry.SetObject(&own);
    looping.GetChildrenInternal().push_back(entry);
    looping.SetParentInternal(&own);
    entry.SetObject(&looping);
    own.GetChildrenInternal().push_back(entry);
    auto* body = static_cast<Rigidbody*>(
        Object::CreateByClassID(Rigidbody::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(nullptr, body);
    body->SetGameObjectInternal(&holder);

    WakeQueue queue;
    for (Object* object : std::vector<Object*>{&holder, &own, &other, &looping, body}) queue.Add(object);
    queue.SortByInstanceID();
    queue.CheckConsistency();
    queue.Wake(3);

    ASSERT_NE(-1, holder.GetComponentIndex(body));
    // This is read after the wake, so it is the position under the repaired hierarchy. The actor
    // has to match it whichever link the repair cut.
    const Vector3f expected = own.GetPosition();
    const Vector3f made = body->GetPosition();
    EXPECT_NEAR(expected.x, made.x, 1e-3f);
    EXPECT_NEAR(expected.y, made.y, 1e-3f);
    EXPECT_NEAR(expected.z, made.z, 1e-3f);
}

TEST_F(RigidbodyTest, VersionOneFreezeRotationLoadsAsTheThreeRotationBitsAndUnfreezingKeepsPositionBits) {
    GameObject& object = MakeObject("old");
    Rigidbody& body = Add<Rigidbody>(object);
    TypeTree tree = MakeRoot("Rigidbody");
    // The tree describes data of version 1, where freezing the rotation was a single bool. Reading
    // through it makes the transfer turn that bool into constraint bits.
    tree.m_Version = 1;
    AddNode(tree, "m_Mass", "float", 4);
    AddNode(tree, "m_FreezeRotation", "bool", 1);
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter().SetFloat("m_Mass", 3).Set("m_FreezeRotation", 1).Write(tree);
    MemoryCacheReader input(bytes);
    SafeBinaryRead reader;
    reader.InitRead(input, 0, bytes.size(), tree);
    body.VirtualRedirectTransfer(reader);
    reader.End();
    body.WakeAfterLoad(0);
    EXPECT_EQ(body.GetConstraints(), 0x70);
    EXPECT_TRUE(body.GetFreezeRotation());
    // 0x70 is 0x10, 0x20 and 0x40, the rotation bits. Adding the position bit 0x4 gives 0x74, and
    // unfreezing takes away 0x70 alone, which leaves 0x4.
    body.SetConstraints(0x70 | 0x4);
    body.SetFreezeRotation(false);
    EXPECT_EQ(body.GetConstraints(), 0x4);
    EXPECT_FLOAT_EQ(body.GetMass(), 3);
}

TEST_F(RigidbodyTest, SetMassRecomputesTheDistributionUntilTheCentreIsSetByHand) {
    GameObject& object = MakeObject("body");
    BoxCollider& box = Add<BoxCollider>(object);
    box.SetSize(Vector3f(4, 1, 1));
    box.SetCenter(Vector3f(1, 0, 0));
    Rigidbody& body = Add<Rigidbody>(object);
    body.SetMass(2);
    EXPECT_FLOAT_EQ(body.GetMass(), 2);
    // No centre has been set by hand, so it follows the box, which sits at x = 1.
    EXPECT_NEAR(body.GetCenterOfMass().x, 1, 1e-4f);
    Vector3f inertia = body.GetInertiaTensor();
    EXPECT_GT(inertia.y, inertia.x);  // long along x: turning about y is harder

    // A centre set by hand ends the recomputing. The mass then goes from 2 to 5, but the centre
    // stays put and the inertia about y keeps the value worked out for mass 2 instead of growing
    // 2.5 times.
    body.SetCenterOfMass(Vector3f(0, 0.5f, 0));
    body.SetMass(5);
    EXPECT_FLOAT_EQ(body.GetMass(), 5);
    EXPECT_NEAR(body.GetCenterOfMass().y, 0.5f, 1e-5f);
    EXPECT_NEAR(body.GetInertiaTensor().y, inertia.y, 1e-4f);
}

TEST_F(RigidbodyTest, ABodyWithOnlyTriggersTakesItsMassWithCentreZeroAndUnitInertia) {
    GameObject& object = MakeObject("ghost");
    BoxCollider& box = Add<BoxCollider>(object);
    box.SetCenter(Vector3f(2, 0, 0));
    // A trigger gives the body no volume to derive a distribution from, so the box's offset of 2
    // must not show up in the centre of mass.
    box.SetIsTrigger(true);
    Rigidbody& body = Add<Rigidbody>(object);
    body.SetMass(3);
    EXPECT_FLOAT_EQ(body.GetMass(), 3);
    EXPECT_EQ(body.GetCenterOfMass(), Vector3f(0, 0, 0));
    EXPECT_EQ(body.GetInertiaTensor(), Vector3f(1, 1, 1));
}

TEST_F(RigidbodyTest, GravityOnWakesASleeperAndOffLeavesItAsleep) {
    Rigidbody& body = FallingBox("body", Vector3f(0, 5, 0));
    body.Sleep();
    body.SetUseGravity(false);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_FALSE(body.GetUseGravity());
    body.SetUseGravity(true);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, AKinematicBodyIgnoresForces) {
    Rigidbody& body = FallingBox("body", Vector3f(0, 5, 0));
    // With gravity off, a velocity after the step could come only from the two pushes.
    body.SetUseGravity(false);
    body.SetIsKinematic(true);
    body.AddForce(Vector3f(100, 0, 0), NX_VELOCITY_CHANGE);
    body.AddForceAtPosition(Vector3f(100, 0, 0), Vector3f(0, 6, 0), NX_VELOCITY_CHANGE);
    Steps(1);
    EXPECT_EQ(body.GetVelocity(), Vector3f(0, 0, 0));
    body.SetIsKinematic(false);
    // The pushes made while kinematic were dropped, not held back: had they been applied on the
    // switch, the velocity would be far above 10 here.
    body.AddForce(Vector3f(10, 0, 0), NX_VELOCITY_CHANGE);
    EXPECT_NEAR(body.GetVelocity().x, 10, 1e-4f);
}

TEST_F(RigidbodyTest, AnExplosionOfRadiusZeroPushesWithTheFullForceFromAnyDistance) {
    Rigidbody& body = FallingBox("body", Vector3f(100, 0, 0));
    body.SetUseGravity(false);
    // A radius of 0 switches the falloff off. The body is 100 units away and still gets the whole
    // velocity change of 4, pointing away from the origin.
    body.AddExplosionForce(4, Vector3f(0, 0, 0), 0, 0, NX_VELOCITY_CHANGE);
    EXPECT_NEAR(body.GetVelocity().x, 4, 1e-3f);
    // Half way through a radius the push is half as strong.
    Rigidbody& near = FallingBox("near", Vector3f(0, 0, 50.5f));
    near.SetUseGravity(false);
    // The distance runs to the near face of the box, at 50.5 - 0.5 = 50, so the push is 4 x (1 -
    // 50 / 100) = 2. Measured to the centre it would be 1.98, outside the tolerance.
    near.AddExplosionForce(4, Vector3f(0, 0, 0), 100, 0, NX_VELOCITY_CHANGE);
    EXPECT_NEAR(near.GetVelocity().z, 2, 1e-2f);
}

TEST_F(RigidbodyTest, DeactivatingAndReactivatingKeepsTheVelocities) {
    Rigidbody& body = FallingBox("body", Vector3f(0, 5, 0));
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(1, 2, 3));
    body.SetAngularVelocity(Vector3f(0, 1, 0));
    body.GetGameObject().Deactivate(GameObject::kNormalDeactivate);
    EXPECT_FALSE(body.IsInMainScene());
    // The actor outlives the deactivation, but its shapes are gone and it is out of the main
    // scene. The velocities have to be carried across that gap and given back on activation.
    EXPECT_EQ(body.GetActor()->getNbShapes(), 0u);
    body.GetGameObject().Activate();
    EXPECT_TRUE(body.IsInMainScene());
    EXPECT_EQ(body.GetActor()->getNbShapes(), 1u);
    EXPECT_EQ(body.GetVelocity(), Vector3f(1, 2, 3));
    EXPECT_EQ(body.GetAngularVelocity(), Vector3f(0, 1, 0));
}

TEST_F(RigidbodyTest, ApplyingTheDetectionModeAlreadyAppliedRebuildsNothing) {
    Rigidbody& body = FallingBox("body", Vector3f(0, 5, 0));
    Collider* collider = static_cast<Collider*>(body.GetGameObject().FindComponentDerivedFrom(Collider::GetClassIDStatic()));
    NxShape* shape = collider->GetShape();
    // Mode 0 is already in force, so an unchanged shape pointer shows that nothing was rebuilt.
    // After mode 2 the shape is fetched again, because a rebuild may replace it and leave the old
    // pointer dangling.
    body.SetCollisionDetectionMode(0);
    EXPECT_EQ(collider->GetShape(), shape);
    body.SetCollisionDetectionMode(2);
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_TRUE(collider->GetShape()->getFlag(NX_SF_DYNAMIC_DYNAMIC_CCD));
    EXPECT_NE(collider->GetShape()->getCCDSkeleton(), nullptr);
}

TEST_F(RigidbodyTest, AStoredMassOfZeroBecomesTheSmallestMass) {
    Rigidbody& body = FallingBox("body", Vector3f());
    TypeTree tree = MakeRoot("Rigidbody");
    tree.m_Version = 2;
    AddNode(tree, "m_Mass", "float", 4);
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter().SetFloat("m_Mass", 0).Write(tree);
    MemoryCacheReader input(bytes);
    SafeBinaryRead reader;
    reader.InitRead(input, 0, bytes.size(), tree);
    body.VirtualRedirectTransfer(reader);
    reader.End();
    // The steps run in the order of a load: read, check, wake. By the end the stored 0 must have
    // become 1e-7, since a moving body cannot be simulated with no mass.
    body.CheckConsistency();
    body.WakeAfterLoad(0);
    EXPECT_FLOAT_EQ(body.GetMass(), 1e-7f);
}

TEST_F(RigidbodyTest, WithoutAnActorGettersAnswerTheFieldsAndTheDefaults) {
    Rigidbody* body = CreateObjectAtRuntime<Rigidbody>(0);
    // From here on the setters can only store their values, and the getters have no actor to ask.
    body->ReleaseActor(false);
    body->SetDrag(2);
    body->SetMass(4);
    body->SetConstraints(0xFF);
    EXPECT_FLOAT_EQ(body->GetDrag(), 2);
    EXPECT_FLOAT_EQ(body->GetMass(), 4);
    // 0xFF is cut down to 0x7E: the position bits 0x0E and the rotation bits 0x70 stay, while 0x01
    // and 0x80 name no constraint and are dropped.
    EXPECT_EQ(body->GetConstraints(), 0x7E);
    EXPECT_TRUE(body->GetDetectCollisions());
    EXPECT_TRUE(body->GetUseConeFriction());
    EXPECT_EQ(body->GetVelocity(), Vector3f(0, 0, 0));
    EXPECT_EQ(body->GetRotation(), Quaternionf::identity());
    RaycastHit hit;
    EXPECT_FALSE(body->SweepTest(Vector3f(0, 0, 1), 10, hit));
    DeleteObjectNow(body);
}

TEST_F(RigidbodyTest, SweepTestFindsTheGroundBelowAtItsDistance) {
    Ground();
    Rigidbody& body = FallingBox("body", Vector3f(0, 5, 0));
    RaycastHit hit;
    // The box is 1 high with its centre at y = 5, so its underside travels 4.5 down to the ground
    // at 0. An infinite distance is accepted.
    ASSERT_TRUE(body.SweepTest(Vector3f(0, -1, 0), std::numeric_limits<float>::infinity(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 0.05f);
    // The capsule stands at x = 3, clear of the box at x = 0, so it meets the ground alone. The
    // result is kept by reference to see whether the sweeps below disturb it.
    const std::vector<RaycastHit>& casts =
        Physics().CapsuleCastAll(Vector3f(3, 5, 0), Vector3f(3, 6, 0), 0.5f, Vector3f(0, -1, 0), 100, -1);
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(body.SweepTestAll(Vector3f(0, -1, 0), 100).size(), 1u);
    // Nothing lies above, and the body's own shape does not count as a hit.
    EXPECT_TRUE(body.SweepTestAll(Vector3f(0, 1, 0), 100).empty());
    // The bodies' sweeps keep a list of their own.
    EXPECT_EQ(casts.size(), 1u);
}

}  // namespace
