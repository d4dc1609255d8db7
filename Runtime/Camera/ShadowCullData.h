#pragma once

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Vector3.h"

// What one camera's shadow set-up tells the light culling: the camera plane, the frustum
// cut at the shadow distance and the shadow sphere. The shadow-map code fills it once per
// camera and frame.
struct ShadowCullData {
    Vector3f cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f cameraForward = Vector3f(0.0f, 0.0f, 1.0f);
    float cameraFar = 1000.0f;
    // The smaller of the camera's far plane and the quality level's shadow distance.
    float shadowDistance = 0.0f;
    // Left, right, bottom, top, near, and the far plane at the shadow distance.
    Plane shadowCullPlanes[6];
    bool useSphere = false;
    Vector3f shadowSphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    float shadowSphereRadius = 0.0f;
    float shadowSphereRadiusSqr = 0.0f;
};

// The receiver test: inside the shadow sphere when it is used, else not wholly beyond the
// far plane at the shadow distance.
bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds);
