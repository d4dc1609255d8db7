/*
 * Checks the progress that counted items publish through a shared atomic float.
 */
#include "Runtime/Serialize/ThreadedLoadProgress.h"

#include <gtest/gtest.h>

TEST(ThreadedLoadProgress, CountsItemsUpToTheTotalAndScalesToTheMaximum) {
    std::atomic<float> progress{0.0f};
    ThreadedLoadProgress load(&progress, 0.9f, 3.0f);
    // Each item adds 0.9 / 3; the fourth exceeds the total and changes nothing.
    const float expected[] = {0.3f, 0.6f, 0.9f, 0.9f};
    for (float value : expected) {
        load.ItemProcessed();
        EXPECT_FLOAT_EQ(value, progress.load());
    }
    EXPECT_EQ(3.0f, load.processedItems);

    // A zero total publishes 1, past the 0.9 maximum.
    ThreadedLoadProgress empty(&progress, 0.9f, 0.0f);
    empty.ItemProcessed();
    EXPECT_FLOAT_EQ(1.0f, progress.load());
}
