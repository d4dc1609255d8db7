#pragma once

#include <functional>

// What one frame recorded; nothing in the player reads more than the fixed-step count.
struct PlayerFrameStatistics {
    int fixedSteps = 0;
};

// One frame of the engine: time, loading, input, the fixed steps, the scripts' passes,
// animation, particles, audio, rendering and the previous frame's presentation. A call from
// inside a frame is reported and refused. Always answers true.
bool PlayerLoop();

// Told the name of each step as the frame reaches it ("time", "fixed behaviours",
// "delayed 2", ...), before the step runs; an empty function stops the trace.
void SetPlayerLoopTrace(std::function<void(const char* step)> trace);

const PlayerFrameStatistics& GetPlayerFrameStatistics();
// The first frame is presented at once and drawn a second time; a fresh start does it again.
void ResetPlayerLoopFrameAhead();

// The frame rate the time manager syncs to: the target frame rate, or with a vSyncCount above
// 0 the refresh rate (60 when unknown) divided by it; 0 or less and 1000 or more become 1000.
int GetTimeManagerFrameRate(int targetFrameRate, int vSyncCount, int refreshRate);
