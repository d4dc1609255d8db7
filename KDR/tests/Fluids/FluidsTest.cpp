/*
 * Exercises the fluid system from outside: particle slots and handles, the neighbour grid,
 * collision behaviours, tweakable values and the argument checks that abort. A test that needs a
 * system builds its own, through makeFluids or the Fluids constructor, then compares what the
 * getters report with expected numbers. Particles are named by a type and a slot index, and
 * particleOf turns such a handle back into the stored particle. Tweakable values outlive the
 * system that reads them, so the tests that change them put the built-in ones back before they
 * end.
 */
#include "FluidsFixture.h"

#include "Utilities/ValueTweaker.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <set>
#include <vector>

using namespace CascadoriaConstants;
using namespace FluidsTest;
using Cascadoria::Fluids;
using Cascadoria::GridCell;
using Cascadoria::ParticleDescription;
using Vorlane::AABB;
using Vorlane::FluidParticle;
using Vorlane::ValueTweaker;
using Vorlane::Vector2;

namespace {

TEST(FluidsTest, ANewSystemHasNoLiveParticlesUntilOneIsAdded) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    for (int type = 0; type < FT_Size; ++type) {
        EXPECT_EQ(0, fluids->getNumLiveParticles(type)) << type;
    }
    EXPECT_EQ(0, fluids->getNumLiveParticlesTotal());

    // Particles put straight into a set do not count while the type is unused.
    int index = -1;
    // Goes round Fluids::addParticle and straight to the type's own set, which writes the chosen
    // slot into index. The live count for mud therefore stays at 0 although a slot is now taken.
    fluids->getParticlesForFluid(FT_Mud)->addParticle(1.0f, Vector2(), Vector2(1.0f, 1.0f), index);
    EXPECT_EQ(0, fluids->getNumLiveParticles(FT_Mud));

    addFluid(*fluids, FT_Rodur, Vector2(1.0f, 2.0f));
    EXPECT_EQ(1, fluids->getNumLiveParticles(FT_Rodur));
    EXPECT_EQ(1, fluids->getNumLiveParticlesTotal());
}

TEST(FluidsTest, AnAddedParticleRestsAtItsTypesLowDensitySize) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const struct {
        int type;
        float size;
    } cases[] = {{FT_Steam, 5.0f}, {FT_Rodur, 1.6f}, {FT_Mud, 1.6f}, {FT_Contaminated, 1.6f}, {FT_Lava, 1.6f}};
    // The types do not share slots, so the first particle of each lands in slot 0 whatever was
    // added before it.
    for (const auto& c : cases) {
        const int index = fluids->addParticle(c.type, 0.5f, Vector2(3.0f, 4.0f), 123.0f);
        ASSERT_EQ(0, index) << c.type;
        const FluidParticle& p = particleOf(*fluids, ParticleDescription(c.type, index, 1));
        EXPECT_EQ(Vector2(c.size, c.size), p.size) << c.type;
        EXPECT_EQ(Vector2(3.0f, 4.0f), p.position) << c.type;
        // Equal old and current positions mean no implied motion for a Verlet integrator, so the
        // particle starts at rest.
        EXPECT_EQ(p.position, p.oldPosition) << c.type;
        EXPECT_EQ(Vector2(), p.velocity) << c.type;
        EXPECT_EQ(0.5f, p.mass) << c.type;
        EXPECT_EQ(123.0f, p.heatValue) << c.type;
        EXPECT_EQ(0.0f, p.dryness) << c.type;
        // The orphan timer starts.
        EXPECT_EQ(0.0f, p.life) << c.type;
        EXPECT_EQ(Fluids::UNFILED, p.gridCell) << c.type;
    }
}

TEST(FluidsTest, AReusedSlotTakesTheGivenMotionAndDrynessInGroupZero) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const ParticleDescription first = addFluid(*fluids, FT_Mud, Vector2());
    // Marks the slot with a group and a dryness that differ from what the second particle should
    // get. If addParticle left either field alone, the old 1 or 0.7 would show up below.
    particleOf(*fluids, first).group = 1;
    particleOf(*fluids, first).dryness = 0.7f;
    fluids->removeParticle(first);

    const int index = fluids->addParticle(FT_Mud, 1.0f, Vector2(1.0f, 1.0f), Vector2(0.5f, 1.0f), 60.0f, 0.25f);
    // The rest of the test means something only if the freed slot is the one handed out again,
    // hence an assertion that stops here otherwise.
    ASSERT_EQ(first.mParticleIndex, index);
    const FluidParticle& p = particleOf(*fluids, ParticleDescription(FT_Mud, index, 1));
    EXPECT_EQ(0, p.group);
    EXPECT_EQ(0.25f, p.dryness);
    // Motion is carried by the pair of positions: from (0.5, 1) to (1, 1) is a step of 0.5 to the
    // right. The velocity field still starts at zero.
    EXPECT_EQ(Vector2(0.5f, 1.0f), p.oldPosition);
    EXPECT_EQ(Vector2(), p.velocity);
    EXPECT_EQ(Vector2(), p.force);
}

TEST(FluidsTest, The401stParticleOfATypeIsRefused) {
    std::unique_ptr<Fluids> fluids = makeFluids(NUM_PARTICLES);
    std::set<int> indices;
    for (int i = 0; i < NUM_PARTICLES; ++i) {
        // Spreads the particles 0.01 apart so that no two share a position. The check of the last
        // slot further down relies on this to notice an overwrite.
        const ParticleDescription d = addFluid(*fluids, FT_Rodur, Vector2(0.01f * static_cast<float>(i), 0.0f));
        ASSERT_GE(d.mParticleIndex, 0) << i;
        indices.insert(d.mParticleIndex);
    }
    // A set drops duplicates, so a full-sized set proves that no slot was handed out twice.
    EXPECT_EQ(static_cast<size_t>(NUM_PARTICLES), indices.size());

    // Kept as a copy, not a reference, so that it still holds the old value if the refused add
    // writes into the last slot.
    const Vector2 lastPosition = particleOf(*fluids, ParticleDescription(FT_Rodur, NUM_PARTICLES - 1, 1)).position;
    EXPECT_EQ(-1, addFluid(*fluids, FT_Rodur, Vector2(5.0f, 5.0f)).mParticleIndex);
    EXPECT_EQ(NUM_PARTICLES, fluids->getNumLiveParticles(FT_Rodur));
    // The highest live index plus one equals the number of particles, so the slots are filled
    // without gaps and the refused add has not stretched the range.
    EXPECT_EQ(NUM_PARTICLES, fluids->getParticlesForFluid(FT_Rodur)->getHighestLiveIndex() + 1);
    EXPECT_EQ(lastPosition, particleOf(*fluids, ParticleDescription(FT_Rodur, NUM_PARTICLES - 1, 1)).position);
    EXPECT_EQ(NUM_PARTICLES, fluids->getNumLiveParticlesTotal());

    // Each type has its own room.
    EXPECT_EQ(0, addFluid(*fluids, FT_Steam, Vector2()).mParticleIndex);
}

TEST(FluidsTest, RemovingAParticleDropsItsHandleFromItsCell) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const ParticleDescription a = addFluid(*fluids, FT_Rodur, Vector2(1.0f, 1.0f));
    const ParticleDescription b = addFluid(*fluids, FT_Rodur, Vector2(1.5f, 1.5f));
    const GridCell cell = fileParticle(*fluids, a);
    // Both must be in one cell for the removal to have a neighbour to spare. With the origin at
    // (-20, 10) and cells of 2.5, x gives 21 / 2.5 = 8.4 and 21.5 / 2.5 = 8.6, y gives 9 / 2.5 =
    // 3.6 and 8.5 / 2.5 = 3.4, so both fall in column 8, row 3.
    ASSERT_EQ(cell, fileParticle(*fluids, b));

    fluids->removeParticle(a);
    EXPECT_EQ(std::vector<ParticleDescription>{b}, fluids->getParticleListForFluidCell(cell));
    EXPECT_EQ(1, fluids->getNumLiveParticles(FT_Rodur));

    // A dead slot is left as it is: it is not freed a second time.
    const unsigned int freeSlots = fluids->getParticlesForFluid(FT_Rodur)->getNumFreeSlots();
    fluids->removeParticle(a);
    EXPECT_EQ(freeSlots, fluids->getParticlesForFluid(FT_Rodur)->getNumFreeSlots());
    EXPECT_EQ(1, fluids->getNumLiveParticles(FT_Rodur));
    EXPECT_EQ(std::vector<ParticleDescription>{b}, fluids->getParticleListForFluidCell(cell));
}

TEST(FluidsTest, HandlesAreTheSameParticleWhenTypeAndIndexAgree) {
    // The third argument, the live flag, takes no part in equality. Comparisons of cell lists with
    // expected handles, as in the removal test, therefore say nothing about that flag.
    EXPECT_EQ(ParticleDescription(2, 5, 0), ParticleDescription(2, 5, 1));
    EXPECT_NE(ParticleDescription(2, 5, 1), ParticleDescription(3, 5, 1));
    EXPECT_NE(ParticleDescription(2, 5, 1), ParticleDescription(2, 6, 1));
    const ParticleDescription fresh;
    EXPECT_EQ(0, fresh.mFluidType);
    EXPECT_EQ(0, fresh.mParticleIndex);
    EXPECT_EQ(0, fresh.mIsLive);
}

TEST(FluidsTest, TheNeighbourGridCoversTheLevelFromItsUpperLeftCorner) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const Cascadoria::Grid& grid = fluids->getGrid();
    EXPECT_EQ(16, grid.getNumDivWidth());
    EXPECT_EQ(8, grid.getNumDivHeight());
    EXPECT_EQ(Vector2(-20.0f, 10.0f), grid.getOrigin());
    // The y step is negative because rows count downwards from the top edge. 16 columns of 2.5
    // span x from -20 to 20, and 8 rows span y from 10 to -10.
    EXPECT_EQ(Vector2(2.5f, -2.5f), grid.getCellStep());

    const Cascadoria::IndexGrid<Fluids::NeighborList>& neighbors = fluids->getNeighborGrid();
    const struct {
        GridCell cell;
        unsigned int count;
    } counts[] = {
        {GridCell(0, 0), 4}, {GridCell(15, 7), 4}, {GridCell(15, 0), 4}, {GridCell(0, 7), 4},
        {GridCell(5, 0), 6}, {GridCell(0, 3), 6},  {GridCell(15, 3), 6}, {GridCell(5, 7), 6},
        {GridCell(5, 3), 9},
    };
    // A cell counts itself plus the neighbours that exist: 9 inside, 6 along an edge, 4 in a
    // corner. Nothing wraps round to the opposite side.
    for (const auto& c : counts) {
        EXPECT_EQ(c.count, neighbors.getValueForGridCell(c.cell).count) << c.cell.xDiv << "," << c.cell.yDiv;
    }
    // Columns outer, rows inner, the cell itself among them.
    const Fluids::NeighborList& inner = neighbors.getValueForGridCell(GridCell(1, 1));
    // A cell's number is its column plus 16 times its row, so (1, 1) is 17 and sits in the middle.
    // Column 0 comes first with rows 0 to 2, giving 0, 16, 32, then columns 1 and 2 follow.
    const unsigned int expected[9] = {0, 16, 32, 1, 17, 33, 2, 18, 34};
    for (unsigned int i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[i], inner.cells[i]) << i;
    }
    const Fluids::NeighborList& corner = neighbors.getValueForGridCell(GridCell(0, 0));
    EXPECT_EQ(0u, corner.cells[0]);
    EXPECT_EQ(16u, corner.cells[1]);
    EXPECT_EQ(1u, corner.cells[2]);
    EXPECT_EQ(17u, corner.cells[3]);
}

TEST(FluidsTest, SteamDriftsWithMoreDampingThanTheOtherFluids) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    EXPECT_EQ(0.01f, fluids->getParticlesForFluid(FT_Steam)->getIntegrator().getDamping());
    for (int type = FT_Rodur; type < FT_Size; ++type) {
        EXPECT_EQ(Vorlane::VerletIntegrator::DAMPING, fluids->getParticlesForFluid(type)->getIntegrator().getDamping());
        EXPECT_EQ(FluidDescriptions[type].restDensity, fluids->getFluidDescription(type).restDensity);
    }
}

TEST(FluidsTest, BoundsWithoutRoomForACellAreLoggedAndGetOne) {
    const float nan = std::nanf("");
    // One error is expected per axis that cannot be divided properly. A width of 1 is less than a
    // 2.5 cell and becomes one column, while its height of 10 still gives 4 rows. NaN spoils both
    // axes, hence two errors and a single cell. A width of 1e30 is cut to 2048 columns.
    const struct {
        AABB bounds;
        int columns;
        int rows;
        size_t errors;
    } cases[] = {
        {AABB(Vector2(0.0f, 0.0f), Vector2(1.0f, 10.0f)), 1, 4, 1},
        {AABB(Vector2(0.0f, 0.0f), Vector2(10.0f, 0.0f)), 4, 1, 1},
        {AABB(Vector2(nan, nan), Vector2(nan, nan)), 1, 1, 2},
        {AABB(Vector2(0.0f, 0.0f), Vector2(1e30f, 5.0f)), 2048, 2, 1},
    };
    for (const auto& c : cases) {
        // Has to exist before the system, since the errors are logged during construction. A new
        // capture per case keeps the counts apart.
        VorlaneTest::LogCapture log;
        Fluids fluids(4, c.bounds);
        EXPECT_EQ(c.errors, log.errorCount()) << c.columns << "x" << c.rows;
        EXPECT_TRUE(log.contains("neighbour cell")) << c.columns << "x" << c.rows;
        EXPECT_EQ(c.columns, fluids.getGrid().getNumDivWidth());
        EXPECT_EQ(c.rows, fluids.getGrid().getNumDivHeight());
        // Every lookup still lands in the grid.
        GridCell minCell;
        GridCell maxCell;
        fluids.getBoundaryFluidCellsForAABB(c.bounds, minCell, maxCell);
        EXPECT_TRUE(fluids.getParticleListForFluidCell(maxCell).empty());
    }
    // Counterpart to the cases above: ordinary level bounds must not log an error.
    VorlaneTest::LogCapture quiet;
    Fluids level(4, levelBounds());
    EXPECT_EQ(0u, quiet.errorCount());
}

TEST(FluidsTest, BoundaryCellsOfABoxRunFromItsTopLeftCellToItsBottomRightCell) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    GridCell minCell;
    GridCell maxCell;
    fluids->getBoundaryFluidCellsForAABB(AABB(Vector2(-15.0f, -5.0f), Vector2(-5.0f, 5.0f)), minCell, maxCell);
    // The top left corner (-15, 5) is 5 right of and 5 below the origin, so 5 / 2.5 = 2 on both
    // axes. The bottom right corner (-5, -5) gives 15 / 2.5 = 6. A corner exactly on a cell border
    // counts to the cell right of it or below it.
    EXPECT_EQ(GridCell(2, 2), minCell);
    EXPECT_EQ(GridCell(6, 6), maxCell);
    // Corners given the wrong way round, and beyond the level.
    fluids->getBoundaryFluidCellsForAABB(AABB(Vector2(100.0f, 100.0f), Vector2(-100.0f, -100.0f)), minCell, maxCell);
    // The corners are put in order first and then clamped to the grid, so the result is the whole
    // level rather than an empty or reversed range.
    EXPECT_EQ(GridCell(0, 0), minCell);
    EXPECT_EQ(GridCell(15, 7), maxCell);
}

TEST(FluidsTest, ABehaviourIsFoundForItsPairInEitherOrder) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    Fluids::CollisionBehavior* mudVsContaminated =
        new Fluids::CollisionBehavior(static_cast<Fluids::FluidCollisionBehavior>(2), -1, -1, true);
    // Ownership passes to the system here, which is why the test keeps a bare pointer and does not
    // delete it.
    fluids->addCollisionBehavior(FT_Mud, FT_Contaminated, mudVsContaminated);
    EXPECT_EQ(mudVsContaminated, fluids->getCollisionBehavior(FT_Mud, FT_Contaminated));
    EXPECT_EQ(mudVsContaminated, fluids->getCollisionBehavior(FT_Contaminated, FT_Mud));
    EXPECT_EQ(2, mudVsContaminated->getBehavior());
    EXPECT_EQ(-1, mudVsContaminated->getFirstFluid());
    EXPECT_TRUE(mudVsContaminated->getRecords().empty());
    EXPECT_GE(mudVsContaminated->getRecords().capacity(), static_cast<size_t>(DEFAULT_COLLISION_RECORD_AMOUNT));
    EXPECT_FALSE(mudVsContaminated->getCollisionCallback());

    for (int a = 0; a < FT_Size; ++a) {
        for (int b = 0; b < FT_Size; ++b) {
            // Checks the full table of pairs, so that a registration which leaks into an unrelated
            // pair is caught as well as a missing mirror entry.
            const bool registered = (a == FT_Mud && b == FT_Contaminated) || (a == FT_Contaminated && b == FT_Mud);
            EXPECT_EQ(registered, fluids->getCollisionBehavior(a, b) != nullptr) << a << "," << b;
        }
    }

    // A later registration of the pair takes over the look-up; the system owns both.
    Fluids::CollisionBehavior* later =
        new Fluids::CollisionBehavior(static_cast<Fluids::FluidCollisionBehavior>(0), -1, -1, false);
    fluids->addCollisionBehavior(FT_Contaminated, FT_Mud, later);
    EXPECT_EQ(later, fluids->getCollisionBehavior(FT_Mud, FT_Contaminated));
    EXPECT_EQ(later, fluids->getCollisionBehavior(FT_Contaminated, FT_Mud));

    Fluids::CollisionBehavior* mudVsMud =
        new Fluids::CollisionBehavior(static_cast<Fluids::FluidCollisionBehavior>(0), -1, -1, true);
    // A type paired with itself has no mirror entry; registering it must work just the same.
    fluids->addCollisionBehavior(FT_Mud, FT_Mud, mudVsMud);
    EXPECT_EQ(mudVsMud, fluids->getCollisionBehavior(FT_Mud, FT_Mud));
}

// The tuning values, each with a value other than its built-in one.
struct TweakCase {
    const char* name;
    float builtIn;
    float tweaked;
    // The getter that shows the member which the named value is mapped to, called through a member
    // pointer so that one loop can serve the whole table.
    float (Fluids::*read)() const;
};

const TweakCase kFloatTweaks[] = {
    {"COLLISION_DISTANCE", COLLISION_DISTANCE, 1.75f, &Fluids::getCollisionDistance},
    {"H_DISTANCE", H_DISTANCE, 3.0f, &Fluids::getH},
    {"H_DISTANCE_SQR", H_DISTANCE_SQR, 9.0f, &Fluids::getHSqr},
    {"PARTICLE_SIZE_DENSITY_MIN", 0.0f, 0.25f, &Fluids::getSizeDensityMin},
    {"PARTICLE_SIZE_DENSITY_MAX", 1.0f, 2.0f, &Fluids::getSizeDensityMax},
};

// Values exist once something sets them; the fluid system only maps onto existing ones.
void setBuiltInTweaks() {
    // Must run before a system is built, because a name without a value gives the system nothing
    // to map onto. Running it again afterwards restores the values for later tests.
    for (const TweakCase& t : kFloatTweaks) {
        ValueTweaker::setTweakableValue(t.name, t.builtIn);
    }
    ValueTweaker::setTweakableValue("GRAVITY", GRAVITY);
}

TEST(FluidsTest, ATweakSetWhileTheSystemLivesReachesItsMember) {
    setBuiltInTweaks();
    std::unique_ptr<Fluids> fluids = makeFluids();
    for (const TweakCase& t : kFloatTweaks) {
        // Also shows that the values are independent: when H_DISTANCE_SQR is reached, H_DISTANCE
        // has already been tweaked to 3, yet the square still has its built-in value. Whoever
        // changes H has to set the square as well.
        EXPECT_EQ(t.builtIn, ((*fluids).*t.read)()) << t.name;
        ValueTweaker::setTweakableValue(t.name, t.tweaked);
        EXPECT_EQ(t.tweaked, ((*fluids).*t.read)()) << t.name;
    }
    ValueTweaker::setTweakableValue("GRAVITY", Vector2(3.0f, -4.0f));
    EXPECT_EQ(Vector2(3.0f, -4.0f), fluids->getGravity());
    // The constraint distance was taken from H at construction.
    EXPECT_EQ(H_DISTANCE * CONSTRAINT_DISTANCE_FACTOR, fluids->getConstraintDistance());

    // A system built now starts from the tweaked values.
    std::unique_ptr<Fluids> later = makeFluids();
    EXPECT_EQ(3.0f, later->getH());
    EXPECT_EQ(3.0f * CONSTRAINT_DISTANCE_FACTOR, later->getConstraintDistance());
    // Reached even after a failed check, because EXPECT macros do not leave the test. An ASSERT
    // above would skip this and leave the tweaked values to later tests.
    setBuiltInTweaks();
}

TEST(FluidsTest, NoTweakReachesASystemAfterItIsDestroyed) {
    setBuiltInTweaks();
    // An array of unsigned char from new is aligned to this default only, so a type with stricter
    // alignment could not be constructed in it.
    static_assert(alignof(Fluids) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "plain storage holds a system");
    std::unique_ptr<unsigned char[]> storage(new unsigned char[sizeof(Fluids)]);
    Fluids* fluids = new (storage.get()) Fluids(4, levelBounds());
    // Ends the system's life while its bytes stay allocated, so they can still be read legally
    // afterwards. The storage pointer later frees plain bytes and runs no second destructor.
    fluids->~Fluids();

    // Any write into the former system's storage would change the pattern.
    std::memset(storage.get(), 0xA5, sizeof(Fluids));
    for (const TweakCase& t : kFloatTweaks) {
        ValueTweaker::setTweakableValue(t.name, t.tweaked);
    }
    ValueTweaker::setTweakableValue("GRAVITY", Vector2(3.0f, -4.0f));
    size_t changed = 0;
    for (size_t i = 0; i < sizeof(Fluids); ++i) {
        changed += storage[i] != 0xA5 ? 1 : 0;
    }
    EXPECT_EQ(0u, changed);
    setBuiltInTweaks();
}

TEST(FluidsDeathTest, FluidTypesOutsideTheFiveAreRefused) {
    std::unique_ptr<Fluids> fluids = makeFluids(4);
    // The two values just outside the valid range: one past the last type, and one below zero.
    for (int type : {static_cast<int>(FT_Size), -1}) {
        // The death check runs its statement in a child process, so the system here stays usable
        // for the next one. The text is a regular expression matched against the failed condition,
        // hence the escaped parentheses; rewording a condition or renaming its parameter in Fluids
        // breaks the match.
        EXPECT_DEATH(fluids->addParticle(type, 1.0f, Vector2(), 60.0f),
                     "fluid < \\(int\\)CascadoriaConstants::FT_Size");
        EXPECT_DEATH(fluids->removeParticle(ParticleDescription(type, 0, 1)),
                     "particleDesc.mFluidType < \\(int\\)CascadoriaConstants::FT_Size");
        // The handle itself names a valid type, so the destination type is what must be refused,
        // although no particle was added to slot 0.
        EXPECT_DEATH(fluids->changeParticleToFluidType(type, ParticleDescription(FT_Rodur, 0, 1)),
                     "fluidType < \\(int\\)CascadoriaConstants::FT_Size");
        EXPECT_DEATH(fluids->getParticlesForFluid(type), "fluidType < \\(int\\)CascadoriaConstants::FT_Size");
        EXPECT_DEATH(fluids->getNumLiveParticles(type), "fluid < CascadoriaConstants::FT_Size");
    }
}

TEST(FluidsDeathTest, MoreParticlesThanTheDrawingHasRoomForAreRefused) {
    // One above the limit. NUM_PARTICLES itself is accepted, as the test that fills a type to the
    // last slot shows.
    EXPECT_DEATH(Fluids(NUM_PARTICLES + 1, levelBounds()), "capacity <= CascadoriaConstants::NUM_PARTICLES");
}

TEST(FluidsDeathTest, ABehaviourIsOwnedOnce) {
    std::unique_ptr<Fluids> fluids = makeFluids(4);
    Fluids::CollisionBehavior* behavior =
        new Fluids::CollisionBehavior(static_cast<Fluids::FluidCollisionBehavior>(1), -1, -1, true);
    fluids->addCollisionBehavior(FT_Rodur, FT_Contaminated, behavior);
    // A different pair is used on purpose: ownership goes by the object, not by the pair. Two
    // owners of one behaviour would delete it twice, whereas registering two separate objects for
    // the same pair is allowed.
    EXPECT_DEATH(fluids->addCollisionBehavior(FT_Rodur, FT_Lava, behavior), "owned.get\\(\\) != behavior");
}

}  // namespace
