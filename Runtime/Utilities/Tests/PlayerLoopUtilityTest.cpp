/*
 * Checks three small helpers: an easing curve, the wall clock in nanoseconds and a frame counter.
 */
#include "Runtime/Utilities/PlayerLoopUtility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

TEST(PlayerLoopUtilityTest, SmoothStepClampsAndEases) {
    struct Case {
        float t;
        float expected;
    };
    // The curve is t * t * (3 - 2t) with t clamped to 0..1: for 0.25 that is 0.0625 * 2.5 =
    // 0.15625, and 1.5625 on a range of 10.
    const Case cases[] = {{0.5f, 5.0f}, {-1.0f, 0.0f}, {2.0f, 10.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}, {0.25f, 1.5625f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, c.t), c.expected) << c.t;
    }
    EXPECT_FLOAT_EQ(SmoothStep(4.0f, 2.0f, 0.5f), 3.0f);
}

TEST(PlayerLoopUtilityTest, TimeIsTheWallClockInNanoseconds) {
    int64_t before = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    int64_t now = GetTimeNanoseconds();
    int64_t after = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
    // The value moves in whole microseconds, which lets it be compared with the two readings
    // around it without rounding trouble.
    EXPECT_EQ(now % 1000, 0);
    EXPECT_GE(now / 1000, before);
    EXPECT_LE(now / 1000, after);
}

TEST(PlayerLoopUtilityTest, TheGlyphFrameCounterAdvancesByOne) {
    // The counter is global, so the test compares with its starting value, not with zero.
    uint32_t start = GetGlyphFrameCounter();
    AdvanceGlyphFrameCounter();
    AdvanceGlyphFrameCounter();
    EXPECT_EQ(GetGlyphFrameCounter(), start + 2);
}
