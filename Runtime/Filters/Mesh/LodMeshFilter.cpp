/*
 * Keeps the mesh renderer and mesh particle emitter of a game object pointed at the filter's mesh.
 * SetSharedMesh stores a new mesh and pushes it on at once, while AssignMeshToRenderers compares
 * first and runs after loading and on the component-added message. The emitter is reached through
 * function pointers in a shared link, so this code needs no knowledge of the emitter's type.
 */
#include "Runtime/Filters/Mesh/LodMeshFilter.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

namespace {

constexpr int kMeshParticleEmitterClassID = 87;

void OnDidAddComponentMessage(Object* receiver, int, MessageData&) {
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderers();
}

MeshRenderer* FindMeshRenderer(GameObject& gameObject) {
    return static_cast<MeshRenderer*>(gameObject.FindComponentOfExactClass(MeshRenderer::GetClassIDStatic()));
}

}  // namespace

MeshParticleEmitterLink& GetMeshParticleEmitterLink() {
    // Built on the first call, so whoever fills in the pointers need not care about static
    // initialisation order.
    static MeshParticleEmitterLink link;
    return link;
}

void MeshFilter::RegisterClass() { RegisterClassOf<MeshFilter>(Component::GetClassIDStatic(), "MeshFilter", false); }

void MeshFilter::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kDidAddComponent, OnDidAddComponentMessage,
                            Component::GetClassIDStatic());
    // Data stored under the old field name also carries the old pointer type, so the name and the
    // type each need a mapping to load into m_Mesh.
    SafeBinaryRead::RegisterNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
    SafeBinaryRead::RegisterTypeNameEquivalence("PPtr<LodMesh>", "PPtr<Mesh>");
}

void MeshFilter::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    AssignMeshToRenderers();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh) {
    // Stored before the game object check, so a detached filter keeps the mesh for a later
    // AssignMeshToRenderers.
    m_Mesh = mesh;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    if (MeshRenderer* renderer = FindMeshRenderer(*gameObject)) renderer->SetSharedMesh(m_Mesh);
    const MeshParticleEmitterLink& link = GetMeshParticleEmitterLink();
    Component* emitter = gameObject->FindComponentDerivedFrom(kMeshParticleEmitterClassID);
    if (emitter != nullptr && link.setMesh != nullptr) link.setMesh(*emitter, m_Mesh);
}

Mesh* MeshFilter::GetInstantiatedMesh() {
    Mesh* instance = Mesh::InstantiateForOwner(m_Mesh.Resolve(), *this);
    // Skipped when the filter already holds the returned instance, so repeated calls do not push
    // it again.
    if (PPtr<Mesh>(instance) != m_Mesh) SetSharedMesh(PPtr<Mesh>(instance));
    return instance;
}

void MeshFilter::SetInstantiatedMesh(Mesh* mesh) { SetSharedMesh(PPtr<Mesh>(mesh)); }

void MeshFilter::AssignMeshToRenderers() {
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    MeshRenderer* renderer = FindMeshRenderer(*gameObject);
    if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh) renderer->SetSharedMesh(m_Mesh);
    const MeshParticleEmitterLink& link = GetMeshParticleEmitterLink();
    Component* emitter = gameObject->FindComponentDerivedFrom(kMeshParticleEmitterClassID);
    if (emitter == nullptr || link.setMesh == nullptr) return;
    // Without getMesh there is nothing to compare with, so the mesh is then set every time.
    if (link.getMesh == nullptr || link.getMesh(*emitter) != m_Mesh) link.setMesh(*emitter, m_Mesh);
}
