/*
 * Builds and updates a kit joint that pins a limb at one point and limits its twist and swing.
 * Setters store the value first, then reload the live joint's description or call the kit joint
 * directly. Create fills a whole description from the same members, so limits, drive and angular
 * velocity set earlier reach the joint then. ComputeJointFrame leaves behind the frame rotation
 * with which ApplyTargetRotation expresses the target.
 */
#include "Runtime/Dynamics/CharacterJoint.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3.h"

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

namespace {

// The stored limit is in degrees and the kit value in radians, so 90 becomes about 1.571;
// bounciness, spring and damper pass through unscaled.
NxJointLimitSoftDesc ConvertAngularLimit(const SoftJointLimit& limit) {
    NxJointLimitSoftDesc kit;
    kit.value = JointDegreesToRadians(limit.limit);
    kit.restitution = limit.bounciness;
    kit.spring = limit.spring;
    kit.damping = limit.damper;
    return kit;
}

void LimitAngularMotions(NxD6JointDesc& desc) {
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
}

}  // namespace

CharacterJoint::CharacterJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode),
      m_RotationDriveFlag(false),
      m_TargetRotation(Quaternionf::identity()),
      // Still: no drive turns the joint until a script asks for it.
      m_TargetAngularVelocity(0, 0, 0),
      m_JointFrameRotation(Quaternionf::identity()),
      m_SwingAxis(0, 1, 0) {}

void CharacterJoint::RegisterClass() {
    RegisterClassOf<CharacterJoint>(Joint::GetClassIDStatic(), "CharacterJoint", false);
}

// Brings the limits into range: a twist of 200 becomes 180, a swing of -10 becomes 0. Low may
// still exceed high afterwards; ConvertTwistLimits puts them in order.
void CharacterJoint::CheckConsistency() {
    Joint::CheckConsistency();
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::Reset() {
    Joint::Reset();
    m_RotationDrive.positionSpring = 50;
    m_RotationDrive.positionDamper = 5;
    m_RotationDrive.maximumForce = 20;
    m_LowTwistLimit = SoftJointLimit{-20, 0, 0, 0};
    m_HighTwistLimit = SoftJointLimit{70, 0, 0, 0};
    m_Swing1Limit = SoftJointLimit{40, 0, 0, 0};
    m_Swing2Limit = SoftJointLimit{0, 0, 0, 0};
}

// OrthoNormalize keeps the twist axis's direction and bends only the swing copy, so axis (1,0,0)
// with swing (1,1,0) gives (1,0,0) and (0,1,0); m_SwingAxis keeps what was set.
void CharacterJoint::ComputeJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) {
    Vector3f localAxis = UsableAxis();
    Vector3f swing = m_SwingAxis;
    OrthoNormalize(&localAxis, &swing);
    Transform& transform = *GetTransformPtr();
    anchor = transform.TransformPoint(m_Anchor);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(swing);
    // The cross product completes a right-handed basis, which the conversion to a quaternion
    // needs. The axes go in as rows; as columns they would give the inverse rotation.
    Vector3f third = Cross(axis, normal);
    Matrix3x3f rows;
    for (int column = 0; column < 3; ++column) {
        rows.Get(0, column) = axis[column];
        rows.Get(1, column) = normal[column];
        rows.Get(2, column) = third[column];
    }
    Quaternionf frame;
    MatrixToQuaternion(rows, frame);
    m_JointFrameRotation = frame * Conjugate(transform.GetRotation());
}

// Swaps whole limits, spring and bounciness included: members of 30 and -10 reach the kit as -10
// and 30 degrees, while the members stay as set.
void CharacterJoint::ConvertTwistLimits(NxD6JointDesc& desc) const {
    desc.twistLimit.low = ConvertAngularLimit(m_LowTwistLimit);
    desc.twistLimit.high = ConvertAngularLimit(m_HighTwistLimit);
    if (desc.twistLimit.low.value > desc.twistLimit.high.value) std::swap(desc.twistLimit.low, desc.twistLimit.high);
}

void CharacterJoint::ConvertRotationDrive(NxD6JointDesc& desc) const {
    NxJointDriveDesc drive;
    drive.driveType = m_RotationDriveFlag ? 1 : 0;
    drive.spring = m_RotationDrive.positionSpring;
    drive.damping = m_RotationDrive.positionDamper;
    drive.forceLimit = m_RotationDrive.maximumForce;
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;
}

void CharacterJoint::Create() {
    CreateKitJoint<NxD6JointDesc>([&](NxD6JointDesc& desc) {
        desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
        LimitAngularMotions(desc);
        ConvertTwistLimits(desc);
        desc.swing1Limit = ConvertAngularLimit(m_Swing1Limit);
        desc.swing2Limit = ConvertAngularLimit(m_Swing2Limit);
        ConvertRotationDrive(desc);
        desc.driveAngularVelocity = NxVec3(m_TargetAngularVelocity.x, m_TargetAngularVelocity.y, m_TargetAngularVelocity.z);
        desc.flags = NX_D6JOINT_SLERP_DRIVE;
    });
    Transform* transform = GetTransformPtr();
    // Must follow CreateKitJoint, because SetTargetRotation stores its argument only while a joint
    // exists.
    SetTargetRotation(transform ? transform->GetRotation() : Quaternionf::identity());
}

template <class Change>
void CharacterJoint::UpdateKitJoint(Change change) {
    ReloadKitJoint<NxD6JointDesc>([&](NxD6JointDesc& desc) {
        LimitAngularMotions(desc);
        change(desc);
    });
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit) {
    m_LowTwistLimit = limit;
    // Both limits are converted although one changed, since the swap may move either into the
    // other slot.
    UpdateKitJoint([&](NxD6JointDesc& desc) { ConvertTwistLimits(desc); });
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit) {
    m_HighTwistLimit = limit;
    UpdateKitJoint([&](NxD6JointDesc& desc) { ConvertTwistLimits(desc); });
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) {
    m_Swing1Limit = limit;
    UpdateKitJoint([&](NxD6JointDesc& desc) { desc.swing1Limit = ConvertAngularLimit(m_Swing1Limit); });
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) {
    m_Swing2Limit = limit;
    UpdateKitJoint([&](NxD6JointDesc& desc) { desc.swing2Limit = ConvertAngularLimit(m_Swing2Limit); });
}

void CharacterJoint::SetRotationDrive(const JointDrive& drive) {
    m_RotationDrive = drive;
    UpdateKitJoint([&](NxD6JointDesc& desc) { ConvertRotationDrive(desc); });
}

void CharacterJoint::SetAxis(const Vector3f& axis) {
    m_Axis = axis;
    ReloadKitJointAxes<NxD6JointDesc>(kAxes, LimitAngularMotions);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis) {
    m_SwingAxis = axis;
    ReloadKitJointAxes<NxD6JointDesc>(kAxes, LimitAngularMotions);
}

void CharacterJoint::SetAnchor(const Vector3f& anchor) {
    m_Anchor = anchor;
    ReloadKitJointAxes<NxD6JointDesc>(kAnchors, LimitAngularMotions);
}

// Normalizing matters because ApplyTargetRotation uses the conjugate as the inverse, which holds
// only for unit quaternions.
void CharacterJoint::SetTargetRotation(const Quaternionf& rotation) {
    if (m_Joint) m_TargetRotation = NormalizeSafeQuaternion(rotation);
    ApplyTargetRotation();
}

// Turns the inverse of the target into joint axes; an identity target gives frame *
// Conjugate(frame), again identity. Does nothing without a joint or when the joint is of another
// type.
void CharacterJoint::ApplyTargetRotation() {
    NxD6Joint* kit = m_Joint ? m_Joint->isD6Joint() : nullptr;
    if (!kit) return;
    const Quaternionf& frame = m_JointFrameRotation;
    Quaternionf drive = frame * Conjugate(m_TargetRotation) * Conjugate(frame);
    kit->setDriveOrientation(NxQuat(drive.x, drive.y, drive.z, drive.w));
}

// Unlike the target rotation, the velocity is stored even without a joint, and Create later copies
// it into the description.
void CharacterJoint::SetTargetAngularVelocity(const Vector3f& velocity) {
    m_TargetAngularVelocity = velocity;
    if (NxD6Joint* kit = m_Joint ? m_Joint->isD6Joint() : nullptr) kit->setDriveAngularVelocity(NxVec3(velocity.x, velocity.y, velocity.z));
}
