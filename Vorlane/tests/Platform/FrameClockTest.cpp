/*
 * Checks the frame clock at three levels: the pure step function on given times, the wall clock
 * against the standard library, and the stateful nextStep under real and virtual time. Each step
 * is the time since the previous frame, held between 1/40 and 1/28 of a second, and a first frame
 * gets the longest step. The previous time is kept between calls, so tests that use nextStep call
 * reset first.
 */
#include "Platform/FrameClock.h"

#include "koraopenapi/koraopenapi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using Vorlane::FrameClock;

TEST(FrameClock, ClampsEveryStepBetweenAFortiethAndATwentyEighthOfASecond) {
    // Far beyond the range of 32 bits, so a narrowed time value would show up as a wrong step.
    const int64_t now = 1760000000000;  // a wall clock in 2025, in milliseconds
    struct Case {
        int64_t previous;
        int64_t current;
        float step;
    };
    // 5 ms is raised to 0.025, 30 ms passes as 0.030, and 2000 ms is cut to 1/28 = 0.0357. A
    // previous time of 0 stands for no earlier frame, and time running backwards also takes the
    // longest step.
    const Case cases[] = {
        {0, now, 0.035714287f},               // first frame
        {now, now + 5, 0.025f},
        {now, now, 0.025f},
        {now, now + 30, 0.030f},
        {now, now + 2000, 0.035714287f},
        {now, now - 1000, 0.035714287f},      // the clock went back
    };
    for (const Case& c : cases) {
        // step takes the previous time by reference and replaces it with the current one, so the
        // table row is copied first.
        int64_t previous = c.previous;
        EXPECT_FLOAT_EQ(FrameClock::step(c.current, previous), c.step) << c.current - c.previous;
        EXPECT_EQ(previous, c.current);
    }
}

TEST(FrameClock, ReadsTheWallClockInMillisecondsWithoutOverflow) {
    int64_t expected = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // The two clocks are read one after the other, so up to a second of difference is allowed. A
    // double holds millisecond times of this size exactly.
    EXPECT_NEAR(static_cast<double>(FrameClock::wallClockMilliseconds()), static_cast<double>(expected), 1000.0);
}

TEST(FrameClock, TheFirstStepAfterAResetIsAFirstFrames) {
    FrameClock::reset();
    EXPECT_EQ(FrameClock::nextStep(), FrameClock::MaxStep);
    // The second call follows at once, so the elapsed time is far below 25 ms and is raised to the
    // minimum.
    EXPECT_EQ(FrameClock::nextStep(), FrameClock::MinStep);
}

namespace {

// Do-nothing callbacks that fill the table handed to initialisation in the next test.
int ignoreMessage(KORA_MSG_TYPE_T, unsigned int, unsigned char*, unsigned short) { return 0; }
int ignoreKey(unsigned int, KORA_KEY_COND_T, KORA_ADDITIONAL_INPUT_INFO_T*) { return 0; }
int ignorePointer(int, int, unsigned int, KORA_KEY_COND_T, KORA_ADDITIONAL_INPUT_INFO_T*) { return 0; }

}  // namespace

TEST(FrameClock, UnderTheVirtualClockEveryFrameStepsTheSameHoweverLongItTook) {
    ::unsetenv("DISPLAY");
    ::unsetenv("KORA_INPUT");
    ::unsetenv("KORA_CAPTURE");
    ::unsetenv("KORA_VIRTUAL_CLOCK");
    ::setenv("KORA_FRAME_RATE", "0", 1);
    KORA_SYSTEM_CALLBACKS_T callbacks = {ignoreMessage, ignoreKey, ignorePointer};
    char program[] = "program";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(KORA_SYSTEM_Initialize(1, argv, &callbacks), KORA_OK);
    const int64_t start = FrameClock::unixSeconds();
    FrameClock::reset();
    EXPECT_EQ(FrameClock::nextStep(), FrameClock::MaxStep);
    // The third pass sleeps 60 ms, which real time would turn into the longest step. Each virtual
    // frame lasts 1/60 s, about 16.7 ms, so the step is the minimum throughout.
    for (int frame = 0; frame < 4; ++frame) {
        // A slow frame: the wall clock moves on, the virtual clock does not.
        std::this_thread::sleep_for(std::chrono::milliseconds(frame == 2 ? 60 : 0));
        KORA_STANDIN_BeginFrame();
        KORA_STANDIN_EndFrame();
        EXPECT_EQ(FrameClock::nextStep(), FrameClock::MinStep) << frame;
    }
    // Four sixtieths of a second later by the virtual clock, on the same fixed day every run.
    EXPECT_EQ(FrameClock::unixSeconds(), start);
    // 4 / 60 s is 66.67 ms, truncated to 66, with the virtual clock starting on a whole second.
    EXPECT_EQ(FrameClock::wallClockMilliseconds() % 1000, 66);
    KORA_SYSTEM_Finalize();
    // Forgets the virtual time, so that a later test doesn't measure its first frame against it.
    FrameClock::reset();
}
