#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/TreeCellPartition.h"

#include <memory>
#include <vector>

class Camera;
class Light;
class Material;
class Mesh;

// The tree's rotation in the wind and the wind itself, for a tree box, a bend and a time.
struct TreeBend {
    Matrix4x4f matrix;
    Vector4f wind;
};
TreeBend ComputeTreeBendMatrix(const AABB& box, float bend, float time);

class ImposterRenderTexture;

// Draws a terrain's trees for one camera at a time: near trees as their prototype meshes
// bent by the wind, fading into a plane through the cross-fade band, farther ones as
// billboards from the imposter texture (whole far cells as one mesh each). All drawing is
// queued as one-frame renderers of the camera. Without render-texture support nothing
// beyond the billboard start is drawn.
class TreeRenderer {
public:
    TreeRenderer(TreeDatabase& database, const Vector3f& terrainSize, const Vector3f& position, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // The first four of the lights (entries may be null) are the tree lights of the global
    // properties, for the trees' own shaders; the imposters take the directional lights that
    // reach the layer.
    void Render(Camera& camera, Light* const* lights, int lightCount, float billboardStart, float treeDistance,
                float crossFadeLength, int maximumMeshTrees, int layer);
    // The trees outside the view whose shadows of the light may fall into it, as meshes.
    void RenderShadowCasters(Light& light, Camera& camera, float shadowDistance, int maximumMeshTrees, int layer);
    // The caller adds the tree to the database first.
    void InjectTree(const TreeInstance& instance);
    void ReloadTrees();
    void RemoveTrees() { ReloadTrees(); }

    void InvalidateImposters();
    // Destroys the meshes, the material, the imposters and the partition.
    void Cleanup();

    bool IsInert() const { return m_Database == nullptr; }
    ImposterRenderTexture* GetImposters() const { return m_Imposters.get(); }
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    Mesh* GetLooseBillboardMesh() const { return m_LooseBillboardMesh; }
    TreeCell* GetRoot() const { return m_Root.get(); }
    const TreeWalk& GetWalk() const { return m_Walk; }
    float GetSqrBillboardStart() const { return m_Walk.sqrBillboardStart; }
    float GetSqrTreeDistance() const { return m_Walk.sqrTreeDistance; }
    float GetCrossFadeLength() const { return m_CrossFadeLength; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

private:
    void CreatePartition();
    void CreateImposters();
    void UpdateBillboardCameraParams(Camera& camera);
    void DrawBillboardMesh(Mesh& mesh, int layer, Camera& camera);
    void DrawMeshTree(Camera& camera, const TreeInstance& tree, int layer, float time, float squashScale,
                      const Vector3f& forward);
    void DrawShadowCaster(Camera& camera, const TreeInstance& tree, int layer, float time);
    void SetTreeLightProperties(Light* const* lights, int lightCount);
    void AddTreeLightsToPropertyBlock();
    void DrawTreeSubmesh(Mesh& mesh, const Matrix4x4f& matrix, Material* material, int layer, Camera& camera,
                         int subMesh, bool castAndReceive);

    MaterialPropertyBlock m_PropertyBlock;
    TreeDatabase* m_Database = nullptr;
    Material* m_BillboardMaterial = nullptr;
    TreeSpace m_Space;
    std::unique_ptr<TreeCell> m_Root;
    TreeWalk m_Walk;
    float m_CrossFadeLength = 0;
    int m_LightmapIndex;
    Mesh* m_LooseBillboardMesh = nullptr;
    std::unique_ptr<ImposterRenderTexture> m_Imposters;
    // This terrain's tree lights as its last render set them. The global ones are drawn with
    // whichever terrain rendered last, since every terrain queues its trees before any draws.
    Vector4f m_TreeLightDirections[4] = {};
    Vector4f m_TreeLightColors[4] = {};
};
