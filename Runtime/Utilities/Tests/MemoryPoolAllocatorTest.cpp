/*
 * Runs standard containers on a MemoryPool through MemoryPoolAllocator and reads the pool's chunk
 * count to see where their memory came from. Node containers draw single blocks and return them,
 * while a vector's longer runs exceed the block size.
 */
#include "Runtime/Utilities/MemoryPoolAllocator.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <vector>

namespace {

TEST(MemoryPoolAllocatorTest, MapNodesComeFromThePoolAndReturnToIt) {
    // One chunk holds 16384 / 64 = 256 blocks, so 200 nodes, and later 256, fit in it.
    MemoryPool pool("nodes", 64, 16384);
    typedef std::map<int, int, std::less<int>, MemoryPoolAllocator<std::pair<const int, int> > > PoolMap;
    {
        PoolMap map{std::less<int>(), PoolMap::allocator_type(pool)};
        for (int i = 0; i < 200; ++i) map[i] = i * 2;
        EXPECT_EQ(1u, pool.GetChunkCount());
        map.clear();
        // Released nodes are taken again before the pool grows.
        for (int i = 0; i < 256; ++i) map[i] = i;
        EXPECT_EQ(1u, pool.GetChunkCount());
        EXPECT_EQ(255, map[255]);
    }
    // The map's nodes are back by now, yet 300 list nodes exceed 256 blocks and force a second
    // chunk.
    std::list<int, MemoryPoolAllocator<int> > list{MemoryPoolAllocator<int>(pool)};
    for (int i = 0; i < 300; ++i) list.push_back(i);
    EXPECT_EQ(2u, pool.GetChunkCount());
}

TEST(MemoryPoolAllocatorTest, RunsLargerThanABlockGoToTheHeap) {
    MemoryPool pool("small", 16, 1024);
    std::vector<int, MemoryPoolAllocator<int> > values{MemoryPoolAllocator<int>(pool)};
    // The last growth needs at least 100 ints, 400 bytes where int has 4, far above the 16-byte
    // block.
    for (int i = 0; i < 100; ++i) values.push_back(i);
    EXPECT_EQ(99, values.back());
    // Only the one-element allocations of the vector's first growth fit a block.
    EXPECT_LE(pool.GetChunkCount(), 1u);
}

}  // namespace
