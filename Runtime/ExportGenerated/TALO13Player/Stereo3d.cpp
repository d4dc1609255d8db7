#include "Runtime/Camera/StereoSettings.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"

namespace {

const int kCameraClassID = 20;

StereoSettings& Stereo() { return GetStereoSettings(); }

// Cameras come by wrapper without raising; 0 for one that does not resolve.
InstanceID CameraID(MonoObject* camera) {
    Object* object = ScriptingObjectToNativeOfClass(camera, kCameraClassID);
    return object != nullptr ? object->GetInstanceID() : 0;
}

MonoBoolean Stereo3d_get_enabled() { return Stereo().IsEnabled(); }
void Stereo3d_set_enabled(MonoBoolean enabled) { Stereo().SetEnabled(ManagedBool(enabled)); }
int Stereo3d_get_mode() { return Stereo().GetMode(); }
void Stereo3d_set_mode(int mode) { Stereo().SetMode(mode); }
int Stereo3d_get_guiDepth() { return Stereo().guiDepth; }
void Stereo3d_set_guiDepth(int depth) { Stereo().guiDepth = depth; }
float Stereo3d_get_cursorDepth() { return Stereo().cursorDepth; }
void Stereo3d_set_cursorDepth(float depth) { Stereo().cursorDepth = depth; }
float Stereo3d_get_maxSeparation() { return Stereo().maxSeparation; }
void Stereo3d_set_maxSeparation(float value) { Stereo().maxSeparation = value; }
float Stereo3d_get_maxGUISeparation() { return Stereo().maxGUISeparation; }
void Stereo3d_set_maxGUISeparation(float value) { Stereo().maxGUISeparation = value; }
float Stereo3d_get_targetOffset() { return Stereo().targetOffset; }
void Stereo3d_set_targetOffset(float value) { Stereo().targetOffset = value; }
float Stereo3d_get_targetTightness() { return Stereo().targetTightness; }
void Stereo3d_set_targetTightness(float value) { Stereo().targetTightness = value; }
MonoObject* Stereo3d_get_target() {
    Object* target = Object::LookupObjectById(Stereo().target);
    return target != nullptr ? GetScriptingObject(target) : nullptr;
}
void Stereo3d_set_target(MonoObject* transform) {
    Stereo().target = transform != nullptr ? GetInstanceIDFromScriptingWrapper(transform) : 0;
}
void Stereo3d_SetCameraMaxSeparation(MonoObject* camera, float value) {
    InstanceID id = CameraID(camera);
    if (id != 0) {
        Stereo().SetCameraMaxSeparation(id, value);
    }
}
float Stereo3d_GetCameraMaxSeparation(MonoObject* camera) {
    InstanceID id = CameraID(camera);
    return id != 0 ? Stereo().GetCameraMaxSeparation(id) : 0.0f;
}
MonoBoolean Stereo3d_IsCameraMaxSeparationOverridden(MonoObject* camera) {
    InstanceID id = CameraID(camera);
    return id != 0 && Stereo().IsCameraMaxSeparationOverridden(id);
}
void Stereo3d_ResetCameraMaxSeparation(MonoObject* camera) { Stereo().ResetCameraMaxSeparation(CameraID(camera)); }
void Stereo3d_ResetAllCameraMaxSeparation() { Stereo().ResetAllCameraMaxSeparation(); }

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
