/*
 * Exercises the callbacks that PersistentBundleServices::Install puts into AssetBundleLoader,
 * against a real PathNamePersistentManager and real folders. A small bundle file is built in
 * memory, registered from memory, from a file at an offset or from the download cache, and then
 * looked up by its stream name. The later tests add a CachingManager: registering a cached file
 * marks its entry as in use, so freeing space, cleaning and committing have to leave that entry
 * alone until unregisterFile lets it go. Since the cache lies under HOME, those tests point HOME
 * at a temporary folder before the manager is set up and put it back at their end.
 */
#include "Runtime/Misc/PersistentBundleServices.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/CachedEntryFolder.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Misc/Tests/OrvexRawWriter.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "SerializedTools/SerializedFileWriter.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>

namespace {

// Swaps the loader's service table for the length of one test. m_Saved is a value, so it keeps the
// previous table after Install has replaced the one GetServices refers to.
class PersistentBundleServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        m_Saved = AssetBundleLoader::GetServices();
        m_Manager.reset(new PathNamePersistentManager(0, 2));
        PersistentBundleServices::Install();
    }
    // The old table goes back first, so the loader no longer reaches the installed services while
    // what they work on is torn down. The manager, which knows the registered stream names, goes
    // before ReleaseAll.
    void TearDown() override {
        AssetBundleLoader::SetServices(m_Saved);
        m_Manager.reset();
        PersistentBundleServices::ReleaseAll();
    }
    // A serialized file whose object 2 is the bundle object.
    static std::string BundleFile() {
        // Object 2 is the one the lookups below expect, so its number has to agree with the path
        // ID they pass to GetInstanceIDFromPathAndPathID. Object 1 stands before it so that taking
        // the first object of the file would give the wrong answer.
        SerializedFileWriter writer(9, false);
        writer.AddObjectData(1, 49, 0, std::vector<uint8_t>(12, 0));
        // The bundle object has no data: the tests check which object is found, not what it holds.
        writer.AddObjectData(2, static_cast<int16_t>(AssetBundle::GetClassIDStatic()), 0, {});
        const std::vector<uint8_t> bytes = writer.Write();
        // The string is used as a byte container. Building it from an iterator range keeps the
        // zero bytes, where a C string would end at the first one.
        return std::string(bytes.begin(), bytes.end());
    }

    AssetBundleLoaderServices m_Saved;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
};

TEST_F(PersistentBundleServicesTest, MemoryFilesAreCopiedRegisteredAndFound) {
    const AssetBundleLoaderServices& services = AssetBundleLoader::GetServices();
    std::string bytes = BundleFile();
    ASSERT_TRUE(services.registerMemoryFile("CustomAssetBundle-1", reinterpret_cast<const unsigned char*>(bytes.data()),
                                            bytes.size()));
    // The registry holds its own copy.
    bytes.assign(bytes.size(), '\0');
    // Asked after the source bytes were zeroed, so this and the lookups below can't be served from
    // the caller's buffer.
    EXPECT_TRUE(services.isFileLoaded("CustomAssetBundle-1"));
    EXPECT_TRUE(m_Manager->IsRegisteredStreamName("CustomAssetBundle-1"));
    const int bundle = services.findBundleObject("CustomAssetBundle-1");
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndPathID("CustomAssetBundle-1", 2), bundle);
    // Zero is the answer for a name that was not registered, which is why the disk test below
    // takes a nonzero result as proof of a found bundle.
    EXPECT_EQ(0, services.findBundleObject("nothing"));

    // Unregistering has to undo both sides: the loader's view of the file and the stream name in
    // the manager.
    services.unregisterFile("CustomAssetBundle-1");
    EXPECT_FALSE(services.isFileLoaded("CustomAssetBundle-1"));
    EXPECT_FALSE(m_Manager->IsRegisteredStreamName("CustomAssetBundle-1"));
}

TEST_F(PersistentBundleServicesTest, DiskFilesRegisterFromTheirOffsetOrWhole) {
    const AssetBundleLoaderServices& services = AssetBundleLoader::GetServices();
    TestSupport::TempDir folder;
    const std::string bytes = BundleFile();
    // Forty filler bytes put the serialized file at offset 40. Registering with offset 40 and
    // length bytes.size() covers exactly that file, while reading from offset 0 would meet the
    // filler.
    const std::string bundle = folder.write("bundle.orvex3d", std::string(40, 'h') + bytes);
    // The download cache lies under HOME: this test's folder for its length.
    struct HomeInFolder {
        std::string saved;
        // Tells an unset HOME from an empty one. Both leave saved empty, but the destructor has to
        // unset the first and set the second.
        bool had;
        explicit HomeInFolder(const std::string& folder) : saved(getenv("HOME") ? getenv("HOME") : ""),
                                                           had(getenv("HOME") != nullptr) {
            setenv("HOME", folder.c_str(), 1);
        }
        // The object is declared after the temporary folder and so destroyed before it: HOME stops
        // naming the folder before the folder itself goes.
        ~HomeInFolder() { had ? setenv("HOME", saved.c_str(), 1) : unsetenv("HOME"); }
    } home(folder.path());
    // The same bytes are also written outside the cache below, so the place of the file alone
    // decides between the accepted and the refused registration.
    const std::string cached = folder.write(".orvex/cache/entry/cached", bytes);
    EXPECT_TRUE(services.registerExternalFile("BuildPlayer-a", bundle, 40, bytes.size()));
    // The offset is 8589934592, far past the end of the file. Its low 32 bits are zero, so cutting
    // it to 32 bits would turn it into the start of the file instead of a refusal. The cast comes
    // before the shift because a 32-bit integer can't be shifted by 33.
    EXPECT_FALSE(services.registerExternalFile("BuildPlayer-b", bundle, uint64_t(1) << 33, bytes.size()));
    EXPECT_TRUE(services.registerCachedFile("BuildPlayer-c", cached));
    {
        ReportRecorder reports;
        EXPECT_FALSE(services.registerCachedFile("BuildPlayer-d", folder.write("outside", bytes)));
    }
    // Finding the object shows that the file was parsed from the right place: at offset 40 for the
    // first, and from its beginning for the cached one.
    EXPECT_NE(0, services.findBundleObject("BuildPlayer-a"));
    EXPECT_NE(0, services.findBundleObject("BuildPlayer-c"));
}

// The file inside the container is registered under its own name there, not under the "memory"
// passed to ExtractFromMemory. The returned ID is therefore compared with object 2 of
// "CustomAssetBundle-2".
TEST_F(PersistentBundleServicesTest, AContainerInMemoryBecomesABundle) {
    OrvexRawWriter container;
    container.files.push_back({"CustomAssetBundle-2", BundleFile()});
    const std::vector<unsigned char> bytes = container.Write();
    const int bundle = AssetBundleLoader::ExtractFromMemory(bytes.data(), bytes.size(), "memory");
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndPathID("CustomAssetBundle-2", 2), bundle);
    // If extraction left a live object behind, it is deleted here, while the manager that gave it
    // its ID still exists.
    if (Object* object = Object::LookupObjectById(bundle)) {
        DeleteObjectNow(object);
    }
}

}  // namespace

// The cache root and the bundle's file may be spelt apart (a home with a trailing slash or a
// "./", a file path through "."): the entry in use is still one place to both, and kept.
TEST_F(PersistentBundleServicesTest, ACachedEntryInUseIsKeptHoweverItsPathIsSpelt) {
    const AssetBundleLoaderServices& services = AssetBundleLoader::GetServices();
    const char* saved = getenv("HOME");
    // The text is copied because a later setenv may invalidate what getenv returned. The pointer
    // itself serves afterwards just to tell whether HOME was set at all.
    const std::string savedHome = saved != nullptr ? saved : "";
    struct Case {
        const char* homeSuffix;
        bool fileThroughDot;
    };
    // The cases vary the root, the file path, and then both. With "/./" and true, the root is
    // reached through "<folder>/./" and the file through "<entry>/./CustomAssetBundle-s", so
    // comparing the two paths as plain text would find no match. The case with neither is the next
    // test.
    const Case cases[] = {{"/./", false}, {"/", false}, {"", true}, {"/./", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("home + '") + c.homeSuffix + (c.fileThroughDot ? "', file through ." : "'"));
        TestSupport::TempDir folder;
        // Set before the manager is constructed, so the cache folder it works out carries this
        // case's suffix.
        setenv("HOME", (folder.path() + c.homeSuffix).c_str(), 1);
        {
            CachingManager caching;
            caching.SetUp();
            // The current cache is not asked for until the manager reports that it is ready.
            while (!caching.IsReady()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            DownloadCache& cache = *caching.GetCurrentCache();
            OrvexRawWriter container;
            container.files = {{"CustomAssetBundle-s", BundleFile()}};
            const std::vector<unsigned char> bytes = container.Write();
            ASSERT_TRUE(caching.StoreContainer("http://host/spelt", 1, bytes.data(), bytes.size()));
            const std::string entry = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName("http://host/spelt", 1));
            // Spelt as the bundle's loader may spell it, not as the cache's index does.
            const std::string plainEntry = folder.path() + "/.orvex/cache/" + cache.GetName() + "/" +
                                           CachingManager::CacheEntryName("http://host/spelt", 1);
            const std::string file = (c.fileThroughDot ? plainEntry + "/./" : plainEntry + "/") + "CustomAssetBundle-s";
            // Makes sure that the hand-built spelling reaches the directory the cache wrote.
            // Otherwise the checks below could pass without the two paths meeting.
            ASSERT_TRUE(IsDirectory(plainEntry));
            ASSERT_TRUE(services.registerCachedFile("CustomAssetBundle-s", file));
            // With the maximum equal to the bytes used, room for even one more byte can be had
            // just by evicting. The sole entry is in use, so FreeSpace(1) has to fail. After
            // unregisterFile the same call succeeds, and the entry's folder is gone.
            cache.SetMaximumBytes(cache.GetBytesUsed());
            EXPECT_FALSE(cache.FreeSpace(1));
            EXPECT_TRUE(IsDirectory(entry));
            {
                ReportRecorder reports;
                EXPECT_FALSE(caching.CleanCache());
            }
            EXPECT_TRUE(IsDirectory(entry));
            services.unregisterFile("CustomAssetBundle-s");
            EXPECT_TRUE(cache.FreeSpace(1));
            EXPECT_FALSE(IsDirectory(entry));
        }
    }
    // HOME is unset again if it was unset before, rather than left as an empty string.
    saved != nullptr ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// The cache keeps an entry while a loaded bundle reads it: freeing space and cleaning the
// cache leave it, and once its files are unregistered it is freed as any other.
TEST_F(PersistentBundleServicesTest, ACachedEntryInUseIsKeptUntilItsFilesAreUnregistered) {
    const AssetBundleLoaderServices& services = AssetBundleLoader::GetServices();
    TestSupport::TempDir folder;
    const char* saved = getenv("HOME");
    const std::string savedHome = saved != nullptr ? saved : "";
    setenv("HOME", folder.path().c_str(), 1);
    {
        CachingManager caching;
        caching.SetUp();
        while (!caching.IsReady()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        DownloadCache& cache = *caching.GetCurrentCache();
        OrvexRawWriter container;
        container.files = {{"CustomAssetBundle-u", BundleFile()}};
        const std::vector<unsigned char> bytes = container.Write();
        ASSERT_TRUE(caching.StoreContainer("http://host/used", 1, bytes.data(), bytes.size()));
        const std::string entry = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName("http://host/used", 1));
        ASSERT_TRUE(services.registerCachedFile("CustomAssetBundle-u", JoinPath(entry, "CustomAssetBundle-u")));
        // A question about the whole cache folder is answered by a file in use anywhere beneath
        // it.
        EXPECT_TRUE(CachingManager::IsInUse(cache.GetFolder()));
        // This path begins with the same characters as the cache folder but is a sibling of it.
        // The match has to end at a path separator, or a neighbour would count as in use too.
        EXPECT_FALSE(CachingManager::IsInUse(cache.GetFolder() + "-other"));
        EXPECT_FALSE(CachingManager::IsInUse(JoinPath(cache.GetFolder(), "other entry")));
        cache.SetMaximumBytes(cache.GetBytesUsed());
        EXPECT_FALSE(cache.FreeSpace(1));
        EXPECT_TRUE(IsDirectory(entry));
        {
            ReportRecorder reports;
            EXPECT_FALSE(caching.CleanCache());
        }
        EXPECT_TRUE(IsDirectory(entry));
        // Nothing else changes between the refused and the accepted FreeSpace, so it is the
        // unregistering that frees the entry.
        services.unregisterFile("CustomAssetBundle-u");
        EXPECT_TRUE(cache.FreeSpace(1));
        EXPECT_FALSE(IsDirectory(entry));
    }
    saved != nullptr ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// A commit of the entry a loaded bundle reads, however it lands (a stored container, a
// folder moved into place, a damaged entry dropped), leaves that entry whole and listed and
// says why; once the bundle lets it go, the commit replaces it.
TEST_F(PersistentBundleServicesTest, AnEntryInUseIsNeitherReplacedNorDroppedByACommit) {
    const AssetBundleLoaderServices& services = AssetBundleLoader::GetServices();
    TestSupport::TempDir folder;
    const char* saved = getenv("HOME");
    const std::string savedHome = saved != nullptr ? saved : "";
    setenv("HOME", folder.path().c_str(), 1);
    {
        CachingManager caching;
        caching.SetUp();
        while (!caching.IsReady()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        DownloadCache& cache = *caching.GetCurrentCache();
        OrvexRawWriter container;
        // The small second file marks which commit an entry holds: "first" before, "the next
        // commit" after. The bundle file itself is the same in both containers.
        container.files = {{"CustomAssetBundle-c", BundleFile()}, {"CustomAssetBundle-c.resS", "first"}};
        const std::vector<unsigned char> first = container.Write();
        container.files[1].second = "the next commit";
        const std::vector<unsigned char> next = container.Write();
        enum How { kStored, kMovedIntoPlace, kDropped };
        const struct {
            const char* what;
            How how;
        } cases[] = {{"stored", kStored}, {"moved into place", kMovedIntoPlace}, {"dropped", kDropped}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case has its own address and so its own entry, which keeps one way of
            // committing from disturbing the next.
            const std::string url = std::string("http://host/") + c.what;
            ASSERT_TRUE(caching.StoreContainer(url, 1, first.data(), first.size()));
            const std::string entry = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName(url, 1));
            const std::string other = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName(url + "-other", 1));
            if (c.how == kStored) {
                // Listed beside it under a maximum it fills: a refused commit frees nothing.
                ASSERT_TRUE(caching.StoreContainer(url + "-other", 1, first.data(), first.size()));
                cache.SetMaximumBytes(cache.GetBytesUsed());
            }
            // Measured once the entries are stored, so that a refused commit can be shown to leave
            // the cache's count of bytes unchanged.
            const uint64_t used = cache.GetBytesUsed();
            ASSERT_TRUE(services.registerCachedFile(c.what, JoinPath(entry, "CustomAssetBundle-c")));
            // Runs the case's kind of commit and returns whether it took effect. It is called
            // twice, first while the bundle holds the entry and again after it lets go, so a
            // difference in outcome comes from the registration.
            auto commit = [&]() {
                if (c.how == kStored) {
                    return caching.StoreContainer(url, 1, next.data(), next.size());
                }
                if (c.how == kDropped) {
                    CachedEntryFolder(entry).Drop(cache);
                    // The result of a drop is read from the disk: it took effect if the entry's
                    // folder is gone.
                    return IsDirectory(entry) ? false : true;
                }
                const std::string written = CachingManager::GetTempFolder();
                // The length is that of the text without its terminating zero: 3 + 1 + 4 + 1 + 6 =
                // 15.
                EXPECT_TRUE(WriteBufferToFile("the next commit", 15, JoinPath(written, "CustomAssetBundle-c.resS")));
                const bool moved =
                    CachingManager::MoveEntryIntoPlace(written, entry) == CachingManager::EntryMove::kMoved;
                // Deleted whether or not the move succeeded. After a refusal the written folder is
                // still in place and would fail the check for an empty Temp at the end.
                DeleteRecursively(written);
                return moved;
            };
            {
                ReportRecorder reports;
                EXPECT_FALSE(commit());
                int said = 0;
                for (const std::string& message : reports.messages()) {
                    said += message.find("a loaded asset bundle reads from it") != std::string::npos;
                }
                // One message carries the reason, and the count after it shows that there was no
                // second message of any kind.
                EXPECT_EQ(1, said);
                EXPECT_EQ(1u, reports.messages().size());
            }
            // Only the stored case made the other entry, so the check passes without looking at
            // the disk for the remaining two.
            EXPECT_TRUE(c.how != kStored || IsDirectory(other));
            // Lifts the maximum set for the stored case, so that the commit repeated below is not
            // held back by a full cache.
            cache.SetMaximumBytes(DownloadCache::kUnlimitedBytes);
            EXPECT_EQ("first", TestSupport::readFile(JoinPath(entry, "CustomAssetBundle-c.resS")));
            uint32_t time = 0;
            std::vector<std::string> files;
            EXPECT_TRUE(CachingManager::ReadEntryInfo(entry, time, &files));
            EXPECT_EQ(used, cache.GetBytesUsed());
            services.unregisterFile(c.what);
            EXPECT_TRUE(commit());
            if (c.how != kDropped) {
                EXPECT_EQ("the next commit", TestSupport::readFile(JoinPath(entry, "CustomAssetBundle-c.resS")));
            }
        }
        // Nothing of the refused commits is left behind.
        std::set<std::string> temp;
        ListFolder(CachingManager::GetCachePath("Temp", false), temp);
        EXPECT_TRUE(temp.empty());
    }
    saved != nullptr ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// The same through a download that writes into the cache: it is refused with the stream's
// error before it frees other entries, said once, the entry in use stays whole, and the
// download's own folder is deleted.
TEST_F(PersistentBundleServicesTest, ADownloadOfAnEntryInUseIsNotCommitted) {
    const AssetBundleLoaderServices& services = AssetBundleLoader::GetServices();
    TestSupport::TempDir folder;
    const char* saved = getenv("HOME");
    const std::string savedHome = saved != nullptr ? saved : "";
    setenv("HOME", folder.path().c_str(), 1);
    // The download goes through the shared manager instead of a local one. Stopping it here lets
    // the next GetCachingManager start under the HOME just set.
    StopCachingManager();
    {
        CachingManager& caching = GetCachingManager();
        while (!caching.IsReady()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        OrvexRawWriter container;
        container.files = {{"CustomAssetBundle-w", BundleFile()}, {"CustomAssetBundle-w.resS", "first"}};
        const std::vector<unsigned char> first = container.Write();
        container.files[1].second = "the download";
        const std::vector<unsigned char> next = container.Write();
        const std::string url = "http://host/downloaded";
        ASSERT_TRUE(caching.StoreContainer(url, 1, first.data(), first.size()));
        const std::string entry =
            JoinPath(caching.GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(url, 1));
        ASSERT_TRUE(services.registerCachedFile("CustomAssetBundle-w", JoinPath(entry, "CustomAssetBundle-w")));
        // Listed beside it under a maximum it fills: the refused download frees nothing.
        const std::string other = url + "-other";
        ASSERT_TRUE(caching.StoreContainer(other, 1, first.data(), first.size()));
        DownloadCache& cache = *caching.GetCurrentCache();
        cache.SetMaximumBytes(cache.GetBytesUsed());
        OrvexWebStream* stream = new OrvexWebStream(url, 1);
        // Holds the stream until the Release below, so that its failure and its error text can
        // still be read after the download has ended.
        stream->Retain();
        // The download writes on its own thread, and says so there.
        static std::vector<std::string> reports;
        reports.clear();
        SetLogMessageCallback([](const std::string& message, const std::string&, int) { reports.push_back(message); },
                              true);
        stream->FeedDownloadData(next.data(), next.size(), true);
        // The download's thread appends to reports, so the vector is not read and the callback not
        // taken away until that work has ended.
        stream->WaitForCompletion();
        SetLogMessageCallback(nullptr);
        EXPECT_EQ(1u, reports.size());
        // The empty check keeps a missing report an ordinary test failure rather than an access
        // past the end of the vector.
        EXPECT_NE(std::string::npos,
                  (reports.empty() ? std::string() : reports[0]).find("a loaded asset bundle reads"));
        cache.SetMaximumBytes(DownloadCache::kUnlimitedBytes);
        EXPECT_TRUE(IsDirectory(JoinPath(cache.GetFolder(), CachingManager::CacheEntryName(other, 1))));
        EXPECT_TRUE(stream->IsFailed());
        EXPECT_EQ("Couldn't move cache data into place.", stream->GetError());
        stream->Release();
        EXPECT_EQ("first", TestSupport::readFile(JoinPath(entry, "CustomAssetBundle-w.resS")));
        std::set<std::string> temp;
        ListFolder(CachingManager::GetCachePath("Temp", false), temp);
        EXPECT_TRUE(temp.empty());
        services.unregisterFile("CustomAssetBundle-w");
    }
    // Stopped while HOME still names the temporary folder, so that a later test doesn't inherit a
    // manager whose cache lies there.
    StopCachingManager();
    saved != nullptr ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}
