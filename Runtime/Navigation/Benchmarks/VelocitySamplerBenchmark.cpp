/*
 * Times the adaptive velocity search for a single agent, without obstacles and with 8 circles and
 * 8 segments. The obstacles are added once before the loop, so each iteration scores the same
 * scene.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Navigation/VelocitySampler.h"

#include <cmath>

namespace {

// One agent's adaptive sampling with the crowd's default preset (7 divisions, 3 rings,
// depth 3), against `obstacles` neighbours around it and as many wall segments.
void SampleAdaptiveAgainst(benchmark::State& state, int obstacles) {
    VelocitySampler sampler;
    sampler.Init(8, 8);
    for (int i = 0; i < obstacles; ++i) {
        // Neighbours stand evenly on a circle of radius 2 and walk towards the agent at speed 1:
        // with 8 of them, i = 0 is at (2, 0, 0) with velocity (-1, 0, 0). Zero obstacles skip the
        // loop, so the division is not reached.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(obstacles);
        sampler.AddCircle(Vector3f(2.0f * std::cos(a), 0, 2.0f * std::sin(a)), 0.5f,
                          Vector3f(-std::cos(a), 0, -std::sin(a)), Vector3f(-std::cos(a), 0, -std::sin(a)));
        sampler.AddSegment(Vector3f(4.0f * std::cos(a), 0, 4.0f * std::sin(a)),
                           Vector3f(4.0f * std::cos(a + 0.7f), 0, 4.0f * std::sin(a + 0.7f)), 1);
    }
    const AvoidancePreset preset;
    const Vector3f position(0, 0, 0), velocity(1, 0, 0), desired(1.5f, 0, 0.5f), target(10, 0, 3);
    Vector3f out;
    int scored = 0;
    for (auto _ : state) {
        scored = sampler.SampleAdaptive(position, 0.5f, 0.0f, 2.0f, velocity, desired, target, out, preset);
        benchmark::DoNotOptimize(out);
    }
    state.counters["samples"] = scored;
}

void BM_SampleAdaptiveNoObstacles(benchmark::State& state) { SampleAdaptiveAgainst(state, 0); }
BENCHMARK(BM_SampleAdaptiveNoObstacles);

void BM_SampleAdaptive8Circles8Segments(benchmark::State& state) { SampleAdaptiveAgainst(state, 8); }
BENCHMARK(BM_SampleAdaptive8Circles8Segments);

}  // namespace
