#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <vector>

class Animation;
class OcclusionData;
class OcclusionKit;
class OcclusionPortal;
class OcclusionQuery;
class Renderer;

typedef RendererSceneNode SceneNode;
typedef int SceneHandle;
// Called for each node that survives a culling pass; non-zero keeps it (marks it visible).
typedef bool (*SceneCullCallback)(void* userData, const SceneNode& node, const AABB& box);

namespace Orvex {

// The level's registry of every renderer that may be drawn: one node per renderer in three
// parallel arrays (records, world boxes, visibility bytes), culled per camera by frustum or
// the level's occlusion data, with layer, distance and level-of-detail filters. It also
// drives the became-visible and became-invisible notices and the visibility of animations
// that animate only while seen.
class Scene : public LevelGameManager, public RendererScene {
public:
    // Visibility byte bits.
    enum { kVisibleNow = 1, kVisiblePreviousFrame = 2, kBecameVisibleSent = 4 };

    Scene(MemoryLabel label, ObjectCreationMode mode);
    ~Scene() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 29; }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void WakeAfterLoad(int mode) override;

    // Registry.
    int AddRenderer(BaseRenderer* renderer) override;
    SceneHandle AddRendererNode(BaseRenderer* renderer, int layer, const AABB& box);
    BaseRenderer* RemoveRenderer(int handle) override;
    SceneNode& GetNode(int handle) override { return m_Nodes[static_cast<size_t>(handle)]; }
    AABB& GetBounds(int handle) override { return m_Bounds[static_cast<size_t>(handle)]; }
    void QueueBoundsUpdate(int handle) override;
    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    uint8_t GetVisibility(int handle) const { return m_Visibility[static_cast<size_t>(handle)]; }
    bool IsValidHandle(int handle) const { return handle >= 0 && handle < GetNodeCount(); }
    bool IsPendingRemoval(int handle) const { return IsValidHandle(handle) && m_Nodes[handle].pendingRemoval != 0; }
    IntermediateRenderers& GetFrameIntermediateRenderers() { return m_FrameIntermediateRenderers; }
    void ClearIntermediateRenderers() { m_FrameIntermediateRenderers.Delete(0); }

    // Culling. The camera's own intermediate renderers may be null.
    void Cull(SceneCullingParameters& parameters, SceneCullCallback callback, void* userData,
              IntermediateRenderers* cameraRenderers);
    void SetNodesLocked(bool locked) { m_LockCount += locked ? 1 : -1; }
    bool AreNodesLocked() const { return m_LockCount > 0; }
    void NotifyBecameInvisible();
    void ClearVisibility();
    void BeginCameraRender();
    void ApplyPendingRemovals();
    void RecalculateDirtyBounds();

    // Occlusion data.
    void SetPortalOpen(int gateIndex, bool open);
    bool IsPortalOpen(int gateIndex) const;
    void InitializeOcclusion();
    void CleanupOcclusion();
    // Hands bytes to the occlusion kit; false (and no data) when it rejects them.
    bool LoadOcclusionData(const uint8_t* bytes, size_t size);
    bool HasOcclusionData() const { return m_OcclusionData != nullptr; }
    bool HasOcclusionQuery() const { return m_OcclusionQuery != nullptr; }
    int GetOcclusionObjectCount() const;
    std::vector<PPtr<Renderer>>& GetPVSObjectsArray() { return m_PVSObjectsArray; }
    std::vector<PPtr<OcclusionPortal>>& GetPVSPortalsArray() { return m_PVSPortalsArray; }
    void SetQueryMode(uint32_t mode) { m_QueryMode = mode; }
    // How often a node array grew, for the benchmark's check that a warm pass allocates nothing.
    size_t GetNodeCapacity() const { return m_Nodes.capacity(); }

    static constexpr const char* kDestroyedWithRenderersMessage =
        "Scene is being destroyed while there are hidden renderers that are using it. This is likely an editor "
        "script creating objects with hideFlags and leaving them enabled.";

private:
    void RemoveNodeNow(int handle, bool ignoreOcclusionData);
    void SwapNodes(int a, int b);
    void ResetPVSNodes();
    void CullOcclusion(SceneCullingParameters& parameters, SceneCullCallback callback, void* userData);
    void CullIntermediateRenderers(const IntermediateRenderers& renderers, SceneCullingParameters& parameters,
                                   SceneCullCallback callback, void* userData);
    void CullAnimations(SceneCullingParameters& parameters);
    void NotifyBecameVisible();
    // The kit that made the loaded data: only it may query or destroy it.
    OcclusionKit& Kit() const;
    void ReadOcclusionBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> OcclusionBytes() const;

    IntermediateRenderers m_FrameIntermediateRenderers;
    dynamic_array<SceneHandle> m_PendingRemovals;
    std::vector<PPtr<Renderer>> m_PVSObjectsArray;
    std::vector<PPtr<OcclusionPortal>> m_PVSPortalsArray;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<SceneHandle> m_DirtyBounds;
    OcclusionQuery* m_OcclusionQuery = nullptr;
    char* m_QueryStorage = nullptr;
    uint32_t* m_GateState = nullptr;
    OcclusionData* m_OcclusionData = nullptr;
    OcclusionKit* m_Kit = nullptr;
    uint32_t m_QueryMode = 1;
    int m_LockCount = 0;
    bool m_OcclusionSetupPending = false;
};

// The level's scene; null when none is loaded.
Scene* GetScenePtr();

}  // namespace Orvex

// With an occlusion buffer in the parameters the kit's test of it, else the cull planes.
bool IsBoundsVisible(const SceneCullingParameters& parameters, const AABB& box);
bool IsLayerDistanceCulled(int layer, const AABB& box, const SceneCullingParameters& parameters);

template <class TransferFunction>
void Orvex::Scene::Transfer(TransferFunction& transfer) {
    // The level-manager part stores nothing.
    std::vector<uint8_t> bytes;
    if (!transfer.IsReading()) bytes = OcclusionBytes();
    transfer.Transfer(bytes, "m_PVSData");
    transfer.Align();
    if (transfer.IsReading()) ReadOcclusionBytes(bytes);
    transfer.Transfer(m_QueryMode, "m_QueryMode");
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}
