#pragma once

#include <cstdint>

namespace Vorlane {

// The frame loop's time step: wall-clock milliseconds between frames, in seconds, clamped to
// 0.025 .. 1/28 s. The first frame, and a frame after the clock went back, advance by 1/28 s.
class FrameClock {
public:
    static constexpr float MaxStep = 0.035714287f;
    static constexpr float MinStep = 0.025f;

    static int64_t wallClockMilliseconds();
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
