/*
 * Skins one record of vertices on the CPU by blending bone matrices per vertex and applying the
 * blend to position, normal and tangent. RunSkinningJob offers the record to the vectorized
 * routine first and runs the portable path when that returns false. The portable path picks a
 * template instance from the record's normal and tangent flags and bone count, so the vertex loop
 * does not decide the layout again.
 */
#include "Runtime/Filters/Mesh/MeshSkinning.h"

#include <cstring>

namespace {

enum SkinChannels { kSkinPositions, kSkinPositionsNormals, kSkinPositionsNormalsTangents };

// Overlaid directly on info.influences, so field order and size must match that data: 4 bytes per
// vertex for one bone, 16 for two, 32 for four.
template <int Bones>
struct Influence;
template <>
struct Influence<1> {
    int32_t index;
};
template <>
struct Influence<2> {
    float weight[2];
    int32_t index[2];
};
template <>
struct Influence<4> {
    float weight[4];
    int32_t index[4];
};

inline void BlendBones(const Matrix4x4f* bones, const Influence<1>& influence, float m[16]) {
    std::memcpy(m, bones[influence.index].m_Data, sizeof(float) * 16);
}

// Weights are used as given, not normalised: 0.75 and 0.25 on translations 4 and 8 give 5, while a
// sum other than 1 scales the vertex.
template <int Bones>
inline void BlendBones(const Matrix4x4f* bones, const Influence<Bones>& influence, float m[16]) {
    const float* first = bones[influence.index[0]].m_Data;
    for (int e = 0; e < 16; ++e) m[e] = influence.weight[0] * first[e];
    for (int b = 1; b < Bones; ++b) {
        const float* bone = bones[influence.index[b]].m_Data;
        for (int e = 0; e < 16; ++e) m[e] += influence.weight[b] * bone[e];
    }
}

// Leaves out the translation in m[12] to m[14]. The result is not renormalised, so scale in the
// bones changes its length.
inline void TransformDirection(const float m[16], const uint8_t* in, uint8_t* out) {
    float v[3], r[3];
    std::memcpy(v, in, sizeof(v));
    for (int i = 0; i < 3; ++i) r[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2];
    std::memcpy(out, r, sizeof(r));
}

inline void TransformPoint(const float m[16], const uint8_t* in, uint8_t* out) {
    float v[3], r[3];
    std::memcpy(v, in, sizeof(v));
    for (int i = 0; i < 3; ++i) r[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i];
    std::memcpy(out, r, sizeof(r));
}

template <int Bones, SkinChannels Channels>
void SkinVertices(const SkinningJobInfo& info) {
    const Influence<Bones>* influence = static_cast<const Influence<Bones>*>(info.influences);
    const uint8_t* in = static_cast<const uint8_t*>(info.source);
    uint8_t* out = static_cast<uint8_t*>(info.destination);
    const Matrix4x4f* bones = info.boneMatrices;
    for (int v = 0; v < info.vertexCount; ++v, ++influence) {
        float m[16];
        BlendBones(bones, *influence, m);
        TransformPoint(m, in, out);
        if (Channels != kSkinPositions) TransformDirection(m, in + info.normalOffset, out + info.normalOffset);
        std::memcpy(out + info.copyOffset, in + info.copyOffset, size_t(info.copySize));
        if (Channels == kSkinPositionsNormalsTangents) {
            TransformDirection(m, in + info.tangentOffset, out + info.tangentOffset);
            // The tangent's fourth float is no part of the direction and passes through unchanged.
            std::memcpy(out + info.tangentOffset + 12, in + info.tangentOffset + 12, sizeof(float));
        }
        in += info.sourceStride;
        out += info.destinationStride;
    }
}

typedef void (*PortableKernel)(const SkinningJobInfo& info);

template <SkinChannels Channels>
PortableKernel KernelForBones(int bones) {
    switch (bones) {
        case 1: return SkinVertices<1, Channels>;
        case 2: return SkinVertices<2, Channels>;
        case 4: return SkinVertices<4, Channels>;
        default: return nullptr;
    }
}

}  // namespace

void SkinMeshPortable(const SkinningJobInfo& info) {
    PortableKernel kernel;
    // Tangents count only together with normals; without normals just the position is skinned,
    // whatever hasTangents says.
    if (!info.hasNormals)
        kernel = KernelForBones<kSkinPositions>(info.bonesPerVertex);
    else if (info.hasTangents)
        kernel = KernelForBones<kSkinPositionsNormalsTangents>(info.bonesPerVertex);
    else
        kernel = KernelForBones<kSkinPositionsNormals>(info.bonesPerVertex);
    // An unsupported bone count yields a null kernel and leaves the destination unwritten.
    if (kernel) kernel(info);
}

void RunSkinningJob(const SkinningJobInfo& info) {
    if (!SkinMeshVectorized(info)) SkinMeshPortable(info);
}

int SkinningJobEntry(void* userData) {
    RunSkinningJob(*static_cast<const SkinningJobInfo*>(userData));
    return 0;
}

void InstallSkinningJobEntry() { SetSkinningJobFunction(SkinningJobEntry); }
