/*
 * Tests the cloth renderer against a fake cloth and a device whose buffers count uploads and
 * draws. The fixture creates a game object with the renderer and hands it the cloth; the tests
 * then change the cloth's public fields and call the renderer directly. They cover visibility
 * counting, bounds, channels the cloth lacks, reuse of uploaded vertices and an empty cloth.
 */
#include "Runtime/Filters/Misc/ClothRenderer.h"

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Filters/Misc/ClothMeshLink.h"
#include "Runtime/Filters/Tests/FilterTestSupport.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Remembers the arguments of the last upload and draw, which the tests read back through Buffer().
class CountingVBO : public VBO {
public:
    int vertexUploads = 0;
    int draws = 0;
    uint32_t drawnMissing = 0;
    int drawnIndices = 0;
    VertexStreamBuffer last;

    void UpdateVertexData(const VertexStreamBuffer& buffer) override {
        ++vertexUploads;
        last = buffer;
    }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBinding&, int, int indexCount, int, int, int, int, uint32_t missing) override {
        ++draws;
        drawnMissing = missing;
        drawnIndices = indexCount;
    }
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, int, int, int, unsigned, unsigned, int,
                           uint32_t) override {}
    bool MapVertexStream(VertexStreamBuffer&) override { return false; }
    void UnmapVertexStream() override {}
    bool IsVertexBufferMissing() const override { return false; }
    int GetAllocatedSize() const override { return 0; }
};

class CountingDevice : public RecordingGfxDevice {
public:
    // Makes the cast in Buffer() valid, since every buffer created by this device is a
    // CountingVBO.
    VBO* CreateVBO() override { return new CountingVBO(); }
    void DeleteVBO(VBO* vbo) override { delete vbo; }
};

// A cloth of two triangles in world space, without tangents.
class FakeCloth : public ClothMeshLink {
public:
    int visibleCount = 0;
    // Starts as changed, like a cloth whose first step has not been uploaded.
    bool changed = true;
    int updates = 0;
    std::vector<Vector3f> positions{Vector3f(1, 0, 0), Vector3f(3, 0, 0), Vector3f(1, 2, 0), Vector3f(3, 2, -4)};
    std::vector<Vector3f> normals{4, Vector3f(0, 0, 1)};
    std::vector<Vector2f> uvs{4, Vector2f(0, 0)};
    std::vector<uint16_t> indices{0, 1, 2, 1, 3, 2};
    ClothMeshData data;

    FakeCloth() {
        data.vertexCount = 4;
        data.positions = positions.data();
        data.normals = normals.data();
        data.uv0 = uvs.data();
        data.uv0Count = 4;
        data.indices = indices.data();
        data.indexCount = 6;
    }
    // Keeps a net count, so a visible call passed on twice shows as 2 and an unmatched invisible
    // one as -1.
    void SetRendererVisible(bool visible) override { visibleCount += visible ? 1 : -1; }
    const ClothMeshData& GetMeshData() const override { return data; }
    bool HasChanged() const override { return changed; }
    void ClearChanged() override { changed = false; }
    void UpdateMeshData() override { ++updates; }
};

class ClothRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartFilterModel();
        SetGfxDevice(&device);
        gameObject = CreateGameObject("Cloth", "Transform", "ClothRenderer", nullptr);
        renderer = static_cast<ClothRenderer*>(gameObject->FindComponentDerivedFrom(ClothRenderer::GetClassIDStatic()));
        renderer->SetCloth(&cloth);
    }
    void TearDown() override {
        // The renderer goes first, while the device that creates and deletes its buffers is still
        // set. The refresh then empties the list of changed renderers, which all tests in the
        // process share.
        DestroyGameObjectHierarchy(*gameObject);
        Renderer::RefreshChangedRenderers();
        SetGfxDevice(nullptr);
    }
    static Lumeloom::VertexChannelBinding Reading(std::initializer_list<int> channels) {
        Lumeloom::VertexChannelBinding binding;
        int target = 13;
        // Targets are handed out in the order of the arguments: two channels get 13 and 14.
        for (int channel : channels) binding.Bind(channel, target++);
        return binding;
    }
    static Transform& TransformOf(GameObject& owner) {
        return *static_cast<Transform*>(owner.FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    }
    CountingVBO& Buffer() { return *static_cast<CountingVBO*>(renderer->GetVertexBuffer()); }

    CountingDevice device;
    FakeCloth cloth;
    GameObject* gameObject = nullptr;
    ClothRenderer* renderer = nullptr;
};

TEST_F(ClothRendererTest, VisibilityCountsOnlyWhenPausing) {
    EXPECT_TRUE(renderer->GetPauseWhenNotVisible());
    renderer->OnBecameVisible();
    renderer->OnBecameVisible();
    // The cloth hears only of changes, so the second visible call in a row must not raise the
    // count to 2.
    EXPECT_EQ(1, cloth.visibleCount);
    renderer->OnBecameInvisible();
    renderer->OnBecameInvisible();
    EXPECT_EQ(0, cloth.visibleCount);

    // With pausing off, the cloth is not told about visibility at all and the count stays at 0.
    renderer->SetPauseWhenNotVisible(false);
    renderer->OnBecameVisible();
    renderer->OnBecameInvisible();
    renderer->OnBecameVisible();
    EXPECT_EQ(0, cloth.visibleCount);
}

TEST_F(ClothRendererTest, BoundsAreTheSimulatedVerticesInWorldSpace) {
    TransformOf(*gameObject).SetPosition(Vector3f(1, 0, 0));
    renderer->SetTransformDirty();
    const TransformInfo& info = renderer->GetCullData();
    EXPECT_EQ(1, cloth.updates);
    EXPECT_FALSE(cloth.changed);
    // The vertices are already in world space, so the world matrix must not move them again
    // although the object stands at x = 1.
    EXPECT_EQ(Matrix4x4f::identity.GetPosition(), info.worldMatrix.GetPosition());
    EXPECT_EQ(Vector3f(1, 0, -4), info.worldAABB.GetMin());
    EXPECT_EQ(Vector3f(3, 2, 0), info.worldAABB.GetMax());
    // The local box is the world box seen from the object: the smallest x of 1 less the position's
    // 1 gives 0.
    EXPECT_EQ(Vector3f(0, 0, -4), info.localAABB.GetMin());
}

TEST_F(ClothRendererTest, MissingTangentsAreReportedToTheDraw) {
    ASSERT_NE(nullptr, renderer->GetVertexBuffer());
    renderer->Render(0, Reading({kShaderChannelVertex, kShaderChannelTangent}));
    EXPECT_EQ(1, Buffer().draws);
    EXPECT_EQ(6, Buffer().drawnIndices);
    // The cloth has no tangents, so the draw is told that they are missing, while the uploaded set
    // still records them as asked for.
    EXPECT_EQ(unsigned(kVertexMaskTangent), Buffer().drawnMissing);
    EXPECT_EQ(unsigned(kVertexMaskVertex | kVertexMaskTangent), renderer->GetUploadedChannels());
    EXPECT_EQ(nullptr, Buffer().last.channels[kShaderChannelTangent]);
    // Only the position is stored: three floats of 4 bytes.
    EXPECT_EQ(12, Buffer().last.stride);
}

TEST_F(ClothRendererTest, PassesNeedingTheSameChannelsUploadOnce) {
    const Lumeloom::VertexChannelBinding channels =
        Reading({kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTexCoord0});
    renderer->Render(0, channels);
    renderer->Render(0, channels);
    EXPECT_EQ(1, Buffer().vertexUploads);
    EXPECT_EQ(2, Buffer().draws);
    // Position and normal take 12 bytes each and the texture coordinate 8, which makes 32.
    EXPECT_EQ(32, Buffer().last.stride);
    // A new simulation step, or a channel not uploaded yet, fills the buffer again.
    cloth.changed = true;
    renderer->Render(0, channels);
    EXPECT_EQ(2, Buffer().vertexUploads);
    // The cloth is unchanged here; the channel not asked for before is what forces the third
    // upload.
    renderer->Render(0, Reading({kShaderChannelVertex, kShaderChannelTexCoord1}));
    EXPECT_EQ(3, Buffer().vertexUploads);
}

TEST_F(ClothRendererTest, AnEmptyClothDrawsNothing) {
    cloth.data.vertexCount = 0;
    // With no new step pending, the vertex count of 0 is left as the reason not to draw.
    cloth.changed = false;
    renderer->Render(0, Reading({kShaderChannelVertex}));
    EXPECT_EQ(0, Buffer().draws);
}

}  // namespace
