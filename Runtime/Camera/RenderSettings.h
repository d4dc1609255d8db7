#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Material.h"

#include <memory>

// The level's look that belongs to no object: fog, ambient light, the skybox material, the
// halo and flare strengths, the halo falloff texture and the default spot cookie. It owns
// the level's light manager and pushes the fog state to the device on load and on change.
class RenderSettings : public LevelGameManager {
public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 104; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Fog, "m_Fog", 2048);
        transfer.Align();
        transfer.Transfer(m_FogColor, "m_FogColor", 2048);
        transfer.Transfer(m_FogMode, "m_FogMode", 2048);
        transfer.Transfer(m_FogDensity, "m_FogDensity", 2048);
        transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 2048);
        transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 2048);
        transfer.Transfer(m_AmbientLight, "m_AmbientLight", 2048);
        transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 2048);
        transfer.Transfer(m_HaloStrength, "m_HaloStrength");
        transfer.Transfer(m_FlareStrength, "m_FlareStrength");
        transfer.Transfer(m_HaloTexture, "m_HaloTexture");
        transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    }

    void Reset() override;
    void CheckConsistency() override;
    void WakeAfterLoad(int mode) override;

    void ApplyFogParams() const;
    void SetFog(bool fog);
    void SetFogMode(int mode);
    void SetFogColor(const ColorRGBAFloat& color);
    void SetFogDensity(float density);
    void SetFogStartDistance(float start);
    void SetFogEndDistance(float end);
    void SetAmbientLight(const ColorRGBAFloat& color);
    void SetSkyboxMaterial(Material* material) { m_SkyboxMaterial = PPtr<Material>(material); }
    void SetHaloStrength(float strength);
    void SetFlareStrength(float strength);
    void SetHaloTexture(Texture2D* texture) { m_HaloTexture = PPtr<Texture2D>(texture); }
    void SetSpotCookie(Texture2D* texture) { m_SpotCookie = PPtr<Texture2D>(texture); }

    bool GetFog() const { return m_Fog; }
    int GetFogMode() const { return m_FogMode; }
    const ColorRGBAFloat& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetFogStartDistance() const { return m_LinearFogStart; }
    float GetFogEndDistance() const { return m_LinearFogEnd; }
    const ColorRGBAFloat& GetAmbientLight() const { return m_AmbientLight; }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    Material* GetSkyboxMaterial() const { return m_SkyboxMaterial.Resolve(); }

    // Half the ambient light as the device's fixed-function ambient.
    void SetupAmbient() const;
    // 0 with fog off, else 1 - exp(-(density x distance)^2).
    float CalcFogFactor(float distance) const;
    // The level's cookie, else the built-in "Soft.psd" (looked up once).
    Texture2D* GetSpotCookie();

    LightManager& GetLightManager() { return *m_LightManager; }

    // The fog mode the device's fog handling reads: 0 while fog is off.
    static int GetGlobalFogMode();

private:
    void RefreshLightEffects();

    std::unique_ptr<LightManager> m_LightManager;
    bool m_Fog;
    ColorRGBAFloat m_FogColor;
    int m_FogMode;
    float m_FogDensity;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    ColorRGBAFloat m_AmbientLight;
    PPtr<Material> m_SkyboxMaterial;
    float m_HaloStrength;
    float m_FlareStrength;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    InstanceID m_BuiltinSpotCookie = 0;
};

// The manager of global slot 20; null before a level is loaded.
RenderSettings* GetRenderSettingsPtr();
RenderSettings& GetRenderSettings();
