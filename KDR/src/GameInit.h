#pragma once

// The game's one-time start-up, run by the frame loop after the window exists and before
// the first frame.
void initGame();
