/*
 * Times the terrain renderer's three steps as one frame, with a still or a jumping camera. The
 * function builds the manager, shaders, terrain and camera itself, and nests scopes so that
 * teardown runs in reverse: renderer, camera, terrain data, shaders, manager, device. In a frame
 * the camera is placed, the last frame's queued renderers are dropped, and the steps run in the
 * order 1, 2, 3.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The three steps on a 513 x 513 hilly terrain, per frame: with a camera that stands still
// (arg 0) against one that jumps between two far-apart views every frame (arg 1).
void BM_TerrainRenderSteps513(benchmark::State& state) {
    StartObjectModel();
    Object::InitializeAllClasses();
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    RenderManager* manager = CreateObjectAtRuntime<RenderManager>();
    SetManagerInContext(kRenderManager, manager);
    manager->SetWindowRect(Rectf(0, 0, 1280, 720));
    {
        // Lives in this block so that its shaders are deleted while the manager and the device are
        // still set.
        ShaderAssets shaders;
        // Its last brace closes the Shader block that the loop below opens in front of it.
        const char* layerShader = "Properties { _MainTex (\"B\", 2D) = \"white\" {} } SubShader { Pass { } } }";
        for (const char* name : {"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                                 "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"}) {
            shaders.Parsed(name, std::string("Shader \"") + name + "\" { " + layerShader);
        }
        TerrainData* data = CreateObjectAtRuntime<TerrainData>();
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(513);
        heightmap.SetSize(Vector3f(1000, 200, 1000));
        std::vector<float> values(513 * 513);
        for (int y = 0; y < 513; ++y) {
            // Heights stay between 0.1 and 0.9.
            for (int x = 0; x < 513; ++x) values[y * 513 + x] = 0.5f + 0.4f * std::sin(x * 0.05f) * std::cos(y * 0.07f);
        }
        heightmap.SetHeights(0, 0, 513, 513, values.data(), false);
        data->GetSplatDatabase().SetBaseMapResolution(16);
        data->GetSplatDatabase().SetAlphamapResolution(16);

        GameObject* cameraObject = CreateGameObject("camera", "Transform", "Camera", nullptr);
        Camera* camera = static_cast<Camera*>(cameraObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
        Transform* transform =
            static_cast<Transform*>(cameraObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        const Vector3f views[2] = {Vector3f(100, 150, 100), Vector3f(900, 150, 900)};
        {
            // Has to be gone before the camera and the terrain data are deleted below, hence its
            // own scope.
            TerrainRenderer renderer(PPtr<TerrainData>(data), Vector3f(0, 0, 0), -1);
            const bool jump = state.range(0) != 0;
            int frame = 0;
            for (auto _ : state) {
                // With arg 1, even frames stand at (100, 150, 100) and odd ones at (900, 150,
                // 900), about 1131 m apart; with arg 0 the index stays 0.
                transform->SetPosition(views[jump ? frame & 1 : 0]);
                ++frame;
                camera->GetIntermediateRenderers().Delete(0);
                renderer.RenderStep1(camera, -1, 5, 300);
                renderer.RenderStep2();
                renderer.RenderStep3(camera, 0, true);
            }
            // The last frame's queue is dropped before the renderer that filled it cleans up.
            camera->GetIntermediateRenderers().Delete(0);
            renderer.Cleanup();
        }
        DestroyGameObjectHierarchy(*cameraObject);
        DeleteObjectNow(data);
    }
    SetManagerInContext(kRenderManager, nullptr);
    DeleteObjectNow(manager);
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_TerrainRenderSteps513)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
