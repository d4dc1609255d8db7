/*
 * Runs the persistent manager against files in a temporary folder and streams in memory. A typical
 * test writes a file, turns its path and a path id into an instance id, loads that id and then
 * inspects the object, the recorded events or the reported messages. The fixture builds a new
 * manager for each test and, at the end, deletes the objects listed in m_Loaded before it lets the
 * manager go. An object obtained other than through Load must therefore be listed by hand or
 * deleted by the test itself.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/Tests/StoredObjects.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

class PersistentManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartStoredObjects();
        m_Manager.reset(new PathNamePersistentManager(0, 2));
        // Whatever the setup recorded is dropped, so a test compares only the events it causes.
        StoredEvents().clear();
    }
    void TearDown() override {
        // Looking each id up again, rather than keeping pointers, lets an id be listed twice or
        // belong to an object already deleted: the lookup then gives null and the id is skipped.
        for (InstanceID id : m_Loaded) {
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
        m_Manager.reset();
    }

    // A file of stored assets 1..count at a path of the temporary folder.
    std::string WriteFile(const std::string& name, SerializedFileWriter& writer) {
        return m_Folder.write(name, BytesAsString(writer.Write()));
    }
    std::string WriteAssetFile(const std::string& name, int count) {
        return m_Folder.write(name, BytesAsString(WriteAssets(9, false, count)));
    }
    // Only a successful load is recorded for TearDown, and null passes through to the caller. The
    // cast is unchecked, so the id must belong to a StoredAsset.
    StoredAsset* Load(InstanceID id) {
        Object* object = m_Manager->LoadObject(id);
        if (object != nullptr) m_Loaded.push_back(id);
        return static_cast<StoredAsset*>(object);
    }

    TestSupport::TempDir m_Folder;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    std::vector<InstanceID> m_Loaded;
};

TEST_F(PersistentManagerTest, TheManagerIsTheObjectModelsSourceWhileItLives) {
    EXPECT_EQ(m_Manager.get(), GetPersistentManager());
    EXPECT_EQ(m_Manager.get(), GetPersistentObjectSource());
    // TearDown resets the pointer again, which does nothing once it is empty.
    m_Manager.reset();
    EXPECT_EQ(nullptr, GetPersistentManager());
    EXPECT_EQ(nullptr, GetPersistentObjectSource());
}

TEST_F(PersistentManagerTest, PathNamesShareAFileIndexRegardlessOfCase) {
    // The second argument decides what happens to an unknown name: true adds it, false only looks
    // it up and gives -1. The spelling that came first is the one kept.
    const int index = m_Manager->InsertPathName("Data/Level1", true);
    EXPECT_EQ(index, m_Manager->InsertPathName("data/level1", true));
    EXPECT_EQ(index, m_Manager->InsertPathName("DATA/LEVEL1", false));
    EXPECT_EQ("Data/Level1", m_Manager->FileIndexToPathName(index));
    EXPECT_EQ(-1, m_Manager->InsertPathName("data/level2", false));
    // The failed lookup just before used up no index, so the new name takes the next one.
    EXPECT_EQ(index + 1, m_Manager->InsertPathName("data/level2", true));
    const ExternalFileRef external = m_Manager->FileIndexToExternalFileRef(index);
    EXPECT_EQ("Data/Level1", external.pathName);
    EXPECT_EQ(0, external.type);
    EXPECT_EQ(0u, external.guid[0]);
}

TEST_F(PersistentManagerTest, PathRemapsAreCaseInsensitiveAndTheFirstStays) {
    m_Manager->SetPathRemap("Library/Orvex Default Resources", "/data/first");
    m_Manager->SetPathRemap("library/orvex default resources", "/data/second");
    EXPECT_EQ("/data/first", m_Manager->RemapToAbsolutePath("LIBRARY/ORVEX DEFAULT RESOURCES"));
    // An empty target removes the remap, after which the path resolves as an ordinary one against
    // the base folder chosen by MakeAbsolutePath.
    m_Manager->SetPathRemap("library/orvex default resources", "");
    EXPECT_EQ(MakeAbsolutePath("library/orvex default resources"),
              m_Manager->RemapToAbsolutePath("library/orvex default resources"));
}

TEST_F(PersistentManagerTest, AStoredObjectLoadsOnDemandAndWakesWithMode1) {
    const std::string path = WriteAssetFile("shared.assets", 3);
    EXPECT_FALSE(m_Manager->IsFileLoaded(path));
    const InstanceID id = m_Manager->GetInstanceIDFromPathAndPathID(path, 2);
    // This 2 is the first instance id the manager hands out, not the path id. When a file is
    // loaded completely further down, path ids 1 and 2 become the instance ids 2 and 4.
    EXPECT_EQ(2, id);
    EXPECT_EQ(id, m_Manager->GetInstanceIDFromPathAndPathID(path, 2));
    EXPECT_EQ(path, m_Manager->GetPathName(id));
    EXPECT_TRUE(m_Manager->IsLoadableInstanceID(id));
    EXPECT_EQ(StoredAsset::GetClassIDStatic(), m_Manager->GetSerializedClassID(path, 2));
    // The file holds path ids 1 to 3, so 9 has no class and gives -1.
    EXPECT_EQ(-1, m_Manager->GetSerializedClassID(path, 9));

    StoredEvents().clear();
    // Resolving the pointer reaches the manager through the object model, without a direct call to
    // LoadObject. As this goes past Load, the id has to be listed for TearDown by hand.
    StoredAsset* asset = static_cast<StoredAsset*>(PPtr<Object>(id).Resolve());
    ASSERT_NE(nullptr, asset);
    m_Loaded.push_back(id);
    EXPECT_TRUE(m_Manager->IsFileLoaded(path));
    EXPECT_EQ(asset, Object::LookupObjectById(id));
    EXPECT_EQ(20, asset->number);
    EXPECT_TRUE(asset->IsPersistent());
    // The check comes before the wake. An object loaded on demand wakes with mode 1, whereas a
    // whole file loaded at once wakes its objects with mode 3.
    EXPECT_EQ((std::vector<std::string>{"check 2", "wake 2 mode 1"}), StoredEvents());

    // Id 400 was never handed out, so each question about it gets the empty answer instead of a
    // failure.
    EXPECT_EQ(nullptr, m_Manager->LoadObject(400));
    EXPECT_EQ("", m_Manager->GetPathName(400));
    EXPECT_FALSE(m_Manager->IsLoadableInstanceID(400));
}

TEST_F(PersistentManagerTest, ReferencesBecomeInstanceIdsThroughTheFilesExternals) {
    SerializedFileWriter writer(9, false);
    ExternalFileRef other;
    // The capitals are deliberate for the check below, which asks for "other.assets" and must
    // still arrive at the same file and the same id.
    other.pathName = "Other.Assets";
    writer.AddExternal(other);
    StoredAsset* asset = MakeStoredAsset(1, "refs");
    // File id 0 means the file itself and 1 its first external. So {0, 3} is object 3 of this
    // file, {1, 5} is object 5 of the external, {0, 0} is null, and {2, 1} names a second external
    // although only one was added; the last two must both read back as 0.
    const struct {
        int fileID;
        int32_t pathID;
    } kLinks[] = {{0, 3}, {1, 5}, {0, 0}, {2, 1}};
    for (int i = 0; i < 4; ++i) {
        // One asset is written four times, each time with a different placeholder id in its link:
        // -100, -102, -104 and -106. SetReference tells the writer which file id and path id to
        // store for that placeholder, so it has to be called before AddObject.
        asset->link = PPtr<Object>(-100 - 2 * i);
        writer.SetReference(-100 - 2 * i, kLinks[i].fileID, kLinks[i].pathID);
        writer.AddObject(i + 1, *asset, 0, i == 0);
    }
    DeleteObjectNow(asset);
    const std::string path = WriteFile("refs.assets", writer);

    const InstanceID first = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);
    StoredAsset* sameFile = Load(first);
    ASSERT_NE(nullptr, sameFile);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndPathID(path, 3), sameFile->link.GetInstanceID());
    StoredAsset* otherFile = Load(m_Manager->GetInstanceIDFromPathAndPathID(path, 2));
    ASSERT_NE(nullptr, otherFile);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndPathID("other.assets", 5), otherFile->link.GetInstanceID());
    EXPECT_EQ(0, Load(m_Manager->GetInstanceIDFromPathAndPathID(path, 3))->link.GetInstanceID());
    EXPECT_EQ(0, Load(m_Manager->GetInstanceIDFromPathAndPathID(path, 4))->link.GetInstanceID());
}

TEST_F(PersistentManagerTest, AFileNamingItselfAmongItsExternalsResolvesToItsOwnObjects) {
    // The path is needed before the file exists, because it goes into the file's own list of
    // externals.
    const std::string path = m_Folder.file("self.assets");
    SerializedFileWriter writer(9, false);
    ExternalFileRef self;
    self.pathName = path;
    writer.AddExternal(self);
    StoredAsset* asset = MakeStoredAsset(1, "self");
    asset->link = PPtr<Object>(-50);
    // The link goes through external 1 and not file id 0, although both lead to this file.
    writer.SetReference(-50, 1, 2);
    writer.AddObject(1, *asset, 0, true);
    writer.AddObject(2, *asset, 0, false);
    DeleteObjectNow(asset);
    WriteFile("self.assets", writer);

    StoredAsset* read = Load(m_Manager->GetInstanceIDFromPathAndPathID(path, 1));
    ASSERT_NE(nullptr, read);
    const InstanceID second = m_Manager->GetInstanceIDFromPathAndPathID(path, 2);
    EXPECT_EQ(second, read->link.GetInstanceID());

    EXPECT_EQ(second, m_Manager->GetInstanceIDFromPathAndPathID(path, 2));
    // The external must share the index the file already has. With a second index, the same stored
    // object would get a second instance id and could be loaded twice.
    EXPECT_EQ(1, m_Manager->GetFileCount());
}

TEST_F(PersistentManagerTest, DestroyingMarksTheObjectUnavailableButUnloadingOnlyForgetsItsId) {
    const std::string path = WriteAssetFile("detach.assets", 2);
    const InstanceID destroyed = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);
    ASSERT_NE(nullptr, Load(destroyed));
    // With 1 the object counts as destroyed: it stays in memory but is no longer persistent, and
    // its stored object becomes unavailable. The path id still gets a new instance id, but loading
    // that gives null.
    m_Manager->DetachFromFile(destroyed, 1);
    EXPECT_FALSE(Object::LookupObjectById(destroyed)->IsPersistent());
    EXPECT_FALSE(m_Manager->IsLoadableInstanceID(destroyed));
    const InstanceID again = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);
    EXPECT_NE(destroyed, again);
    EXPECT_EQ(nullptr, Load(again));

    const InstanceID unloaded = m_Manager->GetInstanceIDFromPathAndPathID(path, 2);
    ASSERT_NE(nullptr, Load(unloaded));
    // With 0 only the tie between id and stored object is cut. The next question gets a new id,
    // and that one loads a second copy while the first is still live; TearDown deletes both, since
    // both ids were listed.
    m_Manager->DetachFromFile(unloaded, 0);
    const InstanceID fresh = m_Manager->GetInstanceIDFromPathAndPathID(path, 2);
    EXPECT_NE(unloaded, fresh);
    StoredAsset* copy = Load(fresh);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("asset 2", copy->text);
}

TEST_F(PersistentManagerTest, ReloadingReadsTheStoredContentsBackIntoTheObject) {
    const std::string path = WriteAssetFile("reload.assets", 1);
    StoredAsset* asset = Load(m_Manager->GetInstanceIDFromPathAndPathID(path, 1));
    ASSERT_NE(nullptr, asset);
    asset->text = "changed";
    EXPECT_TRUE(m_Manager->ReloadFromDisk(asset));
    EXPECT_EQ("asset 1", asset->text);

    // The recorder stays in place for three refusals, whose messages are compared in order at the
    // end: an object with no stored counterpart, one whose file does not exist, and one whose
    // stored object is marked removed.
    ReportRecorder reports;
    StoredAsset* runtime = MakeStoredAsset(1, "runtime");
    EXPECT_FALSE(m_Manager->ReloadFromDisk(runtime));
    DeleteObjectNow(runtime);
    const InstanceID missing = m_Manager->GetInstanceIDFromPathAndPathID(m_Folder.file("missing.assets"), 1);
    // The stray object carries an id that the manager knows, but the file behind that id was never
    // written. This separates "not stored" from "stored, but not found".
    Object* stray = Object::CreateByClassID(StoredAsset::GetClassIDStatic(), missing, kMemBaseObject, kCreateObjectDefault);
    EXPECT_FALSE(m_Manager->ReloadFromDisk(stray));
    DeleteObjectNow(stray);
    // Its stored object marked unreadable in the open file: nothing is read back, nor woken.
    asset->text = "kept";
    m_Manager->GetSerializedFile(path)->MarkObjectRemoved(1);
    const size_t events = StoredEvents().size();
    EXPECT_FALSE(m_Manager->ReloadFromDisk(asset));
    EXPECT_EQ("kept", asset->text);
    EXPECT_EQ(events, StoredEvents().size());
    EXPECT_EQ((std::vector<std::string>{"Trying to reload asset from disk that is not stored on disk",
                                        "Trying to reload asset but can't find object on disk",
                                        "Trying to reload asset but can't find object on disk"}),
              reports.messages());
}

// The observer's user pointer carries the address of the test's counter.
void CountDestroyedComponent(Object*, void* calls, InstanceID) { ++*static_cast<int*>(calls); }

// The reload reads into a throwaway copy under the live object's id: the copy's end is not
// the live component's, whose observers hear nothing until it really goes.
TEST_F(PersistentManagerTest, ReloadingAComponentTellsItsObserversNothing) {
    ScopedGlobalManager<NotificationManager> notifications(kNotificationManager);
    const int kMeshFilterClassID = 33;
    Object* stored = Object::CreateByClassID(kMeshFilterClassID, 0, kMemBaseObject, kCreateObjectDefault);
    SerializedFileWriter writer(9, false);
    writer.AddObject(1, *stored, 0, true);
    DeleteObjectNow(stored);
    const std::string path = WriteFile("component.assets", writer);
    const InstanceID id = m_Manager->GetInstanceIDFromPathAndPathID(path, 1);
    Object* live = m_Manager->LoadObject(id);
    ASSERT_NE(nullptr, live);
    int calls = 0;
    notifications->AddObserver(kDestroyedComponentNotification, CountDestroyedComponent, &calls, live);

    EXPECT_TRUE(m_Manager->ReloadFromDisk(live));
    EXPECT_EQ(0, calls);
    EXPECT_EQ(live, Object::LookupObjectById(id));
    // The component is deleted here and not left to TearDown, because the observer points at a
    // local counter that is gone once the test returns. The one call that follows also proves that
    // the observer was registered while the reload passed it by.
    DeleteObjectNow(live);
    EXPECT_EQ(1, calls);
}

// A script component's read would make a managed instance and run the game's constructor for
// a copy thrown away: it is refused with a line, the component left as it is.
TEST_F(PersistentManagerTest, AScriptComponentIsNotReloaded) {
    const std::string path = WriteAssetFile("script.assets", 1);
    const int kScriptComponentClassID = 114;
    // The script takes an id that does have a stored object in the file, so the refusal comes from
    // its class and not from a missing object.
    Object* script = Object::CreateByClassID(kScriptComponentClassID, m_Manager->GetInstanceIDFromPathAndPathID(path, 1),
                                             kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, script);
    ReportRecorder reports;
    EXPECT_FALSE(m_Manager->ReloadFromDisk(script));
    EXPECT_EQ(std::vector<std::string>{"Trying to reload a script component from disk; script components are not reloaded"},
              reports.messages());
    DeleteObjectNow(script);
}

// A stored bundle's file on disk is its bundle's until the bundle unloads it: closing it here
// would leave the bundle's later loads finding nothing.
TEST_F(PersistentManagerTest, UnloadingUnflaggedFilesKeepsTheStreamsOfBundles) {
    const std::string first = WriteAssetFile("first.assets", 1);
    const std::string second = WriteAssetFile("second.assets", 1);
    const std::string stored = WriteAssetFile("stored.orvex3d", 1);
    // Asking for the serialized file opens it, which gives the unloading below two plain files to
    // close.
    ASSERT_NE(nullptr, m_Manager->GetSerializedFile(first));
    ASSERT_NE(nullptr, m_Manager->GetSerializedFile(second));
    std::vector<uint8_t> bytes = WriteAssets(9, false, 1);
    uint8_t* blocks[] = {bytes.data()};
    ASSERT_TRUE(m_Manager->LoadStreamFromMemory("CAB-memory", blocks, 0, bytes.size()));
    EXPECT_TRUE(m_Manager->IsRegisteredStreamName("CAB-memory"));
    ASSERT_TRUE(m_Manager->LoadExternalStream("CAB-stored", stored, 0, 0));

    std::string printed;
    {
        TestSupport::CapturedOutput output;
        m_Manager->UnloadUnflaggedFiles();
        printed = output.text();
    }
    // Four files are open at this point: two plain ones and two streams. The plain ones close and
    // the streams stay, hence 2 unloaded and 2 still loaded.
    EXPECT_NE(std::string::npos,
              printed.find("Unloading 2 Unused Serialized files (Serialized files now loaded: 2 / Dirty serialized files: 0)"))
        << printed;
    EXPECT_FALSE(m_Manager->IsFileLoaded(first));
    EXPECT_TRUE(m_Manager->IsFileLoaded("cab-memory"));
    EXPECT_TRUE(m_Manager->IsFileLoaded("cab-stored"));
    EXPECT_TRUE(m_Manager->IsRegisteredStreamName("CAB-stored"));
    // A load through the stream shows that its file can still be read, beyond merely being listed
    // as loaded.
    EXPECT_NE(nullptr, Load(m_Manager->GetInstanceIDFromPathAndPathID("CAB-stored", 1)));
    // A closed file opens again on the next load.
    EXPECT_NE(nullptr, Load(m_Manager->GetInstanceIDFromPathAndPathID(first, 1)));

    // Unloading a stream by name both closes it and removes its registration.
    m_Manager->UnloadStream("CAB-memory");
    EXPECT_FALSE(m_Manager->IsFileLoaded("CAB-memory"));
    EXPECT_FALSE(m_Manager->IsRegisteredStreamName("CAB-memory"));
}

TEST_F(PersistentManagerTest, ACachedStreamIsAPlainFileInsideTheCache) {
    const std::string outside = WriteAssetFile("outside.assets", 1);
    const std::string cache = m_Folder.file("cache");
    m_Folder.write("cache/entry/inside.assets", BytesAsString(WriteAssets(9, false, 1)));
    // Both links sit inside the cache but lead out of it. The first points straight at the outside
    // file; the second points at the temporary folder, so that "cache/folder/outside.assets"
    // reaches the same file through a directory.
    ASSERT_EQ(0, symlink(outside.c_str(), m_Folder.file("cache/entry/linked.assets").c_str()));
    ASSERT_EQ(0, symlink(m_Folder.path().c_str(), m_Folder.file("cache/folder").c_str()));
    // Three of the four refused paths begin with the cache's own path, so comparing prefixes would
    // let them in. The climbing one goes up twice from cache/entry and ends at outside.assets, a
    // file that exists: it is refused for its place, not for being absent.
    const struct {
        const char* name;
        std::string path;
        bool loaded;
    } kCases[] = {
        {"CAB-inside", cache + "/entry/inside.assets", true},
        {"CAB-linked", cache + "/entry/linked.assets", false},
        {"CAB-through-folder", cache + "/folder/outside.assets", false},
        {"CAB-outside", outside, false},
        {"CAB-climbing", cache + "/entry/../../outside.assets", false},
    };
    for (const auto& c : kCases) {
        ReportRecorder reports;
        EXPECT_EQ(c.loaded, m_Manager->LoadCachedStream(c.name, c.path, cache)) << c.path;
        EXPECT_EQ(c.loaded, m_Manager->IsFileLoaded(c.name)) << c.path;
        // A refusal is reported exactly once, and a success says nothing.
        EXPECT_EQ(c.loaded ? 0u : 1u, reports.messages().size()) << c.path;
    }
}

TEST_F(PersistentManagerTest, ABundlesSceneIsKnownByItsLevelNameWhileItsStreamIsLoaded) {
    EXPECT_FALSE(IsLevelStreamKnown("Forest"));
    // The level name is the part after "BuildPlayer-", so the stream registered here answers for
    // "Forest" and for no other level.
    ASSERT_TRUE(m_Manager->LoadExternalStream("BuildPlayer-Forest", WriteAssetFile("forest.assets", 1), 0, 0));
    EXPECT_TRUE(IsLevelStreamKnown("Forest"));
    EXPECT_FALSE(IsLevelStreamKnown("Desert"));
    m_Manager->UnloadStream("BuildPlayer-Forest");
    EXPECT_FALSE(IsLevelStreamKnown("Forest"));
    // The question is a free function and can be asked when no manager exists; the answer must
    // then be false.
    m_Manager.reset();
    EXPECT_FALSE(IsLevelStreamKnown("Forest"));
}

// Every frame's lookups of a damaged file would read and report it again: it is reported
// once, and read again only once the file has changed.
TEST_F(PersistentManagerTest, ADamagedFileIsReportedOnceAndReadAgainWhenItChanges) {
    const std::vector<uint8_t> good = WriteAssets(9, false, 1);
    std::vector<uint8_t> damaged = good;
    // The file's first four bytes hold the metadata size with the highest byte first: bytes 0, 0,
    // 1, 44 would give 256 + 44 = 300.
    const uint32_t metadataSize = (uint32_t(good[0]) << 24) | (uint32_t(good[1]) << 16) | (uint32_t(good[2]) << 8) | good[3];
    // The fill below trusts this size, and a larger one would write past the end of the vector.
    ASSERT_LE(SerializedFile::kHeaderSize + metadataSize, good.size());
    // Only the metadata after the header is overwritten. The header and the object data keep their
    // bytes, so the damage lies in the tables alone.
    std::fill(damaged.begin() + SerializedFile::kHeaderSize, damaged.begin() + SerializedFile::kHeaderSize + metadataSize, 0xFF);
    const std::string path = m_Folder.write("damaged.assets", BytesAsString(damaged));
    {
        ReportRecorder reports;
        for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(nullptr, m_Manager->GetSerializedFile(path));
        EXPECT_EQ(1u, reports.messages().size());
    }
    // A trailing byte makes the change visible whatever the clock's resolution.
    m_Folder.write("damaged.assets", BytesAsString(good) + "\n");
    // The changed file is enough to have it read again; ForgetDamagedFiles is not called here.
    EXPECT_NE(nullptr, m_Manager->GetSerializedFile(path));
}

// Loading a level again tries its damaged files again, and reports them once more.
TEST_F(PersistentManagerTest, ADamagedFileIsReadAgainWhenALevelIsLoadedAgain) {
    std::vector<uint8_t> damaged = WriteAssets(9, false, 1);
    const uint32_t metadataSize =
        (uint32_t(damaged[0]) << 24) | (uint32_t(damaged[1]) << 16) | (uint32_t(damaged[2]) << 8) | damaged[3];
    ASSERT_LE(SerializedFile::kHeaderSize + metadataSize, damaged.size());
    std::fill(damaged.begin() + SerializedFile::kHeaderSize, damaged.begin() + SerializedFile::kHeaderSize + metadataSize, 0xFF);
    const std::string path = m_Folder.write("damaged.assets", BytesAsString(damaged));
    // One recorder spans both rounds, so its count runs from 1 to 2.
    ReportRecorder reports;
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(nullptr, m_Manager->GetSerializedFile(path));
    EXPECT_EQ(1u, reports.messages().size());
    // The file on disk stays as it was, so the second report can only come from the manager having
    // forgotten the damage. The three lookups after it again add one message, not three.
    m_Manager->ForgetDamagedFiles();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(nullptr, m_Manager->GetSerializedFile(path));
    EXPECT_EQ(2u, reports.messages().size());
}

// A level change forgets the damaged files while a loading thread meets new path names,
// which grows the file list under it.
TEST_F(PersistentManagerTest, ForgettingDamagedFilesWhileAnotherThreadAddsFilesIsSafe) {
    std::atomic<bool> done(false);
    std::thread loader([&] {
        // Each name is new, so every call adds an entry while the other thread walks or clears its
        // marks.
        for (int i = 0; i < 4000; ++i) m_Manager->InsertPathName("library/external" + std::to_string(i), true);
        done = true;
    });
    int forgotten = 0;
    // The second condition makes at least one pass certain, even if the loader has finished before
    // this loop starts.
    while (!done || forgotten == 0) {
        m_Manager->ForgetDamagedFiles();
        ++forgotten;
    }
    loader.join();
    // The loader used the numbers 0 to 3999, so 4000 must be unknown, while 3999 shows that the
    // last name arrived.
    EXPECT_EQ(-1, m_Manager->InsertPathName("library/external4000", false));
    EXPECT_NE(-1, m_Manager->InsertPathName("library/external3999", false));
}

TEST_F(PersistentManagerTest, StreamsRegisterOnceEachUnderTheirNames) {
    const std::string path = WriteAssetFile("bundle.assets", 2);
    EXPECT_TRUE(m_Manager->LoadCachedStream("CAB-cached", path, m_Folder.path()));
    EXPECT_TRUE(m_Manager->GetSerializedFile("CAB-cached")->IsCachedStream());
    ReportRecorder reports;
    // The name differs only in case from the one already loaded, so it counts as the same stream
    // and is refused.
    EXPECT_FALSE(m_Manager->LoadCachedStream("cab-cached", path, m_Folder.path()));
    EXPECT_EQ(std::vector<std::string>{"Tryng to load a stream which is already loaded."}, reports.messages());

    // 64 filler bytes stand before the serialized data, and the same 64 is passed as the offset at
    // which reading starts.
    const std::string prefixed = m_Folder.write("prefixed.bin", std::string(64, 'p') + BytesAsString(WriteAssets(6, true, 2)));
    EXPECT_TRUE(m_Manager->LoadExternalStream("CAB-external", prefixed, 0, 64));
    EXPECT_FALSE(m_Manager->LoadExternalStream("CAB-external", prefixed, 0, 64));
    EXPECT_FALSE(m_Manager->LoadExternalStream("CAB-nowhere", m_Folder.file("nowhere.bin"), 0, 0));
    StoredAsset* asset = Load(m_Manager->GetInstanceIDFromPathAndPathID("CAB-external", 2));
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ("asset 2", asset->text);

    // Forgetting drops the ids kept for the path but leaves the object alive, which is why the
    // next line can still ask it for its id.
    EXPECT_TRUE(m_Manager->ForgetInstanceIDsAtPath("CAB-external"));
    EXPECT_EQ("", m_Manager->GetPathName(asset->GetInstanceID()));
    EXPECT_FALSE(m_Manager->ForgetInstanceIDsAtPath("never-named"));
}

TEST_F(PersistentManagerTest, ADownloadedFileReachesOnlyStreamsBuiltinResourcesAndDataPaths) {
    SerializedFileWriter writer(9, false);
    // Externals are numbered from 1 in the order they are added, so entry i of this list is file
    // id i + 1. The third goes down one folder and up two, and so ends above its start.
    const char* const kExternals[] = {"/etc/passwd", "../outside.assets", "sub/../../up.assets", "C:\\windows.assets",
                                      "sharedassets0.assets", "Library/Orvex Default Resources", "CAB-sibling"};
    for (const char* name : kExternals) {
        ExternalFileRef external;
        external.pathName = name;
        writer.AddExternal(external);
    }
    StoredAsset* asset = MakeStoredAsset(1, "download");
    for (int fileID = 1; fileID <= 7; ++fileID) {
        // Object n links to path id 1 of external n, through its own placeholder from -10 to -70.
        // Reading object n back therefore tells what became of external n.
        asset->link = PPtr<Object>(-10 * fileID);
        writer.SetReference(-10 * fileID, fileID, 1);
        writer.AddObject(fileID, *asset, 0, fileID == 1);
    }
    DeleteObjectNow(asset);
    std::vector<uint8_t> sibling = WriteAssets(9, false, 1);
    uint8_t* siblingBlocks[] = {sibling.data()};
    // The sibling is registered before the download is opened, so its name already belongs to a
    // loaded stream.
    ASSERT_TRUE(m_Manager->LoadStreamFromMemory("CAB-sibling", siblingBlocks, 0, sibling.size()));

    std::vector<uint8_t> bytes = writer.Write();
    uint8_t* blocks[] = {bytes.data()};
    ReportRecorder reports;
    ASSERT_TRUE(m_Manager->LoadStreamFromMemory("CAB-download", blocks, 0, bytes.size()));
    // The first four externals are refused as the file is opened, with one message each. They are
    // not added to the path names either, as the two lookups below show.
    EXPECT_EQ(4u, reports.messages().size());
    EXPECT_EQ(-1, m_Manager->InsertPathName("/etc/passwd", false));
    EXPECT_EQ(-1, m_Manager->InsertPathName("../outside.assets", false));

    const bool kReached[] = {false, false, false, false, true, true, true};
    for (int fileID = 1; fileID <= 7; ++fileID) {
        SCOPED_TRACE(kExternals[fileID - 1]);
        StoredAsset* read = Load(m_Manager->GetInstanceIDFromPathAndPathID("CAB-download", fileID));
        ASSERT_NE(nullptr, read);
        // A refused external does not keep the object from loading; its link just reads as 0. A
        // link that is not 0 shows only that the reference was kept: no "sharedassets0.assets" is
        // written here.
        EXPECT_EQ(kReached[fileID - 1], read->link.GetInstanceID() != 0);
    }
}

TEST_F(PersistentManagerTest, TheBuiltinResourcesInAnySpellingHideTheirObjects) {
    const std::string path = WriteAssetFile("builtin", 1);
    m_Manager->SetPathRemap("library/orvex default resources", path);
    StoredAsset* asset = Load(m_Manager->GetInstanceIDFromPathAndPathID("LIBRARY/Orvex Default Resources", 1));
    ASSERT_NE(nullptr, asset);
    // Every bit of the mask is set, although the file was named in another spelling than its
    // remap.
    EXPECT_EQ(Object::kHideFlagsMask, asset->GetHideFlags());
    std::vector<uint8_t> bytes = WriteAssets(9, false, 1);
    uint8_t* blocks[] = {bytes.data()};
    PathNamePersistentManager* manager = m_Manager.get();
    // A name that is still loaded would be refused, so the streams go first; then the same
    // resources can come from memory.
    manager->UnloadAllStreams();
    ASSERT_TRUE(manager->LoadStreamFromMemory("Library/Orvex Default Resources", blocks, 0, bytes.size()));
    EXPECT_NE(0u, manager->GetSerializedFile("library/orvex default resources")->GetOptions() & kDefaultResourcesFile);
}

TEST_F(PersistentManagerTest, ResourceImagesBesideTheFileAreAttached) {
    const std::string path = WriteAssetFile("level0", 1);
    // A companion's name is the whole file name with a suffix added, so these two belong to
    // "level0".
    m_Folder.write("level0.resS", "streamed");
    m_Folder.write("level0.resG", "gpu bytes");
    ASSERT_NE(nullptr, m_Manager->GetSerializedFile(path));
    // Opening the file has registered its path, so a plain lookup finds the index.
    const ResourceDataSet* images = m_Manager->GetResourceImages(m_Manager->InsertPathName(path, false));
    ASSERT_NE(nullptr, images);
    ASSERT_NE(nullptr, images->images[ResourceDataSet::kStreamedImage]);
    EXPECT_EQ(path + ".resS", images->images[ResourceDataSet::kStreamedImage]->GetPath());
    // The streamed image has a path but no bytes in memory. The other one is checked by size: "gpu
    // bytes" is 9 characters long.
    EXPECT_EQ(nullptr, images->images[ResourceDataSet::kStreamedImage]->GetData());
    ASSERT_NE(nullptr, images->images[ResourceDataSet::kGPUImage]);
    EXPECT_EQ(9u, images->images[ResourceDataSet::kGPUImage]->GetSize());
    EXPECT_EQ(nullptr, images->images[ResourceDataSet::kImage]);
}

TEST_F(PersistentManagerTest, SeparatingTheRangesStartsStoredIdsAt10002) {
    // One id is handed out before the split, so the next must come from the new range and not
    // follow on from the first.
    m_Manager->GetInstanceIDFromPathAndPathID("mainData", 1);
    m_Manager->SeparateInstanceIDRanges();
    EXPECT_EQ(10002, m_Manager->GetInstanceIDFromPathAndPathID("level0", 1));
    EXPECT_TRUE(m_Manager->IsInstanceIDPersistent(10002));
    EXPECT_EQ(1, m_Manager->GetPathIDOfInstance(10002));
    // 10004 would be the next id in steps of two, but it has not been handed out and so has no
    // path id.
    EXPECT_EQ(0, m_Manager->GetPathIDOfInstance(10004));
}

TEST_F(PersistentManagerTest, IdsAtAPathCoverItsAvailableObjects) {
    const std::string path = WriteAssetFile("ids.assets", 3);
    std::set<InstanceID> ids;
    m_Manager->GetInstanceIDsAtPath(path, ids);
    EXPECT_EQ(3u, ids.size());
    EXPECT_FALSE(m_Manager->IsFileEmpty(path));
    EXPECT_TRUE(m_Manager->IsFileEmpty(m_Folder.file("none.assets")));
    // The set is ordered, so this loads the object with the lowest id; the other two have ids but
    // must not appear among the loaded ones.
    Load(*ids.begin());
    std::set<InstanceID> loaded;
    m_Manager->GetLoadedInstanceIDsAtPath(path, loaded);
    EXPECT_EQ(std::set<InstanceID>{*ids.begin()}, loaded);

    EXPECT_EQ(3, m_Manager->CountInstanceIDsAtPath(path));
    std::vector<InstanceID> ascending;
    m_Manager->GetInstanceIDsAtPath(path, ascending);
    // The vector form must give the same ids in ascending order, which is the order the set has by
    // nature.
    EXPECT_EQ(std::vector<InstanceID>(ids.begin(), ids.end()), ascending);
    std::set<InstanceID> known;
    m_Manager->GetKnownInstanceIDsAtPath(path, known);
    EXPECT_EQ(ids, known);
    std::vector<int32_t> pathIDs;
    m_Manager->GetAllPathIDsAtPath(path, pathIDs);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), pathIDs);
    EXPECT_EQ(StoredAsset::GetClassIDStatic(), m_Manager->GetSerializedClassIDOfInstance(*ids.begin()));
    EXPECT_EQ(-1, m_Manager->GetSerializedClassIDOfInstance(9999));
}

TEST_F(PersistentManagerTest, LoadingAFileCompletelyMakesEveryObjectLiveAndWoken) {
    const std::string path = WriteAssetFile("complete.assets", 2);
    StoredEvents().clear();
    m_Manager->LoadFileCompletely(path);
    // The call returns only once its objects are integrated, so the lookups below need no further
    // step.
    EXPECT_FALSE(m_Manager->HasPendingIntegration());
    for (int32_t pathID : {1, 2}) {
        const InstanceID id = m_Manager->GetInstanceIDFromPathAndPathID(path, pathID);
        EXPECT_NE(nullptr, Object::LookupObjectById(id));
        m_Loaded.push_back(id);
    }
    // Both checks come before the first wake, so no object is woken while another of the same file
    // still waits for its check.
    EXPECT_EQ((std::vector<std::string>{"check 2", "check 4", "wake 2 mode 3", "wake 4 mode 3"}), StoredEvents());
}

// A file whose table lists an id twice loads one object for it, which is released with the
// others (leak detection would see a second one).
TEST_F(PersistentManagerTest, AFileListingAnIdTwiceLoadsOneObjectForIt) {
    SerializedFileWriter writer(9, false);
    for (int i = 0; i < 3; ++i) {
        StoredAsset* asset = MakeStoredAsset(i, i == 0 ? "first" : (i == 1 ? "second" : "copy"));
        // The third object is stored under path id 1 again, so the table lists 1, 2, 1 with the
        // texts "first", "second" and "copy".
        writer.AddObject(i == 2 ? 1 : i + 1, *asset, 0, i == 0);
        DeleteObjectNow(asset);
    }
    const std::string path = WriteFile("twice.assets", writer);
    ReportRecorder reports;
    m_Manager->LoadFileCompletely(path);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_NE(std::string::npos, reports.messages()[0].find("lists an object more than once"));
    for (int32_t pathID : {1, 2}) {
        const InstanceID id = m_Manager->GetInstanceIDFromPathAndPathID(path, pathID);
        ASSERT_NE(nullptr, Object::LookupObjectById(id));
        m_Loaded.push_back(id);
    }
    // The first entry for path id 1 wins; "copy" here would mean that the later one had replaced
    // it.
    EXPECT_EQ("first", static_cast<StoredAsset*>(Object::LookupObjectById(m_Loaded[0]))->text);
}

// An id read twice, in one batch or once on demand after a batch, leaves one live object;
// the other copy, which nothing could find, is released and reported.
TEST_F(PersistentManagerTest, AnObjectReadTwiceIsLiveOnceAndItsCopyReleased) {
    const std::string path = WriteAssetFile("batch.assets", 2);
    const InstanceID id = m_Manager->GetInstanceIDFromPathAndPathID(path, 2);
    {
        ReportRecorder reports;
        const InstanceID twice[] = {id, id};
        // The test's own thread plays the loading thread and then integrates the result itself, so
        // no timing is involved.
        m_Manager->LoadObjectsOnLoadingThread(twice, 2, nullptr);
        m_Manager->IntegrateAllLoadedObjects();
        ASSERT_NE(nullptr, Object::LookupObjectById(id));
        m_Loaded.push_back(id);
        EXPECT_EQ(std::vector<std::string>{"The object 2 of class StoredAsset was read twice; the second copy is "
                                           "dropped."},
                  reports.messages());
    }
    {
        // A copy made on demand for an id that is live already.
        ReportRecorder reports;
        Object* live = Object::LookupObjectById(id);
        // Creation under an id in use gives null and leaves the live object in place, so there is
        // no second object for the test to delete.
        EXPECT_EQ(nullptr, Object::CreateByClassID(StoredAsset::GetClassIDStatic(), id, kMemBaseObject,
                                                   kCreateObjectDefault));
        EXPECT_EQ(live, Object::LookupObjectById(id));
        EXPECT_EQ(1u, reports.messages().size());
    }
}

}  // namespace
