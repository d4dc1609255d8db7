/*
 * Hands out keyword indices from a name map built on the first lookup, and holds the one global
 * keyword set. Enabling or disabling by name goes through the map first, so even disabling an
 * unknown name registers it.
 */
#include "Runtime/Shaders/ShaderKeywordMap.h"

#include <map>

namespace {

// The order fixes the indices: SPOT gets 0 and HDR_LIGHT_PREPASS_ON gets 18, so a name inserted in
// between shifts those after it.
const char* const kPredefinedKeywords[] = {
    "SPOT",           "DIRECTIONAL",    "DIRECTIONAL_COOKIE",   "POINT",          "POINT_COOKIE",
    "SHADOWS_OFF",    "SHADOWS_DEPTH",  "SHADOWS_SCREEN",       "SHADOWS_CUBE",   "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",  "LIGHTMAP_ON",    "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",     "HDR_LIGHT_PREPASS_ON",
};

typedef std::map<std::string, int> KeywordMap;

KeywordMap* gKeywords = nullptr;

int FindOrRegister(const std::string& name) {
    KeywordMap::const_iterator found = gKeywords->find(name);
    if (found != gKeywords->end()) {
        return found->second;
    }
    // The size before the insert is the new index: with 19 names held, the next gets 19. At 64
    // nothing is inserted, and ShaderKeywordSet ignores the 64 returned.
    int count = static_cast<int>(gKeywords->size());
    if (count < ShaderKeywordSet::kMaxKeywords) {
        (*gKeywords)[name] = count;
    }
    return count;
}

}  // namespace

int ShaderKeywordMap::GetOrAddKeyword(const std::string& name) {
    if (gKeywords == nullptr) {
        gKeywords = new KeywordMap();
        for (const char* keyword : kPredefinedKeywords) {
            FindOrRegister(keyword);
        }
    }
    return FindOrRegister(name);
}

int ShaderKeywordMap::GetKeywordCount() { return gKeywords == nullptr ? 0 : static_cast<int>(gKeywords->size()); }

void ShaderKeywordMap::Cleanup() {
    delete gKeywords;
    gKeywords = nullptr;
}

ShaderKeywordSet& GetGlobalShaderKeywords() {
    static ShaderKeywordSet keywords;
    return keywords;
}

void EnableGlobalShaderKeyword(const std::string& name) {
    GetGlobalShaderKeywords().Enable(ShaderKeywordMap::GetOrAddKeyword(name));
}

void DisableGlobalShaderKeyword(const std::string& name) {
    GetGlobalShaderKeywords().Disable(ShaderKeywordMap::GetOrAddKeyword(name));
}
