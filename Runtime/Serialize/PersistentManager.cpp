#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/WakeQueue.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

const char* const PersistentManager::kBuiltinResourcesPath = "library/orvex default resources";

namespace {

PersistentManager* gPersistentManager = nullptr;

const int kWakeFromLoad = 1;
const int kScriptComponentClassID = 114;
const int kWakeFromThreadedLoad = 3;

double RealtimeSinceStartup() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool IsBuiltinResources(const std::string& pathName) {
    return StrICmp(pathName.c_str(), PersistentManager::kBuiltinResourcesPath) == 0;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) { return StrICmp(a.c_str(), b.c_str()) < 0; }

// Inserts or overwrites key -> value in a table sorted by key.
void SetTableEntry(std::vector<std::pair<int, int> >& table, int key, int value) {
    auto found = std::lower_bound(table.begin(), table.end(), key,
                                  [](const std::pair<int, int>& entry, int k) { return entry.first < k; });
    if (found != table.end() && found->first == key) {
        found->second = value;
    } else {
        table.insert(found, std::make_pair(key, value));
    }
}

bool FindTableEntry(const std::vector<std::pair<int, int> >& table, int key, int& value) {
    auto found = std::lower_bound(table.begin(), table.end(), key,
                                  [](const std::pair<int, int>& entry, int k) { return entry.first < k; });
    if (found == table.end() || found->first != key) {
        return false;
    }
    value = found->second;
    return true;
}

bool HasParentComponent(const std::string& path) {
    for (const std::string& part : SplitString(path, '/')) {
        for (const std::string& piece : SplitString(part, '\\')) {
            if (piece == "..") return true;
        }
    }
    return false;
}

struct ActiveRead {
    const PersistentManager* manager;
    int fileIndex;
    uint32_t generation;
};

// Each thread's own reads, innermost last. A thread that lends the read lock from inside a
// read keeps its reads as they were: another thread's reads meanwhile never sit on top of them.
// Each names its manager: a read of one manager's file, nested in another's, is not the other's.
thread_local std::vector<ActiveRead> tActiveReads;

const ActiveRead* InnermostReadOf(const PersistentManager* manager) {
    for (auto i = tActiveReads.rbegin(); i != tActiveReads.rend(); ++i) {
        if (i->manager == manager) return &*i;
    }
    return nullptr;
}

// The file itself, not a link, and inside the folder once every link on the way is followed:
// a link put in place of a cached file or of its entry folder would open a file from anywhere.
bool IsPlainFileInside(const std::string& path, const std::string& folder) {
    const std::string absolute = MakeAbsolutePath(path);
    struct stat info;
    if (folder.empty() || ::lstat(absolute.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    std::unique_ptr<char, decltype(&std::free)> resolvedFile(::realpath(absolute.c_str(), nullptr), &std::free);
    std::unique_ptr<char, decltype(&std::free)> resolvedFolder(::realpath(MakeAbsolutePath(folder).c_str(), nullptr),
                                                               &std::free);
    if (resolvedFile == nullptr || resolvedFolder == nullptr) {
        return false;
    }
    std::string inside = resolvedFolder.get();
    if (inside.back() != '/') {
        inside += '/';
    }
    return std::strncmp(resolvedFile.get(), inside.c_str(), inside.size()) == 0;
}

}  // namespace

PersistentManager* GetPersistentManager() { return gPersistentManager; }

// Keeps a file pushed while its references are converted.
class PersistentManager::ActiveReadScope {
public:
    ActiveReadScope(PersistentManager& manager, int fileIndex) : m_Manager(manager), m_FileIndex(fileIndex) {
        tActiveReads.push_back(ActiveRead{&manager, fileIndex, manager.GenerationOf(fileIndex)});
        ++m_Manager.m_Files[static_cast<size_t>(fileIndex)].openReads;
    }
    ~ActiveReadScope() {
        tActiveReads.pop_back();
        if (--m_Manager.m_Files[static_cast<size_t>(m_FileIndex)].openReads == 0) m_Manager.FreeRetiredFiles(m_FileIndex);
    }
    ActiveReadScope(const ActiveReadScope&) = delete;
    ActiveReadScope& operator=(const ActiveReadScope&) = delete;

private:
    PersistentManager& m_Manager;
    int m_FileIndex;
};

// Marks an object LoadObject reads (or ReloadFromDisk reads into) on this thread, from before
// its creation until it is woken or dropped. A nested LoadObject of the same id on this
// thread leaves the outer mark.
class PersistentManager::DirectReadScope {
public:
    DirectReadScope(PersistentManager& manager, InstanceID id) : m_Manager(manager), m_ID(id) {
        std::lock_guard<std::mutex> lock(m_Manager.m_DirectReadsLock);
        DirectRead read;
        read.reader = Thread::GetCurrentThreadID();
        m_Owner = m_Manager.m_DirectReads.emplace(id, read).second;
        if (m_Owner) m_Manager.m_DirectReadCount.fetch_add(1, std::memory_order_acq_rel);
    }
    ~DirectReadScope() {
        if (!m_Owner) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_Manager.m_DirectReadsLock);
            m_Manager.m_DirectReads.erase(m_ID);
            m_Manager.m_DirectReadCount.fetch_sub(1, std::memory_order_acq_rel);
        }
        m_Manager.SignalReady();
    }
    bool HandedOut() const {
        std::lock_guard<std::mutex> lock(m_Manager.m_DirectReadsLock);
        auto found = m_Manager.m_DirectReads.find(m_ID);
        return found != m_Manager.m_DirectReads.end() && found->second.handedOut;
    }
    DirectReadScope(const DirectReadScope&) = delete;
    DirectReadScope& operator=(const DirectReadScope&) = delete;

private:
    PersistentManager& m_Manager;
    InstanceID m_ID;
    bool m_Owner = false;
};

int PersistentManager::ActiveFile() const {
    const ActiveRead* read = InnermostReadOf(this);
    return read == nullptr || InnermostReadEnded() ? -1 : read->fileIndex;
}

bool PersistentManager::InnermostReadEnded() const {
    const ActiveRead* read = InnermostReadOf(this);
    return read != nullptr && GenerationOf(read->fileIndex) != read->generation;
}

class PersistentManager::ReadScope {
public:
    explicit ReadScope(PersistentManager& manager, bool batchReader = false) : m_Manager(manager) {
        m_Manager.LockBoth(batchReader);
    }
    ~ReadScope() { m_Manager.UnlockBoth(); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    PersistentManager& m_Manager;
};

class PersistentManager::TablesReleasedScope {
public:
    explicit TablesReleasedScope(PersistentManager& manager)
        : m_Manager(manager), m_Depth(manager.ReleaseTablesEntirely()) {
        // Only the read lock keeps the file being read open.
        AssertMsg(Thread::IsCurrentThread(manager.m_ReadOwner.load(std::memory_order_relaxed)),
                  "The persistent manager's tables lock let go outside a read");
    }
    ~TablesReleasedScope() { m_Manager.RetakeTables(m_Depth); }
    TablesReleasedScope(const TablesReleasedScope&) = delete;
    TablesReleasedScope& operator=(const TablesReleasedScope&) = delete;

private:
    PersistentManager& m_Manager;
    int m_Depth;
};

class PersistentManager::BatchFilesScope {
public:
    explicit BatchFilesScope(PersistentManager& manager) : m_Manager(manager) {}
    ~BatchFilesScope() {
        if (m_Files.empty()) return;
        Mutex::AutoLock lock(m_Manager.m_IntegrationLock);
        for (int fileIndex : m_Files) m_Manager.m_BatchFiles.erase(m_Manager.m_BatchFiles.find(fileIndex));
    }
    // Before the batch lets the read lock go at its set-up: a collection holding it sees the
    // batch either running or not begun.
    void Add(int fileIndex) {
        if (std::find(m_Files.begin(), m_Files.end(), fileIndex) != m_Files.end()) return;
        Mutex::AutoLock lock(m_Manager.m_IntegrationLock);
        m_Manager.m_BatchFiles.insert(fileIndex);
        m_Files.push_back(fileIndex);
    }
    BatchFilesScope(const BatchFilesScope&) = delete;
    BatchFilesScope& operator=(const BatchFilesScope&) = delete;

private:
    PersistentManager& m_Manager;
    std::vector<int> m_Files;
};

void PersistentManager::LockReads(bool batchReader) {
    const ThreadID self = Thread::GetCurrentThreadID();
    if (Thread::IsCurrentThread(m_ReadOwner.load(std::memory_order_relaxed))) {
        ++m_ReadDepth;
        return;
    }
    // The one order: a thread holding the tables lock waiting here could wait for a read that
    // waits for the tables lock.
    AssertMsg(!Thread::IsCurrentThread(m_TablesOwner.load(std::memory_order_relaxed)),
              "The persistent manager's read lock taken while its tables lock is held");
    if (batchReader) {
        // A batch reads its next object only once nobody else waits: a main-thread load waits
        // for one object of the batch, not for as many as the batch can take the lock again.
        // Nor while the lock is lent by a thread inside a read, whose reader stays open.
        bool heldBack = false;
        while (true) {
            for (int round = 0; m_ReadLockWaiters.load(std::memory_order_acquire) != 0 ||
                                m_ReadLenders.load(std::memory_order_acquire) != 0;
                 ++round) {
                if (m_ReadLenders.load(std::memory_order_acquire) != 0 && !heldBack) {
                    heldBack = true;
                    m_BatchesHeldBack.fetch_add(1, std::memory_order_acq_rel);
                }
                // A waiter that wants a lock another holder keeps long is not spun for.
                if (round < 64) {
                    std::this_thread::yield();
                } else {
                    Thread::Sleep(0.0002);
                }
            }
            m_ReadLock.Lock();
            // A lender counts itself before it releases the lock, so this sees it.
            if (m_ReadLenders.load(std::memory_order_acquire) == 0) break;
            m_ReadLock.Unlock();
        }
    } else {
        // Counted before it tries: a batch that finishes its object between a failed try and
        // the count would see nobody waiting and read one more.
        m_ReadLockWaiters.fetch_add(1, std::memory_order_acq_rel);
        m_ReadLock.Lock();
        m_ReadLockWaiters.fetch_sub(1, std::memory_order_acq_rel);
    }
    m_ReadOwner.store(self, std::memory_order_relaxed);
    m_ReadDepth = 1;
}

bool PersistentManager::TryLockReads() {
    if (Thread::IsCurrentThread(m_ReadOwner.load(std::memory_order_relaxed))) {
        ++m_ReadDepth;
        return true;
    }
    if (!m_ReadLock.TryLock()) {
        return false;
    }
    m_ReadOwner.store(Thread::GetCurrentThreadID(), std::memory_order_relaxed);
    m_ReadDepth = 1;
    return true;
}

void PersistentManager::UnlockReads() {
    if (--m_ReadDepth == 0) {
        m_ReadOwner.store(ThreadID(), std::memory_order_relaxed);
        m_ReadLock.Unlock();
    }
}

int PersistentManager::ReleaseReadsEntirely() {
    if (!Thread::IsCurrentThread(m_ReadOwner.load(std::memory_order_relaxed))) {
        return 0;
    }
    const int depth = m_ReadDepth;
    m_ReadDepth = 1;
    UnlockReads();
    return depth;
}

void PersistentManager::RetakeReads(int depth) {
    if (depth == 0) {
        return;
    }
    LockReads(false);
    m_ReadDepth = depth;
}

void PersistentManager::LockTables() {
    if (Thread::IsCurrentThread(m_TablesOwner.load(std::memory_order_relaxed))) {
        ++m_TablesDepth;
        return;
    }
    if (!m_TablesLock.TryLock()) {
        m_TablesWaiters.fetch_add(1, std::memory_order_acq_rel);
        m_TablesLock.Lock();
        m_TablesWaiters.fetch_sub(1, std::memory_order_acq_rel);
    }
    m_TablesOwner.store(Thread::GetCurrentThreadID(), std::memory_order_relaxed);
    m_TablesDepth = 1;
}

void PersistentManager::UnlockTables() {
    if (--m_TablesDepth == 0) {
        m_TablesOwner.store(ThreadID(), std::memory_order_relaxed);
        m_TablesLock.Unlock();
    }
}

int PersistentManager::ReleaseTablesEntirely() {
    if (!Thread::IsCurrentThread(m_TablesOwner.load(std::memory_order_relaxed))) {
        return 0;
    }
    const int depth = m_TablesDepth;
    m_TablesDepth = 1;
    UnlockTables();
    return depth;
}

void PersistentManager::RetakeTables(int depth) {
    if (depth == 0) {
        return;
    }
    LockTables();
    m_TablesDepth = depth;
}

void PersistentManager::LockBoth(bool batchReader) {
    LockReads(batchReader);
    LockTables();
    if (!m_PendingRemovals.empty()) MarkPendingRemovals();
}

void PersistentManager::MarkPendingRemovals() {
    // Taken out first: an open lets the tables lock go, and others may queue meanwhile.
    std::vector<PendingRemoval> removals;
    removals.swap(m_PendingRemovals);
    for (const PendingRemoval& removal : removals) {
        const int index = removal.object.serializedFileIndex;
        if (index < 0 || index >= static_cast<int>(m_Files.size())) continue;
        // A disk file closed and opened again is the same file; a stream registered again
        // under the name is another bundle's.
        if (GenerationOf(index) != removal.generation && (removal.stream || IsStreamFile(index))) continue;
        MarkRemoved(index, removal.object.pathID);
    }
}

void PersistentManager::MarkRemoved(int fileIndex, int32_t pathID) {
    if (fileIndex < 0 || fileIndex >= static_cast<int>(m_Files.size())) return;
    FileRecord& record = m_Files[static_cast<size_t>(fileIndex)];
    std::vector<int32_t>& removed = record.removedPathIDs;
    // Sorted: every stored object of a file may be destroyed at exit.
    auto at = std::lower_bound(removed.begin(), removed.end(), pathID);
    if (at == removed.end() || *at != pathID) removed.insert(at, pathID);
    if (record.file != nullptr) record.file->MarkObjectRemoved(pathID);
}

bool PersistentManager::IsStreamFile(int fileIndex) const {
    const FileRecord& record = m_Files[static_cast<size_t>(fileIndex)];
    return record.file != nullptr &&
           (record.fromStream || record.file->IsOpenedFromMemory() || record.file->IsCachedStream());
}

void PersistentManager::UnlockBoth() {
    UnlockTables();
    UnlockReads();
}

void PersistentManager::WaitWithoutLocks(InstanceID id) {
    // Inside a read of a file (a nested load) the reader of that file stays open: only the
    // awaited object's own thread may take the lock meanwhile, no batch its next object.
    const bool lend = Thread::IsCurrentThread(m_ReadOwner.load(std::memory_order_relaxed)) &&
                      (m_ReadDepth > 1 || InnermostReadOf(this) != nullptr);
    if (lend) m_ReadLenders.fetch_add(1, std::memory_order_acq_rel);
    const int tables = ReleaseTablesEntirely();
    const int reads = ReleaseReadsEntirely();
    WaitUntilReadyElsewhere(id);
    RetakeReads(reads);
    RetakeTables(tables);
    if (lend) m_ReadLenders.fetch_sub(1, std::memory_order_acq_rel);
}

bool IsLevelStreamKnown(const std::string& levelName) {
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr && manager->IsRegisteredStreamName("BuildPlayer-" + levelName);
}

PersistentManager::PersistentManager(int options, int blockBudget)
    : m_BlockBudget(blockBudget),
      m_Options(options),
      m_EntryPool("Remapper pool", 64, 16384, kMemPoolAlloc),
      m_IntegrationQueue(MemoryPoolAllocator<IntegrationEntry>(m_EntryPool)) {
    gPersistentManager = this;
    SetPersistentObjectSource(this);
    RegisterSafeBinaryReadConversions();
}

PersistentManager::~PersistentManager() {
    {
        ReadScope lock(*this);
        for (size_t i = 0; i < m_Files.size(); ++i) CloseFile(static_cast<int>(i));
        for (size_t i = 0; i < m_Files.size(); ++i) FreeRetiredFiles(static_cast<int>(i));
        if (gPersistentManager == this) {
            gPersistentManager = nullptr;
        }
        if (GetPersistentObjectSource() == this) {
            SetPersistentObjectSource(nullptr);
        }
    }
}

void PersistentManager::AddFileSlot() {
    m_Files.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

// ---- path names and files ----

std::vector<std::pair<std::string, std::string> >::iterator PersistentManager::FindPathRemap(
    const std::string& pathName) {
    return std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), pathName,
                            [](const std::pair<std::string, std::string>& entry, const std::string& name) {
                                return LessIgnoringCase(entry.first, name);
                            });
}

void PersistentManager::SetPathRemap(const std::string& pathName, const std::string& target) {
    TablesScope lock(*this);
    auto found = FindPathRemap(pathName);
    const bool present = found != m_PathRemaps.end() && StrICmp(found->first.c_str(), pathName.c_str()) == 0;
    if (target.empty()) {
        if (present) m_PathRemaps.erase(found);
        return;
    }
    if (!present) {
        m_PathRemaps.insert(found, std::make_pair(pathName, target));
    }
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& pathName) {
    TablesScope lock(*this);
    auto found = FindPathRemap(pathName);
    if (found != m_PathRemaps.end() && StrICmp(found->first.c_str(), pathName.c_str()) == 0) {
        return found->second;
    }
    return MakeAbsolutePath(pathName);
}

SerializedFile* PersistentManager::GetSerializedFile(const std::string& pathName) {
    ReadScope lock(*this);
    return GetSerializedFileAtIndex(InsertPathName(pathName, true));
}

bool PersistentManager::IsFileLoaded(const std::string& pathName) {
    TablesScope lock(*this);
    int index = InsertPathName(pathName, false);
    return index != -1 && m_Files[static_cast<size_t>(index)].file != nullptr;
}

bool PersistentManager::IsRegisteredStreamName(const std::string& pathName) {
    Mutex::AutoLock lock(m_NamesLock);
    return m_StreamNames.count(pathName) != 0;
}

void PersistentManager::ForgetDamagedFiles() {
    // Not a walk over the file list, which a loading thread may grow, nor a wait for the main
    // lock, which it holds while it reads: every damage found before this call is forgotten.
    m_ForgetDamagedCount.fetch_add(1, std::memory_order_acq_rel);
}

SerializedFile* PersistentManager::GetSerializedFileAtIndex(int fileIndex) {
    if (fileIndex < 0 || fileIndex >= static_cast<int>(m_Files.size())) {
        return nullptr;
    }
    FileRecord& record = m_Files[static_cast<size_t>(fileIndex)];
    if (record.file != nullptr) {
        return record.file;
    }
    const std::string pathName = FileIndexToPathName(fileIndex);
    if (pathName.empty()) {
        return nullptr;
    }
    const std::string realPath = RemapToAbsolutePath(pathName);
    if (!IsRegularFile(realPath)) {
        return nullptr;
    }
    struct stat status;
    const bool stamped = stat(realPath.c_str(), &status) == 0;
    const int64_t changeTime =
        stamped ? static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec : 0;
    const uint64_t forgetCount = m_ForgetDamagedCount.load(std::memory_order_acquire);
    if (stamped && record.damagedSize == static_cast<int64_t>(status.st_size) &&
        record.damagedChangeTime == changeTime && record.damagedForgetCount == forgetCount) {
        return nullptr;
    }
    const int options = IsBuiltinResources(pathName) ? kDefaultResourcesFile : 0;
    const char* const kExtensions[ResourceDataSet::kCount] = {"resG", "res", "resS"};
    ResourceDataSet images;
    for (int image = 0; image < ResourceDataSet::kCount; ++image) {
        const std::string imagePath = AppendExtension(realPath, kExtensions[image]);
        if (IsRegularFile(imagePath)) {
            images.images[image] = new ResourceData(imagePath, image == ResourceDataSet::kStreamedImage);
        }
    }
    SerializedFile* file = new SerializedFile();
    file->SetNameForReads(pathName);
    bool opened = false;
    {
        // The header is read under the read lock alone, which keeps any other open or close
        // out; the record is found again afterwards, the file list may have grown meanwhile.
        TablesReleasedScope unlocked(*this);
        opened = file->InitializeRead(realPath, images, kCacheBlockSize, m_BlockBudget, options, 0);
    }
    m_Files[static_cast<size_t>(fileIndex)].file = file;
    m_Files[static_cast<size_t>(fileIndex)].images = images;
    if (!opened) {
        // Reported once: every frame's lookups would read and report the same damage again.
        // Stamped before the close, which lets the tables lock go.
        FileRecord& damaged = m_Files[static_cast<size_t>(fileIndex)];
        damaged.damagedSize = stamped ? static_cast<int64_t>(status.st_size) : -1;
        damaged.damagedChangeTime = changeTime;
        damaged.damagedForgetCount = forgetCount;
        CloseFile(fileIndex);
        return nullptr;
    }
    m_Files[static_cast<size_t>(fileIndex)].damagedSize = -1;
    m_Files[static_cast<size_t>(fileIndex)].fromStream = false;
    for (int32_t pathID : m_Files[static_cast<size_t>(fileIndex)].removedPathIDs) file->MarkObjectRemoved(pathID);
    BuildFileIndexTables(fileIndex);
    return file;
}

const ResourceDataSet* PersistentManager::GetResourceImages(int fileIndex) {
    ReadScope lock(*this);
    if (fileIndex < 0 || fileIndex >= static_cast<int>(m_Files.size()) ||
        m_Files[static_cast<size_t>(fileIndex)].file == nullptr) {
        return nullptr;
    }
    return &m_Files[static_cast<size_t>(fileIndex)].images;
}

void PersistentManager::CloseFile(int fileIndex) {
    FileRecord& record = m_Files[static_cast<size_t>(fileIndex)];
    // A bundle's stream is never opened again as itself: another registered under the name is
    // another file.
    if (IsStreamFile(fileIndex)) record.removedPathIDs.clear();
    if (record.openReads > 0) {
        // A read paused inside it (its thread lent the read lock) still holds its reader.
        m_RetiredFiles.push_back(RetiredFile{fileIndex, record.file, record.images});
    } else {
        delete record.file;
        for (ResourceData* image : record.images.images) delete image;
    }
    record.file = nullptr;
    record.images = ResourceDataSet();
    record.fromStream = false;
    m_GlobalToLocal[static_cast<size_t>(fileIndex)].clear();
    m_LocalToGlobal[static_cast<size_t>(fileIndex)].clear();
    // Whoever closes it: a read paused in it, a batch or a queued object must not take the
    // emptied tables, or a file opened again under the name, for its own. Last: the tables
    // lock is let go to delete them.
    DeleteEndedObjects(EndQueuedObjectsOfFile(fileIndex));
}

void PersistentManager::FreeRetiredFiles(int fileIndex) {
    for (auto i = m_RetiredFiles.begin(); i != m_RetiredFiles.end();) {
        if (i->fileIndex != fileIndex) {
            ++i;
            continue;
        }
        delete i->file;
        for (ResourceData* image : i->images.images) delete image;
        i = m_RetiredFiles.erase(i);
    }
}

bool PersistentManager::IsExternalAllowedForStream(const std::string& pathName) {
    if (IsRegisteredStreamName(pathName) || IsBuiltinResources(pathName)) {
        return true;
    }
    // Drive letters count as absolute too: the file may come from any kind of machine.
    const bool hasDrive = pathName.size() >= 2 && pathName[1] == ':';
    return !pathName.empty() && !IsAbsolutePath(pathName) && pathName[0] != '/' && pathName[0] != '\\' &&
           !hasDrive && !HasParentComponent(pathName);
}

void PersistentManager::BuildFileIndexTables(int fileIndex) {
    FileRecord& record = m_Files[static_cast<size_t>(fileIndex)];
    SerializedFile& file = *record.file;
    record.highestPathID = std::max(record.highestPathID, file.GetHighestID());
    for (size_t i = 0; i < file.GetExternalCount(); ++i) {
        const ExternalFileRef& external = file.GetExternal(i);
        // A downloaded file must not reach files of the machine outside the data folder.
        if (m_Files[static_cast<size_t>(fileIndex)].fromStream && !IsExternalAllowedForStream(external.pathName)) {
            ErrorString(FormatString("The downloaded file '%s' refers to '%s', which it may not reach; its "
                                     "references there are left empty.",
                                     FileIndexToPathName(fileIndex).c_str(), external.pathName.c_str()));
            continue;
        }
        const int global = InsertExternalFileRef(external, true);
        const int fileID = static_cast<int>(i) + 1;
        SetTableEntry(m_GlobalToLocal[static_cast<size_t>(fileIndex)], global, fileID);
        SetTableEntry(m_LocalToGlobal[static_cast<size_t>(fileIndex)], fileID, global);
    }
    SetTableEntry(m_GlobalToLocal[static_cast<size_t>(fileIndex)], fileIndex, 0);
    SetTableEntry(m_LocalToGlobal[static_cast<size_t>(fileIndex)], 0, fileIndex);
}

bool PersistentManager::RegisterStream(int fileIndex, SerializedFile* file, const std::string& pathName) {
    FileRecord& record = m_Files[static_cast<size_t>(fileIndex)];
    record.file = file;
    file->SetNameForReads(FileIndexToPathName(fileIndex));
    record.fromStream = true;
    record.removedPathIDs.clear();
    ++record.generation;
    {
        // Before the tables: the stream may name itself among its externals.
        Mutex::AutoLock names(m_NamesLock);
        m_StreamNames.insert(pathName);
    }
    BuildFileIndexTables(fileIndex);
    return true;
}

bool PersistentManager::OpenOutsideTables(SerializedFile& file, const std::string& diskPath, int options,
                                          uint32_t offset) {
    // The header is read under the read lock alone; the file is nobody's until registered.
    TablesReleasedScope unlocked(*this);
    return file.InitializeRead(diskPath, ResourceDataSet(), kCacheBlockSize, m_BlockBudget, options, offset);
}

bool PersistentManager::LoadExternalStream(const std::string& pathName, const std::string& diskPath, int options,
                                           uint32_t offset) {
    ReadScope lock(*this);
    const int index = InsertPathName(pathName, true);
    if (m_Files[static_cast<size_t>(index)].file != nullptr || !IsRegularFile(diskPath)) {
        return false;
    }
    SerializedFile* file = new SerializedFile();
    if (!OpenOutsideTables(*file, diskPath, options, offset)) {
        delete file;
        return false;
    }
    return RegisterStream(index, file, pathName);
}

bool PersistentManager::LoadStreamFromMemory(const std::string& pathName, uint8_t** blocks, uint32_t offset,
                                             size_t length) {
    ReadScope lock(*this);
    const int index = InsertPathName(pathName, true);
    if (m_Files[static_cast<size_t>(index)].file != nullptr) {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    const int options = IsBuiltinResources(pathName) ? (kDefaultResourcesFile | 0x100) : 0x100;
    SerializedFile* file = new SerializedFile();
    file->SetDisplayName(RemapToAbsolutePath(pathName));
    bool opened = false;
    {
        // As the other opens: the header is parsed under the read lock alone.
        TablesReleasedScope unlocked(*this);
        opened = file->InitializeReadFromMemory(blocks, length, offset, options);
    }
    if (!opened) {
        delete file;
        return false;
    }
    return RegisterStream(index, file, pathName);
}

bool PersistentManager::LoadCachedStream(const std::string& pathName, const std::string& diskPath,
                                         const std::string& cacheRoot) {
    ReadScope lock(*this);
    const int index = InsertPathName(pathName, true);
    if (m_Files[static_cast<size_t>(index)].file != nullptr) {
        // The open file stays: replacing it would pull it from under objects reading it.
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!IsRegularFile(diskPath)) {
        return false;
    }
    if (!IsPlainFileInside(diskPath, cacheRoot)) {
        ErrorString(FormatString("The cached file %s is a link or lies outside the download cache %s", diskPath.c_str(),
                                 cacheRoot.c_str()));
        return false;
    }
    SerializedFile* file = new SerializedFile();
    if (!OpenOutsideTables(*file, diskPath, 0x100, 0)) {
        delete file;
        return false;
    }
    file->SetCachedStream(true);
    return RegisterStream(index, file, pathName);
}

void PersistentManager::UnloadStream(const std::string& pathName) {
    ReadScope lock(*this);
    const int index = InsertPathName(pathName, false);
    if (index == -1 || m_Files[static_cast<size_t>(index)].file == nullptr) {
        return;
    }
    {
        // Before the close, which lets the tables lock go: nobody sees the name of a closed stream.
        Mutex::AutoLock names(m_NamesLock);
        m_StreamNames.erase(pathName);
    }
    CloseFile(index);
}

void PersistentManager::UnloadUnflaggedFiles() {
    ReadScope lock(*this);
    int closed = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Files.size(); ++i) {
        SerializedFile* file = m_Files[i].file;
        if (file == nullptr) continue;
        // A bundle's files, in memory, cached or inside a stored bundle on disk, are closed by
        // the bundle's own unloading.
        if (IsStreamFile(static_cast<int>(i))) {
            ++kept;
            continue;
        }
        CloseFile(static_cast<int>(i));
        ++closed;
    }
    ConsolePrintf("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
                  closed, kept, 0);
}

void PersistentManager::UnloadAllStreams() {
    ReadScope lock(*this);
    for (size_t i = 0; i < m_Files.size(); ++i) {
        if (m_Files[i].file == nullptr) continue;
        CloseFile(static_cast<int>(i));
    }
}

void PersistentManager::UnloadMemoryStreams() {
    ReadScope lock(*this);
    {
        // Before the closes, which let the tables lock go.
        Mutex::AutoLock names(m_NamesLock);
        m_StreamNames.clear();
    }
    for (size_t i = 0; i < m_Files.size(); ++i) {
        SerializedFile* file = m_Files[i].file;
        if (file != nullptr && (file->IsOpenedFromMemory() || file->IsCachedStream())) {
            CloseFile(static_cast<int>(i));
        }
    }
}

bool PersistentManager::ForgetInstanceIDsAtPath(const std::string& pathName) {
    ReadScope lock(*this);
    const int index = InsertPathName(pathName, false);
    if (index == -1) {
        return false;
    }
    // Read under the ids forgotten here, they would be copies nothing could find again.
    const std::vector<Object*> ended = EndQueuedObjectsOfFile(index);
    std::set<InstanceID> removed;
    m_Remapper.RemoveCompleteSerializedFileIndex(index, removed);
    DeleteEndedObjects(ended);
    return true;
}

// ---- instance ids and references ----

InstanceID PersistentManager::LocalIdentifierToInstanceID(int fileID, int32_t pathID) {
    // Called from inside a read, which holds the read lock and has let the tables lock go.
    TablesScope lock(*this);
    const int active = ActiveFile();
    if (pathID == 0 || active == -1) {
        return 0;
    }
    int global = active;
    if (fileID != 0 && !FindTableEntry(m_LocalToGlobal[static_cast<size_t>(active)], fileID, global)) {
        return 0;
    }
    return m_Remapper.GetOrCreateInstanceID(StoredObjectId(global, pathID));
}

void PersistentManager::InstanceIDToLocalIdentifier(InstanceID id, int& fileID, int32_t& pathID) {
    fileID = 0;
    pathID = 0;
    TablesScope lock(*this);
    StoredObjectId identifier;
    const int active = ActiveFile();
    if (id == 0 || active == -1 || !m_Remapper.InstanceIDToStoredObjectId(id, identifier)) {
        return;
    }
    int local = 0;
    if (!FindTableEntry(m_GlobalToLocal[static_cast<size_t>(active)], identifier.serializedFileIndex, local)) {
        SerializedFile* file = m_Files[static_cast<size_t>(active)].file;
        if (file == nullptr) {
            return;
        }
        file->AddExternalRef(FileIndexToExternalFileRef(identifier.serializedFileIndex));
        local = static_cast<int>(file->GetExternalCount());
        SetTableEntry(m_GlobalToLocal[static_cast<size_t>(active)], identifier.serializedFileIndex, local);
        SetTableEntry(m_LocalToGlobal[static_cast<size_t>(active)], local, identifier.serializedFileIndex);
    }
    fileID = local;
    pathID = identifier.pathID;
}

void PersistentManager::InstanceIDToFileIDAndPathID(InstanceID id, int& fileID, int64_t& pathID) {
    int32_t path = 0;
    InstanceIDToLocalIdentifier(id, fileID, path);
    pathID = path;
}

InstanceID PersistentManager::FileIDAndPathIDToInstanceID(int fileID, int64_t pathID) {
    return LocalIdentifierToInstanceID(fileID, static_cast<int32_t>(pathID));
}

InstanceID PersistentManager::GetInstanceIDFromPathAndPathID(const std::string& pathName, int32_t pathID) {
    TablesScope lock(*this);
    return m_Remapper.GetOrCreateInstanceID(StoredObjectId(InsertPathName(pathName, true), pathID));
}

InstanceID PersistentManager::GetOrCreateInstanceIDLocked(const StoredObjectId& identifier) {
    TablesScope lock(*this);
    return m_Remapper.GetOrCreateInstanceID(identifier);
}

std::string PersistentManager::GetPathName(InstanceID id) {
    TablesScope lock(*this);
    StoredObjectId identifier;
    if (!m_Remapper.InstanceIDToStoredObjectId(id, identifier)) {
        return std::string();
    }
    return FileIndexToPathName(identifier.serializedFileIndex);
}

int PersistentManager::GetSerializedClassID(const std::string& pathName, int32_t pathID) {
    ReadScope lock(*this);
    SerializedFile* file = GetSerializedFile(pathName);
    if (file == nullptr || !file->IsAvailable(pathID)) {
        return -1;
    }
    return file->GetClassID(pathID);
}

bool PersistentManager::IsLoadableInstanceID(InstanceID id) {
    // A queued id, or one the remapper does not know, is answered without waiting for another
    // thread's read; the file's object table is the read lock's.
    if (IsQueuedOrLoading(id)) {
        return true;
    }
    {
        TablesScope tables(*this);
        if (!m_Remapper.IsKnown(id)) return false;
    }
    ReadScope lock(*this);
    if (IsQueuedOrLoading(id)) {
        return true;
    }
    StoredObjectId identifier;
    SerializedFile* file = FileOfInstanceID(id, identifier);
    if (file == nullptr || !file->IsAvailable(identifier.pathID)) {
        return false;
    }
    const ClassRecord* record = Object::ClassInfoForId(file->GetClassID(identifier.pathID));
    return record != nullptr && !record->isAbstract && record->factory != nullptr;
}

bool PersistentManager::IsInstanceIDPersistent(InstanceID id) {
    TablesScope lock(*this);
    return m_Remapper.IsKnown(id);
}

int32_t PersistentManager::GetPathIDOfInstance(InstanceID id) {
    TablesScope lock(*this);
    StoredObjectId identifier;
    return m_Remapper.InstanceIDToStoredObjectId(id, identifier) ? identifier.pathID : 0;
}

void PersistentManager::GetLoadedInstanceIDsAtPath(const std::string& pathName, std::set<InstanceID>& ids) {
    TablesScope lock(*this);
    const int index = InsertPathName(pathName, false);
    if (index != -1) {
        m_Remapper.GetLoadedInstanceIDsAtFile(index, ids);
    }
}

void PersistentManager::GetInstanceIDsAtPath(const std::string& pathName, std::set<InstanceID>& ids) {
    ReadScope lock(*this);
    const int index = InsertPathName(pathName, true);
    if (SerializedFile* file = GetSerializedFileAtIndex(index)) {
        std::vector<int32_t> pathIDs;
        file->GetAllFileIDs(pathIDs);
        for (int32_t pathID : pathIDs) ids.insert(m_Remapper.GetOrCreateInstanceID(StoredObjectId(index, pathID)));
    }
    m_Remapper.GetLoadedInstanceIDsAtFile(index, ids);
}

int PersistentManager::CountInstanceIDsAtPath(const std::string& pathName) {
    std::set<InstanceID> ids;
    GetInstanceIDsAtPath(pathName, ids);
    return static_cast<int>(ids.size());
}

void PersistentManager::GetInstanceIDsAtPath(const std::string& pathName, std::vector<InstanceID>& ids) {
    std::set<InstanceID> found;
    GetInstanceIDsAtPath(pathName, found);
    ids.assign(found.begin(), found.end());
}

void PersistentManager::GetKnownInstanceIDsAtPath(const std::string& pathName, std::set<InstanceID>& ids) {
    TablesScope lock(*this);
    const int index = InsertPathName(pathName, false);
    if (index != -1) {
        m_Remapper.GetInstanceIDsAtFile(index, ids);
    }
}

void PersistentManager::GetAllPathIDsAtPath(const std::string& pathName, std::vector<int32_t>& pathIDs) {
    ReadScope lock(*this);
    if (SerializedFile* file = GetSerializedFile(pathName)) {
        file->GetAllFileIDs(pathIDs);
    }
}

void PersistentManager::ResetHighestPathID(const std::string& pathName) {
    TablesScope lock(*this);
    const int index = InsertPathName(pathName, false);
    if (index != -1) {
        m_Files[static_cast<size_t>(index)].highestPathID = 0;
    }
}

int PersistentManager::GetSerializedClassIDOfInstance(InstanceID id) {
    ReadScope lock(*this);
    StoredObjectId identifier;
    SerializedFile* file = FileOfInstanceID(id, identifier);
    if (file == nullptr || !file->IsAvailable(identifier.pathID)) {
        return -1;
    }
    return file->GetClassID(identifier.pathID);
}

bool PersistentManager::IsFileEmpty(const std::string& pathName) {
    ReadScope lock(*this);
    SerializedFile* file = GetSerializedFile(pathName);
    return file == nullptr || file->IsEmpty();
}

void PersistentManager::SeparateInstanceIDRanges() {
    TablesScope lock(*this);
    m_Remapper.SeparateInstanceIDRange();
    Object::SeparateRuntimeInstanceIDRange();
}

// ---- loading on the main thread ----

SerializedFile* PersistentManager::FileOfInstanceID(InstanceID id, StoredObjectId& identifier) {
    if (!m_Remapper.InstanceIDToStoredObjectId(id, identifier)) {
        return nullptr;
    }
    return GetSerializedFileAtIndex(identifier.serializedFileIndex);
}

Object* PersistentManager::LoadObject(InstanceID id) {
    ReadScope lock(*this);
    // An object another thread is reading or waking is waited for and then taken from the
    // queue: read again here it would be read twice, and woken twice.
    while (IsBeingReadElsewhere(id)) WaitWithoutLocks(id);
    // A nested load whose outer read's file went while the lock was lent reads nothing more.
    if (InnermostReadEnded()) {
        return nullptr;
    }
    {
        TablesReleasedScope unlocked(*this);
        if (Object* queued = ActivateQueuedObject(id)) return queued;
    }
    StoredObjectId identifier;
    SerializedFile* file = FileOfInstanceID(id, identifier);
    if (file == nullptr) {
        return nullptr;
    }
    Object* object = nullptr;
    const uint32_t generation = GenerationOf(identifier.serializedFileIndex);
    // The object is in the map from its creation on: until it is whole and woken, or dropped,
    // other threads that ask for it wait.
    DirectReadScope reading(*this, id);
    {
        ActiveReadScope active(*this, identifier.serializedFileIndex);
        TablesReleasedScope unlocked(*this);
        file->ReadObject(identifier.pathID, id, kCreateObjectDefault, true, nullptr, nullptr, &object);
    }
    // Its file closed while a nested wait lent the lock: what was read is not the file's object.
    if (object != nullptr && GenerationOf(identifier.serializedFileIndex) != generation) {
        if (reading.HandedOut()) {
            // A thread that could not wait holds it: it stays, unwoken.
            ErrorString("An object was read while its file was closed; it stays unwoken");
        } else {
            TablesReleasedScope unlocked(*this);
            Object::DeleteObjectLocked(object);
        }
        return nullptr;
    }
    if (object == nullptr) {
        return nullptr;
    }
    {
        // A wake may decode or upload for long: table-only calls go on meanwhile.
        TablesReleasedScope unlocked(*this);
        object->CheckConsistency();
        object->WakeAfterLoad(kWakeFromLoad);
    }
    // The wake may have unloaded its own file with its objects (a bundle unloaded from a script).
    return Object::LookupObjectById(id);
}

namespace {

// The copy read for a reload has the live object's id for its reads; deleted under it, its
// destructors would tell the live object's observers it is gone.
void DeleteReadCopy(Object* copy) {
    copy->SetInstanceID(0);
    Object::DeleteObjectLocked(copy);
}

}  // namespace

bool PersistentManager::ReloadFromDisk(Object* object) {
    ReadScope lock(*this);
    StoredObjectId identifier;
    if (object == nullptr || !m_Remapper.InstanceIDToStoredObjectId(object->GetInstanceID(), identifier)) {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = GetSerializedFileAtIndex(identifier.serializedFileIndex);
    if (file == nullptr) {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    if (!file->IsAvailable(identifier.pathID)) {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    // A script component's read makes a managed instance and runs its script's constructor:
    // a throwaway copy would run the game's code, and two instances would hold one id.
    if (object->IsDerivedFrom(kScriptComponentClassID)) {
        ErrorString("Trying to reload a script component from disk; script components are not reloaded");
        return false;
    }
    // Marked as being read until it is woken: a destroy by id elsewhere waits, as for a load.
    DirectReadScope reading(*this, object->GetInstanceID());
    // Read into a copy of its class, never registered: the live object, which others hold,
    // takes the stored state only from a whole read of an unchanged file.
    Object* copy = Object::CreateByClassID(object->GetClassID(), object->GetInstanceID(), object->GetMemoryLabel(),
                                           kCreateObjectFromNonMainThread);
    if (copy == nullptr) {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    const uint32_t generation = GenerationOf(identifier.serializedFileIndex);
    {
        ActiveReadScope active(*this, identifier.serializedFileIndex);
        TablesReleasedScope unlocked(*this);
        file->ReadObject(identifier.pathID, object->GetInstanceID(), kCreateObjectDefault, true, nullptr, nullptr,
                         &copy);
    }
    // Its file closed while a nested wait lent the lock (the file may be gone), or the read
    // found the object unreadable.
    const bool current = GenerationOf(identifier.serializedFileIndex) == generation;
    if (!current || !file->IsAvailable(identifier.pathID)) {
        {
            TablesReleasedScope unlocked(*this);
            DeleteReadCopy(copy);
        }
        ErrorString(current ? "Trying to reload asset but can't find object on disk"
                            : "Trying to reload asset but its file was closed during the read");
        return false;
    }
    TablesReleasedScope unlocked(*this);
    // As instantiation copies: the live object's own links (its game object) stay.
    dynamic_array<uint8_t> state(kMemSerializationTemp);
    WriteObjectToBytes(*copy, state, kCloningObject);
    DeleteReadCopy(copy);
    ReadObjectFromBytes(*object, state, kCloningObject);
    object->WakeAfterLoad(kWakeFromLoad);
    return true;
}

void PersistentManager::DetachFromFile(InstanceID id, int mode) { Detach(id, mode); }

bool PersistentManager::DetachToDestroy(InstanceID id) { return Detach(id, 0); }

bool PersistentManager::DetachToDelete(InstanceID id) { return Detach(id, 1); }

bool PersistentManager::LeftLoadedInsideObjectMap(InstanceID id) {
    ErrorString(FormatString("The object %d was destroyed by id while another thread reads it, from inside the "
                             "object map's lock; it is left loaded",
                             id));
    return false;
}

bool PersistentManager::DeleteKeepingID(InstanceID id) {
    if (ObjectMapHeldByThisThread()) {
        {
            TablesScope tables(*this);
            if (IsObjectBeingRead(id)) return LeftLoadedInsideObjectMap(id);
        }
        Object::DeleteObjectLocked(Object::LookupObjectByIdLocked(id));
        return true;
    }
    // The read lock kept until the delete: a reader waiting for another object lets it go.
    ReadScope lock(*this);
    while (IsObjectBeingRead(id) && IsBeingReadElsewhere(id)) WaitWithoutLocks(id);
    TablesReleasedScope unlocked(*this);
    Object::DeleteObjectLocked(Object::LookupObjectByIdLocked(id));
    return true;
}

bool PersistentManager::Detach(InstanceID id, int mode) {
    // The remapper holds no runtime id: a destructor under the object map's lock destroying
    // what it made takes no lock of this manager.
    if (id <= 0) {
        return true;
    }
    // Nor for an object no longer any file's.
    if (Object* live = Object::LookupObjectById(id); live != nullptr && !live->IsPersistent()) {
        return true;
    }
    // Destroying marks the object removed in its file, whose object table is the read lock's;
    // unloading changes the remapper alone, unless another thread's LoadObject is reading the
    // object, which the caller may delete next. That read is marked under the tables lock,
    // so one begun later finds the id gone.
    const bool destroy = mode == 1 || mode == 2;
    // A read of the object may need the object map's lock this thread holds (to register or
    // resolve), and so may the read lock's holder (a batch registering its object): inside it
    // neither is waited for.
    const bool insideObjectMap = ObjectMapHeldByThisThread();
    if (!destroy || insideObjectMap) {
        TablesScope tables(*this);
        // Waiting for that read could never end, and detaching would free what it reads.
        if (IsObjectBeingRead(id) && insideObjectMap) {
            return LeftLoadedInsideObjectMap(id);
        }
        if (!IsObjectBeingRead(id) && !destroy) {
            ForgetStoredID(id, false);
            return true;
        }
        // The object is no longer the file's now; its file learns it once the read lock is free.
        if (insideObjectMap && !TryLockReads()) {
            StoredObjectId identifier;
            if (m_Remapper.InstanceIDToStoredObjectId(id, identifier)) {
                const int index = identifier.serializedFileIndex;
                const bool known = index >= 0 && index < static_cast<int>(m_Files.size());
                m_PendingRemovals.push_back(PendingRemoval{identifier, known ? GenerationOf(index) : 0,
                                                           known && IsStreamFile(index)});
            }
            ForgetStoredID(id, false);
            return true;
        }
    }
    // Taken above inside the object map's lock, without waiting: the scope takes it once more.
    const bool tried = insideObjectMap;
    bool detached = true;
    {
        ReadScope lock(*this);
        while (detached && IsObjectBeingRead(id) && IsBeingReadElsewhere(id)) {
            if (insideObjectMap) {
                detached = LeftLoadedInsideObjectMap(id);
            } else {
                WaitWithoutLocks(id);
            }
        }
        if (detached) ForgetStoredID(id, destroy);
    }
    if (tried) UnlockReads();
    return detached;
}

void PersistentManager::ForgetStoredID(InstanceID id, bool markRemoved) {
    Object* live = Object::LookupObjectById(id);
    if (live != nullptr && !live->IsPersistent()) {
        return;
    }
    StoredObjectId identifier;
    if (markRemoved && m_Remapper.InstanceIDToStoredObjectId(id, identifier)) {
        MarkRemoved(identifier.serializedFileIndex, identifier.pathID);
    }
    m_Remapper.RemoveCompleteID(id);
    if (live != nullptr) {
        live->SetIsPersistent(false);
    }
}

namespace {

// An object read for an id that another live object has (read twice) is never registered:
// nothing could find it, so it is released here.
void DeleteUnregisteredCopies(const std::vector<Object*>& copies) {
    for (Object* copy : copies) {
        ErrorString(FormatString("The object %d of class %s was read twice; the second copy is dropped.",
                                 copy->GetInstanceID(), copy->GetClassName()));
        Object::DeleteObjectLocked(copy);
    }
}

// False when another object has the id. The insert keeps an entry that got there first, so
// who holds the id is asked after it, not before: no writer can land between the two.
bool RegisterUnlessTaken(Object* object) {
    Object::RegisterInstanceID(object);
    return Object::LookupObjectById(object->GetInstanceID()) == object;
}

}  // namespace

// ---- threaded loading ----

IntegrationEntry* PersistentManager::AddIntegrationEntry(InstanceID id, int fileIndex) {
    Mutex::AutoLock lock(m_IntegrationLock);
    m_IntegrationQueue.emplace_back();
    IntegrationEntry& entry = m_IntegrationQueue.back();
    entry.instanceID = id;
    entry.fileIndex = fileIndex;
    entry.reader = Thread::GetCurrentThreadID();
    return &entry;
}

void PersistentManager::CompleteIntegrationEntry(IntegrationEntry& entry, const TypeTree* storedType,
                                                 bool safeLoaded, bool wake) {
    if (!wake) {
        Mutex::AutoLock lock(m_IntegrationLock);
        entry.dropped = true;
    } else if (entry.object != nullptr) {
        entry.storedType = storedType;
        entry.safeLoaded = safeLoaded;
        entry.object->WakeAfterLoadThreaded();
    }
    // Last, and one store: the main thread reads nothing of an entry before it sees it ready,
    // and every path that sees it ready may take it.
    entry.state.store(IntegrationEntry::kReady, std::memory_order_release);
    SignalReady();
}

void PersistentManager::SignalReady() {
    {
        std::lock_guard<std::mutex> ready(m_ReadyMutex);
        ++m_ReadyEvents;
    }
    m_Ready.notify_all();
}

IntegrationEntry* PersistentManager::FindEntryLocked(InstanceID id) {
    for (IntegrationEntry& entry : m_IntegrationQueue) {
        if (entry.instanceID == id && !entry.dropped) return &entry;
    }
    return nullptr;
}

bool PersistentManager::AnyEntryBusyLocked() const {
    for (const IntegrationEntry& entry : m_IntegrationQueue) {
        if (entry.state.load(std::memory_order_acquire) != IntegrationEntry::kReady) return true;
    }
    return false;
}

bool PersistentManager::IsBeingReadElsewhere(InstanceID id) {
    Mutex::AutoLock lock(m_IntegrationLock);
    const IntegrationEntry* entry = FindEntryLocked(id);
    if (entry != nullptr && entry->state.load(std::memory_order_acquire) != IntegrationEntry::kReady &&
        !Thread::IsCurrentThread(entry->reader)) {
        return true;
    }
    // A thread whose own entry is unready might be what that read waits for: it does not wait.
    return IsObjectBeingRead(id) && !ReadsAnEntryLocked();
}

bool PersistentManager::ReadsAnEntryLocked() const {
    for (const IntegrationEntry& entry : m_IntegrationQueue) {
        if (Thread::IsCurrentThread(entry.reader) &&
            entry.state.load(std::memory_order_acquire) != IntegrationEntry::kReady) {
            return true;
        }
    }
    return false;
}

bool PersistentManager::IsObjectBeingRead(InstanceID id) {
    if (m_DirectReadCount.load(std::memory_order_acquire) == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_DirectReadsLock);
    auto direct = m_DirectReads.find(id);
    return direct != m_DirectReads.end() && !Thread::IsCurrentThread(direct->second.reader);
}

void PersistentManager::WaitUntilReadyElsewhere(InstanceID id) {
    m_ReadyWaiters.fetch_add(1, std::memory_order_acq_rel);
    // The entry is looked at without the ready mutex held (the integration lock is never taken
    // under it): an entry made ready after the count was read moves the count, so no wake-up
    // is missed.
    while (true) {
        uint64_t seen = 0;
        {
            std::lock_guard<std::mutex> ready(m_ReadyMutex);
            seen = m_ReadyEvents;
        }
        if (!IsBeingReadElsewhere(id)) break;
        std::unique_lock<std::mutex> ready(m_ReadyMutex);
        m_Ready.wait(ready, [&] { return m_ReadyEvents != seen; });
    }
    m_ReadyWaiters.fetch_sub(1, std::memory_order_acq_rel);
}

bool PersistentManager::IsQueuedOrLoading(InstanceID id) {
    Mutex::AutoLock lock(m_IntegrationLock);
    return m_OnDemand.count(id) != 0 || FindEntryLocked(id) != nullptr;
}

bool PersistentManager::IsOnDemand(InstanceID id) {
    Mutex::AutoLock lock(m_IntegrationLock);
    return m_OnDemand.count(id) != 0;
}

void PersistentManager::ClearOnDemandSet() {
    Mutex::AutoLock lock(m_IntegrationLock);
    m_OnDemand.clear();
}

uint32_t PersistentManager::GenerationOf(int fileIndex) const {
    return fileIndex >= 0 && fileIndex < static_cast<int>(m_Files.size())
               ? m_Files[static_cast<size_t>(fileIndex)].generation
               : 0;
}

template <class Chosen>
void PersistentManager::EndEntriesLocked(Chosen chosen, std::vector<Object*>& ended) {
    const bool busy = AnyEntryBusyLocked();
    for (auto i = m_IntegrationQueue.begin(); i != m_IntegrationQueue.end();) {
        if (i->dropped || !chosen(*i)) {
            ++i;
        } else if (!busy && i->IsReady()) {
            if (i->object != nullptr) ended.push_back(i->object);
            i = m_IntegrationQueue.erase(i);
        } else {
            i->dropped = true;
            ++i;
        }
    }
}

std::vector<Object*> PersistentManager::EndQueuedObjectsOfFile(int fileIndex) {
    std::vector<Object*> ended;
    if (fileIndex < 0 || fileIndex >= static_cast<int>(m_Files.size())) {
        return ended;
    }
    ++m_Files[static_cast<size_t>(fileIndex)].generation;
    {
        Mutex::AutoLock lock(m_IntegrationLock);
        EndEntriesLocked([fileIndex](const IntegrationEntry& entry) { return entry.fileIndex == fileIndex; }, ended);
    }
    return ended;
}

void PersistentManager::DeleteEndedObjects(const std::vector<Object*>& objects) {
    if (objects.empty()) {
        return;
    }
    // Their destructors may detach ids inside the object map's lock, which takes the tables
    // lock: the object map is never taken under it. The read lock stays, so no file opens or
    // closes meanwhile.
    const bool reads = Thread::IsCurrentThread(m_ReadOwner.load(std::memory_order_relaxed));
    AssertMsg(reads || !Thread::IsCurrentThread(m_TablesOwner.load(std::memory_order_relaxed)),
              "The persistent manager's ended objects deleted under its tables lock alone");
    const int tables = reads ? ReleaseTablesEntirely() : 0;
    // Never registered: nothing else knows them.
    for (Object* object : objects) Object::DeleteObjectLocked(object);
    RetakeTables(tables);
}

namespace {

// The class ids of game objects and transforms, whose headers this layer does not include.
// They store their links to each other (components, game object, father, children) as
// kHierarchyLink.
const int kGameObjectClassID = 1;
const int kTransformClassID = 4;

class HierarchyLinkCollector : public GenerateIDFunctor {
public:
    explicit HierarchyLinkCollector(std::vector<InstanceID>& links) : m_Links(links) {}

    InstanceID RemapInstanceID(InstanceID id, int metaFlags) override {
        if (id != 0 && (metaFlags & kHierarchyLink) != 0) m_Links.push_back(id);
        return id;
    }

private:
    std::vector<InstanceID>& m_Links;
};

// A queued game object or transform and where its links sit in the walk's flat list.
struct QueuedLinks {
    InstanceID id;
    size_t firstLink;
    size_t linkCount;
    bool joined;
};

typedef std::vector<std::pair<InstanceID, size_t> > IDIndex;

bool Contains(const std::vector<InstanceID>& sorted, InstanceID id) {
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

}  // namespace

void PersistentManager::AddQueuedHierarchyLocked(std::set<InstanceID>& ids) {
    // Only game objects and transforms are read: every other component is reached as one
    // of its game object's components. An object still read is not whole yet, and its
    // pointer is only published by its ready state.
    std::vector<InstanceID> queuedIDs;
    std::vector<QueuedLinks> queued;
    std::vector<InstanceID> links;
    for (const IntegrationEntry& entry : m_IntegrationQueue) {
        if (entry.dropped) continue;
        queuedIDs.push_back(entry.instanceID);
        if (!entry.IsReady()) continue;
        Object* object = entry.object;
        if (object == nullptr ||
            !(object->IsDerivedFrom(kGameObjectClassID) || object->IsDerivedFrom(kTransformClassID))) {
            continue;
        }
        const size_t first = links.size();
        HierarchyLinkCollector collector(links);
        ReferenceRemapTransfer transfer(0, false);
        transfer.SetGenerateIDFunctor(&collector);
        object->VirtualRedirectTransfer(transfer);
        queued.push_back(QueuedLinks{entry.instanceID, first, links.size() - first, false});
    }
    std::sort(queuedIDs.begin(), queuedIDs.end());
    // Most calls end here: no id that goes is queued or named by a queued object.
    const bool seedQueued = std::any_of(ids.begin(), ids.end(), [&](InstanceID id) { return Contains(queuedIDs, id); });
    if (!seedQueued && std::none_of(links.begin(), links.end(), [&](InstanceID id) { return ids.count(id) != 0; })) {
        return;
    }
    // Each object by its id and by the ids it names, so that every one is looked at once.
    IDIndex byID;
    byID.reserve(queued.size() + links.size());
    for (size_t i = 0; i < queued.size(); ++i) {
        byID.push_back(std::make_pair(queued[i].id, i));
        for (size_t l = 0; l < queued[i].linkCount; ++l) {
            byID.push_back(std::make_pair(links[queued[i].firstLink + l], i));
        }
    }
    std::sort(byID.begin(), byID.end());
    std::vector<InstanceID> going;
    for (InstanceID id : ids) {
        const auto found = std::lower_bound(byID.begin(), byID.end(), std::make_pair(id, size_t(0)));
        if (found != byID.end() && found->first == id) going.push_back(id);
    }
    // An object joins when it is, or names, one that goes. What it names goes with it only
    // when queued too: a live object that stays links nothing, or a kept father would take
    // every queued child of his with one deleted child.
    while (!going.empty()) {
        const InstanceID id = going.back();
        going.pop_back();
        auto found = std::lower_bound(byID.begin(), byID.end(), std::make_pair(id, size_t(0)));
        for (; found != byID.end() && found->first == id; ++found) {
            QueuedLinks& object = queued[found->second];
            if (object.joined) continue;
            object.joined = true;
            for (size_t l = 0; l < object.linkCount; ++l) {
                const InstanceID named = links[object.firstLink + l];
                if (Contains(queuedIDs, named) && ids.insert(named).second) going.push_back(named);
            }
            if (ids.insert(object.id).second) going.push_back(object.id);
        }
    }
}

void PersistentManager::DropQueuedObjects(const std::vector<InstanceID>& ids) {
    if (ids.empty()) {
        return;
    }
    std::set<InstanceID> wanted(ids.begin(), ids.end());
    std::vector<Object*> ended;
    {
        Mutex::AutoLock lock(m_IntegrationLock);
        if (m_IntegrationQueue.empty()) return;
        AddQueuedHierarchyLocked(wanted);
        EndEntriesLocked([&wanted](const IntegrationEntry& entry) { return wanted.count(entry.instanceID) != 0; },
                         ended);
    }
    DeleteEndedObjects(ended);
}

std::vector<InstanceID> PersistentManager::IDsOfLoadsInProgress(const std::vector<InstanceID>& ids) {
    std::vector<InstanceID> inProgress;
    if (ids.empty()) {
        return inProgress;
    }
    TablesScope tables(*this);
    Mutex::AutoLock lock(m_IntegrationLock);
    std::set<int> files(m_BatchFiles.begin(), m_BatchFiles.end());
    // A dropped entry is never registered: it reads nothing back.
    for (const IntegrationEntry& entry : m_IntegrationQueue) {
        if (!entry.dropped) files.insert(entry.fileIndex);
    }
    if (files.empty()) {
        return inProgress;
    }
    for (InstanceID id : ids) {
        StoredObjectId stored;
        if (m_Remapper.InstanceIDToStoredObjectId(id, stored) && files.count(stored.serializedFileIndex) != 0) {
            inProgress.push_back(id);
        }
    }
    return inProgress;
}

void PersistentManager::DropQueuedAndLiveIDs(InstanceID* ids, int count) {
    {
        Mutex::AutoLock lock(m_IntegrationLock);
        if (!m_IntegrationQueue.empty()) {
            std::set<InstanceID> queued;
            for (const IntegrationEntry& entry : m_IntegrationQueue) queued.insert(entry.instanceID);
            for (int i = 0; i < count; ++i) {
                if (queued.count(ids[i]) != 0) ids[i] = 0;
            }
        }
    }
    // The object map's lock is never taken under the tables lock: a destructor holding the
    // map may be converting or forgetting an id.
    TablesReleasedScope unlocked(*this);
    LockObjectMap();
    ClearLiveInstanceIDs(ids, count);
    UnlockObjectMap();
}

Object* PersistentManager::ReadIntoQueue(SerializedFile& file, int fileIndex, int32_t pathID, InstanceID id,
                                         bool persistent) {
    IntegrationEntry* entry = AddIntegrationEntry(id, fileIndex);
    {
        Mutex::AutoLock integration(m_IntegrationLock);
        m_OnDemand.insert(id);
    }
    const TypeTree* storedType = nullptr;
    bool safeLoaded = false;
    Object* object = nullptr;
    const uint32_t generation = GenerationOf(fileIndex);
    {
        ActiveReadScope active(*this, fileIndex);
        TablesReleasedScope unlocked(*this);
        file.ReadObject(pathID, id, kCreateObjectFromNonMainThread, persistent, &storedType, &safeLoaded, &object);
    }
    entry->object = object;
    entry->state.store(IntegrationEntry::kWaking, std::memory_order_release);
    // Its file unloaded while a nested wait lent the lock: it is ended, never woken.
    const bool current = GenerationOf(fileIndex) == generation;
    {
        // The threaded wake needs no table of this manager.
        TablesReleasedScope unlocked(*this);
        CompleteIntegrationEntry(*entry, storedType, safeLoaded, current);
    }
    return current ? object : nullptr;
}

Object* PersistentManager::ReadObjectOffMainThread(InstanceID id) {
    ReadScope lock(*this);
    while (IsBeingReadElsewhere(id)) WaitWithoutLocks(id);
    if (InnermostReadEnded()) {
        return nullptr;
    }
    {
        // Ready, or read by this very thread (an object whose wake asks for itself).
        Mutex::AutoLock integration(m_IntegrationLock);
        if (IntegrationEntry* entry = FindEntryLocked(id)) return entry->object;
    }
    // The main thread may have integrated it while this thread waited.
    Object* live = nullptr;
    {
        TablesReleasedScope unlocked(*this);
        live = Object::LookupObjectByIdLocked(id);
    }
    if (live != nullptr) {
        std::lock_guard<std::mutex> lock(m_DirectReadsLock);
        auto direct = m_DirectReads.find(id);
        if (direct != m_DirectReads.end() && !Thread::IsCurrentThread(direct->second.reader)) {
            direct->second.handedOut = true;
        }
        return live;
    }
    StoredObjectId identifier;
    SerializedFile* file = FileOfInstanceID(id, identifier);
    if (file == nullptr) {
        return nullptr;
    }
    return ReadIntoQueue(*file, identifier.serializedFileIndex, identifier.pathID, id, !m_Remapper.IsPreallocated(id));
}

void PersistentManager::ReadBatchObject(int fileIndex, uint32_t generation, int32_t pathID, InstanceID id,
                                        bool persistent, ThreadedLoadProgress* progress) {
    IntegrationEntry* entry = nullptr;
    const TypeTree* storedType = nullptr;
    bool safeLoaded = false;
    bool wake = true;
    {
        ReadScope lock(*this, true);
        // Between two objects the main thread may have loaded this one, or closed its file; a
        // file unloaded or registered again since the batch began is not the batch's any more.
        SerializedFile* file = GenerationOf(fileIndex) == generation ? GetSerializedFileAtIndex(fileIndex) : nullptr;
        bool loaded = false;
        if (file != nullptr) {
            TablesReleasedScope unlocked(*this);
            loaded = Object::LookupObjectByIdLocked(id) != nullptr;
        }
        if (file != nullptr && !IsOnDemand(id) && !loaded) {
            entry = AddIntegrationEntry(id, fileIndex);
            ActiveReadScope active(*this, fileIndex);
            Object* object = nullptr;
            {
                // A texture or a sound decoded in its read: table-only calls go on meanwhile.
                TablesReleasedScope unlocked(*this);
                file->ReadObject(pathID, id, kCreateObjectFromNonMainThread, persistent, &storedType, &safeLoaded,
                                 &object);
            }
            entry->object = object;
            entry->state.store(IntegrationEntry::kWaking, std::memory_order_release);
        }
        // A nested load inside the read may have lent the lock, and the file gone meanwhile.
        wake = GenerationOf(fileIndex) == generation;
    }
    if (progress != nullptr) progress->ItemProcessed();
    // The threaded wake (a texture's upload, a terrain's base map, a sound's decoding) needs
    // no table of this manager.
    if (entry != nullptr) CompleteIntegrationEntry(*entry, storedType, safeLoaded, wake);
}

// The batches below hold the read lock to set up and to end, and for one object's read at a
// time: a main-thread load or level change waits for one object, never for a whole file.
void PersistentManager::LoadObjectsOnLoadingThread(const InstanceID* ids, int count, ThreadedLoadProgress* progress) {
    if (count <= 0) {
        return;
    }
    std::vector<InstanceID> wanted(ids, ids + count);
    std::vector<StoredObjectId> stored(wanted.size());
    std::vector<uint32_t> generations(wanted.size());
    BatchFilesScope batchFiles(*this);
    {
        ReadScope lock(*this, true);
        DropQueuedAndLiveIDs(wanted.data(), count);
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (wanted[i] != 0 && !m_Remapper.InstanceIDToStoredObjectId(wanted[i], stored[i])) wanted[i] = 0;
            generations[i] = GenerationOf(stored[i].serializedFileIndex);
            if (wanted[i] != 0) batchFiles.Add(stored[i].serializedFileIndex);
        }
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] == 0) {
            if (progress != nullptr) progress->ItemProcessed();
            continue;
        }
        ReadBatchObject(stored[i].serializedFileIndex, generations[i], stored[i].pathID, wanted[i], true, progress);
    }
    ReadScope lock(*this, true);
    ClearOnDemandSet();
}

void PersistentManager::LoadFileObjectsInBackground(const std::string& pathName, const int32_t* pathIDs,
                                                    InstanceID* instanceIDs, int count, bool preallocate,
                                                    ThreadedLoadProgress* progress) {
    BatchFilesScope batchFiles(*this);
    LockBoth(true);
    const int index = InsertPathName(pathName, true);
    SerializedFile* file = GetSerializedFileAtIndex(index);
    if (file == nullptr) {
        UnlockBoth();
        return;
    }
    std::vector<int32_t> allIDs;
    if (count == -1) {
        file->GetAllFileIDs(allIDs);
        pathIDs = allIDs.data();
        count = static_cast<int>(allIDs.size());
        instanceIDs = nullptr;
        if (progress != nullptr) progress->AddItems(static_cast<float>(count));
    }
    if (count <= 0 || pathIDs == nullptr) {
        UnlockBoth();
        return;
    }
    if (preallocate) {
        const int32_t highest = std::max(0, *std::max_element(pathIDs, pathIDs + count));
        if (!m_Remapper.PreallocateIDs(index, highest)) {
            ErrorString(FormatString("The file '%s' holds more objects than instance ids are left; it is not loaded.",
                                     pathName.c_str()));
            UnlockBoth();
            return;
        }
    }
    std::vector<InstanceID> ids(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) ids[i] = m_Remapper.GetOrCreateInstanceID(StoredObjectId(index, pathIDs[i]));
    if (instanceIDs != nullptr) std::copy(ids.begin(), ids.end(), instanceIDs);
    DropQueuedAndLiveIDs(ids.data(), count);
    const std::vector<int32_t> wantedPathIDs(pathIDs, pathIDs + count);
    const uint32_t generation = GenerationOf(index);
    batchFiles.Add(index);
    UnlockBoth();
    for (int i = 0; i < count; ++i) {
        if (ids[i] == 0) {
            if (progress != nullptr) progress->ItemProcessed();
            continue;
        }
        // Preallocated ids belong to this batch alone until it ends.
        ReadBatchObject(index, generation, wantedPathIDs[i], ids[i], !preallocate, progress);
    }
    ReadScope lock(*this, true);
    ClearOnDemandSet();
    if (preallocate) m_Remapper.ClearPreallocatedIDs();
}

void PersistentManager::LoadFileCompletely(const std::string& pathName) {
    LoadFileObjectsInBackground(pathName, nullptr, nullptr, -1, false, nullptr);
    IntegrateAllLoadedObjects();
}

void PersistentManager::WaitForThreadedIntegration() {
    {
        Mutex::AutoLock lock(m_IntegrationLock);
        m_IntegrationAllowed.store(true, std::memory_order_release);
    }
    while (true) {
        {
            Mutex::AutoLock lock(m_IntegrationLock);
            if (m_IntegrationQueue.empty()) break;
        }
        Thread::Sleep(0.1);
    }
    Mutex::AutoLock lock(m_IntegrationLock);
    m_IntegrationAllowed.store(false, std::memory_order_release);
}

bool PersistentManager::HasPendingIntegration() {
    Mutex::AutoLock lock(m_IntegrationLock);
    return !m_IntegrationQueue.empty();
}

Object* PersistentManager::ActivateEntry(IntegrationEntry* entry) {
    Object* object = entry->object;
    const bool dropped = entry->dropped;
    for (auto i = m_IntegrationQueue.begin(); i != m_IntegrationQueue.end(); ++i) {
        if (&*i == entry) {
            m_IntegrationQueue.erase(i);
            break;
        }
    }
    const bool registered = dropped || object == nullptr || RegisterUnlessTaken(object);
    m_IntegrationLock.Unlock();
    UnlockObjectMap();
    if (dropped) {
        // Its file was unloaded while it was read.
        Object::DeleteObjectLocked(object);
        return nullptr;
    }
    if (!registered) {
        // Read twice: the live one stays and the copy, which nothing could reach, goes.
        const InstanceID id = object->GetInstanceID();
        DeleteUnregisteredCopies(std::vector<Object*>{object});
        return Object::LookupObjectByIdLocked(id);
    }
    if (object == nullptr) {
        return nullptr;
    }
    const InstanceID id = object->GetInstanceID();
    object->CheckConsistency();
    object->WakeAfterLoad(kWakeFromThreadedLoad);
    // The wake may have unloaded its own file with its objects, this one among them.
    return Object::LookupObjectById(id);
}

bool PersistentManager::LockQueueAndObjectMap(bool wait) {
    // The object map's first: a destructor inside it may detach an id, which takes the tables
    // lock, and the tables lock is held wherever the integration lock is taken under it.
    LockObjectMap();
    if (wait) {
        m_IntegrationLock.Lock();
        return true;
    }
    if (m_IntegrationLock.TryLock()) {
        return true;
    }
    UnlockObjectMap();
    return false;
}

Object* PersistentManager::ActivateQueuedObject(InstanceID id) {
    LockQueueAndObjectMap(true);
    for (IntegrationEntry& entry : m_IntegrationQueue) {
        if (entry.instanceID != id || entry.dropped) continue;
        if (!entry.IsReady()) {
            ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
            break;
        }
        // An entry without an object is dropped and the object read here instead.
        return ActivateEntry(&entry);
    }
    m_IntegrationLock.Unlock();
    UnlockObjectMap();
    return nullptr;
}

void PersistentManager::IntegrateLoadedObjects(float budgetSeconds) {
    if (!IsIntegrationAllowed() || !LockQueueAndObjectMap(false)) {
        return;
    }
    const double start = RealtimeSinceStartup();
    while (!m_IntegrationQueue.empty()) {
        IntegrationEntry& front = m_IntegrationQueue.front();
        if (!front.IsReady()) {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            break;
        }
        if (front.dropped && AnyEntryBusyLocked()) break;
        ActivateEntry(&front);
        if (!IsIntegrationAllowed() || !LockQueueAndObjectMap(false)) {
            return;
        }
        if (RealtimeSinceStartup() - start > budgetSeconds) {
            break;
        }
    }
    m_IntegrationLock.Unlock();
    UnlockObjectMap();
}

void PersistentManager::IntegrateAllLoadedObjects() {
    WakeQueue queue;
    ExtractWakeQueue(queue);
    AwakeExtractedQueue(queue);
}

void PersistentManager::ExtractWakeQueue(WakeQueue& queue) {
    LockQueueAndObjectMap(true);
    queue.Reserve(m_IntegrationQueue.size());
    std::vector<Object*> copies;
    std::vector<Object*> ended;
    const bool busy = AnyEntryBusyLocked();
    // Only completed entries: an object still being read stays queued for its reader, and a
    // dropped one while a wake running may still hold it.
    for (auto i = m_IntegrationQueue.begin(); i != m_IntegrationQueue.end();) {
        if (!i->IsReady() || (i->dropped && busy)) {
            ++i;
            continue;
        }
        if (i->dropped) {
            ended.push_back(i->object);
        } else if (i->object != nullptr) {
            if (RegisterUnlessTaken(i->object)) {
                queue.Add(i->object);
            } else {
                copies.push_back(i->object);
            }
        }
        i = m_IntegrationQueue.erase(i);
    }
    // Released here, not after the wakes: what the caller does before waking (a level's
    // managers) may load on demand, which takes the read lock, and a loading thread holding
    // that one may be waiting for this lock to queue its next object. The extracted objects
    // are off the queue and registered already.
    m_IntegrationLock.Unlock();
    UnlockObjectMap();
    DeleteUnregisteredCopies(copies);
    for (Object* object : ended) Object::DeleteObjectLocked(object);
}

void PersistentManager::AwakeExtractedQueue(WakeQueue& queue) {
    queue.SortByInstanceID();
    queue.CheckConsistency();
    queue.Wake(kWakeFromThreadedLoad);
}
