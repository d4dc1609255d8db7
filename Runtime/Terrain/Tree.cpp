/*
 * Passes the wind at a renderer's transform to that renderer's shader just before it draws.
 * InitializeClass registers the callback, which casts the receiver back to Tree and calls
 * OnWillRenderObject; an object without a mesh renderer is left alone.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Terrain/WindZone.h"

namespace {

constexpr int kMeshRendererClassID = 23;

void OnWillRenderObjectMessage(Object* receiver, int, MessageData&) {
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}

}  // namespace

void Tree::RegisterClass() { RegisterClassOf<Tree>(Component::GetClassIDStatic(), "Tree", false); }

void Tree::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kOnWillRenderObject, OnWillRenderObjectMessage, 0);
}

void Tree::OnWillRenderObject() {
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    Renderer* renderer = static_cast<Renderer*>(gameObject->FindComponentOfExactClass(kMeshRendererClassID));
    if (renderer == nullptr) return;
    static const int32_t windID = Lumeloom::ShaderPropertyName::Create("_Wind");
    Vector4f wind = WindManager::Get().ComputeWindForce(renderer->GetCachedTransform());
    MaterialPropertyBlock& block = renderer->GetOrCreateCustomProperties();
    // The block outlives a single draw, so it is emptied before the new vector goes in; other
    // properties held in it are dropped too.
    block.Clear();
    block.AddPropertyVector(windID, wind);
}
