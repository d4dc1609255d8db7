#pragma once

#include "Runtime/Misc/AssetBundleFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CachedEntryFolder;
class OrvexWebStream;

// What the bundle loaders ask of the persistent manager and the object model. The
// serialization layer installs them; unset registry entries refuse (nothing is registered,
// no bundle object is found). Unset bundle entries use the AssetBundle class itself.
struct AssetBundleLoaderServices {
    bool (*isFileLoaded)(const std::string& name) = nullptr;
    // A serialized file held in memory. The registry keeps its own copy: the download or
    // request that held the bytes may go before the bundle does.
    bool (*registerMemoryFile)(const std::string& name, const unsigned char* data, size_t size) = nullptr;
    // A serialized file read from a slice of a bundle file on disk.
    bool (*registerExternalFile)(const std::string& name, const std::string& path, uint64_t offset,
                                 uint64_t size) = nullptr;
    // A serialized file of the download cache, a file of its own.
    bool (*registerCachedFile)(const std::string& name, const std::string& path) = nullptr;
    void (*unregisterFile)(const std::string& name) = nullptr;
    // The instance id of the first file's bundle object (local identifier 1, else 2), 0 for none.
    int (*findBundleObject)(const std::string& firstFile) = nullptr;
    // A bundle object made at run time for data without one, holding the file list.
    int (*makeBundleObject)(const std::vector<std::string>& files) = nullptr;
    // The class and script compatibility checks of the bundle object.
    bool (*checkClassCompatibility)(int bundleInstanceID) = nullptr;
    bool (*checkScriptCompatibility)(int bundleInstanceID) = nullptr;
    // Unloads the bundle with its loaded objects and its files.
    void (*unloadBundle)(int bundleInstanceID) = nullptr;
    // Keeps the bundle across level loads.
    void (*keepAcrossLevelLoads)(int bundleInstanceID) = nullptr;
};

// Makes bundles from uncompressed containers in memory and on disk. Results are bundle
// instance ids, 0 for none. Main thread.
class AssetBundleLoader {
public:
    static void SetServices(const AssetBundleLoaderServices& services);
    static const AssetBundleLoaderServices& GetServices();
    // The bundle object's compatibility checks (true for an id that names no bundle).
    static bool CheckClassCompatibility(int bundle);
    static bool CheckScriptCompatibility(int bundle);
    // Releases one of a bundle's registered files.
    static void UnregisterFile(const std::string& name);
    // Unloads a bundle with its objects and files, as a refused one is.
    static void UnloadBundle(int bundle);

    // The bundle of a container held whole in memory; `name` names it in messages.
    static int ExtractFromMemory(const unsigned char* data, size_t size, const std::string& name);
    // The bundle of a decoded download: its files are registered from the stream's memory
    // and the bundle holds a reference to the stream.
    static int ExtractFromWebStream(OrvexWebStream* stream, const std::string& name);
    static int LoadFromFile(const std::string& path);
    struct CachedEntryLoad {
        // The bundle object, 0 when the files have none (one is made on the main thread) or
        // the load failed (the error is set).
        int bundle = 0;
        // What was registered, which unloading releases: an empty file holds no objects and
        // is neither registered nor kept.
        std::vector<std::string> registered;
        // Each file's length as judged, for an entry to record: an older entry gains them
        // once every file of it proved its length, else this is empty.
        std::vector<int64_t> lengths;
        std::string error;
        // A name clash or an empty bundle file: downloading again would not help.
        bool failedHard = false;
        // A file that cannot be opened or whose length is not the one its commit recorded,
        // or a file listed twice.
        bool damaged = false;
        // The opened folder was no longer at its path once the files were registered by it.
        bool replaced = false;
    };
    // Loading thread. Registers a cached entry's files (the entry folder joined with each
    // name), each checked against the length its commit recorded (`lengths`, empty for an
    // entry older than the record, whose serialized files are held to the lengths their
    // headers give, its bundle's file among them), and finds their bundle object. `name` names the bundle in messages.
    // With `opened`, the entry folder as the cached load holds it open, the files are measured
    // there: a commit that replaced the folder meanwhile is not judged by the old record.
    static CachedEntryLoad LoadCachedEntry(const std::string& entryFolder, const std::vector<std::string>& files,
                                           const std::vector<int64_t>& lengths, const std::string& name,
                                           const CachedEntryFolder* opened = nullptr);
    // Main thread. A bundle object made at run time for files without one, holding their list.
    static int MakeBundleObject(const std::vector<std::string>& files, int cacheVersion);

    // Whether a directory's first file names a bundle.
    static bool IsBundleDirectory(const std::vector<AssetBundleDirectoryEntry>& entries);
};
