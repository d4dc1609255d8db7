/*
 * Answers questions about the machine from the TV's system calls, from Linux (uname, sysinfo, the
 * cpuinfo file) and from fixed values. Machine data is not kept: each query asks again, and a
 * failed call gives a fallback such as empty text, the unknown language or 64 MB. State lives only
 * in the clocks' bases and the copy text. Real time reads the monotonic clock directly, while the
 * TV clock passes its readings through one shared StartupClock.
 */
#include "PlatformDependent/TALO13Player/SystemInfo.h"

#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <koraopenapi/KoraStandIn.h>
#include <koraopenapi/KoraSystem.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace systeminfo {

namespace {

struct LanguageRow {
    const char* code;
    int language;
};

// Searched in order; "fre" is the bibliographic form of "fra". No row gives 31.
const LanguageRow kLanguages[] = {
    {"afr", 0},  {"ara", 1},  {"eus", 2},  {"bel", 3},  {"bul", 4},  {"cat", 5},  {"zho", 6},  {"ces", 7},
    {"dan", 8},  {"nld", 9},  {"eng", 10}, {"est", 11}, {"fao", 12}, {"fin", 13}, {"fra", 14}, {"fre", 14},
    {"deu", 15}, {"ell", 16}, {"heb", 17}, {"hun", 18}, {"isl", 19}, {"ind", 20}, {"ita", 21}, {"jpn", 22},
    {"kor", 23}, {"lav", 24}, {"lit", 25}, {"nob", 26}, {"pol", 27}, {"por", 28}, {"ron", 29}, {"rus", 30},
    {"slk", 32}, {"slv", 33}, {"spa", 34}, {"swe", 35}, {"tha", 36}, {"tur", 37}, {"ukr", 38}, {"vie", 39},
};

double MonotonicSeconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The getter and the setter share this one string, built at first use. It stays inside the process
// and has no lock.
std::string& CopyBuffer() {
    static std::string text;
    return text;
}

}  // namespace

double StartupClock::Read(bool virtualClock, long long virtualMicroseconds, double monotonicSeconds) {
    // The first reading and each change of clock take new bases and go on from the last result.
    // Monotonic 100.0 gives 0 and 105.0 gives 5; a change to the virtual clock at count V gives 5
    // again, and V + 16000 then gives 5.016. Without the offset, time would fall back to 0 at each
    // change.
    if (!m_Started || virtualClock != m_OnVirtualClock) {
        m_Offset = m_Last;
        m_VirtualBase = virtualMicroseconds;
        m_MonotonicBase = monotonicSeconds;
        m_OnVirtualClock = virtualClock;
        m_Started = true;
    }
    // The virtual clock counts microseconds since 1970: subtracted whole, before a double
    // would round them.
    m_Last = m_Offset + (virtualClock ? static_cast<double>(virtualMicroseconds - m_VirtualBase) * 1e-6
                                      : monotonicSeconds - m_MonotonicBase);
    return m_Last;
}

double GetRealtimeSinceStartup() {
    const double now = MonotonicSeconds();
    // Set once, from the first call's own reading, which makes that call return exactly 0.
    static const double base = now;
    return now - base;
}

double GetTVClockSinceStartup() {
    static std::mutex lock;
    static StartupClock clock;
    const bool virtualClock = KORA_STANDIN_IsVirtualClock() != 0;
    // The 0 is not used while the monotonic clock runs, and a later change to the virtual clock
    // takes a new base.
    const long long virtualMicroseconds = virtualClock ? static_cast<long long>(KORA_STANDIN_ClockMicroseconds()) : 0;
    const double monotonic = MonotonicSeconds();
    // Read changes the bases and the last result, so threads must take turns.
    std::lock_guard<std::mutex> guard(lock);
    return clock.Read(virtualClock, virtualMicroseconds, monotonic);
}

const char* GetDeviceModelCode() { return "R27"; }

const char* GetDeviceName() { return "VX"; }

std::string GetDeviceUniqueIdentifier() {
    KORA_SYSTEM_INFO_T info;
    std::memset(&info, 0, sizeof(info));
    if (KORA_SYSTEM_GetSystemInfo(&info) != 0) {
        return std::string();
    }
    // The TV may fill the field to its end without a NUL.
    return std::string(info.identifier, strnlen(info.identifier, sizeof(info.identifier)));
}

std::string GetOperatingSystem() {
    utsname names;
    if (uname(&names) != 0) {
        return std::string();
    }
    return names.version;
}

// Splits each line at its first colon and trims the key, as cpuinfo pads its keys with tabs. A
// file that cannot be opened gives a count of 0 and an empty type.
CpuInfo ReadCpuInfo(const std::string& path) {
    CpuInfo info;
    std::ifstream file(path.c_str());
    std::string line;
    bool typeFound = false;
    while (std::getline(file, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string key = Trim(line.substr(0, colon), " \t");
        if (key == "processor") {
            ++info.processorCount;
        } else if (key == "model name" && !typeFound) {
            info.processorType = Trim(line.substr(colon + 1), " \t");
            typeFound = true;
        }
    }
    return info;
}

int GetProcessorCount() { return ReadCpuInfo("/proc/cpuinfo").processorCount; }

std::string GetProcessorType() { return ReadCpuInfo("/proc/cpuinfo").processorType; }

int GetPhysicalMemoryMB() {
    struct sysinfo info;
    if (sysinfo(&info) != 0) {
        return 64;
    }
    // totalram counts units of mem_unit bytes. It is widened before the multiplication, which
    // could overflow a 32-bit long; the shift then turns bytes into whole megabytes, so 2147483648
    // gives 2048.
    return static_cast<int>((static_cast<unsigned long long>(info.totalram) * info.mem_unit) >> 20);
}

int SystemLanguageFromCode(const char* code) {
    if (code == nullptr) {
        return kSystemLanguageUnknown;
    }
    for (const LanguageRow& row : kLanguages) {
        // An exact match with case: "eng" gives 10, "ENG" gives the unknown value.
        if (std::strcmp(row.code, code) == 0) {
            return row.language;
        }
    }
    return kSystemLanguageUnknown;
}

int GetSystemLanguage() {
    char code[KORA_LANGUAGE_SIZE] = {};
    if (KORA_SYSTEM_GetLanguage(code) != 0) {
        return kSystemLanguageUnknown;
    }
    // Ends the text inside the buffer even if the call filled it completely, since strcmp reads up
    // to a NUL.
    code[KORA_LANGUAGE_SIZE - 1] = '\0';
    return SystemLanguageFromCode(code);
}

std::string GetPersistentDataFolder() {
    char folder[KORA_SAVE_DIRECTORY_SIZE] = {};
    if (KORA_SYSTEM_GetSaveDirectory(folder) != 0) {
        return std::string();
    }
    return std::string(folder, strnlen(folder, sizeof(folder)));
}

std::string GetTemporaryCachePath() {
    LogDebugMessage("GetTemporaryCachePath() not supported on this platform", 0,
                    "PlatformDependent/TALO13Player/SystemInfo", 222, kError);
    return std::string();
}

void OpenURL(const std::string&) {}

std::string GetSystemCopyBuffer() { return CopyBuffer(); }

void SetSystemCopyBuffer(const std::string& text) { CopyBuffer() = text; }

std::string FindNativePlugin(const std::string& dataFolder, const std::string& name) {
    std::string candidate = AppendExtension(JoinPath(JoinPath(dataFolder, "Plugins"), name), "so");
    // Handing back the bare name leaves it to the caller to look for the library elsewhere.
    return IsRegularFile(candidate) ? candidate : name;
}

}  // namespace systeminfo
