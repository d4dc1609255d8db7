/*
 * Times the skinning kernels alone, without a device, renderer or mesh object. A record fills
 * random vertices, influences and bone matrices and describes them in a job info, which the timed
 * loop hands to a vector or portable kernel again and again. The source is never written by the
 * loop, so each iteration does the same work.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Math/Random.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const int kVertices = 10000;
const int kBones = 32;
// Position, normal, two texture sets: the layout both kernel kinds take.
const int kStride = 40;

// The job info points into the record's own vectors, so they must not be resized after the
// constructor has set those pointers.
struct SkinningRecord {
    std::vector<float> source, destination;
    std::vector<int32_t> influences;
    SkinningJobInfo info;

    explicit SkinningRecord(int bones) {
        Random random(9);
        source.resize(kStride / 4 * kVertices);
        for (float& value : source) value = random.Range(-1, 1);
        destination.resize(source.size());
        // One bone needs just an index. Otherwise a vertex stores its weights and then its
        // indices: 4 bones take 8 words, weights in 0 to 3 and indices in 4 to 7.
        const int words = bones == 1 ? 1 : 2 * bones;
        influences.resize(size_t(kVertices) * words);
        for (int v = 0; v < kVertices; ++v) {
            int32_t* slot = influences.data() + size_t(v) * words;
            if (bones == 1) {
                slot[0] = int32_t(random.Get() % kBones);
                continue;
            }
            const float weight = 1.0f / bones;
            for (int b = 0; b < bones; ++b) {
                std::memcpy(&slot[b], &weight, sizeof(float));
                slot[bones + b] = int32_t(random.Get() % kBones);
            }
        }
        info.bonesPerVertex = bones;
        info.influences = influences.data();
        info.boneCount = kBones;
        info.source = source.data();
        info.destination = destination.data();
        info.sourceStride = info.destinationStride = kStride;
        info.normalOffset = 12;
        // Position and normal take 12 bytes each, so the copied part starts at 24 and its 16 bytes
        // end at the stride of 40.
        info.copyOffset = 24;
        info.copySize = 16;
        info.hasNormals = 1;
        info.vertexCount = kVertices;
        Matrix4x4f* matrices = info.AllocateBoneMatrices(kBones);
        for (int b = 0; b < kBones; ++b)
            matrices[b].SetTranslate(Vector3f(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)));
    }
    ~SkinningRecord() { info.ReleaseScratch(); }
};

// Arguments: vector kernels (1) or the portable ones (0), bones per vertex.
void BM_SkinMesh(benchmark::State& state) {
    SkinningRecord record(static_cast<int>(state.range(1)));
    const bool vector = state.range(0) != 0;
    for (auto _ : state) {
        // If the vectorized call returns false the portable one does the work, so a row with
        // vector 1 can then show portable timing.
        if (!vector || !SkinMeshVectorized(record.info)) SkinMeshPortable(record.info);
        benchmark::DoNotOptimize(record.destination.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SkinMesh)->ArgNames({"vector", "bones"})->ArgsProduct({{0, 1}, {1, 2, 4}});

}  // namespace
