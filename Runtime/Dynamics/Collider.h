#pragma once

#include "External/physicskit/NxPhysics.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Serialize/SerializeUtility.h"

class GameObject;
class Rigidbody;
class Transform;

// The common part of every component that gives its game object one collision shape in
// the kit: on the actor of the nearest rigid body up the hierarchy, or on a static actor
// of its own. A shape exists only while the collider is active and enabled.
class Collider : public Component {
public:
    // A change of a collider property, as opposed to one of the transform.
    static constexpr int kColliderPropertyChanged = static_cast<int>(0x80000000u);

    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    void WakeAfterLoad(int mode) override;
    // The kinds fit themselves to the object's bounds when added.
    void ResetToContext() override { FitToObjectBounds(); }
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 56; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    void OnSupportedMessagesChanged(int mask) override;
    void Deactivate(int mode) override;

    virtual void FitToObjectBounds() {}
    virtual void SetEnabled(bool enabled);
    virtual AABB GetBounds();
    virtual void Create(Rigidbody* ignoredBody) { (void)ignoredBody; }
    virtual void ScaleChanged() {}
    virtual void ReleaseShape();
    virtual void RebuildShape();
    virtual bool ComputePoseInBody(Transform& own, Transform& body, NxMat34& out);
    virtual void TransformChanged(int mask);
    virtual void ApplyWorldPose();
    virtual NxCCDSkeleton* CreateCCDSkeleton(float scale) {
        (void)scale;
        return nullptr;
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool GetEnabled() const { return m_Enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    PPtr<PhysicMaterial> GetSharedMaterial() const { return m_Material; }
    void SetMaterial(PPtr<PhysicMaterial> material);
    NxMaterialIndex GetMaterialIndex() const;
    // The collider's own copy of its material for scripts, named "... (Instance)".
    PhysicMaterial* GetMaterialInstance();
    Rigidbody* GetAttachedRigidbody() const;
    NxShape* GetShape() const { return m_Shape; }
    Vector3f ClosestPointOnBounds(const Vector3f& point);
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& hit);
    void ApplyLayer();

    // For the kinds and the other physics components.
    void FinalizeCreate(NxShapeDesc& desc, bool setMaterial, Rigidbody* ignoredBody);
    NxShape* CreateIfActiveAndEnabled();
    void CreateIgnoringBody(Rigidbody* body);
    void UpdateAttachedBodyMass();
    Rigidbody* FindBodyInHierarchy(Rigidbody* ignoredBody);
    bool ComputeCenteredPoseInBody(Transform& own, Transform& body, const Vector3f& centre, NxMat34& out);
    void ApplyCenteredWorldPose(const Vector3f& centre);
    Transform& GetTransform();
    // Null while the collider is on no game object or its object has no transform.
    Transform* GetTransformPtr();

protected:
    bool IsActiveAndEnabled() { return m_Enabled && IsActive() && GetTransformPtr(); }
    // The kit's world bounds of the shape as centre and extents.
    AABB ShapeWorldBounds() const;
    // The primitives' transform change: parent check, pose in the body or the world, mass
    // and scale.
    void UpdateShapePose(int mask);
    // The probes' and wheels' transform change: the pose in the body or the world and the
    // scale, without the parent check and without a mass update.
    void FollowTransform(int mask);
    // An SDK skeleton of the given vertices and triangles (three indices each).
    static NxCCDSkeleton* CreateSkeleton(const Vector3f* vertices, NxU32 vertexCount, const NxU32* indices,
                                         NxU32 triangleCount);

    // The kinds that store the enabled flag without the other collider fields.
    bool& EnabledField() { return m_Enabled; }

    NxShape* m_Shape;

private:
    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger;
    bool m_Enabled;
};

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material", 2048);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 2048);
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}

// Whether OnTransformChanged reaches colliders; off while physics writes simulated poses.
void SetColliderTransformMessagesEnabled(bool enabled);
bool GetColliderTransformMessagesEnabled();
// Local bounds of a game object for fitting colliders; false when it has none.
bool CalculateLocalAABB(GameObject& gameObject, AABB& bounds);
