#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

// A collision shape from a mesh: its triangles or, with m_Convex, its hull. Unscaled
// colliders share the mesh's own cooked mesh; a scaled one (or one whose mesh changed since
// that was cooked) cooks a copy of its own, which lives exactly as long as its shape.
class MeshCollider : public Collider {
public:
    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 64; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    void Create(Rigidbody* ignoredBody) override;
    void ScaleChanged() override { Create(nullptr); }
    void ReleaseShape() override;
    void RebuildShape() override;
    void TransformChanged(int mask) override { UpdateShapePose(mask); }

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    bool SharesCookedMesh() const { return m_SharesCookedMesh; }
    InstanceID GetMeshInUse() const { return m_MeshInUse; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Collider::Transfer(transfer);
        transfer.SetVersion(2);
        transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
        transfer.Transfer(m_Convex, "m_Convex");
        transfer.Align();
        transfer.Transfer(m_Mesh, "m_Mesh");
    }

private:
    // The cooked mesh of the live shape: a convex or a triangle mesh.
    struct CookedMesh {
        NxConvexMesh* convex = nullptr;
        NxTriangleMesh* triangles = nullptr;
    };
    CookedMesh CookedMeshOfShape() const;
    void CreateShapeFromCookedMesh(const CookedMesh& cooked, Rigidbody* ignoredBody);

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_SharesCookedMesh;
    PPtr<Mesh> m_Mesh;
    InstanceID m_MeshInUse;
    Mesh::UserNode m_MeshNode;
};
