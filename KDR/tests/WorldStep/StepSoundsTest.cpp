/*
 * Follows the world's looping sounds through their states while the world is stepped. A loop is
 * driven by a time that a test writes and the step counts, and the tests check on which step the
 * loop starts, pauses or goes back to rest. The sound groups must be listed before the fixture
 * makes its world and the media started after it, which SetUp sees to. The sound files last two
 * seconds, so a loop found silent was paused by the step and did not just run out.
 */
#include "WorldStepFixture.h"

#include "Sound/SoundEffectInstance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::World;
using Cascadoria::WorldStepTestAccess;

namespace {

// Compared directly with getState(), so the numbers must match what it returns.
enum { Playing = 0, Paused = 1, Stopped = 2 };

typedef WorldStepTestAccess::SoundPtr SoundPtr;

class StepSoundsTest : public WorldStepTest::WorldFixture {
protected:
    // Called by the base SetUp, which makes a sound file for each group before it makes the world.
    // A group missing here would leave the world without that sound.
    std::vector<int> soundGroups() const override {
        return {30, 42, 43, 44, 70, 71, 72, 73, 74, 180, 201, 261, 271, 250, 260, 285, 300, 301};
    }
    void SetUp() override {
        WorldFixture::SetUp();
        startMedia();
    }
    void steps(int n, float dt = PhysicsUpdateRate) {
        for (int i = 0; i < n; ++i) {
            world->update(dt);
        }
    }
};

// Every timed loop: it plays while its time lasts and pauses when the time runs out.
TEST_F(StepSoundsTest, TimedLoopsPlayWhileTheirTimeLasts) {
    World& w = *world;
    const struct {
        const char* name;
        // The time is returned by reference so that the test can wind the loop up; without the
        // explicit float& the lambda would hand back a copy.
        std::function<float&()> time;
        std::function<SoundPtr()> sound;
    } loops[] = {
        {"algae", [&]() -> float& { return WorldStepTestAccess::algaeSoundTimes(w)[0]; },
         [&] { return WorldStepTestAccess::algaeSounds(w)[0]; }},
        {"mix", [&]() -> float& { return WorldStepTestAccess::mixSoundTimes(w)[FT_Lava]; },
         [&] { return WorldStepTestAccess::mixSounds(w)[FT_Lava]; }},
        {"steam", [&]() -> float& { return WorldStepTestAccess::steamSoundTime(w); },
         [&] { return WorldStepTestAccess::steamSound(w); }},
        {"spout", [&]() -> float& { return WorldStepTestAccess::spoutSoundTimes(w)[2]; },
         [&] { return WorldStepTestAccess::spoutSounds(w)[2]; }},
        {"balloon", [&]() -> float& { return WorldStepTestAccess::balloonSoundTime(w); },
         [&] { return WorldStepTestAccess::balloonSound(w); }},
        {"spout switch", [&]() -> float& { return WorldStepTestAccess::spoutSwitchSoundTime(w); },
         [&] { return WorldStepTestAccess::spoutSwitchSound(w); }},
        {"y-switch", [&]() -> float& { return WorldStepTestAccess::ySwitchSoundTime(w); },
         [&] { return WorldStepTestAccess::ySwitchSound(w); }},
    };
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.name);
        // Fatal, because the lines below would otherwise go through a null pointer.
        ASSERT_TRUE(loop.sound());
        loop.time() = 0.05f;
        steps(1);
        EXPECT_EQ(loop.sound()->getState(), Playing);
        EXPECT_GT(loop.time(), 0.0f);
        // 0.05 s is three steps, so these two use up the rest.
        steps(2);
        EXPECT_EQ(loop.sound()->getState(), Paused);
        steps(1);
        EXPECT_EQ(loop.sound()->getState(), Paused);
        // A paused loop goes on where it was.
        loop.time() = 0.05f;
        steps(1);
        EXPECT_EQ(loop.sound()->getState(), Playing);
        // Runs the second 0.05 s out, so the loop is silent again before the next one is tried.
        steps(3);
    }
}

TEST_F(StepSoundsTest, ALoopWithoutTimeStaysSilent) {
    steps(10);
    for (const SoundPtr& sound : WorldStepTestAccess::mixSounds(*world)) {
        // The list has a slot per fluid, and a slot can be empty.
        if (sound) {
            // Stopped, not Paused: a loop that was never wound up has not been played at all.
            EXPECT_EQ(sound->getState(), Stopped);
        }
    }
    EXPECT_EQ(WorldStepTestAccess::steamSound(*world)->getState(), Stopped);
}

TEST_F(StepSoundsTest, ARingingReactionKeepsItsMixSoundForThreeQuartersOfASecond) {
    WorldStepTestAccess::mixSoundTimes(*world)[FT_Contaminated] = World::MIX_PLAY_LENGTH;
    // 44 steps are 0.733 s and 46 are 0.767 s, so the checks lie on either side of 0.75 and avoid
    // the step where rounding decides.
    steps(44);
    EXPECT_EQ(WorldStepTestAccess::mixSounds(*world)[FT_Contaminated]->getState(), Playing);
    steps(2);
    EXPECT_EQ(WorldStepTestAccess::mixSounds(*world)[FT_Contaminated]->getState(), Paused);
}

TEST_F(StepSoundsTest, AFanSoundFadesBackToRestAfterItsActivateLength) {
    std::vector<float>& times = WorldStepTestAccess::fanSoundTimes(*world);
    ASSERT_EQ(times.size(), 2u);
    // A time of -1 means at rest; setting 0 begins the active length, which counts up to two
    // seconds.
    times[0] = 0.0f;
    steps(119);
    EXPECT_GT(times[0], 1.9f);
    EXPECT_EQ(WorldStepTestAccess::fanSounds(*world)[0]->getState(), Playing);
    steps(2);
    // After 121 steps the two seconds are over and the time is back at -1, but the pause itself
    // comes with the next step.
    EXPECT_EQ(times[0], -1.0f);
    steps(1);
    EXPECT_EQ(WorldStepTestAccess::fanSounds(*world)[0]->getState(), Paused);
    // The other fan sound rested throughout.
    EXPECT_EQ(times[1], -1.0f);
    EXPECT_EQ(WorldStepTestAccess::fanSounds(*world)[1]->getState(), Stopped);
}

TEST_F(StepSoundsTest, AFanSoundInUseRisesToFullVolume) {
    std::vector<float>& times = WorldStepTestAccess::fanSoundTimes(*world);
    WorldStepTestAccess::fanSoundModes(*world)[1] = 1;
    times[1] = 1.0f;
    steps(30);
    // In mode 1 the time counts down: thirty steps take half a second off.
    EXPECT_NEAR(times[1], 0.5f, 1e-4f);
    steps(40);
    EXPECT_LE(times[1], 0.0f);
    // Seventy steps would lead to about -0.17, but the count stops once it reaches zero, so it
    // overshoots by less than one step.
    EXPECT_GT(times[1], -PhysicsUpdateRate);
    EXPECT_EQ(WorldStepTestAccess::fanSounds(*world)[1]->getState(), Playing);
}

TEST_F(StepSoundsTest, ManyPlopsLockTheLoopOutForHalfASecond) {
    int& plops = WorldStepTestAccess::plopsThisStep(*world);
    // 25 plops in one step bring the mean over five steps to 25 / 5 = 5, enough to start the loud
    // sound.
    plops = 25;
    steps(1);
    EXPECT_EQ(WorldStepTestAccess::manyPlopsSound(*world)->getState(), Playing);
    EXPECT_FLOAT_EQ(WorldStepTestAccess::manyPlopsTime(*world), 1.0f - PhysicsUpdateRate);
    // Then one plop a step: the mean of the last five stays at 5 or more for four more steps.
    int lockedSteps = 0;
    while (WorldStepTestAccess::manyPlopsTime(*world) > 0.0f && lockedSteps < 200) {
        // Set again before each step, since a step uses the count up. The sums 26 to 29 keep the
        // mean at 5 or more for four steps; then the 25 drops out and the mean is 1.
        plops = 1;
        steps(1);
        ++lockedSteps;
        EXPECT_EQ(WorldStepTestAccess::plopLoopTime(*world), 0.0f);
        EXPECT_NE(WorldStepTestAccess::plopLoopSound(*world)->getState(), Playing);
    }
    // Four steps of mean 5 or more, then a lock-out shrinking twice a step.
    EXPECT_NEAR(lockedSteps, 4 + 30, 1);
    plops = 1;
    steps(1);
    EXPECT_EQ(WorldStepTestAccess::plopLoopSound(*world)->getState(), Playing);
    // With the lock-out over, a single plop winds the ordinary loop up to 0.4 s, of which this
    // step takes its share, and raises the pitch by 0.001.
    EXPECT_NEAR(WorldStepTestAccess::plopLoopTime(*world), 0.4f - PhysicsUpdateRate, 1e-5f);
    EXPECT_FLOAT_EQ(WorldStepTestAccess::plopLoopPitch(*world), 1.001f);
}

TEST_F(StepSoundsTest, ThePlopLoopRunsOutAndItsPitchReturns) {
    WorldStepTestAccess::plopsThisStep(*world) = 1;
    steps(1);
    EXPECT_EQ(WorldStepTestAccess::plopLoopSound(*world)->getState(), Playing);
    // The ring keeps the plop for five steps, each topping the loop up to 0.4 s.
    steps(4 + 22);
    // 0.4 s are 24 steps. The fifth step tops the time up for the last time and takes one off, so
    // 22 more leave about one step.
    EXPECT_EQ(WorldStepTestAccess::plopLoopSound(*world)->getState(), Playing);
    steps(2);
    EXPECT_EQ(WorldStepTestAccess::plopLoopSound(*world)->getState(), Paused);
    steps(1);
    // The pitch is back at its rest value one step after the pause.
    EXPECT_FLOAT_EQ(WorldStepTestAccess::plopLoopPitch(*world), 1.0f);
}

TEST_F(StepSoundsTest, RockScrapePausesWhenItsFadeIsOver) {
    const SoundPtr& scrape = WorldStepTestAccess::rockScrapeSound(*world);
    // Started by hand, because the time alone does not start this sound; the step only sees to its
    // end.
    scrape->play(1.0f);
    WorldStepTestAccess::rockScrapeTime(*world) = 0.25f;
    steps(15);
    // 0.25 s are fifteen steps, but rounding leaves a trace of time after them, so it takes a
    // sixteenth to reach zero and one more to pause.
    EXPECT_EQ(scrape->getState(), Playing);
    EXPECT_GT(WorldStepTestAccess::rockScrapeTime(*world), 0.0f);
    steps(1);
    EXPECT_LE(WorldStepTestAccess::rockScrapeTime(*world), 0.0f);
    steps(1);
    EXPECT_EQ(scrape->getState(), Paused);
}

}  // namespace
