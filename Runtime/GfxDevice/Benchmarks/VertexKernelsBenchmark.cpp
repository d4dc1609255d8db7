/*
 * Times the skinning, vertex transform and matrix kernels, each in scalar and vector form. The
 * skinning, transform and matrix-array benchmarks share one read-only input, built on first use,
 * and write to buffers of their own. Each benchmark picks its kernel from the range arguments
 * before the timed loop, so the lookup is not measured, and DoNotOptimize keeps the compiler from
 * dropping results that are never read.
 */
#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/VertexKernels.h"
#include "Runtime/Math/Random.h"

#include <cstdint>
#include <vector>

namespace {

const int kVertices = 4096;
const int kBones = 32;

// One block of floats serves all layouts. It is sized by the stride of kSkinPNT4, so a layout
// added to the runs must not need more per vertex than that.
struct SkinningInput {
    std::vector<Matrix4x4f> bones;
    std::vector<float> vertices;
    std::vector<int32_t> influences1;
    std::vector<BoneInfluence2> influences2;
    std::vector<BoneInfluence4> influences4;
    std::vector<float> out;

    SkinningInput() : bones(kBones), influences1(kVertices), influences2(kVertices), influences4(kVertices) {
        // A constant seed, so that different runs and both kernel forms work on the same data.
        Random random(5);
        for (Matrix4x4f& bone : bones)
            bone.SetTranslate(Vector3f(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)));
        // The stride is in bytes; dividing by 4 gives floats per vertex.
        vertices.resize(SkinLayoutStride(kSkinPNT4) / 4 * kVertices);
        for (float& value : vertices)
            value = random.Range(-1, 1);
        for (int v = 0; v < kVertices; ++v) {
            influences1[v] = static_cast<int32_t>(random.Get() % kBones);
            // The weights of a vertex add up to 1 (2 x 0.5 here, 4 x 0.25 below), and the modulo
            // keeps bone indices within 0 to 31, inside the bones array.
            for (int b = 0; b < 2; ++b) {
                influences2[v].weight[b] = 0.5f;
                influences2[v].index[b] = static_cast<int>(random.Get() % kBones);
            }
            for (int b = 0; b < 4; ++b) {
                influences4[v].weight[b] = 0.25f;
                influences4[v].index[b] = static_cast<int>(random.Get() % kBones);
            }
        }
        out.resize(vertices.size());
    }
};

const SkinningInput& Input() {
    static const SkinningInput input;
    return input;
}

// Arguments: form, bone count, layout.
void BM_SkinVertices(benchmark::State& state) {
    const SkinningInput& input = Input();
    const KernelForm form = static_cast<KernelForm>(state.range(0));
    const int layout = static_cast<int>(state.range(2));
    const int bones = static_cast<int>(state.range(1));
    const SkinningKernel kernel = GetSkinningKernel(form, bones, layout);
    // The kernel takes untyped influences, so the array must match the bone count it was chosen
    // for: bare bone indices for one bone, weights with indices for two or four.
    const void* influences = bones == 1   ? static_cast<const void*>(input.influences1.data())
                             : bones == 2 ? static_cast<const void*>(input.influences2.data())
                                          : static_cast<const void*>(input.influences4.data());
    // The end depends on the layout: a smaller stride uses only the front of the block, but still
    // kVertices vertices.
    const float* end = input.vertices.data() + SkinLayoutStride(layout) / 4 * kVertices;
    std::vector<float> out(input.out.size());
    for (auto _ : state) {
        kernel(input.bones.data(), input.vertices.data(), end, influences, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Counts vertices rather than kernel calls, so the reported rate is vertices per second.
    state.SetItemsProcessed(state.iterations() * kVertices);
}
// Runs the full product: 2 forms x 3 bone counts x 3 layouts = 18 cases.
BENCHMARK(BM_SkinVertices)->ArgNames({"vector", "bones", "layout"})
    ->ArgsProduct({{kKernelFormScalar, kKernelFormVector}, {1, 2, 4}, {kSkinP2, kSkinPN4, kSkinPNT4}});

// Arguments: form, table, copied words; the input vertex carries every channel.
void BM_TransformVertices(benchmark::State& state) {
    const SkinningInput& input = Input();
    const int stride = SkinLayoutStride(kSkinPNT4);
    const TransformKernel kernel = GetTransformKernel(static_cast<KernelForm>(state.range(0)),
                                                      static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const float* begin = input.vertices.data();
    std::vector<float> out(input.out.size());
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 2, 3));
    for (auto _ : state) {
        kernel(begin, begin + stride / 4 * kVertices, begin + 6, &matrix, out.data(), stride, begin + 10);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_TransformVertices)->ArgNames({"vector", "table", "k"})
    ->ArgsProduct({{kKernelFormScalar, kKernelFormVector}, {kTransformA, kTransformB, kTransformC}, {0, 3}});

void BM_MultiplyMatrices4x4(benchmark::State& state) {
    const MatrixKernels& kernels = GetMatrixKernels(static_cast<KernelForm>(state.range(0)));
    Matrix4x4f a, b;
    a.SetTranslate(Vector3f(1, 2, 3));
    b.SetScale(Vector3f(2, 3, 4));
    for (auto _ : state) {
        // The product goes back into a, so each multiplication has to wait for the one before it,
        // and the kernel must accept an output that is also an input.
        kernels.multiply(a.m_Data, b.m_Data, a.m_Data);
        benchmark::DoNotOptimize(a.m_Data);
    }
}
BENCHMARK(BM_MultiplyMatrices4x4)->ArgName("vector")->Arg(kKernelFormScalar)->Arg(kKernelFormVector);

void BM_MultiplyMatrixArrayWithBase(benchmark::State& state) {
    const MatrixKernels& kernels = GetMatrixKernels(static_cast<KernelForm>(state.range(0)));
    const SkinningInput& input = Input();
    std::vector<Matrix4x4f> out(kBones);
    for (auto _ : state) {
        // The output is separate from the inputs, so each iteration multiplies the same 32
        // matrices.
        kernels.multiplyArrayWithBase(&input.bones[0], input.bones.data(), input.bones.data(), out.data(), kBones);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_MultiplyMatrixArrayWithBase)->ArgName("vector")->Arg(kKernelFormScalar)->Arg(kKernelFormVector);

}  // namespace
