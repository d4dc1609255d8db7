/*
 * Supplies the file callbacks of the bundle loaders by passing them on to the persistent manager,
 * which opens each file as a stream under a name. What a stream depends on is held in two maps
 * keyed by that name: the copied blocks of memory files, and the cache entries marked as in use.
 * Both are kept from a successful registration until UnregisterFile or ReleaseAll. One mutex
 * guards the two maps, and the persistent manager is called before it is taken.
 */
#include "Runtime/Misc/PersistentBundleServices.h"

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

// The copies of memory files, in the stream's block size, kept until their file goes.
struct MemoryFile {
    // The blocks own the bytes, and the pointers list the same blocks in order, as the plain array
    // the stream loader takes. Each block is its own allocation, so its address survives growth of
    // the vectors.
    std::vector<std::unique_ptr<uint8_t[]> > blocks;
    std::vector<uint8_t*> pointers;
};

Mutex& CopiesLock() {
    static Mutex lock;
    return lock;
}

std::map<std::string, std::unique_ptr<MemoryFile> >& Copies() {
    static std::map<std::string, std::unique_ptr<MemoryFile> > copies;
    return copies;
}

bool IsFileLoaded(const std::string& name) {
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr && manager->IsFileLoaded(name);
}

// Each block is allocated at full size, even the last. Were the block size 4, ten bytes would fill
// three blocks with 4, 4 and 2 bytes; the tail of the third stays unset, and the size passed along
// tells where the data ends.
bool RegisterMemoryFile(const std::string& name, const unsigned char* data, size_t size) {
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr || data == nullptr || size == 0) {
        return false;
    }
    std::unique_ptr<MemoryFile> copy(new MemoryFile());
    const size_t blockSize = SerializedFile::kMemoryBlockSize;
    for (size_t offset = 0; offset < size; offset += blockSize) {
        const size_t length = std::min(blockSize, size - offset);
        copy->blocks.emplace_back(new uint8_t[blockSize]);
        std::memcpy(copy->blocks.back().get(), data + offset, length);
        copy->pointers.push_back(copy->blocks.back().get());
    }
    // The copy enters the map only once the stream has opened; on failure it is freed on return.
    if (!manager->LoadStreamFromMemory(name, copy->pointers.data(), 0, size)) {
        return false;
    }
    Mutex::AutoLock lock(CopiesLock());
    Copies()[name] = std::move(copy);
    return true;
}

bool RegisterExternalFile(const std::string& name, const std::string& path, uint64_t offset, uint64_t size) {
    (void)size;
    PersistentManager* manager = GetPersistentManager();
    // The manager takes a 32-bit offset. Without this test 4294967296 would be cut to 0 and the
    // file read from its start.
    if (manager == nullptr || offset > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    return manager->LoadExternalStream(name, path, 0, static_cast<uint32_t>(offset));
}

// The cache entry each registered cached file is read from.
std::map<std::string, std::string>& CachedFileEntries() {
    static std::map<std::string, std::string> entries;
    return entries;
}

// The caller must hold CopiesLock. A name without a cache entry is left alone, so UnregisterFile
// can call this for memory and external files too.
void GiveBackEntryOf(const std::string& name) {
    auto entry = CachedFileEntries().find(name);
    if (entry != CachedFileEntries().end()) {
        CachingManager::GiveBackEntryInUse(entry->second);
        CachedFileEntries().erase(entry);
    }
}

bool RegisterCachedFile(const std::string& name, const std::string& path) {
    PersistentManager* manager = GetPersistentManager();
    // Taken before the stream opens: the cache then keeps the entry while the bundle reads it.
    const std::string entry = GetFolderFromPath(path);
    CachingManager::TakeEntryInUse(entry);
    if (manager == nullptr || !manager->LoadCachedStream(name, path, CachingManager::GetCacheRoot())) {
        CachingManager::GiveBackEntryInUse(entry);
        return false;
    }
    Mutex::AutoLock lock(CopiesLock());
    // If the name was registered before, its old hold is given back only now, after the new one
    // was taken, so takes and returns stay balanced.
    GiveBackEntryOf(name);
    CachedFileEntries()[name] = entry;
    return true;
}

void UnregisterFile(const std::string& name) {
    if (PersistentManager* manager = GetPersistentManager()) {
        // The stream goes first, because a memory file's stream reads from the blocks that are
        // freed below.
        manager->UnloadStream(name);
    }
    Mutex::AutoLock lock(CopiesLock());
    Copies().erase(name);
    GiveBackEntryOf(name);
}

// Tries path ID 1, then 2, and returns the instance ID of the first whose stored class is the
// bundle class; 0 means that neither is.
int FindBundleObject(const std::string& firstFile) {
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) {
        return 0;
    }
    for (int32_t pathID : {1, 2}) {
        if (manager->GetSerializedClassID(firstFile, pathID) == AssetBundle::GetClassIDStatic()) {
            return manager->GetInstanceIDFromPathAndPathID(firstFile, pathID);
        }
    }
    return 0;
}

}  // namespace

void PersistentBundleServices::Install() {
    AssetBundleLoaderServices services = AssetBundleLoader::GetServices();
    services.isFileLoaded = IsFileLoaded;
    services.registerMemoryFile = RegisterMemoryFile;
    services.registerExternalFile = RegisterExternalFile;
    services.registerCachedFile = RegisterCachedFile;
    services.unregisterFile = UnregisterFile;
    services.findBundleObject = FindBundleObject;
    AssetBundleLoader::SetServices(services);
}

// The streams themselves are not unloaded here, so nothing may read from a memory file's stream
// afterwards. Cache entries are given back once per registered name, which matches one take for
// each.
void PersistentBundleServices::ReleaseAll() {
    Mutex::AutoLock lock(CopiesLock());
    Copies().clear();
    for (const auto& entry : CachedFileEntries()) {
        CachingManager::GiveBackEntryInUse(entry.second);
    }
    CachedFileEntries().clear();
}
