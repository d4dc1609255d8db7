#include "Runtime/Misc/AssetBundle.h"

#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

namespace {
AssetBundle::ScriptHashLookup gScriptHashLookup = nullptr;
}

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_CacheVersion(0) {
    SetHideFlags(kDontSave);
}

void AssetBundle::RegisterClass() { RegisterClassOf<AssetBundle>(NamedObject::GetClassIDStatic(), "AssetBundle", false); }

void AssetBundle::SetScriptHashLookup(ScriptHashLookup lookup) { gScriptHashLookup = lookup; }

AssetBundle::Range AssetBundle::GetPathRange(const std::string& path) const {
    return m_Container.equal_range(ToLower(path));
}

bool AssetBundle::Contains(const std::string& name) const {
    const Range range = GetPathRange(name);
    return range.first != range.second;
}

std::vector<InstanceID> AssetBundle::GetPreloadSlice(const AssetInfo& info) const {
    std::vector<InstanceID> ids;
    const int64_t begin = info.preloadIndex;
    const int64_t end = begin + info.preloadSize;
    if (begin < 0 || info.preloadSize < 0 || end > static_cast<int64_t>(m_PreloadTable.size())) {
        ErrorString(FormatString("The asset's preload entries %d to %lld lie outside the asset bundle's preload table "
                                 "of %d entries",
                                 info.preloadIndex, static_cast<long long>(end),
                                 static_cast<int>(m_PreloadTable.size())));
        return ids;
    }
    for (int64_t i = begin; i < end; ++i) {
        ids.push_back(m_PreloadTable[static_cast<size_t>(i)].GetInstanceID());
    }
    return ids;
}

bool AssetBundle::CheckClassCompatibility() const {
    const BuildSettings* settings = GetBuildSettingsPtr();
    bool compatible = true;
    for (const std::pair<int, uint32_t>& entry : m_ClassCompatibility) {
        const uint32_t supported = settings != nullptr ? settings->GetClassHash(entry.first) : 0;
        if (supported != 0 && supported != entry.second) {
            WarningString(FormatString("AssetBundle loading failed because the %s class serialization hash does not "
                                       "match. Supported: %08x, loading: %08x\n",
                                       Object::ClassIDToString(entry.first), supported, entry.second));
            compatible = false;
        }
    }
    return compatible;
}

bool AssetBundle::CheckScriptCompatibility() const {
    bool compatible = true;
    for (const AssetBundleScriptInfo& script : m_ScriptCompatibility) {
        uint32_t loadedHash = 0;
        if (gScriptHashLookup == nullptr ||
            !gScriptHashLookup(script.className, script.nameSpace, script.assemblyName, loadedHash)) {
            continue;
        }
        if (loadedHash != script.hash) {
            const std::string fullName =
                script.nameSpace.empty() ? script.className : script.nameSpace + "." + script.className;
            WarningString(FormatString("AssetBundle loading failed because the %s script serialization hash does not "
                                       "match. Supported: %08x, loading: %08x\n",
                                       fullName.c_str(), loadedHash, script.hash));
            compatible = false;
        }
    }
    return compatible;
}

void AssetBundle::ConvertVersion1(const std::map<std::string, PPtr<Object>>& container, PPtr<Object> mainAsset) {
    m_Container.clear();
    for (const auto& entry : container) {
        AssetInfo info;
        info.asset = entry.second;
        m_Container.emplace(entry.first, info);
    }
    m_MainAsset = AssetInfo();
    m_MainAsset.asset = mainAsset;
}
