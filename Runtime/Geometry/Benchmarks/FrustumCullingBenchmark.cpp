/*
 * Times three ways of culling the same random boxes against one view frustum: a box test, a masked
 * box test and a test of each box's enclosing sphere. The scene is built once and shared
 * read-only, so the three work on identical input. Each pass hands its visible count to the
 * benchmark library, which keeps the compiler from dropping the loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"

namespace {

const int kBoxCount = 1000000;

struct CullingScene {
    std::vector<AABB> boxes;
    Plane planes[6];

    CullingScene() {
        // The fixed seed repeats the same boxes on every run, so timings can be compared.
        Random random(1);
        boxes.reserve(kBoxCount);
        for (int i = 0; i < kBoxCount; ++i) {
            Vector3f center(random.Range(-200, 200), random.Range(-50, 50), random.Range(-200, 200));
            Vector3f extent(random.Range(0.1f, 4), random.Range(0.1f, 4), random.Range(0.1f, 4));
            boxes.push_back(AABB(center, extent));
        }
        Matrix4x4f projection, view;
        projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 150.0f);
        view.SetTRInverse(Vector3f(0, 2, 0), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.6f));
        // The view is applied first, so the planes come out in world space, like the boxes.
        ExtractFrustumPlanesFromMatrix(projection * view, planes);
    }
};

const CullingScene& Scene() {
    // Built on the first call, which each benchmark makes before its timed loop.
    static const CullingScene scene;
    return scene;
}

void BM_BoxesAgainstFrustum(benchmark::State& state) {
    const CullingScene& scene = Scene();
    for (auto _ : state) {
        int visible = 0;
        for (const AABB& box : scene.boxes) visible += box.IntersectsFrustum(scene.planes) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}
BENCHMARK(BM_BoxesAgainstFrustum)->Unit(benchmark::kMillisecond);

void BM_BoxesAgainstMaskedPlanes(benchmark::State& state) {
    const CullingScene& scene = Scene();
    for (auto _ : state) {
        int visible = 0;
        // 63 sets bits 0 to 5, one per frustum plane.
        for (const AABB& box : scene.boxes) visible += IntersectAABBPlaneBounds(box, scene.planes, 63) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}
BENCHMARK(BM_BoxesAgainstMaskedPlanes)->Unit(benchmark::kMillisecond);

void BM_SpheresAgainstFrustum(benchmark::State& state) {
    const CullingScene& scene = Scene();
    for (auto _ : state) {
        int visible = 0;
        for (const AABB& box : scene.boxes) {
            // The extent's length is the half diagonal, so the sphere encloses the box and may
            // pass where the box fails.
            visible += IntersectSphereFrustum(box.m_Center, Magnitude(box.m_Extent), scene.planes) ? 1 : 0;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}
BENCHMARK(BM_SpheresAgainstFrustum)->Unit(benchmark::kMillisecond);

}  // namespace
