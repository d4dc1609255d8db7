/*
 * Exercises joint components through the descriptions and calls they hand the physics kit. Most
 * tests put a joint on a body object, change it through its setters, then read the description
 * back with KitDesc and compare how often calls such as createJoint or loadFromDesc were recorded.
 * Where a test looks at one step, it takes the counts just before it, so that the setup does not
 * enter the comparison. The last two tests step a scene instead, and judge the messages heard and
 * whether the joint object still exists.
 */
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Tests/JointTestSupport.h"

#include <algorithm>
#include <limits>

namespace {

using JointTest = JointSceneTest;

TEST_F(JointTest, BreakLimitsReachTheKitAsTheLargestFiniteFloat) {
    HingeJoint& hinge = Jointed<HingeJoint>("door");
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(desc.maxForce, 3.4028235e38f);
    EXPECT_EQ(desc.maxTorque, 3.4028235e38f);
    // The kit joint's userData points back to its component, so a callback that is given just the
    // kit joint can find the component.
    EXPECT_EQ(desc.userData, &hinge);
    EXPECT_EQ(hinge.GetKitJoint()->userData, &hinge);

    hinge.SetBreakForce(100);
    std::vector<double> breakable = LastCall("NxJoint::setBreakable");
    ASSERT_EQ(breakable.size(), 2u);
    EXPECT_EQ(breakable[0], 100);
    // The break torque was not set. Here it arrives as infinity, while the description above
    // carried the largest finite float for the same unset limit.
    EXPECT_EQ(breakable[1], std::numeric_limits<double>::infinity());
}

TEST_F(JointTest, TheSameConnectedBodyReloadsWithoutRecreatingOrNewFrames) {
    GameObject& other = BodyObject("other", Vector3f(0, 3, 0));
    HingeJoint& hinge = Jointed<HingeJoint>("door");
    hinge.SetConnectedBody(&BodyOf(other));
    NxJoint* kit = hinge.GetKitJoint();
    NxRevoluteJointDesc before = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(before.actor[1], BodyOf(other).GetActor());
    size_t created = RecordedPhysics().Count("NxScene::createJoint");
    size_t loaded = RecordedPhysics().Count("NxJoint::loadFromDesc");

    // Moving the other body by 5 along x would turn a freshly computed second anchor by -5 in x,
    // so an unchanged localAnchor[1] below shows that the old frames were kept.
    TransformOf(other).SetPosition(Vector3f(5, 3, 0));
    hinge.SetConnectedBody(&BodyOf(other));
    EXPECT_EQ(hinge.GetKitJoint(), kit);
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createJoint"), created);
    EXPECT_EQ(RecordedPhysics().Count("NxJoint::loadFromDesc"), loaded + 1);
    NxRevoluteJointDesc after = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(after.localAnchor[1], before.localAnchor[1]);
}

TEST_F(JointTest, AnotherConnectedBodyRecreatesWithFramesFromTheCurrentPoses) {
    GameObject& first = BodyObject("first", Vector3f(0, 3, 0));
    GameObject& second = BodyObject("second", Vector3f(4, 0, 0));
    HingeJoint& hinge = Jointed<HingeJoint>("door", Vector3f(1, 0, 0));
    hinge.SetAnchor(Vector3f(0, 1, 0));
    hinge.SetConnectedBody(&BodyOf(first));
    size_t created = RecordedPhysics().Count("NxScene::createJoint");

    // The door moves after its joint was made. Frames kept from the creation would still use the
    // world anchor (1, 1, 0) and give (-3, 1, 0) in the second body's space, not the (-2, 1, 0)
    // expected below.
    TransformOf(hinge.GetGameObject()).SetPosition(Vector3f(2, 0, 0));
    hinge.SetConnectedBody(&BodyOf(second));
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createJoint"), created + 1);
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(desc.actor[1], BodyOf(second).GetActor());
    // World anchor (2, 1, 0): one below the own anchor's top, two left of the second body.
    ExpectNear(desc.localAnchor[0], Vector3f(0, 1, 0));
    ExpectNear(desc.localAnchor[1], Vector3f(-2, 1, 0));
}

TEST_F(JointTest, WithoutAConnectedBodyTheSecondFrameIsTheWorldFrame) {
    // Created inactive, so that the anchor, axis and rotation are all in place before activation
    // makes the kit joint and computes its frames once.
    HingeJoint& hinge = Jointed<HingeJoint>("door", Vector3f(1, 2, 3), false);
    hinge.SetAnchor(Vector3f(0, 1, 0));
    hinge.SetAxis(Vector3f(0, 0, 2));
    TransformOf(hinge.GetGameObject()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.1415927f / 2));
    hinge.GetGameObject().Activate();
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(desc.actor[1], nullptr);
    // The turn about y leaves the anchor's offset alone: (1, 2, 3) + (0, 1, 0) = (1, 3, 3). The
    // axis does turn, a quarter turn taking z onto x, while in the door's own frame it stays z,
    // brought from length 2 to 1.
    ExpectNear(desc.localAnchor[1], Vector3f(1, 3, 3));
    ExpectNear(desc.localAxis[1], Vector3f(1, 0, 0));
    ExpectNear(desc.localAxis[0], Vector3f(0, 0, 1));
}

TEST_F(JointTest, AZeroAxisActsAsXAndAnAnchorOnTheAxisGetsTheFallbackNormal) {
    HingeJoint& hinge = Jointed<HingeJoint>("door", Vector3f(), false);
    hinge.SetAxis(Vector3f(0, 0, 0));
    // This anchor lies on the x axis that the zero axis falls back to, so it offers no direction
    // across the axis from which a normal could be made.
    hinge.SetAnchor(Vector3f(2, 0, 0));
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createJoint"), 0u);
    hinge.GetGameObject().Activate();
    // The expected normal comes from OrthoNormalize itself, given a zero normal to complete, so
    // the test does not depend on which perpendicular it picks.
    Vector3f axis(1, 0, 0), normal(0, 0, 0);
    OrthoNormalize(&axis, &normal);
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    ExpectNear(desc.localAxis[0], Vector3f(1, 0, 0));
    ExpectNear(desc.localNormal[0], normal);
    ExpectNear(desc.localAnchor[0], Vector3f(2, 0, 0));
    // Guards the comparison above: had the fallback stayed zero, a zero normal in the description
    // would have matched it.
    EXPECT_NEAR(Magnitude(normal), 1, 1e-5f);
}

TEST_F(JointTest, DeactivationReleasesTheKitJointAndActivationMakesANewOne) {
    FixedJoint& fixed = Jointed<FixedJoint>("weld");
    ASSERT_NE(fixed.GetKitJoint(), nullptr);
    fixed.GetGameObject().Deactivate(GameObject::kNormalDeactivate);
    EXPECT_EQ(fixed.GetKitJoint(), nullptr);
    EXPECT_EQ(RecordedPhysics().Count("NxScene::releaseJoint"), 1u);
    EXPECT_EQ(GetPhysicsScene()->getNbJoints(), 0u);
    fixed.GetGameObject().Activate();
    EXPECT_NE(fixed.GetKitJoint(), nullptr);
    // Counted from the start of the test: one create when the joint was added to the active
    // object, one on activation.
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createJoint"), 2u);
}

TEST_F(JointTest, AConnectedBodyGoneInactiveLeavesTheKitJointUnboundUntilTheNextCreate) {
    GameObject& other = BodyObject("other", Vector3f(0, 3, 0));
    FixedJoint& fixed = Jointed<FixedJoint>("weld");
    fixed.SetConnectedBody(&BodyOf(other));
    NxJoint* kit = fixed.GetKitJoint();
    size_t created = RecordedPhysics().Count("NxScene::createJoint");
    other.Deactivate(GameObject::kNormalDeactivate);
    // The kit joint outlives the other body's deactivation, so the pointer saved above can still
    // be asked for its state.
    EXPECT_EQ(kit->getState(), NX_JS_UNBOUND);
    // The inactive body counts as the world: a new kit joint without it.
    fixed.SetConnectedBody(&BodyOf(other));
    EXPECT_EQ(KitDesc<NxD6JointDesc>(fixed).actor[1], nullptr);
    // The same body set twice normally just reloads the kit joint. Here it makes a new one,
    // because the body no longer counts as the one the joint was made with.
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createJoint"), created + 1);
}

TEST_F(JointTest, AConnectedBodyActivatedAgainIsBoundOnceMore) {
    GameObject& other = BodyObject("other", Vector3f(0, 3, 0));
    FixedJoint& fixed = Jointed<FixedJoint>("weld");
    fixed.SetConnectedBody(&BodyOf(other));
    other.Deactivate(GameObject::kNormalDeactivate);
    ASSERT_EQ(fixed.GetKitJoint()->getState(), NX_JS_UNBOUND);
    other.Activate();
    // The kit joint is fetched afresh instead of compared with an earlier pointer, so the test
    // holds whether activation binds the old one again or makes another.
    ASSERT_NE(fixed.GetKitJoint(), nullptr);
    EXPECT_EQ(fixed.GetKitJoint()->getState(), NX_JS_SIMULATING);
    EXPECT_EQ(KitDesc<NxD6JointDesc>(fixed).actor[1], BodyOf(other).GetActor());
    EXPECT_EQ(KitDesc<NxD6JointDesc>(fixed).actor[0], BodyOf(fixed.GetGameObject()).GetActor());
}

TEST_F(JointTest, ARefusedDescriptionLeavesNoKitJointAndTheNextCreateAppliesTheStoredValues) {
    HingeJoint& hinge = Jointed<HingeJoint>("door", Vector3f(), false);
    // The negative spring is stored while the object is inactive, so the very first description
    // offered to the kit is the one it refuses.
    hinge.SetSpring(JointSpring{-1, 0, 0});
    hinge.GetGameObject().Activate();
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    // The total number of calls is compared, not that of one name: without a kit joint the setters
    // store their values and GetAngle answers 0, none of them reaching the kit.
    size_t calls = RecordedPhysics().Calls().size();
    hinge.SetMotor(JointMotor{360, 5, 0});
    hinge.SetUseMotor(true);
    hinge.SetBreakForce(50);
    EXPECT_EQ(hinge.GetAngle(), 0);
    EXPECT_EQ(RecordedPhysics().Calls().size(), calls);

    hinge.SetSpring(JointSpring{1, 0, 0});
    // Setting no connected body asks for a create although the connection does not change. The
    // description then carries the motor and break force that were set while there was no kit
    // joint.
    hinge.SetConnectedBody(PPtr<Rigidbody>());
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    // The motor's 360 degrees a second become 2 pi radians. The motor flag stands alone in the
    // flags, since SetSpring stores values without switching the spring on.
    EXPECT_FLOAT_EQ(desc.motor.velTarget, 2 * 3.1415927f);
    EXPECT_EQ(desc.flags, NxU32(NX_RJF_MOTOR_ENABLED));
    EXPECT_EQ(desc.maxForce, 50);
}

TEST_F(JointTest, AConnectedBodyOnTheOwnObjectIsClearedByTheConsistencyCheck) {
    HingeJoint& hinge = Jointed<HingeJoint>("door");
    hinge.SetConnectedBody(&BodyOf(hinge.GetGameObject()));
    hinge.CheckConsistency();
    EXPECT_EQ(hinge.GetConnectedBody().GetInstanceID(), 0);
}

// The load check gives a game object its stray joint back, and so wakes it, before the game
// object's own check has given it a transform.
TEST_F(JointTest, AJointWokenOnAGameObjectWithoutATransformMakesNoKitJoint) {
    GameObject& object = MakeObject("no transform");
    Transform& transform = TransformOf(object);
    GameObject::Container& components = object.GetComponentContainer();
    // Taken straight out of the component list; the Transform object itself lives on and is put
    // back at the end.
    components.erase(components.begin() + object.GetComponentIndex(&transform));
    FixedJoint* joint = static_cast<FixedJoint*>(
        Object::CreateByClassID(FixedJoint::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    joint->Reset();
    joint->SetGameObjectInternal(&object);
    ReportRecorder reports;
    joint->CheckConsistency();
    EXPECT_EQ(joint->GetKitJoint(), nullptr);
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createJoint"), 0u);
    EXPECT_NE(std::find(reports.messages().begin(), reports.messages().end(),
                        "Joint: the game object has no Transform. No physics joint is made for it."),
              reports.messages().end());
    // Makes the game object whole again before the test ends.
    object.AddComponentInternal(&transform);
}

TEST_F(JointTest, AKitBreakReportDetachesTheJointForTheManager) {
    FixedJoint& fixed = Jointed<FixedJoint>("weld");
    NxJoint* kit = fixed.GetKitJoint();
    // Calls the scene's break callback by hand with an impulse of 42, so that the queue entry can
    // be checked without stepping the scene.
    ASSERT_TRUE(GetPhysicsScene()->getUserNotify()->onJointBreak(42, *kit));
    EXPECT_EQ(fixed.GetKitJoint(), nullptr);
    ASSERT_EQ(Physics().GetJointBreakQueue().size(), 1u);
    EXPECT_EQ(Physics().GetJointBreakQueue()[0].impulse, 42);
    EXPECT_EQ(Physics().GetJointBreakQueue()[0].jointInstanceID, fixed.GetInstanceID());
    // The component has let go of the kit joint and the report did not come from a step, so the
    // test has to release it itself.
    GetPhysicsScene()->releaseJoint(*kit);
}

class JointBreakTest : public PhysicsSceneTest {};

TEST_F(JointBreakTest, AJointPastItsBreakForceSendsOnJointBreakAndIsDestroyed) {
    GameObject& weight = MakeObject("weight", Vector3f(0, 5, 0));
    Add<BoxCollider>(weight);
    Listen(weight);
    auto& fixed = Add<FixedJoint>(weight);
    fixed.SetBreakForce(3);  // the unit box pulls with about 9.8
    // The ID is taken before the step: the step destroys the joint, after which the reference must
    // not be used and just a lookup by ID can tell that it is gone.
    InstanceID id = fixed.GetInstanceID();
    Steps(1);
    ASSERT_EQ(PhysicsMessages().size(), 1u);
    // The impulse, 9.81 x 0.02 for the unit box, is below 1; a script reads it whole
    // (Runtime/Mono/Tests/JointBreakScriptTest.cpp).
    EXPECT_EQ(PhysicsMessages()[0], "weight OnJointBreak 0");
    EXPECT_EQ(Object::LookupObjectById(id), nullptr);
    EXPECT_EQ(GetPhysicsScene()->getNbJoints(), 0u);
}

TEST_F(JointBreakTest, AJointWhoseObjectAContactDeactivatedInThatStepIsDestroyedSilently) {
    Ground();
    // The box must touch the ground in the same single step in which the joint breaks.
    FallingBox("box", Vector3f(0, 0.45f, 0));
    GameObject& weight = MakeObject("weight", Vector3f(5, 5, 0));
    Add<BoxCollider>(weight);
    Listen(weight);
    auto& fixed = Add<FixedJoint>(weight);
    fixed.SetBreakForce(3);
    InstanceID id = fixed.GetInstanceID();
    // Runs when a message has been delivered. The box's contact deactivates the weight before the
    // break is handled, which relies on collision messages going out ahead of OnJointBreak.
    AfterPhysicsMessage() = [&](Component& receiver, const std::string& message) {
        if (message == "OnCollisionEnter" && receiver.GetGameObject().GetName() == std::string("box")) {
            weight.Deactivate(GameObject::kNormalDeactivate);
        }
    };
    Steps(1);
    // Without a contact the hook would not have fired and the missing OnJointBreak would prove
    // nothing, so the contact is checked first. rfind from position 0 tests for a prefix.
    bool touched = false;
    for (const std::string& heard : PhysicsMessages()) touched |= heard.rfind("box OnCollisionEnter", 0) == 0;
    EXPECT_TRUE(touched);
    for (const std::string& heard : PhysicsMessages()) EXPECT_EQ(heard.find("OnJointBreak"), std::string::npos) << heard;
    EXPECT_FALSE(weight.IsActive());
    EXPECT_EQ(Object::LookupObjectById(id), nullptr);
}

}  // namespace
