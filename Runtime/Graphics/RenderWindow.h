#pragma once

#include "Runtime/Math/Rect.h"

// The render manager's current window rectangle in back-buffer pixels: where drawing to the
// back buffer and reading from it start; empty while there is no render manager.
Rectf GetRenderWindowRect();
void SetRenderWindowRectFunction(Rectf (*function)());
