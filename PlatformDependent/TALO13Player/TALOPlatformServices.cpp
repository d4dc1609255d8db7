/*
 * Answers the engine's platform calls by handing each one to the part of this player that holds
 * the state, such as the TV input bridge, the preferences store or the systeminfo functions. The
 * object itself keeps only the movie pointer. InstallTALOPlatformServices has to run first, since
 * it sets that pointer and gives the engine both the object and the stereo function. Remote
 * indexes are passed on unchecked because the bridge does the range check.
 */
#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"

#include "PlatformDependent/TALO13Player/MoviePlayback.h"
#include "PlatformDependent/TALO13Player/PlayerEntry.h"
#include "PlatformDependent/TALO13Player/PlayerPrefs.h"
#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"
#include "PlatformDependent/TALO13Player/SystemInfo.h"
#include "PlatformDependent/TALO13Player/TVInput.h"
#include "Runtime/Camera/Stereo3D.h"

#include <koraopenapi/KoraMotion.h>

// Clears more than the engine's keys: the bridge also zeroes its game-pad axes and drops events
// still waiting in its queue. Calibration and gyro settings survive.
void TALOPlatformServices::ResetInputState() { GetTVInput().ResetTVInputState(); }
Quaternionf TALOPlatformServices::GetGyroAttitude(int remote) { return GetTVInput().GetGyroAttitude(remote); }
Vector3f TALOPlatformServices::GetGyroGravity(int remote) { return GetTVInput().GetGyroGravity(remote); }
Vector3f TALOPlatformServices::GetGyroUserAcceleration(int remote) {
    return GetTVInput().GetGyroUserAcceleration(remote);
}
Vector3f TALOPlatformServices::GetGyroRotationRate(int remote) { return GetTVInput().GetGyroRotationRate(remote); }
bool TALOPlatformServices::IsGyroEnabled(int remote) { return GetTVInput().IsGyroEnabled(remote); }
// A real change makes the bridge register its sensor callback anew, so this is no cheap setter;
// repeating the present value returns at once.
void TALOPlatformServices::SetGyroEnabled(int remote, bool enabled) { GetTVInput().SetGyroEnabled(remote, enabled); }
float TALOPlatformServices::GetGyroUpdateInterval(int remote) { return GetTVInput().GetGyroUpdateInterval(remote); }
// The bridge has four steps, so the value read back can differ: asking for 0.01 s selects the step
// that reads back as 0.014925373 s.
void TALOPlatformServices::SetGyroUpdateInterval(int remote, float seconds) {
    GetTVInput().SetGyroUpdateInterval(remote, seconds);
}

bool TALOPlatformServices::SetPrefInt(const std::string& key, int value) {
    return PlayerPrefs::Get().TrySetInt(key, value);
}
bool TALOPlatformServices::SetPrefFloat(const std::string& key, float value) {
    return PlayerPrefs::Get().TrySetFloat(key, value);
}
bool TALOPlatformServices::SetPrefString(const std::string& key, const std::string& value) {
    return PlayerPrefs::Get().TrySetString(key, value);
}
int TALOPlatformServices::GetPrefInt(const std::string& key, int defaultValue) {
    return PlayerPrefs::Get().GetInt(key, defaultValue);
}
float TALOPlatformServices::GetPrefFloat(const std::string& key, float defaultValue) {
    return PlayerPrefs::Get().GetFloat(key, defaultValue);
}
std::string TALOPlatformServices::GetPrefString(const std::string& key, const std::string& defaultValue) {
    return PlayerPrefs::Get().GetString(key, defaultValue);
}
bool TALOPlatformServices::HasPrefKey(const std::string& key) { return PlayerPrefs::Get().HasKey(key); }
void TALOPlatformServices::DeletePrefKey(const std::string& key) { PlayerPrefs::Get().DeleteKey(key); }
void TALOPlatformServices::DeleteAllPrefs() { PlayerPrefs::Get().DeleteAll(); }
void TALOPlatformServices::SavePrefs() { SyncPlayerPrefs(); }

std::string TALOPlatformServices::GetDeviceModel() { return systeminfo::GetDeviceModelCode(); }
std::string TALOPlatformServices::GetDeviceName() { return systeminfo::GetDeviceName(); }
std::string TALOPlatformServices::GetDeviceUniqueIdentifier() { return systeminfo::GetDeviceUniqueIdentifier(); }
std::string TALOPlatformServices::GetOperatingSystem() { return systeminfo::GetOperatingSystem(); }
std::string TALOPlatformServices::GetProcessorType() { return systeminfo::GetProcessorType(); }
int TALOPlatformServices::GetProcessorCount() { return systeminfo::GetProcessorCount(); }
int TALOPlatformServices::GetSystemMemoryMB() { return systeminfo::GetPhysicalMemoryMB(); }
int TALOPlatformServices::GetSystemLanguage() { return systeminfo::GetSystemLanguage(); }
// The leading :: is needed, here and in the calls below that have it: without it the name would
// find this member and recurse without end.
int TALOPlatformServices::GetTargetFrameRate() { return ::GetTargetFrameRate(); }
void TALOPlatformServices::SetTargetFrameRate(int rate) { ::SetTargetFrameRate(rate); }

void TALOPlatformServices::CalibrateMotion(int remote) { GetTVInput().CalibrateMotion(remote); }
void TALOPlatformServices::StartMultiRemotePairing() { GetTVInput().StartMultiRemotePairing(); }
void TALOPlatformServices::CompleteMultiRemotePairing() { GetTVInput().CompleteMultiRemotePairing(); }
// The TV's alignment takes one value: the script's first argument.
void TALOPlatformServices::SetAutoAlignment(int value, int, int, int) { KORA_MRCU_SetAutoAlignment(value); }
std::string TALOPlatformServices::GetSystemCopyBuffer() { return systeminfo::GetSystemCopyBuffer(); }
void TALOPlatformServices::SetSystemCopyBuffer(const std::string& text) { systeminfo::SetSystemCopyBuffer(text); }
bool TALOPlatformServices::IsHomeButtonDisabled() { return ::IsHomeButtonDisabled(); }
void TALOPlatformServices::SetHomeButtonDisabled(bool disabled) { ::SetHomeButtonDisabled(disabled); }
ScreenManager* TALOPlatformServices::GetScreenManager() { return GetScreenManagerPtr(); }
// The movie plays over a black screen whatever the colour asked for.
void TALOPlatformServices::PlayMovieFullScreen(const std::string& path, const ColorRGBAFloat&, int controlMode,
                                               float volume) {
    // With no movie player installed, which is the default, the request is dropped silently.
    if (movie != nullptr) {
        movie->PlayFullScreen(path, controlMode, volume);
    }
}

namespace {

// Looks the screen manager up on each call, so it can be installed before there is one; until then
// a mode change does nothing.
void ShowStereoMode(int mode) {
    if (ScreenManagerTALO* screen = GetScreenManagerPtr()) {
        screen->SetStereo3DMode(mode);
    }
}

}  // namespace

void InstallTALOPlatformServices(MoviePlayback* movie) {
    // Static, because the address handed over below must stay valid after the return. A second
    // call only swaps the movie pointer in the same object. The movie player is not owned and must
    // outlive its use here.
    static TALOPlatformServices services;
    services.movie = movie;
    SetPlatformServices(&services);
    SetPlatformStereo3DModeFunction(ShowStereoMode);
}
