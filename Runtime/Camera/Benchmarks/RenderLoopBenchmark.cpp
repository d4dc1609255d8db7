/*
 * Runs the forward and the vertex-lit render loop directly, without going through a camera's own
 * rendering. One shared Scene builds the lights, renderers and two lists of RenderObjects, one
 * list per loop, whose entries point into a common array of VisibleRenderers. It also fills the
 * camera's RenderLoopContext by hand and starts light culling, which the loops rely on. Each
 * benchmark then calls its loop with the same list in every iteration and reports how many passes
 * the loop's state holds afterwards.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"

#include <memory>
#include <vector>

// Both shading loops over the same 5,000 renderers with two materials under 8 point lights
// on the null device: build, sort and the draw walk with its state compares. The forward
// material has a base and an additional pass, the vertex-lit one an ALWAYS and a VERTEX pass.
namespace {

const int kRenderers = 5000;
const int kLights = 8;

// The LightMode tags tell the passes of a shader apart, so a changed tag would change which loop
// work is measured, not just a name.
const char kForwardShader[] =
    "Shader \"Bench/Forward\" { SubShader {"
    " Pass { Tags { \"LightMode\" = \"ForwardBase\" } } Pass { Tags { \"LightMode\" = \"ForwardAdd\" } } } }";
const char kVertexLitShader[] =
    "Shader \"Bench/VertexLit\" { SubShader {"
    " Pass { Tags { \"LightMode\" = \"Always\" } } Pass { Tags { \"LightMode\" = \"Vertex\" } } } }";

// Draws nothing; never merged, so that the walk and not the merge is measured.
class SilentRenderer : public BaseRenderer {
public:
    SilentRenderer() : BaseRenderer(kRendererParticle) {}
    void Render(int, const Lumeloom::VertexChannelBinding&) override {}
    void RefreshCachedTransform() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return material; }
    PPtr<Material> material;
};

struct Scene {
    NullGfxDevice device;
    RenderSettings* settings = nullptr;
    Camera* camera = nullptr;
    std::vector<std::unique_ptr<SilentRenderer>> renderers;
    dynamic_array<VisibleRenderer> visible;
    dynamic_array<RenderObject> forwardObjects, vertexLitObjects;

    Scene() {
        StartSceneModel();
        // The device is installed before any material is created and is a member of the static
        // scene, so it lives as long as the renderers and lists that are drawn through it.
        SetGfxDevice(&device);
        SetManagerInContext(kRenderManager, CreateObjectAtRuntime<RenderManager>());
        // The default level: two pixel lights per object.
        SetManagerInContext(kQualitySettings, CreateObjectAtRuntime<QualitySettings>());
        settings = CreateObjectAtRuntime<RenderSettings>();
        SetManagerInContext(kRenderSettings, settings);
        GameObject* eye = CreateGameObject("Eye", "Transform", "Camera", nullptr);
        camera = static_cast<Camera*>(eye->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
        // Two rows of four lights, 12 units apart, at z = 20: light 5 stands at (12, 12, 20). With
        // a range of 15 they do not reach the whole block of renderers; the one at (49, 27, 37)
        // lies outside all eight. Objects therefore differ in how many lights they get.
        for (int i = 0; i < kLights; ++i) {
            GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
            static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
                ->SetPosition(Vector3f(static_cast<float>(i % 4) * 12.0f, static_cast<float>(i / 4) * 12.0f, 20.0f));
            Light& light = *static_cast<Light*>(gameObject->FindComponentDerivedFrom(Light::GetClassIDStatic()));
            light.SetType(Light::kPoint);
            light.SetRange(15.0f);
            light.SetLightmapping(Light::kRealtimeOnly);
        }
        Material* forward[2] = {Material::CreateWithShaderText(kForwardShader, 0),
                                Material::CreateWithShaderText(kForwardShader, 0)};
        Material* vertexLit[2] = {Material::CreateWithShaderText(kVertexLitShader, 0),
                                  Material::CreateWithShaderText(kVertexLitShader, 0)};
        // Needed for correctness, not just speed: each RenderObject keeps the address of its entry
        // in this array, and a reallocation during the loop would leave the earlier ones dangling.
        // Nothing may be added beyond this size.
        visible.reserve(kRenderers);
        for (int i = 0; i < kRenderers; ++i) {
            renderers.emplace_back(new SilentRenderer());
            VisibleRenderer entry;
            entry.renderer = renderers.back().get();
            entry.lodFade = 0.999f;
            // Fills a block of 50 x 10 x 10 places. Renderer 1234 gets x = 34, y = 24 % 10 * 3 =
            // 12 and z = 10 + 2 * 3 = 16.
            const Vector3f centre(static_cast<float>(i % 50), static_cast<float>(i / 50 % 10) * 3.0f,
                                  10.0f + static_cast<float>(i / 500) * 3.0f);
            entry.transformInfo.worldMatrix.SetTranslate(centre);
            entry.transformInfo.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
            entry.transformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
            visible.push_back(entry);
            // Enters the renderer in both lists, so the two loops work on the same geometry and
            // differ just in the material.
            for (int loop = 0; loop < 2; ++loop) {
                // Neighbours alternate between the two materials, even indices taking the first,
                // so the lists arrive with a material change at every step.
                Material* material = (loop == 0 ? forward : vertexLit)[i % 2];
                RenderObject object;
                object.material = material;
                object.shader = material->GetShader();
                object.queue = 2000;
                // The negated square of the depth, from -100 in the nearest layer to -1369 in the
                // farthest. The 500 renderers of a layer share one value (-256 at z = 16), so
                // distance alone does not order them.
                object.sortDistance = -centre.z * centre.z;
                object.visible = &visible.back();
                (loop == 0 ? forwardObjects : vertexLitObjects).push_back(object);
            }
        }
        // The context belongs to the camera, and both benchmarks fetch it again from there. What
        // is set here has to be in place before the first loop runs.
        RenderLoopContext& context = camera->GetRenderLoopContext();
        context.worldToCamera = camera->GetWorldToCameraMatrix();
        context.shadowCullData.shadowDistance = 100.0f;
        // Must follow the set-up of the lights and of the shadow distance it is given. As it runs
        // once, light culling is not part of the measured time.
        settings->GetLightManager().StartLightCulling(context.shadowCullData, false);
    }
};

Scene& GetScene() {
    // Constructed by whichever benchmark runs first, outside its timed loop, and then shared.
    static Scene scene;
    return scene;
}

void BM_ForwardRenderLoop(benchmark::State& state) {
    Scene& scene = GetScene();
    RenderLoopContext& context = scene.camera->GetRenderLoopContext();
    for (auto _ : state) {
        RunForwardRenderLoop(*context.forwardState, context, scene.forwardObjects, true, false);
        benchmark::DoNotOptimize(context.forwardState->passes.size());
    }
    // Read after the loop, so it shows the passes of the last iteration and not a sum over all of
    // them.
    state.counters["passes"] = static_cast<double>(context.forwardState->passes.size());
}
BENCHMARK(BM_ForwardRenderLoop)->Unit(benchmark::kMillisecond);

void BM_VertexLitRenderLoop(benchmark::State& state) {
    Scene& scene = GetScene();
    RenderLoopContext& context = scene.camera->GetRenderLoopContext();
    for (auto _ : state) {
        RunVertexLitRenderLoop(*context.vertexLitState, context, scene.vertexLitObjects, true, false);
        benchmark::DoNotOptimize(context.vertexLitState->passes.size());
    }
    state.counters["passes"] = static_cast<double>(context.vertexLitState->passes.size());
}
BENCHMARK(BM_VertexLitRenderLoop)->Unit(benchmark::kMillisecond);

}  // namespace
