#pragma once

#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/Input/PointerAsMouse.h"

class TVInput;

// The pointer emulation's view of the TV: the remotes' pointers from the input bridge, the
// screen and stereoscopic output from the bridge's host, the GUI's event queue, and the
// cursor drawn with the GUI texture drawer over the frame.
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

    // A game's cursor from its resources; the built-in "DefaultCursor.png" for no path.
    InstanceID FindCursorTexture(const std::string& lowerCasePath) override;
    bool GetTextureSize(InstanceID texture, int& width, int& height) override;
    void BeginCursorDrawing(bool sideBySide) override;
    void DrawCursorTexture(InstanceID texture, const Rectf& rect, const ColorRGBAFloat& color,
                           int screenHalf) override;
    void EndCursorDrawing() override;

private:
    TVInput& m_Input;
    DeviceMatrices m_SavedMatrices;
    int m_SavedViewport[4] = {0, 0, 0, 0};
    float m_SavedGUIDepth = 0.0f;
};
