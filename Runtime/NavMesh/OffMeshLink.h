#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Navigation/NavMeshTile.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>

// A script's handle on one off-mesh link baked into the scene's mesh: it switches the link,
// overrides its cost and tells whether an agent is on it.
class OffMeshLink : public Component {
public:
    static const PolygonRef kNotBaked = 0xFFFFFFFFu;

    OffMeshLink(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 191; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Binds the polygon to this component and gives it the stored state.
    void WakeAfterLoad(int mode) override;

    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool activated);
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost);
    bool GetOccupied() const;

    PolygonRef GetPolygonRef() const { return m_DtPolyRef; }
    void SetPolygonRef(PolygonRef ref) { m_DtPolyRef = ref; }

private:
    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    PolygonRef m_DtPolyRef = kNotBaked;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;
};

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", 1);  // hidden from the inspector
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
}

// What scripts learn about the off-mesh link an agent stands on; laid out as they see it.
struct OffMeshLinkData {
    int32_t valid;
    int32_t activated;
    int32_t instanceID;  // 0 when the link has no component
    int32_t linkType;
    Vector3f start;
    Vector3f end;

    // The component with that instance id when it is an off-mesh link, else null.
    static OffMeshLink* GetOffMeshLink(InstanceID id);
};
