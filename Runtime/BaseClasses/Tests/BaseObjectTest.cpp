/*
 * Checks the object base through its public calls: how run-time ids are handed out, how the
 * process-wide map from id to object answers lookups, and how deletion, the persistent source and
 * the scripting wrapper take part. The fixture starts the object model before each test. The id
 * counter, the map and the fake handle table outlive a single test, so tests compare against
 * values they read first and delete what they made. Two tests run a second thread against the map
 * and hand results back through variables read after the join.
 */
#include "Runtime/BaseClasses/BaseObject.h"

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

namespace {

class BaseObjectTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
};

EditorExtension* MakePlainObject() { return CreateObjectAtRuntime<EditorExtension>(); }

// The run-time counter is process-wide, so its first values are checked in a fresh run of
// the test program.
void CheckFirstRuntimeIdsAndSeparation() {
    // Runs outside the fixture, so it starts the model itself. The counter steps down by 2: -12,
    // -14, then the separation jumps it to -10002. The second separation must change nothing, so
    // the next id is -10004 and not another jump.
    StartObjectModel();
    bool ok = MakePlainObject()->GetInstanceID() == -12;
    ok = ok && MakePlainObject()->GetInstanceID() == -14;
    Object::SeparateRuntimeInstanceIDRange();
    ok = ok && MakePlainObject()->GetInstanceID() == -10002;
    Object::SeparateRuntimeInstanceIDRange();
    ok = ok && MakePlainObject()->GetInstanceID() == -10004;
    // The check runs in a child process, where the exit code is what the parent test sees. A
    // failed step makes ok false, skips the later creations and ends in 1.
    std::exit(ok ? 0 : 1);
}

}  // namespace

TEST(BaseObjectDeathTest, RuntimeIdsCountDownFromMinus12AndSeparateOnce) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style starts the test program anew for the child, so the counter is untouched
    // there. A plain fork would inherit whatever ids earlier tests had used up.
    EXPECT_EXIT(CheckFirstRuntimeIdsAndSeparation(), ::testing::ExitedWithCode(0), "");
}

TEST_F(BaseObjectTest, RuntimeIdsAreEvenAndDescending) {
    EditorExtension* first = MakePlainObject();
    EditorExtension* second = MakePlainObject();
    EXPECT_EQ(0, first->GetInstanceID() % 2);
    // Holds as long as nothing else makes an object between the two creations, since both draw on
    // the same counter.
    EXPECT_EQ(first->GetInstanceID() - 2, second->GetInstanceID());
    EXPECT_EQ(first, Object::LookupObjectById(first->GetInstanceID()));
    EXPECT_EQ(second, Object::LookupObjectByIdLocked(second->GetInstanceID()));
    DeleteObjectNow(first);
    DeleteObjectNow(second);
}

TEST_F(BaseObjectTest, LookupsOfNoObjectGiveNull) {
    // The counter starts at -12 and goes down by 2, so it hands out none of these ids.
    for (InstanceID id : {0, -1, -2, 123456}) {
        EXPECT_EQ(nullptr, Object::LookupObjectById(id)) << id;
    }
    EditorExtension* object = MakePlainObject();
    // The id is read while the object exists; after the deletion it is all that is left to look up
    // with.
    InstanceID id = object->GetInstanceID();
    DeleteObjectNow(object);
    EXPECT_EQ(nullptr, Object::LookupObjectById(id));
    // Both ways of deleting have to accept null and do nothing.
    DeleteObjectNow(nullptr);
    Object::DeleteObjectLocked(nullptr);
}

TEST_F(BaseObjectTest, HideFlagsKeepFourBitsAndLeaveTheMarks) {
    EditorExtension* object = MakePlainObject();
    object->SetCollectorMarks(0xA5);
    // 0x1F has five bits set. The lower four come back as 0xF and the fifth is dropped, while the
    // collector marks set beforehand keep their 0xA5.
    object->SetHideFlags(0x1F);
    EXPECT_EQ(0xF, object->GetHideFlags());
    EXPECT_EQ(0xA5, object->GetCollectorMarks());
    // Clearing after a copy resets the hide flags to 0 but must leave the marks alone.
    object->ClearAfterCopy();
    EXPECT_EQ(0, object->GetHideFlags());
    EXPECT_EQ(0xA5, object->GetCollectorMarks());
    DeleteObjectNow(object);
}

TEST_F(BaseObjectTest, DeletingAPersistentObjectDropsItsFileRecordFirst) {
    FakePersistentSource source;
    EditorExtension* stored = MakePlainObject();
    stored->SetIsPersistent(true);
    InstanceID id = stored->GetInstanceID();
    DeleteObjectNow(stored);
    // The source logs a pair for each detach: the id and a number, which is 1 here and 0 when
    // DestroyObjectFromInstanceID detaches. The live flag shows that the object was still there
    // when its record was dropped.
    ASSERT_EQ(1u, source.detached.size());
    EXPECT_EQ(id, source.detached[0].first);
    EXPECT_EQ(1, source.detached[0].second);
    EXPECT_TRUE(source.liveWhenDetached[0]);

    // An object that is not persistent goes without asking the source, so the log stays at one
    // entry.
    EditorExtension* runtime = MakePlainObject();
    DeleteObjectNow(runtime);
    EXPECT_EQ(1u, source.detached.size());
}

TEST_F(BaseObjectTest, DestroyingByIdDetachesAndDeletesTheLiveObject) {
    FakePersistentSource source;
    EditorExtension* object = MakePlainObject();
    InstanceID id = object->GetInstanceID();
    DestroyObjectFromInstanceID(id);
    EXPECT_EQ(nullptr, Object::LookupObjectById(id));
    // This object was not persistent either, yet destroying by id tells the source. That differs
    // from DeleteObjectNow, which skips it for such objects.
    ASSERT_EQ(1u, source.detached.size());
    EXPECT_EQ(0, source.detached[0].second);
}

TEST_F(BaseObjectTest, AStaleObjectWithALiveObjectsIdLeavesItMapped) {
    Object* live = Object::CreateByClassID(18, 4000, kMemBaseObject, kCreateObjectDefault);
    // A second object given the same id (a file object read twice) is not entered.
    Object* stale = Object::CreateByClassID(18, 4000, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(live, Object::LookupObjectById(4000));
    // Removal from the map has to depend on the object and not just on its id; otherwise this call
    // would unmap the live object and 4000 would answer null.
    Object::DeleteObjectLocked(stale);
    EXPECT_EQ(live, Object::LookupObjectById(4000));
    Object::DeleteObjectLocked(live);
    EXPECT_EQ(nullptr, Object::LookupObjectById(4000));
}

TEST_F(BaseObjectTest, AvailabilityAsksTheFilesForObjectsThatAreNotLive) {
    FakePersistentSource source;
    // Three kinds of id are compared: one of a live object, 600 which is known to the source but
    // not loaded, and 602 which is known to neither.
    source.fileObjects[600] = 18;
    EditorExtension* object = MakePlainObject();
    EXPECT_TRUE(IsInstanceIDAvailable(object->GetInstanceID()));
    EXPECT_TRUE(IsInstanceIDAvailable(600));
    EXPECT_FALSE(IsInstanceIDAvailable(602));
    EXPECT_FALSE(IsInstanceIDAvailable(0));

    InstanceID ids[] = {object->GetInstanceID(), 600, 602};
    // Zeroes the ids of live objects in place. 600 stays because nothing has loaded it yet, so
    // this must come before the load below.
    ClearLiveInstanceIDs(ids, 3);
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(600, ids[1]);
    EXPECT_EQ(602, ids[2]);

    Object* loaded = ObjectFromInstanceIdLocked(600);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(600, loaded->GetInstanceID());
    Object::DeleteObjectLocked(loaded);
    DeleteObjectNow(object);
}

TEST_F(BaseObjectTest, OtherThreadsLookUpUnderTheLockAndReadMissingObjects) {
    struct OffThreadSource : FakePersistentSource {
        int offThreadReads = 0;
        Object* ReadObjectOffMainThread(InstanceID) override {
            ++offThreadReads;
            return nullptr;
        }
    } source;
    EditorExtension* object = MakePlainObject();
    Object* found = nullptr;
    // Starts as non-null, so the null found after the join proves that the loader thread wrote it.
    Object* missing = object;
    std::thread loader([&] {
        found = ObjectFromInstanceIdLocked(object->GetInstanceID());
        missing = ObjectFromInstanceIdLocked(700);
    });
    loader.join();
    EXPECT_EQ(object, found);
    EXPECT_EQ(nullptr, missing);
    // One read for two lookups: the live object is answered from the map, and 700 alone reaches
    // the source. The empty loads list shows that the ordinary load path was not taken.
    EXPECT_EQ(1, source.offThreadReads);
    EXPECT_TRUE(source.loads.empty());
    DeleteObjectNow(object);
}

// The main thread makes and destroys objects on every frame while a loading thread enters its
// own under the map lock, looking before it registers: both write the one map.
TEST_F(BaseObjectTest, MainThreadObjectsAndAnotherThreadsRegistrationsShareTheMap) {
    constexpr int kRounds = 2000;
    // The stored ids are odd and positive, from 900001 to 903999, while run-time ids are even and
    // negative. The two kinds therefore can't meet in the map.
    constexpr InstanceID kFirstStoredID = 900001;
    const size_t liveBefore = Object::LiveObjectCount();
    EditorExtension* sample = MakePlainObject();
    const int classID = sample->GetClassID();
    std::vector<InstanceID> mainIDs, otherIDs;
    int otherMisses = 0;
    // Holds the loader back until the main thread is about to enter its own loop, so that the two
    // loops overlap.
    std::atomic<bool> go{false};
    std::thread loader([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i) {
            EditorExtension* made = MakePlainObject();
            const InstanceID storedID = kFirstStoredID + 2 * i;
            // An object made in this mode is not in the map yet; the thread has to register it.
            Object* stored = Object::CreateByClassID(classID, storedID, kMemBaseObject, kCreateObjectFromNonMainThread);
            // The look and the registration share one hold of the lock, so no other thread can
            // take the id between them.
            LockObjectMap();
            const bool free = Object::LookupObjectById(storedID) == nullptr;
            if (free) Object::RegisterInstanceID(stored);
            UnlockObjectMap();
            otherIDs.push_back(made->GetInstanceID());
            otherIDs.push_back(storedID);
            if (!free || Object::LookupObjectById(storedID) != stored || Object::LookupObjectById(made->GetInstanceID()) != made) {
                // Misses are counted here and checked after the join, which keeps the assertions
                // on the main thread.
                ++otherMisses;
            }
            DeleteObjectNow(made);
            DeleteObjectNow(stored);
        }
    });
    int mainMisses = 0;
    go.store(true);
    for (int i = 0; i < kRounds; ++i) {
        EditorExtension* made = MakePlainObject();
        mainIDs.push_back(made->GetInstanceID());
        if (Object::LookupObjectById(made->GetInstanceID()) != made) ++mainMisses;
        DeleteObjectNow(made);
    }
    loader.join();
    EXPECT_EQ(0, mainMisses);
    EXPECT_EQ(0, otherMisses);
    std::set<InstanceID> ids(mainIDs.begin(), mainIDs.end());
    ids.insert(otherIDs.begin(), otherIDs.end());
    // 2000 ids from the main thread and 4000 from the loader must give 6000 different ones.
    // Objects die in each round, so an id reused after a deletion would show up too.
    EXPECT_EQ(mainIDs.size() + otherIDs.size(), ids.size());
    // Only the sample, made to learn the class, is still live.
    EXPECT_EQ(liveBefore + 1, Object::LiveObjectCount());
    DeleteObjectNow(sample);
    EXPECT_EQ(liveBefore, Object::LiveObjectCount());
}

// A thread that holds the map lock to look an id up and then register it owns the id from the
// look on: a main-thread object made with that id meanwhile waits and is refused. The loader
// gives the main thread a while to get in first; a sound map lets it in only after.
TEST_F(BaseObjectTest, AnIdLookedUpUnderTheMapLockIsRegisteredBeforeAMainThreadObjectCanTakeIt) {
    constexpr InstanceID kStoredID = 910001;
    ReportRecorder reports;
    EditorExtension* sample = MakePlainObject();
    const int classID = sample->GetClassID();
    Object* stored = Object::CreateByClassID(classID, kStoredID, kMemBaseObject, kCreateObjectFromNonMainThread);
    std::mutex mutex;
    std::condition_variable changed;
    bool lookedUp = false, mainDone = false, wasFree = false;
    std::thread loader([&] {
        LockObjectMap();
        wasFree = Object::LookupObjectById(kStoredID) == nullptr;
        // Taken while the map lock is held. The main thread releases this mutex before it asks for
        // the map, so the two locks can't block each other.
        std::unique_lock<std::mutex> hold(mutex);
        lookedUp = true;
        changed.notify_all();
        // With the main thread stuck on the map lock, mainDone stays false and this wait runs out
        // after 200 ms. If the main thread could get in, it would set the flag and end the wait
        // early.
        changed.wait_for(hold, std::chrono::milliseconds(200), [&] { return mainDone; });
        hold.unlock();
        if (wasFree) Object::RegisterInstanceID(stored);
        UnlockObjectMap();
    });
    {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [&] { return lookedUp; });
    }
    // Blocks until the loader lets go of the map, by which time the id belongs to stored and the
    // creation answers null.
    Object* mainObject = Object::CreateByClassID(classID, kStoredID, kMemBaseObject, kCreateObjectDefault);
    {
        std::lock_guard<std::mutex> hold(mutex);
        mainDone = true;
        changed.notify_all();
    }
    loader.join();
    EXPECT_TRUE(wasFree);
    EXPECT_EQ(stored, Object::LookupObjectById(kStoredID));
    EXPECT_EQ(nullptr, mainObject);
    if (mainObject) DeleteObjectNow(mainObject);
    // The expectations above don't stop the test, so the cleanup depends on the outcome: a mapped
    // object is deleted the normal way, an unmapped one directly.
    if (Object::LookupObjectById(kStoredID) == stored) {
        DeleteObjectNow(stored);
    } else {
        Object::DeleteObjectInternal(stored);
    }
    DeleteObjectNow(sample);
}

namespace {

// A small handle table in place of a scripting runtime. Handles count up from 1, so 0 can stand
// for no handle, and detached wrappers are logged. Its state is static and lasts for the whole
// process.
struct FakeHandles {
    static std::map<uint32_t, void*>& Targets() {
        static std::map<uint32_t, void*> targets;
        return targets;
    }
    static uint32_t& Next() {
        static uint32_t next = 1;
        return next;
    }
    static std::vector<void*>& Detached() {
        static std::vector<void*> detached;
        return detached;
    }
    static uint32_t New(void* wrapper) {
        Targets()[Next()] = wrapper;
        return Next()++;
    }
    // Looks before indexing, because operator[] would insert an entry for an unknown handle and
    // spoil the later check that the table is empty.
    static void* Target(uint32_t handle) { return Targets().count(handle) ? Targets()[handle] : nullptr; }
    static void Free(uint32_t handle) { Targets().erase(handle); }
    static void Detach(void* wrapper) { Detached().push_back(wrapper); }
};

// The first two slots share New, so this table does not tell kinds of handle apart. A collected
// wrapper is imitated by setting its target to null.
const ScriptingHandleFunctions kFakeHandles = {FakeHandles::New, FakeHandles::New, FakeHandles::Target,
                                               FakeHandles::Free, FakeHandles::Detach};

}  // namespace

TEST_F(BaseObjectTest, WrapperCacheWeakensAndStrengthensThroughTheHandles) {
    SetScriptingHandleFunctions(&kFakeHandles);
    // Only the address matters; nothing reads the int.
    int wrapper = 0;
    EditorExtension* object = MakePlainObject();
    object->SetCachedScriptingObject(&wrapper);
    EXPECT_EQ(&wrapper, object->GetCachedScriptingObject());
    EXPECT_NE(0u, object->GetScriptingHandle());

    object->WeakenScriptingObject();
    // Weakening hides the wrapper and detaches it but keeps a handle, through which strengthening
    // finds the same wrapper again.
    EXPECT_EQ(nullptr, object->GetCachedScriptingObject());
    EXPECT_EQ(&wrapper, FakeHandles::Detached().back());
    EXPECT_TRUE(object->StrengthenScriptingObject());
    EXPECT_EQ(&wrapper, object->GetCachedScriptingObject());

    // The weak handle's target was collected: no wrapper afterwards.
    object->WeakenScriptingObject();
    FakeHandles::Targets()[object->GetScriptingHandle()] = nullptr;
    // A failed strengthening also gives up the handle, so the object is back to having no wrapper
    // at all.
    EXPECT_FALSE(object->StrengthenScriptingObject());
    EXPECT_EQ(0u, object->GetScriptingHandle());
    EXPECT_EQ(nullptr, object->GetCachedScriptingObject());

    object->SetCachedScriptingObject(&wrapper);
    size_t detachedBefore = FakeHandles::Detached().size();
    DeleteObjectNow(object);
    EXPECT_EQ(detachedBefore + 1, FakeHandles::Detached().size());
    // Empty only if each handle was freed along the way, including the one whose target was
    // collected.
    EXPECT_TRUE(FakeHandles::Targets().empty());
    // Takes the fake functions out again, since the setting would otherwise reach later tests.
    SetScriptingHandleFunctions(nullptr);
}
