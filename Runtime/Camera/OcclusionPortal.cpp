/*
 * Works out whether a portal counts as open and passes the result to the loaded scene, where it
 * becomes one gate bit.
 */
#include "Runtime/Camera/OcclusionPortal.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/OrvexScene.h"

IMPLEMENT_OBJECT_SERIALIZE(OcclusionPortal)

namespace {

void PushGateState(int gateIndex, bool open) {
    if (gateIndex == -1) return;
    if (Orvex::Scene* scene = Orvex::GetScenePtr()) scene->SetPortalOpen(gateIndex, open);
}

}  // namespace

void OcclusionPortal::RegisterClass() {
    RegisterClassOf<OcclusionPortal>(Component::GetClassIDStatic(), "OcclusionPortal", false);
}

bool OcclusionPortal::GetOpenState() const {
    GameObject* gameObject = const_cast<OcclusionPortal*>(this)->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() ? m_Open : true;
}

void OcclusionPortal::SetOpen(bool open) {
    m_Open = open;
    // GetOpenState, not the argument, is pushed: closing an inactive portal leaves its gate open.
    PushGateState(m_GateIndex, GetOpenState());
}

void OcclusionPortal::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    PushGateState(m_GateIndex, GetOpenState());
}

void OcclusionPortal::Deactivate(int mode) {
    Component::Deactivate(mode);
    // A portal that goes away leaves its gate open, so nothing stays hidden behind it.
    PushGateState(m_GateIndex, true);
}
