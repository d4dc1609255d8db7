/*
 * Multiplies a caller's colour buffer by a gradient looked up by particle speed.
 */
#include "Runtime/Graphics/ParticleSystem/ColorBySpeedModule.h"

#include <algorithm>

// Keeps the lower bound below the upper so the range has a width: (2, 2) becomes (1.999, 2).
void ColorBySpeedModule::CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }

void ColorBySpeedModule::Update(const ParticleArrays& ps, ColorRGBAByte* colors) const {
    for (size_t i = 0; i < ps.count(); ++i) {
        const float q = SpeedFraction(ps, i, range.x, range.y);
        colors[i] = MultiplyColors(colors[i], gradient.EvaluateByte(q, ps.randomValue[i]));
    }
}
