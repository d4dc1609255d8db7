/*
 * Checks how meshes are joined into one output mesh, both by CombineMeshes and by the two static
 * batching functions, which fill the vertices first and the sub-meshes afterwards. The inputs are
 * generated so that positions and texture coordinates follow from the vertex index, which lets the
 * expected numbers be worked out by hand. A test builds its inputs and an output through the
 * fixture, runs a combiner and reads the output back. Where input is refused, the recorded reports
 * are compared word for word.
 */
#include "Runtime/Filters/Mesh/MeshCombiner.h"

#include "Runtime/Filters/Tests/FilterTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint16_t> Indices;

// The helpers enter every mesh they create in made, inputs and outputs alike, and TearDown deletes
// them from there. A mesh created in another way would have to be deleted by its test.
class MeshCombinerTest : public ::testing::Test {
protected:
    void SetUp() override { StartFilterModel(); }
    void TearDown() override {
        for (Mesh* mesh : made) DeleteObjectNow(mesh);
    }

    // A mesh of count vertices along x, with one sub-mesh per index list.
    Mesh* MakeMesh(int count, const std::vector<Indices>& subMeshes, bool strips, bool normals = true) {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
        made.push_back(mesh);
        std::vector<Vector3f> positions, directions;
        std::vector<Vector2f> uvs;
        for (int i = 0; i < count; ++i) {
            // Vertex 2 therefore has position (2, 1, 0) and uv (0.5, 0.5), the values from which
            // the matrix and lightmap tests start.
            positions.push_back(Vector3f(float(i), 1, 0));
            directions.push_back(Vector3f(0, 0, 1));
            uvs.push_back(Vector2f(0.25f * float(i), 0.5f));
        }
        mesh->SetVertices(positions.data(), count);
        if (normals) mesh->SetNormals(directions.data(), count);
        mesh->SetUv(0, uvs.data(), count);
        mesh->SetSubMeshCount(int(subMeshes.size()));
        for (size_t s = 0; s < subMeshes.size(); ++s) {
            // The flag holds for all sub-meshes of one mesh, so a test that mixes strips and lists
            // needs two meshes.
            const int flags = strips ? (kIndices16Bit | kIndicesTriStrip) : kIndices16Bit;
            mesh->SetSubMeshIndices(subMeshes[s].data(), int(subMeshes[s].size()), int(s), flags);
        }
        return mesh;
    }
    Mesh* MakeOutput() {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
        made.push_back(mesh);
        return mesh;
    }
    // Binds every vertex with full weight to one bone. The skin is sized from the vertex count, so
    // the mesh must have its vertices already. The poses are default-constructed, as the tests
    // look only at how many there are.
    static void AddSkin(Mesh& mesh, int bindposes, int boneIndex) {
        std::vector<BoneInfluence> skin(mesh.GetVertexCount());
        for (BoneInfluence& influence : skin) {
            influence.weight[0] = 1.0f;
            influence.boneIndex[0] = boneIndex;
        }
        mesh.SetBoneWeights(skin.data(), int(skin.size()));
        std::vector<Matrix4x4f> poses(static_cast<size_t>(bindposes));
        mesh.SetBindposes(poses.data(), bindposes);
    }
    // Copies the indices out as 16-bit values, exactly as stored. They are relative to the whole
    // output mesh, so a second input's indices show the vertices placed before it.
    static Indices IndicesOf(const Mesh& mesh, int subMesh) {
        const uint16_t* first = mesh.GetSubMeshIndexPointer(subMesh);
        return Indices(first, first + mesh.GetSubMeshFast(subMesh).indexCount);
    }
    // Gives every entry the same sub-mesh index and leaves its transform at the default. Tests
    // that need one entry to differ change it in the returned array.
    static dynamic_array<MeshCombineEntry> Entries(const std::vector<Mesh*>& meshes, int subMesh = 0) {
        dynamic_array<MeshCombineEntry> entries;
        for (Mesh* mesh : meshes) {
            MeshCombineEntry entry;
            entry.mesh = mesh;
            entry.subMeshIndex = subMesh;
            entries.push_back(entry);
        }
        return entries;
    }

    std::vector<Mesh*> made;
};

// With merging there is one sub-mesh even for no input, and it counts as a strip because no list
// is among the inputs. Without merging there is one sub-mesh per input, hence none here.
TEST_F(MeshCombinerTest, EmptyListGivesNoVerticesAndOneEmptyStripWhenMerging) {
    Mesh& merged = *MakeOutput();
    CombineMeshes(dynamic_array<MeshCombineEntry>(), merged, true, false);
    EXPECT_EQ(0u, merged.GetVertexCount());
    ASSERT_EQ(1, merged.GetSubMeshCount());
    EXPECT_EQ(0u, merged.GetSubMeshFast(0).indexCount);
    EXPECT_EQ(1u, merged.GetSubMeshFast(0).isTriStrip);

    Mesh& separate = *MakeOutput();
    CombineMeshes(dynamic_array<MeshCombineEntry>(), separate, false, false);
    EXPECT_EQ(0, separate.GetSubMeshCount());
}

// The joint repeats the last index of the first strip and the first index of the second. For the
// odd case that is 0 1 2, then 2, then 3 3, then 3 4 5 6. For the even case one 3 and one 4
// suffice. Either way the second strip starts at position 6, an even one, so its triangles keep
// their facing.
TEST_F(MeshCombinerTest, MergedStripsAreJoinedByDegenerateIndices) {
    const struct {
        const char* name;
        int firstCount;
        Indices first, second, expected;
    } cases[] = {
        // After an odd length the next first index comes twice, keeping the winding.
        {"odd first", 3, {0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 2, 3, 3, 3, 4, 5, 6}},
        {"even first", 4, {0, 1, 2, 3}, {0, 1, 2}, {0, 1, 2, 3, 3, 4, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        Mesh* a = MakeMesh(c.firstCount, {c.first}, true);
        Mesh* b = MakeMesh(int(c.second.size()), {c.second}, true);
        Mesh& output = *MakeOutput();
        CombineMeshes(Entries({a, b}), output, true, false);
        ASSERT_EQ(1, output.GetSubMeshCount()) << c.name;
        EXPECT_EQ(c.expected, IndicesOf(output, 0)) << c.name;
        EXPECT_EQ(1u, output.GetSubMeshFast(0).isTriStrip) << c.name;
        // The joining triangles have no area and are not counted: 1 + 2 in the odd case and 2 + 1
        // in the even one.
        EXPECT_EQ(3u, output.GetSubMeshFast(0).triangleCount) << c.name;
        EXPECT_EQ(output.GetVertexCount(), output.GetSubMeshFast(0).vertexCount) << c.name;
    }
}

// Each input keeps its own index range, but its indices still move by the vertices before it: 0 to
// 3 become 3 to 6 after a mesh of three vertices.
TEST_F(MeshCombinerTest, UnmergedStripsKeepOneSubMeshEach) {
    Mesh* a = MakeMesh(3, {{0, 1, 2}}, true);
    Mesh* b = MakeMesh(4, {{0, 1, 2, 3}}, true);
    Mesh& output = *MakeOutput();
    CombineMeshes(Entries({a, b}), output, false, false);
    ASSERT_EQ(2, output.GetSubMeshCount());
    const SubMesh& second = output.GetSubMeshFast(1);
    // The first strip has three indices, yet the second begins 12 bytes in, which is six 16-bit
    // indices. The start of a sub-mesh must be read from firstByte and not summed from the index
    // counts.
    EXPECT_EQ(2u * 6u, second.firstByte);
    EXPECT_EQ((Indices{3, 4, 5, 6}), IndicesOf(output, 1));
    EXPECT_EQ(2u, second.triangleCount);
    EXPECT_EQ(3u, second.firstVertex);
    EXPECT_EQ(4u, second.vertexCount);
}

// One list among the inputs turns the whole result into a list. The strip of four indices holds
// two triangles and so becomes six list indices, which with the list's three makes nine.
TEST_F(MeshCombinerTest, AStripBesideAListBecomesPartOfOneList) {
    Mesh* strip = MakeMesh(4, {{0, 1, 2, 3}}, true);
    Mesh* list = MakeMesh(3, {{0, 1, 2}}, false);
    Mesh& output = *MakeOutput();
    CombineMeshes(Entries({strip, list}), output, true, false);
    ASSERT_EQ(1, output.GetSubMeshCount());
    const SubMesh& merged = output.GetSubMeshFast(0);
    EXPECT_EQ(0u, merged.isTriStrip);
    EXPECT_EQ(9u, merged.indexCount);
    EXPECT_EQ(merged.indexCount / 3, merged.triangleCount);
    const Indices indices = IndicesOf(output, 0);
    // The list follows the strip's six indices and is moved by the strip's four vertices. Only
    // this tail is compared; the order within the converted strip is left open.
    EXPECT_EQ((Indices{4, 5, 6}), Indices(indices.begin() + 6, indices.end()));
}

TEST_F(MeshCombinerTest, MatricesMovePositionsAndKeepNormalLengths) {
    Mesh* mesh = MakeMesh(3, {{0, 1, 2}}, false);
    dynamic_array<MeshCombineEntry> entries = Entries({mesh});
    // The scale is set for both rounds, so only the useMatrices argument decides whether it takes
    // effect. Vertex 2 ends at (2, 1, 0) without it and at (4, 2, 0) with it.
    entries[0].transform.SetScale(Vector3f(2, 2, 2));
    for (bool useMatrices : {false, true}) {
        Mesh& output = *MakeOutput();
        CombineMeshes(entries, output, true, useMatrices);
        const float scale = useMatrices ? 2.0f : 1.0f;
        EXPECT_EQ(Vector3f(2 * scale, 1 * scale, 0), output.GetVertexBegin()[2]) << useMatrices;
        // A normal scaled like a position would have length 2 here, so this fails if it is not
        // brought back to unit length.
        EXPECT_FLOAT_EQ(1.0f, Magnitude(output.GetNormalIterator()[2])) << useMatrices;
        EXPECT_EQ(Vector2f(0.5f, 0.5f), output.GetUVIterator(0)[2]) << useMatrices;
    }
}

// Bind poses are appended in input order. Bone 2 of the first mesh stays 2, while bone 1 of the
// second becomes 4, because three poses come before its own.
TEST_F(MeshCombinerTest, BoneIndicesMovePastTheBindposesOfEarlierMeshes) {
    Mesh* first = MakeMesh(3, {{0, 1, 2}}, false);
    Mesh* second = MakeMesh(3, {{0, 1, 2}}, false);
    AddSkin(*first, 3, 2);
    AddSkin(*second, 2, 1);
    Mesh& output = *MakeOutput();
    CombineMeshes(Entries({first, second}), output, true, false);
    EXPECT_EQ(5u, output.GetBindposes().size());
    ASSERT_EQ(6u, output.GetBoneWeights().size());
    EXPECT_EQ(2, output.GetBoneWeights()[0].boneIndex[0]);
    // Vertex 3 is the first vertex of the second mesh.
    EXPECT_EQ(1 + 3, output.GetBoneWeights()[3].boneIndex[0]);
}

TEST_F(MeshCombinerTest, BindposesWithoutASkinAreNotCopied) {
    // Such a mesh does not count towards the bind-pose total, so copying its poses would
    // write past the output's list.
    Mesh* skinned = MakeMesh(3, {{0, 1, 2}}, false);
    Mesh* posesOnly = MakeMesh(3, {{0, 1, 2}}, false);
    Mesh* later = MakeMesh(3, {{0, 1, 2}}, false);
    AddSkin(*skinned, 1, 0);
    std::vector<Matrix4x4f> poses(4);
    posesOnly->SetBindposes(poses.data(), 4);
    AddSkin(*later, 2, 1);
    Mesh& output = *MakeOutput();
    CombineMeshes(Entries({skinned, posesOnly, later}), output, true, false);
    // The total is 1 + 2; the four poses of the mesh without a skin are left out.
    EXPECT_EQ(3u, output.GetBindposes().size());
    ASSERT_EQ(9u, output.GetBoneWeights().size());
    // Vertices 3 to 5 come from the mesh without a skin. They still need entries in the weight
    // list, as it runs parallel to the vertices, and their weight is zero.
    EXPECT_EQ(0.0f, output.GetBoneWeights()[3].weight[0]);
    // Only the one pose of the first mesh counts as earlier. Counting the skipped four as well
    // would give bone 6, past the end of the three poses.
    EXPECT_EQ(1 + 1, output.GetBoneWeights()[6].boneIndex[0]);
}

// Both combiners must fill the gap in the same way. Element 0 comes from the mesh with normals
// along z, element 4 is the second vertex of the mesh without any.
TEST_F(MeshCombinerTest, InputsWithoutNormalsGetUpNormals) {
    Mesh* with = MakeMesh(3, {{0, 1, 2}}, false);
    Mesh* without = MakeMesh(3, {{0, 1, 2}}, false, false);
    Mesh& combined = *MakeOutput();
    CombineMeshes(Entries({with, without}), combined, true, true);
    EXPECT_EQ(Vector3f(0, 0, 1), combined.GetNormalIterator()[0]);
    EXPECT_EQ(Vector3f(0, 1, 0), combined.GetNormalIterator()[4]);

    dynamic_array<StaticBatchMeshEntry> entries(2, StaticBatchMeshEntry());
    entries[0].mesh = with;
    entries[1].mesh = without;
    Mesh& batched = *MakeOutput();
    ASSERT_TRUE(CombineMeshVerticesForStaticBatching(entries, "Batch", batched));
    EXPECT_EQ(Vector3f(0, 0, 1), batched.GetNormalIterator()[0]);
    EXPECT_EQ(Vector3f(0, 1, 0), batched.GetNormalIterator()[4]);
    EXPECT_EQ(std::string("Batch"), batched.GetName());
}

// The output starts with five vertices and one triangle, a content that none of the refused
// combinations would produce, so a partial write would show. Each case must also give exactly one
// report.
TEST_F(MeshCombinerTest, ErrorsLeaveTheOutputAsItWas) {
    Mesh* list = MakeMesh(3, {{0, 1, 2}}, false);
    Mesh* strip = MakeMesh(3, {{0, 1, 2}}, true);
    Mesh* large = MakeMesh(40000, {{0, 1, 2}}, false);
    Mesh* output = MakeMesh(5, {{0, 1, 2}}, false);
    // The bad index follows a valid list here, and the expected message lacks the number that the
    // single-strip case reports.
    dynamic_array<MeshCombineEntry> secondPass = Entries({list, strip});
    secondPass[1].subMeshIndex = 1;
    const struct {
        const char* name;
        dynamic_array<MeshCombineEntry> inputs;
        std::string message;
    } cases[] = {
        {"output among inputs", Entries({list, output}), "Output mesh can't be the same as one of the input meshes!"},
        {"first pass", Entries({strip}, 2), "Submesh index out of range: 2!"},
        {"second pass", secondPass, "Submesh index out of range!"},
        {"65536 vertices", Entries({large, large}), "Combined mesh would have 80000 vertices; a mesh holds at most 65535!"},
    };
    for (const auto& c : cases) {
        // A recorder made anew for each case keeps the messages of earlier cases out of the
        // comparison.
        ReportRecorder reports;
        CombineMeshes(c.inputs, *output, true, false);
        EXPECT_EQ(std::vector<std::string>{c.message}, reports.messages()) << c.name;
        EXPECT_EQ(5u, output->GetVertexCount()) << c.name;
        EXPECT_EQ((Indices{0, 1, 2}), IndicesOf(*output, 0)) << c.name;
    }
}

// The tiling scales by (2, 2) and then adds (0.5, 0), so uv (0.5, 0.5) becomes (1.5, 1) in the
// second set. The first set must stay as it was, since the input has no second set of its own.
TEST_F(MeshCombinerTest, LightmapTilingMovesTheFirstSetIntoTheSecond) {
    dynamic_array<StaticBatchMeshEntry> entries(1, StaticBatchMeshEntry());
    entries[0].mesh = MakeMesh(3, {{0, 1, 2}}, false);
    entries[0].lightmapTilingOffset = Vector4f(2, 2, 0.5f, 0);
    entries[0].transform.SetTranslate(Vector3f(0, 0, 5));
    Mesh& output = *MakeOutput();
    ASSERT_TRUE(CombineMeshVerticesForStaticBatching(entries, "Batch", output));
    EXPECT_EQ(Vector2f(0.5f, 0.5f), output.GetUVIterator(0)[2]);
    EXPECT_EQ(Vector2f(0.5f * 2 + 0.5f, 0.5f * 2), output.GetUVIterator(1)[2]);
    EXPECT_EQ(Vector3f(2, 1, 5), output.GetVertexBegin()[2]);
}

// The second entry never gets a mesh. The valid first entry must not be written either: the
// function returns false and the output keeps its five vertices.
TEST_F(MeshCombinerTest, VertexCombinerRefusesAGoneMesh) {
    dynamic_array<StaticBatchMeshEntry> entries(2, StaticBatchMeshEntry());
    entries[0].mesh = MakeMesh(3, {{0, 1, 2}}, false);
    Mesh* output = MakeMesh(5, {{0, 1, 2}}, false);
    ReportRecorder reports;
    EXPECT_FALSE(CombineMeshVerticesForStaticBatching(entries, "Batch", *output));
    EXPECT_EQ(std::vector<std::string>{"Static batching input 1 has no mesh; no vertices were combined!"},
              reports.messages());
    EXPECT_EQ(5u, output->GetVertexCount());
}

// The index combiner does not work out where an input's vertices landed; the caller passes that as
// vertexOffset. The strip is placed twice, so the second copy begins at vertex 4.
TEST_F(MeshCombinerTest, IndexCombinerMovesAndFlipsEachSubMesh) {
    Mesh* strip = MakeMesh(4, {{0, 1, 2, 3}}, true);
    Mesh* list = MakeMesh(3, {{0, 1, 2}}, false);
    Mesh& output = *MakeOutput();
    dynamic_array<StaticBatchMeshEntry> vertices(2, StaticBatchMeshEntry());
    vertices[0].mesh = strip;
    vertices[1].mesh = strip;
    ASSERT_TRUE(CombineMeshVerticesForStaticBatching(vertices, "Batch", output));

    dynamic_array<StaticBatchSubMeshEntry> strips(2, StaticBatchSubMeshEntry());
    strips[0].mesh = strip;
    strips[1].mesh = strip;
    strips[1].vertexOffset = 4;
    strips[1].flipWinding = 1;
    CombineMeshIndicesForStaticBatching(strips, true, output);
    ASSERT_EQ(2, output.GetSubMeshCount());
    EXPECT_EQ((Indices{0, 1, 2, 3}), IndicesOf(output, 0));
    // Doubling the first index shifts every triangle by one position in the strip, which reverses
    // its winding without reordering the vertices.
    EXPECT_EQ((Indices{4, 4, 5, 6, 7}), IndicesOf(output, 1));
    EXPECT_EQ(1u, output.GetSubMeshFast(1).isTriStrip);

    dynamic_array<StaticBatchSubMeshEntry> lists(1, StaticBatchSubMeshEntry());
    lists[0].mesh = list;
    lists[0].vertexOffset = 4;
    lists[0].flipWinding = 1;
    CombineMeshIndicesForStaticBatching(lists, true, output);
    ASSERT_EQ(1, output.GetSubMeshCount());
    // A list is flipped by reversing the triangle: 0 1 2 moved by 4 is 4 5 6, stored as 6 5 4. The
    // call also replaces the two sub-meshes of the previous one.
    EXPECT_EQ((Indices{6, 5, 4}), IndicesOf(output, 0));
    EXPECT_EQ(0u, output.GetSubMeshFast(0).isTriStrip);
}

// A bad input keeps its place as an empty sub-mesh, so sub-mesh i of the output still belongs to
// input i and the valid third input lands at 2.
TEST_F(MeshCombinerTest, IndexCombinerLeavesBadInputsEmpty) {
    Mesh* list = MakeMesh(3, {{0, 1, 2}}, false);
    Mesh& output = *MakeOutput();
    dynamic_array<StaticBatchMeshEntry> vertices(1, StaticBatchMeshEntry());
    vertices[0].mesh = list;
    ASSERT_TRUE(CombineMeshVerticesForStaticBatching(vertices, "Batch", output));
    dynamic_array<StaticBatchSubMeshEntry> inputs(3, StaticBatchSubMeshEntry());
    inputs[0].mesh = nullptr;
    inputs[1].mesh = list;
    inputs[1].subMeshIndex = 4;
    inputs[2].mesh = list;
    ReportRecorder reports;
    CombineMeshIndicesForStaticBatching(inputs, false, output);
    EXPECT_EQ((std::vector<std::string>{
                  "Static batching input 0 has no mesh or no sub-mesh 0; its sub-mesh stays empty!",
                  "Static batching input 1 has no mesh or no sub-mesh 4; its sub-mesh stays empty!"}),
              reports.messages());
    ASSERT_EQ(3, output.GetSubMeshCount());
    EXPECT_EQ(0u, output.GetSubMeshFast(0).indexCount);
    EXPECT_EQ(0u, output.GetSubMeshFast(1).indexCount);
    EXPECT_EQ((Indices{0, 1, 2}), IndicesOf(output, 2));
}

}  // namespace
