/*
 * Lets scripts read keys, axes, mouse, text input, gyro, compass and location through small native
 * functions. Each one turns its managed arguments into native ones, asks a single source and
 * returns the answer. Keys, axes and text come from the InputManager, gyro data from the
 * PlatformServices, and compass and location from UnavailableSensors, while touch and a few
 * capability questions are answered by constants here. No state is kept between calls. The two
 * tables near the end pair script names with functions by position, and the closing macro hands
 * them on as one unit.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/UnavailableSensors.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/PlatformServices.h"

namespace {

// The highest key code accepted, so valid codes run from 1 to 575 with both ends included.
// KeyCodeIsKey raises an error above it, while MouseButtonCode turns such a code into 0.
enum { kLastKeyCode = 575 };

// The managed Touch and AccelerationEvent, which this platform never hands out.
struct TouchRecord {
    // Field order and types are the layout shared with scripts. Input_GetTouch has this struct as
    // its return type, and the way a struct is returned depends on its size, so the declaration
    // matters even though no record is ever filled in.
    int fingerId;
    Vector2f position;
    Vector2f deltaPosition;
    float deltaTime;
    int tapCount;
    int phase;
};

struct AccelerationEventRecord {
    // Return type of Input_GetAccelerationEvent, which raises an error for every index, so these
    // fields are never written here.
    Vector3f acceleration;
    float deltaTime;
};

// LocationService_get_lastData returns this struct by value. A field added or widened on the
// native side would make scripts read the wrong bytes, so a change of size stops the build
// instead.
static_assert(sizeof(UnavailableSensors::Location) == 32, "the managed LocationInfo is 32 bytes");

// The manager is fetched anew on each call rather than held in a static, so the bindings keep no
// reference that could go stale.
InputManager& Input() { return GetInputManager(); }
PlatformServices& Platform() { return GetPlatformServices(); }

// 0 is no key and tests false; anything else outside the codes is a script error.
bool KeyCodeIsKey(int code) {
    // Zero must be tested before the range check: it is a legal argument that means no key, and
    // the callers then answer false without asking the manager.
    if (code == 0) {
        return false;
    }
    // Code 575 passes, 576 and -1 raise. The raise does not come back, so true is reached only for
    // codes from 1 to 575.
    if (code < 0 || code > kLastKeyCode) {
        RaiseOrvexException("Invalid KeyCode enum.");
    }
    return true;
}

// Used by the three string entries, so that a key given by name ends up in the same manager calls
// as one given by code.
int KeyCodeOfName(MonoString* name) {
    std::string text = ManagedStringToStdString(name);
    int code = StringToKeyCode(text);
    // StringToKeyCode reports an unknown name as 0. Unlike the int entries, where 0 quietly reads
    // as not pressed, a misspelt name becomes a script error that quotes the text.
    if (code == 0) {
        RaiseOrvexException("Input Key named: %s is unknown", text.c_str());
    }
    return code;
}

// Mouse buttons whose code leaves the key range are not pressed.
int MouseButtonCode(int button) {
    // The sum is made in 64 bits because button comes straight from a script: a value near the int
    // limit would overflow a 32-bit addition, which is undefined. Widened, it simply lands above
    // 575.
    long long code = static_cast<long long>(kKeyMouse0) + button;
    // Zero serves as the answer for no such button, which is free because real codes start at 1.
    // The three mouse entries test for it before they ask the manager.
    return code >= 1 && code <= kLastKeyCode ? static_cast<int>(code) : 0;
}

// The && matters: for code 0 the manager is not called at all, and a code out of range raises
// before the lookup. GetKeyDown and GetKeyUp below follow the same pattern.
MonoBoolean Input_GetKeyInt(int code) { return KeyCodeIsKey(code) && Input().GetKey(code); }
MonoBoolean Input_GetKeyDownInt(int code) { return KeyCodeIsKey(code) && Input().GetKeyDown(code); }
MonoBoolean Input_GetKeyUpInt(int code) { return KeyCodeIsKey(code) && Input().GetKeyUp(code); }
MonoBoolean Input_GetKeyString(MonoString* name) { return Input().GetKey(KeyCodeOfName(name)); }
MonoBoolean Input_GetKeyDownString(MonoString* name) { return Input().GetKeyDown(KeyCodeOfName(name)); }
MonoBoolean Input_GetKeyUpString(MonoString* name) { return Input().GetKeyUp(KeyCodeOfName(name)); }

// Axis and button names are converted on each call and passed on without a check here, so the
// handling of an unknown name is up to the InputManager.
float Input_GetAxis(MonoString* name) { return Input().GetAxis(ManagedStringToStdString(name)); }
float Input_GetAxisRaw(MonoString* name) { return Input().GetAxisRaw(ManagedStringToStdString(name)); }
MonoBoolean Input_GetButton(MonoString* name) { return Input().GetButton(ManagedStringToStdString(name)); }
MonoBoolean Input_GetButtonDown(MonoString* name) { return Input().GetButtonDown(ManagedStringToStdString(name)); }
MonoBoolean Input_GetButtonUp(MonoString* name) { return Input().GetButtonUp(ManagedStringToStdString(name)); }

// Mouse buttons share the key state: button 0 is looked up as key kKeyMouse0, button 1 as the code
// after it. An unusable button number gives false, not an error as in Input_GetKeyInt.
MonoBoolean Input_GetMouseButton(int button) {
    int code = MouseButtonCode(button);
    return code != 0 && Input().GetKey(code);
}
MonoBoolean Input_GetMouseButtonDown(int button) {
    int code = MouseButtonCode(button);
    return code != 0 && Input().GetKeyDown(code);
}
MonoBoolean Input_GetMouseButtonUp(int button) {
    int code = MouseButtonCode(button);
    return code != 0 && Input().GetKeyUp(code);
}

// This goes to the platform services and not to the InputManager, although the axis entries above
// read from the latter.
void Input_ResetInputAxes() { Platform().ResetInputState(); }

// A fixed list with one name, whatever is connected. Scripts that look at its length always see
// one joystick.
MonoArray* Input_GetJoystickNames() { return StringVectorToManagedArray({"Unknown"}); }

MonoBoolean Input_get_anyKey() { return Input().GetAnyKey(); }
MonoBoolean Input_get_anyKeyDown() { return Input().GetAnyKeyThisFrame(); }

// Scripts expect three components, so the two-dimensional position is widened with z set to 0.
Vector3f Input_get_mousePosition() {
    const Vector2f& position = Input().GetMousePosition();
    return Vector3f(position.x, position.y, 0.0f);
}
// The INTERNAL_ pair passes the vector by address in both directions: the getter writes through
// the pointer and the setter reads from it. Neither tests it for null.
void Input_INTERNAL_get_compositionCursorPos(Vector2f* value) { *value = Input().GetCompositionCursorPosition(); }
void Input_INTERNAL_set_compositionCursorPos(Vector2f* value) { Input().SetCompositionCursorPosition(*value); }
int Input_get_imeCompositionMode() { return Input().GetIMECompositionMode(); }
void Input_set_imeCompositionMode(int mode) { Input().SetIMECompositionMode(mode); }
MonoBoolean Input_get_imeIsSelected() { return Input().GetIMEIsSelected(); }
MonoString* Input_get_inputString() { return NewManagedString(Input().GetInputString()); }
MonoString* Input_get_compositionString() { return NewManagedString(Input().GetCompositionString()); }
MonoBoolean Input_get_eatKeyPressOnTextFieldFocus() { return Input().GetEatKeyPressOnTextFieldFocus(); }
void Input_set_eatKeyPressOnTextFieldFocus(MonoBoolean value) {
    Input().SetEatKeyPressOnTextFieldFocus(ManagedBool(value));
}

// No touch screen: the count is 0, so every index is out of bounds.
int Input_get_touchCount() { return 0; }
TouchRecord Input_GetTouch(int index) {
    // With a count of 0 this holds for every int: a negative index fails the first test, and index
    // 0 fails the second because 0 >= 0.
    if (index < 0 || index >= Input_get_touchCount()) {
        RaiseOrvexException("Index out of bounds.");
    }
    // Not reached while the count is 0. It ends the function without a return value, which is
    // valid only because the raise does not come back.
    RaiseOrvexException("Internal error.");
}
// Reads false whatever a script has set, since the setter below drops its argument.
MonoBoolean Input_get_multiTouchEnabled() { return false; }
void Input_set_multiTouchEnabled(MonoBoolean) {}
int Input_get_accelerationEventCount() { return UnavailableSensors::GetAccelerationEventCount(); }
AccelerationEventRecord Input_GetAccelerationEvent(int index) {
    (void)index;
    // Raises without looking at the index, so a new source of acceleration events would need a
    // real range check here as well as a real count.
    RaiseOrvexException("Index out of bounds.");
}
// There is no separate accelerometer reading: the gravity vector of gyro 0 stands for it. That is
// the index Input_mainGyroIndex_Internal gives to scripts, so the two should change together.
Vector3f Input_get_acceleration() { return Platform().GetGyroGravity(0); }
int Input_get_deviceOrientation() { return UnavailableSensors::GetDeviceOrientation(); }
MonoBoolean Input_get_isGyroAvailable() { return true; }
int Input_mainGyroIndex_Internal() { return 0; }

// The remote argument picks the gyro in this whole group and is handed to the platform as it came,
// with no range check here.
MonoBoolean Gyroscope_getEnabled_Internal(int remote) { return Platform().IsGyroEnabled(remote); }
void Gyroscope_setEnabled_Internal(int remote, MonoBoolean enabled) {
    Platform().SetGyroEnabled(remote, ManagedBool(enabled));
}
Quaternionf Gyroscope_attitude_Internal(int remote) { return Platform().GetGyroAttitude(remote); }
Vector3f Gyroscope_gravity_Internal(int remote) { return Platform().GetGyroGravity(remote); }
Vector3f Gyroscope_userAcceleration_Internal(int remote) { return Platform().GetGyroUserAcceleration(remote); }
Vector3f Gyroscope_rotationRate_Internal(int remote) { return Platform().GetGyroRotationRate(remote); }
// Makes the same platform call as rotationRate, so scripts get no separately corrected value from
// this entry.
Vector3f Gyroscope_rotationRateUnbiased_Internal(int remote) { return Platform().GetGyroRotationRate(remote); }
float Gyroscope_getUpdateInterval_Internal(int remote) { return Platform().GetGyroUpdateInterval(remote); }
void Gyroscope_setUpdateInterval_Internal(int remote, float seconds) {
    Platform().SetGyroUpdateInterval(remote, seconds);
}

// The compass and location entries hold no logic of their own; what scripts see is decided
// entirely in UnavailableSensors.
MonoBoolean Compass_get_enabled() { return UnavailableSensors::GetCompassEnabled(); }
void Compass_set_enabled(MonoBoolean value) { UnavailableSensors::SetCompassEnabled(ManagedBool(value)); }
float Compass_get_magneticHeading() { return UnavailableSensors::GetMagneticHeading(); }
float Compass_get_trueHeading() { return UnavailableSensors::GetTrueHeading(); }
Vector3f Compass_get_rawVector() { return UnavailableSensors::GetCompassRawVector(); }
double Compass_get_timestamp() { return UnavailableSensors::GetCompassTimestamp(); }

void LocationService_Start() { UnavailableSensors::StartLocationService(); }
void LocationService_Stop() { UnavailableSensors::StopLocationService(); }
int LocationService_get_status() { return UnavailableSensors::GetLocationServiceStatus(); }
MonoBoolean LocationService_get_isEnabledByUser() { return UnavailableSensors::IsLocationServiceEnabledByUser(); }
UnavailableSensors::Location LocationService_get_lastData() { return UnavailableSensors::GetLastLocation(); }

// Entry i here names entry i of kFunctions. The order is not that of the definitions above, as the
// KeyUp entries come before the KeyDown ones. The null marks the end of the list.
const char* const kNames[] = {
    "OrvexEngine.Input::GetKeyInt",
    "OrvexEngine.Input::GetKeyString",
    "OrvexEngine.Input::GetKeyUpInt",
    "OrvexEngine.Input::GetKeyUpString",
    "OrvexEngine.Input::GetKeyDownInt",
    "OrvexEngine.Input::GetKeyDownString",
    "OrvexEngine.Input::GetAxis",
    "OrvexEngine.Input::GetAxisRaw",
    "OrvexEngine.Input::GetButton",
    "OrvexEngine.Input::GetButtonDown",
    "OrvexEngine.Input::GetButtonUp",
    "OrvexEngine.Input::GetMouseButton",
    "OrvexEngine.Input::GetMouseButtonDown",
    "OrvexEngine.Input::GetMouseButtonUp",
    "OrvexEngine.Input::ResetInputAxes",
    "OrvexEngine.Input::GetJoystickNames",
    "OrvexEngine.Input::get_anyKey",
    "OrvexEngine.Input::get_anyKeyDown",
    "OrvexEngine.Input::get_mousePosition",
    "OrvexEngine.Input::INTERNAL_get_compositionCursorPos",
    "OrvexEngine.Input::INTERNAL_set_compositionCursorPos",
    "OrvexEngine.Input::get_imeCompositionMode",
    "OrvexEngine.Input::set_imeCompositionMode",
    "OrvexEngine.Input::get_imeIsSelected",
    "OrvexEngine.Input::get_inputString",
    "OrvexEngine.Input::get_compositionString",
    "OrvexEngine.Input::get_eatKeyPressOnTextFieldFocus",
    "OrvexEngine.Input::set_eatKeyPressOnTextFieldFocus",
    "OrvexEngine.Input::get_touchCount",
    "OrvexEngine.Input::GetTouch",
    "OrvexEngine.Input::get_multiTouchEnabled",
    "OrvexEngine.Input::set_multiTouchEnabled",
    "OrvexEngine.Input::get_accelerationEventCount",
    "OrvexEngine.Input::GetAccelerationEvent",
    "OrvexEngine.Input::get_acceleration",
    "OrvexEngine.Input::get_deviceOrientation",
    "OrvexEngine.Input::get_isGyroAvailable",
    "OrvexEngine.Input::mainGyroIndex_Internal",
    "OrvexEngine.Gyroscope::getEnabled_Internal",
    "OrvexEngine.Gyroscope::setEnabled_Internal",
    "OrvexEngine.Gyroscope::attitude_Internal",
    "OrvexEngine.Gyroscope::gravity_Internal",
    "OrvexEngine.Gyroscope::userAcceleration_Internal",
    "OrvexEngine.Gyroscope::rotationRate_Internal",
    "OrvexEngine.Gyroscope::rotationRateUnbiased_Internal",
    "OrvexEngine.Gyroscope::getUpdateInterval_Internal",
    "OrvexEngine.Gyroscope::setUpdateInterval_Internal",
    "OrvexEngine.Compass::get_enabled",
    "OrvexEngine.Compass::set_enabled",
    "OrvexEngine.Compass::get_magneticHeading",
    "OrvexEngine.Compass::get_trueHeading",
    "OrvexEngine.Compass::get_rawVector",
    "OrvexEngine.Compass::get_timestamp",
    "OrvexEngine.LocationService::Start",
    "OrvexEngine.LocationService::Stop",
    "OrvexEngine.LocationService::get_status",
    "OrvexEngine.LocationService::get_isEnabledByUser",
    "OrvexEngine.LocationService::get_lastData",
    nullptr,
};

// Must stay in step with kNames. The pointers are untyped, so swapping GetKeyUpInt and
// GetKeyDownInt would still compile and scripts would silently get the wrong event. There is no
// closing null, which makes this table one entry shorter.
const void* const kFunctions[] = {
    ORVEX_BINDING(Input_GetKeyInt),
    ORVEX_BINDING(Input_GetKeyString),
    ORVEX_BINDING(Input_GetKeyUpInt),
    ORVEX_BINDING(Input_GetKeyUpString),
    ORVEX_BINDING(Input_GetKeyDownInt),
    ORVEX_BINDING(Input_GetKeyDownString),
    ORVEX_BINDING(Input_GetAxis),
    ORVEX_BINDING(Input_GetAxisRaw),
    ORVEX_BINDING(Input_GetButton),
    ORVEX_BINDING(Input_GetButtonDown),
    ORVEX_BINDING(Input_GetButtonUp),
    ORVEX_BINDING(Input_GetMouseButton),
    ORVEX_BINDING(Input_GetMouseButtonDown),
    ORVEX_BINDING(Input_GetMouseButtonUp),
    ORVEX_BINDING(Input_ResetInputAxes),
    ORVEX_BINDING(Input_GetJoystickNames),
    ORVEX_BINDING(Input_get_anyKey),
    ORVEX_BINDING(Input_get_anyKeyDown),
    ORVEX_BINDING(Input_get_mousePosition),
    ORVEX_BINDING(Input_INTERNAL_get_compositionCursorPos),
    ORVEX_BINDING(Input_INTERNAL_set_compositionCursorPos),
    ORVEX_BINDING(Input_get_imeCompositionMode),
    ORVEX_BINDING(Input_set_imeCompositionMode),
    ORVEX_BINDING(Input_get_imeIsSelected),
    ORVEX_BINDING(Input_get_inputString),
    ORVEX_BINDING(Input_get_compositionString),
    ORVEX_BINDING(Input_get_eatKeyPressOnTextFieldFocus),
    ORVEX_BINDING(Input_set_eatKeyPressOnTextFieldFocus),
    ORVEX_BINDING(Input_get_touchCount),
    ORVEX_BINDING(Input_GetTouch),
    ORVEX_BINDING(Input_get_multiTouchEnabled),
    ORVEX_BINDING(Input_set_multiTouchEnabled),
    ORVEX_BINDING(Input_get_accelerationEventCount),
    ORVEX_BINDING(Input_GetAccelerationEvent),
    ORVEX_BINDING(Input_get_acceleration),
    ORVEX_BINDING(Input_get_deviceOrientation),
    ORVEX_BINDING(Input_get_isGyroAvailable),
    ORVEX_BINDING(Input_mainGyroIndex_Internal),
    ORVEX_BINDING(Gyroscope_getEnabled_Internal),
    ORVEX_BINDING(Gyroscope_setEnabled_Internal),
    ORVEX_BINDING(Gyroscope_attitude_Internal),
    ORVEX_BINDING(Gyroscope_gravity_Internal),
    ORVEX_BINDING(Gyroscope_userAcceleration_Internal),
    ORVEX_BINDING(Gyroscope_rotationRate_Internal),
    ORVEX_BINDING(Gyroscope_rotationRateUnbiased_Internal),
    ORVEX_BINDING(Gyroscope_getUpdateInterval_Internal),
    ORVEX_BINDING(Gyroscope_setUpdateInterval_Internal),
    ORVEX_BINDING(Compass_get_enabled),
    ORVEX_BINDING(Compass_set_enabled),
    ORVEX_BINDING(Compass_get_magneticHeading),
    ORVEX_BINDING(Compass_get_trueHeading),
    ORVEX_BINDING(Compass_get_rawVector),
    ORVEX_BINDING(Compass_get_timestamp),
    ORVEX_BINDING(LocationService_Start),
    ORVEX_BINDING(LocationService_Stop),
    ORVEX_BINDING(LocationService_get_status),
    ORVEX_BINDING(LocationService_get_isEnabledByUser),
    ORVEX_BINDING(LocationService_get_lastData),
};

}  // namespace

// The functions and tables have internal linkage, so this unit is their only way out to the rest
// of the program.
ORVEX_BINDING_UNIT(InputBindings, "Input", kNames, kFunctions)
