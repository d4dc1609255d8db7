/*
 * Checks how the ground is cleaned up and how fluid particles react to it. Worlds are built from
 * rows of letters; the particle tests wrap one in a small scene that adds fluids, debris and
 * collision data, then places a particle and runs the collision pass. A particle's velocity is the
 * difference between its position and its old position, so each correction has to handle the two
 * together. Path tests note where particles began the step before moving them, which lets the pass
 * find ground that lies between start and end. The last test covers the cell searches.
 */
#include "../Support/GroundTestAccess.h"
#include "GroundWorld.h"

#include "Fluids.h"
#include "World.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Particles/ParticleSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Fluids;
using Cascadoria::GridCell;
using Cascadoria::GroundTestAccess;
using Cascadoria::ParticleDescription;
using Cascadoria::World;
using Vorlane::FluidParticle;
using Vorlane::Vector2;

namespace {

typedef std::vector<std::string> Map;

const float kHalf = 0.4f;

using GroundTest::groundWorld;

// The collision data of the first block as its rebuild leaves it.
void buildCollision(World& world) {
    // Only block (0, 0) is processed, and the three calls run in the order of the rebuild.
    // Changing a cell's material afterwards does not refresh this data.
    GroundTestAccess::resetColStatus(world, GridCell(0, 0));
    GroundTestAccess::createCollision(world, GridCell(0, 0));
    GroundTestAccess::closestEdgeCells(world, GridCell(0, 0));
}

Map cleanedUp(const Map& rows) {
    std::unique_ptr<World> world = groundWorld(rows);
    // The width is read from the first row, so a map needs at least one row and all its rows the
    // same length.
    const int w = static_cast<int>(rows[0].size());
    const int h = static_cast<int>(rows.size());
    // Both corners belong to the range, hence the - 1: a 5 x 5 map is cleaned from (0, 0) to (4,
    // 4).
    GroundTestAccess::calculateCollisionGrid(*world, GridCell(0, 0), GridCell(w - 1, h - 1));
    return GroundTestAccess::map(*world);
}

// ---- Grid clean-up -------------------------------------------------------------------------

TEST(GroundCleanUpTest, ThinAndLooseGroundGoesAndTunnelsAndHolesOpenUp) {
    // The results show passes building on each other: the lone rock cell at (2, 2) is removed
    // first, and the one-cell hole it leaves then opens to 3 x 3. The tunnel in row 3 grows by row
    // 2 only, unless that side is rock, in which case row 4 gives way. The spur keeps its lowest
    // cell, the one standing on the ground.
    const struct {
        const char* name;
        Map before;
        Map after;
    } cases[] = {
        {"a lone dirt cell", {".....", ".....", "..d..", ".....", "....."}, Map(5, ".....")},
        {"a free 2 x 2 block of dirt", {"......", "......", "..dd..", "..dd..", "......", "......"}, Map(6, "......")},
        {"a lone algae or coal cell", {".....", ".a...", ".....", "...c.", "....."}, Map(5, ".....")},
        {"algae and coal with a neighbour of their kind stay",
         {".....", ".aa..", ".....", "..cc.", "....."},
         {".....", ".aa..", ".....", "..cc.", "....."}},
        {"a one-cell spur is worn down to the ground",
         {".........", "....d....", "....d....", "....d....", "ddddddddd", "ddddddddd", "ddddddddd"},
         {".........", ".........", ".........", "....d....", "ddddddddd", "ddddddddd", "ddddddddd"}},
        {"a one-cell hole opens to 3 x 3",
         {"ddddddd", "ddddddd", "ddddddd", "ddd.ddd", "ddddddd", "ddddddd", "ddddddd"},
         {"ddddddd", "ddddddd", "dd...dd", "dd...dd", "dd...dd", "ddddddd", "ddddddd"}},
        {"a closed one-cell tunnel is widened along its length",
         {"dddddddddd", "dddddddddd", "dddddddddd", "ddd....ddd", "dddddddddd", "dddddddddd", "dddddddddd"},
         {"dddddddddd", "dddddddddd", "ddd....ddd", "ddd....ddd", "dddddddddd", "dddddddddd", "dddddddddd"}},
        {"rock walls stay, the dirt wall gives way",
         {"rrrrrrrrrr", "rrrrrrrrrr", "rrrrrrrrrr", "rrr....rrr", "dddddddddd", "dddddddddd", "dddddddddd"},
         {"rrrrrrrrrr", "rrrrrrrrrr", "rrrrrrrrrr", "rrr....rrr", "ddd....ddd", "dddddddddd", "dddddddddd"}},
        {"a lone rock cell in dirt goes, and the hole it leaves opens up",
         {"ddddd", "ddddd", "ddrdd", "ddddd", "ddddd"},
         {"ddddd", "d...d", "d...d", "d...d", "ddddd"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanedUp(c.before), c.after) << c.name;
    }
}

TEST(GroundCleanUpTest, TheSecondPassRecomputesEveryCellsMasksAndResetsItsLayer) {
    std::unique_ptr<World> world = groundWorld({"......", "......", "dddddd", "dddddd"});
    // The masks start wrong in both directions, 15 with too many bits and 0 with too few, so
    // neither adding bits to an old mask nor removing some could give the answer. Cell (2, 2) is
    // open only above, which leaves DirUp as the whole mask.
    World::MaterialInfo& info = GroundTestAccess::info(*world, 2, 2);
    info.collisionLayer = CL_Algae;
    info.edgeSmoothing = 15;
    info.edgeOutline = 15;
    info.edgeCollision = 0;
    GroundTestAccess::calculateCollisionGrid(*world, GridCell(0, 0), GridCell(5, 3));
    EXPECT_EQ(info.collisionLayer, 3);
    EXPECT_EQ(info.edgeSmoothing, World::DirUp);
    EXPECT_EQ(info.edgeOutline, World::DirUp);
    EXPECT_EQ(info.edgeCollision, World::DirUp);
}

// ---- Particles against the ground ----------------------------------------------------------

struct ParticleWorld {
    std::unique_ptr<World> world;
    // Plain pointers to what the world was given. Nothing here deletes them, and they may be used
    // only while the world lives.
    Fluids* fluids;
    Vorlane::ParticleSet* debris;

    // The world has to exist before fluids and debris can be given to it, and the collision data
    // is built last, from the finished map.
    explicit ParticleWorld(const Map& rows) : world(groundWorld(rows)) {
        fluids = &GroundTestAccess::giveFluids(*world);
        debris = &GroundTestAccess::giveDebris(*world);
        buildCollision(*world);
    }

    Vector2 centre(int x, int y) const { return GroundTestAccess::cellCentre(*world, x, y); }
    // The velocity is turned into an old position, because that is how a particle stores it:
    // position (1, 0) with velocity (0.3, 0) gives the old position (0.7, 0). The result is the
    // particle's index within its own fluid, so it has to be used with the same type.
    int add(int type, const Vector2& position, const Vector2& velocity, float dryness = 0.0f) {
        return fluids->addParticle(type, 1.0f, position, position - velocity, 1000.0f, dryness);
    }
    FluidParticle& particle(int type, int index) { return fluids->getParticlesForFluid(type)->getParticle(index); }
    Vector2 velocity(int type, int index) {
        return particle(type, index).position - particle(type, index).oldPosition;
    }
    // Counts by looking at each slot up to and including the highest live one, since slots below
    // it may hold dead particles.
    int live(int type) {
        int count = 0;
        Vorlane::FluidParticleSet* set = fluids->getParticlesForFluid(type);
        for (int i = 0; i <= set->getHighestLiveIndex(); ++i) {
            count += set->getParticle(i).alive ? 1 : 0;
        }
        return count;
    }
    // One collision pass. A fixed step runs two, so tests of a whole step call this twice.
    void resolve() { GroundTestAccess::resolveParticleCollisions(*world); }
};

const Map kFlatGround = {".......", ".......", ".......", "ddddddd", "ddddddd", "ddddddd"};

// Only the part of the velocity that points into the ground is changed: -0.2 becomes 0.2 * 0.2 =
// 0.04 and -0.5 becomes 0.1. The part along the surface stays as it was. A particle already moving
// out is still lifted to the surface but gets no bounce.
TEST(ParticleCollisionTest, AParticleKeepsItsTangentialSpeedAndBouncesWithAFifthOfItsNormalSpeed) {
    const struct {
        const char* name;
        Vector2 velocity;
        Vector2 after;
    } cases[] = {
        {"hitting the ground", Vector2(0.3f, -0.2f), Vector2(0.3f, 0.04f)},
        {"head-on", Vector2(0.0f, -0.5f), Vector2(0.0f, 0.1f)},
        {"already leaving keeps its motion", Vector2(0.3f, 0.2f), Vector2(0.3f, 0.2f)},
    };
    for (const auto& c : cases) {
        ParticleWorld scene(kFlatGround);
        // World y points up, so the top face lies half a cell above the centre. The particle
        // starts 0.05 below that face.
        const float groundTop = scene.centre(3, 3).y + kHalf;
        const int index = scene.add(FT_Rodur, Vector2(scene.centre(3, 3).x, groundTop - 0.05f), c.velocity);
        scene.resolve();
        const FluidParticle& p = scene.particle(FT_Rodur, index);
        ASSERT_TRUE(p.alive) << c.name;
        EXPECT_NEAR(p.position.x, scene.centre(3, 3).x, 1e-5f) << c.name;
        EXPECT_NEAR(p.position.y, groundTop + PARTICLE_COLLISION_RADIUS, 1e-5f) << c.name;
        // Moving only the position out of the ground would add the push to the velocity. The old
        // position has to be set as well for these values to hold.
        EXPECT_NEAR(scene.velocity(FT_Rodur, index).x, c.after.x, 1e-5f) << c.name;
        EXPECT_NEAR(scene.velocity(FT_Rodur, index).y, c.after.y, 1e-5f) << c.name;
    }
}

TEST(ParticleCollisionTest, AParticleInsideTheGroundGoesBackToTheFreeCellItCameFrom) {
    ParticleWorld scene(kFlatGround);
    const int index = scene.add(FT_Rodur, scene.centre(3, 4), Vector2(0.0f, -0.5f));
    FluidParticle& p = scene.particle(FT_Rodur, index);
    // Cell (3, 2) is the open cell directly above the ground, while the particle itself sits in
    // row 4, one row below the surface cells.
    p.positionHistory[0] = scene.centre(3, 2);
    scene.resolve();
    EXPECT_EQ(p.position, scene.centre(3, 2));
    // Old and new position are equal, so the particle comes back at rest and its speed into the
    // ground is gone.
    EXPECT_EQ(p.oldPosition, scene.centre(3, 2));
}

// A block of ground standing on a floor: the floor's outline runs on, as a line, through
// the block and under it.
const Map kBlockOnFloor = {"....dddddd", "....dddddd", "....dddddd", "....dddddd",
                           "dddddddddd", "dddddddddd", "dddddddddd", "dddddddddd"};

TEST(ParticleCollisionTest, AParticleDeepInTheGroundGoesBackOntoThePieceOfOutlineItPassed) {
    const struct {
        const char* name;
        int x, y;
    } cases[] = {
        {"inside the block, on the free side of the floor's line", 7, 1},
        {"inside the floor, under the block", 7, 6},
    };
    for (const auto& c : cases) {
        ParticleWorld scene(kBlockOnFloor);
        // Both cells are checked first, because the test means nothing unless the particle is in
        // the interior and its history points at an edge cell.
        ASSERT_EQ(GroundTestAccess::info(*scene.world, c.x, c.y).collisionStatus, World::CS_Interior) << c.name;
        ASSERT_EQ(GroundTestAccess::info(*scene.world, 1, 4).collisionStatus, World::CS_Edge);
        const int index = scene.add(FT_Rodur, scene.centre(c.x, c.y), Vector2(0.5f, 0.5f));
        FluidParticle& p = scene.particle(FT_Rodur, index);
        // The history holds a cell of the floor, which is solid, so no open cell can be taken from
        // it. The way out has to come from the outline at (1, 4).
        for (int i = 0; i < 4; ++i) {
            p.positionHistory[i] = scene.centre(1, 4);
        }
        // Twice, as the step runs the pass.
        scene.resolve();
        scene.resolve();
        // Out of the ground, on the open side of the piece of outline it passed.
        const GridCell cell = GroundTestAccess::grid(*scene.world).getCellForPos(p.position);
        // Open ground lies only in columns 0 to 3 and rows 0 to 3, left of the block and above the
        // floor. The particle must end there and not on the far side of either.
        EXPECT_TRUE(p.alive) << c.name;
        EXPECT_EQ(GroundTestAccess::material(*scene.world, cell.xDiv, cell.yDiv), MT_Empty) << c.name;
        EXPECT_LT(cell.xDiv, 4) << c.name;
        EXPECT_LT(cell.yDiv, 4) << c.name;
    }
}

// ---- Paths through the ground ---------------------------------------------------------------

// A one-cell wall from the top row to the bottom one, in column 4.
Map wallOf(char material) { return Map(6, std::string("....") + material + "...."); }

// Two blocks of rock that touch only at one corner, cells (4, 4) and (5, 5): the open cells
// to the upper right and to the lower left are apart.
const Map kTouchingCorners = {"rrrrr.....", "rrrrr.....", "rrrrr.....", "rrrrr.....", "rrrrr.....",
                              ".....rrrrr", ".....rrrrr", ".....rrrrr", ".....rrrrr", ".....rrrrr"};

// One fixed step of the particle, from where it began the step to where the fluid left it,
// and the world's two collision passes after it.
int moveThroughStep(ParticleWorld& scene, int type, const Vector2& from, const Vector2& to) {
    // The order matters. The start is noted while the particle is still at its first position;
    // noted after the move, the path would have no length and a wall in between would go unseen.
    // Setting the old position to the start makes the velocity equal to the whole move.
    const int index = scene.add(type, from, to - from);
    GroundTestAccess::notePathStarts(*scene.world);
    FluidParticle& p = scene.particle(type, index);
    p.oldPosition = from;
    p.position = to;
    scene.resolve();
    scene.resolve();
    return index;
}

// The cells reached from the cell through open cells, sides only.
std::vector<std::vector<bool>> openRegionOf(World& world, const GridCell& start, const Map& rows) {
    // The rows supply only the size. Materials are read from the world, so changes made during the
    // step count.
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    std::vector<std::vector<bool>> reached(static_cast<size_t>(h), std::vector<bool>(static_cast<size_t>(w), false));
    std::vector<GridCell> open{start};
    // Cells are marked when they are pushed, not when they are taken off, so no cell enters the
    // list twice and the loop ends. The start is marked without a check and has to lie inside the
    // map.
    reached[static_cast<size_t>(start.yDiv)][static_cast<size_t>(start.xDiv)] = true;
    while (!open.empty()) {
        const GridCell c = open.back();
        open.pop_back();
        const GridCell next[] = {GridCell(c.xDiv + 1, c.yDiv), GridCell(c.xDiv - 1, c.yDiv),
                                 GridCell(c.xDiv, c.yDiv + 1), GridCell(c.xDiv, c.yDiv - 1)};
        for (const GridCell& n : next) {
            // The bounds come first: a negative coordinate cast to size_t would turn into a huge
            // index. Only the four sides are followed, so regions that meet at a corner stay
            // apart.
            if (n.xDiv < 0 || n.yDiv < 0 || n.xDiv >= w || n.yDiv >= h ||
                reached[static_cast<size_t>(n.yDiv)][static_cast<size_t>(n.xDiv)] ||
                !Cascadoria::isOpenMaterial(GroundTestAccess::material(world, n.xDiv, n.yDiv))) {
                continue;
            }
            reached[static_cast<size_t>(n.yDiv)][static_cast<size_t>(n.xDiv)] = true;
            open.push_back(n);
        }
    }
    return reached;
}

TEST(ParticlePathTest, AFastParticleStopsAtTheFirstGroundOnItsWayAndNeverEndsBeyondOrInsideIt) {
    // Cells are 0.8 wide: each move crosses four to six cells in one step, as pressure
    // moves a particle against a thin wall.
    const struct {
        const char* name;
        Map rows;
        int type;
        GridCell from;
        Vector2 move;
        // The normal of the ground it meets, for the speed it keeps across it.
        Vector2 normal;
    } cases[] = {
        {"water at a one-cell rock wall", wallOf('r'), FT_Rodur, GridCell(2, 2), Vector2(3.2f, 0.0f), Vector2(-1, 0)},
        {"water at a one-cell dirt wall", wallOf('d'), FT_Rodur, GridCell(2, 2), Vector2(3.2f, -0.6f),
         Vector2(-1, 0)},
        {"water leaving it the other way", wallOf('r'), FT_Rodur, GridCell(6, 3), Vector2(-4.0f, 0.3f),
         Vector2(1, 0)},
        {"mud at a one-cell rock wall", wallOf('r'), FT_Mud, GridCell(1, 4), Vector2(4.4f, 0.7f), Vector2(-1, 0)},
        {"ooze at a one-cell dirt wall", wallOf('d'), FT_Lava, GridCell(2, 1), Vector2(3.6f, 0.0f), Vector2(-1, 0)},
        {"through the corner where two solid cells touch", kTouchingCorners, FT_Rodur, GridCell(6, 3),
         Vector2(-2.4f, -2.4f), Vector2::Zero},
        {"beside that corner", kTouchingCorners, FT_Rodur, GridCell(6, 3), Vector2(-2.3f, -2.5f), Vector2::Zero},
    };
    // In the first case the particle goes from column 2 to column 6, as 3.2 / 0.8 = 4, and both
    // ends are open. A test of the end point alone would miss the wall in column 4. The corner
    // case runs from (6, 3) to (3, 6) exactly through the point shared by (4, 4) and (5, 5). The
    // case beside it crosses into row 5 while still in column 5, so it meets the solid cell (5,
    // 5).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleWorld scene(c.rows);
        const Vector2 from = scene.centre(c.from.xDiv, c.from.yDiv);
        const int index = moveThroughStep(scene, c.type, from, from + c.move);
        const FluidParticle& p = scene.particle(c.type, index);
        ASSERT_TRUE(p.alive);
        const GridCell cell = GroundTestAccess::grid(*scene.world).getCellForPos(p.position);
        EXPECT_EQ(GroundTestAccess::material(*scene.world, cell.xDiv, cell.yDiv), MT_Empty) << "inside the ground";
        // An open cell is not enough: it also has to be connected to the start. A particle that
        // got through the wall would be in an open cell too, on the wrong side.
        EXPECT_TRUE(openRegionOf(*scene.world, c.from, c.rows)[static_cast<size_t>(cell.yDiv)]
                                [static_cast<size_t>(cell.xDiv)])
            << "beyond the ground, at " << p.position.x << ", " << p.position.y;
        // A zero normal marks the corner cases, where no single face is met. They are held only to
        // the checks above.
        if (c.normal != Vector2::Zero) {
            // Out of the ground by the collision radius, at most; a fifth of the speed back.
            const Vector2 v = scene.velocity(c.type, index);
            // The move 3.2 against the normal (-1, 0) has a dot product of -3.2, so the speed back
            // along the normal is 0.64. The second pass must not reduce it again, since the
            // particle is already leaving.
            EXPECT_NEAR(v.dotProduct(c.normal), -0.2f * c.move.dotProduct(c.normal), 1e-4f);
            // The face on the particle's side: the left one for normal -1, the right one for
            // normal 1. Multiplying by the normal below makes the distance positive outside the
            // wall for both.
            const float face = scene.centre(4, 0).x + c.normal.x * kHalf;
            const float out = (p.position.x - face) * c.normal.x;
            EXPECT_GT(out, 0.0f);
            EXPECT_LE(out, PARTICLE_COLLISION_RADIUS + 1e-4f);
        }
    }
}

// Exact equality is intended: a pass that finds nothing may not even rewrite the values through a
// calculation that rounds. With the wall's column centred on x = 0 its left face is at -0.4, so
// the second case stops 0.05 short of it.
TEST(ParticlePathTest, AMoveThatMeetsNoGroundIsLeftExactlyAsItWas) {
    const struct {
        const char* name;
        Vector2 from;
        Vector2 to;
    } cases[] = {
        {"across open cells, left of the wall", Vector2(-3.3f, 2.0f), Vector2(-0.5f, -2.0f)},
        {"up to the wall's face", Vector2(-3.0f, 0.0f), Vector2(-0.45f, -0.2f)},
    };
    for (const auto& c : cases) {
        ParticleWorld scene(wallOf('r'));
        const int index = scene.add(FT_Rodur, c.from, c.to - c.from);
        GroundTestAccess::notePathStarts(*scene.world);
        FluidParticle& p = scene.particle(FT_Rodur, index);
        // Slightly off the noted start, so a pass that replaced the old position with the start of
        // the path would be caught.
        const Vector2 old = c.from + Vector2(0.01f, 0.02f);
        p.oldPosition = old;
        p.position = c.to;
        scene.resolve();
        EXPECT_EQ(p.position, c.to) << c.name;
        EXPECT_EQ(p.oldPosition, old) << c.name;
    }
}

// The path has no open start here, as rows 4 and 5 are both ground. The history has to take over,
// with the same result as without a noted path.
TEST(ParticlePathTest, AParticleThatBeganItsStepInsideTheGroundGoesBackTheWayItCame) {
    ParticleWorld scene(kFlatGround);
    const int index = scene.add(FT_Rodur, scene.centre(3, 4), Vector2(0.0f, -0.5f));
    GroundTestAccess::notePathStarts(*scene.world);
    FluidParticle& p = scene.particle(FT_Rodur, index);
    p.positionHistory[0] = scene.centre(3, 2);
    p.position = scene.centre(3, 5);
    scene.resolve();
    EXPECT_EQ(p.position, scene.centre(3, 2));
    EXPECT_EQ(p.oldPosition, scene.centre(3, 2));
}

// The line of the dig runs along the border of rows 2 and 3, 0.4 from the centres of both. The
// collision data still dates from before it, so the pass has to go by the present materials, or
// the old outline would stop the water.
TEST(ParticlePathTest, AChannelDugThroughTheWallLetsTheWaterThroughAtOnce) {
    ParticleWorld scene(wallOf('d'));
    // Across the wall between rows 2 and 3, before the ground is rebuilt.
    GroundTestAccess::clear(*scene.world, scene.centre(2, 2) + Vector2(0.0f, -0.4f),
                            scene.centre(6, 2) + Vector2(0.0f, -0.4f), 0.5f, {MT_Dirt});
    ASSERT_EQ(GroundTestAccess::material(*scene.world, 4, 2), MT_Empty);
    ASSERT_EQ(GroundTestAccess::material(*scene.world, 4, 3), MT_Empty);
    ASSERT_EQ(GroundTestAccess::material(*scene.world, 4, 0), MT_Dirt);
    // Both rows of the channel are tried. The move spans columns 2 to 6 and has to come out
    // unchanged, without a trace of the former wall.
    for (int row = 2; row <= 3; ++row) {
        const Vector2 from = scene.centre(2, row);
        const int index = moveThroughStep(scene, FT_Rodur, from, from + Vector2(3.2f, 0.0f));
        const FluidParticle& p = scene.particle(FT_Rodur, index);
        EXPECT_TRUE(p.alive) << row;
        EXPECT_EQ(p.position, from + Vector2(3.2f, 0.0f)) << row;
    }
}

// The water is used up and one cell of algae appears, material and dot together. Cell (0, 1) is as
// close to (1, 1) as (1, 0) is, and the test fixes the choice on the upper one. Absorbing water
// does not count as a hit on the cell.
TEST(ParticleCollisionTest, WaterOnAlgaeIsAbsorbedAndGrowsAlgaeInTheNearestEmptyCell) {
    ParticleWorld scene({".....", ".aa..", ".aa..", "....."});
    const int index = scene.add(FT_Rodur, scene.centre(1, 1), Vector2(0.0f, -0.1f));
    scene.resolve();
    EXPECT_FALSE(scene.particle(FT_Rodur, index).alive);
    EXPECT_EQ(GroundTestAccess::material(*scene.world, 1, 0), MT_Algae);
    EXPECT_EQ(GroundTestAccess::algaeDots(*scene.world).count(GridCell(1, 0)), 1u);
    EXPECT_EQ(GroundTestAccess::info(*scene.world, 1, 1).hitCount, 0);
    EXPECT_EQ(scene.debris->getNumLiveParticles(), 1u) << "a green puff";
}

TEST(ParticleCollisionTest, MudIsNotAbsorbedByAlgaeButCollidesWithItsOutline) {
    // Wide enough that the middle of the top lies past the corners' bevels.
    const std::string empty(19, '.');
    const std::string algae = "." + std::string(17, 'a') + ".";
    ParticleWorld scene({empty, empty, algae, algae, algae, empty});
    EXPECT_EQ(GroundTestAccess::info(*scene.world, 9, 2).collisionLayer, CL_Algae);
    const float top = scene.centre(9, 2).y + kHalf;
    // Placed 0.05 below the top face, as in the dirt tests, so the same push to one collision
    // radius above it is expected.
    const int index = scene.add(FT_Mud, Vector2(scene.centre(9, 2).x, top - 0.05f), Vector2(0.0f, -0.2f));
    scene.resolve();
    ASSERT_TRUE(scene.particle(FT_Mud, index).alive);
    EXPECT_NEAR(scene.particle(FT_Mud, index).position.y, top + PARTICLE_COLLISION_RADIUS, 1e-5f);
    EXPECT_EQ(GroundTestAccess::material(*scene.world, 9, 1), MT_Empty) << "nothing grew";
}

// The two halves use separate worlds, because the first leaves steam behind and the second changes
// the map. Water is replaced by one steam particle and the coal stays; ooze disappears together
// with the coal cell.
TEST(ParticleCollisionTest, WaterOnCoalTurnsToSteamAndOozeBurnsTheCoalAway) {
    {
        ParticleWorld scene({"....", ".cc.", ".cc.", "...."});
        const int index = scene.add(FT_Rodur, scene.centre(1, 1), Vector2(0.0f, -0.1f));
        scene.resolve();
        EXPECT_FALSE(scene.particle(FT_Rodur, index).alive);
        EXPECT_EQ(scene.live(FT_Steam), 1);
        EXPECT_EQ(GroundTestAccess::steamSoundTime(*scene.world), 0.3f);
        EXPECT_EQ(GroundTestAccess::material(*scene.world, 1, 1), MT_Coal);
    }
    {
        ParticleWorld scene({"....", ".cc.", ".cc.", "...."});
        // The dot is added first so that there is one to remove. Without it the count of 0 at the
        // end would hold even if burning left dots behind.
        GroundTestAccess::addCoalDot(*scene.world, 1, 1);
        const int index = scene.add(FT_Lava, scene.centre(1, 1), Vector2(0.0f, -0.1f));
        scene.resolve();
        EXPECT_FALSE(scene.particle(FT_Lava, index).alive);
        EXPECT_EQ(GroundTestAccess::material(*scene.world, 1, 1), MT_Empty);
        EXPECT_EQ(GroundTestAccess::coalDots(*scene.world).count(GridCell(1, 1)), 0u);
    }
}

// Setting spreads from (1, 1) across the whole patch, not only the cell that was hit. Columns 1 to
// 3 are up to two columns away and become highlight rock; column 4, three away, is already plain
// rock.
TEST(ParticleCollisionTest, OozeOnAlgaeSetsItAndTheAlgaeNearItIntoRock) {
    ParticleWorld scene({"......", ".aaaa.", ".aaaa.", "......"});
    const int index = scene.add(FT_Lava, scene.centre(1, 1), Vector2(0.0f, -0.1f));
    scene.resolve();
    EXPECT_FALSE(scene.particle(FT_Lava, index).alive);
    EXPECT_EQ(GroundTestAccess::map(*scene.world), (Map{"......", ".hhhr.", ".hhhr.", "......"}))
        << "highlight rock within 3 cells, rock beyond";
    EXPECT_TRUE(GroundTestAccess::hasSolidifiedAlgae(*scene.world));
}

TEST(ParticleCollisionTest, OozeRestingOnDirtBurnsThroughTheCellAfterTwelveCollisions) {
    ParticleWorld scene(kFlatGround);
    const Vector2 onGround(scene.centre(3, 3).x, scene.centre(3, 3).y + kHalf - 0.05f);
    // A new particle for each hit, removed after its pass, so the rounds start alike and no ooze
    // piles up. What adds up over the rounds is the damage kept in the cells: after 11 hits cell
    // (3, 3) is still dirt, after 12 it is empty.
    for (int hit = 1; hit <= 12; ++hit) {
        const int index = scene.add(FT_Lava, onGround, Vector2(0.0f, -0.1f));
        scene.resolve();
        scene.fluids->removeParticle(ParticleDescription(FT_Lava, index, 1));
        EXPECT_EQ(GroundTestAccess::material(*scene.world, 3, 3), hit < 12 ? MT_Dirt : MT_Empty) << hit;
    }
    // The cells beside it take a share of the hits as well, 24 in 12 rounds or 2 a round, which is
    // not yet enough to open them.
    EXPECT_EQ(GroundTestAccess::material(*scene.world, 2, 3), MT_Dirt) << "its sides got 24";
    EXPECT_EQ(scene.debris->getNumLiveParticles(), 3u);
}

TEST(ParticleCollisionTest, DryMudSettlesAsA3x3PatchOfDirtOrRockWhenCemented) {
    const struct {
        bool cemented;
        char patch;
    } cases[] = {{false, 'd'}, {true, 'r'}};
    for (const auto& c : cases) {
        ParticleWorld scene(kFlatGround);
        // The particle is 0.1 below the top face and came down two cells in this step, 2 * 0.8 =
        // 1.6. The last argument makes it dry, without which the default of 0 would apply.
        const int index = scene.add(FT_Mud, Vector2(scene.centre(3, 3).x, scene.centre(3, 3).y + 0.3f),
                                    Vector2(0.0f, -(2.0f * 0.8f)), 1.0f);
        // The group is what separates the cases: 1 gives rock, 0 gives dirt.
        scene.particle(FT_Mud, index).group = c.cemented ? 1 : 0;
        scene.resolve();
        EXPECT_FALSE(scene.particle(FT_Mud, index).alive);
        EXPECT_EQ(GroundTestAccess::plopsThisStep(*scene.world), 1);
        // The patch covers columns 2 to 4 and rows 1 to 3, but row 3 is already ground and keeps
        // its dirt even in the cemented case. Only rows 1 and 2 change.
        const std::string patch = std::string("..") + std::string(3, c.patch) + "..";
        EXPECT_EQ(GroundTestAccess::map(*scene.world),
                  (Map{".......", patch, patch, "ddddddd", "ddddddd", "ddddddd"}))
            << c.cemented;
    }
}

TEST(ParticleCollisionTest, ParticlesLeavingTheLevelAreCounted) {
    const Map open(4, "....");
    {
        ParticleWorld scene(open);
        // Starts above zero so that the reset to 0 on leaving can be seen.
        GroundTestAccess::setRodurExitTime(*scene.world, 0.5f);
        const int index = scene.add(FT_Rodur, Vector2(10.0f, 0.0f), Vector2(0.1f, 0.0f));
        scene.resolve();
        EXPECT_FALSE(scene.particle(FT_Rodur, index).alive);
        EXPECT_TRUE(GroundTestAccess::levelHasLostRodur(*scene.world));
        EXPECT_EQ(GroundTestAccess::rodurExitTime(*scene.world), 0.0f);
    }
    const struct {
        bool bonus, mystery, leaves;
    } steam[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    // Steam below the level is removed only with the first flag set and the second clear. With
    // neither or both it stays alive, although it is just as far outside.
    for (const auto& c : steam) {
        ParticleWorld scene(open);
        GroundTestAccess::setLevelFlags(*scene.world, c.bonus, c.mystery);
        const int index = scene.add(FT_Steam, Vector2(0.0f, -10.0f), Vector2(0.0f, -0.1f));
        scene.resolve();
        EXPECT_EQ(scene.particle(FT_Steam, index).alive, !c.leaves) << c.bonus << c.mystery;
    }
}

// 29 and 31 lie on either side of the freezing point of this fluid, so one call has to remove the
// first and leave the second.
TEST(ParticleCollisionTest, ParticlesColderThanTheirFluidsFreezingPointDisappear) {
    ParticleWorld scene(Map(4, "...."));
    const int cold = scene.fluids->addParticle(FT_Rodur, 1.0f, Vector2::Zero, 29.0f);
    const int warm = scene.fluids->addParticle(FT_Rodur, 1.0f, Vector2::Zero, 31.0f);
    GroundTestAccess::freezeFluids(*scene.world);
    EXPECT_FALSE(scene.particle(FT_Rodur, cold).alive);
    EXPECT_TRUE(scene.particle(FT_Rodur, warm).alive);
}

// The start cell is also the answer when nothing is found, so a caller has to check the material
// of the returned cell before using it. Here (0, 0) is dirt, which tells a failure apart.
TEST(GridSearchTest, RingsAreSearchedNearestFirstAndAFailedSearchReturnsTheStart) {
    std::unique_ptr<World> world = groundWorld({"ddddd", "ddddd", "dd.dd", "ddddd", "ddddd"});
    EXPECT_EQ(GroundTestAccess::closestCell(*world, GridCell(0, 0), 8, MT_Empty), GridCell(2, 2));
    // The hole is two columns and two rows away, and a limit of 2 does not reach it.
    EXPECT_EQ(GroundTestAccess::closestCell(*world, GridCell(0, 0), 2, MT_Empty), GridCell(0, 0));
    // The diagonal to (4, 4) runs through the hole at (2, 2). The line along row 0 below passes
    // only dirt, so the hole is not found although it is near.
    EXPECT_EQ(GroundTestAccess::closestCellAlongPath(*world, GridCell(0, 0), GridCell(4, 4), MT_Empty),
              GridCell(2, 2));
    EXPECT_EQ(GroundTestAccess::closestCellAlongPath(*world, GridCell(0, 0), GridCell(4, 0), MT_Empty),
              GridCell(0, 0));
}

}  // namespace
