/*
 * Exercises MemoryPool directly: how block and chunk sizes are rounded, when a chunk is added,
 * which block is reused next, and what happens when a request cannot be met. Chunk counts and the
 * label allocator's used bytes show where memory goes. Reuse order depends on the build: normally
 * the latest released block goes out first, but under the address checker released blocks are held
 * back in a quarantine, which has tests of its own at the end.
 */
#include "Runtime/Utilities/MemoryPool.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(MemoryPool, BlocksHoldAtLeastTheFreeListLink) {
    // The requested 2 bytes are raised to 8, room for a pointer to the next free block, so the
    // chunk holds 1024 / 8 = 128 blocks.
    MemoryPool pool("tiny", 2, 1024);
    EXPECT_EQ(8u, pool.GetBlockSize());
    EXPECT_EQ(128u, pool.GetBlocksPerChunk());
    char* first = static_cast<char*>(pool.Allocate());
    char* second = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(first + 8, second);
}

TEST(MemoryPool, AddsAChunkWhenTheFreeListRunsDry) {
    // 32768 / 20 is 1638.4; the fraction is dropped and the last 8 bytes of the chunk stay unused.
    MemoryPool pool("nodes", 20, 32768);
    EXPECT_EQ(1638u, pool.GetBlocksPerChunk());
    EXPECT_EQ(0u, pool.GetChunkCount());

    std::set<void*> blocks;
    char* previous = nullptr;
    for (int index = 0; index < 1638; ++index) {
        char* block = static_cast<char*>(pool.Allocate());
        if (previous) {
            EXPECT_EQ(previous + 20, block);  // a new chunk goes out in address order
        }
        // Filling the whole block shows that the pool keeps no link in a block it has handed out:
        // the next address would come out wrong if one were overwritten.
        std::memset(block, 0xab, 20);
        blocks.insert(block);
        previous = block;
    }
    EXPECT_EQ(1u, pool.GetChunkCount());
    blocks.insert(pool.Allocate());
    EXPECT_EQ(2u, pool.GetChunkCount());
    // A set drops duplicates, so 1639 entries mean that no block was handed out twice.
    EXPECT_EQ(1639u, blocks.size());
}

TEST(MemoryPool, RefusesRequestsLargerThanABlock) {
    MemoryPool pool("nodes", 20, 4096);
    EXPECT_NE(nullptr, pool.Allocate(20));
    TestSupport::CapturedOutput output;
    // One byte above the block size gives null and a logged error; the pool does not fall back to
    // another allocator. The capture has to exist before this call to catch the message.
    EXPECT_EQ(nullptr, pool.Allocate(21));
    EXPECT_NE(std::string::npos,
              output.text().find("requested larger amount than block size! requested: 21, blocksize: 20"));
}

TEST(MemoryPool, TheLastBlockReleasedIsTheFirstReused) {
    MemoryPool pool("nodes", 32, 4096);
#if defined(ORVEX_ADDRESS_SANITIZER)
    // With the quarantine on, fresh blocks would go out before a and b, and the order checked
    // below would not hold.
    pool.SetQuarantine(false);
#endif
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(b);
    // Releasing null changes nothing: b is still the next block out.
    pool.Deallocate(nullptr);
    EXPECT_EQ(b, pool.Allocate());
    EXPECT_EQ(a, pool.Allocate());
}

TEST(MemoryPool, ChunksComeFromThePoolsLabelAndGoBackWhenEmptied) {
    BaseAllocator* gfx = GetMemoryManager().AllocatorForLabel(kMemTexture);
    size_t used = gfx->UsedBytes();
    {
        // A chunk holds 8192 / 64 = 128 blocks, so 300 allocations need three chunks, with 84
        // blocks left over.
        MemoryPool pool("texels", 64, 8192, kMemTexture);
        for (int index = 0; index < 300; ++index) {
            pool.Allocate();
        }
        EXPECT_EQ(3u, pool.GetChunkCount());
        EXPECT_GE(gfx->UsedBytes(), used + 3 * 8192);
        pool.DeallocateAll();
        EXPECT_EQ(0u, pool.GetChunkCount());
        EXPECT_EQ(used, gfx->UsedBytes());
        // The pool stays usable after DeallocateAll and takes a new chunk, which its destructor
        // must then return for the last check to hold.
        EXPECT_NE(nullptr, pool.Allocate());
    }
    EXPECT_EQ(used, gfx->UsedBytes());
}

TEST(MemoryPool, AChunkSmallerThanABlockIsRaisedToOneBlock) {
    TestSupport::CapturedOutput output;
    // A chunk of 10 bytes cannot hold a 100-byte block, so it is raised to one block, with a
    // warning, and each further block needs its own chunk.
    MemoryPool pool("odd", 100, 10);
    EXPECT_EQ(1u, pool.GetBlocksPerChunk());
    EXPECT_NE(nullptr, pool.Allocate());
    EXPECT_NE(nullptr, pool.Allocate());
    EXPECT_EQ(2u, pool.GetChunkCount());
    EXPECT_NE(std::string::npos, output.text().find("MemoryPool: chunk size 10 below block size 100"));
}

TEST(MemoryPool, ExhaustionWhileAddingAChunkGivesNull) {
    TestSupport::CapturedOutput output;
    // The chunk would take half the address space, so the heap must refuse it; the pool passes the
    // failure on as null.
    MemoryPool pool("huge", SIZE_MAX / 4, SIZE_MAX / 2);
    EXPECT_EQ(nullptr, pool.Allocate());
    std::string text = output.text();
    EXPECT_NE(std::string::npos, text.find("Could not allocate memory"));
    EXPECT_NE(std::string::npos, text.find("out of memory!"));
}

#if defined(ORVEX_ADDRESS_SANITIZER)

namespace {

// The volatile read has to happen even though callers drop the result; an ordinary read could be
// optimised away and the death tests would find nothing.
char ReadByte(const void* block, size_t offset) { return static_cast<const volatile char*>(block)[offset]; }

}  // namespace

// A released block waits while fresh ones go out, then the longest released goes first; the
// pool grows exactly when it would without the wait.
TEST(MemoryPool, UnderTheAddressCheckerAReleasedBlockWaitsUntilNoFreshOneIsLeft) {
    // Two blocks per chunk: once a and b are out, no fresh block is left and reuse has to start.
    MemoryPool pool("pairs", 32, 64);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(b);
    EXPECT_EQ(a, pool.Allocate());
    void* c = pool.Allocate();
    EXPECT_EQ(b, c);
    EXPECT_EQ(1u, pool.GetChunkCount());
    pool.Deallocate(c);
    void* d = pool.Allocate();
    EXPECT_EQ(c, d);
    EXPECT_NE(nullptr, pool.Allocate());
    EXPECT_EQ(2u, pool.GetChunkCount());
}

// What a read through a dangling pool block meets: the block taken back (the pool has
// handed out another since), a block never handed out, a chunk given back.
TEST(MemoryPoolDeathTest, AReadThroughADanglingBlockIsReported) {
    // The threadsafe style starts the test program anew for each death check instead of carrying
    // on in a bare fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        size_t blockSize;
        size_t offset;
    };
    // The checker tracks memory in 8-byte units. Blocks of 40 bytes fill whole units; blocks of 20
    // do not, so that case reads byte 10, inside a unit that belongs wholly to the released block.
    for (const Case& c : {Case{"a node, its first word", 40, 0}, Case{"a node, a field", 40, 16},
                          Case{"an odd size, its middle", 20, 10}}) {
        EXPECT_DEATH(
            {
                MemoryPool pool("nodes", c.blockSize, 4096);
                void* released = pool.Allocate();
                pool.Deallocate(released);
                pool.Allocate();
                ReadByte(released, c.offset);
            },
            "use-after-poison")
            << c.name;
    }
    // With 40-byte blocks, block + 40 is the start of the neighbour, which has not been handed out
    // and must be poisoned.
    EXPECT_DEATH(
        {
            MemoryPool pool("nodes", 40, 4096);
            char* block = static_cast<char*>(pool.Allocate());
            ReadByte(block + 40, 8);
        },
        "use-after-poison");
    // DeallocateAll returns the chunk to the heap, so the report changes from poisoning to a plain
    // use after free.
    EXPECT_DEATH(
        {
            MemoryPool pool("nodes", 40, 4096);
            void* block = pool.Allocate();
            pool.DeallocateAll();
            ReadByte(block, 8);
        },
        "heap-use-after-free");
}

// The control: a block handed out is the caller's whole, a fresh one and a reused one.
TEST(MemoryPool, UnderTheAddressCheckerABlockHandedOutIsTheCallersWhole) {
    // Five 20-byte blocks fit a chunk, so 12 blocks need three chunks with 3 spare. The second
    // round takes those 3 and 9 released ones, which is why 15 addresses are seen and the pool
    // does not grow again.
    MemoryPool pool("odd", 20, 100);
    std::set<void*> blocks;
    for (int round = 0; round < 3; ++round) {
        void* taken[12];
        for (void*& block : taken) {
            block = pool.Allocate();
            std::memset(block, round, 20);
            blocks.insert(block);
        }
        for (void* block : taken) {
            pool.Deallocate(block);
        }
    }
    EXPECT_EQ(15u, blocks.size());
    EXPECT_EQ(3u, pool.GetChunkCount());
}

#endif
