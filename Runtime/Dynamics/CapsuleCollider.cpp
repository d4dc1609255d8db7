/*
 * Keeps a capsule shape of the physics kit in step with a component's radius, height, direction,
 * centre and transform. Dimensions and pose take separate paths: GetScaledRadiusAndHeight feeds
 * Create, ScaleChanged and GetBounds, while the centre and GetAxisRotation make up the world pose.
 * The setters store their value first and then refresh the shape through one of these paths. Scale
 * is read from the transform on each call, so no scaled value is cached.
 */
#include "Runtime/Dynamics/CapsuleCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

namespace {
// Lower bound for both dimensions handed to the kit, so that zero scale or a short capsule never
// yields zero or a negative length.
const float kMinimumSize = 1e-5f;
}

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Height(1), m_Direction(1) {}

void CapsuleCollider::RegisterClass() {
    RegisterClassOf<CapsuleCollider>(Collider::GetClassIDStatic(), "CapsuleCollider", false);
}

void CapsuleCollider::Reset() {
    Collider::Reset();
    m_Radius = 0.5f;
    m_Height = 1;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::WakeAfterLoad(int mode) {
    // Setters refresh the shape even for unchanged values, so passing the members back applies
    // everything that was loaded.
    if (m_Shape) {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        SetDirection(m_Direction);
    }
    Collider::WakeAfterLoad(mode);
}

void CapsuleCollider::FitToObjectBounds() {
    AABB bounds;
    if (GetGameObjectPtr() && CalculateLocalAABB(GetGameObject(), bounds)) {
        // A capsule is round, so the wider of the two horizontal extents has to serve for both.
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(bounds.m_Extent.y * 2);
        SetCenter(bounds.m_Center);
    } else {
        SetRadius(0.5f);
        SetHeight(1);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void CapsuleCollider::GetScaledRadiusAndHeight(float& radius, float& height) {
    Vector3f s = GetTransform().GetWorldScaleLossy();
    radius = std::max(std::fabs(s.x), std::fabs(s.z)) * m_Radius;
    // m_Height runs from tip to tip, while the kit wants the straight part between the caps.
    // Radius 0.5, height 2 and scale (2, 3, 1) give radius 1 and 6 - 2 = 4. With height 1 at unit
    // scale nothing is left, and kMinimumSize makes it almost a sphere. The radius is clamped
    // last, after the subtraction has used it.
    height = std::max(std::max(std::fabs(m_Height * s.y), kMinimumSize) - 2 * radius, kMinimumSize);
    radius = std::max(radius, kMinimumSize);
}

Quaternionf CapsuleCollider::GetAxisRotation() const {
    const float quarter = 1.5707964f, half = 3.1415927f;
    // Turns the kit's Y axis onto X for 0 and onto Z for 2. A half turn about X leaves the capsule
    // along Y, and any other value falls back to that. Which end points up does not matter, as the
    // ends are alike.
    switch (m_Direction) {
        case 0: return AxisAngleToQuaternion(Vector3f(0, 0, 1), quarter);
        case 2: return AxisAngleToQuaternion(Vector3f(1, 0, 0), quarter);
        default: return AxisAngleToQuaternion(Vector3f(1, 0, 0), half);
    }
}

NxMat34 CapsuleCollider::GetWorldPose() {
    Transform& transform = GetTransform();
    return ToNxPose(transform.TransformPoint(m_Center), transform.GetRotation() * GetAxisRotation());
}

void CapsuleCollider::Create(Rigidbody* ignoredBody) {
    if (m_Shape) ReleaseShape();
    if (!GetTransformPtr()) return;
    NxCapsuleShapeDesc desc;
    GetScaledRadiusAndHeight(desc.radius, desc.height);
    FinalizeCreate(desc, true, ignoredBody);
}

void CapsuleCollider::ScaleChanged() {
    NxCapsuleShape* capsule = m_Shape ? m_Shape->isCapsule() : nullptr;
    if (!capsule) return;
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    capsule->setDimensions(radius, height);
}

bool CapsuleCollider::ComputePoseInBody(Transform&, Transform& body, NxMat34& out) {
    // Both poses are rigid, built from position and rotation, so inverseRT suffices. With an
    // unrotated body at (10, 0, 0) and the capsule centre at (12, 0, 0), the offset is (2, 0, 0).
    // On failure out still holds the bad pose, so callers must check the result.
    out = ToNxPose(body.GetPosition(), body.GetRotation()).inverseRT() * GetWorldPose();
    if (out.isFinite()) return true;
    ErrorStringObject("Invalid parameter because it was infinity or nan.", this);
    return false;
}

void CapsuleCollider::ApplyWorldPose() {
    if (!m_Shape) return;
    Transform& transform = GetTransform();
    NxActor& actor = m_Shape->getActor();
    // This moves the whole actor that holds the shape, not the shape's pose within it.
    actor.setGlobalPosition(ToNx(transform.TransformPoint(m_Center)));
    actor.setGlobalOrientationQuat(ToNx(transform.GetRotation() * GetAxisRotation()));
}

AABB CapsuleCollider::GetBounds() {
    if (!m_Shape) return Collider::GetBounds();
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    NxMat34 pose = GetWorldPose();
    // The end points of the straight part are boxed and then grown by the radius for the caps.
    // Upright at the origin with radius 0.5 and straight part 1, the ends lie at y = 0.5 and -0.5,
    // and the extent is (0.5, 1, 0.5).
    Vector3f top = FromNx(pose * NxVec3(0, height / 2, 0)), bottom = FromNx(pose * NxVec3(0, -height / 2, 0));
    Vector3f low(std::min(top.x, bottom.x), std::min(top.y, bottom.y), std::min(top.z, bottom.z));
    Vector3f high(std::max(top.x, bottom.x), std::max(top.y, bottom.y), std::max(top.z, bottom.z));
    Vector3f grow(radius, radius, radius);
    return AABB((low + high) * 0.5f, (high - low) * 0.5f + grow);
}

void CapsuleCollider::SetCenter(const Vector3f& centre) {
    if (centre != m_Center) m_Center = centre;
    if (m_Shape) TransformChanged(kPositionChanged | kRotationChanged | kColliderPropertyChanged);
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius != m_Radius) m_Radius = radius;
    if (!m_Shape) return;
    // Radius and height are sent together, because the straight part shrinks as the radius grows.
    ScaleChanged();
    UpdateAttachedBodyMass();
}

void CapsuleCollider::SetHeight(float height) {
    if (height != m_Height) m_Height = height;
    if (!m_Shape) return;
    ScaleChanged();
    UpdateAttachedBodyMass();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction != m_Direction) m_Direction = direction;
    TransformChanged(kColliderPropertyChanged);
}

NxCCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale) {
    float r = m_Radius * scale, h = m_Height * 0.5f * scale;
    Vector3f vertices[10] = {{0, -(r + h), 0}, {-r, -h, 0}, {0, -h, -r}, {r, -h, 0}, {0, -h, r},
                             {-r, h, 0},       {0, h, -r},  {r, h, 0},   {0, h, r},  {0, r + h, 0}};
    // Vertex 0 is the lower tip, 1 to 4 the lower ring, 5 to 8 the upper ring and 9 the upper tip:
    // 4 + 8 + 4 = 16 triangles.
    static const NxU32 kTriangles[48] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                         3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return CreateSkeleton(vertices, 10, kTriangles, 16);
}
