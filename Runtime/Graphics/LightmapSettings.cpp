/*
 * Keeps the level's lightmap list together with a cache of the texture IDs it resolves to.
 * Loading, setting, clearing and appending each end by rebuilding the cache, so
 * GetLightmapTextureIds can answer from it without resolving references. A change to a slot's
 * textures shows there only after another rebuild.
 */
#include "Runtime/Graphics/LightmapSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

namespace {

TextureID TextureIDOf(const PPtr<Texture2D>& reference) {
    Texture2D* texture = reference.Resolve();
    // A default TextureIDs holds 0 too, so an unresolved texture and an index past the slots read
    // alike.
    return texture != nullptr ? texture->GetTextureID() : 0;
}

}  // namespace

void LightmapSettings::RegisterClass() {
    RegisterClassOf<LightmapSettings>(LevelGameManager::GetClassIDStatic(), "LightmapSettings", false);
}

// The cache is not serialized, so it has to be rebuilt from the loaded slots.
void LightmapSettings::WakeAfterLoad(int) { RebuildLightmapCache(); }

Object* LightmapSettings::GetLightProbes() const {
    const InstanceID id = m_LightProbes.GetInstanceID();
    // LightProbesClass holds just a class ID, so the reference is resolved by instance ID and
    // class ID and returned as a plain Object.
    return id != 0 ? ResolveInstanceIDAs(id, LightProbesClass::GetClassIDStatic()) : nullptr;
}

void LightmapSettings::SetLightProbes(Object* probes) {
    m_LightProbes.SetInstanceID(probes != nullptr ? probes->GetInstanceID() : 0);
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps) {
    m_Lightmaps = lightmaps;
    RebuildLightmapCache();
}

void LightmapSettings::ClearLightmaps() {
    m_Lightmaps.clear();
    RebuildLightmapCache();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& added) {
    const int current = static_cast<int>(m_Lightmaps.size());
    const int count = static_cast<int>(added.size());
    int taken = count;
    if (current + count > kMaxLightmaps) {
        // A list already at or past the limit takes none, not a negative count.
        taken = std::max(0, kMaxLightmaps - current);
        char message[512];
        std::snprintf(message, sizeof(message),
                      "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only %i "
                      "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.",
                      count, kMaxLightmaps, taken);
        ErrorString(message);
    }
    m_Lightmaps.resize(static_cast<size_t>(current + count));
    // The list has grown by the full count. With 250 slots and 10 added, 4 are copied to slots 250
    // to 253, and 254 to 259 stay default slots.
    std::copy(added.begin(), added.begin() + taken, m_Lightmaps.begin() + current);
    RebuildLightmapCache();
}

void LightmapSettings::RebuildLightmapCache() {
    m_Cache.assign(m_Lightmaps.size(), TextureIDs());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i) {
        m_Cache[i].lightmap = TextureIDOf(m_Lightmaps[i].m_Lightmap);
        m_Cache[i].indirect = TextureIDOf(m_Lightmaps[i].m_IndirectLightmap);
        m_Cache[i].third = TextureIDOf(m_Lightmaps[i].m_ThirdLightmap);
    }
}

LightmapSettings::TextureIDs LightmapSettings::GetLightmapTextureIds(unsigned index) const {
    return index < m_Cache.size() ? m_Cache[index] : TextureIDs();
}

LightmapSettings* GetLightmapSettingsPtr() { return GetGlobalManagerTyped<LightmapSettings>(kLightmapSettings); }

LightmapSettings& GetLightmapSettings() {
    // Callers that may run before a level is loaded should use GetLightmapSettingsPtr and test for
    // null.
    LightmapSettings* settings = GetLightmapSettingsPtr();
    AssertMsg(settings != nullptr, "The lightmap settings are used before a level is loaded");
    return *settings;
}
