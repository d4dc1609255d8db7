/*
 * Builds a ready-made game object for a primitive type from a table row naming its collider and
 * built-in mesh. The components are created first, then the mesh is assigned, the collider is
 * reset to fit it, and the renderer gets the default material.
 */
#include "Runtime/Misc/CreatePrimitive.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace {

struct Primitive {
    const char* name;
    const char* collider;
    const char* mesh;
};

// Indexed directly by the type value, so the rows must keep the order of the primitive constants:
// index 0 is the sphere and index 3 the cube.
const Primitive kPrimitives[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"},    {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"},
};

// Ids for lookups by base class, so the one collider id finds the box, sphere, capsule or mesh
// collider alike.
const int kMeshFilterClassID = 33;
const int kRendererClassID = 25;
const int kColliderClassID = 56;

}  // namespace

Object* GetBuiltinMesh(const char* fileName) {
    return GetBuiltinResourceStore().GetResource(kBuiltinMeshClass, fileName ? fileName : "");
}

GameObject* CreatePrimitive(int type) {
    // Guards the table index below; an unknown type gives null and creates nothing.
    if (type < kPrimitiveSphere || type > kPrimitivePlane) {
        return nullptr;
    }
    const Primitive& primitive = kPrimitives[type];
    GameObject* gameObject = CreateGameObject(primitive.name, "MeshFilter", primitive.collider, "MeshRenderer", nullptr);
    // A missing resource leaves the reference empty; the rest is built as usual.
    if (Component* filter = gameObject->FindComponentDerivedFrom(kMeshFilterClassID)) {
        Object* mesh = GetBuiltinMesh(primitive.mesh);
        static_cast<MeshFilter*>(filter)->SetSharedMesh(PPtr<Mesh>(mesh != nullptr ? mesh->GetInstanceID() : 0));
    }
    // The collider fits itself to whatever mesh the filter holds by now.
    if (Component* collider = gameObject->FindComponentDerivedFrom(kColliderClassID)) {
        ResetObjectToContext(*collider);
    }
    if (Component* renderer = gameObject->FindComponentDerivedFrom(kRendererClassID)) {
        Renderer& meshRenderer = *static_cast<Renderer*>(renderer);
        // The material goes into slot 0, which must exist first; a renderer that already has slots
        // keeps their count.
        if (meshRenderer.GetMaterialCount() == 0) {
            meshRenderer.SetMaterialCount(1);
        }
        Object* material = GetBuiltinMaterial("Default-Diffuse.mat");
        meshRenderer.SetMaterial(PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0), 0);
    }
    return gameObject;
}
