/*
 * Builds the fixed joint from the kit's six-degree joint, and reloads its frame when the axis or
 * anchor changes.
 */
#include "Runtime/Dynamics/FixedJoint.h"

IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

void FixedJoint::RegisterClass() { RegisterClassOf<FixedJoint>(Joint::GetClassIDStatic(), "FixedJoint", false); }

void FixedJoint::Create() {
    CreateKitJoint<NxD6JointDesc>([](NxD6JointDesc& desc) {
        desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    });
}

void FixedJoint::SetAxis(const Vector3f& axis) {
    // Stored first, since the reload is given only a flag, not the new axis.
    m_Axis = axis;
    ReloadKitJointAxes<NxD6JointDesc>(kAxes);
}

void FixedJoint::SetAnchor(const Vector3f& anchor) {
    m_Anchor = anchor;
    ReloadKitJointAxes<NxD6JointDesc>(kAnchors);
}
