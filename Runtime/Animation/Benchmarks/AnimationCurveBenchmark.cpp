/*
 * Measures how long a curve evaluation takes through the cached, clamped and uncached calls. Small
 * wrappers pick a curve, a call and a pattern of times, and Run does the timed work for all of
 * them. Curves and times come from fixed seeds, so the variants being compared get identical
 * input.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Math/Random.h"

#include <vector>

// Evaluate and EvaluateClamp against EvaluateUncached at the same times: frame after frame
// (the caches hit) and at random times (they miss). The "heap bytes" counter is the growth of
// the memory managers' used bytes over the timed loop: evaluation allocates nothing.
namespace {

const int kSamples = 4096;
const int kKeys = 32;

AnimationCurve<float> FloatCurve() {
    AnimationCurve<float> curve;
    Random random(7);
    // Keys sit a quarter second apart, from 0 to 31 * 0.25 = 7.75 seconds.
    for (int i = 0; i < kKeys; ++i) curve.AddKeyAutoTangents(i * 0.25f, random.Range(-1.0f, 1.0f));
    // Makes times after the last key wrap around, which the advancing times need, as they run far
    // past 7.75 seconds.
    curve.SetPostInfinity(kWrapModeLoop);
    return curve;
}

AnimationCurve<Quaternionf> RotationCurve() {
    AnimationCurve<Quaternionf> curve;
    Random random(9);
    for (int i = 0; i < kKeys; ++i) {
        // With w fixed at 1 the length is at least 1, so normalizing never meets a zero
        // quaternion.
        Quaternionf q(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 1.0f);
        curve.AddKey(Keyframe<Quaternionf>(i * 0.25f, NormalizeQuaternion(q)));
    }
    return curve;
}

// Frame times at 60 per second over twice the curve's length, or random times over it.
std::vector<float> Times(bool advancing) {
    std::vector<float> times(kSamples);
    Random random(3);
    // Advancing times end at 4095 / 60 = 68.25 seconds; random ones stay between 0 and 8.
    for (int i = 0; i < kSamples; ++i) times[i] = advancing ? i / 60.0f : random.Range(0.0f, kKeys * 0.25f);
    return times;
}

size_t HeapBytesInUse() {
    MemoryManager& manager = GetMemoryManager();
    size_t used = 0;
    // Sums over every allocator, so growth shows up whichever of them served the request.
    for (int i = 0; i < manager.AllocatorCount(); ++i) used += manager.GetAllocator(i)->UsedBytes();
    return used;
}

enum Kind { kCached, kClamp, kUncached };

template <class T>
void Run(benchmark::State& state, const AnimationCurve<T>& curve, Kind kind, bool advancing) {
    const std::vector<float> times = Times(advancing);
    // Read after the times are built, so that their vector does not count as growth.
    const size_t before = HeapBytesInUse();
    for (auto _ : state) {
        for (float t : times) {
            T value = kind == kCached ? curve.Evaluate(t) : kind == kClamp ? curve.EvaluateClamp(t) : curve.EvaluateUncached(t);
            // Keeps the compiler from dropping an evaluation whose result is not used.
            benchmark::DoNotOptimize(value);
        }
    }
    state.counters["heap bytes"] = static_cast<double>(HeapBytesInUse() - before);
    // One iteration covers all 4096 times, so the reported rate is in evaluations, not in passes.
    state.SetItemsProcessed(state.iterations() * kSamples);
}

// The temporary curve lives until the full call ends, so the reference that Run holds stays valid
// throughout.
void BM_FloatEvaluateAdvancing(benchmark::State& s) { Run(s, FloatCurve(), kCached, true); }
void BM_FloatEvaluateClampAdvancing(benchmark::State& s) { Run(s, FloatCurve(), kClamp, true); }
void BM_FloatEvaluateUncachedAdvancing(benchmark::State& s) { Run(s, FloatCurve(), kUncached, true); }
void BM_FloatEvaluateRandom(benchmark::State& s) { Run(s, FloatCurve(), kCached, false); }
void BM_FloatEvaluateClampRandom(benchmark::State& s) { Run(s, FloatCurve(), kClamp, false); }
void BM_FloatEvaluateUncachedRandom(benchmark::State& s) { Run(s, FloatCurve(), kUncached, false); }
void BM_RotationEvaluateAdvancing(benchmark::State& s) { Run(s, RotationCurve(), kCached, true); }
void BM_RotationEvaluateClampAdvancing(benchmark::State& s) { Run(s, RotationCurve(), kClamp, true); }
void BM_RotationEvaluateUncachedAdvancing(benchmark::State& s) { Run(s, RotationCurve(), kUncached, true); }
BENCHMARK(BM_FloatEvaluateAdvancing);
BENCHMARK(BM_FloatEvaluateClampAdvancing);
BENCHMARK(BM_FloatEvaluateUncachedAdvancing);
BENCHMARK(BM_FloatEvaluateRandom);
BENCHMARK(BM_FloatEvaluateClampRandom);
BENCHMARK(BM_FloatEvaluateUncachedRandom);
BENCHMARK(BM_RotationEvaluateAdvancing);
BENCHMARK(BM_RotationEvaluateClampAdvancing);
BENCHMARK(BM_RotationEvaluateUncachedAdvancing);

}  // namespace
