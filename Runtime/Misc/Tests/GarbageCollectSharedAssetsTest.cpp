/*
 * Runs the shared asset collection on small sets of test objects and checks which survive, mostly
 * by instance ID. The fixture shields whatever existed beforehand with DontSave, installs hooks
 * that log the locking and file steps, and undoes both afterwards. Results come back through two
 * process-wide lists, DeletedAssets() and LockEvents(), which SetUp empties. Standard output is
 * captured around each run because the code under test prints its summary there. One test also
 * puts a fake managed heap behind the scripting handle functions.
 */
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/Tests/SceneAssetTestClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Initialized before the tests start, so that objects can then be created from class names. SetUp
// asserts it, which keeps a test body from running without the classes.
const bool kClassesRegistered = RegisterSceneAssetTestClasses();

std::vector<std::string>& LockEvents() {
    static std::vector<std::string> events;
    return events;
}

// A flag that stands for the lock: the hooks set and clear it, and nothing blocks on it.
// UnloadFiles reads it on the thread that called the hook, not on its probe thread.
bool gMainLockHeld = false;

// Each event with the number of test assets deleted so far.
void Record(const std::string& event) { LockEvents().push_back(event + " " + std::to_string(DeletedAssets().size())); }

void LockMain() {
    gMainLockHeld = true;
    Record("lock main");
}
void UnlockMain() {
    gMainLockHeld = false;
    Record("unlock main");
}
void UnloadFiles() {
    // Asked from another thread: the lock is recursive, so only another thread sees whether
    // the collector's thread still holds it. Any thread's hold is seen: this test runs no
    // loading, and a loading thread left running by another would read as the collector's.
    bool objectMapHeld = false;
    // Joining at once makes the probe's answer visible before it is read and keeps the captured
    // local alive while the thread uses it.
    std::thread([&objectMapHeld] { objectMapHeld = IsObjectMapLockHeldElsewhere(); }).join();
    Record(std::string(gMainLockHeld ? "unload files locked" : "unload files unlocked") +
           (objectMapHeld ? ", object map held" : ", object map free"));
}
// Only a loaded object named "Builtin" is given the path of the default resources. The null check
// comes first because an ID may no longer have an object.
std::string PathNameOf(InstanceID id) {
    Object* object = Object::LookupObjectById(id);
    return object && std::string(object->GetName()) == "Builtin" ? "library/orvex default resources" : "";
}

// Filled by position. LockMain and UnlockMain have the same signature, so swapping them would
// still compile.
const PersistentCollectorHooks kHooks = {LockMain, UnlockMain, UnloadFiles, PathNameOf};

// Takes an ID because a pointer to a collected object must not be used any more.
bool Alive(InstanceID id) { return Object::LookupObjectById(id) != nullptr; }

// A stand-in managed heap: a weak handle's wrapper survives a collection only while a
// script holds it.
struct FakeHandles {
    struct Handle {
        void* wrapper;
        bool weak;
    };
    static std::map<uint32_t, Handle>& Table() {
        static std::map<uint32_t, Handle> table;
        return table;
    }
    // Filled by the test. Being in this set is the one thing that keeps the target of a weak
    // handle reachable.
    static std::set<void*>& HeldByScripts() {
        static std::set<void*> held;
        return held;
    }
    // Numbers start at 1 and are not reused after Free, so a stale handle can't come to mean a
    // newer wrapper.
    static uint32_t Add(void* wrapper, bool weak) {
        static uint32_t next = 1;
        Table()[next] = Handle{wrapper, weak};
        return next++;
    }
    static uint32_t Strong(void* wrapper) { return Add(wrapper, false); }
    static uint32_t Weak(void* wrapper) { return Add(wrapper, true); }
    // With only heldWrapper in the set, a weak handle to droppedWrapper yields null, while a
    // strong one would still yield the wrapper. An unknown handle also yields null, since the map
    // lookup adds an empty entry for it.
    static void* Target(uint32_t handle) {
        const Handle& entry = Table()[handle];
        return entry.weak && !HeldByScripts().count(entry.wrapper) ? nullptr : entry.wrapper;
    }
    static void Free(uint32_t handle) { Table().erase(handle); }
    static void Detach(void*) {}
};

const ScriptingHandleFunctions kFakeHandles = {FakeHandles::Strong, FakeHandles::Weak, FakeHandles::Target,
                                              FakeHandles::Free, FakeHandles::Detach};

// Everything made before a test is kept out of its collection as DontSave.
class GarbageCollectSharedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kClassesRegistered);
        StartSceneModel();
        std::vector<Object*> objects;
        Object::FindObjectsOfType(0, &objects, false);
        for (Object* object : objects) {
            // Saved by ID, not by pointer, because the object may be gone by the time TearDown
            // restores its flags.
            m_SavedFlags.push_back(std::make_pair(object->GetInstanceID(), object->GetHideFlags()));
            // The qualified call runs Object's own version even where a class overrides it. The
            // flags already set are kept.
            object->Object::SetHideFlags(object->GetHideFlags() | Object::kDontSave);
        }
        SetPersistentCollectorHooks(&kHooks);
        // Both lists are emptied last, so the counts in the events start at 0 for the test itself.
        LockEvents().clear();
        DeletedAssets().clear();
    }
    void TearDown() override {
        SetPersistentCollectorHooks(nullptr);
        for (const std::pair<InstanceID, int>& saved : m_SavedFlags) {
            if (Object* object = Object::LookupObjectById(saved.first)) object->Object::SetHideFlags(saved.second);
        }
        // Many of these IDs no longer resolve, as the test has already had the object collected or
        // destroyed.
        for (InstanceID id : m_Made) {
            if (Object* object = Object::LookupObjectById(id)) DestroyObjectWithChecks(object);
        }
    }
    // Returns its argument, so a creation call can be wrapped in place and TearDown cleans up
    // whatever survives.
    template <class T>
    T* Made(T* object) {
        m_Made.push_back(object->GetInstanceID());
        return object;
    }
    GameObject* SceneObjectUsing(const char* name, NamedAsset* asset) {
        // The name list ends with nullptr. "LinkComponent" must be in it, because the result of
        // the lookup below is used without a null check.
        GameObject* gameObject = Made(CreateGameObject(name, "Transform", "LinkComponent", nullptr));
        static_cast<LinkComponent*>(gameObject->FindComponentOfExactClass(LinkComponent::GetClassIDStatic()))->material =
            asset;
        return gameObject;
    }

    std::vector<std::pair<InstanceID, int> > m_SavedFlags;
    std::vector<InstanceID> m_Made;
};

}  // namespace

TEST_F(GarbageCollectSharedAssetsTest, AssetsNothingReachesAreUnloadedAndUsedOnesStay) {
    NamedAsset* used = Made(MakeAsset("Used"));
    NamedAsset* orphaned = Made(MakeAsset("Orphaned"));
    NamedAsset* chained = Made(MakeAsset("Chained"));
    // Chained is reached only in two steps, from Live's component to Used and on to Chained, so
    // the marking has to follow references of assets too.
    used->dependency = chained;
    SceneObjectUsing("Live", used);
    GameObject* doomed = SceneObjectUsing("Doomed", orphaned);
    // Takes away Orphaned's only user but leaves the asset itself loaded for the collection to
    // find.
    DestroyObjectWithChecks(doomed);
    InstanceID usedID = used->GetInstanceID(), orphanedID = orphaned->GetInstanceID();
    InstanceID chainedID = chained->GetInstanceID();

    testing::internal::CaptureStdout();
    GarbageCollectSharedAssets(true);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Alive(usedID));
    EXPECT_TRUE(Alive(chainedID));
    EXPECT_FALSE(Alive(orphanedID));
    EXPECT_EQ((std::vector<std::string>{"Orphaned"}), DeletedAssets());
    // Only the summary line without diagnostics.
    EXPECT_EQ(0u, output.find("\nUnloading 1 unused Assets to reduce memory usage. Loaded Objects now: ")) << output;
    EXPECT_EQ(std::string::npos, output.find("Dumping class types"));
}

TEST_F(GarbageCollectSharedAssetsTest, AnUnreferencedPrefabGameObjectIsDeletedWithItsComponents) {
    NamedAsset* material = Made(MakeAsset("PrefabMaterial"));
    GameObject* prefab = CreateGameObject("Prefab", "Transform", "LinkComponent", nullptr);
    prefab->Deactivate(0);
    static_cast<LinkComponent*>(prefab->FindComponentOfExactClass(LinkComponent::GetClassIDStatic()))->material =
        material;
    // Gathers the IDs of the game object and its components up front, since none of them can be
    // asked after the collection.
    std::vector<InstanceID> ids{prefab->GetInstanceID()};
    for (int i = 0; i < prefab->GetComponentCount(); ++i) ids.push_back(prefab->GetComponentAtIndex(i)->GetInstanceID());
    // Unlike the scene object Live in the test above, which stays although nothing refers to it,
    // this persistent one has to be referenced to survive. The material has no other user and must
    // go in the same run.
    prefab->SetIsPersistent(true);
    InstanceID materialID = material->GetInstanceID();

    testing::internal::CaptureStdout();
    GarbageCollectSharedAssets(true);
    testing::internal::GetCapturedStdout();
    for (InstanceID id : ids) EXPECT_FALSE(Alive(id));
    EXPECT_FALSE(Alive(materialID));
}

TEST_F(GarbageCollectSharedAssetsTest, DontSaveObjectsAndWhatTheyReferenceStay) {
    NamedAsset* kept = Made(MakeAsset("Kept"));
    NamedAsset* dependency = Made(MakeAsset("Dependency"));
    kept->dependency = dependency;
    // Only Kept gets the flag. Dependency survives purely because Kept refers to it.
    kept->SetHideFlags(Object::kDontSave);
    testing::internal::CaptureStdout();
    GarbageCollectSharedAssets(false);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(DeletedAssets().empty());
}

// The unused files are closed under the main lock but not the object map's: closing a file
// ends its queued objects under the integration lock, which loading takes before the object
// map's.
TEST_F(GarbageCollectSharedAssetsTest, DeletionHappensUnderThePersistentManagersMainLock) {
    Made(MakeAsset("Loose"));
    testing::internal::CaptureStdout();
    GarbageCollectSharedAssets(true);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ((std::vector<std::string>{"Loose"}), DeletedAssets());
    // The trailing number is the count of assets deleted so far. It goes from 0 at the lock to 1
    // at the file step, so Loose was deleted while the lock was held and before the files were
    // closed.
    EXPECT_EQ((std::vector<std::string>{"lock main 0", "unload files locked, object map free 1", "unlock main 1"}),
              LockEvents());
}

TEST_F(GarbageCollectSharedAssetsTest, TheOverviewCountsBuiltinResourcesApart) {
    PlayerSettings* settings = CreateObjectAtRuntime<PlayerSettings>(4);
    // Turns on the diagnostics that the first test expects to be absent.
    settings->debugUnloadMode = 1;
    SetManagerInContext(kPlayerSettings, settings);
    NamedAsset* builtin = Made(MakeAsset("Builtin"));
    builtin->SetHideFlags(Object::kDontSave);
    NamedAsset* stored = Made(MakeAsset("Stored"));
    stored->SetIsPersistent(true);
    stored->SetHideFlags(Object::kDontSave);
    testing::internal::CaptureStdout();
    PrintUnloadOverview();
    std::string output = testing::internal::GetCapturedStdout();
    size_t dump = output.find("\n\nDumping class types:\n");
    size_t overview = output.find("\n\n --- Resources.UnloadUnusedAssets overview\n");
    size_t assets = output.find("Assets: ");
    size_t builtins = output.find("Builtin resources: 1 (");
    size_t dontSave = output.find("Objects with HideFlags.DontSave: ");
    EXPECT_NE(std::string::npos, dump);
    // Rising positions in the output prove the order of the sections.
    EXPECT_LT(dump, overview);
    EXPECT_LT(overview, assets);
    EXPECT_LT(assets, builtins);
    EXPECT_LT(builtins, dontSave);
    EXPECT_NE(std::string::npos, output.find("\tClass: NamedAsset Count: 1\n")) << output;
    // Taken back so that TearDown destroys an ordinary asset that is not persistent.
    stored->SetIsPersistent(false);
    DeleteObjectNow(settings);
}

TEST_F(GarbageCollectSharedAssetsTest, AssetsThatScriptsHoldStayOnlyWhenManagedReferencesCount) {
    SetScriptingHandleFunctions(&kFakeHandles);
    // Only the addresses matter: they serve as wrapper identities, and the fake heap never reads
    // through them.
    static int heldWrapper = 0, droppedWrapper = 0;
    for (bool includeManaged : {false, true}) {
        // Without this, the "Dropped" recorded in the first round would satisfy the check in the
        // second.
        DeletedAssets().clear();
        NamedAsset* held = MakeAsset("Held");
        NamedAsset* dropped = MakeAsset("Dropped");
        held->SetCachedScriptingObject(&heldWrapper);
        dropped->SetCachedScriptingObject(&droppedWrapper);
        FakeHandles::HeldByScripts() = {&heldWrapper};
        InstanceID heldID = held->GetInstanceID();
        testing::internal::CaptureStdout();
        GarbageCollectSharedAssets(includeManaged);
        testing::internal::GetCapturedStdout();
        // Held goes when managed references are left out and stays when they count. Dropped goes
        // in both rounds.
        EXPECT_EQ(includeManaged, Alive(heldID));
        EXPECT_NE(DeletedAssets().end(), std::find(DeletedAssets().begin(), DeletedAssets().end(), "Dropped"));
        if (Object* object = Object::LookupObjectById(heldID)) {
            // The survivor must have its wrapper back after the collection, not merely still
            // exist.
            EXPECT_EQ(&heldWrapper, object->GetCachedScriptingObject());
            object->SetCachedScriptingObject(nullptr);
            // These assets were not passed to Made, so TearDown would not delete the survivor.
            DeleteObjectNow(object);
        }
    }
    SetScriptingHandleFunctions(nullptr);
}
