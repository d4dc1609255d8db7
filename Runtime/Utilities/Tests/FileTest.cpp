#include "Runtime/Utilities/File.h"

#include "Runtime/Utilities/FileUtilities.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FileTest : public ::testing::Test {
protected:
    void TearDown() override { SetCurrentDirectory(""); }

    TestSupport::TempDir mFolder;
};

}  // namespace

TEST_F(FileTest, AppendStartsAtTheEndOfTheFile) {
    std::string path = mFolder.write("hundred.bin", std::string(100, 'x'));
    File file;
    ASSERT_TRUE(file.Open(path, kAppendPermission));
    EXPECT_EQ(file.GetPosition(), 100);
    EXPECT_TRUE(file.Write("yz", 2));
    EXPECT_EQ(file.GetPosition(), 102);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(TestSupport::readFile(path), std::string(100, 'x') + "yz");
}

TEST_F(FileTest, ReadingPastTheEndGivesWhatIsThere) {
    std::string path = mFolder.write("short.txt", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(path, kReadPermission));
    char buffer[16] = {};
    EXPECT_EQ(file.Read(6, buffer, sizeof(buffer)), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_EQ(file.Read(2, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
    EXPECT_EQ(file.Read(20, buffer, 3), 0u);
    file.Close();
}

TEST_F(FileTest, ReadsAndWritesMixAtExplicitPositions) {
    std::string path = mFolder.write("mixed.txt", "hello world");
    File file;
    ASSERT_TRUE(file.Open(path, kReadWritePermission));
    char buffer[16] = {};
    ASSERT_EQ(file.Read(0, buffer, 5), 5u);
    // Same position as the stream stands at, but a write after a read must still land there.
    EXPECT_TRUE(file.Write(5, "_", 1));
    EXPECT_EQ(file.Read(0, buffer, 11), 11u);
    EXPECT_EQ(std::string(buffer, 11), "hello_world");
    file.Close();
    EXPECT_EQ(TestSupport::readFile(path), "hello_world");
}

TEST_F(FileTest, AFailedSeekForcesTheNextAccessToSeek) {
    std::string path = mFolder.write("data.txt", "abcdef");
    File file;
    ASSERT_TRUE(file.Open(path, kReadPermission));
    char buffer[4] = {};
    EXPECT_EQ(file.Read(-5, buffer, 2), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(file.Read(3, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "de");
    file.Close();
}

TEST_F(FileTest, WriteModeTruncatesAndSequentialWritesFollowEachOther) {
    std::string path = mFolder.write("out.txt", "old contents");
    File file;
    ASSERT_TRUE(file.Open(path, kWritePermission));
    EXPECT_TRUE(file.Write("ab", 2));
    EXPECT_TRUE(file.Write("cd", 2));
    EXPECT_TRUE(file.Write(1, "X", 1));
    EXPECT_EQ(file.GetPosition(), 2);
    file.Close();
    EXPECT_EQ(TestSupport::readFile(path), "aXcd");
}

TEST_F(FileTest, OpenFailuresAreReportedUnlessSilenced) {
    std::string missing = mFolder.file("no/such/file");
    TestSupport::CapturedOutput output;
    File file;
    EXPECT_FALSE(file.Open(missing, kReadPermission));
    EXPECT_FALSE(file.Open(missing, kWritePermission, kSilentReturnOnOpenFail));
    EXPECT_FALSE(file.IsOpen());
    std::string text = output.text();
    EXPECT_EQ(text.find("Failed to open file at path: " + missing), 0u) << text;
    EXPECT_EQ(text.find("Failed to open", 1), std::string::npos) << text;
}

namespace {

// The pauses between attempts, counted; the first one writes the file a retry should find.
int gPauses = 0;
std::string gAppearingPath;

void PauseWhileTheFileAppears() {
    if (++gPauses == 1 && !gAppearingPath.empty()) {
        TestSupport::writeFile(gAppearingPath, "here");
    }
}

}  // namespace

TEST_F(FileTest, RetryFindsAFileThatAppearsBetweenAttempts) {
    const struct {
        bool appears;
        bool opened;
        int pauses;
    } cases[] = {{true, true, 1}, {false, false, 4}};
    for (const auto& c : cases) {
        const std::string path = mFolder.file(c.appears ? "late.txt" : "missing.txt");
        gPauses = 0;
        gAppearingPath = c.appears ? path : std::string();
        FileRetryPause previous = SetFileRetryPause(PauseWhileTheFileAppears);
        File file;
        bool opened = file.Open(path, kReadPermission, kRetryOnOpenFail | kSilentReturnOnOpenFail);
        SetFileRetryPause(previous);
        EXPECT_EQ(opened, c.opened) << c.appears;
        EXPECT_EQ(gPauses, c.pauses) << c.appears;
        file.Close();
    }
    // Without the retry flag a missing file is not waited for.
    gPauses = 0;
    FileRetryPause previous = SetFileRetryPause(PauseWhileTheFileAppears);
    File file;
    EXPECT_FALSE(file.Open(mFolder.file("never.txt"), kReadPermission, kSilentReturnOnOpenFail));
    SetFileRetryPause(previous);
    EXPECT_EQ(gPauses, 0);
}

TEST_F(FileTest, AccessWithoutAnOpenFileIsReported) {
    TestSupport::CapturedOutput output;
    File file;
    char buffer[4];
    EXPECT_EQ(file.Read(0, buffer, 4), 0u);
    EXPECT_FALSE(file.Write(0, "ab", 2));
    EXPECT_FALSE(file.Write("ab", 2));
    EXPECT_TRUE(file.Close());
    std::string text = output.text();
    EXPECT_NE(text.find("Reading failed because the file was not opened"), std::string::npos);
    EXPECT_NE(text.find("Writing failed because the file was not opened"), std::string::npos);
}

TEST_F(FileTest, AFolderIsNotOpenedAsAFile) {
    File file;
    EXPECT_FALSE(file.Open(mFolder.path(), kReadPermission, kSilentReturnOnOpenFail));
}

TEST_F(FileTest, RelativePathsResolveAgainstTheCurrentDirectory) {
    SetCurrentDirectory(mFolder.path());
    File file;
    ASSERT_TRUE(file.Open("relative.txt", kWritePermission));
    EXPECT_EQ(file.GetPath(), "relative.txt");
    EXPECT_TRUE(file.Write("r", 1));
    file.Close();
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_EQ(TestSupport::readFile(mFolder.file("relative.txt")), "r");
}

TEST_F(FileTest, AFileLeftOpenIsClosedWithItsDataWritten) {
    std::string path = mFolder.file("forgotten.txt");
    {
        File file;
        ASSERT_TRUE(file.Open(path, kWritePermission));
        ASSERT_TRUE(file.Write("kept", 4));
    }
    EXPECT_EQ(TestSupport::readFile(path), "kept");
}
