/*
 * Times ParticleSystem::UpdateList over 50 shared systems with two job scheduler sizes, and the
 * evaluation of one curve in its optimized and keyframe forms. The systems are built and warmed up
 * once, outside the timed loops, and whichever system benchmark runs second goes on from the state
 * the first left.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"
#include "Runtime/Threads/JobScheduler.h"

#include <algorithm>
#include <thread>

namespace {

const int kSystems = 50;
const int kParticles = 1000;
const float kFrame = 1.0f / 60.0f;

// 50 systems, each holding about 1000 particles with the per-step modules on.
std::vector<ParticleSystem*>& FullSystems() {
    static std::vector<ParticleSystem*> systems;
    if (!systems.empty()) return systems;
    for (int i = 0; i < kSystems; ++i) {
        ParticleSystem* system = MakeParticleSystem();
        system->initial.maxNumParticles = kParticles;
        system->initial.startLifetime.SetScalar(1.0f);
        system->initial.gravityModifier = 0.5f;
        // 1100 a second living 1 second would pass 1000, so the cap keeps each system about full.
        system->emission.settings.rate.SetScalar(1100.0f);
        system->shape.type = ShapeModule::kSphere;
        system->rotation->enabled = true;
        system->velocity->enabled = true;
        system->clampVelocity->enabled = true;
        system->clampVelocity->magnitude.SetScalar(3.0f);
        system->Play();
        systems.push_back(system);
    }
    // 90 frames are 1.5 seconds, longer than the 1 second lifetime, so particles already die and
    // are replaced when timing starts.
    for (int frame = 0; frame < 90; ++frame) ParticleSystem::UpdateList(systems, kFrame, false);
    return systems;
}

void UpdateFrames(benchmark::State& state, int processors) {
    std::vector<ParticleSystem*>& systems = FullSystems();
    CreateJobScheduler(processors);
    for (auto _ : state) ParticleSystem::UpdateList(systems, kFrame, false);
    DestroyJobScheduler();
    size_t particles = 0;
    // Counted once after the loop, so the items processed take the final count for every
    // iteration.
    for (ParticleSystem* system : systems) particles += system->GetParticles().count();
    state.counters["particles"] = static_cast<double>(particles);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(particles));
}

void BM_FiftySystemsOneWorker(benchmark::State& state) { UpdateFrames(state, 1); }
void BM_FiftySystemsAllWorkers(benchmark::State& state) {
    // hardware_concurrency may return 0 when it can't tell; the floor of 2 covers that.
    UpdateFrames(state, static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_FiftySystemsOneWorker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftySystemsAllWorkers)->Unit(benchmark::kMicrosecond);

MinMaxCurve ThreeKeyCurve() {
    MinMaxCurve curve;
    curve.minMaxState = kMMCCurve;
    Keyframe<float> keys[3] = {Keyframe<float>(0, 0, 1, 1), Keyframe<float>(0.5f, 2, 0, 0), Keyframe<float>(1, 1, -1, -1)};
    curve.maxCurve.Assign(keys, keys + 3);
    return curve;
}

void EvaluateCurve(benchmark::State& state, bool optimized) {
    MinMaxCurve curve = ThreeKeyCurve();
    if (optimized) curve.BuildOptimized();
    // A power of two, so the odd multiplier below visits each of the 4096 times in [0, 1) once, in
    // scattered order.
    const int samples = 4096;
    for (auto _ : state) {
        float sum = 0.0f;
        // Scattered times, as particles of different ages ask for them.
        for (int i = 0; i < samples; ++i) sum += curve.EvaluateCurves(((i * 2654435761u) % samples) / float(samples), 0.5f);
        // Keeps the compiler from dropping the sum and with it the loop.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * samples);
}

void BM_CurvePolynomial(benchmark::State& state) { EvaluateCurve(state, true); }
void BM_CurveKeyframes(benchmark::State& state) { EvaluateCurve(state, false); }
BENCHMARK(BM_CurvePolynomial);
BENCHMARK(BM_CurveKeyframes);

}  // namespace
