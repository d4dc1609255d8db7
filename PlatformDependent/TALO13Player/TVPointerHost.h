#pragma once

#include "Runtime/Input/PointerAsMouse.h"

class TVInput;

// The pointer emulation's view of the TV: the remotes' pointers from the input bridge, the
// screen and stereoscopic output from the bridge's host. The GUI and the cursor drawing stay
// silent until a layer that has them derives from this host.
class TVPointerHost : public PointerAsMouseHost {
public:
    explicit TVPointerHost(TVInput& input) : m_Input(input) {}

    Vector2f GetControllerPointerPosition(int controller) override;
    void SetControllerPointerPosition(int controller, const Vector2f& position) override;
    int GetScreenHeight() override;
    int GetStereoscopicMode() override;
    bool IsStereoscopicEnabled() override;
    // The pointer's mouse events go to the immediate-mode GUI.
    void QueueGUIEvent(const InputEvent& event) override;

private:
    TVInput& m_Input;
};
