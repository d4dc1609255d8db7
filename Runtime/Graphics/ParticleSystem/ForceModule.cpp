/*
 * Adds a curve-driven acceleration to each particle's velocity.
 */
#include "Runtime/Graphics/ParticleSystem/ForceModule.h"

void ForceModule::Update(const ParticleModuleContext& context, size_t from, size_t to, float dt) {
    ParticleArrays& ps = *context.particles;
    Matrix4x4f space;
    // The matrix is used only when this returns true.
    const bool transform = GetModuleSpaceTransform(inWorldSpace, context, space);
    for (size_t i = from; i < to; ++i) {
        float rx, ry, rz;
        // Fresh draws make the force jitter from step to step; the other branch derives its
        // factors from the particle.
        if (randomizePerFrame) {
            rx = random.GetValue();
            ry = random.GetValue();
            rz = random.GetValue();
        } else {
            rx = ps.randomValue[i];
            ParticleRandomPair(ps, i, ry, rz);
        }
        const float age = NormalizedAge(ps, i);
        Vector3f f(x.Evaluate(age, rx), y.Evaluate(age, ry), z.Evaluate(age, rz));
        if (transform) f = space.MultiplyVector3(f);
        // Goes into velocity, which persists, and not into animatedVelocity, which
        // InitialModule::Update clears.
        ps.velocity[i] = ps.velocity[i] + f * dt;
    }
}
