#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

#include <memory>

class Object;

// Where a new particle starts and which way it leaves: sphere, hemisphere, cone, box or
// the vertices, edges or triangles of a mesh.
class ShapeModule : public ParticleSystemModule {
public:
    enum Type { kSphere = 0, kSphereShell, kHemisphere, kHemisphereShell, kCone, kBox, kMesh };
    enum Placement { kVertex = 0, kEdge = 1, kTriangle = 2 };

    struct MeshTriangle {
        float area;
        uint16_t index[3];
    };

    ShapeModule();
    ~ShapeModule() override;
    const char* GetName() const override { return "ShapeModule"; }
    static const char* GetTypeString() { return "ShapeModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Rebinds the mesh cache to owner and reseeds the generator.
    void WakeAfterLoad(Object& owner, uint32_t seed);
    void RebuildMeshCache();
    // The cached mesh was deleted: emit from the origin until the next wake.
    void ForgetMesh();
    // emission's rotation and scale turn the local directions; it is identity under local
    // simulation apart from its translation.
    void Start(ParticleArrays& ps, size_t from, const Matrix4x4f& emission);

    const dynamic_array<MeshTriangle>& GetCachedTriangles() const { return m_Triangles; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }

    int type;
    float radius;
    float angle;
    float boxX, boxY, boxZ;
    int placementMode;
    PPtr<Mesh> mesh;
    bool randomDirection;
    Random random;

private:
    void EmitParticle(ParticleArrays& ps, size_t i, const Matrix4x4f& rotation, const Vector3f& p, Vector3f d);
    void StartMesh(ParticleArrays& ps, size_t from, const Matrix4x4f& rotation);
    void LeaveMeshUsers();

    Mesh* m_CachedMesh = nullptr;
    std::unique_ptr<Mesh::UserNode> m_MeshUser;
    dynamic_array<MeshTriangle> m_Triangles;
    float m_TotalArea = 0.0f;
};

template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(mesh, "m_Mesh");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
}
