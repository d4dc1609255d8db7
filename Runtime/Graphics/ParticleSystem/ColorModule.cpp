/*
 * Multiplies a caller's colour buffer by a gradient looked up by normalised particle age.
 */
#include "Runtime/Graphics/ParticleSystem/ColorModule.h"

void ColorModule::Update(const ParticleArrays& ps, ColorRGBAByte* colors) const {
    for (size_t i = 0; i < ps.count(); ++i) {
        colors[i] = MultiplyColors(colors[i], gradient.EvaluateByte(NormalizedAge(ps, i), ps.randomValue[i]));
    }
}
