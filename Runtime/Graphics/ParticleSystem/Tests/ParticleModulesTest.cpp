/*
 * Tests the emission count and the particle modules one at a time, on hand-made arrays and without
 * a particle system. Most tests build a module, set its fields, run CheckConsistency, Start or
 * Update once, and compare with numbers worked out by hand. Modules that need the emitter's
 * transform or gravity get them through a ParticleModuleContext filled in by the test.
 * EmissionClock carries the fractional particle from one count to the next, so each emission test
 * begins with a fresh one.
 */
#include "Runtime/Graphics/ParticleSystem/ClampVelocityModule.h"
#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"
#include "Runtime/Graphics/ParticleSystem/InitialModule.h"
#include "Runtime/Graphics/ParticleSystem/RotationBySpeedModule.h"
#include "Runtime/Graphics/ParticleSystem/SizeBySpeedModule.h"
#include "Runtime/Graphics/ParticleSystem/SizeModule.h"
#include "Runtime/Graphics/ParticleSystem/UVModule.h"
#include "Runtime/Graphics/ParticleSystem/VelocityModule.h"
#include "Runtime/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A rate that grows with the cycle time, so that R(0.3) and R(5) differ.
EmissionSettings RisingRate() {
    EmissionSettings settings;
    settings.rate.minMaxState = kMMCCurve;
    // Both tangents equal the slope, so the curve is a straight line: at cycle fraction f it gives
    // 10 * f, times the scalar.
    Keyframe<float> keys[2] = {Keyframe<float>(0, 0, 10, 10), Keyframe<float>(1, 10, 10, 10)};
    settings.rate.maxCurve.Assign(keys, keys + 2);
    // The keys were written directly, so the fast form has to be fitted again before the rate is
    // read.
    settings.rate.BuildOptimized();
    return settings;
}

// Going from 4.8 to 0.3 in a cycle of 5 s covers 0.2 s of the old cycle and 0.3 s of the new one,
// each with the rate at its own end. With a scalar of 1 that is 10 * 0.2 + 0.6 * 0.3 = 2.18: two
// particles now, and 0.18 kept in the clock.
TEST(EmissionModuleTest, WrappedIntervalCountsBothEndsOfTheCycle) {
    EmissionSettings settings = RisingRate();
    settings.burstCount = 3;
    settings.burstTime[0] = 0.1f;  // in [0, 0.3)
    settings.burstTime[1] = 5.0f;  // at the length: fires at the wrap
    settings.burstTime[2] = 2.0f;  // outside
    settings.burstParticleCount[0] = 100;
    settings.burstParticleCount[1] = 200;
    settings.burstParticleCount[2] = 400;
    EmissionClock clock;
    EmissionCount n = settings.CountEmission(clock, Vector3f(0, 0, 0), 4.8f, 0.3f, 0.5f, 5.0f);
    const float r03 = settings.rate.Evaluate(0.3f / 5.0f, 1.0f);
    const float r5 = settings.rate.Evaluate(1.0f, 1.0f);
    const float amount = r03 * 0.3f + r5 * 0.2f;
    EXPECT_EQ(static_cast<int>(std::floor(amount)), n.numContinuous);
    // The bursts of 100 and 200 fire and the one at 2.0 does not, so 300 come on top of the
    // continuous ones.
    EXPECT_EQ(n.numContinuous + 300, n.count);
    EXPECT_NEAR(amount - n.numContinuous, clock.remainder, 1e-4f);
    EXPECT_NEAR(1.0f / amount, clock.interval, 1e-5f);
}

TEST(EmissionModuleTest, ZeroRateStillFiresBursts) {
    EmissionSettings settings;
    settings.rate.SetScalar(0.0f);
    settings.burstCount = 1;
    EmissionClock clock;
    EmissionCount n = settings.CountEmission(clock, Vector3f(0, 0, 0), 0.0f, 0.1f, 0.1f, 5.0f);
    EXPECT_EQ(30, n.count);
    EXPECT_EQ(0, n.numContinuous);
    // With nothing emitted continuously the interval is 1, not the reciprocal of zero.
    EXPECT_FLOAT_EQ(1.0f, clock.interval);
}

TEST(EmissionModuleTest, OverDistanceAtRestEmitsNothing) {
    EmissionSettings settings;
    settings.type = kEmissionOverDistance;
    settings.rate.SetScalar(100.0f);
    settings.burstCount = 1;
    EmissionClock clock;
    EmissionCount n = settings.CountEmission(clock, Vector3f(0, 0, 0), 0.0f, 0.1f, 0.1f, 5.0f);
    // Standing still holds back the burst as well, though its time lies in the interval.
    EXPECT_EQ(0, n.count);
    n = settings.CountEmission(clock, Vector3f(0, 2, 0), 0.1f, 0.2f, 0.1f, 5.0f);
    // 100 per unit at speed 2 for 0.1 s covers 0.2 units, so 20 particles.
    EXPECT_EQ(20, n.count);
}

TEST(EmissionModuleTest, BurstCountAboveFourActsAsFour) {
    EmissionModule module;
    module.settings.burstCount = 200;
    module.settings.burstTime[3] = -1.0f;
    module.CheckConsistency();
    // The fourth burst's negative time is raised to 0, which lets it fire in the interval counted
    // below.
    EXPECT_FLOAT_EQ(0.0f, module.settings.burstTime[3]);
    EmissionClock clock;
    // The step is so short that the continuous rate adds no whole particle, which leaves the four
    // bursts of 30.
    EXPECT_EQ(4 * 30, module.CountEmission(clock, Vector3f(0, 0, 0), 0.0f, 0.01f, 0.01f, 5.0f).count);
}

// Fills the fields these modules commonly read. A test that needs another one, such as
// rotationalSpeed, sets it itself. The random value of 0.5 is the blend factor for two-sided
// curves.
ParticleArrays OneParticle(const Vector3f& velocity) {
    ParticleArrays ps;
    ps.Resize(1);
    ps.position[0] = Vector3f(0, 0, 0);
    ps.velocity[0] = velocity;
    ps.animatedVelocity[0] = Vector3f(0, 0, 0);
    ps.lifetime[0] = ps.startLifetime[0] = 1.0f;
    ps.randomValue[0] = 0.5f;
    ps.size[0] = 2.0f;
    return ps;
}

// The limit is 1, so a speed of 4 has an excess of 3, and dampen is the share of it that is
// removed: 0.5 leaves 1 + 1.5 = 2.5.
TEST(ClampVelocityModuleTest, DampenDecidesHowMuchOfTheExcessGoes) {
    struct Case {
        float dampen;
        float speed;
    } cases[] = {{1.0f, 1.0f}, {0.0f, 4.0f}, {0.5f, 2.5f}};
    for (const Case& c : cases) {
        ClampVelocityModule module;
        module.dampen = c.dampen;
        ParticleArrays ps = OneParticle(Vector3f(0, 4, 0));
        module.Update(ps, 0, 1);
        EXPECT_NEAR(c.speed, ps.velocity[0].y, 1e-5f) << c.dampen;
    }
}

TEST(SizeModuleTest, NegativeCurveGivesZeroSize) {
    SizeModule module;
    module.curve.SetScalar(-3.0f);
    ParticleArrays ps = OneParticle(Vector3f(0, 0, 0));
    // Update writes to an array of its own and leaves ps.size alone, so the size is copied out
    // first.
    float size = ps.size[0];
    module.Update(ps, &size);
    // Without the floor at zero the size would be 2 * -3 = -6.
    EXPECT_EQ(0.0f, size);
}

TEST(ParticleModulesTest, StartLifetimeZeroNeverGivesNotANumber) {
    SizeModule module;
    // Curve mode makes the result depend on the age, the value that is at risk when the start
    // lifetime is zero.
    module.curve.minMaxState = kMMCCurve;
    ParticleArrays ps = OneParticle(Vector3f(0, 0, 0));
    ps.lifetime[0] = ps.startLifetime[0] = 0.0f;
    float size = 1.0f;
    module.Update(ps, &size);
    EXPECT_FALSE(std::isnan(size));
    // A particle with no lifetime counts as fully aged, which avoids 0 / 0.
    EXPECT_FLOAT_EQ(1.0f, NormalizedAge(ps, 0));
}

TEST(ParticleModulesTest, LoadClamps) {
    UVModule uv;
    uv.cycles = 2.7f;
    uv.tilesY = 0;
    uv.CheckConsistency();
    // Cycles are cut to whole numbers, 2.7 to 2, and are at least 1.
    EXPECT_FLOAT_EQ(2.0f, uv.cycles);
    EXPECT_EQ(1, uv.tilesY);
    EXPECT_EQ(0, uv.rowIndex);
    uv.tilesY = 4;
    uv.rowIndex = 9;
    uv.cycles = -1.0f;
    uv.CheckConsistency();
    // The row is limited by the tile count, so 9 becomes 3, the last of four rows.
    EXPECT_EQ(3, uv.rowIndex);
    EXPECT_FLOAT_EQ(1.0f, uv.cycles);

    SizeBySpeedModule sizeBySpeed;
    sizeBySpeed.range = Vector2f(1, 1);
    sizeBySpeed.CheckConsistency();
    // An empty range is opened by 0.001 so that a speed can be placed in it. This module lowers
    // the bottom end, while RotationBySpeedModule below raises the top end to 1.001.
    EXPECT_FLOAT_EQ(0.999f, sizeBySpeed.range.x);
    EXPECT_FLOAT_EQ(1.0f, sizeBySpeed.range.y);
    RotationBySpeedModule rotationBySpeed;
    rotationBySpeed.range = Vector2f(1, 1);
    rotationBySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(1.0f, rotationBySpeed.range.x);
    EXPECT_FLOAT_EQ(1.001f, rotationBySpeed.range.y);

    InitialModule initial;
    initial.startLifetime.scalar = 0.0f;
    initial.startSize.scalar = -1.0f;
    initial.maxNumParticles = -5;
    initial.CheckConsistency();
    EXPECT_FLOAT_EQ(0.05f, initial.startLifetime.scalar);
    EXPECT_FLOAT_EQ(0.0f, initial.startSize.scalar);
    // The limit is read as unsigned, so -5 has to become 0; a plain conversion would give a huge
    // number.
    EXPECT_EQ(0u, initial.GetMaxNumParticles());
}

TEST(InitialModuleTest, NegativeStartLifetimeIsStoredAsZero) {
    InitialModule initial;
    initial.startLifetime.SetScalar(-2.0f);
    ParticleArrays ps;
    // The arrays are sized first because Start fills existing entries, here from index 0 to the
    // end.
    ps.Resize(2);
    Matrix4x4f emission;
    emission.SetTranslate(Vector3f(1, 2, 3));
    initial.Start(ps, 0, emission, 0.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(0.0f, ps.startLifetime[i]);
        EXPECT_EQ(Vector3f(1, 2, 3), ps.position[i]);
        // Start leaves the direction +z in velocity, and the pure translation does not change it.
        EXPECT_EQ(Vector3f(0, 0, 1), ps.velocity[i]);
    }
}

TEST(UVModuleTest, SingleRowPicksTheStoredRow) {
    UVModule uv;
    uv.animationType = UVModule::kSingleRow;
    uv.tilesX = 2;
    uv.tilesY = 4;
    uv.rowIndex = 2;
    uv.randomRow = false;
    uv.frameOverTime.SetScalar(0.5f);
    ParticleArrays ps = OneParticle(Vector3f(0, 0, 0));
    float frame = -1.0f;
    uv.Update(ps, &frame);
    // Row 2 of 4 starts at 0.5, and half of a row's 0.25 adds 0.125, giving 0.625 of the sheet. On
    // 2 x 4 tiles that is tile 5, the second in row 2.
    EXPECT_NEAR(2 * 0.25f + 0.5f * 0.25f, frame, 1e-5f);
}

}  // namespace

namespace {

TEST(VelocityModuleTest, WorldSpaceVelocityIsCarriedIntoLocalSimulation) {
    VelocityModule module;
    module.inWorldSpace = true;
    module.x.SetScalar(1.0f);
    module.y.SetScalar(0.0f);
    module.z.SetScalar(0.0f);
    ParticleArrays ps = OneParticle(Vector3f(0, 0, 0));
    // The true marks local simulation, in which a world-space velocity has to be turned back by
    // the emitter's rotation.
    ParticleModuleContext context = {&ps, Matrix4x4f(), true, Vector3f(0, 0, 0)};
    // The emitter is turned 90 degrees about z: world +x is local -y.
    context.localToWorld.SetTR(Vector3f(5, 0, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.14159265f / 2));
    module.Update(context, 0, 1);
    // The emitter's offset of 5 must not show up here, as a velocity is turned but not moved.
    EXPECT_TRUE(CompareApproximately(Vector3f(0, -1, 0), ps.animatedVelocity[0], 1e-5f));
    module.inWorldSpace = false;
    // Cleared so that the second result does not build on the first.
    ps.animatedVelocity[0] = Vector3f(0, 0, 0);
    module.Update(context, 0, 1);
    // Local velocity needs no turning and arrives unchanged, so the comparison can be exact.
    EXPECT_EQ(Vector3f(1, 0, 0), ps.animatedVelocity[0]);
}

TEST(InitialModuleTest, GravityIsScaledAndCarriedIntoLocalSpace) {
    InitialModule initial;
    initial.gravityModifier = 2.0f;
    ParticleArrays ps = OneParticle(Vector3f(0, 0, 0));
    ps.rotationalSpeed[0] = 3.0f;
    ps.animatedVelocity[0] = Vector3f(1, 1, 1);
    ParticleModuleContext context = {&ps, Matrix4x4f(), false, Vector3f(0, -10, 0)};
    initial.Update(context, 0, 1, 0.1f);
    // Gravity -10 times modifier 2 times 0.1 s gives -2.
    EXPECT_TRUE(CompareApproximately(Vector3f(0, -2, 0), ps.velocity[0], 1e-5f));
    // Update also resets the animated velocity and the rotational speed, so contributions from an
    // earlier step do not pile up.
    EXPECT_EQ(Vector3f(0, 0, 0), ps.animatedVelocity[0]);
    EXPECT_EQ(0.0f, ps.rotationalSpeed[0]);
}

}  // namespace
