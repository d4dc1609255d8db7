/*
 * Checks how a ground cell is classified from its neighbours: the open-side masks for smoothing,
 * outline and collision, the two neighbour values, and the stepping between directions and cells.
 * Each test but the last builds small worlds from text rows through groundWorld and reads the
 * results through GroundTestAccess. Coordinates are column, then row, with row 0 on top.
 */
#include "../Support/GroundTestAccess.h"
#include "GroundWorld.h"

#include "World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::GridCell;
using Cascadoria::GroundTestAccess;
using Cascadoria::World;

namespace {

using GroundTest::groundWorld;

struct Masks {
    int smoothing;
    int outline;
    int collision;
};

// The braces fill Masks by position, so the three values must keep the order of the struct's
// fields; all are ints, and a swap would still compile.
Masks masksAt(World& world, int x, int y) {
    const World::MaterialInfo& info = GroundTestAccess::info(world, x, y);
    return {info.edgeSmoothing, info.edgeOutline, info.edgeCollision};
}

// A mask adds 1 for an open side above, 2 for right, 4 for below and 8 for left. The rock beside h
// and dirt shows how the masks differ: smoothing opens towards both (8 + 4 = 12), outline towards
// the dirt alone (4), collision towards neither (0).
TEST(GroundCellsTest, EachMaterialGetsTheMasksOfItsPolicies) {
    const struct {
        const char* name;
        std::vector<std::string> map;
        int x, y;
        Masks expected;
    } cases[] = {
        // The border of the grid is never an edge.
        {"dirt in the top-left corner", {"d.", ".."}, 0, 0, {6, 6, 6}},
        {"dirt inside rock", {"rrr", "rdr", "rrr"}, 1, 1, {0, 0, 0}},
        {"rock beside another rock kind and dirt", {".r.", "hrr", ".d."}, 1, 1, {12, 4, 0}},
        // Rock is no open side of dirt, but dirt is a rim side of rock.
        {"dirt above rock", {"...", ".d.", ".r."}, 1, 1, {11, 11, 11}},
        {"rock below dirt", {"...", ".d.", ".r."}, 1, 2, {11, 11, 10}},
        {"dirt beside algae and coal", {".a.", "cdr", "..."}, 1, 1, {13, 13, 13}},
        {"the solid marker beside dirt", {"...", "dx.", "..."}, 1, 1, {15, 15, 7}},
        {"algae open on two sides", {".a", "da"}, 1, 0, {0, 8, 0}},
        {"coal beside algae", {"ca", "dd"}, 0, 0, {0, 0, 0}},
        {"an empty cell", {"d.d", "..."}, 1, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<World> world = groundWorld(c.map);
        const Masks masks = masksAt(*world, c.x, c.y);
        EXPECT_EQ(masks.smoothing, c.expected.smoothing);
        EXPECT_EQ(masks.outline, c.expected.outline);
        EXPECT_EQ(masks.collision, c.expected.collision);
        // The layer is 3 whatever the material, the empty cell included.
        EXPECT_EQ(GroundTestAccess::info(*world, c.x, c.y).collisionLayer, 3);
    }
}

// The cases fix the weights 1 above left, 2 above, 8 left, 16 right, 64 below and 128 below right;
// the full sum of 255 leaves 36 for the other two corners together.
TEST(GroundCellsTest, AContourValueWeighsTheNonEmptyNeighboursInsideTheGrid) {
    const struct {
        std::vector<std::string> map;
        int x, y;
        int expected;
    } cases[] = {
        {{"ddd", "ddd", "ddd"}, 1, 1, 255},
        {{".d.", "...", "..."}, 1, 1, 2},
        {{"...", "...", ".d."}, 1, 1, 64},
        // Algae and coal count; the centre weighs nothing.
        {{"a..", ".d.", "..c"}, 1, 1, 1 + 128},
        {{"ddd", "ddd", "ddd"}, 0, 0, 16 + 64 + 128},
        {{"rr", "rr"}, 1, 1, 1 + 2 + 8},
    };
    for (const auto& c : cases) {
        std::unique_ptr<World> world = groundWorld(c.map);
        // The message reads the first two rows, so a case needs at least two.
        EXPECT_EQ(GroundTestAccess::contourValue(*world, c.x, c.y), c.expected) << c.map[0] << "/" << c.map[1];
    }
}

TEST(GroundCellsTest, TheRockOutlineValueCountsTheSidesOfTheSameRockness) {
    // The centre matches h on its left and s below it; the empty cell above and the dirt on the
    // right differ from it.
    std::unique_ptr<World> world = groundWorld({"d.d", "hrd", ".s."});
    // Rock kinds count as one; the diagonal neighbours do not count.
    EXPECT_EQ(GroundTestAccess::rockOutlineValue(*world, 1, 1), World::DirLeft | World::DirDown);
    std::unique_ptr<World> lone = groundWorld({"ddd", "drd", "ddd"});
    EXPECT_EQ(GroundTestAccess::rockOutlineValue(*lone, 1, 1), 0);
}

TEST(GroundCellsTest, TurnsGoRoundInFourStepsAndMovesStepLeftForAnyOtherValue) {
    EXPECT_EQ(GroundTestAccess::turn(World::DirUp, World::TurnLeft), World::DirLeft);
    EXPECT_EQ(GroundTestAccess::turn(World::DirLeft, World::TurnRight), World::DirUp);
    // The two checks above cover one entry each; four turns the same way must also bring every
    // direction back to itself.
    for (World::Direction start : {World::DirUp, World::DirRight, World::DirDown, World::DirLeft}) {
        for (World::TurnDirection turn : {World::TurnLeft, World::TurnRight}) {
            World::Direction d = start;
            for (int i = 0; i < 4; ++i) {
                d = GroundTestAccess::turn(d, turn);
            }
            EXPECT_EQ(d, start);
        }
    }
    // Up lowers y because row 0 is the top: two steps from (5, 5) lead to (5, 3).
    const GridCell from(5, 5);
    EXPECT_EQ(GroundTestAccess::move(from, World::DirUp, 2), GridCell(5, 3));
    EXPECT_EQ(GroundTestAccess::move(from, World::DirRight, 2), GridCell(7, 5));
    EXPECT_EQ(GroundTestAccess::move(from, World::DirDown, 2), GridCell(5, 7));
    EXPECT_EQ(GroundTestAccess::move(from, World::DirLeft, 2), GridCell(3, 5));
    EXPECT_EQ(GroundTestAccess::move(from, static_cast<World::Direction>(3), 2), GridCell(3, 5));
}

}  // namespace
