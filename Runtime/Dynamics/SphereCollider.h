/*
 * Declares a collider that stores an unscaled radius and a local centre, and passes that centre to
 * shared helpers whenever a pose is needed.
 */
#pragma once

#include "Runtime/Dynamics/Collider.h"

// A sphere of m_Radius around m_Center, scaled by the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    SphereCollider(MemoryLabel label, ObjectCreationMode mode);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void FitToObjectBounds() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 135; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    AABB GetBounds() override;
    void Create(Rigidbody* ignoredBody) override;
    void ScaleChanged() override;
    bool ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) override;
    void TransformChanged(int mask) override { UpdateShapePose(mask); }
    void ApplyWorldPose() override { ApplyCenteredWorldPose(m_Center); }
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    float GetRadius() const { return m_Radius; }
    // Pushes the radius to the shape and updates the body's mass even if the value is unchanged;
    // WakeAfterLoad relies on this.
    void SetRadius(float radius);
    // Worked out from the transform on each call, never cached; the result is at least 1e-5.
    float GetScaledRadius();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Collider::Transfer(transfer);
        transfer.SetVersion(2);
        transfer.Transfer(m_Radius, "m_Radius", 2048);
        transfer.Transfer(m_Center, "m_Center");
    }

private:
    // Unscaled, as it is serialised; the shape is given GetScaledRadius instead.
    float m_Radius;
    Vector3f m_Center;
};
