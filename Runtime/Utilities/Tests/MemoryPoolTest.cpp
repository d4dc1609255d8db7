#include "Runtime/Utilities/MemoryPool.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(MemoryPool, BlocksHoldAtLeastTheFreeListLink) {
    MemoryPool pool("tiny", 2, 1024);
    EXPECT_EQ(8u, pool.GetBlockSize());
    EXPECT_EQ(128u, pool.GetBlocksPerChunk());
    char* first = static_cast<char*>(pool.Allocate());
    char* second = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(first + 8, second);
}

TEST(MemoryPool, AddsAChunkWhenTheFreeListRunsDry) {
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
        std::memset(block, 0xab, 20);
        blocks.insert(block);
        previous = block;
    }
    EXPECT_EQ(1u, pool.GetChunkCount());
    blocks.insert(pool.Allocate());
    EXPECT_EQ(2u, pool.GetChunkCount());
    EXPECT_EQ(1639u, blocks.size());
}

TEST(MemoryPool, RefusesRequestsLargerThanABlock) {
    MemoryPool pool("nodes", 20, 4096);
    EXPECT_NE(nullptr, pool.Allocate(20));
    TestSupport::CapturedOutput output;
    EXPECT_EQ(nullptr, pool.Allocate(21));
    EXPECT_NE(std::string::npos,
              output.text().find("requested larger amount than block size! requested: 21, blocksize: 20"));
}

TEST(MemoryPool, TheLastBlockReleasedIsTheFirstReused) {
    MemoryPool pool("nodes", 32, 4096);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(b);
    pool.Deallocate(nullptr);
    EXPECT_EQ(b, pool.Allocate());
    EXPECT_EQ(a, pool.Allocate());
}

TEST(MemoryPool, ChunksComeFromThePoolsLabelAndGoBackWhenEmptied) {
    BaseAllocator* gfx = GetMemoryManager().AllocatorForLabel(kMemTexture);
    size_t used = gfx->UsedBytes();
    {
        MemoryPool pool("texels", 64, 8192, kMemTexture);
        for (int index = 0; index < 300; ++index) {
            pool.Allocate();
        }
        EXPECT_EQ(3u, pool.GetChunkCount());
        EXPECT_GE(gfx->UsedBytes(), used + 3 * 8192);
        pool.DeallocateAll();
        EXPECT_EQ(0u, pool.GetChunkCount());
        EXPECT_EQ(used, gfx->UsedBytes());
        EXPECT_NE(nullptr, pool.Allocate());
    }
    EXPECT_EQ(used, gfx->UsedBytes());
}

TEST(MemoryPool, AChunkSmallerThanABlockIsRaisedToOneBlock) {
    TestSupport::CapturedOutput output;
    MemoryPool pool("odd", 100, 10);
    EXPECT_EQ(1u, pool.GetBlocksPerChunk());
    EXPECT_NE(nullptr, pool.Allocate());
    EXPECT_NE(nullptr, pool.Allocate());
    EXPECT_EQ(2u, pool.GetChunkCount());
    EXPECT_NE(std::string::npos, output.text().find("MemoryPool: chunk size 10 below block size 100"));
}

TEST(MemoryPool, ExhaustionWhileAddingAChunkGivesNull) {
    TestSupport::CapturedOutput output;
    MemoryPool pool("huge", SIZE_MAX / 4, SIZE_MAX / 2);
    EXPECT_EQ(nullptr, pool.Allocate());
    std::string text = output.text();
    EXPECT_NE(std::string::npos, text.find("Could not allocate memory"));
    EXPECT_NE(std::string::npos, text.find("out of memory!"));
}
