/*
 * Keeps a capsule shape in step with a length, a centre and the object's transform. Create builds
 * the shape from the scaled length; later changes go through the setters, which store the value
 * and then update the height or pose if a shape exists. GetWorldPose is the one source of the
 * placement, used both for the pose relative to a body and for the pose written straight to the
 * actor.
 */
#include "Runtime/Dynamics/RaycastCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

namespace {
const float kMinimumSize = 1e-5f;
const float kTriggerRadius = 0.05f;
}  // namespace

RaycastCollider::RaycastCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Length(1) {}

void RaycastCollider::RegisterClass() {
    RegisterClassOf<RaycastCollider>(Collider::GetClassIDStatic(), "RaycastCollider", false);
}

void RaycastCollider::Reset() {
    Collider::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Length = 1;
}

void RaycastCollider::WakeAfterLoad(int mode) {
    // The setters skip only the assignment when the value is unchanged, so passing the fields to
    // themselves still pushes loaded values into an existing shape.
    if (m_Shape) {
        SetLength(m_Length);
        SetCenter(m_Center);
    }
    Collider::WakeAfterLoad(mode);
}

void RaycastCollider::FitToObjectBounds() {
    AABB bounds;
    if (GetGameObjectPtr() && CalculateLocalAABB(GetGameObject(), bounds)) {
        SetLength(bounds.m_Extent.y);
        SetCenter(bounds.m_Center);
    } else {
        SetLength(1);
        SetCenter(Vector3f(0, 0, 0));
    }
}

float RaycastCollider::GetScaledLength() {
    // A negative scale still gives a positive height: length 1 at scale -2 yields 2. A zero result
    // is raised to 1e-5.
    return std::max(std::fabs(m_Length * GetTransform().GetWorldScaleLossy().y), kMinimumSize);
}

NxMat34 RaycastCollider::GetWorldPose() {
    Transform& transform = GetTransform();
    Quaternionf down = transform.GetRotation() * AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.1415927f);
    // TransformPoint applies the scale, so the offset matches the scaled height: length 1 at scale
    // 2 puts the middle 1 unit below the centre of a capsule 2 high.
    Vector3f middle = transform.TransformPoint(Vector3f(m_Center.x, m_Center.y - m_Length * 0.5f, m_Center.z));
    return ToNxPose(middle, down);
}

void RaycastCollider::Create(Rigidbody* ignoredBody) {
    if (m_Shape) ReleaseShape();
    if (!GetTransformPtr()) return;
    NxCapsuleShapeDesc desc;
    desc.radius = GetIsTrigger() ? kTriggerRadius : kMinimumSize;
    desc.height = GetScaledLength();
    desc.flags |= NX_SWEPT_SHAPE;
    // No part in the body's mass, also when the body works it out from its shapes.
    desc.density = 0;
    FinalizeCreate(desc, true, ignoredBody);
}

void RaycastCollider::ScaleChanged() {
    if (NxCapsuleShape* capsule = m_Shape ? m_Shape->isCapsule() : nullptr) capsule->setHeight(GetScaledLength());
}

bool RaycastCollider::ComputePoseInBody(Transform&, Transform& body, NxMat34& out) {
    out = ToNxPose(body.GetPosition(), body.GetRotation()).inverseRT() * GetWorldPose();
    // The matrix is already written when this check fails, so callers must ignore it on false.
    if (out.isFinite()) return true;
    ErrorStringObject("Invalid parameter because it was infinity or nan.", this);
    return false;
}

void RaycastCollider::ApplyWorldPose() {
    if (!m_Shape) return;
    NxMat34 pose = GetWorldPose();
    NxActor& actor = m_Shape->getActor();
    actor.setGlobalPosition(pose.t);
    actor.setGlobalOrientation(pose.M);
}

void RaycastCollider::SetCenter(const Vector3f& centre) {
    if (centre != m_Center) m_Center = centre;
    if (m_Shape) TransformChanged(kPositionChanged | kRotationChanged);
}

void RaycastCollider::SetLength(float length) {
    if (length != m_Length) m_Length = length;
    if (!m_Shape) return;
    ScaleChanged();
    // The middle of the capsule hangs half the length down: a new length moves it too.
    TransformChanged(kPositionChanged | kRotationChanged);
}
