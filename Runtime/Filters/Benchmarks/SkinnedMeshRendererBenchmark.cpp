/*
 * Times the rendering pass of the skinned renderers over a scene that is built once and shared by
 * both arguments. All renderers use the same mesh but have their own bones, and they are marked
 * visible by hand because no camera culls them here. The benchmark then calls the pass directly,
 * with or without a job scheduler. If no headless context can be had, the scene stays invalid and
 * the benchmark is skipped.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Threads/JobScheduler.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

// One skinning pass of 50 visible renderers (2,000 vertices, four bones each) on the GLES 2.0
// device. Argument: 1 the jobs run on the workers, 0 inline on the main thread; read the two
// as a ratio.
namespace {

const int kRenderers = 50;
const int kVertices = 2000;
const int kBones = 8;

struct SkinnedScene {
    std::unique_ptr<GfxDevice> device;
    std::vector<SkinnedMeshRenderer*> renderers;
    bool valid = false;

    SkinnedScene() {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        if (!context.valid()) return;
        context.makeCurrent();
        StartObjectModel();
        Object::InitializeAllClasses();
        InitializeMessageHandlers();
        TestSupport::CapturedOutput quiet;
        device.reset(CreateGLES20GfxDevice());
        // The device has to be current before the pass runs, since skinning takes its vertex
        // buffers and its job queue from the current device.
        SetGfxDevice(device.get());
        Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        std::vector<BoneInfluence> skin(kVertices);
        for (int v = 0; v < kVertices; ++v) {
            // Lays the vertices out 50 to a row: vertex 123 lands at (23, 2).
            positions.push_back(Vector3f(float(v % 50), float(v / 50), 0));
            normals.push_back(Vector3f(0, 0, 1));
            uvs.push_back(Vector2f(0, 0));
            for (int k = 0; k < 4; ++k) {
                // Four weights of 0.25 sum to 1, and the modulo keeps each index below kBones:
                // vertex 7 uses bones 7, 0, 1 and 2. An index outside the bone list would make the
                // pass reject the mesh.
                skin[size_t(v)].weight[k] = 0.25f;
                skin[size_t(v)].boneIndex[k] = (v + k) % kBones;
            }
        }
        std::vector<uint16_t> indices;
        // The last triangle starts at 1995, which makes 666 triangles and leaves vertices 1998 and
        // 1999 unused.
        for (int v = 0; v + 2 < kVertices; v += 3)
            indices.insert(indices.end(), {uint16_t(v), uint16_t(v + 1), uint16_t(v + 2)});
        mesh->SetVertices(positions.data(), kVertices);
        mesh->SetNormals(normals.data(), kVertices);
        mesh->SetUv(0, uvs.data(), kVertices);
        mesh->SetSubMeshIndices(indices.data(), int(indices.size()), 0, kIndices16Bit);
        std::vector<Matrix4x4f> poses(kBones, Matrix4x4f::identity);
        // There must be as many bind poses as bones, or the renderer refuses to skin.
        mesh->SetBindposes(poses.data(), kBones);
        mesh->SetBoneWeights(skin.data(), kVertices);
        for (int r = 0; r < kRenderers; ++r) {
            GameObject* gameObject = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
            SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(
                gameObject->FindComponentDerivedFrom(SkinnedMeshRenderer::GetClassIDStatic()));
            std::vector<PPtr<Transform>> bones;
            for (int b = 0; b < kBones; ++b) {
                GameObject* bone = CreateGameObject("Bone", "Transform", nullptr);
                Transform* transform =
                    static_cast<Transform*>(bone->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
                transform->SetPosition(Vector3f(float(b), float(r), 0));
                bones.push_back(PPtr<Transform>(transform));
            }
            renderer->SetBones(bones);
            renderer->SetMesh(PPtr<Mesh>(mesh));
            // A fixed quality of 4 keeps the figure independent of the quality settings, which a
            // quality of 0 would consult.
            renderer->SetQuality(4);
            // Puts the renderer into the visible list, which is all that the pass walks.
            renderer->BecameVisible();
            renderers.push_back(renderer);
        }
        valid = true;
    }
};

// Kept to the end of the program: the device and the objects must not go before the context.
SkinnedScene& TheScene() {
    static SkinnedScene* scene = new SkinnedScene();
    return *scene;
}

void BM_SkinningPassOf50Renderers(benchmark::State& state) {
    SkinnedScene& scene = TheScene();
    if (!scene.valid) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const bool workers = state.range(0) != 0;
    // hardware_concurrency may return 0, so at least two are asked for. The scheduler is created
    // and destroyed outside the loop and its cost is not timed.
    if (workers) CreateJobScheduler(int(std::max(2u, std::thread::hardware_concurrency())));
    for (auto _ : state) {
        // Pass 1 takes the renderers without a cloth, which is all of them here. The first
        // iteration of the first run also creates and fills their vertex buffers.
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    }
    if (workers) DestroyJobScheduler();
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
// Wall time is needed because work done on the workers does not show in the main thread's CPU
// time.
BENCHMARK(BM_SkinningPassOf50Renderers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
