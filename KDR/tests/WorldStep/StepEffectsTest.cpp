/*
 * Steps a world that holds hand-made particle sets, colour dots and lists of objects, then reads
 * back what the steps did to them. A test first gives the world the sets an effect writes to,
 * because several effects wait or stay away without them, and then files the dot, pulse or object
 * that causes the effect. Particles are told apart by their image index, and timing is checked by
 * counting steps. Objects made on the stack are filed by plain pointer, so the lists that hold
 * them must not be stepped after the objects are gone.
 */
#include "WorldStepFixture.h"

#include "Interactive/Bomb.h"
#include "Interactive/IcyHot.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"

#include "Math/VectorTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::GridCell;
using Cascadoria::World;
using Cascadoria::WorldStepTestAccess;
using Vorlane::Color;
using Vorlane::Particle;
using Vorlane::ParticleSet;
using Vorlane::Vector2;

namespace {

class StepEffectsTest : public WorldStepTest::WorldFixture {
protected:
    void steps(int n, float dt = PhysicsUpdateRate) {
        for (int i = 0; i < n; ++i) {
            world->update(dt);
        }
    }
    // Live particles of the set whose image is the index.
    static int countImage(const ParticleSet& set, int image) {
        // Slots up to the highest live one can be dead, so the scan tests alive as well as the
        // image.
        int n = 0;
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            n += set.getParticle(i).alive && set.getParticle(i).textureIndex == image ? 1 : 0;
        }
        return n;
    }
    // Adds a particle whose position and old position are both the origin, so it has no motion of
    // its own and a change in its life or force comes from the step. The return value is the slot
    // that addParticle writes, or -1 if it wrote none.
    static int resting(ParticleSet& set, float life) {
        int index = -1;
        set.addParticle(1.0f, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f),
                        Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), life, 0.0f, 0, index);
        return index;
    }
};

TEST_F(StepEffectsTest, EffectSetsAgeAndFallTheMainOneInStretchedTime) {
    ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    ParticleSet& secondary = WorldStepTestAccess::giveSecondaryParticles(*world);
    ParticleSet& glow = WorldStepTestAccess::giveGlowParticles(*world);
    const int debris = resting(effects, 1.0f);
    const int floating = resting(effects, 1.0f);
    // Opts this one out of gravity, to show that the set's pull is decided per particle.
    effects.setParticleUseGravity(floating, false);
    const int spark = resting(secondary, 1.0f);
    const int halo = resting(glow, 1.0f);
    WorldStepTestAccess::setTimeStretch(*world, 2.0f);

    world->update(0.1f);

    // A stretch of 2 halves the main set's time: 0.1 becomes 0.05 of age, leaving 0.95, and the
    // pull of -10 becomes -5. The secondary and glow sets below age by the full 0.1.
    EXPECT_FLOAT_EQ(effects.getParticle(debris).life, 0.95f);
    EXPECT_EQ(effects.getParticle(debris).force, Vector2(0.0f, -5.0f));
    EXPECT_EQ(effects.getParticle(floating).force, Vector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(secondary.getParticle(spark).life, 0.9f);
    EXPECT_EQ(secondary.getParticle(spark).force, Vector2(0.0f, -10.0f));
    EXPECT_FLOAT_EQ(glow.getParticle(halo).life, 0.9f);
    // The glow set ages like the others but gets no pull, though its particle did not opt out.
    EXPECT_EQ(glow.getParticle(halo).force, Vector2(0.0f, 0.0f));
}

TEST_F(StepEffectsTest, AlgaeGrowsInStepTimeThenSwaysByItsOwnSpeed) {
    // The empty braces zero the dot, so its age starts at 0.
    World::AlgaeDot dot{};
    dot.baseSize = dot.size = Vector2(2.0f, 2.0f);
    dot.swaySpeed = 0.02f;
    WorldStepTestAccess::algaeDots(*world)[GridCell(1, 1)] = dot;

    steps(3, 0.2f);
    // A reference into the map, so the checks after the next steps read the new values without
    // another lookup.
    const World::AlgaeDot& grown = WorldStepTestAccess::algaeDots(*world).at(GridCell(1, 1));
    EXPECT_NEAR(grown.age, 0.6f, 1e-5f);
    // Without the curves neither the size nor the angle moves.
    EXPECT_EQ(grown.size, Vector2(2.0f, 2.0f));

    steps(2, 0.2f);
    // Once grown, the dot's age advances by swaySpeed per step whatever the step's length: 0.6 + 2
    // * 0.02 = 0.64. Still growing, it would have reached 1.0.
    EXPECT_NEAR(grown.age, 0.64f, 1e-5f);
    EXPECT_FLOAT_EQ(grown.angle, 0.0f);
}

TEST_F(StepEffectsTest, CoalGlowRisesAndFallsOverFiveSeconds) {
    // Three colours make two blends, 0 to 100 and 100 to 200, which share the rise of 2.5 seconds
    // equally.
    WorldStepTestAccess::coalColors(*world) = {Color(0, 0, 0, 255), Color(100, 100, 100, 255),
                                                Color(200, 200, 200, 255)};
    World::CoalDot dot{};
    dot.rising = true;
    WorldStepTestAccess::coalDots(*world)[GridCell(0, 0)] = dot;
    const World::CoalDot& coal = WorldStepTestAccess::coalDots(*world).at(GridCell(0, 0));

    // A quarter of the rise lies halfway into the first blend, three quarters into the second.
    steps(25, 0.025f);
    // 25 steps of 0.025 are 0.625 s, half of the first blend's 1.25 s, so red is about 50. The
    // next 50 steps lead to 1.875 s, half of the second blend, so about 150.
    EXPECT_NEAR(coal.color.r, 50, 2);
    steps(50, 0.025f);
    EXPECT_NEAR(coal.color.r, 150, 2);
    steps(25, 0.025f);
    EXPECT_FALSE(coal.rising);
    // At the top the dot turns round and its phase is set to 2.49, just under the full 2.5.
    EXPECT_FLOAT_EQ(coal.glowPhase, 2.49f);
    steps(99, 0.025f);
    // 99 steps take 2.475 off 2.49 and leave 0.015, so the dot still falls. The hundredth would go
    // below zero; there the phase is set to 0 and the rise begins again.
    EXPECT_FALSE(coal.rising);
    steps(1, 0.025f);
    EXPECT_TRUE(coal.rising);
    EXPECT_FLOAT_EQ(coal.glowPhase, 0.0f);
}

TEST_F(StepEffectsTest, CoalEmbersFloatUpWithTheirGlow) {
    ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    ParticleSet& glow = WorldStepTestAccess::giveGlowParticles(*world);
    World::CoalDot dot{};
    dot.position = Vector2(3.0f, 4.0f);
    WorldStepTestAccess::coalDots(*world)[GridCell(0, 0)] = dot;

    int stepsTaken = 0;
    // Embers appear after a number of steps that the test does not fix, so it steps until the
    // first one. The bound of 4000 turns an ember that fails to come into a failed check instead
    // of an endless loop.
    while (effects.getNumLiveParticles() == 0 && stepsTaken < 4000) {
        world->update(PhysicsUpdateRate);
        ++stepsTaken;
    }
    ASSERT_EQ(effects.getNumLiveParticles(), 1u);
    // The halo is born in the same step as its ember, so one of each is live here.
    ASSERT_EQ(glow.getNumLiveParticles(), 1u);
    const Particle& ember = effects.getParticle(0);
    EXPECT_GE(ember.textureIndex, 44);
    EXPECT_LE(ember.textureIndex, 45);
    EXPECT_FALSE(ember.useGravity);
    const Particle& halo = glow.getParticle(0);
    EXPECT_FLOAT_EQ(halo.endSize.x, halo.size.x * 0.4f);
    // The halo is gone a quarter of a second before its ember.
    EXPECT_NEAR(halo.totalLife, ember.totalLife - 0.25f, 1e-5f);
}

TEST_F(StepEffectsTest, CollectibleBurstComesOnTheSecondStep) {
    ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    WorldStepTestAccess::startCollectibleBurst(*world, Vector2(1.0f, 1.0f));

    world->update(PhysicsUpdateRate);
    // The first step only counts the delay down; the particles come with the second.
    EXPECT_EQ(effects.getNumLiveParticles(), 0u);
    world->update(PhysicsUpdateRate);
    ASSERT_EQ(effects.getNumLiveParticles(), 10u);
    // -1 marks that no burst is pending.
    EXPECT_EQ(WorldStepTestAccess::collectibleBurstDelay(*world), -1);
    for (int k = 0; k < 10; ++k) {
        const Particle& p = effects.getParticle(k);
        // The new particles have not moved yet in the step that made them, so they all still sit
        // at the burst's centre.
        EXPECT_EQ(p.position, Vector2(1.0f, 1.0f));
        // A particle's motion per step is the gap between its position and its old position. Ten
        // particles 36 degrees apart close the circle: number 0 moves by (0.8, 0), number 5 by
        // (-0.8, 0).
        const Vector2 motion = p.position - p.oldPosition;
        const Vector2 expected =
            Vorlane::VectorTools::rotateVector(Vector2(0.8f, 0.0f), Vorlane::degToRad(36.0f * static_cast<float>(k)));
        EXPECT_NEAR(motion.x, expected.x, 1e-5f);
        EXPECT_NEAR(motion.y, expected.y, 1e-5f);
        EXPECT_EQ(p.textureIndex, 30);
    }
    world->update(PhysicsUpdateRate);
    // A further step leaves the delay at -1, so the burst is not repeated.
    EXPECT_EQ(WorldStepTestAccess::collectibleBurstDelay(*world), -1);
}

TEST_F(StepEffectsTest, CollectibleBurstWaitsForAnEffectSet) {
    WorldStepTestAccess::startCollectibleBurst(*world, Vector2(1.0f, 1.0f));
    world->update(PhysicsUpdateRate);
    // Without a set to write to, the step leaves the delay at 2 rather than counting it down and
    // losing the burst.
    EXPECT_EQ(WorldStepTestAccess::collectibleBurstDelay(*world), 2);
}

// Adds what the switch effects need: a material grid, an effect set and a switch that is not in
// the world's object list. The pointer to the set belongs to the world made in SetUp, so a test
// that called makeWorld() again would have to fetch it anew.
class SwitchPulseTest : public StepEffectsTest {
protected:
    void SetUp() override {
        // Must come first, since it makes the world that the next two calls fill.
        StepEffectsTest::SetUp();
        WorldStepTestAccess::giveMaterialGrid(*world, 10, 10);
        effects = &WorldStepTestAccess::giveEffectParticles(*world);
    }
    ParticleSet* effects = nullptr;
    // TearDown resets the world before the fixture's members are destroyed, so the world's
    // pointers to the switch go first.
    Cascadoria::Switch lever{Vector2(2.0f, 3.0f), 0.0f, Vector2(1.0f, 1.0f)};
};

TEST_F(SwitchPulseTest, APulsePulsesAtOnceAtAThirdAndAtTwoThirdsThenEnds) {
    // A default entry under the switch's address is enough to start its pulse; the step does the
    // rest.
    WorldStepTestAccess::switchPulses(*world)[&lever] = World::SwitchAnimInfo();
    std::vector<int> pulseSteps;
    int pulses = 0;
    int lastStepInMap = 0;
    for (int step = 1; step <= 60; ++step) {
        world->update(PhysicsUpdateRate);
        const int now = countImage(*effects, 33);
        // A rise in the live count marks a new pulse. This relies on the earlier pulses staying
        // alive, since one that died as another came would hide it.
        if (now > pulses) {
            pulseSteps.push_back(step);
        }
        pulses = now;
        if (WorldStepTestAccess::switchPulses(*world).count(&lever) != 0) {
            lastStepInMap = step;
        }
    }
    ASSERT_EQ(pulseSteps.size(), 3u);
    EXPECT_EQ(pulseSteps[0], 1);
    // The second and third pulses come a third and two thirds of the way through 60 steps, give or
    // take one for rounding.
    EXPECT_NEAR(pulseSteps[1], 20, 1);
    EXPECT_NEAR(pulseSteps[2], 40, 1);
    // The entry is still there after the step of the third pulse and is gone after the following
    // one.
    EXPECT_EQ(lastStepInMap, pulseSteps[2]);
    const Particle& pulse = effects->getParticle(0);
    EXPECT_EQ(pulse.position, Vector2(2.0f, 3.0f));
    EXPECT_FLOAT_EQ(pulse.size.x, 8.0f);
    EXPECT_FLOAT_EQ(pulse.endSize.x, 24.0f);
    EXPECT_FALSE(pulse.useGravity);
}

TEST_F(SwitchPulseTest, ConnectedObjectsPulseWithTheirSwitchUnlessTheySayNot) {
    Cascadoria::InteractiveObject door(Vector2(5.0f, 5.0f), 0.0f, Vector2(1.0f, 1.0f), true, false);
    Cascadoria::InteractiveObject quiet(Vector2(7.0f, 7.0f), 0.0f, Vector2(1.0f, 1.0f), true, false);
    Vorlane::PropertyList noPulse;
    // The property is set on the connected object itself, not on the switch, so one switch can
    // pulse with some of its objects and not with others.
    noPulse["NoPulse"] = "1";
    quiet.setProperties(noPulse);
    lever.connectObject(&door);
    lever.connectObject(&quiet);
    WorldStepTestAccess::switchPulses(*world)[&lever] = World::SwitchAnimInfo();

    world->update(PhysicsUpdateRate);

    ASSERT_EQ(countImage(*effects, 33), 2);
    std::vector<Vector2> at;
    for (int i = 0; i < 2; ++i) {
        at.push_back(effects->getParticle(i).position);
    }
    // Both positions are searched for, so the test does not depend on which of the two pulses was
    // added first.
    EXPECT_NE(std::find(at.begin(), at.end(), Vector2(2.0f, 3.0f)), at.end());
    EXPECT_NE(std::find(at.begin(), at.end(), Vector2(5.0f, 5.0f)), at.end());
}

TEST_F(SwitchPulseTest, RunningSwitchesSpark) {
    WorldStepTestAccess::runningSwitches(*world).push_back(&lever);
    steps(30);
    EXPECT_GT(countImage(*effects, 30), 0);
    // The total equals the count of image 30, so sparks are the only thing a running switch adds
    // to this set.
    EXPECT_EQ(countImage(*effects, 30), static_cast<int>(effects->getNumLiveParticles()));
}

TEST_F(StepEffectsTest, LitBombsSmoke) {
    Cascadoria::Bomb bomb(Vector2(1.0f, 2.0f), 0.0f, Vector2(1.0f, 1.0f));
    WorldStepTestAccess::litBombs(*world).push_back(&bomb);
    ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    steps(12);
    EXPECT_GT(effects.getNumLiveParticles(), 0u);
    for (int i = 0; i <= effects.getHighestLiveIndex(); ++i) {
        EXPECT_GE(effects.getParticle(i).textureIndex, 25);
        EXPECT_LE(effects.getParticle(i).textureIndex, 27);
    }
    // The bomb goes with the end of this body but the world only in TearDown, so its pointer is
    // taken out first.
    WorldStepTestAccess::litBombs(*world).clear();
}

TEST_F(StepEffectsTest, IciclesSnowSparkleAndGlow) {
    Cascadoria::IcyHot icicle(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), fluids);
    WorldStepTestAccess::icyHots(*world).push_back(&icicle);
    ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    ParticleSet& secondary = WorldStepTestAccess::giveSecondaryParticles(*world);
    steps(600);
    EXPECT_GT(countImage(effects, 50), 0);
    EXPECT_GT(countImage(secondary, 49), 0);
    for (int i = 0; i <= secondary.getHighestLiveIndex(); ++i) {
        const Particle& p = secondary.getParticle(i);
        if (p.alive && p.textureIndex == 49) {
            // The fade length follows each sparkle's own life: one that lives 0.5 s has a fade
            // length of 1.5.
            EXPECT_FLOAT_EQ(p.fadeLength, 3.0f * p.totalLife);
        }
        EXPECT_FALSE(p.alive && p.useGravity);
    }
    WorldStepTestAccess::icyHots(*world).clear();
}

TEST_F(StepEffectsTest, PoisonedDucksBubbleOnlyWithBothSets) {
    Cascadoria::StarSeed duck(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    WorldStepTestAccess::poisonDucks(*world).push_back(&duck);
    ParticleSet& effects = WorldStepTestAccess::giveEffectParticles(*world);
    steps(60);
    // With the effect set alone sixty steps make no bubbles, although the bubbles go into that
    // very set. They start once the glow set exists too.
    EXPECT_EQ(effects.getNumLiveParticles(), 0u);

    WorldStepTestAccess::giveGlowParticles(*world);
    steps(60);
    EXPECT_GT(effects.getNumLiveParticles(), 0u);
    for (int i = 0; i <= effects.getHighestLiveIndex(); ++i) {
        EXPECT_GE(effects.getParticle(i).textureIndex, 52);
        EXPECT_LE(effects.getParticle(i).textureIndex, 53);
        EXPECT_FALSE(effects.getParticle(i).useGravity);
    }
    WorldStepTestAccess::poisonDucks(*world).clear();
}

TEST_F(StepEffectsTest, WindRibbonsRecordTheirTrailAndSway) {
    Vorlane::RibbonParticleSet<10>& steady = WorldStepTestAccess::giveFanRibbons(*world, true);
    int index = -1;
    // The old position at x = -0.1 gives the ribbon a motion of 0.1 to the right.
    steady.addParticle(1.0f, Vector2(0.0f, 0.0f), Vector2(-0.1f, 0.0f), 0.0f, Vector2(1.0f, 1.0f),
                       Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), 2.0f, 0.0f, 0, index);
    // With no damping and no gravity, only the wiggle can change the motion, so its length can be
    // checked below.
    steady.setParticleDamping(0.0f);
    steady.getParticle(index).useGravity = false;

    // Ribbons move in postUpdate, not in update.
    world->postUpdate(0.1f);

    const Vorlane::RibbonParticle<10>& ribbon = steady.getParticle(index);
    EXPECT_EQ(ribbon.trail[0], ribbon.position);
    // The trail runs from newest to oldest: slot 0 is the new position, slot 1 the starting point.
    EXPECT_EQ(ribbon.trail[1], Vector2(0.0f, 0.0f));
    // The wiggle is driven by the life left, 2.0 - 0.1 = 1.9. Here s is about -0.224, so the
    // expected turn is about -0.0078 radians.
    const float s = std::sin(15.0f * 1.9f);
    const float expected = s >= 0.0f ? 0.035f * s : -0.035f * -s;
    EXPECT_NEAR(ribbon.turnAngle, expected, 1e-6f);
    // The motion keeps its length and turns by the wiggle.
    const Vector2 motion = ribbon.position - ribbon.oldPosition;
    EXPECT_NEAR(motion.length(), 0.1f, 1e-4f);
    EXPECT_NEAR(std::atan2(motion.y, motion.x), expected, 1e-4f);
}

TEST_F(StepEffectsTest, FanRibbonsCurlAfterHalfTheirLife) {
    Vorlane::RibbonParticleSet<10>& curling = WorldStepTestAccess::giveFanRibbons(*world, false);
    int index = -1;
    curling.addParticle(1.0f, Vector2(0.0f, 0.0f), Vector2(-0.1f, 0.0f), 0.0f, Vector2(1.0f, 1.0f),
                        Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), 1.0f, 0.0f, 0, index);
    Vorlane::RibbonParticle<10>& ribbon = curling.getParticle(index);
    // Fixed here so that the sign of the curl is known to the checks.
    ribbon.turnMode = 0;

    world->postUpdate(0.45f);
    // 0.55 of the life of 1.0 is left, more than half, so the ribbon still has only the wiggle of
    // at most 0.035.
    EXPECT_LT(std::fabs(ribbon.turnAngle), 0.036f);
    // Crossing half life draws the curl, negated for direction 0, and grows it at once.
    world->postUpdate(0.1f);
    // The drawn curl lies between 0.15 and 0.225 and is multiplied by 1.175 in the same call, so
    // the angle ends between about -0.264 and -0.176.
    EXPECT_LE(ribbon.turnAngle, -0.15f * 1.175f);
    EXPECT_GE(ribbon.turnAngle, -0.225f * 1.175f - 1e-5f);
    const float curl = ribbon.turnAngle;
    world->postUpdate(0.1f);
    // The curl is drawn once; later calls multiply the angle they find by 1.175.
    EXPECT_FLOAT_EQ(ribbon.turnAngle, curl * 1.175f);
}

}  // namespace
