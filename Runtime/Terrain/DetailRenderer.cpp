/*
 * Draws a terrain's grass and detail meshes around a camera, building patch meshes on demand and
 * caching them per render mode. Render picks the range of patches near the camera, fetches or
 * builds their meshes through the detail database, tests them against distance and frustum, and
 * queues renderers with the waving and camera values. The cache keys depend on the patch count, so
 * a changed count empties the caches before a key is used. Each call stamps the entries it uses
 * and ends by evicting those without its stamp.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHideAndDontSave = 13;

// Indexed by render mode, so the order must follow DetailRenderMode.
const char* const kShaderNames[DetailRenderer::kRenderModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

int32_t PropertyID(const char* name) { return Lumeloom::ShaderPropertyName::Create(name); }

// A patch row or column of the range, also from a camera that is far off or not a number away.
int ClampPatch(double value, int patchCount) {
    // Written as a negation so that a value that is not a number, which fails every comparison,
    // ends at 0. Both range checks come before the cast, which is undefined for values outside
    // int. The patch count must be at least 1.
    if (!(value > 0)) return 0;
    if (value >= patchCount - 1) return patchCount - 1;
    return static_cast<int>(value);
}

void DestroyEntryMesh(DetailPatchMeshEntry& entry) {
    if (entry.mesh) DeleteObjectNow(entry.mesh);
    entry.mesh = nullptr;
}

}  // namespace

// The caches allocate their nodes from the pool, so the pool must be constructed before them and
// outlive them. Members are constructed in the order of their declaration, not of this list.
DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData),
      m_LightmapIndex(static_cast<uint8_t>(lightmapIndex)),
      m_CacheNodePool("mempoolalloc", kCacheNodeBlockSize, 32 * 1024, kMemPoolAlloc),
      m_Caches{Cache(Cache::allocator_type(&m_CacheNodePool)), Cache(Cache::allocator_type(&m_CacheNodePool)),
               Cache(Cache::allocator_type(&m_CacheNodePool))},
      m_Position(position) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    for (int mode = 0; mode < kRenderModeCount; ++mode) {
        Shader* shader = mapper ? mapper->LookupShader(kShaderNames[mode]) : nullptr;
        if (!shader) ErrorString(FormatString("The detail shader \"%s\" is missing", kShaderNames[mode]));
        // One stored unparsed is parsed now, or kept for its parse once the device exists.
        if (shader) shader->EnsureParsed();
        // Recorded separately because a material is created even when the lookup found no shader;
        // Render needs both this flag and a supported shader to draw billboards.
        if (mode == 0) m_BillboardShaderFound = shader != nullptr;
        m_Materials[mode] = Material::CreateForShader(shader, kHideAndDontSave);
        m_Materials[mode]->SetFloat(PropertyID("_Cutoff"), 0.375f);
    }
}

DetailRenderer::~DetailRenderer() {
    ReloadAllDetails();
    for (Material* material : m_Materials) DeleteObjectNow(material);
}

// The key is x + y * count, so with 16 patches a side (3, 2) becomes 35; the cached count must be
// current before the call. A null mesh is remembered as empty, which saves counting the patch
// again on the next call. Density and terrain size matter only while building: an existing entry
// keeps the values it was built with until it is evicted.
DetailPatchMeshEntry& DetailRenderer::GetOrCreatePatchMesh(int x, int y, int renderMode, float density) {
    DetailPatchMeshEntry& entry = m_Caches[renderMode][x + y * m_CachedPatchCount];
    if (!entry.initialized) {
        TerrainData* data = m_TerrainData.Resolve();
        entry.mesh = data ? data->GetDetailDatabase().BuildMesh(x, y, m_TerrainSize, renderMode, density) : nullptr;
        entry.initialized = true;
        entry.x = x;
        entry.y = y;
        entry.empty = entry.mesh == nullptr;
    }
    entry.lastUsedFrame = m_FrameCounter;
    return entry;
}

template <class Drop>
void DetailRenderer::Evict(Drop drop) {
    for (Cache& cache : m_Caches) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (drop(it->second)) {
                // The entry holds the mesh by raw pointer and the cache owns it, so it is deleted
                // before the node goes.
                DestroyEntryMesh(it->second);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void DetailRenderer::ReloadAllDetails() {
    Evict([](const DetailPatchMeshEntry&) { return true; });
}

// Missing terrain data counts as zero patches, so losing the data empties the caches too.
bool DetailRenderer::PatchCountChanged() {
    TerrainData* data = m_TerrainData.Resolve();
    const int count = data ? data->GetDetailDatabase().GetPatchCount() : 0;
    if (count == m_CachedPatchCount) return false;
    // Keys made with another count name other patches, and their x and y may lie outside the grid.
    ReloadAllDetails();
    m_CachedPatchCount = count;
    return true;
}

// A changed count has already dropped every mesh, which leaves nothing to test. The dirty flags
// are only read here, so they must still be set when this is called.
void DetailRenderer::ReloadDirtyDetails() {
    if (PatchCountChanged()) return;
    TerrainData* data = m_TerrainData.Resolve();
    if (!data) return;
    const DetailDatabase& details = data->GetDetailDatabase();
    Evict([&](const DetailPatchMeshEntry& entry) { return details.IsPatchDirty(entry.x, entry.y); });
}

void DetailRenderer::Render(Camera* camera, float viewDistance, int layer, float detailDensity) {
    // Limits the density to 0 to 1; a negative value or one that is not a number becomes 0, at
    // which no cell yields an instance.
    const float density = detailDensity > 0 ? std::min(detailDensity, 1.0f) : 0.0f;
    TerrainData* data = m_TerrainData.Resolve();
    if (data && IsPlayerRunning()) {
        // The wave advances before the early returns, so it also moves in calls that draw nothing.
        // A step of 0.02 seconds at strength 0.5 adds 0.0005.
        m_WaveTime += GetDeltaTime() * data->GetDetailDatabase().GetWavingGrassStrength() * 0.05f;
    }
    // Counts calls of Render, and must rise before any entry is stamped.
    ++m_FrameCounter;
    PatchCountChanged();
    if (!data || !camera) {
        if (!camera && !m_ReportedNoCamera) {
            m_ReportedNoCamera = true;
            ErrorString("The detail renderer was given no camera; the details are not drawn.");
        }
        ReloadAllDetails();
        return;
    }
    DetailDatabase& details = data->GetDetailDatabase();
    const Heightmap& heightmap = data->GetHeightmap();
    const Vector3f& scale = heightmap.GetScale();
    // The samples lie on the edges of the cells, so the extent is one step less than their number:
    // 513 samples at scale 2 span 1024.
    m_TerrainSize = Vector3f((heightmap.GetWidth() - 1) * scale.x, scale.y, (heightmap.GetHeight() - 1) * scale.z);
    const int N = details.GetPatchCount();
    if (N == 0) return;

    // Must come before the atlas is read and before meshes are built, since both depend on the
    // refreshed prototypes.
    details.UpdateDetailPrototypesIfDirty();
    const int32_t mainTex = PropertyID("_MainTex");
    for (Material* material : m_Materials) {
        if (material->HasProperty(mainTex)) material->SetTexture(mainTex, details.GetAtlasTexture());
    }

    const Vector3f rel = camera->GetPosition() - m_Position;
    // The centre is the patch border nearest the camera, and the reach has one patch to spare.
    // With 16 patches over 1000 units, a camera at 300 and a view distance of 80, the centre is 5,
    // the reach 3 and the range 2 to 8.
    const double centreX = std::floor(rel.x * N / m_TerrainSize.x + 0.5);
    const double centreZ = std::floor(rel.z * N / m_TerrainSize.z + 0.5);
    const double reachX = std::trunc(std::ceil(N * viewDistance / m_TerrainSize.x) + 1);
    const double reachZ = std::trunc(std::ceil(N * viewDistance / m_TerrainSize.z) + 1);
    const int firstX = ClampPatch(centreX - reachX, N), lastX = ClampPatch(centreX + reachX, N);
    const int firstZ = ClampPatch(centreZ - reachZ, N), lastZ = ClampPatch(centreZ + reachZ, N);

    const float maxDistanceSqr = viewDistance * viewDistance;
    Plane planes[6];
    ExtractFrustumPlanesFromMatrix(camera->GetWorldToClipMatrix(), planes);
    Shader* billboardShader = m_Materials[kDetailBillboard]->GetShader();
    const bool billboards = m_BillboardShaderFound && billboardShader && billboardShader->IsSupported();

    for (int z = firstZ; z <= lastZ; ++z) {
        for (int x = firstX; x <= lastX; ++x) {
            if (details.IsPatchEmpty(x, z)) continue;
            // Without a usable billboard shader the loop starts at mode 1, so no billboard meshes
            // are built.
            for (int mode = billboards ? 0 : 1; mode < kRenderModeCount; ++mode) {
                DetailPatchMeshEntry& entry = GetOrCreatePatchMesh(x, z, mode, density);
                if (entry.empty) {
                    entry.visible = false;
                    continue;
                }
                const AABB& local = entry.mesh->GetBounds();
                // The distance is measured in terrain space, where both rel and the mesh bounds
                // lie. The frustum planes are in world space, so the bounds are moved by the
                // terrain's position first.
                entry.visible = CalculateSqrDistancePointAABB(rel, local) <= maxDistanceSqr &&
                                AABB(local.m_Center + m_Position, local.m_Extent).IntersectsFrustum(planes);
            }
        }
    }

    Vector3f up(0, 1, 0), back(0, 0, -1);
    GameObject* cameraObject = camera->GetGameObjectPtr();
    if (auto* transform = cameraObject ? static_cast<Transform*>(
                                             cameraObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
                                       : nullptr) {
        Vector3f localUp = transform->InverseTransformDirection(Vector3f(0, 1, 0));
        // Dropping the part along the view direction leaves the world's up as it appears on the
        // screen, so grass stays upright when the camera rolls. Looking straight down leaves
        // almost nothing, hence the safe normalization.
        localUp.z = 0;
        up = NormalizeSafe(transform->TransformDirection(localUp));
        back = transform->TransformDirection(Vector3f(0, 0, -1));
    }
    // The order of the factors matters: back (0, 0, -1) and up (0, 1, 0) give (1, 0, 0).
    const Vector3f right = NormalizeSafe(Cross(back, up));

    Matrix4x4f objectMatrix;
    objectMatrix.SetTranslate(m_Position);
    const ColorRGBAFloat tint = details.GetWavingGrassTint();
    for (int mode = 0; mode < kRenderModeCount; ++mode) {
        // Lit meshes do not wave; for the other modes an amount of 0.5 gives 3.
        const float waving = mode == kDetailMeshLit ? 0.0f : details.GetWavingGrassAmount() * 6.0f;
        m_PropertyBlock.Clear();
        m_PropertyBlock.AddPropertyFloat(PropertyID("_maxDistanceSqr"), maxDistanceSqr);
        // The fourth component is the inverse of the squared distance: 1/6400 for a view distance
        // of 80.
        m_PropertyBlock.AddPropertyVector(PropertyID("_CameraPosition"),
                                          Vector4f(rel.x, rel.y, rel.z, 1.0f / maxDistanceSqr));
        m_PropertyBlock.AddPropertyVector(
            PropertyID("_WaveAndDistance"),
            Vector4f(m_WaveTime, details.GetWavingGrassSpeed() * 0.4f, waving, maxDistanceSqr));
        m_PropertyBlock.AddPropertyVector(PropertyID("_WavingTint"), Vector4f(tint.r, tint.g, tint.b, tint.a));
        m_PropertyBlock.AddPropertyVector(PropertyID("_CameraRight"), Vector4f(right.x, right.y, right.z, 0));
        m_PropertyBlock.AddPropertyVector(PropertyID("_CameraUp"), Vector4f(up.x, up.y, up.z, 0));
        for (auto& [key, entry] : m_Caches[mode]) {
            if (!entry.visible) continue;
            auto* renderer = new IntermediateRenderer(objectMatrix, entry.mesh, PPtr<Material>(m_Materials[mode]),
                                                      layer, false, true, 0);
            renderer->SetPropertyBlock(m_PropertyBlock);
            renderer->SetLightmapIndex(m_LightmapIndex);
            IntermediateRenderer::AddToScene(renderer, camera);
        }
    }

    // Patches in range are stamped even when outside the frustum, so turning the camera does not
    // rebuild them.
    Evict([this](const DetailPatchMeshEntry& entry) { return entry.lastUsedFrame < m_FrameCounter; });
}
