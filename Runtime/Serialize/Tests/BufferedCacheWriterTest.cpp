#include "Runtime/Serialize/BufferedCacheWriter.h"

#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BufferedCacheWriterTest, WriteEndingAtTheWindowEndMovesToTheNextBlock) {
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BufferedCacheWriter writer;
    writer.InitWrite(sink);
    std::vector<uint8_t> run(252, 7);
    writer.Write(run.data(), run.size());
    uint32_t last = 0x04030201;
    writer.WriteValue(last);
    EXPECT_EQ(256u, writer.GetPosition());
    EXPECT_EQ(512u, bytes.size());  // the second block is already held
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(256u, bytes.size());
    EXPECT_EQ(1, bytes[252]);
    EXPECT_EQ(4, bytes[255]);
}

TEST(BufferedCacheWriterTest, ValuesAndRunsAcrossBlocksLandInOrder) {
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BufferedCacheWriter writer;
    writer.InitWrite(sink);
    std::vector<uint8_t> run(1000);
    for (size_t i = 0; i < run.size(); ++i) run[i] = static_cast<uint8_t>(i * 7);
    uint16_t head = 0xBBAA;
    writer.WriteValue(head);
    writer.Write(run.data(), run.size());
    writer.SetPosition(254);
    uint32_t across = 0x44332211;
    writer.WriteValue(across);
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(258u, bytes.size());
    EXPECT_EQ(0xAA, bytes[0]);
    EXPECT_EQ(run[0], bytes[2]);
    EXPECT_EQ(0x11, bytes[254]);
    EXPECT_EQ(0x44, bytes[257]);
}

TEST(BufferedCacheWriterTest, AlignWritesZerosUpToAMultipleOfFour) {
    const struct {
        size_t offset, padding;
    } cases[] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}};
    for (const auto& c : cases) {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BufferedCacheWriter writer;
        writer.InitWrite(sink);
        std::vector<uint8_t> head(c.offset, 9);
        writer.Write(head.data(), head.size());
        writer.Align();
        EXPECT_EQ(c.offset + c.padding, writer.GetPosition()) << c.offset;
        writer.CompleteWriting();
        for (size_t i = c.offset; i < bytes.size(); ++i) EXPECT_EQ(0, bytes[i]);
    }
}
