#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/ExternalFileRef.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/ResourceData.h"
#include "Runtime/Serialize/ThreadedLoadProgress.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/MemoryPoolAllocator.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SerializedFile;
class TypeTree;
class WakeQueue;

// One object read off the main thread and waiting for the main thread to register and
// wake it. The reading thread fills it and publishes it by setting the state ready last; every path
// that meets an entry reads its state, and none hands out or integrates it before it is ready.
struct IntegrationEntry {
    enum State { kReading, kWaking, kReady };

    InstanceID instanceID = 0;
    const TypeTree* storedType = nullptr;
    Object* object = nullptr;
    bool safeLoaded = false;
    std::atomic<int> state{kReading};
    // The thread that reads and wakes it: a request from that thread itself cannot wait.
    ThreadID reader = ThreadID();
    int fileIndex = -1;
    // Its file was unloaded or forgotten: the main thread deletes it once no entry is read or
    // woken (a wake may hold it), never registers it. Written under the integration lock.
    bool dropped = false;

    // Completed: read and woken, set last.
    bool IsReady() const { return state.load(std::memory_order_acquire) == kReady; }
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

    // The read lock. Between the calls of a chain no other thread reads an object or opens or
    // closes a file, except while a call waits for an object another thread is reading (the
    // lock is let go then). Other threads' table changes (instance ids, path names) can land
    // between the calls: the tables lock is not held, since what the chain deletes takes the
    // object map's lock.
    void Lock() { LockReads(false); }
    void Unlock() { UnlockReads(); }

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
    bool DetachToDestroy(InstanceID id) override;
    bool DetachToDelete(InstanceID id) override;
    // Deletes a loaded object once no other thread reads it, keeping its id, so that a reference
    // reads it back from its file. Inside the object map's lock an object being read is left
    // loaded (false), as a destroy there is.
    bool DeleteKeepingID(InstanceID id);

    // Threaded loading.
    Object* ReadObjectOffMainThread(InstanceID id) override;
    bool IsObjectBeingRead(InstanceID id) override;
    void LoadObjectsOnLoadingThread(const InstanceID* ids, int count, ThreadedLoadProgress* progress);
    void LoadFileObjectsInBackground(const std::string& pathName, const int32_t* pathIDs, InstanceID* instanceIDs,
                                     int count, bool preallocate, ThreadedLoadProgress* progress);
    void LoadFileCompletely(const std::string& pathName);
    void WaitForThreadedIntegration();
    bool HasPendingIntegration();
    void IntegrateLoadedObjects(float budgetSeconds);
    void IntegrateAllLoadedObjects();
    // Queued objects whose owner was deleted before they were registered, with the queued
    // rest of their hierarchy: ready ones are deleted now, ones still read or woken once
    // their reader is done. Never under the tables lock alone.
    void DropQueuedObjects(const std::vector<InstanceID>& ids);
    // Those of ids stored in a file that a load is in progress for: a live entry of the file
    // queued, or a batch reading it or about to. Part of such a file's hierarchy may not be
    // live yet, so its live objects are not known to be unreached. Takes the tables lock,
    // then the integration lock.
    std::vector<InstanceID> IDsOfLoadsInProgress(const std::vector<InstanceID>& ids);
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
    Mutex& GetReadLock() { return m_ReadLock; }
    Mutex& GetTablesLock() { return m_TablesLock; }
    // The tables lock alone, for the subclass's path tables: short, taken inside the read lock
    // or without it, never before it.
    void LockTables();
    void UnlockTables();
    // The tables lock alone for the scope: the function touches no file's insides.
    class TablesScope {
    public:
        explicit TablesScope(PersistentManager& manager) : m_Manager(manager) { m_Manager.LockTables(); }
        ~TablesScope() { m_Manager.UnlockTables(); }
        TablesScope(const TablesScope&) = delete;
        TablesScope& operator=(const TablesScope&) = delete;

    private:
        PersistentManager& m_Manager;
    };
    // Threads waiting for an object that another thread is reading or waking.
    int ReadyWaiters() const { return m_ReadyWaiters.load(std::memory_order_acquire); }
    // Threads waiting for the read lock, which a batch gives way to.
    int ReadLockWaiters() const { return m_ReadLockWaiters.load(std::memory_order_acquire); }
    int TablesLockWaiters() const { return m_TablesWaiters.load(std::memory_order_acquire); }
    int BatchesHeldBack() const { return m_BatchesHeldBack.load(std::memory_order_acquire); }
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
        // Counts closes, registrations and forgotten ids: a read or a batch takes nothing more
        // of a file whose count moved since it began.
        uint32_t generation = 0;
        // Reads inside this file's reader on any thread, some paused while their thread lent
        // the read lock: a file closed meanwhile is freed only once none is left.
        int openReads = 0;
        // Objects destroyed from the file: its reader forgets them at a close, and a file
        // opened again under the name must not read them again. Another file registered
        // under the name starts with none.
        std::vector<int32_t> removedPathIDs;
    };
    // A closed file that a paused read was still inside.
    struct RetiredFile {
        int fileIndex;
        SerializedFile* file;
        ResourceDataSet images;
    };
    typedef std::vector<std::pair<int, int> > IndexTable;

    // The pair of the path name or where it would go, compared without regard to case.
    std::vector<std::pair<std::string, std::string> >::iterator FindPathRemap(const std::string& pathName);
    SerializedFile* GetSerializedFileAtIndex(int fileIndex);
    bool RegisterStream(int fileIndex, SerializedFile* file, const std::string& pathName);
    // Opens a stream's disk file with the tables lock let go; the read lock is held.
    bool OpenOutsideTables(SerializedFile& file, const std::string& diskPath, int options, uint32_t offset);
    void BuildFileIndexTables(int fileIndex);
    bool IsExternalAllowedForStream(const std::string& pathName);
    // Whoever calls it: the file's generation moves and its queued objects end.
    void CloseFile(int fileIndex);
    void FreeRetiredFiles(int fileIndex);
    // DetachFromFile's work; false when the object must stay loaded (see DetachToDestroy).
    // Inside the object map's lock it never waits for the read lock: a destroyed object whose
    // file another thread reads is forgotten now and marked removed in its file later.
    bool Detach(InstanceID id, int mode);
    // Logs a detach inside the object map's lock of an object another thread reads; false.
    bool LeftLoadedInsideObjectMap(InstanceID id);
    // Marks the removals of destroyed objects that could not wait for the read lock; both
    // locks held.
    void MarkPendingRemovals();
    // An open file of a bundle (in memory, cached or a stream inside a stored bundle), which
    // the bundle's own unloading closes.
    bool IsStreamFile(int fileIndex) const;
    // Marks the object removed in the file, open or not; the tables lock held, and the read
    // lock when the file is open.
    void MarkRemoved(int fileIndex, int32_t pathID);
    // Drops the id from the remapper (and marks its object removed in its file) unless its
    // live object is no longer the file's; the tables lock is held, and the read lock to mark.
    void ForgetStoredID(InstanceID id, bool markRemoved);
    SerializedFile* FileOfInstanceID(InstanceID id, StoredObjectId& identifier);
    // The read lock, recursive, with its holder known: object reads and everything inside a
    // file (its reader, its object table, its types), and every open, close or registration.
    // A waiter that is not a batch's reader goes before that reader's next object: the batch
    // yields to it between objects.
    void LockReads(bool batchReader);
    // The read lock if it is free or this thread's, without waiting.
    bool TryLockReads();
    void UnlockReads();
    // Releases every level this thread holds and answers how many, for RetakeReads.
    int ReleaseReadsEntirely();
    void RetakeReads(int depth);
    int ReleaseTablesEntirely();
    void RetakeTables(int depth);
    void LockBoth(bool batchReader);
    void UnlockBoth();
    // Waits for an object another thread reads or wakes, both locks released meanwhile.
    void WaitWithoutLocks(InstanceID id);
    // Both locks for the scope.
    class ReadScope;
    // The tables lock let go, the read lock kept, around an object's read or a file's opening:
    // table-only calls of other threads go through meanwhile.
    class TablesReleasedScope;
    // A read inside one file on this thread: the file its references convert against, and the
    // file's generation when the read began.
    class ActiveReadScope;
    // This thread's innermost read of this manager's files is of a file that was closed or
    // registered again since it began (while the read lock was lent): nothing more of that
    // file is read or woken.
    bool InnermostReadEnded() const;

    // Reads one object off the main thread into a new queue entry, outside a batch; both
    // locks are held.
    Object* ReadIntoQueue(SerializedFile& file, int fileIndex, int32_t pathID, InstanceID id, bool persistent);
    // Reads one object of a batch into the queue, holding the read lock for that object only;
    // nothing when the file changed since the batch began (generation).
    void ReadBatchObject(int fileIndex, uint32_t generation, int32_t pathID, InstanceID id, bool persistent,
                         ThreadedLoadProgress* progress);
    uint32_t GenerationOf(int fileIndex) const;
    IntegrationEntry* AddIntegrationEntry(InstanceID id, int fileIndex);
    // Without wake the entry is ended: marked dropped, its object never woken nor registered.
    void CompleteIntegrationEntry(IntegrationEntry& entry, const TypeTree* storedType, bool safeLoaded, bool wake);
    // The live (not dropped) entry of the id, or null; the integration lock is held.
    IntegrationEntry* FindEntryLocked(InstanceID id);
    // Some entry is still read or woken; the integration lock is held.
    bool AnyEntryBusyLocked() const;
    // Ends the entries chosen: the ready ones leave the queue into ended, unless a wake still
    // runs, which may hold ready objects it resolved; the others are marked dropped and
    // deleted once no entry is read or woken. The integration lock is held.
    template <class Chosen>
    void EndEntriesLocked(Chosen chosen, std::vector<Object*>& ended);
    // Adds to ids the ready queued objects of the same hierarchy as one of them (a game
    // object's components, a transform's father, children and game object), to a fixed
    // point; links run through queued objects and the ids given, never through a live
    // object that stays. The integration lock is held.
    void AddQueuedHierarchyLocked(std::set<InstanceID>& ids);
    // Waits, holding no lock of this manager, until the id has no entry that another thread
    // is reading or waking.
    void WaitUntilReadyElsewhere(InstanceID id);
    // Whether another thread is reading or waking the id's entry, or reading it through
    // LoadObject (that object is in the map before it is whole).
    bool IsBeingReadElsewhere(InstanceID id);
    // This thread reads or wakes an entry not yet ready: another thread may be waiting for it,
    // so this one waits for nobody's read in turn.
    bool ReadsAnEntryLocked() const;
    // Wakes every thread waiting for an entry or a LoadObject read to finish.
    void SignalReady();
    // An object LoadObject is reading on the thread named: in the map, not yet whole.
    struct DirectRead {
        ThreadID reader = ThreadID();
        // Handed to a thread that could not wait for it: if its file closes mid-read it is
        // kept, unwoken, not deleted.
        bool handedOut = false;
    };
    class DirectReadScope;
    // Ends the queued objects of a closed file, or of one whose ids are forgotten, and answers
    // the ready ones, for DeleteEndedObjects once the caller's changes are done; the others are
    // deleted once their reader is done with them. Both locks held.
    std::vector<Object*> EndQueuedObjectsOfFile(int fileIndex);
    // Deletes objects that were never registered, with the tables lock let go (the read lock
    // kept): their destructors take the object map's lock.
    void DeleteEndedObjects(const std::vector<Object*>& objects);
    bool IsQueuedOrLoading(InstanceID id);
    // A batch's files, from its set-up until its last object is read and woken.
    class BatchFilesScope;
    void DropQueuedAndLiveIDs(InstanceID* ids, int count);
    void ClearOnDemandSet();
    bool IsOnDemand(InstanceID id);
    // Registers the entry's object and wakes it; called with both locks of
    // LockQueueAndObjectMap held, which it releases before waking.
    Object* ActivateEntry(IntegrationEntry* entry);
    // The object map's lock, then the integration lock; without wait, nothing when the
    // integration lock is taken.
    bool LockQueueAndObjectMap(bool wait);
    Object* ActivateQueuedObject(InstanceID id);
    // The file of this thread's innermost read of this manager's files, or -1; -1 also when
    // that read has ended.
    int ActiveFile() const;

    std::vector<FileRecord> m_Files;
    std::vector<IndexTable> m_GlobalToLocal;
    std::vector<IndexTable> m_LocalToGlobal;
    Remapper m_Remapper;
    std::vector<std::pair<std::string, std::string> > m_PathRemaps;
    int m_BlockBudget;
    std::vector<RetiredFile> m_RetiredFiles;
    int m_Options;
    std::set<std::string> m_StreamNames;
    // Taken in this order: the read lock, the object map's lock, the tables lock, the
    // integration lock. Nothing holding the tables lock takes the read lock or the object
    // map's; nothing holding the object map's waits for the read lock.
    Mutex m_ReadLock;
    std::atomic<ThreadID> m_ReadOwner{ThreadID()};
    int m_ReadDepth = 0;
    std::atomic<int> m_ReadLockWaiters{0};
    // Threads that released the read lock from inside a read of a file, and how often a batch
    // was held back for them.
    std::atomic<int> m_ReadLenders{0};
    std::atomic<int> m_BatchesHeldBack{0};
    // The file records, the index tables, the remapper, the path remaps and the subclass's
    // path tables; the reference conversions made during a read take it alone.
    Mutex m_TablesLock;
    std::atomic<ThreadID> m_TablesOwner{ThreadID()};
    int m_TablesDepth = 0;
    std::atomic<int> m_TablesWaiters{0};
    // Objects destroyed inside the object map's lock while another thread held the read lock,
    // to mark removed in their files by the next thread that takes both locks; under the
    // tables lock.
    struct PendingRemoval {
        StoredObjectId object;
        // The file's generation when it was queued, and whether it was a bundle's stream.
        uint32_t generation;
        bool stream;
    };
    std::vector<PendingRemoval> m_PendingRemovals;
    Mutex m_IntegrationLock;
    // Signalled when an entry becomes ready.
    std::mutex m_ReadyMutex;
    std::condition_variable m_Ready;
    // Entries made ready so far; written under m_ReadyMutex.
    uint64_t m_ReadyEvents = 0;
    std::atomic<int> m_ReadyWaiters{0};
    Mutex m_NamesLock;
    std::atomic<bool> m_IntegrationAllowed{false};
    // Counts ForgetDamagedFiles calls, which take no lock: a level change must not wait for a
    // background read.
    std::atomic<uint64_t> m_ForgetDamagedCount{0};
    // The queue's nodes; used under the integration lock only.
    MemoryPool m_EntryPool;
    std::list<IntegrationEntry, MemoryPoolAllocator<IntegrationEntry> > m_IntegrationQueue;
    std::set<InstanceID> m_OnDemand;
    // The file of each batch running, once per batch and file; under the integration lock.
    std::multiset<int> m_BatchFiles;
    // Under its own lock, under which no other lock is taken (a look-up holding the object
    // map's asks for it); the count is read without it.
    mutable std::mutex m_DirectReadsLock;
    std::map<InstanceID, DirectRead> m_DirectReads;
    std::atomic<int> m_DirectReadCount{0};
};

PersistentManager* GetPersistentManager();

// Whether a loaded asset bundle holds the scene: its stream is registered under the path
// name "BuildPlayer-<name>". False while there is no persistent manager.
bool IsLevelStreamKnown(const std::string& levelName);
