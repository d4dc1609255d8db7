/*
 * Lets C# scripts drive native cameras through Mono internal calls. A call on an instance resolves
 * its managed wrapper with CameraSelf, which raises when there is no native camera behind it, and
 * then leaves the work to Camera. Static calls ask RenderManager or the platform's screen instead
 * and answer with null, an empty array or zero when these do not exist. Nothing here keeps state
 * between calls. The functions are private to this file and reach the runtime through two parallel
 * tables, kNames and kFunctions, which the last line hands over as one binding unit.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerPlatform.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <vector>

// The managed Camera component: projection, viewport, matrices, conversions, the camera
// lists and rendering from script.

namespace {

// Returns a reference, not a pointer, so callers have no null case to handle: an unusable self
// ends in a managed exception. Arguments that may be null go through ScriptingObjectToNative
// instead, which yields a pointer to test.
Camera& CameraSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Camera>(self); }

// Script renders set the target; a render that does not restore leaves the camera's state.
constexpr int kScriptRenderFlags = Camera::kRenderFlagSetRenderTarget;
// Extends the normal script flags rather than replacing them, so a render without restore still
// sets its target. The bits are spelled out again here, so a flag added to kScriptRenderFlags must
// be added to this constant too.
constexpr int kScriptRenderDontRestoreFlags = Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagDontRestore;

float Camera_get_fieldOfView(MonoObject* self) { return CameraSelf(self).GetFov(); }
void Camera_set_fieldOfView(MonoObject* self, float value) { CameraSelf(self).SetFov(value); }
float Camera_get_nearClipPlane(MonoObject* self) { return CameraSelf(self).GetNear(); }
void Camera_set_nearClipPlane(MonoObject* self, float value) { CameraSelf(self).SetNear(value); }
float Camera_get_farClipPlane(MonoObject* self) { return CameraSelf(self).GetFar(); }
void Camera_set_farClipPlane(MonoObject* self, float value) { CameraSelf(self).SetFar(value); }
// Enum-like properties such as this one, the sort mode, the clear flags and the depth texture mode
// cross the boundary as plain ints. No range check is made here, so Camera receives whatever
// number the script cast.
int Camera_get_renderingPath(MonoObject* self) { return CameraSelf(self).GetRenderingPath(); }
void Camera_set_renderingPath(MonoObject* self, int value) { CameraSelf(self).SetRenderingPath(value); }
// Asks the camera to work out a path instead of reading back the setting, so the result may differ
// from what Camera_get_renderingPath reports. It has no setter; scripts influence it through
// renderingPath.
int Camera_get_actualRenderingPath(MonoObject* self) { return CameraSelf(self).CalculateRenderingPath(); }
MonoBoolean Camera_get_hdr(MonoObject* self) { return CameraSelf(self).GetUsesHDR(); }
// MonoBoolean is an integer type, so values coming in are turned into a real bool by ManagedBool;
// bool results going out convert implicitly. The getter reads GetUsesHDR, not a direct mirror of
// SetHDR, so do not assume that a read returns the last value written.
void Camera_set_hdr(MonoObject* self, MonoBoolean value) { CameraSelf(self).SetHDR(ManagedBool(value)); }
float Camera_get_orthographicSize(MonoObject* self) { return CameraSelf(self).GetOrthographicSize(); }
void Camera_set_orthographicSize(MonoObject* self, float value) { CameraSelf(self).SetOrthographicSize(value); }
MonoBoolean Camera_get_orthographic(MonoObject* self) { return CameraSelf(self).GetOrthographic(); }
void Camera_set_orthographic(MonoObject* self, MonoBoolean value) { CameraSelf(self).SetOrthographic(ManagedBool(value)); }
int Camera_get_transparencySortMode(MonoObject* self) { return CameraSelf(self).GetTransparencySortMode(); }
void Camera_set_transparencySortMode(MonoObject* self, int value) { CameraSelf(self).SetTransparencySortMode(value); }
float Camera_get_depth(MonoObject* self) { return CameraSelf(self).GetDepth(); }
void Camera_set_depth(MonoObject* self, float value) { CameraSelf(self).SetDepth(value); }
float Camera_get_aspect(MonoObject* self) { return CameraSelf(self).GetAspect(); }
void Camera_set_aspect(MonoObject* self, float value) { CameraSelf(self).SetAspect(value); }
// The mask is unsigned in native code and signed in C#, and the casts keep the bit pattern. A mask
// with all 32 bits set, 0xFFFFFFFF, reaches the script as -1, and one with only bit 31 set arrives
// as -2147483648.
int Camera_get_cullingMask(MonoObject* self) { return static_cast<int>(CameraSelf(self).GetCullingMask()); }
// The reverse cast: a script's -1 becomes 0xFFFFFFFF, so every bit is set again and a get followed
// by a set loses nothing.
void Camera_set_cullingMask(MonoObject* self, int value) { CameraSelf(self).SetCullingMask(static_cast<uint32_t>(value)); }

// Structs are exchanged by address in the INTERNAL_get_ and INTERNAL_set_ functions: the getter
// fills storage owned by the caller, the setter reads from it. The pointer must be valid for the
// whole call, and the managed declaration has to pass the struct by reference.
void Camera_INTERNAL_get_backgroundColor(MonoObject* self, ColorRGBAFloat* value) {
    *value = CameraSelf(self).GetBackgroundColor();
}
void Camera_INTERNAL_set_backgroundColor(MonoObject* self, ColorRGBAFloat* value) {
    CameraSelf(self).SetBackgroundColor(*value);
}
void Camera_INTERNAL_get_rect(MonoObject* self, Rectf* value) { *value = CameraSelf(self).GetNormalizedViewportRect(); }
void Camera_INTERNAL_set_rect(MonoObject* self, Rectf* value) { CameraSelf(self).SetNormalizedViewportRect(*value); }
// Reads the same GetPixelRect that the pixelWidth and pixelHeight getters use, so the three agree
// as long as the camera does not change between calls.
void Camera_INTERNAL_get_pixelRect(MonoObject* self, Rectf* value) { *value = CameraSelf(self).GetPixelRect(); }
void Camera_INTERNAL_set_pixelRect(MonoObject* self, Rectf* value) { CameraSelf(self).SetPixelRect(*value); }

MonoObject* Camera_get_targetTexture(MonoObject* self) { return GetScriptingObject(CameraSelf(self).GetTargetTexture()); }
void Camera_set_targetTexture(MonoObject* self, MonoObject* texture) {
    // Self is resolved in a statement of its own, so an invalid camera raises before the texture
    // is looked at. The texture is passed on as a pointer without a null test, which leaves the
    // meaning of "no texture" to the camera.
    Camera& camera = CameraSelf(self);
    camera.SetTargetTexture(ScriptingObjectToNative<RenderTexture>(texture));
}

// Stays a float because the rectangle's width is one; nothing is rounded or truncated on the way
// to the script.
float Camera_get_pixelWidth(MonoObject* self) { return CameraSelf(self).GetPixelRect().width; }
float Camera_get_pixelHeight(MonoObject* self) { return CameraSelf(self).GetPixelRect().height; }

void Camera_INTERNAL_get_cameraToWorldMatrix(MonoObject* self, Matrix4x4f* value) {
    *value = CameraSelf(self).GetCameraToWorldMatrix();
}
void Camera_INTERNAL_get_worldToCameraMatrix(MonoObject* self, Matrix4x4f* value) {
    *value = CameraSelf(self).GetWorldToCameraMatrix();
}
// The view can be overridden only from this side, since cameraToWorldMatrix has a getter but no
// setter. A script that has a camera-to-world matrix must invert it before assigning it here.
void Camera_INTERNAL_set_worldToCameraMatrix(MonoObject* self, Matrix4x4f* value) {
    CameraSelf(self).SetWorldToCameraMatrix(*value);
}
void Camera_INTERNAL_CALL_ResetWorldToCameraMatrix(MonoObject* self) { CameraSelf(self).ResetWorldToCameraMatrix(); }
void Camera_INTERNAL_get_projectionMatrix(MonoObject* self, Matrix4x4f* value) {
    *value = CameraSelf(self).GetProjectionMatrix();
}
// Replaces the matrix as a whole, without checking it. Camera_INTERNAL_CALL_ResetProjectionMatrix
// is the call that undoes the override.
void Camera_INTERNAL_set_projectionMatrix(MonoObject* self, Matrix4x4f* value) {
    CameraSelf(self).SetProjectionMatrix(*value);
}
void Camera_INTERNAL_CALL_ResetProjectionMatrix(MonoObject* self) { CameraSelf(self).ResetProjectionMatrix(); }
void Camera_INTERNAL_CALL_ResetAspect(MonoObject* self) { CameraSelf(self).ResetAspect(); }
void Camera_INTERNAL_get_velocity(MonoObject* self, Vector3f* value) { *value = CameraSelf(self).GetVelocity(); }
int Camera_get_clearFlags(MonoObject* self) { return CameraSelf(self).GetClearFlags(); }
void Camera_set_clearFlags(MonoObject* self, int value) { CameraSelf(self).SetClearFlags(value); }

// The point and ray conversions return their result by value, unlike the INTERNAL_get_ functions
// with their out pointer. The managed declarations must follow the same shape, as a mismatch would
// corrupt the arguments or the result. The position is still passed by address.
Vector3f Camera_INTERNAL_CALL_WorldToScreenPoint(MonoObject* self, Vector3f* position) {
    return CameraSelf(self).WorldToScreenPoint(*position);
}
Vector3f Camera_INTERNAL_CALL_WorldToViewportPoint(MonoObject* self, Vector3f* position) {
    return CameraSelf(self).WorldToViewportPoint(*position);
}
Vector3f Camera_INTERNAL_CALL_ViewportToWorldPoint(MonoObject* self, Vector3f* position) {
    return CameraSelf(self).ViewportToWorldPoint(*position);
}
Vector3f Camera_INTERNAL_CALL_ScreenToWorldPoint(MonoObject* self, Vector3f* position) {
    return CameraSelf(self).ScreenToWorldPoint(*position);
}
Vector3f Camera_INTERNAL_CALL_ScreenToViewportPoint(MonoObject* self, Vector3f* position) {
    return CameraSelf(self).ScreenToViewportPoint(*position);
}
Vector3f Camera_INTERNAL_CALL_ViewportToScreenPoint(MonoObject* self, Vector3f* position) {
    return CameraSelf(self).ViewportToScreenPoint(*position);
}
Ray Camera_INTERNAL_CALL_ViewportPointToRay(MonoObject* self, Vector3f* position) {
    return CameraSelf(self).ViewportPointToRay(*position);
}
Ray Camera_INTERNAL_CALL_ScreenPointToRay(MonoObject* self, Vector3f* position) {
    return CameraSelf(self).ScreenPointToRay(*position);
}

// Needs no manager test of its own, unlike Camera_get_current, because the search is a free
// function that does not go through a RenderManager pointer held here.
MonoObject* Camera_get_main() { return GetScriptingObject(FindMainCamera()); }

MonoObject* Camera_get_current() {
    // The manager may not exist yet or any more, so it is fetched as a pointer and tested. A
    // script then sees null, the same answer a missing current camera is meant to give.
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? GetScriptingObject(manager->GetCurrentCamera()) : nullptr;
}

MonoArray* Camera_get_allCameras() {
    RenderManager* manager = GetRenderManagerPtr();
    // Mixing the two results in one conditional yields a vector by value, so this is a private
    // copy. The array size and the loop bound below therefore stay equal even if the manager's own
    // list changes meanwhile. Without a manager the copy is empty and the script gets an array of
    // length 0, not null, which it can loop over without a test.
    const std::vector<Camera*> cameras = manager != nullptr ? manager->GetAllCameras() : std::vector<Camera*>();
    MonoArray* array = NewManagedArray(GetScriptingManager().GetCommonClasses().camera, static_cast<int>(cameras.size()));
    for (size_t i = 0; i < cameras.size(); ++i) {
        // References must be stored with mono_array_setref, as it tells the garbage collector
        // about the write; a plain store could let a live wrapper be missed. The manager's order
        // is kept: with three cameras, indices 0 to 2 are filled in turn.
        mono_array_setref(array, i, GetScriptingObject(cameras[i]));
    }
    return array;
}

// Without a screen (before the player made it) there is nothing to measure.
ScreenManager* PlatformScreen() {
    // Two things can be absent, the platform itself or its screen, and both end as a null pointer,
    // so the callers need a single test.
    PlayerPlatform* platform = GetPlayerPlatform();
    return platform != nullptr ? platform->GetScreen() : nullptr;
}
int Camera_GetScreenWidth() {
    // A result of 0 stands for "no screen". Script code that divides by the width or height has to
    // expect it, for example when computing an aspect ratio early in startup.
    ScreenManager* screen = PlatformScreen();
    return screen != nullptr ? screen->GetWidth() : 0;
}
int Camera_GetScreenHeight() {
    ScreenManager* screen = PlatformScreen();
    return screen != nullptr ? screen->GetHeight() : 0;
}

void Camera_DoClear(MonoObject* self) { CameraSelf(self).Clear(); }

// Shares RenderOutsideLoop with RenderWithShader and RenderDontRestore. The null argument means
// that no shader is supplied for this render.
void Camera_Render(MonoObject* self) { CameraSelf(self).RenderOutsideLoop(kScriptRenderFlags, nullptr, std::string()); }

void Camera_RenderWithShader(MonoObject* self, MonoObject* shader, MonoString* tag) {
    // Resolved first, so that an invalid camera raises before the tag is converted into a
    // std::string. The shader and tag go along with this one render call, whereas
    // Camera_SetReplacementShader hands them to the camera through a setter that has its own
    // reset.
    Camera& camera = CameraSelf(self);
    camera.RenderOutsideLoop(kScriptRenderFlags, ScriptingObjectToNative<Shader>(shader), ManagedStringToStdString(tag));
}

void Camera_SetReplacementShader(MonoObject* self, MonoObject* shader, MonoString* tag) {
    Camera& camera = CameraSelf(self);
    // A null shader is not refused here but reaches the camera as a null pointer. The explicit way
    // back is Camera_INTERNAL_CALL_ResetReplacementShader.
    camera.SetReplacementShader(ScriptingObjectToNative<Shader>(shader), ManagedStringToStdString(tag));
}

void Camera_INTERNAL_CALL_ResetReplacementShader(MonoObject* self) { CameraSelf(self).ResetReplacementShader(); }
MonoBoolean Camera_get_useOcclusionCulling(MonoObject* self) { return CameraSelf(self).GetUseOcclusionCulling(); }
void Camera_set_useOcclusionCulling(MonoObject* self, MonoBoolean value) {
    CameraSelf(self).SetUseOcclusionCulling(ManagedBool(value));
}

void Camera_RenderDontRestore(MonoObject* self) {
    CameraSelf(self).RenderOutsideLoop(kScriptRenderDontRestoreFlags, nullptr, std::string());
}

// The argument is an ordinary parameter, not a self, and null is a valid value for it. That is why
// the lookup does not raise: null means "no current camera" and takes the second half of the
// function.
void Camera_SetupCurrent(MonoObject* camera) {
    if (Camera* native = ScriptingObjectToNative<Camera>(camera)) {
        native->SetupCurrent();
        return;
    }
    // Clears the camera that Camera_get_current reports. Without a manager there is none to clear,
    // but the active render texture below is still reset.
    if (RenderManager* manager = GetRenderManagerPtr()) manager->SetCurrentCamera(nullptr);
    RenderTexture::SetActive(nullptr);
}

MonoBoolean Camera_Internal_RenderToCubemapRT(MonoObject* self, MonoObject* cubemap, int faceMask) {
    Camera& camera = CameraSelf(self);
    RenderTexture* target = ScriptingObjectToNative<RenderTexture>(cubemap);
    // A missing target is logged and answered with false instead of raising, while an invalid
    // camera has already raised above. A false result alone does not tell a null target from a
    // render that failed in the camera; the log message does.
    if (target == nullptr) {
        ErrorString("Cubemap must not be null");
        return false;
    }
    return camera.RenderToCubemap(target, faceMask);
}

MonoBoolean Camera_Internal_RenderToCubemapTexture(MonoObject* self, MonoObject* cubemap, int faceMask) {
    Camera& camera = CameraSelf(self);
    // The same steps as for the render texture variant, but with another native type. That type
    // selects the RenderToCubemap overload, so the two functions cannot be merged without losing
    // the distinction. The face mask is passed on unchecked in both.
    Cubemap* target = ScriptingObjectToNative<Cubemap>(cubemap);
    if (target == nullptr) {
        ErrorString("Cubemap must not be null");
        return false;
    }
    return camera.RenderToCubemap(target, faceMask);
}

MonoArray* Camera_get_layerCullDistances(MonoObject* self) {
    // Builds a managed float array with one entry per layer. The element size and the class must
    // describe the same type, here a 4-byte single. The script holds a copy, so changing an
    // element has no effect on the camera until the array is assigned back.
    return CreateScriptingArray(CameraSelf(self).GetLayerCullDistances(), Camera::kLayerCount, sizeof(float),
                                mono_get_single_class());
}

void Camera_set_layerCullDistances(MonoObject* self, MonoArray* distances) {
    Camera& camera = CameraSelf(self);
    // Must come before the length is read, which needs a real array.
    RaiseIfNullArgument(distances);
    const int count = ManagedArrayLength(distances);
    // Only the exact length is accepted: an array one entry short or one too long raises, and the
    // camera keeps its old distances. The setter call below counts on the raise not returning.
    if (count != Camera::kLayerCount) {
        RaiseOrvexException("%s", Camera::kLayerCullDistancesMessage);
    }
    // By now count equals kLayerCount, so the pointer covers one float for each layer.
    camera.SetLayerCullDistances(static_cast<const float*>(ScriptingArrayData(distances, sizeof(float))), count);
}

MonoBoolean Camera_get_layerCullSpherical(MonoObject* self) { return CameraSelf(self).GetLayerCullSpherical(); }
void Camera_set_layerCullSpherical(MonoObject* self, MonoBoolean value) {
    CameraSelf(self).SetLayerCullSpherical(ManagedBool(value));
}

void Camera_CopyFrom(MonoObject* self, MonoObject* other) {
    Camera& camera = CameraSelf(self);
    Camera* source = ScriptingObjectToNative<Camera>(other);
    // CopyFrom takes a reference, so null has to be stopped before the dereference. Self is the
    // destination and stays unchanged in that case; the script gets a log message, not an
    // exception.
    if (source == nullptr) {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    camera.CopyFrom(*source);
}

int Camera_get_depthTextureMode(MonoObject* self) { return CameraSelf(self).GetDepthTextureMode(); }
void Camera_set_depthTextureMode(MonoObject* self, int value) { CameraSelf(self).SetDepthTextureMode(value); }

MonoBoolean Camera_IsFiltered(MonoObject* self, MonoObject* gameObject) {
    (void)gameObject;
    // Called for its check alone: an invalid camera raises, and the returned reference is dropped.
    CameraSelf(self);
    return true;
}

// Mono looks up internal calls by "Namespace.Class::Method", so each string must match the managed
// declaration letter for letter, including any INTERNAL_ prefix. Parameter types are not part of
// the strings, so a changed signature has to be carried over to the C# side by hand. The null
// entry closes the list.
const char* const kNames[] = {
    "OrvexEngine.Camera::get_fieldOfView",
    "OrvexEngine.Camera::set_fieldOfView",
    "OrvexEngine.Camera::get_nearClipPlane",
    "OrvexEngine.Camera::set_nearClipPlane",
    "OrvexEngine.Camera::get_farClipPlane",
    "OrvexEngine.Camera::set_farClipPlane",
    "OrvexEngine.Camera::get_renderingPath",
    "OrvexEngine.Camera::set_renderingPath",
    "OrvexEngine.Camera::get_actualRenderingPath",
    "OrvexEngine.Camera::get_hdr",
    "OrvexEngine.Camera::set_hdr",
    "OrvexEngine.Camera::get_orthographicSize",
    "OrvexEngine.Camera::set_orthographicSize",
    "OrvexEngine.Camera::get_orthographic",
    "OrvexEngine.Camera::set_orthographic",
    "OrvexEngine.Camera::get_transparencySortMode",
    "OrvexEngine.Camera::set_transparencySortMode",
    "OrvexEngine.Camera::get_depth",
    "OrvexEngine.Camera::set_depth",
    "OrvexEngine.Camera::get_aspect",
    "OrvexEngine.Camera::set_aspect",
    "OrvexEngine.Camera::get_cullingMask",
    "OrvexEngine.Camera::set_cullingMask",
    "OrvexEngine.Camera::INTERNAL_get_backgroundColor",
    "OrvexEngine.Camera::INTERNAL_set_backgroundColor",
    "OrvexEngine.Camera::INTERNAL_get_rect",
    "OrvexEngine.Camera::INTERNAL_set_rect",
    "OrvexEngine.Camera::INTERNAL_get_pixelRect",
    "OrvexEngine.Camera::INTERNAL_set_pixelRect",
    "OrvexEngine.Camera::get_targetTexture",
    "OrvexEngine.Camera::set_targetTexture",
    "OrvexEngine.Camera::get_pixelWidth",
    "OrvexEngine.Camera::get_pixelHeight",
    "OrvexEngine.Camera::INTERNAL_get_cameraToWorldMatrix",
    "OrvexEngine.Camera::INTERNAL_get_worldToCameraMatrix",
    "OrvexEngine.Camera::INTERNAL_set_worldToCameraMatrix",
    "OrvexEngine.Camera::INTERNAL_CALL_ResetWorldToCameraMatrix",
    "OrvexEngine.Camera::INTERNAL_get_projectionMatrix",
    "OrvexEngine.Camera::INTERNAL_set_projectionMatrix",
    "OrvexEngine.Camera::INTERNAL_CALL_ResetProjectionMatrix",
    "OrvexEngine.Camera::INTERNAL_CALL_ResetAspect",
    "OrvexEngine.Camera::INTERNAL_get_velocity",
    "OrvexEngine.Camera::get_clearFlags",
    "OrvexEngine.Camera::set_clearFlags",
    "OrvexEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
    "OrvexEngine.Camera::INTERNAL_CALL_WorldToViewportPoint",
    "OrvexEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint",
    "OrvexEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint",
    "OrvexEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint",
    "OrvexEngine.Camera::INTERNAL_CALL_ViewportToScreenPoint",
    "OrvexEngine.Camera::INTERNAL_CALL_ViewportPointToRay",
    "OrvexEngine.Camera::INTERNAL_CALL_ScreenPointToRay",
    "OrvexEngine.Camera::get_main",
    "OrvexEngine.Camera::get_current",
    "OrvexEngine.Camera::get_allCameras",
    "OrvexEngine.Camera::GetScreenWidth",
    "OrvexEngine.Camera::GetScreenHeight",
    "OrvexEngine.Camera::DoClear",
    "OrvexEngine.Camera::Render",
    "OrvexEngine.Camera::RenderWithShader",
    "OrvexEngine.Camera::SetReplacementShader",
    "OrvexEngine.Camera::INTERNAL_CALL_ResetReplacementShader",
    "OrvexEngine.Camera::get_useOcclusionCulling",
    "OrvexEngine.Camera::set_useOcclusionCulling",
    "OrvexEngine.Camera::RenderDontRestore",
    "OrvexEngine.Camera::SetupCurrent",
    "OrvexEngine.Camera::Internal_RenderToCubemapRT",
    "OrvexEngine.Camera::Internal_RenderToCubemapTexture",
    "OrvexEngine.Camera::get_layerCullDistances",
    "OrvexEngine.Camera::set_layerCullDistances",
    "OrvexEngine.Camera::get_layerCullSpherical",
    "OrvexEngine.Camera::set_layerCullSpherical",
    "OrvexEngine.Camera::CopyFrom",
    "OrvexEngine.Camera::get_depthTextureMode",
    "OrvexEngine.Camera::set_depthTextureMode",
    "OrvexEngine.Camera::IsFiltered",
    nullptr,
};

// Runs in the same order as kNames: index 0 is get_fieldOfView in both. Add, remove or move
// entries in both tables together, since one slip would tie the names after it to the wrong
// functions. There is no closing null here, so this table is one entry shorter.
const void* const kFunctions[] = {
    ORVEX_BINDING(Camera_get_fieldOfView),
    ORVEX_BINDING(Camera_set_fieldOfView),
    ORVEX_BINDING(Camera_get_nearClipPlane),
    ORVEX_BINDING(Camera_set_nearClipPlane),
    ORVEX_BINDING(Camera_get_farClipPlane),
    ORVEX_BINDING(Camera_set_farClipPlane),
    ORVEX_BINDING(Camera_get_renderingPath),
    ORVEX_BINDING(Camera_set_renderingPath),
    ORVEX_BINDING(Camera_get_actualRenderingPath),
    ORVEX_BINDING(Camera_get_hdr),
    ORVEX_BINDING(Camera_set_hdr),
    ORVEX_BINDING(Camera_get_orthographicSize),
    ORVEX_BINDING(Camera_set_orthographicSize),
    ORVEX_BINDING(Camera_get_orthographic),
    ORVEX_BINDING(Camera_set_orthographic),
    ORVEX_BINDING(Camera_get_transparencySortMode),
    ORVEX_BINDING(Camera_set_transparencySortMode),
    ORVEX_BINDING(Camera_get_depth),
    ORVEX_BINDING(Camera_set_depth),
    ORVEX_BINDING(Camera_get_aspect),
    ORVEX_BINDING(Camera_set_aspect),
    ORVEX_BINDING(Camera_get_cullingMask),
    ORVEX_BINDING(Camera_set_cullingMask),
    ORVEX_BINDING(Camera_INTERNAL_get_backgroundColor),
    ORVEX_BINDING(Camera_INTERNAL_set_backgroundColor),
    ORVEX_BINDING(Camera_INTERNAL_get_rect),
    ORVEX_BINDING(Camera_INTERNAL_set_rect),
    ORVEX_BINDING(Camera_INTERNAL_get_pixelRect),
    ORVEX_BINDING(Camera_INTERNAL_set_pixelRect),
    ORVEX_BINDING(Camera_get_targetTexture),
    ORVEX_BINDING(Camera_set_targetTexture),
    ORVEX_BINDING(Camera_get_pixelWidth),
    ORVEX_BINDING(Camera_get_pixelHeight),
    ORVEX_BINDING(Camera_INTERNAL_get_cameraToWorldMatrix),
    ORVEX_BINDING(Camera_INTERNAL_get_worldToCameraMatrix),
    ORVEX_BINDING(Camera_INTERNAL_set_worldToCameraMatrix),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ResetWorldToCameraMatrix),
    ORVEX_BINDING(Camera_INTERNAL_get_projectionMatrix),
    ORVEX_BINDING(Camera_INTERNAL_set_projectionMatrix),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ResetProjectionMatrix),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ResetAspect),
    ORVEX_BINDING(Camera_INTERNAL_get_velocity),
    ORVEX_BINDING(Camera_get_clearFlags),
    ORVEX_BINDING(Camera_set_clearFlags),
    ORVEX_BINDING(Camera_INTERNAL_CALL_WorldToScreenPoint),
    ORVEX_BINDING(Camera_INTERNAL_CALL_WorldToViewportPoint),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ViewportToWorldPoint),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ScreenToWorldPoint),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ScreenToViewportPoint),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ViewportToScreenPoint),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ViewportPointToRay),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ScreenPointToRay),
    ORVEX_BINDING(Camera_get_main),
    ORVEX_BINDING(Camera_get_current),
    ORVEX_BINDING(Camera_get_allCameras),
    ORVEX_BINDING(Camera_GetScreenWidth),
    ORVEX_BINDING(Camera_GetScreenHeight),
    ORVEX_BINDING(Camera_DoClear),
    ORVEX_BINDING(Camera_Render),
    ORVEX_BINDING(Camera_RenderWithShader),
    ORVEX_BINDING(Camera_SetReplacementShader),
    ORVEX_BINDING(Camera_INTERNAL_CALL_ResetReplacementShader),
    ORVEX_BINDING(Camera_get_useOcclusionCulling),
    ORVEX_BINDING(Camera_set_useOcclusionCulling),
    ORVEX_BINDING(Camera_RenderDontRestore),
    ORVEX_BINDING(Camera_SetupCurrent),
    ORVEX_BINDING(Camera_Internal_RenderToCubemapRT),
    ORVEX_BINDING(Camera_Internal_RenderToCubemapTexture),
    ORVEX_BINDING(Camera_get_layerCullDistances),
    ORVEX_BINDING(Camera_set_layerCullDistances),
    ORVEX_BINDING(Camera_get_layerCullSpherical),
    ORVEX_BINDING(Camera_set_layerCullSpherical),
    ORVEX_BINDING(Camera_CopyFrom),
    ORVEX_BINDING(Camera_get_depthTextureMode),
    ORVEX_BINDING(Camera_set_depthTextureMode),
    ORVEX_BINDING(Camera_IsFiltered),
};

}  // namespace

// Stands after the unnamed namespace because it needs both finished tables. Their internal linkage
// lets other binding units reuse the names kNames and kFunctions without a clash.
ORVEX_BINDING_UNIT(OrvexEngineCameraBindings, "OrvexEngineCamera", kNames, kFunctions)
