/*
 * Compresses small meshes and checks the bit sizes, the packed integers and the mesh that
 * Decompress rebuilds from them. Tests fill a mesh from the fixture, call Compress, look at the
 * record's fields and read the record into a second mesh. Two tests change a finished record:
 * inconsistent counts or sizes must leave the target mesh empty with one error, whereas surplus
 * skin data is merely cut at the vertex count.
 */
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/Tests/ReportLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class CompressedMeshTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
    void TearDown() override {
        for (Object* object : made) DeleteObjectNow(object);
    }
    Mesh* Make(const char* name = "packed") {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        mesh->SetName(name);
        made.push_back(mesh);
        return mesh;
    }
    Mesh* WithVertices(const std::vector<Vector3f>& positions) {
        Mesh* mesh = Make();
        mesh->SetVertices(positions.data(), int(positions.size()));
        return mesh;
    }
    // Drops the result of Decompress, so a refused record shows up only as an empty mesh.
    Mesh* Decompressed(const CompressedMesh& record) {
        Mesh* mesh = Make();
        record.Decompress(*mesh);
        return mesh;
    }
    // Owns the meshes until TearDown; a test that deleted one itself would have it deleted twice.
    std::vector<Object*> made;
};

std::vector<Vector3f> Points(int count) { return std::vector<Vector3f>(count, Vector3f(0, 0, 0)); }

std::vector<uint32_t> Unpacked(const PackedBitVectorInt& packed) {
    std::vector<uint32_t> values(packed.m_NumItems);
    packed.UnpackInts(values.data());
    return values;
}

BoneInfluence Influence(std::initializer_list<float> weights, std::initializer_list<int> bones) {
    BoneInfluence influence;
    int k = 0;
    for (float w : weights) influence.weight[k++] = w;
    k = 0;
    for (int b : bones) influence.boneIndex[k++] = b;
    return influence;
}

}  // namespace

TEST_F(CompressedMeshTest, ThousandPositionsInMinusOneToOne) {
    std::vector<Vector3f> positions;
    for (int i = 0; i < 1000; ++i) {
        const float t = -1.0f + 2.0f * float(i) / 999.0f;
        // x and y reach both ends and z = 2 * t * t - 1 stays between them, so the three share the
        // range -1 to 1.
        positions.push_back(Vector3f(t, -t, t * t * 2 - 1));
    }
    CompressedMesh record;
    record.Compress(*WithVertices(positions), 1);
    EXPECT_EQ(3000u, record.m_Vertices.m_NumItems);
    EXPECT_EQ(-1.0f, record.m_Vertices.m_Start);
    EXPECT_EQ(2.0f, record.m_Vertices.m_Range);
    EXPECT_EQ(20, record.m_Vertices.m_BitSize);
    // 3000 numbers of 20 bits are 60000 bits, or 7500 bytes with nothing left over.
    EXPECT_EQ(7500u, record.m_Vertices.m_Data.size());
}

TEST_F(CompressedMeshTest, TextureCoordinateBitsFollowTheirRange) {
    struct Case {
        float largest;
        int bits;
    } cases[] = {{1.0f, 16}, {4.0f, 18}, {0.25f, 14}, {0.0f, 16}};
    // From 16 bits at a range of 1, each doubling adds a bit and each halving takes one: 4 gives
    // 18 and 0.25 gives 14. A range of 0 has no logarithm and takes 16.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        Mesh* mesh = WithVertices(Points(3));
        const Vector2f uv[] = {{0.0f, c.largest}, {c.largest, 0.0f}, {0.0f, 0.0f}};
        const Vector2f equal[] = {{0.3f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.3f}};
        // A largest value of 0 selects the equal coordinates, not coordinates of 0: the range is 0
        // while the start is 0.3, which must come back exactly.
        mesh->SetUv(0, c.largest == 0.0f ? equal : uv, 3);
        CompressedMesh record;
        record.Compress(*mesh, 1);
        EXPECT_EQ(c.bits, record.m_UV.m_BitSize);
        if (c.largest == 0.0f) {
            Mesh* read = Decompressed(record);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(Vector2f(0.3f, 0.3f), read->GetUVIterator(0)[i]);
        }
    }
}

TEST_F(CompressedMeshTest, ATinyRangeAtBitSizeZeroReadsBackItsStart) {
    Mesh* mesh = WithVertices(Points(2));
    // The two values differ by about 2^-23, so at one bit per halving 16 - 23 falls below zero and
    // the size is held at 0. Zero bits leave 2^0 - 1 = 0 steps to divide the range by, so reading
    // has to fall back on the start.
    const Vector2f uv[] = {{0.5f, 0.5f}, {0.5f, 0.5000001f}};
    mesh->SetUv(0, uv, 2);
    CompressedMesh record;
    record.Compress(*mesh, 1);
    ASSERT_EQ(0, record.m_UV.m_BitSize);
    Mesh* read = Decompressed(record);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Vector2f(0.5f, 0.5f), read->GetUVIterator(0)[i]);
}

TEST_F(CompressedMeshTest, TheSecondUVSetFollowsTheFirstInOneRangeAndAloneIsDropped) {
    Mesh* mesh = WithVertices(Points(2));
    const Vector2f uv0[] = {{0, 0}, {1, 1}}, uv1[] = {{2, 2}, {0.5f, 0.5f}};
    mesh->SetUv(0, uv0, 2);
    mesh->SetUv(1, uv1, 2);
    CompressedMesh record;
    record.Compress(*mesh, 1);
    // Two sets of two vertices with two coordinates make 8 numbers. The range of 2 spans both
    // sets, although the first alone ends at 1.
    EXPECT_EQ(8u, record.m_UV.m_NumItems);
    EXPECT_EQ(2.0f, record.m_UV.m_Range);
    Mesh* read = Decompressed(record);
    EXPECT_EQ(kVertexMaskVertex | kVertexMaskUV0 | kVertexMaskUV1, read->GetAvailableChannels());
    EXPECT_NEAR(0.5f, read->GetUVIterator(1)[1].x, 1e-4f);

    Mesh* onlySecond = WithVertices(Points(2));
    onlySecond->SetUv(1, uv1, 2);
    ReportLog log;
    // The record still holds the 8 coordinates from above, so finding 0 items also shows that
    // Compress clears old ones. A lone second set would be 4 numbers, just like a lone first set.
    record.Compress(*onlySecond, 1);
    EXPECT_EQ(0u, record.m_UV.m_NumItems);
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("only have a UV1 channel"));
}

TEST_F(CompressedMeshTest, IndicesTakeTheBitsOfTheLargest) {
    struct Case {
        uint32_t largest;
        int bits;
    } cases[] = {{300, 9}, {0, 0}};
    for (const Case& c : cases) {
        Mesh* mesh = WithVertices(Points(301));
        const uint32_t triangle[] = {0, 0, c.largest};
        mesh->SetSubMeshIndices(triangle, 3, 0, 0);
        CompressedMesh record;
        record.Compress(*mesh, 1);
        // 300 lies between 256 and 511 and needs 9 bits. When every index is 0 no bits are stored,
        // and the item count alone must bring back the three zeros.
        EXPECT_EQ(c.bits, record.m_Triangles.m_BitSize);
        EXPECT_EQ((std::vector<uint32_t>{0, 0, c.largest}), Unpacked(record.m_Triangles));
        EXPECT_EQ(mesh->GetIndexBuffer().size(), Decompressed(record)->GetIndexBuffer().size());
    }
}

TEST_F(CompressedMeshTest, NormalsAndTangentsKeepTheSignsOfZAndW) {
    Mesh* mesh = WithVertices(Points(2));
    const Vector3f normals[] = {{0, 0, -1}, {0.6f, 0, 0.8f}};
    const Vector4f tangents[] = {{0, 0, -1, -1}, {0, 1, 0, 1}};
    mesh->SetNormals(normals, 2);
    mesh->SetTangents(tangents, 2);
    CompressedMesh record;
    record.Compress(*mesh, 1);
    // A 1 stands for a z above 0. Tangents have two entries each, z and then w, and a z of exactly
    // 0 is stored as 0, so {0, 1, 0, 1} gives 0, 1.
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), Unpacked(record.m_NormalSigns));
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 1}), Unpacked(record.m_TangentSigns));
    Mesh* read = Decompressed(record);
    const Vector3f down = read->GetNormalIterator()[0];
    EXPECT_NEAR(0.0f, down.x, 0.01f);
    EXPECT_NEAR(0.0f, down.y, 0.01f);
    EXPECT_NEAR(-1.0f, down.z, 0.01f);
    // z is rebuilt from the other components, sqrt(1 - 0.6 * 0.6) = 0.8, and takes its sign from
    // the record.
    EXPECT_NEAR(0.8f, read->GetNormalIterator()[1].z, 0.01f);
    EXPECT_EQ(-1.0f, read->GetTangentIterator()[0].w);
    EXPECT_EQ(1.0f, read->GetTangentIterator()[1].w);
    EXPECT_NEAR(-1.0f, read->GetTangentIterator()[0].z, 0.01f);
}

TEST_F(CompressedMeshTest, SkinCodingStoresWeightsInThirtyFirsts) {
    struct Case {
        const char* name;
        BoneInfluence influence;
        std::vector<uint32_t> weights, bones;
        BoneInfluence read;
    };
    // 0.5 * 31 = 15.5 is cut to 15 and the second half gets the other 16. Quarters are cut from
    // 7.75 to 7, and the fourth weight is not stored but read as 31 - 21 = 10, though its bone is.
    // Once the sum is 31 the influence ends: 7.5 is limited to 31, so the NaN and its bone never
    // reach the record.
    const Case cases[] = {
        {"two halves", Influence({0.5f, 0.5f}, {3, 4}), {15, 16}, {3, 4},
         Influence({15 / 31.0f, 16 / 31.0f}, {3, 4})},
        {"four quarters", Influence({0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}), {7, 7, 7}, {1, 2, 3, 4},
         Influence({7 / 31.0f, 7 / 31.0f, 7 / 31.0f, 10 / 31.0f}, {1, 2, 3, 4})},
        {"one bone", Influence({1.0f}, {5}), {31}, {5}, Influence({1.0f}, {5})},
        {"weights out of range", Influence({7.5f, std::nanf("")}, {2, 3}), {31}, {2}, Influence({1.0f}, {2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = WithVertices(Points(1));
        mesh->SetBoneWeights(&c.influence, 1);
        CompressedMesh record;
        record.Compress(*mesh, 1);
        EXPECT_EQ(c.weights, Unpacked(record.m_Weights));
        EXPECT_EQ(c.bones, Unpacked(record.m_BoneIndices));
        Mesh* read = Decompressed(record);
        ASSERT_EQ(1u, read->GetBoneWeights().size());
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(c.read.weight[k], read->GetBoneWeights()[0].weight[k]);
            EXPECT_EQ(c.read.boneIndex[k], read->GetBoneWeights()[0].boneIndex[k]);
        }
    }
}

TEST_F(CompressedMeshTest, DamagedRecordsLeaveTheMeshEmptyWithAnError) {
    Mesh* source = WithVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const Vector3f normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    source->SetNormals(normals, 3);
    const ColorRGBAByte colors[] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    source->SetColors32(colors, 3);
    const BoneInfluence skin[] = {Influence({1.0f}, {0}), Influence({1.0f}, {0}), Influence({1.0f}, {0})};
    source->SetBoneWeights(skin, 3);
    const uint32_t triangle[] = {0, 1, 2};
    source->SetSubMeshIndices(triangle, 3, 0, 0);
    CompressedMesh sound;
    sound.Compress(*source, 1);

    struct Case {
        const char* name;
        std::function<void(CompressedMesh&)> damage;
    };
    // 65536 vertices or 2^30 indices at 0 bits need no bytes, so a check of the data size alone
    // would pass them and the counts need limits of their own. Four normal components, at two per
    // normal, cover just 2 of the 3 vertices.
    const Case cases[] = {
        {"positions without their bytes", [](CompressedMesh& r) { r.m_Vertices.m_Data.resize(2); }},
        {"more than 65535 vertices", [](CompressedMesh& r) { r.m_Vertices.m_NumItems = 3 * 65536; r.m_Vertices.m_BitSize = 0; }},
        {"normals for fewer vertices", [](CompressedMesh& r) { r.m_Normals.m_NumItems = 4; }},
        {"normal signs missing", [](CompressedMesh& r) { r.m_NormalSigns = PackedBitVectorInt(); }},
        {"bit size above 32", [](CompressedMesh& r) { r.m_Colors.m_BitSize = 33; }},
        {"colours without their bytes", [](CompressedMesh& r) { r.m_Colors.m_Data.clear(); }},
        {"fewer bone indices than weights", [](CompressedMesh& r) { r.m_BoneIndices.m_NumItems = 1; }},
        {"indices past any mesh", [](CompressedMesh& r) { r.m_Triangles.m_NumItems = 1u << 30; r.m_Triangles.m_BitSize = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so the damage does not add up and the intact record can
        // still be read at the end.
        CompressedMesh record = sound;
        c.damage(record);
        Mesh* read = Make("damaged");
        ReportLog log;
        EXPECT_FALSE(record.Decompress(*read));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_NE(std::string::npos, log.Messages()[0].find("Mesh 'damaged'"));
        EXPECT_EQ(0u, read->GetVertexCount());
        EXPECT_TRUE(read->GetIndexBuffer().empty());
        EXPECT_TRUE(read->GetBoneWeights().empty());
    }
    EXPECT_TRUE(sound.Decompress(*Make()));
}

TEST_F(CompressedMeshTest, TheSkinWalkStopsAtTheVertexCount) {
    Mesh* source = WithVertices(Points(2));
    const BoneInfluence skin[] = {Influence({1.0f}, {1}), Influence({1.0f}, {2})};
    source->SetBoneWeights(skin, 2);
    CompressedMesh record;
    record.Compress(*source, 1);
    const uint32_t weights[] = {31, 31, 31, 31, 31};
    const uint32_t bones[] = {1, 2, 3, 4, 5};
    // Each 31 completes one influence, so these lists describe five vertices for a mesh of two.
    // Both are lengthened because fewer bones than weights would be refused, and reading must end
    // after bone 2 instead of writing past the second influence.
    record.m_Weights.PackInts(weights, 5);
    record.m_BoneIndices.PackInts(bones, 5);
    Mesh* read = Decompressed(record);
    ASSERT_EQ(2u, read->GetBoneWeights().size());
    EXPECT_EQ(2, read->GetBoneWeights()[1].boneIndex[0]);
}
