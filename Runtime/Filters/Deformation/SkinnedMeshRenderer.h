#pragma once

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/SkinningJobInfo.h"
#include "Runtime/Utilities/dynamic_array.h"

class SkinnedClothLink;
class VBO;

// Draws a mesh deformed by a skeleton: each frame the visible renderers skin their mesh on
// the workers into a vertex buffer of their own, which is then drawn with their materials.
// Bounds are the stored m_AABB, or follow the bones.
class SkinnedMeshRenderer : public Renderer {
public:
    // Flags of a job preparation.
    enum { kSkinIntoCPUBuffer = 2, kSkinInClothSpace = 4, kSkinForRendering = 8 };
    enum { kCurrentSerializedVersion = 2 };

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 137; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void Deactivate(int mode) override;
    void RefreshCachedTransform() override { UpdateTransformInfo(); }
    void RefreshSceneRegistration() override;
    void Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) override;

    void BecameVisible();
    void BecameInvisible();
    void UpdateTransformInfo();

    void SetBones(const std::vector<PPtr<Transform>>& bones) { m_Bones = bones; }
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    void SetQuality(int quality) { m_Quality = quality; }
    int GetQuality() const { return m_Quality; }
    // 1, 2 or 4: m_Quality, or the quality level's blend weights when it is 0.
    int GetBonesPerVertex() const;
    Mesh* GetMesh() const { return m_Mesh.Resolve(); }
    void SetMesh(PPtr<Mesh> mesh);
    void SetUpdateWhenOffscreen(bool update);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    AABB GetLocalAABB();
    void SetLocalAABB(const AABB& bounds);
    const AABB& GetStoredAABB() const { return m_AABB; }
    bool IsAABBDirty() const { return m_DirtyAABB; }

    void UpdateCachedMesh();
    Transform& GetActualRootBone();
    bool NeedsTransformUpdateEveryFrame() const;
    void UpdateVisibleList(bool active);
    bool IsInVisibleList() const { return m_VisibleNode.IsInList(); }

    bool PrepareSkinningJob(SkinningJobInfo& job, unsigned channelMask, int flags);
    void QueueSkinningJob(SkinningJobInfo& job, int frameMarker, int flags);
    bool SkinNow(unsigned channelMask);
    // Pass 1 before rendering; pass 0 in the physics step, for renderers with a cloth while
    // the world is playing (IsPlayerRunning).
    static void UpdateAllSkinnedMeshes(int pass);
    // After the cloth jobs: the CPU skin buffers of the last pass 0 go to their vertex buffers.
    static void UploadClothSkinning();

    void SetAttachedCloth(SkinnedClothLink* cloth) { m_Cloth = cloth; }
    SkinnedClothLink* GetAttachedCloth() const { return m_Cloth; }
    VBO* GetSkinnedVertexBuffer() const { return m_VBO; }
    const dynamic_array<uint8_t>& GetCPUSkinBuffer() const { return m_CPUSkinBuffer; }
    unsigned GetMissingChannels() const { return m_MissingChannels; }

    void OnMeshModified() { m_MeshChanged = true; }
    void OnMeshDeleted() { m_CachedMesh = nullptr; }

private:
    struct VisibleNode : ListNode {
        SkinnedMeshRenderer* owner = nullptr;
    };
    bool CalculateBoneBounds(const Matrix4x4f* rootMatrix, MinMaxAABB& out);
    bool IsActiveAndEnabled() const;
    int BelongsToPass() const;

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    std::vector<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    AABB m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_Visible = false;
    VBO* m_VBO = nullptr;
    dynamic_array<uint8_t> m_CPUSkinBuffer;
    unsigned m_AvailableChannels = 0;
    unsigned m_MissingChannels = 0;
    bool m_MeshChanged = false;
    bool m_NeedsSkinning = false;
    SkinnedClothLink* m_Cloth = nullptr;
    Mesh::UserNode m_MeshNode;
    VisibleNode m_VisibleNode;
};

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(kCurrentSerializedVersion);
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality", 2048);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 2048);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", 1);
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", 1);
}
