#include "ContentCopy.h"
#include "SystemCallSpy.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace Cascadoria;
using TestSupport::readFile;

namespace {

// A user store holding a saved level, beside the shipped content it stands for.
class ContentCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = dir.file("store");
        dir.write("store/Levels/test.xml", "<Objects>edited</Objects>");
        dir.write("Content/Levels/test.xml", "<Objects>shipped</Objects>");
        dir.write("elsewhere.xml", "<Objects>stranger</Objects>");
    }

    // A test stopped by a failed assertion leaves no call armed for the next.
    void TearDown() override { KDRTest::SystemCallSpy::reset(); }

    std::string copied(const std::string& relative) const { return readFile(store + "/Content/" + relative); }

    TestSupport::TempDir dir;
    std::string store;
};

TEST_F(ContentCopyTest, TheCopyIsTheUsersOwnAndTheShippedFileStays) {
    EXPECT_EQ(store + "/Content", ContentCopy::overlayFolder(store));
    ASSERT_TRUE(ContentCopy::copy(store, store + "/Levels/test.xml", "Content/Levels/Pack1/Sub/test.xml"));
    EXPECT_EQ("<Objects>edited</Objects>", copied("Levels/Pack1/Sub/test.xml"));
    EXPECT_EQ("<Objects>shipped</Objects>", readFile(dir.file("Content/Levels/test.xml")));
    EXPECT_FALSE(std::filesystem::exists(store + "/Content/Levels/Pack1/Sub/test.xml.part"));

    // A second save replaces the first copy whole.
    dir.write("store/Levels/test.xml", "<Objects>again</Objects>");
    ASSERT_TRUE(ContentCopy::copy(store, store + "/Levels/test.xml", "Content/Levels/Pack1/Sub/test.xml"));
    EXPECT_EQ("<Objects>again</Objects>", copied("Levels/Pack1/Sub/test.xml"));
}

// A request is outside input: it copies nothing but a store file to a plain content path, and
// an earlier copy stays as it was.
TEST_F(ContentCopyTest, ARequestOutsideTheStoreOrTheContentCopiesNothing) {
    ASSERT_TRUE(ContentCopy::copy(store, store + "/Levels/test.xml", "Content/Levels/test.xml"));
    dir.write("store/Levels/test.xml", "<Objects>later</Objects>");
    const struct {
        std::string source;
        std::string destination;
    } refused[] = {
        {dir.file("elsewhere.xml"), "Content/Levels/test.xml"},
        {store + "/../elsewhere.xml", "Content/Levels/test.xml"},
        {store + "/Levels/missing.xml", "Content/Levels/test.xml"},
        {store + "/Levels/test.xml", "Levels/test.xml"},
        {store + "/Levels/test.xml", "Content/../Levels/test.xml"},
        {store + "/Levels/test.xml", "Content/Levels//test.xml"},
        {store + "/Levels/test.xml", "Content/"},
        {store + "/Levels/test.xml", "Content/Levels/test.xml/"},
        // The copy's own place is taken by a folder: the rename fails, the folder stays.
        {store + "/Levels/test.xml", "Content/Levels/Blocked"},
        // Sources that are no files: a folder of the store, and a pipe that would never end.
        {store + "/Levels", "Content/Levels/test.xml"},
        {store + "/Levels/Folder.xml", "Content/Levels/test.xml"},
        {store + "/Levels/pipe.xml", "Content/Levels/test.xml"},
    };
    std::filesystem::create_directories(store + "/Content/Levels/Blocked/inside");
    std::filesystem::create_directories(store + "/Levels/Folder.xml/inside");
    ASSERT_EQ(0, mkfifo((store + "/Levels/pipe.xml").c_str(), 0600));
    for (const auto& request : refused) {
        SCOPED_TRACE(request.source + " -> " + request.destination);
        VorlaneTest::LogCapture log;
        EXPECT_FALSE(ContentCopy::copy(store, request.source, request.destination));
        EXPECT_EQ(1u, log.errorCount());
    }
    EXPECT_EQ("<Objects>edited</Objects>", copied("Levels/test.xml"));
    EXPECT_TRUE(std::filesystem::is_directory(store + "/Content/Levels/Blocked/inside"));
    EXPECT_FALSE(std::filesystem::exists(store + "/Content/Levels/Blocked.part"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Levels")));
}

// The screen that asked learns from the broadcast's answer whether its file was copied.
TEST_F(ContentCopyTest, TheAnswerTellsWhetherTheFileWasCopied) {
    std::filesystem::create_directories(store + "/Levels/Folder.xml");
    const struct {
        const char* source;
        const char* destination;
        int answer;
    } cases[] = {
        {"Levels/test.xml", "Content/Levels/test.xml", ContentCopy::Copied},
        {"Levels/Folder.xml", "Content/Levels/test.xml", ContentCopy::NotCopied},
        {"Levels/test.xml", "Levels/test.xml", ContentCopy::NotCopied},
        {nullptr, "Content/Levels/test.xml", ContentCopy::NotCopied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source ? c.source : "no source");
        Vorlane::Message request(Vorlane::MC_GAME, ContentCopy::RequestId);
        if (c.source) {
            request.mProperties.setValueForKey("src", Vorlane::Property(store + "/" + c.source));
        }
        request.mProperties.setValueForKey("dest", Vorlane::Property(c.destination));
        VorlaneTest::LogCapture log;
        EXPECT_EQ(c.answer, ContentCopy::answer(request, store));
        EXPECT_EQ(c.answer == ContentCopy::Copied ? 0u : 1u, log.errorCount());
    }
}

}  // namespace

namespace {

bool holds(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// A power cut after the copy keeps it only if every folder on its way reached the disk with
// the folder that names it, the ones there already too: an earlier copy may have made one and
// failed to flush it.
TEST_F(ContentCopyTest, EveryFolderOnTheCopysWayIsFlushed) {
    std::filesystem::create_directories(store + "/Content/Levels");
    const std::string root = std::filesystem::canonical(store).string();
    KDRTest::SystemCallSpy::recordFlushes();
    ASSERT_TRUE(ContentCopy::copy(store, store + "/Levels/test.xml", "Content/Levels/Pack1/Sub/test.xml"));
    const std::vector<std::string> flushed = KDRTest::SystemCallSpy::flushes();
    KDRTest::SystemCallSpy::reset();
    for (const char* folder : {"", "/Content", "/Content/Levels", "/Content/Levels/Pack1", "/Content/Levels/Pack1/Sub"}) {
        EXPECT_TRUE(holds(flushed, root + folder)) << folder;
    }
    EXPECT_TRUE(holds(flushed, root + "/Content/Levels/Pack1/Sub/test.xml.part"));
    EXPECT_EQ("<Objects>edited</Objects>", copied("Levels/Pack1/Sub/test.xml"));
}

// A flush that fails leaves the copy able to vanish in a power cut: whichever it is, the copy
// is reported as not copied with one logged error, and the next copy flushes that folder again.
TEST_F(ContentCopyTest, AFailedFlushIsNotCopiedAndTheNextCopyFlushesAgain) {
    std::filesystem::create_directories(store + "/Content/Levels");
    const std::string root = std::filesystem::canonical(store).string();
    const struct {
        const char* folder;
        const char* destination;
    } failing[] = {
        {"/Content/Levels", "Content/Levels/test.xml"},               // the target's, after the rename
        {"/Content/Levels", "Content/Levels/Pack1/test.xml"},         // the one naming a new folder
        {"/Content/Levels/Pack2", "Content/Levels/Pack2/Sub/x.xml"},  // a new folder naming the next
        {"/test.xml.part", "Content/Levels/test.xml"},                // the temporary file
    };
    for (const auto& item : failing) {
        SCOPED_TRACE(std::string(item.folder) + " for " + item.destination);
        KDRTest::SystemCallSpy::failFlushOf(item.folder, EIO);
        {
            VorlaneTest::LogCapture log;
            EXPECT_FALSE(ContentCopy::copy(store, store + "/Levels/test.xml", item.destination));
            EXPECT_EQ(1u, log.errorCount());
            EXPECT_TRUE(log.contains("not copied"));
        }
        KDRTest::SystemCallSpy::reset();
        KDRTest::SystemCallSpy::recordFlushes();
        EXPECT_TRUE(ContentCopy::copy(store, store + "/Levels/test.xml", item.destination));
        const std::vector<std::string> flushed = KDRTest::SystemCallSpy::flushes();
        KDRTest::SystemCallSpy::reset();
        if (std::string(item.folder).find(".part") == std::string::npos) {
            EXPECT_TRUE(holds(flushed, root + item.folder));
        }
    }
}

// What the store holds that no copy made does not stop saving: a folder at the temporary
// file's name is left as it is and logged, and the content folder or a pack folder that is a
// link to a folder is followed, as the user set it up.
TEST_F(ContentCopyTest, AFolderAtTheTemporaryNameOrAFolderLinkDoesNotStopSaving) {
    dir.write("store/Content/Levels/test.xml.part/kept.txt", "someone's");
    for (int save = 0; save < 2; ++save) {
        VorlaneTest::LogCapture log;
        EXPECT_TRUE(ContentCopy::copy(store, store + "/Levels/test.xml", "Content/Levels/test.xml"));
        EXPECT_EQ(0u, log.errorCount());
        EXPECT_TRUE(log.contains("is a folder"));
    }
    EXPECT_EQ("<Objects>edited</Objects>", copied("Levels/test.xml"));
    EXPECT_EQ("someone's", readFile(store + "/Content/Levels/test.xml.part/kept.txt"));
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(store + "/Content/Levels"),
                               std::filesystem::directory_iterator()))
        << "no temporary file left beside the copy and the folder";

    std::filesystem::create_directories(dir.file("packs/Pack1"));
    std::filesystem::create_directory_symlink(dir.file("packs/Pack1"), store + "/Content/Levels/Pack1");
    VorlaneTest::LogCapture log;
    EXPECT_TRUE(ContentCopy::copy(store, store + "/Levels/test.xml", "Content/Levels/Pack1/test.xml"));
    EXPECT_EQ(0u, log.errorCount());
    EXPECT_EQ("<Objects>edited</Objects>", readFile(dir.file("packs/Pack1/test.xml")));
}

// Whatever waits at the temporary file's name (a link to a file elsewhere, a second name of
// another file, a copy that a power cut broke off) is replaced, never written through.
TEST_F(ContentCopyTest, TheTemporaryFileIsMadeAnew) {
    std::filesystem::create_directories(store + "/Content/Levels");
    const std::string part = store + "/Content/Levels/test.xml.part";
    const struct {
        const char* what;
        std::function<void()> plant;
    } planted[] = {
        {"a link", [&] { std::filesystem::create_symlink(dir.file("elsewhere.xml"), part); }},
        {"a second name", [&] { std::filesystem::create_hard_link(dir.file("elsewhere.xml"), part); }},
        {"a broken-off copy", [&] { dir.write("store/Content/Levels/test.xml.part", "<Obj"); }},
    };
    for (const auto& item : planted) {
        SCOPED_TRACE(item.what);
        std::filesystem::remove(store + "/Content/Levels/test.xml");
        item.plant();
        ASSERT_TRUE(ContentCopy::copy(store, store + "/Levels/test.xml", "Content/Levels/test.xml"));
        EXPECT_EQ("<Objects>edited</Objects>", copied("Levels/test.xml"));
        EXPECT_FALSE(std::filesystem::is_symlink(store + "/Content/Levels/test.xml"));
        EXPECT_EQ("<Objects>stranger</Objects>", readFile(dir.file("elsewhere.xml")));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(part)));
    }
}

// A source that a save grows or rewrites while it is copied would be copied short or torn:
// it is reported as not copied, and the earlier copy stays.
TEST_F(ContentCopyTest, ASourceThatChangesWhileCopiedIsNotCopied) {
    ASSERT_TRUE(ContentCopy::copy(store, store + "/Levels/test.xml", "Content/Levels/test.xml"));
    const std::string source = store + "/Levels/test.xml";
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"grown", [&] { std::ofstream(source, std::ios::app) << "<more/>"; }},
        {"rewritten to the same length", [&] { std::ofstream(source, std::ios::in | std::ios::out) << "<Xb"; }},
        {"replaced", [&] {
             dir.write("store/Levels/new.xml", "<Objects>edited</Objects>");
             std::filesystem::rename(store + "/Levels/new.xml", source);
         }},
    };
    for (const auto& item : changes) {
        SCOPED_TRACE(item.what);
        dir.write("store/Levels/test.xml", "<Objects>edited</Objects>");
        dir.write("store/Content/Levels/test.xml", "<Objects>earlier</Objects>");
        KDRTest::SystemCallSpy::beforeFlushOf("test.xml.part", item.change);
        VorlaneTest::LogCapture log;
        EXPECT_FALSE(ContentCopy::copy(store, source, "Content/Levels/test.xml"));
        KDRTest::SystemCallSpy::reset();
        EXPECT_EQ(1u, log.errorCount());
        EXPECT_TRUE(log.contains("changed while it was copied"));
        EXPECT_EQ("<Objects>earlier</Objects>", copied("Levels/test.xml"));
        EXPECT_FALSE(std::filesystem::exists(store + "/Content/Levels/test.xml.part"));
    }
}

// The copy's own temporary file named as the source, a link in the store to a file outside
// it, and a folder step taken by a file are refused; the source stays.
TEST_F(ContentCopyTest, ASourceOrFolderTheCopyWouldLoseOrLeaveTheStoreForIsRefused) {
    dir.write("store/Content/Levels/test.xml.part", "<Objects>mine</Objects>");
    std::filesystem::create_symlink(dir.file("elsewhere.xml"), store + "/Levels/linked.xml");
    dir.write("store/Content/Objects", "a file where a folder goes");
    const struct {
        std::string source;
        const char* destination;
    } refused[] = {
        {store + "/Content/Levels/test.xml.part", "Content/Levels/test.xml"},
        {store + "/Levels/linked.xml", "Content/Levels/test.xml"},
        {store + "/Levels/test.xml", "Content/Objects/box.hs"},
    };
    for (const auto& request : refused) {
        SCOPED_TRACE(request.source + " -> " + request.destination);
        VorlaneTest::LogCapture log;
        EXPECT_FALSE(ContentCopy::copy(store, request.source, request.destination));
        EXPECT_EQ(1u, log.errorCount());
    }
    EXPECT_EQ("<Objects>mine</Objects>", readFile(store + "/Content/Levels/test.xml.part"));
    EXPECT_FALSE(std::filesystem::exists(store + "/Content/Levels/test.xml"));
    EXPECT_EQ("a file where a folder goes", readFile(store + "/Content/Objects"));
}

}  // namespace
