#pragma once

#include "External/physicskit/NxPhysics.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

class Collider;
class Mesh;

// One query hit. The script struct shares this layout: the collider pointer is replaced by
// the collider's scripting object when the hits are handed to scripts.
struct RaycastHit {
    Vector3f point;
    Vector3f normal;
    uint32_t faceID = 0;
    float distance = 0;
    Vector2f barycentricCoordinate;
    Collider* collider = nullptr;

    // The texture coordinate at a hit: the mesh collider's mesh interpolated over the face,
    // the terrain's position across its size, (0, 0) for other colliders.
    static Vector2f CalculateRaycastTexCoord(Collider* collider, const Vector2f& barycentric, const Vector3f& point,
                                             uint32_t faceIndex, int texCoordSet);
    // Set 1 when asked for and present, else set 0 when present, else (0, 0).
    static Vector2f MeshTexCoord(const Mesh& mesh, uint32_t faceIndex, const Vector2f& barycentric, int texCoordSet);

    // The collider classes that come later answer their mesh or their terrain coordinate.
    typedef Mesh* (*ColliderMeshFunction)(Collider& meshCollider);
    typedef Vector2f (*TerrainTexCoordFunction)(Collider& terrainCollider, const Vector3f& point);
    static void SetColliderMeshFunction(ColliderMeshFunction function);
    static void SetTerrainTexCoordFunction(TerrainTexCoordFunction function);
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
