/*
 * Converts vectors, quaternions and poses between engine and kit types component by component,
 * without changing axes, order or units.
 */
#pragma once

#include "External/physicskit/NxPhysics.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Engine and kit values are the same numbers in different types.
inline NxVec3 ToNx(const Vector3f& v) { return NxVec3(v.x, v.y, v.z); }
inline Vector3f FromNx(const NxVec3& v) { return Vector3f(v.x, v.y, v.z); }
inline NxQuat ToNx(const Quaternionf& q) { return NxQuat(q.x, q.y, q.z, q.w); }
inline Quaternionf FromNx(const NxQuat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }
inline NxMat33 ToNxMatrix(const Quaternionf& q) { return NxMat33::fromQuat(ToNx(q)); }
// The rotation is not normalised on the way, so callers pass a unit quaternion.
inline NxMat34 ToNxPose(const Vector3f& position, const Quaternionf& rotation) {
    return NxMat34(ToNxMatrix(rotation), ToNx(position));
}
