/*
 * Checks that navigation memory goes through the installed hooks, or the memory manager by
 * default, and that each block comes back. CountingHooks tracks live blocks in globals while it is
 * in scope, and FailingAllocate stands in for exhausted memory. Passing two nulls to
 * SetNavAllocator restores the defaults, which each test needs on leaving.
 */
#include "Runtime/Navigation/NavAllocator.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Navigation/SearchNodeHeap.h"
#include "Runtime/Navigation/SearchNodePool.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/TiledNavMesh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

std::set<void*> g_Live;
int g_Allocations = 0;
int g_Temporary = 0;

void* CountingAllocate(size_t size, NavAllocHint hint) {
    void* block = std::malloc(size);
    g_Live.insert(block);
    g_Allocations++;
    if (hint == kNavAllocTemporary) g_Temporary++;
    return block;
}

void CountingFree(void* block) {
    // erase returns 0 for an unknown pointer, so this also catches a block freed twice.
    EXPECT_EQ(1u, g_Live.erase(block)) << "a block the hooks never handed out";
    std::free(block);
}

void* FailingAllocate(size_t, NavAllocHint) { return nullptr; }

struct CountingHooks {
    CountingHooks() {
        g_Live.clear();
        g_Allocations = 0;
        g_Temporary = 0;
        SetNavAllocator(CountingAllocate, CountingFree);
    }
    ~CountingHooks() { SetNavAllocator(nullptr, nullptr); }
};

}  // namespace

TEST(NavAllocator, DefaultsServeTheNavigationLabel) {
    EXPECT_EQ(48, kMemNavigation);
    EXPECT_STREQ("Navigation", GetMemoryLabelName(kMemNavigation));
    BaseAllocator* allocator = GetMemoryManager().AllocatorForLabel(kMemNavigation);
    const int before = allocator->LiveBlockCount();
    void* block = NavAllocate(100, kNavAllocTemporary);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(before + 1, allocator->LiveBlockCount());
    NavFree(block);
    // Freeing null must leave the live count alone.
    NavFree(nullptr);
    EXPECT_EQ(before, allocator->LiveBlockCount());
}

TEST(NavAllocator, InstalledHooksSeeEveryBlockOfAMeshFreed) {
    // Declared first, so the hooks outlast everything below that allocates.
    CountingHooks hooks;
    const TiledNavMeshParams params = TestMeshParams(4);
    std::vector<TestTileSetEntry> entries;
    for (int i = 0; i < 4; ++i) {
        TestTileSpec spec;
        spec.x = i % 2;
        spec.y = i / 2;
        spec.detail = i == 0;
        entries.push_back({TestTileRef(params, static_cast<uint32_t>(i)), BuildTestTile(spec)});
    }
    EXPECT_EQ(0u, g_Live.size()) << "the builder's blocks were freed by the fixture";
    EXPECT_GT(g_Allocations, 0);
    {
        MeshPtr mesh = LoadTileSet(PackTileSet(params, entries));
        ASSERT_TRUE(mesh);
        // The mesh, its slots, its buckets and four tile copies.
        EXPECT_EQ(7u, g_Live.size());
        // Removing one tile frees its copy and nothing else, so 7 live blocks become 6.
        ASSERT_EQ(kNavSuccess, mesh->RemoveTile(mesh->GetTileRef(mesh->GetTile(2)), nullptr, nullptr));
        EXPECT_EQ(6u, g_Live.size());
    }
    EXPECT_EQ(0u, g_Live.size());

    {
        // The pool takes three blocks (nodes, next links, buckets) and the heap one.
        SearchNodePool pool(16, 8);
        SearchNodeHeap heap(16);
        EXPECT_EQ(4u, g_Live.size());
    }
    EXPECT_EQ(0u, g_Live.size());
}

TEST(NavAllocator, FailedAllocationsAreReported) {
    SetNavAllocator(FailingAllocate, nullptr);
    EXPECT_EQ(nullptr, TiledNavMesh::Create());
    // Built while allocation fails, the pool and heap hold only null pointers, so their
    // destructors can run after the defaults are back.
    SearchNodePool pool(16, 8);
    EXPECT_FALSE(pool.IsValid());
    EXPECT_EQ(nullptr, pool.GetNode(5));
    SearchNodeHeap heap(4);
    EXPECT_FALSE(heap.IsValid());
    SetNavAllocator(nullptr, nullptr);

    // The mesh itself needs a working allocator, so that the failure falls in Init. The defaults
    // return before mesh is destroyed, and its block goes back to the allocator it came from.
    MeshPtr mesh(TiledNavMesh::Create());
    SetNavAllocator(FailingAllocate, nullptr);
    EXPECT_EQ(kNavFailure | kNavOutOfMemory, mesh->Init(TestMeshParams(4), 4));
    SetNavAllocator(nullptr, nullptr);
}
