#pragma once

#include "External/physicskit/NxPhysics.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

class Collider;

// One query hit. The script struct shares this layout: the collider pointer is replaced by
// the collider's scripting object when the hits are handed to scripts.
struct RaycastHit {
    Vector3f point;
    Vector3f normal;
    uint32_t faceID = 0;
    float distance = 0;
    Vector2f barycentricCoordinate;
    Collider* collider = nullptr;
};

static_assert(offsetof(RaycastHit, normal) == 12, "RaycastHit layout");
static_assert(offsetof(RaycastHit, faceID) == 24, "RaycastHit layout");
static_assert(offsetof(RaycastHit, distance) == 28, "RaycastHit layout");
static_assert(offsetof(RaycastHit, barycentricCoordinate) == 32, "RaycastHit layout");
static_assert(offsetof(RaycastHit, collider) == 40, "RaycastHit layout");

// A kit ray hit: impact, normal, face id, distance, (u, v) and the shape's collider.
RaycastHit ConvertRaycastHit(const NxRaycastHit& hit);
// A kit sweep hit: the distance is the hit fraction of the sweep length; no (u, v).
RaycastHit ConvertSweepHit(const NxSweepQueryHit& hit, float sweepLength);
