#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LinkedList.h"

#include <cstdint>
#include <vector>

// The abstract component every renderer derives from: stored renderer fields, materials,
// static-batch sub-mesh indices and the registration with the scene's renderer registry,
// which waits in the list of changed renderers until the next refresh.
class Animation;
class LODGroup;

class Renderer : public Component, public BaseRenderer {
public:
    Renderer(MemoryLabel label, ObjectCreationMode mode, RendererType type);
    ~Renderer() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 25; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToContext() override { SetMaterialCount(1); }
    void OnSupportedMessagesChanged(int mask) override;
    void Deactivate(int mode) override;

    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    int GetLayer() const override;
    void RefreshCachedTransform() override;
    virtual void UpdateLocalAABB() {}
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override { return m_Materials[static_cast<size_t>(index)]; }
    int GetSubsetIndex(int index) const override;
    virtual void RefreshSceneRegistration();

    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    void SetVisible(bool visible);
    bool ShouldBeInScene() const;
    void RemoveFromScene();
    void UpdateSceneNode();
    void UpdateSceneLayer();
    void SetSceneHandle(int handle) override { m_SceneHandle = handle; }
    int GetSceneHandle() const { return m_SceneHandle; }
    bool IsVisibleInScene() const { return m_SceneHandle != -1 && m_IsVisibleInScene; }
    // The animation component that animates only while this renderer is seen; null when none.
    Animation* GetCullingAnimation() const { return m_CullingAnimation; }
    void SetCullingAnimation(Animation* animation) { m_CullingAnimation = animation; }
    // The level-of-detail group whose levels list this renderer; null when none.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }
    void OnWillRenderObject() override;
    void SetInChangedList(bool listed);
    bool IsInChangedList() const { return m_ChangedNode.IsInList(); }
    static void RefreshChangedRenderers();
    // Listed again once the refresh that is running now has finished (per-frame renderers).
    void SetInChangedListForNextRefresh();
    void BoundsChanged();
    void SetTransformDirty();

    Transform& GetDrawingTransform();
    Matrix4x4f GetLocalToWorldMatrix() { return GetDrawingTransform().GetLocalToWorldMatrix(); }
    Matrix4x4f GetWorldToLocalMatrix() { return GetDrawingTransform().GetWorldToLocalMatrix(); }
    // Null for no box: the renderer's own world box is used.
    Vector3f GetLightProbePosition(const AABB* nodeBox);
    // The light-probe cell found last, where the next lookup starts; -1 for none.
    int GetLastLightProbeTetIndex() const { return m_LastLightProbeTetrahedron; }
    void SetLastLightProbeTetIndex(int index) { m_LastLightProbeTetrahedron = index; }

    void SetMaterial(PPtr<Material> material, int index) { m_Materials[static_cast<size_t>(index)] = material; }
    void SetMaterialCount(int count);
    Material* GetMaterialInstance(int index, bool quiet);
    void SetSubsetIndex(int index, int subsetIndex);
    void ValidateSubsetIndices();
    const std::vector<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void SetLightmapTilingOffset(const Vector4f& tilingOffset) { m_LightmapTilingOffset = tilingOffset; }

    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    PPtr<Transform> m_StaticBatchRoot;

private:
    struct ChangedNode : ListNode {
        Renderer* owner = nullptr;
    };

    GameObject* GetGameObjectIfAny() const;

    int m_SceneHandle = -1;
    Animation* m_CullingAnimation = nullptr;
    LODGroup* m_LODGroup = nullptr;
    ChangedNode m_ChangedNode;
    std::vector<PPtr<Material>> m_Materials;
    std::vector<uint32_t> m_SubsetIndices;
    bool m_Enabled = true;
    bool m_Visible = true;
    int m_LastLightProbeTetrahedron = -1;
};

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 1);
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", 1);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
}

// How a renderer reaches its level-of-detail group, installed by the group's unit (which
// sits above the renderers).
struct RendererLODLink {
    void (*indexAndMask)(LODGroup& group, const Renderer& renderer, int& index, uint32_t& mask) = nullptr;
    void (*rendererDestroyed)(LODGroup& group, Renderer& renderer) = nullptr;
};
RendererLODLink& GetRendererLODLink();

// The hidden identity transform that statically batched renderers without a root draw with.
void CreateRendererIdentityTransform();
void DestroyRendererIdentityTransform();
Transform* GetRendererIdentityTransform();
