#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string>
#include <vector>

class Renderer;

struct LODRenderer {
    PPtr<Renderer> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(renderer, "renderer");
    }
};

// One level: the renderers that draw it and the screen-relative height above which it is
// chosen.
struct LOD {
    float screenRelativeHeight = 0.0f;
    std::vector<LODRenderer> renderers;

    static const char* GetTypeString() { return "LOD"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
        transfer.Transfer(renderers, "renderers");
    }
};

// Groups renderers into up to eight levels of detail, most detailed first. While enabled and
// active it is registered with the LOD manager, and each of its renderers' scene nodes
// carries the group's index and a mask of the levels that list the renderer.
class LODGroup : public Component {
public:
    enum { kMaxLODLevels = 8 };

    LODGroup(MemoryLabel label, ObjectCreationMode mode);
    ~LODGroup() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 205; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void ResetToContext() override;
    void CheckConsistency() override;
    void WakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;

    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    int GetLODCount() const { return static_cast<int>(m_LODs.size()); }
    void SetLODs(const std::vector<LOD>& lods);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point);
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height);

    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    // Also rewrites the index in the scene nodes of the bound renderers.
    void SetLODGroupIndex(int index);
    void GetLODGroupIndexAndMask(const Renderer& renderer, int& index, uint32_t& mask) const;
    void RemoveFromCachedRenderers(Renderer& renderer);
    const dynamic_array<Renderer*>& GetBoundRenderers() const { return m_BoundRenderers; }

    void Register();
    void Unregister();
    void RefreshRegistration();
    void UpdateRegistration(bool active);
    void OnTransformChanged(int changeMask);

    Vector3f GetWorldReferencePoint();
    float GetWorldSize();

private:
    void AssignRenderers();

    Vector3f m_LocalReferencePoint;
    float m_Size = 1.0f;
    std::vector<LOD> m_LODs;
    int m_LODGroupIndex = -1;
    bool m_Enabled = true;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    dynamic_array<Renderer*> m_BoundRenderers;
};

template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}
