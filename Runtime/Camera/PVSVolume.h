#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"

// Marks a box of the level as a view volume or a target volume for the occlusion data;
// at run time it is data only.
class OcclusionArea : public Component {
public:
    OcclusionArea(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 192; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;

    Vector3f m_Size = Vector3f(1, 1, 1);
    Vector3f m_Center = Vector3f(0, 0, 0);
    bool m_IsViewVolume = true;
    bool m_IsTargetVolume = true;
    int m_TargetResolution = 0;
};

template <class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
    transfer.Transfer(m_IsTargetVolume, "m_IsTargetVolume");
    transfer.Align();
    transfer.Transfer(m_TargetResolution, "m_TargetResolution");
}
