/*
 * Times ParticleSystemRenderer::Render over one shared particle scene, once per render mode on the
 * calling thread and once more for billboards with a job scheduler running. Each registered
 * function hands a mode and a jobs flag to DrawChunk, which takes the renderer from Scene, sets
 * the mode and loops over Render. The scene is built on first use and reused afterwards, so the
 * runs differ in mode and threading but not in particles.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Graphics/ParticleSystem/Benchmarks/DiscardingDynamicVBO.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"
#include "Runtime/Threads/JobScheduler.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

const int kChunk = 5333;

// One system of 5333 moving, turning particles in front of a current camera, a quad mesh
// for mode 4, on a device whose dynamic buffer discards what it is given.
ParticleSystemRenderer& Scene() {
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, so the scene is kept for the life of the process instead of being rebuilt.
    static ParticleSystemRenderer* renderer = nullptr;
    if (renderer != nullptr) return *renderer;
    ParticleSystem* system = MakeParticleSystem();
    StartParticleDrawing();
    std::vector<ParticleRecord> records(kChunk, MakeRecord(3.0f));
    for (int i = 0; i < kChunk; ++i) {
        // Rows of 100 particles: i = 5332 gives column 32 and row 53, so x = 0.32 and y = 0.53.
        records[i].position = Vector3f(0.01f * (i % 100), 0.01f * (i / 100), -10.0f);
        records[i].velocity = Vector3f(1.0f, 0.5f * (i % 3), 0.0f);
        records[i].rotation = 0.001f * i;
        records[i].rotationAxis = Vector3f(0, 1, 0);
    }
    system->SetParticles(records.data(), kChunk, -1);
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    const Vector3f corners[] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, -1, 0)};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners, 4);
    mesh->SetSubMeshIndices(triangles, 6, 0, 0);
    renderer = system->GetRenderer();
    renderer->SetMesh(PPtr<Mesh>(mesh));
    renderer->m_VelocityScale = 0.1f;
    return *renderer;
}

void DrawChunk(benchmark::State& state, int mode, bool jobs) {
    ParticleSystemRenderer& renderer = Scene();
    // Set on every call because the renderer is shared and still holds the mode of the previous
    // benchmark.
    renderer.m_RenderMode = mode;
    // hardware_concurrency may return 0 when the count is unknown; the maximum keeps the argument
    // at 2 or more.
    if (jobs) CreateJobScheduler(static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
    VertexChannelBinding channels;
    // Scene and scheduler setup stay outside this loop, so they are not part of the measured time.
    for (auto _ : state) renderer.Render(0, channels);
    // Taken down here so that a benchmark run afterwards does not inherit the scheduler.
    if (jobs) DestroyJobScheduler();
    state.SetItemsProcessed(state.iterations() * kChunk);
}

// Modes on the calling thread, to be read as ratios to the billboards.
void BM_Billboards(benchmark::State& state) { DrawChunk(state, ParticleSystemRenderer::kBillboard, false); }
void BM_Stretched(benchmark::State& state) { DrawChunk(state, ParticleSystemRenderer::kStretched, false); }
void BM_Horizontal(benchmark::State& state) { DrawChunk(state, ParticleSystemRenderer::kHorizontal, false); }
void BM_Vertical(benchmark::State& state) { DrawChunk(state, ParticleSystemRenderer::kVertical, false); }
void BM_Meshes(benchmark::State& state) { DrawChunk(state, ParticleSystemRenderer::kMesh, false); }
// The same billboard chunk written by the quad jobs.
void BM_BillboardsInJobs(benchmark::State& state) { DrawChunk(state, ParticleSystemRenderer::kBillboard, true); }
BENCHMARK(BM_Billboards)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stretched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Horizontal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Vertical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Meshes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BillboardsInJobs)->Unit(benchmark::kMicrosecond);

}  // namespace
