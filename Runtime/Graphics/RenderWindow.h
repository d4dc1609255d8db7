#pragma once

#include "Runtime/Math/Rect.h"

// The render manager's current window rectangle in back-buffer pixels: where drawing to the
// back buffer and reading from it start. Empty until the render manager installs its own.
Rectf GetRenderWindowRect();
void SetRenderWindowRectFunction(Rectf (*function)());
