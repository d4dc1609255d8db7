#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <string>

class ScreenManager;

// What the script bindings reach of the player's platform layer, which sits above the
// runtime: the motion remotes and the TV input state, the player preferences, the device.
// Every call is the platform's to answer.
class PlatformServices {
public:
    virtual ~PlatformServices() {}

    // The TV input queue, the axis values and held keys cleared.
    virtual void ResetInputState() = 0;

    // Motion remotes by index; any index without a remote answers the identity, zeros,
    // disabled and an interval of 0.
    virtual Quaternionf GetGyroAttitude(int remote) = 0;
    virtual Vector3f GetGyroGravity(int remote) = 0;
    virtual Vector3f GetGyroUserAcceleration(int remote) = 0;
    virtual Vector3f GetGyroRotationRate(int remote) = 0;
    virtual bool IsGyroEnabled(int remote) = 0;
    virtual void SetGyroEnabled(int remote, bool enabled) = 0;
    virtual float GetGyroUpdateInterval(int remote) = 0;
    virtual void SetGyroUpdateInterval(int remote, float seconds) = 0;

    // Player preferences; the setters answer false when the store refuses the value.
    virtual bool SetPrefInt(const std::string& key, int value) = 0;
    virtual bool SetPrefFloat(const std::string& key, float value) = 0;
    virtual bool SetPrefString(const std::string& key, const std::string& value) = 0;
    virtual int GetPrefInt(const std::string& key, int defaultValue) = 0;
    virtual float GetPrefFloat(const std::string& key, float defaultValue) = 0;
    virtual std::string GetPrefString(const std::string& key, const std::string& defaultValue) = 0;
    virtual bool HasPrefKey(const std::string& key) = 0;
    virtual void DeletePrefKey(const std::string& key) = 0;
    virtual void DeleteAllPrefs() = 0;
    virtual void SavePrefs() = 0;

    // The device as the TV reports it; empty and 0 where nothing is known.
    virtual std::string GetDeviceModel() = 0;
    virtual std::string GetDeviceName() = 0;
    virtual std::string GetDeviceUniqueIdentifier() = 0;
    virtual std::string GetOperatingSystem() = 0;
    virtual std::string GetProcessorType() = 0;
    virtual int GetProcessorCount() = 0;
    virtual int GetSystemMemoryMB() = 0;
    // 40 is the managed SystemLanguage's Unknown.
    virtual int GetSystemLanguage() = 0;

    // The frame loop's target rate, -1 for none.
    virtual int GetTargetFrameRate() = 0;
    virtual void SetTargetFrameRate(int rate) = 0;

    // The motion remotes: a new reference orientation, pairing several, automatic alignment.
    virtual void CalibrateMotion(int remote) = 0;
    virtual void StartMultiRemotePairing() = 0;
    virtual void CompleteMultiRemotePairing() = 0;
    virtual void SetAutoAlignment(int value, int second, int third, int fourth) = 0;
    // The text the GUI copies and pastes: the player keeps it, the system clipboard is not
    // reached; without a player nothing is kept.
    virtual std::string GetSystemCopyBuffer() = 0;
    virtual void SetSystemCopyBuffer(const std::string& text) = 0;
    // Whether the TV's home button is kept from leaving the game.
    virtual bool IsHomeButtonDisabled() = 0;
    virtual void SetHomeButtonDisabled(bool disabled) = 0;
    // The platform's screen manager; null until the player has made it.
    virtual ScreenManager* GetScreenManager() = 0;
    virtual void PlayMovieFullScreen(const std::string& path, const ColorRGBAFloat& color, int controlMode,
                                     float volume) = 0;
};

// The player sets its platform's services at start-up. Tools and tests that run the
// bindings without a platform get one with no remote, no store and no device, which reports
// itself once when it is first reached.
void SetPlatformServices(PlatformServices* services);
PlatformServices& GetPlatformServices();
