#pragma once

#include "Math/Color.h"
#include "Math/Vector2.h"

#include <cstdint>

namespace Vorlane {

// Draws a filled pie slice or a curved arrow at once, outside the sprite batch, from
// static tables of a 32-triangle unit circle. Angles in degrees.
class CircleHelper {
public:
    static const int SegmentCount = 32;

    // A slice of `segment` degrees from (0, 1) towards −x; a false flag mirrors it in y.
    // Segments outside 0 to 360 are clamped to that range.
    static void drawFilledCircleSegment(const Vector2& centre, float angle, float radius, float segment, bool flag,
                                        const Color& colour);
    // An arc of `arc` degrees with an arrow head at its end, as a line; a false flag
    // mirrors it in x. The line width stays set.
    static void drawCurvedArrow(const Vector2& centre, float angle, float radius, float arc, bool flag,
                                float lineWidth, const Color& colour);
    // Rebuilds the triangle and colour tables.
    static void _resetVerts(const Color& colour);

    static uint32_t packColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

    static float mVerts[SegmentCount * 3 * 2];
    static uint32_t mVertColors[SegmentCount * 3];
    static const float mSegStep;

private:
    CircleHelper() = delete;
};

}  // namespace Vorlane
