/*
 * Lets managed scripts read and change the engine clock. The functions take no object: they fetch
 * the TimeManager and pass a single value through, narrowing some readings to float. kNames and
 * kFunctions list them in the same order, and the binding unit at the end takes both tables.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/Input/TimeManager.h"

namespace {

// Fetched anew on each call, so no reference to the manager is kept in between.
TimeManager& Time() { return GetTimeManager(); }

// Near 100000 seconds, neighbouring floats are 1/128 second apart, so the difference of two late
// readings is coarse; get_deltaTime hands over the manager's own step instead.
float Time_get_time() { return static_cast<float>(Time().GetCurTime()); }
float Time_get_timeSinceLevelLoad() { return static_cast<float>(Time().GetTimeSinceLevelLoad()); }
float Time_get_deltaTime() { return Time().GetDeltaTime(); }
float Time_get_smoothDeltaTime() { return Time().GetSmoothDeltaTime(); }
float Time_get_fixedDeltaTime() { return Time().GetFixedDeltaTime(); }
float Time_get_fixedTime() { return static_cast<float>(Time().GetFixedTime()); }
int Time_get_frameCount() { return Time().GetFrameCount(); }
int Time_get_renderedFrameCount() { return Time().GetRenderedFrameCount(); }
float Time_get_timeScale() { return Time().GetTimeScale(); }
float Time_get_maximumDeltaTime() { return Time().GetMaximumDeltaTime(); }
int Time_get_captureFramerate() { return Time().GetCaptureFramerate(); }
float Time_get_realtimeSinceStartup() { return static_cast<float>(Time().GetRealtime()); }
// The setters pass the value on with no check or clamp here, so a limit on it can only come from
// TimeManager.
void Time_set_fixedDeltaTime(float value) { Time().SetFixedDeltaTime(value); }
void Time_set_maximumDeltaTime(float value) { Time().SetMaximumDeltaTime(value); }
void Time_set_timeScale(float value) { Time().SetTimeScale(value); }
void Time_set_captureFramerate(int value) { Time().SetCaptureFramerate(value); }

const char* const kNames[] = {
    "OrvexEngine.Time::get_time",
    "OrvexEngine.Time::get_timeSinceLevelLoad",
    "OrvexEngine.Time::get_deltaTime",
    "OrvexEngine.Time::get_smoothDeltaTime",
    "OrvexEngine.Time::get_fixedDeltaTime",
    "OrvexEngine.Time::get_fixedTime",
    "OrvexEngine.Time::get_frameCount",
    "OrvexEngine.Time::get_renderedFrameCount",
    "OrvexEngine.Time::get_timeScale",
    "OrvexEngine.Time::get_maximumDeltaTime",
    "OrvexEngine.Time::get_captureFramerate",
    "OrvexEngine.Time::get_realtimeSinceStartup",
    "OrvexEngine.Time::set_fixedDeltaTime",
    "OrvexEngine.Time::set_maximumDeltaTime",
    "OrvexEngine.Time::set_timeScale",
    "OrvexEngine.Time::set_captureFramerate",
    nullptr,
};

// Entry i belongs to name i. The element type is const void*, so the compiler won't notice two
// swapped lines, even between a float getter and an int one.
const void* const kFunctions[] = {
    ORVEX_BINDING(Time_get_time),
    ORVEX_BINDING(Time_get_timeSinceLevelLoad),
    ORVEX_BINDING(Time_get_deltaTime),
    ORVEX_BINDING(Time_get_smoothDeltaTime),
    ORVEX_BINDING(Time_get_fixedDeltaTime),
    ORVEX_BINDING(Time_get_fixedTime),
    ORVEX_BINDING(Time_get_frameCount),
    ORVEX_BINDING(Time_get_renderedFrameCount),
    ORVEX_BINDING(Time_get_timeScale),
    ORVEX_BINDING(Time_get_maximumDeltaTime),
    ORVEX_BINDING(Time_get_captureFramerate),
    ORVEX_BINDING(Time_get_realtimeSinceStartup),
    ORVEX_BINDING(Time_set_fixedDeltaTime),
    ORVEX_BINDING(Time_set_maximumDeltaTime),
    ORVEX_BINDING(Time_set_timeScale),
    ORVEX_BINDING(Time_set_captureFramerate),
};

}  // namespace

ORVEX_BINDING_UNIT(TimeBindings, "Time", kNames, kFunctions)
