/*
 * Checks the small edits that change single cells of the ground: clearing, pasting a block,
 * widening a passage and placing algae and coal dots. Each test builds a world from rows of
 * letters, applies one kind of edit through the access class and compares the resulting map, cell
 * data or dots. The material, the dots and the redraw flags are separate state, and the tests
 * state which of them an edit touches. Cells are given as column, then row, with row 0 at the top.
 */
#include "../Support/GroundTestAccess.h"
#include "GroundWorld.h"

#include "World.h"

#include "Math/MathHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::GridCell;
using Cascadoria::GroundTestAccess;
using Cascadoria::World;
using Vorlane::Vector2;

namespace {

typedef std::vector<std::string> Map;

using GroundTest::groundWorld;

TEST(CellEditsTest, ClearingEmptiesTheCellAndItsMasksButKeepsItsOutlineUntilTheRebuild) {
    std::unique_ptr<World> world = groundWorld({"ddd", "ddd"});
    // A reference into the world's cell data, taken before the edit, so the checks below see the
    // cell change in place. The fields get non-default values first; otherwise a field that was
    // kept could not be told from one that was reset.
    World::MaterialInfo& info = GroundTestAccess::info(*world, 1, 0);
    info.outlineStart = Vector2(1.0f, 2.0f);
    info.outlineEnd = Vector2(3.0f, 4.0f);
    info.collisionStatus = World::CS_Edge;
    info.collisionLayer = CL_Ground;
    info.hitCount = 7;
    info.closestEdgeIndex = 4;

    GroundTestAccess::clearCell(*world, 1, 0);

    EXPECT_EQ(info.material, MT_Empty);
    EXPECT_EQ(info.collisionStatus, World::CS_Free);
    EXPECT_EQ(info.edgeSmoothing + info.edgeOutline + info.edgeCollision, 0);
    EXPECT_EQ(info.outlineStart, Vector2(1.0f, 2.0f));
    EXPECT_EQ(info.outlineEnd, Vector2(3.0f, 4.0f));
    EXPECT_EQ(info.collisionLayer, CL_Ground);
    EXPECT_EQ(info.hitCount, 7);
    EXPECT_EQ(info.closestEdgeIndex, 4);
    // Redraw flags are held per block of cells, not per cell: cell (1, 0) belongs to block (0, 0).
    EXPECT_EQ(GroundTestAccess::redrawFlags(*world).getValueForGridCell(GridCell(0, 0)), 1);
}

// The flag does not depend on the material having changed, so a caller cannot use it to tell
// whether ground was removed.
TEST(CellEditsTest, ClearingAnEmptyCellStillFlagsItsBlock) {
    std::unique_ptr<World> world = groundWorld({"...", "..."});
    GroundTestAccess::clearCell(*world, 2, 1);
    EXPECT_EQ(GroundTestAccess::material(*world, 2, 1), MT_Empty);
    EXPECT_EQ(GroundTestAccess::flaggedBlocks(*world), 1);
}

TEST(CellEditsTest, ClearingAnAlgaeOrCoalCellRemovesExactlyItsDot) {
    std::unique_ptr<World> world = groundWorld({"aac", "acc"});
    GroundTestAccess::addAlgaeDot(*world, 0, 0);
    GroundTestAccess::addAlgaeDot(*world, 1, 0);
    GroundTestAccess::addAlgaeDot(*world, 0, 1);
    GroundTestAccess::addCoalDot(*world, 2, 0);
    GroundTestAccess::addCoalDot(*world, 1, 1);

    // One algae cell and one coal cell are cleared, and each may take only its own dot from its
    // own map. Coal cell (2, 1) was never given a dot, so a single coal dot remains.
    GroundTestAccess::clearCell(*world, 1, 0);
    GroundTestAccess::clearCell(*world, 1, 1);

    const auto& algae = GroundTestAccess::algaeDots(*world);
    ASSERT_EQ(algae.size(), 2u);
    EXPECT_TRUE(algae.count(GridCell(0, 0)));
    EXPECT_TRUE(algae.count(GridCell(0, 1)));
    const auto& coal = GroundTestAccess::coalDots(*world);
    ASSERT_EQ(coal.size(), 1u);
    EXPECT_TRUE(coal.count(GridCell(2, 0)));
}

TEST(CellEditsTest, PastingFillsOnlyEmptyCellsOfTheBlockClippedToTheGrid) {
    std::unique_ptr<World> world = groundWorld({"r...", "....", "...."});
    // The block around (0, 0) spans -1 to 1 both ways and is clipped to 0 to 1. The rock at (0, 0)
    // is not empty and stays, so three cells turn to dirt.
    GroundTestAccess::pasteOntoGrid3x3(*world, MT_Dirt, 0, 0);
    EXPECT_EQ(GroundTestAccess::map(*world), (Map{"rd..", "dd..", "...."}));
    EXPECT_TRUE(GroundTestAccess::algaeDots(*world).empty());

    // Drops the flags of the first paste, so the count at the end belongs to the second one alone.
    GroundTestAccess::clearRedrawFlags(*world);
    GroundTestAccess::pasteOntoGrid3x3(*world, MT_Algae, 2, 1);
    // Pasting makes no dot: the material only.
    EXPECT_EQ(GroundTestAccess::map(*world), (Map{"rdaa", "ddaa", ".aaa"}));
    EXPECT_TRUE(GroundTestAccess::algaeDots(*world).empty());
    EXPECT_EQ(GroundTestAccess::flaggedBlocks(*world), 1);
}

// The result describes the walls as they were before the edit: dirt on both sides returns true
// although one side is then cleared. The counter-clockwise side is tried first, and the other one
// only if the first is not dirt. At most one cell goes, and rock and the solid marker are never
// removed.
TEST(CellEditsTest, WideningAPassageClearsOneDirtWallAndTellsWhetherBothWallsWereSolid) {
    const struct {
        const char* name;
        Map map;
        World::Direction direction;
        bool expected;
        Map after;
    } cases[] = {
        {"dirt on both sides: the counter-clockwise side goes", {"ddd", "d.d", "ddd"}, World::DirUp, true,
         {"ddd", "..d", "ddd"}},
        {"walking right, the counter-clockwise side is above", {"ddd", "d.d", "ddd"}, World::DirRight, true,
         {"d.d", "d.d", "ddd"}},
        {"rock on both sides", {"rrr", "r.r", "rrr"}, World::DirUp, true, {"rrr", "r.r", "rrr"}},
        {"rock on the left, dirt on the right", {"rrr", "r.d", "rrr"}, World::DirUp, true, {"rrr", "r..", "rrr"}},
        {"the solid marker stays", {"xxx", "x.x", "xxx"}, World::DirUp, true, {"xxx", "x.x", "xxx"}},
        {"dirt on one side, open on the other", {"ddd", "d..", "ddd"}, World::DirUp, false, {"ddd", "...", "ddd"}},
        {"algae counts as open", {"ddd", "a.d", "ddd"}, World::DirUp, false, {"ddd", "a..", "ddd"}},
        {"a cell of ground goes on no further", {"ddd", "ddd", "ddd"}, World::DirUp, false, {"ddd", "ddd", "ddd"}},
        {"an algae cell is walked like an empty one", {"ddd", "dad", "ddd"}, World::DirUp, true,
         {"ddd", ".ad", "ddd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<World> world = groundWorld(c.map);
        EXPECT_EQ(GroundTestAccess::expandTunnel(*world, 1, 1, c.direction), c.expected);
        EXPECT_EQ(GroundTestAccess::map(*world), c.after);
    }
}

// Walking up from (0, 0), the left wall would be column -1. It makes the result false, yet the
// dirt on the right at (1, 0) is still cleared.
TEST(CellEditsTest, AtTheGridBorderAMissingWallCountsAsNotSolid) {
    std::unique_ptr<World> world = groundWorld({".d", "dd"});
    EXPECT_FALSE(GroundTestAccess::expandTunnel(*world, 0, 0, World::DirUp));
    EXPECT_EQ(GroundTestAccess::map(*world), (Map{"..", "dd"}));
}

TEST(CellEditsTest, AnAlgaeDotSitsOnItsCellWithARandomLookWithinItsRanges) {
    std::unique_ptr<World> world = groundWorld({"aaaa", "aaaa", "aaaa"});
    // A fixed seed repeats the same sequence of random numbers on each run with the same library,
    // so a value out of range can be reproduced.
    std::srand(7);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            GroundTestAccess::addAlgaeDot(*world, x, y);
        }
    }
    for (const auto& entry : GroundTestAccess::algaeDots(*world)) {
        const World::AlgaeDot& dot = entry.second;
        EXPECT_EQ(dot.position, GroundTestAccess::cellCentre(*world, entry.first.xDiv, entry.first.yDiv));
        EXPECT_GE(dot.imageIndex, 0);
        EXPECT_LT(dot.imageIndex, 5);
        // Current angle and size start equal to their base values, so a new dot begins undisturbed
        // at age 0.
        EXPECT_EQ(dot.angle, dot.baseAngle);
        EXPECT_GE(dot.baseAngle, 0.0f);
        EXPECT_LT(dot.baseAngle, Vorlane::degToRad(360.0f));
        EXPECT_EQ(dot.size, dot.baseSize);
        EXPECT_EQ(dot.baseSize.x, dot.baseSize.y);
        EXPECT_GE(dot.baseSize.x, 1.8f);
        EXPECT_LE(dot.baseSize.x, 3.0871f);
        EXPECT_EQ(dot.age, 0.0f);
        EXPECT_GE(dot.swaySpeed, 0.01f);
        EXPECT_LE(dot.swaySpeed, 0.01241f);
    }

    // Adding to a cell that has a dot starts its animation again.
    GroundTestAccess::algaeDots(*world)[GridCell(1, 1)].age = 3.0f;
    GroundTestAccess::addAlgaeDot(*world, 1, 1);
    EXPECT_EQ(GroundTestAccess::algaeDots(*world)[GridCell(1, 1)].age, 0.0f);
    // Still one dot for each of the 4 * 3 cells: adding again replaced the entry under the same
    // key.
    EXPECT_EQ(GroundTestAccess::algaeDots(*world).size(), 12u);
}

// The pattern true, false, false repeats, so of six dots numbers 0 and 3 glow. The other
// properties are checked on all six, glowing or not.
TEST(CellEditsTest, EveryThirdCoalDotGlowsStartingWithTheFirst) {
    std::unique_ptr<World> world = groundWorld({"cccccc"});
    const bool expected[] = {true, false, false, true, false, false};
    for (int x = 0; x < 6; ++x) {
        GroundTestAccess::addCoalDot(*world, x, 0);
        const World::CoalDot& dot = GroundTestAccess::coalDots(*world)[GridCell(x, 0)];
        EXPECT_EQ(dot.hasGlow, expected[x]) << x;
        EXPECT_TRUE(dot.rising);
        EXPECT_GE(dot.glowPhase, 0.0f);
        EXPECT_LE(dot.glowPhase, 0.4f);
        // With 255 as the most a channel can hold, a sum of 1020 is reached only when all four are
        // full.
        EXPECT_EQ(dot.color.r + dot.color.g + dot.color.b + dot.color.a, 4 * 255);
        EXPECT_EQ(dot.size.x, dot.size.y);
    }
}

}  // namespace
