/*
 * Measures how long WeldVertices takes on a flat grid whose neighbouring quads repeat their shared
 * corners. The source arrays are built once, and each iteration starts from a fresh copy of them.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Utilities/WeldVertices.h"

namespace {

// 128 x 128 quads with four vertices each: 65536 vertices welding to 129 x 129.
void MakeQuadGrid(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices) {
    const int size = 128;
    positions.clear();
    indices.clear();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The last quad starts at 65532 and its corners reach 65535, the largest uint16_t; a
            // bigger grid would wrap its indices.
            uint16_t base = static_cast<uint16_t>(positions.size());
            positions.push_back(Vector3f(x * 0.5f, 0.0f, y * 0.5f));
            positions.push_back(Vector3f((x + 1) * 0.5f, 0.0f, y * 0.5f));
            positions.push_back(Vector3f((x + 1) * 0.5f, 0.0f, (y + 1) * 0.5f));
            positions.push_back(Vector3f(x * 0.5f, 0.0f, (y + 1) * 0.5f));
            for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + corner));
        }
    }
}

void BM_WeldVertices65k(benchmark::State& state) {
    dynamic_array<Vector3f> sourcePositions, positions;
    dynamic_array<uint16_t> sourceIndices, indices, remap;
    MakeQuadGrid(sourcePositions, sourceIndices);
    for (auto _ : state) {
        // The clock stands still while the arrays are restored, so that copying is not counted as
        // welding.
        state.PauseTiming();
        positions = sourcePositions;
        indices = sourceIndices;
        state.ResumeTiming();
        benchmark::DoNotOptimize(WeldVertices(positions, indices, remap));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sourcePositions.size()));
}
BENCHMARK(BM_WeldVertices65k)->Unit(benchmark::kMicrosecond);

}  // namespace
