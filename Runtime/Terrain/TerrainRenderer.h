#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/TerrainNeighbors.h"

#include <vector>

class Camera;
class Heightmap;
class Material;
class Mesh;
class SplatMaterials;
class TerrainData;

// Draws one terrain's height field: per camera it picks the patches of the heightmap's
// quadtree from a screen-space error budget (step 1), keeps neighbours within one level of
// each other across linked terrains (step 2), and gives drawn patches stitched meshes that it
// submits as one-frame renderers (step 3).
class TerrainRenderer : public TerrainNeighbors {
public:
    enum PatchState { kNotDrawn = 0, kSplit = 1, kDrawn = 2 };

    struct TerrainPatch {
        Mesh* mesh = nullptr;
        int meshEdgeMask = -1;
        float error = 0;
        int state = kNotDrawn;
        int previousState = kNotDrawn;
        int x = 0, y = 0, level = 0;
        AABB bounds;
        bool near = false;
    };

    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainRenderer() override;
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);
    void SetTerrainData(PPtr<TerrainData> terrainData) { m_TerrainData = terrainData; }
    PPtr<TerrainData> GetTerrainDataPtr() const { return m_TerrainData; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    void ReloadAll();
    void ReloadBounds();
    void ReloadPrecomputedError();

    void RenderStep1(Camera* camera, int maxLevel, float pixelError, float basemapDistance);
    void RenderStep2();
    void RenderStep3(Camera* camera, int layer, bool castShadows);
    void Cleanup();

    TerrainData* GetLeftNeighbor() const override;
    TerrainData* GetRightNeighbor() const override;
    TerrainData* GetBottomNeighbor() const override;
    TerrainData* GetTopNeighbor() const override;

    // For inspection: the records in the heightmap's patch-index order, the root last.
    const std::vector<TerrainPatch>& GetPatches() const { return m_Patches; }
    int GetLevels() const { return m_Levels; }
    // The patch (x, y, level) here or, off the edges, in the linked neighbours; null when none.
    TerrainPatch* FindPatch(int x, int y, int level, TerrainRenderer** owner = nullptr);

private:
    // The heightmap when it can be drawn from: the data resolves, has samples and still has
    // the layout the patches were built for. Otherwise null, reported once.
    Heightmap* UsableHeightmap();
    int PatchIndex(int x, int y, int level) const;
    TerrainPatch& Root() { return m_Patches.back(); }
    TerrainPatch* Child(const TerrainPatch& patch, int i);
    TerrainPatch* Parent(const TerrainPatch& patch);
    void SetupPatches(Heightmap& heightmap);
    float DistanceSquared(const TerrainPatch& patch) const;
    void Select(TerrainPatch& patch);
    void MarkDrawn(TerrainPatch& patch);
    void ClearDescendants(TerrainPatch& patch);
    void Balance(TerrainPatch& patch);
    static void ForceSplit(TerrainRenderer& renderer, TerrainPatch& patch);
    void RenderPatch(Heightmap& heightmap, TerrainPatch& patch);
    void ReleaseSubtreeMeshes(TerrainPatch& patch);
    void DestroyMesh(TerrainPatch& patch);
    void CreatePatchMesh(Heightmap& heightmap, TerrainPatch& patch, int mask);
    int EdgeMask(const TerrainPatch& patch);
    void Submit(TerrainPatch& patch);
    void ResetStates(bool destroyMeshes);

    TerrainRenderer* m_Neighbors[4] = {};  // top, right, bottom, left
    Vector3f m_Scale;
    std::vector<TerrainPatch> m_Patches;
    int m_Levels = 0;
    SplatMaterials* m_SplatMaterials = nullptr;
    Vector3f m_Position;
    bool m_CastShadows = false;
    Vector3f m_CameraPosition;
    int m_MaxLevel = 0;
    float m_DistanceFactor = 0;
    float m_BasemapDistanceSq = 0;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Material* m_BasemapMaterial = nullptr;
    int m_PassCount = 0;
    Material** m_PassMaterials = nullptr;
    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex = -1;
    // Step 1 found nothing to draw from: steps 2 and 3 draw nothing this frame.
    bool m_SelectionFailed = true;
    bool m_ReportedUnusable = false;
    bool m_ReportedNoCamera = false;
};
