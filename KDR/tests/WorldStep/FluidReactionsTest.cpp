/*
 * Checks what the world does when two fluids touch: which particles convert or die, and which
 * effects, sounds and explosions follow. Most tests add a few particles, put their contacts into a
 * batch and call one reaction directly; one lets the fluid step find the contact by itself. The
 * order within a contact matters, since the reactions tell its first particle, A, from its second,
 * B. Effect particles are made only if a test has given the world a set for them, so tests that
 * count effects do this before the reaction runs.
 */
#include "WorldStepFixture.h"

#include "GameState.h"

#include "Utilities/Callback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Fluids;
using Cascadoria::ParticleDescription;
using Cascadoria::WorldStepTestAccess;
using Vorlane::Vector2;

namespace {

// The list of contacts that a reaction receives in one call.
typedef Fluids::FluidCollisionCallbackParameters Batch;

class FluidReactionsTest : public WorldStepTest::WorldFixture {
protected:
    // Returns a batch for the test to keep in a named variable, so that the reaction can be handed
    // one that outlives the call.
    Batch batchOf(std::vector<Fluids::FluidCollisionRecord> records) {
        Batch batch;
        batch.records = std::move(records);
        return batch;
    }
    // The mixing sound time kept for a fluid type. The tests expect MIX_PLAY_LENGTH after a
    // reaction that is heard and 0 where nothing sounded.
    float mixTime(int type) { return WorldStepTestAccess::mixSoundTimes(*world)[static_cast<size_t>(type)]; }
};

TEST_F(FluidReactionsTest, RegistersTheEightPairsWithTheirKinds) {
    // Has to come before the setup, because the kind of the rodur and mud pair is fixed while the
    // pairs are registered.
    world->setRodurTurnsIntoMud(false);
    WorldStepTestAccess::setupFluidCollisions(*world);

    const struct {
        int a, b, kind;
    } pairs[] = {{FT_Rodur, FT_Contaminated, 1}, {FT_Rodur, FT_Lava, 0}, {FT_Contaminated, FT_Lava, 4},
                 {FT_Mud, FT_Contaminated, 2},   {FT_Mud, FT_Lava, 0},   {FT_Mud, FT_Mud, 0},
                 {FT_Rodur, FT_Mud, 0},          {FT_Steam, FT_Mud, 0}};
    int registered = 0;
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << pair.a << "-" << pair.b);
        Fluids::CollisionBehavior* behavior = fluids->getCollisionBehavior(pair.a, pair.b);
        ASSERT_NE(behavior, nullptr);
        // Both orders must lead to the same behaviour object, so the fluid step may ask for a pair
        // either way round.
        EXPECT_EQ(behavior, fluids->getCollisionBehavior(pair.b, pair.a));
        EXPECT_EQ(static_cast<int>(behavior->getBehavior()), pair.kind);
        EXPECT_TRUE(behavior->getCollisionCallback());
    }
    // Counts over the whole table to catch a pair registered by mistake, which the checks of the
    // expected pairs would not notice.
    for (int a = 0; a < FT_Size; ++a) {
        for (int b = 0; b < FT_Size; ++b) {
            registered += fluids->getCollisionBehavior(a, b) ? 1 : 0;
        }
    }
    // Seven unordered pairs of two types count twice, mud with mud once.
    EXPECT_EQ(registered, 15);
    EXPECT_EQ(fluids->getCollisionBehavior(FT_Rodur, FT_Rodur), nullptr);
    EXPECT_EQ(fluids->getCollisionBehavior(FT_Steam, FT_Rodur), nullptr);
    EXPECT_EQ(fluids->getCollisionBehavior(FT_Lava, FT_Lava), nullptr);
}

TEST_F(FluidReactionsTest, RodurMudKindFollowsTheSettingAtRegistration) {
    WorldStepTestAccess::setupFluidCollisions(*world);
    // The setting is left as the fixture's world has it, and the kind is 1 where the test above,
    // with the setting off, gets 0.
    EXPECT_EQ(static_cast<int>(fluids->getCollisionBehavior(FT_Rodur, FT_Mud)->getBehavior()), 1);
}

// The whole road: the fluid step files the contact and hands it to the world's reaction.
TEST_F(FluidReactionsTest, RodurTouchingContaminatedWaterTurnsContaminatedInTheFluidStep) {
    // The setup is needed here, unlike in the tests that call a reaction themselves: without a
    // registered pair the step has no reaction to hand the contact to.
    WorldStepTestAccess::setupFluidCollisions(*world);
    Vorlane::ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    add(FT_Rodur, Vector2(0.0f, 0.0f));
    add(FT_Contaminated, Vector2(0.5f, 0.0f));

    fluids->update(PhysicsUpdateRate);

    EXPECT_EQ(live(FT_Rodur), 0);
    EXPECT_EQ(live(FT_Contaminated), 2);
    EXPECT_TRUE(world->levelHasLostRodur());
    EXPECT_FLOAT_EQ(mixTime(FT_Contaminated), Cascadoria::World::MIX_PLAY_LENGTH);
    // Three bubbles and a steam puff, and a rising steam on an even draw.
    EXPECT_GE(effects.getNumLiveParticles(), 4u);
    EXPECT_LE(effects.getNumLiveParticles(), 5u);
}

// The water stands in both records. The first converts and kills it, so the second must be passed
// over: one new particle and the two old ones make three. A second conversion would make four.
TEST_F(FluidReactionsTest, RodurTouchingTwoContaminatedParticlesConvertsOnce) {
    Vorlane::ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    const ParticleDescription water = add(FT_Rodur, Vector2(0.0f, 0.0f));
    const ParticleDescription left = add(FT_Contaminated, Vector2(-0.5f, 0.0f));
    const ParticleDescription right = add(FT_Contaminated, Vector2(0.5f, 0.0f));
    Batch batch = batchOf({contact(water, left), contact(water, right)});

    WorldStepTestAccess::atoB(*world, batch);

    EXPECT_EQ(live(FT_Rodur), 0);
    EXPECT_EQ(live(FT_Contaminated), 3);
    // The effects of one contact only.
    EXPECT_LE(effects.getNumLiveParticles(), 5u);
}

TEST_F(FluidReactionsTest, BubblesRiseFromTheContactPoint) {
    Vorlane::ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    const ParticleDescription water = add(FT_Rodur, Vector2(2.0f, 1.0f));
    const ParticleDescription murky = add(FT_Contaminated, Vector2(3.0f, 1.0f));
    Batch batch = batchOf({contact(water, murky)});

    WorldStepTestAccess::atoB(*world, batch);

    // The bubbles take the first three places in the set and the steam puff the fourth. The
    // contact point is halfway between the two particles, (2 + 3) / 2 = 2.5.
    for (int i = 0; i < 3; ++i) {
        const Vorlane::Particle& bubble = effects.getParticle(i);
        EXPECT_EQ(bubble.position, Vector2(2.5f, 1.0f));
        EXPECT_EQ(bubble.textureIndex, 23);
        // The previous position lies below, so the bubble drifts upward.
        EXPECT_LT(bubble.oldPosition.y, bubble.position.y);
        EXPECT_FLOAT_EQ(bubble.angle, 180.0f);
    }
    EXPECT_EQ(effects.getParticle(3).textureIndex, 28);
}

// Contaminated water meets mud: B becomes mud, marked as cement only while cement is on.
TEST_F(FluidReactionsTest, ContaminatedTouchingMudBecomesMudSilently) {
    for (bool cement : {true, false}) {
        SCOPED_TRACE(cement);
        makeWorld();
        // Set again in each round, because makeWorld gives a new world.
        world->setCementEnabled(cement);
        Vorlane::ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
        const ParticleDescription mud = add(FT_Mud, Vector2(0.0f, 0.0f));
        const ParticleDescription murky = add(FT_Contaminated, Vector2(0.5f, 0.0f));
        // Mud comes first, so it is A and the contaminated water is B, the one that btoA converts.
        Batch batch = batchOf({contact(mud, murky)});

        WorldStepTestAccess::btoA(*world, batch);

        EXPECT_EQ(live(FT_Contaminated), 0);
        // An assertion and not an expectation, because the loop below reads the first two mud
        // particles.
        ASSERT_EQ(live(FT_Mud), 2);
        int cementMarks = 0;
        for (int i = 0; i < 2; ++i) {
            // The cement mark is a group of 1, so the sum counts the marked particles. The old mud
            // stays unmarked: with cement on, only one of the two carries it.
            cementMarks += fluids->getParticlesForFluid(FT_Mud)->getParticle(i).group;
        }
        EXPECT_EQ(cementMarks, cement ? 1 : 0);
        EXPECT_EQ(effects.getNumLiveParticles(), 0u);
        EXPECT_FLOAT_EQ(mixTime(FT_Mud), 0.0f);
        EXPECT_FLOAT_EQ(mixTime(FT_Contaminated), 0.0f);
        // Contaminated water that turns into mud does not count as lost rodur.
        EXPECT_FALSE(world->levelHasLostRodur());
    }
}

// The same reaction serves both fluids. Neither particle dies, yet the level counts as having lost
// rodur, even when it was mud that met the ooze.
TEST_F(FluidReactionsTest, RodurOrMudMeetingOozeOnlyPuffs) {
    for (int type : {FT_Rodur, FT_Mud}) {
        SCOPED_TRACE(type);
        makeWorld();
        Vorlane::ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
        const ParticleDescription fluid = add(type, Vector2(0.0f, 0.0f));
        const ParticleDescription ooze = add(FT_Lava, Vector2(0.5f, 0.0f));
        Batch batch = batchOf({contact(fluid, ooze)});

        WorldStepTestAccess::rodurVsLava(*world, batch);

        EXPECT_TRUE(alive(fluid));
        EXPECT_TRUE(alive(ooze));
        EXPECT_TRUE(world->levelHasLostRodur());
        EXPECT_FLOAT_EQ(mixTime(FT_Lava), Cascadoria::World::MIX_PLAY_LENGTH);
        ASSERT_EQ(effects.getNumLiveParticles(), 3u);
        EXPECT_EQ(effects.getParticle(0).textureIndex, 24);
        EXPECT_EQ(effects.getParticle(1).textureIndex, 30);
        // The third effect picks its texture at random from three neighbouring ones, so only the
        // range can be checked.
        EXPECT_GE(effects.getParticle(2).textureIndex, 25);
        EXPECT_LE(effects.getParticle(2).textureIndex, 27);
    }
}

// The puff draws its first numbers whether or not there is a set to take the particles.
TEST_F(FluidReactionsTest, PuffDrawsItsRangesBeforeLookingForTheEffectSet) {
    const ParticleDescription water = add(FT_Rodur, Vector2(0.0f, 0.0f));
    const ParticleDescription ooze = add(FT_Lava, Vector2(0.5f, 0.0f));
    Batch batch = batchOf({contact(water, ooze)});

    // Seeded after the particles and the batch are ready, so that nothing but the reaction draws
    // between here and the next rand().
    std::srand(5);
    WorldStepTestAccess::rodurVsLava(*world, batch);
    const int next = std::rand();

    std::srand(5);
    // Skips the four numbers the reaction is expected to use up; the fifth must then match. One
    // draw more or less in the reaction would shift the sequence and show up here.
    for (int draw = 0; draw < 4; ++draw) {
        std::rand();
    }
    EXPECT_EQ(next, std::rand());
    EXPECT_TRUE(world->levelHasLostRodur());
}

class ExplosionTest : public FluidReactionsTest {
protected:
    void SetUp() override {
        // The base has to run first, since it makes the world that the callback is set on. A test
        // that called makeWorld afterwards would have to set the callback again.
        FluidReactionsTest::SetUp();
        world->setBombCallback(Vorlane::makeMemberCallback(this, &ExplosionTest::_bomb));
    }
    // Copies the flag out of the callback's argument, so that tests can check both how often the
    // camera shook and with what value.
    void _bomb(void* parameters) { shakes.push_back(*static_cast<bool*>(parameters)); }
    std::vector<bool> shakes;
};

// The contact point is (0, 0), halfway between the two. Fluid 1.7 away dies and fluid 5 away is
// pushed. At exactly 6, the radius, nothing is pushed any more, so the limit itself lies outside.
TEST_F(ExplosionTest, ContaminatedMeetingOozeKillsNearFluidAndPushesTheRest) {
    Vorlane::ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    const ParticleDescription murky = add(FT_Contaminated, Vector2(-0.25f, 0.0f));
    const ParticleDescription ooze = add(FT_Lava, Vector2(0.25f, 0.0f));
    const ParticleDescription nearWater = add(FT_Rodur, Vector2(0.0f, 1.7f));
    const ParticleDescription pushed = add(FT_Mud, Vector2(3.0f, 4.0f));
    const ParticleDescription atRadius = add(FT_Steam, Vector2(6.0f, 0.0f));
    const ParticleDescription far = add(FT_Rodur, Vector2(-7.0f, 0.0f));
    Batch batch = batchOf({contact(murky, ooze)});

    WorldStepTestAccess::contaminatedVsLava(*world, batch);

    EXPECT_FALSE(alive(murky));
    EXPECT_FALSE(alive(ooze));
    EXPECT_FALSE(alive(nearWater));
    ASSERT_TRUE(alive(pushed));
    // The full force along the way out, whatever the distance.
    EXPECT_NEAR(particle(pushed).force.x, 240.0f, 1e-3f);
    EXPECT_NEAR(particle(pushed).force.y, 320.0f, 1e-3f);
    EXPECT_EQ(particle(atRadius).force, Vector2(0.0f, 0.0f));
    EXPECT_EQ(particle(far).force, Vector2(0.0f, 0.0f));
    EXPECT_TRUE(alive(far));
    EXPECT_EQ(shakes, std::vector<bool>{false});
    EXPECT_EQ(Cascadoria::GameStateTestAccess::mixingExplosions(*Cascadoria::WorldTestAccess::gameState(*world)), 1);
    // Bubbles, steam, two blast steams, perhaps a rising steam and four blasts.
    EXPECT_GE(effects.getNumLiveParticles(), 10u);
    EXPECT_LE(effects.getNumLiveParticles(), 11u);
    // The blasts are made last and the set was empty before, so the last live particle is one of
    // them.
    const Vorlane::Particle& blast = effects.getParticle(static_cast<int>(effects.getNumLiveParticles()) - 1);
    EXPECT_EQ(blast.textureIndex, 32);
    EXPECT_FALSE(blast.useGravity);
    EXPECT_GE(blast.endSize.x, 9.0f);
}

// The contacts are 20 apart, far more than the radius of 6, so the first explosion cannot take
// away the particles of the second.
TEST_F(ExplosionTest, EveryContactOfTheBatchExplodesAndTheCameraShakesOnce) {
    const ParticleDescription murkyA = add(FT_Contaminated, Vector2(-10.0f, 0.0f));
    const ParticleDescription oozeA = add(FT_Lava, Vector2(-9.5f, 0.0f));
    const ParticleDescription murkyB = add(FT_Contaminated, Vector2(10.0f, 0.0f));
    const ParticleDescription oozeB = add(FT_Lava, Vector2(10.5f, 0.0f));
    Batch batch = batchOf({contact(murkyA, oozeA), contact(murkyB, oozeB)});

    WorldStepTestAccess::contaminatedVsLava(*world, batch);

    EXPECT_EQ(live(FT_Contaminated), 0);
    EXPECT_EQ(live(FT_Lava), 0);
    // The shake belongs to the batch, while the count of explosions below goes up with each
    // contact.
    EXPECT_EQ(shakes.size(), 1u);
    EXPECT_EQ(Cascadoria::GameStateTestAccess::mixingExplosions(*Cascadoria::WorldTestAccess::gameState(*world)), 2);
}

// Dirt and the three rock kinds within the radius go; algae and coal stay.
TEST_F(ExplosionTest, TheExplosionClearsGroundButNotAlgaeOrCoal) {
    // 50 x 25 cells of 0.8 from (0, 0) down to (40, -20), every cell dirt but a few.
    WorldStepTestAccess::giveMaterialGrid(*world, 50, 25);
    WorldStepTestAccess::setDiggableMaterials(*world, {MT_Dirt});
    for (int x = 0; x < 50; ++x) {
        for (int y = 0; y < 25; ++y) {
            WorldStepTestAccess::cell(*world, x, y).material = MT_Dirt;
        }
    }
    // The contact lies at (20.4, -10), the centre of cell (25, 12).
    const struct {
        int x, y, material;
        bool cleared;
    } cells[] = {{25, 12, MT_Dirt, true},  {27, 12, MT_Rock, true},       {25, 14, MT_RockHilight, true},
                 {23, 12, MT_RockShadow, true}, {26, 12, MT_Algae, false}, {24, 12, MT_Coal, false},
                 {32, 12, MT_Dirt, true},  {33, 12, MT_Dirt, false},      {25, 4, MT_Dirt, false}};
    for (const auto& c : cells) {
        WorldStepTestAccess::cell(*world, c.x, c.y).material = static_cast<unsigned char>(c.material);
    }
    const ParticleDescription murky = add(FT_Contaminated, Vector2(20.2f, -10.0f));
    const ParticleDescription ooze = add(FT_Lava, Vector2(20.6f, -10.0f));
    Batch batch = batchOf({contact(murky, ooze)});

    WorldStepTestAccess::contaminatedVsLava(*world, batch);

    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(WorldStepTestAccess::cell(*world, c.x, c.y).material, c.cleared ? MT_Empty : c.material);
    }
}

// The shake comes once for a batch, so a batch without contacts has to be told apart from one with
// some.
TEST_F(ExplosionTest, AnEmptyBatchShakesNothing) {
    Batch batch;
    WorldStepTestAccess::contaminatedVsLava(*world, batch);
    EXPECT_TRUE(shakes.empty());
}

TEST_F(FluidReactionsTest, MudSpreadsMoistureAndCement) {
    const struct {
        float a, b;
        int groupA, groupB;
        float expectA, expectB;
        int expectGroup;
    } cases[] = {
        {0.2f, 0.8f, 0, 0, 0.2f, 0.77f, 0},
        {0.8f, 0.2f, 1, 0, 0.77f, 0.2f, 1},
        {0.5f, 0.5f, 0, 1, 0.5f, 0.5f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        makeWorld();
        const ParticleDescription a = add(FT_Mud, Vector2(0.0f, 0.0f));
        const ParticleDescription b = add(FT_Mud, Vector2(0.5f, 0.0f));
        particle(a).dryness = c.a;
        particle(b).dryness = c.b;
        particle(a).group = c.groupA;
        particle(b).group = c.groupB;
        Batch batch = batchOf({contact(a, b)});

        WorldStepTestAccess::mudVsMud(*world, batch);

        EXPECT_FLOAT_EQ(particle(a).dryness, c.expectA);
        EXPECT_FLOAT_EQ(particle(b).dryness, c.expectB);
        EXPECT_EQ(particle(a).group, c.expectGroup);
        EXPECT_EQ(particle(b).group, c.expectGroup);
    }
}

TEST_F(FluidReactionsTest, RodurMoistensMudAndTurnsIntoItOnlyWhenTheLevelSaysSo) {
    for (bool turns : {false, true}) {
        SCOPED_TRACE(turns);
        makeWorld();
        // Read when the reaction runs, too: the pairs are never registered here, and still the
        // setting decides whether the water converts.
        world->setRodurTurnsIntoMud(turns);
        const ParticleDescription water = add(FT_Rodur, Vector2(0.0f, 0.0f));
        const ParticleDescription mud = add(FT_Mud, Vector2(0.5f, 0.0f));
        particle(mud).dryness = 0.6f;
        Batch batch = batchOf({contact(water, mud)});

        WorldStepTestAccess::rodurVsMud(*world, batch);

        // One touch of water wets the mud completely, from 0.6 to 0, whether or not the water
        // turns into mud.
        EXPECT_FLOAT_EQ(particle(mud).dryness, 0.0f);
        EXPECT_EQ(live(FT_Rodur), turns ? 0 : 1);
        EXPECT_EQ(live(FT_Mud), turns ? 2 : 1);
        EXPECT_FLOAT_EQ(mixTime(FT_Mud), Cascadoria::World::MIX_PLAY_LENGTH);
        // Water that became mud is not counted as lost, unlike water that turned contaminated or
        // met ooze.
        EXPECT_FALSE(world->levelHasLostRodur());
    }
}

TEST_F(FluidReactionsTest, SteamMoistensMudAndStaysSteam) {
    const ParticleDescription steam = add(FT_Steam, Vector2(0.0f, 0.0f));
    const ParticleDescription mud = add(FT_Mud, Vector2(0.5f, 0.0f));
    particle(mud).dryness = 0.9f;
    Batch batch = batchOf({contact(steam, mud)});

    WorldStepTestAccess::moisten(*world, batch);

    EXPECT_FLOAT_EQ(particle(mud).dryness, 0.0f);
    EXPECT_TRUE(alive(steam));
    // Steam wets mud without a sound, where water touching mud is heard.
    EXPECT_FLOAT_EQ(mixTime(FT_Mud), 0.0f);
}

// Without an effect set the reactions still convert, kill and report.
TEST_F(FluidReactionsTest, ReactionsWorkWithoutEffectParticles) {
    const ParticleDescription water = add(FT_Rodur, Vector2(0.0f, 0.0f));
    const ParticleDescription murky = add(FT_Contaminated, Vector2(0.5f, 0.0f));
    Batch conversion = batchOf({contact(water, murky)});
    WorldStepTestAccess::atoB(*world, conversion);
    // The contaminated particle and the converted water are both alive now, and the explosion
    // below starts from these two.
    EXPECT_EQ(live(FT_Contaminated), 2);

    const ParticleDescription ooze = add(FT_Lava, Vector2(1.0f, 0.0f));
    Batch explosion = batchOf({contact(murky, ooze)});
    WorldStepTestAccess::contaminatedVsLava(*world, explosion);
    // The batch names only one of the two contaminated particles. The other dies as fluid close to
    // the contact point, (0.75, 0), so nothing at all is left.
    EXPECT_EQ(fluids->getNumLiveParticlesTotal(), 0);
}

}  // namespace
