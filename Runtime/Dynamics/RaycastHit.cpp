/*
 * Turns the kit's ray and sweep hits into RaycastHit records and looks up texture coordinates for
 * a hit. The lookup chooses its method by the collider's class ID and reaches meshes and terrains
 * through two function pointers that must be set first; until then, and for other colliders, it
 * answers (0, 0).
 */
#include "Runtime/Dynamics/RaycastHit.h"

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

namespace {

Vector3f ToVector(const NxVec3& v) { return Vector3f(v.x, v.y, v.z); }

// The cast is unchecked: userData must be null or hold a Collider pointer.
Collider* ColliderOf(const NxShape* shape) { return shape ? static_cast<Collider*>(shape->userData) : nullptr; }

constexpr int kMeshColliderClassID = 64;
constexpr int kTerrainColliderClassID = 154;
RaycastHit::ColliderMeshFunction gColliderMesh = nullptr;
RaycastHit::TerrainTexCoordFunction gTerrainTexCoord = nullptr;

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
    // The kit reports t as a fraction of the sweep: 0.25 of a length of 8 gives distance 2.
    result.distance = hit.t * sweepLength;
    result.collider = ColliderOf(hit.hitShape);
    return result;
}

void RaycastHit::SetColliderMeshFunction(ColliderMeshFunction function) { gColliderMesh = function; }
void RaycastHit::SetTerrainTexCoordFunction(TerrainTexCoordFunction function) { gTerrainTexCoord = function; }

Vector2f RaycastHit::MeshTexCoord(const Mesh& mesh, uint32_t faceIndex, const Vector2f& barycentric, int texCoordSet) {
    uint32_t indices[3];
    if (!mesh.GetTriangle(static_cast<int>(faceIndex), indices)) return Vector2f(0, 0);
    const VertexData& vertices = mesh.GetVertexData();
    // Any set but 1, or a mesh with no second UV channel, falls back to set 0.
    int set = texCoordSet == 1 && vertices.HasChannel(kVertexChannelUV0 + 1) ? 1 : 0;
    if (!vertices.HasChannel(kVertexChannelUV0 + set)) return Vector2f(0, 0);
    // Checked before any UV is read, since an index past the vertex count would read outside the
    // data.
    for (uint32_t index : indices) {
        if (index >= mesh.GetVertexCount()) return Vector2f(0, 0);
    }
    StrideIterator<Vector2f> uv = mesh.GetUVIterator(set);
    float u = barycentric.x, v = barycentric.y;
    // The weights sum to 1: u 0.25 and v 0.5 leave 0.25 for the first corner.
    return uv[indices[0]] * (1 - u - v) + uv[indices[1]] * u + uv[indices[2]] * v;
}

Vector2f RaycastHit::CalculateRaycastTexCoord(Collider* collider, const Vector2f& barycentric, const Vector3f& point,
                                              uint32_t faceIndex, int texCoordSet) {
    if (!collider) return Vector2f(0, 0);
    if (collider->GetClassID() == kMeshColliderClassID) {
        Mesh* mesh = gColliderMesh ? gColliderMesh(*collider) : nullptr;
        return mesh ? MeshTexCoord(*mesh, faceIndex, barycentric, texCoordSet) : Vector2f(0, 0);
    }
    if (collider->GetClassID() == kTerrainColliderClassID && gTerrainTexCoord) return gTerrainTexCoord(*collider, point);
    return Vector2f(0, 0);
}
