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
// Rounds between looks at the clock.
constexpr int kSpinRoundsPerLook = 32;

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
            CpuRelax();
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        // Threads with work, ours or other programs', go first on a busy machine.
        sched_yield();
    }
}

}  // namespace

void JobScheduler::JobListLock::Lock() {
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
      m_NextJobID(0),
      m_Quit(false),
      m_PendingJobs(0),
      m_SleepingWorkers(0),
      m_WakeUpsOnTheirWay(0) {
    if (m_WorkerCount < 1) {
        return;
    }
    m_Workers = new Thread[m_WorkerCount];
    for (int index = 0; index < m_WorkerCount; ++index) {
        m_Workers[index].SetName("OrvexWorker");
        m_Workers[index].Run(WorkerLoop, this, 0, -1);
    }
}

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
    // Jobs still pending are not run, but their records go.
    for (JobGroup& group : m_Groups) {
        while (!group.pending.empty()) {
            delete JobOf(group.pending.First());
        }
    }
    while (!m_FreeJobs.empty()) {
        delete JobOf(m_FreeJobs.First());
    }
}

JobScheduler::JobGroupID JobScheduler::CreateJobGroup(int priority) {
    {
        JobListLock::AutoLock lock(m_JobMutex);
        for (int index = 0; index < kGroupCount; ++index) {
            if (m_Groups[index].free) {
                m_Groups[index].priority = static_cast<int16_t>(priority);
                m_Groups[index].free = false;
                return index;
            }
        }
    }
    ErrorString("JobScheduler: too many job groups");
    return -1;
}

bool JobScheduler::SubmitJob(JobGroupID group, JobFunction function, void* userData, int* result) {
    if (m_WorkerCount <= 0) {
        int value = function(userData);
        if (result) {
            *result = value;
        }
        return true;
    }
    if (!IsValidGroup(group)) {
        ErrorString("Invalid job group ID");
        return false;
    }
    m_Groups[group].unfinished.fetch_add(1, std::memory_order_relaxed);
    {
        JobListLock::AutoLock lock(m_JobMutex);
        Job* job = NewJob();
        job->function = function;
        job->userData = userData;
        job->result = result;
        job->group = &m_Groups[group];
        job->id = m_NextJobID++;
        m_Groups[group].pending.PushBack(*job);
        m_PendingJobs.fetch_add(1, std::memory_order_seq_cst);
    }
    WakeWorkers();
    return true;
}

void JobScheduler::WakeWorkers() {
    // Pairs with a worker's count of sleepers before its last look at the pending jobs:
    // either it sees this job or this sees it asleep.
    int sleepers = m_SleepingWorkers.load(std::memory_order_seq_cst);
    if (sleepers == 0) {
        return;
    }
    int wanted = std::min(sleepers, m_PendingJobs.load(std::memory_order_relaxed));
    int onTheirWay = m_WakeUpsOnTheirWay.load(std::memory_order_relaxed);
    while (onTheirWay < wanted) {
        if (m_WakeUpsOnTheirWay.compare_exchange_weak(onTheirWay, onTheirWay + 1, std::memory_order_acq_rel)) {
            m_JobSemaphore.Signal();
            ++onTheirWay;
        }
    }
}

bool JobScheduler::ReservePendingJob() {
    int pending = m_PendingJobs.load(std::memory_order_relaxed);
    while (pending > 0) {
        if (m_PendingJobs.compare_exchange_weak(pending, pending - 1, std::memory_order_acquire)) {
            return true;
        }
    }
    return false;
}

JobScheduler::Job* JobScheduler::TakePending(JobGroup& group) {
    Job* job = JobOf(group.pending.First());
    job->Unlink();
    return job;
}

JobScheduler::Job* JobScheduler::NewJob() {
    if (m_FreeJobs.empty()) {
        return new Job;
    }
    Job* job = JobOf(m_FreeJobs.First());
    job->Unlink();
    return job;
}

JobScheduler::Job* JobScheduler::GetNextJob(Job* finished) {
    // Idle workers stay off the mutex until there is a job for them.
    bool reserved = ReservePendingJob();
    if (!reserved && !finished) {
        return nullptr;
    }
    JobListLock::AutoLock lock(m_JobMutex);
    if (finished) {
        m_FreeJobs.PushBack(*finished);
    }
    if (!reserved) {
        return nullptr;
    }
    JobGroup* chosen = nullptr;
    for (JobGroup& group : m_Groups) {
        if (group.pending.empty()) {
            continue;
        }
        if (!chosen || group.priority > chosen->priority ||
            (group.priority == chosen->priority &&
             IsOlder(JobOf(group.pending.First())->id, JobOf(chosen->pending.First())->id))) {
            chosen = &group;
        }
    }
    return chosen ? TakePending(*chosen) : nullptr;
}

void JobScheduler::RunJob(Job* job) {
    int value = job->function(job->userData);
    if (job->result) {
        FullMemoryBarrier();
        *job->result = value;
    }
    JobGroup& group = *job->group;
    // The release publishes the result to a waiter that sees the count reach 0; the order
    // against the waiting flag is the waiter's, below.
    if (group.unfinished.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
        group.waiting.load(std::memory_order_seq_cst)) {
        group.finished.Signal();
    }
}

bool JobScheduler::SpinForWork() const {
    return SpinUntil([this] {
        return m_PendingJobs.load(std::memory_order_relaxed) > 0 || m_Quit.load(std::memory_order_relaxed);
    });
}

void* JobScheduler::WorkerLoop(void* data) {
    JobScheduler* scheduler = static_cast<JobScheduler*>(data);
    Job* finished = nullptr;
    while (!scheduler->m_Quit.load(std::memory_order_acquire)) {
        Job* job = scheduler->GetNextJob(finished);
        finished = nullptr;
        if (job) {
            // More work than this worker: pass the wake-up on.
            if (scheduler->m_PendingJobs.load(std::memory_order_relaxed) > 0) {
                scheduler->WakeWorkers();
            }
            scheduler->RunJob(job);
            finished = job;
            continue;
        }
        if (scheduler->SpinForWork()) {
            continue;
        }
        scheduler->m_SleepingWorkers.fetch_add(1, std::memory_order_seq_cst);
        if (scheduler->m_PendingJobs.load(std::memory_order_seq_cst) == 0 &&
            !scheduler->m_Quit.load(std::memory_order_seq_cst)) {
            scheduler->m_JobSemaphore.WaitForSignal();
            scheduler->m_WakeUpsOnTheirWay.fetch_sub(1, std::memory_order_acq_rel);
        }
        scheduler->m_SleepingWorkers.fetch_sub(1, std::memory_order_seq_cst);
    }
    delete finished;
    return nullptr;
}

void JobScheduler::WaitUntilFinished(JobGroup& group) {
    if (SpinUntil([&group] { return group.unfinished.load(std::memory_order_acquire) == 0; })) {
        return;
    }
    // Pairs with the last job's look at the flag after its count: either that job sees the
    // waiter or the waiter sees the count at 0.
    group.waiting.store(true, std::memory_order_seq_cst);
    while (group.unfinished.load(std::memory_order_seq_cst) != 0) {
        group.finished.WaitForSignal();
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
        m_JobMutex.Lock();
        while (!group.pending.empty() && ReservePendingJob()) {
            Job* job = TakePending(group);
            m_JobMutex.Unlock();
            RunJob(job);
            m_JobMutex.Lock();
            m_FreeJobs.PushBack(*job);
        }
        m_JobMutex.Unlock();
        WaitUntilFinished(group);
    }
    JobListLock::AutoLock lock(m_JobMutex);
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
