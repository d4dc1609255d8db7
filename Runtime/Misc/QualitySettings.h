#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <string>
#include <vector>

class ScreenManager;

// One quality level: a named bundle of rendering settings.
struct QualitySetting {
    std::string name;
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowProjection = 0;
    int shadowCascades = 1;
    float shadowDistance = 0.0f;
    int blendWeights = 1;
    int textureQuality = 0;
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    int vSyncCount = 0;
    float lodBias = 0.0f;
    int maximumLODLevel = 0;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Every value brought into the range the renderers accept.
    void Clamp();
    bool operator==(const QualitySetting& other) const;

    static constexpr int kMetaFlags = 0x800;
};

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kMetaFlags);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kMetaFlags);
    transfer.Transfer(shadows, "shadows", kMetaFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kMetaFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kMetaFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kMetaFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kMetaFlags);
    transfer.Transfer(blendWeights, "blendWeights", kMetaFlags);
    transfer.Transfer(textureQuality, "textureQuality", kMetaFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kMetaFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kMetaFlags);
    transfer.Transfer(softParticles, "softParticles", kMetaFlags);
    transfer.Transfer(softVegetation, "softVegetation", kMetaFlags | 1);
    transfer.Align();
    if (transfer.IsVersionAtMost(1)) {
        // The first version only knew whether to wait for the vertical blank.
        bool syncToVBL = vSyncCount != 0;
        transfer.Transfer(syncToVBL, "syncToVBL", kMetaFlags);
        vSyncCount = syncToVBL ? 1 : 0;
    } else {
        transfer.Transfer(vSyncCount, "vSyncCount", kMetaFlags);
    }
    transfer.Transfer(lodBias, "lodBias", kMetaFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kMetaFlags);
    transfer.Align();
}

// What quality changes reach: the preferences store, the textures, the level-of-detail
// manager and the screen manager sit above these settings and are handed in at start-up.
// An unset entry does nothing (a preference read answers its default; no level-of-detail
// manager, no screen manager).
struct QualitySettingsServices {
    int (*getIntPreference)(const char* key, int defaultValue) = nullptr;
    void (*setIntPreference)(const char* key, int value) = nullptr;
    void (*setAnisotropicFiltering)(int mode) = nullptr;
    // The global number of top mip levels skipped; the textures are reloaded for it.
    void (*setMipSkipCount)(int count) = nullptr;
    void (*setLODBias)(float bias) = nullptr;
    void (*setLODMaximumLevel)(int level) = nullptr;
    ScreenManager* (*screenManager)() = nullptr;
};

// The game's quality levels and the current one, which is remembered in the player
// preferences between runs.
class QualitySettings : public GlobalGameManager {
public:
    QualitySettings(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 47; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;

    void SetQualityLevel(int index, bool applyExpensiveChanges);
    // The level remembered in the preferences (the current one when none is), applied. The
    // player calls it again once its preferences file is read, which is after this manager
    // woke from "mainData".
    void ApplyPreferredLevel();
    void ApplySettings(int previousIndex, bool applyExpensiveChanges);
    int GetQualityLevel() const { return m_CurrentQuality; }
    int GetLevelCount() const { return static_cast<int>(m_QualitySettings.size()); }
    std::vector<std::string> GetNames() const;
    // Before loading (an empty list) the default "Good" level stands in.
    const QualitySetting& GetCurrent() const;
    float GetCurrentShadowDistance() const { return GetCurrent().shadowDistance; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    const std::vector<QualitySetting>& GetLevels() const { return m_QualitySettings; }

    void SetPixelLightCount(int count);
    void SetShadowProjection(int projection);
    void SetShadowCascades(int cascades);
    void SetShadowDistance(float distance);
    void SetSoftVegetation(bool soft);
    void SetVSyncCount(int count);
    void SetAntiAliasing(int samples);
    void SetLODBias(float bias);
    void SetMaximumLODLevel(int level);
    void SetBlendWeights(int weights);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void SetServices(const QualitySettingsServices& services);
    // "Fastest" to "Fantastic".
    static const std::vector<QualitySetting>& GetDefaultLevels();

    static constexpr int kDefaultLevelCount = 6;
    static constexpr int kGoodLevel = 3;
    static const char* const kPreferenceKey;

private:
    bool HasCurrent() const { return m_CurrentQuality >= 0 && m_CurrentQuality < GetLevelCount(); }
    // Stores a changed value, clamps and pushes the change out; an unchanged value does nothing.
    template <class T>
    void ChangeAndApply(T QualitySetting::*field, T value, bool displayModeChange);
    void ReapplyDisplayMode();
    void NameDefaultLevels();
    template <class TransferFunction>
    void TransferPerLevelFields(TransferFunction& transfer);

    std::vector<QualitySetting> m_QualitySettings;
    int m_CurrentQuality;
    int m_StrippedMaximumLODLevel;
};

template <class TransferFunction>
void QualitySettings::TransferPerLevelFields(TransferFunction& transfer) {
    // Before the list, the six levels were six fields named after them, each read over
    // its default.
    std::vector<QualitySetting> levels = GetDefaultLevels();
    for (QualitySetting& level : levels) {
        // The read may replace the name that names the field.
        std::string fieldName = level.name;
        transfer.Transfer(level, fieldName.c_str(), QualitySetting::kMetaFlags);
        if (transfer.IsVersionAtMost(2)) {
            level.shadowProjection = 0;
        }
    }
    m_QualitySettings = levels;
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(5);
    if (transfer.IsVersionAtMost(4)) {
        int defaultStandaloneQuality = 3;
        int defaultWebPlayerQuality = 3;
        int defaultMobileQuality = 2;
        transfer.Transfer(defaultStandaloneQuality, "m_DefaultStandaloneQuality");
        transfer.Transfer(defaultWebPlayerQuality, "m_DefaultWebPlayerQuality");
        transfer.Transfer(defaultMobileQuality, "m_DefaultMobileQuality");
        transfer.Transfer(m_CurrentQuality, "m_EditorQuality");
        if (transfer.IsVersionAtMost(3)) {
            TransferPerLevelFields(transfer);
        } else {
            transfer.Transfer(m_QualitySettings, "m_QualitySettings", QualitySetting::kMetaFlags);
        }
        m_CurrentQuality = defaultMobileQuality;
        NameDefaultLevels();
    } else {
        transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", QualitySetting::kMetaFlags);
        transfer.Transfer(m_QualitySettings, "m_QualitySettings", QualitySetting::kMetaFlags);
    }
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

QualitySettings* GetQualitySettingsPtr();
QualitySettings& GetQualitySettings();
// The current level's global settings pushed out again (a level was loaded); nothing before
// the quality settings are loaded.
void ApplyCurrentQualityLevel();
