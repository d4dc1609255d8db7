#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LinkedList.h"

#include <atomic>
#include <cstdint>

// Runs coarse pieces of work on worker threads. Work goes into a job group; the
// submitting thread later waits for the group and, while it waits, runs the group's
// pending jobs itself. With no workers every job runs inside its submission.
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
        List running;
        Semaphore finished;
    };

    static void* WorkerLoop(void* scheduler);
    static bool IsValidGroup(JobGroupID group) { return static_cast<unsigned>(group) < static_cast<unsigned>(kGroupCount); }
    static Job* JobOf(ListNode* node) { return static_cast<Job*>(node); }
    Job* GetNextJob();
    void RunJob(Job* job);

    JobGroup m_Groups[kGroupCount];
    int m_WorkerCount;
    Thread* m_Workers;
    uint32_t m_NextJobID;
    std::atomic<bool> m_Quit;
    // Guards every group's lists, free flags and priorities and the id counter.
    Mutex m_JobMutex;
    // Idle workers sleep here; one post per submitted job.
    Semaphore m_JobSemaphore;
};

// The process-wide scheduler, made during engine graphics initialisation with the
// machine's processor count (one worker fewer than processors).
void CreateJobScheduler(int processorCount);
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
