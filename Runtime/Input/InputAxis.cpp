/*
 * Turns an axis's input into a value, one frame per call. Update picks the source by type: key
 * axes ramp the value left by the previous call, while mouse, window and joystick axes overwrite
 * it from the manager's current readings. Those readings, including the combined joystick row,
 * must therefore be in place first.
 */
#include "Runtime/Input/InputAxis.h"

#include "Runtime/Input/InputManager.h"

#include <algorithm>

void InputAxis::Update(const InputManager& input, float deltaTime) {
    // Smoothing works in the axis's own sense: an inverted value is turned back first.
    if (invert) {
        // Matters to key axes, which build on the stored value: an inverted -0.5 ramps as 0.5 and
        // is negated again at the end.
        value = -value;
    }
    switch (type) {
        case kKeyOrButton:
            UpdateKeys(input, deltaTime);
            break;
        case kMouseMovement:
            rawValue = axis == 0 ? input.GetMouseDelta().x
                                 : (axis == 1 ? input.GetMouseDelta().y : input.GetMouseScrollDelta());
            value = rawValue * sensitivity;
            break;
        case kJoystickAxis:
            UpdateJoystick(input);
            break;
        case kWindowMovement:
            rawValue = axis == 0 ? input.GetWindowDelta().x : input.GetWindowDelta().y;
            value = rawValue * sensitivity;
            break;
        default:
            break;
    }
    if (invert) {
        value = -value;
        rawValue = -rawValue;
    }
}

void InputAxis::UpdateKeys(const InputManager& input, float deltaTime) {
    bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
    bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
    rawValue = 0.0f;
    if (positive && negative) {
        // Opposite keys cancel in rawValue, while value stays where it was, without gravity.
        return;
    }
    if (positive) {
        // Snapping spends this frame at 0 and ramps from the next. Without it, -0.5 with
        // sensitivity 3, gravity 3 and 0.02 s becomes -0.5 + 0.06 + 0.06 = -0.38.
        if (snap && value < 0.0f) {
            value = 0.0f;
        } else {
            value += deltaTime * sensitivity;
        }
        if (value < 0.0f) {
            value += deltaTime * gravity;
        }
        value = std::min(value, 1.0f);
        rawValue = 1.0f;
    } else if (negative) {
        if (snap && value > 0.0f) {
            value = 0.0f;
        } else {
            value -= deltaTime * sensitivity;
        }
        if (value > 0.0f) {
            value -= deltaTime * gravity;
        }
        value = std::max(value, -1.0f);
        rawValue = -1.0f;
    } else {
        ApplyGravity(deltaTime);
    }
}

void InputAxis::UpdateJoystick(const InputManager& input) {
    rawValue = input.GetJoystickAxis(joystickNumber, axis);
    float scaled = rawValue * sensitivity;
    if (scaled > 1.0f) {
        value = 1.0f;
    } else if (scaled < -1.0f) {
        value = -1.0f;
    } else if (scaled > -dead && scaled < dead) {
        value = 0.0f;
    } else if (scaled > 0.0f) {
        // Rescaled so the value grows from 0 at the dead zone's edge instead of jumping: with dead
        // 0.19, 0.595 gives 0.405 / 0.81 = 0.5.
        value = (scaled - dead) / (1.0f - dead);
    } else {
        value = -((-scaled - dead) / (1.0f - dead));
    }
}

void InputAxis::ApplyGravity(float deltaTime) {
    if (gravity == 0.0f) {
        return;
    }
    float amount = gravity * deltaTime;
    if (value > 0.0f) {
        value = std::max(value - amount, 0.0f);
    } else if (value < 0.0f) {
        value = std::min(value + amount, 0.0f);
    }
}
