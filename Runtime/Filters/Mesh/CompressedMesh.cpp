/*
 * Packs the vertex channels, indices and skin of a mesh into bit vectors and rebuilds the mesh
 * from them. An empty vector stands for an absent channel, so Decompress derives the channel mask
 * from the item counts and the vertex count from the positions. It checks the counts first, then
 * sizes the mesh, then unpacks into the new storage. Normals and tangents keep x, y and sign bits,
 * from which z is computed again. Skin weights form a variable-length list whose sums mark where a
 * vertex ends.
 */
#include "Runtime/Filters/Mesh/CompressedMesh.h"

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int kPositionBits = 20;
const int kUVBits = 16;
const int kDirectionBits = 8;
// The stored weights of a vertex are counted in steps of 1/31, and a sum of 31 ends its list.
// Packing and unpacking must use the same value.
const uint32_t kWeightSteps = 31;

// Points at the channel's first float in the vertex data, which callers step through by the
// stride. The pointer is writable even for a const mesh, and UnpackChannel writes through it.
float* ChannelFloats(const Mesh& mesh, int channel) {
    const ChannelInfo& info = mesh.GetVertexData().GetChannel(channel);
    return reinterpret_cast<float*>(mesh.GetVertexData().GetDataPtr() + info.offset);
}

int ChannelStride(const Mesh& mesh, int channel) {
    return static_cast<int>(mesh.GetVertexData().GetChannel(channel).stride);
}

// The first items floats of every vertex of a channel.
void PackChannel(PackedBitVectorFloat& out, const Mesh& mesh, int channel, int items, int bitSize, bool adjust) {
    out.PackFloats(ChannelFloats(mesh, channel), items, ChannelStride(mesh, channel),
                   static_cast<int>(mesh.GetVertexCount()), bitSize, adjust);
}

// firstItem counts packed floats, not vertices: the second UV set of n vertices starts at 2 * n.
void UnpackChannel(const PackedBitVectorFloat& in, const Mesh& mesh, int channel, int items, int firstItem) {
    in.UnpackFloats(ChannelFloats(mesh, channel), items, ChannelStride(mesh, channel), firstItem,
                    static_cast<int>(mesh.GetVertexCount()));
}

// Rebuilds z of a unit direction from x and y; a negative sign bit negates it.
void RebuildZ(float& x, float& y, float& z, uint32_t positive) {
    // For x = 0.6 and y = 0 this gives z = 0.8. Rounding in the packed values can push x and y
    // past unit length: 0.8 and 0.61 give zz = -0.0121, so both are divided by about 1.006 and z
    // becomes 0.
    const float zz = 1.0f - x * x - y * y;
    if (zz >= 0.0f) {
        z = std::sqrt(zz);
    } else {
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    if (positive == 0) z = -z;
}

// Weights read from a file may lie outside 0..1 or be no number.
uint32_t WeightSteps(float weight) {
    // The negated test sends NaN to 0 as well. Above it, values are cut off rather than rounded:
    // 0.5 * 31 = 15.5 is stored as 15.
    if (!(weight > 0.0f)) return 0;
    return static_cast<uint32_t>(std::min(weight, 1.0f) * kWeightSteps);
}

void CompressSkin(const dynamic_array<BoneInfluence>& skin, PackedBitVectorInt& weightsOut,
                  PackedBitVectorInt& bonesOut) {
    std::vector<uint32_t> weights, bones;
    weights.reserve(skin.size() * 3);
    bones.reserve(skin.size() * 4);
    for (const BoneInfluence& influence : skin) {
        // Finds the last slot in use. Zero weights before it are still stored, because a weight's
        // place in the list decides its slot.
        int last = 0;
        for (int k = 1; k < 4; ++k)
            if (influence.weight[k] != 0.0f) last = k;
        uint32_t sum = 0;
        int appended = 0;
        // Stores at most three weights and stops once the sum reaches 31. Weights 0.4, 0.3, 0.2
        // and 0.1 are stored as 12, 9 and 6, with a sum of 27.
        for (int k = 0; k < 3 && k <= last && sum <= kWeightSteps - 1; ++k) {
            const uint32_t q = WeightSteps(influence.weight[k]);
            weights.push_back(q);
            bones.push_back(static_cast<uint32_t>(influence.boneIndex[k]));
            sum += q;
            ++appended;
        }
        if (sum > kWeightSteps - 1) continue;
        if (appended == 3) {
            // After three weights the fourth is implied as the remainder, so its bone index is all
            // that has to be stored.
            bones.push_back(static_cast<uint32_t>(influence.boneIndex[3]));
        } else {
            // The missing steps go to the last stored weight so that the reader sees 31 and ends
            // the vertex. Weights 0.5 and 0.5 become 15 and 16. A vertex without any weight gets
            // 31 on its first bone.
            weights.back() += kWeightSteps - sum;
        }
    }
    weightsOut.PackInts(weights.data(), static_cast<int>(weights.size()));
    bonesOut.PackInts(bones.data(), static_cast<int>(bones.size()));
}

// Walks the variable-length weight list into one influence per vertex.
void DecompressSkin(const PackedBitVectorInt& weightsIn, const PackedBitVectorInt& bonesIn,
                    dynamic_array<BoneInfluence>& skin) {
    std::vector<uint32_t> weights(weightsIn.m_NumItems), bones(bonesIn.m_NumItems);
    weightsIn.UnpackInts(weights.data());
    bonesIn.UnpackInts(bones.data());
    size_t vertex = 0, bone = 0;
    int slot = 0;
    uint32_t sum = 0;
    // Stops at whichever list or array ends first; vertices that are not reached keep the values
    // the caller initialized them with.
    for (size_t i = 0; i < weights.size() && vertex < skin.size() && bone < bones.size(); ++i) {
        BoneInfluence& influence = skin[vertex];
        influence.weight[slot] = static_cast<float>(weights[i]) / kWeightSteps;
        influence.boneIndex[slot] = static_cast<int32_t>(bones[bone++]);
        sum += weights[i];
        // A full sum ends the vertex, and its unused slots are cleared.
        if (sum >= kWeightSteps) {
            for (int k = slot + 1; k < 4; ++k) influence.weight[k] = 0.0f, influence.boneIndex[k] = 0;
        } else if (slot == 2) {
            if (bone >= bones.size()) break;
            // Takes what is left of 31: after 12, 9 and 6 the fourth weight is 4/31, about 0.129.
            influence.weight[3] = static_cast<float>(kWeightSteps - sum) / kWeightSteps;
            influence.boneIndex[3] = static_cast<int32_t>(bones[bone++]);
        } else {
            // The vertex goes on in its next slot; continue skips the reset that follows a
            // finished vertex.
            ++slot;
            continue;
        }
        ++vertex;
        slot = 0;
        sum = 0;
    }
}

// Streams of bit size 0 need no bytes for any item count, so counts are also held below
// what a mesh of the limit could use before anything is unpacked.
const uint64_t kMaxIndexCount = 1u << 24;
// Sixteen floats per matrix, for up to 65536 matrices.
const uint64_t kMaxBindPoseFloats = 16u * 65536u;
// Four items cover the largest cases per vertex: two UV sets of two floats, or four bone indices.
const uint64_t kMaxItemsPerVertex = 4;

template <class Vector>
bool Holds(const Vector& vector, uint64_t atLeast, uint64_t atMost) {
    return vector.IsConsistent() && vector.m_NumItems >= atLeast && vector.m_NumItems <= atMost;
}

}  // namespace

void CompressedMesh::Compress(const Mesh& mesh, int level) {
    (void)level;
    *this = CompressedMesh();
    const int count = static_cast<int>(mesh.GetVertexCount());
    const VertexData& data = mesh.GetVertexData();
    if (data.HasChannel(kVertexChannelVertex)) {
        PackChannel(m_Vertices, mesh, kVertexChannelVertex, 3, kPositionBits, false);
    }

    const dynamic_array<uint8_t>& indexBytes = mesh.GetIndexBuffer();
    // The index buffer is held as bytes, two per index; the values are widened because PackInts
    // takes 32-bit input.
    std::vector<uint32_t> indices(indexBytes.size() / 2);
    const uint16_t* source = reinterpret_cast<const uint16_t*>(indexBytes.data());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = source[i];
    m_Triangles.PackInts(indices.data(), static_cast<int>(indices.size()));

    const bool hasUV0 = data.HasChannel(kVertexChannelUV0), hasUV1 = data.HasChannel(kVertexChannelUV1);
    if (hasUV0 && !hasUV1) {
        PackChannel(m_UV, mesh, kVertexChannelUV0, 2, kUVBits, true);
    } else if (hasUV0) {
        // The sets are stored one after the other, not interleaved. Three vertices give 12 floats,
        // with UV1 starting at item 6; UV0 alone would give 6.
        std::vector<Vector2f> joined(static_cast<size_t>(count) * 2);
        mesh.ExtractUV(0, joined.data());
        mesh.ExtractUV(1, joined.data() + count);
        m_UV.PackFloats(reinterpret_cast<const float*>(joined.data()), 2, sizeof(Vector2f), count * 2, kUVBits, true);
    } else if (hasUV1) {
        ErrorStringObject("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
                          "UVs will be dropped.",
                          &mesh);
    }

    if (data.HasChannel(kVertexChannelNormal)) {
        PackChannel(m_Normals, mesh, kVertexChannelNormal, 2, kDirectionBits, false);
        std::vector<uint32_t> signs(count);
        StrideIterator<Vector3f> normals = mesh.GetNormalIterator();
        // The sign has to be kept because the square root in RebuildZ yields no negative z. A z of
        // exactly 0 is stored as 0.
        for (int i = 0; i < count; ++i, ++normals) signs[i] = normals->z > 0.0f ? 1u : 0u;
        m_NormalSigns.PackInts(signs.data(), count);
    }
    if (data.HasChannel(kVertexChannelTangent)) {
        PackChannel(m_Tangents, mesh, kVertexChannelTangent, 2, kDirectionBits, false);
        // Two bits per vertex: z at 2 * i and w at 2 * i + 1. Decompress reads them in the same
        // order.
        std::vector<uint32_t> signs(static_cast<size_t>(count) * 2);
        StrideIterator<Vector4f> tangents = mesh.GetTangentIterator();
        for (int i = 0; i < count; ++i, ++tangents) {
            signs[2 * i] = tangents->z > 0.0f ? 1u : 0u;
            signs[2 * i + 1] = tangents->w > 0.0f ? 1u : 0u;
        }
        m_TangentSigns.PackInts(signs.data(), count * 2);
    }
    if (data.HasChannel(kVertexChannelColor)) {
        std::vector<uint32_t> colors(count);
        StrideIterator<ColorRGBAByte> in = mesh.GetColorIterator();
        for (int i = 0; i < count; ++i, ++in) colors[i] = in->GetUInt32();
        m_Colors.PackInts(colors.data(), count);
    }
    if (!mesh.GetBoneWeights().empty()) CompressSkin(mesh.GetBoneWeights(), m_Weights, m_BoneIndices);
}

// Checks the item counts that unpacking relies on. For 100 vertices, UVs need 200 to 400 floats or
// none at all, and a present normal channel also needs at least 100 signs. The sums run in 64 bits
// so that they cannot overflow.
bool CompressedMesh::IsConsistentFor(unsigned vertexCount) const {
    const uint64_t n = vertexCount, most = kMaxItemsPerVertex * n;
    const bool uvFits = m_UV.m_NumItems == 0 || Holds(m_UV, 2 * n, most);
    const bool normalsFit =
        m_Normals.m_NumItems == 0 || (Holds(m_Normals, 2 * n, most) && Holds(m_NormalSigns, n, most));
    const bool tangentsFit =
        m_Tangents.m_NumItems == 0 || (Holds(m_Tangents, 2 * n, most) && Holds(m_TangentSigns, 2 * n, most));
    const bool colorsFit = m_Colors.m_NumItems == 0 || Holds(m_Colors, n, most);
    // A stored weight has a bone index of its own and fourth bones add more, so there must be at
    // least as many indices as weights.
    const bool skinFits = m_Weights.m_NumItems == 0 ||
                          (Holds(m_Weights, 0, most) && Holds(m_BoneIndices, m_Weights.m_NumItems, most));
    // Up to two floats beyond 3 * n are accepted, because the division in Decompress drops such a
    // remainder.
    return Holds(m_Vertices, 0, 3 * n + 2) && Holds(m_Triangles, 0, kMaxIndexCount) &&
           Holds(m_BindPoses, 0, kMaxBindPoseFloats) && uvFits && normalsFit && tangentsFit && colorsFit && skinFits;
}

bool CompressedMesh::Decompress(Mesh& mesh) const {
    const uint32_t count = m_Vertices.m_NumItems / 3;
    // The limit is tested before the counts are compared, and both come before any allocation. On
    // failure the geometry is emptied and the caller gets false.
    if (count > Mesh::kMaxVertexCount || !IsConsistentFor(count)) {
        ErrorStringObject(FormatString("Mesh '%s' has damaged compressed data; it is left empty.", mesh.GetName()),
                          &mesh);
        mesh.EmptyGeometry(true);
        return false;
    }

    std::vector<uint32_t> indices(m_Triangles.m_NumItems);
    m_Triangles.UnpackInts(indices.data());
    mesh.m_IndexBuffer.resize_uninitialized(indices.size() * 2);
    uint16_t* out = reinterpret_cast<uint16_t*>(mesh.m_IndexBuffer.data());
    for (size_t i = 0; i < indices.size(); ++i) out[i] = static_cast<uint16_t>(indices[i]);

    unsigned channels = 0;
    if (m_Vertices.m_NumItems != 0) channels |= kVertexMaskVertex;
    if (m_Normals.m_NumItems != 0) channels |= kVertexMaskNormal;
    if (m_UV.m_NumItems != 0) channels |= kVertexMaskUV0;
    // Four floats per vertex mean that both sets are present: for 100 vertices, 400 floats give
    // UV0 and UV1, while 200 give UV0 alone.
    if (m_UV.m_NumItems != 0 && m_UV.m_NumItems == 4 * static_cast<uint64_t>(count)) channels |= kVertexMaskUV1;
    if (m_Tangents.m_NumItems != 0) channels |= kVertexMaskTangent;
    if (m_Colors.m_NumItems != 0) channels |= kVertexMaskColor;
    // Lays out the channels, so it must come before UnpackChannel writes into them.
    mesh.ResizeVertices(count, channels);
    // By now the indices are written; bind poses and skin are not applied to a mesh without
    // vertices.
    if (count == 0) return true;

    const int n = static_cast<int>(count);
    if (channels & kVertexMaskVertex) UnpackChannel(m_Vertices, mesh, kVertexChannelVertex, 3, 0);
    if (channels & kVertexMaskUV0) UnpackChannel(m_UV, mesh, kVertexChannelUV0, 2, 0);
    if (channels & kVertexMaskUV1) UnpackChannel(m_UV, mesh, kVertexChannelUV1, 2, 2 * n);

    if (m_BindPoses.m_NumItems != 0) {
        mesh.m_BindPose.resize_uninitialized(m_BindPoses.m_NumItems / 16);
        m_BindPoses.UnpackFloats(reinterpret_cast<float*>(mesh.m_BindPose.data()), 16, sizeof(Matrix4x4f), 0,
                                 static_cast<int>(mesh.m_BindPose.size()));
    }

    if (channels & kVertexMaskNormal) {
        // Sized by the stored count, since UnpackInts writes all items; IsConsistentFor has
        // ensured at least one per vertex.
        std::vector<uint32_t> signs(m_NormalSigns.m_NumItems);
        m_NormalSigns.UnpackInts(signs.data());
        // Fills x and y alone. The z of a normal is not valid until RebuildZ has run.
        UnpackChannel(m_Normals, mesh, kVertexChannelNormal, 2, 0);
        StrideIterator<Vector3f> normal = mesh.GetNormalIterator();
        for (int i = 0; i < n; ++i, ++normal) RebuildZ(normal->x, normal->y, normal->z, signs[i]);
    }
    if (channels & kVertexMaskTangent) {
        std::vector<uint32_t> signs(m_TangentSigns.m_NumItems);
        m_TangentSigns.UnpackInts(signs.data());
        UnpackChannel(m_Tangents, mesh, kVertexChannelTangent, 2, 0);
        StrideIterator<Vector4f> tangent = mesh.GetTangentIterator();
        for (int i = 0; i < n; ++i, ++tangent) {
            RebuildZ(tangent->x, tangent->y, tangent->z, signs[2 * i]);
            // The w component comes back as exactly 1 or -1, whatever magnitude it had before.
            tangent->w = signs[2 * i + 1] == 1 ? 1.0f : -1.0f;
        }
    }
    if (channels & kVertexMaskColor) {
        std::vector<uint32_t> colors(m_Colors.m_NumItems);
        m_Colors.UnpackInts(colors.data());
        StrideIterator<ColorRGBAByte> color = mesh.GetColorIterator();
        for (int i = 0; i < n; ++i, ++color) color->SetUInt32(colors[i]);
    }
    if (m_Weights.m_NumItems != 0) {
        // Defaults go in first because the weight list may end before the last vertex.
        mesh.m_Skin.resize_initialized(count, BoneInfluence());
        DecompressSkin(m_Weights, m_BoneIndices, mesh.m_Skin);
    }
    return true;
}
