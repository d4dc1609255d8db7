/*
 * Steps particle systems through small time slices and checks their counts, clocks, bounds and
 * play state after each call. Emit, Play and SetParticles prepare a system, UpdateOnly or Advance
 * moves it on, and GetRuntime shows the state between the calls. The last tests compare whole
 * simulations: one worker against eight, and different gravities from the physics manager. That
 * manager and the job scheduler are shared by the process, so the tests that create them also take
 * them down.
 */
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Threads/JobScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Every wake draws two seeds from the process-wide counter, initial module first.
TEST(ParticleSystemTest, EveryWakeDrawsNewSeeds) {
    ParticleSystem* first = MakeParticleSystem();
    ParticleSystem* second = MakeParticleSystem();
    first->WakeAfterLoad(0);
    // Seeds are compared relative to this one, because the counter's value depends on how many
    // wakes came before. The first wake takes seed and seed + 1, the second the next two.
    const uint32_t seed = first->initial.random.GetX();
    EXPECT_GE(seed, 4920u);
    EXPECT_EQ(seed + 1, first->shape.random.GetX());
    second->WakeAfterLoad(0);
    EXPECT_EQ(seed + 2, second->initial.random.GetX());
    EXPECT_EQ(seed + 3, second->shape.random.GetX());
    // A seed set in the configuration replaces the counter, and both modules then start from that
    // same number.
    first->GetConfig().randomSeed = 77;
    first->WakeAfterLoad(0);
    EXPECT_EQ(77u, first->initial.random.GetX());
    EXPECT_EQ(77u, first->shape.random.GetX());
}

// Below a minimum time step the update returns at once. Emit only queues its particles, so the
// count stays 0, and the bounds of 9 are a marker that would change if the update went on.
TEST(ParticleSystemTest, TinyDeltaChangesNothing) {
    ParticleSystem* system = MakeParticleSystem();
    system->Emit(5);
    system->GetRuntime().boundsMax = Vector3f(9, 9, 9);
    UpdateOnly(system, 0.00005f);
    EXPECT_EQ(0, system->GetParticleCount());
    EXPECT_EQ(Vector3f(9, 9, 9), system->GetRuntime().boundsMax);
}

// Uses the same marker as the tiny step: with speed 0 the queued particles are not created and the
// bounds are not recomputed.
TEST(ParticleSystemTest, SpeedZeroStopsBeforeTheBounds) {
    ParticleSystem* system = MakeParticleSystem();
    system->GetConfig().speed = 0.0f;
    system->Emit(5);
    system->GetRuntime().boundsMax = Vector3f(9, 9, 9);
    UpdateOnly(system, 0.1f);
    EXPECT_EQ(0, system->GetParticleCount());
    EXPECT_EQ(Vector3f(9, 9, 9), system->GetRuntime().boundsMax);
}

TEST(ParticleSystemTest, StepRule) {
    // A frame of 0.05 is cut into two equal steps of 0.025, while 0.03 still passes as one step.
    // With the flag set the step is 0.02 whatever the frame length.
    EXPECT_FLOAT_EQ(0.025f, ParticleSystem::StepLength(0.05f, false));
    EXPECT_FLOAT_EQ(0.03f, ParticleSystem::StepLength(0.03f, false));
    EXPECT_FLOAT_EQ(0.02f, ParticleSystem::StepLength(0.05f, true));

    ParticleSystem* system = MakeParticleSystem();
    system->Play();
    // Two fixed steps of 0.02 fit into 0.05. The remaining 0.01 is kept in accumulatedTime for a
    // later call, so no time is lost.
    system->Advance(0.05f, true);
    EXPECT_NEAR(0.04f, system->GetRuntime().time, 1e-5f);
    EXPECT_NEAR(0.01f, system->GetRuntime().accumulatedTime, 1e-5f);
}

// A burst larger than the room left is cut to the maximum rather than dropped as a whole.
TEST(ParticleSystemTest, MaximumLimitsABurst) {
    ParticleSystem* system = MakeParticleSystem();
    system->initial.maxNumParticles = 10;
    system->emission.settings.burstCount = 1;
    system->Play();
    UpdateOnly(system, 0.02f);
    EXPECT_EQ(10, system->GetParticleCount());
}

// A negative maximum has to act as no room at all. Turned into an unsigned count, it would become
// a huge limit.
TEST(ParticleSystemTest, NegativeMaximumEmitsNothing) {
    ParticleSystem* system = MakeParticleSystem();
    system->initial.maxNumParticles = -4;
    system->Emit(3);
    UpdateOnly(system, 0.02f);
    EXPECT_EQ(0, system->GetParticleCount());
}

// Two updates use up 0.8 of the delay and the clock must not move. The third spends 0.2 on the
// rest of the delay and simulates the other 0.2.
TEST(ParticleSystemTest, StartDelayIsConsumedFirst) {
    ParticleSystem* system = MakeParticleSystem();
    system->GetConfig().startDelay = 1.0f;
    system->Play();
    UpdateOnly(system, 0.4f, true);
    UpdateOnly(system, 0.4f, true);
    EXPECT_FLOAT_EQ(0.0f, system->GetRuntime().time);
    UpdateOnly(system, 0.4f, true);
    EXPECT_NEAR(0.2f, system->GetRuntime().time + system->GetRuntime().accumulatedTime, 1e-4f);
    // The sum above would also hold if all the time were still waiting. This shows that fixed
    // steps really ran; the bound leaves room for a last step of 0.02 lost to rounding.
    EXPECT_GT(system->GetRuntime().time, 0.17f);
}

TEST(ParticleSystemTest, WorldSimulationSetsSpawnedParticlesBack) {
    ParticleSystem* system = MakeParticleSystem();
    system->GetConfig().moveWithTransform = false;
    // Without start speed and shape, the only thing that can move the particle off the origin is
    // the set-back along the emitter's path.
    system->initial.startSpeed.SetScalar(0.0f);
    system->shape.enabled = false;
    system->emission.settings.burstCount = 1;
    system->emission.settings.burstParticleCount[0] = 1;
    system->Play();
    // Set after Play and before the update, which derives the emitter velocity from it: 0.5 / 0.05
    // = 10 per second.
    system->GetRuntime().lastPosition = Vector3f(-0.5f, 0, 0);  // moved 0.5 in the frame
    UpdateOnly(system, 0.05f);
    ASSERT_EQ(1, system->GetParticleCount());
    // Two steps of 0.025 s: stepsLeft is 1 for both, the burst has fraction 0.
    EXPECT_NEAR(-10.0f * 1 * 0.025f, system->GetParticles().position[0].x, 1e-4f);
    EXPECT_EQ(Vector3f(10, 0, 0), system->GetRuntime().emitterVelocity);
}

// With no particles the box must become zero and not keep the old marker, nor the inverted limits
// that a minimum and maximum search starts from.
TEST(ParticleSystemTest, EmptySystemReportsZeroBox) {
    ParticleSystem* system = MakeParticleSystem();
    system->Play();
    system->GetRuntime().boundsMax = Vector3f(9, 9, 9);
    UpdateOnly(system, 0.02f);
    EXPECT_EQ(Vector3f(0, 0, 0), system->GetRuntime().boundsMin);
    EXPECT_EQ(Vector3f(0, 0, 0), system->GetRuntime().boundsMax);
    system->Emit(1);
    UpdateOnly(system, 0.02f);
    EXPECT_LT(system->GetRuntime().boundsMin.x, system->GetRuntime().boundsMax.x);
}

// Five updates cover 0.15 s of a 0.1 s cycle. Emission ends and the clock stays at 0.1, while
// particles with a lifetime of 0.3 live on. After another 0.6 s they are gone, and only then does
// the system stop playing and leave the update list.
TEST(ParticleSystemTest, NonLoopingCycleEndsThenPlayRestarts) {
    ParticleSystem* system = MakeParticleSystem();
    ParticleSystemConfig& config = system->GetConfig();
    config.looping = false;
    config.lengthInSec = 0.1f;
    system->initial.startLifetime.SetScalar(0.3f);
    system->emission.settings.rate.SetScalar(100.0f);
    system->Play();
    for (int i = 0; i < 5; ++i) UpdateOnly(system, 0.03f);
    EXPECT_TRUE(system->GetRuntime().stopEmitting);
    EXPECT_GT(system->GetParticleCount(), 0);
    EXPECT_FLOAT_EQ(0.1f, system->GetRuntime().time);
    for (int i = 0; i < 20; ++i) UpdateOnly(system, 0.03f);
    EXPECT_EQ(0, system->GetParticleCount());
    EXPECT_FALSE(system->GetRuntime().playing);
    EXPECT_FALSE(system->IsInUpdateList());
    config.startDelay = 0.5f;
    // Play after a finished run starts over: the clock is 0 and the delay is loaded again from the
    // configuration.
    system->Play();
    EXPECT_FLOAT_EQ(0.0f, system->GetRuntime().time);
    EXPECT_FLOAT_EQ(0.5f, system->GetRuntime().delayLeft);
    EXPECT_TRUE(system->IsInUpdateList());
}

// The update of 0.3 passes the delay of 0.2, so there is a running clock to keep. Play after Pause
// continues from it, whereas Play after Stop resets the clock and restores the whole delay.
TEST(ParticleSystemTest, PauseResumesStopRestarts) {
    ParticleSystem* system = MakeParticleSystem();
    system->GetConfig().startDelay = 0.2f;
    system->Play();
    UpdateOnly(system, 0.3f, true);
    const float time = system->GetRuntime().time;
    EXPECT_GT(time, 0.0f);
    system->Pause();
    EXPECT_FALSE(system->GetRuntime().playing);
    system->Play();
    EXPECT_FLOAT_EQ(time, system->GetRuntime().time);
    system->Stop();
    system->Play();
    EXPECT_FLOAT_EQ(0.0f, system->GetRuntime().time);
    EXPECT_FLOAT_EQ(0.2f, system->GetRuntime().delayLeft);
}

// Queued particles alone make a system alive. The update creates them although it is not playing,
// and stopEmitting stays set, so its own emission does not start again.
TEST(ParticleSystemTest, EmitOnAStoppedSystem) {
    ParticleSystem* system = MakeParticleSystem();
    system->Stop();
    system->Clear();
    system->GetRuntime().playing = false;
    EXPECT_FALSE(system->IsAlive());
    system->Emit(5);
    EXPECT_TRUE(system->IsAlive());
    UpdateOnly(system, 0.02f);
    EXPECT_EQ(5, system->GetParticleCount());
    EXPECT_TRUE(system->GetRuntime().stopEmitting);
}

// Clearing removes the system from the update list but leaves the playing flag, so the two states
// must not be taken for one another.
TEST(ParticleSystemTest, ClearLeavesTheListButKeepsPlaying) {
    ParticleSystem* system = MakeParticleSystem();
    system->Play();
    system->Emit(3);
    UpdateOnly(system, 0.02f);
    system->Clear();
    EXPECT_EQ(0, system->GetParticleCount());
    EXPECT_TRUE(system->GetRuntime().playing);
    EXPECT_FALSE(system->IsInUpdateList());
}

// 100 particles per second for 0.5 s give about 50, and the lifetime of 5 lets none die.
// Afterwards the system is paused and not stopped, the state from which Play resumes.
TEST(ParticleSystemTest, SimulateRunsWholeFixedStepsAndPauses) {
    ParticleSystem* system = MakeParticleSystem();
    system->initial.startLifetime.SetScalar(5.0f);
    system->emission.settings.rate.SetScalar(100.0f);
    system->Simulate(0.5f);
    EXPECT_FALSE(system->GetRuntime().playing);
    EXPECT_FALSE(system->GetRuntime().stopped);
    EXPECT_NEAR(0.5f, system->GetRuntime().time + system->GetRuntime().accumulatedTime, 1e-4f);
    EXPECT_NEAR(50, system->GetParticleCount(), 2);
}

// Prewarming fills the system inside Play, so particles exist before the first update. It must
// also lift the earlier stop and leave the system playing.
TEST(ParticleSystemTest, PrewarmLeavesTheSystemResumable) {
    ParticleSystem* system = MakeParticleSystem();
    system->Stop();
    system->GetRuntime().playing = false;
    system->GetConfig().prewarm = true;
    system->emission.settings.rate.SetScalar(10.0f);
    system->Play(true);
    EXPECT_FALSE(system->GetRuntime().stopped);
    EXPECT_TRUE(system->GetRuntime().playing);
    EXPECT_GT(system->GetParticleCount(), 0);
}

// The second argument is the capacity of the caller's array. Copying ends there, and the return
// value is the number written, not the ten that exist.
TEST(ParticleSystemTest, GetParticlesIntoAShortArray) {
    ParticleSystem* system = MakeParticleSystem();
    std::vector<ParticleRecord> records(10, MakeRecord(3.0f));
    for (int i = 0; i < 10; ++i) records[i].position = Vector3f(static_cast<float>(i), 0, 0);
    system->SetParticles(records.data(), 10, -1);
    ParticleRecord out[3];
    EXPECT_EQ(3, system->GetParticles(out, 3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Vector3f(static_cast<float>(i), 0, 0), out[i].position);
}

// Of 22 records the two with negative lifetimes are dropped. The remaining 20 exceed the maximum
// of 10 and still stay; the limit holds back new particles, so the burst adds none.
TEST(ParticleSystemTest, SetParticlesDropsNegativeLifetimesAndIsNeverCutBack) {
    ParticleSystem* system = MakeParticleSystem();
    system->initial.maxNumParticles = 10;
    std::vector<ParticleRecord> records(22, MakeRecord(3.0f));
    records[4].lifetime = -1.0f;
    records[9].lifetime = -0.5f;
    system->SetParticles(records.data(), 22, 22);
    EXPECT_EQ(20, system->GetParticleCount());
    EXPECT_EQ(0, system->GetRuntime().pendingCount);
    system->emission.settings.burstCount = 1;
    system->Play();
    UpdateOnly(system, 0.02f);
    EXPECT_EQ(20, system->GetParticleCount());
}

// The age as a share of the start lifetime would be 0 / 0 here, and the size curve and the sheet
// frame both depend on it. A lifetime of exactly 0 is not negative, so SetParticles keeps the
// record.
TEST(ParticleSystemTest, ZeroStartLifetimeNeverGivesNotANumber) {
    ParticleSystem* system = MakeParticleSystem();
    system->initial.startLifetime.SetScalar(0.0f);
    system->size->enabled = true;
    system->size->curve.minMaxState = kMMCCurve;
    system->uv->enabled = true;
    std::vector<ParticleRecord> records(1, MakeRecord(0.0f));
    records[0].startLifetime = 0.0f;
    system->SetParticles(records.data(), 1, 1);
    // ComputeRenderValues writes one entry per particle, so these arrays fit only because the
    // system holds a single one.
    ColorRGBAByte colors[1];
    float sizes[1], frames[1];
    system->ComputeRenderValues(colors, sizes, frames);
    EXPECT_FALSE(std::isnan(sizes[0]));
    EXPECT_FALSE(std::isnan(frames[0]));
    system->Emit(4);
    UpdateOnly(system, 0.02f);
    // The earlier record has died in this update, while the four new particles survive the one
    // that creates them.
    EXPECT_EQ(4, system->GetParticleCount());
    UpdateOnly(system, 0.02f);
    EXPECT_EQ(0, system->GetParticleCount());  // dead in their first step
}

// The same systems on one worker and on every worker give the same particles.
TEST(ParticleSystemTest, JobsGiveTheSameParticlesAsOneWorker) {
    auto run = [](int processors) {
        CreateJobScheduler(processors);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 6; ++i) {
            ParticleSystem* system = MakeParticleSystem();
            // Fixed seeds make the two runs repeatable. WakeAfterLoad comes after the seed is set,
            // since waking is what hands it to the modules.
            system->GetConfig().randomSeed = 100 + i;
            system->WakeAfterLoad(0);
            system->emission.settings.rate.SetScalar(200.0f);
            system->shape.type = ShapeModule::kSphere;
            system->force->enabled = true;
            // Drawing random forces in each frame makes the result depend on the order of the
            // draws, so random state shared between workers would show.
            system->force->randomizePerFrame = true;
            systems.push_back(system);
        }
        for (int frame = 0; frame < 20; ++frame) ParticleSystem::UpdateList(systems, 0.033f, false);
        std::vector<Vector3f> positions;
        for (ParticleSystem* system : systems) {
            for (const Vector3f& p : system->GetParticles().position) positions.push_back(p);
            // Empties the system, which also takes it off the update list, before the scheduler is
            // destroyed and the next run builds its own.
            system->Clear();
        }
        DestroyJobScheduler();
        return positions;
    };
    std::vector<Vector3f> single = run(1);
    std::vector<Vector3f> all = run(8);
    ASSERT_EQ(single.size(), all.size());
    // Two empty results would be equal as well, so the run must have produced a fair number of
    // particles. Positions are then compared exactly.
    EXPECT_GT(single.size(), 100u);
    for (size_t i = 0; i < single.size(); ++i) ASSERT_EQ(single[i], all[i]) << i;
}


// The height a resting particle reaches in half a second under the physics manager's gravity.
float HeightAfterHalfASecond(const Vector3f* physicsGravity) {
    // Declared outside the if block, so that the manager lasts until the function returns. With a
    // null argument no manager is created.
    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> physics;
    if (physicsGravity != nullptr) {
        physics = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
        (*physics)->SetGravity(*physicsGravity);
    }
    ParticleSystem* system = MakeParticleSystem();
    system->initial.gravityModifier = 1.0f;
    system->Play();
    ParticleRecord record = MakeRecord(5.0f);
    system->SetParticles(&record, 1, -1);
    // Ten updates of 0.05 s make up the half second, and the lifetime of 5 keeps the particle
    // alive throughout.
    for (int frame = 0; frame < 10; ++frame) UpdateOnly(system, 0.05f);
    EXPECT_EQ(1, system->GetParticleCount());
    return system->GetParticles().position[0].y;
}

TEST(ParticleSystemTest, ParticlesFallUnderThePhysicsManagersGravity) {
    const float withoutManager = HeightAfterHalfASecond(nullptr);
    const Vector3f standard(0.0f, -9.81f, 0.0f);
    const Vector3f none(0.0f, 0.0f, 0.0f);
    const Vector3f strong(0.0f, -20.0f, 0.0f);
    const float fallen = HeightAfterHalfASecond(&standard);
    // Free fall over half a second is 0.5 x 9.81 x 0.25, about 1.23 units. The bound of -1 leaves
    // room for the error of stepwise integration.
    EXPECT_LT(fallen, -1.0f);
    // Without a manager the particles fall as under the standard gravity, so a default of the same
    // strength applies.
    EXPECT_FLOAT_EQ(fallen, withoutManager);
    EXPECT_EQ(0.0f, HeightAfterHalfASecond(&none));
    // From rest the distance grows in proportion to gravity, stepwise integration included, so the
    // expected height is the first result times 20 / 9.81.
    EXPECT_NEAR(fallen * 20.0f / 9.81f, HeightAfterHalfASecond(&strong), 1e-4f);
}

}  // namespace
