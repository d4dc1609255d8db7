#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <string>

class ScreenManager;

// What the script bindings reach of the player's platform layer, which sits above the
// runtime: the motion remotes and the TV input state, the player preferences, the device. The base
// answers as a platform without them (no remote, nothing stored) until the player installs
// its own at start-up.
class PlatformServices {
public:
    virtual ~PlatformServices() {}

    // The TV input queue, the axis values and held keys cleared.
    virtual void ResetInputState() {}

    // Motion remotes by index; any index without a remote answers the identity, zeros,
    // disabled and an interval of 0.
    virtual Quaternionf GetGyroAttitude(int remote) { (void)remote; return Quaternionf::identity(); }
    virtual Vector3f GetGyroGravity(int remote) { (void)remote; return Vector3f(); }
    virtual Vector3f GetGyroUserAcceleration(int remote) { (void)remote; return Vector3f(); }
    virtual Vector3f GetGyroRotationRate(int remote) { (void)remote; return Vector3f(); }
    virtual bool IsGyroEnabled(int remote) { (void)remote; return false; }
    virtual void SetGyroEnabled(int remote, bool enabled) { (void)remote; (void)enabled; }
    virtual float GetGyroUpdateInterval(int remote) { (void)remote; return 0.0f; }
    virtual void SetGyroUpdateInterval(int remote, float seconds) { (void)remote; (void)seconds; }

    // Player preferences; the setters answer false when the store refuses the value.
    virtual bool SetPrefInt(const std::string& key, int value) { (void)key; (void)value; return false; }
    virtual bool SetPrefFloat(const std::string& key, float value) { (void)key; (void)value; return false; }
    virtual bool SetPrefString(const std::string& key, const std::string& value) {
        (void)key;
        (void)value;
        return false;
    }
    virtual int GetPrefInt(const std::string& key, int defaultValue) { (void)key; return defaultValue; }
    virtual float GetPrefFloat(const std::string& key, float defaultValue) { (void)key; return defaultValue; }
    virtual std::string GetPrefString(const std::string& key, const std::string& defaultValue) {
        (void)key;
        return defaultValue;
    }
    virtual bool HasPrefKey(const std::string& key) { (void)key; return false; }
    virtual void DeletePrefKey(const std::string& key) { (void)key; }
    virtual void DeleteAllPrefs() {}
    virtual void SavePrefs() {}

    // The device as the TV reports it; empty and 0 where nothing is known.
    virtual std::string GetDeviceModel() { return std::string(); }
    virtual std::string GetDeviceName() { return std::string(); }
    virtual std::string GetDeviceUniqueIdentifier() { return std::string(); }
    virtual std::string GetOperatingSystem() { return std::string(); }
    virtual std::string GetProcessorType() { return std::string(); }
    virtual int GetProcessorCount() { return 0; }
    virtual int GetSystemMemoryMB() { return 0; }
    // 40 is the managed SystemLanguage's Unknown.
    virtual int GetSystemLanguage() { return 40; }

    // The frame loop's target rate, -1 for none.
    virtual int GetTargetFrameRate() { return -1; }
    virtual void SetTargetFrameRate(int rate) { (void)rate; }

    // The motion remotes: a new reference orientation, pairing several, automatic alignment.
    virtual void CalibrateMotion(int remote) { (void)remote; }
    virtual void StartMultiRemotePairing() {}
    virtual void CompleteMultiRemotePairing() {}
    virtual void SetAutoAlignment(int value, int second, int third, int fourth) {
        (void)value;
        (void)second;
        (void)third;
        (void)fourth;
    }
    // The text the GUI copies and pastes: the player keeps it, the system clipboard is not
    // reached; without a player nothing is kept.
    virtual std::string GetSystemCopyBuffer() { return std::string(); }
    virtual void SetSystemCopyBuffer(const std::string& text) { (void)text; }
    // Whether the TV's home button is kept from leaving the game.
    virtual bool IsHomeButtonDisabled() { return false; }
    virtual void SetHomeButtonDisabled(bool disabled) { (void)disabled; }
    // The platform's screen manager; null until the player has made it.
    virtual ScreenManager* GetScreenManager() { return nullptr; }
    virtual void PlayMovieFullScreen(const std::string& path, const ColorRGBAFloat& color, int controlMode,
                                     float volume) {
        (void)path;
        (void)color;
        (void)controlMode;
        (void)volume;
    }
};

// Null returns to the base that has nothing.
void SetPlatformServices(PlatformServices* services);
PlatformServices& GetPlatformServices();
