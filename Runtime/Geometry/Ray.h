#pragma once

#include "Runtime/Math/Vector3.h"

// The sphere tests take the direction as unit length; the box and triangle tests take any.
struct Ray {
    Vector3f origin;
    Vector3f direction;

    Ray() {}
    Ray(const Vector3f& inOrigin, const Vector3f& inDirection) : origin(inOrigin), direction(inDirection) {}

    Vector3f GetPoint(float t) const { return origin + direction * t; }
};
