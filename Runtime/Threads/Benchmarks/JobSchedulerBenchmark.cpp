// The latency of a batch of 1,000 tiny jobs: one group, submitted and waited for, with
// the machine's workers and with none (every job inside its submission).
#include "Runtime/Threads/JobScheduler.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr int kJobs = 1000;

int Tiny(void* data) { return *static_cast<int*>(data) + 1; }

void BM_ThousandTinyJobs(benchmark::State& state) {
    JobScheduler scheduler(static_cast<int>(state.range(0)));
    int input = 1;
    for (auto _ : state) {
        int group = scheduler.CreateJobGroup(1);
        for (int job = 0; job < kJobs; ++job) {
            scheduler.SubmitJob(group, Tiny, &input, nullptr);
        }
        scheduler.WaitForGroup(group);
    }
    state.counters["per_job"] = benchmark::Counter(static_cast<double>(state.iterations()) * kJobs,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

int MachineWorkers() {
    int processors = static_cast<int>(std::thread::hardware_concurrency());
    return processors > 1 ? processors - 1 : 1;
}

BENCHMARK(BM_ThousandTinyJobs)->ArgName("workers")->Arg(0)->Arg(1)->Arg(MachineWorkers())->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
