#pragma once

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Camera;

// What one camera's shadow set-up tells the light culling and the shadow maps: the camera's
// matrices and planes, the frustum cut at the shadow distance, the shadow sphere and, once a
// directional map is rendered, its cascades. The shadow-map code fills it once per camera
// and frame.
struct ShadowCullData {
    enum { kMaxCascades = 4 };

    Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f worldToClip;
    // Working copy of the planes below, moved per cascade.
    Plane cullPlanes[6];
    // Distance of the camera's far plane from the shadow distance, and the far distance
    // that the working planes use.
    float shadowFarOffset = 0.0f;
    float cullFarDistance = 0.0f;
    Vector3f cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f cameraForward = Vector3f(0.0f, 0.0f, 1.0f);
    float cameraPixelWidth = 0.0f;
    float cameraPixelHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    float cameraFar = 1000.0f;
    // The smaller of the camera's far plane and the quality level's shadow distance.
    float shadowDistance = 0.0f;
    // Left, right, bottom, top, near, and the far plane at the shadow distance.
    Plane shadowCullPlanes[6];
    bool useSphere = false;
    Vector3f shadowSphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    float shadowSphereRadius = 0.0f;
    float shadowSphereRadiusSqr = 0.0f;
    float projectionNear = 0.3f;
    float projectionFar = 1000.0f;
    // shadowDistance / projectionFar.
    float farPlaneScale = 1.0f;
    int cascadeCount = 1;
    float splitDistances[kMaxCascades + 1] = {};
    float splitFractions[kMaxCascades + 1] = {};
    // Centre and squared radius; the radius is negative infinity until a cascade sets it.
    Vector4f splitSpheres[kMaxCascades];
    int resolutionShift = 0;
};

// The receiver test: inside the shadow sphere when it is used, else not wholly beyond the
// far plane at the shadow distance.
bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds);
