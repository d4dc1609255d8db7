/*
 * Emits particles from an ellipsoid emitter and checks where they start and how they move. Each
 * test takes the fixture's emitter, which has zero size and emits nothing by itself, sets what it
 * needs and calls Emit directly.
 */
#include "Runtime/Filters/Tests/LegacyParticleTestSupport.h"

#include <cmath>

class EllipsoidParticleEmitterTest : public LegacyParticleTest {};

TEST_F(EllipsoidParticleEmitterTest, FullMinimumRangeEmitsOnTheSurface) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.m_Ellipsoid = Vector3f(2, 1, 3);
    emitter.m_MinEmitterRange = 1.0f;
    emitter.Emit(200);
    ASSERT_EQ(200, emitter.GetParticleCount());
    for (const Particle& p : emitter.GetParticleArray()) {
        // Dividing by the radii 2, 1 and 3 maps the ellipsoid onto the unit sphere, so the length
        // must be 1.
        const Vector3f q(p.position.x / 2, p.position.y, p.position.z / 3);
        EXPECT_NEAR(1.0f, Magnitude(q), 1e-4f);
    }
}

TEST_F(EllipsoidParticleEmitterTest, EmptyMinimumRangeFillsTheVolume) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.m_Ellipsoid = Vector3f(1, 1, 1);
    emitter.Emit(2000);
    int inner = 0;
    for (const Particle& p : emitter.GetParticleArray()) {
        EXPECT_LE(Magnitude(p.position), 1.0f + 1e-5f);
        // Spreading the points evenly along the radius instead would put about 1000 of the 2000
        // here.
        if (Magnitude(p.position) < 0.5f) ++inner;
    }
    // Uniform in the volume: an eighth lies within half the radius.
    EXPECT_NEAR(250, inner, 60);
}

TEST_F(EllipsoidParticleEmitterTest, ZeroEllipsoidEmitsAtTheEmitterWithoutTangentPush) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.m_TangentVelocity = Vector3f(3, 3, 3);
    emitter.Emit(20);
    for (const Particle& p : emitter.GetParticleArray()) {
        EXPECT_EQ(Vector3f(0, 0, 0), p.position);
        // Without a size there is no outward direction to push along; a NaN from normalising a
        // zero vector would fail here too.
        EXPECT_EQ(Vector3f(0, 0, 0), p.velocity);
    }
}

TEST_F(EllipsoidParticleEmitterTest, NormalTangentPushesOutward) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.m_Ellipsoid = Vector3f(1, 1, 1);
    emitter.m_MinEmitterRange = 1.0f;
    emitter.m_TangentVelocity = Vector3f(0, 0, 2);
    emitter.Emit(50);
    for (const Particle& p : emitter.GetParticleArray()) {
        // On the unit sphere a position is its own outward normal, and the z part of
        // m_TangentVelocity, 2, scales it.
        const Vector3f expected = p.position * 2.0f;
        EXPECT_NEAR(0.0f, Magnitude(p.velocity - expected), 1e-3f);
    }
}
