/*
 * Collects key, mouse, joystick and window input and answers queries by key or by axis name.
 * Within a frame, input is recorded first, then ProcessInput updates the axes from it, then
 * callers query, and NextFrame finally drops what belongs to that frame alone. Held keys and
 * joystick positions persist across frames, while presses and releases live in separate bit sets
 * until NextFrame. Several axes may answer to one name, so lookups by name scan the whole list.
 */
#include "Runtime/Input/InputManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(InputManager)

namespace {

bool AnyBitSet(const DynamicBitset& bits) {
    for (size_t i = 0; i < bits.WordCount(); ++i) {
        if (bits.Words()[i] != 0) {
            return true;
        }
    }
    return false;
}

// The old size is restored because TestBit and SetKeyState check codes against kKeyCodeCount, not
// against the set's own size.
void ClearBits(DynamicBitset& bits) {
    size_t count = bits.size();
    bits.Resize(0);
    bits.Resize(count);
}

// One row of the built-in axis table. Buttons are given as key names and become key codes in
// MakeDefaultAxes.
struct DefaultAxis {
    const char* name;
    int type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
    int axis;
};

// Names repeat on purpose: "Horizontal" has a key row and a joystick row, and queries combine
// them. Sensitivity 3 takes a third of a second to ramp from 0 to 1, whereas 1000 gets there in a
// single frame of 1 ms or longer, which makes those axes act as plain buttons.
const DefaultAxis kDefaultAxes[] = {
    {"Horizontal", InputAxis::kKeyOrButton, "right", "left", "d", "a", 3, 0.001f, 3, true, false, 0},
    {"Vertical", InputAxis::kKeyOrButton, "up", "down", "w", "s", 3, 0.001f, 3, true, false, 0},
    {"Fire1", InputAxis::kKeyOrButton, "left ctrl", "", "mouse 0", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", InputAxis::kKeyOrButton, "left alt", "", "mouse 1", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", InputAxis::kKeyOrButton, "left cmd", "", "mouse 2", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", InputAxis::kKeyOrButton, "space", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Mouse X", InputAxis::kMouseMovement, "", "", "", "", 0, 0, 0.1f, false, false, 0},
    {"Mouse Y", InputAxis::kMouseMovement, "", "", "", "", 0, 0, 0.1f, false, false, 1},
    {"Mouse ScrollWheel", InputAxis::kMouseMovement, "", "", "", "", 0, 0, 0.1f, false, false, 2},
    {"Window Shake X", InputAxis::kWindowMovement, "", "", "", "", 0, 0, 0.1f, false, false, 0},
    {"Window Shake Y", InputAxis::kWindowMovement, "", "", "", "", 0, 0, 0.1f, false, false, 1},
    {"Horizontal", InputAxis::kJoystickAxis, "", "", "", "", 0, 0.19f, 1, false, false, 0},
    {"Vertical", InputAxis::kJoystickAxis, "", "", "", "", 0, 0.19f, 1, false, true, 1},
    {"Fire1", InputAxis::kKeyOrButton, "joystick button 0", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", InputAxis::kKeyOrButton, "joystick button 1", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", InputAxis::kKeyOrButton, "joystick button 2", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", InputAxis::kKeyOrButton, "joystick button 3", "", "", "", 1000, 0.001f, 1000, false, false, 0},
};

}  // namespace

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_CurrentKeyState(kKeyCodeCount),
      m_ThisFrameKeyDown(kKeyCodeCount),
      m_ThisFrameKeyUp(kKeyCodeCount) {
    // Comes before MakeDefaultAxes, which looks up key codes by name.
    BuildKeyNameTables();
    std::memset(m_Joysticks, 0, sizeof(m_Joysticks));
    MakeDefaultAxes();
}

InputManager::~InputManager() {}

void InputManager::RegisterClass() {
    RegisterClassOf<InputManager>(GlobalGameManager::GetClassIDStatic(), "InputManager", false);
}

void InputManager::Reset() {
    // MakeDefaultAxes only appends, so without this a reset would leave the old axes in place
    // beside a second set of defaults. Key and joystick state is not touched here; that is
    // ResetInputState's job.
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefaultAxes();
}

void InputManager::MakeDefaultAxes() {
    for (const DefaultAxis& entry : kDefaultAxes) {
        InputAxis axis(entry.name);
        axis.type = entry.type;
        axis.positiveButton = StringToKeyCode(entry.positive);
        axis.negativeButton = StringToKeyCode(entry.negative);
        axis.altPositiveButton = StringToKeyCode(entry.altPositive);
        axis.altNegativeButton = StringToKeyCode(entry.altNegative);
        axis.gravity = entry.gravity;
        axis.dead = entry.dead;
        axis.sensitivity = entry.sensitivity;
        axis.snap = entry.snap;
        axis.invert = entry.invert;
        axis.axis = entry.axis;
        m_Axes.push_back(axis);
    }
}

// Codes outside the key range read as not pressed, so an axis may carry an invalid button code
// without harm to the lookup.
bool InputManager::TestBit(const DynamicBitset& bits, int code) {
    return code >= 0 && code < kKeyCodeCount && bits.test(static_cast<size_t>(code));
}

// Presses and releases are recorded only when the held state changes, so repeated down reports for
// a held key do not count as new presses. A key pressed and released before NextFrame leaves both
// its down and up bits set, though it is no longer held.
void InputManager::SetKeyState(int code, bool down) {
    if (code < 0 || code >= kKeyCodeCount) {
        return;
    }
    size_t bit = static_cast<size_t>(code);
    bool held = m_CurrentKeyState.test(bit);
    if (down && !held) {
        m_ThisFrameKeyDown.set(bit);
    }
    if (!down && held) {
        m_ThisFrameKeyUp.set(bit);
    }
    m_CurrentKeyState.set(bit, down);
}

// Real joysticks start at row 1; a value written to row 0 is replaced by the next ProcessInput.
void InputManager::SetJoystickAxis(int row, int axis, float value) {
    if (row < 0 || row >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount) {
        return;
    }
    m_Joysticks[row][axis] = value;
}

float InputManager::GetJoystickAxis(int row, int axis) const {
    if (row < 0 || row >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount) {
        return 0.0f;
    }
    return m_Joysticks[row][axis];
}

// A key pressed and released within one frame still counts as held for that frame.
bool InputManager::GetKey(int code) const {
    return TestBit(m_CurrentKeyState, code) || TestBit(m_ThisFrameKeyDown, code);
}

bool InputManager::GetAnyKey() const { return AnyBitSet(m_CurrentKeyState) || AnyBitSet(m_ThisFrameKeyDown); }

bool InputManager::GetAnyKeyThisFrame() const { return AnyBitSet(m_ThisFrameKeyDown); }

// The strongest axis of that name wins, sign included: a key axis at 0.4 and a joystick axis at
// -0.7 give -0.7. On equal magnitudes the earlier axis is kept, and an unknown name gives 0.
float InputManager::GetAxis(const std::string& name) const {
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes) {
        if (axis.name == name && std::fabs(axis.value) > std::fabs(result)) {
            result = axis.value;
        }
    }
    return result;
}

float InputManager::GetAxisRaw(const std::string& name) const {
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes) {
        // Only key axes have their smoothing skipped here. Other types still return value, with
        // sensitivity and any dead zone applied.
        float candidate = axis.type == InputAxis::kKeyOrButton ? axis.rawValue : axis.value;
        if (axis.name == name && std::fabs(candidate) > std::fabs(result)) {
            result = candidate;
        }
    }
    return result;
}

bool InputManager::ButtonOfAxisIn(const InputAxis& axis, const DynamicBitset& bits) const {
    return TestBit(bits, axis.positiveButton) || TestBit(bits, axis.negativeButton) ||
           TestBit(bits, axis.altPositiveButton) || TestBit(bits, axis.altNegativeButton);
}

// Considers axes of every type and goes through GetKey, so a tap shorter than a frame still
// counts. GetButtonDown and GetButtonUp look at key axes only.
bool InputManager::GetButton(const std::string& name) const {
    for (const InputAxis& axis : m_Axes) {
        if (axis.name == name && (GetKey(axis.positiveButton) || GetKey(axis.negativeButton) ||
                                  GetKey(axis.altPositiveButton) || GetKey(axis.altNegativeButton))) {
            return true;
        }
    }
    return false;
}

bool InputManager::KeyAxisButtonIn(const std::string& name, const DynamicBitset& bits) const {
    for (const InputAxis& axis : m_Axes) {
        if (axis.name == name && axis.type == InputAxis::kKeyOrButton && ButtonOfAxisIn(axis, bits)) {
            return true;
        }
    }
    return false;
}

// True for a press of any of the axis's four buttons, negative ones included, even while another
// of them is already held.
bool InputManager::GetButtonDown(const std::string& name) const { return KeyAxisButtonIn(name, m_ThisFrameKeyDown); }

bool InputManager::GetButtonUp(const std::string& name) const { return KeyAxisButtonIn(name, m_ThisFrameKeyUp); }

void InputManager::ProcessInput(float deltaTime) {
    // Row 0 takes, per axis, the joystick of the largest magnitude; the lower number wins a tie.
    for (int axis = 0; axis < kJoystickAxisCount; ++axis) {
        // Cleared first so that last frame's winner cannot outlast its joystick. With 0.3 on
        // joystick 1 and -0.8 on joystick 2, the row ends at -0.8.
        m_Joysticks[0][axis] = 0.0f;
        for (int row = 1; row < kJoystickRowCount; ++row) {
            if (std::fabs(m_Joysticks[row][axis]) > std::fabs(m_Joysticks[0][axis])) {
                m_Joysticks[0][axis] = m_Joysticks[row][axis];
            }
        }
    }
    // Runs after row 0 is rebuilt, because axes with joystickNumber 0 read it.
    for (InputAxis& axis : m_Axes) {
        axis.Update(*this, deltaTime);
    }
}

// Call once the frame's queries are done: afterwards GetButtonDown and GetButtonUp report nothing
// until new input arrives. Held keys and joystick values stay, since they change only when a new
// state is reported.
void InputManager::NextFrame() {
    ClearBits(m_ThisFrameKeyDown);
    ClearBits(m_ThisFrameKeyUp);
    m_MouseDelta = Vector2f();
    m_MouseScrollDelta = 0.0f;
    m_WindowDelta = Vector2f();
    m_InputString.clear();
}

// Held keys are dropped without recording a release, so GetButtonUp does not fire for them. If
// such a key is reported down again, it counts as a new press.
void InputManager::ResetInputState() {
    for (InputAxis& axis : m_Axes) {
        axis.value = 0.0f;
        axis.rawValue = 0.0f;
    }
    ClearBits(m_CurrentKeyState);
    ClearBits(m_ThisFrameKeyDown);
    ClearBits(m_ThisFrameKeyUp);
    std::memset(m_Joysticks, 0, sizeof(m_Joysticks));
    m_MouseDelta = Vector2f();
    m_MouseScrollDelta = 0.0f;
    m_WindowDelta = Vector2f();
}

InputManager* GetInputManagerPtr() { return GetGlobalManagerTyped<InputManager>(kInputManager); }

// For callers that run once the managers are loaded; earlier code should take GetInputManagerPtr
// and test the result.
InputManager& GetInputManager() {
    InputManager* manager = GetInputManagerPtr();
    AssertMsg(manager, "the input manager is used before the managers are loaded");
    return *manager;
}
