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
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "SerializedTools/AssetBundleWriter.h"
#include "SerializedTools/SerializedFileWriter.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A game object that the collector or an unload deletes while part of its hierarchy still
// waits, read and woken, in the persistent manager's queue: what waits is dropped, so that
// integrating it loads nothing of the deleted hierarchy again from its still open file.

namespace {

// A stored object whose threaded wake waits until the test opens the gate: an entry of
// another file still being woken while the collector runs.
class DropGatedWakeAsset : public Object {
public:
    DropGatedWakeAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    static int GetClassIDStatic() { return 2292; }
    int GetClassID() const override { return GetClassIDStatic(); }
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override { transfer.TransferRoot(*this); }
    void WakeAfterLoadThreaded() override {
        waking.store(true);
        while (!open.load()) std::this_thread::yield();
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(number, "number");
    }
    int32_t number = 0;
    static std::atomic<bool> waking;
    static std::atomic<bool> open;
};

std::atomic<bool> DropGatedWakeAsset::waking{false};
std::atomic<bool> DropGatedWakeAsset::open{true};

void RegisterDropGatedWakeAsset() {
    Object::RegisterClass(DropGatedWakeAsset::GetClassIDStatic(), 0, "DropGatedWakeAsset",
                          sizeof(DropGatedWakeAsset), ProduceObject<DropGatedWakeAsset>, false);
}

// The hierarchy's objects at their path ids in the bundle's file: the bundle itself is 1.
enum PrefabPathID { kRoot = 2, kRootTransform = 3, kChild = 4, kChildTransform = 5 };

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
        SetPersistentCollectorHooks(nullptr);
        PreloadManager::SetServices(m_SavedPreload);
        AssetBundleLoader::SetServices(m_SavedLoader);
        m_Manager.reset();
        PersistentBundleServices::ReleaseAll();
        for (const std::pair<InstanceID, int>& saved : m_SavedFlags) {
            if (Object* object = Object::LookupObjectById(saved.first)) object->Object::SetHideFlags(saved.second);
        }
    }

    // A bundle whose file holds a prefab (with one child when asked) that the bundle does not
    // list: nothing reaches the prefab, while the bundle keeps its file open.
    AssetBundle* BundleWithUnlistedPrefab(const std::string& name, bool withChild) {
        GameObject* root = CreateFlaggedGameObject("Root", false, 0, "Transform", static_cast<char*>(nullptr));
        std::vector<Object*> objects = {root, root->GetComponentAtIndex(0)};
        if (withChild) {
            GameObject* child = CreateFlaggedGameObject("Child", false, 0, "Transform", static_cast<char*>(nullptr));
            static_cast<Transform*>(child->GetComponentAtIndex(0))
                ->SetParent(static_cast<Transform*>(root->GetComponentAtIndex(0)));
            objects.push_back(child);
            objects.push_back(child->GetComponentAtIndex(0));
        }
        const std::vector<uint8_t> file = WriteAssetBundleFile({}, objects);
        DestroyObjectWithChecks(root);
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
    void LoadWithQueued(const std::string& file, const std::vector<int>& queued, bool withChild) {
        GameObject* root = dynamic_cast<GameObject*>(m_Manager->LoadObject(IDOf(file, kRoot)));
        ASSERT_NE(nullptr, root);
        const std::vector<int> all = withChild ? std::vector<int>{kRoot, kRootTransform, kChild, kChildTransform}
                                               : std::vector<int>{kRoot, kRootTransform};
        for (int pathID : all) ASSERT_NE(nullptr, Object::LookupObjectById(IDOf(file, pathID))) << pathID;
        std::vector<InstanceID> queuedIDs;
        for (int pathID : queued) queuedIDs.push_back(IDOf(file, pathID));
        auto isQueued = [&](Object* object) {
            return object && std::find(queuedIDs.begin(), queuedIDs.end(), object->GetInstanceID()) != queuedIDs.end();
        };
        // Links between live objects are cached pointers: each is made an id again first. A live
        // object that names a queued one by its father or game object forgets it; the queued one
        // still names the live one.
        for (int pathID : all) {
            Object* object = Object::LookupObjectById(IDOf(file, pathID));
            if (GameObject* gameObject = dynamic_cast<GameObject*>(object)) {
                for (GameObject::ComponentPair& entry : gameObject->GetComponentContainer()) {
                    entry.second.SetInstanceID(entry.second.GetInstanceID());
                }
            } else if (Transform* transform = dynamic_cast<Transform*>(object)) {
                for (CachedObjectRef<Transform>& child : transform->GetChildrenInternal()) {
                    child.SetInstanceID(child.GetInstanceID());
                }
                if (isQueued(transform->GetParent())) transform->SetParentInternal(nullptr);
                if (isQueued(transform->GetGameObjectPtr())) transform->SetGameObjectInternal(nullptr);
            }
        }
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

    std::vector<std::pair<InstanceID, int> > m_SavedFlags;
    AssetBundleLoaderServices m_SavedLoader;
    PreloadManagerServices m_SavedPreload;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    TestSupport::TempDir m_Folder;
};

}  // namespace

// The collector deletes the live part of an unreached prefab; the queued rest never comes
// back, whether it is the game object's component, its child, or a father that lists a child
// the collector deleted. With another file's object held in its threaded wake meanwhile, the
// queued objects are only marked, then deleted unregistered once the wake is done.
TEST_F(QueuedHierarchyDropTest, TheCollectorLeavesNothingOfADeletedPrefabToIntegrate) {
    struct Case {
        const char* name;
        bool withChild;
        std::vector<int> queued;
        bool wakeHeld;
    };
    const Case cases[] = {
        {"its transform", false, {kRootTransform}, false},
        {"its child", true, {kChild, kChildTransform}, false},
        {"its child's game object", true, {kChild}, false},
        {"its transform and child", true, {kRootTransform, kChild, kChildTransform}, false},
        {"the father of a live child", true, {kRoot, kRootTransform}, false},
        {"its child, another file's wake held", true, {kChild, kChildTransform}, true},
    };
    int made = 0;
    for (const Case& c : cases) {
        const std::string file = "CustomAssetBundle-Collected" + std::to_string(made++);
        AssetBundle* bundle = BundleWithUnlistedPrefab(file, c.withChild);
        ASSERT_NE(nullptr, bundle) << c.name;
        LoadWithQueued(file, c.queued, c.withChild);
        if (HasFatalFailure()) return;
        const int count = c.withChild ? 4 : 2;

        std::thread held;
        if (c.wakeHeld) {
            DropGatedWakeAsset* gated = CreateObjectAtRuntime<DropGatedWakeAsset>();
            SerializedFileWriter writer(9, false);
            writer.AddObject(1, *gated, 0, true);
            DeleteObjectNow(gated);
            const std::vector<uint8_t> bytes = writer.Write();
            const std::string gatedPath = m_Folder.write("gated.assets", std::string(bytes.begin(), bytes.end()));
            DropGatedWakeAsset::open.store(false);
            DropGatedWakeAsset::waking.store(false);
            held = std::thread([&, gatedPath] {
                m_Manager->LoadFileObjectsInBackground(gatedPath, nullptr, nullptr, -1, false, nullptr);
            });
            while (!DropGatedWakeAsset::waking.load()) std::this_thread::yield();
        }
        {
            TestSupport::CapturedOutput quiet;
            GarbageCollectSharedAssets(true);
        }
        for (int pathID = kRoot; pathID < kRoot + count; ++pathID) {
            EXPECT_EQ(nullptr, Object::LookupObjectById(IDOf(file, pathID))) << c.name << " " << pathID;
        }
        if (c.wakeHeld) {
            EXPECT_TRUE(m_Manager->HasPendingIntegration()) << c.name;
            DropGatedWakeAsset::open.store(true);
            held.join();
        }
        m_Manager->IntegrateAllLoadedObjects();
        EXPECT_FALSE(m_Manager->HasPendingIntegration()) << c.name;
        for (int pathID = kRoot; pathID < kRoot + count; ++pathID) {
            EXPECT_EQ(nullptr, Object::LookupObjectById(IDOf(file, pathID))) << c.name << " " << pathID;
        }
        UnloadAssetBundle(*bundle, true);
        EXPECT_FALSE(m_Manager->IsFileLoaded(file)) << c.name;
    }
}

// A bundle's game object whose transform is stored in another bundle's file, queued when the
// first bundle is unloaded with its objects: closing a bundle's file ends only that file's
// queued objects, so the unload drops the transform itself, and it never comes live without
// its game object.
TEST_F(QueuedHierarchyDropTest, UnloadingABundleDropsAQueuedComponentOfAnotherFile) {
    const std::string owner = "CustomAssetBundle-Split", shared = "CustomAssetBundle-SplitShared";
    GameObject* original = CreateFlaggedGameObject("Split", false, 0, "Transform", static_cast<char*>(nullptr));
    Object* originalTransform = original->GetComponentAtIndex(0);
    // Each file's own bundle object is at path id 1: the other's object goes at 2.
    GameObject* placeholder = CreateFlaggedGameObject("Placeholder", false, 0, static_cast<char*>(nullptr));
    const std::vector<uint8_t> ownerFile =
        WriteAssetBundleFile({}, {original}, shared, {placeholder, originalTransform});
    const std::vector<uint8_t> sharedFile = WriteAssetBundleFile({}, {originalTransform}, owner, {placeholder, original});
    DestroyObjectWithChecks(placeholder);
    DestroyObjectWithChecks(original);
    AssetBundle* ownerBundle = Extract(WriteAssetBundleContainer(owner, ownerFile, false));
    AssetBundle* sharedBundle = Extract(WriteAssetBundleContainer(shared, sharedFile, false));
    ASSERT_NE(nullptr, ownerBundle);
    ASSERT_NE(nullptr, sharedBundle);

    const InstanceID gameObjectID = IDOf(owner, 2);
    const InstanceID transformID = IDOf(shared, 2);
    GameObject* gameObject = dynamic_cast<GameObject*>(m_Manager->LoadObject(gameObjectID));
    ASSERT_NE(nullptr, gameObject);
    ASSERT_EQ(1u, gameObject->GetComponentContainer().size());
    ASSERT_EQ(transformID, gameObject->GetComponentContainer()[0].second.GetInstanceID());
    ASSERT_NE(nullptr, Object::LookupObjectById(transformID));
    gameObject->GetComponentContainer()[0].second.SetInstanceID(transformID);
    Object::DeleteObjectLocked(Object::LookupObjectById(transformID));
    const int32_t transformPathID = 2;
    std::thread loading(
        [&] { m_Manager->LoadFileObjectsInBackground(shared, &transformPathID, nullptr, 1, false, nullptr); });
    loading.join();
    ASSERT_TRUE(m_Manager->HasPendingIntegration());

    UnloadAssetBundle(*ownerBundle, true);
    EXPECT_EQ(nullptr, Object::LookupObjectById(gameObjectID));
    m_Manager->IntegrateAllLoadedObjects();
    EXPECT_FALSE(m_Manager->HasPendingIntegration());
    EXPECT_EQ(nullptr, Object::LookupObjectById(transformID));
    UnloadAssetBundle(*sharedBundle, true);
    EXPECT_FALSE(m_Manager->IsFileLoaded(shared));
}
