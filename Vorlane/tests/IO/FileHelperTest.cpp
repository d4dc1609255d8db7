/*
 * Checks the file helpers for existence, size and deletion against a temporary folder.
 */
#include "IO/FileHelper.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

TEST(FileHelperTest, ExistsSizeAndDelete) {
    TestSupport::TempDir dir;
    std::string file = dir.write("a.txt", "12345");
    std::string missing = dir.file("none.txt");
    EXPECT_TRUE(FileHelper::fileExists(file));
    // A folder counts as existing too.
    EXPECT_TRUE(FileHelper::fileExists(dir.path()));
    EXPECT_FALSE(FileHelper::fileExists(missing));
    EXPECT_EQ(5u, FileHelper::fileSize(file));
    // A missing file reports size 0 instead of a separate error value.
    EXPECT_EQ(0u, FileHelper::fileSize(missing));
    EXPECT_TRUE(FileHelper::deleteFile(file));
    EXPECT_FALSE(FileHelper::fileExists(file));
    EXPECT_FALSE(FileHelper::deleteFile(file));
}

}  // namespace
