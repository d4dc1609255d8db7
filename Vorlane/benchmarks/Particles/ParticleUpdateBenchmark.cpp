/*
 * Times the updateParticles step of three particle sets with Google Benchmark. Each benchmark
 * takes its particle count from the registered argument, fills a set of that capacity before the
 * timed loop, then steps it by 1/60 second per iteration, so setup cost stays out of the result.
 */
#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"

#include <benchmark/benchmark.h>

using namespace Vorlane;

namespace {

// Every slot live with a life far beyond the run, so each update moves all of them.
template <typename Set>
void fillSet(Set& set, int count) {
    for (int i = 0; i < count; ++i) {
        int index = -1;
        const Vector2 position(static_cast<float>(i), 0.0f);
        set.addParticle(1.0f, position, position - Vector2(0.5f, 0.25f), 0.0f, Vector2(4, 4), Vector2::Zero,
                        Vector2::Zero, 1e9f, 1.0f, 0, index);
    }
}

void BM_ParticleSetUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ParticleSet set(static_cast<unsigned int>(count));
    fillSet(set, count);
    for (auto _ : state) {
        // The bound is an index, not a count, hence the inclusive test. This force pass is timed
        // along with the update, unlike in the other two benchmarks.
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            set.getParticle(i).force += Vector2(0.0f, -10.0f);
        }
        set.updateParticles(1.0f / 60.0f);
        // Makes the compiler treat the written particle data as observed, so it cannot drop the
        // stores as dead.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RibbonParticleSetUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RibbonParticleSet<10> set(static_cast<unsigned int>(count));
    fillSet(set, count);
    for (auto _ : state) {
        set.updateParticles(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    // Reports throughput per particle: 1000 iterations over 100 particles count as 100000 items.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FluidParticleSetUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    FluidParticleSet set;
    set.initParticles(static_cast<unsigned int>(count));
    // Filled here because this addParticle call passes seven arguments, with no life, where
    // fillSet passes eleven.
    for (int i = 0; i < count; ++i) {
        int index = -1;
        const Vector2 position(static_cast<float>(i), 0.0f);
        set.addParticle(1.0f, position, position - Vector2(0.5f, 0.25f), Vector2(4, 4), Vector2::Zero, Vector2::Zero,
                        index);
    }
    for (auto _ : state) {
        set.updateParticles(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The capacities the level world gives its sets.
BENCHMARK(BM_ParticleSetUpdate)->Arg(15)->Arg(100)->Arg(500);
BENCHMARK(BM_RibbonParticleSetUpdate)->Arg(100);
BENCHMARK(BM_FluidParticleSetUpdate)->Arg(500)->Arg(5000);

}  // namespace
