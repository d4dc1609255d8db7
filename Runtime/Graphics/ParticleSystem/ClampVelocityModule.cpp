/*
 * Pulls particle speeds above a limit back towards it, either on the length of the velocity or on
 * each axis. The limit is applied to the sum of velocity and animatedVelocity, but only velocity
 * is written. It therefore has to run after whatever fills animatedVelocity in a step.
 */
#include "Runtime/Graphics/ParticleSystem/ClampVelocityModule.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

void ClampVelocityModule::CheckConsistency() {
    dampen = ClampValue(dampen, 0.0f, 1.0f);
    // SetScalar also refits the curve's polynomials, which a plain assignment to scalar would
    // leave at the old scale.
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude}) curve->SetScalar(std::max(curve->scalar, 0.0f));
}

void ClampVelocityModule::Update(ParticleArrays& ps, size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i) {
        const float age = NormalizedAge(ps, i);
        const Vector3f animated = ps.animatedVelocity[i];
        const Vector3f w = ps.velocity[i] + animated;
        if (!separateAxis) {
            const float length = Magnitude(w);
            // A near-zero speed has no usable direction; the zero vector avoids dividing by it.
            const Vector3f n = length < 0.00001f ? Vector3f(0.0f, 0.0f, 0.0f) : w / length;
            const float limit = magnitude.EvaluateCurves(age, ps.randomValue[i]);
            // Subtracting the animated part makes the sum of both velocities come out at the
            // damped speed.
            ps.velocity[i] = n * Damped(length, limit) - animated;
            continue;
        }
        float factors[3] = {ps.randomValue[i], 0.0f, 0.0f};
        ParticleRandomPair(ps, i, factors[1], factors[2]);
        const MinMaxCurve* curves[3] = {&x, &y, &z};
        float out[3];
        const float in[3] = {w.x, w.y, w.z};
        const float anim[3] = {animated.x, animated.y, animated.z};
        for (int c = 0; c < 3; ++c) {
            const float limit = curves[c]->Evaluate(age, factors[c]);
            // Damping works on the absolute value, so the sign is kept aside and put back
            // afterwards.
            const float sign = in[c] < 0.0f ? -1.0f : (in[c] > 0.0f ? 1.0f : 0.0f);
            out[c] = sign * Damped(std::fabs(in[c]), limit) - anim[c];
        }
        ps.velocity[i] = Vector3f(out[0], out[1], out[2]);
    }
}
