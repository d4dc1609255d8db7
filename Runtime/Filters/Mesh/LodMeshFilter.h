#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/SerializeUtility.h"

class Mesh;

// The mesh particle emitter (class 87) connects itself here at class initialisation so that
// the filter can hand its mesh over. Null entries leave emitters alone.
struct MeshParticleEmitterLink {
    PPtr<Mesh> (*getMesh)(Component& emitter) = nullptr;
    void (*setMesh)(Component& emitter, PPtr<Mesh> mesh) = nullptr;
};
MeshParticleEmitterLink& GetMeshParticleEmitterLink();

// Names the mesh a game object shows and keeps the object's mesh renderer and mesh particle
// emitter pointed at it.
class MeshFilter : public Component {
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 33; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Hands the mesh to the renderer and the emitter even when it did not change.
    void SetSharedMesh(PPtr<Mesh> mesh);
    // The mesh this game object owns, copied from the shared one on first use.
    Mesh* GetInstantiatedMesh();
    void SetInstantiatedMesh(Mesh* mesh);
    // Only where the renderer's or the emitter's mesh differs.
    void AssignMeshToRenderers();

private:
    PPtr<Mesh> m_Mesh;
};

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 2048);
}
