/*
 * Keeps a box shape of the physics kit in step with a component's size, centre and transform
 * scale. Create builds the shape from the scaled half extents; after that SetSize and ScaleChanged
 * resize it in place, and SetCenter moves it through TransformChanged. Both setters store the
 * value before looking for a shape, so they also work while none exists.
 */
#include "Runtime/Dynamics/BoxCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"

#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Size(1, 1, 1) {}

void BoxCollider::RegisterClass() { RegisterClassOf<BoxCollider>(Collider::GetClassIDStatic(), "BoxCollider", false); }

void BoxCollider::Reset() {
    Collider::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Size = Vector3f(1, 1, 1);
}

void BoxCollider::WakeAfterLoad(int mode) {
    // The setters get the members' own values here: they push to a live shape even when nothing
    // differs, which brings a shape built earlier up to the loaded fields.
    if (m_Shape) {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Collider::WakeAfterLoad(mode);
}

void BoxCollider::FitToObjectBounds() {
    AABB bounds;
    if (GetGameObjectPtr() && CalculateLocalAABB(GetGameObject(), bounds)) {
        // m_Extent is half the box, so extents of (1, 2, 0.5) give a size of (2, 4, 1).
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
    } else {
        SetSize(Vector3f(1, 1, 1));
        SetCenter(Vector3f(0, 0, 0));
    }
}

Vector3f BoxCollider::GetScaledHalfExtents() {
    Vector3f scale = GetTransform().GetWorldScaleLossy();
    // The absolute value keeps a mirrored axis positive: scale -2 and size 3 give 3, not -3.
    return Vector3f(std::fabs(scale.x * m_Size.x * 0.5f), std::fabs(scale.y * m_Size.y * 0.5f),
                    std::fabs(scale.z * m_Size.z * 0.5f));
}

void BoxCollider::Create(Rigidbody* ignoredBody) {
    if (m_Shape) ReleaseShape();
    if (!GetTransformPtr()) return;
    NxBoxShapeDesc desc;
    desc.dimensions = ToNx(GetScaledHalfExtents());
    FinalizeCreate(desc, true, ignoredBody);
}

void BoxCollider::ScaleChanged() {
    if (NxBoxShape* box = m_Shape ? m_Shape->isBox() : nullptr) box->setDimensions(ToNx(GetScaledHalfExtents()));
}

bool BoxCollider::ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) {
    return ComputeCenteredPoseInBody(own, body, m_Center, out);
}

void BoxCollider::SetCenter(const Vector3f& centre) {
    if (centre != m_Center) m_Center = centre;
    if (m_Shape) TransformChanged(kPositionChanged | kRotationChanged | kColliderPropertyChanged);
}

void BoxCollider::SetSize(const Vector3f& size) {
    if (size != m_Size) m_Size = size;
    // A live shape is resized even for the same size: the scale may have moved on.
    if (!m_Shape) return;
    ScaleChanged();
    UpdateAttachedBodyMass();
}

NxCCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale) {
    Vector3f h = m_Size * 0.5f * scale;
    // Corner index bits: 4 for negative x, 2 for positive y, 1 for positive z. kTriangles relies
    // on this order.
    Vector3f vertices[8] = {{h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z},
                            {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}};
    // Added after scaling, so scale changes the box's size but not its offset.
    for (Vector3f& vertex : vertices) vertex = vertex + m_Center;
    static const NxU32 kTriangles[36] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                         4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return CreateSkeleton(vertices, 8, kTriangles, 12);
}
