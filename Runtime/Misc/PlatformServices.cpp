/*
 * Holds the one pointer through which the script bindings reach the platform layer, with a
 * do-nothing implementation to answer while none is set. SetPlatformServices stores the pointer
 * and GetPlatformServices reads it on each call, so a reference fetched earlier still leads to the
 * former object after a change. The pointer is not owned: whoever sets it must keep the object
 * alive while it is installed. No lock guards it, so set it before other threads use it.
 */
#include "Runtime/Misc/PlatformServices.h"

#include "Runtime/Utilities/LogAssert.h"

namespace {

// What the bindings get where no platform is set: no remote, nothing stored, nothing known.
class AbsentPlatformServices : public PlatformServices {
public:
    void ResetInputState() override {}
    Quaternionf GetGyroAttitude(int) override { return Quaternionf::identity(); }
    Vector3f GetGyroGravity(int) override { return Vector3f(); }
    Vector3f GetGyroUserAcceleration(int) override { return Vector3f(); }
    Vector3f GetGyroRotationRate(int) override { return Vector3f(); }
    bool IsGyroEnabled(int) override { return false; }
    void SetGyroEnabled(int, bool) override {}
    float GetGyroUpdateInterval(int) override { return 0.0f; }
    void SetGyroUpdateInterval(int, float) override {}

    // Setters report refusal and getters return the caller's default, so after SetPrefInt("level",
    // 5) answers false, GetPrefInt("level", 1) gives 1.
    bool SetPrefInt(const std::string&, int) override { return false; }
    bool SetPrefFloat(const std::string&, float) override { return false; }
    bool SetPrefString(const std::string&, const std::string&) override { return false; }
    int GetPrefInt(const std::string&, int defaultValue) override { return defaultValue; }
    float GetPrefFloat(const std::string&, float defaultValue) override { return defaultValue; }
    std::string GetPrefString(const std::string&, const std::string& defaultValue) override { return defaultValue; }
    bool HasPrefKey(const std::string&) override { return false; }
    void DeletePrefKey(const std::string&) override {}
    void DeleteAllPrefs() override {}
    void SavePrefs() override {}

    std::string GetDeviceModel() override { return std::string(); }
    std::string GetDeviceName() override { return std::string(); }
    std::string GetDeviceUniqueIdentifier() override { return std::string(); }
    std::string GetOperatingSystem() override { return std::string(); }
    std::string GetProcessorType() override { return std::string(); }
    int GetProcessorCount() override { return 0; }
    int GetSystemMemoryMB() override { return 0; }
    // 40 is the managed SystemLanguage's Unknown.
    int GetSystemLanguage() override { return 40; }
    // Stays -1, meaning no target, whatever rate is set, because the setter drops its value.
    int GetTargetFrameRate() override { return -1; }
    void SetTargetFrameRate(int) override {}

    void CalibrateMotion(int) override {}
    void StartMultiRemotePairing() override {}
    void CompleteMultiRemotePairing() override {}
    void SetAutoAlignment(int, int, int, int) override {}
    std::string GetSystemCopyBuffer() override { return std::string(); }
    void SetSystemCopyBuffer(const std::string&) override {}
    bool IsHomeButtonDisabled() override { return false; }
    void SetHomeButtonDisabled(bool) override {}
    ScreenManager* GetScreenManager() override { return nullptr; }
    void PlayMovieFullScreen(const std::string&, const ColorRGBAFloat&, int, float) override {}
};

// Returns a reference to the pointer itself, so that the setter can assign through it. As a local
// static it is ready even when first used during static initialisation.
PlatformServices*& Installed() {
    static PlatformServices* services = nullptr;
    return services;
}

}  // namespace

// Passing null brings back the do-nothing services. The previous object is not deleted.
void SetPlatformServices(PlatformServices* services) { Installed() = services; }

PlatformServices& GetPlatformServices() {
    if (PlatformServices* services = Installed()) return *services;
    // Never reset, so the message is not repeated if a platform is set and later removed.
    static bool reported = false;
    if (!reported) {
        reported = true;
        ConsolePrintf("PlatformServices: none is set; the bindings see no remote, no preferences and no device\n");
    }
    // Built on first need and without state of its own, so one instance can serve every caller.
    static AbsentPlatformServices absent;
    return absent;
}
