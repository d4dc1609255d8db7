#include "Graphics/Particles/VerletIntegrator.h"

namespace Vorlane {

void VerletIntegrator::integrateParticle(Vector2& position, Vector2& oldPosition, Vector2& velocity,
                                         const Vector2& acceleration, const float& dt) const {
    const float keep = 1.0f - mDamping;
    const Vector2 previous = position;
    position += (position - oldPosition) * keep + acceleration * (dt * dt);
    oldPosition = previous;
    integrateVelocity(position, oldPosition, velocity, dt);
}

void VerletIntegrator::integrateVelocity(Vector2& position, Vector2& oldPosition, Vector2& velocity,
                                         const float& dt) const {
    // A paused frame would otherwise leave an infinite or NaN velocity behind.
    if (dt == 0.0f) {
        return;
    }
    velocity = (position - oldPosition) / dt;
}

void VerletIntegrator::integrateParticles(Vector2* positions, Vector2* oldPositions, Vector2* velocities,
                                          Vector2* accelerations, float dt, int count) const {
    const float keep = 1.0f - mDamping;
    const float dtSquared = dt * dt;
    for (int i = 0; i < count; ++i) {
        const Vector2 previous = positions[i];
        positions[i] += (positions[i] - oldPositions[i]) * keep + accelerations[i] * dtSquared;
        oldPositions[i] = previous;
    }
    integrateVelocities(positions, oldPositions, velocities, dt, count);
}

void VerletIntegrator::integrateVelocities(Vector2* positions, Vector2* oldPositions, Vector2* velocities, float dt,
                                           int count) const {
    if (dt == 0.0f) {
        return;
    }
    const float inverseDt = 1.0f / dt;
    for (int i = 0; i < count; ++i) {
        velocities[i] = (positions[i] - oldPositions[i]) * inverseDt;
    }
}

}  // namespace Vorlane
