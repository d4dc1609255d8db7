/*
 * Holds the stereo settings object and reports its mode changes through one switch function shared
 * by the whole process.
 */
#include "Runtime/Camera/StereoSettings.h"

namespace {

StereoSettings::ModeSwitch gModeSwitch = nullptr;

void ShowMode(int mode) {
    if (gModeSwitch != nullptr) {
        gModeSwitch(mode);
    }
}

}  // namespace

void StereoSettings::SetModeSwitch(ModeSwitch modeSwitch) { gModeSwitch = modeSwitch; }

void StereoSettings::SetEnabled(bool enabled) {
    if (enabled == m_Enabled) {
        return;
    }
    m_Enabled = enabled && m_Mode != 0;
    // Enabling in mode 0 leaves stereo off and shows 0.
    ShowMode(enabled ? m_Mode : 0);
}

void StereoSettings::SetMode(int mode) {
    if (mode == m_Mode) {
        return;
    }
    m_Mode = mode;
    if (m_Enabled) {
        // SetEnabled ignores an unchanged state, hence off first: mode 1 to 2 shows 0, then 2.
        SetEnabled(false);
        SetEnabled(true);
    }
}

float StereoSettings::GetCameraMaxSeparation(InstanceID camera) const {
    auto found = m_CameraSeparations.find(camera);
    return found != m_CameraSeparations.end() ? found->second : maxSeparation;
}

void StereoSettings::Reset() { *this = StereoSettings(); }

StereoSettings& GetStereoSettings() {
    static StereoSettings settings;
    return settings;
}
