/*
 * Times the terrain's detail code in two ways: building one patch mesh straight from its
 * densities, and rendering frames from a still camera through the detail renderer. DetailScene
 * sets up the object model, a recording device, shaders, terrain and camera in its constructor and
 * takes them down in its destructor, so a benchmark declares one first and keeps the set-up out of
 * the timed loop. Draws gather in the camera's intermediate renderers, which the frame benchmark
 * empties before it renders again.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// A 129 x 129 hilly terrain of 500 m with 16 x 16 detail patches of 16 samples, every sample
// holding 4 grass quads and 2 waving meshes.
struct DetailScene {
    // Held by value, so it outlives the destructor's body, which unsets it as the current device
    // at its end.
    RecordingGfxDevice device;
    RenderManager* manager = nullptr;
    ShaderAssets* shaders = nullptr;
    TerrainData* data = nullptr;
    Texture2D* texture = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;

    DetailScene() {
        StartObjectModel();
        Object::InitializeAllClasses();
        SetGfxDevice(&device);
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0, 0, 1280, 720));
        shaders = new ShaderAssets();
        for (const char* name : {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                 "Hidden/TerrainEngine/Details/Vertexlit",
                                 "Hidden/TerrainEngine/Details/WavingDoublePass"}) {
            shaders->Parsed(name, std::string("Shader \"") + name +
                                      "\" { Properties { _MainTex (\"B\", 2D) = \"white\" {} } SubShader { Pass { } } }");
        }
        data = CreateObjectAtRuntime<TerrainData>();
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(129);
        heightmap.SetSize(Vector3f(500, 60, 500));
        std::vector<float> values(129 * 129);
        for (int y = 0; y < 129; ++y) {
            // Gives values between 0.2 and 0.8; the first sample of a row has sin(0) = 0 and so
            // 0.5.
            for (int x = 0; x < 129; ++x) values[y * 129 + x] = 0.5f + 0.3f * std::sin(x * 0.1f) * std::cos(y * 0.13f);
        }
        heightmap.SetHeights(0, 0, 129, 129, values.data(), false);
        DetailDatabase& details = data->GetDetailDatabase();
        // 256 samples at 16 per patch give 16 patches a side. This has to come before SetLayer,
        // since it throws the old patches away and SetLayer writes nothing into an empty grid.
        details.SetDetailResolution(256, 16);
        texture = CreateObjectAtRuntime<Texture2D>();
        texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1);
        std::vector<DetailPrototype> prototypes(2);
        prototypes[0].prototypeTexture = texture;
        prototypes[0].renderMode = kDetailBillboard;
        prototypes[1].prototypeTexture = texture;
        prototypes[1].renderMode = kDetailMeshGrass;
        // SetLayer rejects a layer index that has no prototype, so both prototypes go in before
        // the densities.
        details.SetDetailPrototypes(prototypes);
        std::vector<int> grass(256 * 256, 4), meshes(256 * 256, 2);
        details.SetLayer(0, 0, 256, 256, 0, grass.data());
        details.SetLayer(0, 0, 256, 256, 1, meshes.data());
        cameraObject = CreateGameObject("camera", "Transform", "Camera", nullptr);
        camera = static_cast<Camera*>(cameraObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
        Transform* transform =
            static_cast<Transform*>(cameraObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        transform->SetPosition(Vector3f(250, 80, 250));
        transform->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f));
    }
    ~DetailScene() {
        // The queued renderers go while the camera that holds them still exists.
        camera->GetIntermediateRenderers().Delete(0);
        DestroyGameObjectHierarchy(*cameraObject);
        DeleteObjectNow(data);
        DeleteObjectNow(texture);
        delete shaders;
        // The context lets go of the manager before it is deleted, so it is not left with a dead
        // pointer.
        SetManagerInContext(kRenderManager, nullptr);
        DeleteObjectNow(manager);
        SetGfxDevice(nullptr);
    }
};

// One patch of 256 samples holding 1024 grass quads (4096 vertices), built from its densities.
void BM_DetailBuildDensePatch(benchmark::State& state) {
    DetailScene scene;
    DetailDatabase& details = scene.data->GetDetailDatabase();
    const Vector3f size = scene.data->GetHeightmap().GetSize();
    for (auto _ : state) {
        // Layer 0 is the one billboard prototype, so the patch gives 16 x 16 samples x 4 = 1024
        // quads. The caller owns the mesh, and deleting it is part of the timed work.
        Mesh* mesh = details.BuildMesh(7, 7, size, kDetailBillboard, 1);
        benchmark::DoNotOptimize(mesh);
        DeleteObjectNow(mesh);
    }
}
BENCHMARK(BM_DetailBuildDensePatch)->Unit(benchmark::kMicrosecond);

// A frame of the detail renderer from a camera that stands still: every patch in reach is
// cached, so the frame only culls, fills the property blocks and queues the draws.
void BM_DetailFrameAllCached(benchmark::State& state) {
    DetailScene scene;
    {
        DetailRenderer renderer(PPtr<TerrainData>(scene.data), Vector3f(0, 0, 0), 0);
        // Fills the patch cache before the timing starts.
        renderer.Render(scene.camera, 80, 0, 1);
        for (auto _ : state) {
            // Without this the queue would grow by a frame's draws on each iteration.
            scene.camera->GetIntermediateRenderers().Delete(0);
            renderer.Render(scene.camera, 80, 0, 1);
        }
        // The loop ends on a render, so the queue now holds the draws of a single frame.
        state.counters["draws"] = static_cast<double>(scene.camera->GetIntermediateRenderers().size());
        scene.camera->GetIntermediateRenderers().Delete(0);
    }
}
BENCHMARK(BM_DetailFrameAllCached)->Unit(benchmark::kMicrosecond);

}  // namespace
