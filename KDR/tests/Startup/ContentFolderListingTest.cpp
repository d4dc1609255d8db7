#include "ContentFolderListing.h"

#include "GameInit.h"
#include "SystemCallSpy.h"

#include "Utilities/BroadcastManager.h"
#include "Utilities/MessageReceiver.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

using namespace Cascadoria;
using namespace Vorlane;

namespace {

using Paths = std::vector<std::string>;

// A content folder with levels in a sub-folder, objects, a hidden file, a broken link and a file
// of another kind; the listing folder "/Content/<path>" is this folder's <path>.
class ContentFolderListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"Levels/b_level.png", "Levels/a_level.png", "Levels/a_level.xml",
                                 "Levels/.hidden.png", "Levels/Extra/c_level.png", "Levels/Bonus/d.png",
                                 "Objects/spout.hs", "Objects/drain.hs", "top.png"}) {
            content.write(file, "x");
        }
        // A link to nothing is no file to list, and the entries after it are still listed.
        std::filesystem::create_symlink(content.path() + "/nowhere", content.path() + "/Levels/a_broken.png");
    }

    // A test stopped by a failed assertion leaves no call armed for the next.
    void TearDown() override { KDRTest::SystemCallSpy::reset(); }

    Paths list(const std::string& dir, const std::string& extension) {
        return ContentFolderListing::list(content.path(), dir, extension);
    }

    TestSupport::TempDir content;
};

// Hears the replies that the listing broadcasts.
class ReplyReceiver : public MessageReceiver {
public:
    ReplyReceiver() : MessageReceiver(MC_GAME) {}
    int messageRx(const Message& message) override {
        if (message.mID != ContentFolderListing::ReplyId) {
            return 0;
        }
        Paths paths;
        const int count = message.mProperties.getValueForKey("count")->asInt();
        for (int i = 0; i < count; ++i) {
            paths.push_back(message.mProperties.getValueForKey(std::to_string(i))->asString());
        }
        replies.push_back(paths);
        return 1;
    }
    std::vector<Paths> replies;
};

TEST_F(ContentFolderListingTest, FoldersComeFirstThenTheFilesOfTheExtensionEachByName) {
    const struct {
        const char* dir;
        const char* extension;
        Paths expected;
    } cases[] = {
        {"/Content/Levels", "png",
         {"/Content/Levels/Bonus", "/Content/Levels/Extra", "/Content/Levels/a_level.png",
          "/Content/Levels/b_level.png"}},
        {"/Content/Levels", "xml", {"/Content/Levels/Bonus", "/Content/Levels/Extra", "/Content/Levels/a_level.xml"}},
        {"/Content/Levels/Extra", "png", {"/Content/Levels/Extra/c_level.png"}},
        {"/Content/Objects", "hs", {"/Content/Objects/drain.hs", "/Content/Objects/spout.hs"}},
        {"/Content", "png", {"/Content/Levels", "/Content/Objects", "/Content/top.png"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, list(c.dir, c.extension)) << c.dir << " " << c.extension;
    }
}

// A folder that fails part way through its listing (a disk error, a folder removed under
// it) ends the listing with one logged line; what was read before the failure is listed.
TEST_F(ContentFolderListingTest, AFolderThatFailsWhileListedGivesWhatWasRead) {
    const Paths whole = list("/Content/Levels", "png");
    for (int entries : {0, 3, 5}) {
        SCOPED_TRACE(entries);
        VorlaneTest::LogCapture log;
        KDRTest::SystemCallSpy::failListing(std::filesystem::canonical(content.path() + "/Levels").string(),
                                            entries, EIO);
        Paths part;
        EXPECT_NO_THROW(part = list("/Content/Levels", "png"));
        KDRTest::SystemCallSpy::reset();
        EXPECT_EQ(1u, log.errorCount());
        EXPECT_TRUE(log.contains("could not be read"));
        EXPECT_LT(part.size(), whole.size());
        for (const std::string& path : part) {
            EXPECT_NE(std::find(whole.begin(), whole.end(), path), whole.end()) << path;
        }
    }
}

TEST_F(ContentFolderListingTest, AFolderOutsideTheContentOrMissingListsNothing) {
    for (const char* dir : {"/Levels", "/Contents/Levels", "/Content/../Levels", "/Content/Levels/..",
                            "/Content//Levels", "/Content/./Levels", "/Content/Levels/", "/Content/Missing",
                            "/Content/top.png", ""}) {
        EXPECT_EQ(Paths{}, list(dir, "png")) << dir;
    }
}

TEST_F(ContentFolderListingTest, TheGameAnswersARequestBeforeItsBroadcastReturns) {
    ReplyReceiver receiver;
    Message request(MC_GAME, ContentFolderListing::RequestId);
    request.mProperties.setValueForKey("dir", Property("/Content/Objects"));
    request.mProperties.setValueForKey("extension", Property("hs"));

    ContentFolderListing::answer(request, content.path());
    Message withoutDir(MC_GAME, ContentFolderListing::RequestId);
    ContentFolderListing::answer(withoutDir, content.path());

    ASSERT_EQ(2u, receiver.replies.size());
    EXPECT_EQ((Paths{"/Content/Objects/drain.hs", "/Content/Objects/spout.hs"}), receiver.replies[0]);
    EXPECT_EQ(Paths{}, receiver.replies[1]);
}

TEST_F(ContentFolderListingTest, OnlyAListingRequestOfTheGameIsTheGamesToAnswer) {
    ReplyReceiver receiver;
    EXPECT_EQ(1, messageRx_game(Message(MC_GAME, ContentFolderListing::RequestId)));
    EXPECT_EQ(0, messageRx_game(Message(static_cast<MessageCategory>(1), ContentFolderListing::RequestId)));
    EXPECT_EQ(1u, receiver.replies.size());
}

}  // namespace
