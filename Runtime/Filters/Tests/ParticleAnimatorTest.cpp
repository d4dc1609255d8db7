/*
 * Checks how an animator ages, fades, damps, moves and freezes particles, and how it can destroy
 * their object at the end. Tests call the animator's Update directly to pick the time step for
 * records placed by hand, or StepEmitter, which emits and simulates in one pass. Each case builds
 * a fresh object, so loops share no particles. The self-destruction test also installs time and
 * delayed-call managers and must remove them again.
 */
#include "Runtime/Filters/Tests/LegacyParticleTestSupport.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"

#include <cmath>

class ParticleAnimatorTest : public LegacyParticleTest {
protected:
    // The shared game object is the only link made here between the two components.
    EllipsoidParticleEmitter& MakeAnimated(ParticleAnimator*& animator) {
        EllipsoidParticleEmitter& emitter = MakeEmitter();
        animator = &Add<ParticleAnimator>(emitter.GetGameObject());
        return emitter;
    }
};

TEST_F(ParticleAnimatorTest, EnergyFallingExactlyToZeroRemovesTheParticle) {
    ParticleAnimator* animator = nullptr;
    EllipsoidParticleEmitter& emitter = MakeAnimated(animator);
    Set(emitter, {ScriptRecord(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f), ScriptRecord(Vector3f(1, 0, 0), Vector3f(0, 0, 0), 2.0f)});
    // 0.5 - 0.5 is exactly 0 and counts as dead, while 2.0 - 0.5 leaves 1.5. The survivor then
    // sits at index 0.
    animator->Update(emitter, 0.5f);
    ASSERT_EQ(1, emitter.GetParticleCount());
    EXPECT_EQ(1.5f, emitter.GetParticleArray()[0].energy);
}

TEST_F(ParticleAnimatorTest, DefaultKeysFadeInAndOut) {
    struct Case {
        float energy;
        uint8_t alpha;
    };
    const Case cases[] = {{4.0f, 10}, {2.0f, 255}, {0.0001f, 10}, {3.0f, 180}};
    for (const Case& test : cases) {
        ParticleAnimator* animator = nullptr;
        EllipsoidParticleEmitter& emitter = MakeAnimated(animator);
        // The tiny step is added to the energy first, so that ageing by it lands back on the
        // listed value. With a life of 4, energy 3 is a quarter of the way through and expects
        // 180; energy 2 is halfway, at the peak of 255.
        Set(emitter, {ScriptRecord(Vector3f(0, 0, 0), Vector3f(0, 0, 0), test.energy + 1e-6f, 4.0f)});
        animator->Update(emitter, 1e-6f);
        ASSERT_EQ(1, emitter.GetParticleCount());
        EXPECT_NEAR(test.alpha, emitter.GetParticleArray()[0].color.a, 1) << test.energy;
    }
}

TEST_F(ParticleAnimatorTest, DampingHalvesTheSpeedPerSecondAtAnyFrameRate) {
    for (float damping : {0.5f, 1.0f}) {
        for (int steps : {10, 100}) {
            ParticleAnimator* animator = nullptr;
            EllipsoidParticleEmitter& emitter = MakeAnimated(animator);
            animator->m_Damping = damping;
            Set(emitter, {ScriptRecord(Vector3f(0, 0, 0), Vector3f(4, 0, 0), 100.0f)});
            // Both step counts add up to one second. Damping 0.5 must turn 4 into 2 either way, so
            // the factor per step has to depend on its length; damping 1 leaves 4.
            for (int s = 0; s < steps; ++s) animator->Update(emitter, 1.0f / steps);
            EXPECT_NEAR(4.0f * damping, emitter.GetParticleArray()[0].velocity.x, 1e-3f) << damping << " " << steps;
        }
    }
}

TEST_F(ParticleAnimatorTest, ForceSizeGrowthAndSpin) {
    ParticleAnimator* animator = nullptr;
    EllipsoidParticleEmitter& emitter = MakeAnimated(animator);
    animator->m_Force = Vector3f(0, -10, 0);
    animator->m_SizeGrow = 1.0f;
    emitter.EmitParticle(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1.0f, 10.0f, ColorRGBAByte(255, 255, 255, 255), 0.0f,
                         90.0f);
    animator->Update(emitter, 0.5f);
    const Particle& p = emitter.GetParticleArray()[0];
    // Velocity changes before position: -10 x 0.5 gives -5, and the new velocity then moves the
    // particle by -5 x 0.5 = -2.5. Size grows by 2 to the power 0.5, and 45 degrees of spin are
    // stored as a quarter of pi.
    EXPECT_NEAR(-5.0f, p.velocity.y, 1e-5f);
    EXPECT_NEAR(-2.5f, p.position.y, 1e-5f);
    EXPECT_NEAR(std::sqrt(2.0f), p.size, 1e-5f);
    EXPECT_NEAR(3.14159265f / 4, p.rotation, 1e-5f);
}

TEST_F(ParticleAnimatorTest, StopSimulationFreezesParticlesWhileEmissionGoesOn) {
    ParticleAnimator* animator = nullptr;
    EllipsoidParticleEmitter& emitter = MakeAnimated(animator);
    animator->m_StopSimulation = true;
    emitter.m_WorldVelocity = Vector3f(1, 0, 0);
    emitter.m_MinEmission = emitter.m_MaxEmission = 100.0f;
    emitter.StepEmitter(0.1f);
    const int first = emitter.GetParticleCount();
    // A copy, because the next step adds particles and may move the array.
    const Particle before = emitter.GetParticleArray()[0];
    emitter.StepEmitter(0.1f);
    EXPECT_GT(emitter.GetParticleCount(), first);
    EXPECT_EQ(before.energy, emitter.GetParticleArray()[0].energy);
    EXPECT_EQ(before.position, emitter.GetParticleArray()[0].position);
}

TEST_F(ParticleAnimatorTest, AutodestructOneShotDestroysTheObjectAfterTheLastParticle) {
    TimeManager* time = CreateObjectAtRuntime<TimeManager>(4);
    SetManagerInContext(kTimeManager, time);
    DelayedCallManager* calls = CreateObjectAtRuntime<DelayedCallManager>(4);
    SetManagerInContext(kDelayedCallManager, calls);
    ParticleAnimator* animator = nullptr;
    EllipsoidParticleEmitter& emitter = MakeAnimated(animator);
    const InstanceID object = emitter.GetGameObject().GetInstanceID();
    animator->SetAutodestruct(true);
    emitter.m_OneShot = true;
    emitter.m_MinEmission = emitter.m_MaxEmission = 5.0f;
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 0.05f;
    emitter.StepEmitter(0.01f);
    EXPECT_EQ(5, emitter.GetParticleCount());
    for (int frame = 0; frame < 10; ++frame) emitter.StepEmitter(0.01f);
    EXPECT_EQ(0, emitter.GetParticleCount());
    EXPECT_TRUE(animator->ShouldAutodestruct(emitter.GetSharedInfo()));
    // An empty one-shot emitter must not burst again while it waits to be destroyed.
    emitter.StepEmitter(0.01f);
    EXPECT_EQ(0, emitter.GetParticleCount());
    // Destruction happens in the delayed calls, not inside the step, so emitter and animator must
    // not be used past here.
    calls->Update(4);
    calls->Update(2);
    EXPECT_EQ(nullptr, Object::LookupObjectById(object));
    SetManagerInContext(kDelayedCallManager, nullptr);
    SetManagerInContext(kTimeManager, nullptr);
    DeleteObjectNow(calls);
    DeleteObjectNow(time);
}

TEST_F(ParticleAnimatorTest, AutodestructWaitsForTheEmitterToStop) {
    ParticleAnimator* animator = nullptr;
    MakeAnimated(animator);
    animator->SetAutodestruct(true);
    ParticleSharedInfo info;
    info.hadEverEmitted = true;
    info.isEmitting = true;
    EXPECT_FALSE(animator->ShouldAutodestruct(info));
    info.isEmitting = false;
    EXPECT_TRUE(animator->ShouldAutodestruct(info));
    animator->SetAutodestruct(false);
    EXPECT_FALSE(animator->ShouldAutodestruct(info));
}
