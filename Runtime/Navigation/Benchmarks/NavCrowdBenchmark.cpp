/*
 * Times one step of a running crowd on a large tile grid, with 25 and with 100 agents. Both
 * benchmarks share one mesh that is built on first use, so its construction stays outside the
 * timed loop, as do adding the agents, requesting their targets and the warm-up steps.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Navigation/NavCrowd.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"

#include <vector>

namespace {

const int kGridSide = 32;
const float kStep = 1.0f / 30.0f;

// A 32 x 32 grid of linked tiles, 2 x 2 polygons each.
MeshPtr& Grid() {
    static MeshPtr mesh = [] {
        const TiledNavMeshParams params = TestMeshParams(kGridSide * kGridSide, 64);
        std::vector<TestTileSetEntry> entries;
        for (int i = 0; i < kGridSide * kGridSide; ++i) {
            TestTileSpec spec;
            spec.x = i % kGridSide;
            spec.y = i / kGridSide;
            entries.push_back({TestTileRef(params, static_cast<uint32_t>(i)), BuildTestTile(spec)});
        }
        return LoadTileSet(PackTileSet(params, entries));
    }();
    return mesh;
}

// One crowd update of `agents` agents packed in one corner, all bound for the far corner
// with the engine's flags and avoidance preset 0, after a second of warm-up.
void CrowdUpdate(benchmark::State& state, int agents) {
    NavCrowd crowd;
    // The capacity of 4 doubles whenever AddAgent finds no free slot, so 25 agents end up with 32
    // slots and 100 agents with 128.
    crowd.Init(4, 0.5f, Grid().get(), 100);
    NavCrowdAgentParams params;
    params.updateFlags = kCrowdObstacleAvoidance | kCrowdSeparation | kCrowdOptimizeVisibility |
                         kCrowdOptimizeTopology | kCrowdAutoTraverseOffMeshLinks;
    const float far = kGridSide * kTestTileWidth - 2.0f;
    for (int i = 0; i < agents; ++i) {
        const Vector3f start(1.0f + 1.2f * (i % 10), 0.0f, 1.0f + 1.2f * (i / 10));
        const int index = crowd.AddAgent(start, params);
        PolygonRef ref = 0;
        Vector3f target(far - 1.2f * (i % 10), 0.0f, far - 1.2f * (i / 10)), nearest;
        crowd.GetQuery()->FindNearestPoly(target.GetPtr(), crowd.GetQueryExtents().GetPtr(), nullptr, &ref,
                                          nearest.GetPtr());
        crowd.RequestMoveTarget(index, ref, nearest);
    }
    for (int i = 0; i < 30; ++i) crowd.Update(kStep, nullptr, nullptr);
    for (auto _ : state) {
        // The crowd is not reset between iterations: each timed step continues from the one
        // before, so the agents' progress is part of what is measured. Update clears the sample
        // count when it starts, so the counter reported afterwards describes the last step alone.
        crowd.Update(kStep, nullptr, nullptr);
        benchmark::DoNotOptimize(crowd.GetSampleCount());
    }
    state.counters["samples"] = crowd.GetSampleCount();
}

void BM_CrowdUpdate25Agents(benchmark::State& state) { CrowdUpdate(state, 25); }
BENCHMARK(BM_CrowdUpdate25Agents);

void BM_CrowdUpdate100Agents(benchmark::State& state) { CrowdUpdate(state, 100); }
BENCHMARK(BM_CrowdUpdate100Agents);

}  // namespace
