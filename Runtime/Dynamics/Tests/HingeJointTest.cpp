/*
 * Hinge settings in degrees are compared with the radians in the kit's revolute joint, both when
 * set before activation and on a live hinge. On a live hinge the setters change the existing kit
 * joint through its own calls, and the recording joint lets a test plant a velocity and an angle
 * to read back.
 */
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Tests/JointTestSupport.h"

namespace {

using HingeJointTest = JointSceneTest;

TEST_F(HingeJointTest, ReversedLimitsReachTheKitOrderedWithTheirOwnBounceAndHardness) {
    HingeJoint& hinge = Jointed<HingeJoint>("door", Vector3f(), false);
    JointLimits limits;
    limits.min = 90;
    limits.minBounce = 0.1f;
    limits.minHardness = 0.2f;
    limits.max = -90;
    limits.maxBounce = 0.3f;
    limits.maxHardness = 0.4f;
    hinge.SetLimits(limits);
    hinge.SetUseLimits(true);
    hinge.GetGameObject().Activate();
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_FLOAT_EQ(desc.limit.low.value, Radians(-90));
    EXPECT_FLOAT_EQ(desc.limit.low.restitution, 0.3f);
    EXPECT_FLOAT_EQ(desc.limit.low.hardness, 0.4f);
    EXPECT_FLOAT_EQ(desc.limit.high.value, Radians(90));
    EXPECT_FLOAT_EQ(desc.limit.high.restitution, 0.1f);
    EXPECT_FLOAT_EQ(desc.limit.high.hardness, 0.2f);
    EXPECT_EQ(desc.flags, NxU32(NX_RJF_LIMIT_ENABLED));
}

TEST_F(HingeJointTest, LimitsOnALiveHingeApplyTheMotorAgain) {
    HingeJoint& hinge = Jointed<HingeJoint>("door");
    hinge.SetMotor(JointMotor{90, 4, 1});
    // Drops the calls made by the setup and by SetMotor, so the two counted below both come from
    // SetLimits.
    RecordedPhysics().Clear();
    JointLimits limits;
    limits.min = -10;
    limits.max = 20;
    hinge.SetLimits(limits);
    ASSERT_EQ(RecordedPhysics().Calls().size(), 2u);
    EXPECT_EQ(RecordedPhysics().Calls()[0].name, "NxRevoluteJoint::setLimits");
    EXPECT_EQ(RecordedPhysics().Calls()[1].name, "NxRevoluteJoint::setMotor");
    std::vector<double> motor = RecordedPhysics().Calls()[1].numbers;
    EXPECT_FLOAT_EQ(float(motor[0]), Radians(90));
    EXPECT_EQ(motor[1], 4);
    EXPECT_EQ(motor[2], 1);
}

// Limits are bit 1, the motor bit 2 and the spring bit 4. Starting from 1 + 4 = 5, the steps give
// 5 + 2 = 7, 7 - 2 = 5, 5 - 1 = 4, 4 - 4 = 0 and finally 2.
TEST_F(HingeJointTest, EachUseFlagChangesOnlyItsOwnBit) {
    HingeJoint& hinge = Jointed<HingeJoint>("door", Vector3f(), false);
    hinge.SetUseLimits(true);
    hinge.SetUseSpring(true);
    hinge.GetGameObject().Activate();
    // Fetched once and used through all the steps, so the flag setters must not replace the kit
    // joint.
    NxRevoluteJoint* kit = hinge.GetKitJoint()->isRevoluteJoint();
    EXPECT_EQ(kit->getFlags(), 5u);
    struct Case {
        void (HingeJoint::*set)(bool);
        bool use;
        NxU32 flags;
    };
    for (const Case& step : {Case{&HingeJoint::SetUseMotor, true, 7}, Case{&HingeJoint::SetUseMotor, false, 5},
                             Case{&HingeJoint::SetUseLimits, false, 4}, Case{&HingeJoint::SetUseSpring, false, 0},
                             Case{&HingeJoint::SetUseMotor, true, 2}}) {
        (hinge.*step.set)(step.use);
        EXPECT_EQ(kit->getFlags(), step.flags);
    }
}

TEST_F(HingeJointTest, MotorAndSpringAnglesGoToTheKitInRadiansAndComeBackInDegrees) {
    HingeJoint& hinge = Jointed<HingeJoint>("door");
    EXPECT_EQ(hinge.GetVelocity(), 0);
    hinge.SetMotor(JointMotor{360, 10, 0});
    hinge.SetSpring(JointSpring{3, 0.5f, 45});
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_FLOAT_EQ(desc.motor.velTarget, 2 * 3.1415927f);
    EXPECT_EQ(desc.motor.maxForce, 10);
    EXPECT_FLOAT_EQ(desc.spring.targetValue, Radians(45));
    EXPECT_EQ(desc.spring.spring, 3);
    EXPECT_EQ(desc.spring.damper, 0.5f);
    // The kit joint in these tests is a recording one with plain fields, so its state can be set
    // without simulating.
    auto* recording = static_cast<RecordingRevoluteJoint*>(hinge.GetKitJoint()->isRevoluteJoint());
    recording->velocity = 3.1415927f;
    recording->angle = -3.1415927f / 4;
    EXPECT_FLOAT_EQ(hinge.GetVelocity(), 180);
    EXPECT_FLOAT_EQ(hinge.GetAngle(), -45);
}

// The hinge has to leave the projection fields of the description alone; a zeroed description
// would fail here.
TEST_F(HingeJointTest, TheProjectionKeepsTheKitDefaults) {
    HingeJoint& hinge = Jointed<HingeJoint>("door");
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(desc.projectionMode, NX_JPM_NONE);
    EXPECT_FLOAT_EQ(desc.projectionDistance, 1.0f);
    EXPECT_FLOAT_EQ(desc.projectionAngle, 0.0872f);
}

}  // namespace
