/*
 * Works out how far through its texture sheet each particle is, as a fraction built from its age,
 * either over the whole sheet or within one row. Update divides by the tile counts, so
 * CheckConsistency has to make them positive first.
 */
#include "Runtime/Graphics/ParticleSystem/UVModule.h"

#include <algorithm>
#include <cmath>

void UVModule::CheckConsistency() {
    animationType = ClampValue(animationType, 0, 1);
    const bool rowsValid = tilesY > 0;
    if (tilesX <= 0) tilesX = 1;
    if (tilesY <= 0) tilesY = 1;
    cycles = std::trunc(cycles);
    // Truncation turns 0.7 into 0, which then becomes 1; the negated test also catches NaN.
    if (!(cycles > 0.0f)) cycles = 1.0f;
    rowIndex = rowsValid ? ClampValue(rowIndex, 0, tilesY - 1) : 0;
    frameOverTime.SetScalar(ClampValue(frameOverTime.scalar, 0.0f, 1.0f));
}

void UVModule::Update(const ParticleArrays& ps, float* frames) const {
    float h = 1.0f;
    float rows = 0.0f;
    if (animationType == kSingleRow) {
        rows = static_cast<float>(tilesY);
        // Multiplied as floats: stored tile counts may be large enough to overflow an int.
        h = 1.0f / (static_cast<float>(tilesX) * static_cast<float>(tilesY)) * static_cast<float>(tilesX);
    }
    for (size_t i = 0; i < ps.count(); ++i) {
        const float value = cycles * frameOverTime.Evaluate(NormalizedAge(ps, i), ps.randomValue[i]);
        // Keeps only the fraction, so cycles repeat: 2.25 gives 0.25, and exactly 1 wraps to 0.
        const float d = value - std::floor(value);
        if (animationType != kSingleRow) {
            frames[i] = d;
            continue;
        }
        const float row = randomRow ? std::floor(ps.randomValue[i] * rows) : std::floor(rowIndex * h * rows);
        // With 4 by 2 tiles h is 0.5, so row 1 at d = 0.5 gives 0.5 + 0.25 = 0.75.
        frames[i] = row * h + d * h;
    }
}
