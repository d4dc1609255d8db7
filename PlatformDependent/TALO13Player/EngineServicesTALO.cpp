/*
 * Hands the engine's modules the functions they call on this platform, and reads from the quality
 * settings what the display should be opened with. The functions look up their managers when
 * called, so the tables can be installed before those managers exist. Only after the quality
 * settings are loaded does reading the preferences and applying the stored level have an effect on
 * them.
 */
#include "PlatformDependent/TALO13Player/EngineServicesTALO.h"

#include "PlatformDependent/TALO13Player/PlayerPrefs.h"
#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"
#include "PlatformDependent/TALO13Player/SystemInfo.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Utilities/StandardFolders.h"

namespace {

// Empty until the player settings are loaded.
std::string CompanyName() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->GetCompanyName() : std::string();
}

std::string ProductName() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->GetProductName() : std::string();
}

void InstallStandardFolderSources() {
    StandardFolderSources sources;
    sources.persistentDataFolder = systeminfo::GetPersistentDataFolder;
    sources.temporaryCachePath = systeminfo::GetTemporaryCachePath;
    // Passed as functions, not as strings: the player settings may still be null here, and a later
    // call then gets the real name.
    sources.companyName = CompanyName;
    sources.productName = ProductName;
    SetStandardFolderSources(sources);
}

void InstallQualitySettingsServices() {
    QualitySettingsServices services;
    services.getIntPreference = [](const char* key, int defaultValue) {
        return PlayerPrefs::Get().GetInt(key, defaultValue);
    };
    services.setIntPreference = [](const char* key, int value) { PlayerPrefs::Get().TrySetInt(key, value); };
    services.setAnisotropicFiltering = Texture::SetAnisotropicFilteringMode;
    services.setMipSkipCount = [](int count) { Texture::SetMasterTextureLimit(count, true); };
    services.setLODBias = [](float bias) { GetLODManager().SetLODBias(bias); };
    services.setLODMaximumLevel = [](int level) { GetLODManager().SetMaximumLOD(level); };
    services.screenManager = []() -> ScreenManager* { return GetScreenManagerPtr(); };
    QualitySettings::SetServices(services);
}

}  // namespace

void InstallTALOEngineServices() {
    InstallStandardFolderSources();
    InstallQualitySettingsServices();
}

void LoadPlayerPreferences() {
    // Read first, because the level applied next is the one the preferences remember.
    SyncPlayerPrefs();
    if (QualitySettings* quality = GetQualitySettingsPtr()) {
        quality->ApplyPreferredLevel();
    }
}

DisplayQuality CurrentDisplayQuality() {
    QualitySettings* quality = GetQualitySettingsPtr();
    // A null manager falls back to the kGoodLevel entry, so the display can be opened either way.
    const QualitySetting& level =
        quality ? quality->GetCurrent() : QualitySettings::GetDefaultLevels()[QualitySettings::kGoodLevel];
    // The result is a copy: a later level change does not alter it.
    DisplayQuality display;
    display.antiAliasing = level.antiAliasing;
    display.vSyncCount = level.vSyncCount;
    return display;
}
