#pragma once

#include <string>

// Screenshots that scripts ask for: captured at the end of the frame's rendering, written as
// 24-bit PNG by a background thread. A super size of n renders the frame n x n times with
// sub-pixel shifts and interleaves the tiles into a picture n times as large.

void RequestScreenshot(const std::string& fileName, int superSize);
// Once a frame, after the cameras and the GUI rendered, before the frame is presented.
void UpdateCaptureScreenshot();
void WaitForScreenshotWriter();
bool IsScreenshotRequested();
// The super size of the pending request, as clamped.
int GetRequestedScreenshotSuperSize();

// Renders the frame again for the tile (row, column) of a super-size capture: the cameras'
// projections shifted by the tile's sub-pixel offset, then the cameras and the GUI. Until the
// render manager installs one, every tile reads the frame as it was drawn.
void SetScreenshotTileRenderer(void (*render)(int row, int column, int superSize));
