/*
 * Runs SkinnedMeshRenderer on small meshes and bones, with a device that keeps its vertex buffers
 * in memory so that skinned positions can be read back as numbers. The fixture installs the
 * device, the quality settings and the running flag that the renderer finds through globals, and
 * its helpers build a four-vertex mesh and a renderer bound to it. A typical test moves a bone,
 * marks the renderer visible, runs an update pass or Render, and then looks at the buffer, the
 * bounds or the attached cloth. The closing test draws through a GLES 2.0 device and reads pixels
 * instead.
 */
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Deformation/SkinnedClothLink.h"
#include "Runtime/Filters/Tests/FilterTestSupport.h"
#include "Runtime/Filters/Tests/MemoryBufferDevice.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the renderer tells its cloth. The pointers are kept as handed over, not copied, so
// a test can compare them with the renderer's CPU skin buffer, and they stay good only while that
// buffer keeps its storage.
class FakeSkinnedCloth : public SkinnedClothLink {
public:
    // One entry per call, so a test sees the number and order of the notifications and not just
    // the last state.
    std::vector<bool> visibility;
    const uint8_t* positions = nullptr;
    const uint8_t* normals = nullptr;
    const uint8_t* tangents = nullptr;
    int stride = 0;
    void SetRendererVisible(bool visible) override { visibility.push_back(visible); }
    void SetSkinnedVertices(const uint8_t* p, const uint8_t* n, const uint8_t* t, int s) override {
        positions = p, normals = n, tangents = t, stride = s;
    }
};

// Serves the draw test, which is a plain TEST and cannot reach the fixture's TransformOf. The
// lookup is dereferenced unchecked, so the object must have been created with a Transform.
Transform& TransformOfObject(GameObject& gameObject) {
    return *static_cast<Transform*>(gameObject.FindComponentDerivedFrom(Transform::GetClassIDStatic()));
}

// Keeps the objects its helpers create in gameObjects and meshes so that TearDown can destroy
// them. A test that destroys one itself has to take it off the list first.
class SkinnedMeshRendererTest : public ::testing::Test {
protected:
    // Device and settings are in place before a test can make a mesh or a renderer, and the
    // settings are reset before the manager slot points at them.
    void SetUp() override {
        StartFilterModel();
        SetGfxDevice(&device);
        quality = CreateObjectAtRuntime<QualitySettings>();
        quality->Reset();
        SetManagerInContext(kQualitySettings, quality);
        // While the player runs, a renderer with cloth skins in pass 0 instead of pass 1; the test
        // for outside play turns this off.
        SetPlayerRunning(true);
    }
    // Takes things down in order of dependence: renderers go before the meshes they refer to, and
    // the manager slot is emptied before the settings object is deleted, so the context holds no
    // dangling pointer. The device stays installed until the objects that may hold its buffers are
    // gone.
    void TearDown() override {
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        Renderer::RefreshChangedRenderers();
        for (Mesh* mesh : meshes) DeleteObjectNow(mesh);
        SetManagerInContext(kQualitySettings, nullptr);
        DeleteObjectNow(quality);
        DestroyRendererIdentityTransform();
        SetGfxDevice(nullptr);
        // Puts the flag back for the next test, because the test for outside play leaves it false.
        SetPlayerRunning(true);
    }

    // Four vertices on the x axis with normals and tangents; vertex v leans fully on bone
    // v % bones, each bind pose the identity.
    Mesh& MakeMesh(int bindPoses, bool weights = true) {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
        meshes.push_back(mesh);
        const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)};
        const Vector3f normals[4] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0)};
        // The w of -1 is the tangent's handedness. Skinning has to carry it through unchanged, and
        // the cloth test reads it back.
        const Vector4f tangents[4] = {Vector4f(1, 0, 0, -1), Vector4f(1, 0, 0, -1), Vector4f(1, 0, 0, -1),
                                      Vector4f(1, 0, 0, -1)};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetTangents(tangents, 4);
        const uint16_t indices[6] = {0, 1, 2, 1, 2, 3};
        mesh->SetSubMeshIndices(indices, 6, 0, kIndices16Bit);
        std::vector<Matrix4x4f> poses(size_t(bindPoses), Matrix4x4f::identity);
        mesh->SetBindposes(poses.data(), bindPoses);
        // Without weights the mesh still has its bind poses, so a count check alone would accept
        // it.
        if (weights) {
            BoneInfluence skin[4];
            for (int v = 0; v < 4; ++v) {
                skin[v].weight[0] = 1.0f;
                // With two bind poses, vertices 0 and 2 ride bone 0 and vertices 1 and 3 ride bone
                // 1, so moving one bone shows on every other vertex. The zero case avoids a
                // remainder by zero.
                skin[v].boneIndex[0] = bindPoses > 0 ? v % bindPoses : 0;
            }
            mesh->SetBoneWeights(skin, 4);
        }
        return *mesh;
    }

    // The bones are separate objects, not parented to the renderer, so moving the renderer's
    // object leaves them where they are and the other way round. boneCount may differ from the
    // mesh's bind poses, which is how the bind pose error is provoked.
    SkinnedMeshRenderer& MakeRenderer(Mesh& mesh, int boneCount) {
        GameObject* gameObject = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        SkinnedMeshRenderer& renderer =
            *static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentDerivedFrom(SkinnedMeshRenderer::GetClassIDStatic()));
        std::vector<PPtr<Transform>> bones;
        for (int b = 0; b < boneCount; ++b) {
            GameObject* bone = CreateGameObject("Bone", "Transform", nullptr);
            gameObjects.push_back(bone);
            bones.push_back(PPtr<Transform>(&TransformOf(*bone)));
        }
        renderer.SetBones(bones);
        renderer.SetMesh(PPtr<Mesh>(&mesh));
        renderer.SetMaterialCount(1);
        return renderer;
    }
    static Transform& TransformOf(GameObject& gameObject) {
        return *static_cast<Transform*>(gameObject.FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    }
    // The reference is resolved on each call and dereferenced unchecked, so the bone must still
    // exist.
    static Transform& Bone(SkinnedMeshRenderer& renderer, int index) { return *renderer.GetBones()[size_t(index)].Resolve(); }
    // Binds the position channel alone, so a draw asks for no normals, tangents or colours.
    static Lumeloom::VertexChannelBinding Positions() {
        Lumeloom::VertexChannelBinding binding;
        binding.Bind(kShaderChannelVertex, 0);
        return binding;
    }
    // The downcast relies on MemoryBufferDevice being the installed device. A null buffer stays
    // null through the cast, so tests assert on the result before reading from it.
    MemoryVBO* BufferOf(SkinnedMeshRenderer& renderer) { return static_cast<MemoryVBO*>(renderer.GetSkinnedVertexBuffer()); }

    // A member, so it outlives TearDown, which clears the global pointer to it.
    MemoryBufferDevice device;
    QualitySettings* quality = nullptr;
    std::vector<GameObject*> gameObjects;
    std::vector<Mesh*> meshes;
};

// Bone 1 rises by 5 and the bind poses are the identity, so vertices 1 and 3 end at y = 5 while
// vertex 0, on bone 0, stays put. The pass must also leave the buffer unmapped.
TEST_F(SkinnedMeshRendererTest, VisibleRenderersSkinInPassOne) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    Bone(renderer, 1).SetPosition(Vector3f(0, 5, 0));
    // Puts the renderer on the list that UpdateAllSkinnedMeshes works through; without this call
    // neither pass would touch it.
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsInVisibleList());
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    MemoryVBO* buffer = BufferOf(renderer);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(Vector3f(0, 0, 0), buffer->Position(0));
    EXPECT_EQ(Vector3f(1, 5, 0), buffer->Position(1));
    EXPECT_EQ(Vector3f(3, 5, 0), buffer->Position(3));
    EXPECT_FALSE(buffer->IsMapped());
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsInVisibleList());
}

// Runs both passes to show that neither reaches a renderer that was not announced visible: it does
// not even get a vertex buffer.
TEST_F(SkinnedMeshRendererTest, NeverVisibleIsNeverSkinned) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0);
    EXPECT_EQ(nullptr, renderer.GetSkinnedVertexBuffer());
    EXPECT_FALSE(renderer.IsInVisibleList());
}

// Each case makes skin and bones disagree in another way and expects the same refusal: no job, no
// vertex buffer and no bounds. The direct call and the Render after it together leave two messages
// in the log.
TEST_F(SkinnedMeshRendererTest, SkinsThatTheBonesCannotDriveReportTheBindPoseError) {
    struct Case {
        const char* what;
        int bindPoses, bones, negativeIndex;
    };
    const Case cases[] = {
        {"20 bind poses, 19 bones", 20, 19, 0},
        {"an index past the bones", 2, 2, 0},
        {"a negative index of no weight", 2, 2, -3},
    };
    for (const Case& c : cases) {
        Mesh& mesh = MakeMesh(c.bindPoses);
        // Replaces the weights from MakeMesh with full weight on the default bone index. In the
        // first case the indices are therefore in range and the mismatch of 20 against 19 is the
        // sole reason for the refusal.
        BoneInfluence skin[4];
        for (int v = 0; v < 4; ++v) skin[v].weight[0] = 1.0f;
        // With two bones the valid indices are 0 and 1, so 2 is the smallest overrun.
        if (std::string(c.what) == "an index past the bones") skin[2].boneIndex[0] = 2;
        // Slot 2 has no weight, so the bone it names would add nothing to the position. The skin
        // is refused all the same: an index is checked whatever its weight.
        skin[3].boneIndex[2] = c.negativeIndex;
        mesh.SetBoneWeights(skin, 4);
        SkinnedMeshRenderer& renderer = MakeRenderer(mesh, c.bones);
        // Created after the mesh and renderer are set up, so the count below covers just the calls
        // that follow.
        ReportLog log;
        SkinningJobInfo job;
        EXPECT_FALSE(renderer.PrepareSkinningJob(job, kVertexMaskVertex, SkinnedMeshRenderer::kSkinForRendering))
            << c.what;
        EXPECT_EQ(nullptr, job.boneMatrices);
        renderer.Render(0, Positions());
        EXPECT_EQ(nullptr, renderer.GetSkinnedVertexBuffer()) << c.what;
        ASSERT_EQ(2u, log.Messages().size()) << c.what;
        EXPECT_EQ("Number of bind poses doesn't match number of bones in skinned mesh.", log.Messages()[0]);
        // The bounds fail too: they stay dirty and zero.
        renderer.SetTransformDirty();
        // Asking for cull data is what makes the renderer try to work out dirty bounds.
        renderer.GetCullData();
        EXPECT_TRUE(renderer.IsAABBDirty()) << c.what;
        EXPECT_EQ(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), renderer.GetStoredAABB()) << c.what;
    }
}

// A renderer quality of 0 defers to the blend weights in the quality settings, while another value
// overrides them: {0, 2} gives 2 bones, {1, 4} gives 1 and {2, 1} gives 2.
TEST_F(SkinnedMeshRendererTest, BonesPerVertex) {
    struct Case {
        int quality, blendWeights, expected;
    };
    // Counts without a skin form of their own skin with four bones.
    const Case cases[] = {{0, 2, 2}, {0, 1, 1}, {0, 4, 4}, {1, 4, 1}, {2, 1, 2}, {3, 1, 4}, {7, 2, 4}, {-1, 2, 4}};
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    Mesh& mesh = *renderer.GetMesh();
    for (const Case& c : cases) {
        quality->SetBlendWeights(c.blendWeights);
        renderer.SetQuality(c.quality);
        SkinningJobInfo job;
        ASSERT_TRUE(renderer.PrepareSkinningJob(job, kVertexMaskVertex, SkinnedMeshRenderer::kSkinForRendering));
        EXPECT_EQ(c.expected, job.bonesPerVertex) << c.quality << " " << c.blendWeights;
        // Count and skin data are checked together, since a right count paired with the skin of
        // another count would misread the influences.
        EXPECT_EQ(mesh.GetSkinForBoneCount(c.expected), job.influences);
        // A prepared job holds scratch memory that its caller must release, hence once per round.
        job.ReleaseScratch();
    }
}

// SetLocalAABB stores a box and clears the dirty flag, so later bone movement does not alter it.
// With updating offscreen turned on, the cull data follows the bones, yet the stored box is kept
// as it was.
TEST_F(SkinnedMeshRendererTest, StoredBoundsHoldUnlessDirty) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    const AABB stored(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    renderer.SetLocalAABB(stored);
    EXPECT_FALSE(renderer.IsAABBDirty());
    Bone(renderer, 1).SetPosition(Vector3f(50, 0, 0));
    // The bones are objects of their own, so the test marks the renderer's transform data stale
    // itself before asking for it again.
    renderer.SetTransformDirty();
    EXPECT_EQ(stored, renderer.GetCullData().localAABB);
    EXPECT_EQ(stored, renderer.GetLocalAABB());

    // Following the bones: vertices 1 and 3 ride bone 1 to x = 51 and 53.
    renderer.SetUpdateWhenOffscreen(true);
    renderer.SetTransformDirty();
    const AABB followed = renderer.GetCullData().localAABB;
    // Vertices 0 and 2 stay with bone 0 at x = 0 and 2, so the low end of the box does not move.
    EXPECT_FLOAT_EQ(0.0f, followed.GetMin().x);
    EXPECT_FLOAT_EQ(53.0f, followed.GetMax().x);
    EXPECT_EQ(stored, renderer.GetStoredAABB());
}

// The first GetCullData computes the dirty bounds, stores them and clears the flag. They are
// relative to the renderer's object: the bones leave the vertices at world x = 0 to 3, which is
// -10 to -7 as seen from an object at x = 10. Moved back to world space, the box starts at 0
// again.
TEST_F(SkinnedMeshRendererTest, DirtyBoundsAreComputedOnceInTheRootSpace) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    TransformOf(renderer.GetGameObject()).SetPosition(Vector3f(10, 0, 0));
    renderer.SetTransformDirty();
    const TransformInfo& info = renderer.GetCullData();
    EXPECT_FALSE(renderer.IsAABBDirty());
    EXPECT_FLOAT_EQ(-10.0f, renderer.GetStoredAABB().GetMin().x);
    EXPECT_FLOAT_EQ(-7.0f, renderer.GetStoredAABB().GetMax().x);
    EXPECT_FLOAT_EQ(0.0f, info.worldAABB.GetMin().x);
    EXPECT_EQ(Vector3f(10, 0, 0), info.worldMatrix.GetPosition());
}

// The renderer keeps two bone entries, matching the two bind poses, but they no longer resolve to
// a transform. That counts as nothing to skin, not as an error: preparing fails, and neither the
// update pass nor Render logs a message.
TEST_F(SkinnedMeshRendererTest, WithoutAnyBoneTransformNothingIsSkinned) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    for (int b = 0; b < 2; ++b) {
        GameObject& bone = Bone(renderer, b).GetGameObject();
        // Taken off the list before the object dies, or TearDown would destroy it a second time.
        // The find succeeds because MakeRenderer lists each bone it creates.
        gameObjects.erase(std::find(gameObjects.begin(), gameObjects.end(), &bone));
        DestroyGameObjectHierarchy(bone);
    }
    ReportLog log;
    SkinningJobInfo job;
    EXPECT_FALSE(renderer.PrepareSkinningJob(job, kVertexMaskVertex, SkinnedMeshRenderer::kSkinForRendering));
    EXPECT_EQ(nullptr, job.boneMatrices);
    renderer.BecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    renderer.Render(0, Positions());
    EXPECT_TRUE(log.Messages().empty());
}

// Render reports the mesh once and gives up before a vertex buffer is created.
TEST_F(SkinnedMeshRendererTest, AMeshWithoutWeightsIsNotDrawn) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2, false), 2);
    ReportLog log;
    renderer.Render(0, Positions());
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_EQ("SkinnedMeshRenderer requires a mesh with skinning information.", log.Messages()[0]);
    EXPECT_EQ(nullptr, renderer.GetSkinnedVertexBuffer());
}

// There is no BecameVisible and no update pass here, so Render has to skin by itself before it
// draws. Vertex 2 rides bone 0, which takes it from (2, 0, 0) to (2, 0, 2).
TEST_F(SkinnedMeshRendererTest, RenderSkinsOnDemandAndDraws) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    Bone(renderer, 0).SetPosition(Vector3f(0, 0, 2));
    renderer.Render(0, Positions());
    MemoryVBO* buffer = BufferOf(renderer);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(1, buffer->draws);
    EXPECT_EQ(Vector3f(2, 0, 2), buffer->Position(2));
    // Skinned now: the next draw does not skin again.
    renderer.Render(0, Positions());
    EXPECT_EQ(1, buffer->maps);
    EXPECT_EQ(2, buffer->draws);
}

// Follows the skin of a renderer with cloth: pass 1 leaves it alone, pass 0 writes it to CPU
// memory and hands the cloth pointers to it, and UploadClothSkinning later copies it to the vertex
// buffer.
TEST_F(SkinnedMeshRendererTest, ClothRenderersSkinInPassZeroAndGetTheVertices) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    FakeSkinnedCloth cloth;
    // The cloth lives on the test's stack, so it is detached again at the end; otherwise the
    // renderer, which lives until TearDown, would keep a pointer to a dead object.
    renderer.SetAttachedCloth(&cloth);
    TransformOf(renderer.GetGameObject()).SetPosition(Vector3f(0, 0, 7));
    Bone(renderer, 1).SetPosition(Vector3f(0, 3, 0));
    renderer.BecameVisible();
    EXPECT_EQ(std::vector<bool>{true}, cloth.visibility);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    EXPECT_EQ(nullptr, cloth.positions);

    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0);
    const Mesh& mesh = *renderer.GetMesh();
    const int stride = int(mesh.GetVertexData().GetChannel(kVertexChannelVertex).stride);
    // The cloth points into the renderer's own CPU buffer. This is an ASSERT because the reads
    // below go through the pointer.
    ASSERT_EQ(renderer.GetCPUSkinBuffer().data(), cloth.positions);
    EXPECT_EQ(stride, cloth.stride);
    // The vertices are interleaved, so normals start 12 bytes on, after the three floats of a
    // position. Tangents sit where the mesh's own layout puts them.
    EXPECT_EQ(cloth.positions + 12, cloth.normals);
    EXPECT_EQ(cloth.positions + mesh.GetVertexData().GetChannel(kVertexChannelTangent).offset, cloth.tangents);
    // Cloth space: minus the root's position, no rotation.
    Vector3f second;
    // One stride in lies vertex 1, which rides bone 1: (1, 0, 0) plus (0, 3, 0) minus (0, 0, 7)
    // gives (1, 3, -7).
    std::memcpy(&second, cloth.positions + stride, sizeof(second));
    EXPECT_EQ(Vector3f(1, 3, -7), second);
    float handedness;
    // Twelve bytes into the tangent, past x, y and z, is the w that MakeMesh set to -1.
    std::memcpy(&handedness, cloth.tangents + 12, sizeof(float));
    EXPECT_EQ(-1.0f, handedness);

    // The physics step's upload brings the CPU skin into the vertex buffer.
    renderer.Render(0, Positions());
    MemoryVBO* buffer = BufferOf(renderer);
    ASSERT_NE(nullptr, buffer);
    // Render came first so that there is a vertex buffer for this upload to fill.
    SkinnedMeshRenderer::UploadClothSkinning();
    EXPECT_EQ(Vector3f(1, 3, -7), buffer->Position(1));

    renderer.BecameInvisible();
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<bool>{true, false}), cloth.visibility);
    renderer.SetAttachedCloth(nullptr);
}

// Render fills the buffer and its bytes are saved; then pass 0 makes a newer CPU skin. When the
// buffer refuses to map, the upload has to leave the old bytes alone and not count the buffer as
// mapped.
TEST_F(SkinnedMeshRendererTest, ClothUploadSkipsABufferThatDoesNotMap) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    FakeSkinnedCloth cloth;
    renderer.SetAttachedCloth(&cloth);
    renderer.Render(0, Positions());
    MemoryVBO* buffer = BufferOf(renderer);
    ASSERT_NE(nullptr, buffer);
    const std::vector<uint8_t> before = buffer->vertices;
    // Moves vertices 0 and 2 by (9, 9, 9), so an upload that went through after all would show in
    // the comparison.
    Bone(renderer, 0).SetPosition(Vector3f(9, 9, 9));
    renderer.BecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0);
    ASSERT_NE(nullptr, cloth.positions);
    buffer->refuseMap = true;
    SkinnedMeshRenderer::UploadClothSkinning();
    EXPECT_EQ(before, buffer->vertices);
    EXPECT_FALSE(buffer->IsMapped());
    renderer.SetAttachedCloth(nullptr);
}

// With the player stopped, pass 0 passes the renderer by and its cloth gets no vertices. Pass 1
// skins it into the vertex buffer as it does a renderer without cloth.
TEST_F(SkinnedMeshRendererTest, OutsidePlayClothRenderersStayInPassOne) {
    SetPlayerRunning(false);
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    FakeSkinnedCloth cloth;
    renderer.SetAttachedCloth(&cloth);
    renderer.BecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0);
    EXPECT_EQ(nullptr, cloth.positions);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    EXPECT_NE(nullptr, renderer.GetSkinnedVertexBuffer());
    renderer.SetAttachedCloth(nullptr);
}

// Pins the version, names, order and meta flags of the stored fields. A change to one of them
// changes how stored data is matched to the renderer, so it should not happen by accident.
TEST_F(SkinnedMeshRendererTest, StoredFormFollowsTheRendererFields) {
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(2), 2);
    TypeTree tree;
    BuildTypeTree(renderer, tree, 0);
    EXPECT_EQ(2, tree.m_Version);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children) names.push_back(child.m_Name + " " + std::to_string(child.m_MetaFlag));
    // Stepping back seven from the end is valid only with at least seven names. The fields before
    // those are not compared.
    ASSERT_GE(names.size(), 7u);
    const std::vector<std::string> tail(names.end() - 7, names.end());
    const std::vector<std::string> expected = {"m_Quality 2048", "m_UpdateWhenOffscreen 18432", "m_Mesh 0",
                                               "m_Bones 1",      "m_RootBone 0",                "m_AABB 0",
                                               "m_DirtyAABB 1"};
    EXPECT_EQ(expected, tail);
    // Data stored under m_LodMesh is still matched to m_Mesh through this conversion.
    const std::vector<std::string> old = TransferNameConversions::OldNamesOf("SkinnedMeshRenderer", "m_Mesh");
    EXPECT_NE(old.end(), std::find(old.begin(), old.end(), "m_LodMesh"));
}

// A quad whose right edge rides a second bone, drawn through the GLES 2.0 device on the
// headless context and read back.
TEST(SkinnedMeshDrawTest, AQuadBentByTwoBonesReadsBack) {
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
    ASSERT_TRUE(context.valid()) << context.error();
    context.makeCurrent();
    StartFilterModel();
    // Extension answers cached earlier may belong to another context, so they are dropped before
    // the device asks, and again when the test ends.
    ResetExtensionCache();
    // A copy of the global capabilities, which creating the GLES device can change. It is written
    // back at the end so that later tests see the former values.
    const DeviceCapabilities savedCaps = GetDeviceCaps();
    std::unique_ptr<GfxDeviceGLES20> device;
    {
        // Holds back what device creation prints; the inner block ends the capture before drawing
        // starts.
        TestSupport::CapturedOutput quiet;
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGLES20GfxDevice()));
    }
    SetGfxDevice(device.get());
    device->SetViewport(0, 0, 64, 64);

    Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
    // Covers the left half of clip space, x from -1 to 0. Vertices 1 and 3 form the right edge,
    // which the odd bone index below gives to bone 1.
    const Vector3f positions[4] = {{-1, -1, 0}, {0, -1, 0}, {-1, 1, 0}, {0, 1, 0}};
    mesh->SetVertices(positions, 4);
    const ColorRGBAByte green(0, 255, 0, 255);
    const ColorRGBAByte colors[4] = {green, green, green, green};
    mesh->SetColors32(colors, 4);
    const uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
    mesh->SetSubMeshIndices(triangles, 6, 0, kIndices16Bit);
    const Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    mesh->SetBindposes(poses, 2);
    BoneInfluence skin[4];
    for (int v = 0; v < 4; ++v) {
        skin[v].weight[0] = 1.0f;
        skin[v].boneIndex[0] = v % 2;
    }
    mesh->SetBoneWeights(skin, 4);

    GameObject* gameObject = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
    GameObject* bones[2] = {CreateGameObject("Bone", "Transform", nullptr), CreateGameObject("Bone", "Transform", nullptr)};
    SkinnedMeshRenderer& renderer =
        *static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentDerivedFrom(SkinnedMeshRenderer::GetClassIDStatic()));
    renderer.SetBones({PPtr<Transform>(&TransformOfObject(*bones[0])),
                       PPtr<Transform>(&TransformOfObject(*bones[1]))});
    renderer.SetMesh(PPtr<Mesh>(mesh));
    // One bone per vertex is enough, since each vertex has a single full weight.
    renderer.SetQuality(1);
    TransformOfObject(*bones[1]).SetPosition(Vector3f(1, 0.5f, 0));

    device->Clear(kGfxClearColor, ColorRGBAFloat(0, 0, 1, 1), 1.0f, 0);
    VertexChannelBinding binding;
    binding.Bind(kShaderChannelVertex, 1);
    binding.Bind(kShaderChannelColor, 2);
    renderer.Render(0, binding);
    // Returns red, green and blue as ints, so a mismatch prints numbers and not characters. Alpha
    // is not compared.
    auto pixel = [&](int x, int y) {
        uint8_t rgba[4] = {};
        device->ReadBackBufferPixels(x, y, 1, 1, rgba);
        return std::vector<int>{rgba[0], rgba[1], rgba[2]};
    };
    // The right edge now runs from (1, -0.5) to (1, 1.5): the right half is covered above
    // its bottom corner, and the left half's bottom stays covered.
    EXPECT_EQ((std::vector<int>{0, 255, 0}), pixel(56, 40));
    // The bottom edge runs from (-1, -1) to (1, -0.5). Pixel (56, 4) is about (0.77, -0.86), below
    // the edge's -0.56 there, and keeps the blue clear colour. Pixel (8, 4) is about (-0.73,
    // -0.86), just above the edge's -0.93, and is green.
    EXPECT_EQ((std::vector<int>{0, 0, 255}), pixel(56, 4));
    EXPECT_EQ((std::vector<int>{0, 255, 0}), pixel(8, 4));

    // Without a fixture the order is kept by hand: renderer before mesh, mesh before device, and
    // the global pointer cleared before the device is destroyed.
    DestroyGameObjectHierarchy(*gameObject);
    DestroyGameObjectHierarchy(*bones[0]);
    DestroyGameObjectHierarchy(*bones[1]);
    Renderer::RefreshChangedRenderers();
    DeleteObjectNow(mesh);
    SetGfxDevice(nullptr);
    device.reset();
    GetDeviceCaps() = savedCaps;
    ResetExtensionCache();
}

}  // namespace
