/*
 * Native entry points that scripts call to read and change quality levels, fog and ambient
 * settings, lightmaps and light probes. Each entry converts its managed arguments, fetches the
 * manager afresh and forwards to it, so nothing about the settings is cached here. Small helpers
 * carry the null test for a missing manager, while the light probe entries work on an object
 * instance and raise when an argument array has the wrong length. Two parallel tables at the end
 * pair each script-side name with its function, and the last line hands them over for
 * registration.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The scene-wide settings' entries: quality levels, render settings, lightmaps and light
// probes, in registration order. The managers exist once a level is loaded; before that the
// reads answer neutral values and the writes are dropped.

namespace {

// Nine values for each of three channels, counted in floats and not in bytes. Array lengths on the
// script side are checked against this number, or against this number times the probe count.
constexpr int kCoefficientsPerProbe = 27;

// Shortcut to the shared table of managed classes, used here for the element type of the positions
// array.
const CommonScriptingClasses& Classes() { return GetScriptingManager().GetCommonClasses(); }

// ---- QualitySettings --------------------------------------------------------------------

const QualitySetting& CurrentLevel() {
    // A default-constructed level stands in while there is no manager. It is static because the
    // function returns a reference, which has to stay valid after the return; the fallback values
    // of the level getters are therefore the defaults of QualitySetting.
    static const QualitySetting none;
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent() : none;
}

// Calls one setter of the manager through a member pointer, or does nothing without a manager. T
// is deduced from both the setter and the value, so the two types must match exactly: an int
// passed for a float setter does not compile. This is why managed booleans go through ManagedBool
// before they get here.
template <class T>
void ChangeQuality(void (QualitySettings::*set)(T), T value) {
    if (QualitySettings* quality = GetQualitySettingsPtr()) (quality->*set)(value);
}

// Common path of the level-changing entries. The index is passed on unclamped, so a value outside
// the levels reaches the manager as it is.
void SetQualityLevelBy(int index, bool applyExpensiveChanges) {
    if (QualitySettings* quality = GetQualitySettingsPtr()) quality->SetQualityLevel(index, applyExpensiveChanges);
}

// Without a manager the answer is 0, which is also the index of the first level, so a caller
// cannot tell the two cases apart.
int CurrentQualityIndex() {
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetQualityLevel() : 0;
}

// Without a manager the script gets an array built from an empty list.
MonoArray* QualitySettings_get_names() {
    QualitySettings* quality = GetQualitySettingsPtr();
    const std::vector<std::string> names = quality != nullptr ? quality->GetNames() : std::vector<std::string>();
    // These pointers borrow the characters held by the strings in names. That vector must stay
    // alive and unchanged until the managed array has been built, which is why it is a named local
    // and not a temporary in the loop.
    std::vector<const char*> texts;
    for (const std::string& name : names) texts.push_back(name.c_str());
    return StringVectorToManagedArray(texts);
}
int QualitySettings_GetQualityLevel() { return CurrentQualityIndex(); }
void QualitySettings_SetQualityLevel(int index, MonoBoolean applyExpensiveChanges) {
    SetQualityLevelBy(index, ManagedBool(applyExpensiveChanges));
}
int QualitySettings_get_currentLevel() { return CurrentQualityIndex(); }
// The property has no flag for expensive changes, so it always asks for them; SetQualityLevel lets
// the script choose.
void QualitySettings_set_currentLevel(int index) { SetQualityLevelBy(index, true); }
// The clamp of the manager keeps the step inside the levels.
void QualitySettings_IncreaseLevel(MonoBoolean applyExpensiveChanges) {
    // From level 2 this asks for level 3. Without a manager the index reads as 0 and the request
    // for level 1 is dropped in SetQualityLevelBy.
    SetQualityLevelBy(CurrentQualityIndex() + 1, ManagedBool(applyExpensiveChanges));
}
void QualitySettings_DecreaseLevel(MonoBoolean applyExpensiveChanges) {
    // At level 0 this asks for -1 and depends on the manager's clamp to stay at the first level.
    SetQualityLevelBy(CurrentQualityIndex() - 1, ManagedBool(applyExpensiveChanges));
}

// The level properties below follow one pattern: the getter reads a field of the current level
// directly, while the setter goes through the manager's own method, so whatever the manager does
// on a change is not bypassed.
int QualitySettings_get_pixelLightCount() { return CurrentLevel().pixelLightCount; }
void QualitySettings_set_pixelLightCount(int count) { ChangeQuality(&QualitySettings::SetPixelLightCount, count); }
int QualitySettings_get_shadowProjection() { return CurrentLevel().shadowProjection; }
void QualitySettings_set_shadowProjection(int projection) {
    ChangeQuality(&QualitySettings::SetShadowProjection, projection);
}
int QualitySettings_get_shadowCascades() { return CurrentLevel().shadowCascades; }
void QualitySettings_set_shadowCascades(int cascades) { ChangeQuality(&QualitySettings::SetShadowCascades, cascades); }
float QualitySettings_get_shadowDistance() { return CurrentLevel().shadowDistance; }
void QualitySettings_set_shadowDistance(float distance) {
    // Negative distances become zero, so -5 is stored as 0 and 40 passes unchanged. Both branches
    // are floats, which keeps the deduced type equal to the setter's parameter.
    ChangeQuality(&QualitySettings::SetShadowDistance, distance < 0.0f ? 0.0f : distance);
}

// The texture limit and the anisotropic mode are static state of Texture, not fields read from the
// current level, so these four entries need no quality manager and have no null test.
int QualitySettings_get_masterTextureLimit() { return Texture::GetMasterTextureLimit(); }
void QualitySettings_set_masterTextureLimit(int limit) { Texture::SetMasterTextureLimit(limit, true); }
int QualitySettings_get_anisotropicFiltering() { return Texture::GetAnisotropicFilteringMode(); }
void QualitySettings_set_anisotropicFiltering(int mode) { Texture::SetAnisotropicFilteringMode(mode); }

float QualitySettings_get_lodBias() { return CurrentLevel().lodBias; }
void QualitySettings_set_lodBias(float bias) { ChangeQuality(&QualitySettings::SetLODBias, bias); }
int QualitySettings_get_maximumLODLevel() { return CurrentLevel().maximumLODLevel; }
void QualitySettings_set_maximumLODLevel(int level) { ChangeQuality(&QualitySettings::SetMaximumLODLevel, level); }
MonoBoolean QualitySettings_get_softVegetation() { return CurrentLevel().softVegetation; }
void QualitySettings_set_softVegetation(MonoBoolean soft) {
    ChangeQuality(&QualitySettings::SetSoftVegetation, ManagedBool(soft));
}

// The frame count belongs to the graphics device and not to a quality level. The device pointer
// may be null, in which case the read gives 0 and the write below is dropped.
int QualitySettings_get_maxQueuedFrames() {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    return device != nullptr ? device->GetMaxBufferedFrames() : 0;
}
// -1 leaves the count to the driver; more than ten frames is never asked for.
void QualitySettings_set_maxQueuedFrames(int frames) {
    // The lower bound is applied first and the upper one second: -7 becomes -1, 0 stays 0 and 25
    // becomes 10.
    frames = std::min(std::max(frames, -1), 10);
    if (GfxDevice* device = CurrentGraphicsDeviceUnchecked()) device->SetMaxQueuedFrames(frames);
}

int QualitySettings_get_vSyncCount() { return CurrentLevel().vSyncCount; }
void QualitySettings_set_vSyncCount(int count) { ChangeQuality(&QualitySettings::SetVSyncCount, count); }
int QualitySettings_get_antiAliasing() { return CurrentLevel().antiAliasing; }
void QualitySettings_set_antiAliasing(int samples) { ChangeQuality(&QualitySettings::SetAntiAliasing, samples); }

int QualitySettings_get_desiredColorSpace() {
    PlayerSettings* player = GetPlayerSettingsPtr();
    return player != nullptr ? player->GetActiveColorSpaceSetting() : 0;
}
int QualitySettings_get_activeColorSpace() {
    PlayerSettings* player = GetPlayerSettingsPtr();
    return player != nullptr ? player->GetDesiredColorSpace() : 0;
}

int QualitySettings_get_blendWeights() { return CurrentLevel().blendWeights; }
void QualitySettings_set_blendWeights(int weights) { ChangeQuality(&QualitySettings::SetBlendWeights, weights); }

// ---- RenderSettings ---------------------------------------------------------------------

RenderSettings* Render() { return GetRenderSettingsPtr(); }

// Counterpart of ChangeQuality for the render settings, with the same rule that the setter's
// parameter type and the value's type must agree. A setter taking a reference needs T spelled out,
// because a plain value argument is deduced without the reference.
template <class T>
void ChangeRender(void (RenderSettings::*set)(T), T value) {
    if (RenderSettings* settings = Render()) (settings->*set)(value);
}

// Reads one float through a const getter; 0 is the answer for every float property while no render
// settings exist.
float RenderFloat(float (RenderSettings::*get)() const) {
    RenderSettings* settings = Render();
    return settings != nullptr ? (settings->*get)() : 0.0f;
}

// Returns a copy although the getters give a reference, since the fallback colour is a temporary
// and a reference to it would dangle. The fallback has zero alpha as well as zero colour.
ColorRGBAFloat RenderColor(const ColorRGBAFloat& (RenderSettings::*get)() const) {
    RenderSettings* settings = Render();
    return settings != nullptr ? (settings->*get)() : ColorRGBAFloat(0, 0, 0, 0);
}

// The short circuit keeps the second Render() call from being dereferenced when the first one
// gives null.
MonoBoolean RenderSettings_get_fog() { return Render() != nullptr && Render()->GetFog(); }
void RenderSettings_set_fog(MonoBoolean fog) { ChangeRender(&RenderSettings::SetFog, ManagedBool(fog)); }
int RenderSettings_get_fogMode() { return Render() != nullptr ? Render()->GetFogMode() : 0; }
void RenderSettings_set_fogMode(int mode) { ChangeRender(&RenderSettings::SetFogMode, mode); }
// Colours cross the managed boundary through a pointer instead of a return value. The pointer is
// the address of a struct on the script side and is written without a null test, even when the
// settings are missing, so the script receives the fallback colour and not an untouched variable.
void RenderSettings_INTERNAL_get_fogColor(ColorRGBAFloat* color) { *color = RenderColor(&RenderSettings::GetFogColor); }
void RenderSettings_INTERNAL_set_fogColor(ColorRGBAFloat* color) {
    // T is named explicitly here: the setter gives const ColorRGBAFloat& and the argument gives
    // ColorRGBAFloat, and the conflicting deductions would not compile.
    ChangeRender<const ColorRGBAFloat&>(&RenderSettings::SetFogColor, *color);
}
float RenderSettings_get_fogDensity() { return RenderFloat(&RenderSettings::GetFogDensity); }
void RenderSettings_set_fogDensity(float density) { ChangeRender(&RenderSettings::SetFogDensity, density); }
float RenderSettings_get_fogStartDistance() { return RenderFloat(&RenderSettings::GetFogStartDistance); }
void RenderSettings_set_fogStartDistance(float start) { ChangeRender(&RenderSettings::SetFogStartDistance, start); }
float RenderSettings_get_fogEndDistance() { return RenderFloat(&RenderSettings::GetFogEndDistance); }
void RenderSettings_set_fogEndDistance(float end) { ChangeRender(&RenderSettings::SetFogEndDistance, end); }
void RenderSettings_INTERNAL_get_ambientLight(ColorRGBAFloat* color) {
    *color = RenderColor(&RenderSettings::GetAmbientLight);
}
void RenderSettings_INTERNAL_set_ambientLight(ColorRGBAFloat* color) {
    // Needs the explicit reference type for the same reason as the fog colour.
    ChangeRender<const ColorRGBAFloat&>(&RenderSettings::SetAmbientLight, *color);
}
float RenderSettings_get_haloStrength() { return RenderFloat(&RenderSettings::GetHaloStrength); }
void RenderSettings_set_haloStrength(float strength) { ChangeRender(&RenderSettings::SetHaloStrength, strength); }
float RenderSettings_get_flareStrength() { return RenderFloat(&RenderSettings::GetFlareStrength); }
void RenderSettings_set_flareStrength(float strength) { ChangeRender(&RenderSettings::SetFlareStrength, strength); }
// The material is turned into its managed object for the script; with no render settings the
// property reads as null.
MonoObject* RenderSettings_get_skybox() {
    return Render() != nullptr ? GetScriptingObject(Render()->GetSkyboxMaterial()) : nullptr;
}
void RenderSettings_set_skybox(MonoObject* material) {
    ChangeRender(&RenderSettings::SetSkyboxMaterial, ScriptingObjectToNative<Material>(material));
}

// ---- LightmapSettings -------------------------------------------------------------------

LightmapSettings* Lightmaps() { return GetLightmapSettingsPtr(); }

// Builds one managed record from a native lightmap entry. Both texture references are resolved to
// objects first and then to their managed counterparts.
MonoObject* NewScriptingLightmapData(MonoClass* klass, const LightmapData& data) {
    MonoObject* object = NewManagedObject(klass);
    // A failed allocation gives null, and the caller stores that null as the array element.
    if (object == nullptr) {
        return nullptr;
    }
    // This is a view into the managed object's own memory, not a copy, so the addresses taken from
    // it below are the real fields that the write barrier needs.
    ScriptingLightmapData& fields = ScriptingLightmapDataOf(object);
    // References stored into a managed object go through the collector's write barrier.
    mono_gc_wbarrier_set_field(object, &fields.lightmap, GetScriptingObject(data.m_Lightmap.Resolve()));
    mono_gc_wbarrier_set_field(object, &fields.indirectLightmap, GetScriptingObject(data.m_IndirectLightmap.Resolve()));
    return object;
}

// The array and its records are created anew on each call. A script that replaces an element or a
// texture reference in the result changes only its own copy, not the list kept by the settings.
MonoArray* LightmapSettings_get_lightmaps() {
    MonoClass* klass = GetMonoManager().GetEngineClass("LightmapData");
    // An unknown class gives null, whereas missing lightmap settings give an empty array further
    // down.
    if (klass == nullptr) {
        return nullptr;
    }
    // The empty list lets the case without settings run through the same code: the size is 0, the
    // loop does not run and the script gets an array of length zero.
    static const std::vector<LightmapData> none;
    const std::vector<LightmapData>& lightmaps = Lightmaps() != nullptr ? Lightmaps()->GetLightmaps() : none;
    MonoArray* array = NewManagedArray(klass, static_cast<int>(lightmaps.size()));
    for (size_t i = 0; i < lightmaps.size(); ++i) {
        // Elements are references, so they are stored with the setref macro, which informs the
        // collector; a plain assignment into the array memory could hide a record from it.
        mono_array_setref(array, i, NewScriptingLightmapData(klass, lightmaps[i]));
    }
    return array;
}
// The lightmap mode and baked colour space both read as 0 while there are no lightmap settings.
int LightmapSettings_get_lightmapsMode() { return Lightmaps() != nullptr ? Lightmaps()->GetLightmapsMode() : 0; }
void LightmapSettings_set_lightmapsMode(int mode) {
    if (LightmapSettings* settings = Lightmaps()) settings->SetLightmapsMode(mode);
}
int LightmapSettings_get_bakedColorSpace() { return Lightmaps() != nullptr ? Lightmaps()->GetBakedColorSpace() : 0; }
// The space the lightmaps were baked in is the baker's to say.
void LightmapSettings_set_bakedColorSpace(int) {}
MonoObject* LightmapSettings_get_lightProbes() {
    return Lightmaps() != nullptr ? GetScriptingObject(Lightmaps()->GetLightProbes()) : nullptr;
}
void LightmapSettings_set_lightProbes(MonoObject* probes) {
    // Hands the native probes object behind the managed one to the settings. The conversion used
    // here is the non-raising one, unlike ProbesSelf.
    if (LightmapSettings* settings = Lightmaps()) settings->SetLightProbes(ScriptingObjectToNative<LightProbes>(probes));
}

// ---- LightProbes ------------------------------------------------------------------------

LightProbes& ProbesSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<LightProbes>(self); }

// The script supplies the result array and it is filled in place, with nothing returned. The
// position arrives by pointer, and the renderer is passed on as a pointer through the non-raising
// conversion.
void LightProbes_INTERNAL_CALL_GetInterpolatedLightProbe(MonoObject* self, Vector3f* position, MonoObject* renderer,
                                                         MonoArray* coefficients) {
    LightProbes& probes = ProbesSelf(self);
    // The length is tested before any write because the native call receives only a bare float
    // pointer and cannot see how long the array is. Exactly 27 elements are accepted; a longer
    // array is refused too. Nothing returns after the raise, so the code below relies on the
    // exception leaving this function.
    if (ManagedArrayLengthOrZero(coefficients) != kCoefficientsPerProbe) {
        RaiseArgumentException("Coefficients array must have 9*3 elements");
    }
    float* out = static_cast<float*>(ScriptingArrayData(coefficients, sizeof(float)));
    probes.GetInterpolatedLightProbe(*position, ScriptingObjectToNative<Renderer>(renderer), out);
}
MonoArray* LightProbes_get_positions(MonoObject* self) {
    LightProbes& probes = ProbesSelf(self);
    // The positions are copied as raw 12-byte elements, so Vector3f must keep the same layout as
    // the managed vector type: three floats in a row.
    return CreateScriptingArray(probes.GetPositions(), probes.GetPositionsSize(), sizeof(Vector3f), Classes().vector3);
}
// Loaded data may hold fewer coefficient sets than probes: the missing ones read as zeros.
MonoArray* LightProbes_get_coefficients(MonoObject* self) {
    LightProbes& probes = ProbesSelf(self);
    const int probeCount = probes.GetPositionsSize();
    // Sized by the number of probes and not by the stored sets, so a script can index it by probe.
    // New managed arrays start zeroed, which is what gives the missing sets their zeros. With 4
    // probes and 3 stored sets the array has 108 floats, the first 81 are copied and the last 27
    // stay 0.
    MonoArray* array = NewManagedArray(mono_get_single_class(), probeCount * kCoefficientsPerProbe);
    // Taking the smaller count also covers the opposite case, where more sets are stored than
    // there are probes and a full copy would run past the end of the array.
    const int copied = std::min(probeCount, probes.GetCoefficientsSize());
    // Nothing is copied when the allocation failed or no sets are stored, so the source pointer is
    // not touched for empty data.
    if (array != nullptr && copied > 0) {
        // The block copy treats each ProbeCoefficients as 27 consecutive floats. Padding or an
        // extra member in that type would shift every later probe and could overrun the array.
        std::memcpy(ScriptingArrayData(array, sizeof(float)), probes.GetCoefficients(),
                    static_cast<size_t>(copied) * sizeof(ProbeCoefficients));
    }
    return array;
}
// Replaces the coefficients of all probes at once; there is no partial update. The getter's result
// always has the length required here, so a script can read the array, edit it and assign it back.
void LightProbes_set_coefficients(MonoObject* self, MonoArray* coefficients) {
    LightProbes& probes = ProbesSelf(self);
    const int count = ManagedArrayLengthOrZero(coefficients);
    // The expected length follows the positions, not the sets currently stored: 4 probes need
    // exactly 108 floats. As above, the raise must not return, or a wrong length would reach the
    // native setter.
    if (count != probes.GetPositionsSize() * kCoefficientsPerProbe) {
        RaiseArgumentException("Coefficients array must have probeCount*9*3 elements");
    }
    // The count handed over is the number of floats, not of probes.
    probes.SetCoefficients(static_cast<const float*>(ScriptingArrayData(coefficients, sizeof(float))), count);
}
// Counts positions, so it stays correct for data that holds fewer coefficient sets than probes.
int LightProbes_get_count(MonoObject* self) { return ProbesSelf(self).GetPositionsSize(); }
// The cells are the tetrahedra between the probes, so this number is unrelated to the probe count.
int LightProbes_get_cellCount(MonoObject* self) { return ProbesSelf(self).GetTetrahedraSize(); }

// Script-side names, matched with kFunctions purely by position. A new entry must be added at the
// same index in both tables: a shift would bind names to functions with other signatures, and the
// compiler would not notice. The trailing null marks the end and has no partner in the other
// table.
const char* const kNames[] = {
    "OrvexEngine.QualitySettings::get_names",
    "OrvexEngine.QualitySettings::GetQualityLevel",
    "OrvexEngine.QualitySettings::SetQualityLevel",
    "OrvexEngine.QualitySettings::get_currentLevel",
    "OrvexEngine.QualitySettings::set_currentLevel",
    "OrvexEngine.QualitySettings::IncreaseLevel",
    "OrvexEngine.QualitySettings::DecreaseLevel",
    "OrvexEngine.QualitySettings::get_pixelLightCount",
    "OrvexEngine.QualitySettings::set_pixelLightCount",
    "OrvexEngine.QualitySettings::get_shadowProjection",
    "OrvexEngine.QualitySettings::set_shadowProjection",
    "OrvexEngine.QualitySettings::get_shadowCascades",
    "OrvexEngine.QualitySettings::set_shadowCascades",
    "OrvexEngine.QualitySettings::get_shadowDistance",
    "OrvexEngine.QualitySettings::set_shadowDistance",
    "OrvexEngine.QualitySettings::get_masterTextureLimit",
    "OrvexEngine.QualitySettings::set_masterTextureLimit",
    "OrvexEngine.QualitySettings::get_anisotropicFiltering",
    "OrvexEngine.QualitySettings::set_anisotropicFiltering",
    "OrvexEngine.QualitySettings::get_lodBias",
    "OrvexEngine.QualitySettings::set_lodBias",
    "OrvexEngine.QualitySettings::get_maximumLODLevel",
    "OrvexEngine.QualitySettings::set_maximumLODLevel",
    "OrvexEngine.QualitySettings::get_softVegetation",
    "OrvexEngine.QualitySettings::set_softVegetation",
    "OrvexEngine.QualitySettings::get_maxQueuedFrames",
    "OrvexEngine.QualitySettings::set_maxQueuedFrames",
    "OrvexEngine.QualitySettings::get_vSyncCount",
    "OrvexEngine.QualitySettings::set_vSyncCount",
    "OrvexEngine.QualitySettings::get_antiAliasing",
    "OrvexEngine.QualitySettings::set_antiAliasing",
    "OrvexEngine.QualitySettings::get_desiredColorSpace",
    "OrvexEngine.QualitySettings::get_activeColorSpace",
    "OrvexEngine.QualitySettings::get_blendWeights",
    "OrvexEngine.QualitySettings::set_blendWeights",
    "OrvexEngine.RenderSettings::get_fog",
    "OrvexEngine.RenderSettings::set_fog",
    "OrvexEngine.RenderSettings::get_fogMode",
    "OrvexEngine.RenderSettings::set_fogMode",
    "OrvexEngine.RenderSettings::INTERNAL_get_fogColor",
    "OrvexEngine.RenderSettings::INTERNAL_set_fogColor",
    "OrvexEngine.RenderSettings::get_fogDensity",
    "OrvexEngine.RenderSettings::set_fogDensity",
    "OrvexEngine.RenderSettings::get_fogStartDistance",
    "OrvexEngine.RenderSettings::set_fogStartDistance",
    "OrvexEngine.RenderSettings::get_fogEndDistance",
    "OrvexEngine.RenderSettings::set_fogEndDistance",
    "OrvexEngine.RenderSettings::INTERNAL_get_ambientLight",
    "OrvexEngine.RenderSettings::INTERNAL_set_ambientLight",
    "OrvexEngine.RenderSettings::get_haloStrength",
    "OrvexEngine.RenderSettings::set_haloStrength",
    "OrvexEngine.RenderSettings::get_flareStrength",
    "OrvexEngine.RenderSettings::set_flareStrength",
    "OrvexEngine.RenderSettings::get_skybox",
    "OrvexEngine.RenderSettings::set_skybox",
    "OrvexEngine.LightmapSettings::get_lightmaps",
    "OrvexEngine.LightmapSettings::get_lightmapsMode",
    "OrvexEngine.LightmapSettings::set_lightmapsMode",
    "OrvexEngine.LightmapSettings::get_bakedColorSpace",
    "OrvexEngine.LightmapSettings::set_bakedColorSpace",
    "OrvexEngine.LightmapSettings::get_lightProbes",
    "OrvexEngine.LightmapSettings::set_lightProbes",
    "OrvexEngine.LightProbes::INTERNAL_CALL_GetInterpolatedLightProbe",
    "OrvexEngine.LightProbes::get_positions",
    "OrvexEngine.LightProbes::get_coefficients",
    "OrvexEngine.LightProbes::set_coefficients",
    "OrvexEngine.LightProbes::get_count",
    "OrvexEngine.LightProbes::get_cellCount",
    nullptr,
};

// The functions in the order of kNames. They are stored as untyped pointers, so their parameter
// lists are not checked against the managed declarations. This table has no closing null and is
// one element shorter than the name table.
const void* const kFunctions[] = {
    ORVEX_BINDING(QualitySettings_get_names),
    ORVEX_BINDING(QualitySettings_GetQualityLevel),
    ORVEX_BINDING(QualitySettings_SetQualityLevel),
    ORVEX_BINDING(QualitySettings_get_currentLevel),
    ORVEX_BINDING(QualitySettings_set_currentLevel),
    ORVEX_BINDING(QualitySettings_IncreaseLevel),
    ORVEX_BINDING(QualitySettings_DecreaseLevel),
    ORVEX_BINDING(QualitySettings_get_pixelLightCount),
    ORVEX_BINDING(QualitySettings_set_pixelLightCount),
    ORVEX_BINDING(QualitySettings_get_shadowProjection),
    ORVEX_BINDING(QualitySettings_set_shadowProjection),
    ORVEX_BINDING(QualitySettings_get_shadowCascades),
    ORVEX_BINDING(QualitySettings_set_shadowCascades),
    ORVEX_BINDING(QualitySettings_get_shadowDistance),
    ORVEX_BINDING(QualitySettings_set_shadowDistance),
    ORVEX_BINDING(QualitySettings_get_masterTextureLimit),
    ORVEX_BINDING(QualitySettings_set_masterTextureLimit),
    ORVEX_BINDING(QualitySettings_get_anisotropicFiltering),
    ORVEX_BINDING(QualitySettings_set_anisotropicFiltering),
    ORVEX_BINDING(QualitySettings_get_lodBias),
    ORVEX_BINDING(QualitySettings_set_lodBias),
    ORVEX_BINDING(QualitySettings_get_maximumLODLevel),
    ORVEX_BINDING(QualitySettings_set_maximumLODLevel),
    ORVEX_BINDING(QualitySettings_get_softVegetation),
    ORVEX_BINDING(QualitySettings_set_softVegetation),
    ORVEX_BINDING(QualitySettings_get_maxQueuedFrames),
    ORVEX_BINDING(QualitySettings_set_maxQueuedFrames),
    ORVEX_BINDING(QualitySettings_get_vSyncCount),
    ORVEX_BINDING(QualitySettings_set_vSyncCount),
    ORVEX_BINDING(QualitySettings_get_antiAliasing),
    ORVEX_BINDING(QualitySettings_set_antiAliasing),
    ORVEX_BINDING(QualitySettings_get_desiredColorSpace),
    ORVEX_BINDING(QualitySettings_get_activeColorSpace),
    ORVEX_BINDING(QualitySettings_get_blendWeights),
    ORVEX_BINDING(QualitySettings_set_blendWeights),
    ORVEX_BINDING(RenderSettings_get_fog),
    ORVEX_BINDING(RenderSettings_set_fog),
    ORVEX_BINDING(RenderSettings_get_fogMode),
    ORVEX_BINDING(RenderSettings_set_fogMode),
    ORVEX_BINDING(RenderSettings_INTERNAL_get_fogColor),
    ORVEX_BINDING(RenderSettings_INTERNAL_set_fogColor),
    ORVEX_BINDING(RenderSettings_get_fogDensity),
    ORVEX_BINDING(RenderSettings_set_fogDensity),
    ORVEX_BINDING(RenderSettings_get_fogStartDistance),
    ORVEX_BINDING(RenderSettings_set_fogStartDistance),
    ORVEX_BINDING(RenderSettings_get_fogEndDistance),
    ORVEX_BINDING(RenderSettings_set_fogEndDistance),
    ORVEX_BINDING(RenderSettings_INTERNAL_get_ambientLight),
    ORVEX_BINDING(RenderSettings_INTERNAL_set_ambientLight),
    ORVEX_BINDING(RenderSettings_get_haloStrength),
    ORVEX_BINDING(RenderSettings_set_haloStrength),
    ORVEX_BINDING(RenderSettings_get_flareStrength),
    ORVEX_BINDING(RenderSettings_set_flareStrength),
    ORVEX_BINDING(RenderSettings_get_skybox),
    ORVEX_BINDING(RenderSettings_set_skybox),
    ORVEX_BINDING(LightmapSettings_get_lightmaps),
    ORVEX_BINDING(LightmapSettings_get_lightmapsMode),
    ORVEX_BINDING(LightmapSettings_set_lightmapsMode),
    ORVEX_BINDING(LightmapSettings_get_bakedColorSpace),
    ORVEX_BINDING(LightmapSettings_set_bakedColorSpace),
    ORVEX_BINDING(LightmapSettings_get_lightProbes),
    ORVEX_BINDING(LightmapSettings_set_lightProbes),
    ORVEX_BINDING(LightProbes_INTERNAL_CALL_GetInterpolatedLightProbe),
    ORVEX_BINDING(LightProbes_get_positions),
    ORVEX_BINDING(LightProbes_get_coefficients),
    ORVEX_BINDING(LightProbes_set_coefficients),
    ORVEX_BINDING(LightProbes_get_count),
    ORVEX_BINDING(LightProbes_get_cellCount),
};

}  // namespace

// Everything above sits in an unnamed namespace and cannot be reached by name from other source
// files; this line, outside it, is what makes the two tables available to the rest of the program.
ORVEX_BINDING_UNIT(GraphicsSettingsBindings, "Graphics", kNames, kFunctions)
