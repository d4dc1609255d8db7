/*
 * Decides whether a box can receive shadows: a cheap centre test precedes the full sphere test,
 * and without a sphere one plane decides.
 */
#include "Runtime/Camera/ShadowCullData.h"

#include "Runtime/Geometry/Intersection.h"

bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds) {
    if (data.useSphere) {
        if (SqrMagnitude(bounds.GetCenter() - data.shadowSphereCenter) < data.shadowSphereRadiusSqr) return true;
        return SphereIntersectsAABB(Sphere(data.shadowSphereCenter, data.shadowSphereRadius), bounds);
    }
    return TestPlanesAABB(&data.shadowCullPlanes[5], 1, bounds);
}
