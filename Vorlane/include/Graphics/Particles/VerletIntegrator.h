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

    // Inline: particle sets call them once per particle and step.
    void integrateParticle(Vector2& position, Vector2& oldPosition, Vector2& velocity, const Vector2& acceleration,
                           const float& dt) const {
        const float keep = 1.0f - mDamping;
        const Vector2 previous = position;
        position += (position - oldPosition) * keep + acceleration * (dt * dt);
        oldPosition = previous;
        integrateVelocity(position, oldPosition, velocity, dt);
    }
    // velocity = (position - old position) / dt; a dt of 0 leaves it as it was.
    void integrateVelocity(Vector2& position, Vector2& oldPosition, Vector2& velocity, const float& dt) const {
        // A paused frame would otherwise leave an infinite or NaN velocity behind.
        if (dt == 0.0f) {
            return;
        }
        velocity = (position - oldPosition) / dt;
    }

    void integrateParticles(Vector2* positions, Vector2* oldPositions, Vector2* velocities, Vector2* accelerations,
                            float dt, int count) const;
    void integrateVelocities(Vector2* positions, Vector2* oldPositions, Vector2* velocities, float dt,
                             int count) const;

private:
    float mDamping;
};

}  // namespace Vorlane
