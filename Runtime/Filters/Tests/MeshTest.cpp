/*
 * Tests meshes from both sides: the data a caller sets and reads back, and what reaches the
 * graphics device. Most tests build a small mesh in a fixture that installs a recording device and
 * deletes the created objects afterwards. Setters are checked for their return value, the reported
 * message and the state left behind, and derived data such as bounds, normals, strips and reduced
 * skins is checked against values worked out by hand. Upload tests read the device's call log,
 * which is emptied between steps so that each step sees only its own calls. A second fixture draws
 * a mesh through the GLES 2.0 device and reads pixels back.
 */
#include "Runtime/Filters/Mesh/LodMesh.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RecordingVBO.h"
#include "Runtime/Filters/Tests/FilterTestSupport.h"
#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Mono/TextAsset.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts messages by receiving object and message name. Looking up a pair that was never received
// adds it with a count of 0, so a test can compare with 0 directly.
std::map<std::pair<InstanceID, std::string>, int>& Received() { return MeshMessagesReceived(); }

class MeshTest : public ::testing::Test {
protected:
    // The message counts outlive a single test, so they are cleared here; otherwise a later test
    // would start from an earlier one's numbers.
    void SetUp() override {
        StartFilterModel();
        SetGfxDevice(&device);
        Received().clear();
    }
    void TearDown() override {
        // Objects are deleted while the device is still installed, because a mesh may own buffers
        // that came from it.
        for (Object* object : made) DeleteObjectNow(object);
        SetGfxDevice(nullptr);
    }
    Mesh* Make() {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        made.push_back(mesh);
        return mesh;
    }
    // Hands an object made elsewhere to TearDown for deletion. An object must be kept only once,
    // or it would be deleted twice.
    template <class T>
    T* Keep(T* object) {
        made.push_back(object);
        return object;
    }
    // A quad of 4 vertices, two triangles, on sub-mesh 0.
    Mesh* Quad() {
        Mesh* mesh = Make();
        const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        mesh->SetVertices(positions, 4);
        // The indices are stored as 16 bits, so these six fill 12 bytes. Both triangles share the
        // edge 1-2, which lets them be joined into a strip.
        const uint32_t triangles[] = {0, 2, 1, 1, 2, 3};
        EXPECT_TRUE(mesh->SetSubMeshIndices(triangles, 6, 0, kIndicesRebuildCollision));
        return mesh;
    }
    // Returns the upload calls since the last time, in order, and empties the log. Calls of other
    // kinds are dropped as well, so a test that needs them must read them first.
    std::vector<std::string> Uploads() {
        std::vector<std::string> uploads;
        for (const std::string& call : device.calls)
            if (call.rfind("Update", 0) == 0) uploads.push_back(call);
        device.calls.clear();
        return uploads;
    }

    RecordingGfxDevice device;
    // The objects TearDown deletes. A test that deletes one itself has to take it out of this list
    // first.
    std::vector<Object*> made;
};

// Collects the triangles of all sub-meshes as a plain vector, which can be compared and printed by
// the test macros. Strips come out as lists.
std::vector<uint32_t> Triangles(const Mesh& mesh) {
    dynamic_array<uint32_t> out;
    mesh.GetTriangles(out);
    return std::vector<uint32_t>(out.begin(), out.end());
}

TEST_F(MeshTest, ANewMeshIsEmpty) {
    Mesh* mesh = Make();
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    // An empty mesh still has one sub-mesh, so indices can be set on sub-mesh 0 without setting a
    // count first.
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_TRUE(Triangles(*mesh).empty());
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(0, 0, 0));
    EXPECT_EQ(mesh->GetBounds().GetExtent(), Vector3f(0, 0, 0));
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 0);
    EXPECT_EQ(std::string(mesh->GetName()), "");
}

TEST_F(MeshTest, VertexCountLimit) {
    std::vector<Vector3f> positions(65536, Vector3f(1, 2, 3));
    Mesh* mesh = Make();
    ReportLog log;
    // The bound lies between 65535 and 65536 vertices; the 65000 is part of the message text and
    // not the value that is tested. The refused call leaves the mesh empty.
    EXPECT_FALSE(mesh->SetVertices(positions.data(), 65536));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_TRUE(mesh->SetVertices(positions.data(), 65535));
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
}

struct MisuseCase {
    const char* name;
    // Runs one wrong call and returns its success, so false is the expected answer. It is a plain
    // function pointer, which works because the lambdas capture nothing.
    bool (*misuse)(Mesh& mesh);
    const char* message;
};

// Both arrays are shorter than the quad's four vertices. Three positions are too few because its
// triangles use vertex 3.
const Vector3f kThree[3] = {};
const Vector2f kTwoUVs[2] = {};

TEST_F(MeshTest, MisuseIsReportedAndChangesNothing) {
    const MisuseCase cases[] = {
        {"too small", [](Mesh& m) { return m.SetVertices(kThree, 3); },
         "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
         "triangles array."},
        {"normals", [](Mesh& m) { return m.SetNormals(kThree, 3); },
         "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."},
        {"uv2", [](Mesh& m) { return m.SetUv(1, kTwoUVs, 2); },
         "Mesh.uv2 is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."},
        {"bone weights",
         [](Mesh& m) {
             BoneInfluence skin[2];
             return m.SetBoneWeights(skin, 2);
         },
         "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
         "array."},
        {"null triangles", [](Mesh& m) { return m.SetSubMeshIndices(nullptr, 3, 0, 0); },
         "failed setting triangles. triangles is NULL"},
        {"five indices",
         [](Mesh& m) {
             const uint32_t list[5] = {0, 1, 2, 0, 1};
             return m.SetSubMeshIndices(list, 5, 0, kIndicesRebuildCollision);
         },
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {"index past the vertices",
         [](Mesh& m) {
             // The quad has vertices 0 to 3, so 4 is the first index out of range.
             const uint32_t list[3] = {0, 1, 4};
             return m.SetSubMeshIndices(list, 3, 0, kIndicesRebuildCollision);
         },
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"negative index",
         [](Mesh& m) {
             // The negative value must be refused as out of range too, and not be cut down to a
             // 16-bit index.
             const int32_t list[3] = {0, 1, -1};
             return m.SetSubMeshIndices(list, 3, 0, kIndicesRebuildCollision);
         },
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"sub-mesh past the count",
         [](Mesh& m) {
             // The quad has a single sub-mesh, so index 1 is already past the end. Setting indices
             // does not add sub-meshes.
             const uint32_t list[3] = {0, 1, 2};
             return m.SetSubMeshIndices(list, 3, 1, kIndicesRebuildCollision);
         },
         "Failed setting triangles. Submesh index is out of bounds."},
        {"negative sub-mesh",
         [](Mesh& m) {
             const uint32_t list[3] = {0, 1, 2};
             return m.SetSubMeshIndices(list, 3, -1, kIndicesRebuildCollision);
         },
         "Failed setting triangles. Submesh index is out of bounds."},
        {"negative sub-mesh count", [](Mesh& m) { return m.SetSubMeshCount(-2); },
         "Failed setting the sub-mesh count. -2 is negative."},
        {"reading a negative sub-mesh",
         [](Mesh& m) {
             dynamic_array<uint32_t> out;
             m.GetSubMeshTriangles(-1, out);
             // A read has no success value, so any output counts as success here; a refused read
             // must leave the list empty.
             return !out.empty();
         },
         "Failed getting triangles. Submesh index is out of bounds."},
        {"reading a strip past the count",
         [](Mesh& m) {
             dynamic_array<uint32_t> out;
             m.GetTriangleStrip(1, out);
             return !out.empty();
         },
         "Failed getting triangles. Submesh index is out of bounds."},
    };
    for (const MisuseCase& c : cases) {
        // Every case gets a fresh quad, so the outcome of one cannot hide a change made by
        // another.
        Mesh* mesh = Quad();
        const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        mesh->SetNormals(normals, 4);
        const std::vector<uint8_t> indicesBefore(mesh->GetIndexBuffer().begin(), mesh->GetIndexBuffer().end());
        const unsigned channelsBefore = mesh->GetAvailableChannels();
        // Created after the mesh is set up, so the single expected message can come only from the
        // wrong call.
        ReportLog log;
        EXPECT_FALSE(c.misuse(*mesh)) << c.name;
        ASSERT_EQ(log.Messages().size(), 1u) << c.name;
        EXPECT_EQ(log.Messages()[0], c.message) << c.name;
        EXPECT_EQ(mesh->GetVertexCount(), 4u) << c.name;
        EXPECT_EQ(mesh->GetAvailableChannels(), channelsBefore) << c.name;
        EXPECT_EQ(mesh->GetSubMeshCount(), 1) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(mesh->GetIndexBuffer().begin(), mesh->GetIndexBuffer().end()), indicesBefore)
            << c.name;
        EXPECT_EQ(mesh->GetNormalIterator()[3], Vector3f(0, 0, 1)) << c.name;
    }
}

TEST_F(MeshTest, AnEmptyArrayKeepsTheChannel) {
    Mesh* mesh = Quad();
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->SetNormals(normals, 4);
    // A null array with a count of 0 succeeds and does nothing, so it cannot be used to remove a
    // channel.
    EXPECT_TRUE(mesh->SetNormals(nullptr, 0));
    EXPECT_EQ(mesh->GetNormalIterator()[2], Vector3f(0, 0, 1));
}

TEST_F(MeshTest, FloatColoursRoundToBytes) {
    Mesh* mesh = Quad();
    // Values are clamped to 0..1 and rounded: 0.5 * 255 = 127.5 gives 128, 1.5 gives 255 and -1
    // gives 0.
    const ColorRGBAFloat colors[4] = {{0.5f, 1.5f, -1, 1}, {}, {}, {}};
    ASSERT_TRUE(mesh->SetColors(colors, 4));
    const ColorRGBAByte c = mesh->GetColorIterator()[0];
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({128, 255, 0, 255}));
}

TEST_F(MeshTest, GrowingGivesNewVerticesWhiteAndTheirUV0AsUV1) {
    Mesh* mesh = Quad();
    const ColorRGBAByte colors[4] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    const Vector2f uvs[4] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    mesh->SetColors32(colors, 4);
    mesh->SetUv(0, uvs, 4);
    mesh->SetUv(1, uvs, 4);
    const Vector3f six[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    // Growing from 4 to 6 keeps the first four vertices' data and has to fill the other channels
    // of vertices 4 and 5.
    ASSERT_TRUE(mesh->SetVertices(six, 6));
    for (unsigned v = 4; v < 6; ++v) {
        const ColorRGBAByte c = mesh->GetColorIterator()[v];
        EXPECT_EQ(c.GetUInt32(), 0xFFFFFFFFu);
        EXPECT_EQ(mesh->GetUVIterator(1)[v].x, mesh->GetUVIterator(0)[v].x);
    }
    EXPECT_EQ(mesh->GetColorIterator()[3].GetUInt32(), colors[3].GetUInt32());
    EXPECT_EQ(mesh->GetUVIterator(1)[3].x, 4.0f);
    // The second UV set takes its default from the first at the moment of the call, so a changed
    // value is picked up when vertex 5 is initialised again.
    mesh->GetUVIterator(0)[5] = Vector2f(7, 8);
    mesh->InitChannelsToDefault(5, 1, kVertexMaskUV1);
    EXPECT_EQ(mesh->GetUVIterator(1)[5].y, 8.0f);
}

TEST_F(MeshTest, VerticesAfterAClearThatKeptTheLayoutGetDefaults) {
    Mesh* mesh = Quad();
    const ColorRGBAByte colors[4] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    mesh->SetColors32(colors, 4);
    // With true the channels stay part of the layout although no vertex is left. The old colours
    // must not come back when vertices are added again.
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_TRUE(mesh->GetAvailableChannels() & kVertexMaskColor);
    const Vector3f two[2] = {{0, 0, 0}, {1, 1, 1}};
    ASSERT_TRUE(mesh->SetVertices(two, 2));
    EXPECT_EQ(mesh->GetColorIterator()[1].GetUInt32(), 0xFFFFFFFFu);
}

TEST_F(MeshTest, BoundsMoveOnlyWhenTheCountChanges) {
    Mesh* mesh = Quad();
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(0.5f, 0.5f, 0));
    const Vector3f moved[4] = {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {11, 1, 0}};
    // The same number of vertices leaves the bounds as they were, so a caller that moves vertices
    // has to recalculate them itself.
    mesh->SetVertices(moved, 4);
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(0.5f, 0.5f, 0));
    const Vector3f five[5] = {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {11, 1, 0}, {12, 1, 0}};
    mesh->SetVertices(five, 5);
    // The fifth vertex changes the count, so the bounds are computed from the new positions: x
    // from 10 to 12 gives centre 11 and extent 1.
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(11, 0.5f, 0));
    EXPECT_EQ(mesh->GetBounds().GetExtent(), Vector3f(1, 0.5f, 0));
}

TEST_F(MeshTest, SubMeshIndicesTileTheIndexBuffer) {
    Mesh* mesh = Quad();
    // The two new sub-meshes start out empty and sub-mesh 0 keeps its indices.
    ASSERT_TRUE(mesh->SetSubMeshCount(3));
    const uint32_t one[3] = {0, 1, 2};
    const uint32_t two[6] = {1, 2, 3, 3, 2, 1};
    ASSERT_TRUE(mesh->SetSubMeshIndices(one, 3, 1, kIndicesRebuildCollision));
    ASSERT_TRUE(mesh->SetSubMeshIndices(two, 6, 2, kIndicesRebuildCollision));
    // Offsets are in bytes, two for each index: 6 indices put sub-mesh 1 at 12, and its 3 put
    // sub-mesh 2 at 12 + 6 = 18.
    EXPECT_EQ(mesh->GetSubMeshFast(1).firstByte, 12u);
    EXPECT_EQ(mesh->GetSubMeshFast(2).firstByte, 18u);
    // The vertex range is the span of indices used: 1 to 3 gives a first vertex of 1 and a count
    // of 3.
    EXPECT_EQ(mesh->GetSubMeshFast(2).firstVertex, 1u);
    EXPECT_EQ(mesh->GetSubMeshFast(2).vertexCount, 3u);
    EXPECT_EQ(mesh->GetSubMeshFast(1).localAABB.GetCenter(), Vector3f(0.5f, 0.5f, 0));
    // Sub-mesh 0 shrinks from 6 to 3 indices: the later ones move down by 6 bytes.
    ASSERT_TRUE(mesh->SetSubMeshIndices(one, 3, 0, kIndicesRebuildCollision));
    EXPECT_EQ(mesh->GetSubMeshFast(1).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMeshFast(2).firstByte, 12u);
    EXPECT_EQ(Triangles(*mesh), (std::vector<uint32_t>{0, 1, 2, 0, 1, 2, 1, 2, 3, 3, 2, 1}));
    // Fewer sub-meshes cut the buffer at the first one removed.
    ASSERT_TRUE(mesh->SetSubMeshCount(2));
    // Sub-meshes 0 and 1 have three indices each, 6 bytes apiece. Triangles are numbered across
    // sub-meshes, so 0 and 1 exist and 2 does not.
    EXPECT_EQ(mesh->GetIndexBuffer().size(), 12u);
    EXPECT_EQ(mesh->GetTotalTriangleCount(), 2u);
    uint32_t triangle[3];
    EXPECT_TRUE(mesh->GetTriangle(1, triangle));
    EXPECT_FALSE(mesh->GetTriangle(2, triangle));
    EXPECT_FALSE(mesh->GetTriangle(-1, triangle));
}

TEST_F(MeshTest, StripAndListReads) {
    Mesh* mesh = Quad();
    const uint16_t strip[5] = {0, 1, 2, 3, 3};
    // The flags say that the input is 16-bit and a strip, so five indices are accepted here
    // although a list needs a multiple of 3.
    ASSERT_TRUE(mesh->SetSubMeshIndices(strip, 5, 0, kIndices16Bit | kIndicesTriStrip | kIndicesRebuildCollision));
    // The third triangle, 2-3-3, is degenerate and is not counted.
    EXPECT_EQ(mesh->GetSubMeshFast(0).triangleCount, 2u);
    // The second strip triangle, 1-2-3, is turned into 2-1-3 so that both face the same way.
    EXPECT_EQ(Triangles(*mesh), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    dynamic_array<uint32_t> out;
    mesh->GetTriangleStrip(0, out);
    EXPECT_EQ(std::vector<uint32_t>(out.begin(), out.end()), (std::vector<uint32_t>{0, 1, 2, 3, 3}));
    const uint32_t list[3] = {0, 1, 2};
    mesh->SetSubMeshIndices(list, 3, 0, kIndicesRebuildCollision);
    // The list still holds the strip from the earlier read, so this also shows that a non-strip
    // sub-mesh clears the output.
    mesh->GetTriangleStrip(0, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(MeshTest, NormalsWeighTrianglesByArea) {
    Mesh* mesh = Make();
    // Two triangles sharing the edge 1-2, one twice the area of the other; vertex 4 unused.
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 2}, {9, 9, 9}};
    mesh->SetVertices(positions, 5);
    const uint32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    mesh->SetSubMeshIndices(triangles, 6, 0, kIndicesRebuildCollision);
    mesh->RecalculateNormals();
    const Vector3f flat = mesh->GetNormalIterator()[0];
    const Vector3f shared = mesh->GetNormalIterator()[1];
    const Vector3f steep = mesh->GetNormalIterator()[3];
    EXPECT_NEAR(Magnitude(shared), 1.0f, 1e-5f);
    // The shared normal is the area-weighted sum: nearer the larger, steeper triangle.
    const Vector3f expected = NormalizeSafe(Vector3f(0, 0, 1) + Vector3f(-2, -2, 1));
    EXPECT_NEAR(shared.x, expected.x, 1e-5f);
    EXPECT_NEAR(shared.z, expected.z, 1e-5f);
    EXPECT_LT(Dot(shared, steep), 1.0f);
    EXPECT_GT(Dot(shared, steep), Dot(shared, flat));
    // No triangle adds to this vertex, so its sum is zero and must stay zero instead of turning
    // into NaN.
    EXPECT_EQ(mesh->GetNormalIterator()[4], Vector3f(0, 0, 0));
}

TEST_F(MeshTest, OptimizeStripsOnlyWhatBecomesOneStrip) {
    Mesh* mesh = Quad();
    mesh->Optimize();
    // The two triangles share an edge, so six list indices become a strip of four and the triangle
    // count stays at two.
    EXPECT_EQ(mesh->GetSubMeshFast(0).isTriStrip, 1u);
    EXPECT_EQ(mesh->GetSubMeshFast(0).indexCount, 4u);
    EXPECT_EQ(mesh->GetSubMeshFast(0).triangleCount, 2u);

    Mesh* apart = Make();
    const Vector3f positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    apart->SetVertices(positions, 6);
    // These triangles have no vertex in common, so they cannot form a single strip without extra
    // indices. The sub-mesh stays a list with its order unchanged.
    const uint32_t two[6] = {0, 1, 2, 3, 4, 5};
    apart->SetSubMeshIndices(two, 6, 0, kIndicesRebuildCollision);
    apart->Optimize();
    EXPECT_EQ(apart->GetSubMeshFast(0).isTriStrip, 0u);
    EXPECT_EQ(Triangles(*apart), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(MeshTest, SkinForFewerBones) {
    Mesh* mesh = Quad();
    BoneInfluence skin[4];
    skin[0].weight[0] = 0.5f;
    skin[0].weight[1] = 0.25f;
    skin[0].weight[2] = 0.25f;
    skin[0].boneIndex[0] = 3;
    skin[0].boneIndex[1] = 1;
    skin[1].boneIndex[0] = 7;  // all weights zero
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetSkinForBoneCount(2));
    ASSERT_NE(two, nullptr);
    // Two of three weights are kept and scaled to sum to one: 0.5 / 0.75 = 2/3 and 0.25 / 0.75 =
    // 1/3.
    EXPECT_NEAR(two[0].weight[0], 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(two[0].weight[1], 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(two[0].index[0], 3);
    // Scaling a sum of zero would divide by zero, so both weights stay 0.
    EXPECT_EQ(two[1].weight[0], 0.0f);
    EXPECT_EQ(two[1].weight[1], 0.0f);
    // The one-bone form is just an index per vertex, without a weight, so even a vertex with no
    // weights names its bone 7.
    const int* one = static_cast<const int*>(mesh->GetSkinForBoneCount(1));
    EXPECT_EQ(one[1], 7);
    // Four bones is the stored form, so the mesh returns its own array without converting. Three
    // has no form and gives null.
    EXPECT_EQ(mesh->GetSkinForBoneCount(4), mesh->GetBoneWeights().data());
    EXPECT_EQ(mesh->GetSkinForBoneCount(3), nullptr);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 7);
    EXPECT_EQ(mesh->GetMinBoneIndex(), 0);
    // A negative index hides behind a zero weight as easily as any other.
    skin[2].boneIndex[3] = -2;
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    EXPECT_EQ(mesh->GetMinBoneIndex(), -2);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 7);

    // Growing the mesh adds zero skin entries, which weigh nothing in the two-bone form.
    const Vector3f six[6] = {};
    mesh->SetVertices(six, 6);
    // Pointers handed out for the reduced forms belong to the caches, so the two-bone skin is
    // fetched again after they are cleared.
    mesh->ClearDerivedCaches();
    two = static_cast<const BoneInfluence2*>(mesh->GetSkinForBoneCount(2));
    EXPECT_EQ(two[5].weight[0], 0.0f);
    EXPECT_FALSE(std::isnan(two[5].weight[1]));
}

TEST_F(MeshTest, BoneSpaceBoundsSkipBonesWithoutABindPose) {
    Mesh* mesh = Quad();
    Matrix4x4f poses[2];
    poses[1].SetTranslate(Vector3f(10, 0, 0));
    mesh->SetBindposes(poses, 2);
    BoneInfluence skin[4];
    for (int v = 0; v < 4; ++v) {
        skin[v].weight[0] = 0.5f;
        skin[v].boneIndex[0] = 1;
        skin[v].weight[1] = 0.5f;
        // Neither index has a bind pose, one being negative and the other past the end. Using them
        // as they are would reach outside the bounds array.
        skin[v].boneIndex[1] = v == 0 ? -5 : 1000;
    }
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    const dynamic_array<MinMaxAABB>& bounds = mesh->GetBoneSpaceBounds();
    ASSERT_EQ(bounds.size(), 2u);
    // No vertex is tied to bone 0, so its box never receives a point and stays invalid.
    EXPECT_FALSE(bounds[0].IsValid());
    // The box holds the vertices moved by the bind pose and not scaled by weight: x from 0 to 1
    // becomes 10 to 11.
    EXPECT_EQ(bounds[1].GetMin(), Vector3f(10, 0, 0));
    EXPECT_EQ(bounds[1].GetMax(), Vector3f(11, 1, 0));
}

TEST_F(MeshTest, CopyTransformedNormalisesDirections) {
    Mesh* source = Quad();
    const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    source->SetNormals(normals, 4);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 4, 1));
    Mesh* copy = Make();
    copy->CopyTransformed(*source, scale);
    EXPECT_EQ(copy->GetVertexCount(), 4u);
    EXPECT_EQ(copy->GetVertexBegin()[3], Vector3f(2, 4, 0));
    // The scale makes this normal 4 long and the third one 2 long; both must return to length 1,
    // while a zero normal stays zero.
    EXPECT_NEAR(copy->GetNormalIterator()[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(copy->GetNormalIterator()[2].x, 1.0f, 1e-6f);
    EXPECT_EQ(copy->GetNormalIterator()[3], Vector3f(0, 0, 0));
    EXPECT_EQ(Triangles(*copy), Triangles(*source));
    // The bounds are taken over from the source and not transformed, although the copied vertices
    // now reach (2, 4, 0).
    EXPECT_EQ(copy->GetBounds().GetCenter(), source->GetBounds().GetCenter());
}

TEST_F(MeshTest, InstantiateForOwner) {
    TextAsset* owner = Keep(CreateObjectAtRuntime<TextAsset>());
    owner->SetName("Owner");
    Mesh* source = Quad();
    source->SetName("Rock");
    // Outside the running player the call also reports a message, which is tested at the end.
    SetPlayerRunning(true);
    Mesh* instance = Keep(Mesh::InstantiateForOwner(source, *owner));
    EXPECT_NE(instance, source);
    EXPECT_EQ(std::string(instance->GetName()), "Rock Instance");
    EXPECT_EQ(instance->GetOwner(), owner->GetInstanceID());
    EXPECT_EQ(Triangles(*instance), Triangles(*source));
    EXPECT_EQ(instance->GetVertexBegin()[3], Vector3f(1, 1, 0));
    // The mesh already belongs to this owner, so no second copy is made. It is not passed to Keep
    // again, since it is already in the list.
    EXPECT_EQ(Mesh::InstantiateForOwner(instance, *owner), instance);
    // With no source the owner still gets a mesh of its own, empty and named after the owner.
    Mesh* empty = Keep(Mesh::InstantiateForOwner(nullptr, *owner));
    EXPECT_EQ(std::string(empty->GetName()), "Owner");
    EXPECT_EQ(empty->GetVertexCount(), 0u);

    SetPlayerRunning(false);
    ReportLog log;
    Keep(Mesh::InstantiateForOwner(source, *owner));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0],
              "Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. Please use "
              "MeshFilter.sharedMesh instead.");
}

TEST_F(MeshTest, ClearKeepsBindPosesAndBounds) {
    Mesh* mesh = Quad();
    Matrix4x4f pose;
    mesh->SetBindposes(&pose, 1);
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    // With false the vertex layout goes as well, so no channel is left.
    EXPECT_EQ(mesh->GetAvailableChannels(), 0u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_TRUE(mesh->GetIndexBuffer().empty());
    EXPECT_EQ(mesh->GetBindposes().size(), 1u);
    // The bounds still describe the removed quad until something recalculates them.
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(0.5f, 0.5f, 0));
}

// Counts the two notifications, so a test can tell one call from several.
class RecordingIntermediateUser : public MeshIntermediateUser {
public:
    void OnMeshBoundsChanged() override { ++boundsChanges; }
    void OnMeshDeleted() override { ++deletions; }
    int boundsChanges = 0;
    int deletions = 0;
};

TEST_F(MeshTest, UsersHearOfChangesBoundsAndDeletion) {
    TextAsset* owner = Keep(CreateObjectAtRuntime<TextAsset>());
    Mesh* mesh = Quad();
    const Vector3f normals[4] = {};
    // The normals are added before anyone listens, so this change is not counted.
    mesh->SetNormals(normals, 4);
    Mesh::UserNode user(*owner);
    mesh->AddUser(user);
    RecordingIntermediateUser oneFrame;
    mesh->AddIntermediateUser(oneFrame);
    const InstanceID id = owner->GetInstanceID();

    mesh->SetNormals(normals, 4);
    // The extra parentheses are needed because the preprocessor would take the comma inside the
    // braces as a separator between macro arguments.
    EXPECT_EQ((Received()[{id, "OnDidModifyMesh"}]), 1);
    EXPECT_EQ((Received()[{id, "OnDidModifyMeshBounds"}]), 0);
    mesh->RecalculateBounds();
    EXPECT_EQ((Received()[{id, "OnDidModifyMeshBounds"}]), 1);
    EXPECT_EQ(oneFrame.boundsChanges, 1);

    // The test deletes the mesh itself, so it leaves the list before TearDown can delete it a
    // second time.
    made.erase(std::find(made.begin(), made.end(), mesh));
    DeleteObjectNow(mesh);
    EXPECT_EQ((Received()[{id, "OnDidModifyMeshDelete"}]), 1);
    EXPECT_EQ(oneFrame.deletions, 1);
    // Deleting the mesh also takes both nodes out of its lists, so they hold no link to it when
    // they go out of scope.
    EXPECT_FALSE(oneFrame.IsInList());
    EXPECT_FALSE(user.IsInList());
}

TEST_F(MeshTest, UploadsAreLazyAndIncremental) {
    Mesh* mesh = Quad();
    // Building the quad may have logged calls already, and only those of the first request matter
    // here.
    device.calls.clear();
    unsigned missing = 0;
    VBO* vbo = mesh->GetSharedVBO(kVertexMaskVertex, missing);
    ASSERT_NE(vbo, nullptr);
    // The first number is the mask of uploaded channels, the second the vertex count. Nothing is
    // sent before a buffer is asked for.
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"UpdateVertexData 1 4", "UpdateIndexData 6"}));
    mesh->GetSharedVBO(kVertexMaskVertex, missing);
    EXPECT_TRUE(Uploads().empty());

    const Vector3f moved[4] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    mesh->SetVertices(moved, 4);
    mesh->GetSharedVBO(kVertexMaskVertex, missing);
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"UpdateVertexData 1 4"}));

    const uint32_t flipped[6] = {0, 1, 2, 2, 1, 3};
    mesh->SetSubMeshIndices(flipped, 6, 0, kIndicesRebuildCollision);
    mesh->GetSharedVBO(kVertexMaskVertex, missing);
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"UpdateIndexData 6"}));

    // A channel not uploaded yet: the vertices again, with what was there before.
    const Vector2f uvs[4] = {};
    mesh->SetUv(0, uvs, 4);
    Uploads();
    mesh->GetSharedVBO(kVertexMaskVertex, missing);
    // Only positions were requested, so the mask stays 1 although the mesh now has UVs; the
    // changed layout still sends the vertices again.
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"UpdateVertexData 1 4"}));
    mesh->GetSharedVBO(kVertexMaskUV0, missing);
    // The request names only the UVs, but the mask is 9: the new bit 8 together with 1 for the
    // positions sent before.
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"UpdateVertexData 9 4"}));

    // A buffer the device lost gets vertices and indices again.
    static_cast<RecordingVBO*>(vbo)->lost = true;
    mesh->GetSharedVBO(kVertexMaskVertex, missing);
    // The reload uses all channels uploaded before, so the UVs return too although only positions
    // are requested.
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"UpdateVertexData 9 4", "UpdateIndexData 6"}));
}

TEST_F(MeshTest, MissingChannelsAreReportedButColoursAreAddedWhite) {
    Mesh* mesh = Quad();
    unsigned missing = 0;
    ASSERT_NE(mesh->GetSharedVBO(kVertexMaskVertex | kVertexMaskNormal, missing), nullptr);
    // Normals are not invented: the buffer is still returned, and the caller learns from the mask
    // what it lacks.
    EXPECT_EQ(missing, unsigned(kVertexMaskNormal));
    // Asking for colours changes the mesh itself, as the channel is added with its default. The
    // second UV set is not reported either and reads as 0 here, where there is no first set.
    EXPECT_NE(mesh->GetSharedVBO(kVertexMaskVertex | kVertexMaskColor | kVertexMaskUV1, missing), nullptr);
    EXPECT_EQ(missing, 0u);
    EXPECT_TRUE(mesh->GetAvailableChannels() & kVertexMaskColor);
    EXPECT_EQ(mesh->GetColorIterator()[2].GetUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(mesh->GetUVIterator(1)[2].x, 0.0f);
}

TEST_F(MeshTest, AnEmptyIndexBufferHasNoBuffer) {
    Mesh* mesh = Make();
    const Vector3f positions[3] = {};
    mesh->SetVertices(positions, 3);
    unsigned missing = 0;
    // There are vertices but no indices, so there is nothing to draw and null is returned.
    EXPECT_EQ(mesh->GetSharedVBO(kVertexMaskVertex, missing), nullptr);
    RecordingVBO own(device);
    EXPECT_FALSE(mesh->UploadToVBO(kVertexMaskVertex, missing, own));
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetSubMeshIndices(triangle, 3, 0, kIndicesRebuildCollision);
    device.calls.clear();
    // The same upload into a buffer owned by the caller. A missing channel is reported but does
    // not make the call fail.
    EXPECT_TRUE(mesh->UploadToVBO(kVertexMaskVertex | kVertexMaskNormal, missing, own));
    EXPECT_EQ(missing, unsigned(kVertexMaskNormal));
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"UpdateVertexData 1 3", "UpdateIndexData 3"}));
    EXPECT_EQ(mesh->GetIndexBufferData().count, 3);
}

TEST_F(MeshTest, ChangesReleaseTheLastDeviceUse) {
    Mesh* mesh = Quad();
    mesh->RecordDeviceUse(7);
    device.calls.clear();
    const Vector3f normals[4] = {};
    mesh->SetNormals(normals, 4);
    // The first change reports the recorded use and forgets it, so the second has nothing to
    // report and the log holds a single call.
    mesh->SetNormals(normals, 4);
    EXPECT_EQ(device.CallsOf("NotifyMeshChanged"), (std::vector<std::string>{"NotifyMeshChanged 7"}));
}

}  // namespace

namespace {

// A mesh drawn through the GLES 2.0 device on the headless context, read back.
class MeshDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        // The context must be current before the device is created, because GL calls need one.
        context.makeCurrent();
        StartFilterModel();
        ResetExtensionCache();
        // The capabilities are global and are saved before the new device is created, so that
        // TearDown can put them back for other tests.
        savedCaps = GetDeviceCaps();
        TestSupport::CapturedOutput quiet;
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGLES20GfxDevice()));
        SetGfxDevice(device.get());
        device->SetViewport(0, 0, 64, 64);
    }
    void TearDown() override {
        // The mesh goes first, while device and context can still free its buffers. The global
        // device pointer is cleared before the device it points to is destroyed.
        if (mesh != nullptr) DeleteObjectNow(mesh);
        SetGfxDevice(nullptr);
        device.reset();
        GetDeviceCaps() = savedCaps;
        ResetExtensionCache();
    }
    // Reads one pixel back from the device and leaves out alpha, so a comparison is about colour
    // alone.
    std::vector<int> Pixel(int x, int y) {
        uint8_t rgba[4] = {};
        device->ReadBackBufferPixels(x, y, 1, 1, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    std::unique_ptr<GfxDeviceGLES20> device;
    DeviceCapabilities savedCaps;
    // A member and not a local, so TearDown deletes it even when an ASSERT leaves the test early.
    Mesh* mesh = nullptr;
};

TEST_F(MeshDrawTest, AQuadOnTheLeftHalfReadsBack) {
    mesh = CreateObjectAtRuntime<Mesh>();
    // x runs from -1 to 0, the left half of the view, which is columns 0 to 31 of the 64-pixel
    // target.
    const Vector3f positions[4] = {{-1, -1, 0}, {0, -1, 0}, {-1, 1, 0}, {0, 1, 0}};
    ASSERT_TRUE(mesh->SetVertices(positions, 4));
    const ColorRGBAByte green(0, 255, 0, 255);
    const ColorRGBAByte colors[4] = {green, green, green, green};
    ASSERT_TRUE(mesh->SetColors32(colors, 4));
    const uint32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh->SetSubMeshIndices(triangles, 6, 0, kIndicesRebuildCollision));
    mesh->Optimize();  // drawn as the strip it became
    ASSERT_EQ(mesh->GetSubMeshFast(0).isTriStrip, 1u);

    // The blue clear fills the target, so a pixel the mesh does not cover has a known colour.
    device->Clear(kGfxClearColor, ColorRGBAFloat(0, 0, 1, 1), 1.0f, 0);
    VertexChannelBinding binding;
    binding.Bind(kShaderChannelVertex, 1);
    binding.Bind(kShaderChannelColor, 2);
    MeshDrawing::DrawMesh(*device, binding, *mesh, 0);
    // Column 8 lies inside the quad and shows its green; column 56 lies to the right of it and
    // still shows the clear colour.
    EXPECT_EQ(Pixel(8, 32), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(Pixel(56, 32), (std::vector<int>{0, 0, 255}));
}

}  // namespace
