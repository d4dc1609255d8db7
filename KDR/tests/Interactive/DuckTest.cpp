/*
 * Loads ducks from property lists, lets simulated time pass with run, and hands them single fluid
 * particles with offer, whose result says whether the duck consumed the particle. What a duck
 * announces collects in reports, where seen holds the glug, full and lost reports and changes
 * holds the success or failure of the goal. Time has to pass before a plain duck takes a particle,
 * because it absorbs at most one per 0.35 s period. Tests that load several ducks share one set of
 * reports and clear it where their counts must start from zero.
 */
#include "DuckFixture.h"

#include "GameConstants.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Cascadoria::StarSeed;
using namespace CascadoriaConstants;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

class DuckTest : public KDRTest::DuckFixture {};

TEST_F(DuckTest, LoadedDuckWaitsEmptyWithItsFourSprites) {
    StarSeed* duck = loadDuck(PropertyList());
    ASSERT_EQ(recorder.reported.size(), 1u);
    EXPECT_FALSE(duck->getKill());
    EXPECT_EQ(duck->getState(), StarSeed::STATE_WAITING);
    EXPECT_EQ(animationOf(duck, 2), "DUCK_EMPTY");
    EXPECT_EQ(animationOf(duck, 3), "IDLE");
    // The level starts at -0.85, away from its target of -1.0 for an empty duck, so it is not
    // simply set to the target on loading.
    EXPECT_FLOAT_EQ(duck->getFillLevel(), -0.85f);
    EXPECT_EQ(duck->getParticlesToHatch(), 5);
    EXPECT_FLOAT_EQ(duck->getCutRadius(), 4.0f);
    EXPECT_TRUE(duck->isVisible());
}

TEST_F(DuckTest, WaterSpacedInTimeFillsTheDuckWithFourGlugsThenFull) {
    StarSeed* duck = loadDuck(PropertyList());
    for (int particle = 1; particle <= 5; ++particle) {
        // 0.4 s is longer than the 0.35 s absorb period, so each of the five offers is taken.
        run(duck, 0.4f);
        EXPECT_TRUE(offer(duck, FT_Rodur)) << "particle " << particle;
        // The count returns to 0 with the fifth particle, so a full duck cannot be recognised by
        // its count; its state tells.
        EXPECT_EQ(duck->getParticlesReceived(), particle == 5 ? 0 : particle);
    }
    // One report per particle: four glugs with reason 0, then the full report in place of a fifth
    // glug.
    ASSERT_EQ(reports.seen.size(), 5u);
    for (int glug = 0; glug < 4; ++glug) {
        const StarSeed::SeedCallbackParameters& report = reports.seen[glug];
        EXPECT_EQ(report.reason, 0);
        EXPECT_TRUE(report.splash);
        EXPECT_FLOAT_EQ(report.radius, 0.0f);
        EXPECT_FLOAT_EQ(report.pitch, 1.0f);
        EXPECT_EQ(report.seed, duck);
        KDRTest::expectNear(report.position, Vector2(10.0f, 20.0f));
    }
    EXPECT_EQ(reports.seen[4].reason, StarSeed::REASON_FULL);
    EXPECT_TRUE(reports.seen[4].splash);
    // The goal hears only of the end, not of the glugs before it.
    ASSERT_EQ(reports.changes.size(), 1u);
    EXPECT_TRUE(reports.changes[0].succeeded);
    EXPECT_FALSE(reports.changes[0].failed);
    EXPECT_EQ(duck->getState(), StarSeed::STATE_FULL);
    EXPECT_EQ(animationOf(duck, 2), "DUCK_FULL");
    // The shapes go at once, while the sprites still have their fade to play.
    EXPECT_EQ(duck->getShapeCount(), 0);
    EXPECT_TRUE(duck->getGlobalShapes().empty());

    // It swells to three times its size while it fades, then removes itself.
    const Vector2 rest = duck->getBodyScale();
    // Halfway through the 0.25 s fade: the scale is 1 + 2 * 0.5 = 2 times the rest size and alpha
    // is 255 * 0.5, about 127.
    run(duck, 0.125f, 0.125f);
    EXPECT_FALSE(duck->getKill());
    KDRTest::expectNear(sprite(duck, 2)->getLocalScale(), rest * 2.0f);
    EXPECT_NEAR(duck->getColor().a, 127, 1);
    // This brings the total to 0.375 s, past the end of the fade, so alpha has to stop at 0 and
    // not wrap round.
    run(duck, 0.25f, 0.125f);
    EXPECT_TRUE(duck->getKill());
    EXPECT_EQ(duck->getColor().a, 0);
}

TEST_F(DuckTest, ParticlesFasterThanTheAbsorbPeriodPassThrough) {
    const struct {
        float spacing;
        int offers;
        int taken;
    } cases[] = {
        {0.1f, 12, 3},  // one taken in every four: 0.4 s, 0.8 s, 1.2 s
        {0.2f, 6, 3},   // every second one
        {0.4f, 3, 3},
    };
    // The timer restarts when a particle is absorbed, not when one is refused. At 0.2 s spacing
    // the first offer comes too early, the second at 0.4 s is taken, and the wait begins again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        StarSeed* duck = loadDuck(PropertyList());
        int taken = 0;
        for (int i = 0; i < c.offers; ++i) {
            run(duck, c.spacing, 0.1f);
            taken += offer(duck, FT_Rodur) ? 1 : 0;
        }
        EXPECT_EQ(taken, c.taken);
        // Three particles stay below the five needed to hatch, so the count has not been reset and
        // equals the number taken.
        EXPECT_EQ(duck->getParticlesReceived(), c.taken);
    }
}

TEST_F(DuckTest, OnlyAFluidNeitherAllowedNorIgnoredKillsTheDuck) {
    // Setting IgnoreFluid replaces the default instead of adding to it: once mud is ignored, steam
    // kills. AllowedFluid replaces likewise, so plain water kills a duck that wants contaminated
    // water.
    const struct {
        const char* name;
        PropertyList properties;
        int fluid;
        bool lost;
    } cases[] = {
        {"steam is ignored by default", PropertyList(), FT_Steam, false},
        {"mud", PropertyList(), FT_Mud, true},
        {"contaminated water", PropertyList(), FT_Contaminated, true},
        {"ooze", PropertyList(), FT_Lava, true},
        {"ignored mud", props({{"IgnoreFluid", "mud"}}), FT_Mud, false},
        {"steam once mud is ignored", props({{"IgnoreFluid", "mud"}}), FT_Steam, true},
        {"water for a poison duck", props({{"AllowedFluid", "contaminatedwater"}}), FT_Rodur, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reports are shared by the ducks of all cases; without this the counts below would
        // include earlier losses.
        reports.clear();
        StarSeed* duck = loadDuck(c.properties);
        run(duck, 0.4f);
        // A deadly particle is consumed too, so true means taken, not welcome. An ignored one
        // returns false and leaves the duck waiting.
        EXPECT_EQ(offer(duck, c.fluid), c.lost);
        EXPECT_EQ(duck->getState(), c.lost ? StarSeed::STATE_LOST : StarSeed::STATE_WAITING);
        EXPECT_EQ(reports.count(StarSeed::REASON_LOST), c.lost ? 1u : 0u);
        ASSERT_EQ(reports.changes.size(), c.lost ? 1u : 0u);
        if (c.lost) {
            EXPECT_FALSE(reports.changes[0].succeeded);
            EXPECT_TRUE(reports.changes[0].failed);
            EXPECT_TRUE(reports.seen.back().splash);
            EXPECT_EQ(duck->getShapeCount(), 0);
        }
    }
}

TEST_F(DuckTest, WrongFluidWaitsForTheAbsorbPeriodAfterTheLastAbsorption) {
    StarSeed* duck = loadDuck(PropertyList());
    run(duck, 0.4f);
    ASSERT_TRUE(offer(duck, FT_Rodur));
    // Only 0.2 s since the water was absorbed: even mud passes through unharmed. The next 0.2 s
    // bring the wait to 0.4 s, and the same fluid kills.
    run(duck, 0.2f);
    EXPECT_FALSE(offer(duck, FT_Mud));
    EXPECT_EQ(duck->getState(), StarSeed::STATE_WAITING);
    run(duck, 0.2f);
    EXPECT_TRUE(offer(duck, FT_Mud));
    EXPECT_EQ(duck->getState(), StarSeed::STATE_LOST);

    // Lost once: later particles neither report nor count again.
    EXPECT_FALSE(offer(duck, FT_Mud));
    // Long enough for the 0.25 s fade to end, which is why the duck is marked for removal below.
    run(duck, 0.4f);
    EXPECT_FALSE(offer(duck, FT_Mud));
    EXPECT_EQ(reports.count(StarSeed::REASON_LOST), 1u);
    EXPECT_EQ(reports.changes.size(), 1u);
    EXPECT_TRUE(duck->getKill());
}

TEST_F(DuckTest, LostDuckShrinksAndDarkensThenRemovesItself) {
    StarSeed* duck = loadDuck(PropertyList());
    run(duck, 0.4f);
    ASSERT_TRUE(offer(duck, FT_Mud));
    const Vector2 rest = duck->getBodyScale();
    // Half of the 0.25 s fade: the scale has gone from 1 to 0.5 of the rest size and red from 255
    // to about 127. The checks read sprites 3, 0 and 1, as the effect is not limited to one of
    // them.
    run(duck, 0.125f, 0.125f);
    KDRTest::expectNear(sprite(duck, 3)->getLocalScale(), rest * 0.5f);
    EXPECT_NEAR(sprite(duck, 0)->getColor().r, 127, 1);
    EXPECT_FALSE(duck->getKill());
    run(duck, 0.25f, 0.125f);
    EXPECT_TRUE(duck->getKill());
    EXPECT_EQ(sprite(duck, 1)->getColor().a, 0);
}

TEST_F(DuckTest, SpongeSoaksItsFillAtOnceThenGlugsThreeTimesBeforeItIsFull) {
    StarSeed* duck = loadDuck(props({{"IsSponge", "1"}}));
    ASSERT_TRUE(duck->isSponge());
    // No time passes between these offers: a sponge does not wait for the absorb period, but it
    // refuses the sixth and seventh once it holds its five.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(offer(duck, FT_Rodur), i < 5) << i;
    }
    EXPECT_EQ(duck->getParticlesReceived(), 5);
    // Soaking is silent. The glugs come from update, spaced by the absorb period.
    EXPECT_TRUE(reports.seen.empty());

    std::vector<float> glugTimes;
    float t = 0.0f;
    // The time limit keeps the loop finite if the duck never reports full; the three glugs and the
    // full report need about 4 * 0.35 = 1.4 s.
    while (reports.count(StarSeed::REASON_FULL) == 0 && t < 3.0f) {
        const size_t before = reports.seen.size();
        duck->update(kStep);
        t += kStep;
        // The size check makes sure that this step added a report; otherwise the last glug would
        // be recorded again on every step.
        if (reports.seen.size() > before && reports.seen.back().reason == 0) {
            glugTimes.push_back(t);
        }
    }
    ASSERT_EQ(glugTimes.size(), 3u);
    // One glug per absorb period, the first once the period has passed.
    EXPECT_NEAR(glugTimes[0], 0.35f, 2 * kStep);
    EXPECT_NEAR(glugTimes[1] - glugTimes[0], 0.35f, 2 * kStep);
    EXPECT_NEAR(glugTimes[2] - glugTimes[1], 0.35f, 2 * kStep);
    for (const auto& glug : reports.withReason(0)) {
        EXPECT_TRUE(glug.splash);
        // With all five particles in, the pitch is 0.75 + 0.75 * 5 / 5 = 1.5.
        EXPECT_FLOAT_EQ(glug.pitch, 1.5f);
    }
    ASSERT_EQ(reports.count(StarSeed::REASON_FULL), 1u);
    // The loop ends in the step that reports full, so t is the time of that report, one more
    // period after the last glug.
    EXPECT_NEAR(t - glugTimes[2], 0.35f, 2 * kStep);
    EXPECT_EQ(duck->getState(), StarSeed::STATE_FULL);
    ASSERT_EQ(reports.changes.size(), 1u);
    EXPECT_TRUE(reports.changes[0].succeeded);
    // A sponge full in its step keeps its shapes, and still swells and fades.
    EXPECT_EQ(duck->getShapeCount(), 1);
    // A single step is not enough to finish the fade; the 0.3 s after it are.
    duck->update(kStep);
    EXPECT_FALSE(duck->getKill());
    run(duck, 0.3f);
    EXPECT_TRUE(duck->getKill());
}

TEST_F(DuckTest, SpongeGlugsWhileItAbsorbsWithThePitchOfItsFill) {
    StarSeed* duck = loadDuck(props({{"IsSponge", "1"}, {"NumParticlesToHatch", "4"}}));
    // The period runs out while the sponge is still empty, and an empty sponge makes no glug. The
    // first update after the particle then glugs without further waiting.
    run(duck, 0.4f);
    ASSERT_TRUE(offer(duck, FT_Rodur));
    duck->update(kStep);
    const auto glugs = reports.withReason(0);
    ASSERT_EQ(glugs.size(), 1u);
    // One particle of four gives 0.75 + 0.1875 = 0.9375.
    EXPECT_FLOAT_EQ(glugs[0].pitch, 0.75f + 0.75f * 1.0f / 4.0f);
}

TEST_F(DuckTest, WrongFluidTurnsASpongeIntoALostDuck) {
    StarSeed* duck = loadDuck(props({{"IsSponge", "1"}}));
    ASSERT_TRUE(offer(duck, FT_Rodur));
    // Steam is ignored by a sponge as well. The mud right after it is taken with no wait since the
    // water, unlike in a plain duck.
    EXPECT_FALSE(offer(duck, FT_Steam));
    EXPECT_TRUE(offer(duck, FT_Mud));
    EXPECT_FALSE(duck->isSponge());
    EXPECT_EQ(duck->getState(), StarSeed::STATE_LOST);
    EXPECT_EQ(reports.count(StarSeed::REASON_LOST), 1u);
    ASSERT_EQ(reports.changes.size(), 1u);
    EXPECT_TRUE(reports.changes[0].failed);
}

TEST_F(DuckTest, FillTargetFollowsTheShareReceivedAndDrainsOnceFull) {
    // The target is -(1 - received / 5) when filling up, so two particles give -0.6, and it jumps
    // to -2 once full. Down mirrors the signs, and an unknown direction behaves like up.
    const struct {
        const char* direction;
        float start;
        std::vector<float> targets;  // after 0 to 4 particles, then full
    } cases[] = {
        {"up", -0.85f, {-1.0f, -0.8f, -0.6f, -0.4f, -0.2f, -2.0f}},
        {"Down", 0.85f, {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 2.0f}},
        {"sideways", -0.85f, {-1.0f, -0.8f, -0.6f, -0.4f, -0.2f, -2.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        StarSeed* duck = loadDuck(props({{"FillDirection", c.direction}}));
        EXPECT_FLOAT_EQ(duck->getFillLevel(), c.start);
        for (size_t i = 0; i < c.targets.size(); ++i) {
            // Checked before the offer, so index i is the target after i particles; index 5 is
            // read when the duck is already full.
            EXPECT_NEAR(duck->getFillTarget(), c.targets[i], 1e-6f) << i;
            run(duck, 0.4f);
            offer(duck, FT_Rodur);
        }
    }
}

TEST_F(DuckTest, TimeStretchSlowsEveryDuckTimer) {
    StarSeed* duck = loadDuck(PropertyList());
    duck->setTimeStretch(2.0f);
    // A stretch of 2 makes the absorb period 0.35 * 2 = 0.7 s: 0.6 s is too short, 0.8 s in total
    // is enough.
    run(duck, 0.6f);
    EXPECT_FALSE(offer(duck, FT_Rodur));
    run(duck, 0.2f);
    EXPECT_TRUE(offer(duck, FT_Rodur));
}

TEST_F(DuckTest, TimeStretchOfZeroOrLessIsRefused) {
    for (float stretch : {0.0f, -1.0f}) {
        SCOPED_TRACE(stretch);
        VorlaneTest::LogCapture log;
        StarSeed* duck = loadDuck(PropertyList());
        duck->setTimeStretch(stretch);
        EXPECT_EQ(log.errorCount(), 1u);
        EXPECT_FLOAT_EQ(duck->getTimeStretch(), 1.0f);
        // With the stretch still at 1 the normal period applies, so 0.4 s is enough again.
        run(duck, 0.4f);
        EXPECT_TRUE(offer(duck, FT_Rodur));
        EXPECT_TRUE(std::isfinite(duck->getWorldPosition().x));
    }
}

TEST_F(DuckTest, HatchCountOfZeroOrLessIsRefused) {
    for (const char* count : {"0", "-3"}) {
        SCOPED_TRACE(count);
        VorlaneTest::LogCapture log;
        StarSeed* duck = loadDuck(props({{"NumParticlesToHatch", count}}));
        EXPECT_EQ(log.errorCount(), 1u);
        EXPECT_EQ(duck->getParticlesToHatch(), 5);
        // The target depends on the share of the hatch count received; -1 is the value for none of
        // the default five.
        EXPECT_FLOAT_EQ(duck->getFillTarget(), -1.0f);
    }
    // One is the smallest count accepted, and the first particle then fills the duck.
    StarSeed* one = loadDuck(props({{"NumParticlesToHatch", "1"}}));
    run(one, 0.4f);
    EXPECT_TRUE(offer(one, FT_Rodur));
    EXPECT_EQ(one->getState(), StarSeed::STATE_FULL);
}

TEST_F(DuckTest, DuckWithFewerThanFourSpritesReportsLoadedThenRemovesItself) {
    for (int sprites : {0, 3}) {
        SCOPED_TRACE(sprites);
        VorlaneTest::LogCapture log;
        // The recorder keeps the ducks of earlier cases, and the comparison below expects this one
        // alone.
        recorder.reported.clear();
        StarSeed* duck = loadDuck(PropertyList(), Vector2(0.0f, 0.0f), sprites);
        EXPECT_EQ(recorder.reported, std::vector<Cascadoria::InteractiveObject*>{duck});
        EXPECT_TRUE(duck->getKill());
        EXPECT_TRUE(log.contains("fewer than four sprites"));
        // The duck is marked for removal but still exists, so it must withstand updates and
        // offers, and it reports no loss.
        run(duck, 1.0f);
        EXPECT_FALSE(offer(duck, FT_Mud));
        EXPECT_TRUE(reports.seen.empty());
    }
}

TEST_F(DuckTest, KillMeReportsTheLossAndGoesAtOnce) {
    StarSeed* duck = loadDuck(PropertyList());
    duck->killMe();
    // No fade is played here: the duck is marked in the call itself, whereas a duck lost to mud
    // first shrinks for 0.25 s.
    EXPECT_TRUE(duck->getKill());
    EXPECT_EQ(duck->getState(), StarSeed::STATE_LOST);
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].reason, StarSeed::REASON_LOST);
    EXPECT_TRUE(reports.seen[0].splash);
    ASSERT_EQ(reports.changes.size(), 1u);
    EXPECT_TRUE(reports.changes[0].failed);
}

TEST_F(DuckTest, KillMeLeavesAFullOrLostDuckAsItEnded) {
    StarSeed* full = loadDuck(props({{"NumParticlesToHatch", "1"}}));
    run(full, 0.4f);
    ASSERT_TRUE(offer(full, FT_Rodur));
    StarSeed* lost = loadDuck(PropertyList());
    run(lost, 0.4f);
    ASSERT_TRUE(offer(lost, FT_Mud));
    // Drops the full and lost reports of the setup, so anything found below came from killMe.
    reports.clear();
    full->killMe();
    lost->killMe();
    EXPECT_EQ(full->getState(), StarSeed::STATE_FULL);
    EXPECT_TRUE(reports.seen.empty());
    EXPECT_TRUE(reports.changes.empty());
}

TEST_F(DuckTest, DuckWithoutCallbacksStillFillsAndGoes) {
    StarSeed* duck = loadDuck(props({{"NumParticlesToHatch", "2"}}));
    // Empty callbacks replace those set on loading, so the duck must cope with having nobody to
    // call.
    duck->setStateChangeCallback(Vorlane::CallbackPtr());
    duck->setGameStateCallback(Vorlane::CallbackPtr());
    for (int i = 0; i < 2; ++i) {
        run(duck, 0.4f);
        EXPECT_TRUE(offer(duck, FT_Rodur));
    }
    run(duck, 0.3f);
    EXPECT_TRUE(duck->getKill());
    EXPECT_TRUE(reports.seen.empty());
}

TEST_F(DuckTest, KindAndDuckTypeFromTheProperties) {
    const struct {
        const char* starType;
        const char* fluid;
        StarSeed::StarType type;
        int duckType;
    } cases[] = {
        {"", "rodur", StarSeed::ST_Normal, FT_Rodur},
        {"normal", "contaminatedwater", StarSeed::ST_Normal, FT_Contaminated},
        {"MEGA", "mud", StarSeed::ST_Mega, 5},
        {"Baby", "rodur", StarSeed::ST_Baby, 6},
        {"teleport", "rodur", StarSeed::ST_Teleport, 7},
    };
    // A normal duck takes its duck type from its allowed fluid. The other kinds have fixed types
    // whatever the fluid: MEGA gives 5 even with mud. Case does not matter in StarType, and an
    // empty string means normal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.starType);
        StarSeed* duck = loadDuck(props({{"StarType", c.starType}, {"AllowedFluid", c.fluid}}));
        EXPECT_EQ(duck->getStarType(), c.type);
        EXPECT_EQ(duck->getDuckType(), c.duckType);
        EXPECT_EQ(StarSeed::isTypePlatinum(c.type), c.type != StarSeed::ST_Normal);
        // A normal duck starts with this flag already set, the platinum kinds with it clear.
        EXPECT_EQ(duck->isPlatinumIntroTriggered(), c.type == StarSeed::ST_Normal);
        EXPECT_FLOAT_EQ(duck->getAbsorbPeriod(), 0.35f);
    }
}

TEST_F(DuckTest, TiltTurnsTheDuckTowardItWithASoftSpring) {
    StarSeed* duck = loadDuck(PropertyList());
    // Gravity along +x asks for a quarter turn; the spring rocks the duck there and settles.
    duck->setTilt(Vector2(1.0f, 0.0f));
    duck->update(kStep);
    duck->update(kStep);
    EXPECT_GT(duck->getWorldAngle(), 0.0f);
    // Ten seconds let the rocking die down; the tolerance of 0.05 radians, about 3 degrees, allows
    // for what is left of it.
    run(duck, 10.0f);
    EXPECT_NEAR(duck->getWorldAngle(), Vorlane::HALF_PI, 0.05f);
}

}  // namespace
