#pragma once

#include "Math/Vector2.h"

namespace Vorlane {

// Box by its minimum and maximum corners; valid is set once the box holds a point.
struct AABB {
    Vector2 min;
    Vector2 max;
    int valid;

    AABB() : min(), max(), valid(0) {}
    // The corners are stored as given, not sorted.
    AABB(const Vector2& min_, const Vector2& max_) : min(min_), max(max_), valid(1) {}

    void clear() {
        min = Vector2();
        max = Vector2();
        valid = 0;
    }

    void expandToInclude(const Vector2& p) {
        if (valid != 1) {
            min = p;
            max = p;
            valid = 1;
            return;
        }
        if (p.x < min.x) min.x = p.x;
        else if (p.x > max.x) max.x = p.x;
        if (p.y < min.y) min.y = p.y;
        else if (p.y > max.y) max.y = p.y;
    }

    // The other box's flag is not consulted: a cleared box adds (0, 0).
    void expandToInclude(const AABB& other) {
        expandToInclude(other.min);
        expandToInclude(other.max);
    }

    bool contains(const Vector2& p) const {
        return valid != 0 && min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
    }

    // Touching boxes intersect; neither flag is consulted.
    bool intersects(const AABB& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
    }

    Vector2 getSize() const { return max - min; }
    Vector2 getCenter() const { return min + getSize() * 0.5f; }
};

}  // namespace Vorlane
