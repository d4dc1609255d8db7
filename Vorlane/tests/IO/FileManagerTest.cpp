/*
 * Asks FileManager for files and checks which names are tried, in what order, and what the
 * callback receives. A tagged request offers a handler the name with a tag before its extension,
 * such as a-HD.png, and then the plain one. The file system handler tries a name as given and then
 * behind the base paths. Tests see the attempts through captured log lines or a RecordingHandler,
 * and the outcome through the results that callbacks collect. Those results are read straight
 * after the request, so the callback must have come by then.
 */
#include "IO/FileManager.h"

#include "FileRequestHelpers.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace Vorlane;
using namespace IOTest;

namespace {

typedef std::vector<std::string> Names;

class FileManagerTest : public FileManagerFixture {};

// The tagged and the plain name both go through the bare path and then base path ".", which gives
// four attempts. After the last failure the callback still comes, with the plain name, no buffer
// and the caller's user data intact.
TEST_F(FileManagerTest, TaggedNamesComeFirstThenThePlainOnesThenNotFound) {
    manager->addBasePath(".", 1);
    userData.setValueForKey("tag", Property("kept"));
    // Has to exist before the read, since openedPaths takes the attempts from the captured log.
    VorlaneTest::LogCapture log;
    read("/Textures/a.png", FileManager::PP_TAGGED);
    EXPECT_EQ((Names{"/Textures/a-HD.png", "./Textures/a-HD.png", "/Textures/a.png", "./Textures/a.png"}),
              openedPaths(log));
    ASSERT_EQ(1u, reads.results.size());
    const ReadResult& result = reads.results[0];
    EXPECT_EQ("/Textures/a.png", result.path);
    EXPECT_EQ("NOT_FOUND", result.handlerName);
    EXPECT_FALSE(result.hasBuffer);
    EXPECT_EQ(0u, result.length);
    EXPECT_EQ("/Textures/a.png", result.fullPath);
    EXPECT_EQ("kept", result.userValue);
}

TEST_F(FileManagerTest, ExactPolicyAsksForTheNameAsGiven) {
    manager->addBasePath(".", 1);
    VorlaneTest::LogCapture log;
    read("/Textures/a.png", FileManager::PP_EXACT);
    // A policy value cast from 7 gets the same treatment as PP_EXACT.
    read("/Textures/b.png", static_cast<FileManager::PlatformPolicy>(7));
    EXPECT_EQ((Names{"/Textures/a.png", "./Textures/a.png", "/Textures/b.png", "./Textures/b.png"}), openedPaths(log));
}

// `first` and `same` share priority 10 and both are asked, so an equal priority does not replace a
// handler. The single NOT_FOUND result comes under the plain name once the handlers have failed.
TEST_F(FileManagerTest, EveryHandlerTriesEveryTagBeforeTheNextHandler) {
    RecordingHandler first("first");
    RecordingHandler same("same");
    RecordingHandler late("late");
    manager->addFileHandler(10, &first);
    manager->addFileHandler(60, &late);
    manager->addFileHandler(10, &same);
    read("/Textures/a.png", FileManager::PP_TAGGED);
    EXPECT_EQ((Names{"first:/Textures/a-HD.png", "first:/Textures/a.png"}), first.asked);
    EXPECT_EQ((Names{"same:/Textures/a-HD.png", "same:/Textures/a.png"}), same.asked);
    EXPECT_EQ((Names{"late:/Textures/a-HD.png", "late:/Textures/a.png"}), late.asked);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("NOT_FOUND", reads.results[0].handlerName);
    EXPECT_EQ("/Textures/a.png", reads.results[0].path);
}

// A .wav name skips the tags even under PP_TAGGED, for reads and existence queries alike.
TEST_F(FileManagerTest, SoundFilesAreNeverTagged) {
    manager->addBasePath(".", 1);
    RecordingHandler later("later");
    manager->addFileHandler(60, &later);
    VorlaneTest::LogCapture log;
    read("/Audio/x.wav", FileManager::PP_TAGGED);
    EXPECT_EQ((Names{"/Audio/x.wav", "./Audio/x.wav"}), openedPaths(log));
    EXPECT_EQ(Names{"later:/Audio/x.wav"}, later.asked);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("NOT_FOUND", reads.results[0].handlerName);

    later.asked.clear();
    exists("/Audio/x.wav", FileManager::PP_TAGGED);
    EXPECT_EQ(Names{"later:/Audio/x.wav"}, later.asked);
}

// The result and the read count both go by the name that was found: a request for a.png that ends
// at a-HD.png leaves the count of a.png at 0.
TEST_F(FileManagerTest, ATaggedHitReportsTheTaggedNameAndCountsIt) {
    TestSupport::TempDir dir;
    dir.write("Textures/a-HD.png", "hd pixels");
    dir.write("Textures/a.png", "plain pixels");
    // Base path "." is relative, so the working directory has to be the temporary folder during
    // the reads.
    ScopedWorkingDirectory cwd(dir.path());
    manager->addBasePath(".", 1);
    read("/Textures/a.png", FileManager::PP_TAGGED);
    ASSERT_EQ(1u, reads.results.size());
    const ReadResult& result = reads.results[0];
    EXPECT_EQ("/Textures/a-HD.png", result.path);
    EXPECT_EQ("./Textures/a-HD.png", result.fullPath);
    EXPECT_EQ("FILE_SYSTEM", result.handlerName);
    EXPECT_EQ("hd pixels", result.contents);
    EXPECT_EQ(9u, result.length);
    EXPECT_EQ(1, manager->getReadCount("/Textures/a-HD.png"));
    EXPECT_EQ(0, manager->getReadCount("/Textures/a.png"));

    read("/Textures/a.png", FileManager::PP_EXACT);
    ASSERT_EQ(2u, reads.results.size());
    EXPECT_EQ("plain pixels", reads.results[1].contents);
    EXPECT_EQ(1, manager->getReadCount("/Textures/a.png"));

    manager->clearReadCounts();
    EXPECT_EQ(0, manager->getReadCount("/Textures/a.png"));
    read("/Textures/a.png", FileManager::PP_EXACT);
    EXPECT_EQ(1, manager->getReadCount("/Textures/a.png"));
}

// The lower number goes first: 2 beats 5 although it was added later.
TEST_F(FileManagerTest, BasePathsAreTriedInPriorityOrder) {
    TestSupport::TempDir low;
    TestSupport::TempDir high;
    low.write("Data/x.txt", "low");
    high.write("Data/x.txt", "high");
    manager->addBasePath(high.path(), 5);
    manager->addBasePath(low.path(), 2);
    read("/Data/x.txt", FileManager::PP_EXACT);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("low", reads.results[0].contents);
    EXPECT_EQ(low.path() + "/Data/x.txt", reads.results[0].fullPath);
}

// Under PP_TAGGED, /Data/README is asked for as /Data/README-HD/Data/README and at last as
// /Data/README/Data/README. Neither exists, so such a file is reachable only with PP_EXACT, which
// leaves the name alone.
TEST_F(FileManagerTest, ANameWithoutADotIsFoundOnlyAsGiven) {
    TestSupport::TempDir dir;
    dir.write("Data/README", "read me");
    manager->addBasePath(dir.path(), 1);
    VorlaneTest::LogCapture log;
    read("/Data/README", FileManager::PP_TAGGED);
    // The extension of such a name is the whole name: tag and name follow it.
    Names opened = openedPaths(log);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ("/Data/README-HD/Data/README", opened[0]);
    for (const std::string& path : opened) {
        EXPECT_TRUE(path.find("README-HD/Data/README") != std::string::npos ||
                    path.find("README/Data/README") != std::string::npos)
            << path;
    }
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("NOT_FOUND", reads.results[0].handlerName);
    EXPECT_EQ("/Data/README/Data/README", reads.results[0].path);

    read("/Data/README", FileManager::PP_EXACT);
    ASSERT_EQ(2u, reads.results.size());
    EXPECT_EQ("read me", reads.results[1].contents);
}

// The result keeps the requested name in `path`, while `fullPath` shows the relative one that
// opened.
TEST_F(FileManagerTest, WithoutBasePathsALeadingSlashIsRetriedRelative) {
    TestSupport::TempDir dir;
    dir.write("x.txt", "relative");
    ScopedWorkingDirectory cwd(dir.path());
    VorlaneTest::LogCapture log;
    read("/x.txt", FileManager::PP_EXACT);
    EXPECT_EQ((Names{"/x.txt", "x.txt"}), openedPaths(log));
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("relative", reads.results[0].contents);
    EXPECT_EQ("/x.txt", reads.results[0].path);
    EXPECT_EQ("x.txt", reads.results[0].fullPath);
}

TEST_F(FileManagerTest, AnAbsoluteBasePathIsRetriedRelativeToo) {
    TestSupport::TempDir dir;
    dir.write("root/x.txt", "found");
    ScopedWorkingDirectory cwd(dir.path());
    manager->addBasePath("/root", 1);
    VorlaneTest::LogCapture log;
    read("/x.txt", FileManager::PP_EXACT);
    EXPECT_EQ((Names{"/x.txt", "/root/x.txt", "root/x.txt"}), openedPaths(log));
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("found", reads.results[0].contents);
    EXPECT_EQ("root/x.txt", reads.results[0].fullPath);
}

// Four opens per name: bare, /one, /two, and the last path again without its leading slash. Only
// the last base path gets that relative retry, which is why one/x.png is not in the list.
TEST_F(FileManagerTest, AMissingFileOpensEachPathOncePerName) {
    TestSupport::TempDir dir;
    ScopedWorkingDirectory cwd(dir.path());
    manager->addBasePath("/one", 1);
    manager->addBasePath("/two", 2);
    VorlaneTest::LogCapture log;
    read("/x.png", FileManager::PP_TAGGED);
    EXPECT_EQ((Names{"/x-HD.png", "/one/x-HD.png", "/two/x-HD.png", "two/x-HD.png", "/x.png", "/one/x.png",
                     "/two/x.png", "two/x.png"}),
              openedPaths(log));
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("NOT_FOUND", reads.results[0].handlerName);
}

TEST_F(FileManagerTest, AnEmptyFileComesWithABuffer) {
    TestSupport::TempDir dir;
    dir.write("empty.txt", "");
    manager->addBasePath(dir.path() + "/", 1);
    read("empty.txt", FileManager::PP_EXACT);
    ASSERT_EQ(1u, reads.results.size());
    // A buffer of length 0 is what tells an empty file from a missing one, which comes without a
    // buffer.
    EXPECT_TRUE(reads.results[0].hasBuffer);
    EXPECT_EQ(0u, reads.results[0].length);
    EXPECT_EQ("FILE_SYSTEM", reads.results[0].handlerName);
}

TEST_F(FileManagerTest, BinaryContentsArriveWhole) {
    TestSupport::TempDir dir;
    std::string contents;
    // 7 shares no factor with 256, so the bytes run through all 256 values, zero included, and
    // repeat; a read that stopped at a zero byte would come up short.
    for (int i = 0; i < 70000; ++i) {
        contents.push_back(static_cast<char>(i * 7));
    }
    dir.write("blob.bin", contents);
    manager->addBasePath(dir.path() + "/", 1);
    read("blob.bin", FileManager::PP_TAGGED);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ(contents.size(), reads.results[0].length);
    // Compared as a bool, so a failure does not print two strings of 70000 bytes.
    EXPECT_TRUE(reads.results[0].contents == contents);
}

TEST_F(FileManagerTest, AFolderIsNotReadAsAFile) {
    TestSupport::TempDir dir;
    ASSERT_EQ(0, mkdir(dir.file("Textures").c_str(), 0755));
    // A folder takes the tagged name, so the tagged attempt has to fail and let the plain file
    // through.
    ASSERT_EQ(0, mkdir(dir.file("Textures/a-HD.png").c_str(), 0755));
    dir.write("Textures/a.png", "plain");
    manager->addBasePath(dir.path(), 1);
    read("/Textures/a.png", FileManager::PP_TAGGED);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("/Textures/a.png", reads.results[0].path);
    EXPECT_EQ("plain", reads.results[0].contents);

    read("/Textures/a-HD.png", FileManager::PP_EXACT);
    ASSERT_EQ(2u, reads.results.size());
    EXPECT_EQ("NOT_FOUND", reads.results[1].handlerName);
}

TEST_F(FileManagerTest, AReadThatStopsShortIsAFailedAttempt) {
    // Kernel attribute files claim a page of size but deliver a few bytes.
    const std::string path = "/sys/kernel/uevent_seqnum";
    struct stat info;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Skips where the file is missing or its reported size is no larger than what can be read,
    // since no read would stop short there.
    if (stat(path.c_str(), &info) != 0 || static_cast<size_t>(info.st_size) <= text.size()) {
        GTEST_SKIP() << "no file here whose read stops short of its size";
    }
    VorlaneTest::LogCapture log;
    read(path, FileManager::PP_EXACT);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("NOT_FOUND", reads.results[0].handlerName);
    EXPECT_FALSE(reads.results[0].hasBuffer);
    EXPECT_TRUE(log.contains("readWholeFile('/sys/kernel/uevent_seqnum'): read"));
    EXPECT_GE(log.errorCount(), 1u);
}

// A folder passes an existence query, though reading one gives NOT_FOUND. On a hit `fullPath` is
// the base path plus the found name; on a miss both paths are the plain name.
TEST_F(FileManagerTest, ExistenceQueries) {
    TestSupport::TempDir dir;
    dir.write("Data/x-HD.xml", "<x/>");
    dir.write("Data/y.xml", "<y/>");
    ASSERT_EQ(0, mkdir(dir.file("Data/folder.d").c_str(), 0755));
    manager->addBasePath(dir.path(), 1);
    const struct {
        const char* name;
        FileManager::PlatformPolicy policy;
        const char* path;
        bool exists;
        const char* handler;
    } cases[] = {
        {"/Data/x.xml", FileManager::PP_TAGGED, "/Data/x-HD.xml", true, "FILE_SYSTEM"},
        {"/Data/y.xml", FileManager::PP_TAGGED, "/Data/y.xml", true, "FILE_SYSTEM"},
        {"/Data/x.xml", FileManager::PP_EXACT, "/Data/x.xml", false, "NOT_FOUND"},
        {"/Data/folder.d", FileManager::PP_EXACT, "/Data/folder.d", true, "FILE_SYSTEM"},
        {"/Data/z.xml", FileManager::PP_TAGGED, "/Data/z.xml", false, "NOT_FOUND"},
    };
    for (const auto& c : cases) {
        // Results pile up across calls, so the count of 1 below needs a fresh list.
        existence.results.clear();
        exists(c.name, c.policy);
        ASSERT_EQ(1u, existence.results.size()) << c.name;
        const ExistsResult& result = existence.results[0];
        EXPECT_EQ(c.path, result.path) << c.name;
        EXPECT_EQ(c.exists, result.exists) << c.name;
        EXPECT_EQ(c.handler, result.handlerName) << c.name;
        EXPECT_EQ(c.exists ? dir.path() + c.path : std::string(c.path), result.fullPath) << c.name;
    }
}

// Even a NOT_FOUND answer needs a handler: with none registered, the request ends without a
// callback. Removing a handler that was not added has no effect on the rest.
TEST_F(FileManagerTest, WithoutHandlersNoCallbackComes) {
    RecordingHandler stranger("stranger");
    manager->removeFileHandler(&stranger);
    manager->removeFileHandler(manager->getDefaultHandler());
    read("/Data/x.txt", FileManager::PP_TAGGED);
    exists("/Data/x.txt", FileManager::PP_TAGGED);
    EXPECT_TRUE(reads.results.empty());
    EXPECT_TRUE(existence.results.empty());

    manager->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, manager->getDefaultHandler());
    read("/Data/x.txt", FileManager::PP_TAGGED);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("NOT_FOUND", reads.results[0].handlerName);
}

TEST_F(FileManagerTest, AFailureReportForNoPendingReadAnswersAtOnce) {
    RecordingHandler handler("h");
    manager->_readFail("/never/asked.txt", &handler, reads.callback(), userData);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("NOT_FOUND", reads.results[0].handlerName);
    EXPECT_EQ("/never/asked.txt", reads.results[0].path);
    // An empty callback is skipped on the failure path.
    manager->_readFail("/never/asked.txt", &handler, CallbackPtr(), userData);
    read("/Data/missing.txt", FileManager::PP_TAGGED);
    manager->readFile("/Data/missing.txt", CallbackPtr(), userData, FileManager::PP_TAGGED);
    // One result is from the first failure report and one from the read with a callback; the two
    // calls with an empty callback add none.
    EXPECT_EQ(2u, reads.results.size());
}

// Unlike _readFail, which answers for an unknown name, _existFail asserts that the query is
// pending.
TEST_F(FileManagerTest, AFailureReportForNoPendingExistenceQueryIsAProgrammingError) {
    RecordingHandler handler("h");
    EXPECT_DEATH(manager->_existFail("/never/asked.txt", &handler, existence.callback(), userData),
                 "r_it != mPendingExists.end\\(\\)");
}

// Setting the platform alone leaves the old tags in use. After the update a name has four forms,
// tried in this order: -TabHD, -Tab, -HD and no tag.
TEST_F(FileManagerTest, TagsChangeOnlyWithUpdatePlatformTags) {
    RecordingHandler handler("h");
    manager->addFileHandler(1, &handler);
    PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                   PlatformManager::FORM_FACTOR_TABLET,
                                                   PlatformManager::CPU_QUALITY_HIGH,
                                                   PlatformManager::GPU_QUALITY_MEDIUM);
    manager->readFile("/a.png", CallbackPtr(), userData, FileManager::PP_TAGGED);
    EXPECT_EQ((Names{"h:/a-HD.png", "h:/a.png"}), handler.asked);
    handler.asked.clear();
    manager->updatePlatformTags();
    manager->readFile("/a.png", CallbackPtr(), userData, FileManager::PP_TAGGED);
    EXPECT_EQ((Names{"h:/a-TabHD.png", "h:/a-Tab.png", "h:/a-HD.png", "h:/a.png"}), handler.asked);
}

// Reads the same name again from inside its own callback.
class Rereader {
public:
    explicit Rereader(const PropertyList& userData) : mUserData(userData) {}

    void onRead(void* parameters) {
        auto* record = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
        // The callback has to free the buffer, so the bytes are copied out before the delete[].
        contents.push_back(std::string(record->buffer, record->length));
        delete[] record->buffer;
        // Only the first answer asks again, which ends the recursion after two reads.
        if (contents.size() == 1) {
            FileManager::getInstancePtr()->readFile("/Data/x.txt", makeMemberCallback(this, &Rereader::onRead),
                                                    mUserData, FileManager::PP_TAGGED);
        }
    }

    std::vector<std::string> contents;

private:
    // Held by reference, so the property list must outlive this object.
    const PropertyList& mUserData;
};

// The second request is made while the first one's callback is still running; it must get its own
// answer and its own read count, hence 2.
TEST_F(FileManagerTest, ACallbackMayRequestTheSameFileAgain) {
    TestSupport::TempDir dir;
    dir.write("Data/x.txt", "again");
    manager->addBasePath(dir.path(), 1);
    Rereader rereader(userData);
    manager->readFile("/Data/x.txt", makeMemberCallback(&rereader, &Rereader::onRead), userData,
                      FileManager::PP_TAGGED);
    EXPECT_EQ((Names{"again", "again"}), rereader.contents);
    EXPECT_EQ(2, manager->getReadCount("/Data/x.txt"));
}

}  // namespace
