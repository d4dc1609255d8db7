#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class OrvexWebStream;

// An asset of a bundle and the slice of the preload table loaded with it.
struct AssetInfo {
    int preloadIndex = 0;
    int preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

struct AssetBundleScriptInfo {
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "AssetBundleScriptInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(className, "className");
        transfer.Transfer(nameSpace, "nameSpace");
        transfer.Transfer(assemblyName, "assemblyName");
        transfer.Transfer(hash, "hash");
    }
};

// The table of contents of a bundle: asset paths, preload slices, the main asset and the
// serialization hashes the bundle was built against. Its lists are fixed after loading, so
// the loading thread reads them without a lock.
class AssetBundle : public NamedObject {
public:
    typedef std::multimap<std::string, AssetInfo> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    static constexpr int kTransferVersion = 2;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 142; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    // The unused-asset collection marks a bundle as reached without following it.
    bool SkipsReferenceScan() const override { return true; }
    // Names the entries that refer to no object: every loaded one would be passed over unsaid.
    void CheckConsistency() override;

    Range GetPathRange(const std::string& path) const;
    Range GetAll() const { return Range(m_Container.begin(), m_Container.end()); }
    bool Contains(const std::string& name) const;
    // The instance ids of an asset's preload slice; empty (with an error) for a slice that
    // lies outside the table.
    std::vector<InstanceID> GetPreloadSlice(const AssetInfo& info) const;
    // Resolves the slice's objects, loading them from the bundle's files.
    void LoadPreloadSlice(const AssetInfo& info) const;
    // The main asset, its preload slice loaded first unless it is already in memory.
    Object* LoadMainAsset() const;

    bool CheckClassCompatibility() const;
    bool CheckScriptCompatibility() const;

    // Stored data of version 1: a container of bare references and a bare main asset.
    void ConvertVersion1(const std::map<std::string, PPtr<Object>>& container, PPtr<Object> mainAsset);

    void AddAsset(const std::string& path, const AssetInfo& info) { m_Container.emplace(path, info); }
    const AssetInfo& GetMainAsset() const { return m_MainAsset; }
    void SetMainAsset(const AssetInfo& info) { m_MainAsset = info; }
    std::vector<PPtr<Object>>& GetPreloadTable() { return m_PreloadTable; }
    std::vector<std::pair<int, uint32_t>>& GetClassCompatibility() { return m_ClassCompatibility; }
    std::vector<AssetBundleScriptInfo>& GetScriptCompatibility() { return m_ScriptCompatibility; }

    // The files the bundle's loader registered (with the cache version for a cached load),
    // released when the bundle is unloaded.
    void SetFileList(const std::vector<std::string>& files, int cacheVersion = 0) {
        m_FileList = files;
        m_CacheVersion = cacheVersion;
    }
    const std::vector<std::string>& GetFileList() const { return m_FileList; }
    int GetCacheVersion() const { return m_CacheVersion; }
    // The decoded download the bundle's files were registered from; the bundle holds one
    // reference until it is destroyed.
    void SetWebStream(OrvexWebStream* stream);
    OrvexWebStream* GetWebStream() const { return m_WebStream; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    template <class TransferFunction>
    void TransferVersion1(TransferFunction& transfer);

    std::vector<PPtr<Object>> m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int, uint32_t>> m_ClassCompatibility;
    std::vector<std::string> m_FileList;
    int m_CacheVersion;
    OrvexWebStream* m_WebStream;
};

template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kTransferVersion);
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>) {
        if (transfer.IsVersion(1)) {
            TransferVersion1(transfer);
            return;
        }
    }
    if (transfer.IsReading()) {
        m_Container.clear();
    }
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
}

template <class TransferFunction>
void AssetBundle::TransferVersion1(TransferFunction& transfer) {
    std::map<std::string, PPtr<Object>> container;
    PPtr<Object> mainAsset;
    transfer.Transfer(container, "m_Container");
    transfer.Transfer(mainAsset, "m_MainAsset");
    ConvertVersion1(container, mainAsset);
}

// Unloads a bundle's files (with the objects loaded from them when asked) and destroys the
// bundle. Main thread.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
