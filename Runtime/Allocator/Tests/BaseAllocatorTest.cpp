/*
 * Checks the bookkeeping shared by allocators (bit search, used and peak bytes, block counts,
 * identifiers) and the low-level heap beneath them. The accounting tests build their own
 * allocator, so they can compare absolute totals instead of differences.
 */
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/OrvexDefaultAllocator.h"

#include <gtest/gtest.h>

TEST(BaseAllocator, MostSignificantBit) {
    struct Case {
        unsigned int value;
        int bit;
    };
    // Zero has no set bit and gives -1. 0xFFFF and 0x10000 sit on either side of the 16-bit
    // boundary, and 0x80000000 needs the top bit treated as unsigned.
    const Case cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 1}, {16, 4}, {0xFFFF, 15}, {0x10000, 16}, {0x80000000u, 31}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.bit, MostSignificantBit(c.value)) << c.value;
    }
}

TEST(BaseAllocator, PeakStaysAtTheHighestUseAndBlocksAreCounted) {
    OrvexDefaultAllocator<LowLevelAllocator> allocator("test");
    void* a = allocator.Allocate(100, 16);
    void* b = allocator.Allocate(50, 16);
    EXPECT_EQ(150u, allocator.UsedBytes());
    EXPECT_EQ(2, allocator.LiveBlockCount());

    allocator.Deallocate(a);
    EXPECT_EQ(50u, allocator.UsedBytes());
    // The peak keeps the 100 + 50 reached earlier although only 50 bytes are still in use.
    EXPECT_EQ(150u, allocator.PeakUsedBytes());
    EXPECT_EQ(1, allocator.LiveBlockCount());

    allocator.Deallocate(b);
    EXPECT_EQ(0u, allocator.UsedBytes());
    EXPECT_EQ(0u, allocator.OverheadBytes());
    EXPECT_EQ(0, allocator.LiveBlockCount());
}

TEST(BaseAllocator, IdentifiersAreHandedOutInConstructionOrder) {
    OrvexDefaultAllocator<LowLevelAllocator> first("first");
    OrvexDefaultAllocator<LowLevelAllocator> second("second");
    EXPECT_EQ(first.Identifier() + 1, second.Identifier());
    // A lower bound, because allocators built earlier in the same process also use up identifiers.
    EXPECT_GE(first.Identifier(), 21);  // after the memory manager's five
}

TEST(LowLevelAllocator, KeepsTheSizeInFrontOfTheBlock) {
    void* block = LowLevelAllocator::Malloc(40);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(40u, LowLevelAllocator::BlockSize(block));
    LowLevelAllocator::Free(block);

    unsigned char* zeroed = static_cast<unsigned char*>(LowLevelAllocator::Calloc(8, 4));
    ASSERT_NE(nullptr, zeroed);
    EXPECT_EQ(32u, LowLevelAllocator::BlockSize(zeroed));
    for (int index = 0; index < 32; ++index) {
        EXPECT_EQ(0, zeroed[index]);
    }
    LowLevelAllocator::Free(zeroed);
}

TEST(LowLevelAllocator, RefusesSizesThatWouldWrapAround) {
    // Adding room for the stored size would wrap SIZE_MAX - 4 to a tiny request. The product below
    // wraps too: (SIZE_MAX / 2) * 4 comes out as SIZE_MAX - 3.
    EXPECT_EQ(nullptr, LowLevelAllocator::Malloc(SIZE_MAX - 4));
    EXPECT_EQ(nullptr, LowLevelAllocator::Calloc(SIZE_MAX / 2, 4));
    LowLevelAllocator::Free(nullptr);
}
