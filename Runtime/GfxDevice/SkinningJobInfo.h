#pragma once

#include "Runtime/GfxDevice/VertexKernels.h"

// One mesh's CPU skinning as the skinned-mesh code hands it to the device: the kernel and its
// inputs, the destination (replaced by the mapped stream when a buffer is given) and the
// scratch the job owns until it is released.
struct SkinningJobInfo {
    SkinningKernel kernel = nullptr;
    const Matrix4x4f* boneMatrices = nullptr;
    const void* inVertices = nullptr;
    const void* inVerticesEnd = nullptr;
    const void* influences = nullptr;
    void* destination = nullptr;
    void* scratch = nullptr;
    void (*releaseScratch)(void* scratch) = nullptr;

    void ReleaseScratch() {
        if (releaseScratch && scratch) releaseScratch(scratch);
        scratch = nullptr;
    }
};

// The worker-thread entry of one skinning job; userData is the SkinningJobInfo.
int SkinMeshJob(void* userData);
