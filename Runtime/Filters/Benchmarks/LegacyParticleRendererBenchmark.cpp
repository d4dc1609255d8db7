/*
 * Times how long the legacy particle renderer takes to draw one fixed set of particles in plain
 * and in depth-sorted mode. All benchmarks share one scene, built on first use, so each run sets
 * the mode and draws once untimed before measuring.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/ParticleSystem/Benchmarks/DiscardingDynamicVBO.h"

#include <algorithm>
#include <random>
#include <vector>

// 16250 legacy particles drawn as plain billboards (mode 0), and sorted (mode 2) from last
// frame's order and from a shuffled one; the sorted figures are read as ratios to mode 0.
namespace {

const int kParticles = 16250;

struct Scene {
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer* renderer = nullptr;
    std::vector<Particle> shuffled;
};

Scene& TheScene() {
    static Scene scene;
    // A set emitter marks the scene as built, so later calls skip the setup.
    if (scene.emitter != nullptr) return scene;
    StartSceneModel();
    StartParticleDrawing();
    GameObject* gameObject = MakeGameObject("particles");
    scene.emitter = static_cast<EllipsoidParticleEmitter*>(
        ProduceAndAttachComponent(*gameObject, EllipsoidParticleEmitter::GetClassIDStatic(), nullptr, nullptr));
    scene.renderer = static_cast<ParticleRenderer*>(
        ProduceAndAttachComponent(*gameObject, ParticleRenderer::GetClassIDStatic(), nullptr, nullptr));
    std::vector<ScriptParticle> records(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        ScriptParticle& p = records[static_cast<size_t>(i)];
        p = ScriptParticle();
        // Columns of x repeat every 128 particles while the depth keeps falling: particle 130 sits
        // at (0.02, 0.01, -1.13). No two share a depth, which gives the sort a definite order.
        p.position = Vector3f(0.01f * (i % 128), 0.01f * (i / 128), -1.0f - 0.001f * i);
        p.size = 0.1f;
        p.energy = p.startEnergy = 1.0f;
        p.color = ColorRGBAFloat(1, 1, 1, 1);
    }
    scene.emitter->SetParticles(records.data(), kParticles);
    // Copied back from the emitter because it stores Particle, not the ScriptParticle records
    // passed in.
    scene.shuffled.assign(scene.emitter->GetParticleArray().begin(), scene.emitter->GetParticleArray().end());
    // The fixed seed gives the same shuffled order in every run with the same standard library.
    std::shuffle(scene.shuffled.begin(), scene.shuffled.end(), std::mt19937(5));
    return scene;
}

void Draw(benchmark::State& state, int mode, bool shuffle) {
    Scene& scene = TheScene();
    scene.renderer->m_StretchParticles = mode;
    VertexChannelBinding channels;
    scene.renderer->Render(0, channels);  // last frame's order
    for (auto _ : state) {
        if (shuffle) {
            // The shuffled order is restored before each draw, since a sorted draw leaves its own
            // order behind for the next one. The copy stays outside the measured time and relies
            // on the emitter still holding as many particles as were saved.
            state.PauseTiming();
            ParticleArray& particles = scene.emitter->GetParticleArray();
            std::copy(scene.shuffled.begin(), scene.shuffled.end(), particles.begin());
            state.ResumeTiming();
        }
        scene.renderer->Render(0, channels);
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_Billboards(benchmark::State& state) { Draw(state, ParticleRenderer::kBillboard, false); }
void BM_SortedFromLastFramesOrder(benchmark::State& state) { Draw(state, ParticleRenderer::kSortedBillboard, false); }
void BM_SortedFromShuffledOrder(benchmark::State& state) { Draw(state, ParticleRenderer::kSortedBillboard, true); }
BENCHMARK(BM_Billboards)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedFromLastFramesOrder)->Unit(benchmark::kMicrosecond);
// The fixed count means three measured draws, instead of a number chosen by the library.
BENCHMARK(BM_SortedFromShuffledOrder)->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
