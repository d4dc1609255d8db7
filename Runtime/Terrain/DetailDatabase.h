#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/TreeDatabase.h"

#include <cstdint>
#include <vector>

class Mesh;
class TerrainData;

enum DetailRenderMode { kDetailBillboard = 0, kDetailMeshLit = 1, kDetailMeshGrass = 2 };

// One kind of grass or detail mesh, with the geometry its refresh derives.
struct DetailPrototype {
    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1, maxWidth = 2, minHeight = 1, maxHeight = 2;
    float noiseSpread = 0.1f;
    float bendFactor = 0.1f;
    ColorRGBAFloat healthyColor = ColorRGBAFloat(67 / 255.0f, 249 / 255.0f, 42 / 255.0f, 1);
    ColorRGBAFloat dryColor = ColorRGBAFloat(205 / 255.0f, 188 / 255.0f, 26 / 255.0f, 1);
    float lightmapFactor = 1;
    int renderMode = kDetailMeshGrass;
    int usePrototypeMesh = 0;

    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBAByte> colors;
    std::vector<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor");
        transfer.Transfer(dryColor, "dryColor");
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    }
};

// One square of the detail grid: for each prototype it holds, a slot of densities.
struct DetailPatch {
    AABB bounds;
    bool dirty = false;
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects;

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(layerIndices, "layerIndices");
        transfer.Transfer(numberOfObjects, "numberOfObjects");
    }
};

// The terrain's grass and detail objects as density grids per patch, their prototypes, the
// waving-grass settings and the atlas that all prototype textures are packed into.
class DetailDatabase {
public:
    DetailDatabase(TerrainData* terrainData, TreeDatabase* treeDatabase);
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    // The tree lists travel inside this record; the terrain data calls it.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetDetailResolution(int resolution, int resolutionPerPatch);
    int GetSupportedLayers(int xBase, int yBase, int width, int height, int* out) const;
    void GetLayer(int xBase, int yBase, int width, int height, int layer, int* out) const;
    void SetLayer(int xBase, int yBase, int width, int height, int layer, const int* values);
    void ResetDirtyDetails();
    bool IsPatchEmpty(int x, int y) const;
    bool IsPatchDirty(int x, int y) const;

    void SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes);
    const std::vector<DetailPrototype>& GetDetailPrototypes() const { return m_DetailPrototypes; }
    void RefreshPrototypes();
    void UpdateDetailPrototypesIfDirty();
    void SetDetailPrototypesDirty() { m_IsPrototypesDirty = true; }
    bool ArePrototypesDirty() const { return m_IsPrototypesDirty; }
    void BuildPreloadedAtlas();
    void RemoveDetailPrototype(int index);

    // Patch meshes, one per render mode. Counting gives the totals that generation stays within.
    void ComputeVertexAndIndexCount(const DetailPatch& patch, int renderMode, float density, int& vertexCount,
                                   int& indexCount) const;
    // A new mesh the caller owns, or null when the patch has no instance in this mode.
    Mesh* BuildMesh(int patchX, int patchY, const Vector3f& terrainSize, int renderMode, float density);
    void GenerateMesh(Mesh& mesh, int patchX, int patchY, const Vector3f& terrainSize, int renderMode, float density,
                      int vertexCount, int indexCount);

    int GetPatchCount() const { return m_PatchCount; }
    int GetResolutionPerPatch() const { return m_PatchSamples; }
    int GetResolution() const { return m_PatchCount * m_PatchSamples; }
    const DetailPatch& GetPatch(int x, int y) const { return m_Patches[static_cast<size_t>(x + y * m_PatchCount)]; }
    Texture2D* GetAtlasTexture() const { return LiveAtlas(); }
    const std::vector<Rectf>& GetAtlasRects() const { return m_AtlasRects; }
    std::vector<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    Random& GetRandom() { return m_Random; }

    ColorRGBAFloat GetWavingGrassTint() const { return m_WavingGrassTint; }
    void SetWavingGrassTint(const ColorRGBAFloat& tint) { m_WavingGrassTint = tint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    void SetWavingGrassStrength(float value) { m_WavingGrassStrength = value; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    void SetWavingGrassAmount(float value) { m_WavingGrassAmount = value; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    void SetWavingGrassSpeed(float value) { m_WavingGrassSpeed = value; }

private:
    // Calls visit(patch, px, py, x0, x1, y0, y1) for each patch the rectangle overlaps;
    // false, reported, without a detail resolution.
    template <class Visit>
    bool ForEachOverlappingPatch(int xBase, int yBase, int width, int height, Visit visit) const;
    Texture2D* SetupPrototype(DetailPrototype& prototype);
    // The prototype that slot `slot` of the patch draws in this mode, or null.
    const DetailPrototype* SlotPrototype(const DetailPatch& patch, size_t slot, int renderMode) const;
    // The instances slot `slot` holds before the vertex limit.
    int SlotInstanceCount(const DetailPatch& patch, size_t slot, float density) const;
    void RemapAtlasUVs();
    // A grid whose counts do not fit is dropped after reading.
    void CheckConsistencyAfterRead();

    bool m_IsPrototypesDirty = true;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    // The atlas is an object of its own that the player's shutdown may delete before the
    // terrain: null once it is gone.
    Texture2D* LiveAtlas() const;

    TerrainData* m_TerrainData;
    TreeDatabase* m_TreeDatabase;
    int m_PatchCount = 0;
    int m_PatchSamples = 8;
    std::vector<Vector3f> m_RandomRotations;
    Texture2D* m_AtlasTexture = nullptr;
    // Zero while the atlas has no instance ID, and so cannot be deleted by anyone else.
    InstanceID m_AtlasID = 0;
    ColorRGBAFloat m_WavingGrassTint = ColorRGBAFloat(0.7f, 0.6f, 0.5f, 0.0f);
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    Random m_Random;
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    std::vector<Rectf> m_AtlasRects;
};

// Billboard grass grows up from its base points and turns to the camera: the bounds of the
// points grow by the largest half-width and height.
void ExpandGrassBounds(Mesh& mesh, float halfWidth, float height);

template <class TransferFunction>
void DetailDatabase::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Patches, "m_Patches");
    transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.Transfer(m_RandomRotations, "m_RandomRotations");
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    transfer.Transfer(m_TreeDatabase->GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
    if (transfer.IsReading()) CheckConsistencyAfterRead();
}
