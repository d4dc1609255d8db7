#pragma once

#include "Runtime/Dynamics/Collider.h"

// A thin probe: a swept capsule hanging m_Length down from m_Center, a simple wheel or leg.
// It adds nothing to the mass of its body.
class RaycastCollider : public Collider {
public:
    RaycastCollider(MemoryLabel label, ObjectCreationMode mode);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void FitToObjectBounds() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 140; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void Create(Rigidbody* ignoredBody) override;
    void ScaleChanged() override;
    bool ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) override;
    void TransformChanged(int mask) override { FollowTransform(mask); }
    void ApplyWorldPose() override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    float GetLength() const { return m_Length; }
    void SetLength(float length);
    float GetScaledLength();
    // The capsule's axis turned downwards, its middle half the length below the centre.
    NxMat34 GetWorldPose();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Collider::Transfer(transfer);
        transfer.Transfer(m_Center, "m_Center", 2048);
        transfer.Transfer(m_Length, "m_Length", 2048);
    }

private:
    Vector3f m_Center;
    float m_Length;
};
