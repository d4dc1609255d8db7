/*
 * Checks how two block sources divide memory into blocks, what they return past the last one, and
 * how a direct read crosses a block boundary.
 */
#include "Runtime/Serialize/MemoryCacheReader.h"

#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MemoryCacheReaderTest, BlocksOfSixHundredBytes) {
    dynamic_array<uint8_t> bytes(600, 1);
    MemoryCacheReader source(bytes);
    // 600 bytes make 256 + 256 + 88; block 3 lies past the end and gives a null, empty range.
    const ptrdiff_t expected[] = {256, 256, 88, 0};
    for (size_t block = 0; block < 4; ++block) {
        uint8_t* start = nullptr;
        uint8_t* end = nullptr;
        source.AcquireBlock(block, &start, &end);
        EXPECT_EQ(expected[block], end - start) << block;
        EXPECT_EQ(block < 3, start != nullptr) << block;
        source.ReleaseBlock(block);
    }
    EXPECT_EQ(0, source.GetLockCount());
    EXPECT_EQ(bytes.data(), source.GetAddressOfMemory());
}

TEST(MemoryCacheReaderTest, BlockSourceOverBorrowedBlocksEndsWithTheLastBlock) {
    std::vector<uint8_t> first(100, 1), second(100, 2), third(40, 3);
    uint8_t* blocks[] = {first.data(), second.data(), third.data()};
    // 240 bytes in blocks of 100 leave 40 for the last block.
    MemoryCacherReadBlocks source(blocks, 240, 100);
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    source.AcquireBlock(2, &start, &end);
    EXPECT_EQ(third.data(), start);
    EXPECT_EQ(40, end - start);
    source.AcquireBlock(3, &start, &end);
    EXPECT_EQ(nullptr, start);
    std::vector<uint8_t> read(60);
    // Offsets 170 to 199 give 30 bytes of the second block, 200 to 229 give 30 of the third, so
    // the value changes at read[30].
    source.DirectRead(read.data(), 170, read.size());
    EXPECT_EQ(2, read[0]);
    EXPECT_EQ(2, read[29]);
    EXPECT_EQ(3, read[30]);
    EXPECT_EQ(3, read[59]);
}
