/*
 * Pins down how the world digs, refills and hands out touches, on small maps written as text where
 * d is dirt, r is rock and a dot is empty. The first tests call the digging routines directly
 * through GroundTestAccess and compare the whole map afterwards. The TouchTest cases go through
 * the public touch handlers, which only queue events, and then process the queue as one frame.
 * TouchTarget objects record what they are handed, so a test can tell whether an object or the
 * ground received a press. Distances are in world units, with cells about 0.8 apart, and world y
 * grows upwards while map rows count downwards.
 */
#include "../Support/GroundTestAccess.h"
#include "GroundWorld.h"

#include "Interactive/Collectible.h"
#include "Interactive/InteractiveObject.h"
#include "World.h"

#include "Graphics/Particles/ParticleSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Collectible;
using Cascadoria::GridCell;
using Cascadoria::GroundTestAccess;
using Cascadoria::InteractiveObject;
using Cascadoria::World;
using Vorlane::Vector2;

namespace {

// Indexed by row first and then by column, so cell (x, y) is map[y][x].
typedef std::vector<std::string> Map;

using GroundTest::groundWorld;

Map filled(int width, int height, char c) { return Map(static_cast<size_t>(height), std::string(width, c)); }

Vector2 centre(World& world, int x, int y) { return GroundTestAccess::cellCentre(world, x, y); }

// Copies the removed materials in their stored order, which lets the tests compare both the
// content and the order.
std::vector<int> asList(const World::RemovedMaterials& removed) {
    return std::vector<int>(removed.begin(), removed.end());
}

// A square level object that records the touches it is handed.
class TouchTarget : public InteractiveObject {
public:
    // The corners are given relative to the position, and the scale of 1 keeps halfSide in world
    // units.
    TouchTarget(const Vector2& position, float halfSide, bool interactive)
        : InteractiveObject(position, 0.0f, Vector2(1.0f, 1.0f), true, interactive) {
        addShape({Vector2(-halfSide, -halfSide), Vector2(halfSide, -halfSide), Vector2(halfSide, halfSide),
                  Vector2(-halfSide, halfSide)});
    }

    bool isLowTouchPriority() override { return lowPriority; }
    void handleTouchDown(const Vector2&) override { calls.push_back("down"); }
    void handleTouchMoved(const Vector2&, const Vector2&) override { calls.push_back("moved"); }
    void handleTouchUp(const Vector2&) override { calls.push_back("up"); }
    // The answer decides who has the finger next: true keeps it with this object, false lets the
    // world look for another owner.
    bool handleLostTouch() override {
        calls.push_back("lost");
        return keepTouch;
    }
    float getTouchRadiusSlop() override { return slop; }

    bool lowPriority = false;
    bool keepTouch = true;
    // Each target can widen or narrow its own reach; the world asks for it through
    // getTouchRadiusSlop().
    float slop = INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS;
    // Holds the calls in the order they arrived, so the tests check the sequence as well as the
    // number.
    std::vector<std::string> calls;
};

// The world owns the objects it is given.
TouchTarget* addTarget(World& world, const Vector2& position, float halfSide = 1.0f, bool interactive = true) {
    TouchTarget* target = new TouchTarget(position, halfSide, interactive);
    GroundTestAccess::addObject(world, target);
    return target;
}

TEST(DiggingTest, ATapDigsACircleOfTheTouchRadius) {
    std::unique_ptr<World> world = groundWorld(filled(11, 11, 'd'));
    GroundTestAccess::setMaterial(*world, 5, 4, MT_Rock);

    // Equal start and end points shrink the capsule to a circle. The expected map bounds the cell
    // spacing: the cell 3 across and 2 up is 3.61 spacings away and goes, so a spacing is below
    // 0.832, while the cell 4 across stays, so it is at least 0.75.
    const World::RemovedMaterials removed = GroundTestAccess::dig(*world, centre(*world, 5, 5), centre(*world, 5, 5));

    EXPECT_EQ(asList(removed), (std::vector<int>{MT_Dirt}));
    // Cell centres strictly within 3.0 of the press; the player's pointer leaves rock.
    EXPECT_EQ(GroundTestAccess::map(*world), (Map{"ddddddddddd",
                                                  "ddddddddddd",
                                                  "ddd.....ddd",
                                                  "dd.......dd",
                                                  "dd...r...dd",
                                                  "dd.......dd",
                                                  "dd.......dd",
                                                  "dd.......dd",
                                                  "ddd.....ddd",
                                                  "ddddddddddd",
                                                  "ddddddddddd"}));
    EXPECT_TRUE(GroundTestAccess::hasDug(*world));
}

// The segment covers cells 2 to 6 of the middle row, and a radius of 0.5 does not reach the
// neighbours one spacing away. Cell 2 is dirt and cell 3 is rock, which gives the order dirt,
// rock; the dirt in cells 4 to 6 adds no second entry.
TEST(DiggingTest, ACapsuleClearsAlongItsSegmentAndListsEachMaterialOnceInTheOrderItWentFirst) {
    std::unique_ptr<World> world = groundWorld({"rrrrrrrrrr", "rddrddddrr", "rrrrrrrrrr"});
    const World::RemovedMaterials removed = GroundTestAccess::clear(*world, centre(*world, 2, 1), centre(*world, 6, 1),
                                                                   0.5f, {MT_Dirt, MT_Rock});
    EXPECT_EQ(asList(removed), (std::vector<int>{MT_Dirt, MT_Rock}));
    EXPECT_EQ(GroundTestAccess::map(*world), (Map{"rrrrrrrrrr", "rd.....drr", "rrrrrrrrrr"}));
    EXPECT_EQ(GroundTestAccess::rockScrapeTime(*world), 0.25f);
}

TEST(DiggingTest, SnappingMovesTheEndsToTheNearestGridCorner) {
    const struct {
        bool snap;
        Map after;
    } cases[] = {{false, {"dddd", "d.dd", "dddd"}}, {true, {"dddd", "d..d", "d..d"}}};
    for (const auto& c : cases) {
        std::unique_ptr<World> world = groundWorld(filled(4, 3, 'd'));
        // Just right of and below the centre of cell (1, 1): its nearest corner is the one
        // between cells (1, 1) and (2, 2).
        const Vector2 at = centre(*world, 1, 1) + Vector2(0.05f, -0.05f);
        // Without snapping only cell (1, 1) has its centre within 0.6, as the next one is about
        // 0.75 away. Snapped to the corner, the press is half a cell diagonal, about 0.57, from
        // four centres, so all four go.
        GroundTestAccess::clear(*world, at, at, 0.6f, {MT_Dirt}, c.snap);
        EXPECT_EQ(GroundTestAccess::map(*world), c.after) << c.snap;
    }
}

// Clamping limits which cells are looked at, not which are dug. The border cells are still
// measured against the real segment, 50 units away, and a radius of 1 leaves them alone.
TEST(DiggingTest, ACapsuleOutsideTheGridIsClampedToItsBorderCells) {
    std::unique_ptr<World> world = groundWorld(filled(6, 4, 'd'));
    const Vector2 farLeft = centre(*world, 0, 1) + Vector2(-50.0f, 0.0f);
    const World::RemovedMaterials removed = GroundTestAccess::clear(*world, farLeft, farLeft, 1.0f, {MT_Dirt});
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(GroundTestAccess::map(*world), filled(6, 4, 'd'));
}

TEST(DiggingTest, DiggingScattersCrumbsOfDirtAndChipsOfRock) {
    // The left half stays dirt and the right half becomes rock, so that each clear below can yield
    // one kind of debris.
    std::unique_ptr<World> world = groundWorld(filled(40, 12, 'd'));
    for (int x = 20; x < 40; ++x) {
        for (int y = 0; y < 12; ++y) {
            GroundTestAccess::setMaterial(*world, x, y, MT_Rock);
        }
    }
    Vorlane::ParticleSet& debris = GroundTestAccess::giveDebris(*world);
    // Whether a cell gives debris is left to chance, hence the constant seed and the wide bounds
    // on the counts. The capsule holds some 180 dirt cells, which at one in ten is about 18
    // crumbs.
    std::srand(3);
    GroundTestAccess::clear(*world, centre(*world, 2, 6), centre(*world, 18, 6), 4.0f, {MT_Dirt});
    const int crumbs = static_cast<int>(debris.getNumLiveParticles());
    // Roughly one dirt cell in ten gives a crumb.
    EXPECT_GT(crumbs, 5);
    EXPECT_LT(crumbs, 60);
    // Expecting every slot up to the highest live one to be alive also checks that new particles
    // fill the set from the front without gaps.
    for (int i = 0; i <= debris.getHighestLiveIndex(); ++i) {
        const Vorlane::Particle& p = debris.getParticle(i);
        ASSERT_TRUE(p.alive);
        EXPECT_EQ(p.mass, 0.5f);
        EXPECT_LE(p.textureIndex, 16);
        EXPECT_GE(p.size.x, 2.0f);
        EXPECT_LE(p.size.x, 2.5f);
        EXPECT_GE(p.life, 0.25f);
        EXPECT_LE(p.life, 1.0f);
        // Crumbs jump up out of their cell.
        EXPECT_LT(p.oldPosition.y, p.position.y);
    }

    // The particle set is not emptied between the two clears, so the chips are what was added on
    // top of the crumbs.
    GroundTestAccess::clear(*world, centre(*world, 22, 6), centre(*world, 37, 6), 4.0f, {MT_Rock});
    const int chips = static_cast<int>(debris.getNumLiveParticles()) - crumbs;
    EXPECT_GT(chips, 2);
    // The crumbs hold the first slots, so the chips start at index crumbs. This works because
    // nothing advances the particles in between, and no crumb dies and frees its slot.
    for (int i = crumbs; i <= debris.getHighestLiveIndex(); ++i) {
        EXPECT_GE(debris.getParticle(i).textureIndex, 17);
        EXPECT_LE(debris.getParticle(i).textureIndex, 22);
    }
}

// Counted inside a block of 32, offsets 0 to 10 also flag the block before it, 22 to 31 the block
// after it, and 11 to 21 neither. The rule holds for x and y separately, and a cell near both
// borders flags the diagonal block as well. Cell 42 is offset 10 and flags block 0 besides its own
// block 1; cell 43 flags block 1 alone.
TEST(DiggingTest, ACellWithinTenOfABlockBorderAlsoFlagsTheBlockAcrossIt) {
    // 96 x 96 cells: vis blocks of 32, plus the spare column and row of blocks.
    const struct {
        int x, y;
        std::vector<GridCell> flagged;
    } cases[] = {
        {32 + 16, 32 + 16, {GridCell(1, 1)}},
        {32 + 0, 32 + 16, {GridCell(1, 1), GridCell(0, 1)}},
        {32 + 10, 32 + 16, {GridCell(1, 1), GridCell(0, 1)}},
        {32 + 11, 32 + 16, {GridCell(1, 1)}},
        {32 + 21, 32 + 16, {GridCell(1, 1)}},
        {32 + 22, 32 + 16, {GridCell(1, 1), GridCell(2, 1)}},
        {32 + 16, 32 + 31, {GridCell(1, 1), GridCell(1, 2)}},
        {32 + 0, 32 + 0, {GridCell(1, 1), GridCell(0, 1), GridCell(1, 0), GridCell(0, 0)}},
        {32 + 31, 32 + 31, {GridCell(1, 1), GridCell(2, 1), GridCell(1, 2), GridCell(2, 2)}},
        // The first blocks have no neighbour on the grid's side.
        {0, 5, {GridCell(0, 0)}},
    };
    std::unique_ptr<World> world = groundWorld(filled(96, 96, '.'));
    for (const auto& c : cases) {
        // The cases share one world, so the flags of the previous case have to go first.
        GroundTestAccess::clearRedrawFlags(*world);
        GroundTestAccess::flagCell(*world, c.x, c.y);
        std::vector<GridCell> flagged;
        // 96 / 32 gives three blocks a side, and the spare one makes four.
        for (int by = 0; by < 4; ++by) {
            for (int bx = 0; bx < 4; ++bx) {
                if (GroundTestAccess::redrawFlags(*world).getValueForGridCell(GridCell(bx, by))) {
                    flagged.push_back(GridCell(bx, by));
                }
            }
        }
        // The scan runs row by row and the table lists the cell's own block first, so the lists
        // are not compared directly. An equal count together with every expected block being
        // flagged means that the two sets are the same.
        EXPECT_EQ(flagged.size(), c.flagged.size()) << c.x << ", " << c.y;
        for (const GridCell& block : c.flagged) {
            EXPECT_TRUE(GroundTestAccess::redrawFlags(*world).getValueForGridCell(block))
                << c.x << ", " << c.y << ": block " << block.xDiv << ", " << block.yDiv;
        }
    }
}

// The 3x3 patch covers cells 3 to 5 both ways, and each of the four lone cells lies one empty cell
// away from it. The bridges are (4, 2), (6, 4) and (5, 6) in straight lines and (2, 2) on the
// diagonal between (1, 2) and (3, 3), so diagonal gaps close too.
TEST(DiggingTest, PloppingFillsAroundTheCellAndClosesOneCellGapsToTheGround) {
    std::unique_ptr<World> world = groundWorld({".........",
                                                "....d....",
                                                ".d.......",
                                                ".........",
                                                ".......d.",
                                                ".........",
                                                ".........",
                                                ".....d...",
                                                "........."});
    GroundTestAccess::plopOntoGrid3x3(*world, MT_Dirt, 4, 4);
    EXPECT_EQ(GroundTestAccess::map(*world), (Map{".........",
                                                  "....d....",
                                                  ".dd.d....",
                                                  "...ddd...",
                                                  "...ddddd.",
                                                  "...ddd...",
                                                  ".....d...",
                                                  ".....d...",
                                                  "........."}));
}

TEST(DiggingTest, MaterialNearAPointAndAtAPosition) {
    // The only rock sits in the last corner. It is 5.4 spacings, about 4.3 units, from cell (0, 0)
    // and so outside the radius of 3, but 2.2 spacings, about 1.8 units, from cell (3, 1).
    std::unique_ptr<World> world = groundWorld({"......", "......", ".....r"});
    const Vector2 corner = centre(*world, 0, 0);
    EXPECT_FALSE(GroundTestAccess::isMaterialInCircle(*world, corner, 3.0f, MT_Rock));
    EXPECT_TRUE(GroundTestAccess::isMaterialInCircle(*world, centre(*world, 3, 1), 3.0f, MT_Rock));
    EXPECT_EQ(world->getMaterialForPosition(centre(*world, 5, 2)), MT_Rock);
    // Positions outside the grid read its border cells.
    EXPECT_EQ(world->getMaterialForPosition(centre(*world, 5, 2) + Vector2(30.0f, -30.0f)), MT_Rock);
}

// Touches

class TouchTest : public ::testing::Test {
protected:
    // Starts from 1200 cells of solid dirt, so a count of 40 * 30 means that nothing was dug.
    // Tests with a table of cases call this again for each case, which replaces the world along
    // with its objects and touch owners.
    void SetUp() override { world = groundWorld(filled(40, 30, 'd')); }

    Vector2 at(int x, int y) { return centre(*world, x, y); }
    void frame() { GroundTestAccess::processTouches(*world); }
    int dirtCells() {
        int count = 0;
        for (const std::string& row : GroundTestAccess::map(*world)) {
            count += static_cast<int>(std::count(row.begin(), row.end(), 'd'));
        }
        return count;
    }
    // at() throws for a finger without an entry, so a test that expects an owner fails instead of
    // reading a made-up one.
    const World::TouchOwner& owner(int finger) { return GroundTestAccess::touchOwners(*world).at(finger); }

    std::unique_ptr<World> world;
};

// One frame handles the three events in the order they were queued. The press makes the finger's
// owner entry and the release removes it, which is why the owners are empty afterwards although
// the finger did dig.
TEST_F(TouchTest, TouchesOnlyQueueUntilTheFrameProcessesThem) {
    world->handleTouchDown(1, at(10, 10));
    world->handleTouchMoved(1, at(14, 10), at(10, 10));
    world->handleTouchUp(1, at(14, 10));
    EXPECT_EQ(GroundTestAccess::touchEvents(*world).size(), 3u);
    EXPECT_EQ(dirtCells(), 40 * 30);
    frame();
    EXPECT_TRUE(GroundTestAccess::touchEvents(*world).empty());
    EXPECT_LT(dirtCells(), 40 * 30);
    EXPECT_TRUE(GroundTestAccess::touchOwners(*world).empty());
}

TEST_F(TouchTest, APressInsideAnInteractiveObjectGoesToItAndDigsNothing) {
    TouchTarget* target = addTarget(*world, at(20, 15));
    world->handleTouchDown(3, at(20, 15));
    frame();
    // Kind 1 is an object, named by the object field; kind 0 is the ground.
    EXPECT_EQ(owner(3).ownerKind, 1);
    EXPECT_EQ(owner(3).object, target);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"down"}));
    EXPECT_EQ(dirtCells(), 40 * 30);
}

TEST_F(TouchTest, APressNearAnObjectGoesToItWithinItsSlopAndDigsFartherAway) {
    // The square's half side is 1; its box, grown by the standard slop, reaches 5.5 out.
    const struct {
        const char* name;
        Vector2 offset;
        float slop;
        bool owned;
    } cases[] = {
        {"within the standard slop", Vector2(1.0f + 4.0f, 0.0f), INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS, true},
        {"beyond the grown box", Vector2(1.0f + 5.0f, 0.0f), INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS, false},
        {"in the box's corner, beyond the standard slop", Vector2(1.0f + 4.2f, 1.0f + 4.2f),
         INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS, false},
        {"there, within the object's own wider slop", Vector2(1.0f + 4.2f, 1.0f + 4.2f), 6.0f, true},
        {"beyond the object's own narrower slop", Vector2(1.0f + 2.0f, 0.0f), 1.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TouchTarget* target = addTarget(*world, at(20, 15));
        target->slop = c.slop;
        const Vector2 press = at(20, 15) + c.offset;
        void* found = nullptr;
        // The direct query and the queued press below have to agree on the owner.
        EXPECT_EQ(GroundTestAccess::touchOwnerFor(*world, press, found), c.owned ? 1 : 0);
        world->handleTouchDown(1, press);
        frame();
        EXPECT_EQ(owner(1).ownerKind, c.owned ? 1 : 0);
        EXPECT_EQ(dirtCells() == 40 * 30, c.owned);
    }
}

TEST_F(TouchTest, OfTwoObjectsUnderThePressTheLaterInTheListWins) {
    // The centres are one cell apart and the half sides are 2, so the press lies inside both
    // squares. It is the exact centre of the first, which shows that list order decides and not
    // distance.
    addTarget(*world, at(20, 15), 2.0f);
    TouchTarget* later = addTarget(*world, at(21, 15), 2.0f);
    void* found = nullptr;
    EXPECT_EQ(GroundTestAccess::touchOwnerFor(*world, at(20, 15), found), 1);
    EXPECT_EQ(found, later);
}

TEST_F(TouchTest, ALowPriorityObjectLetsTheGroundWinWhereThereIsDirtToDig) {
    TouchTarget* target = addTarget(*world, at(20, 15));
    // Low priority gives way only while there is dirt to dig at the press. The same object in the
    // same place takes the second press, after the first has dug the dirt away.
    target->lowPriority = true;
    world->handleTouchDown(1, at(20, 15));
    frame();
    EXPECT_EQ(owner(1).ownerKind, 0);
    EXPECT_TRUE(target->calls.empty());
    EXPECT_LT(dirtCells(), 40 * 30);

    // Once the dirt around it is gone the object takes the press.
    world->handleTouchUp(1, at(20, 15));
    world->handleTouchDown(2, at(20, 15));
    frame();
    EXPECT_EQ(owner(2).object, target);
}

TEST_F(TouchTest, ACollectibleTakesTouchesOnlyOnceItIsExposed) {
    // A new collectible starts out unexposed, so the press goes to the ground although it lies
    // inside the shape.
    Collectible* item = new Collectible(at(20, 15), 0.0f, Vector2(1.0f, 1.0f));
    item->addShape({Vector2(-1.0f, -1.0f), Vector2(1.0f, -1.0f), Vector2(1.0f, 1.0f), Vector2(-1.0f, 1.0f)});
    GroundTestAccess::addObject(*world, item);
    void* found = nullptr;
    EXPECT_EQ(GroundTestAccess::touchOwnerFor(*world, at(20, 15), found), 0);
    item->setExposed(Collectible::ES_Exposed);
    EXPECT_EQ(GroundTestAccess::touchOwnerFor(*world, at(20, 15), found), 1);
    EXPECT_EQ(found, item);
}

TEST_F(TouchTest, DiggingUncoversACollectibleStepByStep) {
    Collectible* item = new Collectible(at(20, 15), 0.0f, Vector2(1.0f, 1.0f));
    item->addShape({Vector2(-1.5f, -1.5f), Vector2(1.5f, -1.5f), Vector2(1.5f, 1.5f), Vector2(-1.5f, 1.5f)});
    GroundTestAccess::addObject(*world, item);

    // The three clears are far off, across one side, and over everything. The first is 10 cells
    // away. The second is centred 2 cells, about 1.6 units, to the right and digs into the
    // square's right side only. The third has a radius of 3, more than the 2.12 from the centre to
    // a corner of the square.
    GroundTestAccess::clear(*world, at(10, 5), at(10, 5), 2.0f, {MT_Dirt});
    EXPECT_EQ(item->getExposedState(), Collectible::ES_Hidden);
    GroundTestAccess::clear(*world, at(22, 15), at(22, 15), 1.0f, {MT_Dirt});
    EXPECT_EQ(item->getExposedState(), Collectible::ES_PartlyExposed);
    GroundTestAccess::clear(*world, at(20, 15), at(20, 15), 3.0f, {MT_Dirt});
    EXPECT_EQ(item->getExposedState(), Collectible::ES_Exposed);
}

TEST_F(TouchTest, DraggingOffAnObjectHandsTheFingerOnWhenTheObjectLetsGo) {
    const struct {
        const char* name;
        bool keepTouch;
        bool ontoOther;
        int kind;
        bool otherOwns;
    } cases[] = {
        {"kept by the object", true, false, 1, false},
        {"to the ground", false, false, 0, false},
        {"to the other object", false, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TouchTarget* first = addTarget(*world, at(10, 15));
        TouchTarget* other = addTarget(*world, at(30, 15));
        first->keepTouch = c.keepTouch;
        const Vector2 to = c.ontoOther ? at(30, 15) : at(20, 15);

        world->handleTouchDown(1, at(10, 15));
        world->handleTouchMoved(1, to, at(10, 15));
        frame();
        // The object still gets the move that leaves it, and only then is it asked whether to let
        // go.
        EXPECT_EQ(first->calls, (std::vector<std::string>{"down", "moved", "lost"}));
        // A handover changes the owner and nothing else: the new object is sent no press, and the
        // ground is not dug by the move that handed it the finger.
        EXPECT_TRUE(other->calls.empty());
        EXPECT_EQ(owner(1).ownerKind, c.kind);
        EXPECT_EQ(owner(1).object, c.kind == 0 ? nullptr : (c.otherOwns ? other : first));
        EXPECT_EQ(dirtCells(), 40 * 30);

        // The finger's next move digs only when the ground owns it.
        world->handleTouchMoved(1, to + Vector2(0.0f, -4.0f), to);
        frame();
        EXPECT_EQ(dirtCells() < 40 * 30, c.kind == 0);
    }
}

// The move is one cell, about 0.8, inside a half side of 2. The finger does not leave the object,
// so handleLostTouch() is not called.
TEST_F(TouchTest, MovingWithinTheOwningObjectAsksNothing) {
    TouchTarget* target = addTarget(*world, at(20, 15), 2.0f);
    world->handleTouchDown(1, at(20, 15));
    world->handleTouchMoved(1, at(21, 15), at(20, 15));
    world->handleTouchUp(1, at(21, 15));
    frame();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"down", "moved", "up"}));
    EXPECT_TRUE(GroundTestAccess::touchOwners(*world).empty());
}

TEST_F(TouchTest, APressOfAFingerThatStillOwnsAnObjectReleasesItFirst) {
    TouchTarget* first = addTarget(*world, at(10, 15));
    world->handleTouchDown(1, at(10, 15));
    // The same finger goes down twice without a release between. The first object gets its release
    // as part of the second press, so it is not left waiting for one.
    world->handleTouchDown(1, at(30, 15));
    frame();
    EXPECT_EQ(first->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(owner(1).ownerKind, 0);
}

TEST_F(TouchTest, MovesAndReleasesOfAnUnknownFingerAreIgnored) {
    // Only a press creates an owner entry, so a move or release without one has nobody to go to
    // and must not dig.
    world->handleTouchMoved(9, at(20, 15), at(10, 15));
    world->handleTouchUp(9, at(20, 15));
    // Goes straight into the queue, past the touch handlers, with 7 as its first value; it must be
    // passed over as well.
    GroundTestAccess::touchEvents(*world).push_back(World::TouchEvent(7, 9, at(20, 15), at(20, 15)));
    frame();
    EXPECT_EQ(dirtCells(), 40 * 30);
    EXPECT_EQ(GroundTestAccess::dugStrokes(*world), 0);
}

TEST_F(TouchTest, AStrokeCountsOnceAtItsReleaseWhenItDugDirt) {
    world->handleTouchDown(1, at(10, 10));
    frame();
    EXPECT_EQ(GroundTestAccess::diggingFinger(*world), 1);
    world->handleTouchMoved(1, at(20, 10), at(10, 10));
    frame();
    // The stroke has dug in two frames by now, but it is counted at the release, so a long drag
    // over many frames still adds one.
    EXPECT_EQ(GroundTestAccess::dugStrokes(*world), 0);
    world->handleTouchUp(1, at(20, 10));
    frame();
    EXPECT_EQ(GroundTestAccess::dugStrokes(*world), 1);
    EXPECT_EQ(GroundTestAccess::diggingFinger(*world), -1);

    // A stroke through the dug tunnel removes nothing.
    world->handleTouchDown(2, at(15, 10));
    world->handleTouchMoved(2, at(16, 10), at(15, 10));
    world->handleTouchUp(2, at(16, 10));
    frame();
    EXPECT_EQ(GroundTestAccess::dugStrokes(*world), 1);
    EXPECT_EQ(GroundTestAccess::diggingFinger(*world), -1);
}

// The second finger digs too, but neither its press nor its release changes the digging finger.
// Only the release of finger 1 sets it back to -1.
TEST_F(TouchTest, TheFirstFingerToDigStaysTheDiggingFingerWhileItIsDown) {
    world->handleTouchDown(1, at(5, 5));
    world->handleTouchDown(2, at(30, 20));
    frame();
    EXPECT_EQ(GroundTestAccess::diggingFinger(*world), 1);
    world->handleTouchUp(2, at(30, 20));
    frame();
    EXPECT_EQ(GroundTestAccess::diggingFinger(*world), 1);
    world->handleTouchUp(1, at(5, 5));
    frame();
    EXPECT_EQ(GroundTestAccess::diggingFinger(*world), -1);
    // Both fingers dug in one stroke flag, so the two releases count one stroke.
    EXPECT_EQ(GroundTestAccess::dugStrokes(*world), 1);
}

}  // namespace
