#include "Runtime/Misc/AssetBundle.h"

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PersistentBundleServices.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Threads/Thread.h"
#include "SerializedTools/AssetBundleWriter.h"
#include "SerializedTools/SerializedFileWriter.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

AssetInfo Info(int preloadIndex, int preloadSize, InstanceID asset) {
    AssetInfo info;
    info.preloadIndex = preloadIndex;
    info.preloadSize = preloadSize;
    info.asset = PPtr<Object>(asset);
    return info;
}

// A bundle made without the object registry: these tests need no instance id.
struct BundleFixture : testing::Test {
    AssetBundle bundle{kMemBaseObject, kCreateObjectDefault};
};

TEST_F(BundleFixture, LookupsLowerTheNameAndKeepEqualPathsInStoredOrder) {
    bundle.AddAsset("textures/tile", Info(0, 0, 10));
    bundle.AddAsset("textures/tile", Info(0, 0, 11));
    bundle.AddAsset("Textures/Upper", Info(0, 0, 12));
    EXPECT_TRUE(bundle.Contains("Textures/TILE"));
    EXPECT_FALSE(bundle.Contains("Textures/Upper"));
    EXPECT_FALSE(bundle.Contains("missing"));
    AssetBundle::Range range = bundle.GetPathRange("textures/tile");
    ASSERT_EQ(std::distance(range.first, range.second), 2);
    EXPECT_EQ(range.first->second.asset.GetInstanceID(), 10);
    EXPECT_EQ((++range.first)->second.asset.GetInstanceID(), 11);
}

TEST_F(BundleFixture, PreloadSlicesOutsideTheTableYieldNothing) {
    for (InstanceID id : {1, 2, 3}) {
        bundle.GetPreloadTable().push_back(PPtr<Object>(id));
    }
    struct Case {
        int index;
        int size;
        std::vector<InstanceID> ids;
    };
    const Case cases[] = {
        {1, 2, {2, 3}}, {0, 0, {}}, {2, 2, {}}, {-1, 2, {}}, {1, -1, {}}, {1, 2147483647, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bundle.GetPreloadSlice(Info(c.index, c.size, 0)), c.ids) << c.index << " " << c.size;
    }
}

TEST_F(BundleFixture, ClassesThisPlayerDoesNotListNeverFailTheCheck) {
    bundle.GetClassCompatibility() = {{1, 0x1234}, {142, 0xFFFFFFFF}};
    EXPECT_TRUE(bundle.CheckClassCompatibility());
}

// The loaded scripts' side is in the managed runtime's tests (ScriptCompatibilityTest).
TEST_F(BundleFixture, WithoutTheManagedRuntimeNoScriptCanDiffer) {
    bundle.GetScriptCompatibility() = {{"Enemy", "", "Game.dll", 0xBBBB}};
    EXPECT_TRUE(bundle.CheckScriptCompatibility());
}

TEST_F(BundleFixture, Version1DataHasEmptyPreloadSlices) {
    bundle.ConvertVersion1({{"b", PPtr<Object>(7)}, {"a", PPtr<Object>(6)}}, PPtr<Object>(6));
    AssetBundle::Range all = bundle.GetAll();
    ASSERT_EQ(std::distance(all.first, all.second), 2);
    EXPECT_EQ(all.first->first, "a");
    EXPECT_EQ(all.first->second.preloadSize, 0);
    EXPECT_EQ(bundle.GetMainAsset().asset.GetInstanceID(), 6);
    EXPECT_EQ(bundle.GetMainAsset().preloadIndex, 0);
}

TEST_F(BundleFixture, StoredDataOfVersion1ReadsAsEntriesWithoutPreloadSlices) {
    StartObjectModel();
    // Version 1: a map of paths to bare references and a bare main asset, nothing else.
    TypeTree root = MakeRoot("AssetBundle");
    root.m_Version = 1;
    AddString(root, "m_Name");
    TypeTree& pair = AddArray(root, "m_Container", "map", "pair");
    AddString(pair, "first");
    TypeTree& second = AddNode(pair, "second", "PPtr<Object>");
    AddNode(second, "m_FileID", "int", 4);
    AddNode(second, "m_PathID", "int", 4);
    TypeTree& main = AddNode(root, "m_MainAsset", "PPtr<Object>");
    AddNode(main, "m_FileID", "int", 4);
    AddNode(main, "m_PathID", "int", 4);
    FinishTree(root);
    TypeTreeWriter writer;
    writer.SetText("m_Name", "old").SetCount("m_Container", 2).SetText("m_Container[0].first", "b");
    writer.SetText("m_Container[1].first", "a");
    const dynamic_array<uint8_t> bytes = writer.Write(root);
    bundle.GetPreloadTable().push_back(PPtr<Object>(5));
    bundle.AddAsset("stale", Info(3, 4, 9));

    MemoryCacheReader source(bytes);
    SafeBinaryRead reader;
    reader.InitRead(source, 0, bytes.size(), root);
    bundle.VirtualRedirectTransfer(reader);
    reader.End();
    EXPECT_STREQ("old", bundle.GetName());
    AssetBundle::Range all = bundle.GetAll();
    ASSERT_EQ(2, std::distance(all.first, all.second));
    EXPECT_EQ("a", all.first->first);
    EXPECT_EQ("b", std::next(all.first)->first);
    for (auto entry = all.first; entry != all.second; ++entry) {
        EXPECT_EQ(0, entry->second.preloadIndex);
        EXPECT_EQ(0, entry->second.preloadSize);
    }
    EXPECT_FALSE(bundle.Contains("stale"));
}

// A stored object whose read waits until the test lets it go: a loading thread caught inside
// a read, holding the persistent manager's read lock.
class ReadHoldingAsset : public Object {
public:
    ReadHoldingAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    static int GetClassIDStatic() { return 212; }
    int GetClassID() const override { return GetClassIDStatic(); }
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override { transfer.TransferRoot(*this); }
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override {
        reading.store(true);
        while (!released.load()) std::this_thread::yield();
        Transfer(transfer);
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(number, "number");
    }
    int32_t number = 0;
    static std::atomic<bool> reading;
    static std::atomic<bool> released;
};

std::atomic<bool> ReadHoldingAsset::reading{false};
std::atomic<bool> ReadHoldingAsset::released{true};

void RegisterReadHoldingAsset() {
    Object::RegisterClass(ReadHoldingAsset::GetClassIDStatic(), 0, "ReadHoldingAsset", sizeof(ReadHoldingAsset),
                          ProduceObject<ReadHoldingAsset>, false);
}

// The manager with the count of threads waiting for its read lock in view.
class WatchedManager : public PathNamePersistentManager {
public:
    using PathNamePersistentManager::PathNamePersistentManager;
    using PathNamePersistentManager::ReadLockWaiters;
};

// Bundles registered with a real persistent manager; the bundle files are made with the
// tools' writer.
class StoredBundleTest : public testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        static bool registered = false;
        if (!registered) {
            registered = true;
            Object::AddClassRegistration(ReadHoldingAsset::GetClassIDStatic(), RegisterReadHoldingAsset, nullptr,
                                         nullptr);
            Object::RunClassRegistration();
        }
        m_Saved = AssetBundleLoader::GetServices();
        m_Manager.reset(new WatchedManager(0, 2));
        PersistentBundleServices::Install();
    }
    void TearDown() override {
        AssetBundleLoader::SetServices(m_Saved);
        m_Manager.reset();
        PersistentBundleServices::ReleaseAll();
    }
    // A container whose bundle's one asset, also its main asset, is a game object with a
    // transform, both in its preload slice.
    std::vector<uint8_t> Container(const std::string& fileName, bool compressed) {
        GameObject* prefab = CreateFlaggedGameObject("Prefab", false, 0, "Transform", static_cast<char*>(nullptr));
        Object* transform = prefab->GetComponentAtIndex(0);
        BundleAsset asset;
        asset.path = "prefab";
        asset.asset = prefab;
        asset.preload = {prefab, transform};
        const std::vector<uint8_t> file = WriteAssetBundleFile({asset}, {prefab, transform});
        DeleteObjectNow(transform);
        DeleteObjectNow(prefab);
        return WriteAssetBundleContainer(fileName, file, compressed);
    }
    // The bundle of the container decoded as a download is.
    AssetBundle* Extract(const std::vector<uint8_t>& container) {
        OrvexWebStream* stream = new OrvexWebStream(std::string(), 0);
        stream->Retain();
        stream->FeedDownloadData(container.data(), container.size(), true);
        stream->WaitForCompletion();
        const int id = AssetBundleLoader::ExtractFromWebStream(stream, "download");
        stream->Release();
        return dynamic_cast<AssetBundle*>(Object::LookupObjectById(id));
    }

    AssetBundleLoaderServices m_Saved;
    std::unique_ptr<WatchedManager> m_Manager;
};

TEST_F(StoredBundleTest, TheStoredFormKeepsContainerPreloadTableAndMainAsset) {
    AssetBundle* bundle = Extract(Container("CustomAssetBundle-Stored", false));
    ASSERT_NE(nullptr, bundle);
    ASSERT_TRUE(bundle->Contains("Prefab"));
    const AssetInfo& info = bundle->GetPathRange("prefab").first->second;
    EXPECT_EQ(0, info.preloadIndex);
    EXPECT_EQ(2, info.preloadSize);
    EXPECT_EQ(2u, bundle->GetPreloadTable().size());
    EXPECT_EQ(info.asset.GetInstanceID(), bundle->GetMainAsset().asset.GetInstanceID());
    Object* prefab = bundle->LoadMainAsset();
    ASSERT_NE(nullptr, prefab);
    EXPECT_EQ(GameObject::GetClassIDStatic(), prefab->GetClassID());
    EXPECT_STREQ("Prefab", prefab->GetName());
    EXPECT_EQ(std::vector<std::string>{"CustomAssetBundle-Stored"}, bundle->GetFileList());
    UnloadAssetBundle(*bundle, true);
}

// Bytes in memory of either container form become the bundle in a later step of the preload
// manager; a truncated compressed container ends the request without one.
TEST_F(StoredBundleTest, BytesOfEitherFormBecomeABundleThroughACreateRequest) {
    for (bool compressed : {false, true}) {
        std::vector<uint8_t> bytes = Container("CustomAssetBundle-Memory", compressed);
        AssetBundleCreateRequest* request = new AssetBundleCreateRequest(bytes.data(), bytes.size());
        bytes.assign(bytes.size(), 0);
        EXPECT_FALSE(request->IsDone()) << compressed;
        while (!request->IsDone()) {
            GetPreloadManager().UpdateEachFrame();
            Thread::Sleep(0.001);
        }
        AssetBundle* bundle = dynamic_cast<AssetBundle*>(Object::LookupObjectById(request->GetAssetBundle()));
        request->Release();
        ASSERT_NE(nullptr, bundle) << compressed;
        Object* prefab = bundle->LoadMainAsset();
        ASSERT_NE(nullptr, prefab) << compressed;
        EXPECT_STREQ("Prefab", prefab->GetName());
        UnloadAssetBundle(*bundle, true);
    }
    const std::vector<uint8_t> whole = Container("CustomAssetBundle-Cut", true);
    AssetBundleCreateRequest* request = new AssetBundleCreateRequest(whole.data(), whole.size() - 40);
    {
        TestSupport::CapturedOutput output;
        while (!request->IsDone()) {
            GetPreloadManager().UpdateEachFrame();
            Thread::Sleep(0.001);
        }
        EXPECT_NE(std::string::npos, output.text().find("Failed to load asset bundle")) << output.text();
    }
    EXPECT_EQ(0, request->GetAssetBundle());
    request->Release();
    StopPreloadManager();
}

// A stored container read from its file: the bundle's file is read in place, at its offset.
TEST_F(StoredBundleTest, AStoredContainerFileBecomesABundleReadInPlace) {
    TestSupport::TempDir folder;
    // Other classes' type trees before the bundle's data: it starts past the first block that
    // the file is read by.
    GameObject* prefab0 = CreateFlaggedGameObject("Prefab", false, 0, "Transform", "Camera", "Light",
                                                  "AudioSource", "MeshRenderer", static_cast<char*>(nullptr));
    std::vector<Object*> objects = {prefab0};
    for (int i = 0; i < prefab0->GetComponentCount(); ++i) objects.push_back(prefab0->GetComponentAtIndex(i));
    BundleAsset asset;
    asset.path = "prefab";
    asset.asset = prefab0;
    asset.preload = objects;
    const std::vector<uint8_t> file = WriteAssetBundleFile({asset}, objects);
    DestroyObjectWithChecks(prefab0);
    const std::vector<uint8_t> bytes = WriteAssetBundleContainer("CustomAssetBundle-OnDisk", file, false);
    ASSERT_GT(file.size(), 7168u);
    folder.write("bundle.orvex3d", std::string(bytes.begin(), bytes.end()));
    AssetBundle* bundle =
        dynamic_cast<AssetBundle*>(Object::LookupObjectById(AssetBundleLoader::LoadFromFile(folder.file("bundle.orvex3d"))));
    ASSERT_NE(nullptr, bundle);
    Object* prefab = bundle->LoadMainAsset();
    ASSERT_NE(nullptr, prefab);
    EXPECT_STREQ("Prefab", prefab->GetName());
    UnloadAssetBundle(*bundle, true);
}

TEST_F(StoredBundleTest, UnloadingWithObjectsDestroysThemAndWithoutKeepsThem) {
    for (bool withObjects : {true, false}) {
        AssetBundle* bundle = Extract(Container("CustomAssetBundle-Unload", false));
        ASSERT_NE(nullptr, bundle);
        Object* prefab = bundle->LoadMainAsset();
        ASSERT_NE(nullptr, prefab);
        const InstanceID prefabID = prefab->GetInstanceID();
        const InstanceID bundleID = bundle->GetInstanceID();
        UnloadAssetBundle(*bundle, withObjects);
        EXPECT_EQ(nullptr, Object::LookupObjectById(bundleID));
        EXPECT_FALSE(m_Manager->IsFileLoaded("CustomAssetBundle-Unload"));
        Object* left = PPtr<Object>(prefabID).Resolve();
        EXPECT_EQ(withObjects, left == nullptr) << withObjects;
        if (left != nullptr) {
            DestroyObjectWithChecks(left);
        }
    }
}

// A bundle's game object whose component was never loaded, deleted with the bundle's objects
// while a loading thread is inside another file's read: the component is not loaded to be
// deleted, so the unload waits for no read lock while it holds the object map's (the loading
// thread takes the object map's inside the read lock).
TEST_F(StoredBundleTest, UnloadingObjectsWhileABatchReadsLoadsNoComponentUnderTheObjectMap) {
    AssetBundle* bundle = Extract(Container("CustomAssetBundle-Held", false));
    ASSERT_NE(nullptr, bundle);
    const InstanceID prefabID = bundle->GetMainAsset().asset.GetInstanceID();
    GameObject* prefab = dynamic_cast<GameObject*>(m_Manager->LoadObject(prefabID));
    ASSERT_NE(nullptr, prefab);
    ASSERT_EQ(1u, prefab->GetComponentContainer().size());
    // Its component left unloaded behind it, as one not read yet; the file still holds it.
    const InstanceID transformID = prefab->GetComponentContainer()[0].second.GetInstanceID();
    Object* transform = Object::LookupObjectById(transformID);
    prefab->GetComponentContainer()[0].second.SetInstanceID(transformID);
    Object::DeleteObjectLocked(transform);
    ASSERT_TRUE(m_Manager->IsLoadableInstanceID(transformID));

    TestSupport::TempDir folder;
    ReadHoldingAsset* holding = CreateObjectAtRuntime<ReadHoldingAsset>();
    SerializedFileWriter writer(9, false);
    writer.AddObject(1, *holding, 0, true);
    DeleteObjectNow(holding);
    const std::vector<uint8_t> bytes = writer.Write();
    const std::string heldPath = folder.write("held.assets", std::string(bytes.begin(), bytes.end()));
    ReadHoldingAsset::released.store(false);
    ReadHoldingAsset::reading.store(false);
    std::atomic<bool> batchDone{false};
    std::thread loading([&] {
        m_Manager->LoadFileObjectsInBackground(heldPath, nullptr, nullptr, -1, false, nullptr);
        batchDone.store(true);
    });
    while (!ReadHoldingAsset::reading.load() && !batchDone.load()) std::this_thread::yield();
    if (!ReadHoldingAsset::reading.load()) {
        loading.join();
        FAIL() << "the batch read nothing";
    }
    // Lets the read go once the objects are deleted, or once this thread is seen waiting.
    std::atomic<bool> deleted{false};
    std::atomic<bool> waited{false};
    std::thread watcher([&] {
        while (!deleted.load()) {
            if (m_Manager->ReadLockWaiters() > 0) {
                waited.store(true);
                break;
            }
            std::this_thread::yield();
        }
        ReadHoldingAsset::released.store(true);
    });
    DeleteGameObjectAndComponentsLocked(*prefab);
    deleted.store(true);
    watcher.join();
    loading.join();
    EXPECT_FALSE(waited.load());
    EXPECT_EQ(nullptr, Object::LookupObjectById(prefabID));
    EXPECT_EQ(nullptr, Object::LookupObjectById(transformID));

    m_Manager->IntegrateAllLoadedObjects();
    const InstanceID held = m_Manager->GetInstanceIDFromPathAndPathID(heldPath, 1);
    EXPECT_NE(nullptr, Object::LookupObjectById(held));
    DeleteObjectNow(Object::LookupObjectById(held));
    UnloadAssetBundle(*bundle, true);
    EXPECT_FALSE(m_Manager->IsFileLoaded("CustomAssetBundle-Held"));
}

}  // namespace

// A bundle's game object made live from a background batch while its transform still waits in
// the queue, then deleted as the collector deletes it: the transform is dropped from the queue,
// so integration neither registers it nor loads the deleted game object again through its id.
TEST_F(StoredBundleTest, DeletingAGameObjectWhoseComponentIsQueuedDropsTheComponent) {
    AssetBundle* bundle = Extract(Container("CustomAssetBundle-Queued", false));
    ASSERT_NE(nullptr, bundle);
    const InstanceID prefabID = bundle->GetMainAsset().asset.GetInstanceID();
    GameObject* prefab = dynamic_cast<GameObject*>(m_Manager->LoadObject(prefabID));
    ASSERT_NE(nullptr, prefab);
    ASSERT_EQ(1u, prefab->GetComponentContainer().size());
    // Its transform unloaded again, so that the batch queues it behind the live game object.
    const InstanceID transformID = prefab->GetComponentContainer()[0].second.GetInstanceID();
    Object* transform = Object::LookupObjectById(transformID);
    prefab->GetComponentContainer()[0].second.SetInstanceID(transformID);
    Object::DeleteObjectLocked(transform);
    std::thread loading(
        [&] { m_Manager->LoadFileObjectsInBackground("CustomAssetBundle-Queued", nullptr, nullptr, -1, false, nullptr); });
    loading.join();
    ASSERT_EQ(nullptr, Object::LookupObjectById(transformID));
    ASSERT_TRUE(m_Manager->HasPendingIntegration());

    std::vector<InstanceID> queuedToDrop;
    DeleteGameObjectAndComponentsLocked(*prefab, &queuedToDrop);
    EXPECT_EQ((std::vector<InstanceID>{prefabID, transformID}), queuedToDrop);
    m_Manager->DropQueuedObjects(queuedToDrop);
    EXPECT_FALSE(m_Manager->HasPendingIntegration());

    m_Manager->IntegrateAllLoadedObjects();
    EXPECT_EQ(nullptr, Object::LookupObjectById(transformID));
    EXPECT_EQ(nullptr, Object::LookupObjectById(prefabID));
    UnloadAssetBundle(*bundle, true);
    EXPECT_FALSE(m_Manager->IsFileLoaded("CustomAssetBundle-Queued"));
}
