/*
 * Times a complete path query, from the start of the search to the corner points, once across the
 * whole tile grid and once inside a single tile. Both cases run the same helper on one shared grid
 * and query, built on first use. The pair separates the cost of a long search from the fixed cost
 * of a query.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"

#include <vector>

namespace {

const int kGridSide = 32;

// A 32 x 32 grid of linked tiles, 2 x 2 polygons each, and a query with the path queue's
// 4096 nodes.
struct TileGrid {
    MeshPtr mesh;
    NavQuery* query = nullptr;

    TileGrid() {
        const TiledNavMeshParams params = TestMeshParams(kGridSide * kGridSide, 64);
        std::vector<TestTileSetEntry> entries;
        for (int i = 0; i < kGridSide * kGridSide; ++i) {
            TestTileSpec spec;
            spec.x = i % kGridSide;
            spec.y = i / kGridSide;
            entries.push_back({TestTileRef(params, static_cast<uint32_t>(i)), BuildTestTile(spec)});
        }
        mesh = LoadTileSet(PackTileSet(params, entries));
        query = NavQuery::Create();
        query->Init(mesh.get(), 4096);
    }
    ~TileGrid() { NavQuery::Destroy(query); }
};

TileGrid& Grid() {
    static TileGrid grid;
    return grid;
}

void SearchAndPullCorners(benchmark::State& state, const float* start, const float* end) {
    TileGrid& grid = Grid();
    NavQueryFilter filter;
    const float extents[3] = {0.5f, 2.0f, 0.5f};
    PolygonRef startRef = 0, endRef = 0;
    // The end polygons are looked up before the loop, so the nearest-polygon queries are not part
    // of the timing.
    grid.query->FindNearestPoly(start, extents, &filter, &startRef, nullptr);
    grid.query->FindNearestPoly(end, extents, &filter, &endRef, nullptr);
    // The grid is 64 x 64 polygons, so a route that changes one row or column at a time crosses
    // 127 of them from corner to corner, which fits into 256.
    PolygonRef path[256];
    float corners[64 * 3];
    int pathCount = 0, cornerCount = 0;
    for (auto _ : state) {
        grid.query->BeginPathSearch(startRef, endRef, start, end, &filter);
        // The large budget lets the search run in one call instead of being spread over several,
        // as the crowd's path queue does.
        grid.query->ContinuePathSearch(65535, nullptr);
        grid.query->FinishPathSearch(path, &pathCount, 256);
        grid.query->FindCornerPath(start, end, path, pathCount, 0, corners, nullptr, nullptr, &cornerCount, 64);
        benchmark::DoNotOptimize(cornerCount);
    }
    state.counters["polygons"] = pathCount;
    state.counters["corners"] = cornerCount;
}

void BM_PathAcrossTileGrid(benchmark::State& state) {
    const float start[3] = {1, 0, 1};
    const float end[3] = {kGridSide * kTestTileWidth - 1, 0, kGridSide * kTestTileWidth - 1};
    SearchAndPullCorners(state, start, end);
}
BENCHMARK(BM_PathAcrossTileGrid);

void BM_PathInsideOneTile(benchmark::State& state) {
    const float start[3] = {1, 0, 1};
    const float end[3] = {kTestTileWidth - 1, 0, kTestTileWidth - 1};
    SearchAndPullCorners(state, start, end);
}
BENCHMARK(BM_PathInsideOneTile);

}  // namespace
