/*
 * Times three operations on one shared grid mesh: a plain copy of its index buffer,
 * stripification, and normal recomputation. The grid is built on first use and afterwards only
 * read, so the benchmarks can run in any order. Each one reports its items as triangles, which
 * makes the rates directly comparable.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/Stripifier.h"

#include <vector>

// The stripifier and the normal recomputation on one 20,000-triangle grid, each against
// copying the grid's index buffer, which is the unit their figures are read in.
namespace {

const int kQuads = 100;  // 100 x 100 quads: 20,000 triangles over 101 x 101 vertices

struct Grid {
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
    Grid() {
        // Both loops include kQuads, giving 101 x 101 = 10,201 vertices. The heights run from 0 to
        // 0.6, so the normals differ: x = 3, y = 4 gives 12 % 7 = 5, a height of 0.5.
        for (int y = 0; y <= kQuads; ++y)
            for (int x = 0; x <= kQuads; ++x) positions.push_back(Vector3f(float(x), float((x * y) % 7) * 0.1f, float(y)));
        for (int y = 0; y < kQuads; ++y)
            for (int x = 0; x < kQuads; ++x) {
                // A row holds kQuads + 1 vertices, not kQuads. Quad 0 has v = 0 and up = 101,
                // giving triangles 0, 101, 1 and 1, 101, 102.
                const uint32_t v = uint32_t(y * (kQuads + 1) + x), up = v + kQuads + 1;
                indices.insert(indices.end(), {v, up, v + 1, v + 1, up, up + 1});
            }
    }
};

const Grid& TheGrid() {
    static const Grid grid;
    return grid;
}

void BM_CopyGridIndexBuffer(benchmark::State& state) {
    const Grid& grid = TheGrid();
    dynamic_array<uint32_t> copy;
    for (auto _ : state) {
        copy.assign(grid.indices.data(), grid.indices.data() + grid.indices.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(grid.indices.size() / 3));
}
BENCHMARK(BM_CopyGridIndexBuffer)->Unit(benchmark::kMicrosecond);

void BM_StripifyGrid(benchmark::State& state) {
    const Grid& grid = TheGrid();
    for (auto _ : state) {
        // Built anew in each iteration, so construction and destruction are timed too.
        Stripifier stripifier;
        StripifierResult result;
        benchmark::DoNotOptimize(stripifier.Init(uint32_t(grid.indices.size() / 3), nullptr, grid.indices.data()) &&
                                 stripifier.Compute(result));
        benchmark::DoNotOptimize(result.indices);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(grid.indices.size() / 3));
}
BENCHMARK(BM_StripifyGrid)->Unit(benchmark::kMicrosecond);

void BM_RecalculateNormalsGrid(benchmark::State& state) {
    StartObjectModel();
    const Grid& grid = TheGrid();
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    mesh->SetVertices(grid.positions.data(), int(grid.positions.size()));
    mesh->SetSubMeshIndices(grid.indices.data(), int(grid.indices.size()), 0, 0);
    // Only this call is timed; filling the mesh happens before the loop.
    for (auto _ : state) mesh->RecalculateNormals();
    state.SetItemsProcessed(state.iterations() * int64_t(grid.indices.size() / 3));
    DeleteObjectNow(mesh);
}
BENCHMARK(BM_RecalculateNormalsGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
