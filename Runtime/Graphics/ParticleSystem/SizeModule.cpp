/*
 * Multiplies each size by the curve's value at the particle's normalized age, floored at zero.
 */
#include "Runtime/Graphics/ParticleSystem/SizeModule.h"

#include <algorithm>

void SizeModule::Update(const ParticleArrays& ps, float* sizes) const {
    for (size_t i = 0; i < ps.count(); ++i) {
        sizes[i] *= std::max(curve.EvaluateCurves(NormalizedAge(ps, i), ps.randomValue[i]), 0.0f);
    }
}
