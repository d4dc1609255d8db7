#include "Platform/FrameClock.h"

#include <gtest/gtest.h>

#include <chrono>

using Vorlane::FrameClock;

TEST(FrameClock, ClampsEveryStepBetweenAFortiethAndATwentyEighthOfASecond) {
    const int64_t now = 1760000000000;  // a wall clock in 2025, in milliseconds
    struct Case {
        int64_t previous;
        int64_t current;
        float step;
    };
    const Case cases[] = {
        {0, now, 0.035714287f},               // first frame
        {now, now + 5, 0.025f},
        {now, now, 0.025f},
        {now, now + 30, 0.030f},
        {now, now + 2000, 0.035714287f},
        {now, now - 1000, 0.035714287f},      // the clock went back
    };
    for (const Case& c : cases) {
        int64_t previous = c.previous;
        EXPECT_FLOAT_EQ(FrameClock::step(c.current, previous), c.step) << c.current - c.previous;
        EXPECT_EQ(previous, c.current);
    }
}

TEST(FrameClock, ReadsTheWallClockInMillisecondsWithoutOverflow) {
    int64_t expected = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    EXPECT_NEAR(static_cast<double>(FrameClock::wallClockMilliseconds()), static_cast<double>(expected), 1000.0);
}

TEST(FrameClock, TheFirstStepAfterAResetIsAFirstFrames) {
    FrameClock::reset();
    EXPECT_EQ(FrameClock::nextStep(), FrameClock::MaxStep);
    EXPECT_EQ(FrameClock::nextStep(), FrameClock::MinStep);
}
