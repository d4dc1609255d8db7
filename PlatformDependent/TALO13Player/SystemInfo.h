#pragma once

#include <string>

// What the TV edition answers about the machine and the platform.
namespace systeminfo {

// Real seconds since the first call, which returns 0 and happens on the main thread before
// any other thread exists. Monotonic: a wall clock set back would stall whoever waits on it.
double GetRealtimeSinceStartup();

// Seconds of the TV layer's clock since its first reading, which game time follows: real
// time on a display, and while the virtual clock runs (unpaced headless runs) that clock, one
// frame period a frame, so that game time, the sound and the frames agree on every machine.
double GetTVClockSinceStartup();

// The clock behind GetTVClockSinceStartup, fed its readings: from 0 at the first, and
// continuing from where it stood when it changes between the virtual and the monotonic clock.
class StartupClock {
public:
    double Read(bool virtualClock, long long virtualMicroseconds, double monotonicSeconds);

private:
    bool m_Started = false;
    bool m_OnVirtualClock = false;
    long long m_VirtualBase = 0;
    double m_MonotonicBase = 0.0;
    double m_Offset = 0.0;
    double m_Last = 0.0;
};

const char* GetDeviceModelCode();
const char* GetDeviceName();
// The identifier text of the TV's system information; empty when the TV does not answer.
std::string GetDeviceUniqueIdentifier();
std::string GetOperatingSystem();

// The "processor" entries and the first "model name" of a cpuinfo file.
struct CpuInfo {
    int processorCount = 0;
    std::string processorType;
};
CpuInfo ReadCpuInfo(const std::string& path);
int GetProcessorCount();
std::string GetProcessorType();
int GetPhysicalMemoryMB();

// The scripting language value of an ISO 639-2 code; kSystemLanguageUnknown when none.
const int kSystemLanguageUnknown = 40;
int SystemLanguageFromCode(const char* code);
int GetSystemLanguage();

// The TV's save folder; empty when the TV does not answer.
std::string GetPersistentDataFolder();
std::string GetTemporaryCachePath();

void OpenURL(const std::string& url);
std::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(const std::string& text);

// "<data folder>/Plugins/<name>.so" when that is a file, else the name unchanged.
std::string FindNativePlugin(const std::string& dataFolder, const std::string& name);

}  // namespace systeminfo
