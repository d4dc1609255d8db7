#include "Runtime/Export/WWWCached.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Misc/AsyncCachedOrvexWebStream.h"
#include "Runtime/Export/Tests/LoopbackHttpServer.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/Tests/OrvexRawWriter.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <unistd.h>
#include <set>
#include <string>

namespace {

// The process's cache lives in a fresh HOME for this program.
class CacheHome : public testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/download-home-XXXXXX";
        m_Folder = mkdtemp(pattern);
        setenv("HOME", m_Folder.c_str(), 1);
    }
    void TearDown() override {
        StopPreloadManager();
        StopCachingManager();
        DeleteRecursively(m_Folder);
    }

private:
    std::string m_Folder;
};
testing::Environment* const gCacheHome = testing::AddGlobalTestEnvironment(new CacheHome);

// Cached files registered by name, as the persistent manager would hold them.
std::set<std::string>& RegisteredFiles() {
    static std::set<std::string> files;
    return files;
}

std::vector<int>& UnloadedBundles() {
    static std::vector<int> ids;
    return ids;
}

void InstallFakeRegistry() {
    AssetBundleLoaderServices services;
    services.isFileLoaded = [](const std::string& name) { return RegisteredFiles().count(name) != 0; };
    services.registerCachedFile = [](const std::string& name, const std::string& path) {
        if (!IsRegularFile(path)) return false;
        RegisteredFiles().insert(name);
        return true;
    };
    services.unregisterFile = [](const std::string& name) { RegisteredFiles().erase(name); };
    services.makeBundleObject = [](const std::vector<std::string>&) { return 4242; };
    services.unloadBundle = [](int id) { UnloadedBundles().push_back(id); };
    AssetBundleLoader::SetServices(services);
}

struct CachedDownload {
    WWWCached* www;
    CachedDownload(const std::string& url, int version) : www(new WWWCached(url.c_str(), version)) { www->Retain(); }
    ~CachedDownload() { www->Release(); }
};

TEST(WWWCached, SecondDownloadOfAUrlAndVersionIsServedFromTheCache) {
    InstallFakeRegistry();
    LoopbackHttpServer server;
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-77", "objects"}, {"CustomAssetBundle-77.resS", "pixels"}};
    const std::vector<unsigned char> bundle = writer.Write();
    server.Route("/bundle.orvex", [&](const LoopbackHttpServer::Request&, int connection) {
        LoopbackHttpServer::Respond(connection, "200 OK", std::string(bundle.begin(), bundle.end()));
    });
    CachingManager& caching = GetCachingManager();
    ASSERT_TRUE(caching.GetEnabled());
    while (!caching.IsReady()) {
        Thread::Sleep(0.01);
    }

    {
        CachedDownload first(server.Url("/bundle.orvex"), 3);
        EXPECT_EQ(first.www->GetAssetBundle(), 4242);
        EXPECT_EQ(first.www->GetError(), "");
    }
    EXPECT_EQ(server.Count("/bundle.orvex"), 1);
    const std::string entry = JoinPath(caching.GetCurrentCache()->GetFolder(), "a232919877919f958756968f66652d6555217e8d");
    EXPECT_TRUE(IsRegularFile(JoinPath(entry, "CustomAssetBundle-77.resS")));
    // The commit gives the entry its token, and the cached load that rewrites it keeps it.
    uint32_t time = 0;
    std::vector<std::string> files;
    EntryToken committed;
    ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &files, nullptr, &committed));
    EXPECT_EQ(32u, committed.value.size());

    RegisteredFiles().clear();
    CachedDownload second(server.Url("/bundle.orvex"), 3);
    second.www->WaitUntilDone();
    EXPECT_EQ(second.www->GetProgress(), 1.0f);
    EXPECT_EQ(second.www->GetAssetBundle(), 4242);
    EXPECT_EQ(server.Count("/bundle.orvex"), 1);
    EXPECT_EQ(RegisteredFiles().size(), 2u);
    EntryToken kept;
    ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &files, nullptr, &kept));
    EXPECT_EQ(committed.value, kept.value);
}

// An empty file in the middle of the container: the files after it reach the cache whole,
// the second download comes from there, and the empty one, holding no objects, is not
// registered.
TEST(WWWCached, AContainerWithAnEmptyMiddleFileLoadsWholeFromTheCache) {
    InstallFakeRegistry();
    LoopbackHttpServer server;
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-gap", "objects"}, {"CustomAssetBundle-gap.empty", ""},
                    {"CustomAssetBundle-gap.resS", "pixels"}};
    const std::vector<unsigned char> bundle = writer.Write();
    server.Route("/gap.orvex", [&](const LoopbackHttpServer::Request&, int connection) {
        LoopbackHttpServer::Respond(connection, "200 OK", std::string(bundle.begin(), bundle.end()));
    });
    CachingManager& caching = GetCachingManager();
    while (!caching.IsReady()) {
        Thread::Sleep(0.01);
    }
    {
        CachedDownload first(server.Url("/gap.orvex"), 5);
        EXPECT_EQ(first.www->GetAssetBundle(), 4242);
        EXPECT_EQ(first.www->GetError(), "");
    }
    const std::string entry =
        JoinPath(caching.GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(server.Url("/gap.orvex"), 5));
    EXPECT_EQ("pixels", TestSupport::readFile(JoinPath(entry, "CustomAssetBundle-gap.resS")));

    RegisteredFiles().clear();
    CachedDownload second(server.Url("/gap.orvex"), 5);
    second.www->WaitUntilDone();
    EXPECT_EQ(second.www->GetAssetBundle(), 4242);
    EXPECT_EQ(second.www->GetError(), "");
    EXPECT_EQ(server.Count("/gap.orvex"), 1);
    EXPECT_EQ(RegisteredFiles(), (std::set<std::string>{"CustomAssetBundle-gap", "CustomAssetBundle-gap.resS"}));
}

// Reports from every thread: the cached load runs on the loading thread.
struct ThreadedReports {
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    ThreadedReports() {
        std::lock_guard<std::mutex> lock(Lock());
        Messages().clear();
        SetLogMessageCallback(
            [](const std::string& message, const std::string&, int) {
                std::lock_guard<std::mutex> lock(Lock());
                Messages().push_back(message);
            },
            true);
    }
    ~ThreadedReports() { SetLogMessageCallback(nullptr); }
    std::vector<std::string> Snapshot() const {
        std::lock_guard<std::mutex> lock(Lock());
        return Messages();
    }
    int Count(const std::string& text) const {
        std::lock_guard<std::mutex> lock(Lock());
        int count = 0;
        for (const std::string& message : Messages()) count += message.find(text) != std::string::npos;
        return count;
    }
};

// A cached file that is not as its commit left it (cut, emptied, grown, or that cannot be
// opened) is damage: said once, the entry dropped, the bundle downloaded and cached anew,
// and the bundle whole. An empty file that was empty when committed is no damage.
TEST(WWWCached, ACachedFileNotAsCommittedIsReportedOnceAndDownloadedAgain) {
    InstallFakeRegistry();
    LoopbackHttpServer server;
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-cut", "objects"}, {"CustomAssetBundle-cut.empty", ""},
                    {"CustomAssetBundle-cut.resS", "pixels"}};
    const std::vector<unsigned char> bundle = writer.Write();
    server.Route("/cut.orvex", [&](const LoopbackHttpServer::Request&, int connection) {
        LoopbackHttpServer::Respond(connection, "200 OK", std::string(bundle.begin(), bundle.end()));
    });
    CachingManager& caching = GetCachingManager();
    while (!caching.IsReady()) {
        Thread::Sleep(0.01);
    }
    struct Case {
        const char* what;
        const char* file;
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"untouched", "CustomAssetBundle-cut.resS", [](const std::string&) {}},
        {"cut", "CustomAssetBundle-cut.resS", [](const std::string& path) { truncate(path.c_str(), 3); }},
        {"emptied", "CustomAssetBundle-cut.resS", [](const std::string& path) { truncate(path.c_str(), 0); }},
        {"grown", "CustomAssetBundle-cut.resS", [](const std::string& path) { WriteBufferToFile("pixels!", 7, path); }},
        {"cannot be opened", "CustomAssetBundle-cut.resS",
         [](const std::string& path) {
             remove(path.c_str());
             CreateFolder(path);
         }},
        {"gone", "CustomAssetBundle-cut", [](const std::string& path) { remove(path.c_str()); }},
        {"empty one filled", "CustomAssetBundle-cut.empty",
         [](const std::string& path) { WriteBufferToFile("x", 1, path); }},
    };
    const std::string url = server.Url("/cut.orvex");
    const std::string entry = JoinPath(caching.GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(url, 9));
    {
        CachedDownload first(url, 9);
        ASSERT_EQ(first.www->GetAssetBundle(), 4242);
    }
    for (const Case& c : cases) {
        const bool damaged = std::string(c.what) != "untouched";
        c.damage(JoinPath(entry, c.file));
        RegisteredFiles().clear();
        const int fetched = server.Count("/cut.orvex");
        ThreadedReports reports;
        {
            CachedDownload again(url, 9);
            EXPECT_EQ(again.www->GetAssetBundle(), 4242) << c.what;
            EXPECT_EQ(again.www->GetError(), "") << c.what;
        }
        EXPECT_EQ(reports.Count("is damaged"), damaged ? 1 : 0) << c.what;
        EXPECT_EQ(server.Count("/cut.orvex"), fetched + (damaged ? 1 : 0)) << c.what;
        EXPECT_EQ(RegisteredFiles(), (std::set<std::string>{"CustomAssetBundle-cut", "CustomAssetBundle-cut.resS"}))
            << c.what;
        EXPECT_EQ("pixels", TestSupport::readFile(JoinPath(entry, "CustomAssetBundle-cut.resS"))) << c.what;
        EXPECT_EQ("", TestSupport::readFile(JoinPath(entry, "CustomAssetBundle-cut.empty"))) << c.what;
    }
}

// An empty bundle file cannot be a bundle, whatever the download again: refused where the
// bundle is asked for, and said once there, whether the container is kept in memory,
// downloaded into the cache or loaded from it.
TEST(WWWCached, AnEmptyBundleFileIsReportedOnceWhereverTheBundleComesFrom) {
    InstallFakeRegistry();
    RegisteredFiles().clear();
    LoopbackHttpServer server;
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-void", ""}, {"CustomAssetBundle-void.resS", "pixels"}};
    const std::vector<unsigned char> bundle = writer.Write();
    server.Route("/void.orvex", [&](const LoopbackHttpServer::Request&, int connection) {
        LoopbackHttpServer::Respond(connection, "200 OK", std::string(bundle.begin(), bundle.end()));
    });
    CachingManager& caching = GetCachingManager();
    while (!caching.IsReady()) {
        Thread::Sleep(0.01);
    }
    const std::string url = server.Url("/void.orvex");
    const std::string refusal = "can't be loaded because it was not built with the right version";
    for (const char* path : {"in memory", "downloaded into the cache", "from the cache"}) {
        ThreadedReports reports;
        WWW* www = std::string(path) == "in memory" ? WWW::Create(url.c_str(), nullptr, -1, WWW::Headers(), false, 0)
                                                    : new WWWCached(url.c_str(), 12);
        www->Retain();
        www->WaitUntilDone();
        EXPECT_EQ(reports.Count(refusal), 0) << path << ": before the bundle is asked for";
        EXPECT_EQ(www->GetAssetBundle(), 0) << path;
        EXPECT_EQ(reports.Count(refusal), 1) << path;
        www->Release();
    }
    EXPECT_EQ(server.Count("/void.orvex"), 2);
    EXPECT_TRUE(RegisteredFiles().empty());
}

// Names that differ only in letter case are one file to the persistent manager: a
// directory listing such a pair is refused on the way into the cache as it is in memory,
// and nothing is left in the cache for the next load to trip over.
TEST(WWWCached, ACaseOnlyNamePairIsRefusedIntoTheCacheAsFromMemory) {
    InstallFakeRegistry();
    RegisteredFiles().clear();
    LoopbackHttpServer server;
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-Pair", "objects"}, {"customassetbundle-pair", "others"}};
    const std::vector<unsigned char> bundle = writer.Write();
    server.Route("/pair.orvex", [&](const LoopbackHttpServer::Request&, int connection) {
        LoopbackHttpServer::Respond(connection, "200 OK", std::string(bundle.begin(), bundle.end()));
    });
    CachingManager& caching = GetCachingManager();
    while (!caching.IsReady()) {
        Thread::Sleep(0.01);
    }
    const std::string url = server.Url("/pair.orvex");
    std::vector<std::string> fromMemory;
    {
        ThreadedReports reports;
        WWW* www = WWW::Create(url.c_str(), nullptr, -1, WWW::Headers(), false, 0);
        www->Retain();
        www->WaitUntilDone();
        EXPECT_EQ(www->GetAssetBundle(), 0);
        www->Release();
        fromMemory = reports.Snapshot();
    }
    ASSERT_FALSE(fromMemory.empty());
    const std::string entry = JoinPath(caching.GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(url, 8));
    for (int attempt = 0; attempt < 2; ++attempt) {
        ThreadedReports reports;
        CachedDownload cached(url, 8);
        cached.www->WaitUntilDone();
        EXPECT_EQ(cached.www->GetAssetBundle(), 0) << attempt;
        EXPECT_EQ(reports.Snapshot(), fromMemory) << attempt;
        EXPECT_FALSE(IsDirectory(entry)) << attempt;
    }
    EXPECT_TRUE(RegisteredFiles().empty());
}

// The registry of a cached load while a commit of its URL lands at one step of it.
struct CommitMidLoad {
    enum Step { kMeasuring, kRegisteringTheLastFile };
    static Step& step() {
        static Step value;
        return value;
    }
    static std::function<void()>& commit() {
        static std::function<void()> value;
        return value;
    }
    // Each file's bytes when registered, as a persistent manager that opens it then sees them.
    static std::map<std::string, std::string>& seen() {
        static std::map<std::string, std::string> value;
        return value;
    }
    static void CommitOnce() {
        if (commit()) {
            std::function<void()> once;
            once.swap(commit());
            once();
        }
    }
    CommitMidLoad(Step at, std::function<void()> landing) {
        InstallFakeRegistry();
        RegisteredFiles().clear();
        seen().clear();
        step() = at;
        commit() = std::move(landing);
        AssetBundleLoaderServices services = AssetBundleLoader::GetServices();
        services.isFileLoaded = [](const std::string&) {
            if (step() == kMeasuring) CommitOnce();
            return false;
        };
        services.registerCachedFile = [](const std::string& name, const std::string& path) {
            if (step() == kRegisteringTheLastFile && name.find('.') != std::string::npos) CommitOnce();
            seen()[name] = TestSupport::readFile(path);
            RegisteredFiles().insert(name);
            return true;
        };
        AssetBundleLoader::SetServices(services);
    }
    ~CommitMidLoad() {
        commit() = nullptr;
        InstallFakeRegistry();
    }
};

// A cached load acts on the entry it read. When a commit of the same URL lands while the
// files are measured (the old entry damaged) or registered (by path, which would mix two
// entries), the new entry stays whole and listed, and it alone is loaded.
TEST(WWWCached, AnEntryReplacedByACommitWhileItLoadsLeavesTheNewEntryWholeAndLoadsIt) {
    CachingManager& caching = GetCachingManager();
    while (!caching.IsReady()) {
        Thread::Sleep(0.01);
    }
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-race", "objects"}, {"CustomAssetBundle-race.resS", "pixels"}};
    const std::vector<unsigned char> first = writer.Write();
    writer.files = {{"CustomAssetBundle-race", "objects of the second commit"},
                    {"CustomAssetBundle-race.resS", "pixels of the second commit"}};
    const std::vector<unsigned char> second = writer.Write();
    const std::map<std::string, std::string> secondFiles(writer.files.begin(), writer.files.end());
    struct Case {
        const char* what;
        CommitMidLoad::Step step;
        bool firstDamaged;
    };
    const Case cases[] = {
        {"while a damaged entry is measured", CommitMidLoad::kMeasuring, true},
        {"while a whole entry is registered", CommitMidLoad::kRegisteringTheLastFile, false},
    };
    const std::string url = "http://host/race/committed.orvex";
    const std::string entry = JoinPath(caching.GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(url, 6));
    for (const Case& c : cases) {
        ASSERT_TRUE(caching.StoreContainer(url, 6, first.data(), first.size())) << c.what;
        if (c.firstDamaged) {
            truncate(JoinPath(entry, "CustomAssetBundle-race.resS").c_str(), 3);
        }
        CommitMidLoad registry(c.step, [&] { caching.StoreContainer(url, 6, second.data(), second.size()); });
        ThreadedReports reports;
        AsyncCachedOrvexWebStream* load = caching.LoadCachedAsync(url, 6);
        // Bounded by count, not by time: a load that never ends fails here instead of hanging.
        for (int step = 0; step < 100000 && !load->IsDone(); ++step) {
            GetPreloadManager().UpdateEachFrame();
            Thread::Sleep(0.001);
        }
        ASSERT_TRUE(load->IsDone()) << c.what;
        EXPECT_EQ(load->GetBundleInstanceID(), 4242) << c.what;
        EXPECT_EQ(load->GetError(), "") << c.what;
        load->Release();
        EXPECT_EQ(reports.Count("is damaged"), 0) << c.what;
        EXPECT_EQ(CommitMidLoad::seen(), secondFiles) << c.what;
        EXPECT_EQ(RegisteredFiles(), (std::set<std::string>{"CustomAssetBundle-race", "CustomAssetBundle-race.resS"}))
            << c.what;
        uint32_t time = 0;
        std::vector<std::string> files;
        std::vector<int64_t> lengths;
        ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &files, &lengths)) << c.what;
        EXPECT_EQ(lengths, (std::vector<int64_t>{28, 27})) << c.what;
        const std::vector<DownloadCache::Entry> listed = caching.GetCurrentCache()->GetEntries();
        EXPECT_EQ(1, std::count_if(listed.begin(), listed.end(),
                                   [&](const DownloadCache::Entry& e) { return e.folder == entry; }))
            << c.what;
    }
}

// A serialized file's header: metadata size, whole-file length, version 9, data offset;
// then filler up to the length.
std::string SerializedFileBytes(uint32_t length) {
    std::string bytes;
    for (uint32_t value : {4u, length, 9u, 20u})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
    bytes.resize(length, 'o');
    return bytes;
}

// An entry written before lengths were recorded is judged as its commit checked it: its
// empty file is no damage, and a serialized file cut short of its header's length is
// damage, said once, and the bundle is downloaded anew with its lengths. A cut resource
// file cannot be told from a whole one, so the entry records no lengths it cannot prove.
TEST(WWWCached, AnEntryOlderThanTheRecordOfLengthsIsJudgedAsItWasWritten) {
    InstallFakeRegistry();
    LoopbackHttpServer server;
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-old", SerializedFileBytes(64)}, {"CustomAssetBundle-old.empty", ""},
                    {"CustomAssetBundle-old.resS", "pixels"}};
    const std::vector<unsigned char> bundle = writer.Write();
    server.Route("/old.orvex", [&](const LoopbackHttpServer::Request&, int connection) {
        LoopbackHttpServer::Respond(connection, "200 OK", std::string(bundle.begin(), bundle.end()));
    });
    CachingManager& caching = GetCachingManager();
    while (!caching.IsReady()) {
        Thread::Sleep(0.01);
    }
    const std::string url = server.Url("/old.orvex");
    const std::string entry = JoinPath(caching.GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(url, 13));
    const std::vector<std::string> names = {"CustomAssetBundle-old", "CustomAssetBundle-old.empty",
                                            "CustomAssetBundle-old.resS"};
    struct Case {
        const char* what;
        const char* cutFile;
        off_t cutTo;
        bool damaged;
        std::vector<int64_t> lengthsAfter;
    };
    const Case cases[] = {
        {"whole", nullptr, 0, false, {}},
        {"bundle file cut", "CustomAssetBundle-old", 40, true, {64, 0, 6}},
        {"resource file cut", "CustomAssetBundle-old.resS", 3, false, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(caching.StoreContainer(url, 13, bundle.data(), bundle.size())) << c.what;
        ASSERT_NE(0u, CachingManager::WriteEntryInfo(entry, names, CachingManager::Now())) << c.what;
        if (c.cutFile != nullptr) {
            truncate(JoinPath(entry, c.cutFile).c_str(), c.cutTo);
        }
        RegisteredFiles().clear();
        const int fetched = server.Count("/old.orvex");
        ThreadedReports reports;
        {
            CachedDownload again(url, 13);
            EXPECT_EQ(again.www->GetAssetBundle(), 4242) << c.what;
            EXPECT_EQ(again.www->GetError(), "") << c.what;
        }
        EXPECT_EQ(reports.Count("is damaged"), c.damaged ? 1 : 0) << c.what;
        EXPECT_EQ(server.Count("/old.orvex"), fetched + (c.damaged ? 1 : 0)) << c.what;
        uint32_t time = 0;
        std::vector<std::string> files;
        std::vector<int64_t> lengths;
        EntryToken token;
        ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &files, &lengths, &token)) << c.what;
        EXPECT_EQ(lengths, c.lengthsAfter) << c.what;
        EXPECT_EQ(64, GetFileLength(JoinPath(entry, "CustomAssetBundle-old"))) << c.what;
        // A token only beside lengths (the version before tokens reads the line after the
        // names as one): the download that replaces a damaged entry writes both.
        EXPECT_EQ(c.lengthsAfter.empty() ? 0u : 32u, token.value.size()) << c.what;
    }
}

TEST(WWWCached, FileAlreadyLoadedFromAnotherBundleEndsTheLoadWithItsError) {
    InstallFakeRegistry();
    LoopbackHttpServer server;
    CachingManager& caching = GetCachingManager();
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-clash", "objects"}};
    const std::vector<unsigned char> bundle = writer.Write();
    ASSERT_TRUE(caching.StoreContainer(server.Url("/clash.orvex"), 0, bundle.data(), bundle.size()));
    RegisteredFiles() = {"CustomAssetBundle-clash"};
    CachedDownload download(server.Url("/clash.orvex"), 0);
    download.www->WaitUntilDone();
    EXPECT_EQ(download.www->GetError(),
              "Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.");
    EXPECT_EQ(server.Count("/clash.orvex"), 0);
}

// A cached bundle refused by the script check is unloaded where it is refused: its files
// are free again, and the next load of the URL gets the bundle.
TEST(WWWCached, ACachedBundleRefusedByItsScriptsIsUnloadedAndLoadsNextTime) {
    StartObjectModel();
    InstallFakeRegistry();
    RegisteredFiles().clear();
    static bool scriptsMatch;
    scriptsMatch = false;
    AssetBundleLoaderServices services = AssetBundleLoader::GetServices();
    services.makeBundleObject = nullptr;
    services.checkScriptCompatibility = [](int) { return scriptsMatch; };
    services.unloadBundle = [](int id) {
        DestroyObjectFromInstanceID(id);
        RegisteredFiles().clear();
    };
    AssetBundleLoader::SetServices(services);
    LoopbackHttpServer server;
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-scripts", "objects"}};
    const std::vector<unsigned char> bundle = writer.Write();
    const std::string url = server.Url("/scripts.orvex");
    ASSERT_TRUE(GetCachingManager().StoreContainer(url, 4, bundle.data(), bundle.size()));
    {
        CachedDownload refused(url, 4);
        EXPECT_EQ(refused.www->GetAssetBundle(), 0);
        EXPECT_NE(refused.www->GetError().find("references scripts"), std::string::npos);
    }
    EXPECT_TRUE(RegisteredFiles().empty());
    scriptsMatch = true;
    CachedDownload again(url, 4);
    const int loaded = again.www->GetAssetBundle();
    EXPECT_EQ(again.www->GetError(), "");
    EXPECT_TRUE(IsBundleLive(loaded));
    DestroyObjectFromInstanceID(loaded);
    InstallFakeRegistry();
}

TEST(WWWCached, CancellingBeforeTheBundleIsTakenUnloadsIt) {
    InstallFakeRegistry();
    RegisteredFiles().clear();
    UnloadedBundles().clear();
    LoopbackHttpServer server;
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-left", "objects"}};
    const std::vector<unsigned char> bundle = writer.Write();
    ASSERT_TRUE(GetCachingManager().StoreContainer(server.Url("/left.orvex"), 2, bundle.data(), bundle.size()));
    CachedDownload download(server.Url("/left.orvex"), 2);
    download.www->Cancel();
    EXPECT_TRUE(download.www->IsDone());
    EXPECT_EQ(UnloadedBundles(), std::vector<int>{4242});
}

// A bundle served from the cache is checked against the loaded scripts once: every later
// question, as each frame's wait for downloads asks, is answered from there.
TEST(WWWCached, ABundleFromTheCacheIsCheckedOnce) {
    StartObjectModel();
    InstallFakeRegistry();
    RegisteredFiles().clear();
    static int checks;
    checks = 0;
    AssetBundleLoaderServices services = AssetBundleLoader::GetServices();
    services.makeBundleObject = nullptr;
    services.checkScriptCompatibility = [](int) {
        ++checks;
        return true;
    };
    AssetBundleLoader::SetServices(services);
    LoopbackHttpServer server;
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-once", "objects"}};
    const std::vector<unsigned char> bundle = writer.Write();
    ASSERT_TRUE(GetCachingManager().StoreContainer(server.Url("/once.orvex"), 6, bundle.data(), bundle.size()));
    CachedDownload download(server.Url("/once.orvex"), 6);
    download.www->WaitUntilDone();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(download.www->IsDone());
    }
    EXPECT_EQ(1, checks);
    EXPECT_EQ("", download.www->GetError());
    const int id = download.www->GetAssetBundle();
    ASSERT_TRUE(IsBundleLive(id));
    DestroyObjectWithChecks(Object::LookupObjectById(id));
}

TEST(WWWCached, RawDataIsNotAvailable) {
    InstallFakeRegistry();
    LoopbackHttpServer server;
    CachedDownload download(server.Url("/none.orvex"), 1);
    EXPECT_EQ(download.www->GetData(), nullptr);
    EXPECT_EQ(download.www->GetSize(), 0u);
    download.www->WaitUntilDone();
    EXPECT_EQ(download.www->GetError(), "404 Not Found");
}

}  // namespace
