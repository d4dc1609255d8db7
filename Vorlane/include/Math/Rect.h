/*
 * Pairs a corner with a size as given, without checking the sign, so a negative size puts
 * getBottomRight() before the corner.
 */
#pragma once

#include "Math/Vector2.h"

namespace Vorlane {

// Upper-left corner (smallest coordinates) and size.
struct Rect {
    Vector2 upper_left;
    Vector2 size;

    constexpr Rect() : upper_left(), size() {}
    constexpr Rect(float x, float y, float width, float height) : upper_left(x, y), size(width, height) {}
    constexpr Rect(const Vector2& upperLeft, const Vector2& size_) : upper_left(upperLeft), size(size_) {}

    static const Rect UnitRect;

    Vector2 getBottomRight() const { return upper_left + size; }
};

// Defined after the struct because Rect is still incomplete inside its own body.
inline constexpr Rect Rect::UnitRect{0.0f, 0.0f, 1.0f, 1.0f};

}  // namespace Vorlane
