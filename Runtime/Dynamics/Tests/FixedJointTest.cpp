/*
 * A fixed joint is a D6 joint with all its motions locked, checked through the description that
 * KitDesc gives.
 */
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/Tests/JointTestSupport.h"

namespace {

using FixedJointTest = JointSceneTest;

TEST_F(FixedJointTest, AllSixMotionsAreLocked) {
    FixedJoint& fixed = Jointed<FixedJoint>("weld");
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(fixed);
    for (NxD6JointMotion motion :
         {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion}) {
        EXPECT_EQ(motion, NX_D6JOINT_MOTION_LOCKED);
    }
    EXPECT_EQ(desc.flags, 0u);
}

// The anchor (0, 1, 0) lies one unit below the other body at y 2, so its anchor there is (0, -1,
// 0). Normals and axes are compared with a description taken before the change and must stay
// identical.
TEST_F(FixedJointTest, AnAnchorSetOnALiveJointMovesOnlyTheAnchors) {
    GameObject& other = BodyObject("other", Vector3f(0, 2, 0));
    FixedJoint& fixed = Jointed<FixedJoint>("weld");
    fixed.SetConnectedBody(&BodyOf(other));
    NxD6JointDesc before = KitDesc<NxD6JointDesc>(fixed);
    fixed.SetAnchor(Vector3f(0, 1, 0));
    NxD6JointDesc after = KitDesc<NxD6JointDesc>(fixed);
    ExpectNear(after.localAnchor[0], Vector3f(0, 1, 0));
    ExpectNear(after.localAnchor[1], Vector3f(0, -1, 0));
    EXPECT_EQ(after.localNormal[0], before.localNormal[0]);
    EXPECT_EQ(after.localAxis[1], before.localAxis[1]);
}

}  // namespace
