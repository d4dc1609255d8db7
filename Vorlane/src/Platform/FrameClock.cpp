#include "Platform/FrameClock.h"

#include <sys/time.h>

namespace Vorlane {

int64_t FrameClock::sPrevTime = 0;

int64_t FrameClock::wallClockMilliseconds() {
    timeval now;
    gettimeofday(&now, nullptr);
    // 64-bit: seconds since 1970 times 1000 do not fit 32 bits.
    return static_cast<int64_t>(now.tv_sec) * 1000 + static_cast<int64_t>(now.tv_usec) / 1000;
}

float FrameClock::step(int64_t nowMs, int64_t& previousMs) {
    int64_t elapsed = nowMs - previousMs;
    previousMs = nowMs;
    // Taken as unsigned: a clock that went back gives a huge step, clamped below.
    float seconds = static_cast<float>(static_cast<uint64_t>(elapsed)) / 1000.0f;
    if (seconds > MaxStep) {
        return MaxStep;
    }
    if (seconds < MinStep) {
        return MinStep;
    }
    return seconds;
}

float FrameClock::nextStep() { return step(wallClockMilliseconds(), sPrevTime); }

void FrameClock::reset() { sPrevTime = 0; }

}  // namespace Vorlane
