#pragma once

#include <string>

// Key codes of the engine: the SDL 1.2 numbering, extended by mouse and joystick buttons and
// the TV's second-controller keys.
enum KeyCode {
    kKeyNone = 0,
    kKeyReturn = 13,
    kKeyEscape = 27,
    kKeyUp = 273,
    kKeyDown = 274,
    kKeyRight = 275,
    kKeyLeft = 276,
    kKeyMouse0 = 323,          // mouse button b is 323 + b
    kKeyJoystickButton0 = 330,  // button b of any joystick; of joystick j (1-11): 330 + 20 j + b
    kKeyUp2 = 570,
    kKeyDown2 = 571,
    kKeyRight2 = 572,
    kKeyLeft2 = 573,
    kKeyReturn2 = 574,
    kKeyEscape2 = 575,
    kKeyCodeCount = 576,
};

// Builds the two process-wide name tables; later calls do nothing. The lookups below build
// them on first use as well.
void BuildKeyNameTables();
// The code of an exact, case-sensitive key name; 0 when the name has none.
int StringToKeyCode(const std::string& name);
// The name of a code; empty when it has none.
std::string KeyCodeToString(int code);
