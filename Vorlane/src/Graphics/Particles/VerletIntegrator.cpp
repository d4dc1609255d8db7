/*
 * Advances arrays of points by Verlet steps, taking the motion from the difference between the
 * current and old positions; the velocities are results, not input.
 */
#include "Graphics/Particles/VerletIntegrator.h"

namespace Vorlane {

void VerletIntegrator::integrateParticles(Vector2* positions, Vector2* oldPositions, Vector2* velocities,
                                          Vector2* accelerations, float dt, int count) const {
    const float keep = 1.0f - mDamping;
    const float dtSquared = dt * dt;
    for (int i = 0; i < count; ++i) {
        // Saved before the update, since it becomes the next old position. Without damping or
        // acceleration, position 10 and old position 8 give 12 and 10.
        const Vector2 previous = positions[i];
        positions[i] += (positions[i] - oldPositions[i]) * keep + accelerations[i] * dtSquared;
        oldPositions[i] = previous;
    }
    // Has to follow the loop, which leaves this step's start in oldPositions.
    integrateVelocities(positions, oldPositions, velocities, dt, count);
}

void VerletIntegrator::integrateVelocities(Vector2* positions, Vector2* oldPositions, Vector2* velocities, float dt,
                                           int count) const {
    // Without elapsed time the velocities keep their values instead of being divided by zero.
    if (dt == 0.0f) {
        return;
    }
    const float inverseDt = 1.0f / dt;
    for (int i = 0; i < count; ++i) {
        velocities[i] = (positions[i] - oldPositions[i]) * inverseDt;
    }
}

}  // namespace Vorlane
