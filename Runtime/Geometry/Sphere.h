/*
 * Holds a sphere as centre and radius, the radius zero by default.
 */
#pragma once

#include "Runtime/Math/Vector3.h"

struct Sphere {
    Vector3f center;
    float radius;

    Sphere() : radius(0.0f) {}
    Sphere(const Vector3f& inCenter, float inRadius) : center(inCenter), radius(inRadius) {}
};
