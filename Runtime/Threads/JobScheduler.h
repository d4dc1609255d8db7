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
// touches no line a taker writes on every job. From a deep queue a taker claims a few
// jobs at once, and one that loses a claim backs off, so that takers do not pass the head's
// line back and forth on every job. A few idle workers spin a while before they sleep,
// looking at the rings only now and then; the submitter wakes a sleeper only when none
// spins, and a worker that takes a job while more wait wakes the next, so that no system
// call falls on the submitter per job. A group's waiter sleeps only on its last job.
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
    // Jobs a taker claims at once from a deep queue: fewer claims on the shared head.
    static constexpr int kMostJobsPerTake = 8;

    // A queued job. Written by the submitter before the ring's tail passes it; a taker may
    // read it while the slot is being reused, but then fails its claim and drops the copy.
    // A line each, so that a taker reading a job does not take the line the submitter
    // fills next.
    struct alignas(64) JobSlot {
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
        // The takers' side: the oldest job not yet taken.
        alignas(64) std::atomic<uint32_t> head{0};
        // The count of jobs finished, apart from the head: every job writes both.
        alignas(64) std::atomic<uint32_t> finished{0};
        // The waiter is asleep, or about to be, on finishedSignal.
        std::atomic<bool> waiting{false};
        // Signalled by the job that finishes the group while its waiter sleeps.
        Semaphore finishedSignal;
        alignas(64) JobSlot slots[kRingSize];
    };

    static void* WorkerLoop(void* scheduler);
    static bool IsValidGroup(JobGroupID group) { return static_cast<unsigned>(group) < static_cast<unsigned>(kGroupCount); }
    // Takes up to most of a group's oldest jobs, and no more than the taker's share of
    // those queued, so that a deep queue is taken a few jobs a claim and a shallow one a
    // job at a time. With a limit, only jobs older than the limit's id are taken. The
    // count taken, 0 when there is none.
    int TakeJobs(JobGroup& group, Job* jobs, int most, const uint32_t* olderThan = nullptr) const;
    // Takes the next jobs of the highest priority, the oldest between equal ones (never
    // passing an older job of another group of that priority), and answers their group;
    // null when there is none.
    JobGroup* GetNextJobs(Job* jobs, int& count);
    // Jobs queued and not yet taken, over all groups.
    int PendingJobs() const;
    // Runs the jobs in order and counts them finished.
    void RunJobs(JobGroup& group, const Job* jobs, int count);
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
    // Under the submit lock, on the lock's line: the workers never read it.
    uint32_t m_NextJobID;
    // Idle workers sleep here.
    Semaphore m_JobSemaphore;
};

// The process-wide scheduler, made during engine graphics initialisation with the
// machine's processor count (one worker fewer than processors).
void CreateJobScheduler(int processorCount);
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
