/*
 * Checks how platinum StarSeed ducks come out of hiding: they take and report nothing until a full
 * or light intro is triggered, play that intro in their kind's own time, and end in STATE_WAITING.
 * A test loads a duck through platinum(), triggers it, steps it with run() or update(), then
 * compares its state and sprites with the events the fixture gathered in reports. That list keeps
 * growing across ducks and steps until a test clears it. Step lengths matter, since the expected
 * values belong to exact points of an intro.
 */
#include "DuckFixture.h"

#include "GameConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Cascadoria::StarSeed;
using namespace CascadoriaConstants;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

class PlatinumDuckTest : public KDRTest::DuckFixture {
protected:
    // Takes extra by value, so the caller's list stays as it was, and writes StarType last, so
    // kind wins over one already in extra. The duck stands at (10, 20), the point from which the
    // tests measure blasts and stars.
    StarSeed* platinum(const char* kind, PropertyList extra = PropertyList()) {
        extra["StarType"] = kind;
        return loadDuck(extra, Vector2(10.0f, 20.0f));
    }
};

TEST_F(PlatinumDuckTest, PlatinumDucksWaitHiddenAndTakeNothing) {
    for (const char* kind : {"mega", "baby", "teleport"}) {
        SCOPED_TRACE(kind);
        reports.clear();
        StarSeed* duck = platinum(kind);
        EXPECT_EQ(duck->getState(), StarSeed::STATE_HIDDEN);
        EXPECT_FALSE(duck->isPlatinumIntroTriggered());
        // A full second of updates must not bring a hidden duck out by itself.
        run(duck, 1.0f);
        EXPECT_FALSE(duck->isVisible());
        EXPECT_FALSE(offer(duck, FT_Rodur));
        EXPECT_FALSE(offer(duck, FT_Mud));
        EXPECT_EQ(duck->getParticlesReceived(), 0);
        EXPECT_TRUE(reports.seen.empty());
    }
}

TEST_F(PlatinumDuckTest, IntrosStartOnlyOnceAndOnlyFromHiding) {
    // The two normal rows stay in STATE_WAITING: a duck of that kind isn't hiding, so both
    // triggers leave it alone.
    const struct {
        const char* kind;
        bool light;
        int state;
    } cases[] = {
        {"mega", false, StarSeed::STATE_MEGA_INTRO},
        {"baby", false, StarSeed::STATE_BABY_INTRO},
        {"teleport", false, StarSeed::STATE_TELEPORT_INTRO},
        {"mega", true, StarSeed::STATE_MEGA_LIGHT_INTRO},
        {"baby", true, StarSeed::STATE_BABY_LIGHT_INTRO},
        {"teleport", true, StarSeed::STATE_TELEPORT_LIGHT_INTRO},
        {"normal", false, StarSeed::STATE_WAITING},
        {"normal", true, StarSeed::STATE_WAITING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.light ? " light" : " full"));
        StarSeed* duck = platinum(c.kind);
        // The state is checked after each trigger, with one kStep in between. That step must be
        // shorter than the 0.175 s baby intro, or the second check would find the duck already
        // waiting.
        for (int twice = 0; twice < 2; ++twice) {
            if (c.light) {
                duck->triggerPlatinumLightIntro(1.0f);
            } else {
                duck->triggerPlatinumIntro();
            }
            EXPECT_EQ(duck->getState(), c.state);
            // The second trigger finds the duck no longer hidden.
            duck->update(kStep);
        }
    }
}

TEST_F(PlatinumDuckTest, MegaFullIntroDropsInThenBlastsOnceAndSendsFortyStarsAStep) {
    // These differ from the defaults of 7.5 and 2000, so the blast below shows that the properties
    // reach it.
    StarSeed* duck = platinum("mega", props({{"BlastRadius", "9"}, {"BlastPower", "1500"}, {"CutsRock", "1"}}));
    const Vector2 rest = duck->getBodyScale();
    duck->triggerPlatinumIntro();
    // Three steps of 0.125 s make 0.375 s, half of a 0.75 s fall-in. The step is an exact binary
    // fraction, so no rounding builds up.
    run(duck, 0.375f, 0.125f);
    // Halfway through the fall-in: twice the size, half faded in.
    KDRTest::expectNear(sprite(duck, 2)->getLocalScale(), rest * 2.0f);
    EXPECT_NEAR(duck->getColor().a, 127, 1);
    EXPECT_EQ(reports.count(StarSeed::REASON_EXPLOSION), 0u);

    // Four more steps reach 0.875 s, just past the fall-in, by which time the blast and the poof
    // have come and the duck waits.
    run(duck, 0.5f, 0.125f);
    EXPECT_EQ(duck->getState(), StarSeed::STATE_WAITING);
    const auto blasts = reports.withReason(StarSeed::REASON_EXPLOSION);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_FLOAT_EQ(blasts[0].radius, 9.0f);
    EXPECT_FLOAT_EQ(blasts[0].power, 1500.0f);
    EXPECT_TRUE(blasts[0].cutsRock);
    KDRTest::expectNear(blasts[0].position, Vector2(10.0f, 20.0f));
    const auto poofs = reports.withReason(StarSeed::REASON_POOF);
    ASSERT_EQ(poofs.size(), 1u);
    EXPECT_FLOAT_EQ(poofs[0].scale, 2.0f);
    // The full 4 s are still on the timer, so the loop below sees the wave from its beginning.
    EXPECT_FLOAT_EQ(duck->getShockwaveTimer(), 4.0f);
    KDRTest::expectNear(sprite(duck, 2)->getLocalScale(), rest);

    // 4 s of stars in steps of 0.25 s: 40 a step, racing outward as (1 - left / 4)^3 x 100.
    for (int step = 1; step <= 17; ++step) {
        reports.clear();
        duck->update(0.25f);
        const auto stars = reports.withReason(StarSeed::REASON_SHOCKWAVE_STAR);
        // Sixteen steps of 0.25 s use up the 4 s; the seventeenth shows that the stars stop.
        if (step > 16) {
            EXPECT_TRUE(stars.empty());
            continue;
        }
        ASSERT_EQ(stars.size(), 40u) << step;
        // At step 8 k is 0.5, so the stars stand 100 x 0.125 = 12.5 units out; at step 16 they
        // reach 100.
        const float k = static_cast<float>(step) / 16.0f;
        for (const auto& star : stars) {
            EXPECT_NEAR((star.position - Vector2(10.0f, 20.0f)).length(), 100.0f * k * k * k, 1e-3f);
            // CutsRock and BlastRadius belong to the blast: the stars of this duck cut no rock and
            // keep a radius of 4, not 9.
            EXPECT_FALSE(star.cutsRock);
            EXPECT_FLOAT_EQ(star.radius, 4.0f);
        }
    }
    EXPECT_EQ(reports.count(StarSeed::REASON_EXPLOSION), 0u);
}

TEST_F(PlatinumDuckTest, MegaLightIntroBlastsInItsFirstStepAndHasNoShockwave) {
    StarSeed* duck = platinum("mega");
    duck->triggerPlatinumLightIntro(1.0f);
    duck->update(kStep);
    // Both events come within one step, the poof first. The size is asserted before seen is
    // indexed.
    ASSERT_EQ(reports.seen.size(), 2u);
    EXPECT_EQ(reports.seen[0].reason, StarSeed::REASON_POOF);
    EXPECT_FLOAT_EQ(reports.seen[0].scale, 2.0f);
    EXPECT_EQ(reports.seen[1].reason, StarSeed::REASON_EXPLOSION);
    EXPECT_FLOAT_EQ(reports.seen[1].radius, 7.5f);
    EXPECT_FLOAT_EQ(reports.seen[1].power, 2000.0f);
    // Runs past the 1 s intro without clearing reports, so the counts below also cover the first
    // step and show that nothing is repeated at the end.
    run(duck, 1.1f);
    EXPECT_EQ(duck->getState(), StarSeed::STATE_WAITING);
    EXPECT_EQ(reports.count(StarSeed::REASON_EXPLOSION), 1u);
    EXPECT_EQ(reports.count(StarSeed::REASON_SHOCKWAVE_STAR), 0u);
    EXPECT_EQ(reports.count(StarSeed::REASON_POOF), 1u);
}

TEST_F(PlatinumDuckTest, GrowingIntrosLastTheirKindsTimeWithOnePoof) {
    // The light rows pass the same 1.0 to their trigger, so their different durations come from
    // the kind.
    const struct {
        const char* kind;
        bool light;
        float duration;
        float poofScale;
    } cases[] = {
        {"mega", true, 1.0f, 2.0f},
        {"teleport", true, 0.5f, 1.0f},
        {"baby", true, 0.175f, 0.5f},
        {"baby", false, 0.175f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.light ? " light" : " full"));
        reports.clear();
        StarSeed* duck = platinum(c.kind);
        const Vector2 rest = duck->getBodyScale();
        if (c.light) {
            duck->triggerPlatinumLightIntro(1.0f);
        } else {
            duck->triggerPlatinumIntro();
        }
        // Halfway: half grown from nothing, sprite 1 too.
        run(duck, c.duration / 2.0f, c.duration / 2.0f);
        KDRTest::expectNear(sprite(duck, 3)->getLocalScale(), rest * 0.5f);
        KDRTest::expectNear(sprite(duck, 1)->getLocalScale(), rest * 0.5f);
        EXPECT_TRUE(duck->isVisible());
        // One step of 0.6 on top of the half makes 1.1 durations. The overshoot has to be cut off,
        // so that scale ends at rest and alpha at 255.
        run(duck, c.duration * 0.6f, c.duration * 0.6f);
        EXPECT_EQ(duck->getState(), StarSeed::STATE_WAITING);
        KDRTest::expectNear(sprite(duck, 3)->getLocalScale(), rest);
        EXPECT_EQ(duck->getColor().a, 255);
        const auto poofs = reports.withReason(StarSeed::REASON_POOF);
        ASSERT_EQ(poofs.size(), 1u);
        EXPECT_FLOAT_EQ(poofs[0].scale, c.poofScale);
        // Now it fills like any duck.
        run(duck, 0.4f);
        EXPECT_TRUE(offer(duck, FT_Rodur));
    }
}

TEST_F(PlatinumDuckTest, TeleportSpiralIntroRunsEightSecondsThenFlashesAndItsShockwaveRunsOn) {
    StarSeed* duck = platinum("teleport");
    duck->triggerPlatinumIntro();
    // The checks stand at 7.9 and 8.1 s, either side of the 8 s mark, because 0.1 has no exact
    // float value and the sum may drift.
    run(duck, 7.9f, 0.1f);
    EXPECT_EQ(duck->getIntroPhase(), 0);
    EXPECT_EQ(reports.count(StarSeed::REASON_SPIRAL_DONE), 0u);
    EXPECT_FALSE(offer(duck, FT_Rodur));
    run(duck, 0.2f, 0.1f);
    const auto done = reports.withReason(StarSeed::REASON_SPIRAL_DONE);
    ASSERT_EQ(done.size(), 1u);
    KDRTest::expectNear(done[0].position, Vector2(10.0f, 20.0f));
    EXPECT_EQ(duck->getIntroPhase(), 1);
    // The flash, phase 1, still belongs to the intro state. It is on at 8.5 s and over by 8.7 s.
    EXPECT_EQ(duck->getState(), StarSeed::STATE_TELEPORT_INTRO);
    run(duck, 0.4f, 0.1f);
    EXPECT_EQ(duck->getState(), StarSeed::STATE_TELEPORT_INTRO);
    run(duck, 0.2f, 0.1f);
    EXPECT_EQ(duck->getState(), StarSeed::STATE_WAITING);
    // The intro shockwave's timer goes on in the waiting state up to 2.5 s, then stops.
    const float afterFlash = duck->getIntroTimer();
    // Below 1 although more than 8 s have passed since the trigger, so the timer has started
    // afresh since then.
    EXPECT_LT(afterFlash, 1.0f);
    run(duck, 1.0f, 0.1f);
    EXPECT_NEAR(duck->getIntroTimer(), afterFlash + 1.0f, 1e-3f);
    // Three more seconds would carry a running timer past 4 s. The bound of 2.7 leaves room for
    // one 0.1 s step beyond 2.5.
    run(duck, 3.0f, 0.1f);
    EXPECT_GT(duck->getIntroTimer(), 2.5f);
    EXPECT_LT(duck->getIntroTimer(), 2.7f);
}

}  // namespace
