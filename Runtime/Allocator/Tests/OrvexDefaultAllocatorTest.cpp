/*
 * Drives OrvexDefaultAllocator over FlakyLowLevel, a low-level source whose malloc and calloc fail
 * on demand through static flags and which counts its live blocks. The tests allocate, then check
 * the address, its ownership and the byte counters, and release until the counters read zero.
 * Allocate and Reallocate need two things, a block from malloc and registry tables from calloc,
 * and the failure tests take these away in turn. The flags are shared by all tests, so each one
 * set must be cleared again.
 */
#include "Runtime/Allocator/OrvexDefaultAllocator.h"

#include "AllocatorTestHelpers.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using AllocatorTest::FlakyLowLevel;

namespace {

using AllocatorTest::IsMultipleOf;

class DefaultAllocatorTest : public ::testing::Test {
protected:
    // Runs before the allocator member is destroyed. Without the reset, a test that stops early
    // with a failure flag set would hand that failure on to the next test.
    void TearDown() override { FlakyLowLevel::Reset(); }

    OrvexDefaultAllocator<FlakyLowLevel> allocator{"test"};
};

}  // namespace

TEST_F(DefaultAllocatorTest, OneByteAtSixteenGetsAHeaderAndAnAlignedAddress) {
    void* pointer = allocator.Allocate(1, 16);
    ASSERT_NE(nullptr, pointer);
    // 1 byte + 15 for the alignment + the 16-byte header.
    EXPECT_EQ(32u, FlakyLowLevel::lastMallocSize);
    EXPECT_TRUE(IsMultipleOf(pointer, 16));
    // The size asked for is reported, not the 32 bytes taken from the low level.
    EXPECT_EQ(1u, allocator.BlockSize(pointer));
    EXPECT_TRUE(allocator.Owns(pointer));
    allocator.Deallocate(pointer);
    EXPECT_FALSE(allocator.Owns(pointer));
}

TEST_F(DefaultAllocatorTest, EveryAlignmentIsHonouredAndTheBlockIsUsable) {
    for (int alignment : {1, 2, 4, 8, 16, 32, 64, 128, 4096}) {
        for (size_t size : {size_t(1), size_t(7), size_t(100), size_t(5000)}) {
            char* pointer = static_cast<char*>(allocator.Allocate(size, alignment));
            ASSERT_NE(nullptr, pointer);
            EXPECT_TRUE(IsMultipleOf(pointer, alignment)) << alignment;
            // The fill comes before BlockSize is read, so data that overlapped the block's own
            // header would show up as a wrong size.
            std::memset(pointer, 0x5a, size);
            EXPECT_EQ(size, allocator.BlockSize(pointer));
            allocator.Deallocate(pointer);
        }
    }
    EXPECT_EQ(0u, allocator.UsedBytes());
    // Overhead includes the registry's tables, so zero means that these are gone as well as the
    // headers.
    EXPECT_EQ(0u, allocator.OverheadBytes());
}

TEST_F(DefaultAllocatorTest, OnlyTheStartOfABlockIsOwned) {
    char* pointer = static_cast<char*>(allocator.Allocate(64, 16));
    EXPECT_TRUE(allocator.Owns(pointer));
    EXPECT_FALSE(allocator.Owns(pointer + 8));
    // This address is a multiple of 16 like the block's start, so being aligned is not enough to
    // be owned.
    EXPECT_FALSE(allocator.Owns(pointer + 16));
    int onTheStack = 0;
    EXPECT_FALSE(allocator.Owns(&onTheStack));
    // A refusal must leave the block alone: the release by its true start still succeeds on the
    // next line.
    EXPECT_FALSE(allocator.TryDeallocate(pointer + 16));
    EXPECT_TRUE(allocator.TryDeallocate(pointer));
    EXPECT_FALSE(allocator.Owns(pointer));
}

TEST_F(DefaultAllocatorTest, ReallocationKeepsTheDataAndTheAccounting) {
    unsigned char* pointer = static_cast<unsigned char*>(allocator.Allocate(10, 16));
    for (int index = 0; index < 10; ++index) {
        pointer[index] = static_cast<unsigned char>(index);
    }
    unsigned char* grown = static_cast<unsigned char*>(allocator.Reallocate(pointer, 1000, 64));
    ASSERT_NE(nullptr, grown);
    EXPECT_TRUE(IsMultipleOf(grown, 64));
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(index, grown[index]);
    }
    // The old 10 bytes no longer count after the move: 1000 are in use, not 1010.
    EXPECT_EQ(1000u, allocator.UsedBytes());
    EXPECT_EQ(1, allocator.LiveBlockCount());
    EXPECT_TRUE(allocator.Owns(grown));

    unsigned char* shrunk = static_cast<unsigned char*>(allocator.Reallocate(grown, 4, 16));
    // Four bytes are kept when shrinking, so index 3 is the last one that must survive.
    EXPECT_EQ(3, shrunk[3]);
    EXPECT_EQ(4u, allocator.BlockSize(shrunk));
    allocator.Deallocate(shrunk);
    EXPECT_EQ(0u, allocator.UsedBytes());
    EXPECT_EQ(0u, allocator.OverheadBytes());
}

TEST_F(DefaultAllocatorTest, AFailedReallocationLeavesTheOldBlockRegisteredAndValid) {
    char* pointer = static_cast<char*>(allocator.Allocate(32, 64));
    std::strcpy(pointer, "still here");
    size_t used = allocator.UsedBytes();
    size_t overhead = allocator.OverheadBytes();

    // Names one of the two allocations that a move needs, with the static flag that makes it fail.
    struct Failure {
        const char* what;
        bool* flag;
    };
    for (Failure failure : {Failure{"block", &FlakyLowLevel::failMalloc}, Failure{"table", &FlakyLowLevel::failCalloc}}) {
        *failure.flag = true;
        // 4 MB away in the address space needs new registry tables.
        EXPECT_EQ(nullptr, allocator.Reallocate(pointer, 4 * 1024 * 1024, 16)) << failure.what;
        *failure.flag = false;
        // The counters must equal the values taken before the attempt, so a failed move has
        // neither released the old block nor counted a new one.
        EXPECT_TRUE(allocator.Owns(pointer)) << failure.what;
        EXPECT_STREQ("still here", pointer);
        EXPECT_EQ(used, allocator.UsedBytes());
        EXPECT_EQ(overhead, allocator.OverheadBytes());
        EXPECT_EQ(1, allocator.LiveBlockCount());
    }
    // Both flags are clear here, so it is the size alone that makes the request fail.
    EXPECT_EQ(nullptr, allocator.Reallocate(pointer, AllocatorTest::kImpossibleSize, 16));
    EXPECT_TRUE(allocator.Owns(pointer));

    allocator.Deallocate(pointer);
    EXPECT_EQ(0u, allocator.UsedBytes());
    EXPECT_EQ(0u, allocator.OverheadBytes());
}

TEST_F(DefaultAllocatorTest, AllocationFailuresGiveNullAndLeaveNothing) {
    int blocksBefore = FlakyLowLevel::liveBlocks;
    FlakyLowLevel::failMalloc = true;
    EXPECT_EQ(nullptr, allocator.Allocate(16, 16));
    FlakyLowLevel::failMalloc = false;

    // The allocator is new and its registry has no tables yet, so registering the first block
    // needs calloc. The block already obtained from malloc has to go back, or the live count below
    // would be one too high.
    FlakyLowLevel::failCalloc = true;
    EXPECT_EQ(nullptr, allocator.Allocate(16, 16));
    FlakyLowLevel::failCalloc = false;

    EXPECT_EQ(nullptr, allocator.Allocate(0, 16));
    EXPECT_EQ(nullptr, allocator.Allocate(AllocatorTest::kImpossibleSize, 16));
    EXPECT_EQ(blocksBefore, FlakyLowLevel::liveBlocks);
    EXPECT_EQ(0, allocator.LiveBlockCount());
    EXPECT_EQ(0u, allocator.OverheadBytes());
}

TEST_F(DefaultAllocatorTest, AWrittenOverHeaderIsReportedAndTheBlockLeftAlone) {
    unsigned char* pointer = static_cast<unsigned char*>(allocator.Allocate(16, 16));
    // Written past the address checker, which reports a write into a header where it
    // happens, as code built without it would write.
    unsigned char saved = LoadUnchecked(pointer - 1);
    StoreUnchecked<unsigned char>(pointer - 1, 0);  // the marker, just before the data
    TestSupport::CapturedOutput output;
    allocator.Deallocate(pointer);
    EXPECT_NE(std::string::npos, output.text().find("header is damaged"));
    // The block is no longer registered although its memory was not released, so the allocator
    // will not take it back and the test has to free it.
    EXPECT_FALSE(allocator.Owns(pointer));
    // Repair and free the block by hand so that the test leaks nothing: the gap length
    // follows the header's size word.
    StoreUnchecked(pointer - 1, saved);
    uint32_t gap = LoadUnalignedUnchecked<uint32_t>(pointer - 8);
    // The low-level address lies before the header and the gap. If malloc gave 0x1008, the data
    // starts at 0x1020 with a gap of 8, and 0x1020 - 16 - 8 is 0x1008 again.
    FlakyLowLevel::Free(pointer - 16 - gap);
}
