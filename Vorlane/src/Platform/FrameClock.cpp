#include "Platform/FrameClock.h"

#include "koraopenapi/KoraStandIn.h"

namespace Vorlane {

int64_t FrameClock::sPrevTime = 0;

int64_t FrameClock::wallClockMilliseconds() {
    // The set's clock; headless runs may put a virtual clock in its place.
    return KORA_STANDIN_ClockMicroseconds() / 1000;
}

int64_t FrameClock::unixSeconds() { return KORA_STANDIN_ClockMicroseconds() / 1000000; }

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
