#pragma once

#include "Math/Vector2.h"

namespace Vorlane {

// A position as a fraction of the screen plus a pixel offset, and the process-wide screen
// facts: resolution, design resolution and the factor between them.
class ScreenCoord {
public:
    Vector2 relative;
    Vector2 pixelOffset;

    ScreenCoord(float x, float y) : relative(x, y), pixelOffset(0.0f, 0.0f) {}
    explicit ScreenCoord(const Vector2& relative_) : relative(relative_), pixelOffset(0.0f, 0.0f) {}
    ScreenCoord(float x, float y, float px, float py) : relative(x, y), pixelOffset(px, py) {}
    ScreenCoord(const Vector2& relative_, const Vector2& pixelOffset_)
        : relative(relative_), pixelOffset(pixelOffset_) {}
    ScreenCoord(const ScreenCoord& other) = default;
    ScreenCoord& operator=(const ScreenCoord& other) {
        relative = other.relative;
        pixelOffset = other.pixelOffset;
        return *this;
    }

    Vector2 toScreen() const { return toScreen(*this); }
    static Vector2 toScreen(const ScreenCoord& coord);

    static void setScreenResolution(const Vector2& resolution) { sScreenSize = resolution; }
    static Vector2 getScreenResolution() { return sScreenSize; }
    // Uses the screen resolution set at this moment; set that first.
    static void setDesignResolution(const Vector2& resolution);
    static Vector2 getDesignResolution() { return sDesignRes; }
    static Vector2 getResConvertFactor() { return sResConvert; }
    static float getScreenAspectRatio() { return sScreenSize.x / sScreenSize.y; }
    static Vector2 screenSizeFromRealWorldSize(const Vector2& size) { return size * sRealScreenConvert; }

private:
    static Vector2 sScreenSize;
    static Vector2 sDesignRes;
    static Vector2 sResConvert;
    static Vector2 sRealScreenConvert;
};

}  // namespace Vorlane
