/*
 * Checks how a Cascadoria spout queues, pours, drains and hands on fluid particles. A test feeds a
 * spout through text properties, addParticles or a collision, steps its update by a sixtieth of a
 * second, then reads the queue, the particles in the Fluids or the records a callback kept. No
 * test updates the fluid itself, so a poured particle stays where the spout put it and its
 * position can be compared closely. Random choices draw on std::rand, so two of the fixtures seed
 * it. The fixtures differ in what surrounds the spout: fluid alone, sounds to load, or a World
 * with ground.
 */
#include "SpoutFixture.h"

#include "../Support/GroundTestAccess.h"

#include "Interactive/FluidConverter.h"
#include "Interactive/RodurBalloon.h"
#include "World.h"

#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Fluids;
using Cascadoria::ParticleDescription;
using Cascadoria::Spout;
using Cascadoria::YSP_Top;
using KDRTest::kStep;
using KDRTest::properties;
using KDRTest::TestSpout;
using Vorlane::Vector2;

namespace {

typedef KDRTest::Recorder<Spout::SpoutCallbackParameters> SpoutReports;

class SpoutTest : public ::testing::Test {
protected:
    // The same seed before each test makes the random choices repeat from run to run, whatever
    // tests ran earlier.
    void SetUp() override { std::srand(7); }

    // An open spout of water that never runs dry, pouring `perSecond`.
    std::unique_ptr<TestSpout> infiniteSpout(const char* perSecond = "60") {
        // Leaving out NumberParticles is what makes the spout infinite. A caller may call
        // setProperties again with further keys; the fluid and rate given here stay in force.
        std::unique_ptr<TestSpout> spout(new TestSpout(fluids.get()));
        spout->setProperties(properties({{"FluidType", "rodur"}, {"ParticlesPerSecond", perSecond}}));
        return spout;
    }

    // Steps only the spout. At this step length 60 steps are one second, so a rate of 60 pours one
    // particle a step.
    void run(Spout& spout, int steps) {
        for (int i = 0; i < steps; ++i) {
            spout.update(kStep);
        }
    }

    // Spouts get a plain pointer from get(). A test that replaces the fluid must do so before it
    // makes the spout that pours into it, and must be done with spouts made on the old one.
    std::unique_ptr<Fluids> fluids = FluidsTest::makeFluids(400);
};

// A rate that isn't a multiple of 60 carries its fraction from step to step: 150 a second is 2.5 a
// step, so 10 steps give 25. At 1 a second, 59 and 61 steps lie on either side of the full second
// and give 0 and 1.
TEST_F(SpoutTest, PoursAtItsRateAndDropsWhatARateLeavesOver) {
    const struct {
        const char* perSecond;
        int steps;
        int poured;
    } cases[] = {{"0", 120, 0}, {"30", 60, 30}, {"60", 60, 60}, {"150", 10, 25}, {"1", 59, 0}, {"1", 61, 1}};
    for (const auto& c : cases) {
        // Each case counts from an empty fluid. The spout of the previous case is already gone
        // here, because it lived inside the loop body.
        fluids = FluidsTest::makeFluids(400);
        std::unique_ptr<TestSpout> spout = infiniteSpout(c.perSecond);
        run(*spout, c.steps);
        EXPECT_EQ(KDRTest::liveParticles(*fluids), c.poured) << c.perSecond << " per second, " << c.steps << " steps";
        EXPECT_TRUE(spout->isInfinite());
        // The endless supply counts as a single queue entry, and pouring does not use it up.
        EXPECT_EQ(spout->getQueueSize(), 1);
    }
}

TEST_F(SpoutTest, ThirtyASecondPoursOnEverySecondStep) {
    std::unique_ptr<TestSpout> spout = infiniteSpout("30");
    for (int step = 1; step <= 8; ++step) {
        spout->update(kStep);
        // Integer division gives the expected count: 0, 1, 1, 2, 2, 3, 3, 4 for steps 1 to 8. A
        // spout that poured early, or two at once, would fail at the exact step.
        EXPECT_EQ(KDRTest::liveParticles(*fluids), step / 2) << "after step " << step;
    }
}

TEST_F(SpoutTest, AFiniteSpoutPoursItsCountThenStops) {
    TestSpout spout(fluids.get());
    spout.setProperties(properties({{"FluidType", "mud"}, {"NumberParticles", "3"}, {"ParticlesPerSecond", "60"}}));
    EXPECT_FALSE(spout.isInfinite());
    EXPECT_EQ(spout.getQueueSize(), 3);
    // Ten steps at one particle a step are seven more than the count of 3, so the later steps run
    // on an empty queue and must add nothing.
    run(spout, 10);
    EXPECT_EQ(fluids->getNumLiveParticles(FT_Mud), 3);
    EXPECT_EQ(spout.getQueueSize(), 0);
    // -1 is the answer for an empty queue, so a caller must test for it before using the result as
    // a fluid type.
    EXPECT_EQ(spout.nextFluidInQueue(), -1);
}

TEST_F(SpoutTest, AHangingBalloonTakesThePourInsteadOfTheFluid) {
    std::unique_ptr<TestSpout> spout = infiniteSpout("60");
    Cascadoria::RodurBalloon balloon(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    balloon.attachToSpout(spout.get());
    ASSERT_EQ(spout->getRodurBalloon(), &balloon);
    // Three steps at 60 a second make three pours. With a balloon attached they all land in its
    // store, and the live count of the fluid stays at 0.
    run(*spout, 3);
    EXPECT_EQ(KDRTest::liveParticles(*fluids), 0);
    ASSERT_EQ(balloon.getStoredParticles().size(), 3u);
    EXPECT_EQ(balloon.getStoredParticles()[0].fluidType, FT_Rodur);
}

TEST_F(SpoutTest, AnInfiniteSpoutOfferedParticlesBecomesFinite) {
    std::unique_ptr<TestSpout> spout = infiniteSpout();
    ASSERT_EQ(spout->getInfiniteSpoutFluidType(), FT_Rodur);
    // The description says steam but the separate fluid argument says lava, and the argument wins.
    // The two lava particles replace the endless water entry instead of joining it, so the queue
    // holds 2 and not 3.
    EXPECT_EQ(spout->addParticles(ParticleDescription(FT_Steam, 0, 0), 2, YSP_Top, FT_Lava, 0.0f), Spout::AR_Accepted);
    EXPECT_FALSE(spout->isInfinite());
    EXPECT_EQ(spout->getQueueSize(), 2);
    EXPECT_EQ(spout->nextFluidInQueue(), FT_Lava);
    EXPECT_EQ(spout->getInfiniteSpoutFluidType(), -1);
    // Five steps are more than the two queued particles need. If the water supply had survived the
    // change, the remaining steps would show it.
    run(*spout, 5);
    EXPECT_EQ(fluids->getNumLiveParticles(FT_Lava), 2);
    EXPECT_EQ(fluids->getNumLiveParticles(FT_Rodur), 0);
}

TEST_F(SpoutTest, ParticlesOfNoKnownFluidAreRefusedAndLogged) {
    VorlaneTest::LogCapture log;
    TestSpout spout(fluids.get());
    // FT_Size names no fluid, so it fails as an explicit type. In the next call -1 means that the
    // type comes from the description, and the -4 there is refused as well. Each refusal logs one
    // error and queues nothing.
    EXPECT_EQ(spout.addParticles(ParticleDescription(FT_Rodur, 0, 0), 2, YSP_Top, FT_Size, 0.0f), Spout::AR_Refused);
    EXPECT_EQ(spout.addParticles(ParticleDescription(-4, 0, 0), 2, YSP_Top, -1, 0.0f), Spout::AR_Refused);
    EXPECT_EQ(spout.getQueueSize(), 0);
    EXPECT_EQ(log.errorCount(), 2u);
}

TEST_F(SpoutTest, AFullFluidKeepsTheParticleQueuedForLater) {
    fluids = FluidsTest::makeFluids(2);
    TestSpout spout(fluids.get());
    spout.setProperties(properties({{"FluidType", "rodur"}, {"NumberParticles", "5"}, {"ParticlesPerSecond", "120"}}));
    // At 120 a second each step tries two particles, so four steps ask for more than the 5 queued.
    // The fluid has room for 2, and a pour that finds no room leaves its particle in the queue: 5
    // - 2 = 3.
    run(spout, 4);
    EXPECT_EQ(fluids->getNumLiveParticles(FT_Rodur), 2);
    EXPECT_EQ(spout.getQueueSize(), 3);
    // goBack(0) is the most recent pour. Removing it frees one place, so the next step pours one
    // of its two particles and the queue drops from 3 to 2.
    fluids->removeParticle(spout.getRecentParticles().goBack(0));
    spout.update(kStep);
    EXPECT_EQ(fluids->getNumLiveParticles(FT_Rodur), 2);
    EXPECT_EQ(spout.getQueueSize(), 2);
}

TEST_F(SpoutTest, PoursFromTheMouthAlongTheExpulsionAngleAtItsSpeed) {
    // Turned a quarter, twice the size: the mouth (1, 0) lies at (0, 2) from the centre.
    TestSpout spout(fluids.get(), Spout::ST_OpenSpout, Vector2(1.0f, 2.0f), Vorlane::HALF_PI, Vector2(2.0f, 2.0f));
    // ExpulsionAngle is in degrees and is added to the object's own angle, which is in radians: 90
    // degrees plus a quarter turn gives 180. The scale of 2 stretches the mouth offset but not the
    // speed.
    spout.setProperties(properties({{"FluidType", "rodur"},
                                    {"ParticlesPerSecond", "60"},
                                    {"OffsetToMouth", "1 0"},
                                    {"ExpulsionAngle", "90"},
                                    {"ParticleSpeed", "6"}}));
    SpoutReports reports;
    spout.setStateChangeCallback(reports.callback());
    spout.update(kStep);
    const Vorlane::FluidParticle& particle = KDRTest::newestPoured(*fluids, spout);
    KDRTest::expectNear(particle.position, Vector2(1.0f, 4.0f));
    // Pointing at 180 degrees in the world: the first motion is (-6, 0) per second.
    KDRTest::expectNear(particle.position - particle.oldPosition, Vector2(-6.0f * kStep, 0.0f));
    // The argument moves the point further out from the centre through the mouth, here along +y,
    // and not along the pour direction, which is -x. It is in world units: the scale of 2 would
    // have given 5 instead of 4.5.
    KDRTest::expectNear(spout.getWorldMouthPosition(0.5f), Vector2(1.0f, 4.5f));
    EXPECT_EQ(particle.mass, FluidDescriptions[FT_Rodur].particleMass);

    ASSERT_EQ(reports.records.size(), 1u);
    EXPECT_EQ(reports.records[0].reason, Spout::SCR_Particle);
    EXPECT_EQ(reports.records[0].fluidType, FT_Rodur);
    KDRTest::expectNear(reports.records[0].position, Vector2(1.0f, 4.0f));
    // The report tells whether the pouring sound was already running. It is false for the first
    // particle and true from the next step on.
    EXPECT_FALSE(reports.records[0].soundPlaying);
    spout.update(kStep);
    ASSERT_EQ(reports.records.size(), 2u);
    EXPECT_TRUE(reports.records[1].soundPlaying);
}

// The plain sprinkler spreads its steps over the full width, 2 / (5 - 1) = 0.5 apart, and reaches
// both ends. The legacy one divides by the step count, 2 / 5 = 0.4 apart, so it stops at 0.6 and
// never reaches 1. Seven offsets for five steps also show the wrap back to the first position.
TEST_F(SpoutTest, SprinklersSweepTheirPositionsInOrder) {
    const struct {
        const char* legacy;
        float offsets[7];
    } cases[] = {{"0", {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f, -1.0f, -0.5f}},
                 {"1", {-1.0f, -0.6f, -0.2f, 0.2f, 0.6f, -1.0f, -0.6f}}};
    for (const auto& c : cases) {
        fluids = FluidsTest::makeFluids(400);
        std::unique_ptr<TestSpout> spout = infiniteSpout();
        spout->setProperties(
            properties({{"SprinklerWidth", "2"}, {"SprinklerSteps", "5"}, {"LegacySprinkler", c.legacy}}));
        for (float offset : c.offsets) {
            spout->update(kStep);
            // The spout points along +x, so the sideways offset is along +y.
            EXPECT_NEAR(KDRTest::newestPoured(*fluids, *spout).position.y, offset, 1e-5f) << "legacy " << c.legacy;
        }
    }
}

// The lower limit follows from the spacing: plain sprinklers divide by steps - 1 and need at least
// 2 steps, legacy ones divide by steps and need at least 1. Below that the width is ignored and
// particles leave from the mouth itself, at y = 0.
TEST_F(SpoutTest, ASprinklerWithTooFewStepsIsLoggedAndPoursStraight) {
    const struct {
        const char* steps;
        const char* legacy;
        bool sprinkles;
    } cases[] = {{"1", "0", false},  {"0", "0", false}, {"0", "1", false},
                 {"-3", "1", false}, {"1", "1", true},  {"2", "0", true}};
    for (const auto& c : cases) {
        fluids = FluidsTest::makeFluids(400);
        // The capture has to exist before setProperties runs, because the error is logged while
        // the properties are read and not at the first pour.
        VorlaneTest::LogCapture log;
        std::unique_ptr<TestSpout> spout = infiniteSpout();
        spout->setProperties(
            properties({{"SprinklerWidth", "2"}, {"SprinklerSteps", c.steps}, {"LegacySprinkler", c.legacy}}));
        EXPECT_EQ(log.errorCount(), c.sprinkles ? 0u : 1u) << c.steps << " steps, legacy " << c.legacy;
        run(*spout, 3);
        // The third position: 0, 1 and 0 again of two steps, 0 of one legacy step.
        EXPECT_NEAR(KDRTest::newestPoured(*fluids, *spout).position.y, c.sprinkles ? -1.0f : 0.0f, 1e-5f)
            << c.steps << " steps, legacy " << c.legacy;
    }
}

TEST_F(SpoutTest, ANewParticleMovesTheLastOnesAwayWithoutChangingTheirMotion) {
    std::unique_ptr<TestSpout> spout = infiniteSpout();
    spout->setProperties(properties({{"SprinklerWidth", "2"}, {"SprinklerSteps", "5"}, {"ParticleSpeed", "3"}}));
    spout->update(kStep);
    // This is a copy, so it still names the first particle after the second pour has become the
    // newest entry.
    const ParticleDescription first = spout->getRecentParticles().goBack(0);
    const Vector2 motion =
        FluidsTest::particleOf(*fluids, first).position - FluidsTest::particleOf(*fluids, first).oldPosition;
    spout->update(kStep);
    // The second lands at y = -0.5, half a unit above the first. Each of the three passes
    // takes the first |v| + 0.001 further away: 0.5, then 1.001, then 2.003 from the new one.
    const Vorlane::FluidParticle& moved = FluidsTest::particleOf(*fluids, first);
    // The third pass starts at 2.003 and adds 2.004, which leaves the first particle 4.007 below
    // the new one at -0.5.
    EXPECT_NEAR(moved.position.y, -0.5f - 4.007f, 0.05f);
    // Motion is the difference between position and oldPosition, so the push has to shift both by
    // the same amount. Moving position alone would turn the push into a large speed.
    KDRTest::expectNear(moved.position - moved.oldPosition, motion);
    EXPECT_NEAR(KDRTest::newestPoured(*fluids, *spout).position.y, -0.5f, 1e-5f);
}

// The three blocks cover the sources one by one: the spout's own ParticleDryness, the value passed
// to addParticles and kept with the queue entry, and a converter. The converter's drymud is no
// fluid type of its own but FT_Mud with a dryness of 1.
TEST_F(SpoutTest, DrynessComesFromTheSpoutTheQueueOrTheConverter) {
    {
        TestSpout spout(fluids.get());
        spout.setProperties(
            properties({{"FluidType", "mud"}, {"ParticleDryness", "0.7"}, {"ParticlesPerSecond", "60"}}));
        spout.update(kStep);
        EXPECT_FLOAT_EQ(KDRTest::newestPoured(*fluids, spout).dryness, 0.7f);
    }
    {
        TestSpout spout(fluids.get());
        spout.setProperties(properties({{"ParticlesPerSecond", "60"}}));
        spout.addParticles(ParticleDescription(FT_Mud, 0, 0), 1, YSP_Top, FT_Mud, 0.4f);
        spout.update(kStep);
        EXPECT_FLOAT_EQ(KDRTest::newestPoured(*fluids, spout).dryness, 0.4f);
    }
    {
        Cascadoria::FluidConverter converter(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
        converter.setProperties(properties({{"FluidType", "drymud"}}));
        std::unique_ptr<TestSpout> spout = infiniteSpout();
        spout->setFluidConverter(&converter);
        // The flag describes what has happened, not what is set up: attaching a converter leaves
        // it false, and the first converted pour turns it true.
        EXPECT_FALSE(spout->hasConvertedLiquid());
        spout->update(kStep);
        const ParticleDescription poured = spout->getRecentParticles().goBack(0);
        EXPECT_EQ(poured.mFluidType, FT_Mud);
        EXPECT_FLOAT_EQ(FluidsTest::particleOf(*fluids, poured).dryness, 1.0f);
        EXPECT_TRUE(spout->hasConvertedLiquid());
        EXPECT_FALSE(spout->canConvertToRodur());
    }
}

// With a queue threshold, live particles are not queued when offered. They become candidates, and
// pickFinalParticles settles the matter once for all of them. Here 3 of 5 places are taken, so 2
// of the 6 candidates are chosen.
TEST_F(SpoutTest, ACollectingSpoutTakesARandomChoiceUpToItsRoom) {
    TestSpout spout(fluids.get());
    spout.setProperties(
        properties({{"FluidType", "rodur"}, {"NumberParticles", "3"}, {"ParticleQueueThreshold", "5"}}));
    ASSERT_EQ(spout.getQueueSize(), 3);
    std::vector<ParticleDescription> offered;
    for (int i = 0; i < 6; ++i) {
        offered.push_back(FluidsTest::addFluid(*fluids, FT_Rodur, Vector2(static_cast<float>(i), 0.0f)));
        EXPECT_EQ(spout.addParticles(offered.back(), 1, YSP_Top, -1, 0.0f), Spout::AR_Candidate);
    }
    std::vector<ParticleDescription> removals;
    // The chosen particles are queued and also written to removals, which names the ones that must
    // leave the fluid. A double entry there would count one particle twice, hence the check that
    // the two differ.
    spout.pickFinalParticles(fluids.get(), &removals);
    ASSERT_EQ(removals.size(), 2u);
    EXPECT_NE(removals[0], removals[1]);
    EXPECT_EQ(spout.getQueueSize(), 5);
    // The queue is now at its threshold of 5, so an offer is refused at once and does not become a
    // candidate.
    EXPECT_EQ(spout.addParticles(offered[0], 1, YSP_Top, -1, 0.0f), Spout::AR_Refused);

    // Nothing is left over for the next step.
    removals.clear();
    spout.pickFinalParticles(fluids.get(), &removals);
    EXPECT_TRUE(removals.empty());
}

// The threshold of 10 leaves ample room, so only the checks on the candidates can bring three
// offers down to one. One particle is offered twice, and the other is removed from the fluid
// between the offer and the pick.
TEST_F(SpoutTest, CandidatesThatDiedOrCameTwiceAreTakenAtMostOnce) {
    TestSpout spout(fluids.get());
    spout.setProperties(properties({{"ParticleQueueThreshold", "10"}}));
    const ParticleDescription kept = FluidsTest::addFluid(*fluids, FT_Lava, Vector2(0.0f, 0.0f));
    const ParticleDescription died = FluidsTest::addFluid(*fluids, FT_Lava, Vector2(1.0f, 0.0f));
    FluidsTest::particleOf(*fluids, kept).dryness = 0.25f;
    spout.addParticles(kept, 1, YSP_Top, -1, 0.0f);
    spout.addParticles(died, 1, YSP_Top, -1, 0.0f);
    spout.addParticles(kept, 1, YSP_Top, -1, 0.0f);
    fluids->removeParticle(died);
    std::vector<ParticleDescription> removals;
    spout.pickFinalParticles(fluids.get(), &removals);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0], kept);
    ASSERT_EQ(spout.getQueueSize(), 1);
    // With -1 as the type, the queue entry takes its fluid from the particle. The dryness is the
    // particle's own 0.25 too, not the 0.0 passed with the offer.
    EXPECT_EQ(spout.getParticleQueue().front().fluidType, FT_Lava);
    EXPECT_FLOAT_EQ(spout.getParticleQueue().front().dryness, 0.25f);
}

// The handler changes the count inside the parameters, and the spout reads it back after the call.
// An answer of 0 turns into a refusal, -1 leaves the offered 2, and 5 queues more than came in.
TEST_F(SpoutTest, TheGameStateDecidesHowManyParticlesAGoalTakes) {
    const struct {
        int answer;
        int result;
        int queued;
    } cases[] = {{0, Spout::AR_Refused, 0}, {-1, Spout::AR_Accepted, 2}, {5, Spout::AR_Accepted, 5}};
    for (const auto& c : cases) {
        TestSpout spout(fluids.get());
        KDRTest::GoalHandler handler;
        handler.answer = c.answer;
        spout.setGameStateCallback(handler.callback());
        EXPECT_EQ(spout.addParticles(ParticleDescription(FT_Rodur, 0, 0), 2, YSP_Top, FT_Mud, 0.0f), c.result);
        EXPECT_EQ(spout.getQueueSize(), c.queued);
        ASSERT_EQ(handler.offered.size(), 1u);
        EXPECT_EQ(handler.offered[0].spout, &spout);
        EXPECT_EQ(handler.offered[0].fluidType, FT_Mud);
        // The handler copies the parameters before it writes its answer, so this is the count as
        // offered, 2 in each case.
        EXPECT_EQ(handler.offered[0].count, 2);
    }
}

class SpoutSoundTest : public KDRTest::InteractiveFixture {
protected:
    void SetUp() override {
        InteractiveFixture::SetUp();
        std::srand(11);
        // Group 290 is listed twice and so has two sounds, at index 0 and 1. The mysterious spout
        // loads one of them, and with the seed above the test expects index 1.
        for (int group : {90, 91, 290, 290}) {
            sound(group);
        }
    }
    std::unique_ptr<Fluids> fluids = FluidsTest::makeFluids(400);
};

// A touch spout with its own supply pours only between touch down and touch up. Connected as an
// output, it loses that supply, accepts particles only while held, and keeps pouring what it took
// after release.
TEST_F(SpoutSoundTest, ATouchSpoutPoursOnlyWhileHeldUnlessItWasFed) {
    TestSpout held(fluids.get());
    held.setProperties(properties({{"SpoutType", "TouchSpout"}, {"FluidType", "rodur"}, {"ParticlesPerSecond", "60"}}));
    EXPECT_TRUE(held.isInteractive());
    EXPECT_EQ(held.getTouchSpoutFluidType(), FT_Rodur);
    held.update(kStep);
    EXPECT_EQ(KDRTest::liveParticles(*fluids), 0);
    held.handleTouchDown(Vector2(0.0f, 0.0f));
    EXPECT_TRUE(loaded(90));
    held.update(kStep);
    EXPECT_EQ(KDRTest::liveParticles(*fluids), 1);
    held.handleTouchUp(Vector2(0.0f, 0.0f));
    held.update(kStep);
    EXPECT_EQ(KDRTest::liveParticles(*fluids), 1);

    // A finite count given to a touch spout is refused: it is not held while it loads.
    TestSpout counted(fluids.get());
    counted.setProperties(properties({{"SpoutType", "touchspout"}, {"FluidType", "rodur"}, {"NumberParticles", "4"}}));
    EXPECT_EQ(counted.getQueueSize(), 0);

    // An output touch spout pours what it took while held, also once let go.
    TestSpout feeder(fluids.get(), Spout::ST_PassThrough);
    TestSpout fed(fluids.get());
    fed.setProperties(properties({{"SpoutType", "touchspout"}, {"FluidType", "mud"}, {"ParticlesPerSecond", "60"}}));
    // Connecting the spout drops the endless mud set up in the line before: it becomes finite with
    // an empty queue, so it pours only what reaches it.
    feeder.addConnectedSpout(&fed, 1.0f, YSP_Top);
    EXPECT_FALSE(fed.isInfinite());
    EXPECT_EQ(fed.getQueueSize(), 0);
    fed.handleTouchDown(Vector2(0.0f, 0.0f));
    EXPECT_EQ(fed.addParticles(ParticleDescription(FT_Rodur, 0, 0), 3, YSP_Top, FT_Rodur, 0.0f), Spout::AR_Accepted);
    fed.handleTouchUp(Vector2(0.0f, 0.0f));
    EXPECT_EQ(fed.addParticles(ParticleDescription(FT_Rodur, 0, 0), 3, YSP_Top, FT_Rodur, 0.0f), Spout::AR_Refused);
    for (int i = 0; i < 5; ++i) {
        fed.update(kStep);
    }
    EXPECT_EQ(fed.getQueueSize(), 0);
    // Both spouts pour into the same fluid: 1 from the held spout and the 3 that the fed one took
    // while held.
    EXPECT_EQ(KDRTest::liveParticles(*fluids), 4);
}

TEST_F(SpoutSoundTest, AMysteriousSpoutSwallowsWaterAndReportsOnceThreeSecondsLater) {
    TestSpout spout(fluids.get(), Spout::ST_Drain);
    spout.setProperties(properties({{"IsMysterious", "1"}}));
    SpoutReports reports;
    spout.setStateChangeCallback(reports.callback());
    const ParticleDescription water = FluidsTest::addFluid(*fluids, FT_Rodur, Vector2(0.0f, 0.0f));
    bool remove = false;
    spout.particleHasCollided(fluids.get(), water, 0, remove);
    EXPECT_TRUE(remove);
    EXPECT_TRUE(static_cast<bool>(resource(290, 1)));
    EXPECT_FALSE(static_cast<bool>(resource(290, 0)));
    spout.particleHasCollided(fluids.get(), water, 0, remove);
    // 179 steps are one short of three seconds, so nothing may be reported yet.
    for (int i = 0; i < 179; ++i) {
        spout.update(kStep);
    }
    EXPECT_TRUE(reports.records.empty());
    // 400 further steps are more than six seconds. That is long enough for a second report to
    // appear if the second collision had started a timer of its own, yet exactly one is expected.
    for (int i = 0; i < 400; ++i) {
        spout.update(kStep);
    }
    ASSERT_EQ(reports.records.size(), 1u);
    EXPECT_EQ(reports.records[0].reason, Spout::SCR_MysteryFinished);
    EXPECT_EQ(reports.records[0].fluidType, 0);
}

TEST_F(SpoutSoundTest, AMysteriousSpoutIsInvisibleUntilRevealedAndFadesInOverASecond) {
    TestSpout spout(fluids.get(), Spout::ST_Drain);
    Vorlane::Sprite* sprite = spout.giveSprite();
    spout.setProperties(properties({{"IsMysterious", "1"}}));
    spout.update(kStep);
    EXPECT_EQ(sprite->getColor().a, 0);
    spout.reveal();
    // Half of the one-second fade: 0.5 * 255 is about 127. The colour channels fade together with
    // alpha, which is why red is checked too.
    for (int i = 0; i < 30; ++i) {
        spout.update(kStep);
    }
    EXPECT_NEAR(sprite->getColor().a, 127, 2);
    EXPECT_NEAR(sprite->getColor().r, 127, 2);
    // 61 steps in all are just over the second, so the fade must stop at full and not run past
    // 255.
    for (int i = 0; i < 31; ++i) {
        spout.update(kStep);
    }
    EXPECT_EQ(sprite->getColor().a, 255);
    EXPECT_FLOAT_EQ(spout.getRevealAlpha(), 1.0f);
}

TEST_F(SpoutTest, DrainsSwallowAndPipesHandOnWhileActive) {
    const ParticleDescription particle = FluidsTest::addFluid(*fluids, FT_Rodur, Vector2(0.0f, 0.0f));
    TestSpout drain(fluids.get(), Spout::ST_Drain);
    drain.addShape({Vector2(-1.0f, -1.0f), Vector2(1.0f, -1.0f), Vector2(1.0f, 1.0f), Vector2(-1.0f, 1.0f)});
    bool remove = false;
    drain.particleHasCollided(fluids.get(), particle, 0, remove);
    EXPECT_TRUE(remove);
    drain.setActive(false);
    // The flag still holds true from the call before, so the check below passes only if an
    // inactive drain writes false itself.
    drain.particleHasCollided(fluids.get(), particle, 0, remove);
    EXPECT_FALSE(remove);

    // The output refuses while inactive: the particle stays in the fluid where it is.
    TestSpout pipe(fluids.get(), Spout::ST_PassThrough);
    TestSpout output(fluids.get());
    pipe.addConnectedSpout(&output, 1.0f, YSP_Top);
    SpoutReports reports;
    pipe.setStateChangeCallback(reports.callback());
    output.setActive(false);
    const Vector2 before = FluidsTest::particleOf(*fluids, particle).position;
    pipe.particleHasCollided(fluids.get(), particle, 0, remove);
    EXPECT_FALSE(remove);
    EXPECT_EQ(FluidsTest::particleOf(*fluids, particle).position, before);
    EXPECT_TRUE(reports.records.empty());
    output.setActive(true);
    pipe.particleHasCollided(fluids.get(), particle, 0, remove);
    EXPECT_TRUE(remove);
    EXPECT_EQ(output.getQueueSize(), 1);
    ASSERT_EQ(reports.records.size(), 1u);
    // A particle that is handed on is reported with fluid type -1, not with the water type it has.
    EXPECT_EQ(reports.records[0].fluidType, -1);
    KDRTest::expectNear(reports.records[0].position, Vector2(0.0f, -1.0f));
}

TEST_F(SpoutTest, OutputsAreChosenByWeightAndRefusingOnesAreSkipped) {
    // Weights 1 and 3: one roll per particle, the first output for rolls up to 1 of 0..4.
    TestSpout pipe(fluids.get(), Spout::ST_PassThrough);
    TestSpout light(fluids.get());
    TestSpout heavy(fluids.get());
    pipe.addConnectedSpout(&light, 1.0f, YSP_Top);
    pipe.addConnectedSpout(&heavy, 3.0f, YSP_Top);
    const ParticleDescription particle = FluidsTest::addFluid(*fluids, FT_Rodur, Vector2(0.0f, 0.0f));
    const int particles = 4000;
    std::srand(3);
    int expectedLight = 0;
    // Counts in advance how many rolls fall to the first output. The seed is then set again and
    // the pipe has to make the same rolls, so this holds only while each collision uses exactly
    // one random number.
    for (int i = 0; i < particles; ++i) {
        expectedLight += Vorlane::randomRange(0.0f, 4.0f) <= 1.0f ? 1 : 0;
    }
    std::srand(3);
    bool remove = false;
    for (int i = 0; i < particles; ++i) {
        // A collision only sets the remove flag and leaves the particle in the fluid, so the same
        // one can be offered 4000 times.
        pipe.particleHasCollided(fluids.get(), particle, 0, remove);
        ASSERT_TRUE(remove);
    }
    EXPECT_EQ(light.getQueueSize(), expectedLight);
    EXPECT_EQ(heavy.getQueueSize(), particles - expectedLight);
    // The exact fraction comes from the grain of the roll: 10001 values from 0 to 4 lie 0.0004
    // apart, and 2501 of them, with 0 and 1 included, are at most 1.
    EXPECT_NEAR(static_cast<double>(expectedLight) / particles, 2501.0 / 10001.0, 0.03);

    // Weight 0 is never chosen; a refusing output is skipped for that particle.
    const struct {
        float first;
        float second;
        bool firstRefuses;
        int toFirst;
        int toSecond;
    } cases[] = {
        {1.0f, 0.0f, false, 50, 0}, {1.0f, 0.0f, true, 0, 0}, {1.0f, 3.0f, true, 0, 50}, {0.0f, 0.0f, false, 0, 0}};
    // When the only weighted output refuses, the one with weight 0 does not step in and the
    // particle stays in the fluid. The same holds when all weights are 0. With weights 1 and 3 and
    // the first refusing, all 50 go to the second.
    for (const auto& c : cases) {
        TestSpout splitter(fluids.get(), Spout::ST_PassThrough);
        TestSpout first(fluids.get());
        TestSpout second(fluids.get());
        first.setActive(!c.firstRefuses);
        splitter.addConnectedSpout(&first, c.first, YSP_Top);
        splitter.addConnectedSpout(&second, c.second, YSP_Top);
        int taken = 0;
        for (int i = 0; i < 50; ++i) {
            splitter.particleHasCollided(fluids.get(), particle, 0, remove);
            taken += remove ? 1 : 0;
        }
        EXPECT_EQ(first.getQueueSize(), c.toFirst);
        EXPECT_EQ(second.getQueueSize(), c.toSecond);
        EXPECT_EQ(taken, c.toFirst + c.toSecond);
    }
}

TEST_F(SpoutTest, ANegativeWeightIsLoggedAndNeverChosen) {
    VorlaneTest::LogCapture log;
    TestSpout pipe(fluids.get(), Spout::ST_PassThrough);
    TestSpout output(fluids.get());
    pipe.addConnectedSpout(&output, -2.0f, YSP_Top);
    EXPECT_EQ(log.errorCount(), 1u);
    // The weight is kept as 0, not -2. A negative value would lower the total that the roll is
    // drawn from and so shift the shares of the other outputs.
    EXPECT_EQ(pipe.getConnectedSpouts()[0].probability, 0.0f);
}

TEST_F(SpoutTest, TimersSwitchAnOpenSpoutAndTheFirstPhaseAppliesAtLoad) {
    std::unique_ptr<TestSpout> spout = infiniteSpout();
    spout->setProperties(properties({{"Timer0", "0 0.5"}, {"Timer1", "1 0.5"}}));
    // The end of loading applies the first timer phase, which is off. Hence the spout is inactive
    // before any update has run.
    spout->_initFinished();
    EXPECT_FALSE(spout->isActive());
    // 29 steps stay just inside the half second of the off phase. The next 31 bring the total to
    // one second, about 30 of them in the on phase at one particle a step, and the bound of 25
    // leaves slack around the switch.
    run(*spout, 29);
    EXPECT_EQ(KDRTest::liveParticles(*fluids), 0);
    run(*spout, 31);
    EXPECT_GT(KDRTest::liveParticles(*fluids), 25);
}

TEST_F(SpoutTest, TheValveTurnsWhileActiveAndAMissingValveIsLogged) {
    std::unique_ptr<TestSpout> spout = infiniteSpout();
    Vorlane::Sprite* valve = spout->giveSprite();
    spout->setProperties(properties({{"ValveIndex", "0"}}));
    // The valve turns half a circle per second: 30 steps give a quarter turn. Sixty more would
    // pass the half circle, but it stops at PI. While inactive it turns back at the same speed, so
    // 15 steps take off a quarter of PI.
    run(*spout, 30);
    EXPECT_NEAR(valve->getLocalAngle(), Vorlane::HALF_PI, 1e-4f);
    run(*spout, 60);
    EXPECT_NEAR(valve->getLocalAngle(), Vorlane::PI, 1e-6f);
    spout->setActive(false);
    run(*spout, 15);
    EXPECT_NEAR(valve->getLocalAngle(), 0.75f * Vorlane::PI, 1e-4f);

    VorlaneTest::LogCapture log;
    std::unique_ptr<TestSpout> broken = infiniteSpout();
    broken->setProperties(properties({{"ValveIndex", "3"}}));
    // The index is checked against the sprites at the end of loading. This spout has none, so
    // index 3 logs one error, and the updates after it have to run without a valve.
    broken->_initFinished();
    EXPECT_EQ(log.errorCount(), 1u);
    run(*broken, 2);
}

TEST_F(SpoutTest, PropertiesSetTheKindTheGoalAndTheHole) {
    TestSpout spout(fluids.get());
    Vorlane::Sprite* first = spout.giveSprite();
    Vorlane::Sprite* second = spout.giveSprite();
    spout.setProperties(properties({{"SpoutType", "Drain"},
                                    {"Goal", "1"},
                                    {"GoalPreset", "Bartle"},
                                    {"NoCutHole", "1"},
                                    {"OffsetToMouth", "0 -2"},
                                    {"OffsetToBlock", "0 -1"}}));
    EXPECT_EQ(spout.getSpoutType(), Spout::ST_Drain);
    EXPECT_TRUE(spout.isActive());
    EXPECT_TRUE(spout.isGoal());
    EXPECT_EQ(spout.getGameStatePreset(), "Bartle");
    EXPECT_FALSE(spout.shouldCutHole());
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    // The block offset counts from the mouth, not from the centre: (0, -2) plus (0, -1).
    KDRTest::expectNear(spout.getWorldBlockPosition(0.0f), Vector2(0.0f, -3.0f));
    // Goal can be switched on by a property but not off again with 0. A type name that matches no
    // known kind gives a pass-through spout.
    spout.setProperties(properties({{"Goal", "0"}, {"SpoutType", "somepipe"}}));
    EXPECT_TRUE(spout.isGoal());
    EXPECT_EQ(spout.getSpoutType(), Spout::ST_PassThrough);
}

}  // namespace

namespace {

using Cascadoria::GroundTestAccess;

class SpoutBlockingTest : public KDRTest::InteractiveFixture {
protected:
    // A 9 x 9 cell level with one cell of ground; the spout's test point is cell (4, 4).
    std::unique_ptr<Cascadoria::World> worldWith(char ground, int x, int y) {
        // Rows are indexed by y first and then x, and row 0 is the top one.
        std::vector<std::string> rows(9, std::string(9, '.'));
        rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = ground;
        std::unique_ptr<Cascadoria::World> world(new Cascadoria::World(0.8f, 213));
        GroundTestAccess::giveGround(*world, rows);
        return world;
    }
};

// The diagonal neighbours block as the centre cell does, while cells two away do not. The last two
// cases put characters on the test point itself that do not block.
TEST_F(SpoutBlockingTest, GroundInTheNineCellsAroundTheTestPointBlocksTheMouth) {
    const struct {
        char ground;
        int x;
        int y;
        bool blocked;
    } cases[] = {{'d', 4, 4, true},  {'r', 5, 5, true},  {'c', 3, 5, true},  {'a', 5, 3, true},
                 {'d', 6, 4, false}, {'d', 4, 2, false}, {'x', 4, 4, false}, {'.', 4, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.ground) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        std::unique_ptr<Cascadoria::World> world = worldWith(c.ground, c.x, c.y);
        std::unique_ptr<Fluids> fluids = FluidsTest::makeFluids(50);
        const Vector2 testPoint = GroundTestAccess::cellCentre(*world, 4, 4);
        // The mouth lies a unit to the right, the test point a unit back toward the centre.
        TestSpout spout(fluids.get(), Spout::ST_OpenSpout, testPoint);
        spout.setWorld(world.get());
        spout.setProperties(properties({{"FluidType", "rodur"},
                                        {"ParticlesPerSecond", "60"},
                                        {"Blockable", "1"},
                                        {"OffsetToMouth", "1 0"},
                                        {"OffsetToBlock", "-1 0"}}));
        // One update both finds the ground and holds back the pour, so the ground check has to
        // come before pouring within a step. Otherwise the blocked cases would show one particle.
        spout.update(kStep);
        EXPECT_EQ(spout.isBlocked(), c.blocked);
        EXPECT_EQ(spout.isLowTouchPriority(), c.blocked);
        EXPECT_EQ(KDRTest::liveParticles(*fluids), c.blocked ? 0 : 1);
    }
}

TEST_F(SpoutBlockingTest, ThePushBeforeAPourStopsAtTheGroundItWouldCarryAParticleInto) {
    // A ceiling of three rows one free cell above the mouth.
    const char ceilings[] = {'r', 'd'};
    for (char ceiling : ceilings) {
        SCOPED_TRACE(std::string(1, ceiling));
        std::vector<std::string> rows(9, std::string(9, '.'));
        for (int y = 0; y < 3; ++y) {
            rows[static_cast<size_t>(y)] = std::string(9, ceiling);
        }
        std::unique_ptr<Cascadoria::World> world(new Cascadoria::World(0.8f, 213));
        GroundTestAccess::giveGround(*world, rows);
        GroundTestAccess::resetColStatus(*world, Cascadoria::GridCell(0, 0));
        GroundTestAccess::createCollision(*world, Cascadoria::GridCell(0, 0));
        GroundTestAccess::giveFluids(*world);
        Fluids& fluids = *world->getFluids();
        const Vector2 mouth = GroundTestAccess::cellCentre(*world, 4, 4);
        // Cells are 0.8 wide, so the underside of the ceiling is half a cell above the centre of
        // the free cell, 1.2 above the mouth.
        const float ceilingFace = GroundTestAccess::cellCentre(*world, 4, 3).y + 0.4f;
        TestSpout spout(&fluids, Spout::ST_OpenSpout, mouth);
        spout.setWorld(world.get());
        spout.setProperties(
            properties({{"FluidType", "rodur"}, {"ParticlesPerSecond", "60"}, {"ExpulsionAngle", "90"}}));
        spout.update(kStep);
        const ParticleDescription first = spout.getRecentParticles().goBack(0);
        // It has risen a little on its way to the ceiling.
        Vorlane::FluidParticle& risen = FluidsTest::particleOf(fluids, first);
        // Both positions move together, so the particle changes place but keeps its motion, the
        // value compared again at the end.
        risen.position += Vector2(0.0f, 0.3f);
        risen.oldPosition += Vector2(0.0f, 0.3f);
        const Vector2 motion = risen.position - risen.oldPosition;
        // Without ground the three passes would carry the particle from 0.3 to 0.601, 1.203 and
        // 2.407 above the mouth, which is inside the three ceiling rows. The second pass already
        // crosses the face at 1.2, so it has to stop one collision radius short of it.
        spout.update(kStep);
        ASSERT_EQ(KDRTest::liveParticles(fluids), 2);
        // Pushed up from 0.3 to 0.6 above the mouth, then to the ground and no further.
        EXPECT_NEAR(risen.position.y, ceilingFace - PARTICLE_COLLISION_RADIUS, 1e-4f);
        EXPECT_FLOAT_EQ(risen.position.x, mouth.x);
        EXPECT_EQ(world->getMaterialForPosition(risen.position), MT_Empty);
        KDRTest::expectNear(risen.position - risen.oldPosition, motion);
    }
}

TEST_F(SpoutBlockingTest, APourWaitsWhileTheParticleBeforeItIsPackedIn) {
    std::unique_ptr<Fluids> fluids = FluidsTest::makeFluids(50);
    TestSpout spout(fluids.get());
    spout.setProperties(properties({{"FluidType", "rodur"}, {"ParticlesPerSecond", "60"}}));
    spout.update(kStep);
    ASSERT_EQ(KDRTest::liveParticles(*fluids), 1);
    // Twice the density of water at rest in a pool: the fluid has no room at the mouth.
    Vorlane::FluidParticle& last = KDRTest::newestPoured(*fluids, spout);
    // Set by hand, the density stays as written because the fluid is not updated. The tested limit
    // lies between 1.9 and 2.1.
    last.density = 2.1f;
    spout.update(kStep);
    spout.update(kStep);
    EXPECT_EQ(KDRTest::liveParticles(*fluids), 1);
    last.density = 1.9f;
    spout.update(kStep);
    // Only one particle follows, although two earlier steps were held back. Missed pours are not
    // made up in a burst once there is room.
    EXPECT_EQ(KDRTest::liveParticles(*fluids), 2);
}

// Blockable counts for open spouts only: a drain and a pass-through spout ignore it even when it
// is 1. The ground lies on the centre cell each time, where an open blockable spout would be
// blocked.
TEST_F(SpoutBlockingTest, SpoutsThatAreNotBlockableAndOtherKindsPourThroughGround) {
    const struct {
        Spout::SpoutType type;
        const char* blockable;
    } cases[] = {{Spout::ST_OpenSpout, "0"}, {Spout::ST_Drain, "1"}, {Spout::ST_PassThrough, "1"}};
    for (const auto& c : cases) {
        std::unique_ptr<Cascadoria::World> world = worldWith('d', 4, 4);
        std::unique_ptr<Fluids> fluids = FluidsTest::makeFluids(50);
        TestSpout spout(fluids.get(), c.type, GroundTestAccess::cellCentre(*world, 4, 4));
        spout.setWorld(world.get());
        spout.setProperties(properties({{"Blockable", c.blockable}}));
        spout.update(kStep);
        EXPECT_FALSE(spout.isBlocked()) << c.type;
    }
}

}  // namespace
