#pragma once

#include <cstdint>
#include <string>

// Wall-clock nanoseconds (microsecond resolution), for elapsed-time measurements.
int64_t GetTimeNanoseconds();

// Hermite blend from `from` to `to`; t is clamped to [0, 1].
float SmoothStep(float from, float to, float t);

// Advanced once at the very end of every player-loop step; the glyph cache keeps only the
// glyphs stamped with the current value when it rebuilds.
uint32_t GetGlyphFrameCounter();
void AdvanceGlyphFrameCounter();
