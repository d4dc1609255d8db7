/*
 * Sets the same ThreadSpecificValue from two threads and checks that neither sees the other's
 * pointer.
 */
#include "Runtime/Threads/ThreadSpecificValue.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ThreadSpecificValue, EachThreadSeesOnlyItsOwnValue) {
    ThreadSpecificValue value;
    int mine = 1;
    int theirs = 2;
    EXPECT_EQ(nullptr, value.GetValue());
    value.SetValue(&mine);

    // Starts non-null so that the null checked later must come from the new thread's GetValue.
    void* seenFirst = &mine;
    void* seenAfterSet = nullptr;
    std::thread other([&] {
        seenFirst = value.GetValue();
        value.SetValue(&theirs);
        seenAfterSet = value.GetValue();
    });
    other.join();

    EXPECT_EQ(nullptr, seenFirst);
    EXPECT_EQ(&theirs, seenAfterSet);
    EXPECT_EQ(&mine, value.GetValue());
    value.SetValue(nullptr);
}
