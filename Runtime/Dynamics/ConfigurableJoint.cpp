/*
 * Keeps a six-degree-of-freedom kit joint in step with the component's stored settings. Create
 * turns the fields into a description through ConvertToDesc, completes the frames and loads or
 * creates the joint. Later changes take different routes: UpdateKitJoint rewrites the settings of
 * the living joint, the anchor and axis setters reload its frames, drive targets go straight to
 * the kit, and a change of space or body order releases the joint and creates it anew. The setters
 * store the field first, so a value set without a kit joint is kept.
 */
#include "Runtime/Dynamics/ConfigurableJoint.h"

#include "Runtime/Graphics/Transform.h"

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

namespace {

NxVec3 ToNx(const Vector3f& v) { return NxVec3(v.x, v.y, v.z); }

// The own body's frame parts go to the second slot when the bodies are swapped.
void SwapFrames(NxD6JointDesc& desc, int flags) {
    if (flags & Joint::kAnchors) std::swap(desc.localAnchor[0], desc.localAnchor[1]);
    if (flags & Joint::kAxes) {
        std::swap(desc.localNormal[0], desc.localNormal[1]);
        std::swap(desc.localAxis[0], desc.localAxis[1]);
    }
}

// No mapping is done: stored motions must already be the kit's own enum values, where 2 is free.
NxD6JointMotion ToMotion(int motion) { return static_cast<NxD6JointMotion>(motion); }

// Only the limit itself depends on angle: 90 degrees become about 1.571 radians, while a linear
// limit is passed on as it is.
NxJointLimitSoftDesc ConvertLimit(const SoftJointLimit& limit, bool angle) {
    NxJointLimitSoftDesc kit;
    kit.value = angle ? JointDegreesToRadians(limit.limit) : limit.limit;
    kit.restitution = limit.bounciness;
    kit.spring = limit.spring;
    kit.damping = limit.damper;
    return kit;
}

NxJointDriveDesc ConvertDrive(const JointDrive& drive) {
    NxJointDriveDesc kit;
    kit.driveType = static_cast<NxU32>(drive.mode);
    kit.spring = drive.positionSpring;
    kit.damping = drive.positionDamper;
    kit.forceLimit = drive.maximumForce;
    return kit;
}

}  // namespace

ConfigurableJoint::ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode),
      m_XMotion(2), m_YMotion(2), m_ZMotion(2),
      m_AngularXMotion(2), m_AngularYMotion(2), m_AngularZMotion(2),
      m_ProjectionMode(0), m_ProjectionDistance(0.1f), m_ProjectionAngle(5),
      m_RotationDriveMode(0), m_ConfiguredInWorldSpace(false), m_SwapBodies(false),
      m_TargetPosition(0, 0, 0), m_TargetRotation(Quaternionf::identity()), m_TargetVelocity(0, 0, 0),
      m_TargetAngularVelocity(0, 0, 0), m_SecondaryAxis(0, 1, 0) {}

void ConfigurableJoint::RegisterClass() {
    RegisterClassOf<ConfigurableJoint>(Joint::GetClassIDStatic(), "ConfigurableJoint", false);
}

// These defaults repeat the constructor's and have to be changed together with them.
void ConfigurableJoint::Reset() {
    Joint::Reset();
    m_XMotion = m_YMotion = m_ZMotion = 2;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive();
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_TargetRotation = Quaternionf::identity();
    m_SecondaryAxis = Vector3f(0, 1, 0);
}

// Writes the settings and leaves frames and bodies alone, so UpdateKitJoint can run it over a
// saved description without moving the joint. The X angle is the kit's twist, Y and Z its two
// swings.
void ConfigurableJoint::ConvertToDesc(NxD6JointDesc& desc) const {
    desc.xMotion = ToMotion(m_XMotion);
    desc.yMotion = ToMotion(m_YMotion);
    desc.zMotion = ToMotion(m_ZMotion);
    desc.twistMotion = ToMotion(m_AngularXMotion);
    desc.swing1Motion = ToMotion(m_AngularYMotion);
    desc.swing2Motion = ToMotion(m_AngularZMotion);
    desc.linearLimit = ConvertLimit(m_LinearLimit, false);
    desc.swing1Limit = ConvertLimit(m_AngularYLimit, true);
    desc.swing2Limit = ConvertLimit(m_AngularZLimit, true);
    desc.twistLimit.low = ConvertLimit(m_LowAngularXLimit, true);
    desc.twistLimit.high = ConvertLimit(m_HighAngularXLimit, true);
    // The lower twist limit must not exceed the upper. A low of 30 and a high of -10 degrees are
    // exchanged whole, spring and damping included, giving -10 to 30; the fields keep what was
    // set.
    if (desc.twistLimit.low.value > desc.twistLimit.high.value) std::swap(desc.twistLimit.low, desc.twistLimit.high);
    desc.xDrive = ConvertDrive(m_XDrive);
    desc.yDrive = ConvertDrive(m_YDrive);
    desc.zDrive = ConvertDrive(m_ZDrive);
    desc.swingDrive = ConvertDrive(m_AngularYZDrive);
    desc.twistDrive = ConvertDrive(m_AngularXDrive);
    desc.slerpDrive = ConvertDrive(m_SlerpDrive);
    desc.projectionMode = static_cast<NxJointProjectionMode>(m_ProjectionMode);
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = JointDegreesToRadians(m_ProjectionAngle);
    // Assigned, not combined, so a slerp flag in a saved description is cleared when the mode
    // returns to 0.
    desc.flags = m_RotationDriveMode != 0 ? NX_D6JOINT_SLERP_DRIVE : 0;
    desc.drivePosition = ToNx(m_TargetPosition);
    desc.driveOrientation = NxQuat(m_TargetRotation.x, m_TargetRotation.y, m_TargetRotation.z, m_TargetRotation.w);
    desc.driveLinearVelocity = ToNx(m_TargetVelocity);
    desc.driveAngularVelocity = ToNx(m_TargetAngularVelocity);
}

void ConfigurableJoint::Create() {
    NxD6JointDesc desc;
    ReadBack(desc, true);
    ConvertToDesc(desc);
    // Frames kept from the kit joint are already in their swapped slots.
    if (CompleteKitJointSetup(desc, m_SwapBodies) && m_SwapBodies) SwapFrames(desc, kAnchorsAndAxes);
    LoadOrCreateKitJoint(desc);
    // A joint the reload left broken is replaced at once.
    if (m_Joint && m_Joint->getState() == NX_JS_BROKEN) {
        ReleaseKitJoint();
        LoadOrCreateKitJoint(desc);
    }
}

// Works out the frame in world space and needs a transform. Orthonormalising keeps the axis
// direction and removes its part from the secondary one: (1,0,0) with (1,1,0) gives the normal
// (0,1,0). Configuring in world space affects the two directions only; the anchor is local either
// way.
void ConfigurableJoint::ComputeJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) {
    Vector3f localAxis = UsableAxis();
    Vector3f secondary = m_SecondaryAxis;
    OrthoNormalize(&localAxis, &secondary);
    Transform& transform = *GetTransformPtr();
    anchor = transform.TransformPoint(m_Anchor);
    axis = m_ConfiguredInWorldSpace ? localAxis : transform.TransformDirection(localAxis);
    normal = m_ConfiguredInWorldSpace ? secondary : transform.TransformDirection(secondary);
}

// Saving first carries over the frames and bodies, which ConvertToDesc does not set. A broken
// joint is left alone.
void ConfigurableJoint::UpdateKitJoint() {
    NxD6Joint* kit = KitD6();
    if (!kit || m_Joint->getState() == NX_JS_BROKEN) return;
    NxD6JointDesc desc;
    kit->saveToDesc(desc);
    ConvertToDesc(desc);
    kit->loadFromDesc(desc);
}

void ConfigurableJoint::RecreateKitJoint() {
    ReleaseKitJoint();
    // An inactive joint waits for its activation: making it now would move the inactive
    // body's actor into the main scene.
    if (IsActive()) Create();
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool inWorldSpace) {
    m_ConfiguredInWorldSpace = inWorldSpace;
    RecreateKitJoint();
}

void ConfigurableJoint::SetSwapBodies(bool swap) {
    m_SwapBodies = swap;
    RecreateKitJoint();
}

// The flags pick anchors or axes. The swap is limited to the reloaded parts, because the others
// already sit in their swapped slots and would be turned back.
void ConfigurableJoint::ReloadAxes(int flags) {
    if (!IsActive() || !m_Joint) return;
    ReloadKitJoint<NxD6JointDesc>([&](NxD6JointDesc& desc) {
        ApplyJointAxes(desc, flags);
        if (m_SwapBodies) SwapFrames(desc, flags);
    });
}

void ConfigurableJoint::SetAxis(const Vector3f& axis) {
    m_Axis = axis;
    ReloadAxes(kAxes);
}

// The secondary axis supplies the joint's normal, which kAxes covers along with the main axis.
void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis) {
    m_SecondaryAxis = axis;
    ReloadAxes(kAxes);
}

void ConfigurableJoint::SetAnchor(const Vector3f& anchor) {
    m_Anchor = anchor;
    ReloadAxes(kAnchors);
}

// This and the setters below change the drive of the living joint without a reload; with no kit
// joint the value waits in its field until ConvertToDesc writes it.
void ConfigurableJoint::SetTargetPosition(const Vector3f& position) {
    m_TargetPosition = position;
    if (NxD6Joint* kit = KitD6()) kit->setDrivePosition(ToNx(position));
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation) {
    m_TargetRotation = rotation;
    if (NxD6Joint* kit = KitD6()) kit->setDriveOrientation(NxQuat(rotation.x, rotation.y, rotation.z, rotation.w));
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity) {
    m_TargetVelocity = velocity;
    if (NxD6Joint* kit = KitD6()) kit->setDriveLinearVelocity(ToNx(velocity));
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity) {
    m_TargetAngularVelocity = velocity;
    if (NxD6Joint* kit = KitD6()) kit->setDriveAngularVelocity(ToNx(velocity));
}
