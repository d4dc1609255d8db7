#include "Runtime/Threads/JobScheduler.h"

#include "Runtime/Utilities/AtomicOps.h"
#include "Runtime/Utilities/LogAssert.h"

#include <sched.h>

#include <algorithm>
#include <chrono>

namespace {

JobScheduler* gJobScheduler = nullptr;

// Long enough to bridge the gap between the batches of a frame's work, short enough
// not to hold a core that other programs want.
constexpr std::chrono::microseconds kSpinTime(50);
// Looks at the condition between looks at the clock.
constexpr int kSpinRoundsPerLook = 32;
// Pauses between looks at the condition: every look shares the lines the condition reads,
// which costs their writer a transfer on its next store.
constexpr int kPausesPerRound = 32;
// The longest wait after a lost claim.
constexpr int kMostBackOffPauses = 64;

// Between groups of equal priority the older job goes first; comparing the difference
// keeps the order when the id counter wraps around.
bool IsOlder(uint32_t id, uint32_t than) { return static_cast<int32_t>(id - than) < 0; }

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#endif
}

// Spins until the condition holds (true) or the spin time has passed (false).
template <class Condition>
bool SpinUntil(Condition condition) {
    auto end = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int round = 0; round < kSpinRoundsPerLook; ++round) {
            if (condition()) {
                return true;
            }
            for (int pause = 0; pause < kPausesPerRound; ++pause) {
                CpuRelax();
            }
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        // Threads with work, ours or other programs', go first on a busy machine.
        sched_yield();
    }
}

}  // namespace

void JobScheduler::SubmitLock::Lock() {
    int spins = 0;
    while (m_Held.exchange(true, std::memory_order_acquire)) {
        while (m_Held.load(std::memory_order_relaxed)) {
            CpuRelax();
            // A holder that lost its core gets it back sooner.
            if (++spins % 64 == 0) {
                sched_yield();
            }
        }
    }
}

JobScheduler::JobScheduler(int workerCount)
    : m_WorkerCount(workerCount),
      m_Workers(nullptr),
      m_Quit(false),
      m_SleepingWorkers(0),
      m_SpinningWorkers(0),
      m_WakeUpsOnTheirWay(0),
      m_NextJobID(0) {
    if (m_WorkerCount < 1) {
        return;
    }
    m_Workers = new Thread[m_WorkerCount];
    for (int index = 0; index < m_WorkerCount; ++index) {
        m_Workers[index].SetName("OrvexWorker");
        m_Workers[index].Run(WorkerLoop, this, 0, -1);
    }
}

// Jobs still pending are not run.
JobScheduler::~JobScheduler() {
    if (m_WorkerCount > 0) {
        m_Quit.store(true, std::memory_order_release);
        FullMemoryBarrier();
        m_WakeUpsOnTheirWay.fetch_add(m_WorkerCount, std::memory_order_relaxed);
        for (int index = 0; index < m_WorkerCount; ++index) {
            m_JobSemaphore.Signal();
        }
        for (int index = 0; index < m_WorkerCount; ++index) {
            m_Workers[index].WaitForExit(true);
        }
        delete[] m_Workers;
    }
}

JobScheduler::JobGroupID JobScheduler::CreateJobGroup(int priority) {
    {
        SubmitLock::AutoLock lock(m_SubmitLock);
        for (int index = 0; index < kGroupCount; ++index) {
            if (m_Groups[index].free) {
                m_Groups[index].priority.store(static_cast<int16_t>(priority), std::memory_order_relaxed);
                m_Groups[index].free = false;
                return index;
            }
        }
    }
    ErrorString("JobScheduler: too many job groups");
    return -1;
}

bool JobScheduler::SubmitJob(JobGroupID groupID, JobFunction function, void* userData, int* result) {
    if (m_WorkerCount <= 0) {
        int value = function(userData);
        if (result) {
            *result = value;
        }
        return true;
    }
    if (!IsValidGroup(groupID)) {
        ErrorString("Invalid job group ID");
        return false;
    }
    JobGroup& group = m_Groups[groupID];
    for (;;) {
        {
            SubmitLock::AutoLock lock(m_SubmitLock);
            uint32_t tail = group.tail.load(std::memory_order_relaxed);
            if (tail - group.knownHead >= kRingSize) {
                group.knownHead = group.head.load(std::memory_order_acquire);
            }
            if (tail - group.knownHead < kRingSize) {
                JobSlot& slot = group.slots[tail % kRingSize];
                slot.function.store(function, std::memory_order_relaxed);
                slot.userData.store(userData, std::memory_order_relaxed);
                slot.result.store(result, std::memory_order_relaxed);
                slot.id.store(m_NextJobID++, std::memory_order_relaxed);
                // Counted before it can be taken, so that the group never looks finished
                // while it runs.
                group.submitted.store(group.submitted.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
                group.tail.store(tail + 1, std::memory_order_seq_cst);
                break;
            }
        }
        // The ring is full: make room as the waiter would, by running the oldest job here.
        Job oldest;
        if (TakeJobs(group, &oldest, 1) > 0) {
            RunJobs(group, &oldest, 1);
        }
    }
    // A spinning worker takes the job; a woken one passes the wake-up on when more jobs
    // wait. The sleepers are counted first: their count changes far less often than the
    // spinners'. Pairs with a worker's counts before its last look at the pending jobs.
    if (m_SleepingWorkers.load(std::memory_order_seq_cst) != 0 && m_SpinningWorkers.load(std::memory_order_seq_cst) == 0) {
        WakeWorkers(1);
    }
    return true;
}

int JobScheduler::PendingJobs() const {
    int pending = 0;
    for (const JobGroup& group : m_Groups) {
        // The head first: the tail only grows, so the difference is never negative.
        uint32_t head = group.head.load(std::memory_order_seq_cst);
        pending += static_cast<int>(group.tail.load(std::memory_order_seq_cst) - head);
    }
    return pending;
}

void JobScheduler::WakeWorkers(int most) {
    // Pairs with a worker's count of sleepers before its last look at the pending jobs:
    // either it sees this job or this sees it asleep.
    int sleepers = m_SleepingWorkers.load(std::memory_order_seq_cst);
    if (sleepers == 0) {
        return;
    }
    int wanted = std::min({sleepers, PendingJobs(), most});
    int onTheirWay = m_WakeUpsOnTheirWay.load(std::memory_order_relaxed);
    while (onTheirWay < wanted) {
        if (m_WakeUpsOnTheirWay.compare_exchange_weak(onTheirWay, onTheirWay + 1, std::memory_order_acq_rel)) {
            m_JobSemaphore.Signal();
            ++onTheirWay;
        }
    }
}

int JobScheduler::TakeJobs(JobGroup& group, Job* jobs, int most, const uint32_t* olderThan) const {
    uint32_t head = group.head.load(std::memory_order_acquire);
    // The tail is read again only once the head has caught up with it: every read of it
    // costs the submitter a transfer of its line on the next job.
    uint32_t tail = group.tail.load(std::memory_order_acquire);
    int backOff = 1;
    for (;;) {
        if (static_cast<int32_t>(tail - head) <= 0) {
            tail = group.tail.load(std::memory_order_acquire);
            if (head == tail) {
                return 0;
            }
        }
        int share = static_cast<int>((tail - head) / static_cast<uint32_t>(m_WorkerCount + 1));
        int wanted = std::max(1, std::min(most, share));
        // Read before the claim: once the head has passed them the submitter may refill
        // the slots, and then the claim fails.
        int count = 0;
        for (; count < wanted; ++count) {
            const JobSlot& slot = group.slots[(head + count) % kRingSize];
            Job& job = jobs[count];
            job.id = slot.id.load(std::memory_order_relaxed);
            if (olderThan && !IsOlder(job.id, *olderThan)) {
                break;
            }
            job.function = slot.function.load(std::memory_order_relaxed);
            job.userData = slot.userData.load(std::memory_order_relaxed);
            job.result = slot.result.load(std::memory_order_relaxed);
        }
        if (count == 0) {
            // Another group's job is older now: the caller chooses again.
            return 0;
        }
        if (group.head.compare_exchange_weak(head, head + count, std::memory_order_acq_rel,
                                             std::memory_order_acquire)) {
            return count;
        }
        // Lost to another taker: back off longer each time, so that under contention one
        // taker at a time holds the line for a run of claims.
        for (int pause = 0; pause < backOff; ++pause) {
            CpuRelax();
        }
        backOff = std::min(backOff * 2, kMostBackOffPauses);
    }
}

JobScheduler::JobGroup* JobScheduler::GetNextJobs(Job* jobs, int& count) {
    for (;;) {
        JobGroup* chosen = nullptr;
        int16_t chosenPriority = 0;
        uint32_t chosenID = 0;
        // The oldest job of another group of the chosen priority, which the claim must not
        // pass.
        bool limited = false;
        uint32_t limit = 0;
        for (JobGroup& group : m_Groups) {
            uint32_t head = group.head.load(std::memory_order_acquire);
            if (head == group.tail.load(std::memory_order_acquire)) {
                continue;
            }
            int16_t priority = group.priority.load(std::memory_order_relaxed);
            uint32_t id = group.slots[head % kRingSize].id.load(std::memory_order_relaxed);
            if (!chosen || priority > chosenPriority || (priority == chosenPriority && IsOlder(id, chosenID))) {
                limited = chosen && priority == chosenPriority;
                limit = chosenID;
                chosen = &group;
                chosenPriority = priority;
                chosenID = id;
            } else if (priority == chosenPriority && (!limited || IsOlder(id, limit))) {
                limited = true;
                limit = id;
            }
        }
        if (!chosen) {
            return nullptr;
        }
        // Another thread may have taken them meanwhile: then look again.
        count = TakeJobs(*chosen, jobs, kMostJobsPerTake, limited ? &limit : nullptr);
        if (count > 0) {
            return chosen;
        }
    }
}

void JobScheduler::RunJobs(JobGroup& group, const Job* jobs, int count) {
    for (int index = 0; index < count; ++index) {
        const Job& job = jobs[index];
        int value = job.function(job.userData);
        if (job.result) {
            FullMemoryBarrier();
            *job.result = value;
        }
    }
    // The release publishes the results to a waiter that sees the count complete; the
    // order against the waiting flag is the waiter's, below.
    uint32_t finished = group.finished.fetch_add(static_cast<uint32_t>(count), std::memory_order_seq_cst) + count;
    if (group.waiting.load(std::memory_order_seq_cst) && finished == group.submitted.load(std::memory_order_acquire)) {
        group.finishedSignal.Signal();
    }
}

bool JobScheduler::TrySpinForWork() {
    // Every spinner races for each new job, so a few of them are enough to take what a
    // submitter hands out; the others sleep until jobs pile up.
    int spinners = m_SpinningWorkers.load(std::memory_order_relaxed);
    do {
        if (spinners >= kMostSpinningWorkers) {
            return false;
        }
    } while (!m_SpinningWorkers.compare_exchange_weak(spinners, spinners + 1, std::memory_order_relaxed));
    bool found = SpinUntil([this] { return PendingJobs() > 0 || m_Quit.load(std::memory_order_relaxed); });
    // Before the count of sleepers and the last look at the pending jobs.
    m_SpinningWorkers.fetch_sub(1, std::memory_order_seq_cst);
    return found;
}

void* JobScheduler::WorkerLoop(void* data) {
    JobScheduler* scheduler = static_cast<JobScheduler*>(data);
    while (!scheduler->m_Quit.load(std::memory_order_acquire)) {
        Job jobs[kMostJobsPerTake];
        int count = 0;
        if (JobGroup* group = scheduler->GetNextJobs(jobs, count)) {
            // More work than this worker: pass the wake-up on.
            if (scheduler->PendingJobs() > 0) {
                scheduler->WakeWorkers(scheduler->m_WorkerCount);
            }
            scheduler->RunJobs(*group, jobs, count);
            continue;
        }
        if (scheduler->TrySpinForWork()) {
            continue;
        }
        scheduler->m_SleepingWorkers.fetch_add(1, std::memory_order_seq_cst);
        if (scheduler->PendingJobs() == 0 && !scheduler->m_Quit.load(std::memory_order_seq_cst)) {
            scheduler->m_JobSemaphore.WaitForSignal();
            scheduler->m_WakeUpsOnTheirWay.fetch_sub(1, std::memory_order_acq_rel);
        }
        scheduler->m_SleepingWorkers.fetch_sub(1, std::memory_order_seq_cst);
    }
    return nullptr;
}

void JobScheduler::WaitUntilFinished(JobGroup& group) {
    auto finished = [&group] {
        return group.finished.load(std::memory_order_acquire) == group.submitted.load(std::memory_order_relaxed);
    };
    if (SpinUntil(finished)) {
        return;
    }
    // Pairs with the last job's look at the flag after its count: either that job sees the
    // waiter or the waiter sees the count complete.
    group.waiting.store(true, std::memory_order_seq_cst);
    while (group.finished.load(std::memory_order_seq_cst) != group.submitted.load(std::memory_order_seq_cst)) {
        group.finishedSignal.WaitForSignal();
    }
    group.waiting.store(false, std::memory_order_relaxed);
}

void JobScheduler::WaitForGroup(JobGroupID groupID) {
    if (!IsValidGroup(groupID)) {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupID];
    if (m_WorkerCount > 0) {
        // Never idle while the group has work: run its pending jobs here, oldest first.
        Job jobs[kMostJobsPerTake];
        while (int count = TakeJobs(group, jobs, kMostJobsPerTake)) {
            RunJobs(group, jobs, count);
        }
        WaitUntilFinished(group);
    }
    SubmitLock::AutoLock lock(m_SubmitLock);
    group.free = true;
}

void CreateJobScheduler(int processorCount) {
    if (gJobScheduler) {
        ErrorString("JobScheduler: already created");
        return;
    }
    gJobScheduler = new JobScheduler(processorCount - 1);
}

void DestroyJobScheduler() {
    delete gJobScheduler;
    gJobScheduler = nullptr;
}

JobScheduler* GetJobScheduler() { return gJobScheduler; }
