/*
 * Keeps, for one tree prototype, the owned material copies it is drawn with and the colour and
 * cutoff figures taken from their sources. ResizeMaterials sets the number of slots and empties
 * them; SetupMaterial then fills one slot at a time, so it has to follow. TreeRenderer later reads
 * the figures back per submesh.
 */
#include "Runtime/Terrain/TreePrototypeRenderData.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

namespace {

constexpr int kHideAndDontSave = 13;

void DestroyAll(std::vector<Material*>& materials) {
    for (Material*& material : materials) {
        if (material) DeleteObjectNow(material);
        material = nullptr;
    }
}

}  // namespace

TreePrototypeRenderData::~TreePrototypeRenderData() {
    DestroyAll(materials);
    DestroyAll(imposterMaterials);
}

// Copies from an earlier setup are destroyed even when the count stays the same, so SetupMaterial
// must run again for each slot. Until then a slot holds null materials, white and a factor of 1.
void TreePrototypeRenderData::ResizeMaterials(int count) {
    DestroyAll(materials);
    DestroyAll(imposterMaterials);
    const size_t size = static_cast<size_t>(count);
    inverseAlphaCutoff.assign(size, 1.0f);
    materials.assign(size, nullptr);
    originalMaterialColors.assign(size, ColorRGBAFloat(1, 1, 1, 1));
    imposterMaterials.assign(size, nullptr);
}

bool TreePrototypeRenderData::SetupMaterial(int index, Material& material) {
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) return true;
    const size_t i = static_cast<size_t>(index);
    const int32_t color = Lumeloom::ShaderPropertyName::Create("_Color");
    const int32_t cutoff = Lumeloom::ShaderPropertyName::Create("_Cutoff");
    originalMaterialColors[i] = material.HasProperty(color) ? material.GetColor(color) : ColorRGBAFloat(1, 1, 1, 1);
    // Stored as half over the cutoff: 0.25 becomes 2, and DrawMeshTree's 0.5 / 2 gives 0.25 back.
    inverseAlphaCutoff[i] = material.HasProperty(cutoff) ? 0.5f / material.GetFloat(cutoff) : 1.0f;
    if (materials[i]) DeleteObjectNow(materials[i]);
    materials[i] = Material::CreateCopy(material, kHideAndDontSave);
    if (imposterMaterials[i]) DeleteObjectNow(imposterMaterials[i]);
    imposterMaterials[i] = Material::CreateCopy(material, kHideAndDontSave);
    const std::string* billboard = material.GetShaderDependency("BillboardShader");
    // The imposter copy made above stays in its slot with the source material's own shader.
    if (billboard == nullptr || billboard->empty()) return false;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* imposter = mapper ? mapper->LookupShader(*billboard) : nullptr;
    // One stored unparsed is parsed now, or kept for its parse once the device exists.
    if (imposter) imposter->EnsureParsed();
    imposterMaterials[i]->SetShader(imposter);
    return true;
}
