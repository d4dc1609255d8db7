#pragma once

#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <cstdint>

// Runs pieces of work on worker threads. Work goes into a job group; the submitting
// thread later waits for the group and, while it waits, runs the group's pending jobs
// itself. With no workers every job runs inside its submission.
//
// Jobs cost little beyond their work. Each group queues its jobs in a ring that the
// submitter fills and any thread takes from with one compare-and-swap, so that submitting
// touches no line a taker writes on every job. A few idle workers spin a while before they
// sleep; the submitter wakes a sleeper only when none spins, and a worker that takes a job
// while more wait wakes the next, so that no system call falls on the submitter per job.
// A group's waiter sleeps only on its last job.
class JobScheduler {
public:
    typedef int (*JobFunction)(void* userData);
    typedef int JobGroupID;

    static constexpr int kGroupCount = 4;

    // workerCount below 1 means no worker threads.
    explicit JobScheduler(int workerCount);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // The index of a group taken for the caller, or -1 when all are taken.
    JobGroupID CreateJobGroup(int priority);
    // False for an invalid group. The result slot, when given, receives the function's
    // result before the group counts the job finished.
    bool SubmitJob(JobGroupID group, JobFunction function, void* userData, int* result);
    // Returns once every job of the group has finished; the group is then free again.
    void WaitForGroup(JobGroupID group);

    int GetWorkerCount() const { return m_WorkerCount; }

private:
    // Jobs a group holds before its submitter runs the oldest itself to make room.
    static constexpr uint32_t kRingSize = 1024;
    static constexpr int kMostSpinningWorkers = 3;

    // A queued job. Written by the submitter before the ring's tail passes it; a taker may
    // read it while the slot is being reused, but then fails its claim and drops the copy.
    struct JobSlot {
        std::atomic<JobFunction> function{nullptr};
        std::atomic<void*> userData{nullptr};
        std::atomic<int*> result{nullptr};
        std::atomic<uint32_t> id{0};
    };
    // A job taken from a ring.
    struct Job {
        JobFunction function;
        void* userData;
        int* result;
        uint32_t id;
    };
    struct JobGroup {
        // Under the submit lock.
        bool free = true;
        std::atomic<int16_t> priority{0};
        // The submitter's side: the next slot to fill, and the count of jobs ever queued.
        alignas(64) std::atomic<uint32_t> tail{0};
        std::atomic<uint32_t> submitted{0};
        // The head as the submitter last read it, under the submit lock.
        uint32_t knownHead = 0;
        // The takers' side: the oldest job not yet taken, and the count of jobs finished.
        alignas(64) std::atomic<uint32_t> head{0};
        std::atomic<uint32_t> finished{0};
        // The waiter is asleep, or about to be, on finishedSignal.
        std::atomic<bool> waiting{false};
        // Signalled by the job that finishes the group while its waiter sleeps.
        Semaphore finishedSignal;
        alignas(64) JobSlot slots[kRingSize];
    };

    static void* WorkerLoop(void* scheduler);
    static bool IsValidGroup(JobGroupID group) { return static_cast<unsigned>(group) < static_cast<unsigned>(kGroupCount); }
    // Takes the oldest job of a group; false when it has none.
    static bool TakeJob(JobGroup& group, Job& job);
    // Takes the next job of the highest priority, the oldest between equal ones, and
    // answers its group; null when there is none.
    JobGroup* GetNextJob(Job& job);
    // Jobs queued and not yet taken, over all groups.
    int PendingJobs() const;
    // Runs the job and counts it finished.
    void RunJob(JobGroup& group, const Job& job);
    // Wakes sleeping workers until as many wake-ups are on their way as there are
    // sleepers or pending jobs, whichever is fewer, and at most most.
    void WakeWorkers(int most);
    // Spins a while for pending work or the quit flag, unless enough workers spin already;
    // false when none came.
    bool TrySpinForWork();
    void WaitUntilFinished(JobGroup& group);

    JobGroup m_Groups[kGroupCount];
    int m_WorkerCount;
    Thread* m_Workers;
    // Under the submit lock.
    uint32_t m_NextJobID;
    std::atomic<bool> m_Quit;
    // Each on a line of its own: every submission reads the sleepers, which change seldom,
    // while the spinners change whenever a worker runs out of work.
    alignas(64) std::atomic<int> m_SleepingWorkers;
    alignas(64) std::atomic<int> m_SpinningWorkers;
    // Posts of the job semaphore that no worker has taken yet.
    alignas(64) std::atomic<int> m_WakeUpsOnTheirWay;
    // Guards the submitters' side of the groups (free flags, priorities, filling the rings)
    // and the id counter. Held for a few stores; takers never touch it.
    class SubmitLock {
    public:
        void Lock();
        void Unlock() { m_Held.store(false, std::memory_order_release); }
        class AutoLock {
        public:
            explicit AutoLock(SubmitLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
            ~AutoLock() { m_Lock.Unlock(); }
            AutoLock(const AutoLock&) = delete;
            AutoLock& operator=(const AutoLock&) = delete;

        private:
            SubmitLock& m_Lock;
        };

    private:
        std::atomic<bool> m_Held{false};
    };
    alignas(64) SubmitLock m_SubmitLock;
    // Idle workers sleep here.
    Semaphore m_JobSemaphore;
};

// The process-wide scheduler, made during engine graphics initialisation with the
// machine's processor count (one worker fewer than processors).
void CreateJobScheduler(int processorCount);
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
