/*
 * Runs Thread end to end: a Probe is handed to Inspect or LoopUntilQuit on a new thread, and the
 * test looks at the outcome after the thread has been joined. The join is what makes the plain
 * Probe fields readable without a lock. The last two tests check the priority and sleep arithmetic
 * from tables, without starting a thread.
 */
#include "Runtime/Threads/Thread.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Semaphore.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

namespace {

struct Probe {
    // Dereferenced by LoopUntilQuit at once, so it must be set before Run.
    Thread* thread = nullptr;
    // Starts at true so that the false expected from a new thread must have been written by
    // Inspect.
    bool isMainThread = true;
    size_t tempReserved = 0;
    std::string tempOwner;
    size_t stackSize = 0;
    int loops = 0;
};

void* Inspect(void* data) {
    Probe* probe = static_cast<Probe*>(data);
    probe->isMainThread = CurrentThreadIsMainThread();
    MemoryManager& manager = GetMemoryManager();
    probe->tempReserved = manager.AllocatorForLabel(kMemDefaultTemp)->ReservedBytes();
    // Allocates under the temporary label, then asks which allocator owns the block, so the name
    // shows where the request really went.
    void* scratch = AllocateMemory(100, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
    probe->tempOwner = manager.FindOwningAllocator(scratch)->Name();
    FreeMemory(scratch, kMemDefaultTemp);

    pthread_attr_t attributes;
    // Asks the running thread for its actual attributes, which need destroying after use.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &probe->stackSize);
    pthread_attr_destroy(&attributes);
    return probe;
}

void* LoopUntilQuit(void* data) {
    Probe* probe = static_cast<Probe*>(data);
    while (!probe->thread->IsQuitRequested()) {
        ++probe->loops;
        Thread::Sleep(0.001);
    }
    return nullptr;
}

}  // namespace

TEST(Thread, RunsItsFunctionWithATemporaryStackAllocator) {
    Probe probe;
    Thread thread;
    thread.Run(Inspect, &probe, 512 * 1024);
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(probe.isMainThread);
    EXPECT_EQ(Thread::kTempAllocatorSize, probe.tempReserved);
    EXPECT_EQ("ALLOC_TEMP_THREAD", probe.tempOwner);
    EXPECT_GE(probe.stackSize, 512u * 1024u);
}

TEST(Thread, TheTestsRunOnTheRecordedMainThread) {
    EXPECT_TRUE(CurrentThreadIsMainThread());
    EXPECT_TRUE(Thread::IsCurrentThread(Thread::GetCurrentThreadID()));
}

TEST(Thread, AQuitRequestEndsALoopingFunction) {
    Probe probe;
    Thread thread;
    probe.thread = &thread;
    thread.Run(LoopUntilQuit, &probe);
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.IsQuitRequested());
}

TEST(Thread, WaitingForAThreadThatNeverRanDoesNothing) {
    TestSupport::CapturedOutput output;
    {
        Thread thread;
        // With neither a handle nor a running flag there is nothing to stop or join, and the quit
        // request is not raised.
        thread.WaitForExit(true);
        EXPECT_FALSE(thread.IsQuitRequested());
    }
    EXPECT_EQ("", output.text());
}

TEST(Thread, DestroyingARunningThreadReportsItAndStopsIt) {
    // Outlives the thread, which keeps using it until the Thread destructor has requested the quit
    // and joined.
    Probe probe;
    TestSupport::CapturedOutput output;
    {
        Thread thread;
        probe.thread = &thread;
        thread.Run(LoopUntilQuit, &probe);
    }
    EXPECT_NE(std::string::npos, output.text().find("***Thread was not cleaned up!***"));
}

// A stack larger than any address space: the system cannot start the thread, and its owner
// must hear so, or it waits for a function that never runs.
TEST(Thread, RunSaysWhenTheSystemCannotStartTheThread) {
    Probe probe;
    // A marker that Inspect would overwrite: finding 7 later shows that the function did not run.
    probe.stackSize = 7;
    Thread thread;
    EXPECT_FALSE(thread.Run(Inspect, &probe, size_t(1) << 60));
    TestSupport::CapturedOutput output;
    // Clears the running flag left by the failed start, which would otherwise make the destructor
    // report as well; the capture takes the message.
    thread.WaitForExit();
    EXPECT_EQ(7u, probe.stackSize);
    Thread started;
    EXPECT_TRUE(started.Run(Inspect, &probe));
    started.WaitForExit();
}

TEST(Thread, APriorityGivenBeforeRunIsAppliedOnceItStarts) {
    Probe probe;
    Thread thread;
    thread.SetPriority(kBelowNormalPriority);
    EXPECT_EQ(kBelowNormalPriority, thread.GetPriority());
    TestSupport::CapturedOutput output;
    thread.Run(Inspect, &probe);
    thread.WaitForExit();
    // Under the default policy minimum and normal are both 0: nothing to fail.
    EXPECT_EQ("", output.text());
}

TEST(Thread, PriorityKindsMapIntoThePolicyRange) {
    struct Case {
        int kind;
        int minimum;
        int maximum;
        int normal;
        int expected;
    };
    // Below normal in 1..99 around 50 gives 1 + 49 / 2 = 25; around 0 it gives 1 + (-1) / 2 = 1,
    // as integer division truncates toward zero. Kind 3 is not in the enum and counts as normal,
    // 50.
    const Case cases[] = {
        {kLowPriority, 0, 0, 0, 0},       {kBelowNormalPriority, 0, 0, 0, 0}, {kNormalPriority, 0, 0, 0, 0},
        {kHighPriority, 0, 0, 0, 0},      {kLowPriority, 1, 99, 50, 1},       {kBelowNormalPriority, 1, 99, 50, 25},
        {kNormalPriority, 1, 99, 50, 50}, {kHighPriority, 1, 99, 50, 99},     {kBelowNormalPriority, 1, 99, 0, 1},
        {3, 1, 99, 50, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Thread::SchedulingPriority(c.kind, c.minimum, c.maximum, c.normal))
            << "kind " << c.kind << " in " << c.minimum << ".." << c.maximum;
    }
}

TEST(Thread, SleepSplitsSecondsAtMicrosecondResolution) {
    struct Case {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    };
    // 1.0000004 leaves 0.4 microseconds, which are cut off, and a negative duration becomes zero.
    const Case cases[] = {
        {0.0015, 0, 1500000}, {2.5, 2, 500000000}, {0.0, 0, 0}, {1.0000004, 1, 0}, {-1.0, 0, 0}, {3.0, 3, 0},
    };
    for (const Case& c : cases) {
        timespec duration = Thread::SleepDuration(c.seconds);
        EXPECT_EQ(c.wholeSeconds, static_cast<long>(duration.tv_sec)) << c.seconds;
        EXPECT_EQ(c.nanoseconds, duration.tv_nsec) << c.seconds;
    }
}
