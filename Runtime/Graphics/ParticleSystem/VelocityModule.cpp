/*
 * Evaluates the three velocity curves for the particles in [from, to) and adds the result to
 * animatedVelocity, so contributions already written there are kept.
 */
#include "Runtime/Graphics/ParticleSystem/VelocityModule.h"

void VelocityModule::Update(const ParticleModuleContext& context, size_t from, size_t to) const {
    ParticleArrays& ps = *context.particles;
    Matrix4x4f space;
    const bool transform = GetModuleSpaceTransform(inWorldSpace, context, space);
    for (size_t i = from; i < to; ++i) {
        const float age = NormalizedAge(ps, i);
        float ry, rz;
        ParticleRandomPair(ps, i, ry, rz);
        // x uses the particle's stored random value, y and z the derived pair, so the axes vary
        // separately.
        Vector3f v(x.Evaluate(age, ps.randomValue[i]), y.Evaluate(age, ry), z.Evaluate(age, rz));
        if (transform) v = space.MultiplyVector3(v);
        ps.animatedVelocity[i] = ps.animatedVelocity[i] + v;
    }
}
