#include "Runtime/Dynamics/RaycastHit.h"

namespace {

Vector3f ToVector(const NxVec3& v) { return Vector3f(v.x, v.y, v.z); }

Collider* ColliderOf(const NxShape* shape) { return shape ? static_cast<Collider*>(shape->userData) : nullptr; }

}  // namespace

RaycastHit ConvertRaycastHit(const NxRaycastHit& hit) {
    RaycastHit result;
    result.point = ToVector(hit.worldImpact);
    result.normal = ToVector(hit.worldNormal);
    result.faceID = hit.faceID;
    result.distance = hit.distance;
    result.barycentricCoordinate = Vector2f(hit.u, hit.v);
    result.collider = ColliderOf(hit.shape);
    return result;
}

RaycastHit ConvertSweepHit(const NxSweepQueryHit& hit, float sweepLength) {
    RaycastHit result;
    result.point = ToVector(hit.point);
    result.normal = ToVector(hit.normal);
    result.faceID = hit.faceID;
    result.distance = hit.t * sweepLength;
    result.collider = ColliderOf(hit.hitShape);
    return result;
}
