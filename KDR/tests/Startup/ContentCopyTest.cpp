#include "ContentCopy.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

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
