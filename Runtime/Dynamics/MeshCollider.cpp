/*
 * Gives a collider the shape of a mesh, either convex or as triangles. Create obtains a cooked
 * mesh, shared from the Mesh or cooked for this collider alone, and CreateShapeFromCookedMesh
 * wraps it in a kit shape. m_SharesCookedMesh records which case applies and so decides whether
 * ReleaseShape also releases the cooked mesh. m_MeshNode links the collider to its mesh while it
 * uses the mesh's data.
 */
#include "Runtime/Dynamics/MeshCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Graphics/Transform.h"

IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

namespace {

constexpr int kMeshFilterClassID = 33;

// The shape must not outlive the mesh whose cooked data it may share.
void OnMeshDeleted(Object* receiver, int, MessageData&) { static_cast<MeshCollider*>(receiver)->ReleaseShape(); }

// The cast is unchecked, so the collider passed in has to be a MeshCollider.
Mesh* MeshOfCollider(Collider& collider) { return static_cast<MeshCollider&>(collider).GetSharedMesh().Resolve(); }

}  // namespace

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode),
      m_SmoothSphereCollisions(false),
      m_Convex(false),
      m_SharesCookedMesh(false),
      m_MeshInUse(0),
      m_MeshNode(*this) {}

// Has to run here, while m_MeshNode and the sharing flag still exist; the base destructor can no
// longer reach this override.
MeshCollider::~MeshCollider() { MeshCollider::ReleaseShape(); }

void MeshCollider::RegisterClass() { RegisterClassOf<MeshCollider>(Collider::GetClassIDStatic(), "MeshCollider", false); }

void MeshCollider::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kDidDeleteMesh, OnMeshDeleted, 0);
    RaycastHit::SetColliderMeshFunction(MeshOfCollider);
}

void MeshCollider::Reset() {
    Collider::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    auto* filter = gameObject ? static_cast<MeshFilter*>(gameObject->FindComponentOfExactClass(kMeshFilterClassID))
                              : nullptr;
    // Only an unset mesh, with instance id 0, is filled from the mesh filter; one already chosen
    // survives a reset.
    if (filter && m_Mesh.GetInstanceID() == 0 && filter->GetSharedMesh() != m_Mesh) {
        m_Mesh = filter->GetSharedMesh();
        if (IsActive() && GetTransformPtr()) Create(nullptr);
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::WakeAfterLoad(int mode) {
    if (m_Shape) {
        // Loading changed the field but not the shape. The setter gets the field's own value
        // merely to rebuild the shape as the right kind.
        if (m_Convex != (m_Shape->getType() == NX_SHAPE_CONVEX)) SetConvex(m_Convex);
        // Tested again because the rebuild above may have left no shape.
        if (m_Shape) {
            NxU32 meshFlags = 0;
            if (NxConvexShape* convex = m_Shape->isConvexMesh()) {
                NxConvexShapeDesc desc;
                convex->saveToDesc(desc);
                meshFlags = desc.meshFlags;
            } else if (NxTriangleMeshShape* triangles = m_Shape->isTriangleMesh()) {
                NxTriangleMeshShapeDesc desc;
                triangles->saveToDesc(desc);
                meshFlags = desc.meshFlags;
            }
            bool smooth = (meshFlags & NX_MESH_SMOOTH_SPHERE_COLLISIONS) != 0;
            if (smooth != m_SmoothSphereCollisions) SetSmoothSphereCollisions(m_SmoothSphereCollisions);
        }
        // Rebuilds only when the loaded mesh is not the one in use.
        SetSharedMesh(m_Mesh);
    }
    Collider::WakeAfterLoad(mode);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh) {
    // m_MeshInUse is the id Create last worked with, not the id in m_Mesh, so a mesh changed by
    // loading is still recognised as new.
    if (mesh.GetInstanceID() == m_MeshInUse) return;
    m_Mesh = mesh;
    if (IsActive() && GetTransformPtr()) Create(nullptr);
}

void MeshCollider::SetConvex(bool convex) {
    m_Convex = convex;
    // Without a shape the setting is only stored, and the next Create reads it.
    if (m_Shape) Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth) {
    m_SmoothSphereCollisions = smooth;
    if (m_Shape) Create(nullptr);
}

void MeshCollider::Create(Rigidbody* ignoredBody) {
    if (m_Shape) ReleaseShape();
    Mesh* mesh = m_Mesh.Resolve();
    if (!mesh) {
        m_MeshInUse = 0;
        return;
    }
    // Recorded before the checks below, so setting the same mesh again does not repeat an attempt
    // that gave no shape.
    m_MeshInUse = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetTotalIndexCount() == 0 || !GetTransformPtr()) return;

    Matrix4x4f scale;
    int kind = GetTransform().GetWorldScaleMatrix(scale);
    CookedMesh cooked;
    // The mesh's shared cooked data is unscaled, so it serves only a collider without scale bits
    // and only while it matches the mesh. A collider scaled by 2 on each axis cooks its own copy
    // with the scale built in.
    if ((kind & (kUniformScaleKind | kNonUniformScaleKind)) || mesh->IsCollisionDataStale()) {
        m_SharesCookedMesh = false;
        // The scale bits of the kind are the cook flags: positions through the scale, winding flipped.
        unsigned flags = static_cast<unsigned>(kind) & (kCookTransformPositions | kCookTransformPositionsScaled |
                                                        kCookFlipWinding);
        if (m_Convex) {
            cooked.convex = CollisionMeshData::CookAndCreateConvexMesh(*mesh, scale, flags);
        } else {
            cooked.triangles = CollisionMeshData::CookAndCreateTriangleMesh(*mesh, scale, flags);
        }
    } else {
        m_SharesCookedMesh = true;
        if (m_Convex) {
            cooked.convex = mesh->GetSharedConvexMesh();
        } else {
            cooked.triangles = mesh->GetSharedTriangleMesh();
        }
    }
    if (!cooked.convex && !cooked.triangles) return;
    // The link goes in only once there is cooked data to use, and ReleaseShape takes it out.
    mesh->AddUser(m_MeshNode);
    CreateShapeFromCookedMesh(cooked, ignoredBody);
}

void MeshCollider::CreateShapeFromCookedMesh(const CookedMesh& cooked, Rigidbody* ignoredBody) {
    NxU32 meshFlags = m_SmoothSphereCollisions ? NX_MESH_SMOOTH_SPHERE_COLLISIONS : 0;
    if (m_Convex && cooked.convex) {
        NxConvexShapeDesc desc;
        desc.meshData = cooked.convex;
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignoredBody);
    } else if (!m_Convex && cooked.triangles) {
        NxTriangleMeshShapeDesc desc;
        desc.meshData = cooked.triangles;
        desc.meshFlags = meshFlags;
        desc.meshPagingMode = 0;
        FinalizeCreate(desc, true, ignoredBody);
    }
    // A shape the kit refused leaves an owned cooked mesh with nothing to release it later.
    if (!m_Shape && !m_SharesCookedMesh && GetPhysicsSDK()) {
        if (cooked.convex) GetPhysicsSDK()->releaseConvexMesh(*cooked.convex);
        if (cooked.triangles) GetPhysicsSDK()->releaseTriangleMesh(*cooked.triangles);
    }
}

// The shape is the only holder of the cooked mesh pointer, so this must be called before the shape
// is released. At most one member is filled, and both are null without a shape.
MeshCollider::CookedMesh MeshCollider::CookedMeshOfShape() const {
    CookedMesh cooked;
    if (!m_Shape) return cooked;
    if (NxConvexShape* convex = m_Shape->isConvexMesh()) cooked.convex = &convex->getConvexMesh();
    if (NxTriangleMeshShape* triangles = m_Shape->isTriangleMesh()) cooked.triangles = &triangles->getTriangleMesh();
    return cooked;
}

void MeshCollider::ReleaseShape() {
    // Comes before the shape test because a collider can be linked to its mesh although the kit
    // refused the shape.
    m_MeshNode.Unlink();
    if (!m_Shape) return;
    CookedMesh cooked = CookedMeshOfShape();
    // The shape goes first, as it still refers to the cooked mesh released below.
    Collider::ReleaseShape();
    // Shared cooked meshes belong to the mesh, which releases them itself.
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (m_SharesCookedMesh || !sdk) return;
    if (cooked.convex) sdk->releaseConvexMesh(*cooked.convex);
    if (cooked.triangles) sdk->releaseTriangleMesh(*cooked.triangles);
}

void MeshCollider::RebuildShape() {
    if (!m_Shape) return;
    CookedMesh cooked = CookedMeshOfShape();
    // Calls the base version on purpose: this class's own would unlink the mesh and release an
    // owned cooked mesh that the new shape needs. Nothing is cooked again, so the scale stays that
    // of the last Create.
    Collider::ReleaseShape();
    CreateShapeFromCookedMesh(cooked, nullptr);
}
