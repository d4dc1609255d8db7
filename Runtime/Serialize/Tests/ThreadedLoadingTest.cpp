#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/Tests/StoredObjects.h"
#include "Runtime/Serialize/WakeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

// An object that records nothing, made on either thread.
class ChurnObject : public Object {
public:
    ChurnObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    static int GetClassIDStatic() { return 213; }
    int GetClassID() const override { return GetClassIDStatic(); }
};

// A stored asset whose threaded wake makes objects of its own, as a terrain makes its base
// map: the loading thread then writes the object map while the main thread reads it.
class HelperMakingAsset : public StoredAsset {
public:
    HelperMakingAsset(MemoryLabel label, ObjectCreationMode mode) : StoredAsset(label, mode) {}
    static int GetClassIDStatic() { return 212; }
    int GetClassID() const override { return GetClassIDStatic(); }
    void WakeAfterLoadThreaded() override {
        for (int i = 0; i < kHelpers; ++i) helpers.push_back(CreateObjectAtRuntime<ChurnObject>());
    }
    static constexpr int kHelpers = 16;
    std::vector<ChurnObject*> helpers;
};

// A stored asset whose threaded wake waits until the test lets it go: a background batch held
// between the read of one object and the next.
class WakeBlockingAsset : public StoredAsset {
public:
    WakeBlockingAsset(MemoryLabel label, ObjectCreationMode mode) : StoredAsset(label, mode) { made.fetch_add(1); }
    static int GetClassIDStatic() { return 214; }
    int GetClassID() const override { return GetClassIDStatic(); }
    // With resolve set it first resolves that object, as a terrain its splat textures, and
    // reads it again once let go.
    void WakeAfterLoadThreaded() override {
        StoredAsset* resolved = nullptr;
        if (const InstanceID id = resolve.load()) {
            resolved = static_cast<StoredAsset*>(GetPersistentManager()->ReadObjectOffMainThread(id));
        }
        waking.store(true);
        while (!released.load()) std::this_thread::yield();
        if (resolved != nullptr) resolvedNumber.store(resolved->number);
        StoredAsset::WakeAfterLoadThreaded();
    }
    // With blockMainWake the main thread's wake (a texture's upload) waits too.
    void WakeAfterLoad(int mode) override {
        if (blockMainWake.load()) {
            waking.store(true);
            while (!released.load()) std::this_thread::yield();
        }
        StoredAsset::WakeAfterLoad(mode);
    }
    static std::atomic<bool> blockMainWake;
    static std::atomic<bool> waking;
    static std::atomic<bool> released;
    static std::atomic<int> made;
    static std::atomic<InstanceID> resolve;
    static std::atomic<int> resolvedNumber;
};

std::atomic<bool> WakeBlockingAsset::blockMainWake{false};
std::atomic<bool> WakeBlockingAsset::waking{false};
std::atomic<bool> WakeBlockingAsset::released{true};
std::atomic<int> WakeBlockingAsset::made{0};
std::atomic<InstanceID> WakeBlockingAsset::resolve{0};
std::atomic<int> WakeBlockingAsset::resolvedNumber{0};

// A stored asset that counts how many of it other threads read, how many of those they began
// while the waiter thread was loading one (from before its load first tried for the read lock,
// waiting set, until its own object's read began under that lock), and how many of those while
// it was counted a waiter of the read lock.
class CountedAsset : public StoredAsset {
public:
    CountedAsset(MemoryLabel label, ObjectCreationMode mode) : StoredAsset(label, mode) {
        // Another thread's object number holdAt waits until holdUntil answers true.
        if (holdUntil && std::this_thread::get_id() != waiter && made.load() + 1 == holdAt) {
            while (!holdUntil()) std::this_thread::yield();
        }
        // One lock for the flag and the count: an object is counted in the load it began in.
        std::lock_guard<std::mutex> lock(counting);
        if (std::this_thread::get_id() == waiter) {
            waiting = false;
            return;
        }
        made.fetch_add(1);
        if (!waiting) return;
        ++madeWhileLoading;
        if (waiters && waiters() > 0) ++madeWhileWaited;
    }
    static int GetClassIDStatic() { return 215; }
    int GetClassID() const override { return GetClassIDStatic(); }
    static void SetWaiting(bool value) {
        std::lock_guard<std::mutex> lock(counting);
        waiting = value;
    }
    static int MadeWhileWaited() {
        std::lock_guard<std::mutex> lock(counting);
        return madeWhileWaited;
    }
    static int MadeWhileLoading() {
        std::lock_guard<std::mutex> lock(counting);
        return madeWhileLoading;
    }
    static std::atomic<int> made;
    static std::mutex counting;
    static int madeWhileWaited;
    static int madeWhileLoading;
    static bool waiting;
    static std::function<int()> waiters;
    static std::function<bool()> holdUntil;
    static int holdAt;
    // Set before the other threads start.
    static std::thread::id waiter;
};

std::atomic<int> CountedAsset::made{0};
std::mutex CountedAsset::counting;
int CountedAsset::madeWhileWaited = 0;
int CountedAsset::madeWhileLoading = 0;
bool CountedAsset::waiting = false;
std::function<int()> CountedAsset::waiters;
std::function<bool()> CountedAsset::holdUntil;
int CountedAsset::holdAt = 0;
std::thread::id CountedAsset::waiter;

void RegisterCountedAsset() {
    Object::RegisterClass(CountedAsset::GetClassIDStatic(), StoredAsset::GetClassIDStatic(), "CountedAsset",
                          sizeof(CountedAsset), ProduceObject<CountedAsset>, false);
}

void RegisterWakeBlockingAsset() {
    Object::RegisterClass(WakeBlockingAsset::GetClassIDStatic(), StoredAsset::GetClassIDStatic(), "WakeBlockingAsset",
                          sizeof(WakeBlockingAsset), ProduceObject<WakeBlockingAsset>, false);
}

// A stored asset whose threaded wake waits at the gate of its number until the test opens
// it: several objects held in their wakes at once, each let go on its own.
class GatedWakeAsset : public StoredAsset {
public:
    GatedWakeAsset(MemoryLabel label, ObjectCreationMode mode) : StoredAsset(label, mode) {}
    static int GetClassIDStatic() { return 216; }
    int GetClassID() const override { return GetClassIDStatic(); }
    void WakeAfterLoadThreaded() override {
        if (number >= 0 && number < kGates) {
            waking[number].store(true);
            while (!open[number].load()) std::this_thread::yield();
        }
        StoredAsset::WakeAfterLoadThreaded();
    }
    static constexpr int kGates = 4;
    static std::atomic<bool> waking[kGates];
    static std::atomic<bool> open[kGates];
};

std::atomic<bool> GatedWakeAsset::waking[GatedWakeAsset::kGates];
std::atomic<bool> GatedWakeAsset::open[GatedWakeAsset::kGates];

// A stored asset whose read resolves, between its first field and the others, the object set
// for its number, as a script component resolves its script in the middle of its read: the
// read's reader stays open on its file meanwhile. With resolveLinkAfter it then resolves its
// own link too.
class MidReadResolvingAsset : public StoredAsset {
public:
    MidReadResolvingAsset(MemoryLabel label, ObjectCreationMode mode) : StoredAsset(label, mode) {}
    static int GetClassIDStatic() { return 217; }
    int GetClassID() const override { return GetClassIDStatic(); }
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override {
        transfer.Transfer(number, "number");
        if (number >= 0 && number < kSlots && resolveMidRead[number].load() != 0) {
            ObjectFromInstanceIdLocked(resolveMidRead[number].load());
        }
        transfer.Transfer(small, "small");
        transfer.Transfer(flag, "flag");
        transfer.Align();
        transfer.Transfer(text, "text");
        transfer.Transfer(link, "link");
        transfer.Transfer(values, "values");
        transfer.Transfer(ratio, "ratio");
        if (resolveLinkAfter.load() && link.GetInstanceID() != 0) ObjectFromInstanceIdLocked(link.GetInstanceID());
    }
    void WakeAfterLoadThreaded() override {
        wakes.fetch_add(1);
        StoredAsset::WakeAfterLoadThreaded();
    }
    static constexpr int kSlots = 4;
    static std::atomic<InstanceID> resolveMidRead[kSlots];
    static std::atomic<bool> resolveLinkAfter;
    static std::atomic<int> wakes;
};

std::atomic<InstanceID> MidReadResolvingAsset::resolveMidRead[MidReadResolvingAsset::kSlots];
std::atomic<bool> MidReadResolvingAsset::resolveLinkAfter{false};
std::atomic<int> MidReadResolvingAsset::wakes{0};

// A stored asset whose wake, once armed with a path, unloads that file with every loaded
// object of it, itself included, as a script woken first unloads its own bundle.
class FileUnloadingAsset : public StoredAsset {
public:
    FileUnloadingAsset(MemoryLabel label, ObjectCreationMode mode) : StoredAsset(label, mode) {}
    static int GetClassIDStatic() { return 218; }
    int GetClassID() const override { return GetClassIDStatic(); }
    void WakeAfterLoad(int mode) override {
        StoredAsset::WakeAfterLoad(mode);
        const std::string path = unloadPath;
        unloadPath.clear();
        if (path.empty()) {
            return;
        }
        PersistentManager& manager = *GetPersistentManager();
        std::set<InstanceID> ids;
        manager.GetLoadedInstanceIDsAtPath(path, ids);
        // Deletes this object too: nothing of it is touched after.
        for (InstanceID id : ids) DeleteObjectNow(Object::LookupObjectById(id));
        manager.UnloadStream(path);
    }
    static std::string unloadPath;
};

std::string FileUnloadingAsset::unloadPath;

// A stored asset whose destructor runs the test's check: what its deleter holds then.
class DeletionProbeAsset : public StoredAsset {
public:
    DeletionProbeAsset(MemoryLabel label, ObjectCreationMode mode) : StoredAsset(label, mode) {}
    ~DeletionProbeAsset() override {
        if (onDelete) onDelete();
    }
    static int GetClassIDStatic() { return 219; }
    int GetClassID() const override { return GetClassIDStatic(); }
    static std::function<void()> onDelete;
};

std::function<void()> DeletionProbeAsset::onDelete;

void RegisterDeletionProbeAsset() {
    Object::RegisterClass(DeletionProbeAsset::GetClassIDStatic(), StoredAsset::GetClassIDStatic(),
                          "DeletionProbeAsset", sizeof(DeletionProbeAsset), ProduceObject<DeletionProbeAsset>, false);
}

void RegisterFileUnloadingAsset() {
    Object::RegisterClass(FileUnloadingAsset::GetClassIDStatic(), StoredAsset::GetClassIDStatic(),
                          "FileUnloadingAsset", sizeof(FileUnloadingAsset), ProduceObject<FileUnloadingAsset>, false);
}

void RegisterGatedWakeAsset() {
    Object::RegisterClass(GatedWakeAsset::GetClassIDStatic(), StoredAsset::GetClassIDStatic(), "GatedWakeAsset",
                          sizeof(GatedWakeAsset), ProduceObject<GatedWakeAsset>, false);
}

void RegisterMidReadResolvingAsset() {
    Object::RegisterClass(MidReadResolvingAsset::GetClassIDStatic(), StoredAsset::GetClassIDStatic(),
                          "MidReadResolvingAsset", sizeof(MidReadResolvingAsset),
                          ProduceObject<MidReadResolvingAsset>, false);
}

// Lets a held read go after a while if the test's thread never does (it is stuck in a call
// that waits for the read): the test then fails instead of hanging. Its pause decides nothing.
class HoldGuard {
public:
    explicit HoldGuard(std::atomic<bool>& released)
        : m_Released(released), m_Thread([this] {
              std::unique_lock<std::mutex> lock(m_Mutex);
              if (!m_Done.wait_for(lock, std::chrono::seconds(60), [this] { return m_Finished; })) {
                  m_Fired.store(true);
                  m_Released.store(true);
              }
          }) {}
    ~HoldGuard() {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Finished = true;
        }
        m_Done.notify_all();
        m_Thread.join();
    }
    bool Fired() const { return m_Fired.load(); }

private:
    std::atomic<bool>& m_Released;
    std::atomic<bool> m_Fired{false};
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    bool m_Finished = false;
    std::thread m_Thread;
};

void RegisterHelperMakingAsset() {
    Object::RegisterClass(HelperMakingAsset::GetClassIDStatic(), StoredAsset::GetClassIDStatic(), "HelperMakingAsset",
                          sizeof(HelperMakingAsset), ProduceObject<HelperMakingAsset>, false);
}

// The manager with a look at its locks.
class InspectableManager : public PathNamePersistentManager {
public:
    using PathNamePersistentManager::PathNamePersistentManager;
    bool ReadLockHeldElsewhere() { return GetReadLock().IsLocked(); }
    bool TablesLockHeldElsewhere() { return GetTablesLock().IsLocked(); }
    using PathNamePersistentManager::ReadLockWaiters;
    using PathNamePersistentManager::TablesLockWaiters;
    using PathNamePersistentManager::LockTables;
    using PathNamePersistentManager::UnlockTables;
    using PathNamePersistentManager::ReadyWaiters;
    using PathNamePersistentManager::BatchesHeldBack;
};

class ThreadedLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartStoredObjects();
        static bool registered = false;
        if (!registered) {
            registered = true;
            Object::AddClassRegistration(HelperMakingAsset::GetClassIDStatic(), RegisterHelperMakingAsset, nullptr,
                                         nullptr);
            Object::AddClassRegistration(WakeBlockingAsset::GetClassIDStatic(), RegisterWakeBlockingAsset, nullptr,
                                         nullptr);
            Object::AddClassRegistration(CountedAsset::GetClassIDStatic(), RegisterCountedAsset, nullptr, nullptr);
            Object::AddClassRegistration(GatedWakeAsset::GetClassIDStatic(), RegisterGatedWakeAsset, nullptr, nullptr);
            Object::AddClassRegistration(MidReadResolvingAsset::GetClassIDStatic(), RegisterMidReadResolvingAsset,
                                         nullptr, nullptr);
            Object::AddClassRegistration(FileUnloadingAsset::GetClassIDStatic(), RegisterFileUnloadingAsset, nullptr,
                                         nullptr);
            Object::AddClassRegistration(DeletionProbeAsset::GetClassIDStatic(), RegisterDeletionProbeAsset, nullptr,
                                         nullptr);
            Object::RunClassRegistration();
        }
        BlockingAsset::released.store(true);
        BlockingAsset::reading.store(false);
        WakeBlockingAsset::released.store(true);
        WakeBlockingAsset::waking.store(false);
        WakeBlockingAsset::resolve.store(0);
        WakeBlockingAsset::made.store(0);
        WakeBlockingAsset::blockMainWake.store(false);
        StoredAsset::resolveLinkOnWake = false;
        FileUnloadingAsset::unloadPath.clear();
        DeletionProbeAsset::onDelete = nullptr;
        for (int gate = 0; gate < GatedWakeAsset::kGates; ++gate) {
            GatedWakeAsset::waking[gate].store(false);
            GatedWakeAsset::open[gate].store(true);
        }
        for (int slot = 0; slot < MidReadResolvingAsset::kSlots; ++slot) MidReadResolvingAsset::resolveMidRead[slot].store(0);
        MidReadResolvingAsset::resolveLinkAfter.store(false);
        MidReadResolvingAsset::wakes.store(0);
        m_Manager.reset(new InspectableManager(0, 2));
        m_Path = m_Folder.write("level1", BytesAsString(WriteAssets(9, false, 3)));
        StoredEvents().clear();
    }
    void TearDown() override {
        StoredAsset::resolveLinkOnWake = false;
        DeletionProbeAsset::onDelete = nullptr;
        m_Manager->IntegrateAllLoadedObjects();
        for (InstanceID id = 2; id <= 10100; id += 2) {
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
        m_Manager.reset();
    }
    // Runs the work on a thread of its own and waits for it.
    template <class Work>
    void OnLoadingThread(Work work) {
        std::thread thread(work);
        thread.join();
    }
    std::vector<InstanceID> IDs(int count) {
        std::vector<InstanceID> ids;
        for (int pathID = 1; pathID <= count; ++pathID) ids.push_back(m_Manager->GetInstanceIDFromPathAndPathID(m_Path, pathID));
        return ids;
    }

    TestSupport::TempDir m_Folder;
    std::unique_ptr<InspectableManager> m_Manager;
    std::string m_Path;
};

TEST_F(ThreadedLoadingTest, ABackgroundBatchWaitsForTheMainThreadThenWakesThroughTheQueue) {
    std::atomic<float> shown{0.0f};
    ThreadedLoadProgress progress(&shown, 0.9f, 0.0f);
    OnLoadingThread([&] { m_Manager->LoadFileObjectsInBackground(m_Path, nullptr, nullptr, -1, false, &progress); });
    EXPECT_FLOAT_EQ(0.9f, shown.load());
    const std::vector<InstanceID> ids = IDs(3);
    EXPECT_EQ((std::vector<InstanceID>{2, 4, 6}), ids);
    for (InstanceID id : ids) {
        EXPECT_EQ(nullptr, Object::LookupObjectById(id));
        EXPECT_TRUE(m_Manager->IsLoadableInstanceID(id));
    }
    EXPECT_TRUE(m_Manager->HasPendingIntegration());

    // Not allowed: nothing is integrated however many entries are complete.
    m_Manager->IntegrateLoadedObjects(1.0f);
    EXPECT_TRUE(StoredEvents().empty());

    m_Manager->IntegrateAllLoadedObjects();
    EXPECT_FALSE(m_Manager->HasPendingIntegration());
    EXPECT_EQ((std::vector<std::string>{"check 2", "check 4", "check 6", "wake 2 mode 3", "wake 4 mode 3",
                                        "wake 6 mode 3"}),
              StoredEvents());
    for (InstanceID id : ids) {
        StoredAsset* asset = static_cast<StoredAsset*>(Object::LookupObjectById(id));
        ASSERT_NE(nullptr, asset);
        EXPECT_TRUE(asset->IsPersistent());
        EXPECT_EQ(1, asset->threadedWakes.load());
        EXPECT_EQ(id * 5, asset->number);
    }
}

TEST_F(ThreadedLoadingTest, AZeroBudgetStillIntegratesOneObjectPerCallInOrder) {
    std::thread loading([&] {
        m_Manager->LoadFileObjectsInBackground(m_Path, nullptr, nullptr, -1, false, nullptr);
        m_Manager->WaitForThreadedIntegration();
    });
    std::vector<size_t> wakesAfterCall;
    while (loading.joinable()) {
        if (!m_Manager->IsIntegrationAllowed()) {
            if (!wakesAfterCall.empty() && !m_Manager->HasPendingIntegration()) {
                loading.join();
            }
            std::this_thread::yield();
            continue;
        }
        const bool pending = m_Manager->HasPendingIntegration();
        const size_t before = StoredEvents().size();
        m_Manager->IntegrateLoadedObjects(0.0f);
        if (pending) {
            EXPECT_GT(StoredEvents().size(), before);
            wakesAfterCall.push_back(StoredEvents().size());
        }
    }
    EXPECT_FALSE(m_Manager->IsIntegrationAllowed());
    EXPECT_FALSE(wakesAfterCall.empty());
    EXPECT_EQ((std::vector<std::string>{"check 2", "wake 2 mode 3", "check 4", "wake 4 mode 3", "check 6",
                                        "wake 6 mode 3"}),
              StoredEvents());
}

TEST_F(ThreadedLoadingTest, LoadingAQueuedObjectOnTheMainThreadActivatesItWithoutReadingAgain) {
    OnLoadingThread([&] { m_Manager->LoadFileObjectsInBackground(m_Path, nullptr, nullptr, -1, false, nullptr); });
    Object* object = m_Manager->LoadObject(4);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(object, Object::LookupObjectById(4));
    EXPECT_EQ(1, static_cast<StoredAsset*>(object)->threadedWakes.load());
    EXPECT_EQ((std::vector<std::string>{"check 4", "wake 4 mode 3"}), StoredEvents());
    EXPECT_TRUE(m_Manager->HasPendingIntegration());
}

TEST_F(ThreadedLoadingTest, OnlyCompletedEntriesAreExtractedAndAStalledFrontStopsIntegration) {
    SerializedFileWriter writer(9, false);
    StoredAsset* plain = MakeStoredAsset(1, "plain");
    writer.AddObject(1, *plain, 0, true);
    DeleteObjectNow(plain);
    BlockingAsset* blocking = CreateObjectAtRuntime<BlockingAsset>();
    writer.AddObject(2, *blocking, 1, true);
    DeleteObjectNow(blocking);
    const std::string path = m_Folder.write("blocking.assets", BytesAsString(writer.Write()));
    const InstanceID plainID = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);
    const InstanceID blockingID = m_Manager->GetInstanceIDFromPathAndPathID(path, 2);
    StoredEvents().clear();

    BlockingAsset::released.store(false);
    std::thread loading([&] { m_Manager->LoadFileObjectsInBackground(path, nullptr, nullptr, -1, false, nullptr); });
    while (!BlockingAsset::reading.load()) std::this_thread::yield();

    WakeQueue queue;
    m_Manager->ExtractWakeQueue(queue);
    m_Manager->AwakeExtractedQueue(queue);
    EXPECT_EQ(1u, queue.Size());
    EXPECT_NE(nullptr, Object::LookupObjectById(plainID));
    EXPECT_TRUE(m_Manager->HasPendingIntegration());
    EXPECT_EQ(nullptr, Object::LookupObjectById(blockingID));

    BlockingAsset::released.store(true);
    loading.join();
    m_Manager->IntegrateAllLoadedObjects();
    ASSERT_NE(nullptr, Object::LookupObjectById(blockingID));
    EXPECT_EQ((std::vector<std::string>{"check " + std::to_string(plainID), "wake " + std::to_string(plainID) + " mode 3",
                                        "check " + std::to_string(blockingID),
                                        "wake " + std::to_string(blockingID) + " mode 3"}),
              StoredEvents());
}

TEST_F(ThreadedLoadingTest, AnUncompletedFrontEntryStallsPerFrameIntegration) {
    SerializedFileWriter writer(9, false);
    BlockingAsset* blocking = CreateObjectAtRuntime<BlockingAsset>();
    writer.AddObject(1, *blocking, 0, true);
    DeleteObjectNow(blocking);
    const std::string path = m_Folder.write("stall.assets", BytesAsString(writer.Write()));
    const InstanceID blockingID = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);

    BlockingAsset::released.store(false);
    std::thread reader([&] { m_Manager->ReadObjectOffMainThread(blockingID); });
    while (!BlockingAsset::reading.load()) std::this_thread::yield();
    // The loading thread waits for integration while the other read is still under way.
    std::thread waiting([&] { m_Manager->WaitForThreadedIntegration(); });
    while (!m_Manager->IsIntegrationAllowed()) std::this_thread::yield();

    ReportRecorder reports;
    m_Manager->IntegrateLoadedObjects(10.0f);
    EXPECT_EQ(std::vector<std::string>{"Stalling Integration because ThreadAwake for object is not completed"},
              reports.messages());
    EXPECT_EQ(nullptr, Object::LookupObjectById(blockingID));

    BlockingAsset::released.store(true);
    reader.join();
    while (m_Manager->HasPendingIntegration()) m_Manager->IntegrateLoadedObjects(10.0f);
    waiting.join();
    EXPECT_NE(nullptr, Object::LookupObjectById(blockingID));
}

TEST_F(ThreadedLoadingTest, AWakeThatLoadsOnDemandDoesNotDeadlockWithTheNextBatch) {
    // The integrated object's link points into another file, read when it wakes.
    SerializedFileWriter linking(9, false);
    StoredAsset* asset = MakeStoredAsset(1, "linking");
    asset->link = PPtr<Object>(-90);
    linking.SetReference(-90, 1, 2);
    ExternalFileRef other;
    other.pathName = m_Path;
    linking.AddExternal(other);
    linking.AddObject(1, *asset, 0, true);
    DeleteObjectNow(asset);
    const std::string linkingPath = m_Folder.write("linking.assets", BytesAsString(linking.Write()));
    SerializedFileWriter next(9, false);
    BlockingAsset* blocking = CreateObjectAtRuntime<BlockingAsset>();
    next.AddObject(1, *blocking, 0, true);
    next.AddObject(2, *blocking, 0, false);
    DeleteObjectNow(blocking);
    const std::string nextPath = m_Folder.write("next.assets", BytesAsString(next.Write()));

    OnLoadingThread([&] { m_Manager->LoadFileObjectsInBackground(linkingPath, nullptr, nullptr, -1, false, nullptr); });
    // The next batch holds the read lock while its first object is read.
    BlockingAsset::released.store(false);
    std::thread loading([&] { m_Manager->LoadFileObjectsInBackground(nextPath, nullptr, nullptr, -1, false, nullptr); });
    while (!BlockingAsset::reading.load()) std::this_thread::yield();

    StoredAsset::resolveLinkOnWake = true;
    WakeQueue queue;
    m_Manager->ExtractWakeQueue(queue);
    // Its second object needs the integration lock, the wake below the read lock.
    BlockingAsset::released.store(true);
    m_Manager->AwakeExtractedQueue(queue);
    loading.join();
    StoredAsset::resolveLinkOnWake = false;

    const InstanceID linked = m_Manager->GetInstanceIDFromPathAndPathID(m_Path, 2);
    StoredAsset* target = static_cast<StoredAsset*>(Object::LookupObjectById(linked));
    ASSERT_NE(nullptr, target);
    EXPECT_EQ("asset 2", target->text);
}

// A level's integration sets up its managers between taking the queue and waking it; a batch
// meanwhile queues its objects, and a main-thread load there gets one of them.
TEST_F(ThreadedLoadingTest, ABatchRunsToItsEndBetweenTakingTheWakeQueueAndWakingIt) {
    const InstanceID first = m_Manager->GetInstanceIDFromPathAndPathID(m_Path, 1);
    WakeQueue queue;
    m_Manager->ExtractWakeQueue(queue);
    std::thread loading([&] { m_Manager->LoadFileObjectsInBackground(m_Path, nullptr, nullptr, -1, false, nullptr); });
    loading.join();
    Object* loaded = m_Manager->LoadObject(first);
    m_Manager->AwakeExtractedQueue(queue);
    m_Manager->IntegrateAllLoadedObjects();

    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(loaded, Object::LookupObjectById(first));
    for (int pathID = 2; pathID <= 3; ++pathID) {
        EXPECT_NE(nullptr, Object::LookupObjectById(m_Manager->GetInstanceIDFromPathAndPathID(m_Path, pathID)));
    }
    EXPECT_FALSE(m_Manager->HasPendingIntegration());
}

TEST_F(ThreadedLoadingTest, ASceneBatchGetsAPreallocatedBlockOfIdsThatOutlivesNothing) {
    SerializedFileWriter writer(9, false);
    StoredAsset* asset = MakeStoredAsset(1, "scene");
    asset->link = PPtr<Object>(-77);
    writer.SetReference(-77, 0, 3);
    for (int pathID = 1; pathID <= 5; ++pathID) writer.AddObject(pathID, *asset, 0, pathID == 1);
    DeleteObjectNow(asset);
    const std::string scene = m_Folder.write("level2", BytesAsString(writer.Write()));

    m_Manager->SeparateInstanceIDRanges();
    for (int pathID = 1; pathID <= 5; ++pathID) m_Manager->GetInstanceIDFromPathAndPathID("other", pathID);
    ASSERT_EQ(10010, m_Manager->GetRemapper().GetHighestID());

    const int32_t pathIDs[] = {1, 2, 3, 4, 5};
    InstanceID ids[5] = {};
    OnLoadingThread([&] { m_Manager->LoadFileObjectsInBackground(scene, pathIDs, ids, 5, true, nullptr); });
    EXPECT_EQ((std::vector<InstanceID>{10014, 10016, 10018, 10020, 10022}), std::vector<InstanceID>(ids, ids + 5));
    EXPECT_EQ(10022, m_Manager->GetRemapper().GetHighestID());
    EXPECT_EQ(10024, m_Manager->GetInstanceIDFromPathAndPathID("other", 6));
    EXPECT_EQ("", m_Manager->GetPathName(10016));

    m_Manager->IntegrateAllLoadedObjects();
    StoredAsset* first = static_cast<StoredAsset*>(Object::LookupObjectById(10014));
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(first->IsPersistent());
    EXPECT_EQ(10018, first->link.GetInstanceID());
}

TEST_F(ThreadedLoadingTest, ABatchOfAMissingFileReadsNothingAndLeavesTheProgress) {
    std::atomic<float> shown{0.25f};
    ThreadedLoadProgress progress(&shown, 0.9f, 4.0f);
    OnLoadingThread([&] {
        m_Manager->LoadFileObjectsInBackground(m_Folder.file("missing"), nullptr, nullptr, -1, true, &progress);
    });
    EXPECT_FALSE(m_Manager->HasPendingIntegration());
    EXPECT_FLOAT_EQ(0.25f, shown.load());
    EXPECT_FLOAT_EQ(0.0f, progress.processedItems);
    EXPECT_FALSE(m_Manager->GetRemapper().HasPreallocatedBlock());
}

TEST_F(ThreadedLoadingTest, WaitingWithAnEmptyQueueReturnsAtOnceAndLeavesIntegrationDisallowed) {
    OnLoadingThread([&] { m_Manager->WaitForThreadedIntegration(); });
    EXPECT_FALSE(m_Manager->IsIntegrationAllowed());
}

TEST_F(ThreadedLoadingTest, ABatchSkipsButCountsObjectsAlreadyReadOnDemandOrLive) {
    const std::vector<InstanceID> ids = IDs(3);
    std::atomic<float> shown{0.0f};
    ThreadedLoadProgress progress(&shown, 0.9f, 4.0f);
    Object* onDemand = nullptr;
    OnLoadingThread([&] {
        onDemand = m_Manager->ReadObjectOffMainThread(ids[1]);
        EXPECT_EQ(onDemand, m_Manager->ReadObjectOffMainThread(ids[1]));
    });
    ASSERT_NE(nullptr, onDemand);
    ASSERT_NE(nullptr, m_Manager->LoadObject(ids[2]));
    StoredEvents().clear();
    const InstanceID wanted[] = {ids[0], ids[1], ids[2], 0};
    OnLoadingThread([&] { m_Manager->LoadObjectsOnLoadingThread(wanted, 4, &progress); });
    EXPECT_FLOAT_EQ(0.9f, shown.load());
    m_Manager->IntegrateAllLoadedObjects();
    EXPECT_EQ(1, static_cast<StoredAsset*>(onDemand)->threadedWakes.load());
    EXPECT_EQ((std::vector<std::string>{"check 2", "check 4", "wake 2 mode 3", "wake 4 mode 3"}), StoredEvents());
}

}  // namespace

// The main thread makes, finds and destroys objects without pause while a background batch
// reads objects whose threaded wake fills the map (and makes it rebuild): every object of both
// threads is then found by its id, and ThreadSanitizer sees no race on the map.
TEST_F(ThreadedLoadingTest, TheMainThreadUsesTheObjectMapWhileTheLoadingThreadFillsIt) {
    const int kStored = 200;
    SerializedFileWriter writer(9, false);
    for (int i = 1; i <= kStored; ++i) {
        HelperMakingAsset* asset = CreateObjectAtRuntime<HelperMakingAsset>();
        writer.AddObject(i, *asset, 0, i == 1);
        DeleteObjectNow(asset);
    }
    const std::string path = m_Folder.write("level2", BytesAsString(writer.Write()));

    std::atomic<bool> loaded{false};
    std::thread loading([&] {
        m_Manager->LoadFileObjectsInBackground(path, nullptr, nullptr, -1, false, nullptr);
        loaded.store(true);
    });
    std::vector<ChurnObject*> made;
    int rounds = 0;
    int misses = 0;
    while (!loaded.load() || rounds < 100) {
        made.push_back(CreateObjectAtRuntime<ChurnObject>());
        for (ChurnObject* asset : made) misses += Object::LookupObjectById(asset->GetInstanceID()) == asset ? 0 : 1;
        misses += Object::LookupObjectById(made.back()->GetInstanceID() - 100000) == nullptr ? 0 : 1;
        if (made.size() > 64) {
            DeleteObjectNow(made.front());
            made.erase(made.begin());
        }
        ++rounds;
    }
    loading.join();
    EXPECT_EQ(0, misses);
    m_Manager->IntegrateAllLoadedObjects();

    int helpers = 0;
    for (int pathID = 1; pathID <= kStored; ++pathID) {
        const InstanceID id = m_Manager->GetInstanceIDFromPathAndPathID(path, pathID);
        HelperMakingAsset* asset = dynamic_cast<HelperMakingAsset*>(Object::LookupObjectById(id));
        ASSERT_NE(nullptr, asset) << pathID;
        for (ChurnObject* helper : asset->helpers) {
            EXPECT_EQ(helper, Object::LookupObjectById(helper->GetInstanceID()));
            DeleteObjectNow(helper);
            ++helpers;
        }
        DeleteObjectNow(asset);
    }
    EXPECT_EQ(kStored * HelperMakingAsset::kHelpers, helpers);
    for (ChurnObject* asset : made) DeleteObjectNow(asset);
}

// A level change forgets the damaged files without the read lock, which a background read
// holds while it reads one object.
TEST_F(ThreadedLoadingTest, ForgettingDamagedFilesDoesNotWaitForAReadInProgress) {
    BlockingAsset* blocking = CreateObjectAtRuntime<BlockingAsset>();
    SerializedFileWriter writer(9, false);
    writer.AddObject(1, *blocking, 0, true);
    DeleteObjectNow(blocking);
    const std::string path = m_Folder.write("held", BytesAsString(writer.Write()));
    BlockingAsset::released.store(false);
    std::thread loading([&] { m_Manager->LoadFileObjectsInBackground(path, nullptr, nullptr, -1, false, nullptr); });
    while (!BlockingAsset::reading.load()) std::this_thread::yield();
    bool heldWhileCalled = false;
    {
        HoldGuard guard(BlockingAsset::released);
        EXPECT_TRUE(m_Manager->ReadLockHeldElsewhere());
        m_Manager->ForgetDamagedFiles();
        heldWhileCalled = !guard.Fired();
        BlockingAsset::released.store(true);
    }
    loading.join();
    EXPECT_TRUE(heldWhileCalled);
}

// While a background read is inside one object (a texture or a sound decoded in its read),
// the main thread's calls that only look at the manager's tables go through. The read is let
// go once those calls are done, or as soon as the main thread waits for one of the manager's
// locks: then the calls were blocked and the test fails rather than hangs.
TEST_F(ThreadedLoadingTest, TableOnlyCallsDoNotWaitForAnObjectBeingRead) {
    const InstanceID known = IDs(1)[0];
    // A batch's object, and one read on demand off the main thread.
    for (const bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand ? "on demand" : "batch");
        BlockingAsset* blocking = CreateObjectAtRuntime<BlockingAsset>();
        SerializedFileWriter writer(9, false);
        writer.AddObject(1, *blocking, 0, true);
        DeleteObjectNow(blocking);
        const std::string path =
            m_Folder.write(onDemand ? "held-on-demand" : "held-batch", BytesAsString(writer.Write()));
        const InstanceID held = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);

        BlockingAsset::released.store(false);
        BlockingAsset::reading.store(false);
        std::thread loading([&] {
            if (onDemand) {
                m_Manager->ReadObjectOffMainThread(held);
            } else {
                m_Manager->LoadFileObjectsInBackground(path, nullptr, nullptr, -1, false, nullptr);
            }
        });
        while (!BlockingAsset::reading.load()) std::this_thread::yield();
        // From here on the loading thread takes no lock until it is let go: a waiter is this thread.
        std::atomic<bool> mainDone{false};
        std::atomic<bool> mainWaited{false};
        std::thread watcher([&] {
            while (!mainDone.load()) {
                if (m_Manager->ReadLockWaiters() > 0 || m_Manager->TablesLockWaiters() > 0) {
                    mainWaited.store(true);
                    break;
                }
                std::this_thread::yield();
            }
            BlockingAsset::released.store(true);
        });

        const InstanceID again = m_Manager->GetInstanceIDFromPathAndPathID(m_Path, 1);
        const InstanceID fresh = m_Manager->GetInstanceIDFromPathAndPathID(m_Path, 3);
        const std::string pathName = m_Manager->GetPathName(known);
        const bool persistent = m_Manager->IsInstanceIDPersistent(known);
        const int32_t pathID = m_Manager->GetPathIDOfInstance(known);
        const bool heldLoadable = m_Manager->IsLoadableInstanceID(held);
        const bool unknownLoadable = m_Manager->IsLoadableInstanceID(999999);
        const bool heldFileLoaded = m_Manager->IsFileLoaded(path);
        const InstanceID converted = m_Manager->FileIDAndPathIDToInstanceID(0, 1);
        std::set<InstanceID> knownAtPath;
        m_Manager->GetKnownInstanceIDsAtPath(m_Path, knownAtPath);
        const bool readStillHeld = !BlockingAsset::released.load();
        mainDone.store(true);
        watcher.join();
        loading.join();

        EXPECT_FALSE(mainWaited.load());
        EXPECT_TRUE(readStillHeld);
        EXPECT_EQ(known, again);
        EXPECT_NE(0, fresh);
        EXPECT_NE(known, fresh);
        EXPECT_EQ(m_Path, pathName);
        EXPECT_TRUE(persistent);
        EXPECT_EQ(1, pathID);
        EXPECT_TRUE(heldLoadable);
        EXPECT_FALSE(unknownLoadable);
        EXPECT_TRUE(heldFileLoaded);
        // No read of this thread is open: nothing to convert against.
        EXPECT_EQ(0, converted);
        EXPECT_EQ(1u, knownAtPath.count(known));
        // The held read then ends whole.
        m_Manager->IntegrateAllLoadedObjects();
        EXPECT_NE(nullptr, Object::LookupObjectById(held));
    }
}

// A main-thread load's wake (a texture's upload) runs with the tables lock let go: another
// thread's table-only calls return while it runs.
TEST_F(ThreadedLoadingTest, TableOnlyCallsDoNotWaitForAMainThreadWake) {
    const InstanceID known = IDs(1)[0];
    SerializedFileWriter writer(9, false);
    WakeBlockingAsset* blocking = CreateObjectAtRuntime<WakeBlockingAsset>();
    writer.AddObject(1, *blocking, 0, true);
    DeleteObjectNow(blocking);
    const std::string path = m_Folder.write("held-wake", BytesAsString(writer.Write()));
    const InstanceID held = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);

    WakeBlockingAsset::blockMainWake.store(true);
    WakeBlockingAsset::released.store(false);
    std::atomic<bool> callsDone{false};
    std::atomic<bool> callerWaited{false};
    std::string pathName;
    InstanceID fresh = 0;
    std::thread caller([&] {
        while (!WakeBlockingAsset::waking.load()) std::this_thread::yield();
        pathName = m_Manager->GetPathName(known);
        fresh = m_Manager->GetInstanceIDFromPathAndPathID(m_Path, 3);
        callsDone.store(true);
    });
    // Lets the wake go once the calls are done, or once the caller is seen waiting for a lock
    // (from the wake on: the load itself counts as a waiter while it takes the read lock).
    std::thread watcher([&] {
        while (!WakeBlockingAsset::waking.load()) std::this_thread::yield();
        while (!callsDone.load()) {
            if (m_Manager->TablesLockWaiters() > 0 || m_Manager->ReadLockWaiters() > 0) {
                callerWaited.store(true);
                break;
            }
            std::this_thread::yield();
        }
        WakeBlockingAsset::released.store(true);
    });
    Object* loaded = m_Manager->LoadObject(held);
    caller.join();
    watcher.join();
    EXPECT_FALSE(callerWaited.load());
    EXPECT_EQ(m_Path, pathName);
    EXPECT_NE(0, fresh);
    ASSERT_NE(nullptr, loaded);
    DeleteObjectNow(loaded);
}

// A destructor run under the object map's lock destroys by id what it made (a text mesh its
// mesh, gone already or not): no lock of the manager is taken, whose holders may be waiting
// for the object map.
TEST_F(ThreadedLoadingTest, DestroyingARuntimeObjectByIDTakesNoLockOfTheManager) {
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "live");
        ChurnObject* owned = CreateObjectAtRuntime<ChurnObject>();
        const InstanceID id = owned->GetInstanceID();
        ASSERT_LT(id, 0);
        if (gone) DeleteObjectNow(owned);
        std::atomic<bool> held{false};
        std::atomic<bool> done{false};
        std::atomic<bool> waited{false};
        std::thread holder([&] {
            m_Manager->LockTables();
            held.store(true);
            while (!done.load()) {
                if (m_Manager->TablesLockWaiters() > 0) {
                    waited.store(true);
                    break;
                }
                std::this_thread::yield();
            }
            m_Manager->UnlockTables();
        });
        while (!held.load()) std::this_thread::yield();
        LockObjectMap();
        DestroyObjectFromInstanceID(id);
        UnlockObjectMap();
        done.store(true);
        holder.join();
        EXPECT_FALSE(waited.load());
        EXPECT_EQ(nullptr, Object::LookupObjectById(id));
    }
}

// An object destroyed by id, or unloaded by a script, while another thread reads it
// (LoadObject: it is in the map from its creation; ReloadFromDisk: the live object takes the
// read state) is destroyed once the read is done, never under it.
TEST_F(ThreadedLoadingTest, DestroyingAnObjectByIDWaitsForItsReadInProgress) {
    BlockingAsset* blocking = CreateObjectAtRuntime<BlockingAsset>();
    SerializedFileWriter writer(9, false);
    writer.AddObject(1, *blocking, 0, true);
    DeleteObjectNow(blocking);
    struct Case {
        const char* name;
        bool reload;
        bool byScript;
    };
    const Case cases[] = {{"load", false, false},
                          {"reload", true, false},
                          {"load, unloaded by a script", false, true},
                          {"reload, unloaded by a script", true, true}};
    int fileNumber = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path =
            m_Folder.write("held-destroyed-" + std::to_string(++fileNumber), BytesAsString(writer.Write()));
        const InstanceID held = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);
        const bool reload = row.reload;
        Object* live = nullptr;
        if (reload) {
            BlockingAsset::released.store(true);
            live = m_Manager->LoadObject(held);
            ASSERT_NE(nullptr, live);
        }

        BlockingAsset::released.store(false);
        BlockingAsset::reading.store(false);
        std::thread reader([&] {
            if (reload) {
                m_Manager->ReloadFromDisk(live);
            } else {
                m_Manager->LoadObject(held);
            }
        });
        while (!BlockingAsset::reading.load()) std::this_thread::yield();
        std::atomic<bool> destroyed{false};
        std::atomic<bool> destroyWaited{false};
        std::thread watcher([&] {
            while (!destroyed.load()) {
                if (m_Manager->ReadLockWaiters() > 0) {
                    destroyWaited.store(true);
                    break;
                }
                std::this_thread::yield();
            }
            BlockingAsset::released.store(true);
        });
        // The script holds the object being read: it is live in the map from its creation.
        const bool done = row.byScript ? UnloadAssetForScript(Object::LookupObjectById(held))
                                       : DestroyObjectFromInstanceID(held);
        destroyed.store(true);
        watcher.join();
        reader.join();
        EXPECT_TRUE(done);
        EXPECT_TRUE(destroyWaited.load());
        EXPECT_EQ(nullptr, Object::LookupObjectById(held));
        // A destroy forgets the id; an asset unloaded by a script is read back by its references.
        EXPECT_EQ(row.byScript, m_Manager->IsInstanceIDPersistent(held));
        if (row.byScript) {
            BlockingAsset::released.store(true);
            Object* again = m_Manager->LoadObject(held);
            EXPECT_NE(nullptr, again);
            DestroyObjectFromInstanceID(held);
        }
    }
}

// A destroy by id or a delete from inside the object map's lock (a destructor) of an object
// another thread is reading does not wait for that read, which may need the lock: it is
// reported, answered as not done, and the object stays loaded, whole once its read ends.
TEST_F(ThreadedLoadingTest, DestroyingAnObjectBeingReadFromInsideTheObjectMapLeavesItLoaded) {
    BlockingAsset* blocking = CreateObjectAtRuntime<BlockingAsset>();
    SerializedFileWriter writer(9, false);
    writer.AddObject(1, *blocking, 0, true);
    DeleteObjectNow(blocking);
    const std::string bytes = BytesAsString(writer.Write());
    enum Way { kByID, kDeleteNow, kScriptUnload };
    const char* const names[] = {"destroy by id", "delete now", "unloaded by a script"};
    for (const Way way : {kByID, kDeleteNow, kScriptUnload}) {
        SCOPED_TRACE(names[way]);
        const std::string path = m_Folder.write("held-under-map-" + std::to_string(way), bytes);
        const InstanceID held = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);

        BlockingAsset::released.store(false);
        BlockingAsset::reading.store(false);
        std::thread reader([&] { m_Manager->LoadObject(held); });
        while (!BlockingAsset::reading.load()) std::this_thread::yield();
        std::atomic<bool> destroyed{false};
        std::atomic<bool> destroyWaited{false};
        std::thread watcher([&] {
            while (!destroyed.load()) {
                if (m_Manager->ReadLockWaiters() > 0) {
                    destroyWaited.store(true);
                    break;
                }
                std::this_thread::yield();
            }
            BlockingAsset::released.store(true);
        });
        ReportRecorder reports;
        LockObjectMap();
        auto remove = [&](InstanceID id) {
            if (way == kByID) return DestroyObjectFromInstanceID(id);
            if (way == kDeleteNow) return DeleteObjectNow(Object::LookupObjectById(id));
            return UnloadAssetForScript(Object::LookupObjectById(id));
        };
        const bool done = remove(held);
        UnlockObjectMap();
        destroyed.store(true);
        watcher.join();
        reader.join();
        EXPECT_FALSE(done);
        EXPECT_FALSE(destroyWaited.load());
        ASSERT_EQ(1u, reports.messages().size());
        EXPECT_NE(std::string::npos,
                  reports.messages()[0].find("The object " + std::to_string(held) + " was destroyed"));
        Object* kept = Object::LookupObjectById(held);
        ASSERT_NE(nullptr, kept);
        EXPECT_EQ(BlockingAsset::GetClassIDStatic(), kept->GetClassID());
        EXPECT_TRUE(m_Manager->IsInstanceIDPersistent(held));
        // Gone once nothing reads it.
        EXPECT_TRUE(remove(held));
        EXPECT_EQ(nullptr, Object::LookupObjectById(held));
    }
}

// Queued objects ended with their file (closed, its ids forgotten) or dropped with their game
// object are deleted with the tables lock let go: their destructors take the object map's lock,
// inside which a destroy by id takes the tables lock. Both orders run here, so the thread
// checker reports an inversion; another thread finds the tables lock free meanwhile.
TEST_F(ThreadedLoadingTest, QueuedObjectsEndedWithTheirFileAreDeletedOutsideTheTablesLock) {
    const int kObjects = 2;
    SerializedFileWriter writer(9, false);
    for (int pathID = 1; pathID <= kObjects; ++pathID) {
        DeletionProbeAsset* probe = CreateObjectAtRuntime<DeletionProbeAsset>();
        writer.AddObject(pathID, *probe, 0, pathID == 1);
        DeleteObjectNow(probe);
    }
    std::vector<uint8_t> bytes = writer.Write();
    const std::string destroyedPath = m_Folder.write("destroyed-by-id", BytesAsString(WriteAssets(9, false, 4)));
    int32_t destroyedPathID = 0;
    int deleted = 0;
    bool tablesHeld = false;
    DeletionProbeAsset::onDelete = [&] {
        ++deleted;
        std::thread other([&] { tablesHeld = tablesHeld || m_Manager->TablesLockHeldElsewhere(); });
        other.join();
    };
    for (const char* way : {"unload stream", "unload unused files", "forget ids", "drop queued under the lock"}) {
        SCOPED_TRACE(way);
        const std::string stream = std::string("CAB-ended-") + way;
        const bool onDisk = std::string(way) == "unload unused files";
        uint8_t* blocks[] = {bytes.data()};
        const std::string path = onDisk ? m_Folder.write(stream, BytesAsString(bytes)) : stream;
        if (!onDisk) {
            ASSERT_TRUE(m_Manager->LoadStreamFromMemory(stream, blocks, 0, bytes.size()));
        }
        OnLoadingThread([&] { m_Manager->LoadFileObjectsInBackground(path, nullptr, nullptr, -1, false, nullptr); });
        ASSERT_TRUE(m_Manager->HasPendingIntegration());
        deleted = 0;
        tablesHeld = false;
        if (std::string(way) == "unload stream") {
            m_Manager->UnloadStream(stream);
        } else if (onDisk) {
            m_Manager->UnloadUnflaggedFiles();
        } else if (std::string(way) == "forget ids") {
            m_Manager->ForgetInstanceIDsAtPath(stream);
        } else {
            std::vector<InstanceID> queued;
            for (int pathID = 1; pathID <= kObjects; ++pathID) {
                queued.push_back(m_Manager->GetInstanceIDFromPathAndPathID(stream, pathID));
            }
            // As the collector drops the components of the game objects it deleted. It deletes
            // inside the object map's lock under this lock too: the tables lock is not part of it.
            m_Manager->Lock();
            std::thread other([&] { tablesHeld = m_Manager->TablesLockHeldElsewhere(); });
            other.join();
            m_Manager->DropQueuedObjects(queued);
            m_Manager->Unlock();
        }
        EXPECT_EQ(kObjects, deleted);
        m_Manager->UnloadStream(stream);
        EXPECT_FALSE(tablesHeld);
        EXPECT_FALSE(m_Manager->HasPendingIntegration());
        EXPECT_FALSE(m_Manager->IsRegisteredStreamName(stream));

        // The other order: a destructor's destroy by id inside the object map's lock, which
        // waits for the tables lock another thread holds until it sees the wait.
        const InstanceID stored = m_Manager->GetInstanceIDFromPathAndPathID(destroyedPath, ++destroyedPathID);
        ASSERT_NE(nullptr, m_Manager->LoadObject(stored));
        std::atomic<bool> held{false};
        std::atomic<bool> destroyed{false};
        std::thread holder([&] {
            m_Manager->LockTables();
            held.store(true);
            while (m_Manager->TablesLockWaiters() == 0 && !destroyed.load()) std::this_thread::yield();
            m_Manager->UnlockTables();
        });
        while (!held.load()) std::this_thread::yield();
        LockObjectMap();
        DestroyObjectFromInstanceID(stored);
        UnlockObjectMap();
        destroyed.store(true);
        holder.join();
        EXPECT_EQ(nullptr, Object::LookupObjectById(stored));
    }
}

// A stored object deleted while another thread holds the read lock (a batch that registers
// its object next takes the object map's lock inside it): outside the object map's lock the
// delete waits for the read lock; inside it, it does not wait. Either way the object is gone,
// its id no longer the file's, and the file's object marked removed once the lock is free,
// whether the unused-file unload closed the file with the object still loaded or closes it
// after the destroy: the file opened again does not read the object again.
TEST_F(ThreadedLoadingTest, DeletingAStoredObjectInsideTheObjectMapDoesNotWaitForTheReadLock) {
    const std::string path = m_Folder.write("removals", BytesAsString(WriteAssets(9, false, 7)));
    struct Case {
        bool insideObjectMap;
        bool fileClosedFirst;
        bool fileClosedAfter;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false},
                          {true, true, false},   {false, false, true}, {true, false, true}};
    int32_t pathID = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.insideObjectMap ? "inside the object map" : "outside") +
                     (row.fileClosedFirst ? ", file closed first" : "") +
                     (row.fileClosedAfter ? ", file closed after" : ""));
        const InstanceID id = m_Manager->GetInstanceIDFromPathAndPathID(path, ++pathID);
        Object* object = m_Manager->LoadObject(id);
        ASSERT_NE(nullptr, object);
        if (row.fileClosedFirst) {
            m_Manager->UnloadUnflaggedFiles();
            ASSERT_FALSE(m_Manager->IsFileLoaded(path));
        }
        std::atomic<bool> held{false};
        std::atomic<bool> deleted{false};
        std::atomic<bool> waited{false};
        std::thread holder([&] {
            m_Manager->Lock();
            held.store(true);
            while (!deleted.load()) {
                if (m_Manager->ReadLockWaiters() > 0) {
                    waited.store(true);
                    break;
                }
                std::this_thread::yield();
            }
            m_Manager->Unlock();
        });
        while (!held.load()) std::this_thread::yield();
        if (row.insideObjectMap) LockObjectMap();
        EXPECT_TRUE(DeleteObjectNow(object));
        if (row.insideObjectMap) UnlockObjectMap();
        deleted.store(true);
        holder.join();
        EXPECT_EQ(!row.insideObjectMap, waited.load());
        EXPECT_EQ(nullptr, Object::LookupObjectById(id));
        EXPECT_FALSE(m_Manager->IsInstanceIDPersistent(id));
        if (row.fileClosedAfter) {
            m_Manager->UnloadUnflaggedFiles();
            ASSERT_FALSE(m_Manager->IsFileLoaded(path));
        }
        const InstanceID again = m_Manager->GetInstanceIDFromPathAndPathID(path, pathID);
        EXPECT_NE(id, again);
        EXPECT_FALSE(m_Manager->IsLoadableInstanceID(again));
        EXPECT_EQ(nullptr, m_Manager->LoadObject(again));
    }
    // The other objects of the file opened again are read as before.
    Object* kept = m_Manager->LoadObject(m_Manager->GetInstanceIDFromPathAndPathID(path, pathID + 1));
    ASSERT_NE(nullptr, kept);
    DeleteObjectNow(kept);
}

// An object of a bundle's stream destroyed, its removal queued inside the object map's lock
// while another thread holds the read lock (which unloads the stream and registers another
// under the name, its nested locking marking the old stream first) or marked at once outside
// it: the stream registered again under the name is another file, and reads that object.
TEST_F(ThreadedLoadingTest, AStreamRegisteredAgainKeepsNoRemovalOfTheOldOne) {
    std::vector<uint8_t> bytes = WriteAssets(9, false, 2);
    uint8_t* blocks[] = {bytes.data()};
    const std::string stream = "CAB-removal-reused";
    auto registerAgain = [&] {
        m_Manager->UnloadStream(stream);
        m_Manager->ForgetInstanceIDsAtPath(stream);
        EXPECT_TRUE(m_Manager->LoadStreamFromMemory(stream, blocks, 0, bytes.size()));
    };
    for (const bool insideObjectMap : {true, false}) {
        SCOPED_TRACE(insideObjectMap ? "queued inside the object map" : "marked at once");
        ASSERT_TRUE(m_Manager->LoadStreamFromMemory(stream, blocks, 0, bytes.size()));
        const InstanceID id = m_Manager->GetInstanceIDFromPathAndPathID(stream, 1);
        Object* object = m_Manager->LoadObject(id);
        ASSERT_NE(nullptr, object);
        if (insideObjectMap) {
            std::atomic<bool> held{false};
            std::atomic<bool> deleted{false};
            std::thread holder([&] {
                m_Manager->Lock();
                held.store(true);
                while (!deleted.load()) std::this_thread::yield();
                registerAgain();
                m_Manager->Unlock();
            });
            while (!held.load()) std::this_thread::yield();
            LockObjectMap();
            EXPECT_TRUE(DeleteObjectNow(object));
            UnlockObjectMap();
            deleted.store(true);
            holder.join();
        } else {
            EXPECT_TRUE(DeleteObjectNow(object));
            EXPECT_FALSE(m_Manager->IsLoadableInstanceID(m_Manager->GetInstanceIDFromPathAndPathID(stream, 1)));
            registerAgain();
        }
        const InstanceID fresh = m_Manager->GetInstanceIDFromPathAndPathID(stream, 1);
        EXPECT_NE(id, fresh);
        Object* read = m_Manager->LoadObject(fresh);
        EXPECT_NE(nullptr, read);
        DeleteObjectNow(read);
        m_Manager->UnloadStream(stream);
        m_Manager->ForgetInstanceIDsAtPath(stream);
    }
}

// An object's wake that unloads its own file with its objects (a script woken first unloads
// its bundle) on each path that wakes: the per-frame integration and the whole queue go on
// with the rest of that file ended, none woken; the load that woke it, read directly or taken
// from a batch's queue, returns nothing.
TEST_F(ThreadedLoadingTest, AWakeThatUnloadsItsOwnFileEndsTheRestOfThatFileUnwoken) {
    const int kObjects = 4;
    SerializedFileWriter writer(9, false);
    FileUnloadingAsset* first = CreateObjectAtRuntime<FileUnloadingAsset>();
    writer.AddObject(1, *first, 0, true);
    DeleteObjectNow(first);
    for (int pathID = 2; pathID <= kObjects; ++pathID) {
        StoredAsset* rest = MakeStoredAsset(pathID, "rest");
        writer.AddObject(pathID, *rest, 0, pathID == 2);
        DeleteObjectNow(rest);
    }
    std::vector<uint8_t> bytes = writer.Write();
    for (const char* way : {"frame integration", "whole queue", "load", "queued load"}) {
        SCOPED_TRACE(way);
        // A name of its own: the ids follow the path ids, and the unloading object wakes first.
        const std::string stream = std::string("CAB-waking-") + way;
        uint8_t* blocks[] = {bytes.data()};
        ASSERT_TRUE(m_Manager->LoadStreamFromMemory(stream, blocks, 0, bytes.size()));
        std::vector<InstanceID> ids;
        for (int pathID = 1; pathID <= kObjects; ++pathID) {
            ids.push_back(m_Manager->GetInstanceIDFromPathAndPathID(stream, pathID));
        }
        Object* loaded = nullptr;
        if (std::string(way) == "load") {
            ASSERT_NE(nullptr, m_Manager->LoadObject(ids[1]));
            StoredEvents().clear();
            FileUnloadingAsset::unloadPath = stream;
            loaded = m_Manager->LoadObject(ids[0]);
        } else {
            OnLoadingThread([&] { m_Manager->LoadFileObjectsInBackground(stream, nullptr, nullptr, -1, false, nullptr); });
            StoredEvents().clear();
            FileUnloadingAsset::unloadPath = stream;
            if (std::string(way) == "whole queue") {
                m_Manager->IntegrateAllLoadedObjects();
            } else if (std::string(way) == "queued load") {
                loaded = m_Manager->LoadObject(ids[0]);
            } else {
                std::thread allowing([&] { m_Manager->WaitForThreadedIntegration(); });
                while (!m_Manager->IsIntegrationAllowed()) std::this_thread::yield();
                // One frame can find the integration lock held by the allowing thread and do nothing.
                while (m_Manager->HasPendingIntegration()) m_Manager->IntegrateLoadedObjects(10.0f);
                allowing.join();
            }
        }
        EXPECT_EQ(nullptr, loaded);
        EXPECT_FALSE(m_Manager->HasPendingIntegration());
        EXPECT_FALSE(m_Manager->IsFileLoaded(stream));
        for (InstanceID id : ids) EXPECT_EQ(nullptr, Object::LookupObjectById(id)) << id;
        const auto wakes = std::count_if(StoredEvents().begin(), StoredEvents().end(),
                                         [](const std::string& event) { return event.rfind("wake ", 0) == 0; });
        EXPECT_EQ(1, wakes);
        EXPECT_EQ(1, std::count(StoredEvents().begin(), StoredEvents().end(),
                                "wake " + std::to_string(ids[0]) + " mode " + (std::string(way) == "load" ? "1" : "3")));
    }
}

// The one lock order: a thread holding the tables lock alone that goes on to take the read
// lock (here by opening a file) is reported; another thread's read could be waiting for the
// tables lock it holds.
TEST_F(ThreadedLoadingTest, TakingTheReadLockInsideTheTablesLockIsReported) {
    ReportRecorder reports;
    EXPECT_NE(nullptr, m_Manager->GetSerializedFile(m_Path));
    EXPECT_TRUE(reports.messages().empty());
    m_Manager->LockTables();
    m_Manager->IsLoadableInstanceID(IDs(1)[0]);
    m_Manager->UnlockTables();
    EXPECT_EQ((std::vector<std::string>{"The persistent manager's read lock taken while its tables lock is held"}),
              reports.messages());
}

// Between two objects of a batch the read lock is free: a main-thread load of another file's
// object and a level change go through while the batch is held there, and the batch then ends
// with every object read.
TEST_F(ThreadedLoadingTest, TheMainThreadLoadsBetweenTwoObjectsOfABackgroundBatch) {
    SerializedFileWriter writer(9, false);
    WakeBlockingAsset* first = CreateObjectAtRuntime<WakeBlockingAsset>();
    StoredAsset* second = MakeStoredAsset(7, "second");
    writer.AddObject(1, *first, 0, true);
    writer.AddObject(2, *second, 0, false);
    DeleteObjectNow(first);
    DeleteObjectNow(second);
    const std::string path = m_Folder.write("level4", BytesAsString(writer.Write()));
    const InstanceID other = IDs(1)[0];

    WakeBlockingAsset::released.store(false);
    std::thread loading([&] { m_Manager->LoadFileObjectsInBackground(path, nullptr, nullptr, -1, false, nullptr); });
    while (!WakeBlockingAsset::waking.load()) std::this_thread::yield();
    bool lockFree = false;
    Object* loaded = nullptr;
    bool heldWhileCalled = false;
    {
        HoldGuard guard(WakeBlockingAsset::released);
        lockFree = !m_Manager->ReadLockHeldElsewhere();
        if (lockFree) {
            m_Manager->ForgetDamagedFiles();
            loaded = m_Manager->LoadObject(other);
        }
        heldWhileCalled = !guard.Fired();
        WakeBlockingAsset::released.store(true);
    }
    loading.join();
    EXPECT_TRUE(lockFree);
    EXPECT_TRUE(heldWhileCalled);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(10, static_cast<StoredAsset*>(loaded)->number);

    m_Manager->IntegrateAllLoadedObjects();
    for (int pathID = 1; pathID <= 2; ++pathID) {
        Object* object = Object::LookupObjectById(m_Manager->GetInstanceIDFromPathAndPathID(path, pathID));
        ASSERT_NE(nullptr, object) << pathID;
        DeleteObjectNow(object);
    }
}

// A script starts an asynchronous load and at once loads the same object: the main thread and
// a third thread that ask for the object while the loading thread wakes it both wait for that
// object, and get the one copy, read and woken once, with no error.
TEST_F(ThreadedLoadingTest, AnObjectBeingWokenIsWaitedForAndReadOnceOnEveryThread) {
    SerializedFileWriter writer(9, false);
    WakeBlockingAsset* first = CreateObjectAtRuntime<WakeBlockingAsset>();
    StoredAsset* second = MakeStoredAsset(7, "second");
    writer.AddObject(1, *first, 0, true);
    writer.AddObject(2, *second, 0, false);
    DeleteObjectNow(first);
    DeleteObjectNow(second);
    const std::string path = m_Folder.write("level5", BytesAsString(writer.Write()));
    const InstanceID waking = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);
    WakeBlockingAsset::made.store(0);
    StoredEvents().clear();

    WakeBlockingAsset::released.store(false);
    std::thread loading([&] { m_Manager->LoadFileObjectsInBackground(path, nullptr, nullptr, -1, false, nullptr); });
    while (!WakeBlockingAsset::waking.load()) std::this_thread::yield();
    ReportRecorder reports;
    std::atomic<bool> mainDone{false};
    // Lets the wake end once both requests wait for it (or the main thread's has returned).
    std::thread releasing([&] {
        while (m_Manager->ReadyWaiters() < 2 && !mainDone.load()) std::this_thread::yield();
        WakeBlockingAsset::released.store(true);
    });
    Object* offMain = nullptr;
    std::thread other([&] { offMain = m_Manager->ReadObjectOffMainThread(waking); });
    Object* loaded = m_Manager->LoadObject(waking);
    mainDone.store(true);
    other.join();
    releasing.join();
    loading.join();
    m_Manager->IntegrateAllLoadedObjects();

    EXPECT_EQ(std::vector<std::string>{}, reports.messages());
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(loaded, Object::LookupObjectById(waking));
    EXPECT_EQ(loaded, offMain);
    EXPECT_EQ(1, WakeBlockingAsset::made.load());
    EXPECT_EQ(1, static_cast<StoredAsset*>(loaded)->threadedWakes.load());
    const std::string wake = "wake " + std::to_string(waking) + " mode ";
    EXPECT_EQ(1, std::count(StoredEvents().begin(), StoredEvents().end(), wake + "3"));
    EXPECT_EQ(0, std::count(StoredEvents().begin(), StoredEvents().end(), wake + "1"));
}

// A main-thread load during a background read of thousands of objects waits for a few of
// them at most: the batch gives way to a waiting thread before its next object. Judged are the
// objects the batch began while the load was counted a waiter of the read lock; those begun
// from the call on are told too, but how many fall before the load counts itself is up to the
// scheduler of a loaded machine (a thread woken from a lock may wait for a processor).
TEST_F(ThreadedLoadingTest, AMainThreadLoadWaitsForAFewObjectsOfALongBackgroundRead) {
    const int kBatch = 4000;
    const int kLoads = 30;
    SerializedFileWriter big(9, false);
    CountedAsset* counted = CreateObjectAtRuntime<CountedAsset>();
    for (int pathID = 1; pathID <= kBatch; ++pathID) big.AddObject(pathID, *counted, 0, pathID == 1);
    const std::string bigPath = m_Folder.write("big.assets", BytesAsString(big.Write()));
    SerializedFileWriter smallWriter(9, false);
    for (int pathID = 1; pathID <= kLoads; ++pathID) smallWriter.AddObject(pathID, *counted, 0, pathID == 1);
    DeleteObjectNow(counted);
    const std::string smallPath = m_Folder.write("small.assets", BytesAsString(smallWriter.Write()));
    std::vector<InstanceID> small;
    for (int pathID = 1; pathID <= kLoads; ++pathID) {
        small.push_back(m_Manager->GetInstanceIDFromPathAndPathID(smallPath, pathID));
    }
    CountedAsset::made.store(0);
    CountedAsset::madeWhileWaited = 0;
    CountedAsset::madeWhileLoading = 0;
    CountedAsset::waiter = std::this_thread::get_id();
    CountedAsset::waiters = [this] { return m_Manager->ReadLockWaiters(); };
    // The batch's middle object waits for a load of the main thread (or the loads' end): however
    // late the main thread comes on a loaded machine, half the batch is still to read while it
    // loads.
    std::atomic<bool> loadsDone{false};
    CountedAsset::holdAt = kBatch / 2;
    CountedAsset::holdUntil = [&] { return loadsDone.load() || m_Manager->ReadLockWaiters() > 0; };

    std::atomic<bool> batchDone{false};
    std::thread loading([&] {
        m_Manager->LoadFileObjectsInBackground(bigPath, nullptr, nullptr, -1, false, nullptr);
        batchDone.store(true);
    });
    while (CountedAsset::made.load() < 100) std::this_thread::yield();
    std::vector<int> counts;
    std::vector<int> fromTheCall;
    std::vector<double> waitedMs;
    for (InstanceID id : small) {
        if (batchDone.load()) break;
        const int before = CountedAsset::MadeWhileWaited();
        const int beforeCall = CountedAsset::MadeWhileLoading();
        const auto start = std::chrono::steady_clock::now();
        CountedAsset::SetWaiting(true);
        EXPECT_NE(nullptr, m_Manager->LoadObject(id));
        CountedAsset::SetWaiting(false);
        waitedMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        counts.push_back(CountedAsset::MadeWhileWaited() - before);
        fromTheCall.push_back(CountedAsset::MadeWhileLoading() - beforeCall);
    }
    loadsDone.store(true);
    loading.join();
    CountedAsset::holdUntil = nullptr;
    CountedAsset::waiter = std::thread::id();
    CountedAsset::waiters = nullptr;
    EXPECT_EQ(kBatch, CountedAsset::made.load());
    ASSERT_FALSE(counts.empty());
    std::sort(counts.begin(), counts.end());
    std::sort(fromTheCall.begin(), fromTheCall.end());
    std::sort(waitedMs.begin(), waitedMs.end());
    std::printf("%zu main-thread loads during a batch of %d: objects read while one waited, worst %d, median %d; "
                "from the call on, worst %d, median %d; load time worst %.3f ms, median %.3f ms\n",
                counts.size(), kBatch, counts.back(), counts[counts.size() / 2], fromTheCall.back(),
                fromTheCall[fromTheCall.size() / 2], waitedMs.back(), waitedMs[waitedMs.size() / 2]);
    // The object in hand (made a little after its read began, so maybe after the load came)
    // and the one a batch may begin as the load counts itself, at most.
    EXPECT_LE(counts.back(), 2);
    m_Manager->IntegrateAllLoadedObjects();
}

// A load nested in a read (a component's script resolved mid-read, the lock held twice) waits
// for an object being woken; meanwhile no batch reads on, since the outer read's reader is
// still open on the shared file cache.
TEST_F(ThreadedLoadingTest, ANestedLoadWaitingForAWakingObjectLetsNoBatchReadOn) {
    SerializedFileWriter writer(9, false);
    WakeBlockingAsset* held = CreateObjectAtRuntime<WakeBlockingAsset>();
    writer.AddObject(1, *held, 0, true);
    DeleteObjectNow(held);
    const std::string heldPath = m_Folder.write("held.assets", BytesAsString(writer.Write()));
    SerializedFileWriter other(9, false);
    CountedAsset* counted = CreateObjectAtRuntime<CountedAsset>();
    other.AddObject(1, *counted, 0, true);
    other.AddObject(2, *counted, 0, false);
    DeleteObjectNow(counted);
    const std::string otherPath = m_Folder.write("other.assets", BytesAsString(other.Write()));
    const InstanceID waking = m_Manager->GetInstanceIDFromPathAndPathID(heldPath, 1);
    CountedAsset::made.store(0);

    WakeBlockingAsset::released.store(false);
    std::thread loading([&] { m_Manager->LoadFileObjectsInBackground(heldPath, nullptr, nullptr, -1, false, nullptr); });
    while (!WakeBlockingAsset::waking.load()) std::this_thread::yield();
    std::atomic<bool> otherDone{false};
    std::thread otherBatch;
    std::thread releasing([&] {
        while (m_Manager->ReadyWaiters() < 1) std::this_thread::yield();
        otherBatch = std::thread([&] {
            m_Manager->LoadFileObjectsInBackground(otherPath, nullptr, nullptr, -1, false, nullptr);
            otherDone.store(true);
        });
        while (m_Manager->BatchesHeldBack() < 1 && !otherDone.load()) std::this_thread::yield();
        WakeBlockingAsset::released.store(true);
    });
    m_Manager->Lock();
    Object* loaded = m_Manager->LoadObject(waking);
    const int readMeanwhile = CountedAsset::made.load();
    m_Manager->Unlock();
    releasing.join();
    otherBatch.join();
    loading.join();
    m_Manager->IntegrateAllLoadedObjects();

    EXPECT_NE(nullptr, loaded);
    EXPECT_EQ(0, readMeanwhile);
    EXPECT_EQ(2, CountedAsset::made.load());
}

// AssetBundle.Unload(true) during the bundle's LoadAsync, then a bundle with the same file
// name: the first bundle's objects, queued, being woken or still to read, all end, and the
// second bundle's objects are read from its own file under their own ids. The held object's
// wake resolved the first, ready object and still uses it while the unload runs.
TEST_F(ThreadedLoadingTest, AnUnloadDuringABatchEndsItsObjectsAndTheNextFileOfTheNameReadsItsOwn) {
    auto writeBundle = [&](const std::string& name, int base) {
        SerializedFileWriter writer(9, false);
        StoredAsset* plain = MakeStoredAsset(base + 1, "plain");
        WakeBlockingAsset* held = CreateObjectAtRuntime<WakeBlockingAsset>();
        StoredAsset* last = MakeStoredAsset(base + 3, "last");
        writer.AddObject(1, *plain, 0, true);
        writer.AddObject(2, *held, 0, true);
        writer.AddObject(3, *last, 0, false);
        DeleteObjectNow(plain);
        DeleteObjectNow(held);
        DeleteObjectNow(last);
        return m_Folder.write(name, BytesAsString(writer.Write()));
    };
    const std::string firstDisk = writeBundle("first.bundle", 100);
    const std::string secondDisk = writeBundle("second.bundle", 200);
    const std::string name = "CAB-shared";
    ASSERT_TRUE(m_Manager->LoadExternalStream(name, firstDisk, 0, 0));
    std::vector<InstanceID> firstIDs;
    for (int pathID = 1; pathID <= 3; ++pathID) firstIDs.push_back(m_Manager->GetInstanceIDFromPathAndPathID(name, pathID));

    ReportRecorder reports;
    WakeBlockingAsset::resolve.store(firstIDs[0]);
    WakeBlockingAsset::resolvedNumber.store(0);
    WakeBlockingAsset::released.store(false);
    // As a bundle's asynchronous load does: read the preload slice, then wait for integration.
    std::atomic<bool> loaded{false};
    std::thread loading([&] {
        m_Manager->LoadObjectsOnLoadingThread(firstIDs.data(), static_cast<int>(firstIDs.size()), nullptr);
        m_Manager->WaitForThreadedIntegration();
        loaded.store(true);
    });
    while (!WakeBlockingAsset::waking.load()) std::this_thread::yield();
    bool registered = false;
    {
        HoldGuard guard(WakeBlockingAsset::released);
        m_Manager->UnloadStream(name);
        m_Manager->ForgetInstanceIDsAtPath(name);
        registered = m_Manager->LoadExternalStream(name, secondDisk, 0, 0);
        WakeBlockingAsset::released.store(true);
    }
    // Frames go on, integrating what the batch leaves.
    while (!loaded.load()) m_Manager->IntegrateLoadedObjects(1.0f);
    loading.join();
    WakeBlockingAsset::resolve.store(0);
    ASSERT_TRUE(registered);
    EXPECT_EQ(101, WakeBlockingAsset::resolvedNumber.load());
    EXPECT_FALSE(m_Manager->HasPendingIntegration());
    for (InstanceID id : firstIDs) {
        EXPECT_EQ(nullptr, Object::LookupObjectById(id)) << id;
        EXPECT_FALSE(m_Manager->IsLoadableInstanceID(id)) << id;
    }

    for (int pathID : {1, 3}) {
        const InstanceID id = m_Manager->GetInstanceIDFromPathAndPathID(name, pathID);
        EXPECT_EQ(firstIDs.end(), std::find(firstIDs.begin(), firstIDs.end(), id));
        StoredAsset* asset = static_cast<StoredAsset*>(m_Manager->LoadObject(id));
        ASSERT_NE(nullptr, asset) << pathID;
        EXPECT_EQ(200 + pathID, asset->number) << pathID;
    }
    std::vector<Object*> assets;
    Object::FindObjectsOfType(StoredAsset::GetClassIDStatic(), &assets, false);
    EXPECT_EQ(2u, assets.size());
    EXPECT_EQ(std::vector<std::string>{}, reports.messages());
}

// A bundle's object resolves, in the middle of its read on the loading thread, an object that
// another thread is waking: the read waits and lends the read lock. The bundle is unloaded, its
// ids forgotten and a bundle of the same file name loaded meanwhile. The paused read finishes
// on the file it began in, and nothing of the first bundle is woken or kept, nor is anything
// of the second read under the first's references.
TEST_F(ThreadedLoadingTest, AnUnloadWhileANestedWaitLendsTheLockEndsTheObjectsOfThatFile) {
    SerializedFileWriter gated(9, false);
    GatedWakeAsset* held = CreateObjectAtRuntime<GatedWakeAsset>();
    held->number = 1;
    gated.AddObject(1, *held, 0, true);
    DeleteObjectNow(held);
    const std::string gatedPath = m_Folder.write("gated.assets", BytesAsString(gated.Write()));
    auto writeBundle = [&](const std::string& name, int base) {
        SerializedFileWriter writer(9, false);
        MidReadResolvingAsset* resolving = CreateObjectAtRuntime<MidReadResolvingAsset>();
        resolving->number = 2;
        resolving->link = PPtr<Object>(-91);
        writer.SetReference(-91, 0, 2);
        StoredAsset* plain = MakeStoredAsset(base + 2, "plain");
        writer.AddObject(1, *resolving, 0, true);
        writer.AddObject(2, *plain, 1, true);
        DeleteObjectNow(resolving);
        DeleteObjectNow(plain);
        return m_Folder.write(name, BytesAsString(writer.Write()));
    };
    const std::string firstDisk = writeBundle("first.bundle", 100);
    const std::string secondDisk = writeBundle("second.bundle", 200);
    const std::string name = "CAB-lent";
    ASSERT_TRUE(m_Manager->LoadExternalStream(name, firstDisk, 0, 0));
    std::vector<InstanceID> firstIDs;
    for (int pathID = 1; pathID <= 2; ++pathID) firstIDs.push_back(m_Manager->GetInstanceIDFromPathAndPathID(name, pathID));
    MidReadResolvingAsset::resolveMidRead[2].store(m_Manager->GetInstanceIDFromPathAndPathID(gatedPath, 1));
    MidReadResolvingAsset::resolveLinkAfter.store(true);

    GatedWakeAsset::open[1].store(false);
    std::thread waking([&] { m_Manager->LoadFileObjectsInBackground(gatedPath, nullptr, nullptr, -1, false, nullptr); });
    while (!GatedWakeAsset::waking[1].load()) std::this_thread::yield();
    std::atomic<bool> loaded{false};
    std::thread loading([&] {
        m_Manager->LoadObjectsOnLoadingThread(firstIDs.data(), static_cast<int>(firstIDs.size()), nullptr);
        m_Manager->WaitForThreadedIntegration();
        loaded.store(true);
    });
    bool registered = false;
    {
        HoldGuard guard(GatedWakeAsset::open[1]);
        while (m_Manager->ReadyWaiters() < 1 && !guard.Fired()) std::this_thread::yield();
        m_Manager->UnloadStream(name);
        m_Manager->ForgetInstanceIDsAtPath(name);
        registered = m_Manager->LoadExternalStream(name, secondDisk, 0, 0);
        GatedWakeAsset::open[1].store(true);
    }
    while (!loaded.load()) m_Manager->IntegrateLoadedObjects(1.0f);
    loading.join();
    waking.join();
    m_Manager->IntegrateAllLoadedObjects();
    MidReadResolvingAsset::resolveLinkAfter.store(false);

    ASSERT_TRUE(registered);
    EXPECT_EQ(0, MidReadResolvingAsset::wakes.load());
    for (InstanceID id : firstIDs) EXPECT_EQ(nullptr, Object::LookupObjectById(id)) << id;
    std::vector<Object*> assets;
    Object::FindObjectsOfType(StoredAsset::GetClassIDStatic(), &assets, false);
    ASSERT_EQ(1u, assets.size());
    EXPECT_EQ(GatedWakeAsset::GetClassIDStatic(), assets[0]->GetClassID());
    StoredAsset* second = static_cast<StoredAsset*>(m_Manager->LoadObject(m_Manager->GetInstanceIDFromPathAndPathID(name, 2)));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(202, second->number);
}

// The main thread's read of a file on disk, a load or a reload of a live object, waits in the
// middle for an object another thread wakes and lends the read lock; the unused files are
// unloaded meanwhile (a level change). The paused read converts nothing more against the
// emptied tables and its object is not woken as current: a load's is dropped, a reload fails
// and leaves the live object as it was. Read again, the object comes from the file opened anew.
TEST_F(ThreadedLoadingTest, UnloadingUnusedFilesWhileAMainThreadReadLendsTheLockDropsThatRead) {
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reload" : "load");
        const std::string suffix = reload ? "-reload" : "-load";
        SerializedFileWriter gated(9, false);
        GatedWakeAsset* held = CreateObjectAtRuntime<GatedWakeAsset>();
        held->number = 1;
        gated.AddObject(1, *held, 0, true);
        DeleteObjectNow(held);
        const std::string gatedPath = m_Folder.write("gate" + suffix + ".assets", BytesAsString(gated.Write()));
        SerializedFileWriter outer(9, false);
        MidReadResolvingAsset* resolving = CreateObjectAtRuntime<MidReadResolvingAsset>();
        resolving->number = 0;
        resolving->link = PPtr<Object>(-93);
        outer.SetReference(-93, 0, 2);
        StoredAsset* plain = MakeStoredAsset(7, "plain");
        outer.AddObject(1, *resolving, 0, true);
        outer.AddObject(2, *plain, 1, true);
        DeleteObjectNow(resolving);
        DeleteObjectNow(plain);
        const std::string outerPath = m_Folder.write("outer" + suffix + ".assets", BytesAsString(outer.Write()));
        const InstanceID outerID = m_Manager->GetInstanceIDFromPathAndPathID(outerPath, 1);
        const InstanceID linkedID = m_Manager->GetInstanceIDFromPathAndPathID(outerPath, 2);
        Object* live = reload ? m_Manager->LoadObject(outerID) : nullptr;
        ASSERT_EQ(reload, live != nullptr);
        if (reload) {
            // Changed since it was loaded: a failed reload must not bring back any of the file's.
            static_cast<StoredAsset*>(live)->number = 4242;
            static_cast<StoredAsset*>(live)->text = "changed";
        }
        MidReadResolvingAsset::resolveMidRead[0].store(m_Manager->GetInstanceIDFromPathAndPathID(gatedPath, 1));

        ReportRecorder reports;
        GatedWakeAsset::waking[1].store(false);
        GatedWakeAsset::open[1].store(false);
        HoldGuard guard(GatedWakeAsset::open[1]);
        std::thread waking([&] { m_Manager->LoadFileObjectsInBackground(gatedPath, nullptr, nullptr, -1, false, nullptr); });
        while (!GatedWakeAsset::waking[1].load()) std::this_thread::yield();
        std::thread director([&] {
            while (m_Manager->ReadyWaiters() < 1 && !guard.Fired()) std::this_thread::yield();
            m_Manager->UnloadUnflaggedFiles();
            GatedWakeAsset::open[1].store(true);
        });
        Object* paused = nullptr;
        bool reloaded = false;
        if (reload) {
            reloaded = m_Manager->ReloadFromDisk(live);
        } else {
            paused = m_Manager->LoadObject(outerID);
        }
        director.join();
        waking.join();
        m_Manager->IntegrateAllLoadedObjects();
        MidReadResolvingAsset::resolveMidRead[0].store(0);

        EXPECT_FALSE(guard.Fired());
        EXPECT_EQ(nullptr, paused);
        EXPECT_FALSE(reloaded);
        EXPECT_EQ(reload ? 1 : 0, std::count(reports.messages().begin(), reports.messages().end(),
                                             "Trying to reload asset but its file was closed during the read"));
        EXPECT_EQ(live, Object::LookupObjectById(outerID));
        const std::string wokenByReload = "wake " + std::to_string(outerID) + " mode 1";
        if (reload) {
            StoredAsset* kept = static_cast<StoredAsset*>(live);
            EXPECT_EQ(4242, kept->number);
            EXPECT_EQ("changed", kept->text);
            EXPECT_EQ(linkedID, kept->link.GetInstanceID());
            EXPECT_EQ(1, std::count(StoredEvents().begin(), StoredEvents().end(), wokenByReload));
            EXPECT_TRUE(m_Manager->ReloadFromDisk(live));
            EXPECT_EQ(0, kept->number);
            EXPECT_EQ("", kept->text);
            EXPECT_EQ(2, std::count(StoredEvents().begin(), StoredEvents().end(), wokenByReload));
        } else {
            live = m_Manager->LoadObject(outerID);
        }
        ASSERT_NE(nullptr, live);
        EXPECT_EQ(linkedID, static_cast<StoredAsset*>(live)->link.GetInstanceID());
    }
}

// While the main thread's read of an object lends the read lock, another thread asks for that
// object (by the manager, or by the object map, which holds it from its creation on); the
// file closes meanwhile and the main thread drops what it read. The other thread waits for
// the read and never keeps the dropped object: it gets null or the object read anew.
TEST_F(ThreadedLoadingTest, AnObjectTheMainThreadIsReadingIsWaitedForAndNeverHandedOutHalfRead) {
    for (const bool byMap : {false, true}) {
        SCOPED_TRACE(byMap ? "object map" : "manager");
        const std::string suffix = byMap ? "-map" : "-manager";
        SerializedFileWriter gated(9, false);
        GatedWakeAsset* held = CreateObjectAtRuntime<GatedWakeAsset>();
        held->number = 1;
        gated.AddObject(1, *held, 0, true);
        DeleteObjectNow(held);
        const std::string gatedPath = m_Folder.write("gate" + suffix + ".assets", BytesAsString(gated.Write()));
        SerializedFileWriter outer(9, false);
        MidReadResolvingAsset* resolving = CreateObjectAtRuntime<MidReadResolvingAsset>();
        resolving->number = 0;
        outer.AddObject(1, *resolving, 0, true);
        DeleteObjectNow(resolving);
        const std::string outerPath = m_Folder.write("outer" + suffix + ".assets", BytesAsString(outer.Write()));
        const InstanceID outerID = m_Manager->GetInstanceIDFromPathAndPathID(outerPath, 1);
        MidReadResolvingAsset::resolveMidRead[0].store(m_Manager->GetInstanceIDFromPathAndPathID(gatedPath, 1));

        GatedWakeAsset::waking[1].store(false);
        GatedWakeAsset::open[1].store(false);
        HoldGuard guard(GatedWakeAsset::open[1]);
        std::thread waking([&] { m_Manager->LoadFileObjectsInBackground(gatedPath, nullptr, nullptr, -1, false, nullptr); });
        while (!GatedWakeAsset::waking[1].load()) std::this_thread::yield();
        Object* otherRead = nullptr;
        std::atomic<bool> otherDone{false};
        std::thread other;
        std::thread director([&] {
            while (m_Manager->ReadyWaiters() < 1 && !guard.Fired()) std::this_thread::yield();
            other = std::thread([&] {
                otherRead = byMap ? ObjectFromInstanceIdLocked(outerID) : m_Manager->ReadObjectOffMainThread(outerID);
                otherDone.store(true);
            });
            // It waits for the main thread's read, or (if it took the object) is done.
            while (m_Manager->ReadyWaiters() < 2 && !otherDone.load() && !guard.Fired()) std::this_thread::yield();
            m_Manager->UnloadUnflaggedFiles();
            GatedWakeAsset::open[1].store(true);
        });
        Object* dropped = m_Manager->LoadObject(outerID);
        director.join();
        other.join();
        waking.join();
        m_Manager->IntegrateAllLoadedObjects();
        MidReadResolvingAsset::resolveMidRead[0].store(0);

        EXPECT_FALSE(guard.Fired());
        EXPECT_EQ(nullptr, dropped);
        // Whatever the other thread got is the live object of the id, never a deleted one.
        if (otherRead != nullptr) {
            EXPECT_EQ(otherRead, Object::LookupObjectById(outerID));
            EXPECT_EQ(0, static_cast<StoredAsset*>(otherRead)->number);
        }
    }
}

// A read of one manager's file asks, in the middle, another manager for an object of its own:
// the other manager's load does not take the first one's read, of a file it does not have,
// for a read of its own whose file went.
TEST_F(ThreadedLoadingTest, AReadOfOneManagerNestedInAnothersIsNotTakenForTheOthersOwn) {
    SerializedFileWriter outer(9, false);
    MidReadResolvingAsset* resolving = CreateObjectAtRuntime<MidReadResolvingAsset>();
    resolving->number = 3;
    outer.AddObject(1, *resolving, 0, true);
    DeleteObjectNow(resolving);
    const std::string outerDisk = m_Folder.write("outer-first.bundle", BytesAsString(outer.Write()));
    SerializedFileWriter inner(9, false);
    StoredAsset* plain = MakeStoredAsset(44, "plain");
    inner.AddObject(1, *plain, 0, true);
    DeleteObjectNow(plain);
    const std::string innerPath = m_Folder.write("inner-second.assets", BytesAsString(inner.Write()));
    // A stream: its generation has moved once, which the other manager's files have not.
    ASSERT_TRUE(m_Manager->LoadExternalStream("CAB-first", outerDisk, 0, 0));
    const InstanceID outerID = m_Manager->GetInstanceIDFromPathAndPathID("CAB-first", 1);

    // The newer manager is the one the objects' lookups ask; its ids lie past the first's.
    auto second = std::make_unique<InspectableManager>(0, 2);
    for (int pathID = 1; pathID <= 50; ++pathID) second->GetInstanceIDFromPathAndPathID("unused-ids", pathID);
    const InstanceID innerID = second->GetInstanceIDFromPathAndPathID(innerPath, 1);
    ASSERT_GT(innerID, outerID + 20);
    MidReadResolvingAsset::resolveMidRead[3].store(innerID);
    Object* read = m_Manager->LoadObject(outerID);
    MidReadResolvingAsset::resolveMidRead[3].store(0);

    EXPECT_NE(nullptr, read);
    StoredAsset* nested = static_cast<StoredAsset*>(Object::LookupObjectById(innerID));
    ASSERT_NE(nullptr, nested);
    EXPECT_EQ(44, nested->number);
    DeleteObjectNow(nested);
    if (read) DeleteObjectNow(read);
    second.reset();
    SetPersistentObjectSource(m_Manager.get());
}

// Two reads, each of its own file, wait in the middle for an object another thread wakes and
// lend the read lock: the main thread's first, then another thread's. The first is let go
// while the second still waits. Each read converts its references against its own file.
TEST_F(ThreadedLoadingTest, TwoReadsThatLendTheLockEachConvertTheirReferencesAgainstTheirOwnFile) {
    auto writeGated = [&](const std::string& name, int gate) {
        SerializedFileWriter writer(9, false);
        GatedWakeAsset* held = CreateObjectAtRuntime<GatedWakeAsset>();
        held->number = gate;
        writer.AddObject(1, *held, 0, true);
        DeleteObjectNow(held);
        return m_Folder.write(name, BytesAsString(writer.Write()));
    };
    auto writeOuter = [&](const std::string& name, int slot) {
        SerializedFileWriter writer(9, false);
        MidReadResolvingAsset* resolving = CreateObjectAtRuntime<MidReadResolvingAsset>();
        resolving->number = slot;
        resolving->link = PPtr<Object>(-92);
        writer.SetReference(-92, 0, 2);
        StoredAsset* plain = MakeStoredAsset(slot * 10, "plain");
        writer.AddObject(1, *resolving, 0, true);
        writer.AddObject(2, *plain, 1, true);
        DeleteObjectNow(resolving);
        DeleteObjectNow(plain);
        return m_Folder.write(name, BytesAsString(writer.Write()));
    };
    const std::string firstGated = writeGated("gate1.assets", 1);
    const std::string secondGated = writeGated("gate3.assets", 3);
    const std::string mainOuter = writeOuter("main-outer.assets", 0);
    const std::string otherOuter = writeOuter("other-outer.assets", 2);
    MidReadResolvingAsset::resolveMidRead[0].store(m_Manager->GetInstanceIDFromPathAndPathID(firstGated, 1));
    MidReadResolvingAsset::resolveMidRead[2].store(m_Manager->GetInstanceIDFromPathAndPathID(secondGated, 1));
    const InstanceID mainLinked = m_Manager->GetInstanceIDFromPathAndPathID(mainOuter, 2);
    const InstanceID otherLinked = m_Manager->GetInstanceIDFromPathAndPathID(otherOuter, 2);

    GatedWakeAsset::open[1].store(false);
    GatedWakeAsset::open[3].store(false);
    HoldGuard firstGuard(GatedWakeAsset::open[1]);
    HoldGuard secondGuard(GatedWakeAsset::open[3]);
    std::thread firstWaking([&] { m_Manager->LoadFileObjectsInBackground(firstGated, nullptr, nullptr, -1, false, nullptr); });
    std::thread secondWaking([&] { m_Manager->LoadFileObjectsInBackground(secondGated, nullptr, nullptr, -1, false, nullptr); });
    while (!GatedWakeAsset::waking[1].load() || !GatedWakeAsset::waking[3].load()) std::this_thread::yield();
    Object* otherRead = nullptr;
    std::thread other;
    std::thread director([&] {
        while (m_Manager->ReadyWaiters() < 1 && !firstGuard.Fired()) std::this_thread::yield();
        other = std::thread([&] { otherRead = m_Manager->ReadObjectOffMainThread(m_Manager->GetInstanceIDFromPathAndPathID(otherOuter, 1)); });
        while (m_Manager->ReadyWaiters() < 2 && !firstGuard.Fired()) std::this_thread::yield();
        GatedWakeAsset::open[1].store(true);
    });
    Object* mainRead = m_Manager->LoadObject(m_Manager->GetInstanceIDFromPathAndPathID(mainOuter, 1));
    GatedWakeAsset::open[3].store(true);
    director.join();
    other.join();
    firstWaking.join();
    secondWaking.join();
    m_Manager->IntegrateAllLoadedObjects();

    EXPECT_FALSE(firstGuard.Fired());
    ASSERT_NE(nullptr, mainRead);
    ASSERT_NE(nullptr, otherRead);
    EXPECT_EQ(mainLinked, static_cast<StoredAsset*>(mainRead)->link.GetInstanceID());
    EXPECT_EQ(otherLinked, static_cast<StoredAsset*>(otherRead)->link.GetInstanceID());
}
