#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Quaternion.h"

// A capsule along the local axis m_Direction around m_Center; the kit's capsule lies
// along Y and is turned onto that axis.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void FitToObjectBounds() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 136; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    AABB GetBounds() override;
    void Create(Rigidbody* ignoredBody) override;
    void ScaleChanged() override;
    bool ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) override;
    void TransformChanged(int mask) override { UpdateShapePose(mask); }
    void ApplyWorldPose() override;
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    // The same scale axes serve every direction: X and Z for the radius, Y for the height.
    void GetScaledRadiusAndHeight(float& radius, float& height);
    Quaternionf GetAxisRotation() const;
    NxMat34 GetWorldPose();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Collider::Transfer(transfer);
        transfer.Transfer(m_Radius, "m_Radius", 2048);
        transfer.Transfer(m_Height, "m_Height", 2048);
        transfer.Transfer(m_Direction, "m_Direction");
        transfer.Transfer(m_Center, "m_Center");
    }

private:
    float m_Radius;
    float m_Height;
    int m_Direction;
    Vector3f m_Center;
};
