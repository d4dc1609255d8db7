/*
 * Checks what happens when a fluid particle changes type by plain conversion, damped conversion or
 * cloning. Conversion tests build their own Fluids, add particles, file them in a grid cell where
 * the cell's list matters, and then call the operation. A successful call returns the particle's
 * index in the target type, from which the test builds a new handle, and a refused one returns -1.
 * The results are read from three places that must agree: the particle's fields, the live counts
 * per type and the cell's ordered list of handles.
 */
#include "FluidsFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CascadoriaConstants;
using namespace FluidsTest;
using Cascadoria::Fluids;
using Cascadoria::GridCell;
using Cascadoria::ParticleDescription;
using Vorlane::FluidParticle;
using Vorlane::Vector2;

namespace {

// Compared as a whole vector, so a check covers the order and number of handles in a cell as well
// as their presence.
typedef std::vector<ParticleDescription> Handles;

// A water particle in mid-flight, with every value the conversions carry set apart.
ParticleDescription addMovingWater(Fluids& fluids) {
    const ParticleDescription d = addFluid(fluids, FT_Rodur, Vector2(1.0f, 1.0f));
    FluidParticle& p = particleOf(fluids, d);
    // With the position at (1, 1) this makes the last step's motion (0.3, -0.4). The velocity set
    // next is sixty times that, (18, -24), so the two describe the same movement.
    p.oldPosition = Vector2(0.7f, 1.4f);
    p.velocity = Vector2(18.0f, -24.0f);
    p.force = Vector2(0.5f, -2.0f);
    p.size = Vector2(3.0f, 3.0f);
    p.heatValue = 75.0f;
    p.density = 0.36f;
    p.nearDensity = 0.216f;
    p.dryness = 0.4f;
    // Dryness and group are nonzero so that a conversion which resets them can be told from one
    // that carries them over.
    p.group = 1;
    return d;
}

TEST(FluidsConversionTest, ConvertingFiledWaterToSteamKeepsItsStateAndOneHandle) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const ParticleDescription water = addMovingWater(*fluids);
    const GridCell cell = fileParticle(*fluids, water);
    // A copy, not a reference: the conversion kills the source slot, so the expected values have
    // to be taken beforehand.
    const FluidParticle before = particleOf(*fluids, water);

    const int index = fluids->changeParticleToFluidType(FT_Steam, water);
    ASSERT_GE(index, 0);
    const ParticleDescription steam(FT_Steam, index, 1);
    const FluidParticle& p = particleOf(*fluids, steam);
    EXPECT_EQ(before.position, p.position);
    EXPECT_EQ(before.oldPosition, p.oldPosition);
    EXPECT_EQ(before.velocity, p.velocity);
    EXPECT_EQ(before.force, p.force);
    EXPECT_EQ(before.size, p.size);
    EXPECT_EQ(before.heatValue, p.heatValue);
    EXPECT_EQ(before.density, p.density);
    EXPECT_EQ(before.nearDensity, p.nearDensity);
    EXPECT_EQ(before.gridCell, p.gridCell);
    // Mass comes from the target type, not from the source. The inverse has to change with it: 1 /
    // 0.25 = 4.
    EXPECT_EQ(0.25f, p.mass);
    EXPECT_EQ(4.0f, p.inverseMass);
    // Steam does not dry; the world gives group 1 itself where it wants it.
    EXPECT_EQ(0.0f, p.dryness);
    EXPECT_EQ(0, p.group);
    // No life limit, and the trail starts where the particle is.
    EXPECT_EQ(-1.0f, p.life);
    EXPECT_EQ(before.position, p.positionHistory[3]);

    EXPECT_FALSE(particleOf(*fluids, water).alive);
    EXPECT_EQ(0, fluids->getNumLiveParticles(FT_Rodur));
    EXPECT_EQ(1, fluids->getNumLiveParticles(FT_Steam));
    // The steam handle has replaced the water handle. A list holding both would leave the cell
    // pointing at a dead particle.
    EXPECT_EQ(Handles{steam}, fluids->getParticleListForFluidCell(cell));
    EXPECT_EQ(1, fluids->getParticleListForFluidCell(cell)[0].mIsLive);
}

TEST(FluidsConversionTest, AnUnfiledParticleStaysUnfiledInItsNewType) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const ParticleDescription water = addFluid(*fluids, FT_Rodur, Vector2(1.0f, 1.0f));
    // Worked out from the position, because a particle that was never filed has no cell of its own
    // to ask for.
    const GridCell cell = fluids->getGrid().getCellForPos(Vector2(1.0f, 1.0f));

    const int index = fluids->changeParticleToFluidType(FT_Contaminated, water);
    ASSERT_GE(index, 0);
    EXPECT_EQ(Fluids::UNFILED, particleOf(*fluids, ParticleDescription(FT_Contaminated, index, 1)).gridCell);
    EXPECT_TRUE(fluids->getParticleListForFluidCell(cell).empty());
}

// The three ways of moving a particle to another type, with the same arguments.
enum Conversion { PLAIN, DAMPED, CLONE };

// Returns the index in the new type, or -1 on refusal. PLAIN ignores the damping, so a loop over
// several conversions can pass the same value to each.
int convert(Fluids& fluids, Conversion how, int type, const ParticleDescription& d, float damping = 1.0f) {
    switch (how) {
        case PLAIN: return fluids.changeParticleToFluidType(type, d);
        case DAMPED: return fluids.changeParticleToFluidTypeWithDamping(type, d, damping);
        case CLONE: return fluids.addCloneParticleToFluidWithDamping(type, d, damping);
    }
    return -1;
}

TEST(FluidsConversionTest, DrynessSurvivesOnlyIntoAFluidThatDries) {
    const struct {
        int from;
        int to;
        // Dryness after the move, for a particle that starts at 0.4. Only the rows ending in
        // FT_Mud keep it.
        float expected;
    } cases[] = {
        {FT_Rodur, FT_Mud, 0.4f},
        {FT_Mud, FT_Mud, 0.4f},
        {FT_Mud, FT_Rodur, 0.0f},
        {FT_Mud, FT_Steam, 0.0f},
        {FT_Mud, FT_Lava, 0.0f},
    };
    for (Conversion how : {PLAIN, DAMPED, CLONE}) {
        for (const auto& c : cases) {
            std::unique_ptr<Fluids> fluids = makeFluids(4);
            const ParticleDescription d = addFluid(*fluids, c.from, Vector2());
            particleOf(*fluids, d).dryness = 0.4f;
            const int index = convert(*fluids, how, c.to, d);
            // The enum prints as a number in a failure message: 0 for PLAIN, 1 for DAMPED, 2 for
            // CLONE.
            ASSERT_GE(index, 0) << how << " " << c.from << " to " << c.to;
            EXPECT_EQ(c.expected, particleOf(*fluids, ParticleDescription(c.to, index, 1)).dryness)
                << how << " " << c.from << " to " << c.to;
        }
    }
}

TEST(FluidsConversionTest, ConvertingIntoAFullTypeRemovesTheParticle) {
    // CLONE is left out because a refused clone keeps its source, which the next test covers.
    for (Conversion how : {PLAIN, DAMPED}) {
        // The limit of 3 applies to each type separately: three steam particles fill FT_Steam, yet
        // the water still finds a slot in FT_Rodur.
        std::unique_ptr<Fluids> fluids = makeFluids(3);
        for (int i = 0; i < 3; ++i) {
            addFluid(*fluids, FT_Steam, Vector2(5.0f, 5.0f));
        }
        const ParticleDescription water = addMovingWater(*fluids);
        const GridCell cell = fileParticle(*fluids, water);

        EXPECT_EQ(-1, convert(*fluids, how, FT_Steam, water, 0.5f)) << how;
        // The source is gone although the call failed, so a caller that gets -1 cannot go on using
        // the old handle as a live particle.
        EXPECT_EQ(0, fluids->getNumLiveParticles(FT_Rodur)) << how;
        EXPECT_EQ(3, fluids->getNumLiveParticles(FT_Steam)) << how;
        EXPECT_TRUE(fluids->getParticleListForFluidCell(cell).empty()) << how;
    }
}

TEST(FluidsConversionTest, ACloneIntoAFullTypeLeavesTheSourceInPlace) {
    std::unique_ptr<Fluids> fluids = makeFluids(1);
    addFluid(*fluids, FT_Mud, Vector2(5.0f, 5.0f));
    const ParticleDescription water = addMovingWater(*fluids);
    const GridCell cell = fileParticle(*fluids, water);

    EXPECT_EQ(-1, fluids->addCloneParticleToFluidWithDamping(FT_Mud, water, 0.5f));
    EXPECT_EQ(1, fluids->getNumLiveParticles(FT_Rodur));
    EXPECT_EQ(1, fluids->getNumLiveParticles(FT_Mud));
    EXPECT_EQ(Handles{water}, fluids->getParticleListForFluidCell(cell));
}

TEST(FluidsConversionTest, ADampedConversionDampsTheMotionAtOnceAndKeepsTheHandlesPlace) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const ParticleDescription left = addFluid(*fluids, FT_Rodur, Vector2(1.2f, 1.2f));
    const ParticleDescription water = addMovingWater(*fluids);
    const ParticleDescription right = addFluid(*fluids, FT_Rodur, Vector2(1.4f, 1.4f));
    // All three particles share this cell, and the order of filing is the order expected in the
    // list below.
    const GridCell cell = fileParticle(*fluids, left);
    fileParticle(*fluids, water);
    fileParticle(*fluids, right);

    // Motion (0.3, -0.4) per step, 0.5 long; damping 0.5 leaves a quarter of a unit.
    const int index = fluids->changeParticleToFluidTypeWithDamping(FT_Mud, water, 0.5f);
    ASSERT_GE(index, 0);
    const ParticleDescription mud(FT_Mud, index, 1);
    const FluidParticle& p = particleOf(*fluids, mud);
    EXPECT_EQ(Vector2(1.0f, 1.0f), p.position);
    // The direction is normalised with the fast inverse square root.
    EXPECT_NEAR(1.0f - 0.3f * 0.5f, p.oldPosition.x, 0.001f);
    // The old position becomes (0.85, 1.2), so the remaining motion is (0.15, -0.2), which is 0.25
    // long.
    EXPECT_NEAR(1.0f + 0.4f * 0.5f, p.oldPosition.y, 0.001f);
    EXPECT_EQ(Vector2(9.0f, -12.0f), p.velocity);
    EXPECT_EQ(1.0f, p.mass);
    EXPECT_EQ(75.0f, p.heatValue);
    EXPECT_EQ(0.36f, p.density);

    // The new handle takes the middle place that the water had. The extra parentheses keep the
    // macro from splitting the braced list at its commas.
    EXPECT_EQ((Handles{left, mud, right}), fluids->getParticleListForFluidCell(cell));
    EXPECT_EQ(2, fluids->getNumLiveParticles(FT_Rodur));
    // The damping is applied here, not left to the step.
    EXPECT_TRUE(fluids->getCustomDampingList().empty());
}

TEST(FluidsConversionTest, ACloneIsFiledFirstAndBothParticlesMoveOnDamped) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const ParticleDescription other = addFluid(*fluids, FT_Rodur, Vector2(1.2f, 1.2f));
    const ParticleDescription water = addMovingWater(*fluids);
    const GridCell cell = fileParticle(*fluids, other);
    fileParticle(*fluids, water);

    const ParticleDescription clone(FT_Steam, fluids->addCloneParticleToFluidWithDamping(FT_Steam, water, 0.0f), 1);
    // No steam existed before, so the clone gets slot 0. This also stops the test on -1, before
    // the handle is used for a lookup.
    ASSERT_EQ(0, clone.mParticleIndex);
    EXPECT_EQ((Handles{clone, other, water}), fluids->getParticleListForFluidCell(cell));

    const FluidParticle& source = particleOf(*fluids, water);
    const FluidParticle& copy = particleOf(*fluids, clone);
    EXPECT_TRUE(source.alive);
    // Zero damping takes away all motion, and from the source as well as the clone: its old
    // position was (0.7, 1.4) before the call.
    EXPECT_EQ(source.position, source.oldPosition);
    EXPECT_EQ(source.position, copy.oldPosition);
    EXPECT_EQ(Vector2(), copy.velocity);
    EXPECT_EQ(0.25f, copy.mass);
    EXPECT_EQ(source.gridCell, copy.gridCell);
    EXPECT_EQ(2, fluids->getNumLiveParticles(FT_Rodur));
}

TEST(FluidsConversionTest, ARemovedParticleIsNotBroughtBack) {
    for (Conversion how : {PLAIN, DAMPED, CLONE}) {
        std::unique_ptr<Fluids> fluids = makeFluids(4);
        const ParticleDescription water = addMovingWater(*fluids);
        fluids->removeParticle(water);

        EXPECT_EQ(-1, convert(*fluids, how, FT_Steam, water, 0.5f)) << how;
        EXPECT_EQ(0, fluids->getNumLiveParticlesTotal()) << how;
        // The removal gave the slot back, so all four are free. The refused conversion must
        // neither take a slot nor release that one again.
        EXPECT_EQ(4u, fluids->getParticlesForFluid(FT_Rodur)->getNumFreeSlots()) << how;
    }
}

TEST(FluidsConversionTest, DampingEntriesAreKeptInOrderForTheStep) {
    std::unique_ptr<Fluids> fluids = makeFluids(4);
    const Fluids::CustomParticleDamping none;
    EXPECT_EQ(ParticleDescription(), none.particle);
    EXPECT_EQ(0.0f, none.damping);
    EXPECT_EQ(0, none.frames);

    // No particle has been added here, so the list accepts a handle without needing a live
    // particle behind it.
    fluids->addParticleToCustomDampingList(ParticleDescription(FT_Rodur, 2, 1), 0.5f, 10);
    fluids->addParticleToCustomDampingList(ParticleDescription(FT_Mud, 1, 1), 0.9f, 1);
    const std::vector<Fluids::CustomParticleDamping>& list = fluids->getCustomDampingList();
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(ParticleDescription(FT_Rodur, 2, 1), list[0].particle);
    EXPECT_EQ(0.5f, list[0].damping);
    EXPECT_EQ(10, list[0].frames);
    EXPECT_EQ(ParticleDescription(FT_Mud, 1, 1), list[1].particle);
}

}  // namespace
