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

// Whether a loaded asset bundle holds the scene, as the path name "BuildPlayer-<name>".
// The persistent manager installs the lookup (taking its own lock); without one no scene
// is known.
typedef bool (*PathNameLookup)(const std::string& pathName);
void SetLevelStreamLookup(PathNameLookup lookup);
bool IsLevelStreamKnown(const std::string& levelName);
