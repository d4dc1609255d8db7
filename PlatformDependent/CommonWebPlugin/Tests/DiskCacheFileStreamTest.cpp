#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "TestSupport/TempDir.h"
#include "WebStreamWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The download cache under a fresh HOME for each test.
class DiskCacheFileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        m_OldHome = home != nullptr ? home : "";
        setenv("HOME", m_Home.path().c_str(), 1);
        ASSERT_NE(nullptr, GetCachingManager().GetCurrentCache());
    }
    void TearDown() override {
        StopCachingManager();
        setenv("HOME", m_OldHome.c_str(), 1);
    }

    // Downloads the container through a stream that keeps it in the cache.
    std::string Download(const std::vector<uint8_t>& container, const std::string& key, int version) {
        OrvexWebStream* stream = new OrvexWebStream(key, version);
        stream->Retain();
        for (size_t at = 0; at < container.size(); at += 5000) {
            stream->FeedDownloadData(container.data() + at, std::min<size_t>(5000, container.size() - at), false);
        }
        stream->FeedDownloadData(nullptr, 0, true);
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->IsDone() || stream->IsFailed());
        levelsReady = stream->GetLevelsReady();
        const std::string error = stream->GetError();
        stream->Release();
        return error;
    }

    std::string EntryFolder(const std::string& key, int version) const {
        return JoinPath(GetCachingManager().GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(key, version));
    }

    TestSupport::TempDir m_Home;
    std::string m_OldHome;
    int levelsReady = 0;
};

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

TEST_F(DiskCacheFileStreamTest, StoredAndCompressedContainersAreCommittedUnderTheSha1OfTheirKey) {
    std::vector<uint8_t> large(300000);
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i % 251);
    for (bool compressed : {false, true}) {
        WebStreamLayout layout;
        layout.compressed = compressed;
        layout.levelFileCounts = {1, 2};
        const std::string key = compressed ? "http://host/levels.orvex" : "http://host/stored.orvex";
        ASSERT_EQ("", Download(WriteWebStream({{"mainData", large}, {"level1", Text("second level")}}, layout), key, 2));
        EXPECT_EQ(2, levelsReady);
        const std::string entry = EntryFolder(key, 2);
        EXPECT_EQ(40u, CachingManager::CacheEntryName(key, 2).size());
        EXPECT_EQ(std::string(large.begin(), large.end()), TestSupport::readFile(JoinPath(entry, "mainData")));
        EXPECT_EQ("second level", TestSupport::readFile(JoinPath(entry, "level1")));
        EXPECT_FALSE(IsRegularFile(JoinPath(entry, "__lock")));
        EXPECT_TRUE(GetCachingManager().IsVersionCached(key, 2)) << compressed;
    }
}

TEST_F(DiskCacheFileStreamTest, CommittingOverAnExistingEntryReplacesIt) {
    WebStreamLayout layout;
    ASSERT_EQ("", Download(WriteWebStream({{"old", Text("first")}}, layout), "http://host/a.orvex", 1));
    ASSERT_EQ("", Download(WriteWebStream({{"new", Text("second")}}, layout), "http://host/a.orvex", 1));
    const std::string entry = EntryFolder("http://host/a.orvex", 1);
    EXPECT_FALSE(IsRegularFile(JoinPath(entry, "old")));
    EXPECT_EQ("second", TestSupport::readFile(JoinPath(entry, "new")));
}

TEST_F(DiskCacheFileStreamTest, NamesThatWouldHitTheStreamsOwnFilesAreNotWritten) {
    for (const char* name : {"__lock", "__info", ".", "", "../outside"}) {
        WebStreamLayout layout;
        layout.compressed = false;
        EXPECT_EQ("Couldn't write to cache file!",
                  Download(WriteWebStream({{name, Text("bytes")}}, layout), "http://host/bad.orvex", 0))
            << name;
        EXPECT_FALSE(IsDirectory(EntryFolder("http://host/bad.orvex", 0))) << name;
    }
}
