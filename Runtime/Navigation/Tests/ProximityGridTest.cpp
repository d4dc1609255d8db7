/*
 * Checks a hashed grid that files each item under every cell its footprint covers and answers
 * circle queries from those cells. The pool given to Init limits the cell entries, not the items.
 * Queries return ids in a fixed order, by cell and then newest first within a cell, and the tests
 * compare that order exactly.
 */
#include "Runtime/Navigation/ProximityGrid.h"

#include "Runtime/Navigation/Tests/NavAllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef std::vector<uint16_t> Ids;

// maximum is both the size of the buffer and the limit given to the grid; the result is cut to the
// number of ids found.
Ids Query(const ProximityGrid& grid, float x, float z, float radius, int maximum = 16) {
    Ids ids(maximum);
    ids.resize(grid.QueryCircle(x, z, radius, ids.data(), maximum));
    return ids;
}

// Unit cells; one item per cell of a 3 x 3 block around cell (0, 0), id 10 + 3 (y + 1) + (x + 1).
void FillBlock(ProximityGrid& grid) {
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            grid.AddItem(static_cast<uint16_t>(10 + 3 * (y + 1) + (x + 1)), x + 0.4f, y + 0.4f, x + 0.6f, y + 0.6f);
        }
    }
}

}  // namespace

TEST(ProximityGrid, InitClearAndBounds) {
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(100, 2.0f));
    // 100 rounded up to a power of two.
    EXPECT_EQ(128, grid.GetBucketCount());
    // An empty grid has its minimum above its maximum, so the first item added replaces both.
    EXPECT_EQ(65535, grid.GetBounds()[0]);
    EXPECT_EQ(-65535, grid.GetBounds()[3]);
    grid.AddItem(1, -3.0f, 1.0f, 5.0f, 1.5f);  // cells x -2..2, y 0
    // One item counts once per cell: -3 / 2 floors to -2 and 5 / 2 to 2, which makes five cells in
    // one row.
    EXPECT_EQ(5, grid.GetItemCount());
    const int bounds[4] = {-2, 0, 2, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bounds[i], grid.GetBounds()[i]) << i;
    grid.Clear();
    EXPECT_EQ(0, grid.GetItemCount());
    EXPECT_TRUE(Query(grid, 0.5f, 1.2f, 3.0f).empty());
}

TEST(ProximityGrid, FullPoolDropsFurtherCells) {
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(3, 1.0f));
    grid.AddItem(1, 0.5f, 0.5f, 1.5f, 1.5f);  // four cells, room for three
    // The pool is already full, so this item is dropped whole and the query below finds only item
    // 1.
    grid.AddItem(2, 0.5f, 0.5f, 0.6f, 0.6f);
    EXPECT_EQ(3, grid.GetItemCount());
    EXPECT_EQ(Ids({1}), Query(grid, 0.5f, 0.5f, 0.1f));
    // Cell (1, 1) is the one of item 1's four cells that found no room.
    EXPECT_TRUE(Query(grid, 1.5f, 1.5f, 0.1f).empty());
    // A footprint far beyond 16-bit cells is clamped, not wrapped.
    grid.Clear();
    grid.AddItem(3, 1e9f, 1e9f, 1e9f, 1e9f);
    EXPECT_EQ(32767, grid.GetBounds()[2]);
}

TEST(ProximityGrid, CellOrderAndTheCellsBeside) {
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(64, 1.0f));
    FillBlock(grid);
    grid.AddItem(30, 0.1f, 0.1f, 0.2f, 0.2f);  // a second item in cell (0, 0): first in its chain
    struct Case {
        const char* name;
        float x, z, radius;
        Ids ids;
    };
    // At most four cells are read: the point's own, the nearer neighbour, the other neighbour and
    // the diagonal. At (0.85, 0.95) the +z border is 0.05 away and the +x border 0.15, so 17 comes
    // before 15, and 18 is last. At the exact centre the distances tie and +z goes first.
    const Case cases[] = {
        {"centre, small radius: that cell only", 0.5f, 0.5f, 0.2f, {30, 14}},
        {"near +x", 0.9f, 0.5f, 0.2f, {30, 14, 15}},
        {"near -z", 0.5f, 0.1f, 0.2f, {30, 14, 11}},
        {"corner, z side nearer", 0.85f, 0.95f, 0.2f, {30, 14, 17, 15, 18}},
        {"corner, x side nearer", 0.95f, 0.85f, 0.2f, {30, 14, 15, 17, 18}},
        {"corner -x -z, x side nearer", 0.05f, 0.1f, 0.2f, {30, 14, 13, 11, 10}},
        {"a large radius still stops at the diagonal", 0.5f, 0.5f, 5.0f, {30, 14, 17, 15, 18}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ids, Query(grid, c.x, c.z, c.radius)) << c.name;
    // The output is cut at the maximum.
    EXPECT_EQ(Ids({30, 14, 17}), Query(grid, 0.85f, 0.95f, 0.2f, 3));
    EXPECT_EQ(Ids({30}), Query(grid, 0.85f, 0.95f, 0.2f, 1));
}

TEST(ProximityGrid, FourCellFootprintListedOnce) {
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(64, 1.0f));
    grid.AddItem(7, 0.5f, 0.5f, 1.5f, 1.5f);
    grid.AddItem(8, 1.2f, 1.2f, 1.3f, 1.3f);
    EXPECT_EQ(4 + 1, grid.GetItemCount());
    // The point's own cell (0, 0) gives 7. Cell (1, 1) then adds 8, and its entry for 7 is skipped
    // as already listed.
    EXPECT_EQ(Ids({7, 8}), Query(grid, 0.9f, 0.9f, 0.3f));
    EXPECT_EQ(Ids({8, 7}), Query(grid, 1.1f, 1.1f, 0.3f));
}

TEST(ProximityGrid, LargeMaximaTakeScratchFromTheAllocator) {
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(1200, 1.0f));
    // A footprint of one point takes a single entry, so cell (1, 0) ends up with a chain of 1100.
    for (int i = 0; i < 1100; ++i) grid.AddItem(static_cast<uint16_t>(i), 1.5f, 0.5f, 1.5f, 0.5f);
    grid.AddItem(2000, 0.5f, 0.5f, 0.5f, 0.5f);
    Ids small, large;
    {
        NavAllocationCounter counter;
        small = Query(grid, 0.9f, 0.5f, 0.2f, 64);
        EXPECT_EQ(0, NavAllocationCounter::Blocks());
        large = Query(grid, 0.9f, 0.5f, 0.2f, 1500);
        EXPECT_EQ(1, NavAllocationCounter::TemporaryBlocks());
        // Rebuilding the grid takes nothing either.
        grid.Clear();
        grid.AddItem(1, 0.5f, 0.5f, 1.5f, 1.5f);
        // Still the one block of the large query, since Blocks counts temporary blocks too.
        EXPECT_EQ(1, NavAllocationCounter::Blocks());
    }
    EXPECT_EQ(64u, small.size());
    // Item 2000 from the point's own cell, then the 1100 of the next one, which the circle reaches
    // at 0.9 + 0.2 = 1.1.
    ASSERT_EQ(1101u, large.size());
    EXPECT_EQ(2000, large[0]);
    EXPECT_EQ(1099, large[1]);  // chains hold the newest item first
}
