// The stored form of a mesh: the current layout, its compressed switch, byte order and the
// conversions of older layouts.
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <type_traits>

namespace {

// Three consecutive 16-bit values without padding, so an array of faces can be handed on as a flat
// index list: 2 faces give 6 indices.
struct OldFace {
    uint16_t v1 = 0, v2 = 0, v3 = 0;
    static const char* GetTypeString() { return "Face"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(v1, "v1");
        transfer.Transfer(v2, "v2");
        transfer.Transfer(v3, "v3");
    }
};

// One sub-mesh of the version 1 layout. The faces win when there are any; otherwise the strips
// supply the indices. Index counts come from the array sizes, not from triangleCount.
struct OldMeshData {
    dynamic_array<OldFace> faces;
    dynamic_array<uint16_t> strips;
    int triangleCount = 0;
    static const char* GetTypeString() { return "MeshData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(faces, "faces");
        transfer.Transfer(strips, "strips");
        transfer.Transfer(triangleCount, "triangleCount");
    }
};

// One level of detail, with one entry per sub-mesh. ReadOldLevelsOfDetail keeps the first level
// and ignores the rest.
struct OldLevelOfDetail {
    std::vector<OldMeshData> m_MeshData;
    static const char* GetTypeString() { return "LOD"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_MeshData, "m_MeshData");
    }
};

// Normal and tangent of one vertex as stored up to version 2. The separate handedness ends up in
// the w component of the tangent channel.
struct OldTangent {
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f tangent = Vector3f(0, 0, 0);
    float handedness = 0.0f;
    static const char* GetTypeString() { return "Tangent"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.Transfer(handedness, "handedness");
    }
};

// Copies as many values as both sides have: with 100 vertices and 80 stored normals, 80 are
// written and the last 20 vertices are not touched here. A channel missing from the layout gives a
// null iterator and nothing is copied.
template <class T>
void CopyOldArray(const VertexData& data, int channel, const dynamic_array<T>& values) {
    StrideIterator<T> out = data.MakeChannelIterator<T>(channel);
    if (out.IsNull()) return;
    const size_t count = std::min<size_t>(values.size(), data.GetVertexCount());
    for (size_t i = 0; i < count; ++i, ++out) *out = values[i];
}

// Picks out the two plain binary readers. They share ReadStoredGeometry, whereas SafeBinaryRead
// needs the path that handles older versions and absent fields.
template <class TransferFunction>
constexpr bool kIsStreamRead =
    std::is_same_v<TransferFunction, StreamReadTransfer> || std::is_same_v<TransferFunction, StreamReadSwapTransfer>;

}  // namespace

IMPLEMENT_OBJECT_SERIALIZE(Mesh)

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kCurrentSerializedVersion);
    transfer.Transfer(m_SubMeshes, "m_SubMeshes");
    // The choice is made at compile time because ReadStoredGeometryTolerantly accepts only a
    // SafeBinaryRead; an ordinary if would not compile for the other transfer types. Both reading
    // branches end in CheckReadGeometry, which must see the sub-meshes and the complete geometry
    // together.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>) {
        ReadStoredGeometryTolerantly(transfer);
        CheckReadGeometry();
    } else if constexpr (kIsStreamRead<TransferFunction>) {
        ReadStoredGeometry(transfer);
        CheckReadGeometry();
    } else {
        TransferStoredGeometry(transfer);
    }
}

// Writing, type trees and reference remapping.
template <class TransferFunction>
void Mesh::TransferStoredGeometry(TransferFunction& transfer) {
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Align();
    CompressedMesh compressed;
    // Both branches name the same fields in the same order, so the layout does not depend on the
    // compression level. Type trees and reference remapping do not write, so they take the first
    // branch at any level.
    if (m_MeshCompression == 0 || !transfer.IsWriting()) {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(m_Skin, "m_Skin");
        transfer.Transfer(m_BindPose, "m_BindPose");
        transfer.Transfer(m_VertexData, "m_VertexData");
    } else {
        dynamic_array<uint8_t> noIndices(kMemGeometryTemp);
        dynamic_array<BoneInfluence> noSkin(kMemGeometryTemp);
        VertexData noVertices;
        transfer.Transfer(noIndices, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(noSkin, "m_Skin");
        transfer.Transfer(m_BindPose, "m_BindPose");
        transfer.Transfer(noVertices, "m_VertexData");
        compressed.Compress(*this, m_MeshCompression);
    }
    transfer.Align();
    // Transferred at level 0 too, as an untouched record, so that the fields after it keep their
    // place.
    transfer.Transfer(compressed, "m_CompressedMesh");
    transfer.Transfer(m_LocalAABB, "m_LocalAABB");
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");
}

// Reads the fields in the order TransferStoredGeometry writes them. A field added, removed or
// moved there needs the same change here, in both branches.
template <class TransferFunction>
void Mesh::ReadStoredGeometry(TransferFunction& transfer) {
    const bool swap = (transfer.GetFlags() & kSwapEndianness) != 0;
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Align();
    if (m_MeshCompression == 0) {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        // The buffer is transferred as single bytes, so the reader cannot know that they form
        // 16-bit indices, and the swap has to happen here.
        if (swap) SwapIndexBufferBytes();
        transfer.Align();
        transfer.Transfer(m_Skin, "m_Skin");
        transfer.Transfer(m_BindPose, "m_BindPose");
        // The vertex block swaps itself for a byte-swapped read.
        transfer.Transfer(m_VertexData, "m_VertexData");
    } else {
        // These temporaries only carry the read past the three fields; Decompress supplies the
        // geometry below.
        dynamic_array<uint8_t> indices(kMemGeometryTemp);
        dynamic_array<BoneInfluence> skin(kMemGeometryTemp);
        VertexData vertices;
        transfer.Transfer(indices, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(m_BindPose, "m_BindPose");
        transfer.Transfer(vertices, "m_VertexData");
    }
    transfer.Align();
    CompressedMesh compressed;
    // Read even for an uncompressed mesh, since the bounds come after it in the stream.
    transfer.Transfer(compressed, "m_CompressedMesh");
    if (m_MeshCompression != 0) compressed.Decompress(*this);
    // Comes after Decompress, so the stored box is the one that stays.
    transfer.Transfer(m_LocalAABB, "m_LocalAABB");
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");
}

// Reads any stored version up to the current one. Version 2, for example, has no compression
// field, keeps its vertices in separate arrays, gets its sub-mesh ranges recomputed and takes
// normals and tangents from the old tangent records, but has no levels of detail to convert.
void Mesh::ReadStoredGeometryTolerantly(SafeBinaryRead& transfer) {
    const bool swap = (transfer.GetFlags() & kSwapEndianness) != 0;
    const bool hasVertexData = !transfer.IsVersionAtMost(5);
    const bool oldLevels = transfer.IsVersion(1);
    const bool oldTangents = transfer.IsVersionAtMost(2);
    const bool oldRanges = transfer.IsVersionAtMost(4);
    if (transfer.IsVersionAtMost(3)) {
        // These versions have no such field, so a level left in the object would send the read
        // down the compressed branch.
        m_MeshCompression = 0;
    } else {
        transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    }
    if (m_MeshCompression != 0) {
        dynamic_array<uint8_t> indices(kMemGeometryTemp);
        dynamic_array<BoneInfluence> skin(kMemGeometryTemp);
        VertexData vertices;
        transfer.Transfer(indices, "m_IndexBuffer");
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(m_BindPose, "m_BindPose");
        transfer.Transfer(vertices, "m_VertexData");
    } else {
        // Swapped before and after, so that an absent field leaves the indices as they were.
        if (swap) SwapIndexBufferBytes();
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        // With the field absent the two swaps cancel out: 0x1234 becomes 0x3412 and then 0x1234
        // again.
        if (swap) SwapIndexBufferBytes();
        transfer.Transfer(m_Skin, "m_Skin");
        transfer.Transfer(m_BindPose, "m_BindPose");
        if (hasVertexData) {
            // The vertex block swaps itself after a byte-swapped read; an absent one is left alone.
            transfer.Transfer(m_VertexData, "m_VertexData");
        } else {
            ReadOldVertexArrays(transfer);
        }
    }
    if (m_MeshCompression != 0) {
        // An absent record decompresses to the mesh's own data.
        CompressedMesh compressed;
        compressed.Compress(*this, m_MeshCompression);
        transfer.Transfer(compressed, "m_CompressedMesh");
        compressed.Decompress(*this);
    }
    transfer.Transfer(m_LocalAABB, "m_LocalAABB");
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");
    // Must precede the range step, because it replaces the index buffer and the sub-meshes.
    // Version 1 also counts as having old ranges, so the sub-meshes built here get theirs computed
    // next. Both steps need the vertices read above.
    if (oldLevels) ReadOldLevelsOfDetail(transfer);
    if (oldRanges) {
        for (SubMesh& subMesh : m_SubMeshes) {
            // Ranges that miss the buffer are left to the checks after reading.
            if ((subMesh.firstByte & 1u) != 0 || subMesh.firstByte + 2ull * subMesh.indexCount > m_IndexBuffer.size())
                continue;
            ComputeSubMeshRange(subMesh);
            subMesh.localAABB = BoundsOfIndices(subMesh);
        }
    }
    if (oldTangents) ReadOldTangentSpace(transfer);
}

// Gathers the separate arrays of versions up to 5 into the single vertex block. The position array
// sets the vertex count, and the others are cut to it.
void Mesh::ReadOldVertexArrays(SafeBinaryRead& transfer) {
    dynamic_array<Vector3f> vertices(kMemGeometryTemp), normals(kMemGeometryTemp);
    dynamic_array<Vector2f> uv0(kMemGeometryTemp), uv1(kMemGeometryTemp);
    dynamic_array<Vector4f> tangents(kMemGeometryTemp);
    dynamic_array<ColorRGBAByte> colors(kMemGeometryTemp);
    transfer.Transfer(vertices, "m_Vertices");
    transfer.Transfer(uv0, "m_UV");
    transfer.Transfer(uv1, "m_UV1");
    transfer.Transfer(tangents, "m_Tangents");
    transfer.Transfer(normals, "m_Normals");
    transfer.Transfer(colors, "m_Colors");
    // An array that is absent or empty leaves its bit clear, so the vertex block gets no such
    // channel.
    unsigned channels = 0;
    if (!vertices.empty()) channels |= kVertexMaskVertex;
    if (!normals.empty()) channels |= kVertexMaskNormal;
    if (!colors.empty()) channels |= kVertexMaskColor;
    if (!uv0.empty()) channels |= kVertexMaskUV0;
    if (!uv1.empty()) channels |= kVertexMaskUV1;
    if (!tangents.empty()) channels |= kVertexMaskTangent;
    // Counts past the limit are dropped by the checks after reading.
    ResizeVertices(static_cast<unsigned>(std::min<size_t>(vertices.size(), kMaxVertexCount + 1u)), channels);
    // The block must already have its size and channels here, since CopyOldArray asks it for
    // iterators and its vertex count.
    CopyOldArray(m_VertexData, kVertexChannelVertex, vertices);
    CopyOldArray(m_VertexData, kVertexChannelNormal, normals);
    CopyOldArray(m_VertexData, kVertexChannelColor, colors);
    CopyOldArray(m_VertexData, kVertexChannelUV0, uv0);
    CopyOldArray(m_VertexData, kVertexChannelUV1, uv1);
    CopyOldArray(m_VertexData, kVertexChannelTangent, tangents);
}

void Mesh::ReadOldLevelsOfDetail(SafeBinaryRead& transfer) {
    std::vector<OldLevelOfDetail> levels;
    transfer.Transfer(levels, "m_LODData");
    // Cleared before the test for levels, so a mesh without any ends up with neither indices nor
    // sub-meshes.
    m_IndexBuffer.clear();
    m_SubMeshes.clear();
    if (levels.empty()) return;
    const std::vector<OldMeshData>& entries = levels.front().m_MeshData;
    // Creates every slot first, because the loop fills sub-meshes by number.
    m_SubMeshes.resize_initialized(entries.size(), SubMesh());
    for (size_t i = 0; i < entries.size(); ++i) {
        const OldMeshData& entry = entries[i];
        if (!entry.faces.empty()) {
            SetSubMeshIndices(&entry.faces[0].v1, static_cast<int>(entry.faces.size() * 3), static_cast<int>(i),
                              kIndices16Bit);
        } else {
            SetSubMeshIndices(entry.strips.data(), static_cast<int>(entry.strips.size()), static_cast<int>(i),
                              kIndices16Bit | kIndicesTriStrip);
        }
    }
}

void Mesh::ReadOldTangentSpace(SafeBinaryRead& transfer) {
    dynamic_array<OldTangent> entries(kMemGeometryTemp);
    transfer.Transfer(entries, "m_TangentSpace");
    // Without records, the normals and tangents already read stay as they are.
    if (entries.empty()) return;
    // Stops one above the limit: 70000 records become 65536 vertices, which CheckReadGeometry
    // still recognises as more than 65535.
    const unsigned count = static_cast<unsigned>(std::min<size_t>(entries.size(), kMaxVertexCount + 1u));
    ResizeVertices(count, GetAvailableChannels() | kVertexMaskNormal | kVertexMaskTangent);
    // Taken after the resize, which may lay the vertex block out anew for the added channels.
    StrideIterator<Vector3f> normals = GetNormalIterator();
    StrideIterator<Vector4f> tangents = GetTangentIterator();
    for (unsigned i = 0; i < count; ++i, ++normals, ++tangents) {
        *normals = entries[i].normal;
        // A tangent (1, 0, 0) with handedness -1 becomes (1, 0, 0, -1).
        const Vector3f& t = entries[i].tangent;
        *tangents = Vector4f(t.x, t.y, t.z, entries[i].handedness);
    }
}

// Swaps whole pairs in place, and a second call undoes the first. An odd last byte is left alone:
// 7 bytes hold 3 indices.
void Mesh::SwapIndexBufferBytes() {
    uint16_t* indices = reinterpret_cast<uint16_t*>(m_IndexBuffer.data());
    for (size_t i = 0; i < m_IndexBuffer.size() / 2; ++i) SwapEndianBytes16(indices[i]);
}

// Reports the first problem found and stops looking. Bad counts, indices or ranges empty the
// geometry, while a skin of the wrong length costs only the skin.
void Mesh::CheckReadGeometry() {
    const unsigned vertexCount = GetVertexCount();
    const char* problem = nullptr;
    if (vertexCount > kMaxVertexCount) problem = "has more than 65535 vertices";
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    // Covers the whole buffer, including indices that no sub-mesh uses. With 100 vertices, 99
    // passes and 100 fails.
    for (size_t i = 0; problem == nullptr && i < m_IndexBuffer.size() / 2; ++i) {
        if (indices[i] >= vertexCount) problem = "has indices beyond its vertices";
    }
    for (const SubMesh& subMesh : m_SubMeshes) {
        if (problem != nullptr) break;
        // Indices take two bytes, so an odd start would split one. Three indices from byte 6 end
        // at 12 and just fit a 12-byte buffer. The sum is 64-bit because an indexCount of
        // 2147483648 would double to 0 in 32 bits and pass.
        if ((subMesh.firstByte & 1u) != 0 || subMesh.firstByte + 2ull * subMesh.indexCount > m_IndexBuffer.size())
            problem = "has sub-meshes outside its index buffer";
        else if (subMesh.indexCount != 0 && uint64_t(subMesh.firstVertex) + subMesh.vertexCount > vertexCount)
            problem = "has sub-mesh vertex ranges beyond its vertices";
    }
    const bool skinFits = m_Skin.empty() || m_Skin.size() == vertexCount;
    if (problem == nullptr && skinFits) return;
    if (problem != nullptr) {
        ErrorStringObject(FormatString("Mesh '%s' %s; it draws nothing.", GetName(), problem), this);
        // The vertices go only when there are too many of them; after any other problem they
        // remain without indices.
        EmptyGeometry(vertexCount > kMaxVertexCount);
        return;
    }
    ErrorStringObject(FormatString("Mesh '%s' has %u bone weights for %u vertices; the skin is dropped.", GetName(),
                                   static_cast<unsigned>(m_Skin.size()), vertexCount),
                      this);
    m_Skin.clear();
}

void Mesh::EmptyGeometry(bool dropVertices) {
    ReleaseLastDeviceUse();
    if (dropVertices) m_VertexData.Resize(0, 0);
    m_IndexBuffer.clear();
    m_SubMeshes.clear();
    // Keeps one sub-mesh with zero indices rather than an empty list.
    m_SubMeshes.push_back(SubMesh());
    // The skin survives only if it still has one influence for each remaining vertex.
    if (dropVertices || (!m_Skin.empty() && m_Skin.size() != GetVertexCount())) m_Skin.clear();
    // The derived skin forms were built from the earlier skin, so they are dropped once m_Skin is
    // settled.
    DropSkinCaches();
}

// Needs the usage flags and the checked geometry, so it belongs after Transfer.
void Mesh::WakeAfterLoadThreaded() { m_CollisionMesh.CookWhileLoading(*this, m_MeshUsageFlags); }

// Callers outside this file transfer a mesh directly (copies, tests); every transfer is made here.
template void Mesh::Transfer(StreamWriteTransfer&);
// The template body is visible only in this file, so a transfer type missing from this list fails
// to link when other code uses it on a mesh.
template void Mesh::Transfer(StreamReadTransfer&);
template void Mesh::Transfer(StreamReadSwapTransfer&);
template void Mesh::Transfer(SafeBinaryRead&);
template void Mesh::Transfer(TypeTreeTransfer&);
template void Mesh::Transfer(ReferenceRemapTransfer&);
