/*
 * These tests check how a character joint turns its limits, drives and target rotation into the
 * description of a six-degree kit joint. Most build the joint on an inactive object, set it up and
 * then activate the object, because activation creates the kit joint from the stored values.
 * Others change a live joint and read the kit's description back. The kit joints here are
 * recording ones, which keep their description and calls for the tests to inspect.
 */
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/Tests/JointTestSupport.h"

namespace {

using CharacterJointTest = JointSceneTest;

TEST_F(CharacterJointTest, ReversedTwistLimitsReachTheKitOrderedEachWithItsOwnValues) {
    CharacterJoint& joint = Jointed<CharacterJoint>("elbow", Vector3f(), false);
    // Low is set above high. Each limit carries its own restitution, spring and damping, so a swap
    // of the angles alone would show up below.
    joint.SetLowTwistLimit(SoftJointLimit{50, 0.1f, 2, 3});
    joint.SetHighTwistLimit(SoftJointLimit{-30, 0.4f, 5, 6});
    joint.GetGameObject().Activate();
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    // Angles are sorted and turned into radians: -30 degrees becomes about -0.524 as the low limit
    // and brings 0.4, 5 and 6 with it.
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, Radians(-30));
    EXPECT_FLOAT_EQ(desc.twistLimit.low.restitution, 0.4f);
    EXPECT_EQ(desc.twistLimit.low.spring, 5);
    EXPECT_EQ(desc.twistLimit.low.damping, 6);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, Radians(50));
    EXPECT_FLOAT_EQ(desc.twistLimit.high.restitution, 0.1f);
    EXPECT_EQ(desc.twistLimit.high.spring, 2);
    EXPECT_EQ(desc.twistLimit.high.damping, 3);
    // The anchor may not slide on any axis, while the three rotations are free within their
    // limits.
    for (NxD6JointMotion linear : {desc.xMotion, desc.yMotion, desc.zMotion}) EXPECT_EQ(linear, NX_D6JOINT_MOTION_LOCKED);
    for (NxD6JointMotion angular : {desc.swing1Motion, desc.swing2Motion, desc.twistMotion}) {
        EXPECT_EQ(angular, NX_D6JOINT_MOTION_LIMITED);
    }
}

TEST_F(CharacterJointTest, TheConsistencyCheckClampsTheLimits) {
    CharacterJoint& joint = Jointed<CharacterJoint>("elbow", Vector3f(), false);
    // Each case pairs a setter with the getter of the same limit, so one loop can cover all four.
    struct Case {
        void (CharacterJoint::*set)(const SoftJointLimit&);
        const SoftJointLimit& (CharacterJoint::*get)() const;
        float stored, checked;
    };
    // Swing limits are held within 0 to 180 and twist limits within -180 to 180. That is why -5
    // becomes 0 for a swing while -250 becomes -180 for a twist.
    for (const Case& limit : {Case{&CharacterJoint::SetSwing1Limit, &CharacterJoint::GetSwing1Limit, 200, 180},
                              Case{&CharacterJoint::SetSwing2Limit, &CharacterJoint::GetSwing2Limit, -5, 0},
                              Case{&CharacterJoint::SetLowTwistLimit, &CharacterJoint::GetLowTwistLimit, -250, -180},
                              Case{&CharacterJoint::SetHighTwistLimit, &CharacterJoint::GetHighTwistLimit, 181, 180}}) {
        (joint.*limit.set)(SoftJointLimit{limit.stored, 0, 0, 0});
        joint.CheckConsistency();
        EXPECT_EQ((joint.*limit.get)().limit, limit.checked);
    }
}

TEST_F(CharacterJointTest, ResetGivesTheLimbDefaults) {
    CharacterJoint& joint = Jointed<CharacterJoint>("elbow");
    EXPECT_EQ(joint.GetLowTwistLimit().limit, -20);
    EXPECT_EQ(joint.GetHighTwistLimit().limit, 70);
    EXPECT_EQ(joint.GetSwing1Limit().limit, 40);
    EXPECT_EQ(joint.GetSwing2Limit().limit, 0);
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    // One rotation drive on the component fills all three angular drives of the kit, so the same
    // four numbers are expected in each.
    for (const NxJointDriveDesc* drive : {&desc.swingDrive, &desc.twistDrive, &desc.slerpDrive}) {
        EXPECT_EQ(drive->driveType, 0u);
        EXPECT_EQ(drive->spring, 50);
        EXPECT_EQ(drive->damping, 5);
        EXPECT_EQ(drive->forceLimit, 20);
    }
    ExpectNear(desc.driveAngularVelocity, Vector3f(0, 0, 0), 0);
}

TEST_F(CharacterJointTest, ASwingLimitOnALiveJointLeavesTheKitsOtherLimits) {
    CharacterJoint& joint = Jointed<CharacterJoint>("elbow");
    // The cast holds because the joints of this test scene are RecordingD6Joint objects. It gives
    // write access to the kit's own description.
    auto* recording = static_cast<RecordingD6Joint*>(joint.GetKitJoint()->isD6Joint());
    // These two values are unknown to the component. Had the setter rebuilt the description from
    // its own fields, the second swing limit would return to 0 and the high twist limit to 70
    // degrees, about 1.22.
    recording->desc.swing2Limit.value = 0.7f;
    recording->desc.twistLimit.high.value = 0.9f;
    joint.SetSwing1Limit(SoftJointLimit{10, 0.5f, 1, 2});
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    EXPECT_FLOAT_EQ(desc.swing1Limit.value, Radians(10));
    EXPECT_EQ(desc.swing1Limit.restitution, 0.5f);
    EXPECT_EQ(desc.swing2Limit.value, 0.7f);
    EXPECT_EQ(desc.twistLimit.high.value, 0.9f);
}

TEST_F(CharacterJointTest, TheDriveOrientationAfterCreationIsTheObjectsRotationInTheJointFrame) {
    CharacterJoint& joint = Jointed<CharacterJoint>("elbow", Vector3f(), false);
    // A quarter turn about z: the joint frame is that turn twice backwards, and F conj(R) conj(F)
    // leaves conj(R).
    Quaternionf rotation = AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.1415927f / 2);
    // The rotation has to be in place before activation, since the drive orientation is worked out
    // when the kit joint is made.
    TransformOf(joint.GetGameObject()).SetRotation(rotation);
    joint.GetGameObject().Activate();
    std::vector<double> drive = LastCall("NxD6Joint::setDriveOrientation");
    // The recorded call has the four quaternion parts in the order x, y, z, w. The check also
    // stops the test before it indexes an empty list if the call never came.
    ASSERT_EQ(drive.size(), 4u);
    Quaternionf expected = Conjugate(rotation);
    // A quaternion and its negative are the same rotation. The expected one is flipped to the
    // recorded one's sign, so either form passes.
    float sign = drive[3] * expected.w < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(drive[0], sign * expected.x, 1e-5);
    EXPECT_NEAR(drive[1], sign * expected.y, 1e-5);
    EXPECT_NEAR(drive[2], sign * expected.z, 1e-5);
    EXPECT_NEAR(drive[3], sign * expected.w, 1e-5);
    // The script sees the plain rotation, z about 0.707, while the kit was given its conjugate.
    EXPECT_NEAR(joint.GetTargetRotation().z, rotation.z, 1e-6);
}

TEST_F(CharacterJointTest, TheTargetRotationIsDroppedWithoutAKitJointAndNormalisedWithOne) {
    CharacterJoint& joint = Jointed<CharacterJoint>("elbow", Vector3f(), false);
    // There is no kit joint yet, so the value is thrown away and not kept for later. The getter
    // still answers the identity.
    joint.SetTargetRotation(Quaternionf(0, 0, 1, 1));
    EXPECT_EQ(joint.GetTargetRotation().w, 1);
    EXPECT_EQ(joint.GetTargetRotation().z, 0);
    joint.GetGameObject().Activate();
    // The length is 2, so the stored rotation is divided by it and z becomes 1.
    joint.SetTargetRotation(Quaternionf(0, 0, 2, 0));
    EXPECT_EQ(joint.GetTargetRotation().z, 1);
}

TEST_F(CharacterJointTest, TheKitFlagsAlwaysHoldTheSlerpBit) {
    CharacterJoint& joint = Jointed<CharacterJoint>("elbow");
    EXPECT_EQ(KitDesc<NxD6JointDesc>(joint).flags, NxU32(NX_D6JOINT_SLERP_DRIVE));
    joint.SetRotationDrive(JointDrive{3, 10, 1, 5});
    // Changing the axis writes the description once more after the drive did. The slerp bit has to
    // survive both.
    joint.SetSwingAxis(Vector3f(0, 0, 1));
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    EXPECT_EQ(desc.flags & NX_D6JOINT_SLERP_DRIVE, NxU32(NX_D6JOINT_SLERP_DRIVE));
    // The drive's mode stays the script's; the kit gets the rotation-drive flag.
    EXPECT_EQ(desc.slerpDrive.driveType, 0u);
    EXPECT_EQ(desc.slerpDrive.spring, 10);
    ExpectNear(desc.localNormal[0], Vector3f(0, 0, 1));
}

}  // namespace
