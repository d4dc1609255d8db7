#include "Runtime/Serialize/BlockMemoryCacheWriter.h"

#include "Runtime/Serialize/BufferedCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BlockMemoryCacheWriter, GrowsByBlocksAndKeepsWhatTheSizeNeeds) {
    BlockMemoryCacheWriter writer(kMemIOTemp);
    EXPECT_EQ("MemoryStream", writer.GetPathName());
    EXPECT_EQ(256u, writer.GetCacheSize());
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    writer.AcquireBlock(3, &start, &end);
    EXPECT_EQ(4u, writer.GetBlockCount());
    EXPECT_EQ(256, end - start);
    EXPECT_EQ(1, writer.GetLockCount());
    writer.ReleaseBlock(3);
    EXPECT_EQ(0, writer.GetLockCount());
    struct Case {
        size_t size;
        size_t blocks;
    };
    const Case cases[] = {{300, 2}, {10, 1}, {512, 3}, {0, 1}};
    for (const Case& c : cases) {
        EXPECT_TRUE(writer.CompleteWriting(c.size));
        EXPECT_EQ(c.size, writer.GetFileLength());
        EXPECT_EQ(c.blocks, writer.GetBlockCount()) << c.size;
    }
}

TEST(BlockMemoryCacheWriter, WrittenBytesReadBackAcrossBlocks) {
    BlockMemoryCacheWriter writer(kMemIOTemp);
    std::vector<uint8_t> bytes(700);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    {
        BufferedCacheWriter cursor;
        cursor.InitWrite(writer);
        cursor.Write(bytes.data(), bytes.size());
        EXPECT_TRUE(cursor.CompleteWriting());
    }
    ASSERT_EQ(700u, writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), writer.GetFileLength(), BlockMemoryCacheWriter::kBlockSize);
    std::vector<uint8_t> back(700);
    reader.DirectRead(back.data(), 0, back.size());
    EXPECT_EQ(bytes, back);
}
