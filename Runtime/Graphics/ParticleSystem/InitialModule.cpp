/*
 * Fills in newborn particles and starts each simulation step for living ones. Start writes the
 * slots from a given index to the end of the arrays, which must already have been enlarged. Update
 * adds gravity and clears the per-step values, so it has to run before modules that contribute to
 * them.
 */
#include "Runtime/Graphics/ParticleSystem/InitialModule.h"

#include <algorithm>
#include <initializer_list>

InitialModule::InitialModule() : ParticleSystemModule(true), gravityModifier(0.0f), inheritVelocity(0.0f), maxNumParticles(1000) {
    // A new MinMaxCurve leaves its fast path off; fitting here turns it on, where the curves
    // allow, without waiting for loaded data.
    for (MinMaxCurve* curve : {&startLifetime, &startSpeed, &startSize, &startRotation}) curve->BuildOptimized();
}

void InitialModule::CheckConsistency() {
    startLifetime.SetScalar(std::max(startLifetime.scalar, 0.05f));
    startSize.SetScalar(std::max(startSize.scalar, 0.0f));
}

void InitialModule::Start(ParticleArrays& ps, size_t from, const Matrix4x4f& emission, float normalizedTime) {
    const float t = normalizedTime;
    // The emission matrix's z axis is the starting direction; startSpeed and inheritVelocity are
    // not applied in this method.
    const Vector3f direction = emission.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const Vector3f origin = emission.GetPosition();
    for (size_t i = from; i < ps.count(); ++i) {
        // One draw serves colour, size, lifetime and rotation, so these vary together; it is also
        // kept as the particle's randomValue for later modules.
        const float u = random.GetValue();
        ps.color[i] = startColor.EvaluateByte(t, u);
        ps.size[i] = std::max(startSize.Evaluate(t, u), 0.0f);
        ps.velocity[i] = direction;
        ps.position[i] = origin;
        ps.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        ps.lifetime[i] = ps.startLifetime[i] = std::max(startLifetime.Evaluate(t, u), 0.0f);
        ps.rotation[i] = startRotation.Evaluate(t, u);
        ps.rotationalSpeed[i] = 0.0f;
        ps.randomValue[i] = u;
        // The optional arrays are written only when present.
        if (ps.hasRotationAxis) ps.rotationAxis[i] = Vector3f(0.0f, 0.0f, 1.0f);
        if (ps.hasEmitAccumulator) ps.emitAccumulator[i] = 0.0f;
    }
}

void InitialModule::Update(const ParticleModuleContext& context, size_t from, size_t to, float dt) const {
    ParticleArrays& ps = *context.particles;
    // Gravity is given in world space and has to be turned into local space when the simulation
    // runs there.
    Vector3f g = context.gravity * gravityModifier;
    if (context.localSimulation) {
        Matrix4x4f inverse;
        context.localToWorld.InvertGeneral3D(inverse);
        g = inverse.MultiplyVector3(g);
    }
    const Vector3f dv = g * dt;
    for (size_t i = from; i < to; ++i) {
        // Zeroed every step; otherwise contributions from earlier steps would pile up.
        ps.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        ps.velocity[i] = ps.velocity[i] + dv;
        ps.rotationalSpeed[i] = 0.0f;
    }
}
