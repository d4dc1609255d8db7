#pragma once

#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/RendererScene.h"

class Camera;

// Draws one sub-mesh of a mesh for one frame, without a game object. It lives in a list
// (a camera's or the scene's frame list) that deletes it when emptied; a mesh destroyed
// before then leaves it drawing nothing.
class IntermediateRenderer : public BaseRenderer, public MeshIntermediateUser {
public:
    IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer, bool castShadows,
                         bool receiveShadows, int subMeshIndex);
    IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, PPtr<Material> material,
                         int layer, bool castShadows, bool receiveShadows, int subMeshIndex);
    ~IntermediateRenderer() override;

    // Every intermediate renderer takes one block of one pool.
    static void* operator new(size_t size);
    static void operator delete(void* block);
    static size_t GetPoolChunkCount();

    // Into the camera's list, or without a camera into the scene's frame list; the list owns it.
    static void AddToScene(IntermediateRenderer* renderer, Camera* camera);

    void Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) override;
    void RefreshCachedTransform() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return m_Material; }

    void OnMeshBoundsChanged() override {}
    void OnMeshDeleted() override { m_Mesh = nullptr; }

    const RendererSceneNode& GetNode() const { return m_Node; }
    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubMeshIndex() const { return m_SubMeshIndex; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { BaseRenderer::SetPropertyBlock(block); }

private:
    void Initialize(const Matrix4x4f& matrix, const AABB* localBounds, bool castShadows, bool receiveShadows,
                    int subMeshIndex);

    RendererSceneNode m_Node;
    PPtr<Material> m_Material;
    Mesh* m_Mesh;
    int m_Layer;
    int m_SubMeshIndex = 0;
};
