/*
 * Holds a level's fog, ambient, halo and flare settings and passes them on to rendering. Loading
 * and the fog setters go through ApplyFogParams, which writes shader parameters and a file-wide
 * fog mode; the shader library reads that mode through a callback installed by InitializeClass.
 * Changes of halo or flare strength instead rerun the effect setup on the lights of the owned
 * light manager. The ambient colour for the device, the fog factor and the spot cookie are worked
 * out when asked for.
 */
#include "Runtime/Camera/RenderSettings.h"

#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

namespace {

// Shared by the whole process because the library's callback is a plain function with no settings
// object to ask. ApplyFogParams alone writes it, so the settings applied last decide the mode.
int gGlobalFogMode = 0;

int GlobalFogMode() { return gGlobalFogMode; }

// Copies the scalar into all four components, so a shader may read it from any of them. Without a
// device, or for a name the table lacks, nothing happens.
void SetBuiltinVector(const char* name, float value) {
    int32_t index = -1;
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (device != nullptr && FindBuiltinVectorParam(name, &index)) {
        device->GetBuiltinParamValues().SetVectorParam(index, Vector4f(value, value, value, value));
    }
}

// A null texture leaves the earlier global binding in place instead of clearing it.
void SetGlobalTexture(const char* name, Texture* texture) {
    if (Lumeloom::g_GlobalProperties == nullptr || texture == nullptr) return;
    Lumeloom::g_GlobalProperties->SetTexture(Lumeloom::ShaderPropertyName::Create(name), texture);
}

}  // namespace

// Reset gives the fog, ambient and strength members their first values, as they have no
// initialisers of their own.
RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_LightManager(new LightManager()) {
    Reset();
}

RenderSettings::~RenderSettings() = default;

void RenderSettings::RegisterClass() {
    RegisterClassOf<RenderSettings>(LevelGameManager::GetClassIDStatic(), "RenderSettings", false);
}

void RenderSettings::InitializeClass() {
    TransferNameConversions::Register("RenderSettings", "m_Ambient", "m_AmbientLight");
    Lumeloom::SetGlobalFogModeFunction(GlobalFogMode);
}

// Changes members only: the device and the global fog mode keep their old state until
// ApplyFogParams runs. The skybox, halo texture, cookie and light manager are left alone.
void RenderSettings::Reset() {
    m_Fog = false;
    m_FogColor = ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = kFogExp2;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBAFloat(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
}

// Clamps both values to 0..1, so a loaded density of 3 becomes 1 and -0.2 becomes 0.
void RenderSettings::CheckConsistency() {
    m_FogDensity = std::min(1.0f, std::max(0.0f, m_FogDensity));
    m_HaloStrength = std::min(1.0f, std::max(0.0f, m_HaloStrength));
}

void RenderSettings::WakeAfterLoad(int mode) {
    SetGlobalTexture("_LightTextureB0", GetLightFalloffTexture());
    ApplyFogParams();
    Texture* halo = m_HaloTexture.Resolve();
    // A level without its own halo texture uses the built-in attenuation texture.
    SetGlobalTexture("_HaloFalloff", halo != nullptr ? halo : GetAttenuationTexture());
    if (GfxDevice* device = CurrentGraphicsDeviceUnchecked()) device->DisableLights(0);
    // With bit 0 of the mode set, the lights' halos and flares are not set up again here.
    if ((mode & 1) == 0) RefreshLightEffects();
}

void RenderSettings::ApplyFogParams() const {
    SetBuiltinVector("orvex_FogStart", m_LinearFogStart);
    SetBuiltinVector("orvex_FogEnd", m_LinearFogEnd);
    SetBuiltinVector("orvex_FogDensity", m_FogDensity);
    int32_t index = -1;
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (device != nullptr && FindBuiltinVectorParam("orvex_FogColor", &index)) {
        // Converted on each push, so m_FogColor itself keeps the gamma value that is saved and
        // returned.
        const ColorRGBAFloat color = GammaToActiveColorSpace(m_FogColor);
        device->GetBuiltinParamValues().SetVectorParam(index, Vector4f(color.r, color.g, color.b, color.a));
    }
    // Runs even without a device. Turning fog off publishes kFogDisabled but keeps m_FogMode, so
    // turning it on again brings the chosen mode back.
    gGlobalFogMode = m_Fog ? m_FogMode : kFogDisabled;
}

int RenderSettings::GetGlobalFogMode() { return gGlobalFogMode; }

void RenderSettings::SetFog(bool fog) {
    m_Fog = fog;
    ApplyFogParams();
}

void RenderSettings::SetFogMode(int mode) {
    m_FogMode = mode;
    ApplyFogParams();
}

void RenderSettings::SetFogColor(const ColorRGBAFloat& color) {
    m_FogColor = color;
    ApplyFogParams();
}

void RenderSettings::SetFogDensity(float density) {
    m_FogDensity = density;
    ApplyFogParams();
}

void RenderSettings::SetFogStartDistance(float start) {
    m_LinearFogStart = start;
    ApplyFogParams();
}

void RenderSettings::SetFogEndDistance(float end) {
    m_LinearFogEnd = end;
    ApplyFogParams();
}

void RenderSettings::SetAmbientLight(const ColorRGBAFloat& color) {
    m_AmbientLight = color;
    ApplyFogParams();
}

void RenderSettings::SetHaloStrength(float strength) {
    m_HaloStrength = strength;
    RefreshLightEffects();
}

void RenderSettings::SetFlareStrength(float strength) {
    m_FlareStrength = strength;
    RefreshLightEffects();
}

void RenderSettings::RefreshLightEffects() {
    for (Light* light : m_LightManager->GetAllLights()) {
        light->SetupHalo();
        light->SetupFlare();
    }
}

void RenderSettings::SetupAmbient() const {
    // The default ambient of 0.2 reaches the device as 0.1; the stored colour stays unhalved.
    CurrentGraphicsDevice()->SetAmbient(m_AmbientLight * 0.5f);
}

// With density 0.01 and distance 100 the product is 1, giving 1 - exp(-1), about 0.63.
float RenderSettings::CalcFogFactor(float distance) const {
    if (!m_Fog) return 0.0f;
    const float scaled = m_FogDensity * distance;
    return 1.0f - std::exp(-(scaled * scaled));
}

Texture2D* RenderSettings::GetSpotCookie() {
    if (Texture2D* cookie = m_SpotCookie.Resolve()) return cookie;
    // The instance ID is cached instead of a pointer, so each call resolves it afresh and no stale
    // pointer is kept. A failed lookup leaves the ID at 0, and the next call tries again.
    if (m_BuiltinSpotCookie == 0) {
        Texture2D* builtin = GetBuiltinResource<Texture2D>("Soft.psd");
        if (builtin == nullptr) return nullptr;
        m_BuiltinSpotCookie = builtin->GetInstanceID();
    }
    return PPtr<Texture2D>(m_BuiltinSpotCookie).Resolve();
}

RenderSettings* GetRenderSettingsPtr() { return GetGlobalManagerTyped<RenderSettings>(kRenderSettings); }

// Needs a loaded level; code that may run earlier should take GetRenderSettingsPtr and test for
// null.
RenderSettings& GetRenderSettings() {
    RenderSettings* settings = GetRenderSettingsPtr();
    AssertMsg(settings != nullptr, "The render settings are used before a level is loaded");
    return *settings;
}
