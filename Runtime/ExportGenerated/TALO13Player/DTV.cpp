#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Input/PointerAsMouse.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/PlatformServices.h"

namespace {

const int kTargetDevice = 5;
const char kUsername[] = "VX Username";

PointerAsMouse& Pointer() { return GetPointerAsMouse(); }
PlatformServices& Platform() { return GetPlatformServices(); }

// Scripts pass the pointer device in the low 16 bits.
int Device(int device) { return device & 0xFFFF; }

void DTV_INTERNAL_CALL_SetPointerTextureForDevice(int device, MonoString* path, Vector2f* hotSpot) {
    Pointer().SetPointerTextureForDevice(Device(device), ManagedStringToStdString(path), *hotSpot);
}
MonoString* DTV_GetPointerTexturePath(int device) {
    return NewManagedString(Pointer().GetPointerTexturePath(Device(device)));
}
Vector2f DTV_GetPointerOffset(int device) { return Pointer().GetPointerOffset(Device(device)); }
void DTV_CalibrateMotion_Internal(int device, int argument) {
    (void)argument;
    Platform().CalibrateMotion(device);
}
void DTV_SetPointerAsMouse(int device) { Pointer().SetPointerAsMouse(device); }
int DTV_GetPointerAsMouse() { return Pointer().GetPointerControllerIndex(); }
Vector2f DTV_GetPointerLocation(int device) { return Pointer().GetPointerLocation(Device(device)); }
void DTV_ForcePointerLocation(int device, int x, int y) { Pointer().ForcePointerLocation(Device(device), x, y); }
void DTV_ForcePointerButton(int device, int button, MonoBoolean pressed) {
    Pointer().ForcePointerButton(Device(device), button, pressed ? 1 : 0);
}
void DTV_ForcePointerMode(int device, MonoBoolean on) { Pointer().ForcePointerMode(Device(device), ManagedBool(on)); }
MonoBoolean DTV_GetForcePointerMode(int device) { return Pointer().GetForcePointerMode(Device(device)); }
MonoBoolean DTV_IsControllerConnected(int) { return false; }
void DTV_PlayMovie(MonoString* path, ColorRGBAFloat* color, int controlMode, float volume) {
    Platform().PlayMovieFullScreen(ManagedStringToStdString(path), *color, controlMode, volume);
}

int Talo_get_targetDevice() { return kTargetDevice; }
MonoBoolean Talo_get_loggedIn() { return false; }
MonoString* Talo_get_username() { return NewManagedString(kUsername); }
void Talo_StartPairingMultiMMR() { Platform().StartMultiRemotePairing(); }
void Talo_CompletePairingMultiMMR() { Platform().CompleteMultiRemotePairing(); }
MonoBoolean Talo_autoAlignment_Internal(int value, int second, int third, int fourth) {
    Platform().SetAutoAlignment(value, second, third, fourth);
    return true;
}
MonoBoolean Talo_get_homeButtonDisabled() { return Platform().IsHomeButtonDisabled(); }
void Talo_set_homeButtonDisabled(MonoBoolean disabled) { Platform().SetHomeButtonDisabled(ManagedBool(disabled)); }

// No depth camera on this TV.
int Camera_get_depthMode_Internal() { return 0; }
void Camera_set_depthMode_Internal(int) {}
Vector3f Camera_GetJointPosition_Internal(int) { return Vector3f(); }
Vector3f Camera_GetJointPositionNormalized_Internal(int) { return Vector3f(); }
Quaternionf Camera_GetJointRotation_Internal(int) { return Quaternionf::identity(); }
float Camera_GetJointConfidence_Internal(int) { return 0.0f; }
void Camera_UpdateJointsBoundingBox_Internal() {}
Vector3f Camera_get_jointsMin_Internal() { return Vector3f(); }
Vector3f Camera_get_jointsMax_Internal() { return Vector3f(); }
MonoBoolean Camera_get_enabled() { return false; }
void Camera_set_enabled(MonoBoolean) {}
MonoBoolean Camera_get_silhouetteEnabled() { return false; }
void Camera_set_silhouetteEnabled(MonoBoolean) {}
MonoBoolean Camera_get_skeletonEnabled() { return false; }
void Camera_set_skeletonEnabled(MonoBoolean) {}
MonoBoolean Camera_get_mirrorEnabled() { return false; }
void Camera_set_mirrorEnabled(MonoBoolean) {}
MonoObject* Camera_get_depthTexture() { return nullptr; }
MonoObject* Camera_get_silhouetteTexture() { return nullptr; }
void Camera_UpdateDepthTexture() {}
void Camera_UpdateSilhouetteTexture() {}

const char* const kNames[] = {
    "OrvexEngine.DTV::INTERNAL_CALL_SetPointerTextureForDevice",
    "OrvexEngine.DTV::GetPointerTexturePath",
    "OrvexEngine.DTV::GetPointerOffset",
    "OrvexEngine.DTV::CalibrateMotion_Internal",
    "OrvexEngine.DTV::SetPointerAsMouse",
    "OrvexEngine.DTV::GetPointerAsMouse",
    "OrvexEngine.DTV::GetPointerLocation",
    "OrvexEngine.DTV::ForcePointerLocation",
    "OrvexEngine.DTV::ForcePointerButton",
    "OrvexEngine.DTV::ForcePointerMode",
    "OrvexEngine.DTV::GetForcePointerMode",
    "OrvexEngine.DTV::IsControllerConnected",
    "OrvexEngine.DTV::PlayMovie",
    "OrvexEngine.DTV/Talo::get_targetDevice",
    "OrvexEngine.DTV/Talo::get_loggedIn",
    "OrvexEngine.DTV/Talo::get_username",
    "OrvexEngine.DTV/Talo::StartPairingMultiMMR",
    "OrvexEngine.DTV/Talo::CompletePairingMultiMMR",
    "OrvexEngine.DTV/Talo::autoAlignment_Internal",
    "OrvexEngine.DTV/Talo::get_homeButtonDisabled",
    "OrvexEngine.DTV/Talo::set_homeButtonDisabled",
    "OrvexEngine.DTV/Camera::get_depthMode_Internal",
    "OrvexEngine.DTV/Camera::set_depthMode_Internal",
    "OrvexEngine.DTV/Camera::GetJointPosition_Internal",
    "OrvexEngine.DTV/Camera::GetJointPositionNormalized_Internal",
    "OrvexEngine.DTV/Camera::GetJointRotation_Internal",
    "OrvexEngine.DTV/Camera::GetJointConfidence_Internal",
    "OrvexEngine.DTV/Camera::UpdateJointsBoundingBox_Internal",
    "OrvexEngine.DTV/Camera::get_jointsMin_Internal",
    "OrvexEngine.DTV/Camera::get_jointsMax_Internal",
    "OrvexEngine.DTV/Camera::get_enabled",
    "OrvexEngine.DTV/Camera::set_enabled",
    "OrvexEngine.DTV/Camera::get_silhouetteEnabled",
    "OrvexEngine.DTV/Camera::set_silhouetteEnabled",
    "OrvexEngine.DTV/Camera::get_skeletonEnabled",
    "OrvexEngine.DTV/Camera::set_skeletonEnabled",
    "OrvexEngine.DTV/Camera::get_mirrorEnabled",
    "OrvexEngine.DTV/Camera::set_mirrorEnabled",
    "OrvexEngine.DTV/Camera::get_depthTexture",
    "OrvexEngine.DTV/Camera::get_silhouetteTexture",
    "OrvexEngine.DTV/Camera::UpdateDepthTexture",
    "OrvexEngine.DTV/Camera::UpdateSilhouetteTexture",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(DTV_INTERNAL_CALL_SetPointerTextureForDevice),
    ORVEX_BINDING(DTV_GetPointerTexturePath),
    ORVEX_BINDING(DTV_GetPointerOffset),
    ORVEX_BINDING(DTV_CalibrateMotion_Internal),
    ORVEX_BINDING(DTV_SetPointerAsMouse),
    ORVEX_BINDING(DTV_GetPointerAsMouse),
    ORVEX_BINDING(DTV_GetPointerLocation),
    ORVEX_BINDING(DTV_ForcePointerLocation),
    ORVEX_BINDING(DTV_ForcePointerButton),
    ORVEX_BINDING(DTV_ForcePointerMode),
    ORVEX_BINDING(DTV_GetForcePointerMode),
    ORVEX_BINDING(DTV_IsControllerConnected),
    ORVEX_BINDING(DTV_PlayMovie),
    ORVEX_BINDING(Talo_get_targetDevice),
    ORVEX_BINDING(Talo_get_loggedIn),
    ORVEX_BINDING(Talo_get_username),
    ORVEX_BINDING(Talo_StartPairingMultiMMR),
    ORVEX_BINDING(Talo_CompletePairingMultiMMR),
    ORVEX_BINDING(Talo_autoAlignment_Internal),
    ORVEX_BINDING(Talo_get_homeButtonDisabled),
    ORVEX_BINDING(Talo_set_homeButtonDisabled),
    ORVEX_BINDING(Camera_get_depthMode_Internal),
    ORVEX_BINDING(Camera_set_depthMode_Internal),
    ORVEX_BINDING(Camera_GetJointPosition_Internal),
    ORVEX_BINDING(Camera_GetJointPositionNormalized_Internal),
    ORVEX_BINDING(Camera_GetJointRotation_Internal),
    ORVEX_BINDING(Camera_GetJointConfidence_Internal),
    ORVEX_BINDING(Camera_UpdateJointsBoundingBox_Internal),
    ORVEX_BINDING(Camera_get_jointsMin_Internal),
    ORVEX_BINDING(Camera_get_jointsMax_Internal),
    ORVEX_BINDING(Camera_get_enabled),
    ORVEX_BINDING(Camera_set_enabled),
    ORVEX_BINDING(Camera_get_silhouetteEnabled),
    ORVEX_BINDING(Camera_set_silhouetteEnabled),
    ORVEX_BINDING(Camera_get_skeletonEnabled),
    ORVEX_BINDING(Camera_set_skeletonEnabled),
    ORVEX_BINDING(Camera_get_mirrorEnabled),
    ORVEX_BINDING(Camera_set_mirrorEnabled),
    ORVEX_BINDING(Camera_get_depthTexture),
    ORVEX_BINDING(Camera_get_silhouetteTexture),
    ORVEX_BINDING(Camera_UpdateDepthTexture),
    ORVEX_BINDING(Camera_UpdateSilhouetteTexture),
};

}  // namespace

ORVEX_BINDING_UNIT(DTVBindings, "DTV", kNames, kFunctions)
