/*
 * Joints are attached to test objects, changed through their setters, and checked against the
 * NxD6JointDesc that KitDesc gives or against the recorded kit calls. Tests that need settings in
 * place before the kit joint exists build the object inactive and activate it later. Without a
 * swap the own body's frame sits in slot 0 and the other side's in slot 1. Limits and modes travel
 * by reloading the whole description, while drive targets go through direct calls on the live
 * joint.
 */
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/Tests/JointTestSupport.h"

namespace {

using ConfigurableJointTest = JointSceneTest;

TEST_F(ConfigurableJointTest, ANewJointReachesTheKitWithTheResetValues) {
    ConfigurableJoint& joint = Jointed<ConfigurableJoint>("rig");
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    for (NxD6JointMotion motion :
         {desc.xMotion, desc.yMotion, desc.zMotion, desc.twistMotion, desc.swing1Motion, desc.swing2Motion}) {
        EXPECT_EQ(motion, NX_D6JOINT_MOTION_FREE);
    }
    EXPECT_FLOAT_EQ(desc.projectionDistance, 0.1f);
    // The angle reaches the kit in radians.
    EXPECT_FLOAT_EQ(desc.projectionAngle, 0.08726646f);
    for (const NxJointDriveDesc* drive :
         {&desc.xDrive, &desc.yDrive, &desc.zDrive, &desc.swingDrive, &desc.twistDrive, &desc.slerpDrive}) {
        // The largest finite float, so a fresh drive is in effect not capped.
        EXPECT_EQ(drive->forceLimit, 3.4028235e38f);
        EXPECT_EQ(drive->driveType, 0u);
    }
    EXPECT_EQ(desc.flags, 0u);
}

TEST_F(ConfigurableJointTest, SettingsReloadTheLiveJoint) {
    ConfigurableJoint& joint = Jointed<ConfigurableJoint>("rig");
    // Kept to prove at the end that all these setters reloaded the same kit joint instead of
    // replacing it.
    NxJoint* kit = joint.GetKitJoint();
    joint.SetRotationDriveMode(1);
    EXPECT_EQ(KitDesc<NxD6JointDesc>(joint).flags, 1u);
    // The limits are set in reverse on purpose, low 30 and high -10. The kit gets them sorted, and
    // each restitution moves with its angle, so -10 arrives as low with 0.2.
    joint.SetLowAngularXLimit(SoftJointLimit{30, 0.1f, 0, 0});
    joint.SetHighAngularXLimit(SoftJointLimit{-10, 0.2f, 0, 0});
    joint.SetLinearLimit(SoftJointLimit{2, 0, 0, 0});
    joint.SetXMotion(0);
    joint.SetXDrive(JointDrive{2, 1, 2, 3});
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, Radians(-10));
    EXPECT_FLOAT_EQ(desc.twistLimit.low.restitution, 0.2f);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, Radians(30));
    EXPECT_EQ(desc.linearLimit.value, 2);  // a distance, not an angle
    EXPECT_EQ(desc.xMotion, NX_D6JOINT_MOTION_LOCKED);
    EXPECT_EQ(desc.xDrive.driveType, 2u);
    EXPECT_EQ(desc.xDrive.forceLimit, 3);
    EXPECT_EQ(joint.GetKitJoint(), kit);
}

// With no connected body the other side is the world, whose actor is null, so a swap puts null in
// slot 0. The object stands at (0, 2, 0), so an own anchor of (0, 1, 0) becomes the world anchor
// (0, 3, 0).
TEST_F(ConfigurableJointTest, SwappedBodiesPutTheWorldFirstAndTheOwnFrameSecond) {
    ConfigurableJoint& joint = Jointed<ConfigurableJoint>("rig", Vector3f(0, 2, 0));
    joint.SetAnchor(Vector3f(0, 1, 0));
    joint.SetSwapBodies(true);
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    EXPECT_EQ(desc.actor[0], nullptr);
    EXPECT_EQ(desc.actor[1], BodyOf(joint.GetGameObject()).GetActor());
    ExpectNear(desc.localAnchor[1], Vector3f(0, 1, 0));
    ExpectNear(desc.localAnchor[0], Vector3f(0, 3, 0));
    // The anchor of a live swapped joint still goes to the own body's slot.
    joint.SetAnchor(Vector3f(0, -1, 0));
    desc = KitDesc<NxD6JointDesc>(joint);
    ExpectNear(desc.localAnchor[1], Vector3f(0, -1, 0));
    // The world side is derived again from the new anchor: 2 - 1 = 1 on y.
    ExpectNear(desc.localAnchor[0], Vector3f(0, 1, 0));
}

// A setter on an inactive joint must not create a kit joint or pull the body into the main scene.
// The stored swap takes effect on activation, which does both.
TEST_F(ConfigurableJointTest, SwapBodiesWhileInactiveWaitsForActivation) {
    ConfigurableJoint& joint = Jointed<ConfigurableJoint>("rig", Vector3f(), false);
    Rigidbody& body = BodyOf(joint.GetGameObject());
    joint.SetSwapBodies(true);
    EXPECT_EQ(joint.GetKitJoint(), nullptr);
    EXPECT_FALSE(body.IsInMainScene());
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createJoint"), 0u);
    joint.GetGameObject().Activate();
    EXPECT_TRUE(body.IsInMainScene());
    EXPECT_EQ(KitDesc<NxD6JointDesc>(joint).actor[1], body.GetActor());
}

// Slot 1 belongs to the world here, so its axis and anchor read as world values. The quarter turn
// about y takes x to -z: the anchor (1, 0, 0) becomes (0, 0, -1), plus the position (3, 0, 0)
// gives (3, 0, -1) in both cases. The axis turns to (0, 0, -1) too, unless it is configured in
// world space.
TEST_F(ConfigurableJointTest, WorldSpaceAxesStayWhileTheAnchorFollowsTheObject) {
    struct Case {
        bool inWorldSpace;
        Vector3f axis;
    };
    for (const Case& setting : {Case{true, Vector3f(1, 0, 0)}, Case{false, Vector3f(0, 0, -1)}}) {
        // Built inactive, so that the rotation below is already in place when the kit joint is
        // made.
        ConfigurableJoint& joint = Jointed<ConfigurableJoint>("rig", Vector3f(3, 0, 0), false);
        joint.SetAnchor(Vector3f(1, 0, 0));
        joint.SetConfiguredInWorldSpace(setting.inWorldSpace);
        TransformOf(joint.GetGameObject()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.1415927f / 2));
        joint.GetGameObject().Activate();
        NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
        ExpectNear(desc.localAxis[1], setting.axis);
        ExpectNear(desc.localAnchor[1], Vector3f(3, 0, -1));
    }
}

TEST_F(ConfigurableJointTest, TargetsGoToTheLiveJointAsTheyAre) {
    ConfigurableJoint& joint = Jointed<ConfigurableJoint>("rig");
    // A length of 2 shows that the quaternion is not normalized on the way to the kit or in the
    // stored value.
    joint.SetTargetRotation(Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(LastCall("NxD6Joint::setDriveOrientation"), (std::vector<double>{0, 0, 0, 2}));
    EXPECT_EQ(joint.GetTargetRotation().w, 2);
    joint.SetTargetPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(LastCall("NxD6Joint::setDrivePosition"), (std::vector<double>{1, 2, 3}));
    joint.SetTargetVelocity(Vector3f(4, 5, 6));
    EXPECT_EQ(LastCall("NxD6Joint::setDriveLinearVelocity"), (std::vector<double>{4, 5, 6}));
    joint.SetTargetAngularVelocity(Vector3f(7, 8, 9));
    EXPECT_EQ(LastCall("NxD6Joint::setDriveAngularVelocity"), (std::vector<double>{7, 8, 9}));
}

TEST_F(ConfigurableJointTest, AReloadThatLeavesTheJointBrokenReplacesItAtOnce) {
    ConfigurableJoint& joint = Jointed<ConfigurableJoint>("rig");
    NxJoint* kit = joint.GetKitJoint();
    // Makes the kit joint break during its next load, so it must be set right before the setter
    // that reloads.
    RecordingKnobsOf(kit)->breakOnNextLoad = true;
    size_t created = RecordedPhysics().Count("NxScene::createJoint");
    joint.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createJoint"), created + 1);
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    EXPECT_EQ(joint.GetKitJoint()->getState(), NX_JS_SIMULATING);
    // One joint in the scene means the broken one was released and not left beside its
    // replacement.
    EXPECT_EQ(GetPhysicsScene()->getNbJoints(), 1u);
}

// The component stores what it was given, so its getter answers 7, but the kit refuses the
// description and goes on with the previous one. Getter and kit can therefore disagree.
TEST_F(ConfigurableJointTest, AMotionOutsideTheKitsListIsRefusedAndTheJointKeepsItsDescription) {
    ConfigurableJoint& joint = Jointed<ConfigurableJoint>("rig");
    joint.SetXMotion(7);
    joint.SetProjectionMode(-3);
    EXPECT_EQ(joint.GetXMotion(), 7);
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    EXPECT_EQ(desc.xMotion, NX_D6JOINT_MOTION_FREE);
    EXPECT_EQ(desc.projectionMode, NX_JPM_NONE);
}

// Here the joint is broken before the setter runs, unlike a joint that breaks during the load:
// nothing is loaded into it. The load count is compared because the description alone would not
// show a repeated load.
TEST_F(ConfigurableJointTest, ABrokenKitJointIsLeftAloneBySettings) {
    ConfigurableJoint& joint = Jointed<ConfigurableJoint>("rig");
    RecordingKnobsOf(joint.GetKitJoint())->state = NX_JS_BROKEN;
    size_t loads = RecordedPhysics().Count("NxJoint::loadFromDesc");
    joint.SetProjectionMode(1);
    EXPECT_EQ(RecordedPhysics().Count("NxJoint::loadFromDesc"), loads);
}

}  // namespace
