#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LinkedList.h"

#include <atomic>
#include <cstdint>

// Runs pieces of work on worker threads. Work goes into a job group; the submitting
// thread later waits for the group and, while it waits, runs the group's pending jobs
// itself. With no workers every job runs inside its submission.
//
// Jobs cost little beyond their work: idle workers spin a while before they sleep, a
// submission wakes a sleeping worker only while there are fewer wake-ups on their way than
// sleeping workers and pending jobs (so a batch costs at most one post per worker), and a
// group's waiter sleeps only on its last job.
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
    struct JobGroup;
    struct Job : ListNode {
        JobFunction function;
        void* userData;
        int* result;
        JobGroup* group;
        uint32_t id;
    };
    struct JobGroup {
        bool free = true;
        int16_t priority = 0;
        List pending;
        // Jobs submitted and not yet finished, pending or running.
        std::atomic<int> unfinished{0};
        // The waiter is asleep, or about to be, on finished.
        std::atomic<bool> waiting{false};
        // Signalled by the job that finishes the group while its waiter sleeps.
        Semaphore finished;
    };

    static void* WorkerLoop(void* scheduler);
    static bool IsValidGroup(JobGroupID group) { return static_cast<unsigned>(group) < static_cast<unsigned>(kGroupCount); }
    static Job* JobOf(ListNode* node) { return static_cast<Job*>(node); }
    // Recycles the record of a finished job, when given, and takes the next job.
    Job* GetNextJob(Job* finished);
    // Claims one of the pending jobs, which the claimer then takes under the job mutex.
    bool ReservePendingJob();
    // Takes the oldest pending job of a group, claimed before; under the job mutex.
    Job* TakePending(JobGroup& group);
    // A record for a new job, reused where one is free; under the job mutex.
    Job* NewJob();
    // Runs the job and counts it finished; its record is the caller's to recycle.
    void RunJob(Job* job);
    // Wakes sleeping workers until as many wake-ups are on their way as there are
    // sleepers or pending jobs, whichever is fewer.
    void WakeWorkers();
    // Spins a while for pending work or the quit flag; false when none came.
    bool SpinForWork() const;
    void WaitUntilFinished(JobGroup& group);

    JobGroup m_Groups[kGroupCount];
    int m_WorkerCount;
    Thread* m_Workers;
    uint32_t m_NextJobID;
    std::atomic<bool> m_Quit;
    // Jobs in all pending lists that no thread has claimed yet: raised under the job mutex,
    // claimed without it, so that there is always a job for a claim.
    std::atomic<int> m_PendingJobs;
    std::atomic<int> m_SleepingWorkers;
    // Posts of the job semaphore that no worker has taken yet.
    std::atomic<int> m_WakeUpsOnTheirWay;
    // Records of finished jobs, so that a steady flow of jobs allocates nothing.
    List m_FreeJobs;
    // Guards every group's pending list, free flag and priority, the id counter and the
    // free records.
    // Guards the job lists for a few list operations at a time: waiters spin, yielding now
    // and then, instead of sleeping in the kernel for each job.
    class JobListLock {
    public:
        void Lock();
        void Unlock() { m_Held.store(false, std::memory_order_release); }
        class AutoLock {
        public:
            explicit AutoLock(JobListLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
            ~AutoLock() { m_Lock.Unlock(); }
            AutoLock(const AutoLock&) = delete;
            AutoLock& operator=(const AutoLock&) = delete;

        private:
            JobListLock& m_Lock;
        };

    private:
        std::atomic<bool> m_Held{false};
    };
    JobListLock m_JobMutex;
    // Idle workers sleep here.
    Semaphore m_JobSemaphore;
};

// The process-wide scheduler, made during engine graphics initialisation with the
// machine's processor count (one worker fewer than processors).
void CreateJobScheduler(int processorCount);
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
