#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include "PlatformDependent/CommonWebPlugin/FileStreamCacheWriter.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "TestSupport/TempDir.h"
#include "WebStreamWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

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
    std::atomic<int> levelsReady{0};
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
    // A line break would also split the name in the entry's information.
    for (const char* name : {"__lock", "__info", ".", "", "../outside", "two\nlines", "carriage\rreturn"}) {
        WebStreamLayout layout;
        layout.compressed = false;
        EXPECT_EQ("Couldn't write to cache file!",
                  Download(WriteWebStream({{name, Text("bytes")}}, layout), "http://host/bad.orvex", 0))
            << name;
        EXPECT_FALSE(IsDirectory(EntryFolder("http://host/bad.orvex", 0))) << name;
    }
}

namespace {

// A stored container of two 6,000-byte files "a" and "b", listed in that order, whose
// directory gives them the data offsets asked for (the directory itself takes 24 bytes).
std::vector<uint8_t> TwoFilesAt(uint32_t aOffset, uint32_t bOffset) {
    const std::vector<WebStreamFile> files = {{"a", std::vector<uint8_t>(6000, 'a')},
                                              {"b", std::vector<uint8_t>(6000, 'b')}};
    WebStreamLayout layout;
    layout.compressed = false;
    std::vector<uint8_t> container = WriteWebStream(files, layout);
    const size_t data = container.size() - WriteWebStreamData(files).size();
    auto putOffset = [&](size_t record, uint32_t offset) {
        for (int i = 0; i < 4; ++i) container[data + 4 + 10 * record + 2 + i] = static_cast<uint8_t>(offset >> (24 - 8 * i));
    };
    putOffset(0, aOffset);
    putOffset(1, bOffset);
    return container;
}

}  // namespace

// Files are written one at a time as their bytes arrive: a directory whose files overlap or
// go backwards cannot be written that way and fails the download instead of never ending.
TEST_F(DiskCacheFileStreamTest, ADirectoryWhoseFilesOverlapOrGoBackwardsIsRefused) {
    struct Case {
        const char* what;
        uint32_t a, b;
        const char* error;
    };
    const Case cases[] = {
        {"in order", 24, 6024, ""},
        {"overlapping", 24, 3000, "Invalid Orvex Web File (Can't read Directory)."},
        {"backwards", 6024, 24, "Invalid Orvex Web File (Can't read Directory)."},
    };
    for (const Case& c : cases) {
        const std::string key = std::string("http://host/") + c.what;
        EXPECT_EQ(c.error, Download(TwoFilesAt(c.a, c.b), key, 1)) << c.what;
        EXPECT_EQ(c.error[0] == '\0', IsDirectory(EntryFolder(key, 1))) << c.what;
    }
}

// A piece that leaves the open file unfinished while an overlapping entry waits for it:
// writing the open file's bytes again is no progress, so the passes end.
TEST_F(DiskCacheFileStreamTest, RewritingTheOpenFileIsNoProgress) {
    FileStreamCacheWriter writer("http://host/overlap.orvex", 1);
    std::vector<FileStreamEntry> entries(2);
    entries[0].name = "b";
    entries[0].start = 3000;
    entries[0].end = 9000;
    entries[1].name = "a";
    entries[1].start = 24;
    entries[1].end = 6024;
    const std::vector<uint8_t> piece(5000, 'x');
    std::string error;
    // The waiting file lost this piece's bytes: the piece failed, not passed.
    EXPECT_FALSE(writer.WritePiece(entries, 0, piece.data(), piece.size(), error));
    EXPECT_EQ("Couldn't write to cache file!", error);
}

// An empty file has nothing to wait for: the files after it are written whole, wherever it
// stands and however the pieces fall, and the entry lists all of them.
TEST_F(DiskCacheFileStreamTest, AnEmptyFileHoldsNoFileBackAndIsCachedEmpty) {
    const std::vector<uint8_t> a(6000, 'a');
    const std::vector<uint8_t> b(300000, 'b');
    const std::vector<std::vector<WebStreamFile> > layouts = {
        {{"a", a}, {"empty", {}}, {"b", b}},
        {{"empty", {}}, {"a", a}, {"b", b}},
        {{"a", a}, {"b", b}, {"empty", {}}},
    };
    int run = 0;
    for (const std::vector<WebStreamFile>& files : layouts) {
        for (bool compressed : {false, true}) {
            WebStreamLayout layout;
            layout.compressed = compressed;
            const std::string key = "http://host/empty" + std::to_string(run++) + ".orvex";
            ASSERT_EQ("", Download(WriteWebStream(files, layout), key, 1)) << key;
            const std::string entry = EntryFolder(key, 1);
            EXPECT_EQ(std::string(a.begin(), a.end()), TestSupport::readFile(JoinPath(entry, "a"))) << key;
            EXPECT_EQ(std::string(b.begin(), b.end()), TestSupport::readFile(JoinPath(entry, "b"))) << key;
            EXPECT_TRUE(IsRegularFile(JoinPath(entry, "empty"))) << key;
            EXPECT_EQ(0, GetFileLength(JoinPath(entry, "empty"))) << key;
            std::vector<std::string> names;
            uint32_t time = 0;
            ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &names)) << key;
            EXPECT_EQ(3u, names.size()) << key;
        }
    }
}

// A piece whose waiting file was never written is no entry: nothing is committed.
TEST_F(DiskCacheFileStreamTest, AnEntryWithAFileNotWrittenIsNotCommitted) {
    FileStreamCacheWriter writer("http://host/short.orvex", 1);
    std::vector<FileStreamEntry> entries(1);
    entries[0].name = "a";
    entries[0].start = 0;
    entries[0].end = 100;
    const std::vector<uint8_t> piece(50, 'x');
    std::string error;
    ASSERT_TRUE(writer.WritePiece(entries, 0, piece.data(), piece.size(), error));
    EXPECT_FALSE(writer.Commit(entries, error));
    EXPECT_EQ("Couldn't write to cache file!", error);
    EXPECT_FALSE(GetCachingManager().IsVersionCached("http://host/short.orvex", 1));
}

// A directory that lists a name twice (in any letter case: the persistent manager takes
// them for one file), or an entry that runs past the data, is damage: the
// download fails with the directory's error whether it is kept in memory or in the cache,
// and nothing is committed. The same files with their own names and sizes are the control.
TEST_F(DiskCacheFileStreamTest, ADamagedDirectoryFailsTheDownloadInMemoryAndIntoTheCache) {
    const std::vector<uint8_t> a(6000, 'a');
    const std::vector<uint8_t> b(300000, 'b');
    const char* const kDamaged = "Invalid Orvex Web File (Can't read Directory).";
    struct Case {
        const char* what;
        std::vector<WebStreamFile> files;
        const char* error;
    };
    const Case cases[] = {
        {"control", {{"a", a}, {"b", b}, {"c", {}}}, ""},
        {"twice-second-empty", {{"a", a}, {"b", b}, {"a", {}}}, kDamaged},
        {"twice-first-empty", {{"a", {}}, {"b", b}, {"a", a}}, kDamaged},
        {"twice-both-whole", {{"a", a}, {"a", b}}, kDamaged},
        {"twice-in-another-case", {{"CustomAssetBundle-x", a}, {"customassetbundle-X", b}}, kDamaged},
        {"control-in-another-case", {{"CustomAssetBundle-x", a}, {"CustomAssetBundle-y", b}}, ""},
        {"past-the-data", {{"a", a}, {"b", b, 300001}}, kDamaged},
        {"past-the-data-far", {{"a", a, 0x7FFFFFF0}, {"b", b}}, kDamaged},
    };
    int run = 0;
    for (const Case& c : cases) {
        for (bool compressed : {false, true}) {
            for (bool cached : {false, true}) {
                WebStreamLayout layout;
                layout.compressed = compressed;
                const std::string key = "http://host/directory" + std::to_string(run++) + ".orvex";
                const std::string what = std::string(c.what) + (compressed ? " compressed" : " stored") +
                                         (cached ? " cached" : " in memory");
                EXPECT_EQ(c.error, Download(WriteWebStream(c.files, layout), cached ? key : std::string(), 1)) << what;
                EXPECT_EQ(cached && c.error[0] == '\0', IsDirectory(EntryFolder(key, 1))) << what;
            }
        }
    }
}

// Two downloads of one entry commit at once while a reader keeps reading it: each commit
// lands whole, so whenever the entry's information can be read every file it lists is
// there at the length it records; and the last commit leaves one whole entry.
TEST_F(DiskCacheFileStreamTest, CommitsOfOneEntryAtOnceLeaveItWholeForAReaderAtEveryMoment) {
    const std::vector<WebStreamFile> files = {{"CustomAssetBundle-race", std::vector<uint8_t>(3000, 'r')},
                                              {"b", std::vector<uint8_t>(2000, 'b')},
                                              {"c", std::vector<uint8_t>(1000, 'c')},
                                              {"d", {}}};
    WebStreamLayout layout;
    layout.compressed = false;
    const std::vector<uint8_t> container = WriteWebStream(files, layout);
    const std::string key = "http://host/race.orvex";
    ASSERT_EQ("", Download(container, key, 1));
    const std::string entry = EntryFolder(key, 1);

    std::atomic<bool> stop(false);
    std::atomic<int> reads(0);
    std::atomic<int> halfThere(0);
    std::thread reader([&] {
        while (!stop.load()) {
            uint32_t time = 0;
            std::vector<std::string> names;
            std::vector<int64_t> lengths;
            if (!CachingManager::ReadEntryInfo(entry, time, &names, &lengths)) {
                continue;
            }
            reads.fetch_add(1);
            for (size_t i = 0; i < names.size(); ++i) {
                const int64_t expected = i < lengths.size() ? lengths[i] : -2;
                if (GetFileLength(JoinPath(entry, names[i])) != expected) {
                    halfThere.fetch_add(1);
                    break;
                }
            }
        }
    });
    std::vector<std::thread> downloads;
    for (int writer = 0; writer < 2; ++writer) {
        downloads.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                EXPECT_EQ("", Download(container, key, 1));
            }
        });
    }
    for (std::thread& download : downloads) download.join();
    // The reader must have looked at the entry at least once after the commits began.
    while (reads.load() < 1) std::this_thread::yield();
    stop.store(true);
    reader.join();
    EXPECT_EQ(0, halfThere.load()) << reads.load() << " reads";
    std::vector<std::string> names;
    std::vector<int64_t> lengths;
    uint32_t time = 0;
    ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &names, &lengths));
    EXPECT_EQ((std::vector<int64_t>{3000, 2000, 1000, 0}), lengths);
    EXPECT_EQ("", TestSupport::readFile(JoinPath(entry, "d")));
    EXPECT_EQ(std::string(1000, 'c'), TestSupport::readFile(JoinPath(entry, "c")));
}

// A container without files would be committed as an entry its own reader refuses.
TEST_F(DiskCacheFileStreamTest, AContainerWithoutFilesIsNotCommitted) {
    for (bool compressed : {false, true}) {
        WebStreamLayout layout;
        layout.compressed = compressed;
        const std::string key = compressed ? "http://host/none.orvex" : "http://host/none-stored.orvex";
        EXPECT_EQ("Couldn't write cache header file.", Download(WriteWebStream({}, layout), key, 1)) << key;
        EXPECT_FALSE(IsDirectory(EntryFolder(key, 1))) << key;
    }
}
