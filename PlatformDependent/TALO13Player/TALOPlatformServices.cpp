#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"

#include "PlatformDependent/TALO13Player/PlayerEntry.h"
#include "PlatformDependent/TALO13Player/PlayerPrefs.h"
#include "PlatformDependent/TALO13Player/SystemInfo.h"
#include "PlatformDependent/TALO13Player/TVInput.h"

void TALOPlatformServices::ResetInputState() { GetTVInput().ResetTVInputState(); }
Quaternionf TALOPlatformServices::GetGyroAttitude(int remote) { return GetTVInput().GetGyroAttitude(remote); }
Vector3f TALOPlatformServices::GetGyroGravity(int remote) { return GetTVInput().GetGyroGravity(remote); }
Vector3f TALOPlatformServices::GetGyroUserAcceleration(int remote) {
    return GetTVInput().GetGyroUserAcceleration(remote);
}
Vector3f TALOPlatformServices::GetGyroRotationRate(int remote) { return GetTVInput().GetGyroRotationRate(remote); }
bool TALOPlatformServices::IsGyroEnabled(int remote) { return GetTVInput().IsGyroEnabled(remote); }
void TALOPlatformServices::SetGyroEnabled(int remote, bool enabled) { GetTVInput().SetGyroEnabled(remote, enabled); }
float TALOPlatformServices::GetGyroUpdateInterval(int remote) { return GetTVInput().GetGyroUpdateInterval(remote); }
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
int TALOPlatformServices::GetTargetFrameRate() { return ::GetTargetFrameRate(); }
void TALOPlatformServices::SetTargetFrameRate(int rate) { ::SetTargetFrameRate(rate); }

void InstallTALOPlatformServices() {
    static TALOPlatformServices services;
    SetPlatformServices(&services);
}
