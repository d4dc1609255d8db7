#include "Runtime/Misc/CreatePrimitive.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace {

struct Primitive {
    const char* name;
    const char* collider;
    const char* mesh;
};

const Primitive kPrimitives[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"},    {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"},
};

const int kColliderClassID = 56;

}  // namespace

Object* GetBuiltinMesh(const char* fileName) {
    return GetBuiltinResourceStore().GetResource(kBuiltinMeshClass, fileName ? fileName : "");
}

GameObject* CreatePrimitive(int type) {
    if (type < kPrimitiveSphere || type > kPrimitivePlane) {
        return nullptr;
    }
    const Primitive& primitive = kPrimitives[type];
    GameObject* gameObject = CreateGameObject(primitive.name, "MeshFilter", primitive.collider, "MeshRenderer", nullptr);
    // The collider fits itself to whatever mesh the filter holds by now.
    if (Component* collider = gameObject->FindComponentDerivedFrom(kColliderClassID)) {
        ResetObjectToContext(*collider);
    }
    return gameObject;
}
