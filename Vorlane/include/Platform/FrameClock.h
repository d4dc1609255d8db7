#pragma once

#include <cstdint>

namespace Vorlane {

// The frame loop's time step: wall-clock milliseconds between frames, in seconds, clamped to
// 0.025 .. 1/28 s. The first frame, and a frame after the clock went back, advance by 1/28 s.
class FrameClock {
public:
    static constexpr float MaxStep = 0.035714287f;
    static constexpr float MinStep = 0.025f;

    // Milliseconds since 1970 by the platform's clock: the wall clock, or in a headless run
    // the stand-in's virtual clock, which advances one frame period per frame.
    static int64_t wallClockMilliseconds();
    // Seconds since 1970 by the same clock; what the game takes for "now".
    static int64_t unixSeconds();
    // The step from `previousMs` to `nowMs`; `previousMs` becomes `nowMs`.
    static float step(int64_t nowMs, int64_t& previousMs);
    // The step since the previous call, from the wall clock.
    static float nextStep();
    // Forgets the previous frame, so the next step is a first frame's.
    static void reset();

private:
    static int64_t sPrevTime;
};

}  // namespace Vorlane
