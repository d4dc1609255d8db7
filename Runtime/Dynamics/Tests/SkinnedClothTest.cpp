/*
 * Drives a SkinnedCloth by hand, frame by frame, and watches what it passes to the kit cloth and
 * writes back to the skinned vertices. The fixture fixes the frame time, and each frame advances
 * the clock before the cloth's LateUpdate, so fades and velocities come out as exact numbers.
 * Other tests hand a vertex buffer to the cloth and run the physics manager's cloth update, which
 * writes the result into that same buffer. The last one looks at how cloths are shared out over
 * the pool of cloth scenes.
 */
#include "Runtime/Dynamics/Tests/ClothTestScene.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

#include <cstring>

namespace {

class SkinnedClothTest : public ClothSceneTest {
protected:
    SkinnedClothTest() {
        // Capturing at 50 frames a second makes each frame last 0.02 s whatever the real time is.
        // The movements of u * 0.02f below depend on it.
        Time().SetCaptureFramerate(50);
        Time().Update();
    }

    SkinnedCloth& MakeSkinnedCloth(const char* name = "skin", int gridSize = 3) {
        GameObject& object = MakeObject(name);
        // The renderer and its mesh come before the cloth, so the cloth finds them as soon as it
        // is added. A grid size of 3 gives 3 x 3 = 9 vertices.
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(object);
        renderer.SetMesh(&MakeMesh(ClothMeshSpec::Grid(gridSize)));
        return Add<SkinnedCloth>(object);
    }
    static SkinnedMeshRenderer& RendererOf(SkinnedCloth& cloth) {
        return *static_cast<SkinnedMeshRenderer*>(
            cloth.GetGameObject().FindComponentDerivedFrom(SkinnedMeshRenderer::GetClassIDStatic()));
    }
    void Frame(SkinnedCloth& cloth) {
        // The clock has to move first: LateUpdate takes its fade step and the root's velocity from
        // the current frame time.
        Time().Update();
        cloth.LateUpdate();
    }
};

TEST_F(SkinnedClothTest, ANewClothHasOneDefaultRecordPerSimulationVertexAndLinksItsRenderer) {
    SkinnedCloth& cloth = MakeSkinnedCloth();
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(RendererOf(cloth).GetAttachedCloth(), static_cast<SkinnedClothLink*>(&cloth));
    EXPECT_TRUE(cloth.GetKitCloth()->getFlags() & NX_CLF_DISABLE_COLLISION);
    ASSERT_EQ(cloth.GetCoefficients().size(), 9u);
    for (const ClothConstrainCoefficients& c : cloth.GetCoefficients()) {
        EXPECT_EQ(c.maxDistance, 0.05f);
        EXPECT_EQ(c.maxDistanceBias, 0.0f);
        EXPECT_EQ(c.collisionSphereRadius, 0.5f);
        EXPECT_EQ(c.collisionSphereDistance, 0.0f);
    }
    // The seam map keeps one entry per mesh vertex.
    EXPECT_EQ(cloth.GetSeamMap().size(), 9u);
}

TEST_F(SkinnedClothTest, EnablingFadesTheMaximumDistancesInOverATenthOfASecond) {
    SkinnedCloth& cloth = MakeSkinnedCloth();
    // Switching off and on starts the fade again from 0, so the coefficients applied before a
    // frame has passed hold a distance of 0.
    cloth.SetEnabled(false);
    cloth.SetEnabled(true);
    cloth.ApplyCoefficients();
    EXPECT_EQ(cloth.GetHandedCoefficients()[0].maxDistance, 0.0f);
    float last = 0;
    // 0.1 s of 0.02 s frames; the sixth absorbs the rounding of the frame times.
    for (int frame = 1; frame <= 6 && cloth.GetFadeValue() < 1; ++frame) {
        Frame(cloth);
        const float handed = cloth.GetHandedCoefficients()[0].maxDistance;
        EXPECT_GT(handed, last) << frame;
        // After the first frame the fade is 0.02 / 0.1 = 0.2, and the distance handed over is 0.05
        // x 0.2 = 0.01.
        EXPECT_NEAR(handed, 0.05f * cloth.GetFadeValue(), 1e-7f) << frame;
        last = handed;
    }
    EXPECT_EQ(cloth.GetFadeValue(), 1.0f);
    EXPECT_EQ(cloth.GetHandedCoefficients()[0].maxDistance, 0.05f);
}

TEST_F(SkinnedClothTest, FadingOutAtOnceDisablesInTheNextLateUpdate) {
    SkinnedCloth& cloth = MakeSkinnedCloth();
    // Six frames complete the fade-in, so the 0 seen below comes from fading out.
    for (int i = 0; i < 6; ++i) Frame(cloth);
    // Even with a fade time of 0 the cloth is not disabled on the spot. It stays enabled until the
    // next LateUpdate, which brings the fade to 0, disables it and unlinks the renderer.
    cloth.SetEnabledFading(false, 0);
    EXPECT_TRUE(cloth.GetEnabled());
    Frame(cloth);
    EXPECT_EQ(cloth.GetFadeValue(), 0.0f);
    EXPECT_FALSE(cloth.GetEnabled());
    EXPECT_EQ(RendererOf(cloth).GetAttachedCloth(), nullptr);
}

TEST_F(SkinnedClothTest, TheRootsMotionAddsTheVelocityTermOnly) {
    SkinnedCloth& cloth = MakeSkinnedCloth();
    cloth.SetExternalAcceleration(Vector3f(0, 1, 0));
    Transform& root = TransformOf(cloth.GetGameObject());
    Frame(cloth);
    NxVec3 atRest = cloth.GetKitCloth()->getExternalAcceleration();
    EXPECT_EQ(atRest, NxVec3(0, 1, 0));

    const Vector3f u(2, 0, 0);
    // The root moves 0.04 units in each 0.02 s frame, a steady speed of 2. Over several such
    // frames the velocity stops changing, so a change of velocity adds nothing to the last
    // reading.
    for (int frame = 0; frame < 3; ++frame) {
        root.SetPosition(root.GetPosition() + u * 0.02f);
        Frame(cloth);
    }
    NxVec3 moving = cloth.GetKitCloth()->getExternalAcceleration();
    // -u x |u| x 0.5 = (-2, 0, 0), beside the constant part.
    EXPECT_NEAR(moving.x, -2.0f, 1e-2f);
    EXPECT_NEAR(moving.y, 1.0f, 1e-2f);
    EXPECT_NEAR(moving.z, 0.0f, 1e-4f);
}

TEST_F(SkinnedClothTest, AFrameWithoutTimeAddsNoRootTermsAndKeepsTheLastVelocity) {
    SkinnedCloth& cloth = MakeSkinnedCloth();
    Transform& root = TransformOf(cloth.GetGameObject());
    const Vector3f u(2, 0, 0);
    for (int frame = 0; frame < 3; ++frame) {
        root.SetPosition(root.GetPosition() + u * 0.02f);
        Frame(cloth);
    }
    // The frame time becomes 0, and a velocity found by dividing by it would not be finite.
    Time().SetTimeScale(0);
    Frame(cloth);
    EXPECT_EQ(Time().GetDeltaTime(), 0.0f);
    EXPECT_EQ(cloth.GetKitCloth()->getExternalAcceleration(), NxVec3(0, 0, 0));
    // The next frame at the same speed finds the kept velocity: no jolt.
    Time().SetTimeScale(1);
    // The speed is 2 again. Had the pause reset the stored velocity to 0, this frame would look
    // like a jump of 2 in 0.02 s, an acceleration of 100.
    root.SetPosition(root.GetPosition() + u * 0.02f);
    Frame(cloth);
    NxVec3 moving = cloth.GetKitCloth()->getExternalAcceleration();
    EXPECT_TRUE(moving.isFinite());
    EXPECT_NEAR(moving.x, -2.0f, 1e-2f);
}

// Position and normal are interleaved, so the cloth is given a pointer to the first of each and
// the size of this struct as the stride.
struct SkinnedVertex {
    Vector3f position, normal;
};

TEST_F(SkinnedClothTest, TheClothJobWritesTheSimulatedVerticesBackOnceInTheRootsFrame) {
    SkinnedCloth& cloth = MakeSkinnedCloth();
    Transform& root = TransformOf(cloth.GetGameObject());
    const Quaternionf quarter = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f);
    root.SetRotation(quarter);
    std::vector<SkinnedVertex> buffer(9);
    for (int i = 0; i < 9; ++i) buffer[size_t(i)] = {Vector3f(0.1f * float(i % 3), 0, 0.1f * float(i / 3)), Vector3f(0, 1, 0)};
    // A copy is kept because the update overwrites the buffer it was handed.
    const std::vector<SkinnedVertex> skinned = buffer;
    auto* bytes = reinterpret_cast<const uint8_t*>(buffer.data());
    // The cloth holds on to these addresses and the update writes through them, so the buffer must
    // stay alive and must not be resized before UpdateClothScenes has run.
    cloth.SetSkinnedVertices(bytes, bytes + sizeof(Vector3f), nullptr, int(sizeof(SkinnedVertex)));
    Physics().UpdateClothScenes();
    // Pinned by the faded-in distances of 0, the cloth sits on the skin: the write-back is
    // the skinned pose turned into the root's frame.
    for (size_t i = 0; i < 9; ++i) {
        // Undoing the quarter turn about y takes the vertex at (0.1, 0, 0) to (0, 0, 0.1).
        Vector3f expected = Conjugate(quarter) * skinned[i].position;
        EXPECT_NEAR(buffer[i].position.x, expected.x, 1e-5f) << i;
        EXPECT_NEAR(buffer[i].position.z, expected.z, 1e-5f) << i;
    }
    const std::vector<SkinnedVertex> written = buffer;
    // The first update used up the hand-over. Without new vertices a second one must leave the
    // buffer unchanged, byte for byte.
    Physics().UpdateClothScenes();
    EXPECT_EQ(std::memcmp(written.data(), buffer.data(), sizeof(SkinnedVertex) * 9), 0);
}

TEST_F(SkinnedClothTest, AHandOverWhoseRebuildFailsLeavesTheClothWithoutAKitCloth) {
    SkinnedCloth& cloth = MakeSkinnedCloth();
    // The renderer's new mesh has no vertices: the rebuild makes no kit cloth.
    Mesh* empty = CreateObjectAtRuntime<Mesh>();
    meshes.push_back(empty);
    RendererOf(cloth).SetMesh(empty);
    std::vector<SkinnedVertex> buffer(9);
    auto* bytes = reinterpret_cast<const uint8_t*>(buffer.data());
    cloth.SetSkinnedVertices(bytes, bytes + sizeof(Vector3f), nullptr, int(sizeof(SkinnedVertex)));
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    // There is nothing to simulate or write back now; the update only has to get through with the
    // kit cloth gone.
    Physics().UpdateClothScenes();
}

TEST_F(SkinnedClothTest, ClothsSpreadOverThePoolByLoad) {
    SkinnedCloth& first = MakeSkinnedCloth("first");
    SkinnedCloth& second = MakeSkinnedCloth("second");
    ASSERT_NE(first.GetKitCloth(), nullptr);
    ASSERT_NE(second.GetKitCloth(), nullptr);
    // With a single scene in the pool both cloths must share it, so there is no spreading to
    // check.
    if (GetClothScenePool().size() < 2) GTEST_SKIP() << "one processor: one cloth scene";
    EXPECT_NE(&first.GetKitCloth()->getScene(), &second.GetKitCloth()->getScene());
    // A scene holding a cloth survives the level's end.
    NxScene* scene = &first.GetKitCloth()->getScene();
    // The first cloth lives in the pool's first scene, so finding the same pointer there
    // afterwards shows that the scene was not recreated.
    Physics().RecreateSceneIfEmpty();
    EXPECT_EQ(GetClothScenePool()[0], scene);
}

}  // namespace
