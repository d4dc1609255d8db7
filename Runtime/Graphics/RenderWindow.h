#pragma once

#include "Runtime/Math/Rect.h"

// The render manager's current window rectangle in back-buffer pixels: where drawing to the
// back buffer and reading from it start. The render manager sets its window as the source
// when it is made; with no render manager the rectangle is empty.
Rectf GetRenderWindowRect();
void SetRenderWindowRectFunction(Rectf (*function)());
