/*
 * Turns uniform draws from the caller's generator into random directions and points; the order of
 * the draws determines the results for a given seed.
 */
#include "Runtime/Math/Random.h"

#include <cmath>

Vector3f RandomUnitVector(Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float angle = random.Range(0.0f, kTwoPI);
    float radius = std::sqrt(1.0f - z * z);
    return Vector3f(radius * std::cos(angle), radius * std::sin(angle), z);
}

Vector2f RandomUnitCircle(Random& random) {
    float angle = random.Range(0.0f, kTwoPI);
    return Vector2f(std::cos(angle), std::sin(angle));
}

Vector3f RandomPointInsideUnitSphere(Random& random) {
    Vector3f direction = RandomUnitVector(random);
    // Volume grows with the cube of the radius, so the cube root keeps the density even: 0.125
    // gives radius 0.5.
    return direction * std::pow(random.GetValue(), 0.33333334f);
}

Vector2f RandomPointInsideUnitCircle(Random& random) {
    Vector2f direction = RandomUnitCircle(random);
    return direction * std::pow(random.Range(0.0f, 1.0f), 0.5f);
}
