/*
 * Lets managed code read and change the engine's stereo settings and the per-camera separation
 * overrides. A settings call passes its value straight through, with at most a conversion between
 * managed and engine types, while a call that takes a camera first turns the wrapper into a native
 * pointer with CameraOf. No state is kept here; it lives behind the Stereo3D functions. Two tables
 * pair managed method names with these functions by position, and the binding unit at the end
 * receives both.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"

namespace {

// Cameras come by wrapper without raising; null for one that does not resolve.
Camera* CameraOf(MonoObject* camera) {
    // The lookup tests the class ID before this cast, so the static_cast holds for a Camera and
    // for classes derived from it.
    return static_cast<Camera*>(ScriptingObjectToNativeOfClass(camera, Camera::GetClassIDStatic()));
}

MonoBoolean Stereo3d_get_enabled() { return IsStereo3DEnabled(); }
// ManagedBool takes any nonzero value as true, so the setter does not depend on the managed side
// sending exactly 1.
void Stereo3d_set_enabled(MonoBoolean enabled) { SetStereo3DEnabled(ManagedBool(enabled)); }
int Stereo3d_get_mode() { return GetStereo3DMode(); }
void Stereo3d_set_mode(int mode) { SetStereo3DModeSetting(mode); }
// The engine hands out a float but the script sees an int. The cast cuts toward zero, so 2.7 reads
// as 2 and -2.7 as -2, and writing the read value back stores 2.0.
int Stereo3d_get_guiDepth() { return static_cast<int>(GetStereo3DGUIDepth()); }
void Stereo3d_set_guiDepth(int depth) { SetStereo3DGUIDepth(static_cast<float>(depth)); }
float Stereo3d_get_cursorDepth() { return GetStereo3DCursorDepth(); }
void Stereo3d_set_cursorDepth(float depth) { SetStereo3DCursorDepth(depth); }
float Stereo3d_get_maxSeparation() { return GetStereo3DMaxSeparation(); }
void Stereo3d_set_maxSeparation(float value) { SetStereo3DMaxSeparation(value); }
float Stereo3d_get_maxGUISeparation() { return GetStereo3DMaxGUISeparation(); }
void Stereo3d_set_maxGUISeparation(float value) { SetStereo3DMaxGUISeparation(value); }
float Stereo3d_get_targetOffset() { return GetStereo3DTargetOffset(); }
void Stereo3d_set_targetOffset(float value) { SetStereo3DTargetOffset(value); }
float Stereo3d_get_targetTightness() { return GetStereo3DTargetTightness(); }
void Stereo3d_set_targetTightness(float value) { SetStereo3DTargetTightness(value); }
MonoObject* Stereo3d_get_target() {
    Object* target = GetStereo3DTarget();
    // No target reads as null in the script, without asking for a wrapper.
    return target != nullptr ? GetScriptingObject(target) : nullptr;
}
void Stereo3d_set_target(MonoObject* transform) {
    // The target goes by the instance ID in its wrapper; a null wrapper clears it.
    SetStereo3DTarget(transform != nullptr ? Object::LookupObjectById(GetInstanceIDFromScriptingWrapper(transform))
                                           : nullptr);
}
// CameraOf does not raise, so a null or destroyed camera reaches the engine function as a null
// pointer. The other calls that take a camera work the same way.
void Stereo3d_SetCameraMaxSeparation(MonoObject* camera, float value) { SetCameraMaxSeparation(CameraOf(camera), value); }
float Stereo3d_GetCameraMaxSeparation(MonoObject* camera) { return GetCameraMaxSeparation(CameraOf(camera)); }
MonoBoolean Stereo3d_IsCameraMaxSeparationOverridden(MonoObject* camera) {
    return IsCameraMaxSeparationOverridden(CameraOf(camera));
}
void Stereo3d_ResetCameraMaxSeparation(MonoObject* camera) { ResetCameraMaxSeparation(CameraOf(camera)); }
void Stereo3d_ResetAllCameraMaxSeparation() { ResetAllCameraMaxSeparation(); }

// Entry i names the managed method served by entry i of kFunctions, so a new binding goes into
// both tables at the same place. The closing null has no partner there.
const char* const kNames[] = {
    "OrvexEngine.Stereo3d::get_enabled",
    "OrvexEngine.Stereo3d::set_enabled",
    "OrvexEngine.Stereo3d::get_mode",
    "OrvexEngine.Stereo3d::set_mode",
    "OrvexEngine.Stereo3d::get_guiDepth",
    "OrvexEngine.Stereo3d::set_guiDepth",
    "OrvexEngine.Stereo3d::get_cursorDepth",
    "OrvexEngine.Stereo3d::set_cursorDepth",
    "OrvexEngine.Stereo3d::get_maxSeparation",
    "OrvexEngine.Stereo3d::set_maxSeparation",
    "OrvexEngine.Stereo3d::get_maxGUISeparation",
    "OrvexEngine.Stereo3d::set_maxGUISeparation",
    "OrvexEngine.Stereo3d::get_targetOffset",
    "OrvexEngine.Stereo3d::set_targetOffset",
    "OrvexEngine.Stereo3d::get_targetTightness",
    "OrvexEngine.Stereo3d::set_targetTightness",
    "OrvexEngine.Stereo3d::get_target",
    "OrvexEngine.Stereo3d::set_target",
    "OrvexEngine.Stereo3d::SetCameraMaxSeparation",
    "OrvexEngine.Stereo3d::GetCameraMaxSeparation",
    "OrvexEngine.Stereo3d::IsCameraMaxSeparationOverridden",
    "OrvexEngine.Stereo3d::ResetCameraMaxSeparation",
    "OrvexEngine.Stereo3d::ResetAllCameraMaxSeparation",
    nullptr,
};

// Same order as kNames, without an end mark.
const void* const kFunctions[] = {
    ORVEX_BINDING(Stereo3d_get_enabled),
    ORVEX_BINDING(Stereo3d_set_enabled),
    ORVEX_BINDING(Stereo3d_get_mode),
    ORVEX_BINDING(Stereo3d_set_mode),
    ORVEX_BINDING(Stereo3d_get_guiDepth),
    ORVEX_BINDING(Stereo3d_set_guiDepth),
    ORVEX_BINDING(Stereo3d_get_cursorDepth),
    ORVEX_BINDING(Stereo3d_set_cursorDepth),
    ORVEX_BINDING(Stereo3d_get_maxSeparation),
    ORVEX_BINDING(Stereo3d_set_maxSeparation),
    ORVEX_BINDING(Stereo3d_get_maxGUISeparation),
    ORVEX_BINDING(Stereo3d_set_maxGUISeparation),
    ORVEX_BINDING(Stereo3d_get_targetOffset),
    ORVEX_BINDING(Stereo3d_set_targetOffset),
    ORVEX_BINDING(Stereo3d_get_targetTightness),
    ORVEX_BINDING(Stereo3d_set_targetTightness),
    ORVEX_BINDING(Stereo3d_get_target),
    ORVEX_BINDING(Stereo3d_set_target),
    ORVEX_BINDING(Stereo3d_SetCameraMaxSeparation),
    ORVEX_BINDING(Stereo3d_GetCameraMaxSeparation),
    ORVEX_BINDING(Stereo3d_IsCameraMaxSeparationOverridden),
    ORVEX_BINDING(Stereo3d_ResetCameraMaxSeparation),
    ORVEX_BINDING(Stereo3d_ResetAllCameraMaxSeparation),
};

}  // namespace

ORVEX_BINDING_UNIT(Stereo3dBindings, "Stereo3d", kNames, kFunctions)
