/*
 * Builds the materials that draw a terrain's texture layers and keeps them between calls.
 * GetSplatMaterials rewrites the pass materials' textures from the terrain's SplatDatabase on
 * every call, creating a material the first time its pass is needed. GetBasemapMaterial keeps one
 * material for as long as that material still has a main texture. Both look the shaders up first,
 * and Cleanup deletes the materials so that later calls start afresh.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

namespace {

constexpr int kHideAndDontSave = 13;

int32_t PropertyID(const char* name) { return Lumeloom::ShaderPropertyName::Create(name); }

Shader* FindShader(const char* name) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper ? mapper->LookupParsedShader(name) : nullptr;
}

}  // namespace

SplatMaterials::SplatMaterials(PPtr<TerrainData> terrain) : m_TerrainData(terrain) {}

SplatMaterials::~SplatMaterials() { Cleanup(); }

// The diffuse shader stands for all three: once it is found the lookups stop, and while it is null
// the next call tries again.
void SplatMaterials::LoadSplatShaders() {
    if (m_DiffuseShader != nullptr) return;
    m_DiffuseShader = FindShader("Diffuse");
    m_FirstPassShader = FindShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    m_AddPassShader = FindShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
}

Material* SplatMaterials::GetBasemapMaterial() {
    LoadSplatShaders();
    TerrainData* terrain = m_TerrainData.Resolve();
    const int32_t mainTex = PropertyID("_MainTex");
    if (m_BasemapMaterial != nullptr) {
        // The base map is assigned only at creation, so a material whose texture is gone is
        // deleted and rebuilt around the current base map.
        if (m_BasemapMaterial->GetTexture(mainTex) != nullptr) return m_BasemapMaterial;
        DeleteObjectNow(m_BasemapMaterial);
        m_BasemapMaterial = nullptr;
    }
    m_BasemapMaterial = Material::CreateForShader(m_DiffuseShader, kHideAndDontSave);
    if (terrain) m_BasemapMaterial->SetTexture(mainTex, terrain->GetSplatDatabase().GetBasemap());
    return m_BasemapMaterial;
}

Material** SplatMaterials::GetSplatMaterials(int& passCount) {
    LoadSplatShaders();
    passCount = 0;
    TerrainData* terrain = m_TerrainData.Resolve();
    // Without terrain data the array is still returned, but a pass count of zero tells the caller
    // to draw nothing.
    if (terrain == nullptr) return m_PassMaterials;
    SplatDatabase& splats = terrain->GetSplatDatabase();
    const Heightmap& heightmap = terrain->GetHeightmap();
    const float sx = (heightmap.GetWidth() - 1) * heightmap.GetScale().x;
    const float sz = (heightmap.GetHeight() - 1) * heightmap.GetScale().z;
    const int n = splats.GetDepth();
    // A terrain without layers still gets its first pass; its one layer slot is then set to a null
    // texture.
    int layers = std::max(n, 1);
    if (layers > kMaxPasses * 4) {
        // The flag keeps the error to one per object, since this runs again for each frame's
        // setup.
        if (!m_ReportedTooManyLayers) {
            ErrorStringObject(FormatString("Terrain has %d texture layers; only the first %d are drawn", n,
                                           kMaxPasses * 4),
                              terrain);
            m_ReportedTooManyLayers = true;
        }
        layers = kMaxPasses * 4;
    }
    const int32_t mainTex = PropertyID("_MainTex"), control = PropertyID("_Control");
    static const char* const kSplatNames[4] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
    int lastPass = 0;
    for (int i = 0; i < layers; ++i) {
        const int c = i / 4;
        Material*& material = m_PassMaterials[c];
        if (i % 4 == 0) {
            lastPass = c;
            if (material == nullptr) {
                material = Material::CreateForShader(c == 0 ? m_FirstPassShader : m_AddPassShader, kHideAndDontSave);
                // Each later pass gets a higher queue, so it sorts after the passes it adds to.
                // This is done at creation only, or the offset would grow with every call.
                material->SetCustomRenderQueue(material->GetRenderQueue() + c);
            }
            if (material->HasProperty(mainTex)) material->SetTexture(mainTex, splats.GetBasemap());
            // A shader not tagged for four layers gets the base map alone: setup ends here and
            // this pass is the last one counted.
            if (material->GetTag("SplatCount", true, "") != "4") {
                passCount = c + 1;
                return m_PassMaterials;
            }
        }
        // Layer 5 gives pass 1 and slot 1, so it goes to _Splat1 of the second material, weighted
        // by alphamap 1.
        const int l = i - 4 * c;
        material->SetTexture(control, c < splats.GetAlphamapCount() ? splats.GetAlphaTexture(c) : nullptr);
        const int32_t splat = PropertyID(kSplatNames[l]);
        if (i >= n) {
            material->SetTexture(splat, nullptr);
            continue;
        }
        const SplatPrototype& prototype = splats.GetSplatPrototypes()[static_cast<size_t>(i)];
        material->SetTexture(splat, prototype.texture.Resolve());
        // The scale is the number of repeats across the terrain: 513 samples spaced 2 apart span
        // 1024 units, so a tile size of 16 repeats 64 times.
        material->SetTextureScale(splat, Vector2f(sx / prototype.tileSize.x, sz / prototype.tileSize.y));
        material->SetTextureOffset(splat, Vector2f(prototype.tileOffset.x / sx * heightmap.GetScale().x,
                                                   prototype.tileOffset.y / sz * heightmap.GetScale().y));
    }
    passCount = lastPass + 1;
    return m_PassMaterials;
}

void SplatMaterials::Cleanup() {
    for (Material*& material : m_PassMaterials) {
        if (material) DeleteObjectNow(material);
        // Nulling the pointers makes a second Cleanup harmless, such as the destructor's after an
        // explicit one.
        material = nullptr;
    }
    if (m_BasemapMaterial) DeleteObjectNow(m_BasemapMaterial);
    m_BasemapMaterial = nullptr;
}
