#pragma once

#include "Runtime/Input/KeyCodes.h"

#include <string>

class InputManager;

// One named virtual axis: keys, mouse movement, a joystick axis or window movement turned
// into a smoothed value. Several axes may share a name; the manager reads them together.
class InputAxis {
public:
    enum Type { kKeyOrButton = 0, kMouseMovement = 1, kJoystickAxis = 2, kWindowMovement = 3 };

    InputAxis() {}
    explicit InputAxis(const std::string& axisName) : name(axisName) {}
    virtual ~InputAxis() {}
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    // One frame of `deltaTime` seconds, reading the manager's keys, deltas and joysticks.
    virtual void Update(const InputManager& input, float deltaTime);
    // Pulls the value back towards 0 by gravity per second.
    void ApplyGravity(float deltaTime);

    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::string name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveButton = kKeyNone;
    int negativeButton = kKeyNone;
    int altPositiveButton = kKeyNone;
    int altNegativeButton = kKeyNone;
    int joystickNumber = 0;  // 0 reads the combined row of every joystick
    int type = kKeyOrButton;
    float value = 0.0f;
    float rawValue = 0.0f;
    int axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

private:
    void UpdateKeys(const InputManager& input, float deltaTime);
    void UpdateJoystick(const InputManager& input);
};

// Buttons are stored by key name. The names start from the current codes, so that a reader
// that finds no stored field keeps the axis's button.
template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer) {
    int* buttons[4] = {&negativeButton, &positiveButton, &altNegativeButton, &altPositiveButton};
    std::string names[4];
    for (int i = 0; i < 4; ++i) {
        names[i] = KeyCodeToString(*buttons[i]);
    }
    transfer.Transfer(name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    transfer.Transfer(names[0], "negativeButton", 0x800);
    transfer.Transfer(names[1], "positiveButton", 0x800);
    transfer.Transfer(names[2], "altNegativeButton");
    transfer.Transfer(names[3], "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", 0x800);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", 0x800);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joystickNumber, "joyNum");
    if (transfer.IsReading()) {
        for (int i = 0; i < 4; ++i) {
            *buttons[i] = StringToKeyCode(names[i]);
        }
    }
}
