/*
 * Adds the curve's value at each particle's normalized age to its rotational speed.
 */
#include "Runtime/Graphics/ParticleSystem/RotationModule.h"

void RotationModule::Update(ParticleArrays& ps, size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i) {
        ps.rotationalSpeed[i] += curve.EvaluateCurves(NormalizedAge(ps, i), ps.randomValue[i]);
    }
}
