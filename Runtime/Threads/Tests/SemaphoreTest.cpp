/*
 * Checks that signals sent early are counted and that a wait holds its thread until one arrives.
 */
#include "Runtime/Threads/Semaphore.h"

#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Semaphore, CountsSignalsAheadOfWaits) {
    TestSupport::CapturedOutput output;
    {
        Semaphore semaphore;
        semaphore.Signal();
        semaphore.Signal();
        semaphore.WaitForSignal();
        semaphore.WaitForSignal();
    }
    EXPECT_EQ("", output.text());
}

TEST(Semaphore, AWaitBlocksUntilTheSignal) {
    Semaphore ready;
    Semaphore go;
    std::atomic<int> stage{0};
    std::thread waiter([&] {
        stage = 1;
        ready.Signal();
        go.WaitForSignal();
        stage = 2;
    });
    ready.WaitForSignal();
    // Holds steady at 1: stage becomes 2 only after go is signalled, which happens on the next
    // line.
    EXPECT_EQ(1, stage.load());
    go.Signal();
    waiter.join();
    EXPECT_EQ(2, stage.load());
}
