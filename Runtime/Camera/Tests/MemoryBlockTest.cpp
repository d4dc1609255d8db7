/*
 * Takes one block through four growths and a rewind, checking offset, size, capacity and 16-byte
 * alignment.
 */
#include "Runtime/Camera/MemoryBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(MemoryBlockTest, GrowthDoublesOrTakesTwiceTheNeedAndKeepsTheBytes) {
    MemoryBlock block;
    const struct {
        size_t bytes, offset, size, capacity;
    } steps[] = {
        {24, 0, 24, 48},    // empty: twice the need
        {16, 24, 40, 48},   // fits
        {16, 40, 56, 96},   // doubling is enough
        {300, 56, 356, 712} // doubling is not
    };
    for (const auto& step : steps) {
        const size_t offset = block.Grow(step.bytes);
        // The fill is the low byte of the request (300 gives 44), which marks each region.
        std::memset(block.GetData() + offset, static_cast<int>(step.bytes & 0xFF), step.bytes);
        EXPECT_EQ(step.offset, offset);
        EXPECT_EQ(step.size, block.GetSize());
        EXPECT_EQ(step.capacity, block.GetCapacity());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block.GetData()) % 16);
    }
    EXPECT_EQ(24, block.GetData()[0]);
    // Bytes 24 to 55 come from the two 16-byte steps and must survive both later growths.
    EXPECT_EQ(16, block.GetData()[24]);
    EXPECT_EQ(16, block.GetData()[55]);
    block.Rewind(24);
    EXPECT_EQ(24u, block.GetSize());
    EXPECT_EQ(24u, block.Grow(8));
    EXPECT_EQ(712u, block.GetCapacity());
}
