/*
 * Keeps a sphere shape in the physics kit in step with a radius, a centre and the transform's
 * scale. Create builds the shape from GetScaledRadius, and ScaleChanged pushes that radius again
 * after a change. The setters store their value first and touch the kit only when a shape exists.
 */
#include "Runtime/Dynamics/SphereCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Radius(0.5f) {}

void SphereCollider::RegisterClass() {
    RegisterClassOf<SphereCollider>(Collider::GetClassIDStatic(), "SphereCollider", false);
}

void SphereCollider::Reset() {
    Collider::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

// SetRadius and SetCenter get the fields' own values here and still push them, since their
// comparison guards only the assignment.
void SphereCollider::WakeAfterLoad(int mode) {
    if (m_Shape) {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Collider::WakeAfterLoad(mode);
}

void SphereCollider::FitToObjectBounds() {
    AABB bounds;
    if (GetGameObjectPtr() && CalculateLocalAABB(GetGameObject(), bounds)) {
        const Vector3f& e = bounds.m_Extent;
        // The largest half extent is taken: (1, 2, 3) gives 3, which reaches the faces of the box
        // but not its corners.
        SetRadius(std::max(std::max(e.x, e.y), e.z));
        SetCenter(bounds.m_Center);
    } else {
        SetRadius(0.5f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

float SphereCollider::GetScaledRadius() {
    Vector3f s = GetTransform().GetWorldScaleLossy();
    float largest = std::max(std::max(std::fabs(s.x), std::fabs(s.y)), std::fabs(s.z));
    // The floor keeps a zero scale from giving a zero radius. A scale of (1, -3, 2) and a radius
    // of 0.5 give 1.5.
    return std::max(std::fabs(largest * m_Radius), 1e-5f);
}

void SphereCollider::Create(Rigidbody* ignoredBody) {
    if (m_Shape) ReleaseShape();
    if (!GetTransformPtr()) return;
    NxSphereShapeDesc desc;
    desc.radius = GetScaledRadius();
    FinalizeCreate(desc, true, ignoredBody);
}

void SphereCollider::ScaleChanged() {
    if (NxSphereShape* sphere = m_Shape ? m_Shape->isSphere() : nullptr) sphere->setRadius(GetScaledRadius());
}

bool SphereCollider::ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) {
    return ComputeCenteredPoseInBody(own, body, m_Center, out);
}

AABB SphereCollider::GetBounds() {
    if (!m_Shape) return Collider::GetBounds();
    float r = GetScaledRadius();
    return AABB(GetTransform().TransformPoint(m_Center), Vector3f(r, r, r));
}

void SphereCollider::SetCenter(const Vector3f& centre) {
    if (centre != m_Center) m_Center = centre;
    if (m_Shape) TransformChanged(kPositionChanged | kRotationChanged | kColliderPropertyChanged);
}

void SphereCollider::SetRadius(float radius) {
    if (radius != m_Radius) m_Radius = radius;
    if (!m_Shape) return;
    ScaleChanged();
    UpdateAttachedBodyMass();
}

// An octahedron stands in for the sphere, with six vertices on the axes and eight triangles. A
// radius of 0.5 and a scale of 0.5 put them 0.25 from m_Center; the transform's scale is not
// applied here.
NxCCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale) {
    float r = m_Radius * scale;
    Vector3f vertices[6] = {{0, -r, 0}, {-r, 0, 0}, {0, 0, -r}, {r, 0, 0}, {0, 0, r}, {0, r, 0}};
    for (Vector3f& vertex : vertices) vertex = vertex + m_Center;
    static const NxU32 kTriangles[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return CreateSkeleton(vertices, 6, kTriangles, 8);
}
