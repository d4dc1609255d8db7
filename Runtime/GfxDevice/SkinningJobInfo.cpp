/*
 * Skins one mesh on the CPU with the vector kernels when its vertex layout is one they are built
 * for, and keeps the job entry that the device queues. The default entry casts userData back to
 * the record and passes it to SkinMeshVectorized, which turns the record's offsets and strides
 * into a layout index and returns false when there is none. The bone matrices belong to the record
 * and are read by the kernel, so they have to stay allocated until the job has run.
 */
#include "Runtime/GfxDevice/SkinningJobInfo.h"

#include "Runtime/Allocator/MemoryManager.h"

#include <atomic>

namespace {

int VectorOnlySkinningJob(void* userData) {
    SkinMeshVectorized(*static_cast<const SkinningJobInfo*>(userData));
    return 0;
}

std::atomic<SkinningJobFunction> gSkinningJobFunction{VectorOnlySkinningJob};

// The vector kernels' fixed layout: position, [normal], the copied words, [tangent], packed.
int VectorLayout(const SkinningJobInfo& info) {
    const int copiedWords = info.copySize / 4;
    // The remainder has to be tested as well as the word count: a copySize of 10 divides down to 2
    // words and would otherwise pass as 8 bytes.
    if (info.copySize % 4 != 0 || (copiedWords != 2 && copiedWords != 4)) return -1;
    if (info.hasTangents && !info.hasNormals) return -1;
    const bool four = copiedWords == 4;
    const int layout = info.hasTangents ? (four ? kSkinPNT4 : kSkinPNT2)
                       : info.hasNormals ? (four ? kSkinPN4 : kSkinPN2)
                                         : (four ? kSkinP4 : kSkinP2);
    const int stride = SkinLayoutStride(layout);
    if (info.sourceStride != stride || info.destinationStride != stride) return -1;
    // Position and normal take 12 bytes each, so with normals and a copySize of 8 the copied words
    // start at 24 and the tangent must sit at 32.
    const int copyOffset = info.hasNormals ? 24 : 12;
    if (info.copyOffset != copyOffset) return -1;
    if (info.hasNormals && info.normalOffset != 12) return -1;
    if (info.hasTangents && info.tangentOffset != copyOffset + info.copySize) return -1;
    return layout;
}

}  // namespace

Matrix4x4f* SkinningJobInfo::AllocateBoneMatrices(int count) {
    // Released before count is looked at, so a count of zero also drops the earlier matrices.
    ReleaseScratch();
    if (count <= 0) return nullptr;
    boneMatrices = static_cast<Matrix4x4f*>(
        AllocateMemory(sizeof(Matrix4x4f) * size_t(count), 64, kMemSkinning, kAllocateOptionNone, __FILE__, __LINE__));
    return boneMatrices;
}

void SkinningJobInfo::ReleaseScratch() {
    if (boneMatrices) FreeMemory(boneMatrices, kMemSkinning);
    boneMatrices = nullptr;
}

bool SkinMeshVectorized(const SkinningJobInfo& info) {
    if (info.bonesPerVertex != 1 && info.bonesPerVertex != 2 && info.bonesPerVertex != 4) return false;
    const int layout = VectorLayout(info);
    if (layout < 0) return false;
    // An empty mesh with a fitting layout counts as done, so the caller does not fall back for it.
    if (info.vertexCount <= 0) return true;
    const uint8_t* begin = static_cast<const uint8_t*>(info.source);
    const uint8_t* end = begin + size_t(info.vertexCount) * size_t(info.sourceStride);
    GetSkinningKernel(kKernelFormVector, info.bonesPerVertex, layout)(info.boneMatrices, begin, end,
                                                                      info.influences, info.destination);
    return true;
}

void SetSkinningJobFunction(SkinningJobFunction function) {
    // Null puts the default entry back, so the stored pointer can be called without a check.
    gSkinningJobFunction.store(function ? function : VectorOnlySkinningJob);
}

SkinningJobFunction GetSkinningJobFunction() { return gSkinningJobFunction.load(); }
