/*
 * Checks which mesh a renderer draws, which bounds it reports and how a list of renderers is
 * grouped into draw calls. The fixture installs a device that records calls as text, along with
 * build settings that switch dynamic batching. Renderers get their mesh through a mesh filter, as
 * in normal use. The drawing tests pass items to RenderInstanceList and compare the filtered call
 * list, so the order and numbers of the calls matter as well as their kind.
 */
#include "Runtime/Filters/Mesh/MeshRenderer.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Tests/FilterTestSupport.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Tests/BatchRecordingDevice.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Calls;

class MeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartFilterModel();
        SetGfxDevice(&device);
        settings = CreateObjectAtRuntime<BuildSettings>();
        SetManagerInContext(kBuildSettings, settings);
    }
    // Objects go before what they rely on: renderers before meshes, and both before the device is
    // unset. The settings leave the manager context before they are deleted. The device is a
    // member of the fixture, so the pointer to it must not stay behind.
    void TearDown() override {
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        Renderer::RefreshChangedRenderers();
        for (Mesh* mesh : meshes) DeleteObjectNow(mesh);
        SetManagerInContext(kBuildSettings, nullptr);
        DeleteObjectNow(settings);
        DestroyRendererIdentityTransform();
        SetGfxDevice(nullptr);
    }

    // A mesh of vertexCount vertices at x = index, y = 0, with sub-meshes of the given index
    // counts (indices cycle through the vertices) and the channels of the mask.
    Mesh& MakeMesh(int vertexCount, const std::vector<int>& indexCounts, bool strips = false,
                   unsigned channels = kVertexMaskVertex | kVertexMaskNormal | kVertexMaskUV0) {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
        meshes.push_back(mesh);
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        std::vector<Vector4f> tangents;
        for (int i = 0; i < vertexCount; ++i) {
            positions.push_back(Vector3f(float(i), 1, 0));
            normals.push_back(Vector3f(0, 1, 0));
            uvs.push_back(Vector2f(0, 0));
            tangents.push_back(Vector4f(1, 0, 0, 1));
        }
        mesh->SetVertices(positions.data(), vertexCount);
        // Positions are written whatever the mask says; only the other channels depend on it.
        if (channels & kVertexMaskNormal) mesh->SetNormals(normals.data(), vertexCount);
        if (channels & kVertexMaskUV0) mesh->SetUv(0, uvs.data(), vertexCount);
        if (channels & kVertexMaskTangent) mesh->SetTangents(tangents.data(), vertexCount);
        mesh->SetSubMeshCount(int(indexCounts.size()));
        int start = 0;
        for (size_t s = 0; s < indexCounts.size(); ++s) {
            std::vector<uint16_t> indices;
            // The running start carries over from one sub-mesh to the next, so counts {3, 3, 3}
            // over nine vertices give separate triples. The modulo lets ten vertices serve a strip
            // of 30000 indices.
            for (int i = 0; i < indexCounts[s]; ++i) indices.push_back(uint16_t((start + i) % vertexCount));
            start += indexCounts[s];
            mesh->SetSubMeshIndices(indices.data(), indexCounts[s], int(s),
                                    strips ? (kIndices16Bit | kIndicesTriStrip) : kIndices16Bit);
        }
        return *mesh;
    }
    // The mesh reaches the renderer through the filter, so both components are needed. The
    // materials are empty slots; only their number matters here.
    MeshRenderer& MakeRenderer(Mesh& mesh, int materials = 1) {
        GameObject* gameObject = CreateGameObject("Drawn", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(33))->SetSharedMesh(&mesh);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(23));
        renderer.SetMaterialCount(materials);
        return renderer;
    }
    static Transform& TransformOf(MeshRenderer& renderer) {
        return *static_cast<Transform*>(renderer.GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    }
    static BatchedDraw Item(MeshRenderer& renderer, int subset = 0) {
        BatchedDraw item;
        item.renderer = &renderer;
        item.subsetIndex = subset;
        return item;
    }
    // Binds the listed channels to consecutive targets, so no two of them share one. The list
    // stands for what a shader pass reads, independently of what the mesh contains.
    static Lumeloom::VertexChannelBinding Reading(std::initializer_list<int> channels) {
        Lumeloom::VertexChannelBinding binding;
        int target = 13;
        for (int channel : channels) binding.Bind(channel, target++);
        return binding;
    }
    // Keeps the batch calls and those that begin with DrawVBO, in recorded order. Other device
    // calls are dropped so that the tests do not depend on them.
    Calls DrawCalls() const {
        Calls drawn;
        for (const std::string& call : device.calls) {
            if (call.find("Batch") != std::string::npos || call.compare(0, 7, "DrawVBO") == 0) drawn.push_back(call);
        }
        return drawn;
    }

    BatchRecordingDevice device;
    BuildSettings* settings = nullptr;
    std::vector<GameObject*> gameObjects;
    std::vector<Mesh*> meshes;
};

// The bounds are the union over the sub-meshes chosen for the materials. Subsets 1 and 2 give 3 to
// 8, and subsets 0 and 2 give 0 to 8, including the gap between them. Without chosen subsets the
// whole mesh counts.
TEST_F(MeshRendererTest, BoundsFollowTheSubsetIndicesAndTheMaterials) {
    // Sub-mesh s spans x from 3s to 3s + 2.
    Mesh& mesh = MakeMesh(9, {3, 3, 3});
    const struct {
        const char* name;
        int materials;
        std::vector<int> subsets;
        float minX, maxX;
    } cases[] = {
        {"no subset indices, one material", 1, {}, 0, 8},
        {"no subset indices, two materials", 2, {}, 0, 8},
        {"one material", 1, {1}, 3, 5},
        {"two materials", 2, {0, 2}, 0, 8},
        {"two materials, neighbours", 2, {1, 2}, 3, 8},
        // Past the last sub-mesh the last one is drawn, so it bounds the renderer too.
        {"index past the list", 1, {7}, 6, 8},
    };
    for (const auto& c : cases) {
        // Each case uses a new renderer, so no subset index is left over from the one before.
        MeshRenderer& renderer = MakeRenderer(mesh, c.materials);
        for (size_t i = 0; i < c.subsets.size(); ++i) renderer.SetSubsetIndex(int(i), c.subsets[i]);
        const AABB& bounds = renderer.GetLocalAABB();
        EXPECT_FLOAT_EQ(c.minX, bounds.GetMin().x) << c.name;
        EXPECT_FLOAT_EQ(c.maxX, bounds.GetMax().x) << c.name;
    }
}

// Subset 0 is set although the mesh has no sub-mesh to match. The bounds then come from the mesh
// itself, and both the single and the list path must return without drawing.
TEST_F(MeshRendererTest, AMeshWithoutSubMeshesDrawsNothingAndGivesItsBounds) {
    Mesh& mesh = MakeMesh(4, {});
    MeshRenderer& renderer = MakeRenderer(mesh);
    renderer.SetSubsetIndex(0, 0);
    EXPECT_FLOAT_EQ(3.0f, renderer.GetLocalAABB().GetMax().x);
    renderer.Render(0, Reading({kShaderChannelVertex}));
    const BatchedDraw items[] = {Item(renderer), Item(renderer)};
    MeshRenderer::RenderInstanceList(items, 2, Reading({kShaderChannelVertex}));
    EXPECT_EQ(Calls(), DrawCalls());
}

// There is no filter on this object, so the renderer never receives a mesh. A static batch index
// of 0 means that it belongs to no static batch.
TEST_F(MeshRendererTest, NoMeshMeansEmptyBoundsAtTheOrigin) {
    GameObject* gameObject = CreateGameObject("Empty", "Transform", "MeshRenderer", nullptr);
    gameObjects.push_back(gameObject);
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(23));
    EXPECT_EQ(Vector3f(0, 0, 0), renderer.GetLocalAABB().GetExtent());
    EXPECT_EQ(nullptr, renderer.GetMeshForRendering());
    EXPECT_EQ(0, renderer.GetStaticBatchIndex());
}

TEST_F(MeshRendererTest, UnevenScaleIsBakedIntoAPrivateMesh) {
    Mesh& mesh = MakeMesh(3, {3});
    MeshRenderer& renderer = MakeRenderer(mesh);
    Transform& transform = TransformOf(renderer);
    // At unit scale the shared mesh itself is drawn and no copy exists.
    EXPECT_EQ(&mesh, renderer.GetMeshForRendering());

    transform.SetLocalScale(Vector3f(1, 2, 1));
    Mesh* scaled = renderer.GetMeshForRendering();
    ASSERT_NE(&mesh, scaled);
    // The vertices have y = 1, so the baked value equals the y scale.
    EXPECT_EQ(2.0f, scaled->GetVertexBegin()[1].y);

    // A move below 1e-5 keeps the copy as it was.
    transform.SetLocalScale(Vector3f(1, 2.000005f, 1));
    EXPECT_EQ(scaled, renderer.GetMeshForRendering());
    EXPECT_EQ(2.0f, scaled->GetVertexBegin()[1].y);
    transform.SetLocalScale(Vector3f(1, 2.5f, 1));
    // A real change bakes from the shared mesh again. Scaling the old copy further would give 5
    // instead of 2.5.
    EXPECT_EQ(2.5f, renderer.GetMeshForRendering()->GetVertexBegin()[1].y);

    transform.SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_EQ(&mesh, renderer.GetMeshForRendering());
    // Returning to an even scale must also release the copy, not just stop using it.
    EXPECT_FALSE(renderer.HasScaledMesh());
}

// Both renderers draw parts of one combined mesh. In the large case the strips with their joining
// indices come to 50004, above the limit, so each is drawn alone. In the small case they share one
// draw of 298 + 198 = 496 triangles. The offsets are in bytes: 300 indices of two bytes put the
// second strip at 600.
TEST_F(MeshRendererTest, StaticBatchesStopAtTheIndexLimit) {
    const struct {
        const char* name;
        std::vector<int> counts;
        Calls expected;
    } cases[] = {
        {"30001 + 20003 > 49152", {30000, 20000}, {"DrawVBO 0 30000 1 0", "DrawVBO 60000 20000 1 0"}},
        {"within the limit", {300, 200},
         {"StartStaticBatch strips", "AddToStaticBatch 0 0 300", "AddToStaticBatch 0 600 200",
          "DrawStaticBatch 0 496"}},
    };
    for (const auto& c : cases) {
        Mesh& combined = MakeMesh(10, c.counts, true);
        MeshRenderer& first = MakeRenderer(combined);
        MeshRenderer& second = MakeRenderer(combined);
        first.SetSubsetIndex(0, 0);
        second.SetSubsetIndex(0, 1);
        // The instance ID of the combined mesh serves as the batch index, so renderers of the same
        // combined mesh can be recognised as belonging together.
        EXPECT_EQ(combined.GetInstanceID(), first.GetStaticBatchIndex()) << c.name;
        // Calls recorded during setup are dropped, so that only the drawing is compared.
        device.calls.clear();
        const BatchedDraw items[] = {Item(first, 0), Item(second, 1)};
        MeshRenderer::RenderInstanceList(items, 2, Reading({kShaderChannelVertex}));
        EXPECT_EQ(c.expected, DrawCalls()) << c.name;
    }
}

// The limit applies to vertices times channels read by the pass: 300 x 3 = 900 still batches, 300
// x 4 = 1200 does not. The first case uses meshes that also hold tangents, which shows that unread
// channels do not count. The batch draws 600 indices as 200 triangles.
TEST_F(MeshRendererTest, SmallMeshesJoinADynamicBatch) {
    const unsigned withTangents = kVertexMaskVertex | kVertexMaskNormal | kVertexMaskUV0 | kVertexMaskTangent;
    const Calls oneByOne = {"DrawVBO 0 300 0 0", "DrawVBO 0 300 0 0"};
    const Calls batched = {"StartDynamicBatch 43 600 604", "AddToDynamicBatch 300 300", "AddToDynamicBatch 300 300",
                           "DrawDynamicBatch 0 200"};
    const int v = kShaderChannelVertex, n = kShaderChannelNormal, t = kShaderChannelTexCoord0,
              tangent = kShaderChannelTangent;
    const struct {
        const char* name;
        std::initializer_list<int> pass;
        unsigned meshChannels;
        bool dynamicBatching;
        Calls expected;
    } cases[] = {
        {"3 channels, 900", {v, n, t}, withTangents, true, batched},
        {"4 channels, 1200", {v, n, t, tangent}, withTangents, true, oneByOne},
        {"a lacking channel", {v, tangent}, kVertexMaskVertex | kVertexMaskNormal | kVertexMaskUV0, true,
         {"DrawVBO 0 300 0 32", "DrawVBO 0 300 0 32"}},
        {"dynamic batching off", {v, n, t}, withTangents, false, oneByOne},
    };
    for (const auto& c : cases) {
        // The setting is written for every case, since the settings object is shared by the whole
        // loop.
        settings->SetEnableDynamicBatching(c.dynamicBatching);
        Mesh& a = MakeMesh(300, {300}, false, c.meshChannels);
        Mesh& b = MakeMesh(300, {300}, false, c.meshChannels);
        MeshRenderer& first = MakeRenderer(a);
        MeshRenderer& second = MakeRenderer(b);
        device.calls.clear();
        const BatchedDraw items[] = {Item(first), Item(second)};
        MeshRenderer::RenderInstanceList(items, 2, Reading(c.pass));
        EXPECT_EQ(c.expected, DrawCalls()) << c.name;
    }
}

// The renderer keeps a direct pointer for drawing beside the stored reference. The notice clears
// only the pointer. The mesh is not really deleted here, so UpdateCachedMesh can find it again
// through the reference.
TEST_F(MeshRendererTest, DeletedMeshIsDroppedButTheReferenceStays) {
    Mesh& mesh = MakeMesh(3, {3});
    MeshRenderer& renderer = MakeRenderer(mesh);
    renderer.OnMeshDeleted();
    EXPECT_EQ(nullptr, renderer.GetMeshForRendering());
    EXPECT_EQ(PPtr<Mesh>(&mesh), renderer.GetSharedMesh());
    renderer.UpdateCachedMesh();
    EXPECT_EQ(&mesh, renderer.GetMeshForRendering());
}

}  // namespace
