#pragma once

#include "External/physicskit/NxMeshes.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"

#include <cstdint>
#include <vector>

class Mesh;
class TerrainColliderLink;
class TerrainData;
class TerrainNeighbors;

// The height field of one terrain: W x H 16-bit samples (32766 is full height) with a
// quadtree of 17 x 17 patches whose errors and height ranges drive level-of-detail choice,
// and the physics height field that terrain colliders share.
class Heightmap {
public:
    static constexpr float kMaxHeight = 32766.0f;
    // The largest grid is 16 x 2^8 + 1 = 4097 samples a side.
    static constexpr int kMaxLevels = 8;

    explicit Heightmap(TerrainData* owner);
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;
    virtual void AwakeFromLoad(int mode) { (void)mode; }

    static const char* GetTypeString() { return "Heightmap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetHeight(int x, int y) const;
    float GetInterpolatedHeight(float u, float v) const;
    void GetHeights(int x, int y, int width, int height, float* out) const;
    // False, with an error, for a rectangle not inside the grid.
    bool SetHeights(int x, int y, int width, int height, const float* values, bool delayLod);
    // Answers false, reported, for a rectangle not inside the grid.
    bool IsInsideGrid(int x, int y, int width, int height) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    float GetSteepness(float u, float v) const;
    Vector3f GetSize() const;
    void SetSize(const Vector3f& size);
    static int GetAdjustedSize(int resolution);
    void SetResolution(int resolution);

    float GetPrecomputedError(int x, int y, int level) const;
    AABB GetPatchBounds(int x, int y, int level) const;
    int GetTotalPatchCount() const;
    int GetPatchIndex(int x, int y, int level) const;
    void ComputeDelayedLod(std::vector<int>& stalePatches);

    NxHeightField* GetHeightField();
    void RecreateHeightField();
    void UpdateColliders();
    void AddCollider(TerrainColliderLink& collider);
    List& GetColliders() { return m_Colliders; }

    void UpdatePatchMesh(Mesh& mesh, int x, int y, int level, const TerrainNeighbors* neighbors) const;
    void UpdatePatchIndices(Mesh& mesh, int x, int y, int level, int edgeMask) const;
    Vector3f CalculateNormalSobel(int x, int y) const;
    Vector3f CalculateNormalWithNeighbors(int x, int y, const TerrainNeighbors* neighbors) const;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    bool HasSamples() const { return !m_Heights.empty(); }
    int16_t GetRawHeight(int x, int y) const { return m_Heights[static_cast<size_t>(x) * m_Height + y]; }
    const std::vector<float>& GetPrecomputedErrors() const { return m_PrecomputedError; }
    const std::vector<float>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }
    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material) { m_DefaultPhysicMaterial = material; }
    // The physics-scene index of the default material, 0 when it does not resolve.
    int GetMaterialIndex() const;

private:
    NxHeightFieldSample MakeSample(int16_t height, int materialIndex) const;
    void BuildHeightFieldDesc(NxHeightFieldDesc& desc, std::vector<NxHeightFieldSample>& samples) const;
    void CreateHeightField();
    void RecomputeLodData(int x, int y, int width, int height, bool delay);
    void FillPatchHeights(int x, int y, int level, float* grid) const;
    float ComputeMaximumHeightError(int x, int y, int level) const;
    void UpdatePatchMinMax(int x, int y, int level);
    void NotifyOwner(int flags);
    // Heights, errors and ranges whose sizes do not fit the grid's figures are mended.
    void CheckConsistencyAfterRead();
    void RecomputeAllPatches();

    TerrainData* m_Owner;
    std::vector<int16_t> m_Heights;
    std::vector<float> m_PrecomputedError;
    std::vector<float> m_MinMaxPatchHeights;
    List m_Colliders;
    int m_Width = 0;
    int m_Height = 0;
    int m_Levels = 0;
    Vector3f m_Scale;
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    NxHeightField* m_HeightField = nullptr;
};

template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale");
    if (transfer.IsReading()) CheckConsistencyAfterRead();
}
