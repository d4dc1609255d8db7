#pragma once

#include "Runtime/GfxDevice/VertexKernels.h"

#include <cstdint>

class VertexData;

// One mesh's CPU skinning as the skinned-mesh code hands it to the device. Every field starts
// at zero; the device replaces destination by the mapped buffer when it is given one, and
// frees the bone matrices once the job has run or was refused.
struct SkinningJobInfo {
    int32_t bonesPerVertex = 0;
    const void* influences = nullptr;
    int32_t boneCount = 0;
    const void* source = nullptr;
    void* destination = nullptr;
    int32_t sourceStride = 0;
    int32_t destinationStride = 0;
    int32_t copyOffset = 0;
    int32_t copySize = 0;
    int32_t normalOffset = 0;
    int32_t tangentOffset = 0;
    uint8_t hasNormals = 0;
    uint8_t hasTangents = 0;
    int32_t vertexCount = 0;
    const VertexData* vertexData = nullptr;
    Matrix4x4f* boneMatrices = nullptr;

    // count skin matrices, aligned to 64 bytes; any earlier ones are freed first.
    Matrix4x4f* AllocateBoneMatrices(int count);
    void ReleaseScratch();
};

// The device layer's vector kernels for the record; false when its layout is not one of
// theirs, and the caller skins with the portable kernels.
bool SkinMeshVectorized(const SkinningJobInfo& info);

// The job the device queues for each record; userData is the SkinningJobInfo. The skinned
// mesh renderer's class start-up sets the mesh code's entry, which falls back to the
// portable kernels; before that the device runs the vector kernels alone.
typedef int (*SkinningJobFunction)(void* userData);
void SetSkinningJobFunction(SkinningJobFunction function);
SkinningJobFunction GetSkinningJobFunction();
