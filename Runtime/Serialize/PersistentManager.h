#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/ExternalFileRef.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/ResourceData.h"
#include "Runtime/Serialize/ThreadedLoadProgress.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/MemoryPoolAllocator.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SerializedFile;
class TypeTree;
class WakeQueue;

// One object read off the main thread and waiting for the main thread to register and
// wake it. The reading thread fills it and publishes it by setting completed last.
struct IntegrationEntry {
    InstanceID instanceID = 0;
    const TypeTree* storedType = nullptr;
    Object* object = nullptr;
    bool safeLoaded = false;
    std::atomic<bool> completed{false};
};

// Owns every opened serialized file and is the one road from a stored object to a live
// one: file indexes, instance ids of stored objects, loads on demand and in batches on the
// loading thread, and the hand-over of batches to the main thread. How a file index is
// named is up to the subclass.
class PersistentManager : public PersistentObjectSource {
public:
    static constexpr size_t kCacheBlockSize = 7168;
    static const char* const kBuiltinResourcesPath;

    PersistentManager(int options, int blockBudget);
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    virtual int InsertExternalFileRef(const ExternalFileRef& external, bool create) = 0;
    virtual int InsertPathName(const std::string& pathName, bool create) = 0;
    virtual std::string FileIndexToPathName(int fileIndex) = 0;
    virtual ExternalFileRef FileIndexToExternalFileRef(int fileIndex) = 0;

    void Lock() { m_MainLock.Lock(); }
    void Unlock() { m_MainLock.Unlock(); }

    // Path names and files.
    void SetPathRemap(const std::string& pathName, const std::string& target);
    std::string RemapToAbsolutePath(const std::string& pathName);
    SerializedFile* GetSerializedFile(const std::string& pathName);
    // Files found damaged are tried again at their next lookup (a level is being loaded again).
    void ForgetDamagedFiles();
    bool IsFileLoaded(const std::string& pathName);
    bool IsRegisteredStreamName(const std::string& pathName);
    bool LoadExternalStream(const std::string& pathName, const std::string& diskPath, int options, uint32_t offset);
    bool LoadStreamFromMemory(const std::string& pathName, uint8_t** blocks, uint32_t offset, size_t length);
    // The disk file must be a plain file (no link) that lies inside the cache root.
    bool LoadCachedStream(const std::string& pathName, const std::string& diskPath, const std::string& cacheRoot);
    void UnloadStream(const std::string& pathName);
    void UnloadUnflaggedFiles();
    void UnloadAllStreams();
    void UnloadMemoryStreams();
    bool ForgetInstanceIDsAtPath(const std::string& pathName);

    // Instance ids and references.
    InstanceID LocalIdentifierToInstanceID(int fileID, int32_t pathID);
    void InstanceIDToLocalIdentifier(InstanceID id, int& fileID, int32_t& pathID);
    InstanceID GetInstanceIDFromPathAndPathID(const std::string& pathName, int32_t pathID);
    std::string GetPathName(InstanceID id);
    int GetSerializedClassID(const std::string& pathName, int32_t pathID);
    bool IsLoadableInstanceID(InstanceID id);
    void GetLoadedInstanceIDsAtPath(const std::string& pathName, std::set<InstanceID>& ids);
    void GetInstanceIDsAtPath(const std::string& pathName, std::set<InstanceID>& ids);
    int CountInstanceIDsAtPath(const std::string& pathName);
    void GetInstanceIDsAtPath(const std::string& pathName, std::vector<InstanceID>& ids);
    void GetKnownInstanceIDsAtPath(const std::string& pathName, std::set<InstanceID>& ids);
    void GetAllPathIDsAtPath(const std::string& pathName, std::vector<int32_t>& pathIDs);
    void ResetHighestPathID(const std::string& pathName);
    int GetSerializedClassIDOfInstance(InstanceID id);
    void SeparateInstanceIDRanges();
    InstanceID GetOrCreateInstanceIDLocked(const StoredObjectId& identifier);
    bool IsInstanceIDPersistent(InstanceID id);
    int32_t GetPathIDOfInstance(InstanceID id);
    bool IsFileEmpty(const std::string& pathName);

    // Loading on the main thread.
    Object* LoadObject(InstanceID id) override;
    bool ReloadFromDisk(Object* object);
    void DetachFromFile(InstanceID id, int mode) override;

    // Threaded loading.
    Object* ReadObjectOffMainThread(InstanceID id) override;
    void LoadObjectsOnLoadingThread(const InstanceID* ids, int count, ThreadedLoadProgress* progress);
    void LoadFileObjectsInBackground(const std::string& pathName, const int32_t* pathIDs, InstanceID* instanceIDs,
                                     int count, bool preallocate, ThreadedLoadProgress* progress);
    void LoadFileCompletely(const std::string& pathName);
    void WaitForThreadedIntegration();
    bool HasPendingIntegration();
    void IntegrateLoadedObjects(float budgetSeconds);
    void IntegrateAllLoadedObjects();
    void ExtractWakeQueue(WakeQueue& queue);
    void AwakeExtractedQueue(WakeQueue& queue);
    bool IsIntegrationAllowed() const { return m_IntegrationAllowed.load(std::memory_order_acquire); }

    // The object model's view of the manager.
    bool IsInstanceIDLoadable(InstanceID id) override { return IsLoadableInstanceID(id); }
    void InstanceIDToFileIDAndPathID(InstanceID id, int& fileID, int64_t& pathID) override;
    InstanceID FileIDAndPathIDToInstanceID(int fileID, int64_t pathID) override;

    Remapper& GetRemapper() { return m_Remapper; }
    int GetOptions() const { return m_Options; }
    // The resource images of an open file (none when it is closed).
    const ResourceDataSet* GetResourceImages(int fileIndex);
    int GetFileCount() const { return static_cast<int>(m_Files.size()); }

protected:
    Mutex& GetMainLock() { return m_MainLock; }
    // Grows the per-file tables by one file index.
    void AddFileSlot();

private:
    struct FileRecord {
        SerializedFile* file = nullptr;
        int32_t highestPathID = 0;
        ResourceDataSet images;
        // Opened from a download: its externals may only name streams and data paths.
        bool fromStream = false;
        // The disk file's size and change time when it was last found damaged (size -1:
        // not damaged); it is not read again, nor reported again, until they change.
        int64_t damagedSize = -1;
        int64_t damagedChangeTime = 0;
        // The count of ForgetDamagedFiles calls when the damage was found: a later call
        // forgets it.
        uint64_t damagedForgetCount = 0;
    };
    typedef std::vector<std::pair<int, int> > IndexTable;

    // The pair of the path name or where it would go, compared without regard to case.
    std::vector<std::pair<std::string, std::string> >::iterator FindPathRemap(const std::string& pathName);
    SerializedFile* GetSerializedFileAtIndex(int fileIndex);
    bool RegisterStream(int fileIndex, SerializedFile* file, const std::string& pathName);
    void BuildFileIndexTables(int fileIndex);
    bool IsExternalAllowedForStream(const std::string& pathName);
    void CloseFile(int fileIndex);
    SerializedFile* FileOfInstanceID(InstanceID id, StoredObjectId& identifier);
    // Reads one object on this thread into a new queue entry; onDemand marks it read
    // outside a batch.
    Object* ReadIntoQueue(SerializedFile& file, int32_t pathID, InstanceID id, bool persistent, bool onDemand,
                          ThreadedLoadProgress* progress);
    // Reads one object of a batch into the queue, holding the main lock for that object only.
    void ReadBatchObject(int fileIndex, int32_t pathID, InstanceID id, bool persistent,
                         ThreadedLoadProgress* progress);
    IntegrationEntry* AddIntegrationEntry(InstanceID id);
    void CompleteIntegrationEntry(IntegrationEntry& entry, const TypeTree* storedType, bool safeLoaded);
    // Whether the id has a queue entry, and its object (null when the read made none).
    bool FindQueuedObject(InstanceID id, Object*& object);
    bool IsQueuedOrLoading(InstanceID id);
    void DropQueuedAndLiveIDs(InstanceID* ids, int count);
    void ClearOnDemandSet();
    bool IsOnDemand(InstanceID id);
    // Registers the entry's object and wakes it; called with the integration lock held,
    // which it releases before waking.
    Object* ActivateEntry(IntegrationEntry* entry);
    Object* ActivateQueuedObject(InstanceID id);
    int ActiveFile() const { return m_ActiveFiles.empty() ? -1 : m_ActiveFiles.back(); }

    std::vector<FileRecord> m_Files;
    std::vector<IndexTable> m_GlobalToLocal;
    std::vector<IndexTable> m_LocalToGlobal;
    Remapper m_Remapper;
    std::vector<std::pair<std::string, std::string> > m_PathRemaps;
    int m_BlockBudget;
    std::vector<int> m_ActiveFiles;
    int m_Options;
    std::set<std::string> m_StreamNames;
    Mutex m_MainLock;
    Mutex m_IntegrationLock;
    Mutex m_NamesLock;
    std::atomic<bool> m_IntegrationAllowed{false};
    // Counts ForgetDamagedFiles calls, which take no lock: a level change must not wait for a
    // background read.
    std::atomic<uint64_t> m_ForgetDamagedCount{0};
    // The queue's nodes; used under the integration lock only.
    MemoryPool m_EntryPool;
    std::list<IntegrationEntry, MemoryPoolAllocator<IntegrationEntry> > m_IntegrationQueue;
    std::set<InstanceID> m_OnDemand;
};

PersistentManager* GetPersistentManager();

// Whether a loaded asset bundle holds the scene: its stream is registered under the path
// name "BuildPlayer-<name>". False while there is no persistent manager.
bool IsLevelStreamKnown(const std::string& levelName);
