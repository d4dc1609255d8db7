#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <ctime>

typedef pthread_t ThreadID;

enum ThreadPriority {
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

// An engine thread over a POSIX thread. While its function runs the thread owns a
// temporary stack allocator. One owner controls a Thread; its operations are not locked.
class Thread {
public:
    typedef void* (*ThreadFunction)(void* userData);

    // The temporary stack allocator every engine thread gets for its lifetime.
    static constexpr size_t kTempAllocatorSize = 128 * 1024;

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // A stack size of 0 keeps the system default. The processor hint is stored, not used.
    // False when the system could not start the thread; the function then never runs.
    bool Run(ThreadFunction function, void* userData, size_t stackSize = 0, int processor = -1);
    // Raises the quit request when asked, then joins the thread.
    void WaitForExit(bool requestQuit = false);
    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority; }

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    // The thread's function polls this in its loop and returns once it is set.
    bool IsQuitRequested() const { return m_QuitRequested.load(std::memory_order_acquire); }
    void RequestQuit() { m_QuitRequested.store(true, std::memory_order_release); }

    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    int GetProcessor() const { return m_Processor; }

    static void Sleep(double seconds);
    // How Sleep splits its argument: whole seconds and nanoseconds at microsecond resolution.
    static timespec SleepDuration(double seconds);
    // The scheduling priority a kind maps to under a policy's range; kinds outside the
    // table are treated as normal.
    static int SchedulingPriority(int priority, int minimum, int maximum, int normal);

    static ThreadID GetCurrentThreadID();
    static bool IsCurrentThread(ThreadID thread);
    static void SetMainThreadID(ThreadID thread);
    static ThreadID GetMainThreadID();

private:
    static void* RunThreadWrapper(void* thread);
    void ApplyPriority(ThreadPriority priority);

    pthread_t m_Thread;
    bool m_HasHandle;
    int m_DefaultPriority;
    int m_Processor;
    void* m_UserData;
    ThreadFunction m_Function;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    ThreadPriority m_Priority;
    const char* m_Name;
};

bool CurrentThreadIsMainThread();
