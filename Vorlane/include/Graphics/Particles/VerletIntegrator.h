#pragma once

#include "Math/Vector2.h"

namespace Vorlane {

// Position-Verlet: a particle keeps moving by the difference of its last two positions,
// scaled by 1 - damping, plus acceleration times dt squared. Its speed is therefore per
// step, and the time step only scales accelerations.
class VerletIntegrator {
public:
    static constexpr float DAMPING = 0.0001f;

    VerletIntegrator() : mDamping(DAMPING) {}
    // Negative damping speeds particles up; it is accepted.
    explicit VerletIntegrator(float damping) : mDamping(damping) {}

    void setDamping(float damping) { mDamping = damping; }
    float getDamping() const { return mDamping; }

    void integrateParticle(Vector2& position, Vector2& oldPosition, Vector2& velocity, const Vector2& acceleration,
                           const float& dt) const;
    // velocity = (position - old position) / dt; a dt of 0 leaves it as it was.
    void integrateVelocity(Vector2& position, Vector2& oldPosition, Vector2& velocity, const float& dt) const;

    void integrateParticles(Vector2* positions, Vector2* oldPositions, Vector2* velocities, Vector2* accelerations,
                            float dt, int count) const;
    void integrateVelocities(Vector2* positions, Vector2* oldPositions, Vector2* velocities, float dt,
                             int count) const;

private:
    float mDamping;
};

}  // namespace Vorlane
