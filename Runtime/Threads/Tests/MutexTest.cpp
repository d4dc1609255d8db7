/*
 * Checks recursion, the view from another thread and mutual exclusion of Mutex.
 */
#include "Runtime/Threads/Mutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Mutex, IsRecursive) {
    Mutex mutex;
    mutex.Lock();
    // Adds a second level just as Lock does, so the three acquisitions need three Unlock calls.
    EXPECT_TRUE(mutex.TryLock());
    mutex.Lock();
    EXPECT_FALSE(mutex.IsLocked());  // held by this thread, not another
    mutex.Unlock();
    mutex.Unlock();
    mutex.Unlock();
}

TEST(Mutex, IsLockedWhileAnotherThreadHoldsIt) {
    Mutex mutex;
    // Both start opposite to the expected values, so the other thread must have written them; its
    // join makes the plain variables readable here.
    bool lockedElsewhere = false;
    bool tryLockElsewhere = true;
    mutex.Lock();
    std::thread other([&] {
        lockedElsewhere = mutex.IsLocked();
        tryLockElsewhere = mutex.TryLock();
    });
    other.join();
    mutex.Unlock();
    EXPECT_TRUE(lockedElsewhere);
    EXPECT_FALSE(tryLockElsewhere);

    std::thread afterwards([&] { lockedElsewhere = mutex.IsLocked(); });
    afterwards.join();
    EXPECT_FALSE(lockedElsewhere);
}

TEST(Mutex, SerialisesConcurrentUpdates) {
    Mutex mutex;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int step = 0; step < 10000; ++step) {
                Mutex::AutoLock lock(mutex);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 4 threads times 10000 steps; a lost update would make the sum smaller.
    EXPECT_EQ(40000, counter);
}
