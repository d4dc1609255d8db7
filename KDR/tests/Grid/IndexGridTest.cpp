/*
 * Checks a two-dimensional array template that stores its elements row after row and can be
 * addressed by cell or by flat index. The tests write through one form of address and read through
 * the other, so both have to agree on index = row * columns + column. They also pin down that new
 * and resized grids hold empty or zero elements for numbers, containers and plain records alike.
 * Access beyond the bounds has to end the process.
 */
#include "IndexGridNative.h"
#include "World.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using Cascadoria::GridCell;
using Cascadoria::IndexGrid;

namespace {

// A record without a constructor of its own: value-initialised, every field starts at zero.
struct PlainRecord {
    // Default-initialising such a record would leave these fields indeterminate. Zeros are
    // guaranteed only when the grid value-initialises its elements.
    int count;
    float weight;
    unsigned char flags[3];
};

using Cell = Cascadoria::World::MaterialInfo;

// The index is streamed into each check so that a failure names the element. The checks are
// non-fatal, so one stale cell reports all its wrong fields at once.
void expectFreshCell(const Cell& cell, unsigned int index) {
    EXPECT_EQ(0, cell.closestEdgeIndex) << index;
    EXPECT_EQ(0, cell.material) << index;
    EXPECT_EQ(0, cell.hitCount) << index;
    EXPECT_EQ(0, cell.collisionStatus) << index;
    EXPECT_EQ(0, cell.collisionLayer) << index;
    EXPECT_EQ(0, cell.edgeSmoothing) << index;
    EXPECT_EQ(0, cell.edgeOutline) << index;
    EXPECT_EQ(0, cell.edgeCollision) << index;
    EXPECT_EQ(0.0f, cell.outlineStart.x) << index;
    EXPECT_EQ(0.0f, cell.outlineEnd.y) << index;
}

TEST(IndexGridTest, CellsLieRowAfterRow) {
    IndexGrid<int> grid(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // 10 * y + x differs for each cell, so a swap of rows and columns would show in the
            // flat order below.
            grid.setValueForGridCell(GridCell(x, y), 10 * y + x);
        }
    }
    const int rowMajor[] = {0, 1, 2, 10, 11, 12};
    for (unsigned int i = 0; i < 6; ++i) {
        EXPECT_EQ(rowMajor[i], grid.getValueForIndex(i)) << i;
    }
    // 1 * 3 + 2 = 5; in the other direction, index 4 is row 1, column 1.
    EXPECT_EQ(5, grid.getIndexForGridCell(GridCell(2, 1)));
    grid.setValueForIndex(4, 99);
    EXPECT_EQ(99, grid.getValueForGridCell(GridCell(1, 1)));
}

TEST(IndexGridTest, FreshElementsStartEmptyOrZero) {
    IndexGrid<int> numbers(4, 3);
    IndexGrid<std::vector<int>> lists(4, 3);
    IndexGrid<std::map<int, int>> maps(2, 2);
    IndexGrid<PlainRecord> records(5, 5);
    IndexGrid<Cell> cells(5, 5);
    for (unsigned int i = 0; i < 12; ++i) {
        EXPECT_EQ(0, numbers.getValueForIndex(i));
        EXPECT_TRUE(lists.getValueForIndex(i).empty());
    }
    EXPECT_TRUE(maps.getValueForIndex(3).empty());
    for (unsigned int i = 0; i < 25; ++i) {
        EXPECT_EQ(0, records.getValueForIndex(i).count) << i;
        EXPECT_EQ(0.0f, records.getValueForIndex(i).weight) << i;
        EXPECT_EQ(0, records.getValueForIndex(i).flags[2]) << i;
        expectFreshCell(cells.getValueForIndex(i), i);
    }
}

TEST(IndexGridTest, ResizeGivesFreshElementsWhateverTheyHeld) {
    IndexGrid<std::vector<int>> lists(2, 2);
    IndexGrid<PlainRecord> records(2, 2);
    IndexGrid<Cell> cells(2, 2);
    for (unsigned int i = 0; i < 4; ++i) {
        // The lookup returns a reference into the grid, so these writes change the stored elements
        // themselves.
        lists.getValueForIndex(i).assign(5, 1);
        records.getValueForIndex(i).count = 3;
        cells.getValueForIndex(i).material = 2;
        cells.getValueForIndex(i).closestEdgeIndex = 21873;
    }
    lists.resize(3, 2);
    // The same dimensions as before: even a resize that changes no size has to discard the old
    // contents.
    records.resize(2, 2);
    cells.resize(2, 2);
    EXPECT_EQ(3, lists.getXNumDiv());
    EXPECT_EQ(2, lists.getYNumDiv());
    for (unsigned int i = 0; i < 6; ++i) {
        EXPECT_TRUE(lists.getValueForIndex(i).empty()) << i;
    }
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(0, records.getValueForIndex(i).count) << i;
        expectFreshCell(cells.getValueForIndex(i), i);
    }
    // The index follows the new width: 1 * 3 + 2 = 5, where the old width of 2 would give 4.
    EXPECT_EQ(5, lists.getIndexForGridCell(GridCell(2, 1)));
}

TEST(IndexGridTest, NumberGridsCanBeZeroed) {
    IndexGrid<int> numbers(3, 3);
    for (unsigned int i = 0; i < 9; ++i) {
        // Starts at 1 so that no element is zero before the call, and each zero afterwards is its
        // doing.
        numbers.setValueForIndex(i, static_cast<int>(i) + 1);
    }
    numbers.setGridMemoryToZero();
    for (unsigned int i = 0; i < 9; ++i) {
        EXPECT_EQ(0, numbers.getValueForIndex(i));
    }
}

TEST(IndexGridTest, TheLastIndexIsTheLastElement) {
    IndexGrid<int> grid(4, 3);
    // Row 2, column 3 is 2 * 4 + 3 = 11, the highest index of 12 elements.
    grid.setValueForGridCell(GridCell(3, 2), 42);
    EXPECT_EQ(42, grid.getValueForIndex(4 * 3 - 1));
}

TEST(IndexGridDeathTest, AccessOutsideTheGridIsRefused) {
    IndexGrid<int> grid(4, 3);
    const struct {
        GridCell cell;
        const char* message;
    } outside[] = {
        {GridCell(4, 0), "gridCell.xDiv < mXNumDiv"},
        {GridCell(0, 3), "gridCell.yDiv < mYNumDiv"},
        {GridCell(-1, 0), "0 <= gridCell.xDiv"},
        {GridCell(0, -1), "0 <= gridCell.yDiv"},
        // A negative column with a row beyond it would still land inside the array.
        {GridCell(-1, 1), "0 <= gridCell.xDiv"},
    };
    // Each coordinate needs its own check. For (-1, 1) the flat index would be 1 * 4 - 1 = 3, the
    // last cell of row 0, so a check of the index alone would let it pass. Reading and writing are
    // both covered.
    for (const auto& c : outside) {
        EXPECT_DEATH(grid.getValueForGridCell(c.cell), c.message) << c.cell.xDiv << "," << c.cell.yDiv;
        EXPECT_DEATH(grid.setValueForGridCell(c.cell, 1), c.message) << c.cell.xDiv << "," << c.cell.yDiv;
    }
    // Index 12 is the first one past the end, so the comparison has to be strict.
    EXPECT_DEATH(grid.getValueForIndex(4 * 3), "i < ");
    EXPECT_DEATH(grid.setValueForIndex(4 * 3, 1), "i < ");
}

}  // namespace
