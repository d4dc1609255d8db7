// Allocation and release through the memory manager against the C library, and the
// per-thread temporary allocator against the heap. Each counter is the time of one
// allocation and its release, per thread.
#include "Runtime/Allocator/MemoryManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// Blocks held live together in each batch, so an allocator must hand out 64 separate blocks before
// the first one comes back.
constexpr int kBatch = 64;

void ReportPerOperation(benchmark::State& state, int operations) {
    state.counters["per_alloc_free"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * operations,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert | benchmark::Counter::kAvgThreads);
}

// Sizes 16 to the argument, varied so that no size class is hit alone.
size_t SizeOf(int index, size_t largest) { return 16 + (static_cast<size_t>(index) * 37) % (largest - 15); }

// The sizes depend only on the index, so each iteration repeats the same sequence. With largest at
// 64 the modulus is 49 and the sizes start 16, 53, 41; with largest at 16 the modulus is 1 and
// every block is 16 bytes. The argument must be at least 16, since 15 would make the modulus zero.
void BM_Malloc(benchmark::State& state) {
    size_t largest = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int index = 0; index < kBatch; ++index) {
            blocks[index] = std::malloc(SizeOf(index, largest));
        }
        // Lets the array of pointers escape; otherwise the compiler may drop the allocations
        // together with their releases and time an empty loop.
        benchmark::DoNotOptimize(blocks);
        for (int index = 0; index < kBatch; ++index) {
            std::free(blocks[index]);
        }
    }
    ReportPerOperation(state, kBatch);
}

// Same pattern as BM_Malloc with one label at both ends, so the release first asks the allocator
// that served the block.
void BM_AllocateMemory(benchmark::State& state) {
    size_t largest = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int index = 0; index < kBatch; ++index) {
            blocks[index] = AllocateMemory(SizeOf(index, largest), 16, kMemDefault, 0, __FILE__, __LINE__);
        }
        benchmark::DoNotOptimize(blocks);
        for (int index = 0; index < kBatch; ++index) {
            FreeMemory(blocks[index], kMemDefault);
        }
    }
    ReportPerOperation(state, kBatch);
}

void BM_OperatorNew(benchmark::State& state) {
    size_t largest = static_cast<size_t>(state.range(0));
    char* blocks[kBatch];
    for (auto _ : state) {
        for (int index = 0; index < kBatch; ++index) {
            blocks[index] = new char[SizeOf(index, largest)];
        }
        // A new-expression and its delete may be elided as a pair, so the pointers have to escape
        // here too.
        benchmark::DoNotOptimize(blocks);
        for (int index = 0; index < kBatch; ++index) {
            delete[] blocks[index];
        }
    }
    ReportPerOperation(state, kBatch);
}

// The arguments run 16, 32, 64, 128 and 256, each with one thread and with four. Wall-clock time
// is used so that time a thread spends blocked on a lock counts as well.
BENCHMARK(BM_Malloc)->RangeMultiplier(2)->Range(16, 256)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_AllocateMemory)->RangeMultiplier(2)->Range(16, 256)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_OperatorNew)->RangeMultiplier(2)->Range(16, 256)->Threads(1)->Threads(4)->UseRealTime();

// The three sides interleaved in each iteration, so that a loaded machine slows them
// alike: allocate_x and new_x are the time per allocation and release over malloc's.
constexpr int kRounds = 32;

// Returns the nanoseconds taken by 32 rounds of 64 blocks, 2048 allocations and releases in all.
// The clock is read once on each side of them, which spreads its cost thin. The callables are
// template parameters, so a call to them can be inlined.
template <class Allocate, class Release>
double TimeBatches(size_t largest, Allocate allocate, Release release) {
    void* blocks[kBatch];
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        for (int index = 0; index < kBatch; ++index) {
            blocks[index] = allocate(SizeOf(index, largest));
        }
        benchmark::DoNotOptimize(blocks);
        for (int index = 0; index < kBatch; ++index) {
            release(blocks[index]);
        }
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void BM_AllocatorAgainstMalloc(benchmark::State& state) {
    size_t largest = static_cast<size_t>(state.range(0));
    double mallocTime = 0;
    double allocateTime = 0;
    double newTime = 0;
    for (auto _ : state) {
        mallocTime += TimeBatches(largest, [](size_t size) { return std::malloc(size); }, [](void* block) { std::free(block); });
        allocateTime += TimeBatches(
            largest, [](size_t size) { return AllocateMemory(size, 16, kMemDefault, 0, __FILE__, __LINE__); },
            [](void* block) { FreeMemory(block, kMemDefault); });
        newTime += TimeBatches(
            largest, [](size_t size) { return static_cast<void*>(new char[size]); },
            [](void* block) { delete[] static_cast<char*>(block); });
    }
    // Each side ran this many operations: 10 iterations make 10 * 32 * 64 = 20480.
    double operations = static_cast<double>(state.iterations()) * kRounds * kBatch;
    // Already in nanoseconds, so no rate flag. Counters are summed over the threads, and
    // kAvgThreads divides that sum: four threads reporting 20, 22, 18 and 20 show as 20.
    state.counters["malloc_ns"] = benchmark::Counter(mallocTime / operations, benchmark::Counter::kAvgThreads);
    state.counters["allocate_ns"] = benchmark::Counter(allocateTime / operations, benchmark::Counter::kAvgThreads);
    state.counters["new_ns"] = benchmark::Counter(newTime / operations, benchmark::Counter::kAvgThreads);
    // Both sums cover the same number of operations, so their quotient needs no further scaling:
    // 3000 ns against 2000 ns gives 1.5.
    state.counters["allocate_x"] = benchmark::Counter(allocateTime / mallocTime, benchmark::Counter::kAvgThreads);
    state.counters["new_x"] = benchmark::Counter(newTime / mallocTime, benchmark::Counter::kAvgThreads);
}

BENCHMARK(BM_AllocatorAgainstMalloc)->RangeMultiplier(2)->Range(16, 256)->Threads(1)->Threads(4)->UseRealTime();

constexpr int kTempBlocks = 16;

// Scratch memory of a frame: a handful of blocks, released in reverse order (in order
// for a stack), in allocation order (out of order), or taken from the heap.
enum class Release { kInOrder, kOutOfOrder };

// The thread's temporary allocator is set up before the timed loop and released after it, so
// neither cost is measured. Every block is freed within its iteration, which leaves none in use
// when the allocator goes.
void RunTemporary(benchmark::State& state, MemoryLabel label, Release release) {
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    void* blocks[kTempBlocks];
    for (auto _ : state) {
        for (int index = 0; index < kTempBlocks; ++index) {
            blocks[index] = AllocateMemory(SizeOf(index, 256), 16, label, 0, __FILE__, __LINE__);
        }
        benchmark::DoNotOptimize(blocks);
        for (int step = 0; step < kTempBlocks; ++step) {
            // In order, the index runs from 15 down to 0, the newest block first; out of order, it
            // runs from 0 up to 15.
            int index = release == Release::kInOrder ? kTempBlocks - 1 - step : step;
            FreeMemory(blocks[index], label);
        }
    }
    GetMemoryManager().ReleaseThreadAllocator();
    ReportPerOperation(state, kTempBlocks);
}

void BM_TempAllocatorInOrder(benchmark::State& state) { RunTemporary(state, kMemDefaultTemp, Release::kInOrder); }
void BM_TempAllocatorOutOfOrder(benchmark::State& state) { RunTemporary(state, kMemDefaultTemp, Release::kOutOfOrder); }
void BM_TempPatternOnDefaultAllocator(benchmark::State& state) { RunTemporary(state, kMemDefault, Release::kInOrder); }

// Registered without arguments, since RunTemporary fixes the largest size at 256.
BENCHMARK(BM_TempAllocatorInOrder);
BENCHMARK(BM_TempAllocatorOutOfOrder);
BENCHMARK(BM_TempPatternOnDefaultAllocator);

}  // namespace
