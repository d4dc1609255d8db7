#pragma once

#include "Runtime/Misc/PlatformServices.h"

class MoviePlayback;

// The platform services as this player has them: the TV input bridge's remotes and state,
// the preferences store synced with its file, the device's system information.
class TALOPlatformServices : public PlatformServices {
public:
    void ResetInputState() override;
    Quaternionf GetGyroAttitude(int remote) override;
    Vector3f GetGyroGravity(int remote) override;
    Vector3f GetGyroUserAcceleration(int remote) override;
    Vector3f GetGyroRotationRate(int remote) override;
    bool IsGyroEnabled(int remote) override;
    void SetGyroEnabled(int remote, bool enabled) override;
    float GetGyroUpdateInterval(int remote) override;
    void SetGyroUpdateInterval(int remote, float seconds) override;

    bool SetPrefInt(const std::string& key, int value) override;
    bool SetPrefFloat(const std::string& key, float value) override;
    bool SetPrefString(const std::string& key, const std::string& value) override;
    int GetPrefInt(const std::string& key, int defaultValue) override;
    float GetPrefFloat(const std::string& key, float defaultValue) override;
    std::string GetPrefString(const std::string& key, const std::string& defaultValue) override;
    bool HasPrefKey(const std::string& key) override;
    void DeletePrefKey(const std::string& key) override;
    void DeleteAllPrefs() override;
    void SavePrefs() override;

    std::string GetDeviceModel() override;
    std::string GetDeviceName() override;
    std::string GetDeviceUniqueIdentifier() override;
    std::string GetOperatingSystem() override;
    std::string GetProcessorType() override;
    int GetProcessorCount() override;
    int GetSystemMemoryMB() override;
    int GetSystemLanguage() override;
    int GetTargetFrameRate() override;
    void SetTargetFrameRate(int rate) override;

    void CalibrateMotion(int remote) override;
    void StartMultiRemotePairing() override;
    void CompleteMultiRemotePairing() override;
    void SetAutoAlignment(int value, int second, int third, int fourth) override;
    std::string GetSystemCopyBuffer() override;
    void SetSystemCopyBuffer(const std::string& text) override;
    bool IsHomeButtonDisabled() override;
    void SetHomeButtonDisabled(bool disabled) override;
    ScreenManager* GetScreenManager() override;
    void PlayMovieFullScreen(const std::string& path, const ColorRGBAFloat& color, int controlMode,
                             float volume) override;

    MoviePlayback* movie = nullptr;
};

// Makes the process's services the ones the bindings reach, and the screen manager the one
// that shows the stereo mode; the player calls it at start-up with its movie player.
void InstallTALOPlatformServices(MoviePlayback* movie = nullptr);
