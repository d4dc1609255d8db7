/*
 * Measures two passes over one scene of boxes: a shadow pass that prepares cull data, splits,
 * casters and cascade matrices, and a camera pass that culls the same boxes for the view. The
 * function first installs the device and the managers, then creates the camera, the light and the
 * boxes, and runs both passes once untimed. Each pass is timed separately inside the loop, and the
 * results are reported as counters. The teardown at the end releases everything in an order that
 * keeps users ahead of what they use.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"

#include <chrono>
#include <memory>
#include <random>
#include <vector>

// Choosing the casters of a directional light with four split-sphere cascades and fitting the
// cascades over them, for 2,000 casting boxes in front of a camera, against culling the same
// renderers for the camera itself. The ratio is what the shadow pass adds to a frame's culling.
namespace {

const int kCasters = 2000;

class CastingBox : public BaseRenderer {
public:
    // Keeps a plain pointer to a material it does not own, so the material has to outlive the box.
    // All the boxes share one.
    CastingBox(const Vector3f& center, Material* material) : BaseRenderer(kRendererMesh), m_Material(material) {
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        m_TransformInfo.worldMatrix.SetTranslate(center);
        m_TransformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        // Marks the hand-written transform and bounds as up to date, so that they are taken as
        // they stand and not worked out again.
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    void Render(int, const Lumeloom::VertexChannelBinding&) override {}
    void RefreshCachedTransform() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(m_Material); }

private:
    Material* m_Material;
};

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ShadowCastersAndCascadesForTwoThousandAgainstCameraCulling(benchmark::State& state) {
    StartSceneModel();
    NullGfxDevice device;
    SetGfxDevice(&device);
    QualitySettings* quality = CreateObjectAtRuntime<QualitySettings>();
    SetManagerInContext(kQualitySettings, quality);
    // GetCurrent gives a const reference, so the cast is what allows the active level to be edited
    // in place. The changes apply to this quality object, which is destroyed at the end.
    QualitySetting& level = const_cast<QualitySetting&>(quality->GetCurrent());
    level.shadowDistance = 100.0f;
    level.shadowCascades = 4;
    level.shadowProjection = 1;
    RenderManager* manager = CreateObjectAtRuntime<RenderManager>();
    SetManagerInContext(kRenderManager, manager);
    manager->SetWindowRect(Rectf(0, 0, 1280, 720));
    RenderSettings* settings = CreateObjectAtRuntime<RenderSettings>();
    SetManagerInContext(kRenderSettings, settings);
    Orvex::Scene* scene = CreateObjectAtRuntime<Orvex::Scene>();
    SetManagerInContext(kScene, scene);
    // The second pass carries the ShadowCaster tag, which gives the material a pass for shadows
    // beside its plain one. Without it the boxes would not count as casters and the shadow pass
    // would have little to do.
    Material* material = Material::CreateWithShaderText(
        "Shader \"Bench/Caster\" { SubShader { Pass { } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } } } }", 0);

    GameObject* eye = CreateGameObject("Eye", "Transform", "Camera", nullptr);
    Camera& camera = *static_cast<Camera*>(eye->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
    camera.SetNear(0.3f);
    camera.SetFar(150.0f);
    GameObject* lamp = CreateGameObject("Sun", "Transform", "Light", nullptr);
    static_cast<Transform*>(lamp->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
        ->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.0f));
    Light& light = *static_cast<Light*>(lamp->FindComponentDerivedFrom(Light::GetClassIDStatic()));
    light.SetType(Light::kDirectional);
    light.SetShadows(2);

    // Boxes in a wide slab ahead of the camera, most within the shadow distance.
    std::mt19937 random(11);
    // Depths run evenly from 1 to 140, so about 71 percent of the centres lie nearer than the
    // shadow distance of 100: 99 of 139 units.
    std::uniform_real_distribution<float> across(-80.0f, 80.0f), ahead(1.0f, 140.0f), height(-2.0f, 6.0f);
    std::vector<std::unique_ptr<CastingBox>> boxes;
    MinMaxAABB receivers;
    for (int i = 0; i < kCasters; ++i) {
        const Vector3f center(across(random), height(random), ahead(random));
        boxes.emplace_back(new CastingBox(center, material));
        scene->AddRendererNode(boxes.back().get(), 0, boxes.back()->GetCullData().worldAABB);
        // Grows to enclose every box, so the cascades are fitted with all 2,000 taken as
        // receivers, including those beyond the shadow distance.
        receivers.EncapsulateAABB(boxes.back()->GetCullData().worldAABB);
    }

    ShadowCullData data;
    ShadowCasterList casters;
    Culler culler;
    dynamic_array<VisibleRenderer> visible;
    // One entry for each of the four cascades. The literal 4 in the shadow pass and the quality
    // level's count have to change together with these sizes.
    Matrix4x4f matrices[4], views[4], projections[4];
    bool drawn[4];
    // The steps build on each other: the cull data supplies the near plane and shadow distance for
    // the splits, the splits go into the same data for the caster search, and the cascades are
    // fitted using the casters found. The cascade count is set after SetupShadowCullData so that
    // this value is the one that holds.
    auto shadowPass = [&] {
        SetupShadowCullData(camera, Vector3f(0, 0, 0), data);
        data.cascadeCount = 4;
        CalculateShadowSplits(data.projectionNear, data.shadowDistance, 4, data.splitDistances, data.splitFractions);
        CullShadowCasters(data, light, true, casters);
        CalculateDirectionalCascades(data, light, receivers, 2048, 2048, casters, matrices, views, projections, drawn);
    };
    auto cameraPass = [&] {
        SceneCullingParameters parameters;
        camera.CalculateCullingParameters(parameters);
        culler.Cull(parameters, nullptr, visible);
    };
    // An untimed round of each pass, so that first-time growth of the caster and visible lists
    // does not count.
    shadowPass();
    cameraPass();

    double shadowSeconds = 0.0, cameraSeconds = 0.0;
    for (auto _ : state) {
        // Resets the visibility notices once per iteration, before the first clock reading, so its
        // cost is in neither sum.
        scene->NotifyBecameInvisible();
        auto start = std::chrono::steady_clock::now();
        shadowPass();
        shadowSeconds += Seconds(start);
        start = std::chrono::steady_clock::now();
        cameraPass();
        cameraSeconds += Seconds(start);
        benchmark::DoNotOptimize(matrices[3]);
    }
    // The list sizes come from the last iteration. They help in reading the ratio, since the two
    // passes need not pick the same number of boxes.
    state.counters["casters"] = static_cast<double>(casters.casters.size());
    state.counters["camera_visible"] = static_cast<double>(visible.size());
    state.counters["shadow_ms"] = shadowSeconds * 1000.0 / state.iterations();
    state.counters["camera_ms"] = cameraSeconds * 1000.0 / state.iterations();
    // Above 1 the shadow pass is the dearer one: 30 ms against 20 ms in total gives 1.5. The
    // iteration count cancels out.
    state.counters["shadow_over_camera"] = shadowSeconds / cameraSeconds;

    // The culler is flushed while the scene and its boxes still exist.
    culler.Flush();
    DestroyGameObjectHierarchy(*lamp);
    DestroyGameObjectHierarchy(*eye);
    // The scene leaves the manager table first, then loses its nodes, and only after it is
    // destroyed are the boxes freed, so no node outlives its renderer.
    SetManagerInContext(kScene, nullptr);
    while (scene->GetNodeCount() > 0) scene->RemoveRenderer(0);
    DestroyObjectFromInstanceID(scene->GetInstanceID());
    boxes.clear();
    // Fetched before the material goes, as the material is the only way to it here.
    Shader* shader = material->GetShader();
    DestroyObjectFromInstanceID(material->GetInstanceID());
    if (shader != nullptr) DestroyObjectFromInstanceID(shader->GetInstanceID());
    // Each manager is taken out of the context before it is destroyed, so the context never holds
    // a dead pointer.
    SetManagerInContext(kRenderSettings, nullptr);
    DestroyObjectFromInstanceID(settings->GetInstanceID());
    SetManagerInContext(kRenderManager, nullptr);
    DestroyObjectFromInstanceID(manager->GetInstanceID());
    SetManagerInContext(kQualitySettings, nullptr);
    DestroyObjectFromInstanceID(quality->GetInstanceID());
    // Comes last: the device is a local that ends with this function, and the objects destroyed
    // above still had it installed.
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_ShadowCastersAndCascadesForTwoThousandAgainstCameraCulling)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
