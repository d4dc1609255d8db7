// The cloth step of a frame with the job scheduler's workers: each pool scene steps in a job
// of its own and writes its cloths back into the skinned vertex buffers they were handed.
// ThreadSanitizer watches the hand-over between the main thread and the workers.
#include "Runtime/Dynamics/Tests/ClothTestScene.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Threads/JobScheduler.h"

#include <vector>

namespace {

class SkinnedClothThreadTest : public ClothSceneTest {};

struct SkinnedVertex {
    Vector3f position, normal;
};

TEST_F(SkinnedClothThreadTest, EightClothsStepInTheirScenesJobsAndWriteBackTheirVertices) {
    CreateJobScheduler(4);
    Time().SetCaptureFramerate(50);
    Time().Update();
    const int kCloths = 8;
    ClothMeshSpec spec = ClothMeshSpec::Grid(6);
    Mesh& mesh = MakeMesh(spec);
    const size_t vertices = spec.positions.size();

    std::vector<SkinnedCloth*> cloths;
    std::vector<std::vector<SkinnedVertex>> buffers(kCloths);
    for (int c = 0; c < kCloths; ++c) {
        GameObject& object = MakeObject("skin");
        Add<SkinnedMeshRenderer>(object).SetMesh(&mesh);
        cloths.push_back(&Add<SkinnedCloth>(object));
        ASSERT_NE(cloths.back()->GetKitCloth(), nullptr);
        cloths.back()->SetExternalAcceleration(Vector3f(10, 0, 0));
    }
    for (int frame = 0; frame < 10; ++frame) {
        Time().Update();
        GetLateBehaviourManager().Update();
        for (int c = 0; c < kCloths; ++c) {
            std::vector<SkinnedVertex>& buffer = buffers[size_t(c)];
            buffer.resize(vertices);
            for (size_t v = 0; v < vertices; ++v) buffer[v] = {spec.positions[v], Vector3f(0, 1, 0)};
            auto* bytes = reinterpret_cast<const uint8_t*>(buffer.data());
            cloths[size_t(c)]->SetSkinnedVertices(bytes, bytes + sizeof(Vector3f), nullptr, int(sizeof(SkinnedVertex)));
        }
        Physics().UpdateClothScenes();
    }
    DestroyJobScheduler();
    for (int c = 0; c < kCloths; ++c) {
        const std::vector<SkinnedVertex>& buffer = buffers[size_t(c)];
        // Every vertex stays within its faded-in distance of the skin; pushed along the skin
        // by the external acceleration, as the collision sphere below holds it against gravity.
        for (size_t v = 0; v < vertices; ++v) {
            EXPECT_LE(Magnitude(buffer[v].position - spec.positions[v]), 0.05f + 1e-4f) << c << " " << v;
        }
        EXPECT_GT(buffer[35].position.x, spec.positions[35].x + 0.01f) << c;
    }
}

}  // namespace
