// A stored terrain asset. The first byte picks the byte order (bit 0) and the reader (bit 1:
// the tolerant reader over the current layout). The read asset is woken on the loading and
// the main thread, then its heights, patches, details and trees are queried, and every detail
// patch is counted and built in each render mode, its prototypes drawn from one texture.
// The trees as read are sorted into the cell partition, which is walked for one camera.

#include "Runtime/Allocator/ThreadCache.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeCellPartition.h"

#include "StoredObjectFuzzing.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

const int kFuzzBaseMapResolution = 16;
Texture2D* g_DetailTexture = nullptr;
RecordingGfxDevice g_Device;

void StartOnce() {
    if (!StoredObjectFuzzing::StartObjectModelOnce()) {
        return;
    }
    SetGfxDevice(&g_Device);
    g_DetailTexture = CreateObjectAtRuntime<Texture2D>();
    g_DetailTexture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
}

// The stored prototypes name textures of other files: one texture stands in for them all, so
// that texture prototypes get their quads and the stored densities reach the mesh builder.
void BuildDetailMeshes(TerrainData& terrain) {
    DetailDatabase& details = terrain.GetDetailDatabase();
    std::vector<DetailPrototype> prototypes = details.GetDetailPrototypes();
    for (DetailPrototype& prototype : prototypes) prototype.prototypeTexture = g_DetailTexture;
    details.SetDetailPrototypes(prototypes);
    const Vector3f size = terrain.GetHeightmap().GetSize();
    for (int y = 0; y < details.GetPatchCount(); ++y) {
        for (int x = 0; x < details.GetPatchCount(); ++x) {
            if (details.IsPatchEmpty(x, y)) continue;
            for (int mode = 0; mode < 3; ++mode) {
                int vertices = 0, indices = 0;
                details.ComputeVertexAndIndexCount(details.GetPatch(x, y), mode, 1, vertices, indices);
                if (Mesh* mesh = details.BuildMesh(x, y, size, mode, 0.5f)) DeleteObjectNow(mesh);
            }
        }
    }
}

// One camera above the middle of the terrain, everything in view; far leaves get their
// billboard meshes, and a stored tree is injected once more.
void WalkTreePartition(TerrainData& terrain) {
    TreeDatabase& trees = terrain.GetTreeDatabase();
    Heightmap& heightmap = terrain.GetHeightmap();
    TreeSpace space;
    space.renderData = &trees.GetRenderData();
    space.size = heightmap.GetSize();
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(trees.GetInstances(), space, kTreeCellLeafLimit);
    if (!trees.GetInstances().empty()) InjectIntoTreeCell(*root, trees.GetInstances()[0], space, kTreeCellLeafLimit);
    const Plane planes[6] = {Plane(1, 0, 0, 1e9f), Plane(-1, 0, 0, 1e9f), Plane(0, 1, 0, 1e9f),
                             Plane(0, -1, 0, 1e9f), Plane(0, 0, 1, 1e9f), Plane(0, 0, -1, 1e9f)};
    const std::vector<Rectf> strips(trees.GetRenderData().size(), Rectf(0, 0, 1, 1));
    TreeWalk walk;
    walk.sqrTreeDistance = 500.0f * 500.0f;
    walk.sqrBillboardStart = 50.0f * 50.0f;
    walk.sqrCrossFadeEnd = 70.0f * 70.0f;
    walk.rectangles = &strips;
    const Vector3f camera(space.size.x * 0.5f, space.size.y, space.size.z * 0.5f);
    CollectTrees(*root, planes, walk, space, camera);
    std::vector<Plane> casters(planes, planes + 6);
    CollectShadowCasterTrees(*root, casters, planes, walk, space, camera);
}

void Query(TerrainData& terrain) {
    Heightmap& heightmap = terrain.GetHeightmap();
    heightmap.GetInterpolatedHeight(0.3f, 0.7f);
    heightmap.GetInterpolatedNormal(0.9f, 0.1f);
    heightmap.GetSteepness(0.5f, 0.5f);
    if (heightmap.GetTotalPatchCount() > 0) heightmap.GetPatchBounds(0, 0, heightmap.GetLevels());
    std::vector<int> stale;
    heightmap.ComputeDelayedLod(stale);
    float heights[4];
    heightmap.GetHeights(0, 0, 2, 2, heights);
    DetailDatabase& details = terrain.GetDetailDatabase();
    const int resolution = details.GetResolution();
    std::vector<int> layers(static_cast<size_t>(details.GetSupportedLayers(0, 0, resolution, resolution, nullptr)));
    details.GetSupportedLayers(0, 0, resolution, resolution, layers.data());
    std::vector<int> densities(16, 0);
    for (int layer : layers) details.GetLayer(0, 0, 4, 4, layer, densities.data());
    terrain.GetTreeDatabase().ValidateTrees();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    StartOnce();
    TerrainData* terrain = static_cast<TerrainData*>(
        Object::CreateByClassID(TerrainData::GetClassIDStatic(), 2, kMemBaseObject, kCreateObjectDefault));
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    const int options = (data[0] & 1) != 0 ? kSwapEndianness : 0;
    if ((data[0] & 2) != 0) {
        StoredObjectFuzzing::ReadTolerantly(*terrain, bytes, options);
    } else if (options != 0) {
        StoredObjectFuzzing::Read<StreamReadSwapTransfer>(*terrain, bytes, options);
    } else {
        StoredObjectFuzzing::Read<StreamReadTransfer>(*terrain, bytes, 0);
    }
    // The base map is drawn from the splats, not read: a small one takes the same paths as the
    // stored 512 a side without mixing and mipmapping a megabyte per input.
    SplatDatabase& splats = terrain->GetSplatDatabase();
    if (splats.GetBaseMapResolution() > kFuzzBaseMapResolution) splats.SetBaseMapResolution(kFuzzBaseMapResolution);
    terrain->WakeAfterLoadThreaded();
    terrain->WakeAfterLoad(2);
    WalkTreePartition(*terrain);
    Query(*terrain);
    BuildDetailMeshes(*terrain);
    DeleteObjectNow(terrain);
    // The device keeps a record of every call: one input's is no concern of the next.
    g_Device.calls.clear();
    // The allocator's thread cache keeps what the input freed, refilling and trimming its
    // bins by bursts, so that a balanced input could end holding more blocks than it began
    // with and the fuzzer scanned the whole heap for leaks after it.
    ThreadCache::DrainCurrent();
    return 0;
}
