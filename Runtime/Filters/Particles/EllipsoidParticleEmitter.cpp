/*
 * Places new particles inside an ellipsoid shell and gives them their starting velocity. The base
 * emitter sizes the array and supplies velocity and rotation; this code fills the entries from
 * `first` on, between the base's setup and finishing calls.
 */
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"

#include "Runtime/Input/TimeManager.h"

#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

namespace {

// One generator for all ellipsoid emitters, so emitting from one shifts the sequence the others
// get.
Random& ShapeRandom() {
    static Random random(3);
    return random;
}

}  // namespace

void EllipsoidParticleEmitter::RegisterClass() {
    RegisterClassOf<EllipsoidParticleEmitter>(ParticleEmitter::GetClassIDStatic(), "EllipsoidParticleEmitter", false);
}

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : ParticleEmitter(label, mode) {}

void EllipsoidParticleEmitter::InitParticles(ParticleArray& particles, const Vector3f& velocity,
                                             const Matrix3x3f& rotation, size_t first) {
    Random& random = ShapeRandom();
    const float dt = GetTimeManagerPtr() ? GetDeltaTime() : 0.0f;
    for (size_t i = first; i < particles.size(); ++i) {
        Particle& p = particles[i];
        SetUpParticle(p, random, velocity, dt);
        // The cube root offsets the small volume near the centre, evening out the density. A
        // minimum range of 0.125 starts the shell at half the radii.
        const Vector3f offset =
            Scale(RandomUnitVector(random), m_Ellipsoid) * std::cbrt(random.Range(m_MinEmitterRange, 1.0f));
        p.position = p.position + rotation.MultiplyVector3(offset);
        // Replaces the velocity from SetUpParticle, whose position was already computed without
        // the random part.
        p.velocity = velocity + RandomVelocity(random, rotation);
        const Vector3f t1 = UnitOrZero(Vector3f(offset.z, 0.0f, -offset.x));
        const Vector3f t2 = UnitOrZero(Vector3f(offset.x, 0.0f, -offset.y));
        const Vector3f n = UnitOrZero(offset);
        p.velocity = p.velocity + rotation.MultiplyVector3(t1 * m_TangentVelocity.x) +
                     rotation.MultiplyVector3(t2 * m_TangentVelocity.y) +
                     rotation.MultiplyVector3(n * m_TangentVelocity.z);
        // Comes last because it adds the final position to the bounds.
        FinishParticle(p, random);
    }
}
