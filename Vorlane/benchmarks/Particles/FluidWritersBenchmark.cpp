/*
 * Times the two ways a fluid particle set writes its vertices, drawIntoVertBuffer and
 * writeIntoBuffer, over the same range of particle counts and history lengths. Each benchmark
 * builds its set and output buffer before the timed loop, so the loop holds just the writing.
 */
#include "Graphics/Particles/FluidParticleSet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

using namespace Vorlane;

namespace {

// A set full of moving particles with a spread of densities and dryness, so that both
// teardrop shapes and every colour blend are exercised.
FluidParticleSet makeMovingFluid(int count) {
    // The fixed seed restarts the std::rand sequence for each set that is built.
    std::srand(11);
    FluidParticleSet set;
    set.initParticles(static_cast<unsigned int>(count));
    for (int i = 0; i < count; ++i) {
        int index = -1;
        const Vector2 position(randomRange(0.0f, 1280.0f), randomRange(0.0f, 720.0f));
        // index is filled in by the call and then used to reach the new particle.
        set.addParticle(1.0f, position, Vector2(8, 8), index);
        FluidParticle& p = set.getParticle(index);
        const Vector2 step(randomRange(-6.0f, 6.0f), randomRange(-6.0f, 6.0f));
        for (int h = 0; h < FluidParticle::HISTORY_SIZE; ++h) {
            // Entry 0 is the current position and each later one lies a step further back: at x =
            // 100 with a step of 6 the history runs 100, 94, 88. The trail is a straight line.
            p.positionHistory[h] = position - step * static_cast<float>(h);
        }
        p.density = randomRange(0.0f, 4.0f);
        p.dryness = randomRange(0.0f, 1.0f);
    }
    return set;
}

void BM_FluidDrawIntoVertBuffer(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int history = static_cast<int>(state.range(1));
    const FluidParticleSet set = makeMovingFluid(count);
    // Sized for the full count, so the writer has room for all particles and the loop never grows
    // the buffer.
    std::vector<PositionTextureColorVert> verts(static_cast<size_t>(count) * FluidParticleSet::VERTICES_PER_PARTICLE);
    for (auto _ : state) {
        // Set to 0 on every pass, so each pass starts with the same arguments.
        unsigned int written = 0;
        set.drawIntoVertBuffer(verts.data(), written, Color::Blue, Color::Cyan, 1.0f, 3.0f, 1, true, history, 0.5f,
                               Color::Green, 0);
        benchmark::DoNotOptimize(written);
        // Makes the compiler treat the buffer as read, so that its writes cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    // Particles per second; a thousandth of it is the particles per millisecond.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FluidWriteIntoBuffer(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int history = static_cast<int>(state.range(1));
    const FluidParticleSet set = makeMovingFluid(count);
    std::vector<char> buffer(static_cast<size_t>(count) * FluidParticleSet::BYTES_PER_PARTICLE);
    for (auto _ : state) {
        int bytes = set.writeIntoBuffer(buffer.data(), Color::Blue, Color::Cyan, 1.0f, 3.0f, 1, true, history,
                                        Color::Green, 0);
        benchmark::DoNotOptimize(bytes);
        benchmark::ClobberMemory();
    }
    // Particles per second; a thousandth of it is the particles per millisecond.
    state.SetItemsProcessed(state.iterations() * count);
}

// Two history lengths by four counts give eight runs per benchmark, from 500 particles with
// history 3 to 5000 with history 1. The order in Args must match state.range(0) and state.range(1)
// in both benchmarks, and the names below follow it.
void writerArguments(benchmark::internal::Benchmark* b) {
    for (int history : {3, 1}) {
        for (int count : {500, 1000, 2000, 5000}) {
            b->Args({count, history});
        }
    }
    b->ArgNames({"particles", "history"});
}

BENCHMARK(BM_FluidDrawIntoVertBuffer)->Apply(writerArguments);
BENCHMARK(BM_FluidWriteIntoBuffer)->Apply(writerArguments);

}  // namespace
