#include "Runtime/Serialize/BufferedCacheReader.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

const char* const kCorrupted =
    "The file 'MemoryStream' is corrupted! Remove it and launch orvex again!\n[Position out of bounds!]";

dynamic_array<uint8_t> Counting(size_t size) {
    std::vector<uint8_t> values(size);
    for (size_t i = 0; i < size; ++i) values[i] = static_cast<uint8_t>(i);
    return Bytes(values);
}

}  // namespace

TEST(BufferedCacheReaderTest, ValueAcrossABlockEndComesOutWholeAndLocksTheNextBlock) {
    dynamic_array<uint8_t> bytes = Counting(600);
    MemoryCacheReader source(bytes);
    BufferedCacheReader reader;
    reader.InitRead(source, 0, bytes.size());
    reader.SetPosition(254);
    uint32_t value = 0;
    reader.ReadValue(value);
    EXPECT_EQ(0x0100FFFEu, value);  // bytes 254, 255, 0, 1 of the counting pattern
    EXPECT_EQ(258u, reader.GetPosition());
    EXPECT_EQ(1, source.GetLockCount());
    EXPECT_EQ(258u, reader.End());
    EXPECT_EQ(0, source.GetLockCount());
}

TEST(BufferedCacheReaderTest, ReadingPastTheRangeReportsOnceAndYieldsZeros) {
    dynamic_array<uint8_t> bytes = Counting(100);
    MemoryCacheReader source(bytes);
    ReportRecorder reports;
    BufferedCacheReader reader;
    reader.InitRead(source, 8, 8);
    uint32_t first = 0, second = 0;
    reader.ReadValue(first);
    reader.ReadValue(second);
    EXPECT_EQ(0x0B0A0908u, first);
    EXPECT_EQ(0x0F0E0D0Cu, second);
    EXPECT_TRUE(reports.messages().empty());

    uint8_t past = 0xAA;
    reader.ReadValue(past);
    uint32_t later = 0xAAAAAAAA;
    reader.ReadValue(later);
    EXPECT_EQ(0, past);
    EXPECT_EQ(0u, later);
    EXPECT_TRUE(reader.IsOutOfBounds());
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ(kCorrupted, reports.messages()[0]);
    EXPECT_EQ(16u, reader.End());
    EXPECT_EQ(0, source.GetLockCount());
}

TEST(BufferedCacheReaderTest, RangePastTheSourceIsRefusedWithoutLockingAnything) {
    dynamic_array<uint8_t> bytes = Counting(300);
    MemoryCacheReader source(bytes);
    ReportRecorder reports;
    BufferedCacheReader reader;
    reader.InitRead(source, 256, 100);
    EXPECT_EQ(0, source.GetLockCount());
    EXPECT_TRUE(reader.IsOutOfBounds());
    uint8_t buffer[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    reader.Read(buffer, sizeof(buffer));
    for (uint8_t b : buffer) EXPECT_EQ(0, b);
    EXPECT_EQ(1u, reports.messages().size());
    reader.End();
}

TEST(BufferedCacheReaderTest, LongReadsCopyEveryByteWhateverTheStart) {
    dynamic_array<uint8_t> bytes = Counting(2000);
    const size_t starts[] = {0, 1, 255, 256, 300};
    for (size_t start : starts) {
        MemoryCacheReader source(bytes);
        BufferedCacheReader reader;
        reader.InitRead(source, 0, bytes.size());
        reader.SetPosition(start);
        std::vector<uint8_t> run(1500);
        reader.Read(run.data(), run.size());
        for (size_t i = 0; i < run.size(); ++i) ASSERT_EQ(static_cast<uint8_t>(start + i), run[i]) << start;
        EXPECT_EQ(start + 1500, reader.End());
    }
}

TEST(BufferedCacheReaderTest, CountsAreCheckedAgainstTheBytesLeft) {
    dynamic_array<uint8_t> bytes = Counting(64);
    const struct {
        int64_t count;
        size_t elementSize;
        bool accepted;
    } cases[] = {{0, 4, true}, {16, 4, true}, {17, 4, false}, {-1, 1, false}, {64, 0, true}, {65, 0, false}};
    for (const auto& c : cases) {
        MemoryCacheReader source(bytes);
        ReportRecorder reports;
        BufferedCacheReader reader;
        reader.InitRead(source, 0, bytes.size());
        EXPECT_EQ(c.accepted, reader.CheckCount(c.count, c.elementSize)) << c.count;
        EXPECT_EQ(c.accepted ? 0u : 1u, reports.messages().size()) << c.count;
        reader.End();
    }
}

TEST(BufferedCacheReaderTest, ResourceDataIsRefusedWithoutAnImageOrPastItsEnd) {
    dynamic_array<uint8_t> bytes = Counting(16);
    MemoryCacheReader source(bytes);
    ReportRecorder reports;
    BufferedCacheReader reader;
    reader.InitRead(source, 0, bytes.size());
    EXPECT_EQ(nullptr, reader.FetchResourceData(0, 4));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Resource image for 'MemoryStream' couldn't be loaded!", reports.messages()[0]);
    reader.End();
}

// Fields align within the read range, wherever it starts in the source: a file stored at
// any offset of a larger one reads the same.
TEST(BufferedCacheReaderTest, AlignmentCountsFromTheStartOfTheRange) {
    dynamic_array<uint8_t> bytes = Counting(600);
    MemoryCacheReader source(bytes);
    const struct {
        size_t start;
        size_t readBeforeAlign;
        size_t alignedTo;
    } kCases[] = {
        {0, 1, 4}, {1, 1, 5}, {3, 2, 7}, {3, 4, 7}, {250, 5, 258}, {255, 1, 259}, {6, 0, 6},
    };
    for (const auto& c : kCases) {
        BufferedCacheReader reader;
        reader.InitRead(source, c.start, 64);
        std::vector<uint8_t> skipped(c.readBeforeAlign + 1);
        reader.Read(skipped.data(), c.readBeforeAlign);
        reader.Align();
        EXPECT_EQ(c.alignedTo, reader.GetPosition()) << c.start << " " << c.readBeforeAlign;
        uint8_t next = 0;
        reader.ReadValue(next);
        EXPECT_EQ(static_cast<uint8_t>(c.alignedTo), next) << c.start;
        reader.End();
    }
}
