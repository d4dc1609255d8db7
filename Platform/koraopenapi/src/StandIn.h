#pragma once

#include "koraopenapi/KoraSystem.h"
#include "Backend.h"
#include "InputScript.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KoraInternal {

// What the environment asks of the stand-in, read once at initialisation.
struct Settings {
    std::string inputScriptPath;
    std::string captureFolder;
    long captureEvery = 60;
    double frameRate = 60.0;
    bool virtualClock = true;
    std::string saveDirectory;
    std::string language = "eng";
    std::string deviceId = "KORA-STANDIN-0001";
    bool multisample = true;

    static Settings fromEnvironment();
};

// The state of one initialised session of the API.
struct StandIn {
    bool initialized = false;
    KORA_SYSTEM_CALLBACKS_T callbacks = {nullptr, nullptr, nullptr};
    std::unique_ptr<Backend> backend;
    Settings settings;
    unsigned int width = 1280;
    unsigned int height = 720;

    std::vector<InputEvent> script;
    size_t nextScriptEvent = 0;
    long frame = 0;
    int pointerX = 0;
    int pointerY = 0;
    bool captureFailed = false;
    std::chrono::steady_clock::time_point nextFrameDue;
    signed char volumes[KORA_VOLUME_OUTPUT_COUNT] = {50, 50, 50, 50};
};

// Where the virtual clock starts: 2026-01-01 00:00 UTC, a fixed day for every run.
const int64_t kVirtualClockStart = 1767225600LL * 1000000LL;

// Frames a second of the virtual clock: the loop's pace, 60 when it runs unpaced.
double virtualFrameRate(const Settings& settings);
inline double virtualFramePeriod(const Settings& settings) { return 1.0 / virtualFrameRate(settings); }

// The stand-in's own clock in microseconds (see KORA_STANDIN_ClockMicroseconds).
int64_t clockMicroseconds();

// The mute button outlives sessions, as on the set.
bool& muted();

StandIn& standIn();

// Errors of the stand-in itself, on standard error.
void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Records a call; returns true when a test forced its result, which is then in `status`.
bool journalCall(const char* function, const std::string& arguments, int& status);

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The TV device ids of motion remote 0 or 1: its pointer and its sensor.
inline uint32_t pointerDeviceId(int remote) { return static_cast<uint32_t>(2 * remote + 1); }
inline uint32_t sensorDeviceId(int remote) { return static_cast<uint32_t>(2 * remote + 2); }

// Hands a sensor sample to the registered sensor callback when its type was registered.
void deliverSensorSample(const InputEvent& event);
// Hands a game-pad event to the registered game-pad callback.
void deliverGamepadEvent(const InputEvent& event);

}  // namespace KoraInternal
