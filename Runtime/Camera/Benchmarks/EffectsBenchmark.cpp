/*
 * Times BuildLineStrip and BuildHaloStrip beside a bare loop of MultiplyPoint3 over points of the
 * same spiral. Each benchmark prepares its points, output array and view matrix before the timed
 * loop, so an iteration holds just the transform or the vertex writing. Rates are given per point
 * or per halo, which lets a strip be set against the baseline run of equal size.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Filters/Misc/LineBuilder.h"

#include <cmath>
#include <vector>

// The camera-facing ribbon of 1,000 points and the strip of 3,120 halos, each against
// transforming the same points by the view matrix alone: what facing the camera and writing
// the vertices cost on top of the transform every draw needs.
namespace {

// A camera 40 units behind the points, slightly turned: every point lies in front of it.
Matrix4x4f BenchView() {
    Matrix4x4f view;
    view.SetTRInverse(Vector3f(1, 2, 40), Quaternionf(0.02f, 0.05f, 0.0f, 0.9986f));
    return view;
}

// Walks a circle of radius 5 in steps of 0.05 radians while z climbs by 0.01 a point: 1,000 points
// end at z = 9.99 and 3,120 at z = 31.19, short of the camera's 40. A count above 4,000 would
// reach the camera's depth.
std::vector<Vector3f> SpiralPoints(int count) {
    std::vector<Vector3f> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * 0.05f;
        points[static_cast<size_t>(i)] = Vector3f(std::cos(a) * 5.0f, std::sin(a) * 5.0f, static_cast<float>(i) * 0.01f);
    }
    return points;
}

void BM_ViewTransformOnly(benchmark::State& state) {
    const std::vector<Vector3f> points = SpiralPoints(static_cast<int>(state.range(0)));
    std::vector<Vector3f> out(points.size());
    const Matrix4x4f view = BenchView();
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); ++i) out[i] = view.MultiplyPoint3(points[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ViewTransformOnly)->Arg(1000)->Arg(HaloManager::kMaxHalos);

void BM_BuildLineStrip(benchmark::State& state) {
    const std::vector<Vector3f> points = SpiralPoints(1000);
    // Two vertices per point, 2,000 in all. The parameters keep a raw pointer to this storage, so
    // the vector must not be resized once outVertices is set.
    std::vector<LineVertex> vertices(points.size() * 2);
    LineParameters parameters;
    parameters.viewMatrix = BenchView();
    parameters.endWidth = 3.0f;
    parameters.m_EndColor = ColorRGBAByte(255, 128, 0, 255);
    parameters.outVertices = vertices.data();
    for (auto _ : state) {
        BuildLineStrip(parameters, points.data(), static_cast<int>(points.size()));
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BuildLineStrip);

void BM_HaloStrip(benchmark::State& state) {
    const std::vector<Vector3f> points = SpiralPoints(HaloManager::kMaxHalos);
    std::vector<HaloManager::HaloRecord> halos;
    for (const Vector3f& point : points)
        halos.push_back(HaloManager::HaloRecord{point, ColorRGBAByte(255, 200, 100, 255), 0.5f, 1, 1});
    // Sized for the case that every halo is drawn. The returned count is reported as its own
    // counter, while the item rate counts the halos put in.
    std::vector<HaloVertex> vertices(halos.size() * HaloManager::kVerticesPerHalo);
    const Matrix4x4f view = BenchView();
    int drawn = 0;
    for (auto _ : state) {
        drawn = BuildHaloStrip(halos.data(), static_cast<int>(halos.size()), view, ~0u, vertices.data());
        benchmark::DoNotOptimize(drawn);
        benchmark::ClobberMemory();
    }
    state.counters["drawn"] = drawn;
    state.SetItemsProcessed(state.iterations() * HaloManager::kMaxHalos);
}
BENCHMARK(BM_HaloStrip);

}  // namespace
