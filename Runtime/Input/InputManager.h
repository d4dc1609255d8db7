#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/DynamicBitset.h"

#include <atomic>
#include <string>
#include <vector>

// The state of every key, mouse button, joystick button and joystick axis for the current
// frame, and the named virtual axes made from them. The TV input bridge writes into it on
// the main thread; scripts and engine code read it.
class InputManager : public GlobalGameManager {
public:
    enum { kJoystickRowCount = 12, kJoystickAxisCount = 20 };

    InputManager(MemoryLabel label, ObjectCreationMode mode);
    ~InputManager() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 13; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Loaded state starts clean.
    void CheckConsistency() override { ResetInputState(); }
    // Back to the default axes.
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        GlobalGameManager::Transfer(transfer);
        transfer.Transfer(m_Axes, "m_Axes", 0x800);
    }

    // Writers.
    void SetKeyState(int code, bool down);
    void SetMouseButton(int button, bool down) { SetKeyState(kKeyMouse0 + button, down); }
    // Ignored outside the 12 rows (0 combined, 1-11 the joysticks) and 20 axes.
    void SetJoystickAxis(int row, int axis, float value);
    void SetMouseScrollDelta(float delta) { m_MouseScrollDelta = delta; }
    void SetMousePosition(const Vector2f& position) { m_MousePosition = position; }
    void SetMouseDelta(const Vector2f& delta) { m_MouseDelta = delta; }

    // Readers; codes outside 0-575 read as not pressed.
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const { return TestBit(m_ThisFrameKeyDown, code); }
    bool GetKeyUp(int code) const { return TestBit(m_ThisFrameKeyUp, code); }
    bool GetMouseButton(int button) const { return GetKey(kKeyMouse0 + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kKeyMouse0 + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kKeyMouse0 + button); }
    bool GetAnyKey() const;
    bool GetAnyKeyThisFrame() const;
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    float GetJoystickAxis(int row, int axis) const;
    const Vector2f& GetMousePosition() const { return m_MousePosition; }
    const Vector2f& GetMouseDelta() const { return m_MouseDelta; }
    float GetMouseScrollDelta() const { return m_MouseScrollDelta; }
    // Nothing on the TV moves the window; the window-shake axes read 0.
    const Vector2f& GetWindowDelta() const { return m_WindowDelta; }

    // Per frame: combines the joystick rows and updates every axis by the frame's delta time.
    void ProcessInput(float deltaTime);
    // End of frame: pressed and released sets, deltas and the typed string are cleared.
    void NextFrame();
    // Every value, bit, joystick axis and delta to 0; the mouse position stays.
    void ResetInputState();
    void MakeDefaultAxes();

    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    const std::vector<InputAxis>& GetAxes() const { return m_Axes; }

    // The frame loop ends once a quit is requested. Set from the TV's threads as well.
    bool ShouldQuit() const { return m_Quit.load(std::memory_order_acquire); }
    void QuitApplication() { m_Quit.store(true, std::memory_order_release); }
    void CancelQuit() { m_Quit.store(false, std::memory_order_release); }

    // Text input and IME state, read and written by scripts and the GUI.
    const std::string& GetInputString() const { return m_InputString; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }
    const Vector2f& GetCompositionCursorPosition() const { return m_CompositionCursorPosition; }
    void SetCompositionCursorPosition(const Vector2f& position) { m_CompositionCursorPosition = position; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool on) { m_TextFieldInput = on; }
    bool GetEatKeyPressOnTextFieldFocus() const { return m_EatKeyPressOnTextFieldFocus; }
    void SetEatKeyPressOnTextFieldFocus(bool on) { m_EatKeyPressOnTextFieldFocus = on; }
    int GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int mode) { m_IMECompositionMode = mode; }
    bool GetIMEIsSelected() const { return m_IMEIsSelected; }

private:
    static bool TestBit(const DynamicBitset& bits, int code);
    bool ButtonOfAxisIn(const InputAxis& axis, const DynamicBitset& bits) const;
    // Any button of a key axis of that name in the set.
    bool KeyAxisButtonIn(const std::string& name, const DynamicBitset& bits) const;

    std::vector<InputAxis> m_Axes;
    DynamicBitset m_CurrentKeyState;
    DynamicBitset m_ThisFrameKeyDown;
    DynamicBitset m_ThisFrameKeyUp;
    Vector2f m_MouseDelta;
    float m_MouseScrollDelta = 0.0f;
    Vector2f m_MousePosition;
    Vector2f m_WindowDelta;
    float m_Joysticks[kJoystickRowCount][kJoystickAxisCount];
    std::string m_InputString;
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPosition;
    bool m_TextFieldInput = false;
    bool m_EatKeyPressOnTextFieldFocus = true;
    int m_IMECompositionMode = 0;
    bool m_IMEIsSelected = false;
    std::atomic<bool> m_Quit{false};
};

// The manager in global slot 1; null before the managers are loaded.
InputManager* GetInputManagerPtr();
InputManager& GetInputManager();
