#pragma once

#include <cmath>

#include "Runtime/Math/Vector3.h"

// The points p with dot(normal, p) + distance = 0; points with a negative signed distance
// are behind. Laid out as four floats (normal x, y, z, distance) and passed in arrays.
class Plane {
public:
    Vector3f normal;
    float distance;

    Plane() : distance(0.0f) {}
    Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}
    Plane(const Vector3f& inNormal, float inDistance) : normal(inNormal), distance(inDistance) {}

    void SetABCD(float a, float b, float c, float d) {
        normal.Set(a, b, c);
        distance = d;
    }
    void SetNormalAndPosition(const Vector3f& inNormal, const Vector3f& point) {
        normal = inNormal;
        distance = -Dot(inNormal, point);
    }
    float GetDistanceToPoint(const Vector3f& point) const { return Dot(normal, point) + distance; }

    // A plane without a normal (from a degenerate matrix) becomes all zeros, which keeps
    // every point on it instead of spreading NaNs through the culling.
    void Normalize() {
        float length = Magnitude(normal);
        if (!(length > 0.0f)) {
            normal.Set(0.0f, 0.0f, 0.0f);
            distance = 0.0f;
            return;
        }
        normal /= length;
        distance /= length;
    }
};

static_assert(sizeof(Plane) == 4 * sizeof(float), "planes are passed as runs of four floats");
