/*
 * Keeps one process-wide set of stereo settings and works out from it the viewport, camera
 * position, frustum planes and GUI offset of the eye being drawn. These results depend on the
 * current eye, mode and separations, so the eye has to be set before its viewport and camera shift
 * are asked for. Setters whose value enters the device's immediate-mode shift send a fresh shift
 * at once, because the device holds its own copy. The platform function is kept apart from the
 * settings and is told the mode to show whenever stereo is switched.
 */
#include "Runtime/Camera/Stereo3D.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The initialisers are the start values that ResetStereo3DSettings returns to. Per-camera
// overrides are keyed by instance ID, so the map holds no camera pointer.
struct Stereo3DSettings {
    bool enabled = false;
    int mode = 1;
    float guiDepth = 0.0f;
    float cursorDepth = -1.0f;
    float maxSeparation = 0.8783784f;
    float maxGUISeparation = 25.0f;
    float targetOffset = 1.0f;
    float targetTightness = 1.0f;
    PPtr<Object> target;
    std::map<InstanceID, float> cameraSeparations;
    int eye = 0;
    // No operation moves it: the per-frame update is empty.
    Vector3f targetPoint;
};

// Null until the platform layer installs it; switching stereo then changes only the settings and
// the device shift.
void (*gPlatformSetStereo3DMode)(int mode) = nullptr;

// A function-local static is built on the first call, so the settings can be used from other
// static initialisers.
Stereo3DSettings& Settings() {
    static Stereo3DSettings settings;
    return settings;
}

// The window origin comes from the render manager; the screen size is the window's size,
// which the screen manager hands to the render manager on every resolution change.
Rectf WindowRect() {
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetWindowRectWithOrigin() : Rectf();
}

// The device draws immediate-mode geometry with the eye's offset; the offset changes with the
// eye, the mode and the separations, and the device may not exist yet (tools, early start-up).
void SendImmediateShiftToDevice() {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (device == nullptr) return;
    // Outside side-by-side mode a zero is sent, which takes away a shift left from before.
    device->SetStereoImmediateShift(IsStereo3DSideBySide() ? GetStereo3DEyeOffset(false) : 0.0f);
}

}  // namespace

bool IsStereo3DEnabled() { return Settings().enabled; }

void SetStereo3DEnabled(bool on) {
    Stereo3DSettings& s = Settings();
    if (s.enabled == on) return;
    // Mode 0 cannot be enabled: a request to switch on then leaves enabled false and passes 0 to
    // the platform.
    s.enabled = on && s.mode != 0;
    if (gPlatformSetStereo3DMode != nullptr) gPlatformSetStereo3DMode(on ? s.mode : 0);
    SendImmediateShiftToDevice();
}

int GetStereo3DMode() { return Settings().mode; }

void SetStereo3DModeSetting(int mode) {
    Stereo3DSettings& s = Settings();
    if (s.mode == mode) return;
    s.mode = mode;
    // Sent even while stereo is off; the shift is then simply 0.
    SendImmediateShiftToDevice();
    if (!s.enabled) return;
    // SetStereo3DEnabled ignores a request that changes nothing, so the new mode reaches the
    // platform only by going off and on. From mode 1 to 2 the platform gets 0, then 2; a change to
    // mode 0 ends with stereo off.
    SetStereo3DEnabled(false);
    SetStereo3DEnabled(true);
}

bool IsStereo3DSideBySide() { return Settings().enabled && Settings().mode == 1; }

float GetStereo3DGUIDepth() { return Settings().guiDepth; }
// Needs no new device shift, since that shift is computed without the GUI depth. The value is
// stored as given and limited to -1..1 where it is used.
void SetStereo3DGUIDepth(float depth) { Settings().guiDepth = depth; }
float GetStereo3DCursorDepth() { return Settings().cursorDepth; }
void SetStereo3DCursorDepth(float depth) { Settings().cursorDepth = depth; }
float GetStereo3DMaxSeparation() { return Settings().maxSeparation; }
void SetStereo3DMaxSeparation(float separation) {
    Settings().maxSeparation = separation;
    SendImmediateShiftToDevice();
}
float GetStereo3DMaxGUISeparation() { return Settings().maxGUISeparation; }
void SetStereo3DMaxGUISeparation(float separation) {
    Settings().maxGUISeparation = separation;
    SendImmediateShiftToDevice();
}
float GetStereo3DTargetOffset() { return Settings().targetOffset; }
void SetStereo3DTargetOffset(float offset) { Settings().targetOffset = offset; }
float GetStereo3DTargetTightness() { return Settings().targetTightness; }
void SetStereo3DTargetTightness(float tightness) { Settings().targetTightness = tightness; }
Object* GetStereo3DTarget() { return Settings().target; }
void SetStereo3DTarget(Object* target) { Settings().target = target; }

// The device shift uses the global separation, so an override changes the camera shift and frustum
// but sends nothing to the device.
void SetCameraMaxSeparation(Camera* camera, float separation) {
    if (camera == nullptr) return;
    Settings().cameraSeparations[camera->GetInstanceID()] = separation;
}

float GetCameraMaxSeparation(Camera* camera) {
    if (camera == nullptr) return 0.0f;
    const auto& overrides = Settings().cameraSeparations;
    // Looked up with find, as operator[] would insert a zero override for a camera that has none.
    auto found = overrides.find(camera->GetInstanceID());
    return found != overrides.end() ? found->second : Settings().maxSeparation;
}

bool IsCameraMaxSeparationOverridden(Camera* camera) {
    return camera != nullptr && Settings().cameraSeparations.count(camera->GetInstanceID()) != 0;
}

void ResetCameraMaxSeparation(Camera* camera) {
    if (camera != nullptr) Settings().cameraSeparations.erase(camera->GetInstanceID());
}

void ResetAllCameraMaxSeparation() { Settings().cameraSeparations.clear(); }

int GetStereo3DEye() { return Settings().eye; }
void SetStereo3DEye(int eye) {
    Settings().eye = eye;
    SendImmediateShiftToDevice();
}
void UpdateStereo3D() {}

float GetStereo3DSeparation(bool useGlobal) {
    if (useGlobal) return Settings().maxSeparation;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* current = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    // Between cameras, or without a render manager, there is no override to look up and the global
    // maximum applies.
    return current != nullptr ? GetCameraMaxSeparation(current) : Settings().maxSeparation;
}

// Squeezes a full-window viewport into the eye's half. In a 1280 wide window at origin 0, x 640
// and width 640 become x 320 and width 320 for eye 1, and x 960 for eye 0.
void AdjustViewportForStereo3D(int& x, int& y, int& width, int& height) {
    (void)y, (void)height;
    if (!IsStereo3DSideBySide()) return;
    const Rectf window = WindowRect();
    x = static_cast<int>(static_cast<int>(x * 0.5f) + window.x * 0.5f);
    if (Settings().eye == 0) x = static_cast<int>(x + window.width * 0.5f);
    width = static_cast<int>(width * 0.5f);
}

void SetStereo3DEyeViewport() {
    if (!IsStereo3DSideBySide()) return;
    const Rectf window = WindowRect();
    const int halfWidth = static_cast<int>(window.width * 0.5f);
    // For a 1280x720 window at the origin, eye 1 gets 0 0 640 720 and eye 0 gets 640 0 640 720.
    const int x = Settings().eye == 1 ? static_cast<int>(window.x) : static_cast<int>(window.x + window.width * 0.5f);
    CurrentGraphicsDevice()->SetViewport(x, static_cast<int>(window.y), halfWidth, static_cast<int>(window.height));
}

// Returns whether it set a viewport, so a caller can tell that stereo was active.
bool ResetStereo3DViewport() {
    if (!IsStereo3DSideBySide()) return false;
    const Rectf window = WindowRect();
    CurrentGraphicsDevice()->SetViewport(0, 0, static_cast<int>(window.width), static_cast<int>(window.height));
    return true;
}

// Works from the unshifted position the caller passes in, so calling it for one eye after the
// other doesn't add the shifts up. Each eye moves by the full separation, which puts the two eyes
// twice that apart.
void ShiftCameraForStereo3D(const Vector3f& basePosition, Transform& cameraTransform) {
    if (!IsStereo3DSideBySide()) return;
    const float separation = GetStereo3DSeparation(false);
    const Vector3f right = RotateVectorByQuat(cameraTransform.GetRotation(), Vector3f(1.0f, 0.0f, 0.0f));
    const float sign = Settings().eye == 0 ? 1.0f : -1.0f;
    cameraTransform.SetPosition(basePosition + right * (separation * sign));
}

void ExpandFrustumForStereo3D(const Camera& camera, Plane& left, Plane& right) {
    if (!IsStereo3DSideBySide()) return;
    Stereo3DSettings& s = Settings();
    const bool hasTarget = static_cast<Object*>(s.target) != nullptr;
    const float convergence = hasTarget ? Magnitude(camera.GetPosition() - s.targetPoint) : -s.targetOffset;
    // A convergence at the camera would divide by zero and cull everything.
    if (std::fabs(convergence) <= 1e-6f) return;
    // By similar triangles, half the separation is scaled from the convergence distance to the
    // near plane. With separation 0.8783784, near 0.3 and convergence -1, d is about -0.132.
    const float d = GetStereo3DSeparation(false) * 0.5f * camera.GetNear() / convergence;
    left.distance -= d;
    right.distance += d;
}

float GetStereo3DEyeOffset(bool useGUIDepth) {
    Stereo3DSettings& s = Settings();
    if (!s.enabled) return 0.0f;
    // Without the GUI depth the factor is 1, giving the full offset: 25 x 0.8783784 = 21.96 for
    // eye 0 and -21.96 for eye 1 at the start values.
    const float depth = useGUIDepth ? std::min(1.0f, std::max(-1.0f, s.guiDepth)) : 1.0f;
    return s.maxGUISeparation * GetStereo3DSeparation(true) * depth * (s.eye == 0 ? 1.0f : -1.0f);
}

void ResetStereo3DSettings() {
    // The platform function is not part of the struct, so it stays installed.
    Settings() = Stereo3DSettings();
    SendImmediateShiftToDevice();
}

void SetPlatformStereo3DModeFunction(void (*function)(int mode)) { gPlatformSetStereo3DMode = function; }
