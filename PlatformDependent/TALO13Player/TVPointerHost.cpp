#include "PlatformDependent/TALO13Player/TVPointerHost.h"

#include "PlatformDependent/TALO13Player/TVInput.h"
#include "Runtime/GUI/GUIManager.h"

Vector2f TVPointerHost::GetControllerPointerPosition(int controller) {
    return m_Input.GetControllerPointerPosition(controller);
}

void TVPointerHost::SetControllerPointerPosition(int controller, const Vector2f& position) {
    m_Input.SetControllerPointerPosition(controller, position);
}

int TVPointerHost::GetScreenHeight() { return m_Input.GetHost().GetScreenHeight(); }

int TVPointerHost::GetStereoscopicMode() { return m_Input.GetHost().GetStereoscopicMode(); }

bool TVPointerHost::IsStereoscopicEnabled() { return m_Input.GetHost().IsStereoscopicEnabled(); }

void TVPointerHost::QueueGUIEvent(const InputEvent& event) { GetGUIManager().QueueEvent(event); }
