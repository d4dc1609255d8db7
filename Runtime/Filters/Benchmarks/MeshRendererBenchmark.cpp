#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>

#include <memory>
#include <vector>

// The batched draw of 1,000 small meshes on the GLES 2.0 device: with dynamic batching on
// the meshes are transformed on the CPU and drawn in a few calls, with it off each one is
// drawn by itself. Argument: 1 dynamic batching on, 0 off; read the two as a ratio.
namespace {

const int kMeshes = 1000;

struct Scene {
    std::unique_ptr<GfxDevice> device;
    BuildSettings* settings = nullptr;
    std::vector<BatchedDraw> items;
    Lumeloom::VertexChannelBinding channels;
    bool valid = false;

    Scene() {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        if (!context.valid()) return;
        context.makeCurrent();
        StartObjectModel();
        TestSupport::CapturedOutput quiet;
        device.reset(CreateGLES20GfxDevice());
        SetGfxDevice(device.get());
        settings = CreateObjectAtRuntime<BuildSettings>();
        SetManagerInContext(kBuildSettings, settings);
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelNormal, 3);
        channels.Bind(kShaderChannelTexCoord0, 5);
        // One small mesh: 24 vertices, 12 triangles, shared by every renderer.
        Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        std::vector<uint16_t> indices;
        for (int face = 0; face < 6; ++face) {
            for (int corner = 0; corner < 4; ++corner) {
                positions.push_back(Vector3f(float(corner & 1), float(corner >> 1), float(face)));
                normals.push_back(Vector3f(0, 0, 1));
                uvs.push_back(Vector2f(float(corner & 1), float(corner >> 1)));
            }
            const uint16_t base = uint16_t(face * 4);
            indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                           uint16_t(base + 1), uint16_t(base + 3)});
        }
        mesh->SetVertices(positions.data(), int(positions.size()));
        mesh->SetNormals(normals.data(), int(normals.size()));
        mesh->SetUv(0, uvs.data(), int(uvs.size()));
        mesh->SetSubMeshIndices(indices.data(), int(indices.size()), 0, kIndices16Bit);
        for (int i = 0; i < kMeshes; ++i) {
            GameObject* gameObject = CreateGameObject("Small", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(33))->SetSharedMesh(mesh);
            BatchedDraw item;
            item.renderer = static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(23));
            item.worldMatrix.SetTranslate(Vector3f(float(i % 40), float(i / 40), 10.0f));
            items.push_back(item);
        }
        valid = true;
    }
};

// Kept to the end of the program: the device and the objects must not go before the context.
Scene& TheScene() {
    static Scene* scene = new Scene();
    return *scene;
}

void BM_RenderInstanceListSmallMeshes(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.valid) {
        state.SkipWithError("no headless GL context");
        return;
    }
    scene.settings->SetEnableDynamicBatching(state.range(0) != 0);
    GfxDevice& device = *scene.device;
    for (auto _ : state) {
        device.BeginFrame();
        MeshRenderer::RenderInstanceList(scene.items.data(), kMeshes, scene.channels);
        device.EndFrame();
        device.FinishRendering();
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(BM_RenderInstanceListSmallMeshes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
