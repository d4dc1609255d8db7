#pragma once

#include "Runtime/Math/Vector3.h"

#include <cstdint>

// How flares ask whether scene geometry hides them: a ray test against the colliders of
// the given layers. The physics module installs one; without it nothing occludes.
class FlareOcclusion {
public:
    virtual ~FlareOcclusion() {}
    virtual bool RaycastTest(const Vector3f& origin, const Vector3f& direction, float distance,
                             uint32_t layerMask) = 0;
};

// Null while nothing is installed.
FlareOcclusion* GetFlareOcclusion();
void SetFlareOcclusion(FlareOcclusion* occlusion);
