/*
 * Checks StackAllocator, which places blocks one above another in a fixed piece of memory.
 * Releasing the top block lowers the top; releasing one further down only marks it, and its space
 * returns once those above are gone. A request that does not fit spills to the heap, and so do
 * later ones while the spilled block lives. The tests follow this through Top, InBlock and Owns,
 * and through the counters, where used bytes are the sizes asked for.
 */
#include "Runtime/Allocator/StackAllocator.h"

#include "AllocatorTestHelpers.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace AllocatorTest;

namespace {

class StackAllocatorTest : public ::testing::Test {
protected:
    // Built anew for each test, so Top read at the start of a test is the position of an empty
    // stack.
    StackAllocator stack{64 * 1024, "ALLOC_TEMP_THREAD"};
};

using AllocatorTest::IsMultipleOf;

}  // namespace

TEST_F(StackAllocatorTest, ReleasedInReverseOrderTheTopReturnsToTheStart) {
    const char* start = stack.Top();
    void* a = stack.Allocate(100, 16);
    void* b = stack.Allocate(200, 32);
    EXPECT_TRUE(stack.InBlock(a));
    EXPECT_TRUE(stack.InBlock(b));
    EXPECT_TRUE(IsMultipleOf(b, 32));
    EXPECT_GT(b, a);
    // 100 + 200: neither headers nor padding for alignment are counted as used.
    EXPECT_EQ(300u, stack.UsedBytes());
    EXPECT_EQ(2, stack.LiveBlockCount());

    stack.Deallocate(b);
    stack.Deallocate(a);
    EXPECT_EQ(start, stack.Top());
    EXPECT_EQ(0u, stack.UsedBytes());
    EXPECT_EQ(0, stack.LiveBlockCount());
    // The peak keeps its highest value after everything is released.
    EXPECT_EQ(300u, stack.PeakUsedBytes());
}

TEST_F(StackAllocatorTest, AnOutOfOrderReleaseIsReclaimedWhenTheBlockAboveGoes) {
    const char* start = stack.Top();
    void* a = stack.Allocate(100, 16);
    void* b = stack.Allocate(100, 16);
    const char* topWithBoth = stack.Top();

    stack.Deallocate(a);
    // The bytes of the marked block leave the count at once, while the top cannot move because b
    // still lies above.
    EXPECT_EQ(100u, stack.UsedBytes());
    EXPECT_EQ(topWithBoth, stack.Top());

    stack.Deallocate(b);
    EXPECT_EQ(start, stack.Top());
    EXPECT_EQ(0u, stack.UsedBytes());
}

TEST_F(StackAllocatorTest, ARunOfMarkedBlocksGoesAtOnce) {
    const char* start = stack.Top();
    void* blocks[5];
    for (void*& block : blocks) {
        block = stack.Allocate(40, 16);
    }
    // The fifth block stays live on top, so whatever the order, these four can only be marked.
    // Releasing it then has to lower the top past all five.
    for (int index : {1, 3, 2, 0}) {
        stack.Deallocate(blocks[index]);
    }
    EXPECT_EQ(40u, stack.UsedBytes());
    stack.Deallocate(blocks[4]);
    EXPECT_EQ(start, stack.Top());
}

TEST(StackAllocator, ARequestThatDoesNotFitSpillsAndSoDoesEveryOneAfterIt) {
    StackAllocator stack(131072, "ALLOC_TEMP_THREAD");
    BaseAllocator* heap = ManagerAllocatorNamed("ALLOC_DEFAULT");
    size_t heapUsed = heap->UsedBytes();

    // As large as the whole stack, so that with its header it cannot fit.
    void* big = stack.Allocate(131072, 16);
    ASSERT_NE(nullptr, big);
    EXPECT_FALSE(stack.InBlock(big));
    EXPECT_TRUE(stack.Owns(big));
    // The comparison is strict because the stack's own header goes to the heap along with the
    // data.
    EXPECT_GT(heap->UsedBytes(), heapUsed + 131072);

    // Sixteen bytes would fit into the empty stack, but a spilled block is still live.
    void* small = stack.Allocate(16, 16);
    EXPECT_FALSE(stack.InBlock(small));
    EXPECT_TRUE(stack.Owns(small));
    stack.Deallocate(small);
    stack.Deallocate(big);
    EXPECT_EQ(heapUsed, heap->UsedBytes());

    void* again = stack.Allocate(16, 16);
    EXPECT_TRUE(stack.InBlock(again));
    stack.Deallocate(again);
}

// The live blocks and their headers are counted from the chain: marked blocks drop out
// at once, spilled ones count like the others, and a spill ends once it is released.
TEST(StackAllocator, LiveBlocksAndOverheadFollowMarksAndSpills) {
    StackAllocator stack(1024, "ALLOC_TEMP_THREAD");
    void* a = stack.Allocate(100, 16);
    void* b = stack.Allocate(100, 16);
    void* c = stack.Allocate(100, 16);
    stack.Deallocate(b);
    EXPECT_EQ(2, stack.LiveBlockCount());
    // The headers of a and c; b is marked and no longer counts, though its space is still taken.
    EXPECT_EQ(2 * StackAllocator::kHeaderSize, stack.OverheadBytes());

    void* spilled = stack.Allocate(2000, 16);
    ASSERT_FALSE(stack.InBlock(spilled));
    void* alsoSpilled = stack.Allocate(16, 16);
    EXPECT_FALSE(stack.InBlock(alsoSpilled));
    EXPECT_EQ(4, stack.LiveBlockCount());
    // a and c with 100 each, then 2000 and 16 spilled.
    EXPECT_EQ(2216u, stack.UsedBytes());

    stack.Deallocate(alsoSpilled);
    stack.Deallocate(spilled);
    void* inside = stack.Allocate(16, 16);
    EXPECT_TRUE(stack.InBlock(inside));
    // The new block goes above c: the gap that b left is not filled again.
    EXPECT_GT(inside, c);
    EXPECT_EQ(3, stack.LiveBlockCount());
    for (void* block : {inside, c, a}) {
        stack.Deallocate(block);
    }
    EXPECT_EQ(0, stack.LiveBlockCount());
    EXPECT_EQ(0u, stack.OverheadBytes());
    EXPECT_EQ(2216u, stack.PeakUsedBytes());
}

TEST_F(StackAllocatorTest, OwnsItsBlockAndItsSpilledAllocations) {
    int elsewhere = 0;
    EXPECT_FALSE(stack.Owns(&elsewhere));
    char* a = static_cast<char*>(stack.Allocate(64, 16));
    // Unlike the default allocator, which owns only the start of a block.
    EXPECT_TRUE(stack.Owns(a + 8));  // any address inside the block
    EXPECT_FALSE(stack.Owns(&elsewhere));
    stack.Deallocate(a);
    EXPECT_FALSE(stack.Owns(a));  // nothing allocated
}

TEST_F(StackAllocatorTest, GrowingTheLastAllocationInPlaceKeepsItsAddress) {
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    std::memset(a, 7, 100);
    EXPECT_EQ(a, stack.Reallocate(a, 5000, 16));
    // The size is replaced, not added: 5000, not 5100.
    EXPECT_EQ(5000u, stack.UsedBytes());
    EXPECT_EQ(7, a[99]);
    stack.Deallocate(a);
    EXPECT_EQ(0u, stack.UsedBytes());
}

TEST_F(StackAllocatorTest, GrowingABlockBelowTheTopMovesIt) {
    const char* start = stack.Top();
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    void* b = stack.Allocate(100, 16);
    std::strcpy(a, "moved");
    // With b directly above, a cannot grow where it is. The copy goes on top and the old a stays
    // marked under b, so used is 300 + 100.
    char* grown = static_cast<char*>(stack.Reallocate(a, 300, 16));
    ASSERT_NE(a, grown);
    EXPECT_STREQ("moved", grown);
    EXPECT_EQ(400u, stack.UsedBytes());
    stack.Deallocate(grown);
    // Takes the marked old a along with it, which brings the top back to the start.
    stack.Deallocate(b);
    EXPECT_EQ(start, stack.Top());
}

TEST(StackAllocator, ReallocatingASpilledBlockRelinksTheOneAboveIt) {
    StackAllocator stack(1024, "ALLOC_TEMP_THREAD");
    const char* start = stack.Top();
    char* first = static_cast<char*>(stack.Allocate(2000, 16));
    char* second = static_cast<char*>(stack.Allocate(50, 16));
    ASSERT_FALSE(stack.InBlock(first));
    ASSERT_FALSE(stack.InBlock(second));
    std::strcpy(first, "spilled");

    // The heap block moves while second, allocated after it, still refers to it, so that link must
    // follow to the new address.
    char* moved = static_cast<char*>(stack.Reallocate(first, 100000, 64));
    ASSERT_NE(nullptr, moved);
    EXPECT_TRUE(IsMultipleOf(moved, 64));
    EXPECT_STREQ("spilled", moved);
    EXPECT_TRUE(stack.Owns(moved));
    EXPECT_EQ(100050u, stack.UsedBytes());

    // Removing second makes the moved block the last one, reached through its link. A stale link
    // would lead to the old address.
    stack.Deallocate(second);
    EXPECT_TRUE(stack.Owns(moved));  // still reachable through the relinked chain
    stack.Deallocate(moved);
    EXPECT_EQ(start, stack.Top());
    EXPECT_EQ(0u, stack.UsedBytes());
}

TEST_F(StackAllocatorTest, AMoveThatCannotGetItsNewBlockKeepsTheOldOne) {
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    std::strcpy(a, "kept");
    {
        TestSupport::CapturedOutput output;
        // The block does not fit the stack and the heap cannot supply it either, so the report
        // names the overflow label. The old block may be given up only once the new one exists.
        EXPECT_EQ(nullptr, stack.Reallocate(a, kImpossibleSize / 2, 16));
        EXPECT_NE(std::string::npos, output.text().find("MemoryLabel: TempOverflow"));
    }
    EXPECT_STREQ("kept", a);
    EXPECT_EQ(100u, stack.UsedBytes());
    EXPECT_EQ(1, stack.LiveBlockCount());
    stack.Deallocate(a);
    EXPECT_EQ(0u, stack.UsedBytes());
}
