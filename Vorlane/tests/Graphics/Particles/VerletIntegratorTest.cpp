/*
 * Checks one Verlet step: the new position is the current one plus the last movement times (1 -
 * damping) plus acceleration times dt squared, and the velocity is the movement just made divided
 * by dt. The step also moves the old position up to where the particle stood, so the next step can
 * read the motion from the pair. The single-particle form is tested with worked numbers first, and
 * the array form is then held to the same results.
 */
#include "Graphics/Particles/VerletIntegrator.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

TEST(VerletIntegratorTest, CarriesMotionScaledByDampingAndAddsAccelerationTimesDtSquared) {
    // Each row starts from a last movement of (1, 0). In the third, 10 + 1 * 0.5 + 4 * 0.0625 =
    // 10.75; in the second, zero damping keeps the whole movement and -8 * 0.25 gives y = -2.
    const struct {
        float damping;
        Vector2 acceleration;
        float dt;
        Vector2 expected;
    } cases[] = {
        {VerletIntegrator::DAMPING, Vector2(0, 0), 0.5f, Vector2(10.9999f, 0)},
        {0.0f, Vector2(0, -8), 0.5f, Vector2(11, -2)},
        {0.5f, Vector2(4, 0), 0.25f, Vector2(10.75f, 0)},
        // Negative damping speeds particles up.
        {-0.02f, Vector2(0, 0), 1.0f, Vector2(11.02f, 0)},
    };
    for (const auto& c : cases) {
        VerletIntegrator integrator(c.damping);
        Vector2 position(10, 0), old(9, 0), velocity;
        integrator.integrateParticle(position, old, velocity, c.acceleration, c.dt);
        EXPECT_NEAR(c.expected.x, position.x, 1e-5f) << c.damping;
        EXPECT_NEAR(c.expected.y, position.y, 1e-5f) << c.damping;
        EXPECT_EQ(Vector2(10, 0), old);
        // The tolerance is wider than for the position because dividing by a dt below 1 magnifies
        // rounding errors.
        EXPECT_NEAR((c.expected.x - 10.0f) / c.dt, velocity.x, 1e-3f);
        EXPECT_NEAR(c.expected.y / c.dt, velocity.y, 1e-3f);
    }
}

TEST(VerletIntegratorTest, DefaultDampingAndSetter) {
    VerletIntegrator integrator;
    EXPECT_FLOAT_EQ(0.0001f, integrator.getDamping());
    VerletIntegrator copy = integrator;
    copy.setDamping(0.02f);
    EXPECT_FLOAT_EQ(0.02f, copy.getDamping());
    EXPECT_FLOAT_EQ(0.0001f, integrator.getDamping());
}

TEST(VerletIntegratorTest, ArrayFormMatchesTheSingleForm) {
    VerletIntegrator integrator(0.01f);
    Vector2 positions[3] = {Vector2(0, 0), Vector2(5, 5), Vector2(-2, 1)};
    Vector2 olds[3] = {Vector2(-1, 0), Vector2(5, 6), Vector2(-2, 1)};
    Vector2 velocities[3];
    Vector2 accelerations[3] = {Vector2(0, -10), Vector2(1, 1), Vector2(0, 0)};
    for (int i = 0; i < 3; ++i) {
        // Both forms work on copies, so the arrays still hold their starting values for the
        // three-particle call after the loop.
        Vector2 p = positions[i], o = olds[i], v;
        integrator.integrateParticle(p, o, v, accelerations[i], 0.1f);
        Vector2 ps[1] = {positions[i]}, os[1] = {olds[i]}, vs[1], as[1] = {accelerations[i]};
        integrator.integrateParticles(ps, os, vs, as, 0.1f, 1);
        EXPECT_FLOAT_EQ(p.x, ps[0].x);
        EXPECT_FLOAT_EQ(p.y, ps[0].y);
        EXPECT_EQ(o, os[0]);
        EXPECT_NEAR(v.x, vs[0].x, 1e-4f);
        EXPECT_NEAR(v.y, vs[0].y, 1e-4f);
    }
    integrator.integrateParticles(positions, olds, velocities, accelerations, 0.1f, 3);
    // Particle 0 moved by (1, 0): x = 1 * 0.99, y = -10 * 0.01 = -0.1, and the y velocity is -0.1
    // / 0.1 = -1.
    EXPECT_NEAR(0.99f, positions[0].x, 1e-6f);
    EXPECT_NEAR(-0.1f, positions[0].y, 1e-6f);
    EXPECT_NEAR(-1.0f, velocities[0].y, 1e-5f);
    EXPECT_EQ(Vector2(-2, 1), positions[2]);
    EXPECT_EQ(Vector2(0, 0), velocities[2]);
}

TEST(VerletIntegratorTest, AZeroTimeStepKeepsTheVelocityFinite) {
    VerletIntegrator integrator;
    Vector2 position(1, 0), old(0, 0), velocity(3, 4);
    // A quotient by dt is impossible here, so the velocity keeps its previous value while the
    // position still coasts by 0.9999.
    integrator.integrateParticle(position, old, velocity, Vector2(5, 5), 0.0f);
    EXPECT_NEAR(1.9999f, position.x, 1e-5f);
    EXPECT_EQ(Vector2(3, 4), velocity);

    Vector2 positions[1] = {Vector2(1, 0)}, olds[1] = {Vector2(0, 0)}, velocities[1] = {Vector2(3, 4)};
    integrator.integrateVelocities(positions, olds, velocities, 0.0f, 1);
    EXPECT_EQ(Vector2(3, 4), velocities[0]);
}

}  // namespace
