/*
 * Finds shader objects by name through two linked maps: the stored one from object to name, and a
 * multimap from name to instance id that is derived from it. A lookup tries the exact name first,
 * then a table of old names, and picks one object when several share the name. Finding a shader
 * does not parse it; LookupParsedShader and FindRuntimeShader add that step through EnsureParsed.
 * Changes to the stored map have to reach the derived one too, or lookups go stale.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

namespace {

// Old name on the left, current name on the right. The leading blanks belong to the old names,
// since the comparison is exact: " Glossy" maps to "Specular", but "Glossy" matches nothing here.
// The right side is not sent through the table again, so each row has to give the final name.
const char* const kOldShaderNames[][2] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
};

// Hide flags 0, 2 and 3 together mark an engine-internal copy, used only when nothing else is.
bool IsHiddenCopy(const Shader& shader) { return (shader.GetHideFlags() & 0xD) == 0xD; }

}  // namespace

void NameToObjectMap::RebuildNameToObject() {
    // Without this a second rebuild would add every pair again, as a multimap accepts duplicates.
    m_NameToObject.clear();
    for (const auto& entry : m_ObjectToName) {
        m_NameToObject.insert(std::make_pair(entry.second, entry.first.GetInstanceID()));
    }
}

void ScriptMapper::RegisterClass() {
    RegisterClassOf<ScriptMapper>(GlobalGameManager::GetClassIDStatic(), "ScriptMapper", false);
}

Shader* ScriptMapper::FindByExactName(const std::string& name) {
    Shader* chosen = nullptr;
    auto range = m_Shaders.m_NameToObject.equal_range(name);
    // A visible shader replaces whatever was chosen, while a hidden copy is taken only when
    // nothing is chosen yet. For hidden A, visible B, hidden C the choice goes A, B, B; of two
    // visible ones the later wins.
    for (auto it = range.first; it != range.second; ++it) {
        Shader* shader = PPtr<Shader>(it->second).Resolve();
        // An id may be mapped while its object cannot be resolved; such entries are passed over.
        if (shader == nullptr) continue;
        if (!IsHiddenCopy(*shader) || chosen == nullptr) chosen = shader;
    }
    return chosen;
}

Shader* ScriptMapper::LookupShader(const std::string& name) {
    // A shader really registered under an old name comes before the table's replacement.
    Shader* shader = FindByExactName(name);
    if (shader != nullptr) return shader;
    for (const auto& pair : kOldShaderNames) {
        if (name == pair[0]) return FindByExactName(pair[1]);
    }
    return nullptr;
}

Lumeloom::IntShader* ScriptMapper::FindRuntimeShader(const std::string& name, int* instanceID) {
    // Set first, so that every early return leaves 0 behind.
    if (instanceID != nullptr) *instanceID = 0;
    ScriptMapper* mapper = GetScriptMapperPtr();
    if (mapper == nullptr) return nullptr;
    Shader* shader = mapper->LookupShader(name);
    if (shader == nullptr) return nullptr;
    // Written before parsing, so the caller can get a valid id together with a null runtime
    // shader.
    if (instanceID != nullptr) *instanceID = shader->GetInstanceID();
    return shader->EnsureParsed();
}

Shader* ScriptMapper::LookupParsedShader(const std::string& name) {
    Shader* shader = LookupShader(name);
    if (shader == nullptr || shader->EnsureParsed() == nullptr) return nullptr;
    return shader;
}

bool ScriptMapper::RemoveShader(Shader* shader) {
    const InstanceID id = shader != nullptr ? shader->GetInstanceID() : 0;
    bool changed = false;
    // The map is keyed by name, so finding an id takes a full scan. Erase hands back the next
    // iterator; advancing the erased one would be invalid.
    for (auto it = m_Shaders.m_NameToObject.begin(); it != m_Shaders.m_NameToObject.end();) {
        if (it->second == id) {
            it = m_Shaders.m_NameToObject.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    m_Shaders.m_ObjectToName.erase(PPtr<Shader>(id));
    return changed;
}

void ScriptMapper::AddShader(Shader* shader, const std::string& name) {
    // A shader that is already registered keeps its first name and nothing is rebuilt; a new name
    // needs RemoveShader first.
    if (m_Shaders.m_ObjectToName.insert(std::make_pair(PPtr<Shader>(shader), name)).second) {
        m_Shaders.RebuildNameToObject();
    }
}

ScriptMapper* GetScriptMapperPtr() { return GetGlobalManagerTyped<ScriptMapper>(kScriptMapper); }

ScriptMapper& GetScriptMapper() {
    // Code that may run before the managers are loaded takes GetScriptMapperPtr and tests for
    // null, as FindRuntimeShader does.
    ScriptMapper* mapper = GetScriptMapperPtr();
    AssertMsg(mapper != nullptr, "The shader name map is used before the global managers are loaded");
    return *mapper;
}
