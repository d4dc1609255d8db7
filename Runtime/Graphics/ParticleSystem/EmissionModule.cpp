/*
 * Works out how many particles a time step emits. The continuous part is a rate times elapsed time
 * or distance travelled, with the fraction carried in the caller's EmissionClock; bursts are added
 * only for emission over time. The settings stay unchanged, so several clocks can be counted
 * against one set of them.
 */
#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"

#include <algorithm>
#include <cmath>

namespace {

const float kWrapSlack = 0.0001f;
const float kMaxAmount = 1.0e8f;

}  // namespace

EmissionSettings::EmissionSettings() : type(kEmissionOverTime), burstCount(0) {
    for (int i = 0; i < kMaxBursts; ++i) {
        burstTime[i] = 0.0f;
        burstParticleCount[i] = 30;
    }
}

EmissionCount EmissionSettings::CountEmission(EmissionClock& clock, const Vector3f& emitterVelocity, float t0, float t1,
                                              float dt, float length) const {
    // The random factor is fixed at 1, which selects the upper variant when the rate blends two.
    auto rateAt = [&](float x) { return std::max(rate.Evaluate(x / length, 1.0f), 0.0f); };
    // Time before zero emits nothing: a step from -0.2 to 0.1 counts as 0.1 long.
    const float a = std::max(t0, 0.0f);
    const float b = std::max(t1, 0.0f);
    const bool overTime = type == kEmissionOverTime;
    float amount;
    if (!overTime) amount = rateAt(t1) * dt * Magnitude(emitterVelocity);
    else if (b >= a) amount = rateAt(b) * (b - a);
    else amount = rateAt(b) * b + rateAt(length) * (length - a);

    // A rate read from data may be huge or not a number; the count must stay an int.
    if (!(amount >= 0.0f)) amount = 0.0f;
    amount = std::min(amount, kMaxAmount);
    // Reciprocal of this step's amount: 4 particles give 0.25. Tiny amounts use 1 to avoid a huge
    // quotient.
    clock.interval = amount >= 0.0001f ? 1.0f / amount : 1.0f;
    clock.remainder += amount;
    if (!(clock.remainder >= 0.0f && clock.remainder <= kMaxAmount)) clock.remainder = 0.0f;
    // A remainder of 0.5 plus an amount of 0.7 emits one particle and carries 0.2, so low rates
    // still emit over several steps.
    const int numContinuous = static_cast<int>(std::floor(clock.remainder));
    clock.remainder -= static_cast<float>(numContinuous);

    EmissionCount result = {numContinuous, numContinuous};
    if (!overTime) return result;
    auto addBursts = [&](float low, float high) {
        for (int i = 0; i < GetBurstCount(); ++i) {
            // The upper end is excluded, so a burst exactly on the border of two steps fires in
            // the second one only.
            if (burstTime[i] >= low && burstTime[i] < high) result.count += burstParticleCount[i];
        }
    };
    if (b >= a) {
        addBursts(a, b);
    } else {
        addBursts(0.0f, b);
        // The slack lets a burst placed exactly at the cycle's end still fire.
        addBursts(a, length + kWrapSlack);
    }
    return result;
}

void EmissionModule::CheckConsistency() {
    settings.rate.SetScalar(std::max(settings.rate.scalar, 0.0f));
    for (int i = 0; i < settings.GetBurstCount(); ++i) settings.burstTime[i] = std::max(settings.burstTime[i], 0.0f);
}
