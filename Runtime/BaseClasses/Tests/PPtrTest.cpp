/*
 * Checks how references turn an instance id into an object: PPtr looks the id up on each Resolve,
 * while CachedObjectRef keeps its first outcome. The fixture installs a fake source of stored
 * objects; its fileObjects map decides which ids can load, and its loads list shows which were
 * asked for. Loads create real objects in the shared object model, so the tests delete them before
 * they end.
 */
#include "Runtime/BaseClasses/PPtr.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

class PPtrTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
    // Registers itself as the persistent source when built and clears that when destroyed, so each
    // test starts with no stored objects and an empty load log.
    FakePersistentSource files;
};

}  // namespace

TEST_F(PPtrTest, NullReferenceResolvesWithoutLookingAnythingUp) {
    PPtr<Object> none;
    EXPECT_EQ(nullptr, none.Resolve());
    EXPECT_TRUE(IsPPtrNull(none));
    EXPECT_TRUE(files.loads.empty());
}

TEST_F(PPtrTest, ADeletedRuntimeObjectResolvesToNullWithoutLoading) {
    EditorExtension* object = CreateObjectAtRuntime<EditorExtension>();
    PPtr<EditorExtension> reference(object);
    EXPECT_EQ(object, reference.Resolve());
    DeleteObjectNow(object);
    // The reference holds an id, not a pointer, so after the deletion it resolves to null instead
    // of dangling.
    EXPECT_EQ(nullptr, reference.Resolve());
    EXPECT_TRUE(files.loads.empty());
}

TEST_F(PPtrTest, AStoredObjectLoadsOnDereference) {
    files.fileObjects[300] = 74;
    PPtr<NamedObject> clip(300);
    NamedObject* loaded = clip.Resolve();
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(74, loaded->GetClassID());
    // The second Resolve has to find the object already in memory, which is why loads stays at one
    // entry.
    EXPECT_EQ(loaded, clip.Resolve());
    EXPECT_EQ(1u, files.loads.size());
    DeleteObjectNow(loaded);
    // 302 has no entry in fileObjects, so the load fails and the reference counts as null although
    // its id is not zero.
    EXPECT_TRUE(IsPPtrNull(PPtr<NamedObject>(302)));
}

// A stored object not loaded is not loaded from inside the object map's lock (a destructor
// resolving a reference), on either thread and by either resolver; a loaded one is found.
TEST_F(PPtrTest, NothingIsLoadedFromInsideTheObjectMapsLock) {
    files.fileObjects[320] = 74;
    files.fileObjects[322] = 74;
    Object* loaded = PPtr<NamedObject>(322).Resolve();
    ASSERT_NE(nullptr, loaded);
    // Loading 322 was logged as well; clearing the log leaves just what happens under the lock.
    files.loads.clear();
    const std::function<Object*(InstanceID)> resolvers[] = {
        [](InstanceID id) { return static_cast<Object*>(PPtr<NamedObject>(id).Resolve()); },
        [](InstanceID id) { return ObjectFromInstanceIdLocked(id); },
    };
    for (const bool mainThread : {true, false}) {
        for (const auto& resolve : resolvers) {
            SCOPED_TRACE(mainThread ? "main thread" : "other thread");
            Object* stored = loaded;
            // Starts out non-null, so a null afterwards can come from the resolver alone.
            Object* missing = loaded;
            auto resolveBoth = [&] {
                LockObjectMap();
                stored = resolve(322);
                missing = resolve(320);
                UnlockObjectMap();
            };
            if (mainThread) {
                resolveBoth();
            } else {
                std::thread other(resolveBoth);
                // The join comes before the checks, because the other thread writes stored and
                // missing.
                other.join();
            }
            EXPECT_EQ(loaded, stored);
            EXPECT_EQ(nullptr, missing);
            EXPECT_TRUE(files.loads.empty());
        }
    }
    // The same id loads once the lock is released, which shows that the lock was the reason for
    // the nulls above.
    Object* outside = PPtr<NamedObject>(320).Resolve();
    EXPECT_NE(nullptr, outside);
    EXPECT_EQ(std::vector<InstanceID>{320}, files.loads);
    DeleteObjectNow(outside);
    DeleteObjectNow(loaded);
}

TEST_F(PPtrTest, AReferenceToAnotherClassResolvesToNull) {
    // A file can point a texture reference at a manager.
    Object* manager = Object::CreateByClassID(78, 0, kMemBaseObject, kCreateObjectDefault);
    PPtr<NamedObject> asset(manager->GetInstanceID());
    EXPECT_EQ(nullptr, asset.Resolve());
    EXPECT_TRUE(IsPPtrNull(asset));
    EXPECT_EQ(manager, PPtr<GlobalGameManager>(manager->GetInstanceID()).Resolve());
    EXPECT_EQ(manager, PPtr<Object>(manager->GetInstanceID()).Resolve());

    files.fileObjects[310] = 78;
    EXPECT_EQ(nullptr, PPtr<NamedObject>(310).Resolve());
    // The load did create an object of class 78; only the typed Resolve hid it. It is fetched by
    // id here so that it can be deleted.
    Object* loaded = Object::LookupObjectById(310);
    DeleteObjectNow(loaded);
    DeleteObjectNow(manager);
}

TEST_F(PPtrTest, CachedReferenceResolvesOnceAndKeepsItsId) {
    Object* object = Object::CreateByClassID(18, 20, kMemBaseObject, kCreateObjectDefault);
    CachedObjectRef<EditorExtension> reference;
    reference.SetInstanceID(20);
    EXPECT_FALSE(reference.IsResolved());
    EXPECT_EQ(20, reference.GetInstanceID());
    EXPECT_EQ(object, reference.Resolve());
    EXPECT_TRUE(reference.IsResolved());
    EXPECT_EQ(20, reference.GetInstanceID());
    DeleteObjectNow(object);
}

TEST_F(PPtrTest, CachedReferenceThatCannotLoadBecomesNull) {
    CachedObjectRef<EditorExtension> missing;
    missing.SetInstanceID(500);
    EXPECT_EQ(nullptr, missing.Resolve());
    EXPECT_TRUE(missing.IsResolved());
    EXPECT_EQ(0, missing.GetInstanceID());
    // The failure is remembered: making 500 loadable afterwards changes nothing, and loads still
    // holds the one first attempt.
    files.fileObjects[500] = 18;
    EXPECT_EQ(nullptr, missing.Resolve());
    EXPECT_EQ(1u, files.loads.size());

    Object* manager = Object::CreateByClassID(78, 0, kMemBaseObject, kCreateObjectDefault);
    CachedObjectRef<NamedObject> wrongClass;
    wrongClass.SetInstanceID(manager->GetInstanceID());
    EXPECT_EQ(nullptr, wrongClass.Resolve());
    DeleteObjectNow(manager);

    CachedObjectRef<EditorExtension> runtimeId;
    runtimeId.SetInstanceID(-40000);
    EXPECT_EQ(-40000, runtimeId.GetInstanceID());
    EXPECT_EQ(nullptr, runtimeId.Resolve());
}

// Runs without the fixture, so no source is registered for the first half and both directions give
// zeros. With the fake, id 8 becomes file 1, path 8 / 2 = 4, and path 4 becomes id 4 * 2 = 8
// again.
TEST(PPtrFileReferences, ForwardToThePersistentManager) {
    int fileID = -1;
    int64_t pathID = -1;
    InstanceIDToFileIDAndPathID(8, fileID, pathID);
    EXPECT_EQ(0, fileID);
    EXPECT_EQ(0, pathID);
    EXPECT_EQ(0, FileIDAndPathIDToInstanceID(1, 4));

    FakePersistentSource files;
    InstanceIDToFileIDAndPathID(8, fileID, pathID);
    EXPECT_EQ(1, fileID);
    EXPECT_EQ(4, pathID);
    EXPECT_EQ(8, FileIDAndPathIDToInstanceID(1, 4));
}
