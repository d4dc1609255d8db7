/*
 * Exercises an object that catches steam, queues one drop for a caught particle and lets the queue
 * out over time as FT_Rodur particles. Most of the fluid tests build the object over a Fluids
 * instance, hand it particles with offer(), step update() at 1/60 second and then look at the
 * FT_Rodur particles. The configuration, glow and drawing tests pass nullptr for the fluids, since
 * nothing is caught there. Spawn points, rates and sprites are set before the first update(),
 * because the steps depend on them.
 */
#include "KindsFixture.h"

#include "Interactive/IcyHot.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace KDRTest;
using Vorlane::Vector2;

namespace {

typedef std::vector<std::pair<int, int>> Ranges;

TEST(IcyHotTest, SpawnSharesTakeConsecutiveRollsAndOutOfRangeSharesAreClamped) {
    // A share s takes s times 100 rolls, starting right after the previous range, so 0.3, 0.3 and
    // 0.4 give 0-29, 30-59 and 60-99. A share of 0 or less still gets one roll and logs an error,
    // which is why 0.0 then 0.5 gives 0-0 and 1-50. Once roll 99 is taken, a further share gets
    // the empty range 100-99 and logs an error too.
    struct Case {
        std::vector<float> shares;
        Ranges ranges;
        int errors;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {{0, 49}, {50, 99}}, 0},
        {{0.3f, 0.3f, 0.4f}, {{0, 29}, {30, 59}, {60, 99}}, 0},
        {{0.25f}, {{0, 24}}, 0},
        {{1.5f}, {{0, 99}}, 1},
        {{0.0f, 0.5f}, {{0, 0}, {1, 50}}, 1},
        {{-2.0f}, {{0, 0}}, 1},
        {{0.6f, 0.6f}, {{0, 59}, {60, 99}}, 1},
        {{1.0f, 0.2f}, {{0, 99}, {100, 99}}, 1},
    };
    for (const Case& c : cases) {
        VorlaneTest::LogCapture log;
        IcyHot icyHot(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr);
        for (float share : c.shares) {
            icyHot.addOffsetToMouthWithProbability(Vector2(share, 0.0f), share);
        }
        // The first share is printed to show which row failed.
        EXPECT_EQ(icyHot.getSpawnRanges(), c.ranges) << c.shares.front();
        EXPECT_EQ(log.errorCount(), c.errors) << c.shares.front();
    }
}

TEST(IcyHotTest, StartsAsNoIcicleAndOnlyAColdIcicleIsOne) {
    // A null string leaves that property unset, so the first row checks the defaults, temperature
    // 0 and object 1. Matching ignores case, as HOT and Icicle show, and the unknown word warm
    // gives temperature 0. isColdIcicle() needs temperature 0 together with object 0, so a hot
    // icicle does not count.
    struct Case {
        const char* temperature;
        const char* objectType;
        int expectedTemperature;
        int expectedObject;
        bool icicle;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0, 1, false},   {"cold", "Icicle", 0, 0, true}, {"HOT", "icicle", 1, 0, false},
        {"cold", "block", 0, 1, false},    {"warm", nullptr, 0, 1, false},
    };
    for (const Case& c : cases) {
        IcyHot icyHot(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr);
        Vorlane::PropertyList properties;
        if (c.temperature) {
            properties["TemperatureType"] = c.temperature;
        }
        if (c.objectType) {
            properties["ObjectType"] = c.objectType;
        }
        icyHot.setProperties(properties);
        EXPECT_EQ(icyHot.getTempertureType(), c.expectedTemperature);
        EXPECT_EQ(icyHot.getObjectType(), c.expectedObject);
        EXPECT_EQ(icyHot.isColdIcicle(), c.icicle);
    }
}

TEST(IcyHotTest, CatchesSteamAndReportsWhereItWasButBouncesOtherFluid) {
    auto fluids = makeFluids();
    Built<IcyHot> icyHot(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), fluids.get());
    icyHot.square(1.0f);
    Reports<IcyHot::IcyHotCallbackParameters> reports;
    icyHot.setStateChangeCallback(reports.callback());

    const ParticleDescription steam = addFluid(*fluids, FT_Steam, Vector2(0.25f, -0.5f));
    EXPECT_TRUE(offer(icyHot, *fluids, steam));
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].event, 1);
    expectNear(reports.seen[0].position, Vector2(0.25f, -0.5f));
    EXPECT_EQ(icyHot.getPendingDropCount(), 1u);

    // This particle starts 0.1 inside the right edge at x = 1, its nearest edge, so the bounce has
    // to bring it out to about x = 1.
    const ParticleDescription water = addFluid(*fluids, FT_Rodur, Vector2(0.9f, 0.0f));
    EXPECT_FALSE(offer(icyHot, *fluids, water));
    EXPECT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(icyHot.getPendingDropCount(), 1u);
    // Pushed out of the square like off any object.
    EXPECT_GE(particleOf(*fluids, water).position.x, 1.0f - 1e-3f);
}

TEST(IcyHotTest, TenCaughtParticlesDripAsWaterOneASecondAtTheDefaultRate) {
    auto fluids = makeFluids();
    Built<IcyHot> icyHot(Vector2(3.0f, 4.0f), 0.0f, Vector2(1.0f, 1.0f), fluids.get());
    icyHot.square(1.0f);
    for (int i = 0; i < 10; ++i) {
        // The removal request that offer() returns is ignored here; the catch itself fills the
        // queue.
        offer(icyHot, *fluids, addFluid(*fluids, FT_Steam, Vector2(3.0f, 4.0f)));
    }
    // Pairs of total steps and expected drops. At one drop a second, drop n is due at step 60n,
    // and the checks at 61, 301 and 601 sit one step later so that rounding in the summed time
    // cannot decide the result. The last row shows that an empty queue adds nothing more.
    const int counts[][2] = {{30, 0}, {61, 1}, {301, 5}, {601, 10}, {900, 10}};
    int stepped = 0;
    for (const auto& check : counts) {
        // The step count carries over between rows, so the second row runs 31 further steps, not
        // 61.
        for (; stepped < check[0]; ++stepped) {
            icyHot.update(1.0f / 60.0f);
        }
        EXPECT_EQ(fluids->getNumLiveParticles(FT_Rodur), check[1]) << "after " << check[0] << " steps";
    }
    EXPECT_EQ(icyHot.getPendingDropCount(), 0u);
}

TEST(IcyHotTest, ADropFallsFromItsSpawnPointTurnedAndScaledWithTheObjectStraightDownAtItsSpeed) {
    auto fluids = makeFluids();
    // The offset (1, 0) is scaled by 2 to (2, 0), turned a quarter turn to (0, 2) and added to the
    // position (2, 1), which gives the expected (2, 3).
    Built<IcyHot> icyHot(Vector2(2.0f, 1.0f), 1.5707964f, Vector2(2.0f, 2.0f), fluids.get());
    Vorlane::PropertyList properties;
    properties["SpawnOffset0"] = "1 0";
    properties["ParticleSpeed"] = "6";
    // At 60 a second, one step is enough to release the single queued drop.
    properties["ParticlesPerSecond"] = "60";
    icyHot.setProperties(properties);
    offer(icyHot, *fluids, addFluid(*fluids, FT_Steam, Vector2(2.0f, 1.0f)));
    icyHot.update(1.0f / 60.0f);

    ASSERT_EQ(fluids->getNumLiveParticles(FT_Rodur), 1);
    const Vorlane::FluidParticle& drop = fluids->getParticlesForFluid(FT_Rodur)->getParticle(0);
    expectNear(drop.position, Vector2(2.0f, 3.0f), 1e-3f);
    // The difference to oldPosition is the movement of one step: speed 6 times 1/60 second is 0.1.
    // It points straight down although the object is turned.
    expectNear(drop.position - drop.oldPosition, Vector2(0.0f, -0.1f), 1e-4f);
}

TEST(IcyHotTest, RollsThatMatchNoPointReuseTheStepsLastOffsetOrTheCentre) {
    auto fluids = makeFluids();
    IcyHot icyHot(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), fluids.get());
    // Only roll 0 names the point.
    icyHot.addOffsetToMouthWithProbability(Vector2(15.0f, 0.0f), 0.01f);
    // This rate allows 100 drops in a step of 1/60 second, more than the 60 queued, so the single
    // update() below empties the queue and the drops share one remembered offset.
    icyHot.setParticlesPerSecond(6000.0f);
    const int drops = 60;
    for (int i = 0; i < drops; ++i) {
        // The steam lies at least 15 units from both places where drops appear, which keeps it out
        // of their way.
        offer(icyHot, *fluids, addFluid(*fluids, FT_Steam, Vector2(0.0f, -15.0f)));
    }
    // A seed whose first roll of 0 comes neither first nor last.
    for (unsigned int seed = 1;; ++seed) {
        // The search replays the rolls update() will make, one rand() % 100 per drop, and reseeds
        // once a fitting seed is found. If a drop used a different number of random values, the
        // two sequences would no longer match.
        std::srand(seed);
        int firstZero = -1;
        // Without a 0 among the 60 rolls firstZero stays -1, and that seed is rejected as well.
        for (int i = 0; i < drops && firstZero < 0; ++i) {
            firstZero = std::rand() % 100 == 0 ? i : -1;
        }
        if (firstZero > 0 && firstZero < drops - 1) {
            std::srand(seed);
            break;
        }
    }
    icyHot.update(1.0f / 60.0f);
    const Vorlane::FluidParticleSet* water = fluids->getParticlesForFluid(FT_Rodur);
    // With slots 0 to 59 in use, the slot index can be read as the order of release.
    ASSERT_EQ(water->getHighestLiveIndex(), drops - 1);
    int firstAtPoint = -1;
    for (int i = 0; i < drops; ++i) {
        // The limit is halfway between the centre and the point at x = 15, which leaves room for
        // drops that were pushed aside by later ones.
        const bool atPoint = water->getParticle(i).position.x > 7.5f;
        if (firstAtPoint < 0 && atPoint) {
            firstAtPoint = i;
        }
        // Drops before the first roll of 0 start at the centre. From that roll on they start at
        // the point, even though their own rolls match nothing.
        EXPECT_EQ(atPoint, firstAtPoint >= 0) << "drop " << i;
    }
    // This also fails if no drop reached the point, because the value is then still -1.
    EXPECT_GT(firstAtPoint, 0);
}

TEST(IcyHotTest, ADropTheFluidCannotTakeIsLostAndLeavesTheQueue) {
    // There is room for two, and the two FT_Rodur particles below use it up, so the released drop
    // finds no slot. It is taken off the queue all the same and not kept for a later try.
    auto fluids = makeFluids(2);
    IcyHot icyHot(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), fluids.get());
    icyHot.setParticlesPerSecond(60.0f);
    addFluid(*fluids, FT_Rodur, Vector2(5.0f, 5.0f));
    addFluid(*fluids, FT_Rodur, Vector2(-5.0f, 5.0f));
    offer(icyHot, *fluids, addFluid(*fluids, FT_Steam, Vector2(0.0f, 0.0f)));
    icyHot.update(1.0f / 60.0f);
    EXPECT_EQ(icyHot.getPendingDropCount(), 0u);
    EXPECT_EQ(fluids->getNumLiveParticles(FT_Rodur), 2);
}

TEST(IcyHotTest, NewDropsPushTheLastOnesAboutOneKernelRadiusAway) {
    auto fluids = makeFluids();
    IcyHot icyHot(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), fluids.get());
    // One drop leaves per step, so the two catches become drops in two successive updates.
    icyHot.setParticlesPerSecond(60.0f);
    offer(icyHot, *fluids, addFluid(*fluids, FT_Steam, Vector2(0.0f, 0.0f)));
    offer(icyHot, *fluids, addFluid(*fluids, FT_Steam, Vector2(0.0f, 0.0f)));
    icyHot.update(1.0f / 60.0f);
    Vorlane::FluidParticleSet* water = fluids->getParticlesForFluid(FT_Rodur);
    // The first drop has fallen a little when the second comes.
    water->getParticle(0).position += Vector2(0.1f, -0.5f);
    icyHot.update(1.0f / 60.0f);
    ASSERT_EQ(fluids->getNumLiveParticles(FT_Rodur), 2);
    const float apart = (water->getParticle(0).position - water->getParticle(1).position).length();
    EXPECT_NEAR(apart, FluidDescriptions[FT_Rodur].kernelRadius, FluidDescriptions[FT_Rodur].kernelRadius * 0.05f);
}

TEST(IcyHotTest, TheGlowPulsesBetween128And192AndAColdIcicleShinesEveryTenSeconds) {
    Built<IcyHot> icyHot(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr);
    Vorlane::PropertyList properties;
    properties["ObjectType"] = "icicle";
    icyHot.setProperties(properties);
    // The order of these calls matters: the first front sprite is the one whose colour pulses, the
    // second the one that plays the icicle animations. Both have to be there before
    // _initFinished(), which logs an error when sprites are lacking.
    Vorlane::Sprite* glow = icyHot.sprite(true, Vector2(0.0f, 0.0f));
    Vorlane::Sprite* body = icyHot.sprite(true, Vector2(0.0f, 0.0f), {"ICICLE_IDLE", "ICICLE_SHINE"});
    icyHot._initFinished();
    EXPECT_EQ(currentAnimation(body), "ICICLE_IDLE");
    // Both start values lie beyond the expected band, so the first step replaces them.
    int low = 255;
    int high = 0;
    // 600 steps make ten seconds, so the shine is due by the end of the loop.
    for (int i = 0; i < 600; ++i) {
        icyHot.update(1.0f / 60.0f);
        low = std::min<int>(low, glow->getColor().r);
        high = std::max<int>(high, glow->getColor().r);
        EXPECT_EQ(glow->getColor().a, glow->getColor().r);
    }
    EXPECT_EQ(low, 128);
    // The steps may pass the peak of 192 without hitting it exactly, so 191 is enough.
    EXPECT_GE(high, 191);
    EXPECT_EQ(currentAnimation(body), "ICICLE_SHINE");
}

TEST(IcyHotTest, AnObjectFileWithTooFewSpritesIsLoggedAndStillSteps) {
    Built<IcyHot> icyHot(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr);
    icyHot.sprite(true, Vector2(0.0f, 0.0f));
    VorlaneTest::LogCapture log;
    icyHot._initFinished();
    EXPECT_EQ(log.errorCount(), 1);
    run(icyHot, 11.0f);
}

TEST(IcyHotDrawTest, DrawsItsTwoSpritesInTwoBlendPassesAndLeavesTheSecondBlendingStarted) {
    TestSupport::HeadlessGLContext& gl = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
    ASSERT_TRUE(gl.valid()) << gl.error();
    Built<IcyHot> icyHot(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr);
    icyHot.sprite(true, Vector2(0.0f, 0.0f));
    icyHot.sprite(true, Vector2(0.0f, 0.0f));
    Vorlane::SpriteBatch batch;
    batch.start(Vorlane::SpriteBatch::Optimal);
    icyHot.draw(&batch, true, 1.0f);
    // draw() moves the batch from Optimal to OptimalLayered and returns with it still started, so
    // the caller has to flush before the next start().
    EXPECT_EQ(batch.getBatchMode(), Vorlane::SpriteBatch::OptimalLayered);
    bool enabled = false;
    unsigned int src = 0;
    unsigned int dst = 0;
    Vorlane::GraphicsGL::getAlphaBlending(enabled, src, dst);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(src, static_cast<unsigned int>(GL_ONE));
    EXPECT_EQ(dst, static_cast<unsigned int>(GL_ONE_MINUS_SRC_ALPHA));
    batch.flush();
    // Too few sprites draw what there is.
    Built<IcyHot> bare(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr);
    batch.start();
    bare.draw(&batch, false, 1.0f);
    batch.flush();
}

}  // namespace
