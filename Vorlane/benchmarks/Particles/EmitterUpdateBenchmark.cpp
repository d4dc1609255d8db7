#include "Graphics/Particles/ParticleEmitter.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Vorlane;

namespace {

// A running emitter whose set stays about full: rate x life = capacity. Ring zones of
// 4, gravity, spin and growth, as the sample emitters use them.
void BM_EmitterUpdate(benchmark::State& state) {
    const int capacity = static_cast<int>(state.range(0));
    std::srand(3);
    ParticleEmitter emitter(capacity);
    emitter.addTexture(SharedPtr<Texture>(new Texture("bench", TextureTypeTexture2D)));
    ParticleEmitter::EmitterZone zone;
    zone.radius = 8.0f;
    zone.ringParticles = 4;
    zone.ringRadius = 2.0f;
    emitter.addEmitterZone(zone);
    emitter.addDirectionRangeDegrees(45.0f, 135.0f);
    emitter.setSpeedRange(0.5f, 1.5f);
    emitter.setSizeRange(Vector2(4, 4), Vector2(8, 8));
    emitter.setStartSizeRange(Vector2(1, 1), Vector2(2, 2));
    emitter.setOmegaRange(-2.0f, 2.0f);
    emitter.setLifeTimeRange(1.5f, 2.5f);
    emitter.setApexTimeSpan(0.2f, 1.0f);
    emitter.setGravity(Vector2(0, -30), true);
    const float eventsPerSecond = static_cast<float>(capacity) / 4.0f / 2.0f;
    emitter.setParticlesPerSecond(eventsPerSecond, eventsPerSecond);
    emitter.setActive(true);
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 600; ++frame) {
        emitter.update(dt);
    }
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations();
        emitter.update(dt);
        allocations += heapAllocations() - before;
        benchmark::ClobberMemory();
    }
    state.counters["live"] = static_cast<double>(emitter.getParticleSet().getNumLiveParticles());
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The capacities the level world and the screens give their sets.
BENCHMARK(BM_EmitterUpdate)->Arg(15)->Arg(100)->Arg(500);

}  // namespace
