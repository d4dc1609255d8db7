#pragma once

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>

class OcclusionBuffer;

// The input of one culling pass, filled by a camera (or a shadow or projector pass) and read
// by the scene; the scene sets the last two fields for the duration of the pass.
struct SceneCullingParameters {
    enum { kMaxPlanes = 10, kFrustumPlaneCount = 6, kFarPlane = 5 };
    // 1 planar far planes per layer, 2 spherical distances, anything else none.
    enum { kLayerCullPlanar = 1, kLayerCullSpherical = 2 };

    Matrix4x4f worldToClip;
    // The culling camera's position: spherical layer distances and the occlusion query.
    Vector3f position;
    Vector3f lodPosition;
    // The first six are the frustum (the sixth the far plane), the rest extra clip planes.
    Plane planes[kMaxPlanes];
    int planeCount = kFrustumPlaneCount;
    float fieldOfView = 60.0f;
    float orthographicSize = 100.0f;
    int cameraPixelHeight = 0;
    uint32_t cullingMask = 0;
    bool orthographic = false;
    bool useOcclusionCulling = true;
    int layerCullMode = kLayerCullPlanar;
    float layerFarCullDistances[32] = {};
    const uint8_t* lodMasks = nullptr;
    OcclusionBuffer* occlusionBuffer = nullptr;
};
