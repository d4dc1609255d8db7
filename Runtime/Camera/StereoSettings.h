#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

#include <map>

// The engine's stereoscopic 3-D settings: the mode the TV shows while stereo is on, the
// depths and separations the cameras and the GUI use, the convergence target and the
// per-camera overrides of the maximum separation. Main thread.
class StereoSettings {
public:
    // Tells the TV which 3-D mode to show (0 off); does nothing until the player installs it.
    typedef void (*ModeSwitch)(int mode);
    static void SetModeSwitch(ModeSwitch modeSwitch);

    bool IsEnabled() const { return m_Enabled; }
    // Mode 0 cannot be enabled; a change tells the TV the mode to show.
    void SetEnabled(bool enabled);
    int GetMode() const { return m_Mode; }
    // A new mode while enabled is shown by switching stereo off and on again.
    void SetMode(int mode);

    int guiDepth = 0;
    float cursorDepth = -1.0f;
    float maxSeparation = 0.8783784f;
    float maxGUISeparation = 25.0f;
    float targetOffset = 1.0f;
    float targetTightness = 1.0f;
    InstanceID target = 0;

    void SetCameraMaxSeparation(InstanceID camera, float value) { m_CameraSeparations[camera] = value; }
    // The camera's override, else the global maximum.
    float GetCameraMaxSeparation(InstanceID camera) const;
    bool IsCameraMaxSeparationOverridden(InstanceID camera) const { return m_CameraSeparations.count(camera) != 0; }
    void ResetCameraMaxSeparation(InstanceID camera) { m_CameraSeparations.erase(camera); }
    void ResetAllCameraMaxSeparation() { m_CameraSeparations.clear(); }

    // Back to the settings at start.
    void Reset();

private:
    bool m_Enabled = false;
    int m_Mode = 1;
    std::map<InstanceID, float> m_CameraSeparations;
};

StereoSettings& GetStereoSettings();
