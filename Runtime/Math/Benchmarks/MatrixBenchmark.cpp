/*
 * Times two matrix products and two inversions over arrays of 1024 matrices. Inputs are built from
 * fixed seeds before the timed loop, and items processed counts single matrices, so the reported
 * rates compare directly. Both products take the same input pair, and both inversions the same
 * input array.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"

namespace {

const int kMatrixCount = 1024;

std::vector<Matrix4x4f> MakeMatrices(uint32_t seed) {
    Random random(seed);
    std::vector<Matrix4x4f> matrices(kMatrixCount);
    for (Matrix4x4f& m : matrices) {
        // Scales are drawn between 0.5 and 2, away from zero, so translation, rotation and scale
        // combine into a matrix that has an inverse.
        m.SetTRS(Vector3f(random.Range(-10, 10), random.Range(-10, 10), random.Range(-10, 10)),
                 AxisAngleToQuaternion(RandomUnitVector(random), random.Range(-3, 3)),
                 Vector3f(random.Range(0.5f, 2), random.Range(0.5f, 2), random.Range(0.5f, 2)));
    }
    return matrices;
}

void BM_MultiplyMatrices4x4(benchmark::State& state) {
    // Different seeds give the two operands different contents; the output is allocated here so
    // that the loop times no allocation.
    std::vector<Matrix4x4f> a = MakeMatrices(1), b = MakeMatrices(2), out(kMatrixCount);
    for (auto _ : state) {
        for (int i = 0; i < kMatrixCount; ++i) MultiplyMatrices4x4(&a[i], &b[i], &out[i]);
        // Makes the compiler treat the results as read, so the writes to the output array are not
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_MultiplyMatrices4x4);

void BM_MultiplyMatrices3x4(benchmark::State& state) {
    std::vector<Matrix4x4f> a = MakeMatrices(1), b = MakeMatrices(2), out(kMatrixCount);
    for (auto _ : state) {
        for (int i = 0; i < kMatrixCount; ++i) MultiplyMatrices3x4(a[i], b[i], out[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_MultiplyMatrices3x4);

void BM_InvertFull(benchmark::State& state) {
    std::vector<Matrix4x4f> in = MakeMatrices(3), out(kMatrixCount);
    for (auto _ : state) {
        // The returned value is consumed as well as the matrix written, so neither part of the
        // work can be optimised away.
        for (int i = 0; i < kMatrixCount; ++i) benchmark::DoNotOptimize(in[i].InvertFull(out[i]));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_InvertFull);

void BM_InvertGeneral3D(benchmark::State& state) {
    std::vector<Matrix4x4f> in = MakeMatrices(3), out(kMatrixCount);
    for (auto _ : state) {
        for (int i = 0; i < kMatrixCount; ++i) benchmark::DoNotOptimize(in[i].InvertGeneral3D(out[i]));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_InvertGeneral3D);

}  // namespace
