/*
 * Culls one random field of boxes in two ways and checks that they agree: through Culler and
 * Orvex::Scene, and by calling TestPlanesAABB on a plain array of the same boxes. Both sides use
 * the same camera planes, and each half of an iteration is timed by its own clock reading. After
 * the loop the run is marked as failed if the visible counts differ or if a container grew after
 * the warm-up.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Geometry/Intersection.h"

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

const int kNodes = 10000;
const int kCameras = 4;

// A box that never moves.
class StillRenderer : public BaseRenderer {
public:
    // The world box is written by hand and has to equal the local box moved by the matrix. The
    // benchmark also stores a copy of it for the bare test, so a new size here must be repeated
    // there.
    explicit StillRenderer(const Vector3f& center) : BaseRenderer(kRendererMesh) {
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
        m_TransformInfo.worldMatrix.SetTranslate(center);
        m_TransformInfo.worldAABB = AABB(center, Vector3f(1, 1, 1));
    }
    void Render(int, const Lumeloom::VertexChannelBinding&) override {}
    void RefreshCachedTransform() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
};

// Four cameras at the origin looking along +x, -x, +z and -z.
std::vector<SceneCullingParameters> Cameras() {
    std::vector<SceneCullingParameters> cameras;
    const Vector3f forwards[kCameras] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3f& forward : forwards) {
        SceneCullingParameters parameters;
        Matrix4x4f projection, view;
        // 60 degrees of height at 16:9 give about 91.5 degrees of width, so the four views
        // together close the circle around the origin and overlap slightly at their edges.
        projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 150.0f);
        // Rows of the view's rotation: right, up and backward.
        const Vector3f back = -forward;
        const Vector3f up(0, 1, 0);
        // Has unit length just because each forward is horizontal and thus at right angles to up.
        // For forward (0, 0, -1), back is (0, 0, 1) and right comes out as (1, 0, 0), the identity
        // rotation. A tilted forward would need its own up vector.
        const Vector3f right = Cross(up, back);
        for (int column = 0; column < 3; ++column) {
            view.Get(0, column) = (&right.x)[column];
            view.Get(1, column) = (&up.x)[column];
            view.Get(2, column) = (&back.x)[column];
        }
        parameters.worldToClip = projection * view;
        ExtractFrustumPlanesFromMatrix(parameters.worldToClip, parameters.planes);
        parameters.planeCount = 6;
        // Every layer bit is set, so the mask rejects nothing and the result can be compared with
        // a test that knows only planes.
        parameters.cullingMask = 0xFFFFFFFFu;
        parameters.layerCullMode = 0;
        cameras.push_back(parameters);
    }
    return cameras;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 10,000 nodes culled for four cameras through the culler and the scene (filters, records,
// visibility notices), against the bare frustum test of the same boxes for the same cameras;
// after the warm-up no node array or visible list may grow.
void BM_CullTenThousandNodesForFourCamerasAgainstBareFrustumTest(benchmark::State& state) {
    StartObjectModel();
    Orvex::Scene* scene = CreateObjectAtRuntime<Orvex::Scene>();
    SetManagerInContext(kScene, scene);
    // A fixed seed, so that repeated runs of one build cull the same boxes.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-150.0f, 150.0f);
    std::vector<std::unique_ptr<StillRenderer>> renderers;
    std::vector<AABB> boxes;
    for (int i = 0; i < kNodes; ++i) {
        // Heights are scaled to -15 to 15 while x and z span -150 to 150: a flat field around the
        // cameras.
        const Vector3f center(coordinate(random), coordinate(random) * 0.1f, coordinate(random));
        renderers.emplace_back(new StillRenderer(center));
        scene->AddRenderer(renderers.back().get());
        boxes.push_back(AABB(center, Vector3f(1, 1, 1)));
    }
    const std::vector<SceneCullingParameters> cameras = Cameras();
    Culler cullers[kCameras];
    dynamic_array<VisibleRenderer> lists[kCameras];
    auto cullAll = [&] {
        scene->NotifyBecameInvisible();
        for (int c = 0; c < kCameras; ++c) {
            // Cull gets a copy, so the shared camera list keeps its values for the next round and
            // for the bare test.
            SceneCullingParameters parameters = cameras[c];
            cullers[c].Cull(parameters, nullptr, lists[c]);
        }
    };
    // Two untimed rounds let the arrays reach their working size, the second starting from the
    // visibility state the first left. The capacities are recorded only after both.
    cullAll();
    cullAll();
    const size_t nodeCapacity = scene->GetNodeCapacity();
    size_t listCapacity[kCameras];
    for (int c = 0; c < kCameras; ++c) listCapacity[c] = lists[c].capacity();

    double sceneSeconds = 0.0, frustumSeconds = 0.0;
    size_t visible = 0, frustumVisible = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        cullAll();
        sceneSeconds += Seconds(start);
        start = std::chrono::steady_clock::now();
        size_t count = 0;
        for (const SceneCullingParameters& camera : cameras) {
            // 40,000 box tests an iteration. A box seen by two cameras counts twice here, just as
            // it appears in two of the culler's lists.
            for (const AABB& box : boxes) count += TestPlanesAABB(camera.planes, 6, box) ? 1 : 0;
        }
        frustumSeconds += Seconds(start);
        benchmark::DoNotOptimize(count);
        frustumVisible = count;
        // Set to zero each time, so it holds the count of the last iteration, like frustumVisible.
        // The adding up lies outside both timed spans.
        visible = 0;
        for (const dynamic_array<VisibleRenderer>& list : lists) visible += list.size();
    }
    bool grown = scene->GetNodeCapacity() != nodeCapacity;
    for (int c = 0; c < kCameras; ++c) grown = grown || lists[c].capacity() != listCapacity[c];
    if (grown) state.SkipWithError("an array grew after the warm-up");
    if (visible != frustumVisible) state.SkipWithError("the scene and the frustum test disagree");
    // Average per iteration: 0.1 s gathered over 50 iterations gives 2 ms. The benchmark's own
    // time covers both halves together, so these counters are what tells them apart.
    state.counters["scene_ms"] = sceneSeconds * 1000.0 / state.iterations();
    state.counters["frustum_ms"] = frustumSeconds * 1000.0 / state.iterations();
    state.counters["scene_over_frustum"] = sceneSeconds / frustumSeconds;
    state.counters["visible"] = static_cast<double>(visible);
    for (int c = 0; c < kCameras; ++c) cullers[c].Flush();
    // The nodes are removed while the renderers are still alive, since the vector frees them only
    // on return; the scene is thus never left pointing at a freed renderer.
    SetManagerInContext(kScene, nullptr);
    while (scene->GetNodeCount() > 0) scene->RemoveRenderer(0);
    DestroyObjectFromInstanceID(scene->GetInstanceID());
}
// The fixed iteration count spares the calibration runs, each of which would build the 10,000
// nodes again.
BENCHMARK(BM_CullTenThousandNodesForFourCamerasAgainstBareFrustumTest)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

