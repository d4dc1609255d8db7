/*
 * Times gradient evaluation at 4096 evenly spaced positions, once for a default-constructed
 * gradient and once for one with eight colour and eight alpha keys. Both cases share one loop, and
 * the gradient is built before timing starts.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Math/Gradient.h"

namespace {

const int kSamples = 4096;

Gradient EightKeyGradient() {
    Gradient gradient;
    GradientColorKey colors[8];
    GradientAlphaKey alphas[8];
    for (int i = 0; i < 8; ++i) {
        // Dividing by 7 puts the first key at 0 and the last at exactly 1.
        float t = i / 7.0f;
        colors[i] = GradientColorKey(ColorRGBAFloat(t, 1.0f - t, (i % 2) * 1.0f, 1.0f), t);
        alphas[i] = GradientAlphaKey(1.0f - t * 0.5f, t);
    }
    gradient.SetColorKeys(colors, 8);
    gradient.SetAlphaKeys(alphas, 8);
    return gradient;
}

void EvaluateOverTheRange(benchmark::State& state, const Gradient& gradient) {
    for (auto _ : state) {
        uint32_t sum = 0;
        // Positions stop at 4095/4096, just short of 1. The unsigned sum may wrap; it only keeps
        // the results in use.
        for (int i = 0; i < kSamples; ++i) sum += gradient.Evaluate(i / float(kSamples)).GetUInt32();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_GradientEvaluateDefault(benchmark::State& state) {
    EvaluateOverTheRange(state, Gradient());
}
BENCHMARK(BM_GradientEvaluateDefault);

void BM_GradientEvaluateEightKeys(benchmark::State& state) {
    EvaluateOverTheRange(state, EightKeyGradient());
}
BENCHMARK(BM_GradientEvaluateEightKeys);

}  // namespace
