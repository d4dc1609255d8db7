/*
 * Runs parent systems whose particles trigger other systems at birth or death, and counts what the
 * triggered systems emit. A sub-emitter is made idle, linked to its parent by instance ID, and
 * updated in the same list as the parent, so requests raised by the parent's particles are served
 * within that update. The later tests link systems into loops, where walking the links has to end.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A sub-emitter whose own emission is a burst of count at time 0, shaped as a narrow cone
// so that its particles leave along the emission direction at speed 1.
ParticleSystem* MakeBurstSub(int count) {
    ParticleSystem* system = MakeParticleSystem("sub");
    system->emission.settings.burstCount = 1;
    system->emission.settings.burstParticleCount[0] = static_cast<uint16_t>(count);
    // With no angle and no radius the burst leaves from one point in one direction, so the tests
    // can predict position and velocity exactly.
    system->shape.angle = 0.0f;
    system->shape.radius = 0.0f;
    system->initial.startLifetime.SetScalar(10.0f);
    system->GetConfig().moveWithTransform = false;
    system->Stop();
    // Left idle, so if it is found playing later, a parent's request must have started it.
    system->GetRuntime().playing = false;
    return system;
}

ParticleSystem* ParentWithSub(ParticleSystem* subSystem, int index) {
    ParticleSystem* parent = MakeParticleSystem("parent");
    parent->sub->enabled = true;
    // The index picks the event, such as birth or death, that this sub-emitter answers.
    parent->sub->subEmitter[index].SetInstanceID(subSystem->GetInstanceID());
    parent->Play();
    return parent;
}

void Frame(const std::vector<ParticleSystem*>& systems, float dt = 0.02f) {
    ParticleSystem::UpdateList(systems, dt, false);
}

TEST(SubEmitterTest, DeathBurstAlongTheDyingParticlesMotion) {
    ParticleSystem* sub = MakeBurstSub(10);
    ParticleSystem* parent = ParentWithSub(sub, kSubEmitterDeath);
    // A lifetime of 0.01 is shorter than the 0.02 frame, so the particle dies in the first update.
    std::vector<ParticleRecord> records(1, MakeRecord(0.01f));
    records[0].position = Vector3f(1, 2, 3);
    records[0].velocity = Vector3f(0, 5, 0);
    parent->SetParticles(records.data(), 1, 1);
    Frame({parent, sub});
    EXPECT_EQ(0, parent->GetParticleCount());
    ASSERT_EQ(10, sub->GetParticleCount());
    EXPECT_TRUE(sub->GetRuntime().playing);
    EXPECT_TRUE(sub->GetRuntime().isSubEmitter);
    for (int i = 0; i < 10; ++i) {
        // The parent's velocity (0, 5, 0) supplies only the direction: the sub's particles keep
        // their own speed of 1.
        EXPECT_TRUE(CompareApproximately(Vector3f(0, 1, 0), sub->GetParticles().velocity[i], 1e-4f)) << i;
        EXPECT_NEAR(1.0f, sub->GetParticles().position[i].x, 1e-3f);
    }
    // Play is refused from now on, and the sub ends once its particles are gone.
    sub->Play();
    EXPECT_TRUE(sub->GetRuntime().stopEmitting);
    sub->Clear();
    sub->GetRuntime().playing = true;
    Frame({sub});
    EXPECT_FALSE(sub->GetRuntime().playing);
}

// Outside a frame's update there is no request room: records dropped by SetParticles fire
// no death sub-emitter.
TEST(SubEmitterTest, SetParticlesRemovalsRequestNothing) {
    ParticleSystem* sub = MakeBurstSub(10);
    ParticleSystem* parent = ParentWithSub(sub, kSubEmitterDeath);
    // The parent has already been through one update, so request room kept beyond a frame would
    // show up in this test.
    Frame({parent, sub});
    std::vector<ParticleRecord> records(3, MakeRecord(5.0f));
    // A negative lifetime makes SetParticles drop the middle record. The other two have 5 seconds
    // left, so no real death can trigger the sub in the next frame.
    records[1].lifetime = -1.0f;
    parent->SetParticles(records.data(), 3, 3);
    EXPECT_EQ(2, parent->GetParticleCount());
    Frame({parent, sub});
    EXPECT_EQ(0, sub->GetParticleCount());
}

TEST(SubEmitterTest, BirthWindowFollowsTheSubsDelayAndLength) {
    ParticleSystem* sub = MakeBurstSub(0);
    sub->emission.settings.burstCount = 0;
    sub->emission.settings.rate.SetScalar(50.0f);
    sub->GetConfig().startDelay = 0.5f;
    sub->GetConfig().looping = false;
    sub->GetConfig().lengthInSec = 1.0f;
    ParticleSystem* parent = ParentWithSub(sub, kSubEmitterBirth);
    // The particle outlives the 100 frames of 0.02 s, 2 seconds in all. The sub's own particles
    // live 10 seconds, so its count never falls and works as a running total.
    std::vector<ParticleRecord> records(1, MakeRecord(3.0f));
    records[0].startLifetime = 3.0f;
    parent->SetParticles(records.data(), 1, 1);
    std::vector<int> counts;
    for (int frame = 0; frame < 100; ++frame) {
        Frame({parent, sub});
        counts.push_back(sub->GetParticleCount());
    }
    // Ages 0 to 0.5 emit nothing; 0.5 to 1.5 emit 50 a second; then nothing more.
    EXPECT_EQ(0, counts[20]);
    // Index 20 is read at about 0.42 s, before the delay ends, and index 80 at about 1.62 s, after
    // the window closes. The tolerance of 3 allows for rounding at both edges of the window.
    EXPECT_NEAR(50, counts[80], 3);
    EXPECT_EQ(counts[80], counts[99]);
}

TEST(SubEmitterTest, FullRequestBufferDropsFurtherRequests) {
    ParticleSystem* sub = MakeBurstSub(1);
    // Raised well above 1024, so the request capacity and not the particle limit decides the
    // result. With one particle per burst, the sub's count equals the number of requests served.
    sub->initial.maxNumParticles = 5000;
    ParticleSystem* parent = ParentWithSub(sub, kSubEmitterDeath);
    // 2000 particles dying in one frame: capacity is at most 1024 requests.
    std::vector<ParticleRecord> records(2000, MakeRecord(0.001f));
    parent->SetParticles(records.data(), 2000, -1);
    Frame({parent, sub});
    // Dropping a request does not keep its particle alive: all 2000 are gone, though only 1024 led
    // to a burst.
    EXPECT_EQ(0, parent->GetParticleCount());
    EXPECT_EQ(1024, sub->GetParticleCount());
}

TEST(SubEmitterTest, SystemAsItsOwnSubEmitter) {
    ParticleSystem* system = MakeBurstSub(3);
    system->initial.startLifetime.SetScalar(0.01f);
    system->Stop();
    // Cleared so that the expectation after the first frame shows the update itself marking the
    // system as a sub-emitter.
    system->GetRuntime().isSubEmitter = false;
    system->sub->enabled = true;
    system->sub->subEmitter[kSubEmitterDeath].SetInstanceID(system->GetInstanceID());
    system->Emit(1);
    Frame({system});
    EXPECT_TRUE(system->GetRuntime().isSubEmitter);
    EXPECT_TRUE(system->GetRuntime().stopEmitting);
    int total = 0;
    for (int frame = 0; frame < 4; ++frame) {
        Frame({system});
        // Summed over several frames because particles live 0.01 s against a 0.02 s step, so the
        // count at the end of any single frame may be zero.
        total += system->GetParticleCount();
    }
    EXPECT_GT(total, 0);
}

TEST(SubEmitterTest, CycleOfSubEmittersEnds) {
    ParticleSystem* a = MakeParticleSystem("a");
    ParticleSystem* b = MakeParticleSystem("b");
    a->initial.startLifetime.SetScalar(1.0f);
    b->initial.startLifetime.SetScalar(2.0f);
    a->sub->enabled = b->sub->enabled = true;
    a->sub->subEmitter[kSubEmitterDeath].SetInstanceID(b->GetInstanceID());
    b->sub->subEmitter[kSubEmitterBirth].SetInstanceID(a->GetInstanceID());
    // The walk adds a's 1 second, b's 2 and then a's 1 again, and stops there because a has
    // already been visited.
    EXPECT_FLOAT_EQ(1.0f + 2.0f + 1.0f, a->GetMaxSubLifetime(1.0f));
    a->GetRuntime().playing = false;
    // Nothing is checked after this call; the point is that it returns although the two systems
    // refer to each other.
    a->Simulate(0.5f);
    // Only sub-emitters without a renderer of their own are walked.
    DestroyObjectWithChecks(a->GetRenderer(), true);
    DestroyObjectWithChecks(b->GetRenderer(), true);
    // Asked of b alone, the request has to reach a through b's birth link and end there, although
    // a links back to b.
    b->RequireRotationAxis();
    EXPECT_TRUE(a->GetParticles().hasRotationAxis);
    EXPECT_TRUE(b->GetParticles().hasRotationAxis);
}

TEST(SubEmitterTest, RepeatsRemoved) {
    ParticleSystem* x = MakeParticleSystem();
    ParticleSystem* y = MakeParticleSystem();
    ParticleSystem* subs[kSubEmitterCount] = {x, y, x};
    SubModule::RemoveRepeats(subs);
    // Of two equal entries the earlier is cleared and the last one stays.
    EXPECT_EQ(nullptr, subs[0]);
    EXPECT_EQ(y, subs[1]);
    EXPECT_EQ(x, subs[2]);
}

}  // namespace
