#include "Runtime/Export/WWWCached.h"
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

#include <cstdlib>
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

    RegisteredFiles().clear();
    CachedDownload second(server.Url("/bundle.orvex"), 3);
    second.www->WaitUntilDone();
    EXPECT_EQ(second.www->GetProgress(), 1.0f);
    EXPECT_EQ(second.www->GetAssetBundle(), 4242);
    EXPECT_EQ(server.Count("/bundle.orvex"), 1);
    EXPECT_EQ(RegisteredFiles().size(), 2u);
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
