#include "Runtime/Camera/FlareLayer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareManager.h"

IMPLEMENT_OBJECT_SERIALIZE(FlareLayer)

FlareLayer::~FlareLayer() { RemoveFromManager(); }

void FlareLayer::RegisterClass() { RegisterClassOf<FlareLayer>(Behaviour::GetClassIDStatic(), "FlareLayer", false); }

void FlareLayer::InitializeClass() { FlareManager::InstallServices(); }

void FlareLayer::CleanupClass() { FlareManager::Get().ReleaseFlareMaterial(); }

const Camera* FlareLayer::FindCamera() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<const Camera*>(gameObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()))
               : nullptr;
}

void FlareLayer::AddToManager() {
    m_Registered = FindCamera();
    if (m_Registered != nullptr) FlareManager::Get().AddCamera(*m_Registered);
}

void FlareLayer::RemoveFromManager() {
    if (m_Registered == nullptr) return;
    FlareManager::Get().RemoveCamera(*m_Registered);
    m_Registered = nullptr;
}
