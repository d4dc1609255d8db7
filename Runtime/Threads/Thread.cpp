/*
 * Wraps a POSIX thread whose life goes from Run through RunThreadWrapper to WaitForExit. Two
 * pieces of state track it: m_Running, set by Run and cleared by the new thread when its function
 * returns, and m_HasHandle, which stays true until the join. A finished thread therefore still
 * needs WaitForExit before Run accepts it again. The quit flag is only a request that the function
 * has to poll. The main thread's ID is kept in one atomic shared by the whole process.
 */
#include "Runtime/Threads/Thread.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/AtomicOps.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

std::atomic<ThreadID> gMainThreadID{};

// Recorded before main; engine initialisation records it again.
struct MainThreadRecorder {
    MainThreadRecorder() { Thread::SetMainThreadID(Thread::GetCurrentThreadID()); }
} gMainThreadRecorder;

}  // namespace

Thread::Thread()
    : m_Thread(),
      m_HasHandle(false),
      m_DefaultPriority(0),
      m_Processor(-1),
      m_UserData(nullptr),
      m_Function(nullptr),
      m_Running(false),
      m_QuitRequested(false),
      m_Priority(kNormalPriority),
      m_Name(nullptr) {}

Thread::~Thread() {
    // Either state needs cleaning up: a finished function leaves an unjoined handle, and a failed
    // creation leaves the running flag without a handle.
    if (m_Running.load(std::memory_order_acquire) || m_HasHandle) {
        ErrorString("***Thread was not cleaned up!***");
        // The thread still writes to this object when its function returns: join it
        // rather than leave it running on freed memory.
        WaitForExit(true);
    }
}

bool Thread::Run(ThreadFunction function, void* userData, size_t stackSize, int processor) {
    if (m_HasHandle) {
        ErrorString("Thread is already running");
        return false;
    }
    m_UserData = userData;
    m_Function = function;
    m_QuitRequested.store(false, std::memory_order_relaxed);
    // Set before the thread exists, because a short function may clear it before pthread_create
    // returns; setting it afterwards would leave it stuck at true.
    m_Running.store(true, std::memory_order_release);
    m_DefaultPriority = 0;

    pthread_attr_t attributes;
    pthread_attr_t* attributesToUse = nullptr;
    if (stackSize != 0) {
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        attributesToUse = &attributes;
    }
    // A failed creation leaves the running flag set; WaitForExit reports it.
    m_HasHandle = pthread_create(&m_Thread, attributesToUse, RunThreadWrapper, this) == 0;
    if (attributesToUse) {
        pthread_attr_destroy(attributesToUse);
    }
    m_Processor = processor;

    // Applies a priority chosen before Run, when there was no thread to apply it to.
    if (m_Priority != kNormalPriority) {
        ApplyPriority(m_Priority);
    }
    return m_HasHandle;
}

void* Thread::RunThreadWrapper(void* data) {
    Thread* thread = static_cast<Thread*>(data);
    // Comes before the function, which may allocate temporary memory at once; the allocator is
    // released below on this same thread.
    GetMemoryManager().ThreadInitialize(kTempAllocatorSize);
    void* result = thread->m_Function(thread->m_UserData);
    // The owner may destroy the object as soon as it sees the flag clear: do not touch
    // it afterwards.
    thread->m_Running.store(false, std::memory_order_release);
    FullMemoryBarrier();
    GetMemoryManager().ReleaseThreadAllocator();
    return result;
}

void Thread::SetPriority(ThreadPriority priority) {
    // Without a live thread the value is only stored, for Run to apply.
    if (IsRunning() && m_HasHandle && priority != m_Priority) {
        ApplyPriority(priority);
    }
    m_Priority = priority;
}

void Thread::ApplyPriority(ThreadPriority priority) {
    if (!m_HasHandle) {
        return;
    }
    int policy = 0;
    sched_param param;
    // A short thread may have returned before its priority is applied (ESRCH): there is
    // nothing left to schedule, and nothing failed.
    int status = pthread_getschedparam(m_Thread, &policy, &param);
    if (status != 0) {
        if (status != ESRCH) {
            ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
        }
        return;
    }
    param.sched_priority = SchedulingPriority(priority, sched_get_priority_min(policy),
                                              sched_get_priority_max(policy), m_DefaultPriority);
    status = pthread_setschedparam(m_Thread, policy, &param);
    if (status != 0 && status != ESRCH) {
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
    }
}

int Thread::SchedulingPriority(int priority, int minimum, int maximum, int normal) {
    switch (priority) {
        case kLowPriority:
            return minimum;
        case kBelowNormalPriority:
            // Halfway from minimum to normal in integer arithmetic: a minimum of 0 and a normal of
            // 9 give 4.
            return minimum + (normal - minimum) / 2;
        case kHighPriority:
            return maximum;
        default:
            return normal;
    }
}

void Thread::WaitForExit(bool requestQuit) {
    if (IsRunning() && requestQuit) {
        RequestQuit();
    }
    if (m_HasHandle) {
        int status = pthread_join(m_Thread, nullptr);
        if (status != 0) {
            char message[64];
            std::snprintf(message, sizeof(message), "Error joining threads: %d", status);
            ErrorString(message);
        }
        // Cleared even if the join failed, so the handle is not joined twice and Run can be used
        // again.
        m_HasHandle = false;
    }
    if (IsRunning()) {
        ErrorString("Thread shouldn't be running anymore");
    }
    m_Running.store(false, std::memory_order_relaxed);
}

timespec Thread::SleepDuration(double seconds) {
    timespec duration = {0, 0};
    // Written as a negation so that NaN, which compares false, also gives zero.
    if (!(seconds > 0.0)) {
        return duration;
    }
    float whole = std::floor(static_cast<float>(seconds));
    long microseconds = static_cast<long>((seconds - whole) * 1000000.0);
    // Rounding to single precision may land just above the value: no negative remainder.
    if (microseconds < 0) {
        // For example, 63.9999985 becomes 64 as a float, leaving about -1.5 microseconds, cut to
        // -1; the result is then exactly 64 seconds.
        microseconds = 0;
    } else if (microseconds > 999999) {
        // Keeps tv_nsec at no more than 999,999,000, within the range nanosleep accepts.
        microseconds = 999999;
    }
    duration.tv_sec = static_cast<time_t>(whole);
    duration.tv_nsec = microseconds * 1000;
    return duration;
}

void Thread::Sleep(double seconds) {
    timespec duration = SleepDuration(seconds);
    // A signal can end the sleep early, since the remaining time is not asked for.
    nanosleep(&duration, nullptr);
}

ThreadID Thread::GetCurrentThreadID() { return pthread_self(); }

bool Thread::IsCurrentThread(ThreadID thread) { return pthread_equal(thread, pthread_self()) != 0; }

void Thread::SetMainThreadID(ThreadID thread) { gMainThreadID.store(thread, std::memory_order_release); }

ThreadID Thread::GetMainThreadID() { return gMainThreadID.load(std::memory_order_acquire); }

bool CurrentThreadIsMainThread() { return Thread::IsCurrentThread(Thread::GetMainThreadID()); }
