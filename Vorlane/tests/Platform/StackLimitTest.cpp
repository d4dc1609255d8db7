/*
 * Sets the process's soft stack limit to several sizes and checks what raise and restore do to it:
 * 8 MiB becomes 24 MiB until it is restored, while 24 MiB and more stay as they are.
 */
#include "Platform/StackLimit.h"

#include <gtest/gtest.h>

using Vorlane::StackLimit;

TEST(StackLimit, RaisesOnlyASmallerSoftLimitAndRestoresIt) {
    rlimit original;
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &original), 0);
    const rlim_t MiB = 1024 * 1024;
    if (original.rlim_max != RLIM_INFINITY && original.rlim_max < 24 * MiB) {
        GTEST_SKIP() << "the hard stack limit is below 24 MiB";
    }
    struct Case {
        rlim_t start;
        rlim_t during;
    };
    const Case cases[] = {
        {8 * MiB, 24 * MiB},
        {24 * MiB, 24 * MiB},
        {32 * MiB, 32 * MiB},
        {RLIM_INFINITY, RLIM_INFINITY},
    };
    for (const Case& c : cases) {
        // A soft limit above the hard one is refused by setrlimit, so the assertion below would
        // end the test early.
        if (original.rlim_max != RLIM_INFINITY && c.start > original.rlim_max) {
            continue;
        }
        rlimit limit = original;
        limit.rlim_cur = c.start;
        ASSERT_EQ(setrlimit(RLIMIT_STACK, &limit), 0);

        StackLimit::Saved saved = StackLimit::raise();
        rlimit current;
        getrlimit(RLIMIT_STACK, &current);
        EXPECT_EQ(current.rlim_cur, c.during) << c.start;
        EXPECT_EQ(current.rlim_max, original.rlim_max);

        StackLimit::restore(saved);
        getrlimit(RLIMIT_STACK, &current);
        EXPECT_EQ(current.rlim_cur, c.start);
    }
    setrlimit(RLIMIT_STACK, &original);
}

TEST(StackLimit, RestoresNothingThatWasNotRead) {
    rlimit before;
    getrlimit(RLIMIT_STACK, &before);
    // Were the 1 applied in spite of the false, the soft limit would drop to one byte and differ
    // from before.
    StackLimit::restore(StackLimit::Saved{false, 1});
    rlimit after;
    getrlimit(RLIMIT_STACK, &after);
    EXPECT_EQ(after.rlim_cur, before.rlim_cur);
}
