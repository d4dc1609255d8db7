/*
 * Forwards window-rectangle queries to an installed function, giving a default Rectf until one is
 * set.
 */
#include "Runtime/Graphics/RenderWindow.h"

namespace {

Rectf (*gWindowRect)() = nullptr;

}  // namespace

Rectf GetRenderWindowRect() { return gWindowRect != nullptr ? gWindowRect() : Rectf(); }

void SetRenderWindowRectFunction(Rectf (*function)()) { gWindowRect = function; }
