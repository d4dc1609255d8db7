/*
 * Pins down how a ParticleSet hands out slots, ages and moves its particles, and derives colour
 * and size from a particle's life. Two helpers add particles and return the slot index, which the
 * tests then use to read or overwrite fields through getParticle. Most tests build a small set,
 * step it with updateParticles and compare exact values, so the order of work inside an update
 * (life, then motion) is part of what they fix. Colour and size are computed on request from the
 * remaining life, which lets tests set life directly instead of stepping to it.
 */
#include "Graphics/Particles/ParticleSet.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Vorlane;

namespace {

// Index starts at -2, a value no test expects, so a returned -1 shows that addParticle wrote it on
// failure. The bool result is dropped because callers judge by the index.
int addAtRest(ParticleSet& set, const Vector2& position = Vector2(0, 0)) {
    int index = -2;
    set.addParticle(1.0f, position, 0.0f, Vector2(1, 1), index);
    return index;
}

// Motion comes from the gap between position and oldPosition: the default gives a particle at
// rest, while (-1, 0) makes it drift one unit along +x per update. A negative life means it does
// not expire.
int addWithLife(ParticleSet& set, float life, const Vector2& oldPosition = Vector2(0, 0)) {
    int index = -2;
    set.addParticle(1.0f, Vector2(0, 0), oldPosition, 0.0f, Vector2(2, 2), Vector2(0, 0), Vector2(0, 0), life, 0.0f,
                    0, index);
    return index;
}

TEST(ParticleSetTest, HandsOutSlotsInOrderAndReusesTheLastFreedFirst) {
    ParticleSet set(3);
    EXPECT_EQ(-1, set.getHighestLiveIndex());
    EXPECT_EQ(0, addAtRest(set));
    EXPECT_EQ(1, addAtRest(set));
    EXPECT_EQ(2, addAtRest(set));
    // Freed slots come back like a stack: 1 is freed first and 0 last, so the next adds get 0 and
    // then 1.
    set.removeParticle(1);
    set.removeParticle(0);
    EXPECT_EQ(0, addAtRest(set));
    EXPECT_EQ(1, addAtRest(set));
    EXPECT_EQ(3u, set.getNumLiveParticles());
}

TEST(ParticleSetTest, AFullSetLogsAndGivesNoSlot) {
    ParticleSet set(3);
    for (int i = 0; i < 3; ++i) {
        addAtRest(set);
    }
    VorlaneTest::LogCapture log;
    // Starts at a plausible index, so the check for -1 proves that a refused add overwrites the
    // caller's variable rather than leaving it stale.
    int index = 7;
    EXPECT_FALSE(set.addParticle(1.0f, Vector2(0, 0), 0.0f, Vector2(1, 1), index));
    EXPECT_EQ(-1, index);
    ASSERT_EQ(1u, log.entries().size());
    EXPECT_EQ("Vorlane", log.entries()[0].category);
    EXPECT_EQ(Logger::INFO, log.entries()[0].severity);
    EXPECT_EQ("No more free particles!!!\n", log.entries()[0].message);
}

TEST(ParticleSetTest, RemovingADeadSlotChangesNothing) {
    ParticleSet set(3);
    addAtRest(set);
    addAtRest(set);
    set.removeParticle(1);
    // If the second removal put slot 1 on the free list again, two later adds would share it. The
    // adds below must therefore give 1, 2 and then -1.
    set.removeParticle(1);
    EXPECT_EQ(1u, set.getNumLiveParticles());
    EXPECT_EQ(2u, set.getNumFreeSlots());
    EXPECT_EQ(1, addAtRest(set));
    EXPECT_EQ(2, addAtRest(set));
    EXPECT_EQ(-1, addAtRest(set));
}

TEST(ParticleSetTest, HighestLiveIndexWalksDownButNeverBelowZero) {
    ParticleSet set(6);
    for (int i = 0; i < 6; ++i) {
        addAtRest(set);
    }
    for (int i = 1; i < 5; ++i) {
        set.removeParticle(i);
    }
    EXPECT_EQ(5, set.getHighestLiveIndex());
    // With 1 to 4 already dead, removing 5 has to skip four dead slots to reach 0. Once slot 0
    // dies too the answer stays 0, so 0 does not prove that a particle is alive; the live count
    // does. A set that has not held a particle reports -1 instead.
    set.removeParticle(5);
    EXPECT_EQ(0, set.getHighestLiveIndex());
    set.removeParticle(0);
    EXPECT_EQ(0, set.getHighestLiveIndex());
    EXPECT_EQ(0u, set.getNumLiveParticles());
}

TEST(ParticleSetTest, InitParticlesGivesFreshSlotsEvenOnASetThatHasSome) {
    ParticleSet empty;
    EXPECT_EQ(0u, empty.getNumParticles());
    empty.initParticles(2);
    EXPECT_EQ(2u, empty.getNumParticles());
    EXPECT_EQ(0, addAtRest(empty));
    EXPECT_EQ(1, addAtRest(empty));

    // Appending 0..n-1 to a list that still holds them would hand one slot out twice.
    ParticleSet used(3);
    addAtRest(used);
    // Re-initialising drops the live particle as well: all three slots are free again and come out
    // from 0, and the fourth add fails.
    used.initParticles(3);
    EXPECT_EQ(0u, used.getNumLiveParticles());
    EXPECT_EQ(3u, used.getNumFreeSlots());
    std::vector<int> slots;
    for (int i = 0; i < 4; ++i) {
        slots.push_back(addAtRest(used));
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, -1}), slots);
}

TEST(ParticleSetTest, ASetOfCapacityZeroHasNothingToDo) {
    VorlaneTest::LogCapture log;
    ParticleSet set;
    // Updating with no slots must be harmless, and an add must fail by the same path as on a full
    // set, log line included.
    set.updateParticles(0.1f);
    EXPECT_EQ(-1, addAtRest(set));
    EXPECT_TRUE(log.contains("No more free particles!!!"));
    EXPECT_EQ(-1, set.getHighestLiveIndex());
}

TEST(ParticleSetTest, AddFormsSetTheirFields) {
    ParticleSet set(2);
    int rest = addAtRest(set, Vector2(3, 4));
    const Particle& p = set.getParticle(rest);
    EXPECT_TRUE(p.alive);
    EXPECT_TRUE(p.useGravity);
    // Without an old position the short form copies the position into it, so the particle starts
    // with no displacement. Its life of -1 marks it as not expiring.
    EXPECT_EQ(Vector2(3, 4), p.oldPosition);
    EXPECT_EQ(-1.0f, p.life);
    EXPECT_EQ(-1.0f, p.totalLife);
    EXPECT_EQ(0.5f, p.fadeLength);
    EXPECT_EQ(Vector2(1, 1), p.endSize);
    EXPECT_EQ(1.0f, p.inverseMass);

    int index = -1;
    set.addParticle(4.0f, Vector2(1, 1), Vector2(0, 1), 30.0f, Vector2(2, 3), Vector2(5, 6), Vector2(7, 8), 2.5f, 1.5f,
                    3, index);
    const Particle& q = set.getParticle(index);
    EXPECT_EQ(Vector2(0, 1), q.oldPosition);
    EXPECT_EQ(Vector2(5, 6), q.velocity);
    EXPECT_EQ(Vector2(7, 8), q.force);
    // The inverse is derived from the mass at add time: 1 / 4 = 0.25.
    EXPECT_EQ(0.25f, q.inverseMass);
    EXPECT_EQ(2.5f, q.life);
    EXPECT_EQ(2.5f, q.totalLife);
    EXPECT_EQ(1.5f, q.omega);
    EXPECT_EQ(3, q.textureIndex);
    EXPECT_EQ(30.0f, q.angle);
    EXPECT_EQ(Vector2(2, 3), q.endSize);
}

TEST(ParticleSetTest, ALifeRunsOutBeforeTheParticleMoves) {
    ParticleSet set(1);
    int index = addWithLife(set, 2.0f, Vector2(-1, 0));
    // Life goes 2.0, 1.5, 1.0, 0.5 over three updates, and the fourth brings it to 0, which
    // already counts as dead. That update must leave the position alone, although the particle had
    // been drifting.
    for (int i = 0; i < 3; ++i) {
        set.updateParticles(0.5f);
        ASSERT_TRUE(set.getParticle(index).alive) << i;
    }
    const Vector2 before = set.getParticle(index).position;
    set.updateParticles(0.5f);
    EXPECT_FALSE(set.getParticle(index).alive);
    EXPECT_EQ(before, set.getParticle(index).position);
    EXPECT_EQ(0u, set.getNumLiveParticles());
}

TEST(ParticleSetTest, TheShortFormNeverExpires) {
    ParticleSet set(1);
    int index = addAtRest(set);
    for (int i = 0; i < 100; ++i) {
        set.updateParticles(1.0f);
    }
    EXPECT_TRUE(set.getParticle(index).alive);
    // A negative life is not counted down at all; otherwise it would stand at -101 here.
    EXPECT_EQ(-1.0f, set.getParticle(index).life);
}

TEST(ParticleSetTest, DampedMotionAndForcesPerUpdate) {
    ParticleSet set(2);
    int index = addWithLife(set, -1.0f, Vector2(-1, 0));
    set.updateParticles(0.1f);
    // The step is the last displacement times the damping, 1 * 0.9999, and does not depend on the
    // 0.1 passed in.
    EXPECT_NEAR(0.9999f, set.getParticle(index).position.x, 1e-6f);

    // Mass 0: the force is ignored, the particle keeps drifting.
    int massless = -1;
    set.addParticle(0.0f, Vector2(0, 0), Vector2(0, 1), 0.0f, Vector2(1, 1), Vector2(0, 0), Vector2(0, 0), -1.0f,
                    0.0f, 0, massless);
    EXPECT_EQ(0.0f, set.getParticle(massless).inverseMass);
    set.getParticle(massless).force = Vector2(1000, 1000);
    set.updateParticles(0.5f);
    const Particle& p = set.getParticle(massless);
    EXPECT_NEAR(0.0f, p.position.x, 1e-6f);
    EXPECT_NEAR(-0.9999f, p.position.y, 1e-6f);
    // Forces are cleared by the update, even when a zero inverse mass made them ineffective, so a
    // lasting force has to be set again before each update.
    EXPECT_EQ(Vector2(0, 0), p.force);
    EXPECT_TRUE(std::isfinite(p.velocity.y));

    // Mass 2 with force (0, 8): acceleration 4, times dt squared.
    set.getParticle(index).force = Vector2(0, 8);
    // Writing fields directly bypasses addParticle, which derives the inverse, so mass and
    // inverseMass must be changed together.
    set.getParticle(index).mass = 2.0f;
    set.getParticle(index).inverseMass = 0.5f;
    const Vector2 before = set.getParticle(index).position;
    set.updateParticles(0.5f);
    // Force 8 times inverse mass 0.5 gives 4, and 4 * 0.5 * 0.5 = 1. The particle had no
    // displacement along y before, so nothing else adds to it.
    EXPECT_NEAR(before.y + 1.0f, set.getParticle(index).position.y, 1e-5f);
}

TEST(ParticleSetTest, AngularVelocityIsPerUpdateNotPerSecond) {
    ParticleSet set(1);
    int index = -1;
    set.addParticle(1.0f, Vector2(0, 0), Vector2(0, 0), 10.0f, Vector2(1, 1), Vector2(0, 0), Vector2(0, 0), -1.0f,
                    3.0f, 0, index);
    set.updateParticles(0.01f);
    // Omega 3 is added whole on each update: 10 becomes 13 after a step of 0.01 and 16 after a
    // step of 5.
    EXPECT_FLOAT_EQ(13.0f, set.getParticle(index).angle);
    set.updateParticles(5.0f);
    EXPECT_FLOAT_EQ(16.0f, set.getParticle(index).angle);

    set.setAngularDamping(0.5f);
    set.updateParticles(1.0f);
    EXPECT_FLOAT_EQ(1.5f, set.getParticle(index).omega);
    // Damping comes before the turn: omega drops to 1.5 first and then 16 + 1.5 = 17.5. The other
    // order would give 19.
    EXPECT_FLOAT_EQ(17.5f, set.getParticle(index).angle);
}

// The fade factor is remaining life over fadeLength, applied to alpha too: 0.25 / 0.5 = 0.5, and
// 255 * 0.5 = 127.5 is cut to 127. The fade-in goes by age instead: with 3.5 of 4 left the age is
// 0.5, half of a fadeInTime of 1.
TEST(ParticleSetTest, ColourOverLife) {
    const Color colour(200, 100, 50, 255);
    const struct {
        float lifeLeft;
        float fadeLength;
        float fadeInTime;
        Color expected;
    } cases[] = {
        {3.0f, 0.5f, 0.0f, Color(255, 255, 255, 255)},  // factor 6, clipped
        {0.25f, 0.5f, 0.0f, Color(100, 50, 25, 127)},
        {0.5f, 0.5f, 0.0f, colour},
        {2.0f, 0.0f, 0.0f, colour},                     // no fade
        {3.5f, 0.5f, 1.0f, Color(100, 50, 25, 127)},    // half-way through the fade-in
    };
    ParticleSet set(1);
    int index = addWithLife(set, 4.0f);
    for (const auto& c : cases) {
        Particle& p = set.getParticle(index);
        // totalLife stays at 4 from the add, so changing life alone moves the particle's age.
        p.life = c.lifeLeft;
        p.fadeLength = c.fadeLength;
        p.fadeInTime = c.fadeInTime;
        EXPECT_EQ(c.expected, set._getParticleColor(&p, colour)) << c.lifeLeft;
    }
}

// Size runs from start to full size until age 1, holds until 3, then heads for the end size at 4.
// At 3.5 the linear result is 2 + (4 - 2) * 0.5 = 3; eased, it is 2 + 2 * (1 - cos(pi/4)) =
// 2.5858.
TEST(ParticleSetTest, SizeOverLife) {
    const struct {
        float age;
        bool easeGrowth;
        bool easeShrink;
        float expected;
    } cases[] = {
        {0.0f, false, false, 0.0f},  {0.5f, false, false, 1.0f}, {1.0f, false, false, 2.0f},
        {2.0f, false, false, 2.0f},  {3.0f, false, false, 2.0f}, {3.5f, false, false, 3.0f},
        {4.0f, false, false, 4.0f},
        {0.5f, true, false, 1.4142135f},  // sin(pi/4)
        {3.5f, false, true, 2.5857864f},  // 1 - cos(pi/4)
    };
    ParticleSet set(1);
    int index = addWithLife(set, 4.0f);
    set.setParticleSizeApex(index, 1.0f, 3.0f);
    set.setParticleEndSize(index, Vector2(4, 4));
    for (const auto& c : cases) {
        Particle& p = set.getParticle(index);
        // The add set startSize to the full (2, 2), which would make the growth phase flat.
        p.startSize = Vector2(0, 0);
        p.life = 4.0f - c.age;
        set.setParticleSizeSlerp(index, c.easeGrowth, c.easeShrink);
        const Vector2 size = set.getParticleSize(index);
        EXPECT_NEAR(c.expected, size.x, 1e-5f) << c.age;
        EXPECT_NEAR(c.expected, size.y, 1e-5f) << c.age;
    }
}

// The size given is also the start size, whatever the slot held before: a particle with
// a size apex starts at that size and stays there until it heads for its end size.
TEST(ParticleSetTest, TheSizeAnimatesFromTheSizeItWasAddedWith) {
    const struct {
        const char* name;
        bool reusedSlot;
        float age;
        Vector2 expected;
    } cases[] = {
        {"fresh slot, at birth", false, 0.0f, Vector2(6, 2)},
        {"fresh slot, growing", false, 0.5f, Vector2(6, 2)},
        {"reused slot, at birth", true, 0.0f, Vector2(6, 2)},
        {"reused slot, growing", true, 0.5f, Vector2(6, 2)},
        {"reused slot, halfway to the end", true, 3.5f, Vector2(3, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSet set(1);
        int index = -1;
        if (c.reusedSlot) {
            // An earlier owner grew its particle from nothing.
            ASSERT_TRUE(set.addParticle(1.0f, Vector2(0, 0), 0.0f, Vector2(1, 1), index));
            // Leaves a zero start size behind in the slot. Were it kept by the next add, the
            // particle would measure (3, 1) at age 0.5, halfway to the apex, instead of (6, 2).
            set.getParticle(index).startSize = Vector2(0, 0);
            set.removeParticle(index);
        }
        ASSERT_TRUE(set.addParticle(1.0f, Vector2(0, 0), Vector2(0, 0), 0.0f, Vector2(6, 2), Vector2(0, 0),
                                    Vector2(0, 0), 4.0f, 0.0f, 0, index));
        set.setParticleSizeApex(index, 1.0f, 3.0f);
        set.setParticleEndSize(index, Vector2(0, 0));
        // Ages the particle by real updates: age 3.5 takes seven of them, age 0 none. The small
        // margin keeps rounding from adding a step.
        for (float age = 0.0f; age + 1e-4f < c.age; age += 0.5f) {
            set.updateParticles(0.5f);
        }
        EXPECT_EQ(c.expected, set.getParticleSize(index));
    }
}

TEST(ParticleSetTest, APhaseWithoutLengthGivesTheEndSizeNotNaN) {
    // An emitter's default life of 0 with an apex of 0: the shrink phase has no length.
    ParticleSet set(1);
    int index = addWithLife(set, 0.0f);
    set.setParticleEndSize(index, Vector2(5, 6));
    set.setParticleSizeApex(index, 0.0f);
    // Age 0 over a phase of length 0 would be 0 / 0, and a NaN size compares unequal to anything.
    EXPECT_EQ(Vector2(5, 6), set.getParticleSize(index));
}

TEST(ParticleSetTest, SettersWriteTheParticle) {
    ParticleSet set(1);
    int index = addAtRest(set);
    set.setParticleUseGravity(index, false);
    set.setParticleFadeLength(index, 0.75f);
    // With one time given, the apex starts and ends there, so there is no hold phase.
    set.setParticleSizeApex(index, 0.3f);
    const Particle& p = set.getParticle(index);
    EXPECT_FALSE(p.useGravity);
    EXPECT_EQ(0.75f, p.fadeLength);
    EXPECT_EQ(0.3f, p.apexStart);
    EXPECT_EQ(0.3f, p.apexEnd);
    set.setParticleDamping(0.5f);
    EXPECT_EQ(0.5f, set.getIntegrator().getDamping());
}

struct UpdateRecorder {
    std::vector<ParticleSet*> seen;
    // The cast relies on the set passing its PostUpdateParameters as the untyped argument.
    void onUpdate(void* parameters) { seen.push_back(static_cast<ParticleSet::PostUpdateParameters*>(parameters)->particleSet); }
};

TEST(ParticleSetTest, PostUpdateCallbackNamesTheSet) {
    ParticleSet set(1);
    UpdateRecorder recorder;
    // Runs before a callback is set: the update must cope without one, and the recorder must end
    // up with one entry, not two.
    set.updateParticles(0.1f);
    set.setPostUpdateCallback(makeMemberCallback(&recorder, &UpdateRecorder::onUpdate));
    set.updateParticles(0.1f);
    ASSERT_EQ(1u, recorder.seen.size());
    EXPECT_EQ(&set, recorder.seen[0]);
}

// Index 2 is one past the end, and -1 turns into a huge value when cast to unsigned, so a single
// comparison rejects both. The parentheses are escaped because the expected text is a regular
// expression.
TEST(ParticleSetDeathTest, SettersCheckTheIndex) {
    ParticleSet set(2);
    EXPECT_DEATH(set.setParticleFadeLength(2, 1.0f), "\\(unsigned int\\)index < mNumParticles");
    EXPECT_DEATH(set.setParticleUseGravity(-1, true), "\\(unsigned int\\)index < mNumParticles");
}

}  // namespace
