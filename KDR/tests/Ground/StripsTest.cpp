/*
 * Checks the walk along a material's boundary that GroundTestAccess::strips runs over a range of
 * cells. One walk can yield three results: smoothing triangles in pass.fill, the rim's strips in
 * pass.outline, and pieces of collision outline stored in the cells it passes. Most tests draw a
 * small map, run the walk and read the rim back through rimPositions and joins; one offers pieces
 * to a cell directly. Where a test walks the same world twice, it calls resetColStatus in between,
 * because the pieces live in the world and not in the pass.
 */
#include "../Support/GroundTestAccess.h"
#include "GroundWorld.h"

#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::ConsiderSameAll;
using Cascadoria::ConsiderSameDefault;
using Cascadoria::GridCell;
using Cascadoria::GroundTestAccess;
using Cascadoria::World;
using Vorlane::Vector2;

namespace {

typedef std::vector<std::string> Map;
typedef GroundTestAccess::StripPass StripPass;

// Must equal the cell size that groundWorld gives to World, since the expected corners are a
// cell's centre plus or minus half of it.
const float kCell = 0.8f;
const float kStripHalfCell = kCell * 0.5f;

using GroundTest::groundWorld;

Vector2 at(const Vorlane::PositionColorVert& v) { return Vector2(v.x, v.y); }

// A rim strip of k positions has 2k + 2 vertices: P0 + m twice, P0 - m, then Pq + m, Pq - m,
// and the last position's pair with its lower vertex doubled. Each pair's middle is its position.
std::vector<Vector2> rimPositions(const std::vector<Vorlane::PositionColorVert>& rim) {
    // Meant for a rim of one strip: with a second strip in the list, the pair that spans the join
    // would give one false position.
    std::vector<Vector2> positions;
    // The shortest strip has two positions and so 2 * 2 + 2 = 6 vertices.
    if (rim.size() < 6) {
        return positions;
    }
    // Starts at 1 to pass over the doubled first vertex and stops before the doubled last one. Six
    // vertices give the pairs (1, 2) and (3, 4).
    for (size_t i = 1; i + 2 < rim.size(); i += 2) {
        positions.push_back((at(rim[i]) + at(rim[i + 1])) * 0.5f);
    }
    return positions;
}

// Consecutive equal vertices inside the list: the joins between strips.
int joins(const std::vector<Vorlane::PositionColorVert>& rim) {
    int count = 0;
    // The bounds leave out the doubled vertices at both ends of the list. Where two strips meet,
    // the doubled last vertex of one and the doubled first vertex of the next both count, so one
    // join gives 2. An empty list gives 0, as a single strip does.
    for (size_t i = 2; i + 2 < rim.size(); ++i) {
        if (at(rim[i]) == at(rim[i + 1])) {
            ++count;
        }
    }
    return count;
}

void expectNear(const Vector2& actual, const Vector2& expected, const char* what) {
    // The tolerance absorbs float rounding and is far below the cell size of 0.8.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST(StripsTest, ARangeWithoutEdgesMakesNoStrip) {
    // Dirt fills the grid up to its border, and a side on the border is no edge, so the walk finds
    // no place to start.
    std::unique_ptr<World> world = groundWorld(Map(6, "dddddd"));
    StripPass pass;
    GroundTestAccess::strips(*world, GridCell(0, 0), GridCell(5, 5), MT_Dirt, ConsiderSameDefault(),
                             World::EdgeSmoothing, 7, CL_Ground, pass);
    EXPECT_TRUE(pass.fill.empty());
    EXPECT_TRUE(pass.outline.empty());
    EXPECT_EQ(GroundTestAccess::info(*world, 2, 2).collisionStatus, World::CS_Interior) << "no piece offered";
}

TEST(StripsTest, AStraightBoundaryRunsFromTheFirstEntryCornerToTheLastExitCornerWithoutBevels) {
    // The dirt starts in row 2 and spans all eight columns, so its boundary is one straight line
    // of 8 * 0.8 = 6.4 units.
    std::unique_ptr<World> world = groundWorld({"........", "........", "dddddddd", "dddddddd"});
    StripPass pass;
    GroundTestAccess::strips(*world, GridCell(0, 0), GridCell(7, 3), MT_Dirt, ConsiderSameDefault(),
                             World::EdgeSmoothing, 3, CL_Ground, pass);

    EXPECT_TRUE(pass.fill.empty()) << "no convex corner, no smoothing triangle";
    // Six vertices are two positions: the cells between the two ends add none, because the
    // direction does not change there.
    ASSERT_EQ(pass.outline.size(), 6u);
    const Vector2 first = GroundTestAccess::cellCentre(*world, 0, 2) + Vector2(-kStripHalfCell, kStripHalfCell);
    const Vector2 last = GroundTestAccess::cellCentre(*world, 7, 2) + Vector2(kStripHalfCell, kStripHalfCell);
    // The rim is 0.9 wide and centred on the boundary, half over the empty cells and half over the
    // dirt. On a horizontal run the offset lies along y.
    const float halfRim = 0.9f * 0.5f;
    const Vector2 expected[] = {first + Vector2(0.0f, halfRim), first + Vector2(0.0f, halfRim),
                                first - Vector2(0.0f, halfRim), last + Vector2(0.0f, halfRim),
                                last - Vector2(0.0f, halfRim),  last - Vector2(0.0f, halfRim)};
    for (size_t i = 0; i < 6; ++i) {
        expectNear(at(pass.outline[i]), expected[i], "rim vertex");
        EXPECT_EQ(pass.outline[i].color, Vorlane::packColor(240, 177, 121, 255));
    }
}

TEST(StripsTest, ADirtStripThatRunsIntoRockGetsOneEndCellWhileTheCollisionOutlineRunsOn) {
    const Map map = {"......", "dddrrr", "dddrrr"};
    // Dirt ends at column 2 and rock begins at column 3 at the same height, so the surface runs on
    // straight while the material changes.
    std::unique_ptr<World> world = groundWorld(map);
    StripPass rim;
    GroundTestAccess::strips(*world, GridCell(0, 0), GridCell(5, 2), MT_Dirt, ConsiderSameDefault(),
                             World::EdgeSmoothing, 2, CL_Ground, rim);
    const std::vector<Vector2> positions = rimPositions(rim.outline);
    // Two positions make a straight rim. The second is the far top corner of cell 3, so the strip
    // covers three cells of dirt and one of rock.
    ASSERT_EQ(positions.size(), 2u);
    expectNear(positions[1], GroundTestAccess::cellCentre(*world, 3, 1) + Vector2(kStripHalfCell, kStripHalfCell),
               "rim end");

    // Dirt and rock are one region for the fluid: every top cell gets a piece of the outline.
    GroundTestAccess::resetColStatus(*world, GridCell(0, 0));
    StripPass collision;
    // ConsiderSameAll counts the rock as the same ground as the dirt, so this walk does not end at
    // column 3 as the one above does.
    GroundTestAccess::strips(*world, GridCell(0, 0), GridCell(5, 2), MT_Dirt, ConsiderSameAll(),
                             World::EdgeCollision, 4, CL_Ground, collision);
    for (int x = 0; x < 6; ++x) {
        const World::MaterialInfo& info = GroundTestAccess::info(*world, x, 1);
        EXPECT_EQ(info.collisionStatus, World::CS_Edge) << x;
        EXPECT_EQ(info.collisionLayer, CL_Ground) << x;
        // Each piece starts at the height of its cell's top side, so the outline passes from dirt
        // to rock without a step.
        EXPECT_NEAR(info.outlineStart.y, GroundTestAccess::cellCentre(*world, x, 1).y + kStripHalfCell, 1e-4f) << x;
    }
    EXPECT_EQ(GroundTestAccess::info(*world, 2, 2).collisionStatus, World::CS_Interior);
}

TEST(StripsTest, AClosedDirtSquareIsOneStripWhoseRimAndOutlineRunOnAcrossTheStartCell) {
    Map map(12, "............");
    // Rows and columns 3 to 8 form a square of 6 by 6 cells with empty cells all round, so the
    // walk can come back to its start.
    for (int y = 3; y <= 8; ++y) {
        map[static_cast<size_t>(y)] = "...dddddd...";
    }
    std::unique_ptr<World> world = groundWorld(map);
    StripPass pass;
    GroundTestAccess::strips(*world, GridCell(0, 0), GridCell(11, 11), MT_Dirt, ConsiderSameDefault(),
                             World::EdgeSmoothing, 3, CL_Ground, pass);

    EXPECT_EQ(joins(pass.outline), 0) << "one strip";
    EXPECT_TRUE(pass.fill.empty()) << "a square has no stair steps to bevel";
    // Clockwise from the start cell's corner, and on past it by the dirt's reach of 5 cells,
    // so that the rim closes over its start.
    const Vector2 topLeft = GroundTestAccess::cellCentre(*world, 3, 3) + Vector2(-kStripHalfCell, kStripHalfCell);
    const Vector2 bottomRight = GroundTestAccess::cellCentre(*world, 8, 8) + Vector2(kStripHalfCell, -kStripHalfCell);
    // The four corners, the first corner again, then the end of the overrun. The overrun is 5 *
    // 0.8 = 4.0 units and a side is 6 * 0.8 = 4.8, so it ends before the next corner and adds a
    // single position: six in all.
    const Vector2 expected[] = {topLeft,
                                Vector2(bottomRight.x, topLeft.y),
                                bottomRight,
                                Vector2(topLeft.x, bottomRight.y),
                                topLeft,
                                topLeft + Vector2(5.0f * kCell, 0.0f)};
    const std::vector<Vector2> positions = rimPositions(pass.outline);
    // Has to stop the test on a mismatch, since the loop below indexes expected by the number of
    // positions found.
    ASSERT_EQ(positions.size(), 6u);
    for (size_t i = 0; i < positions.size(); ++i) {
        expectNear(positions[i], expected[i], "rim position");
    }

    // The collision outline closes too: every boundary cell holds a piece.
    GroundTestAccess::resetColStatus(*world, GridCell(0, 0));
    StripPass collision;
    GroundTestAccess::strips(*world, GridCell(0, 0), GridCell(11, 11), MT_Dirt, ConsiderSameAll(),
                             World::EdgeCollision, 4, CL_Ground, collision);
    for (int x = 3; x <= 8; ++x) {
        for (int y = 3; y <= 8; ++y) {
            // The outer ring of 20 cells must hold pieces, while the 16 cells inside it stay
            // interior.
            const bool boundary = x == 3 || x == 8 || y == 3 || y == 8;
            EXPECT_EQ(GroundTestAccess::info(*world, x, y).collisionStatus, boundary ? World::CS_Edge : World::CS_Interior)
                << x << "," << y;
        }
    }
}

TEST(StripsTest, AStairStepBoundaryIsBevelledByTrianglesAndItsRimCutsTheSteps) {
    // Each row of dirt is one cell longer than the row above, so the right-hand boundary goes one
    // cell across and one down again and again. The left side and the bottom are straight.
    std::unique_ptr<World> world = groundWorld({"..........", ".d........", ".dd.......", ".ddd......", ".dddd.....",
                                                ".ddddd....", ".dddddd...", ".........."});
    StripPass pass;
    GroundTestAccess::strips(*world, GridCell(0, 0), GridCell(9, 7), MT_Dirt, ConsiderSameDefault(),
                             World::EdgeSmoothing, 3, CL_Ground, pass);
    EXPECT_EQ(joins(pass.outline), 0) << "one strip";
    ASSERT_FALSE(pass.fill.empty());
    EXPECT_EQ(pass.fill.size() % 5, 0u) << "five vertices a triangle";
    int diagonals = 0;
    const std::vector<Vector2> positions = rimPositions(pass.outline);
    for (size_t i = 1; i < positions.size(); ++i) {
        // A rim that followed the cell sides would change x or y between two positions, but not
        // both. A step with both differences above 1e-3 is therefore a cut across the stairs.
        const Vector2 d = positions[i] - positions[i - 1];
        diagonals += (std::fabs(d.x) > 1e-3f && std::fabs(d.y) > 1e-3f) ? 1 : 0;
    }
    EXPECT_GT(diagonals, 0);
}

// Round a diamond every strip cell is a corner.
TEST(StripsTest, ADiamondIsOneClosedStripBevelledAllRound) {
    // The rows grow from 1 to 7 cells and shrink back to 1, two cells at a time, so all four
    // slopes are stairs and the boundary closes on itself.
    std::unique_ptr<World> world = groundWorld({"...........", ".....d.....", "....ddd....", "...ddddd...",
                                                "..ddddddd..", "...ddddd...", "....ddd....", ".....d.....",
                                                "..........."});
    StripPass pass;
    GroundTestAccess::strips(*world, GridCell(0, 0), GridCell(10, 8), MT_Dirt, ConsiderSameDefault(),
                             World::EdgeSmoothing, 3, CL_Ground, pass);
    EXPECT_FALSE(pass.fill.empty());
    EXPECT_EQ(joins(pass.outline), 0) << "one strip";
}

// What decides is t, the place of the point nearest to the cell's centre along a piece, from 0 at
// its start to 1 at its end. The piece whose t is closer to 0.5 stays, and a tie keeps the piece
// already held.
TEST(StripsTest, ACellKeepsThePieceWhoseNearestPointToItsCentreLiesNearerThatPiecesMiddle) {
    std::unique_ptr<World> world = groundWorld({"...", ".d.", "..."});
    const Vector2 c = GroundTestAccess::cellCentre(*world, 1, 1);
    const struct {
        const char* name;
        Vector2 secondStart, secondEnd;
        bool secondWins;
    } cases[] = {
        // The first piece's middle is beside the centre: t = 0.5.
        {"an off-centre piece loses", c + Vector2(0.0f, 0.4f), c + Vector2(2.0f, 0.4f), false},
        {"an equally centred piece loses", c + Vector2(-1.0f, 0.3f), c + Vector2(1.0f, 0.3f), false},
    };
    // The off-centre piece begins level with the centre and runs away from it, so its nearest
    // point is its start: t = 0 against 0.5 for the held piece. The other one ties at t = 0.5 and
    // loses although it passes nearer, at 0.3 against 0.4, so the distance does not decide.
    for (const auto& k : cases) {
        World::MaterialInfo& info = GroundTestAccess::info(*world, 1, 1);
        // An interior cell holds no piece, so the first one offered is taken. The cases share one
        // cell, and this also drops what the case before left there.
        info.collisionStatus = World::CS_Interior;
        GroundTestAccess::considerOutline(*world, GridCell(1, 1), c + Vector2(-1.0f, 0.4f), c + Vector2(1.0f, 0.4f),
                                          CL_Ground);
        EXPECT_EQ(info.collisionStatus, World::CS_Edge);
        // The second piece comes with a different layer, so the layer shows as well which piece
        // was kept.
        GroundTestAccess::considerOutline(*world, GridCell(1, 1), k.secondStart, k.secondEnd, CL_Algae);
        EXPECT_EQ(info.outlineStart == k.secondStart, k.secondWins) << k.name;
        EXPECT_EQ(info.collisionLayer, k.secondWins ? CL_Algae : CL_Ground) << k.name;
    }
    // A piece better centred on the cell than the held one replaces it with its layer.
    World::MaterialInfo& info = GroundTestAccess::info(*world, 1, 1);
    info.collisionStatus = World::CS_Interior;
    // The held piece is 3.2 long and passes the centre 0.2 after its start: t = 0.2 / 3.2 =
    // 0.0625, which is 0.4375 off the middle. The new piece has t = 0.3 / 0.6 = 0.5 and wins.
    GroundTestAccess::considerOutline(*world, GridCell(1, 1), c + Vector2(-0.2f, -0.4f), c + Vector2(3.0f, -0.4f),
                                      CL_Ground);
    GroundTestAccess::considerOutline(*world, GridCell(1, 1), c + Vector2(-0.3f, 0.2f), c + Vector2(0.3f, 0.2f),
                                      CL_Algae);
    EXPECT_EQ(info.outlineStart, c + Vector2(-0.3f, 0.2f));
    EXPECT_EQ(info.collisionLayer, CL_Algae);
}

// A comb of one-cell teeth has a boundary longer than the strip buffer: the walk ends its
// strips at the buffers' limits instead of writing past them.
TEST(StripsTest, ABoundaryLongerThanTheStripBufferEndsItsStripsAtTheLimit) {
    const int size = 64;
    Map map(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.'));
    // The teeth stand in the odd columns 1 to 61: 31 of them, each 62 cells high and open on both
    // sides. That makes 31 * 62 * 2 = 3844 cell sides against a strip buffer of 1024 cells.
    for (int y = 1; y < size - 1; ++y) {
        for (int x = 1; x < size - 1; x += 2) {
            map[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'd';
        }
    }
    // The bottom row joins the teeth into one long boundary; separate teeth would have short
    // boundaries that each fit the buffer.
    map[static_cast<size_t>(size - 1)] = std::string(static_cast<size_t>(size), 'd');
    std::unique_ptr<World> world = groundWorld(map);
    // The map is sized for these limits. With a larger cell buffer the boundary might fit, and the
    // test would no longer reach its end. The point buffer has room for at least two points per
    // strip cell.
    ASSERT_EQ(GroundTestAccess::stripCellCount(*world), 1024);
    ASSERT_GE(GroundTestAccess::stripPointCount(*world), 2 * 1024);

    StripPass pass;
    // A grid of 64 by 64 cells spans four blocks of 32 by 32, and each needs its own reset.
    GroundTestAccess::resetColStatus(*world, GridCell(0, 0));
    GroundTestAccess::resetColStatus(*world, GridCell(1, 0));
    GroundTestAccess::resetColStatus(*world, GridCell(0, 1));
    GroundTestAccess::resetColStatus(*world, GridCell(1, 1));
    GroundTestAccess::strips(*world, GridCell(0, 0), GridCell(size - 1, size - 1), MT_Dirt, ConsiderSameDefault(),
                             World::EdgeSmoothing, 7, CL_Ground, pass);
    EXPECT_FALSE(pass.outline.empty());
    EXPECT_FALSE(pass.fill.empty());
    // The walk went on after the limit: teeth at both ends of the comb have outline pieces.
    EXPECT_EQ(GroundTestAccess::info(*world, 1, 1).collisionStatus, World::CS_Edge);
    // Column 64 - 3 = 61 holds the last tooth, and row 1 is the tip of each tooth.
    EXPECT_EQ(GroundTestAccess::info(*world, size - 3, 1).collisionStatus, World::CS_Edge);
}

}  // namespace
