/*
 * Times LightManager over a fixed set of objects in two ways: the full FindForwardLights, and
 * CollectLightsForObject by itself. Both benchmarks share one Scene, which creates the lights,
 * fills the object list and starts light culling once. The timed loops then just query the
 * manager, writing to the scene's two memory blocks, which are reused from one iteration to the
 * next.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/VisibleRenderer.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <vector>

// The forward light choice for 1,000 objects on a 10 x 10 x 10 grid under 16 point lights
// (a quarter of them important, a quarter not important) and one directional light, against
// collecting and sorting the candidates alone; the ratio of the two is the cost of the
// choice, the fades, the SH and writing the records on top of the candidate search.
namespace {

const int kGrid = 10;
const int kLights = 16;

struct Scene {
    RenderSettings* settings = nullptr;
    std::vector<VisibleRenderer> objects;
    ShadowCullData cull;
    MemoryBlock output;
    MemoryBlock temp;

    Scene() {
        StartSceneModel();
        settings = CreateObjectAtRuntime<RenderSettings>();
        SetManagerInContext(kRenderSettings, settings);
        // Runs once more than kLights: index 16 becomes the directional light and skips the rest.
        // The others form a 4 x 4 sheet, 3 units apart, at z = 4.5, halfway through the grid's 0
        // to 9. Light 6 stands at (6, 3, 4.5) and, since 6 % 4 is 2, gets the automatic mode.
        for (int i = 0; i <= kLights; ++i) {
            GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
            Transform& transform =
                *static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
            Light& light = *static_cast<Light*>(gameObject->FindComponentDerivedFrom(Light::GetClassIDStatic()));
            if (i == kLights) {
                light.SetType(Light::kDirectional);
                continue;
            }
            transform.SetPosition(Vector3f(static_cast<float>(i % 4) * 3.0f, static_cast<float>(i / 4) * 3.0f, 4.5f));
            light.SetType(Light::kPoint);
            light.SetRange(8.0f);
            light.SetRenderMode(i % 4 == 0 ? Light::kRenderImportant
                                           : i % 4 == 1 ? Light::kRenderNotImportant : Light::kRenderAuto);
        }
        for (int x = 0; x < kGrid; ++x) {
            for (int y = 0; y < kGrid; ++y) {
                for (int z = 0; z < kGrid; ++z) {
                    VisibleRenderer object;
                    const Vector3f centre(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    // The matrix is a pure translation, so the local box at the origin and the
                    // world box at the centre share one extent and describe the same volume.
                    // Change one of the three and the others must follow.
                    object.transformInfo.worldMatrix.SetTranslate(centre);
                    object.transformInfo.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
                    object.transformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
                    objects.push_back(object);
                }
            }
        }
        cull.shadowDistance = 50.0f;
        // Comes after the lights have their type, position and range. It is not repeated per
        // iteration, so its cost is in neither benchmark.
        settings->GetLightManager().StartLightCulling(cull, false);
    }
};

// Built on the first call and kept until the process ends, so both benchmarks see the same lights
// and objects whichever of them runs first.
Scene& GetScene() {
    static Scene scene;
    return scene;
}

void BM_FindForwardLights(benchmark::State& state) {
    Scene& scene = GetScene();
    LightManager& manager = scene.settings->GetLightManager();
    const ColorRGBAFloat ambient(0.2f, 0.2f, 0.2f, 1.0f);
    for (auto _ : state) {
        // Drops the records of the previous iteration; otherwise the block would go on growing for
        // the whole run.
        scene.output.Clear();
        for (const VisibleRenderer& object : scene.objects) {
            manager.FindForwardLights(object, false, false, false, 2, false, ambient, scene.output, scene.temp);
        }
        benchmark::DoNotOptimize(scene.output.GetData());
    }
    // An iteration covers all 1,000 objects, so a time in microseconds reads directly as
    // nanoseconds per object: 500 us is 500 ns each.
    state.counters["objects"] = static_cast<double>(scene.objects.size());
}
BENCHMARK(BM_FindForwardLights)->Unit(benchmark::kMicrosecond);

void BM_CollectLightsForObjectAlone(benchmark::State& state) {
    Scene& scene = GetScene();
    LightManager& manager = scene.settings->GetLightManager();
    for (auto _ : state) {
        int total = 0;
        for (const VisibleRenderer& object : scene.objects) {
            const TransformInfo& info = object.transformInfo;
            total += manager.CollectLightsForObject(info.worldAABB, info.localAABB, info.worldMatrix, info.invScale, 1u,
                                                    scene.temp, false);
            // Empties the candidate block between objects, so that one object's lights are not
            // left in front of the next one's.
            scene.temp.Clear();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["objects"] = static_cast<double>(scene.objects.size());
}
BENCHMARK(BM_CollectLightsForObjectAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
