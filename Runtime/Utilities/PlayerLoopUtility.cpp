/*
 * Small helpers for wall-clock time, clamped smooth blending and a counter that changes only when
 * advanced.
 */
#include "Runtime/Utilities/PlayerLoopUtility.h"

#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <sys/time.h>

namespace {

uint32_t gGlyphFrameCounter = 0;

}  // namespace

int64_t GetTimeNanoseconds() {
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + static_cast<int64_t>(now.tv_usec) * 1000;
}

float SmoothStep(float from, float to, float t) {
    t = std::min(1.0f, std::max(0.0f, t));
    // Gives 0, 0.5 and 1 at t of 0, 0.5 and 1, flat at both ends.
    float f = t * t * (3.0f - 2.0f * t);
    return from * (1.0f - f) + to * f;
}

uint32_t GetGlyphFrameCounter() {
    return gGlyphFrameCounter;
}

void AdvanceGlyphFrameCounter() {
    ++gGlyphFrameCounter;
}
