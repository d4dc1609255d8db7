/*
 * Adds a curve value, picked by where each particle's speed lies in the range, to its rotational
 * speed.
 */
#include "Runtime/Graphics/ParticleSystem/RotationBySpeedModule.h"

#include <algorithm>

// A stored range of (2, 1) becomes (2, 2.001).
void RotationBySpeedModule::CheckConsistency() { range.y = std::max(range.y, range.x + 0.001f); }

void RotationBySpeedModule::Update(ParticleArrays& ps, size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i) {
        ps.rotationalSpeed[i] += curve.EvaluateCurves(SpeedFraction(ps, i, range.x, range.y), ps.randomValue[i]);
    }
}
