/*
 * Keeps one entry in the flare manager in step with a flare component. AddToManager obtains a
 * handle, SetupFlare pushes the current state through it, and RemoveFromManager gives it back.
 * Loading, transform messages and the setters below lead into SetupFlare, which does nothing while
 * the handle is -1, so a change made before registration is picked up when AddToManager runs.
 */
#include "Runtime/Camera/LensFlare.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Graphics/Transform.h"

IMPLEMENT_OBJECT_SERIALIZE(LensFlare)

namespace {

// Layers 1 and 2 do not hide a new flare.
constexpr uint32_t kDefaultIgnoreLayers = 6;

void OnTransformChangedMessage(Object* receiver, int, MessageData&) {
    static_cast<LensFlare*>(receiver)->SetupFlare();
}

}  // namespace

LensFlare::LensFlare(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {
    m_IgnoreLayers.m_Bits = kDefaultIgnoreLayers;
}

// The handle is back at -1 after an earlier removal, so the entry is not deleted twice.
LensFlare::~LensFlare() { RemoveFromManager(); }

void LensFlare::RegisterClass() { RegisterClassOf<LensFlare>(Behaviour::GetClassIDStatic(), "LensFlare", false); }

void LensFlare::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChangedMessage, 0);
}

void LensFlare::Reset() {
    Behaviour::Reset();
    m_Color = ColorRGBAFloat(1, 1, 1, 0);
    m_Brightness = 1.0f;
    m_IgnoreLayers.m_Bits = kDefaultIgnoreLayers;
    m_Directional = false;
}

void LensFlare::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    if ((mode & 1) == 0) SetupFlare();
}

void LensFlare::AddToManager() {
    // A repeated call keeps the handle already held, so no second entry is created.
    if (m_Handle == -1) m_Handle = FlareManager::Get().AddFlare();
    SetupFlare();
}

void LensFlare::RemoveFromManager() {
    if (m_Handle == -1) return;
    FlareManager::Get().DeleteFlare(m_Handle);
    m_Handle = -1;
}

void LensFlare::SetupFlare() {
    if (m_Handle == -1) return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    Transform* transform =
        static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    Vector3f position(0, 0, 0);
    // A directional flare sends its rotated +Z axis in the position argument; without a transform
    // the zero vector stays.
    if (transform != nullptr)
        position = m_Directional ? transform->TransformDirection(Vector3f(0, 0, 1)) : transform->GetPosition();
    // Masking the layer keeps the shift within 0..31: layer 5 gives 32.
    FlareManager::Get().UpdateFlare(m_Handle, m_Flare.Resolve(), position, m_Directional, m_Brightness, m_Color,
                                    1u << (gameObject->GetLayer() & 31u), m_IgnoreLayers.m_Bits);
}

void LensFlare::SetFlare(Flare* flare) {
    m_Flare = flare;
    SetupFlare();
}

void LensFlare::SetColor(const ColorRGBAFloat& color) {
    m_Color = color;
    SetupFlare();
}

void LensFlare::SetBrightness(float brightness) {
    m_Brightness = brightness;
    SetupFlare();
}
