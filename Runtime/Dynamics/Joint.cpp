/*
 * Implements what joint kinds share: when the kit joint is made and released, which actors it
 * ties, and where its frames lie. Waking an active joint, or setting its connected body, leads to
 * the kind's Create, and CompleteKitJointSetup then fills the common part of the description.
 * Frames are computed in world space from the Transform and converted into each body's own space.
 * m_Joint is null whenever no kit joint is held, including after the kit broke it.
 */
#include "Runtime/Dynamics/Joint.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BrokenJointMessage.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <limits>

IMPLEMENT_OBJECT_SERIALIZE(Joint)

namespace {

// Stands in for infinity, the default break limit, wherever a limit is capped before it goes to
// the kit.
const float kLargestFinite = 3.4028235e38f;

NxVec3 ToNx(const Vector3f& v) { return NxVec3(v.x, v.y, v.z); }

// The kit's link to a broken joint goes; the manager finds the component by its id.
int DetachBrokenJoint(NxJoint& kitJoint) {
    auto* joint = static_cast<Joint*>(kitJoint.userData);
    // Cleared user data means this break was already handled, so a second call for the same kit
    // joint answers 0 instead of an id.
    if (!joint) return 0;
    kitJoint.userData = nullptr;
    // Clears m_Joint without releasing, so that ReleaseKitJoint later finds nothing and does not
    // release a joint the kit disposes of itself.
    joint->DetachKitJoint();
    return joint->GetInstanceID();
}

}  // namespace

Joint::Joint(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_Joint(nullptr),
      m_Anchor(0, 0, 0),
      m_Axis(1, 0, 0),
      m_FramesSet(false),
      m_BreakForce(std::numeric_limits<float>::infinity()),
      m_BreakTorque(std::numeric_limits<float>::infinity()) {}

Joint::~Joint() { ReleaseKitJoint(); }

// Registered by hand: a class with pure operations has no factory to instantiate.
void Joint::RegisterClass() {
    Object::RegisterBaseClassFirst(Component::GetClassIDStatic());
    Object::RegisterClass(GetClassIDStatic(), Component::GetClassIDStatic(), "Joint", static_cast<int>(sizeof(Joint)),
                          ProduceNothing, true);
}

void Joint::InitializeClass() { BrokenJointMessage::SetDetachJointFunction(DetachBrokenJoint); }

void Joint::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    if (!IsActive()) {
        ReleaseKitJoint();
        return;
    }
    // Only the load check's repair of broken data wakes a joint before its game object has a
    // transform; the frames are taken from it.
    if (!GetTransformPtr()) {
        ErrorStringObject("Joint: the game object has no Transform. No physics joint is made for it.", this);
        return;
    }
    Create();
}

void Joint::CheckConsistency() {
    Component::CheckConsistency();
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* connected = m_ConnectedBody.Resolve();
    // A joint cannot tie a body to itself, so a connection to the game object's own body is
    // dropped.
    if (connected && gameObject && connected == gameObject->FindComponentDerivedFrom(Rigidbody::GetClassIDStatic())) {
        m_ConnectedBody = PPtr<Rigidbody>();
    }
}

void Joint::Reset() {
    Component::Reset();
    m_Anchor = Vector3f(0, 0, 0);
    AABB bounds;
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject && CalculateLocalAABB(*gameObject, bounds)) {
        // Puts the anchor at the top of the bounds, on the object's vertical axis: a centre y of
        // 0.5 and an extent of 1 give (0, 1.5, 0). Without bounds it stays at the origin.
        m_Anchor = Vector3f(0, bounds.GetCenter().y + bounds.GetExtent().y, 0);
    }
    m_Axis = Vector3f(1, 0, 0);
}

void Joint::Deactivate(int mode) {
    Component::Deactivate(mode);
    ReleaseKitJoint();
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body) {
    m_ConnectedBody = body;
    // Also for the same body: the kit joint is reloaded, or made again when it went unbound.
    if (IsActive() && GetTransformPtr()) Create();
}

void Joint::SetBreakForce(float force) {
    m_BreakForce = force;
    if (m_Joint) m_Joint->setBreakable(std::min(force, kLargestFinite), m_BreakTorque);
}

void Joint::SetBreakTorque(float torque) {
    m_BreakTorque = torque;
    if (m_Joint) m_Joint->setBreakable(m_BreakForce, std::min(torque, kLargestFinite));
}

void Joint::ReleaseKitJoint() {
    if (!m_Joint) return;
    // Without a scene there is nothing to release from, and only the pointer is cleared.
    if (NxScene* scene = GetPhysicsScene()) scene->releaseJoint(*m_Joint);
    m_Joint = nullptr;
}

Transform* Joint::GetTransformPtr() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()))
                      : nullptr;
}

Rigidbody* Joint::GetOwnBody() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<Rigidbody*>(gameObject->FindComponentDerivedFrom(Rigidbody::GetClassIDStatic()))
                      : nullptr;
}

// The limit applies to the squared length, so it lies near 0.0032: (0.003, 0, 0) squares to
// 0.000009 and is replaced, while (0.004, 0, 0) squares to 0.000016 and is kept.
Vector3f Joint::UsableAxis() const { return SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis; }

// The game object must have a Transform, since it is dereferenced untested; WakeAfterLoad and
// SetConnectedBody check for it before Create.
void Joint::ComputeJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) {
    Vector3f localAxis = UsableAxis();
    // Takes the normal perpendicular to both the axis and the line to the anchor. Anchor (0, 1, 0)
    // with axis (1, 0, 0) gives (0, 0, 1). An anchor at the origin gives a zero vector and leaves
    // the choice to OrthoNormalize.
    Vector3f localNormal = Cross(-m_Anchor, localAxis);
    OrthoNormalize(&localAxis, &localNormal);
    Transform& transform = *GetTransformPtr();
    anchor = transform.TransformPoint(m_Anchor);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
}

void Joint::ApplyJointAxes(NxJointDesc& desc, int flags) {
    Vector3f anchor, axis, normal;
    ComputeJointFrame(anchor, axis, normal);
    // Both sides start with world values, which remain for a side without a transform, so a joint
    // to the world keeps a world-space frame.
    Vector3f localAnchor[2] = {anchor, anchor}, localAxis[2] = {axis, axis}, localNormal[2] = {normal, normal};
    Rigidbody* connected = m_ConnectedBody.Resolve();
    Transform* transforms[2] = {GetTransformPtr(), connected ? connected->GetTransformPtr() : nullptr};
    for (int i = 0; i < 2; ++i) {
        Transform* transform = transforms[i];
        if (!transform) continue;
        // Scale is left out: the kit's frames are rigid.
        localAnchor[i] = Conjugate(transform->GetRotation()) * (anchor - transform->GetPosition());
        localAxis[i] = transform->InverseTransformDirection(axis);
        localNormal[i] = transform->InverseTransformDirection(normal);
    }
    for (int i = 0; i < 2; ++i) {
        // Entries not selected by flags keep what the description already held, such as values
        // read back from the kit joint.
        if (flags & kAnchors) desc.localAnchor[i] = ToNx(localAnchor[i]);
        if (flags & kAxes) {
            desc.localAxis[i] = ToNx(localAxis[i]);
            desc.localNormal[i] = ToNx(localNormal[i]);
        }
    }
}

bool Joint::CompleteKitJointSetup(NxJointDesc& desc, bool swap) {
    desc.maxForce = std::min(m_BreakForce, kLargestFinite);
    desc.maxTorque = std::min(m_BreakTorque, kLargestFinite);
    desc.userData = this;
    int own = swap ? 1 : 0, other = 1 - own;
    NxActor* actors[2] = {nullptr, nullptr};
    if (Rigidbody* body = GetOwnBody()) {
        body->CreateActor(true);
        // The frames come from Transforms, so the actor must stand where its Transform does before
        // the joint is made.
        body->SyncActorWithTransform();
        actors[own] = body->GetActor();
    }
    Rigidbody* connected = m_ConnectedBody.Resolve();
    // An inactive body leaves its slot null. Once it is active, the next call sees a different
    // actor and replaces the kit joint.
    if (connected && connected->IsActive()) {
        connected->CreateActor(true);
        connected->SyncActorWithTransform();
        actors[other] = connected->GetActor();
    }
    bool changed = desc.actor[0] != actors[0] || desc.actor[1] != actors[1];
    desc.actor[0] = actors[0];
    desc.actor[1] = actors[1];
    // Has to precede the test below: releasing clears m_Joint, which forces new frames for the new
    // pair of actors.
    if (changed) ReleaseKitJoint();
    // The description already carries the live joint's frames. Computing them again from the
    // bodies' present poses would move the joint's rest position.
    if (m_FramesSet && m_Joint) return false;
    ApplyJointAxes(desc, kAnchorsAndAxes);
    m_FramesSet = true;
    return true;
}
