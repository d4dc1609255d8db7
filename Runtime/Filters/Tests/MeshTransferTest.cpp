/*
 * Checks that a mesh written to bytes comes back the same through the native and the tolerant
 * reader in both byte orders, and that older layouts and damaged geometry are handled on load.
 * Round-trip tests build a mesh with Sample, and ReadEveryWay turns it into bytes, a byte-reversed
 * copy and four freshly read meshes to compare. Tests of older layouts go another way: OldMeshTree
 * describes the fields, a TypeTreeWriter fills in values, and ReadTolerantly loads the result. The
 * tree passed to a reader must describe exactly the bytes passed with it, since positions in the
 * stream follow from it.
 */
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Turns a native stream into the one a machine of the other byte order writes: scalars and
// counts reversed, indices by 16 bits, the vertex block by channel component with colour
// bytes kept in stored order.
class OtherByteOrder {
public:
    // Both arguments are held by reference: the bytes are reversed in place, and the layout has to
    // stay alive until Swap returns.
    OtherByteOrder(dynamic_array<uint8_t>& bytes, const VertexData& layout) : m_Bytes(bytes), m_Layout(layout) {}
    // Walks the tree in stream order and moves m_Position along with it, so one node of the wrong
    // size would shift everything after it. An array node sits below the field it belongs to, so
    // the parent's name is handed down in field to tell the index buffer and the vertex block from
    // ordinary arrays.
    void Swap(const TypeTree& node, const std::string& field = "") {
        if (node.m_IsArray) {
            uint32_t count = 0;
            // The count has to be copied out before its bytes are reversed, because afterwards it
            // no longer reads as a native number.
            std::memcpy(&count, &m_Bytes[m_Position], 4);
            Reverse(4);
            if (field == "m_IndexBuffer") {
                // The count is in bytes while the content is 16-bit indices, so six bytes become
                // three reversals. The array's element type alone would say single bytes, and
                // reversing those changes nothing.
                for (uint32_t i = 0; i < count / 2; ++i) Reverse(2);
                // An odd last byte belongs to no index and is stepped over unchanged.
                m_Position += count % 2;
            } else if (field == "m_DataSize" || node.m_Name == "m_DataSize") {
                SwapVertexBlock(count);
            } else {
                // The last child describes one element and is walked once for each element, so
                // nested arrays read their own counts as they come up.
                for (uint32_t i = 0; i < count; ++i) Swap(node.m_Children.back());
            }
        } else if (node.m_Children.empty()) {
            Reverse(static_cast<size_t>(node.m_ByteSize));
        } else {
            for (const TypeTree& child : node.m_Children) Swap(child, node.m_Name);
        }
        // Rounds the position up to a multiple of four, for example 13 to 16 while 16 stays. The
        // padding is part of the stream, and skipping this step would put the next field up to
        // three bytes off.
        if (node.m_MetaFlag & kAlignAfter) m_Position = (m_Position + 3) & ~size_t(3);
    }

private:
    // Channels are interleaved, so each component is found from its channel offset and stride
    // rather than by moving straight through the block. A position has 12 bytes, which makes three
    // reversals of four bytes per vertex.
    void SwapVertexBlock(uint32_t size) {
        const size_t start = m_Position;
        for (int channel = 0; channel < kVertexChannelCount; ++channel) {
            const ChannelInfo& info = m_Layout.GetChannel(channel);
            // Colours are four separate bytes and not one number, so reversing them would exchange
            // their components.
            if (!info.IsValid() || channel == kVertexChannelColor) continue;
            for (unsigned v = 0; v < m_Layout.GetVertexCount(); ++v) {
                for (unsigned c = 0; c < unsigned(VertexData::GetChannelByteSize(channel) / 4); ++c) {
                    m_Position = start + info.offset + size_t(v) * info.stride + 4 * c;
                    Reverse(4);
                }
            }
        }
        // Reverse has left the position wherever the last component was, so it is set to the end
        // of the block by size. This also steps over a block for which the layout has no channels.
        m_Position = start + size;
    }
    // Reverses the bytes at the current position and moves past them. A size of 1 only moves the
    // position.
    void Reverse(size_t size) {
        std::reverse(m_Bytes.begin() + m_Position, m_Bytes.begin() + m_Position + size);
        m_Position += size;
    }
    dynamic_array<uint8_t>& m_Bytes;
    const VertexData& m_Layout;
    // Offset of the next byte to handle, counted from the start of the stream, which is also what
    // the alignment is measured from.
    size_t m_Position = 0;
};

// Starts the object model before each test and deletes the meshes afterwards. Meshes obtained from
// Make, Sample or ReadEveryWay belong to the fixture, so a test must not delete them itself.
class MeshTransferTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
    void TearDown() override {
        for (Object* object : made) DeleteObjectNow(object);
    }
    // Registers the mesh in made, which is what gets it deleted in TearDown even when an assertion
    // ends the test early.
    Mesh* Make(const char* name = "probe") {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        mesh->SetName(name);
        made.push_back(mesh);
        return mesh;
    }
    // 6 vertices with every channel, a list and a strip, skin and bind poses.
    Mesh* Sample() {
        Mesh* mesh = Make("sample");
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uv0, uv1;
        std::vector<Vector4f> tangents;
        std::vector<ColorRGBAByte> colors;
        std::vector<BoneInfluence> skin(6);
        for (int i = 0; i < 6; ++i) {
            // Steps of 0.5, 0.25 and 0.125 are exact in binary floating point. Vertex 5, for
            // instance, is at (1.5, 0.5, -0.625).
            positions.push_back(Vector3f(i * 0.5f - 1, (i % 3) * 0.25f, -i * 0.125f));
            // Both normals have unit length: 0.6 squared plus 0.8 squared is 1.
            normals.push_back(i % 2 ? Vector3f(0, 0, -1) : Vector3f(0.6f, 0, 0.8f));
            uv0.push_back(Vector2f(i / 6.0f, 1 - i / 6.0f));
            uv1.push_back(Vector2f(0.5f, i / 12.0f));
            tangents.push_back(Vector4f(1, 0, 0, i % 2 ? 1.0f : -1.0f));
            colors.push_back(ColorRGBAByte(uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i), uint8_t(40 + i)));
            skin[i].weight[0] = 1.0f;
            // Odd vertices follow bone 1 and even ones bone 0, so the tests expect bone 1 at
            // vertices 3 and 5.
            skin[i].boneIndex[0] = i % 2;
        }
        mesh->SetVertices(positions.data(), 6);
        mesh->SetNormals(normals.data(), 6);
        mesh->SetUv(0, uv0.data(), 6);
        mesh->SetUv(1, uv1.data(), 6);
        mesh->SetTangents(tangents.data(), 6);
        mesh->SetColors32(colors.data(), 6);
        mesh->SetBoneWeights(skin.data(), 6);
        Matrix4x4f poses[2];
        // One element is set apart so that the tests can recognise the second pose after reading.
        poses[1].Get(0, 3) = 2.0f;
        mesh->SetBindposes(poses, 2);
        // Two sub-meshes are requested first because the index calls below address them by number,
        // 0 for the list and 1 for the strip.
        mesh->SetSubMeshCount(2);
        const uint32_t list[] = {0, 1, 2, 2, 1, 3};
        // A strip of four indices makes two triangles, the count the round-trip test expects.
        const uint32_t strip[] = {2, 3, 4, 5};
        EXPECT_TRUE(mesh->SetSubMeshIndices(list, 6, 0, 0));
        EXPECT_TRUE(mesh->SetSubMeshIndices(strip, 4, 1, kIndicesTriStrip));
        mesh->SetMeshUsageFlags(6);
        return mesh;
    }
    // Describes the mesh as it is now, so call it after the compression level and the data have
    // been set and pair it with bytes written in that same state.
    TypeTree TreeOf(Mesh& mesh) {
        TypeTree tree;
        BuildTypeTree(mesh, tree, 0);
        return tree;
    }
    // Loads through the reader that looks fields up in the tree, which is what lets old layouts be
    // read into the current class. The bytes must match the tree, and options must name the byte
    // order they are in.
    void ReadTolerantly(Mesh& target, const dynamic_array<uint8_t>& bytes, const TypeTree& tree, int options = 0) {
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader(options);
        reader.InitRead(source, 0, bytes.size(), tree);
        target.VirtualRedirectTransfer(reader);
        // The reader has to end exactly at the last byte, which shows that tree and data agree in
        // length.
        EXPECT_EQ(bytes.size(), reader.End());
    }
    // Every way a mesh file is read: native, the other byte order, and both tolerantly.
    std::vector<Mesh*> ReadEveryWay(Mesh& source) {
        dynamic_array<uint8_t> bytes = WriteToBytes(source);
        TypeTree tree = TreeOf(source);
        dynamic_array<uint8_t> swapped = bytes;
        if (source.GetMeshCompression() == 0) {
            // Uncompressed bytes contain the source's vertex block, so the source's own layout
            // tells where each component lies.
            OtherByteOrder(swapped, source.GetVertexData()).Swap(tree);
        } else {
            StreamSwapperFor(swapped, tree);
        }
        std::vector<Mesh*> read = {Make(), Make(), Make(), Make()};
        EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read[0], bytes));
        EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadSwapTransfer>(*read[1], swapped, kSwapEndianness));
        ReadTolerantly(*read[2], bytes, tree);
        ReadTolerantly(*read[3], swapped, tree, kSwapEndianness);
        return read;
    }
    // For compressed meshes, whose stream has an empty vertex block. The source still has six
    // vertices in memory, and going by its layout would reverse bytes beyond that block and damage
    // the fields behind it. An empty layout makes SwapVertexBlock simply step over the stored
    // size.
    void StreamSwapperFor(dynamic_array<uint8_t>& bytes, const TypeTree& tree) {
        VertexData empty;
        OtherByteOrder(bytes, empty).Swap(tree);
    }

    // Meshes to delete in TearDown, in the order they were made.
    std::vector<Object*> made;
};

template <class T>
std::vector<T> Channel(const Mesh& mesh, int channel) {
    // Copies one channel out of the interleaved vertex data. A null iterator ends the loop at once
    // and gives an empty vector, so comparing with a filled channel fails instead of reading
    // through null.
    std::vector<T> values;
    StrideIterator<T> in = mesh.GetVertexData().MakeChannelIterator<T>(channel);
    for (unsigned i = 0; i < mesh.GetVertexCount() && !in.IsNull(); ++i, ++in) values.push_back(*in);
    return values;
}

std::vector<uint8_t> IndexBufferBytes(const Mesh& mesh) {
    // A standard vector can be compared and printed by the test macros.
    return std::vector<uint8_t>(mesh.GetIndexBuffer().begin(), mesh.GetIndexBuffer().end());
}

// The tolerance is absolute and applies to each component separately, not to the distance between
// the vectors.
void ExpectNear(const Vector3f& expected, const Vector3f& read, float tolerance) {
    EXPECT_NEAR(expected.x, read.x, tolerance);
    EXPECT_NEAR(expected.y, read.y, tolerance);
    EXPECT_NEAR(expected.z, read.z, tolerance);
}

}  // namespace

// Nothing is rounded on this path, so floats are compared for equality.
TEST_F(MeshTransferTest, UncompressedMeshReadsBackExactlyEveryWay) {
    Mesh* source = Sample();
    for (Mesh* read : ReadEveryWay(*source)) {
        EXPECT_EQ(IndexBufferBytes(*source), IndexBufferBytes(*read));
        ASSERT_EQ(6u, read->GetVertexCount());
        // 63 has the six lowest bits set, one for each of the channels position, normal, colour,
        // tangent and the two texture coordinates.
        EXPECT_EQ(63u, read->GetAvailableChannels());
        EXPECT_EQ(Channel<Vector3f>(*source, kVertexChannelVertex), Channel<Vector3f>(*read, kVertexChannelVertex));
        EXPECT_EQ(Channel<Vector3f>(*source, kVertexChannelNormal), Channel<Vector3f>(*read, kVertexChannelNormal));
        EXPECT_EQ(Channel<ColorRGBAByte>(*source, kVertexChannelColor),
                  Channel<ColorRGBAByte>(*read, kVertexChannelColor));
        ASSERT_EQ(2, read->GetSubMeshCount());
        EXPECT_EQ(1u, read->GetSubMeshFast(1).isTriStrip);
        EXPECT_EQ(2u, read->GetSubMeshFast(1).triangleCount);
        // Asserted rather than expected, because the next line indexes entry 5 and must not run on
        // a shorter array.
        ASSERT_EQ(6u, read->GetBoneWeights().size());
        EXPECT_EQ(1, read->GetBoneWeights()[5].boneIndex[0]);
        ASSERT_EQ(2u, read->GetBindposes().size());
        EXPECT_EQ(2.0f, read->GetBindposes()[1].Get(0, 3));
        EXPECT_EQ(6, read->GetMeshUsageFlags());
    }
}

TEST_F(MeshTransferTest, CompressedFileHoldsNoPlainGeometryAndReadsBackTheWholeMesh) {
    Mesh* source = Sample();
    source->SetMeshCompression(1);
    dynamic_array<uint8_t> bytes = WriteToBytes(*source);
    TypeTree tree = TreeOf(*source);
    {
        MemoryCacheReader stream(bytes);
        SafeBinaryRead reader;
        reader.InitRead(stream, 0, bytes.size(), tree);
        // Opens the root so that single fields can be read by name. Each EnterField that succeeds
        // needs its own LeaveField, which is why two follow further down, one for m_VertexData and
        // one for the root.
        ASSERT_NE(SafeBinaryRead::kNotFound, reader.EnterField("Base", "Mesh"));
        dynamic_array<uint8_t> indices(kMemGeometryTemp);
        // The targets start out filled. Finding them empty later proves that the file held empty
        // arrays and the reader stored them, whereas targets that began empty would pass even if
        // nothing had been read.
        indices.push_back(1);
        dynamic_array<BoneInfluence> skin(kMemGeometryTemp);
        skin.push_back(BoneInfluence());
        VertexData vertices;
        vertices.Resize(3, kVertexMaskVertex);
        reader.Transfer(indices, "m_IndexBuffer");
        reader.Transfer(skin, "m_Skin");
        reader.Transfer(vertices, "m_VertexData");
        StreamInfo streams[2];
        ASSERT_NE(SafeBinaryRead::kNotFound, reader.EnterField("m_VertexData", "VertexData"));
        reader.Transfer(streams[0], "m_Streams[0]");
        reader.Transfer(streams[1], "m_Streams[3]");
        reader.LeaveField();
        reader.LeaveField();
        EXPECT_EQ(StreamInfo(kVertexMaskAll, 16), streams[0]);
        // The stream description still covers every channel although no vertices are stored: 12
        // bytes each for position and normal, 4 for colour, 8 for each of two texture coordinates
        // and 16 for the tangent add up to 60.
        EXPECT_EQ(60u, streams[0].stride);
        EXPECT_EQ(StreamInfo(0, 16), streams[1]);
        EXPECT_TRUE(indices.empty());
        EXPECT_TRUE(skin.empty());
        EXPECT_EQ(0u, vertices.GetVertexCount());
        EXPECT_EQ(0u, vertices.GetChannelMask());
    }
    // The block above looked at the raw fields; from here on the mesh is rebuilt from its
    // compressed form in all four ways.
    for (Mesh* read : ReadEveryWay(*source)) {
        EXPECT_EQ(IndexBufferBytes(*source), IndexBufferBytes(*read));
        ASSERT_EQ(6u, read->GetVertexCount());
        EXPECT_EQ(63u, read->GetAvailableChannels());
        std::vector<Vector3f> positions = Channel<Vector3f>(*read, kVertexChannelVertex);
        std::vector<Vector3f> normals = Channel<Vector3f>(*read, kVertexChannelNormal);
        for (int i = 0; i < 6; ++i) {
            ExpectNear(Channel<Vector3f>(*source, kVertexChannelVertex)[i], positions[i], 1e-5f);
            // Normals are allowed a far larger error than positions, while indices and colours
            // have to come back exactly.
            ExpectNear(Channel<Vector3f>(*source, kVertexChannelNormal)[i], normals[i], 0.02f);
        }
        EXPECT_EQ(Channel<ColorRGBAByte>(*source, kVertexChannelColor),
                  Channel<ColorRGBAByte>(*read, kVertexChannelColor));
        ASSERT_EQ(6u, read->GetBoneWeights().size());
        EXPECT_EQ(1.0f, read->GetBoneWeights()[3].weight[0]);
        EXPECT_EQ(1, read->GetBoneWeights()[3].boneIndex[0]);
        EXPECT_EQ(2u, read->GetBindposes().size());
    }
}

// Guards the current file layout. Adding, removing, renaming, retyping or moving a top-level field
// makes this fail, as does a change of the version number.
TEST_F(MeshTransferTest, TypeTreeListsTheCurrentFieldsInOrder) {
    TypeTree tree = TreeOf(*Sample());
    EXPECT_EQ(6, tree.m_Version);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children) names.push_back(child.m_Name + " " + child.m_Type);
    const std::vector<std::string> expected = {
        "m_Name string",           "m_SubMeshes vector",           "m_MeshCompression UInt8",
        "m_IndexBuffer vector",    "m_Skin vector",                "m_BindPose vector",
        "m_VertexData VertexData", "m_CompressedMesh CompressedMesh", "m_LocalAABB AABB",
        "m_MeshUsageFlags int"};
    EXPECT_EQ(expected, names);
}

namespace {

// Old layouts, made by hand: only the fields a case needs.
TypeTree OldMeshTree(int version) {
    // The version decides which fields exist: m_MeshCompression from 4 on, m_TangentSpace up to 2
    // and m_LODData in 1 alone. The order of the calls is the order of the fields in the stream.
    TypeTree root = MakeRoot("Mesh");
    root.m_Version = version;
    TypeTree& subMesh = AddArray(root, "m_SubMeshes", "vector", "SubMesh");
    for (const char* field : {"firstByte", "indexCount", "isTriStrip", "triangleCount", "firstVertex", "vertexCount"})
        AddNode(subMesh, field, "UInt32", 4);
    if (version >= 4) AddNode(root, "m_MeshCompression", "UInt8", 1, kAlignAfter);
    AddArray(root, "m_IndexBuffer", "vector", "UInt8", 1);
    // Index data can end off a four-byte boundary, as three indices take 6 bytes, so padding
    // follows it before m_Skin.
    root.m_Children.back().m_MetaFlag |= kAlignAfter;
    TypeTree& skin = AddArray(root, "m_Skin", "vector", "BoneInfluence");
    for (const char* field : {"weight[0]", "weight[1]", "weight[2]", "weight[3]"}) AddNode(skin, field, "float", 4);
    for (const char* field : {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"})
        AddNode(skin, field, "int", 4);
    TypeTree& vertices = AddArray(root, "m_Vertices", "vector", "Vector3f");
    for (const char* axis : {"x", "y", "z"}) AddNode(vertices, axis, "float", 4);
    TypeTree& uv = AddArray(root, "m_UV", "vector", "Vector2f");
    for (const char* axis : {"x", "y"}) AddNode(uv, axis, "float", 4);
    TypeTree& normals = AddArray(root, "m_Normals", "vector", "Vector3f");
    for (const char* axis : {"x", "y", "z"}) AddNode(normals, axis, "float", 4);
    TypeTree& colors = AddArray(root, "m_Colors", "vector", "ColorRGBA");
    AddNode(colors, "rgba", "UInt32", 4);
    AddNode(root, "m_MeshUsageFlags", "int", 4);
    if (version == 1) {
        // Arrays nested three deep: levels hold mesh entries, and an entry holds triangles as
        // corner triples or strips as plain indices.
        TypeTree& level = AddArray(root, "m_LODData", "vector", "LOD");
        TypeTree& entry = AddArray(level, "m_MeshData", "vector", "MeshData");
        TypeTree& face = AddArray(entry, "faces", "vector", "Face");
        for (const char* corner : {"v1", "v2", "v3"}) AddNode(face, corner, "UInt16", 2);
        AddArray(entry, "strips", "vector", "UInt16", 2);
        entry.m_Children.back().m_MetaFlag |= kAlignAfter;
        AddNode(entry, "triangleCount", "int", 4);
    }
    if (version <= 2) {
        TypeTree& tangent = AddArray(root, "m_TangentSpace", "vector", "Tangent");
        TypeTree& normal = AddNode(tangent, "normal", "Vector3f");
        TypeTree& direction = AddNode(tangent, "tangent", "Vector3f");
        for (const char* axis : {"x", "y", "z"}) AddNode(normal, axis, "float", 4), AddNode(direction, axis, "float", 4);
        AddNode(tangent, "handedness", "float", 4);
    }
    // Runs once the last node is in place, so new fields have to be added above it.
    FinishTree(root);
    return root;
}

// count vertices at (i, 2i, 3i).
void SetVertices(TypeTreeWriter& writer, int count) {
    writer.SetCount("m_Vertices", count);
    for (int i = 0; i < count; ++i) {
        const std::string at = "m_Vertices[" + std::to_string(i) + "].";
        writer.SetFloat(at + "x", i).SetFloat(at + "y", 2 * i).SetFloat(at + "z", 3 * i);
    }
}

void SetIndices(TypeTreeWriter& writer, std::initializer_list<uint16_t> indices) {
    // The array is declared as bytes, so its count is twice the number of indices.
    writer.SetCount("m_IndexBuffer", int64_t(indices.size() * 2));
    int at = 0;
    for (uint16_t index : indices) {
        // Each index is stored low byte first, so 258 would become 2 followed by 1.
        writer.Set("m_IndexBuffer[" + std::to_string(at++) + "]", index & 0xFF);
        writer.Set("m_IndexBuffer[" + std::to_string(at++) + "]", index >> 8);
    }
}

void SetSubMesh(TypeTreeWriter& writer, uint32_t indexCount, uint32_t firstVertex, uint32_t vertexCount) {
    // Fills a single triangle list, with six indices counted as two triangles. firstByte and
    // isTriStrip are not set here.
    writer.SetCount("m_SubMeshes", 1)
        .Set("m_SubMeshes[0].indexCount", indexCount)
        .Set("m_SubMeshes[0].triangleCount", indexCount / 3)
        .Set("m_SubMeshes[0].firstVertex", firstVertex)
        .Set("m_SubMeshes[0].vertexCount", vertexCount);
}

}  // namespace

TEST_F(MeshTransferTest, VersionFiveArraysGiveTheChannelsThatHoldData) {
    const TypeTree tree = OldMeshTree(5);
    TypeTreeWriter writer;
    SetVertices(writer, 10);
    writer.SetCount("m_UV", 10).SetFloat("m_UV[9].x", 0.75f);
    // Eight normals for ten vertices: an array shorter than the vertex count must still produce
    // the channel, with its last entry landing on vertex 7.
    writer.SetCount("m_Normals", 8).SetFloat("m_Normals[7].y", 1.0f);
    Mesh* mesh = Make();
    ReadTolerantly(*mesh, writer.Write(tree), tree);
    ASSERT_EQ(10u, mesh->GetVertexCount());
    EXPECT_EQ(kVertexMaskVertex | kVertexMaskUV0 | kVertexMaskNormal, mesh->GetAvailableChannels());
    EXPECT_EQ(Vector3f(9, 18, 27), Channel<Vector3f>(*mesh, kVertexChannelVertex)[9]);
    EXPECT_EQ(0.75f, Channel<Vector2f>(*mesh, kVertexChannelUV0)[9].x);
    EXPECT_EQ(Vector3f(0, 1, 0), Channel<Vector3f>(*mesh, kVertexChannelNormal)[7]);

    // The same layout with m_Normals left unfilled must not produce a normal channel, so the
    // channels depend on the stored data and not on the fields the tree lists.
    TypeTreeWriter withoutNormals;
    SetVertices(withoutNormals, 10);
    withoutNormals.SetCount("m_UV", 10);
    Mesh* plain = Make();
    ReadTolerantly(*plain, withoutNormals.Write(tree), tree);
    EXPECT_EQ(kVertexMaskVertex | kVertexMaskUV0, plain->GetAvailableChannels());
}

// One level with two entries gives two sub-meshes, the first from faces and the second from
// strips. The file stores no vertex ranges for them, so the expected ranges and bounds follow from
// the indices.
TEST_F(MeshTransferTest, VersionOneLevelsOfDetailBecomeSubMeshesWithTheirRanges) {
    const TypeTree tree = OldMeshTree(1);
    TypeTreeWriter writer;
    SetVertices(writer, 10);
    writer.SetCount("m_LODData", 1).SetCount("m_LODData[0].m_MeshData", 2);
    writer.SetCount("m_LODData[0].m_MeshData[0].faces", 1)
        .Set("m_LODData[0].m_MeshData[0].faces[0].v1", 1)
        .Set("m_LODData[0].m_MeshData[0].faces[0].v2", 2)
        .Set("m_LODData[0].m_MeshData[0].faces[0].v3", 3);
    writer.SetCount("m_LODData[0].m_MeshData[1].strips", 4);
    // The strip uses vertices 5 to 8, which gives first vertex 5 and a count of 4.
    for (int i = 0; i < 4; ++i) writer.Set("m_LODData[0].m_MeshData[1].strips[" + std::to_string(i) + "]", 5 + i);
    Mesh* mesh = Make();
    ReadTolerantly(*mesh, writer.Write(tree), tree);
    ASSERT_EQ(2, mesh->GetSubMeshCount());
    const SubMesh& list = mesh->GetSubMeshFast(0);
    const SubMesh& strip = mesh->GetSubMeshFast(1);
    EXPECT_EQ(0u, list.isTriStrip);
    EXPECT_EQ(3u, list.indexCount);
    EXPECT_EQ(1u, list.firstVertex);
    EXPECT_EQ(3u, list.vertexCount);
    // Vertices 1 to 3 run from (1, 2, 3) to (3, 6, 9), and the middle of that box is (2, 4, 6).
    EXPECT_EQ(Vector3f(2, 4, 6), list.localAABB.GetCenter());
    EXPECT_EQ(1u, strip.isTriStrip);
    EXPECT_EQ(2u, strip.triangleCount);
    EXPECT_EQ(5u, strip.firstVertex);
    EXPECT_EQ(4u, strip.vertexCount);
    // The x values 5 to 8 have their middle at 6.5, and y and z are two and three times that.
    EXPECT_EQ(Vector3f(6.5f, 13, 19.5f), strip.localAABB.GetCenter());
}

TEST_F(MeshTransferTest, VersionTwoTangentSpaceGivesNormalsAndTangentsWithHandedness) {
    const TypeTree tree = OldMeshTree(2);
    TypeTreeWriter writer;
    SetVertices(writer, 10);
    writer.SetCount("m_TangentSpace", 10);
    for (int i = 0; i < 10; ++i) {
        const std::string at = "m_TangentSpace[" + std::to_string(i) + "].";
        // The sign alternates so that a handedness that is lost or fixed to one value shows up in
        // half of the vertices.
        writer.SetFloat(at + "normal.z", 1).SetFloat(at + "tangent.x", 1).SetFloat(at + "handedness", i % 2 ? 1 : -1);
    }
    Mesh* mesh = Make();
    ReadTolerantly(*mesh, writer.Write(tree), tree);
    ASSERT_EQ(10u, mesh->GetVertexCount());
    // m_Normals is left unfilled, so the normal channel can only come from the tangent space.
    EXPECT_EQ(kVertexMaskVertex | kVertexMaskNormal | kVertexMaskTangent, mesh->GetAvailableChannels());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Vector3f(0, 0, 1), Channel<Vector3f>(*mesh, kVertexChannelNormal)[i]);
        EXPECT_EQ(Vector4f(1, 0, 0, i % 2 ? 1.0f : -1.0f), Channel<Vector4f>(*mesh, kVertexChannelTangent)[i]);
    }
}

TEST_F(MeshTransferTest, VersionThreeHasNoCompressionFieldAndReadsUncompressed) {
    const TypeTree tree = OldMeshTree(3);
    TypeTreeWriter writer;
    SetVertices(writer, 4);
    SetIndices(writer, {0, 1, 2});
    SetSubMesh(writer, 3, 0, 0);
    Mesh* mesh = Make();
    // A level other than zero is set beforehand, so the 0 expected below shows that loading resets
    // it when the file has no such field.
    mesh->SetMeshCompression(2);
    ReadTolerantly(*mesh, writer.Write(tree), tree);
    EXPECT_EQ(0, mesh->GetMeshCompression());
    EXPECT_EQ(4u, mesh->GetVertexCount());
    // The stored vertex count was 0. The 3 comes from indices 0 to 2 and differs from the four
    // vertices of the whole mesh.
    EXPECT_EQ(3u, mesh->GetSubMeshFast(0).vertexCount);
}

TEST_F(MeshTransferTest, GeometryThatDoesNotFitItsBuffersIsReportedAndDrawsNothing) {
    // One crafted file with its outcome. The fields up to skin are written as given, skin being a
    // number of entries, and drawsNothing says whether the index data must be gone after loading.
    struct Case {
        const char* name;
        int vertices;
        std::vector<uint16_t> indices;
        uint32_t indexCount, firstVertex, vertexCount;
        int skin;
        bool drawsNothing;
    };
    // The first four rows each break one limit: six indices claimed where three exist, index 12
    // with ten vertices, a range ending at 8 + 5 = 13 of ten, and 65536 vertices where 65535 is
    // the most accepted.
    const Case cases[] = {
        {"sub-mesh past the index buffer", 10, {0, 1, 2}, 6, 0, 3, 0, true},
        {"index beyond the vertices", 10, {0, 1, 12}, 3, 0, 10, 0, true},
        {"vertex range beyond the vertices", 10, {0, 1, 2}, 3, 8, 5, 0, true},
        {"too many vertices", 65536, {0, 1, 2}, 3, 0, 3, 0, true},
        // No vertex arrays leave the vertex count of a new mesh, so the skin keeps its length.
        {"skin of the wrong length", 0, {}, 0, 0, 0, 9, false},
        {"sound mesh", 10, {0, 1, 2}, 3, 0, 3, 10, false},
    };
    const TypeTree tree = OldMeshTree(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeTreeWriter writer;
        SetVertices(writer, c.vertices);
        writer.SetCount("m_IndexBuffer", int64_t(c.indices.size() * 2));
        // Sets just the low byte of each index, which is enough because the largest index in the
        // table is 12. A row with an index above 255 would need both bytes, as in SetIndices.
        for (size_t i = 0; i < c.indices.size(); ++i) writer.Set("m_IndexBuffer[" + std::to_string(2 * i) + "]", c.indices[i]);
        SetSubMesh(writer, c.indexCount, c.firstVertex, c.vertexCount);
        writer.SetCount("m_Skin", c.skin);
        Mesh* mesh = Make("crafted");
        // Created right before the read so that the messages counted below come from this case.
        ReportLog log;
        ReadTolerantly(*mesh, writer.Write(tree), tree);
        // The sound row is recognised by its name, so renaming it in the table changes what is
        // expected of it.
        const bool sound = std::string(c.name) == "sound mesh";
        EXPECT_EQ(sound ? 0u : 1u, log.Messages().size());
        if (!log.Messages().empty()) {
            EXPECT_NE(std::string::npos, log.Messages()[0].find("Mesh 'crafted'"));
        }
        EXPECT_EQ(c.drawsNothing || c.indices.empty(), mesh->GetIndexBuffer().empty());
        // The sub-mesh itself stays in place even when its geometry is refused; it is left with an
        // index count of zero.
        ASSERT_EQ(1, mesh->GetSubMeshCount());
        if (c.drawsNothing) {
            EXPECT_EQ(0u, mesh->GetSubMeshFast(0).indexCount);
        }
        // Too many vertices leave the mesh with none, while the other cases keep the vertices they
        // were given.
        EXPECT_EQ(c.vertices > 65535 ? 0u : unsigned(c.vertices), mesh->GetVertexCount());
        // The nine skin entries of the wrong length must be dropped, and the remaining faulty rows
        // have no skin to begin with.
        EXPECT_EQ(sound ? 10u : 0u, mesh->GetBoneWeights().size());
    }
}

// Covers the native reader, which the table of cases above does not go through.
TEST_F(MeshTransferTest, NativeReadOfADamagedSubMeshIsCaughtToo) {
    Mesh* source = Sample();
    dynamic_array<uint8_t> bytes = WriteToBytes(*source);
    // The first sub-mesh's index count follows the name and the sub-mesh count.
    const size_t nameBytes = 4 + 8;
    uint32_t huge = 0x40000000u;
    // Skips the sub-mesh count and the firstByte field, four bytes each, which puts the index
    // count at offset 20. The value written is far beyond the ten indices the sample holds.
    std::memcpy(&bytes[nameBytes + 4 + 4], &huge, 4);
    Mesh* read = Make("damaged");
    ReportLog log;
    ReadFromBytes<StreamReadTransfer>(*read, bytes);
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_TRUE(read->GetIndexBuffer().empty());
    // The damage costs the mesh its indices but not its vertices.
    EXPECT_EQ(6u, read->GetVertexCount());
}
