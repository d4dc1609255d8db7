/*
 * Implements the vector operations that need more than a line: normalising extreme values,
 * building perpendicular axes, and moving or turning one vector towards another. Turning splits a
 * vector into length and direction, rotates the direction with a matrix and scales it back. Where
 * two directions are nearly equal their cross product gives no usable axis, so the code moves
 * linearly; where they are nearly opposite, Orthogonal picks the axis.
 */
#include "Runtime/Math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Math/Matrix3x3.h"

const Vector3f Vector3f::zero(0.0f, 0.0f, 0.0f);
const Vector3f Vector3f::one(1.0f, 1.0f, 1.0f);
const Vector3f Vector3f::xAxis(1.0f, 0.0f, 0.0f);
const Vector3f Vector3f::yAxis(0.0f, 1.0f, 0.0f);
const Vector3f Vector3f::zAxis(0.0f, 0.0f, 1.0f);
const Vector3f Vector3f::infinity(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::infinity());

namespace {

const float kDirectionEpsilon = 0.00001f;

// Expects absolute values. Ties go to the lower index, so (2, 2, 2) gives 0.
int LargestAxis(const Vector3f& a) {
    if (a.z > std::max(a.x, a.y)) return 2;
    if (a.y > a.x) return 1;
    return 0;
}

Vector3f RotateAbout(const Vector3f& v, const Vector3f& axis, float angle) {
    Matrix3x3f rotation;
    AxisAngleToMatrix(axis, angle, &rotation);
    return rotation.MultiplyVector3(v);
}

}  // namespace

// Divides by the largest component before squaring, so neither huge nor small input leaves the
// float range. The original length is largestComponent / invLength. For (0, 3, -4) the largest is
// 4, the ratios are 0 and 0.75, k is 1 / sqrt(1.5625) = 0.8, and the result is (0, 0.6, -0.8).
Vector3f NormalizeRobust(const Vector3f& v, float& invLength, float& largestComponent) {
    Vector3f kept = v;
    for (int i = 0; i < 3; ++i) {
        // Components under the cutoff are dropped one by one, even beside a large one.
        if (std::fabs(kept[i]) < kDirectionEpsilon) kept[i] = 0.0f;
    }
    Vector3f absolute = Abs(kept);
    int axis = LargestAxis(absolute);
    float largest = absolute[axis];
    // Nothing survived the cutoff. The pair 0 and 1 lets callers divide without a zero check.
    if (largest == 0.0f) {
        invLength = 0.0f;
        largestComponent = 1.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }
    int other1 = (axis + 1) % 3;
    int other2 = (axis + 2) % 3;
    float a = kept[other1] / largest;
    float b = kept[other2] / largest;
    double wideA = a;
    double wideB = b;
    float k = static_cast<float>(1.0 / std::sqrt(wideA * wideA + wideB * wideB + 1.0));
    Vector3f result;
    // The largest component was scaled by its absolute value, so its sign has to be put back here;
    // the other two carry theirs in a and b.
    result[axis] = kept[axis] < 0.0f ? -k : k;
    result[other1] = a * k;
    result[other2] = b * k;
    invLength = k;
    largestComponent = largest;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v, float& invOriginalLength) {
    float invLength, largest;
    Vector3f result = NormalizeRobust(v, invLength, largest);
    // The scaled vector is shorter by the factor largest, so the inverse length is divided by it:
    // 0.8 / 4 = 0.2 for a length of 5.
    invOriginalLength = invLength / largest;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v) {
    float invLength, largest;
    return NormalizeRobust(v, invLength, largest);
}

Vector3f Orthogonal(const Vector3f& v) {
    // For a unit vector this keeps the root away from zero: either z is large, or x and y together
    // hold at least half of the squared length.
    if (std::fabs(v.z) > 0.70710677f) {
        float k = 1.0f / std::sqrt(v.y * v.y + v.z * v.z);
        return Vector3f(0.0f, -v.z * k, v.y * k);
    }
    float k = 1.0f / std::sqrt(v.x * v.x + v.y * v.y);
    return Vector3f(-v.y * k, v.x * k, 0.0f);
}

namespace {

void NormalizeNormal(Vector3f* normal) {
    float length = Magnitude(*normal);
    *normal = length > kDirectionEpsilon ? *normal / length : Vector3f(1.0f, 0.0f, 0.0f);
}

}  // namespace

void OrthoNormalize(Vector3f* normal, Vector3f* tangent) {
    NormalizeNormal(normal);
    *tangent -= *normal * Dot(*normal, *tangent);
    // What is left is the part of the tangent perpendicular to the normal; if that is almost
    // nothing, the two were parallel.
    float length = Magnitude(*tangent);
    *tangent = length >= kDirectionEpsilon ? *tangent / length : Orthogonal(*normal);
}

void OrthoNormalize(Vector3f* normal, Vector3f* tangent, Vector3f* binormal) {
    NormalizeNormal(normal);
    *tangent -= *normal * Dot(*normal, *tangent);
    float length = Magnitude(*tangent);
    *tangent = length > kDirectionEpsilon ? *tangent / length : Orthogonal(*normal);

    *binormal -= *tangent * Dot(*tangent, *binormal) + *normal * Dot(*normal, *binormal);
    // The binormal keeps the side it was given on. The cross product steps in only when it lay in
    // the plane of the other two.
    length = Magnitude(*binormal);
    *binormal = length > kDirectionEpsilon ? *binormal / length : Cross(*normal, *tangent);
}

float MoveTowards(float current, float target, float maxDelta) {
    float delta = target - current;
    if (delta > 0.0f) return current + std::min(maxDelta, delta);
    // Covers moving down and standing still. The step is capped by the remaining distance, so a
    // non-negative maxDelta can't overshoot.
    return current - std::min(maxDelta, -delta);
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance) {
    Vector3f delta = target - current;
    float sqrDistance = SqrMagnitude(delta);
    // The negated comparison also returns the target when the distance is exactly maxDistance or
    // is NaN.
    if (!(sqrDistance > maxDistance * maxDistance)) return target;
    float distance = std::sqrt(sqrDistance);
    if (distance > kDirectionEpsilon) return current + delta / distance * maxDistance;
    return current;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadians, float maxMagnitudeChange) {
    float currentLength = Magnitude(current);
    float targetLength = Magnitude(target);
    if (!(currentLength > kDirectionEpsilon && targetLength > kDirectionEpsilon)) {
        return MoveTowards(current, target, maxMagnitudeChange);
    }
    Vector3f currentDirection = current / currentLength;
    Vector3f targetDirection = target / targetLength;
    float cosine = Dot(currentDirection, targetDirection);
    // The cosine limit is an angle of about 0.0045 radians. Below it the vector moves straight to
    // the target by at most maxMagnitudeChange.
    if (cosine > 0.99999f) return MoveTowards(current, target, maxMagnitudeChange);

    // Length and direction are limited independently, so one can arrive before the other.
    float length = MoveTowards(currentLength, targetLength, maxMagnitudeChange);
    Vector3f rotated;
    if (cosine < -0.99999f) {
        rotated = RotateAbout(currentDirection, Orthogonal(currentDirection), maxRadians);
    } else {
        float angle = std::acos(cosine);
        rotated = RotateAbout(currentDirection, Normalize(Cross(currentDirection, targetDirection)),
                              std::min(angle, maxRadians));
    }
    return rotated * length;
}

Vector3f Slerp(const Vector3f& from, const Vector3f& to, float t) {
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    if (fromLength < kDirectionEpsilon || toLength < kDirectionEpsilon) return from * (1.0f - t) + to * t;

    float cosine = Dot(from, to) / (fromLength * toLength);
    // Nearly parallel vectors are blended linearly, which also keeps the arccosine below from
    // receiving a value above 1 through rounding.
    if (cosine > 0.99999f) return from * (1.0f - t) + to * t;

    float length = fromLength * (1.0f - t) + toLength * t;
    Vector3f fromDirection = from / fromLength;
    Vector3f rotated;
    if (cosine < -0.99999f) {
        rotated = RotateAbout(fromDirection, Orthogonal(fromDirection), t * kPI);
    } else {
        // The cross product orders the axis so that a positive angle turns from towards to. For a
        // quarter turn and t = 0.5 the angle is about 0.785.
        rotated = RotateAbout(fromDirection, Normalize(Cross(from, to)), std::acos(cosine) * t);
    }
    return rotated * length;
}
