/*
 * Offers single fluid particles to a patch of algae dots and to a dirty wall, and checks whether
 * they ask for the particle's removal, what they report and when the wall removes itself. Each
 * test adds a particle to a Fluids pool, passes it through offer, whose result is the object's
 * wish to have it removed, and reads what a Reports callback gathered. The algae answers within
 * the collision itself. The wall's mud, dust and fading show only once it is stepped with update
 * or run, so the order of touch and step matters there.
 */
#include "KindsFixture.h"

#include "Interactive/AlgaeHider.h"
#include "Interactive/DirtyWall.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace KDRTest;
using Vorlane::Vector2;

namespace {

// One step at 60 a second, for tests that need exactly one wall update after a touch.
const float kAlgaeStep = 1.0f / 60.0f;

// One row of the fluid table: removed is the expected result of offer, and an empty reports list
// means that the patch has to stay silent.
struct AlgaeCase {
    int fluid;
    bool removed;
    // Reports in order: type, then multiple.
    std::vector<std::pair<int, bool>> reports;
};

class AlgaeTest : public ::testing::Test {
protected:
    // The count is set before the dots, because addAlgae refuses cells beyond AlgaeCount. Cells
    // run along x from (0, 0), so with 3 dots the newest is (2, 0), which the contaminated case
    // relies on.
    void fill(AlgaeHider& food, int dots) {
        Vorlane::PropertyList properties;
        properties["AlgaeCount"] = std::to_string(dots);
        food.setProperties(properties);
        for (int i = 0; i < dots; ++i) {
            food.addAlgae(GridCell(i, 0));
        }
    }
    std::unique_ptr<Fluids> fluids = makeFluids();
};

TEST_F(AlgaeTest, ContaminatedWaterEatsOneDotAndOozeBurnsThemAllWhileOtherFluidsPass) {
    // All rows start from three dots. Contaminated water takes one, giving a single report of type
    // 3. Lava takes all three, giving three reports of type 3 and a closing one of type 4, each
    // flagged as multiple.
    const AlgaeCase cases[] = {
        {FT_Contaminated, true, {{3, false}}},
        {FT_Lava, true, {{3, true}, {3, true}, {3, true}, {4, true}}},
        {FT_Rodur, false, {}},
        {FT_Steam, false, {}},
        {FT_Mud, false, {}},
    };
    for (const AlgaeCase& c : cases) {
        // A new patch for each row, since the lava and contaminated rows use up dots that the next
        // row counts on.
        AlgaeHider food(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
        fill(food, 3);
        Reports<AlgaeHider::AlgaeHiderCallbackParameters> reports;
        food.setStateChangeCallback(reports.callback());
        const ParticleDescription particle = addFluid(*fluids, c.fluid, Vector2(0.2f, 0.1f));
        EXPECT_EQ(offer(food, *fluids, particle), c.removed) << c.fluid;
        // The offer only asks for removal, so the particle can still be looked up here and must
        // not have been moved, even by a patch that absorbs it.
        expectNear(particleOf(*fluids, particle).position, Vector2(0.2f, 0.1f));
        // This has to stop the test on a mismatch, because the loop below indexes reports.seen by
        // the expected count.
        ASSERT_EQ(reports.seen.size(), c.reports.size()) << c.fluid;
        for (size_t i = 0; i < c.reports.size(); ++i) {
            EXPECT_EQ(reports.seen[i].type, c.reports[i].first);
            EXPECT_EQ(reports.seen[i].multiple, c.reports[i].second);
            EXPECT_EQ(reports.seen[i].food, &food);
        }
        if (c.fluid == FT_Contaminated) {
            // The newest dot goes first, reported where the particle was.
            EXPECT_EQ(reports.seen[0].cell, GridCell(2, 0));
            expectNear(reports.seen[0].position, Vector2(0.2f, 0.1f));
            EXPECT_EQ(food.getAlgaeCells().size(), 2u);
        }
    }
}

TEST_F(AlgaeTest, OozeOnALastDotReportsItAloneAndAnEmptyPatchStillAbsorbsButReportsNothing) {
    AlgaeHider food(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    fill(food, 1);
    Reports<AlgaeHider::AlgaeHiderCallbackParameters> reports;
    food.setStateChangeCallback(reports.callback());
    // With one dot left, lava gives two reports, the dot and the closing type 4, and the dot's
    // report is not flagged as multiple.
    EXPECT_TRUE(offer(food, *fluids, addFluid(*fluids, FT_Lava, Vector2(0.0f, 0.0f))));
    ASSERT_EQ(reports.seen.size(), 2u);
    EXPECT_FALSE(reports.seen[0].multiple);
    EXPECT_EQ(reports.seen[1].type, 4);
    // The patch is empty now. Both fluids are still absorbed, but the total stays at the two
    // reports from before.
    EXPECT_TRUE(offer(food, *fluids, addFluid(*fluids, FT_Lava, Vector2(0.0f, 0.0f))));
    EXPECT_TRUE(offer(food, *fluids, addFluid(*fluids, FT_Contaminated, Vector2(0.0f, 0.0f))));
    EXPECT_EQ(reports.seen.size(), 2u);
}

TEST_F(AlgaeTest, AddAlgaeRefusesCellsBeyondTheCountAndTheCountDefaultsToZero) {
    AlgaeHider food(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    EXPECT_EQ(food.getAlgaeCount(), 0);
    EXPECT_FALSE(food.addAlgae(GridCell(0, 0)));
    EXPECT_TRUE(food.getAlgaeCells().empty());
    Vorlane::PropertyList properties;
    properties["AlgaeCount"] = "2";
    food.setProperties(properties);
    EXPECT_TRUE(food.addAlgae(GridCell(0, 0)));
    // The result is false although the cell is stored: it tells whether room is left, not whether
    // the dot was taken. With a count of 2, the first call returns true, the second fills the
    // patch, and only the third cell is dropped, as the list below shows.
    EXPECT_FALSE(food.addAlgae(GridCell(1, 0)));
    EXPECT_FALSE(food.addAlgae(GridCell(2, 0)));
    EXPECT_EQ(food.getAlgaeCells(), (std::vector<GridCell>{GridCell(0, 0), GridCell(1, 0)}));
    Reports<AlgaeHider::AlgaeHiderCallbackParameters> reports;
    food.setStateChangeCallback(reports.callback());
    // Both dots go, newest first, each reported singly and without the closing report that lava
    // brings on.
    food.removeAll();
    ASSERT_EQ(reports.seen.size(), 2u);
    EXPECT_EQ(reports.seen[0].cell, GridCell(1, 0));
    EXPECT_FALSE(reports.seen[0].multiple);
}

class DirtyWallTest : public InteractiveFixture {
protected:
    void SetUp() override {
        InteractiveFixture::SetUp();
        sound(302);
        fluids = makeFluids();
        // The wall is handed a plain pointer to the pool, so the pool is made first. The angle of
        // 0.5 is there to be recognised later in the dust reports.
        wall.reset(new Built<DirtyWall>(Vector2(0.0f, 0.0f), 0.5f, Vector2(1.0f, 1.0f), fluids.get()));
        wall->square(1.0f);
        body = wall->sprite(true, Vector2(0.0f, 0.0f));
        Vorlane::PropertyList properties;
        properties["ParticleArea"] = "2 1";
        wall->setProperties(properties);
    }
    // Declared before the wall so that it is destroyed after it.
    std::unique_ptr<Fluids> fluids;
    std::unique_ptr<Built<DirtyWall>> wall;
    Vorlane::Sprite* body = nullptr;
};

TEST_F(DirtyWallTest, WaterTurnsToWetMudOozeIsAbsorbedAndSteamOrMudLeaveItUntouched) {
    // Steam and mud come first because a touch is not undone: after the water below, isTouched
    // could no longer show that these two had no effect.
    const ParticleDescription steam = addFluid(*fluids, FT_Steam, Vector2(0.0f, 0.5f));
    const ParticleDescription mud = addFluid(*fluids, FT_Mud, Vector2(0.0f, 0.5f));
    EXPECT_FALSE(offer(*wall, *fluids, steam));
    EXPECT_FALSE(offer(*wall, *fluids, mud));
    EXPECT_FALSE(wall->isTouched());
    EXPECT_FALSE(loaded(302));

    const ParticleDescription water = addFluid(*fluids, FT_Rodur, Vector2(0.0f, 0.5f));
    // Water is not absorbed at the touch. The wall only takes note of it, and the change to mud
    // waits for the next update.
    EXPECT_FALSE(offer(*wall, *fluids, water));
    EXPECT_TRUE(wall->isTouched());
    EXPECT_TRUE(loaded(302));
    EXPECT_TRUE(offer(*wall, *fluids, addFluid(*fluids, FT_Lava, Vector2(0.0f, 0.5f))));
    EXPECT_FALSE(offer(*wall, *fluids, addFluid(*fluids, FT_Contaminated, Vector2(0.0f, 0.5f))));

    const int mudBefore = fluids->getNumLiveParticles(FT_Mud);
    wall->update(kAlgaeStep);
    EXPECT_EQ(fluids->getNumLiveParticles(FT_Rodur), 0);
    EXPECT_EQ(fluids->getNumLiveParticles(FT_Mud), mudBefore + 1);
    const Vorlane::FluidParticleSet* muds = fluids->getParticlesForFluid(FT_Mud);
    // The highest live index is itself in use, hence the <=. The mud added at the start is skipped
    // by its index, which leaves the converted particle, and that must start with dryness 0.
    for (int i = 0; i <= muds->getHighestLiveIndex(); ++i) {
        if (muds->getParticle(i).alive && i != mud.mParticleIndex) {
            EXPECT_EQ(muds->getParticle(i).dryness, 0.0f);
        }
    }
}

TEST_F(DirtyWallTest, WaterTakenOutByOthersInTheSameStepIsNotConverted) {
    const ParticleDescription water = addFluid(*fluids, FT_Rodur, Vector2(0.0f, 0.5f));
    offer(*wall, *fluids, water);
    // The particle goes between the touch and the step, so the wall has to find out in update that
    // it is no longer there instead of making mud from its earlier note.
    fluids->removeParticle(water);
    wall->update(kAlgaeStep);
    EXPECT_EQ(fluids->getNumLiveParticles(FT_Mud), 0);
}

TEST_F(DirtyWallTest, PuffsDustForASecondFadesAndRemovesItselfTwoSecondsAfterTheFirstTouch) {
    Reports<DirtyWall::DirtyWallCallbackParameters> dust;
    wall->setStateChangeCallback(dust.callback());
    // A full second without a touch gives no dust, which shows that the clock starts at the touch
    // and not when the wall is made.
    run(*wall, 1.0f);
    EXPECT_TRUE(dust.seen.empty());
    offer(*wall, *fluids, addFluid(*fluids, FT_Contaminated, Vector2(0.0f, 0.5f)));
    std::vector<size_t> perQuarter;
    // Eight quarters cover the two seconds after the touch. Index 1 ends at 0.5 s, when the wall
    // is still opaque, and indices 4 to 7 lie past the first second, when the dust has stopped.
    for (int quarter = 0; quarter < 8; ++quarter) {
        const size_t before = dust.seen.size();
        run(*wall, 0.25f);
        perQuarter.push_back(dust.seen.size() - before);
        if (quarter == 1) {
            EXPECT_EQ(body->getColor().a, 255);
        }
    }
    // 150 a second at the touch, easing to none a second later.
    EXPECT_GT(perQuarter[0], 25u);
    // A steady 150 a second would make 37.5 puffs a quarter, so the bound of 25 above leaves room
    // for the easing, which also makes the third quarter smaller than the first.
    EXPECT_GT(perQuarter[0], perQuarter[2]);
    for (size_t quarter = 4; quarter < perQuarter.size(); ++quarter) {
        EXPECT_EQ(perQuarter[quarter], 0u);
    }
    ASSERT_FALSE(dust.seen.empty());
    expectNear(dust.seen[0].particleArea, Vector2(2.0f, 1.0f));
    EXPECT_NEAR(dust.seen[0].angle, 0.5f, 1e-5f);
    // Steps past the two seconds by a small margin, so that rounding in the summed steps cannot
    // decide the result.
    run(*wall, 0.05f);
    EXPECT_TRUE(wall->getKill());
}

TEST_F(DirtyWallTest, WithoutACallbackItStillFadesAndRemovesItself) {
    offer(*wall, *fluids, addFluid(*fluids, FT_Rodur, Vector2(0.0f, 0.5f)));
    run(*wall, 1.5f);
    EXPECT_FALSE(wall->getKill());
    EXPECT_LT(body->getColor().a, 255);
    // 1.5 s and 0.55 s make 2.05 s, just past the moment of removal.
    run(*wall, 0.55f);
    EXPECT_TRUE(wall->getKill());
}

}  // namespace
