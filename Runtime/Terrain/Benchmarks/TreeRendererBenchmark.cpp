/*
 * Times frames of the tree renderer over a large forest, from a still camera and from one that
 * crosses the terrain. TreeScene builds what the renderer needs: shaders, one tree mesh, a prefab,
 * terrain data and a camera; it runs on the GLES 2.0 context when that starts and on the recording
 * device otherwise. The mesh reaches the terrain code through a globally installed lookup, so one
 * scene can be in use at a time. A benchmark makes its scene first and the renderer after it, then
 * calls Frame, which empties the camera's queue and renders.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "Runtime/Terrain/PrototypeMeshLookup.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeRenderer.h"

#include <random>
#include <string>
#include <vector>

namespace {

// The lookup is a plain function with no state of its own, so the mesh it hands out, the same for
// whatever object it is asked about, has to be global.
Mesh* g_TreeMesh = nullptr;
Mesh* TreeMeshOf(GameObject&) { return g_TreeMesh; }

// 10,000 trees of one prototype spread over a flat 1000 m terrain, with billboards from
// imposters rendered on the headless GLES 2.0 context (the recording device makes no
// render textures).
struct TreeScene {
    GLES20DeviceScope gles;
    RecordingGfxDevice device;
    RenderManager* manager = nullptr;
    ShaderAssets* shaders = nullptr;
    TerrainData* data = nullptr;
    Material* material = nullptr;
    GameObject* prefab = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    Transform* transform = nullptr;

    TreeScene() {
        StartObjectModel();
        Object::InitializeAllClasses();
        // Without the headless context the trees go without imposters and billboards.
        if (!gles.Start()) SetGfxDevice(&device);
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0, 0, 1280, 720));
        shaders = new ShaderAssets();
        shaders->Parsed("Hidden/TerrainEngine/BillboardTree",
                        "Shader \"Hidden/TerrainEngine/BillboardTree\" { Properties { _MainTex (\"B\", 2D) = "
                        "\"white\" {} } SubShader { Pass { } } }");
        // Depends by name on the billboard shader, which is already registered at this point.
        Shader* bark = shaders->Parsed("Bark", "Shader \"Bark\" { SubShader { Pass { } } Dependency "
                                               "\"BillboardShader\" = \"Hidden/TerrainEngine/BillboardTree\" }");
        g_TreeMesh = CreateObjectAtRuntime<Mesh>();
        const Vector3f points[3] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 6, 0)};
        g_TreeMesh->SetVertices(points, 3);
        const uint32_t triangle[3] = {0, 1, 2};
        g_TreeMesh->SetSubMeshIndices(triangle, 3, 0, 0);
        g_TreeMesh->RecalculateBounds();
        // The prefab below gets a renderer but no mesh component, so its mesh has to come from
        // this lookup.
        SetPrototypeMeshLookup(TreeMeshOf);
        material = Material::CreateForShader(bark, 0);
        prefab = CreateGameObject("tree", "Transform", "MeshRenderer", nullptr);
        Renderer* renderer = static_cast<Renderer*>(prefab->FindComponentDerivedFrom(Renderer::GetClassIDStatic()));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(material), 0);

        data = CreateObjectAtRuntime<TerrainData>();
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(129);
        // The benchmarks pass this same size to the renderer by hand; change them together.
        heightmap.SetSize(Vector3f(1000, 50, 1000));
        TreeDatabase& trees = data->GetTreeDatabase();
        TreePrototype prototype;
        prototype.prefab = prefab;
        prototype.bendFactor = 1;
        trees.SetTreePrototypes({prototype});
        // A fixed seed repeats the same forest on each run, so timings can be compared.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> at(0.0f, 1.0f);
        for (int i = 0; i < 10000; ++i) {
            TreeInstance tree;
            // Positions are fractions of the terrain size: 0.25 across 1000 m lies at 250 m.
            tree.position = Vector3f(at(random), 0, at(random));
            trees.GetInstances().push_back(tree);
        }
        cameraObject = CreateGameObject("camera", "Transform", "Camera", nullptr);
        camera = static_cast<Camera*>(cameraObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
        // The terrain's diagonal is about 1414 m, so the far plane cuts off no tree wherever the
        // camera stands on it.
        camera->SetFar(1500);
        transform = static_cast<Transform*>(cameraObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        transform->SetPosition(Vector3f(100, 10, 100));
        transform->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.7f));
    }
    ~TreeScene() {
        camera->GetIntermediateRenderers().Delete(0);
        DestroyGameObjectHierarchy(*cameraObject);
        DeleteObjectNow(data);
        DestroyGameObjectHierarchy(*prefab);
        DeleteObjectNow(material);
        // The lookup is taken out before the mesh it returns is deleted.
        SetPrototypeMeshLookup(nullptr);
        DeleteObjectNow(g_TreeMesh);
        delete shaders;
        SetManagerInContext(kRenderManager, nullptr);
        DeleteObjectNow(manager);
        // Undoes whichever device the constructor chose.
        if (gles.device != nullptr) gles.Stop();
        else SetGfxDevice(nullptr);
    }
    void Frame(TreeRenderer& renderer) {
        camera->GetIntermediateRenderers().Delete(0);
        renderer.Render(*camera, nullptr, 0, 50, 800, 20, 200, 0);
    }
};

// A camera that stands still: far cells keep their meshes and their index order.
void BM_TreeFrameStill(benchmark::State& state) {
    TreeScene scene;
    {
        TreeRenderer renderer(scene.data->GetTreeDatabase(), Vector3f(1000, 50, 1000), Vector3f(0, 0, 0), -1);
        // One frame outside the timing does the work that the still frames then reuse.
        scene.Frame(renderer);
        for (auto _ : state) scene.Frame(renderer);
        state.counters["draws"] = static_cast<double>(scene.camera->GetIntermediateRenderers().size());
        scene.camera->GetIntermediateRenderers().Delete(0);
    }
}
BENCHMARK(BM_TreeFrameStill)->Unit(benchmark::kMicrosecond);

// A camera that crosses the terrain: cells change view sector and re-sort their billboards,
// cells come and go as billboards, and the mesh trees change.
void BM_TreeFrameMovingAcrossSectors(benchmark::State& state) {
    TreeScene scene;
    {
        TreeRenderer renderer(scene.data->GetTreeDatabase(), Vector3f(1000, 50, 1000), Vector3f(0, 0, 0), -1);
        float step = 0;
        for (auto _ : state) {
            step += 7.0f;
            // A lap takes 115 frames: 114 steps of 7 reach 798, and the next, 805, goes back to 0.
            // In x and z the camera runs from (100, 100) to about (898, 738) and then jumps back
            // to the start.
            if (step > 800) step = 0;
            scene.transform->SetPosition(Vector3f(100 + step, 10, 100 + step * 0.8f));
            scene.Frame(renderer);
        }
        scene.camera->GetIntermediateRenderers().Delete(0);
    }
}
BENCHMARK(BM_TreeFrameMovingAcrossSectors)->Unit(benchmark::kMicrosecond);

}  // namespace
