#include "Runtime/Threads/JobScheduler.h"

#include "Runtime/Utilities/AtomicOps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

JobScheduler* gJobScheduler = nullptr;

// Between groups of equal priority the older job goes first; comparing the difference
// keeps the order when the id counter wraps around.
bool IsOlder(uint32_t id, uint32_t than) { return static_cast<int32_t>(id - than) < 0; }

}  // namespace

JobScheduler::JobScheduler(int workerCount)
    : m_WorkerCount(workerCount), m_Workers(nullptr), m_NextJobID(0), m_Quit(false) {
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
}

JobScheduler::JobGroupID JobScheduler::CreateJobGroup(int priority) {
    {
        Mutex::AutoLock lock(m_JobMutex);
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
    Job* job = new Job;
    {
        Mutex::AutoLock lock(m_JobMutex);
        job->function = function;
        job->userData = userData;
        job->result = result;
        job->group = &m_Groups[group];
        job->id = m_NextJobID++;
        m_Groups[group].pending.PushBack(*job);
    }
    m_JobSemaphore.Signal();
    return true;
}

JobScheduler::Job* JobScheduler::GetNextJob() {
    Mutex::AutoLock lock(m_JobMutex);
    Job* chosen = nullptr;
    for (JobGroup& group : m_Groups) {
        if (group.pending.empty()) {
            continue;
        }
        Job* candidate = JobOf(group.pending.First());
        if (!chosen || group.priority > chosen->group->priority ||
            (group.priority == chosen->group->priority && IsOlder(candidate->id, chosen->id))) {
            chosen = candidate;
        }
    }
    if (chosen) {
        chosen->group->running.PushBack(*chosen);
    }
    return chosen;
}

void JobScheduler::RunJob(Job* job) {
    int value = job->function(job->userData);
    if (job->result) {
        FullMemoryBarrier();
        *job->result = value;
    }
    Mutex::AutoLock lock(m_JobMutex);
    job->Unlink();
    job->group->finished.Signal();
    delete job;
}

void* JobScheduler::WorkerLoop(void* data) {
    JobScheduler* scheduler = static_cast<JobScheduler*>(data);
    while (!scheduler->m_Quit.load(std::memory_order_acquire)) {
        if (Job* job = scheduler->GetNextJob()) {
            scheduler->RunJob(job);
        }
        scheduler->m_JobSemaphore.WaitForSignal();
    }
    return nullptr;
}

void JobScheduler::WaitForGroup(JobGroupID groupID) {
    if (!IsValidGroup(groupID)) {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupID];
    Mutex::AutoLock lock(m_JobMutex);
    if (m_WorkerCount > 0) {
        // Never idle while the group has work: run its pending jobs here, oldest first.
        while (!group.pending.empty()) {
            Job* job = JobOf(group.pending.First());
            group.running.PushBack(*job);
            m_JobMutex.Unlock();
            RunJob(job);
            m_JobMutex.Lock();
        }
        while (!group.running.empty()) {
            m_JobMutex.Unlock();
            group.finished.WaitForSignal();
            m_JobMutex.Lock();
        }
    }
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
