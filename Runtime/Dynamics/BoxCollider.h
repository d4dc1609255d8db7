/*
 * Declares a box-shaped collider and serialises its size and centre, accepting two layouts of the
 * size. Pose updates go to base class helpers, with m_Center as the offset where one is needed,
 * while size changes go through the class's own overrides.
 */
#pragma once

#include "Runtime/Dynamics/Collider.h"

// A box of m_Size around m_Center, scaled by the transform's lossy scale.
class BoxCollider : public Collider {
public:
    BoxCollider(MemoryLabel label, ObjectCreationMode mode);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void FitToObjectBounds() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 65; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void Create(Rigidbody* ignoredBody) override;
    void ScaleChanged() override;
    bool ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) override;
    void TransformChanged(int mask) override { UpdateShapePose(mask); }
    void ApplyWorldPose() override { ApplyCenteredWorldPose(m_Center); }
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    Vector3f GetScaledHalfExtents();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    Vector3f m_Center;
    Vector3f m_Size;
};

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer) {
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    // Data not at version 2 holds half extents: a stored (0.5, 1, 2) becomes a size of (1, 2, 4).
    // The temporary starts from the current size, so a transfer that leaves it untouched gives the
    // same size back.
    if (transfer.IsReading() && !transfer.IsVersion(2)) {
        Vector3f extents = m_Size * 0.5f;
        transfer.Transfer(extents, "m_Extents", 2048);
        m_Size = extents * 2.0f;
    } else {
        transfer.Transfer(m_Size, "m_Size", 2048);
    }
    transfer.Transfer(m_Center, "m_Center");
}
