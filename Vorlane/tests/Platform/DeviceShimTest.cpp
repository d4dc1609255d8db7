/*
 * Checks the s3e-style device functions against real files in a temporary folder, and the quit,
 * keyboard, pointer and surface calls by their return values. The file functions have mixed
 * conventions, which the tests spell out: existence is 1 for yes, while deleting and making a
 * folder return 0 for success and 1 for failure.
 */
#include "Platform/DeviceShim.h"
#include "Platform/OpenGLES.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(DeviceShim, ChecksDeletesAndMakesFiles) {
    TestSupport::TempDir dir;
    std::string file = dir.write("file.txt", "abc");
    EXPECT_EQ(s3eFileCheckExists(file.c_str()), 1);
    EXPECT_EQ(s3eFileCheckExists(dir.file("none").c_str()), 0);
    EXPECT_EQ(s3eFileDelete(file.c_str()), 0);
    EXPECT_EQ(s3eFileDelete(file.c_str()), 1);
    EXPECT_EQ(s3eFileCheckExists(file.c_str()), 0);

    // A mask of 022 would normally cut a new folder's mode from 0777 to 0755. The checks below
    // want the full 0777 and the mask unchanged afterwards.
    mode_t previous = umask(022);
    std::string folder = dir.file("folder");
    EXPECT_EQ(s3eFileMakeDirectory(folder.c_str()), 0);
    EXPECT_EQ(s3eFileMakeDirectory(folder.c_str()), 1);
    // umask can be read only by setting it, so this one call restores the old mask and fetches the
    // one in force.
    mode_t now = umask(previous);
    EXPECT_EQ(now, 022u);
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0777u);
}

TEST(DeviceShim, ReadsNoMoreItemsThanBytesRemain) {
    TestSupport::TempDir dir;
    std::string path = dir.write("data.bin", std::string(10000, 'x'));
    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    char buffer[4096];
    std::fseek(stream, 100, SEEK_SET);
    EXPECT_EQ(s3eFileGetSize(stream), 10000);
    // Asking for the size must not move the read position.
    EXPECT_EQ(std::ftell(stream), 100);
    std::rewind(stream);
    std::vector<uint32_t> chunks;
    for (int i = 0; i < 4; ++i) {
        chunks.push_back(s3eFileRead(buffer, 1, sizeof(buffer), stream));
    }
    // 4096 + 4096 + 1808 = 10000: the last partial read reports what was left, and the one after
    // it 0.
    EXPECT_EQ(chunks, (std::vector<uint32_t>{4096, 4096, 1808, 0}));
    std::fclose(stream);

    stream = std::fopen(dir.file("out.bin").c_str(), "wb");
    // The result counts items, not bytes: 3 items of 2 bytes make the 6-byte file checked below.
    EXPECT_EQ(s3eFileWrite(buffer, 2, 3, stream), 3u);
    std::fclose(stream);
    EXPECT_EQ(TestSupport::readFile(dir.file("out.bin")).size(), 6u);

    EXPECT_EQ(s3eFileGetSize(nullptr), -1);
    EXPECT_EQ(s3eFileRead(buffer, 1, 1, nullptr), 0u);
}

TEST(DeviceShim, TheQuitRequestLeavesTheExitFlagAlone) {
    iDeviceExit = 0;
    s3eDeviceRequestQuit();
    // A request to quit doesn't show up here, and this check reads 0 as long as the exit flag is
    // 0.
    EXPECT_EQ(s3eDeviceCheckQuitRequest(), 0);
    EXPECT_EQ(s3eKeyboardGetState(57), 57);
    EXPECT_EQ(s3ePointerRegister(1, nullptr, nullptr) + s3ePointerUnRegister(1, nullptr) + s3eSurfaceGetInt(3) +
                  s3eKeyboardUpdate() + s3ePointerUpdate() + s3eDeviceYield(10),
              0);
}
