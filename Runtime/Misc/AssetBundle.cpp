#include "Runtime/Misc/AssetBundle.h"

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <set>

IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_CacheVersion(0), m_WebStream(nullptr) {
    SetHideFlags(kDontSave);
}

void AssetBundle::CheckConsistency() {
    NamedObject::CheckConsistency();
    std::string file;
    for (const auto& entry : m_Container) {
        if (entry.second.asset.GetInstanceID() != 0) continue;
        if (file.empty()) {
            PersistentManager* manager = GetPersistentManager();
            file = manager != nullptr ? manager->GetPathName(GetInstanceID()) : std::string();
            if (file.empty()) file = GetName();
        }
        // A bundle is built from its objects: an entry without one comes from damaged data.
        ErrorString(FormatString("The asset bundle file '%s' lists '%s' without an object; the bundle is damaged.",
                                 file.c_str(), entry.first.c_str()));
    }
}

AssetBundle::~AssetBundle() { SetWebStream(nullptr); }

void AssetBundle::RegisterClass() { RegisterClassOf<AssetBundle>(NamedObject::GetClassIDStatic(), "AssetBundle", false); }

void AssetBundle::SetWebStream(OrvexWebStream* stream) {
    if (stream != nullptr) {
        stream->Retain();
    }
    if (m_WebStream != nullptr) {
        m_WebStream->Release();
    }
    m_WebStream = stream;
}

void AssetBundle::LoadPreloadSlice(const AssetInfo& info) const {
    for (InstanceID id : GetPreloadSlice(info)) {
        PPtr<Object>(id).Resolve();
    }
}

Object* AssetBundle::LoadMainAsset() const {
    if (m_MainAsset.preloadSize > 0 && Object::LookupObjectById(m_MainAsset.asset.GetInstanceID()) == nullptr) {
        LoadPreloadSlice(m_MainAsset);
    }
    return m_MainAsset.asset.Resolve();
}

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
    // Without the managed runtime's manager no script is loaded, so none can differ.
    if (GetScriptingManagerPtr() == nullptr) {
        return compatible;
    }
    for (const AssetBundleScriptInfo& script : m_ScriptCompatibility) {
        const MonoScript* loaded = ScriptClassCache::FindByNames(script.className, script.nameSpace, script.assemblyName);
        if (loaded == nullptr) {
            continue;
        }
        const uint32_t loadedHash = loaded->GetPropertiesHash();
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

namespace {

// Destroys every loaded object of one of the bundle's files but the bundle itself: game
// objects with their components first, then what is left.
void UnloadFileObjects(PersistentManager& manager, const std::string& path, InstanceID bundle) {
    std::set<InstanceID> ids;
    manager.GetLoadedInstanceIDsAtPath(path, ids);
    ids.erase(bundle);
    // Everything loaded of the file goes: a queued object of another file may name any of it.
    std::vector<InstanceID> queuedToDrop(ids.begin(), ids.end());
    for (InstanceID id : ids) {
        Object* object = Object::LookupObjectById(id);
        if (object != nullptr && object->GetClassID() == GameObject::GetClassIDStatic()) {
            DeleteGameObjectAndComponentsLocked(*static_cast<GameObject*>(object), &queuedToDrop);
        }
    }
    manager.DropQueuedObjects(queuedToDrop);
    LockObjectMap();
    for (InstanceID id : ids) {
        if (Object* object = Object::LookupObjectByIdLocked(id)) {
            Object::DeleteObjectInternal(object);
        }
    }
    UnlockObjectMap();
    ids.clear();
    manager.GetLoadedInstanceIDsAtPath(path, ids);
    ids.erase(bundle);
    if (!ids.empty()) {
        ErrorString("UnloadAssetBundle failed");
    }
}

}  // namespace

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects) {
    const std::vector<std::string> files = bundle.GetFileList();
    PersistentManager* manager = GetPersistentManager();
    if (files.empty() || manager == nullptr) {
        ErrorString("Resource file has already been unloaded.");
        DeleteObjectNow(&bundle);
        return;
    }
    const InstanceID bundleID = bundle.GetInstanceID();
    for (const std::string& file : files) {
        if (unloadAllLoadedObjects) {
            UnloadFileObjects(*manager, file, bundleID);
        }
    }
    // Kept loaded, the bundle keeps its files: their ids still lead to its objects, and a later
    // unload finishes the job.
    if (!DeleteObjectNow(&bundle)) {
        return;
    }
    for (const std::string& file : files) {
        AssetBundleLoader::UnregisterFile(file);
        manager->ForgetInstanceIDsAtPath(file);
    }
}
