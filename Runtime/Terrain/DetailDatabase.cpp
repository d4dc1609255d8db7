/*
 * Holds a terrain's detail densities in a square grid of patches, along with the prototypes they
 * refer to and one atlas texture shared by those prototypes. A patch stores a block of bytes for
 * each layer it holds, and rectangle reads and writes go through one visitor that splits the
 * rectangle into patches. Changing the prototypes rebuilds their geometry from quads or meshes,
 * packs their textures and moves their UVs into the atlas. An atlas packed ahead of time has
 * instance ID 0 until a refresh adopts or replaces it.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Terrain/PrototypeMeshLookup.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

namespace {

constexpr int kHideAndDontSave = 13;
constexpr int kMaxAtlasSize = 2048;

// A prototype without usable source data stays in the list with these arrays empty, so that layer
// indices and atlas rectangles keep matching by position.
void ClearGeometry(DetailPrototype& prototype) {
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// Reads count elements without a check, so callers first test that the mesh has the channel.
template <class T>
void CopyChannel(StrideIterator<T> source, unsigned count, std::vector<T>& out) {
    out.resize(count);
    for (unsigned i = 0; i < count; ++i, ++source) out[i] = *source;
}

}  // namespace

DetailDatabase::DetailDatabase(TerrainData* terrainData, TreeDatabase* treeDatabase)
    : m_TerrainData(terrainData), m_TreeDatabase(treeDatabase), m_Random(0) {}

DetailDatabase::~DetailDatabase() {
    if (Texture2D* atlas = LiveAtlas()) DeleteObjectNow(atlas);
}

// An atlas with ID 0 is not registered and cannot be looked up, so its pointer is returned as it
// is. One with an ID counts only while the lookup still finds the same object; if it was deleted
// elsewhere the result is null instead of a dangling pointer.
Texture2D* DetailDatabase::LiveAtlas() const {
    if (m_AtlasTexture == nullptr || m_AtlasID == 0) return m_AtlasTexture;
    return Object::LookupObjectById(m_AtlasID) == m_AtlasTexture ? m_AtlasTexture : nullptr;
}

// Drops the densities painted so far and starts with empty patches. A remainder is cut off: 100
// samples at 16 per patch give 6 patches a side, covering 96. A negative resolution gives no
// patches.
void DetailDatabase::SetDetailResolution(int resolution, int resolutionPerPatch) {
    // A per-patch value of 0 or less gives no count to divide by; the smallest patch serves.
    const int divisor = resolutionPerPatch > 0 ? resolutionPerPatch : 8;
    m_PatchCount = std::clamp(resolution / divisor, 0, 10000);
    m_PatchSamples = std::clamp(resolutionPerPatch, 8, 1000);
    m_Patches.clear();
    m_Patches.resize(static_cast<size_t>(m_PatchCount) * m_PatchCount);
}

// Calls visit with a patch's coordinates and the half-open ranges of its own samples that the
// rectangle covers; parts outside the grid are clipped away. With 16 samples per patch, xBase 10
// and width 10 give samples 10 to 16 of patch 0 and 0 to 4 of patch 1. Returns false, without a
// visit, when the grid has no patches.
template <class Visit>
bool DetailDatabase::ForEachOverlappingPatch(int xBase, int yBase, int width, int height, Visit visit) const {
    const int S = m_PatchSamples, N = m_PatchCount;
    if (N < 1) {
        ErrorString("Terrain has zero detail resolution");
        return false;
    }
    const int firstX = std::clamp(xBase / S, 0, N - 1), lastX = std::clamp((xBase + width) / S, 0, N - 1);
    const int firstY = std::clamp(yBase / S, 0, N - 1), lastY = std::clamp((yBase + height) / S, 0, N - 1);
    for (int py = firstY; py <= lastY; ++py) {
        for (int px = firstX; px <= lastX; ++px) {
            // A start at or past the patch's end leaves it out rather than clamping onto its
            // last sample, which lies before the caller's array.
            const int x0 = std::clamp(xBase - px * S, 0, S), x1 = std::clamp(xBase + width - px * S, 0, S);
            const int y0 = std::clamp(yBase - py * S, 0, S), y1 = std::clamp(yBase + height - py * S, 0, S);
            // The last patch index is taken from the exclusive end, so a rectangle from 0 to 16
            // also reaches patch 1, where its range is 0 to 0 and it is skipped here.
            if (x0 >= x1 || y0 >= y1) continue;
            visit(px, py, x0, x1, y0, y1);
        }
    }
    return true;
}

// Writes the layer indices in ascending order without duplicates and returns their count; with a
// null out it just counts, so a caller can size its array first. A layer counts when an overlapped
// patch stores it, even if its samples inside the rectangle are 0.
int DetailDatabase::GetSupportedLayers(int xBase, int yBase, int width, int height, int* out) const {
    std::vector<uint8_t> used(m_DetailPrototypes.size(), 0);
    const bool ok = ForEachOverlappingPatch(xBase, yBase, width, height, [&](int px, int py, int, int, int, int) {
        for (uint8_t layer : GetPatch(px, py).layerIndices) {
            // A slot of a prototype past the list (left by a shorter prototype list) is skipped.
            if (layer < used.size()) used[layer] = 1;
        }
    });
    if (!ok) return 0;
    int count = 0;
    for (size_t i = 0; i < used.size(); ++i) {
        if (!used[i]) continue;
        if (out) out[count] = static_cast<int>(i);
        ++count;
    }
    return count;
}

// Writes just the samples of patches that store the layer. The rest of out stays as it was, so the
// caller has to zero it beforehand.
void DetailDatabase::GetLayer(int xBase, int yBase, int width, int height, int layer, int* out) const {
    const int S = m_PatchSamples;
    ForEachOverlappingPatch(xBase, yBase, width, height, [&](int px, int py, int x0, int x1, int y0, int y1) {
        const DetailPatch& patch = GetPatch(px, py);
        auto slot = std::find(patch.layerIndices.begin(), patch.layerIndices.end(), layer);
        if (layer < 0 || slot == patch.layerIndices.end()) return;
        // Slots lie one after another in the order of layerIndices: with 16 samples a side, the
        // second slot starts at 256.
        const size_t base = static_cast<size_t>(slot - patch.layerIndices.begin()) * S * S;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                out[(py * S + y - yBase) * width + (px * S + x - xBase)] = patch.numberOfObjects[base + y * S + x];
            }
        }
    });
}

void DetailDatabase::SetLayer(int xBase, int yBase, int width, int height, int layer, const int* values) {
    if (layer < 0 || layer >= static_cast<int>(m_DetailPrototypes.size())) {
        ErrorString("Detail index out of bounds in DetailDatabase.SetLayers");
        return;
    }
    const int S = m_PatchSamples;
    const size_t slotSize = static_cast<size_t>(S) * S;
    const bool ok = ForEachOverlappingPatch(xBase, yBase, width, height, [&](int px, int py, int x0, int x1, int y0,
                                                                             int y1) {
        DetailPatch& patch = m_Patches[static_cast<size_t>(px + py * m_PatchCount)];
        auto found = std::find(patch.layerIndices.begin(), patch.layerIndices.end(), layer);
        size_t slot = static_cast<size_t>(found - patch.layerIndices.begin());
        // A new layer gets a zeroed slot at the end of both arrays, which keeps the density count
        // equal to the layer count times the slot size.
        if (found == patch.layerIndices.end()) {
            patch.layerIndices.push_back(static_cast<uint8_t>(layer));
            patch.numberOfObjects.resize(patch.numberOfObjects.size() + slotSize, 0);
        }
        // Taken after the resize above, which may move the storage.
        uint8_t* densities = patch.numberOfObjects.data() + slot * slotSize;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const int value = std::clamp(values[(py * S + y - yBase) * width + (px * S + x - xBase)], 0, 255);
                // Writing the same value again leaves the patch unmarked.
                if (densities[y * S + x] != value) {
                    densities[y * S + x] = static_cast<uint8_t>(value);
                    patch.dirty = true;
                }
            }
        }
        // Sums the whole slot and not just the written part, since samples outside the rectangle
        // may still hold objects.
        int sum = 0;
        for (size_t i = 0; i < slotSize; ++i) sum += densities[i];
        // An all-zero slot is taken out of both arrays at the same position, so later slots shift
        // down together and stay matched to their layers.
        if (sum == 0) {
            patch.numberOfObjects.erase(patch.numberOfObjects.begin() + static_cast<std::ptrdiff_t>(slot * slotSize),
                                        patch.numberOfObjects.begin() + static_cast<std::ptrdiff_t>((slot + 1) * slotSize));
            patch.layerIndices.erase(patch.layerIndices.begin() + static_cast<std::ptrdiff_t>(slot));
        }
    });
    if (!ok) return;
    // The dirty marks are cleared after the notification; cleared earlier, users could not tell
    // from IsPatchDirty which patches changed.
    if (m_TerrainData) m_TerrainData->NotifyUsers(16);
    ResetDirtyDetails();
}

void DetailDatabase::ResetDirtyDetails() {
    for (DetailPatch& patch : m_Patches) patch.dirty = false;
}

// Works by storage, not by values, and so relies on SetLayer removing slots that have become all
// zero.
bool DetailDatabase::IsPatchEmpty(int x, int y) const { return GetPatch(x, y).numberOfObjects.empty(); }

bool DetailDatabase::IsPatchDirty(int x, int y) const { return GetPatch(x, y).dirty; }

void DetailDatabase::SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes) {
    m_DetailPrototypes = prototypes;
    // Runs before the notification, so users find the new geometry and atlas in place.
    RefreshPrototypes();
    if (m_TerrainData) m_TerrainData->NotifyUsers(8);
}

void DetailDatabase::UpdateDetailPrototypesIfDirty() {
    if (m_IsPrototypesDirty) RefreshPrototypes();
}

void DetailDatabase::RemoveDetailPrototype(int) { ErrorString("only implemented in editor"); }

// Fills the prototype's geometry with UVs still relative to its own texture, and returns the
// texture to pack. Null means there is nothing to pack, but the geometry is cleared only if the
// source itself is unusable.
Texture2D* DetailDatabase::SetupPrototype(DetailPrototype& prototype) {
    if (!prototype.usePrototypeMesh) {
        Texture2D* texture = prototype.prototypeTexture.Resolve();
        if (texture == nullptr) {
            ClearGeometry(prototype);
            return nullptr;
        }
        // A unit quad standing on y = 0 and centred on x, split into triangles 0-1-2 and 2-3-0.
        prototype.vertices = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0)};
        prototype.uvs = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
        const ColorRGBAByte bottom(160, 160, 160, 0), top(255, 255, 255, 255);
        prototype.colors = {bottom, top, top, bottom};
        prototype.triangles = {0, 1, 2, 2, 3, 0};
        return texture;
    }
    GameObject* object = prototype.prototype.Resolve();
    Renderer* renderer =
        object ? static_cast<Renderer*>(object->FindComponentDerivedFrom(Renderer::GetClassIDStatic())) : nullptr;
    // Exactly one material is accepted; a missing object, renderer or material leaves mesh null
    // and ends in the cleared case below.
    Material* material = renderer && renderer->GetMaterialCount() == 1 ? renderer->GetMaterial(0).Resolve() : nullptr;
    Mesh* mesh = material ? FindPrototypeMesh(*object) : nullptr;
    dynamic_array<uint32_t> triangles;
    if (mesh) mesh->GetTriangles(triangles);
    if (mesh == nullptr || mesh->GetVertexCount() == 0 || !(mesh->GetAvailableChannels() & kVertexMaskUV0) ||
        triangles.empty()) {
        ClearGeometry(prototype);
        return nullptr;
    }
    const unsigned count = mesh->GetVertexCount();
    CopyChannel(mesh->GetVertexBegin(), count, prototype.vertices);
    CopyChannel(mesh->GetUVIterator(0), count, prototype.uvs);
    if (mesh->GetAvailableChannels() & kVertexMaskNormal) {
        CopyChannel(mesh->GetNormalIterator(), count, prototype.normals);
    } else {
        // Normals and colors are optional in the mesh, but the arrays must match the vertex count,
        // so up and white fill in.
        prototype.normals.assign(count, Vector3f(0, 1, 0));
    }
    if (mesh->GetAvailableChannels() & kVertexMaskColor) {
        CopyChannel(mesh->GetColorIterator(), count, prototype.colors);
    } else {
        prototype.colors.assign(count, ColorRGBAByte(255, 255, 255, 255));
    }
    prototype.triangles.assign(triangles.begin(), triangles.end());
    Texture* mainTexture = material->GetTexture(Lumeloom::ShaderPropertyName::Create("_MainTex"));
    // The class is checked before the cast because a material may hold another kind of texture;
    // the mesh then keeps its geometry but adds nothing to the atlas.
    return mainTexture && mainTexture->GetClassID() == Texture2D::GetClassIDStatic() ? static_cast<Texture2D*>(mainTexture)
                                                                                     : nullptr;
}

// Overwrites the UVs in place, so it may run just once after SetupPrototype has reset them. With x
// 0.5 and width 0.25, u = 1 becomes 0.75; a second pass would turn that into 0.6875.
void DetailDatabase::RemapAtlasUVs() {
    for (size_t i = 0; i < m_DetailPrototypes.size() && i < m_AtlasRects.size(); ++i) {
        const Rectf& rect = m_AtlasRects[i];
        for (Vector2f& uv : m_DetailPrototypes[i].uvs) {
            uv = Vector2f(rect.x + rect.width * uv.x, rect.y + rect.height * uv.y);
        }
    }
}

void DetailDatabase::RefreshPrototypes() {
    std::vector<Texture2D*> textures;
    textures.reserve(m_DetailPrototypes.size());
    // Null textures are kept in the list, so that rectangle i belongs to prototype i.
    for (DetailPrototype& prototype : m_DetailPrototypes) textures.push_back(SetupPrototype(prototype));

    m_AtlasTexture = LiveAtlas();
    // A preloaded atlas with one rectangle per prototype is adopted without packing: it gets an
    // ID, which LiveAtlas checks from then on, and the fresh UVs are mapped into its rectangles.
    if (m_AtlasTexture && m_AtlasTexture->GetInstanceID() == 0 && m_AtlasRects.size() == m_DetailPrototypes.size()) {
        Object::AllocateRuntimeInstanceId(m_AtlasTexture);
        m_AtlasID = m_AtlasTexture->GetInstanceID();
        m_AtlasTexture->SetHideFlags(kHideAndDontSave);
        m_AtlasTexture->SetWrapMode(1);
        RemapAtlasUVs();
        m_AtlasTexture->WakeAfterLoad(0);
        m_IsPrototypesDirty = false;
        return;
    }
    // An atlas that is already registered skips this and is packed again in the same object.
    if (m_AtlasTexture == nullptr || m_AtlasTexture->GetInstanceID() == 0) {
        // A preloaded atlas whose rectangles do not match the prototypes is packed anew.
        if (m_AtlasTexture) DeleteObjectNow(m_AtlasTexture);
        m_AtlasTexture = CreateObjectAtRuntime<Texture2D>();
        m_AtlasID = m_AtlasTexture->GetInstanceID();
        m_AtlasTexture->SetHideFlags(kHideAndDontSave);
        m_AtlasTexture->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kInitMipMap, 1);
        m_AtlasTexture->SetWrapMode(1);
    }
    m_AtlasRects.assign(m_DetailPrototypes.size(), Rectf());
    if (!textures.empty()) {
        m_AtlasTexture->PackTextures(kMaxAtlasSize, static_cast<int>(textures.size()), textures.data(),
                                     m_AtlasRects.data(), 0, true, false);
    }
    RemapAtlasUVs();
    m_IsPrototypesDirty = false;
}

void DetailDatabase::BuildPreloadedAtlas() {
    if (m_PreloadTextureAtlasData.empty()) return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& reference : m_PreloadTextureAtlasData) {
        Texture2D* texture = reference.Resolve();
        // One missing texture ends the attempt before the current atlas is touched.
        if (texture == nullptr) return;
        textures.push_back(texture);
    }
    if (Texture2D* atlas = LiveAtlas()) DeleteObjectNow(atlas);
    m_AtlasTexture = static_cast<Texture2D*>(ProduceObject<Texture2D>(kMemTerrain, kCreateObjectDefault));
    // Marks the atlas as unregistered, for LiveAtlas to return it without a lookup.
    m_AtlasID = 0;
    m_AtlasTexture->Reset();
    m_AtlasRects.assign(textures.size(), Rectf());
    m_AtlasTexture->PackTextures(kMaxAtlasSize, static_cast<int>(textures.size()), textures.data(),
                                 m_AtlasRects.data(), 0, false, false);
}

// Guards the sizes that the patch loops index by without checks. The ranges are tested before the
// multiplication uses them, and a patch must hold one full slot per layer: 2 layers of 16 x 16
// samples need 512 bytes.
void DetailDatabase::CheckConsistencyAfterRead() {
    bool fits = m_PatchCount >= 0 && m_PatchCount <= 10000 && m_PatchSamples >= 8 && m_PatchSamples <= 1000 &&
                m_Patches.size() == static_cast<size_t>(m_PatchCount) * m_PatchCount;
    const size_t slotSize = static_cast<size_t>(m_PatchSamples) * m_PatchSamples;
    for (size_t i = 0; fits && i < m_Patches.size(); ++i) {
        fits = m_Patches[i].numberOfObjects.size() == m_Patches[i].layerIndices.size() * slotSize;
    }
    if (fits) return;
    ErrorString(FormatString("Detail grid of %d x %d patches of %d samples does not fit its %zu patches; it is dropped",
                             m_PatchCount, m_PatchCount, m_PatchSamples, m_Patches.size()));
    // One bad patch drops the whole grid. With no patches left, later rectangle calls report an
    // error and return without indexing.
    m_Patches.clear();
    m_PatchCount = 0;
    m_PatchSamples = 8;
}
