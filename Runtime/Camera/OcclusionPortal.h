#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"

// Stands for one gate of the scene's occlusion data: while the level runs it tells the scene
// whether its gate is open, so that a closed door hides what lies behind it.
class OcclusionPortal : public Component {
public:
    OcclusionPortal(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 41; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;

    // Open while the game object is inactive.
    bool GetOpenState() const;
    bool GetOpen() const { return m_Open; }
    void SetOpen(bool open);
    // -1 until the scene binds its occlusion data to the portal.
    int GetGateIndex() const { return m_GateIndex; }
    void SetGateIndex(int index) { m_GateIndex = index; }

    Vector3f m_Center = Vector3f(0, 0, 0);
    Vector3f m_Size = Vector3f(1, 1, 1);

private:
    bool m_Open = true;
    int m_GateIndex = -1;
};

template <class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_Open, "m_Open");
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Size, "m_Size");
}
