#pragma once

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <cstddef>
#include <cstdint>
#include <map>

class Camera;
class Material;
class Mesh;
class TerrainData;

// One patch's mesh in one render mode, as the detail renderer keeps it between frames.
struct DetailPatchMeshEntry {
    Mesh* mesh = nullptr;
    bool visible = false;
    bool empty = false;
    bool initialized = false;
    int lastUsedFrame = 0;
    int x = 0, y = 0;
};

// Map nodes from the renderer's pool; anything larger than a block is left to the heap.
template <class T>
class DetailCacheNodeAllocator {
public:
    using value_type = T;
    explicit DetailCacheNodeAllocator(MemoryPool* pool) : m_Pool(pool) {}
    template <class U>
    DetailCacheNodeAllocator(const DetailCacheNodeAllocator<U>& other) : m_Pool(other.GetPool()) {}

    T* allocate(size_t count) {
        if (!FromPool(count)) return static_cast<T*>(::operator new(count * sizeof(T)));
        void* block = m_Pool->Allocate(sizeof(T));
        if (block == nullptr) AbortOnOutOfMemory();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) {
        if (FromPool(count)) m_Pool->Deallocate(block);
        else ::operator delete(block);
    }
    MemoryPool* GetPool() const { return m_Pool; }
    template <class U>
    bool operator==(const DetailCacheNodeAllocator<U>& other) const { return m_Pool == other.GetPool(); }
    template <class U>
    bool operator!=(const DetailCacheNodeAllocator<U>& other) const { return m_Pool != other.GetPool(); }

private:
    bool FromPool(size_t count) const { return count == 1 && sizeof(T) <= m_Pool->GetBlockSize(); }
    MemoryPool* m_Pool;
};

// Draws one terrain's grass and detail meshes for one camera at a time. It keeps the patch
// meshes near the camera between frames, builds missing ones on demand, culls them by
// distance and frustum, and drops those a render did not reach.
class DetailRenderer {
public:
    using Cache = std::map<int, DetailPatchMeshEntry, std::less<int>,
                           DetailCacheNodeAllocator<std::pair<const int, DetailPatchMeshEntry>>>;
    static constexpr int kRenderModeCount = 3;
    static constexpr size_t kCacheNodeBlockSize = 64;

    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    void Render(Camera* camera, float viewDistance, int layer, float detailDensity);
    void ReloadDirtyDetails();
    void ReloadAllDetails();
    DetailPatchMeshEntry& GetOrCreatePatchMesh(int x, int y, int renderMode, float density);

    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = static_cast<uint8_t>(index); }

    // For inspection.
    const Cache& GetPatchMeshes(int renderMode) const { return m_Caches[renderMode]; }
    Material* GetMaterial(int renderMode) const { return m_Materials[renderMode]; }
    float GetWaveTime() const { return m_WaveTime; }
    const Vector3f& GetTerrainSize() const { return m_TerrainSize; }
    const MemoryPool& GetCacheNodePool() const { return m_CacheNodePool; }

private:
    template <class Drop>
    void Evict(Drop drop);
    bool PatchCountChanged();

    Material* m_Materials[kRenderModeCount] = {};
    bool m_BillboardShaderFound = false;
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize;
    uint8_t m_LightmapIndex;
    // Declared before the caches, whose nodes it holds.
    MemoryPool m_CacheNodePool;
    Cache m_Caches[kRenderModeCount];
    // The patch count the caches' keys were made with.
    int m_CachedPatchCount = 0;
    Vector3f m_Position;
    int m_FrameCounter = 0;
    float m_WaveTime = 0;
    MaterialPropertyBlock m_PropertyBlock;
    bool m_ReportedNoCamera = false;
};
