/*
 * Connects the script Light class to native lights. Instance entries first resolve the managed
 * object through one helper and then forward to a getter or setter of the Light. The static
 * entries work without an object: two list the lights of a type that reach a layer, one into a new
 * array and one into the caller's, and two read or change the pixel light count of the quality
 * settings. The name and function tables at the end are matched by position.
 */
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <vector>

// The managed Light component and the two static light entries; the light's own setters do
// the clamping, the consistency check and the light manager's notification.

namespace {

// The common first step of every instance entry. An object that has no native light behind it ends
// in a script error here, so the entries use the reference without a test.
Light& LightSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Light>(self); }

int Light_get_type(MonoObject* self) { return LightSelf(self).GetType(); }
void Light_set_type(MonoObject* self, int value) { LightSelf(self).SetType(value); }
// Colors travel by address, unlike the plain int and float properties, so the getter fills the
// caller's storage.
void Light_INTERNAL_get_color(MonoObject* self, ColorRGBAFloat* value) { *value = LightSelf(self).GetColor(); }
void Light_INTERNAL_set_color(MonoObject* self, ColorRGBAFloat* value) { LightSelf(self).SetColor(*value); }
float Light_get_intensity(MonoObject* self) { return LightSelf(self).GetIntensity(); }
void Light_set_intensity(MonoObject* self, float value) { LightSelf(self).SetIntensity(value); }
int Light_get_shadows(MonoObject* self) { return LightSelf(self).GetShadows(); }
void Light_set_shadows(MonoObject* self, int value) { LightSelf(self).SetShadows(value); }
// The shadow getters read fields of one settings struct, but each setter goes through its own
// method on the light. Writing to the struct directly would skip the checks and the notification
// made there.
float Light_get_shadowStrength(MonoObject* self) { return LightSelf(self).GetShadowSettings().m_Strength; }
void Light_set_shadowStrength(MonoObject* self, float value) { LightSelf(self).SetShadowStrength(value); }
float Light_get_shadowBias(MonoObject* self) { return LightSelf(self).GetShadowSettings().m_Bias; }
void Light_set_shadowBias(MonoObject* self, float value) { LightSelf(self).SetShadowBias(value); }
float Light_get_shadowSoftness(MonoObject* self) { return LightSelf(self).GetShadowSettings().m_Softness; }
void Light_set_shadowSoftness(MonoObject* self, float value) { LightSelf(self).SetShadowSoftness(value); }
float Light_get_shadowSoftnessFade(MonoObject* self) { return LightSelf(self).GetShadowSettings().m_SoftnessFade; }
void Light_set_shadowSoftnessFade(MonoObject* self, float value) { LightSelf(self).SetShadowSoftnessFade(value); }
float Light_get_range(MonoObject* self) { return LightSelf(self).GetRange(); }
void Light_set_range(MonoObject* self, float value) { LightSelf(self).SetRange(value); }
float Light_get_spotAngle(MonoObject* self) { return LightSelf(self).GetSpotAngle(); }
void Light_set_spotAngle(MonoObject* self, float value) { LightSelf(self).SetSpotAngle(value); }

MonoObject* Light_get_cookie(MonoObject* self) { return GetScriptingObject(LightSelf(self).GetCookie()); }
// The light is resolved first, so a dead light raises before the cookie is looked at. Only the
// light uses the raising lookup; the cookie goes through the plain one.
void Light_set_cookie(MonoObject* self, MonoObject* cookie) {
    Light& light = LightSelf(self);
    light.SetCookie(ScriptingObjectToNative<Texture>(cookie));
}

MonoObject* Light_get_flare(MonoObject* self) {
    const InstanceID flare = LightSelf(self).GetFlareInstanceID();
    // The light stores its flare as an instance ID, where 0 means none and gives scripts null
    // without a lookup. Any other ID is resolved as an object of the flare class.
    return flare != 0 ? GetScriptingObject(ResolveInstanceIDAs(flare, FlareAssetClass::GetClassIDStatic())) : nullptr;
}
void Light_set_flare(MonoObject* self, MonoObject* flare) {
    Light& light = LightSelf(self);
    // The flare class is named by its class ID rather than by a C++ type, so the lookup takes the
    // ID as an argument. Light_get_flare uses the same ID.
    light.SetFlare(ScriptingObjectToNativeOfClass(flare, FlareAssetClass::GetClassIDStatic()));
}

int Light_get_renderMode(MonoObject* self) { return LightSelf(self).GetRenderMode(); }
void Light_set_renderMode(MonoObject* self, int value) { LightSelf(self).SetRenderMode(value); }
// Scripts hold the mask as a signed int and the light as 32 unsigned bits. The casts keep the bit
// pattern: -1 in a script is 0xFFFFFFFF here, all 32 layers.
int Light_get_cullingMask(MonoObject* self) { return static_cast<int>(LightSelf(self).GetCullingMask()); }
void Light_set_cullingMask(MonoObject* self, int value) { LightSelf(self).SetCullingMask(static_cast<uint32_t>(value)); }

// Returns a fresh array on each call, exactly as long as the list of lights found, and of length 0
// when there are none. Light_Internal_FillLights is the variant for frequent callers.
MonoArray* Light_GetLights(int type, int layer) {
    const std::vector<Light*> lights = Light::GetLights(type, layer);
    MonoClass* lightClass = GetScriptingManager().ClassIDToScriptingClass(Light::GetClassIDStatic());
    MonoArray* array = NewManagedArray(lightClass, static_cast<int>(lights.size()));
    for (size_t i = 0; i < lights.size(); ++i) {
        // References go into managed arrays through this Mono macro and not by plain assignment,
        // because the garbage collector has to be told of the store.
        mono_array_setref(array, i, GetScriptingObject(lights[i]));
    }
    return array;
}

// GetLights into the caller's array, nulls after the last light found, so that a caller that
// asks every frame (the terrains' tree lights) allocates nothing; the number found, at most
// the array's length.
int Light_Internal_FillLights(int type, int layer, MonoArray* lights) {
    const int capacity = ManagedArrayLengthOrZero(lights);
    int found = 0;
    RenderSettings* settings = GetRenderSettingsPtr();
    // The layer is checked before the shift below, since shifting a 32-bit value by a negative
    // count or by 32 and more is undefined. A bad layer finds no lights and is not an error.
    if (settings != nullptr && layer >= 0 && layer < 32) {
        static std::vector<Light*> all;  // main thread only; kept for its capacity
        settings->GetLightManager().GetAllLights(all);
        // Layer 8 gives 256, the bit that a light's culling mask must contain to count.
        const uint32_t layerBit = 1u << layer;
        for (Light* light : all) {
            // Tested before the write, so a full array is never overrun and an array of length 0
            // stops at the first light. Matches beyond the capacity are dropped without notice.
            if (found == capacity) break;
            if (light->GetType() != type || (light->GetCullingMask() & layerBit) == 0) continue;
            mono_array_setref(lights, found, GetScriptingObject(light));
            ++found;
        }
    }
    // Runs even when the block above was skipped, so the caller never sees lights left from an
    // earlier frame. With four slots and two matches, slots 2 and 3 become null and the result is
    // 2.
    for (int i = found; i < capacity; ++i) mono_array_setref(lights, i, nullptr);
    return found;
}

// Before the quality settings exist no light is drawn per pixel.
int Light_get_pixelLightCount() {
    QualitySettings* settings = GetQualitySettingsPtr();
    // The count belongs to the quality level that is current at the time of the call.
    return settings != nullptr ? settings->GetCurrent().pixelLightCount : 0;
}
// Without quality settings the count is dropped, and the getter goes on answering 0.
void Light_set_pixelLightCount(int count) {
    if (QualitySettings* settings = GetQualitySettingsPtr()) settings->SetPixelLightCount(count);
}

// Same order as kFunctions, entry by entry, with a closing null that the other table lacks.
const char* const kNames[] = {
    "OrvexEngine.Light::get_type",
    "OrvexEngine.Light::set_type",
    "OrvexEngine.Light::INTERNAL_get_color",
    "OrvexEngine.Light::INTERNAL_set_color",
    "OrvexEngine.Light::get_intensity",
    "OrvexEngine.Light::set_intensity",
    "OrvexEngine.Light::get_shadows",
    "OrvexEngine.Light::set_shadows",
    "OrvexEngine.Light::get_shadowStrength",
    "OrvexEngine.Light::set_shadowStrength",
    "OrvexEngine.Light::get_shadowBias",
    "OrvexEngine.Light::set_shadowBias",
    "OrvexEngine.Light::get_shadowSoftness",
    "OrvexEngine.Light::set_shadowSoftness",
    "OrvexEngine.Light::get_shadowSoftnessFade",
    "OrvexEngine.Light::set_shadowSoftnessFade",
    "OrvexEngine.Light::get_range",
    "OrvexEngine.Light::set_range",
    "OrvexEngine.Light::get_spotAngle",
    "OrvexEngine.Light::set_spotAngle",
    "OrvexEngine.Light::get_cookie",
    "OrvexEngine.Light::set_cookie",
    "OrvexEngine.Light::get_flare",
    "OrvexEngine.Light::set_flare",
    "OrvexEngine.Light::get_renderMode",
    "OrvexEngine.Light::set_renderMode",
    "OrvexEngine.Light::get_cullingMask",
    "OrvexEngine.Light::set_cullingMask",
    "OrvexEngine.Light::GetLights",
    "OrvexEngine.Light::get_pixelLightCount",
    "OrvexEngine.Light::set_pixelLightCount",
    "OrvexEngine.Light::Internal_FillLights",
    nullptr,
};

// Many neighbours here share a signature, such as the float getters, and the table holds untyped
// pointers. A wrong order would therefore compile and only show as wrong values in scripts.
const void* const kFunctions[] = {
    ORVEX_BINDING(Light_get_type),
    ORVEX_BINDING(Light_set_type),
    ORVEX_BINDING(Light_INTERNAL_get_color),
    ORVEX_BINDING(Light_INTERNAL_set_color),
    ORVEX_BINDING(Light_get_intensity),
    ORVEX_BINDING(Light_set_intensity),
    ORVEX_BINDING(Light_get_shadows),
    ORVEX_BINDING(Light_set_shadows),
    ORVEX_BINDING(Light_get_shadowStrength),
    ORVEX_BINDING(Light_set_shadowStrength),
    ORVEX_BINDING(Light_get_shadowBias),
    ORVEX_BINDING(Light_set_shadowBias),
    ORVEX_BINDING(Light_get_shadowSoftness),
    ORVEX_BINDING(Light_set_shadowSoftness),
    ORVEX_BINDING(Light_get_shadowSoftnessFade),
    ORVEX_BINDING(Light_set_shadowSoftnessFade),
    ORVEX_BINDING(Light_get_range),
    ORVEX_BINDING(Light_set_range),
    ORVEX_BINDING(Light_get_spotAngle),
    ORVEX_BINDING(Light_set_spotAngle),
    ORVEX_BINDING(Light_get_cookie),
    ORVEX_BINDING(Light_set_cookie),
    ORVEX_BINDING(Light_get_flare),
    ORVEX_BINDING(Light_set_flare),
    ORVEX_BINDING(Light_get_renderMode),
    ORVEX_BINDING(Light_set_renderMode),
    ORVEX_BINDING(Light_get_cullingMask),
    ORVEX_BINDING(Light_set_cullingMask),
    ORVEX_BINDING(Light_GetLights),
    ORVEX_BINDING(Light_get_pixelLightCount),
    ORVEX_BINDING(Light_set_pixelLightCount),
    ORVEX_BINDING(Light_Internal_FillLights),
};

}  // namespace

ORVEX_BINDING_UNIT(LightBindings, "Light", kNames, kFunctions)
