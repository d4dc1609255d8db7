/*
 * Keeps one record in the level's halo manager in step with a component. AddToManager obtains a
 * handle, UpdateHalo pushes the current state through it after loading and on transform changes,
 * and RemoveFromManager gives it up. Handle 0 means no record, and updates then do nothing.
 */
#include "Runtime/Camera/Halo.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Graphics/Transform.h"

IMPLEMENT_OBJECT_SERIALIZE(Halo)

namespace {

void OnTransformChangedMessage(Object* receiver, int, MessageData&) { static_cast<Halo*>(receiver)->UpdateHalo(); }

}  // namespace

Halo::~Halo() { RemoveFromManager(); }

void Halo::RegisterClass() { RegisterClassOf<Halo>(Behaviour::GetClassIDStatic(), "Halo", false); }

void Halo::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChangedMessage, 0);
}

void Halo::Reset() {
    Behaviour::Reset();
    m_Color = ColorRGBAByte(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    if ((mode & 1) == 0) UpdateHalo();
}

void Halo::AddToManager() {
    // A repeated call keeps the handle already held, so one component doesn't take two records.
    if (m_Handle == 0) {
        if (HaloManager* manager = GetHaloManagerPtr()) m_Handle = manager->AddHalo();
    }
    UpdateHalo();
}

void Halo::RemoveFromManager() {
    if (m_Handle == 0) return;
    if (HaloManager* manager = GetHaloManagerPtr()) manager->DeleteHalo(m_Handle);
    // Cleared even when the manager is gone, so a later AddToManager asks for a new handle.
    m_Handle = 0;
}

void Halo::UpdateHalo() {
    if (m_Handle == 0) return;
    HaloManager* manager = GetHaloManagerPtr();
    GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr) return;
    Transform* transform =
        static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    // Layer 5 gives mask 32, ready to be tested against a camera's culling mask.
    manager->UpdateHalo(m_Handle, position, m_Color, m_Size, 1u << (gameObject->GetLayer() & 31u));
}
