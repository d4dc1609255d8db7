/*
 * Checks the order of grid cells and the mapping between world positions and cells. The GridTest
 * cases start from one example grid whose height is negative, so rows count downwards while world
 * y points up. A position goes to its cell by its offset from the origin divided by the signed
 * step, and a cell goes back to its centre. The death tests match the text of the failed check.
 */
#include "Grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

using Cascadoria::Grid;
using Cascadoria::GridCell;
using Vorlane::Vector2;

namespace {

// The row decides first and the column only breaks ties: (100, -1) comes before (-100, 0) although
// its column is far greater. Both directions are checked because std::map needs an ordering in
// which a < b and b < a never hold together.
TEST(GridCellTest, CellsOrderRowByRowFromTheTop) {
    const struct {
        GridCell lower;
        GridCell higher;
    } cases[] = {
        {GridCell(5, 0), GridCell(0, 1)},
        {GridCell(0, 1), GridCell(1, 1)},
        {GridCell(100, -1), GridCell(-100, 0)},
        {GridCell(-3, 2), GridCell(-2, 2)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.lower < c.higher) << c.lower.xDiv << "," << c.lower.yDiv;
        EXPECT_FALSE(c.higher < c.lower) << c.lower.xDiv << "," << c.lower.yDiv;
        EXPECT_NE(c.lower, c.higher);
    }
    EXPECT_FALSE(GridCell(2, 3) < GridCell(2, 3));
    EXPECT_EQ(GridCell(2, 3), GridCell(2, 3));
    EXPECT_EQ(GridCell(0, 0), GridCell());
}

TEST(GridCellTest, AMapOfCellsIteratesLikeTheLevelImageReads) {
    // Inserted in the reverse of the expected order, so only the ordering of the keys can produce
    // 1, 2, 3, 4.
    std::map<GridCell, int> cells;
    cells[GridCell(1, 1)] = 4;
    cells[GridCell(0, 1)] = 3;
    cells[GridCell(2, 0)] = 2;
    cells[GridCell(0, 0)] = 1;
    std::vector<int> order;
    for (const auto& entry : cells) {
        order.push_back(entry.second);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), order);
}

// Origin (-10, 5), 20 wide, 10 down, in 4 columns and 2 rows of 5 x 5.
Grid exampleGrid() { return Grid(Vector2(-10.0f, 5.0f), 20.0f, -10.0f, 4, 2); }

TEST(GridTest, StepIsSignedAndCellSizeIsNot) {
    const Grid grid = exampleGrid();
    EXPECT_EQ(Vector2(5.0f, -5.0f), grid.getCellStep());
    EXPECT_EQ(Vector2(2.5f, -2.5f), grid.getHalfCellStep());
    EXPECT_EQ(5.0f, grid.getDivWidth());
    EXPECT_EQ(5.0f, grid.getDivHeight());
    EXPECT_EQ(4, grid.getNumDivWidth());
    EXPECT_EQ(2, grid.getNumDivHeight());
}

// For (-2, 1) the offset over the step is (8 / 5, -4 / -5) = (1.6, 0.8), which truncates to cell
// (1, 0). Huge and infinite quotients do not fit an int, and converting them is undefined, so the
// limit has to be applied before the conversion. NaN fails every ordered comparison and is
// expected in cell (0, 0).
TEST(GridTest, PositionsMapToTheCellsThatHoldThemClampedToTheGrid) {
    const Grid grid = exampleGrid();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        Vector2 position;
        GridCell cell;
    } cases[] = {
        {Vector2(-2.0f, 1.0f), GridCell(1, 0)},
        {Vector2(-10.0f, 5.0f), GridCell(0, 0)},     // the origin
        {Vector2(9.9f, -4.9f), GridCell(3, 1)},      // the far corner
        {Vector2(-5.0f, 0.0f), GridCell(1, 1)},      // a cell corner belongs to the next cell
        {Vector2(-14.0f, 1.0f), GridCell(0, 0)},     // within one cell outside: truncation gives 0
        {Vector2(-1000.0f, 1.0f), GridCell(0, 0)},   // far left
        {Vector2(1000.0f, 1.0f), GridCell(3, 0)},    // far right
        {Vector2(-2.0f, 1000.0f), GridCell(1, 0)},   // far above
        {Vector2(-2.0f, -1000.0f), GridCell(1, 1)},  // far below
        {Vector2(3e38f, -3e38f), GridCell(3, 1)},
        {Vector2(inf, -inf), GridCell(3, 1)},
        {Vector2(std::nanf(""), std::nanf("")), GridCell(0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cell, grid.getCellForPos(c.position)) << c.position.x << "," << c.position.y;
    }
}

TEST(GridTest, CellPositionIsTheCentreAndExtrapolatesOutside) {
    const Grid grid = exampleGrid();
    // Column 1 gives -10 + 5 + 2.5 = -2.5 and row 0 gives 5 - 2.5 = 2.5. Nothing is clamped in
    // this direction: column -1 gives -12.5.
    EXPECT_EQ(Vector2(-2.5f, 2.5f), grid.getCellPos(GridCell(1, 0)));
    EXPECT_EQ(Vector2(7.5f, -2.5f), grid.getCellPos(GridCell(3, 1)));
    EXPECT_EQ(Vector2(-12.5f, 7.5f), grid.getCellPos(GridCell(-1, -1)));
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            EXPECT_EQ(GridCell(x, y), grid.getCellForPos(grid.getCellPos(GridCell(x, y))));
        }
    }
}

TEST(GridTest, NewResolutionReplacesTheGeometry) {
    Grid grid = exampleGrid();
    // The new step is 9 / 3 = 3 across, so x = 8 lies at 2.67 and falls in column 2.
    grid.setGridResolution(Vector2(0.0f, 0.0f), 9.0f, -3.0f, 3, 1);
    EXPECT_EQ(Vector2(3.0f, -3.0f), grid.getCellStep());
    EXPECT_EQ(GridCell(2, 0), grid.getCellForPos(Vector2(8.0f, -1.0f)));
    Grid copy = grid;
    EXPECT_EQ(grid.getCellStep(), copy.getCellStep());
    EXPECT_EQ(GridCell(2, 0), copy.getCellForPos(Vector2(8.0f, -1.0f)));
}

TEST(GridDeathTest, AGridWithoutCellsIsRefused) {
    EXPECT_DEATH(Grid(Vector2(), 10.0f, -10.0f, 0, 2), "numDivWidth");
    EXPECT_DEATH(Grid(Vector2(), 10.0f, -10.0f, 2, 0), "numDivHeight");
    // A default grid and a flat one can be built; the refusal comes with the lookup. The flat
    // grid's row step is 0 / 2 = 0, which is no divisor.
    const Grid empty;
    EXPECT_DEATH(empty.getCellForPos(Vector2()), "mWidth");
    const Grid flat(Vector2(), 10.0f, 0.0f, 2, 2);
    EXPECT_DEATH(flat.getCellForPos(Vector2()), "mHeight");
}

}  // namespace
