#pragma once

#include "Runtime/Math/Vector2.h"

#include <cstddef>
#include <cstdint>

// A user-interface event handed to the immediate-mode GUI and to scripts. The script class
// Event holds this record right after its managed object header, so the order and widths
// of the fields are shared with the scripting runtime.
struct InputEvent {
    enum Type {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6,
        kRepaint = 7,
        kLayout = 8,
        kDragUpdated = 9,
        kDragPerform = 10,
        kIgnore = 11,
        kUsed = 12,
    };

    enum Modifiers {
        kShift = 0x01,
        kControl = 0x02,
        kAlt = 0x04,
        kCommand = 0x08,
        kNumeric = 0x10,
        kCapsLock = 0x20,
        kFunctionKey = 0x40,
    };

    int32_t type;
    Vector2f mousePosition;  // GUI coordinates: y runs down from the top of the screen
    Vector2f delta;
    int32_t button;
    int32_t modifiers;
    float pressure;
    int32_t clickCount;
    uint16_t character;
    uint16_t keycode;
    char* commandString;  // owned, or null

    InputEvent();
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Replaces the command name by a copy of `name` (null clears it).
    void SetCommandString(const char* name);
};

static_assert(offsetof(InputEvent, mousePosition) == 4, "mouse position after the type");
static_assert(offsetof(InputEvent, delta) == 12, "delta after the mouse position");
static_assert(offsetof(InputEvent, button) == 20, "button after the delta");
static_assert(offsetof(InputEvent, pressure) == 28, "pressure after the modifiers");
static_assert(offsetof(InputEvent, character) == 36, "character after the click count");
static_assert(offsetof(InputEvent, keycode) == 38, "key code after the character");
static_assert(offsetof(InputEvent, commandString) == 40, "command name last, naturally aligned");
