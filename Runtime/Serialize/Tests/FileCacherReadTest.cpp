#include "Runtime/Serialize/FileCacherRead.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/BufferedCacheReader.h"

#include <TestSupport/TempDir.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string CountingText(size_t size) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i % 251);
    return text;
}

// Tells the bytes copied around the cache from those that pass through it.
class CountingFileCacher : public FileCacherRead {
public:
    using FileCacherRead::FileCacherRead;
    size_t directBytes = 0;
    void DirectRead(void* data, size_t position, size_t size) override {
        directBytes += size;
        FileCacherRead::DirectRead(data, position, size);
    }
};

}  // namespace

TEST(FileCacherReadTest, LastBlockIsShort) {
    TestSupport::TempDir folder;
    std::string path = folder.write("data", CountingText(10000));
    FileCacherRead source(path, 7168, 2);
    EXPECT_EQ(10000u, source.GetFileLength());
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    source.AcquireBlock(1, &start, &end);
    EXPECT_EQ(2832, end - start);
    EXPECT_EQ(static_cast<uint8_t>(7168 % 251), start[0]);
    source.ReleaseBlock(1);
}

TEST(FileCacherReadTest, BudgetIsExceededOnlyWhileBlocksAreLocked) {
    TestSupport::TempDir folder;
    std::string path = folder.write("data", CountingText(4 * 256));
    FileCacherRead source(path, 256, 2);
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    source.AcquireBlock(0, &start, &end);
    source.AcquireBlock(1, &start, &end);
    source.AcquireBlock(2, &start, &end);
    EXPECT_EQ(3u, source.GetCachedBlockCount());
    source.ReleaseBlock(2);  // unlocked and over budget: the least recently locked free block goes
    EXPECT_EQ(2u, source.GetCachedBlockCount());
    EXPECT_FALSE(source.IsBlockCached(2));
    source.ReleaseBlock(1);
    source.ReleaseBlock(0);
    source.AcquireBlock(3, &start, &end);  // evicts block 0, locked less recently than block 1
    EXPECT_FALSE(source.IsBlockCached(0));
    EXPECT_TRUE(source.IsBlockCached(1));
    source.ReleaseBlock(3);
}

TEST(FileCacherReadTest, LongReadBypassesTheCacheForWholeBlocks) {
    TestSupport::TempDir folder;
    std::string text = CountingText(30000);
    std::string path = folder.write("data", text);
    CountingFileCacher source(path, 7168, 2);
    BufferedCacheReader reader;
    reader.InitRead(source, 0, text.size());
    reader.SetPosition(100);
    std::vector<uint8_t> run(20000);
    reader.Read(run.data(), run.size());
    EXPECT_EQ(7168u, source.directBytes);
    EXPECT_EQ(0, std::memcmp(run.data(), text.data() + 100, run.size()));
    EXPECT_EQ(20100u, reader.End());
}

TEST(FileCacherReadTest, MissingFileIsReportedAndReadsNothing) {
    TestSupport::TempDir folder;
    ReportRecorder reports;
    FileCacherRead source(folder.file("absent"), 256, 2);
    EXPECT_EQ(0u, source.GetFileLength());
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Could not open file " + folder.file("absent") + " for read", reports.messages()[0]);
}
