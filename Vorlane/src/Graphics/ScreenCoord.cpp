/*
 * Turns coordinates made of a screen fraction and a pixel offset into pixels, and keeps the ratio
 * between screen and design resolution.
 */
#include "Graphics/ScreenCoord.h"

namespace Vorlane {

Vector2 ScreenCoord::sScreenSize;
Vector2 ScreenCoord::sDesignRes;
Vector2 ScreenCoord::sResConvert;
// Nothing sets it: real-world sizes convert to (0, 0).
Vector2 ScreenCoord::sRealScreenConvert;

// On an 800 by 600 screen, relative (0.5, 0.5) with offset (10, -20) gives (410, 280).
Vector2 ScreenCoord::toScreen(const ScreenCoord& coord) {
    return Vector2(coord.relative.x * sScreenSize.x + coord.pixelOffset.x,
                   coord.relative.y * sScreenSize.y + coord.pixelOffset.y);
}

void ScreenCoord::setDesignResolution(const Vector2& resolution) {
    sDesignRes = resolution;
    // Uses the screen size of this moment, so that has to be set first; neither component of the
    // resolution may be zero.
    sResConvert = Vector2(sScreenSize.x / sDesignRes.x, sScreenSize.y / sDesignRes.y);
}

}  // namespace Vorlane
