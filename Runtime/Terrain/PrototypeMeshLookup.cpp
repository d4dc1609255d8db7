/*
 * Sends prototype mesh queries through one shared function pointer. It starts as the mesh filter
 * lookup and the setter replaces null with that, so FindPrototypeMesh can call it without a check.
 */
#include "Runtime/Terrain/PrototypeMeshLookup.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"

namespace {

Mesh* MeshOfFilter(GameObject& gameObject) {
    Component* filter = gameObject.FindComponentDerivedFrom(MeshFilter::GetClassIDStatic());
    return filter != nullptr ? static_cast<MeshFilter*>(filter)->GetSharedMesh().Resolve() : nullptr;
}

PrototypeMeshLookup gLookup = MeshOfFilter;

}  // namespace

void SetPrototypeMeshLookup(PrototypeMeshLookup lookup) { gLookup = lookup != nullptr ? lookup : MeshOfFilter; }

Mesh* FindPrototypeMesh(GameObject& gameObject) { return gLookup(gameObject); }
