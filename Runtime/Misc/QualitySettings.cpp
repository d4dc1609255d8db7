/*
 * Holds the list of quality levels and pushes the current one to the engine through a table of
 * callbacks, skipping those that are unset. Waking after a load picks the index kept in the
 * preferences, SetQualityLevel stores a new one, and both end in ApplySettings. Antialiasing and
 * vertical sync are not sent there; they take effect when ReapplyDisplayMode requests the present
 * resolution again. The single-value setters edit the current level in place, so their changes
 * live in the list and not in the preferences.
 */
#include "Runtime/Misc/QualitySettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

namespace {

QualitySettingsServices gServices;

// The built-in levels differ in the parameters alone: shadow projection 1 and maximum LOD level 0
// are the same for each.
QualitySetting MakeLevel(const char* name, int pixelLights, int shadows, int shadowResolution, int shadowCascades,
                         float shadowDistance, int blendWeights, int textureQuality, int anisotropic,
                         int antiAliasing, bool softParticles, bool softVegetation, int vSyncCount, float lodBias) {
    QualitySetting level;
    level.name = name;
    level.pixelLightCount = pixelLights;
    level.shadows = shadows;
    level.shadowResolution = shadowResolution;
    level.shadowProjection = 1;
    level.shadowCascades = shadowCascades;
    level.shadowDistance = shadowDistance;
    level.blendWeights = blendWeights;
    level.textureQuality = textureQuality;
    level.anisotropicTextures = anisotropic;
    level.antiAliasing = antiAliasing;
    level.softParticles = softParticles;
    level.softVegetation = softVegetation;
    level.vSyncCount = vSyncCount;
    level.lodBias = lodBias;
    level.maximumLODLevel = 0;
    return level;
}

// 1, 2 or 4.
int ClampToOneTwoFour(int value) {
    // After the clamp 3 is the one value left that is not allowed, and it goes down: 0 becomes 1,
    // 3 becomes 2, 7 becomes 4.
    value = std::clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}

// Rounds down to a supported count, with 0 for none: 1 gives 0, 3 gives 2, 5 gives 4, 16 gives 8.
// The results map to themselves, so clamping again changes nothing.
int ClampAntiAliasing(int samples) {
    if (samples <= 1) return 0;
    if (samples <= 3) return 2;
    if (samples <= 7) return 4;
    return 8;
}

int GetIntPreference(const char* key, int defaultValue) {
    return gServices.getIntPreference ? gServices.getIntPreference(key, defaultValue) : defaultValue;
}

}  // namespace

const char* const QualitySettings::kPreferenceKey = "OrvexGraphicsQuality";

// Pulls out-of-range numbers to the nearest permitted value instead of rejecting the level; the
// name and the two soft flags accept anything.
void QualitySetting::Clamp() {
    pixelLightCount = std::max(0, pixelLightCount);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    shadowCascades = ClampToOneTwoFour(shadowCascades);
    antiAliasing = ClampAntiAliasing(antiAliasing);
    if (shadowDistance < 0.0f) shadowDistance = 0.0f;
    blendWeights = ClampToOneTwoFour(blendWeights);
    textureQuality = std::clamp(textureQuality, 0, 3);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 3);
    vSyncCount = std::clamp(vSyncCount, 0, 2);
    // Written so that NaN becomes 0 as well.
    if (!(lodBias > 0.0f)) lodBias = 0.0f;
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
}

// Floats are compared exactly. A field added to the struct has to be added here too, or levels
// differing in it alone would count as equal.
bool QualitySetting::operator==(const QualitySetting& o) const {
    return name == o.name && pixelLightCount == o.pixelLightCount && shadows == o.shadows &&
           shadowResolution == o.shadowResolution && shadowProjection == o.shadowProjection &&
           shadowCascades == o.shadowCascades && shadowDistance == o.shadowDistance &&
           blendWeights == o.blendWeights && textureQuality == o.textureQuality &&
           anisotropicTextures == o.anisotropicTextures && antiAliasing == o.antiAliasing &&
           softParticles == o.softParticles && softVegetation == o.softVegetation && vSyncCount == o.vSyncCount &&
           lodBias == o.lodBias && maximumLODLevel == o.maximumLODLevel;
}

// Built on the first call, so it does not depend on the order in which statics are initialised.
// The order of the entries matters: kGoodLevel and NameDefaultLevels index this list.
const std::vector<QualitySetting>& QualitySettings::GetDefaultLevels() {
    static const std::vector<QualitySetting> levels = {
        MakeLevel("Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f),
        MakeLevel("Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f),
        MakeLevel("Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f),
        MakeLevel("Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f),
        MakeLevel("Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f),
        MakeLevel("Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f),
    };
    return levels;
}

void QualitySettings::SetServices(const QualitySettingsServices& services) { gServices = services; }

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_CurrentQuality(0), m_StrippedMaximumLODLevel(0) {}

void QualitySettings::RegisterClass() {
    RegisterClassOf<QualitySettings>(GlobalGameManager::GetClassIDStatic(), "QualitySettings", false);
}

// Falls back to a built-in level when the list has no current one. The reference may point into
// the list, so it must not be kept across a change of the list such as Reset.
const QualitySetting& QualitySettings::GetCurrent() const {
    return HasCurrent() ? m_QualitySettings[m_CurrentQuality] : GetDefaultLevels()[kGoodLevel];
}

std::vector<std::string> QualitySettings::GetNames() const {
    std::vector<std::string> names;
    for (const QualitySetting& level : m_QualitySettings) {
        names.push_back(level.name);
    }
    return names;
}

void QualitySettings::NameDefaultLevels() {
    // Names are matched by position, which makes sense just for a list of the default length; a
    // list of another length keeps its names. The other values are untouched either way.
    if (GetLevelCount() != kDefaultLevelCount) {
        return;
    }
    for (int i = 0; i < kDefaultLevelCount; ++i) {
        m_QualitySettings[i].name = GetDefaultLevels()[i].name;
    }
}

// Changes the data alone: nothing is sent to the engine and the stored preference stays.
void QualitySettings::Reset() {
    m_QualitySettings = GetDefaultLevels();
    m_CurrentQuality = kGoodLevel;
}

void QualitySettings::CheckConsistency() {
    // The list must be filled before the index is clamped: with no levels the upper bound would be
    // -1, below the lower one, which std::clamp does not allow.
    if (m_QualitySettings.empty()) {
        m_QualitySettings.push_back(GetDefaultLevels()[kGoodLevel]);
    }
    for (QualitySetting& level : m_QualitySettings) {
        level.Clamp();
    }
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, GetLevelCount() - 1);
}

void QualitySettings::WakeAfterLoad(int mode) {
    (void)mode;
    ApplyPreferredLevel();
}

void QualitySettings::ApplyPreferredLevel() {
    // The index the object already has serves as the default, so it survives when no preference is
    // stored.
    int stored = GetIntPreference(kPreferenceKey, m_CurrentQuality);
    // A stored 8 with six levels becomes 5. The outer max keeps the bounds in order for an empty
    // list, and the corrected index is not written back.
    m_CurrentQuality = std::clamp(stored, 0, std::max(GetLevelCount() - 1, 0));
    ApplySettings(-1, false);
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    // Remembered before it is overwritten: ApplySettings needs the old level to tell whether the
    // display has to change.
    int previous = m_CurrentQuality;
    m_CurrentQuality = std::clamp(index, 0, std::max(GetLevelCount() - 1, 0));
    if (gServices.setIntPreference) {
        // The clamped index is stored, not the one passed in.
        gServices.setIntPreference(kPreferenceKey, m_CurrentQuality);
    }
    ApplySettings(previous, applyExpensiveChanges);
}

// Sends the cheap values on each call and touches the display only on request. Among the default
// levels, Good to Beautiful raises antialiasing from 0 to 2 and reapplies the display mode;
// Beautiful to Fantastic shares antialiasing 2 and vertical sync 1, so it does not. Callers that
// pass -1 and false leave the display alone.
void QualitySettings::ApplySettings(int previousIndex, bool applyExpensiveChanges) {
    const QualitySetting& level = GetCurrent();
    if (gServices.setAnisotropicFiltering) {
        gServices.setAnisotropicFiltering(level.anisotropicTextures);
    }
    if (gServices.setMipSkipCount) {
        gServices.setMipSkipCount(level.textureQuality);
    }
    if (gServices.setLODBias) {
        gServices.setLODBias(level.lodBias);
    }
    int maximumLOD = level.maximumLODLevel;
    // Levels the build stripped cannot be shown while playing.
    if (IsPlayerRunning()) {
        // The larger value wins: a level asking for 0 with 2 stripped gets 2, one asking for 3
        // keeps 3. The level itself is not modified.
        maximumLOD = std::max(maximumLOD, m_StrippedMaximumLODLevel);
    }
    if (gServices.setLODMaximumLevel) {
        gServices.setLODMaximumLevel(maximumLOD);
    }
    if (!applyExpensiveChanges) {
        return;
    }
    // A previous index outside the list compares with nothing: the display stays as it is.
    if (previousIndex < 0 || previousIndex >= GetLevelCount()) {
        return;
    }
    const QualitySetting& previous = m_QualitySettings[previousIndex];
    if (previous.antiAliasing != level.antiAliasing || previous.vSyncCount != level.vSyncCount) {
        ReapplyDisplayMode();
    }
}

void QualitySettings::ReapplyDisplayMode() {
    ScreenManager* screen = gServices.screenManager ? gServices.screenManager() : nullptr;
    if (screen == nullptr) {
        return;
    }
    // Repeats the size, full-screen state and refresh rate already in use, so the request does not
    // alter the chosen resolution.
    screen->SetRequestedResolution(screen->GetWidth(), screen->GetHeight(), screen->IsFullScreen(),
                                   screen->GetCurrentResolution().refreshRate);
}

template <class T>
void QualitySettings::ChangeAndApply(T QualitySetting::*field, T value, bool displayModeChange) {
    // The comparison sees the raw value, before clamping. With antialiasing at 2, a request for 3
    // passes, is clamped back to 2 and still reapplies the display mode.
    if (!HasCurrent() || m_QualitySettings[m_CurrentQuality].*field == value) {
        return;
    }
    m_QualitySettings[m_CurrentQuality].*field = value;
    // Brings the value just written into range before anything is sent.
    CheckConsistency();
    if (displayModeChange) {
        ReapplyDisplayMode();
    } else {
        ApplySettings(-1, false);
    }
}

// This setter and the four after it just edit the current level: ApplySettings sends none of these
// fields, so there is nothing to push. Without a current level they do nothing.
void QualitySettings::SetPixelLightCount(int count) {
    if (HasCurrent()) m_QualitySettings[m_CurrentQuality].pixelLightCount = count;
}

void QualitySettings::SetShadowProjection(int projection) {
    if (HasCurrent()) m_QualitySettings[m_CurrentQuality].shadowProjection = std::clamp(projection, 0, 1);
}

void QualitySettings::SetShadowCascades(int cascades) {
    if (HasCurrent()) m_QualitySettings[m_CurrentQuality].shadowCascades = ClampToOneTwoFour(cascades);
}

void QualitySettings::SetShadowDistance(float distance) {
    if (HasCurrent()) m_QualitySettings[m_CurrentQuality].shadowDistance = distance < 0.0f ? 0.0f : distance;
}

void QualitySettings::SetSoftVegetation(bool soft) {
    if (HasCurrent()) m_QualitySettings[m_CurrentQuality].softVegetation = soft;
}

// Vertical sync and antialiasing pass true because they need the display mode reapplied; the
// setters below go through ApplySettings.
void QualitySettings::SetVSyncCount(int count) { ChangeAndApply(&QualitySetting::vSyncCount, count, true); }
void QualitySettings::SetAntiAliasing(int samples) { ChangeAndApply(&QualitySetting::antiAliasing, samples, true); }
void QualitySettings::SetLODBias(float bias) { ChangeAndApply(&QualitySetting::lodBias, bias, false); }
void QualitySettings::SetMaximumLODLevel(int level) { ChangeAndApply(&QualitySetting::maximumLODLevel, level, false); }
void QualitySettings::SetBlendWeights(int weights) { ChangeAndApply(&QualitySetting::blendWeights, weights, false); }

QualitySettings* GetQualitySettingsPtr() { return GetGlobalManagerTyped<QualitySettings>(kQualitySettings); }

// For code that runs once the global managers are loaded; earlier callers should take the pointer
// and test it.
QualitySettings& GetQualitySettings() {
    QualitySettings* settings = GetQualitySettingsPtr();
    AssertMsg(settings != nullptr, "The quality settings are used before the global managers are loaded");
    return *settings;
}

// Sends the current level again without storing a preference or touching the display, and does
// nothing while the settings do not exist yet.
void ApplyCurrentQualityLevel() {
    if (QualitySettings* settings = GetQualitySettingsPtr()) {
        settings->ApplySettings(-1, false);
    }
}
