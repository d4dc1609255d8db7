#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"

// Emits from the vertices or triangles of a mesh, pushed along the surface normal.
class MeshParticleEmitter : public ParticleEmitter {
public:
    MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 87; }
    static void RegisterClass();
    // Connects the emitter to the mesh filter, which hands it the game object's mesh.
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;

    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    int GetVertexCursor() const { return m_VertexCursor; }
    void SetVertexCursor(int cursor) { m_VertexCursor = cursor; }

    bool m_InterpolateTriangles = false;
    bool m_Systematic = false;
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;

protected:
    void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                       size_t first) override;

private:
    // False when the mesh has no point to give: the particle is dropped.
    bool PickSource(const Mesh& mesh, Random& random, Vector3f& position, Vector3f& normal);

    PPtr<Mesh> m_Mesh;
    int m_VertexCursor = 0;
};

template <class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer) {
    ParticleEmitter::Transfer(transfer);
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}
