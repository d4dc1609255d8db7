#include "AllocationCounter.h"
#include "Support/FluidScenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using Cascadoria::Fluids;
using FluidScenes::Scene;

namespace {

// Frames run before timing: the scene starts to settle and the cell lists reach their room.
const int WARM_UP_FRAMES = 120;

double secondsSince(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times Fluids::update alone; the trails, constraints, box and spouts run around it as the
// world runs them. Time is microseconds per step; the counters are per step: pairs,
// whether the pair buffer was full (so the mean is the share of steps that hit it), live
// particles, contact records, heap allocations inside the step, and the microseconds of
// the world's two constraint passes after it.
void runScene(benchmark::State& state, Scene& scene) {
    Fluids& fluids = scene.fluids();
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
        scene.frame();
    }
    double pairs = 0.0;
    double capHits = 0.0;
    double live = 0.0;
    double allocations = 0.0;
    double constraintSeconds = 0.0;
    const long contactsBefore = scene.contacts();
    for (auto _ : state) {
        fluids.updatePerFrame();
        const size_t allocationsBefore = heapAllocations();
        const auto start = std::chrono::steady_clock::now();
        fluids.update(CascadoriaConstants::PhysicsUpdateRate);
        state.SetIterationTime(secondsSince(start));
        allocations += static_cast<double>(heapAllocations() - allocationsBefore);
        pairs += fluids.getPairCount();
        capHits += fluids.getPairBufferFull() ? 1.0 : 0.0;
        live += fluids.getNumLiveParticlesTotal();
        for (int pass = 0; pass < 2; ++pass) {
            const auto constraints = std::chrono::steady_clock::now();
            fluids.applyParticleConstraints();
            constraintSeconds += secondsSince(constraints);
            scene.collideWithBox();
        }
        scene.topUp();
    }
    const benchmark::Counter::Flags perStep = benchmark::Counter::kAvgIterations;
    state.counters["pairs"] = benchmark::Counter(pairs, perStep);
    state.counters["cap_hits"] = benchmark::Counter(capHits, perStep);
    state.counters["live"] = benchmark::Counter(live, perStep);
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(scene.contacts() - contactsBefore), perStep);
    state.counters["allocs"] = benchmark::Counter(allocations, perStep);
    state.counters["constraints_us"] = benchmark::Counter(constraintSeconds * 1e6, perStep);
}

void BM_SettlingBlock(benchmark::State& state) {
    std::unique_ptr<Scene> scene = FluidScenes::settlingBlock(static_cast<int>(state.range(0)), 7);
    runScene(state, *scene);
}

void BM_MixedFluids(benchmark::State& state) {
    std::unique_ptr<Scene> scene = FluidScenes::mixedFluids(static_cast<int>(state.range(0)), 7);
    runScene(state, *scene);
}

// On a shared machine the fastest of several repetitions is the figure that others' work
// disturbs least (--benchmark_repetitions).
double fastest(const std::vector<double>& runs) {
    return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}

BENCHMARK(BM_SettlingBlock)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(1500)
    ->Arg(2000)
    ->UseManualTime()
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixedFluids)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
