/*
 * Gives scripts the engine's vector, quaternion, matrix, bounds and scalar math. Structs come in
 * by address and most results go back by value; the functions keep no state. Many entries only
 * forward to an engine routine, while the axis-angle conversions, the quaternion inverse and the
 * orthographic matrix are worked out here. Interpolation factors are clamped first, except in the
 * entry named as unclamped. Two tables matched by position list the names and functions.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Limits a factor to the range from 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. A NaN fails both
// comparisons and comes out unchanged.
float Clamp01(float t) { return std::min(std::max(t, 0.0f), 1.0f); }

Vector3f Vector3_INTERNAL_CALL_Slerp(Vector3f* a, Vector3f* b, float t) { return Slerp(*a, *b, Clamp01(t)); }
// Works in place: the caller's own vectors are overwritten through the pointers.
void Vector3_INTERNAL_CALL_Internal_OrthoNormalize2(Vector3f* normal, Vector3f* tangent) {
    OrthoNormalize(normal, tangent);
}
void Vector3_INTERNAL_CALL_Internal_OrthoNormalize3(Vector3f* normal, Vector3f* tangent, Vector3f* binormal) {
    OrthoNormalize(normal, tangent, binormal);
}
Vector3f Vector3_INTERNAL_CALL_RotateTowards(Vector3f* current, Vector3f* target, float maxRadiansDelta,
                                             float maxMagnitudeDelta) {
    return RotateTowards(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
}

// Not normalised through the engine routine: an axis of any length is divided by its own.
Quaternionf AxisAngleRadians(const Vector3f& axis, float angle) {
    float length = Magnitude(axis);
    // Guards the division below. An axis too short to have a direction gives the identity rotation
    // rather than infinities.
    if (length <= 0.000001f) {
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    }
    // Dividing the sine by the length normalises the axis in the same step. For axis (0, 0, 2) and
    // an angle of pi, s is 1 / 2, so z becomes 1 and w becomes 0, a unit quaternion.
    float s = std::sin(angle * 0.5f) / length;
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

// Takes degrees, angle first, where AxisAngle below takes radians, axis first. 90 becomes 90 / 360
// * 2 * pi, about 1.5708.
Quaternionf Quaternion_INTERNAL_CALL_AngleAxis(float angle, Vector3f* axis) {
    return AxisAngleRadians(*axis, angle / 360.0f * 2.0f * 3.1415927f);
}
Quaternionf Quaternion_INTERNAL_CALL_AxisAngle(Vector3f* axis, float angle) { return AxisAngleRadians(*axis, angle); }
Quaternionf Quaternion_INTERNAL_CALL_FromToRotation(Vector3f* from, Vector3f* to) {
    return FromToRotationQuaternion(*from, *to);
}

// Tries three steps in turn: forward with up, then forward alone, and last a log message when
// forward has practically no length.
Quaternionf Quaternion_INTERNAL_CALL_LookRotation(Vector3f* forward, Vector3f* up) {
    Quaternionf result(0.0f, 0.0f, 0.0f, 1.0f);
    if (LookRotationToQuaternion(*forward, *up, &result)) {
        return result;
    }
    // Forward parallel to up: still look along forward, about whatever axis turns z onto it.
    if (Magnitude(*forward) > 0.00001f) {
        // Up plays no part in this step, so the roll about forward is whatever the shortest turn
        // gives. Forward (0, 5, 0) is first scaled to (0, 1, 0), since FromToRotation is given
        // unit directions.
        Matrix3x3f rotation;
        FromToRotation(Vector3f(0.0f, 0.0f, 1.0f), Normalize(*forward), &rotation);
        MatrixToQuaternion(rotation, result);
        return result;
    }
    // A message and not a script error, so the calling script carries on with the returned
    // quaternion.
    LogString("Look rotation viewing vector is zero");
    return result;
}

Quaternionf Quaternion_INTERNAL_CALL_Slerp(Quaternionf* a, Quaternionf* b, float t) { return Slerp(*a, *b, Clamp01(t)); }
Quaternionf Quaternion_INTERNAL_CALL_Lerp(Quaternionf* a, Quaternionf* b, float t) {
    return QuaternionNLerp(*a, *b, Clamp01(t));
}
// The factor goes through as given, so values below 0 or above 1 reach Slerp; this is the only
// difference from the entry above.
Quaternionf Quaternion_INTERNAL_CALL_UnclampedSlerp(Quaternionf* a, Quaternionf* b, float t) { return Slerp(*a, *b, t); }
// The conjugate: scripts pass unit rotations, and a non-unit one keeps its length.
Quaternionf Quaternion_INTERNAL_CALL_Inverse(Quaternionf* q) { return Quaternionf(-q->x, -q->y, -q->z, q->w); }
Vector3f Quaternion_INTERNAL_CALL_Internal_ToEulerRad(Quaternionf* q) {
    // Scripts may pass a quaternion that has drifted from unit length, so it is normalised before
    // the angles are taken.
    return QuaternionToEuler(NormalizeSafeQuaternion(*q));
}
Quaternionf Quaternion_INTERNAL_CALL_Internal_FromEulerRad(Vector3f* euler) { return EulerToQuaternion(*euler); }

void Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad(Quaternionf* rotation, Vector3f* axis, float* angle) {
    // The arc cosine below needs w between -1 and 1, and the axis formula assumes unit length,
    // hence the normalisation.
    Quaternionf q = NormalizeSafeQuaternion(*rotation);
    *angle = 2.0f * std::acos(q.w);
    // With no rotation w is 1 and the divisor below would be 0. Any axis describes a zero turn, so
    // x is given.
    if (std::fabs(*angle) < 0.000001f) {
        *axis = Vector3f(1.0f, 0.0f, 0.0f);
        return;
    }
    // The root equals the sine of half the angle. For (0, 0.7071, 0, 0.7071) the scale is about
    // 1.414, which gives the axis (0, 1, 0) and an angle of about 1.571.
    float scale = 1.0f / std::sqrt(1.0f - q.w * q.w);
    *axis = Vector3f(q.x * scale, q.y * scale, q.z * scale);
}

Matrix4x4f Matrix4x4_INTERNAL_CALL_Inverse(Matrix4x4f* matrix) {
    Matrix4x4f result = *matrix;
    Matrix4x4f source = *matrix;
    // The inverse is written to result while a copy acts as the source, so the caller's matrix
    // stays as it was. The success flag is ignored; scripts that need it use the Invert entry.
    source.InvertFull(result);
    return result;
}
Matrix4x4f Matrix4x4_INTERNAL_CALL_Transpose(Matrix4x4f* matrix) {
    Matrix4x4f result = *matrix;
    result.Transpose();
    return result;
}
// Inverts into the caller's second matrix and passes on whether that worked.
bool Matrix4x4_INTERNAL_CALL_Invert(Matrix4x4f* source, Matrix4x4f* result) { return source->InvertFull(*result); }
// An instance property of a value type: the runtime passes the struct by address.
bool Matrix4x4_get_isIdentity(Matrix4x4f* self) { return self->IsIdentity(0.00001f); }
Matrix4x4f Matrix4x4_INTERNAL_CALL_TRS(Vector3f* position, Quaternionf* rotation, Vector3f* scale) {
    Matrix4x4f result;
    result.SetTRS(*position, *rotation, *scale);
    return result;
}

// Maps the given box to -1 to 1 on each axis, looking down negative z. Each pair of limits must
// differ, because their difference is a divisor.
Matrix4x4f Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4f result;
    // Only seven elements are set below; the other nine have to be 0.
    result.SetZero();
    result.Get(0, 0) = 2.0f / (right - left);
    result.Get(1, 1) = 2.0f / (top - bottom);
    result.Get(2, 2) = -2.0f / (zFar - zNear);
    // Column 3 holds the offsets. With left 0 and right 800 the scale is 0.0025 and the offset -1,
    // so x = 0 lands on -1 and x = 800 on 1.
    result.Get(0, 3) = -(right + left) / (right - left);
    result.Get(1, 3) = -(top + bottom) / (top - bottom);
    // With near 1 and far 101 the scale is -0.02 and this offset -1.02: z = -1 gives -1 and z =
    // -101 gives 1.
    result.Get(2, 3) = -(zFar + zNear) / (zFar - zNear);
    result.Get(3, 3) = 1.0f;
    return result;
}
Matrix4x4f Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar) {
    Matrix4x4f result;
    result.SetPerspective(fov, aspect, zNear, zFar);
    return result;
}

bool Bounds_INTERNAL_CALL_Internal_Contains(AABB* bounds, Vector3f* point) { return bounds->Contains(*point); }
// The engine routine takes the point first and the box second, the reverse of the script order.
float Bounds_INTERNAL_CALL_Internal_SqrDistance(AABB* bounds, Vector3f* point) {
    return CalculateSqrDistancePointAABB(*point, *bounds);
}
bool Bounds_INTERNAL_CALL_Internal_IntersectRay(AABB* bounds, Ray* ray, float* distance) {
    return IntersectRayAABB(*ray, *bounds, distance);
}

// The helper works on unsigned numbers, so a negative value arrives as a large one: -1 as
// 4294967295.
int Mathf_ClosestPowerOfTwo(int value) { return static_cast<int>(ClosestPowerOfTwo(static_cast<uint32_t>(value))); }
float Mathf_GammaToLinearSpace(float value) { return GammaToLinearSpace(value); }
float Mathf_LinearToGammaSpace(float value) { return LinearToGammaSpace(value); }
bool Mathf_IsPowerOfTwo(int value) { return IsPowerOfTwo(static_cast<uint32_t>(value)); }
int Mathf_NextPowerOfTwo(int value) { return static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(value))); }
float Mathf_PerlinNoise(float x, float y) { return PerlinNoiseNormalized(x, y); }

// Listed in the order of kFunctions, where AxisAngle follows ToAxisAngleRad and not AngleAxis as
// in the code above.
const char* const kNames[] = {
    "OrvexEngine.Vector3::INTERNAL_CALL_Slerp",
    "OrvexEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize2",
    "OrvexEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize3",
    "OrvexEngine.Vector3::INTERNAL_CALL_RotateTowards",
    "OrvexEngine.Quaternion::INTERNAL_CALL_AngleAxis",
    "OrvexEngine.Quaternion::INTERNAL_CALL_FromToRotation",
    "OrvexEngine.Quaternion::INTERNAL_CALL_LookRotation",
    "OrvexEngine.Quaternion::INTERNAL_CALL_Slerp",
    "OrvexEngine.Quaternion::INTERNAL_CALL_Lerp",
    "OrvexEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp",
    "OrvexEngine.Quaternion::INTERNAL_CALL_Inverse",
    "OrvexEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
    "OrvexEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
    "OrvexEngine.Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad",
    "OrvexEngine.Quaternion::INTERNAL_CALL_AxisAngle",
    "OrvexEngine.Matrix4x4::INTERNAL_CALL_Inverse",
    "OrvexEngine.Matrix4x4::INTERNAL_CALL_Transpose",
    "OrvexEngine.Matrix4x4::INTERNAL_CALL_Invert",
    "OrvexEngine.Matrix4x4::get_isIdentity",
    "OrvexEngine.Matrix4x4::INTERNAL_CALL_TRS",
    "OrvexEngine.Matrix4x4::Ortho",
    "OrvexEngine.Matrix4x4::Perspective",
    "OrvexEngine.Bounds::INTERNAL_CALL_Internal_Contains",
    "OrvexEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance",
    "OrvexEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay",
    "OrvexEngine.Mathf::ClosestPowerOfTwo",
    "OrvexEngine.Mathf::GammaToLinearSpace",
    "OrvexEngine.Mathf::LinearToGammaSpace",
    "OrvexEngine.Mathf::IsPowerOfTwo",
    "OrvexEngine.Mathf::NextPowerOfTwo",
    "OrvexEngine.Mathf::PerlinNoise",
    nullptr,
};

// A new entry goes at the same position in both tables; the final null belongs to the names alone.
const void* const kFunctions[] = {
    ORVEX_BINDING(Vector3_INTERNAL_CALL_Slerp),
    ORVEX_BINDING(Vector3_INTERNAL_CALL_Internal_OrthoNormalize2),
    ORVEX_BINDING(Vector3_INTERNAL_CALL_Internal_OrthoNormalize3),
    ORVEX_BINDING(Vector3_INTERNAL_CALL_RotateTowards),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_AngleAxis),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_FromToRotation),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_LookRotation),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_Slerp),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_Lerp),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_UnclampedSlerp),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_Inverse),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_Internal_ToEulerRad),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_Internal_FromEulerRad),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad),
    ORVEX_BINDING(Quaternion_INTERNAL_CALL_AxisAngle),
    ORVEX_BINDING(Matrix4x4_INTERNAL_CALL_Inverse),
    ORVEX_BINDING(Matrix4x4_INTERNAL_CALL_Transpose),
    ORVEX_BINDING(Matrix4x4_INTERNAL_CALL_Invert),
    ORVEX_BINDING(Matrix4x4_get_isIdentity),
    ORVEX_BINDING(Matrix4x4_INTERNAL_CALL_TRS),
    ORVEX_BINDING(Matrix4x4_Ortho),
    ORVEX_BINDING(Matrix4x4_Perspective),
    ORVEX_BINDING(Bounds_INTERNAL_CALL_Internal_Contains),
    ORVEX_BINDING(Bounds_INTERNAL_CALL_Internal_SqrDistance),
    ORVEX_BINDING(Bounds_INTERNAL_CALL_Internal_IntersectRay),
    ORVEX_BINDING(Mathf_ClosestPowerOfTwo),
    ORVEX_BINDING(Mathf_GammaToLinearSpace),
    ORVEX_BINDING(Mathf_LinearToGammaSpace),
    ORVEX_BINDING(Mathf_IsPowerOfTwo),
    ORVEX_BINDING(Mathf_NextPowerOfTwo),
    ORVEX_BINDING(Mathf_PerlinNoise),
};

}  // namespace

ORVEX_BINDING_UNIT(MathBindings, "Math", kNames, kFunctions)
