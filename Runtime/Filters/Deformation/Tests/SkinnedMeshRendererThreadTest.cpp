/*
 * Puts 50 skinned renderers over one shared 64-vertex mesh, runs three rendering passes with a job
 * scheduler in place, and checks one skinned vertex per renderer. The bones are posed so that the
 * expected height differs from renderer to renderer, which exposes output that lands in the wrong
 * buffer. The device, the scheduler and the mesh have to exist before the first pass.
 */
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

#include "Runtime/Filters/Tests/FilterTestSupport.h"
#include "Runtime/Filters/Tests/MemoryBufferDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Threads/JobScheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pass of 50 renderers whose jobs run on the workers; ThreadSanitizer watches the hand-over
// of records, bone matrices and mapped buffers between the main thread and the workers.
TEST(SkinnedMeshRendererThreadTest, APassOf50RenderersOnTheWorkers) {
    StartFilterModel();
    MemoryBufferDevice device;
    SetGfxDevice(&device);
    CreateJobScheduler(4);
    const int kRenderers = 50, kVertices = 64;

    Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<BoneInfluence> skin(kVertices);
    std::vector<uint16_t> indices;
    for (int v = 0; v < kVertices; ++v) {
        positions.push_back(Vector3f(float(v), 0, 0));
        normals.push_back(Vector3f(0, 1, 0));
        uvs.push_back(Vector2f(0, 0));
        // Half the weight goes to slot 0 and half to bone 1, so a skinned vertex lands midway
        // between its two bones.
        skin[size_t(v)].weight[0] = 0.5f;
        skin[size_t(v)].weight[1] = 0.5f;
        skin[size_t(v)].boneIndex[1] = 1;
        indices.push_back(uint16_t(v));
    }
    mesh->SetVertices(positions.data(), kVertices);
    mesh->SetNormals(normals.data(), kVertices);
    mesh->SetUv(0, uvs.data(), kVertices);
    // Rounds the index count down to whole triangles: 64 - 64 % 3 = 63.
    mesh->SetSubMeshIndices(indices.data(), kVertices - kVertices % 3, 0, kIndices16Bit);
    // Identity bind poses leave the bone transforms alone to decide the result.
    const Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    mesh->SetBindposes(poses, 2);
    mesh->SetBoneWeights(skin.data(), kVertices);

    std::vector<GameObject*> gameObjects;
    std::vector<SkinnedMeshRenderer*> renderers;
    for (int r = 0; r < kRenderers; ++r) {
        GameObject* gameObject = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        std::vector<PPtr<Transform>> bones;
        for (int b = 0; b < 2; ++b) {
            GameObject* bone = CreateGameObject("Bone", "Transform", nullptr);
            gameObjects.push_back(bone);
            Transform* transform = static_cast<Transform*>(bone->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
            // Bone 0 stays at the origin and bone 1 rises by 2r. For r = 7 the heights are 0 and
            // 14, so the blend 0.5 * 0 + 0.5 * 14 gives 7, and vertex 5 ends at (5, 7, 0).
            transform->SetPosition(Vector3f(0, b == 1 ? float(2 * r) : 0.0f, 0));
            bones.push_back(PPtr<Transform>(transform));
        }
        SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(
            gameObject->FindComponentDerivedFrom(SkinnedMeshRenderer::GetClassIDStatic()));
        renderer->SetBones(bones);
        renderer->SetMesh(PPtr<Mesh>(mesh));
        renderer->SetQuality(2);
        // No culling runs here, so the renderer is made visible by hand.
        renderer->BecameVisible();
        renderers.push_back(renderer);
    }

    // The later frames run over the state that the earlier ones left behind.
    for (int frame = 0; frame < 3; ++frame) SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    for (int r = 0; r < kRenderers; ++r) {
        const MemoryVBO* buffer = static_cast<const MemoryVBO*>(renderers[size_t(r)]->GetSkinnedVertexBuffer());
        ASSERT_NE(nullptr, buffer);
        EXPECT_EQ(Vector3f(5, float(r), 0), buffer->Position(5)) << r;
    }

    // The scheduler goes before the objects its jobs worked on, and the mesh after its renderers.
    // The device is a local, so the global pointer is cleared before it leaves scope.
    DestroyJobScheduler();
    for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
    Renderer::RefreshChangedRenderers();
    DeleteObjectNow(mesh);
    SetGfxDevice(nullptr);
}

}  // namespace
