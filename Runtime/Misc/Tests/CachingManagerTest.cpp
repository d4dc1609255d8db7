/*
 * Exercises the download cache on disk: how entries are named, how their information text is read
 * and written, how commits replace them, and how expiry and freeing space remove them. Tests that
 * touch the disk run under a temporary HOME, and those that need a settled index wait for the
 * background scan before they change entries. Several tables of cases replace, delete or damage an
 * entry between two steps, to show that an action affects the folder or token it began with.
 * Messages are caught through a global callback, which has to be taken off again.
 */
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/CachedEntryFolder.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Misc/Tests/OrvexRawWriter.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points HOME at a fresh folder for one test and puts it back after.
class TemporaryHome {
public:
    // mkdtemp writes the chosen name into its argument, so the pattern has to be a writable array
    // and not a string literal.
    TemporaryHome() {
        char pattern[] = "/tmp/cache-home-XXXXXX";
        m_Folder = mkdtemp(pattern);
        const char* home = getenv("HOME");
        // Kept beside the old value because an unset HOME and an empty one would both be stored as
        // an empty string, yet they are put back differently.
        m_HadHome = home != nullptr;
        m_OldHome = m_HadHome ? home : "";
        setenv("HOME", m_Folder.c_str(), 1);
    }
    // Tests declare this object first, so it is destroyed last, after the managers and caches that
    // use the folder.
    ~TemporaryHome() {
        if (m_HadHome) {
            setenv("HOME", m_OldHome.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        DeleteRecursively(m_Folder);
    }
    const std::string& Folder() const { return m_Folder; }

private:
    std::string m_Folder;
    std::string m_OldHome;
    bool m_HadHome;
};

TEST(CachingManager, EntryNameIsTheSha1OfTheLastPathPartWithItsVersion) {
    struct Case {
        const char* url;
        int version;
        const char* name;
    };
    // The host, the folders and the query do not count, so three different URLs share one name at
    // version 0. Only the last path part and the version tell entries apart.
    const Case cases[] = {
        {"http://host/bundles/bundle.orvex", 3, "a232919877919f958756968f66652d6555217e8d"},
        {"http://host/bundle.orvex", 0, "509f4848327894efe1b55c4379bf4df6d5e062b6"},
        {"http://other/x/bundle.orvex?session=12", 0, "509f4848327894efe1b55c4379bf4df6d5e062b6"},
        {"bundle.orvex", 0, "509f4848327894efe1b55c4379bf4df6d5e062b6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CachingManager::CacheEntryName(c.url, c.version), c.name) << c.url;
    }
}

TEST(CachingManager, DefaultCacheNameRewritesSymbols) {
    // The result depends on which folders exist under the cache root, so the test needs a root of
    // its own.
    TemporaryHome home;
    // Comma, full stop and slash each become an underscore while spaces stay. The double
    // underscore is the rewritten full stop followed by the separator between the two names.
    EXPECT_EQ(CachingManager::DefaultCacheName("Kora Games, Inc.", "Tide/Well"), "Kora Games_ Inc__Tide_Well");
    // A cache made under the older rewriting (the character after a symbol) keeps being used.
    EXPECT_EQ(CachingManager::DefaultCacheName("Ko.ra", "Ga!me"), "Ko_ra_Ga_me");
    // In the older form the dot stays and the r after it is replaced. Once a folder of that name
    // exists, the same call returns it instead of the new form.
    ASSERT_TRUE(CreateFolderRecursive(JoinPath(CachingManager::GetCacheRoot(), "Ko._a_Ga!_e")));
    EXPECT_EQ(CachingManager::DefaultCacheName("Ko.ra", "Ga!me"), "Ko._a_Ga!_e");
}

TEST(CachingManager, EntryInfoIsReadOnlyWhenWhole) {
    TemporaryHome home;
    struct Case {
        const char* text;
        bool readsTime;
        bool readsFiles;
    };
    // The text is a negative number, a time, a count and that many names. Without a negative first
    // line or without the count, not even the time is read; a zero count, too few names or a name
    // with a slash fails only the file list.
    const Case cases[] = {
        {"-1\n1700000000\n2\nCustomAssetBundle-1\nCustomAssetBundle-1.resS\n", true, true},
        {"-1\n1700000000\n2\nCustomAssetBundle-1\n", true, false},
        {"-1\n1700000000\n0\n", true, false},
        {"1\n1700000000\n1\nCustomAssetBundle-1\n", false, false},
        {"-1\n1700000000\n", false, false},
        {"-1\n1700000000\n1\n../../outside\n", true, false},
        {"-1\n1700000000\n1\nsub/file\n", true, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBufferToFile(c.text, strlen(c.text), JoinPath(home.Folder(), "__info")));
        uint32_t time = 0;
        std::vector<std::string> files;
        // With a null list only the header is judged, so a record with bad names can still give
        // its time.
        EXPECT_EQ(CachingManager::ReadEntryInfo(home.Folder(), time, nullptr), c.readsTime) << c.text;
        EXPECT_EQ(CachingManager::ReadEntryInfo(home.Folder(), time, &files), c.readsFiles) << c.text;
        if (c.readsFiles) {
            EXPECT_EQ(time, 1700000000u);
            // Two is right for every case that gets here, since just the first one has a readable
            // list.
            EXPECT_EQ(files.size(), 2u);
        }
    }
}

// The token follows the names, or the lengths when they are recorded; entries written
// before it are read as they were, and a damaged one fails nothing but the token.
TEST(CachingManager, EntryInfoTokensAreReadFromEveryForm) {
    TemporaryHome home;
    const std::string token = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string text;
        size_t lengths;
        const char* token;
        bool damaged;
    };
    // A sound token is exactly 32 lower-case hexadecimal digits. One digit short, one too many,
    // upper case and the bare word are all damaged, while a last line that does not begin with the
    // word token is ignored and counts as no token at all.
    const Case cases[] = {
        {"-1\n7\n1\nCustomAssetBundle-1\n", 0, "", false},
        {"-1\n7\n1\nCustomAssetBundle-1\n5\n", 1, "", false},
        {"-1\n7\n1\nCustomAssetBundle-1\n5\ntoken " + token + "\n", 1, token.c_str(), false},
        {"-1\n7\n1\nCustomAssetBundle-1\ntoken " + token + "\n", 0, token.c_str(), false},
        {"-1\n7\n1\nCustomAssetBundle-1\n5\ntoken " + token.substr(1) + "\n", 1, "", true},
        {"-1\n7\n1\nCustomAssetBundle-1\n5\ntoken 0123456789ABCDEF0123456789ABCDEF\n", 1, "", true},
        {"-1\n7\n1\nCustomAssetBundle-1\n5\ntoken\n", 1, "", true},
        {"-1\n7\n1\nCustomAssetBundle-1\n5\ntoken " + token + "0\n", 1, "", true},
        {"-1\n7\n1\nCustomAssetBundle-1\n5\nan older writer's line\n", 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteBufferToFile(c.text.data(), c.text.size(), JoinPath(home.Folder(), "__info")));
        uint32_t time = 0;
        std::vector<std::string> files;
        std::vector<int64_t> lengths;
        EntryToken read;
        // Must succeed for the damaged cases too: a bad token costs the token, not the record.
        ASSERT_TRUE(CachingManager::ReadEntryInfo(home.Folder(), time, &files, &lengths, &read));
        EXPECT_EQ(time, 7u);
        EXPECT_EQ(files, std::vector<std::string>{"CustomAssetBundle-1"});
        EXPECT_EQ(lengths.size(), c.lengths);
        EXPECT_EQ(read.value, c.token);
        EXPECT_EQ(read.damaged, c.damaged);
        // The time alone, as the index reads it, with the token beside it.
        EntryToken timeAlone;
        // Reads the same record through an opened folder instead of a path; both ways have to
        // agree on the token.
        const CachedEntryFolder opened(home.Folder());
        ASSERT_TRUE(opened.ReadTime(time, &timeAlone));
        EXPECT_EQ(timeAlone.value, c.token);
        EXPECT_EQ(timeAlone.damaged, c.damaged);
        // Every rewrite keeps a sound token and replaces a damaged or missing one.
        const std::string kept = CachingManager::TokenToKeep(read);
        EXPECT_EQ(32u, kept.size());
        // For a sound token both sides are true. For a missing or damaged one the replacement has
        // 32 characters, so it cannot equal the empty string, and both sides are false.
        EXPECT_EQ(c.token[0] != '\0', kept == c.token);
    }
    const std::string written = CachingManager::NewEntryToken();
    // Two tokens made one after the other must differ, since equality is what ties a listing to
    // its folder.
    ASSERT_NE(written, CachingManager::NewEntryToken());
    // The writer returns 0 on failure, so a nonzero result is the sign of success.
    ASSERT_NE(0u, CachingManager::WriteEntryInfo(home.Folder(), {"CustomAssetBundle-1"}, 9, {5}, written));
    uint32_t time = 0;
    std::vector<std::string> files;
    EntryToken read;
    ASSERT_TRUE(CachingManager::ReadEntryInfo(home.Folder(), time, &files, nullptr, &read));
    EXPECT_EQ(read.value, written);
    // Without lengths there is no token to write.
    ASSERT_NE(0u, CachingManager::WriteEntryInfo(home.Folder(), {"CustomAssetBundle-1"}, 9, {}, written));
    ASSERT_TRUE(CachingManager::ReadEntryInfo(home.Folder(), time, &files, nullptr, &read));
    // The token was passed in, and the write succeeded without it.
    EXPECT_EQ(read.value, "");
}

TEST(CachingManager, WithoutHomeTheCacheIsDisabled) {
    TemporaryHome home;
    // Done after the temporary home is set up, so that its destructor still puts the former value
    // back.
    unsetenv("HOME");
    CachingManager manager;
    manager.SetUp();
    EXPECT_FALSE(manager.GetEnabled());
    // No home gives an empty root and not a relative path, so nothing can be created or deleted in
    // the working directory by accident.
    EXPECT_EQ(CachingManager::GetCacheRoot(), "");
    EXPECT_EQ(CachingManager::GetTempFolder(), "");
    EXPECT_FALSE(manager.CleanNamedCache("anything"));
}

TEST(CachingManager, CleanNamedCacheRefusesNamesOutsideTheRoot) {
    TemporaryHome home;
    // Lies in the home folder but outside the cache root, as the target a climbing name might
    // reach.
    const std::string outside = JoinPath(home.Folder(), "keep");
    ASSERT_TRUE(CreateFolderRecursive(outside));
    CachingManager manager;
    // An empty name would stand for the root itself; the others climb out of it or go below a
    // single folder.
    for (const char* name : {"", "../../keep", "..", "a/b"}) {
        EXPECT_FALSE(manager.CleanNamedCache(name)) << name;
    }
    EXPECT_TRUE(IsDirectory(outside));
    // The counterpart to the refusals: a plain name of an existing folder is accepted, so it was
    // the names above that were turned down.
    ASSERT_TRUE(CreateFolderRecursive(JoinPath(CachingManager::GetCacheRoot(), "Old_Cache")));
    EXPECT_TRUE(manager.CleanNamedCache("Old_Cache"));
    EXPECT_FALSE(IsDirectory(JoinPath(CachingManager::GetCacheRoot(), "Old_Cache")));
}

TEST(CachingManager, StoredContainerIsAnEntryUnderItsSha1Name) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    ASSERT_TRUE(manager.GetEnabled());
    OrvexRawWriter writer;
    // Each pair is a file name and its contents; storing the container unpacks them into the
    // entry's folder under these names.
    writer.files = {{"CustomAssetBundle-9", "objects"}, {"CustomAssetBundle-9.resS", "pixels"}};
    const std::vector<unsigned char> bytes = writer.Write();
    const std::string url = "http://host/bundle.orvex";
    ASSERT_TRUE(manager.StoreContainer(url, 3, bytes.data(), bytes.size()));
    const std::string entry = JoinPath(manager.GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(url, 3));
    std::string text;
    ASSERT_TRUE(ReadWholeFileToString(text, JoinPath(entry, "CustomAssetBundle-9.resS")));
    EXPECT_EQ(text, "pixels");
    EXPECT_TRUE(manager.IsVersionCached(url, 3));
    // The version is part of the hashed name, so version 4 leads to a folder that does not exist.
    EXPECT_FALSE(manager.IsVersionCached(url, 4));
    // A finished commit leaves no lock file behind.
    EXPECT_FALSE(IsRegularFile(JoinPath(entry, "__lock")));
}

// The rule the version before tokens read an entry's information by, lengths asked for: a
// line after the names starts the lengths, one digits-only line per name.
bool PreviousVersionReads(const std::string& text) {
    std::vector<std::string> lines;
    size_t position = 0;
    while (position < text.size()) {
        const size_t end = text.find('\n', position);
        // Text that ends in a newline gives no empty last line, and a last line without a newline
        // is still taken.
        lines.push_back(text.substr(position, end == std::string::npos ? std::string::npos : end - position));
        position = end == std::string::npos ? text.size() : end + 1;
    }
    // atoi gives 0 for text that is not a number, so such a first line is refused along with
    // positive ones.
    if (lines.size() < 3 || atoi(lines[0].c_str()) >= 0) {
        return false;
    }
    const long count = atol(lines[2].c_str());
    // The count is tested for being positive before the cast, since a negative value would turn
    // into a huge unsigned one.
    if (count <= 0 || lines.size() < 3 + static_cast<size_t>(count)) {
        return false;
    }
    // The names end the text: a record without lengths is complete.
    if (lines.size() == 3 + static_cast<size_t>(count)) {
        return true;
    }
    for (long i = 0; i < count; ++i) {
        // With one name the length is at index 4, after three header lines and the name. Lines
        // past the lengths are not looked at, which is why a token may stand there; directly after
        // the names it would be taken for a length and refused.
        const size_t at = 3 + count + i;
        if (at >= lines.size() || lines[at].empty() || lines[at].size() > 12 ||
            lines[at].find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
    }
    return true;
}

// Whatever this version writes, a commit or the rewrite of an entry of any form, the version
// before tokens still reads (a player of it shares the cache folder). Only an entry with
// lengths carries a token.
TEST(CachingManager, ThePreviousVersionReadsEveryEntryInfoThisOneWrites) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    // The index is filled by a background thread; waiting for it keeps the scan from meeting the
    // entry while the test rewrites it.
    while (!manager.IsReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-1", "objects"}};
    const std::vector<unsigned char> bytes = writer.Write();
    const std::string url = "http://host/shared.orvex";
    ASSERT_TRUE(manager.StoreContainer(url, 1, bytes.data(), bytes.size()));
    const std::string entry = JoinPath(manager.GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(url, 1));
    const std::string info = JoinPath(entry, "__info");
    std::string committed;
    ASSERT_TRUE(ReadWholeFileToString(committed, info));
    // Checks the text of a real commit, before the cases below overwrite it.
    EXPECT_TRUE(PreviousVersionReads(committed)) << committed;
    const std::string token = "0123456789abcdef0123456789abcdef";
    // Every form an entry's information is found in, rewritten as a use marks it.
    struct Case {
        std::string text;
        bool tokenAfter;
    };
    // What decides is whether lengths are present. With them the entry ends up with a token, new
    // or kept; without them even a token that was there is dropped, as in the fourth case.
    const Case cases[] = {
        {"-1\n7\n1\nCustomAssetBundle-1\n", false},
        {"-1\n7\n1\nCustomAssetBundle-1\n7\n", true},
        {"-1\n7\n1\nCustomAssetBundle-1\n7\ntoken " + token + "\n", true},
        {"-1\n7\n1\nCustomAssetBundle-1\ntoken " + token + "\n", false},
        {"-1\n7\n1\nCustomAssetBundle-1\n7\ntoken 12#\n", true},
        {"-1\n7\n1\nCustomAssetBundle-1\n7\nan older writer's line\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Replaces just the information text; the entry's folder and its other files stay as the
        // commit left them.
        ASSERT_TRUE(WriteBufferToFile(c.text.data(), c.text.size(), info));
        ASSERT_TRUE(manager.MarkAsUsed(url, 1));
        std::string rewritten;
        ASSERT_TRUE(ReadWholeFileToString(rewritten, info));
        EXPECT_TRUE(PreviousVersionReads(rewritten)) << rewritten;
        uint32_t time = 0;
        std::vector<std::string> files;
        std::vector<int64_t> lengths;
        EntryToken read;
        ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &files, &lengths, &read));
        EXPECT_EQ(c.tokenAfter, !read.value.empty());
        // Holds for the case that began with a damaged token as well, since the rewrite replaced
        // it.
        EXPECT_FALSE(read.damaged);
    }
    // The writers' own forms, with and without lengths.
    for (const std::vector<int64_t>& lengths : {std::vector<int64_t>{}, std::vector<int64_t>{7}}) {
        // The token is passed in both rounds; the round without lengths must leave it out for the
        // text to stay readable.
        const std::string text = CachingManager::EntryInfoText({"CustomAssetBundle-1"}, 9, lengths, token);
        EXPECT_TRUE(PreviousVersionReads(text)) << text;
    }
}

// Marking an entry used rewrites its information with the time alone: the file list and
// lengths stay, and the index moves the entry to its newest end. (A commit landing between
// its read and its write is the entry folder's case below.)
TEST(CachingManager, MarkAsUsedKeepsTheEntrysRecordAndRenewsItsTime) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    while (!manager.IsReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-u", "objects"}, {"CustomAssetBundle-u.resS", "pixels"}};
    const std::vector<unsigned char> bytes = writer.Write();
    const std::string url = "http://host/used.orvex";
    ASSERT_TRUE(manager.StoreContainer(url, 2, bytes.data(), bytes.size()));
    const std::string entry = JoinPath(manager.GetCurrentCache()->GetFolder(), CachingManager::CacheEntryName(url, 2));
    const std::vector<std::string> names = {"CustomAssetBundle-u", "CustomAssetBundle-u.resS"};
    // A time of 1000 is far in the past, so the renewal shows without waiting for the clock to
    // move on. The lengths 7 and 6 are those of the two stored files.
    ASSERT_NE(0u, CachingManager::WriteEntryInfo(entry, names, 1000, {7, 6}));
    EXPECT_TRUE(manager.MarkAsUsed(url, 2));
    // Version 5 was not stored, so there is no entry to mark.
    EXPECT_FALSE(manager.MarkAsUsed(url, 5));
    uint32_t time = 0;
    std::vector<std::string> files;
    std::vector<int64_t> lengths;
    ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &files, &lengths));
    EXPECT_GT(time, 1000u);
    EXPECT_EQ(files, names);
    EXPECT_EQ(lengths, (std::vector<int64_t>{7, 6}));
    // Written before tokens, it gains one; one it has is kept.
    EntryToken token;
    ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &files, &lengths, &token));
    EXPECT_EQ(32u, token.value.size());
    EXPECT_TRUE(manager.MarkAsUsed(url, 2));
    EntryToken kept;
    ASSERT_TRUE(CachingManager::ReadEntryInfo(entry, time, &files, &lengths, &kept));
    EXPECT_EQ(token.value, kept.value);
    const std::vector<DownloadCache::Entry> listed = manager.GetCurrentCache()->GetEntries();
    ASSERT_FALSE(listed.empty());
    // The list runs from the least to the most recently used, so the entry just marked is at the
    // back.
    EXPECT_EQ(listed.back().folder, entry);
    EXPECT_EQ(listed.back().lastUsed, time);
}

// Counts matches instead of stopping at the first, so an entry listed twice shows up as 2.
int CountListed(DownloadCache& cache, const std::string& folder) {
    int count = 0;
    for (const DownloadCache::Entry& entry : cache.GetEntries()) count += entry.folder == folder;
    return count;
}

// An entry folder acts on the folder it opened. Dropped while still at its path, it is gone
// and unlisted; a commit that replaced it keeps its folder, record and listing; an entry
// already gone is unlisted; a drop that cannot move the entry says so.
TEST(CachedEntryFolder, ActsOnTheFolderItOpenedNeverOnOneThatTookItsPlace) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    while (!manager.IsReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DownloadCache& cache = *manager.GetCurrentCache();
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-d", "objects"}, {"CustomAssetBundle-d.resS", "pixels"}};
    const std::vector<unsigned char> first = writer.Write();
    // The two containers differ only in the contents of the second file, which later tells whose
    // folder is at the path.
    writer.files[1].second = "pixels of the next commit";
    const std::vector<unsigned char> next = writer.Write();
    // What happens to the path between opening the entry and dropping it.
    enum Meanwhile { kNothing, kCommitted, kDeleted, kFileInItsPlace };
    struct Case {
        const char* what;
        Meanwhile meanwhile;
        bool folderAfter;
        int listedAfter;
        bool logged;
    };
    const Case cases[] = {
        {"still at its path", kNothing, false, 0, false},
        {"replaced by a commit", kCommitted, true, 1, false},
        {"already gone", kDeleted, false, 0, false},
        {"a file in its place", kFileInItsPlace, false, 1, true},
    };
    // A lambda without captures can still reach a static, which is how the callback gets at the
    // list. It lasts beyond the loop, so each case empties it first.
    static std::vector<std::string> logs;
    SetLogMessageCallback([](const std::string& message, const std::string&, int) { logs.push_back(message); });
    for (const Case& c : cases) {
        logs.clear();
        const std::string url = std::string("http://host/") + c.what;
        ASSERT_TRUE(manager.StoreContainer(url, 1, first.data(), first.size())) << c.what;
        const std::string path = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName(url, 1));
        // Opened before anything else happens to the path, so in each case it stands for the
        // folder of the first commit.
        const CachedEntryFolder entry(path);
        ASSERT_TRUE(entry.IsOpen()) << c.what;
        if (c.meanwhile == kCommitted) {
            ASSERT_TRUE(manager.StoreContainer(url, 1, next.data(), next.size())) << c.what;
            // What a load of the old entry writes back does not reach the new one.
            EXPECT_TRUE(CachingManager::WriteEntryInfo(path, {"CustomAssetBundle-d"}, 5, {7}) > 0) << c.what;
            // The write through the old folder must fail. Had its time of 9 reached the new
            // folder, the check for 5 further down would show it.
            EXPECT_FALSE(entry.WriteInfo({"CustomAssetBundle-d", "CustomAssetBundle-d.resS"}, 9, {7, 6},
                                         CachingManager::NewEntryToken()))
                << c.what;
        } else if (c.meanwhile != kNothing) {
            DeleteRecursively(path);
            if (c.meanwhile == kFileInItsPlace) {
                WriteBufferToFile("x", 1, path);
            }
        }
        // Only the untouched case is still at its path: a new folder or a file of the same name
        // does not count as the one that was opened.
        EXPECT_EQ(entry.IsAtItsPath(), c.meanwhile == kNothing) << c.what;
        entry.Drop(cache);
        EXPECT_EQ(IsDirectory(path), c.folderAfter) << c.what;
        // The replaced entry keeps the listing the new commit made. With a file in the way the
        // listing also stays, but there a message is logged.
        EXPECT_EQ(CountListed(cache, path), c.listedAfter) << c.what;
        EXPECT_EQ(!logs.empty(), c.logged) << c.what;
        if (c.meanwhile == kCommitted) {
            EXPECT_EQ("pixels of the next commit", TestSupport::readFile(JoinPath(path, "CustomAssetBundle-d.resS")));
            uint32_t time = 0;
            std::vector<std::string> files;
            std::vector<int64_t> lengths;
            ASSERT_TRUE(CachingManager::ReadEntryInfo(path, time, &files, &lengths));
            EXPECT_EQ(time, 5u);
        }
        if (c.meanwhile == kFileInItsPlace) {
            EXPECT_TRUE(IsRegularFile(path));
            remove(path.c_str());
        }
    }
    // The callback is global and would go on collecting the messages of later tests.
    SetLogMessageCallback(nullptr);
}

// Space freed by entry: the oldest entry's folder goes only while it is the one that was
// listed. A commit of the same URL that has put its folder in that place, and lists it only
// after, keeps it whole; the old listing goes with its bytes either way.
TEST(DownloadCache, FreeSpaceDeletesTheListedFolderNeverOneThatTookItsPlace) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    while (!manager.IsReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DownloadCache& cache = *manager.GetCurrentCache();
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-f", "objects"}, {"CustomAssetBundle-f.resS", "pixels"}};
    const std::vector<unsigned char> first = writer.Write();
    enum Meanwhile { kNothing, kCommitted, kDeleted, kFileInItsPlace };
    struct Case {
        const char* what;
        Meanwhile meanwhile;
        bool folderAfter;
    };
    const Case cases[] = {
        {"still at its path", kNothing, false},
        {"replaced by a commit not yet listed", kCommitted, true},
        {"already gone", kDeleted, false},
        {"a file in its place", kFileInItsPlace, false},
    };
    for (const Case& c : cases) {
        const std::string url = std::string("http://host/") + c.what;
        ASSERT_TRUE(manager.StoreContainer(url, 1, first.data(), first.size())) << c.what;
        const std::string path = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName(url, 1));
        // Made for each case though only the commit case fills it; the end of the loop deletes it.
        const std::string next = CachingManager::GetTempFolder();
        if (c.meanwhile == kCommitted) {
            // A commit's folder moved into place, as StoreContainer does before it lists it.
            ASSERT_TRUE(WriteBufferToFile("next", 4, JoinPath(next, "CustomAssetBundle-f"))) << c.what;
            // Moves the folder without listing it, which is the moment between the two steps of a
            // commit: the index still describes the folder that was there before.
            ASSERT_EQ(CachingManager::EntryMove::kMoved, CachingManager::MoveEntryIntoPlace(next, path)) << c.what;
        } else if (c.meanwhile != kNothing) {
            DeleteRecursively(path);
            if (c.meanwhile == kFileInItsPlace) {
                WriteBufferToFile("x", 1, path);
            }
        }
        // With the limit set to what is in use now, asking for a single byte more forces an entry
        // out.
        cache.SetMaximumBytes(cache.GetBytesUsed());
        // Succeeds in every case, even where the folder stays, because the old listing and its
        // bytes are given up.
        EXPECT_TRUE(cache.FreeSpace(1)) << c.what;
        // Lifts the limit again so that the next case can store its container.
        cache.SetMaximumBytes(DownloadCache::kUnlimitedBytes);
        EXPECT_EQ(0u, cache.GetBytesUsed()) << c.what;
        EXPECT_EQ(0, CountListed(cache, path)) << c.what;
        EXPECT_EQ(c.folderAfter, IsDirectory(path)) << c.what;
        if (c.meanwhile == kCommitted) {
            EXPECT_EQ("next", TestSupport::readFile(JoinPath(path, "CustomAssetBundle-f"))) << c.what;
            // The moved folder is in no listing, so the test has to remove it itself.
            DeleteRecursively(path);
        }
        if (c.meanwhile == kFileInItsPlace) {
            EXPECT_TRUE(IsRegularFile(path)) << c.what;
            remove(path.c_str());
        }
        DeleteRecursively(next);
    }
}

// The index thread reads an entry while a commit of the same entry swaps its folder in and
// lists it: what the index lists afterwards is the commit's folder, counted once, and freeing
// space deletes that folder rather than leaving it on disk uncounted.
TEST(DownloadCache, AnEntryReadBeforeACommitReplacedItLeavesTheCommitListed) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    while (!manager.IsReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DownloadCache& cache = *manager.GetCurrentCache();
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-r", "objects"}};
    const std::vector<unsigned char> first = writer.Write();
    writer.files[0].second = "objects of the next commit";
    const std::vector<unsigned char> next = writer.Write();
    const std::string url = "http://host/raced";
    ASSERT_TRUE(manager.StoreContainer(url, 1, first.data(), first.size()));
    const std::string path = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName(url, 1));
    // Takes the entry out of the index but leaves it on disk, which is how the index thread meets
    // an entry it has not listed yet.
    cache.RemoveEntry(path);
    // Holds the folder of the first commit; the next line puts another in its place and lists that
    // one.
    const CachedEntryFolder read(path);
    ASSERT_TRUE(manager.StoreContainer(url, 1, next.data(), next.size()));
    const uint64_t used = cache.GetBytesUsed();
    ASSERT_NE(0u, used);
    // The late listing comes with the old folder but the size measured at the path. Adding it
    // blindly would list the path twice or count its bytes twice.
    cache.AddEntry(read, CachingManager::GetFolderSize(path));
    EXPECT_EQ(1, CountListed(cache, path));
    EXPECT_EQ(used, cache.GetBytesUsed());
    // The entry fills the limit exactly, so one more byte can be had only by deleting it. That
    // works only if the listing describes the folder now on disk.
    cache.SetMaximumBytes(used);
    EXPECT_TRUE(cache.FreeSpace(1));
    cache.SetMaximumBytes(DownloadCache::kUnlimitedBytes);
    EXPECT_FALSE(IsDirectory(path));
    EXPECT_EQ(0u, cache.GetBytesUsed());
}

// Freeing space acts on a listed entry only when the folder it opens carries the listed
// token (where the file system keeps no birth time, a later folder may be given the same
// device and inode). An entry written before tokens is judged as before, whatever token it
// gained since, and so is one that the version before tokens rewrote without its token; one
// whose token is damaged is never freed by its listing, and says so once.
TEST(DownloadCache, AnEntryIsFreedOnlyWhenItsFolderCarriesTheListedToken) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    while (!manager.IsReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DownloadCache& cache = *manager.GetCurrentCache();
    // The state of the token when the entry is listed; the next line has what happens to it
    // between listing and freeing.
    enum Written { kWithToken, kWithoutToken, kDamagedToken };
    enum Meanwhile { kNothing, kAnotherToken, kGainedAToken, kLostItsToken, kTokenDamaged };
    struct Case {
        const char* what;
        Written written;
        Meanwhile meanwhile;
        bool freed;
        bool folderAfter;
        int listedAfter;
        size_t logs;
    };
    // Freed means the listing and its bytes went, not that the folder did: with another token in
    // place the call succeeds and the folder stays. A damaged token blocks both, so the entry
    // remains on disk and listed, with one message for the two passes.
    const Case cases[] = {
        {"its own token", kWithToken, kNothing, true, false, 0, 0},
        {"another token in its place", kWithToken, kAnotherToken, true, true, 0, 0},
        {"written before tokens", kWithoutToken, kNothing, true, false, 0, 0},
        {"written before tokens, rewritten since", kWithoutToken, kGainedAToken, true, false, 0, 0},
        {"a damaged token", kDamagedToken, kNothing, false, true, 1, 1},
        // The version before tokens rewrites the entry without its token.
        {"its token lost to an older rewrite", kWithToken, kLostItsToken, true, false, 0, 0},
        {"its token damaged since", kWithToken, kTokenDamaged, false, true, 1, 1},
    };
    static std::vector<std::string> logs;
    SetLogMessageCallback([](const std::string& message, const std::string&, int) { logs.push_back(message); });
    const std::vector<std::string> names = {"CustomAssetBundle-t"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        // The entry is named after the case and built by hand, without a container, which leaves
        // the test free to choose the token.
        const std::string path = JoinPath(CachingManager::GetCacheFolder(cache, std::string(), true), c.what);
        ASSERT_TRUE(CreateFolderRecursive(path));
        ASSERT_TRUE(WriteBufferToFile("objects", 7, JoinPath(path, "CustomAssetBundle-t")));
        const uint32_t now = CachingManager::Now();
        // The damaged record is written as plain text; 12# is neither 32 characters long nor
        // hexadecimal.
        if (c.written == kDamagedToken) {
            const std::string text = FormatString("-1\n%u\n1\nCustomAssetBundle-t\n7\ntoken 12#\n", now);
            ASSERT_TRUE(WriteBufferToFile(text.data(), text.size(), JoinPath(path, "__info")));
        } else {
            ASSERT_NE(0u, CachingManager::WriteEntryInfo(path, names, now, {7},
                                                         c.written == kWithToken ? CachingManager::NewEntryToken()
                                                                                 : std::string()));
        }
        // The size of 40 is given by the caller and need not match the 7 bytes of the file.
        cache.AddEntry(path, 40);
        ASSERT_EQ(1, CountListed(cache, path));
        if (c.meanwhile == kAnotherToken || c.meanwhile == kGainedAToken) {
            // Rewritten in place: the same device, inode and birth time, another token.
            ASSERT_NE(0u, CachingManager::WriteEntryInfo(path, names, now, {7}, CachingManager::NewEntryToken()));
        } else if (c.meanwhile == kLostItsToken) {
            // Leaving out the token argument writes a record without one, while the index still
            // remembers the token it listed.
            ASSERT_NE(0u, CachingManager::WriteEntryInfo(path, names, now, {7}));
        } else if (c.meanwhile == kTokenDamaged) {
            const std::string text = FormatString("-1\n%u\n1\nCustomAssetBundle-t\n7\ntoken 12#\n", now);
            ASSERT_TRUE(WriteBufferToFile(text.data(), text.size(), JoinPath(path, "__info")));
        }
        // Twice: what is kept is not reported again.
        for (int pass = 0; pass < 2; ++pass) {
            cache.SetMaximumBytes(cache.GetBytesUsed());
            const bool freed = cache.FreeSpace(1);
            // The result is judged on the first pass only; by the second the entry may be gone
            // already, and that pass is there for the message count.
            EXPECT_TRUE(pass > 0 || freed == c.freed);
            cache.SetMaximumBytes(DownloadCache::kUnlimitedBytes);
        }
        EXPECT_EQ(c.folderAfter, IsDirectory(path));
        EXPECT_EQ(c.listedAfter, CountListed(cache, path));
        EXPECT_EQ(c.logs, logs.size());
        if (c.written == kDamagedToken || c.meanwhile == kTokenDamaged) {
            // Still an entry a cached load reads, and its next rewrite gives it a sound token.
            uint32_t time = 0;
            std::vector<std::string> files;
            EntryToken token;
            EXPECT_TRUE(CachingManager::ReadEntryInfo(path, time, &files, nullptr, &token));
            EXPECT_EQ(files, names);
            EXPECT_TRUE(token.damaged);
        }
        // Kept entries are still listed, and the next case would find them in its index, so
        // listing and folder are both removed here.
        cache.RemoveEntry(path);
        DeleteRecursively(path);
    }
    SetLogMessageCallback(nullptr);
}

// A folder that cannot be read is not listed: as the oldest entry, its space would be freed
// without deleting it. One that is simply gone is not worth a line.
TEST(DownloadCache, AnEntryThatCannotBeOpenedIsNotListed) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    while (!manager.IsReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DownloadCache& cache = *manager.GetCurrentCache();
    static std::vector<std::string> logs;
    SetLogMessageCallback([](const std::string& message, const std::string&, int) { logs.push_back(message); });
    // In neither case is there a folder to open; only the one where something else is at the path
    // is worth a message.
    const struct {
        const char* what;
        bool file;
        bool logged;
    } cases[] = {{"gone", false, false}, {"a file in its place", true, true}};
    for (const auto& c : cases) {
        logs.clear();
        const std::string path = JoinPath(CachingManager::GetCacheFolder(cache, std::string(), true), c.what);
        if (c.file) {
            ASSERT_TRUE(WriteBufferToFile("x", 1, path)) << c.what;
        }
        cache.AddEntry(path, 100);
        EXPECT_EQ(0, CountListed(cache, path)) << c.what;
        // The 100 bytes passed in must not be counted when the entry is turned away, or they would
        // weigh on the limit with nothing to delete for them.
        EXPECT_EQ(0u, cache.GetBytesUsed()) << c.what;
        EXPECT_EQ(c.logged, !logs.empty()) << c.what;
        remove(path.c_str());
    }
    SetLogMessageCallback(nullptr);
}

// An entry whose deletion fails partway (here a path inside it longer than the system takes)
// is out of the cache folder and no longer counted, and says so; it is not put back as a
// whole entry, listed at its full size.
TEST(DownloadCache, AnEntryWhoseDeletionFailsPartwayIsUnlistedAndReported) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    while (!manager.IsReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DownloadCache& cache = *manager.GetCurrentCache();
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-h", "objects"}};
    const std::vector<unsigned char> bytes = writer.Write();
    ASSERT_TRUE(manager.StoreContainer("http://host/deep", 1, bytes.data(), bytes.size()));
    const std::string path = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName("http://host/deep", 1));
    int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // Each name is within the usual limit of 255 bytes for one component, but 24 levels of 201
    // characters come to 4824, more than the 4096 Linux allows for a path.
    const std::string name(200, 'd');
    for (int depth = 0; depth < 24; ++depth) {
        ASSERT_EQ(0, mkdirat(folder, name.c_str(), 0755));
        // Works relative to the open parent, so the full path is never passed to the system. The
        // child is opened before the parent is closed, since the descriptor is the only way
        // further down.
        const int inner = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(folder);
        folder = inner;
        ASSERT_GE(folder, 0);
    }
    close(folder);
    static std::vector<std::string> logs;
    SetLogMessageCallback([](const std::string& message, const std::string&, int) { logs.push_back(message); });
    logs.clear();
    cache.SetMaximumBytes(cache.GetBytesUsed());
    // The call succeeds although files are left over: the entry has been moved out of the cache
    // folder and its bytes are no longer counted.
    EXPECT_TRUE(cache.FreeSpace(1));
    cache.SetMaximumBytes(DownloadCache::kUnlimitedBytes);
    SetLogMessageCallback(nullptr);
    EXPECT_EQ(0, CountListed(cache, path));
    EXPECT_EQ(0u, cache.GetBytesUsed());
    EXPECT_FALSE(IsDirectory(path));
    // What is left is too deep for the path-based deletion the home folder is emptied with.
    EXPECT_EQ(0, std::system(("rm -rf '" + home.Folder() + "'").c_str()));
    EXPECT_EQ(1u, logs.size());
    // The check before it does not stop the test, so an empty list is handled here instead of
    // being indexed.
    EXPECT_NE(std::string::npos, (logs.empty() ? std::string() : logs[0]).find("Could not delete all of the freed"));
}

TEST(CachingManager, ContainerWithAPathAsFileNameIsNotCached) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    // A climbing path, a path with a folder in it and an empty name: the file name must be a
    // single path part, or the whole container is refused.
    for (const char* name : {"../escape", "CustomAssetBundle/x", ""}) {
        OrvexRawWriter writer;
        writer.files = {{name, "x"}};
        const std::vector<unsigned char> bytes = writer.Write();
        EXPECT_FALSE(manager.StoreContainer("http://host/b", 0, bytes.data(), bytes.size())) << name;
    }
    EXPECT_FALSE(IsRegularFile(JoinPath(CachingManager::GetCacheRoot(), "escape")));
}

TEST(CachingManager, SetUpDeletesExpiredCachesAndUnfinishedDownloadsOnly) {
    TemporaryHome home;
    // The folders are laid out before any manager exists, because SetUp is what judges them.
    const std::string root = CachingManager::GetCacheRoot();
    const std::string withoutInfo = JoinPath(root, "No_Info");
    const std::string expired = JoinPath(root, "Expired_Cache");
    const std::string current = JoinPath(root, "Fresh_Cache");
    // Stands for a download that was cut short: a folder with a name of 32 hexadecimal digits
    // under Temp.
    const std::string download = JoinPath(root, "Temp/0123456789abcdef0123456789abcdef");
    for (const std::string& folder : {withoutInfo, expired, current, download}) {
        ASSERT_TRUE(CreateFolderRecursive(folder));
    }
    // In a whole cache's information the first line is its expiry time, unlike an entry's, which
    // begins with -1. A value of 1000 is long past, while the next one lies 1000 seconds ahead.
    ASSERT_TRUE(WriteBufferToFile("1000\n1\n0\n", 9, JoinPath(expired, "__info")));
    const std::string fresh = std::to_string(CachingManager::Now() + 1000) + "\n1\n0\n";
    ASSERT_TRUE(WriteBufferToFile(fresh.data(), fresh.size(), JoinPath(current, "__info")));
    CachingManager manager;
    manager.SetUp();
    EXPECT_TRUE(manager.GetEnabled());
    // With no information there is no time to judge by, so the cache is kept.
    EXPECT_TRUE(IsDirectory(withoutInfo));
    EXPECT_TRUE(IsDirectory(current));
    // Checked right after SetUp with no waiting, so the deletions must be finished when it
    // returns.
    EXPECT_FALSE(IsDirectory(expired));
    EXPECT_FALSE(IsDirectory(download));
}

TEST(CachingManager, ExpirationDelayIsCutTo150Days) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    // 150 days are 150 * 86400 = 12960000 seconds; the requested 20000000 would be about 231 days.
    manager.SetExpirationDelay(20000000);
    EXPECT_EQ(manager.GetExpirationDelay(), 12960000u);
}

TEST(DownloadCache, FreeSpaceOnAnEmptyIndexComparesTheLimit) {
    TemporaryHome home;
    DownloadCache cache;
    cache.Open("Empty", false);
    cache.SetMaximumBytes(100);
    // A request that fills the limit exactly fits. One byte more does not, and with no entry to
    // delete the call can only fail.
    EXPECT_TRUE(cache.FreeSpace(100));
    EXPECT_FALSE(cache.FreeSpace(101));
}

TEST(DownloadCache, FreeSpaceRemovesTheLeastRecentlyUsedEntriesFirst) {
    TemporaryHome home;
    DownloadCache cache;
    cache.Open("Lru", false);
    // The same name as the opened cache, so the entries are created in the folder that cache works
    // on.
    const std::string folder = CachingManager::GetCachePath("Lru", true);
    const uint32_t now = CachingManager::Now();
    std::vector<std::string> entries;
    for (int i = 0; i < 3; ++i) {
        const std::string entry = JoinPath(folder, std::string(1, char('a' + i)));
        ASSERT_TRUE(CreateFolderRecursive(entry));
        // The times rise by ten seconds from a to c, which makes a the least recently used.
        CachingManager::WriteEntryInfo(entry, {"CustomAssetBundle-1"}, now - 100 + i * 10);
        cache.AddEntry(entry, 40);
        entries.push_back(entry);
    }
    // Three entries of 40 use 120, and 50 more would make 170. Deleting a leaves 80 + 50 = 130,
    // exactly the limit, so b and c must stay.
    cache.SetMaximumBytes(130);
    EXPECT_TRUE(cache.FreeSpace(50));
    EXPECT_FALSE(IsDirectory(entries[0]));
    EXPECT_TRUE(IsDirectory(entries[1]));
    EXPECT_EQ(cache.GetBytesUsed(), 80u);
}

TEST(DownloadCache, IndexThreadSkipsEntriesWithoutTimeFromExpiry) {
    TemporaryHome home;
    const std::string folder = CachingManager::GetCachePath("Indexed", true);
    const std::string expired = JoinPath(folder, "expired");
    // The number after the @ in the folder name is expected back as the entry's version.
    const std::string timeless = JoinPath(folder, "timeless@7");
    ASSERT_TRUE(CreateFolderRecursive(expired));
    ASSERT_TRUE(CreateFolderRecursive(timeless));
    CachingManager::WriteEntryInfo(expired, {"CustomAssetBundle-1"}, 1000);
    // A time of 0 counts as no time. Taken literally it would be older than the expired entry and
    // be deleted with it.
    CachingManager::WriteEntryInfo(timeless, {"CustomAssetBundle-1"}, 0);
    // Opened only after the folders are complete, so that the scan finds them as they are.
    DownloadCache cache;
    cache.Open("Indexed", true);
    // The list and the deletions are settled only once the scan has finished.
    while (!cache.IsReady()) {
        Thread::Sleep(0.01);
    }
    EXPECT_FALSE(IsDirectory(expired));
    const std::vector<DownloadCache::Entry> index = cache.GetEntries();
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].version, 7);
}

// An expired entry a loaded bundle reads stays on disk, and so in the index and its count,
// where freeing space sees it; once unused, the next opening drops it. Said once.
TEST(DownloadCache, AnExpiredEntryInUseIsListedUntilItIsUnused) {
    TemporaryHome home;
    const std::string folder = CachingManager::GetCachePath("Indexed", true);
    const std::string expired = JoinPath(folder, "expired");
    ASSERT_TRUE(CreateFolderRecursive(expired));
    ASSERT_TRUE(WriteBufferToFile("objects", 7, JoinPath(expired, "CustomAssetBundle-1")));
    CachingManager::WriteEntryInfo(expired, {"CustomAssetBundle-1"}, 1000, {7});
    static std::vector<std::string> logs;
    SetLogMessageCallback([](const std::string& message, const std::string&, int) { logs.push_back(message); }, true);
    logs.clear();
    // Has to come before the cache is opened, since the scan decides then whether the expired
    // entry may go.
    CachingManager::TakeEntryInUse(expired);
    DownloadCache cache;
    cache.Open("Indexed", true);
    while (!cache.IsReady()) {
        Thread::Sleep(0.01);
    }
    EXPECT_TRUE(IsDirectory(expired));
    EXPECT_EQ(1, CountListed(cache, expired));
    // The entry counts with its full size on disk although it is past its time.
    EXPECT_EQ(CachingManager::GetFolderSize(expired), cache.GetBytesUsed());
    EXPECT_EQ(1u, logs.size());
    CachingManager::GiveBackEntryInUse(expired);
    // Opening the same cache again starts another scan, and now nothing holds the entry.
    cache.Open("Indexed", true);
    while (!cache.IsReady()) {
        Thread::Sleep(0.01);
    }
    // Taken off only after the second scan, so the callback was in place for both openings.
    SetLogMessageCallback(nullptr);
    EXPECT_FALSE(IsDirectory(expired));
    EXPECT_EQ(0, CountListed(cache, expired));
    EXPECT_EQ(0u, cache.GetBytesUsed());
}

// The cache's reports are said once its locks are let go: a script's log listener may load
// or unload a bundle, which takes them in another order. (The locks are recursive: only
// another thread sees whether the reporting thread still holds one.)
TEST(DownloadCache, ReportsAreSaidOutsideTheCachesLocks) {
    TemporaryHome home;
    CachingManager manager;
    manager.SetUp();
    while (!manager.IsReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DownloadCache& cache = *manager.GetCurrentCache();
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-r", "objects"}};
    const std::vector<unsigned char> bytes = writer.Write();
    ASSERT_TRUE(manager.StoreContainer("http://host/read", 1, bytes.data(), bytes.size()));
    ASSERT_TRUE(manager.StoreContainer("http://host/damaged", 1, bytes.data(), bytes.size()));
    const std::string entry = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName("http://host/read", 1));
    const std::string damaged = JoinPath(cache.GetFolder(), CachingManager::CacheEntryName("http://host/damaged", 1));
    static DownloadCache* watched = nullptr;
    // The callback reaches the cache through this static pointer, so the callback must be taken
    // off before the manager and its cache are destroyed.
    watched = &cache;
    static std::vector<std::string> reports;
    SetLogMessageCallback([](const std::string& message, const std::string&, int) {
        bool inUseHeld = false;
        bool indexHeld = false;
        // Joined before the two flags are read, so the references the thread holds stay valid and
        // its results are complete.
        std::thread([&] {
            inUseHeld = CachingManager::EntriesInUseLock().IsLocked();
            indexHeld = watched->GetIndexMutex().IsLocked();
        }).join();
        // Lock states are added to the text of the message, so a failure names the report and the
        // lock that was held.
        reports.push_back(message + (inUseHeld ? " [in-use lock held]" : "") + (indexHeld ? " [index lock held]" : ""));
    });
    // The first three cases need this entry in use: it is what makes the move, the drop and the
    // cleaning refuse and report.
    CachingManager::TakeEntryInUse(entry);
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a commit over an entry in use",
         [&] {
             const std::string next = CachingManager::GetTempFolder();
             // An assertion that fails inside a lambda returns from the lambda only; the loop then
             // goes on to its own checks.
             ASSERT_TRUE(WriteBufferToFile("next", 4, JoinPath(next, "CustomAssetBundle-r")));
             // The refused move leaves the new folder where it was, so it is deleted here.
             EXPECT_EQ(CachingManager::EntryMove::kInUse, CachingManager::MoveEntryIntoPlace(next, entry));
             DeleteRecursively(next);
         }},
        {"a drop of an entry in use", [&] { EXPECT_FALSE(CachedEntryFolder(entry).Drop(cache)); }},
        {"cleaning a cache in use", [&] { EXPECT_FALSE(manager.CleanNamedCache(cache.GetName())); }},
        {"freeing an entry whose token is damaged since",
         [&] {
             // The entry was listed with its sound token at the commit; the damage comes
             // afterwards, directly on disk.
             const std::string text = "-1\n1\n1\nCustomAssetBundle-r\n7\ntoken 12#\n";
             ASSERT_TRUE(WriteBufferToFile(text.data(), text.size(), JoinPath(damaged, "__info")));
             cache.SetMaximumBytes(cache.GetBytesUsed());
             // The result is not checked, as this case is about the one message and the locks held
             // while it is given.
             cache.FreeSpace(1);
             cache.SetMaximumBytes(DownloadCache::kUnlimitedBytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        c.act();
        // Exactly one message is required: a case that stayed silent would prove nothing about the
        // locks, and reports[0] would not exist.
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(std::string::npos, reports[0].find(" held]")) << reports[0];
    }
    SetLogMessageCallback(nullptr);
    CachingManager::GiveBackEntryInUse(entry);
}

}  // namespace
