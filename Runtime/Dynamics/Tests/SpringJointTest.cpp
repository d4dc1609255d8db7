/*
 * Sets values on a SpringJoint and compares its stored fields with the descriptor read back from
 * the live kit joint, including cases where the two differ on purpose.
 */
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/Tests/JointTestSupport.h"

namespace {

using SpringJointTest = JointSceneTest;

TEST_F(SpringJointTest, ANewSpringJointHasItsDefaultsAndAllThreeKitBits) {
    SpringJoint& spring = Jointed<SpringJoint>("bungee");
    EXPECT_EQ(spring.GetMinDistance(), 0);
    EXPECT_EQ(spring.GetMaxDistance(), 0.5f);
    EXPECT_EQ(spring.GetSpring(), 2);
    EXPECT_EQ(spring.GetDamper(), 0.2f);
    NxDistanceJointDesc desc = KitDesc<NxDistanceJointDesc>(spring);
    EXPECT_EQ(desc.minDistance, 0);
    EXPECT_EQ(desc.maxDistance, 0.5f);
    EXPECT_EQ(desc.spring.spring, 2);
    EXPECT_EQ(desc.spring.damper, 0.2f);
    EXPECT_EQ(desc.spring.targetValue, 0);
    EXPECT_EQ(desc.flags, NxU32(NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED));
}

TEST_F(SpringJointTest, DistancesReachTheKitOrdered) {
    SpringJoint& spring = Jointed<SpringJoint>("bungee");
    NxJoint* kit = spring.GetKitJoint();
    // The count so far is the baseline, since making the joint may have loaded descriptors
    // already.
    size_t loads = RecordedPhysics().Count("NxJoint::loadFromDesc");
    // The minimum of 1 is now above the maximum of 0.5, so the kit gets them swapped. The
    // component keeps its own values: once the maximum is 3, the kit sees 1 and 3.
    spring.SetMinDistance(1);
    NxDistanceJointDesc desc = KitDesc<NxDistanceJointDesc>(spring);
    EXPECT_EQ(desc.minDistance, 0.5f);
    EXPECT_EQ(desc.maxDistance, 1);
    spring.SetMaxDistance(3);
    desc = KitDesc<NxDistanceJointDesc>(spring);
    EXPECT_EQ(desc.minDistance, 1);
    EXPECT_EQ(desc.maxDistance, 3);
    spring.SetSpring(7);
    spring.SetDamper(0.5f);
    desc = KitDesc<NxDistanceJointDesc>(spring);
    EXPECT_EQ(desc.spring.spring, 7);
    EXPECT_EQ(desc.spring.damper, 0.5f);
    // Reloaded in place.
    EXPECT_EQ(spring.GetKitJoint(), kit);
    // Four setter calls give four reloads, one each.
    EXPECT_EQ(RecordedPhysics().Count("NxJoint::loadFromDesc"), loads + 4);
}

TEST_F(SpringJointTest, ANegativeSpringOnALiveJointIsRefusedByTheKitAndStored) {
    SpringJoint& spring = Jointed<SpringJoint>("bungee");
    // The kit rejects the whole descriptor, so the live joint goes on with the spring of 2 it had,
    // while the field keeps the -1.
    spring.SetSpring(-1);
    EXPECT_EQ(spring.GetSpring(), -1);
    EXPECT_EQ(KitDesc<NxDistanceJointDesc>(spring).spring.spring, 2);
}

}  // namespace
