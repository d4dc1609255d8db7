#include "Runtime/Misc/GameObjectUtility.h"

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PersistentBundleServices.h"
#include "Runtime/Misc/PersistentLevelServices.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "SerializedTools/AssetBundleWriter.h"
#include "SerializedTools/SerializedFileWriter.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A hierarchy of which part is live while the rest still waits, read and woken, in the
// persistent manager's queue, or is not read yet. The collector leaves a file being loaded
// alone; an unload that deletes the live part drops what waits, so that integrating it
// loads nothing of the deleted hierarchy again from its still open file.

// The queue's walk follows only links stored with this bit.
static_assert((GameObject::kComponentMetaFlags & kHierarchyLink) != 0, "a component link is a hierarchy link");
static_assert((Transform::kFatherMetaFlags & Transform::kChildrenMetaFlags & kHierarchyLink) != 0,
              "a transform's father and children are hierarchy links");

namespace {

// Enough yields for any wait of these fixtures, so that a fixture fault fails instead of
// hanging; false when the flag never came. Each round runs first.
bool YieldUntil(const std::atomic<bool>& flag, const std::function<void()>& eachRound = nullptr) {
    for (long yields = 0; yields < 50000000; ++yields) {
        if (flag.load()) return true;
        if (eachRound) eachRound();
        std::this_thread::yield();
    }
    return flag.load();
}

// A stored object whose threaded wake takes another file's queued transform (resolving its
// id as a wake does) and reads it until the test opens the gate: an entry still being woken
// that holds a queued object while the collector walks and drops the queue.
class DropGatedWakeAsset : public Object {
public:
    DropGatedWakeAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    static int GetClassIDStatic() { return 213; }
    int GetClassID() const override { return GetClassIDStatic(); }
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override { transfer.TransferRoot(*this); }
    void WakeAfterLoadThreaded() override {
        Object* held = source ? source->ReadObjectOffMainThread(resolve.load()) : nullptr;
        Transform* transform = dynamic_cast<Transform*>(held);
        waking.store(true);
        YieldUntil(open, [&] {
            if (transform) heldScaleKind.store(transform->GetLocalScaleKind());
        });
        heldClassID.store(held ? held->GetClassID() : 0);
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(number, "number");
    }
    int32_t number = 0;
    static std::atomic<bool> waking;
    static std::atomic<bool> open;
    static PersistentManager* source;
    static std::atomic<InstanceID> resolve;
    static std::atomic<int> heldClassID;
    static std::atomic<int> heldScaleKind;
};

std::atomic<bool> DropGatedWakeAsset::waking{false};
std::atomic<bool> DropGatedWakeAsset::open{true};
PersistentManager* DropGatedWakeAsset::source = nullptr;
std::atomic<InstanceID> DropGatedWakeAsset::resolve{0};
std::atomic<int> DropGatedWakeAsset::heldClassID{0};
std::atomic<int> DropGatedWakeAsset::heldScaleKind{0};

void RegisterDropGatedWakeAsset() {
    Object::RegisterClass(DropGatedWakeAsset::GetClassIDStatic(), 0, "DropGatedWakeAsset",
                          sizeof(DropGatedWakeAsset), ProduceObject<DropGatedWakeAsset>, false);
}

// Every reference written back as its id.
class StoredIDs : public GenerateIDFunctor {
public:
    InstanceID RemapInstanceID(InstanceID id, int) override { return id; }
};

// The hierarchy's objects at their path ids in the bundle's file: the bundle itself is 1.
// Game object i is at 2 + 2i, its transform after it.
enum PrefabPathID { kRoot = 2, kRootTransform = 3, kChild = 4, kChildTransform = 5 };
// The father of each game object of a prefab, by index (-1 for the root).
const std::vector<int> kRootOnly = {-1};
const std::vector<int> kRootAndChild = {-1, 0};
// A root with two children, M and S, and L under M.
const std::vector<int> kTwoChildrenAndGrandchild = {-1, 0, 1, 0};
enum { kM = 4, kMTransform = 5, kL = 6, kLTransform = 7, kS = 8, kSTransform = 9 };

class QueuedHierarchyDropTest : public testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        static bool registered = false;
        if (!registered) {
            registered = true;
            Object::AddClassRegistration(DropGatedWakeAsset::GetClassIDStatic(), RegisterDropGatedWakeAsset, nullptr,
                                         nullptr);
            Object::RunClassRegistration();
        }
        // What other tests left live stays out of the collections here.
        std::vector<Object*> objects;
        Object::FindObjectsOfType(0, &objects, false);
        for (Object* object : objects) {
            m_SavedFlags.push_back(std::make_pair(object->GetInstanceID(), object->GetHideFlags()));
            object->Object::SetHideFlags(object->GetHideFlags() | Object::kDontSave);
        }
        m_SavedLoader = AssetBundleLoader::GetServices();
        m_SavedPreload = PreloadManager::GetServices();
        m_Manager.reset(new PathNamePersistentManager(0, 2));
        PersistentBundleServices::Install();
        PersistentLevelServices::Install();
    }
    void TearDown() override {
        DropGatedWakeAsset::open.store(true);
        DropGatedWakeAsset::source = nullptr;
        SetPersistentCollectorHooks(nullptr);
        PreloadManager::SetServices(m_SavedPreload);
        AssetBundleLoader::SetServices(m_SavedLoader);
        m_Manager.reset();
        PersistentBundleServices::ReleaseAll();
        for (const std::pair<InstanceID, int>& saved : m_SavedFlags) {
            if (Object* object = Object::LookupObjectById(saved.first)) object->Object::SetHideFlags(saved.second);
        }
    }

    // A bundle whose file holds a prefab of game objects under the fathers given, which the
    // bundle does not list: nothing reaches the prefab, while the bundle keeps its file open.
    AssetBundle* BundleWithPrefab(const std::string& name, const std::vector<int>& fathers) {
        std::vector<Object*> objects;
        std::vector<GameObject*> gameObjects;
        for (int father : fathers) {
            GameObject* gameObject =
                CreateFlaggedGameObject("Part", false, 0, "Transform", static_cast<char*>(nullptr));
            if (father >= 0) {
                GameObject* fatherObject = gameObjects[static_cast<size_t>(father)];
                static_cast<Transform*>(gameObject->GetComponentAtIndex(0))
                    ->SetParent(static_cast<Transform*>(fatherObject->GetComponentAtIndex(0)));
            }
            gameObjects.push_back(gameObject);
            objects.push_back(gameObject);
            objects.push_back(gameObject->GetComponentAtIndex(0));
        }
        const std::vector<uint8_t> file = WriteAssetBundleFile({}, objects);
        DestroyObjectWithChecks(gameObjects[0]);
        return Extract(WriteAssetBundleContainer(name, file, false));
    }
    AssetBundle* Extract(const std::vector<uint8_t>& container) {
        OrvexWebStream* stream = new OrvexWebStream(std::string(), 0);
        stream->Retain();
        stream->FeedDownloadData(container.data(), container.size(), true);
        stream->WaitForCompletion();
        const int id = AssetBundleLoader::ExtractFromWebStream(stream, "download");
        stream->Release();
        return dynamic_cast<AssetBundle*>(Object::LookupObjectById(id));
    }
    InstanceID IDOf(const std::string& file, int pathID) {
        return m_Manager->GetInstanceIDFromPathAndPathID(file, pathID);
    }
    // Loads the whole prefab, then takes the objects at queued out of memory again (the file
    // still holds them) and reads them on a batch of their own: integrated objects stay live
    // while those wait in the queue, read and woken.
    void LoadWithQueued(const std::string& file, const std::vector<int>& queued, size_t gameObjects) {
        GameObject* root = dynamic_cast<GameObject*>(m_Manager->LoadObject(IDOf(file, kRoot)));
        ASSERT_NE(nullptr, root);
        std::vector<int> all;
        for (int pathID = kRoot; pathID < kRoot + 2 * static_cast<int>(gameObjects); ++pathID) all.push_back(pathID);
        for (int pathID : all) ASSERT_NE(nullptr, Object::LookupObjectById(IDOf(file, pathID))) << pathID;
        // Links between live objects are cached pointers: each is made an id again first, as
        // a reader stores it, so that no live object holds a pointer to a queued one.
        StoredIDs stored;
        ReferenceRemapTransfer transfer(0, true);
        transfer.SetGenerateIDFunctor(&stored);
        for (int pathID : all) Object::LookupObjectById(IDOf(file, pathID))->VirtualRedirectTransfer(transfer);
        std::vector<int32_t> pathIDs;
        for (int pathID : queued) {
            Object::DeleteObjectLocked(Object::LookupObjectById(IDOf(file, pathID)));
            pathIDs.push_back(pathID);
        }
        std::thread loading([&] {
            m_Manager->LoadFileObjectsInBackground(file, pathIDs.data(), nullptr, static_cast<int>(pathIDs.size()),
                                                   false, nullptr);
        });
        loading.join();
        for (int pathID : queued) ASSERT_EQ(nullptr, Object::LookupObjectById(IDOf(file, pathID))) << pathID;
        ASSERT_TRUE(m_Manager->HasPendingIntegration());
    }

    // The root-and-child prefab live again and whole: each object's links name live objects
    // that link back.
    void ExpectWholeRootAndChild(const std::string& file, const char* name, int childPathID = kChild) {
        GameObject* child = dynamic_cast<GameObject*>(Object::LookupObjectById(IDOf(file, childPathID)));
        ASSERT_NE(nullptr, child) << name;
        ASSERT_EQ(1, child->GetComponentCount()) << name;
        Transform* childTransform = dynamic_cast<Transform*>(child->GetComponentAtIndex(0));
        ASSERT_NE(nullptr, childTransform) << name;
        EXPECT_EQ(IDOf(file, childPathID + 1), childTransform->GetInstanceID()) << name;
        EXPECT_EQ(child, childTransform->GetGameObjectPtr()) << name;
        Transform* rootTransform = childTransform->GetParent();
        ASSERT_NE(nullptr, rootTransform) << name;
        EXPECT_EQ(IDOf(file, kRootTransform), rootTransform->GetInstanceID()) << name;
        ASSERT_EQ(1, rootTransform->GetChildCount()) << name;
        EXPECT_EQ(childTransform, rootTransform->GetChild(0)) << name;
        GameObject* root = rootTransform->GetGameObjectPtr();
        ASSERT_NE(nullptr, root) << name;
        EXPECT_EQ(IDOf(file, kRoot), root->GetInstanceID()) << name;
        EXPECT_EQ(rootTransform, root->GetComponentAtIndex(0)) << name;
    }

    // A prefab of one or two game objects live and whole.
    void ExpectWholePrefab(const std::string& file, size_t gameObjects, const char* name) {
        if (gameObjects > 1) {
            ExpectWholeRootAndChild(file, name);
            return;
        }
        GameObject* root = dynamic_cast<GameObject*>(Object::LookupObjectById(IDOf(file, kRoot)));
        ASSERT_NE(nullptr, root) << name;
        ASSERT_EQ(1, root->GetComponentCount()) << name;
        Transform* transform = dynamic_cast<Transform*>(root->GetComponentAtIndex(0));
        ASSERT_NE(nullptr, transform) << name;
        EXPECT_EQ(IDOf(file, kRootTransform), transform->GetInstanceID()) << name;
        EXPECT_EQ(root, transform->GetGameObjectPtr()) << name;
    }

    // With nothing of the file loading, a collection takes every object at path ids 2 on,
    // and nothing of them comes back through the queue.
    void ExpectCollectedWhole(const std::string& file, int count, const char* name) {
        {
            TestSupport::CapturedOutput quiet;
            GarbageCollectSharedAssets(true);
        }
        m_Manager->IntegrateAllLoadedObjects();
        EXPECT_FALSE(m_Manager->HasPendingIntegration()) << name;
        for (int pathID = kRoot; pathID < kRoot + count; ++pathID) {
            EXPECT_EQ(nullptr, Object::LookupObjectById(IDOf(file, pathID))) << name << " " << pathID;
        }
    }

    // The root and S live, S still the root's child; M whole, with L, among the root's
    // children.
    void ExpectKeptFatherWithChildren(const std::string& file) {
        const int live[] = {kRoot, kRootTransform, kS, kSTransform};
        for (int pathID : live) {
            EXPECT_NE(nullptr, Object::LookupObjectById(IDOf(file, pathID))) << pathID;
        }
        Transform* rootTransform = dynamic_cast<Transform*>(Object::LookupObjectById(IDOf(file, kRootTransform)));
        Transform* kept = dynamic_cast<Transform*>(Object::LookupObjectById(IDOf(file, kSTransform)));
        ASSERT_NE(nullptr, rootTransform);
        ASSERT_NE(nullptr, kept);
        EXPECT_EQ(rootTransform, kept->GetParent());
        EXPECT_EQ(Object::LookupObjectById(IDOf(file, kS)), kept->GetGameObjectPtr());
        ASSERT_EQ(2, rootTransform->GetChildCount());
        Transform* m = rootTransform->GetChild(0);
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(IDOf(file, kMTransform), m->GetInstanceID());
        ASSERT_NE(nullptr, m->GetGameObjectPtr());
        EXPECT_EQ(IDOf(file, kM), m->GetGameObjectPtr()->GetInstanceID());
        ASSERT_EQ(1, m->GetChildCount());
        ASSERT_NE(nullptr, m->GetChild(0));
        EXPECT_EQ(IDOf(file, kLTransform), m->GetChild(0)->GetInstanceID());
        ASSERT_NE(nullptr, m->GetChild(0)->GetGameObjectPtr());
        EXPECT_EQ(IDOf(file, kL), m->GetChild(0)->GetGameObjectPtr()->GetInstanceID());
        EXPECT_EQ(kept, rootTransform->GetChild(1));
    }

    std::vector<std::pair<InstanceID, int> > m_SavedFlags;
    AssetBundleLoaderServices m_SavedLoader;
    PreloadManagerServices m_SavedPreload;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    TestSupport::TempDir m_Folder;
};

}  // namespace

// Part of an unreached prefab live, the rest queued, read and woken: its file has a load
// in progress, so the collector keeps the live part, whether the queued rest is the game
// object's component, its child, or a father whose live child the collector would take, and
// whether another file's wake holds the queued child meanwhile. Integrated, the prefab is
// whole; the next collection, with nothing left loading, takes all of it.
TEST_F(QueuedHierarchyDropTest, TheCollectorLeavesAPrefabWithQueuedPartsForALaterCollection) {
    struct Case {
        const char* name;
        std::vector<int> fathers;
        std::vector<int> queued;
        bool wakeHeld;
    };
    const Case cases[] = {
        {"its transform", kRootOnly, {kRootTransform}, false},
        {"its child", kRootAndChild, {kChild, kChildTransform}, false},
        {"its child's game object", kRootAndChild, {kChild}, false},
        {"its transform and child", kRootAndChild, {kRootTransform, kChild, kChildTransform}, false},
        {"the father of a live child", kRootAndChild, {kRoot, kRootTransform}, false},
        {"its child, held by another file's wake", kRootAndChild, {kChild, kChildTransform}, true},
    };
    int made = 0;
    for (const Case& c : cases) {
        const std::string file = "CustomAssetBundle-Collected" + std::to_string(made++);
        AssetBundle* bundle = BundleWithPrefab(file, c.fathers);
        ASSERT_NE(nullptr, bundle) << c.name;
        // Only a failure of this row's loading ends the table.
        ASSERT_NO_FATAL_FAILURE(LoadWithQueued(file, c.queued, c.fathers.size())) << c.name;
        const int count = 2 * static_cast<int>(c.fathers.size());

        std::thread held;
        if (c.wakeHeld) {
            DropGatedWakeAsset* gated = CreateObjectAtRuntime<DropGatedWakeAsset>();
            SerializedFileWriter writer(9, false);
            writer.AddObject(1, *gated, 0, true);
            DeleteObjectNow(gated);
            const std::vector<uint8_t> bytes = writer.Write();
            const std::string gatedPath = m_Folder.write("gated.assets", std::string(bytes.begin(), bytes.end()));
            DropGatedWakeAsset::source = m_Manager.get();
            DropGatedWakeAsset::resolve.store(IDOf(file, kChildTransform));
            DropGatedWakeAsset::heldClassID.store(0);
            DropGatedWakeAsset::open.store(false);
            DropGatedWakeAsset::waking.store(false);
            held = std::thread([&, gatedPath] {
                m_Manager->LoadFileObjectsInBackground(gatedPath, nullptr, nullptr, -1, false, nullptr);
            });
            if (!YieldUntil(DropGatedWakeAsset::waking)) {
                DropGatedWakeAsset::open.store(true);
                held.join();
                FAIL() << c.name << ": the gated wake never ran";
            }
        }
        {
            TestSupport::CapturedOutput quiet;
            GarbageCollectSharedAssets(true);
        }
        for (int pathID = kRoot; pathID < kRoot + count; ++pathID) {
            const bool queued = std::find(c.queued.begin(), c.queued.end(), pathID) != c.queued.end();
            EXPECT_EQ(!queued, Object::LookupObjectById(IDOf(file, pathID)) != nullptr) << c.name << " " << pathID;
        }
        if (c.wakeHeld) {
            EXPECT_TRUE(m_Manager->HasPendingIntegration()) << c.name;
            DropGatedWakeAsset::open.store(true);
            held.join();
            EXPECT_EQ(Transform::GetClassIDStatic(), DropGatedWakeAsset::heldClassID.load()) << c.name;
            DropGatedWakeAsset::source = nullptr;
        }
        m_Manager->IntegrateAllLoadedObjects();
        EXPECT_FALSE(m_Manager->HasPendingIntegration()) << c.name;
        ExpectWholePrefab(file, c.fathers.size(), c.name);
        ExpectCollectedWhole(file, count, c.name);
        UnloadAssetBundle(*bundle, true);
        EXPECT_FALSE(m_Manager->IsFileLoaded(file)) << c.name;
    }
}

// A batch reads a prefab's root and its transform, then an object whose wake holds the
// batch before it reads the child: the root and its transform are integrated and live, the
// child not read yet, when the collector runs. It keeps them; the child comes live under
// its father, and the next collection takes the whole prefab.
TEST_F(QueuedHierarchyDropTest, TheCollectorKeepsWhatABatchStillReadingHasMadeLive) {
    enum { kGate = 4, kLateChild = 5, kLateChildTransform = 6, kLast = 6 };
    const std::string file = "CustomAssetBundle-Reading";
    GameObject* root = CreateFlaggedGameObject("Root", false, 0, "Transform", static_cast<char*>(nullptr));
    GameObject* child = CreateFlaggedGameObject("Child", false, 0, "Transform", static_cast<char*>(nullptr));
    Transform* rootTransform = static_cast<Transform*>(root->GetComponentAtIndex(0));
    Transform* childTransform = static_cast<Transform*>(child->GetComponentAtIndex(0));
    childTransform->SetParent(rootTransform);
    DropGatedWakeAsset* gated = CreateObjectAtRuntime<DropGatedWakeAsset>();
    const std::vector<uint8_t> bytes = WriteAssetBundleFile({}, {root, rootTransform, gated, child, childTransform});
    DeleteObjectNow(gated);
    DestroyObjectWithChecks(root);
    AssetBundle* bundle = Extract(WriteAssetBundleContainer(file, bytes, false));
    ASSERT_NE(nullptr, bundle);

    DropGatedWakeAsset::source = nullptr;
    DropGatedWakeAsset::open.store(false);
    DropGatedWakeAsset::waking.store(false);
    const int32_t pathIDs[] = {kRoot, kRootTransform, kGate, kLateChild, kLateChildTransform};
    std::thread loading([&] { m_Manager->LoadFileObjectsInBackground(file, pathIDs, nullptr, 5, false, nullptr); });
    if (!YieldUntil(DropGatedWakeAsset::waking)) {
        DropGatedWakeAsset::open.store(true);
        loading.join();
        FAIL() << "the gated wake never ran";
    }
    // Registering the root's transform resolves its child, which is read from the file
    // then: the batch skips it later.
    m_Manager->IntegrateAllLoadedObjects();
    EXPECT_NE(nullptr, Object::LookupObjectById(IDOf(file, kRoot)));
    EXPECT_NE(nullptr, Object::LookupObjectById(IDOf(file, kRootTransform)));
    {
        TestSupport::CapturedOutput quiet;
        GarbageCollectSharedAssets(true);
    }
    EXPECT_NE(nullptr, Object::LookupObjectById(IDOf(file, kRoot)));
    EXPECT_NE(nullptr, Object::LookupObjectById(IDOf(file, kRootTransform)));
    DropGatedWakeAsset::open.store(true);
    loading.join();
    {
        TestSupport::CapturedOutput consistency;
        m_Manager->IntegrateAllLoadedObjects();
        EXPECT_EQ(std::string::npos, consistency.text().find("CheckConsistency")) << consistency.text();
    }
    EXPECT_FALSE(m_Manager->HasPendingIntegration());
    ExpectWholeRootAndChild(file, "read by a batch", kLateChild);
    ExpectCollectedWhole(file, kLast - kRoot + 1, "read by a batch");
    UnloadAssetBundle(*bundle, true);
    EXPECT_FALSE(m_Manager->IsFileLoaded(file));
}

// A prefab whose root the collector keeps (it is not saved), with two queued children:
// M, whose live child L nothing else reaches, and S. The file is being loaded, so L stays
// too: M and S come live, still the root's children, M still L's father.
TEST_F(QueuedHierarchyDropTest, TheCollectorKeepsTheQueuedChildOfAKeptFather) {
    const std::string file = "CustomAssetBundle-Kept";
    AssetBundle* bundle = BundleWithPrefab(file, kTwoChildrenAndGrandchild);
    ASSERT_NE(nullptr, bundle);
    LoadWithQueued(file, {kM, kMTransform, kS, kSTransform}, 4);
    if (HasFatalFailure()) return;
    Object* root = Object::LookupObjectById(IDOf(file, kRoot));
    root->Object::SetHideFlags(root->GetHideFlags() | Object::kDontSave);
    {
        TestSupport::CapturedOutput quiet;
        GarbageCollectSharedAssets(true);
    }
    m_Manager->IntegrateAllLoadedObjects();
    EXPECT_FALSE(m_Manager->HasPendingIntegration());

    ExpectKeptFatherWithChildren(file);
    UnloadAssetBundle(*bundle, true);
    EXPECT_FALSE(m_Manager->IsFileLoaded(file));
}

// A game object in one bundle's file whose transform is stored in another's, one of the two
// queued when the other's bundle is unloaded with its objects. Closing a bundle's file ends
// only that file's queued objects, so the unload drops the queued one itself: a queued
// transform whose game object went, or a queued game object whose live transform, a loaded
// object of the unloaded file, went. Neither comes live without the other. The same holds
// for the collector, which deletes the game object of a file that nothing loads: the queued
// transform of the other file goes with it.
TEST_F(QueuedHierarchyDropTest, DeletingAGameObjectDropsAQueuedObjectOfAnotherFile) {
    struct Case {
        const char* name;
        bool queueGameObject;
        bool collect;
    };
    const Case cases[] = {{"a queued transform", false, false},
                          {"a queued game object", true, false},
                          {"a queued transform, collected", false, true}};
    int made = 0;
    for (const Case& c : cases) {
        const std::string suffix = std::to_string(made++);
        const std::string owner = "CustomAssetBundle-Split" + suffix, shared = "CustomAssetBundle-SplitShared" + suffix;
        GameObject* original = CreateFlaggedGameObject("Split", false, 0, "Transform", static_cast<char*>(nullptr));
        Object* originalTransform = original->GetComponentAtIndex(0);
        // Each file's own bundle object is at path id 1: the other's object goes at 2.
        GameObject* placeholder = CreateFlaggedGameObject("Placeholder", false, 0, static_cast<char*>(nullptr));
        const std::vector<uint8_t> ownerFile =
            WriteAssetBundleFile({}, {original}, shared, {placeholder, originalTransform});
        const std::vector<uint8_t> sharedFile =
            WriteAssetBundleFile({}, {originalTransform}, owner, {placeholder, original});
        DestroyObjectWithChecks(placeholder);
        DestroyObjectWithChecks(original);
        AssetBundle* ownerBundle = Extract(WriteAssetBundleContainer(owner, ownerFile, false));
        AssetBundle* sharedBundle = Extract(WriteAssetBundleContainer(shared, sharedFile, false));
        ASSERT_NE(nullptr, ownerBundle) << c.name;
        ASSERT_NE(nullptr, sharedBundle) << c.name;

        const InstanceID gameObjectID = IDOf(owner, 2);
        const InstanceID transformID = IDOf(shared, 2);
        GameObject* gameObject = dynamic_cast<GameObject*>(m_Manager->LoadObject(gameObjectID));
        ASSERT_NE(nullptr, gameObject) << c.name;
        ASSERT_EQ(1u, gameObject->GetComponentContainer().size()) << c.name;
        ASSERT_EQ(transformID, gameObject->GetComponentContainer()[0].second.GetInstanceID()) << c.name;
        Transform* transform = dynamic_cast<Transform*>(Object::LookupObjectById(transformID));
        ASSERT_NE(nullptr, transform) << c.name;
        const std::string queuedFile = c.queueGameObject ? owner : shared;
        const InstanceID queuedID = c.queueGameObject ? gameObjectID : transformID;
        if (c.queueGameObject) {
            transform->SetGameObjectInternal(nullptr);
            Object::DeleteObjectLocked(gameObject);
        } else {
            gameObject->GetComponentContainer()[0].second.SetInstanceID(transformID);
            Object::DeleteObjectLocked(transform);
        }
        const int32_t queuedPathID = 2;
        std::thread loading(
            [&] { m_Manager->LoadFileObjectsInBackground(queuedFile, &queuedPathID, nullptr, 1, false, nullptr); });
        loading.join();
        ASSERT_EQ(nullptr, Object::LookupObjectById(queuedID)) << c.name;
        ASSERT_TRUE(m_Manager->HasPendingIntegration()) << c.name;

        AssetBundle* unloaded = c.queueGameObject ? sharedBundle : ownerBundle;
        AssetBundle* kept = c.queueGameObject ? ownerBundle : sharedBundle;
        if (c.collect) {
            TestSupport::CapturedOutput quiet;
            GarbageCollectSharedAssets(true);
        } else {
            UnloadAssetBundle(*unloaded, true);
        }
        EXPECT_EQ(nullptr, Object::LookupObjectById(c.queueGameObject ? transformID : gameObjectID)) << c.name;
        m_Manager->IntegrateAllLoadedObjects();
        EXPECT_FALSE(m_Manager->HasPendingIntegration()) << c.name;
        EXPECT_EQ(nullptr, Object::LookupObjectById(queuedID)) << c.name;
        if (c.collect) UnloadAssetBundle(*unloaded, true);
        UnloadAssetBundle(*kept, true);
        EXPECT_FALSE(m_Manager->IsFileLoaded(owner)) << c.name;
        EXPECT_FALSE(m_Manager->IsFileLoaded(shared)) << c.name;
    }
}
