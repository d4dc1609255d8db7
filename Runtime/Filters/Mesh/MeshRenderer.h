#pragma once

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Renderer.h"

class GfxDevice;

// One draw collected by the render loops' batcher.
struct BatchedDraw {
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer = nullptr;
    int subsetIndex = 0;
    int transformType = 0;
};

// Draws the mesh of its game object's mesh filter with the renderer's materials; bakes a
// non-uniform scale into a private copy of the mesh, and joins many draws into static and
// dynamic batches.
class MeshRenderer : public Renderer {
public:
    // Index totals past which a batch is cut.
    enum { kStaticBatchIndexLimit = 0xC000, kDynamicBatchIndexLimit = 32000, kDynamicBatchChannelVertices = 900 };

    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 23; }
    static void RegisterClass();
    static void InitializeClass();

    void WakeAfterLoad(int mode) override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) override;
    // The combined mesh's instance id while the renderer draws sub-meshes of a static batch.
    int GetStaticBatchIndex() const override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_MeshReference; }
    void UpdateCachedMesh();
    // The scaled copy while the transform scales unevenly, else the shared mesh; null for none.
    Mesh* GetMeshForRendering();
    bool HasScaledMesh() const { return m_ScaledMesh != nullptr; }

    void OnTransformChanged(int changeMask);
    void OnMeshModified();
    void OnMeshDeleted() { m_CachedMesh = nullptr; }

    // The batched draw of more than one collected item.
    static void RenderInstanceList(const BatchedDraw* items, int count, const Lumeloom::VertexChannelBinding& channels);

private:
    struct ScaledMesh {
        Matrix4x4f scaleMatrix;
        Mesh* mesh = nullptr;
    };
    void DestroyScaledMesh();

    Mesh::UserNode m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_MeshReference;
    ScaledMesh* m_ScaledMesh = nullptr;
    bool m_ScaledMeshDirty = true;
    bool m_MeshWasModified = false;
};
