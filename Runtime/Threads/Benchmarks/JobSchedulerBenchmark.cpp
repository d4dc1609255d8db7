// The latency of a batch of 1,000 jobs in one group, submitted and waited for, with the
// machine's workers, with one and with none (every job inside its submission): tiny jobs
// show the scheduler's own cost per job, jobs of about 10 microseconds of work how far
// the workers speed work up. The counter "cores" is the machine's processor count, "load"
// its one-minute load average as the run ends: on a shared machine the workers get no
// more than their share of the cores.
#include "Runtime/Threads/JobScheduler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

constexpr int kJobs = 1000;

int Tiny(void* data) { return *static_cast<int*>(data) + 1; }

// A fixed amount of arithmetic, so that a job's work does not grow when the machine is
// busy.
uint64_t Work(uint64_t rounds) {
    uint64_t value = 88172645463325252ull;
    for (uint64_t round = 0; round < rounds; ++round) {
        value ^= value << 13;
        value ^= value >> 7;
        value ^= value << 17;
    }
    return value;
}

double ThreadMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec * 1e-3;
}

// Rounds of Work that take about 10 microseconds of processor time on this machine,
// measured on the thread's own clock so that a busy machine does not shrink them.
uint64_t TenMicrosecondRounds() {
    static const uint64_t rounds = [] {
        uint64_t probe = 1 << 16;
        for (;;) {
            double start = ThreadMicroseconds();
            benchmark::DoNotOptimize(Work(probe));
            double elapsed = ThreadMicroseconds() - start;
            if (elapsed > 20000) {
                return static_cast<uint64_t>(probe * 10.0 / elapsed);
            }
            probe *= 2;
        }
    }();
    return rounds;
}

int TenMicroseconds(void* data) { return static_cast<int>(Work(*static_cast<uint64_t*>(data))); }

int MachineProcessors() {
    int processors = static_cast<int>(std::thread::hardware_concurrency());
    return processors > 0 ? processors : 1;
}

double MachineLoad() {
    double load[1];
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

int MachineWorkers() { return MachineProcessors() > 1 ? MachineProcessors() - 1 : 1; }

void RunThousandJobs(benchmark::State& state, JobScheduler::JobFunction function, void* data) {
    JobScheduler scheduler(static_cast<int>(state.range(0)));
    double submitting = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int group = scheduler.CreateJobGroup(1);
        for (int job = 0; job < kJobs; ++job) {
            scheduler.SubmitJob(group, function, data, nullptr);
        }
        submitting += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        scheduler.WaitForGroup(group);
    }
    // How much of a batch's time its submission takes, the rest being the wait.
    state.counters["submit_us"] = submitting / static_cast<double>(state.iterations());
    state.counters["per_job"] = benchmark::Counter(static_cast<double>(state.iterations()) * kJobs,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cores"] = MachineProcessors();
    state.counters["load"] = MachineLoad();
}

void BM_ThousandTinyJobs(benchmark::State& state) {
    int input = 1;
    RunThousandJobs(state, Tiny, &input);
}

void BM_ThousandTenMicrosecondJobs(benchmark::State& state) {
    uint64_t rounds = TenMicrosecondRounds();
    RunThousandJobs(state, TenMicroseconds, &rounds);
}

BENCHMARK(BM_ThousandTinyJobs)->ArgName("workers")->Arg(0)->Arg(1)->Arg(MachineWorkers())->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ThousandTenMicrosecondJobs)->ArgName("workers")->Arg(0)->Arg(MachineWorkers())->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
