#include "koraopenapi/koraopenapi.h"
#include "AudioOutput.h"
#include "StandIn.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int clockOnMessage(KORA_MSG_TYPE_T, unsigned int, unsigned char*, unsigned short) { return 0; }
int clockOnKey(unsigned int, KORA_KEY_COND_T, KORA_ADDITIONAL_INPUT_INFO_T*) { return 0; }
int clockOnPointer(int, int, unsigned int, KORA_KEY_COND_T, KORA_ADDITIONAL_INPUT_INFO_T*) { return 0; }

KORA_SYSTEM_CALLBACKS_T gClockCallbacks = {clockOnMessage, clockOnKey, clockOnPointer};

// Null removes the variable, which is a case of its own: an unset KORA_FRAME_RATE leaves the clock
// off, while "0" turns it on by default.
void setOrUnset(const char* name, const char* value) {
    if (value) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

class VirtualClock : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("DISPLAY");
        ::unsetenv("KORA_INPUT");
        ::unsetenv("KORA_CAPTURE");
    }

    // Tests that finalize inside their loops reach this Finalize with the API already down. The
    // frame rate is left at "0", not unset.
    void TearDown() override {
        KORA_SYSTEM_Finalize();
        ::setenv("KORA_FRAME_RATE", "0", 1);
        ::unsetenv("KORA_VIRTUAL_CLOCK");
    }

    void start(const char* frameRate, const char* virtualClock) {
        setOrUnset("KORA_FRAME_RATE", frameRate);
        setOrUnset("KORA_VIRTUAL_CLOCK", virtualClock);
        ASSERT_EQ(KORA_SYSTEM_Initialize(1, mArgv, &gClockCallbacks), KORA_OK);
    }

    static void runFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            KORA_STANDIN_BeginFrame();
            KORA_STANDIN_EndFrame();
        }
    }

    // Writable storage, since argv holds char pointers; the array ends with the usual null.
    char mProgram[8] = "program";
    char* mArgv[2] = {mProgram, nullptr};
};

}  // namespace

TEST_F(VirtualClock, AdvancesOneFramePeriodPerFrameFromAFixedStart) {
    const struct {
        const char* frameRate;
        const char* virtualClock;
        int frames;
        int64_t microsecondsAfterStart;
    } cases[] = {
        // Unpaced: on by default, a 60 Hz frame.
        {"0", nullptr, 0, 0},
        {"0", nullptr, 3, 50000},
        {"0", "1", 60, 1000000},
        // Asked for under a pace: that pace's frame.
        {"30", "1", 3, 100000},
        {"50", "1", 7, 140000},
    };
    for (const auto& c : cases) {
        start(c.frameRate, c.virtualClock);
        runFrames(c.frames);
        EXPECT_EQ(KORA_STANDIN_IsVirtualClock(), 1) << c.frameRate << " " << c.frames;
        EXPECT_EQ(KORA_STANDIN_FrameNumber(), c.frames);
        // Three frames at 60 Hz give 3 * 1000000 / 60 = 50000 microseconds, and seven at 50 Hz
        // give 140000.
        EXPECT_EQ(KORA_STANDIN_ClockMicroseconds(), KoraInternal::kVirtualClockStart + c.microsecondsAfterStart)
            << c.frameRate << " " << c.frames;
        // Ends the run so that the next case counts its frames from 0 again.
        KORA_SYSTEM_Finalize();
    }
}

TEST_F(VirtualClock, StaysOffUnderAPaceAndWhenTurnedOff) {
    const struct {
        const char* frameRate;
        const char* virtualClock;
    } cases[] = {{nullptr, nullptr}, {"60", nullptr}, {"0", "0"}};
    for (const auto& c : cases) {
        start(c.frameRate, c.virtualClock);
        EXPECT_EQ(KORA_STANDIN_IsVirtualClock(), 0) << (c.frameRate ? c.frameRate : "unset");
        KORA_SYSTEM_Finalize();
    }
    // Nor before the API is up: the wall clock, which is long past the virtual start.
    EXPECT_EQ(KORA_STANDIN_IsVirtualClock(), 0);
}

TEST_F(VirtualClock, ABadSwitchIsReportedAndTurnsTheClockOn) {
    start("0", "7");
    EXPECT_EQ(KORA_STANDIN_IsVirtualClock(), 1);
}

TEST_F(VirtualClock, SoundWithoutADeviceLastsItsLengthInFrames) {
    start("0", nullptr);
    std::unique_ptr<KoraInternal::AudioOutput> output = KoraInternal::makeClockOutput(1);
    KoraInternal::PcmBlock half;
    half.rate = 1000;
    half.samples.assign(500, 0);
    output->queue(0, half);
    // Half a second is 30 frames of 1/60 s, however long the frames take here.
    runFrames(29);
    // 500 samples at 1000 per second last 0.5 s; 29 frames use up 29/60 s and leave 1/60 s.
    EXPECT_NEAR(output->secondsAhead(0), 1.0 / 60.0, 1e-6);
    runFrames(1);
    EXPECT_EQ(output->secondsAhead(0), 0.0);
}
