/*
 * Multiplies each size by the curve's value at the particle's speed fraction, with negative values
 * taken as zero.
 */
#include "Runtime/Graphics/ParticleSystem/SizeBySpeedModule.h"

#include <algorithm>

// The low end gives way: (1, 1) becomes (0.999, 1).
void SizeBySpeedModule::CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }

void SizeBySpeedModule::Update(const ParticleArrays& ps, float* sizes) const {
    for (size_t i = 0; i < ps.count(); ++i) {
        sizes[i] *= std::max(curve.EvaluateCurves(SpeedFraction(ps, i, range.x, range.y), ps.randomValue[i]), 0.0f);
    }
}
