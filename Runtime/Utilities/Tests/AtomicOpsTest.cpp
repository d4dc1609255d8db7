#include "Runtime/Utilities/AtomicOps.h"

#include <gtest/gtest.h>

#include <thread>

TEST(AtomicOps, ReturnTheValueTheirOwnChangeProduced) {
    volatile int counter = 0;
    EXPECT_EQ(1, AtomicIncrement(&counter));
    EXPECT_EQ(2, AtomicIncrement(&counter));
    EXPECT_EQ(1, AtomicDecrement(&counter));
    EXPECT_EQ(0, AtomicDecrement(&counter));
    EXPECT_EQ(-1, AtomicDecrement(&counter));
}

TEST(AtomicOps, TwoThreadsCountingAThousandEachReachTwoThousand) {
    volatile int counter = 0;
    auto count = [&] {
        for (int step = 0; step < 1000; ++step) {
            AtomicIncrement(&counter);
        }
    };
    std::thread first(count);
    std::thread second(count);
    first.join();
    second.join();
    EXPECT_EQ(2000, counter);
}
