#include "Runtime/Input/TimeManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <chrono>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

namespace {

constexpr float kDefaultFixedTimestep = 0.02f;
constexpr float kDefaultMaximumTimestep = 1.0f / 3.0f;
// The step of a frame that starts time, follows a pause or has no real elapsed time.
constexpr float kStartFrameDelta = 0.02f;
constexpr double kMinimumFrameAdvance = 0.00001;
constexpr int kSpinsPerClockCheck = 1000;

double ProcessRealtime() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TimeSources gSources;

double Realtime() { return gSources.realtime ? gSources.realtime() : ProcessRealtime(); }

double FrameClock() { return gSources.frameClock ? gSources.frameClock() : Realtime(); }

void SleepFor(double seconds) {
    if (gSources.sleep) {
        gSources.sleep(seconds);
    } else {
        Thread::Sleep(seconds);
    }
}

float SafeInverse(float x) { return x > 0.00001f ? 1.0f / x : 1.0f; }

void UpdateSmoothDelta(TimeHolder& clock) {
    clock.smoothDeltaTime = clock.smoothDeltaTime != 0.0f ? 0.8f * clock.smoothDeltaTime + 0.2f * clock.deltaTime
                                                          : clock.deltaTime;
}

float ClampFixedTimestep(float timestep) {
    // NaN compares false both ways; it takes the smallest step.
    if (!(timestep >= TimeManager::kMinimumFixedTimestep)) {
        return TimeManager::kMinimumFixedTimestep;
    }
    return std::min(timestep, TimeManager::kMaximumFixedTimestep);
}

// A frame advances by at most the maximum times the scale: both bounded, so are a frame's
// fixed steps. The maximum gets the fixed step's own range, and never less than the step.
float ClampMaximumTimestep(float maximum, float fixedTimestep) {
    if (!(maximum >= fixedTimestep)) {
        return fixedTimestep;
    }
    return std::min(maximum, TimeManager::kMaximumFixedTimestep);
}

const char* const kTimeScaleRangeError = "Time.timeScale is out of range. Needs to be between 0.01 and 100.";

}  // namespace

void TimeManager::SetTimeSources(const TimeSources& sources) { gSources = sources; }

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_FirstFrame(true),
      m_FirstFrameAfterPause(true),
      m_FirstFixedFrame(true),
      m_ActiveIsFixed(false),
      m_FrameCount(0),
      m_RenderedFrameCount(0),
      m_CaptureFramerate(0),
      m_ZeroTime(0.0),
      m_RealZeroTime(0.0),
      m_LevelLoadOffset(0.0),
      m_TimeSinceZero(0.0),
      m_TimeScale(1.0f),
      m_MaximumTimestep(kDefaultMaximumTimestep),
      m_LastSyncTime(0.0) {
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    m_FixedTime.smoothDeltaTime = kDefaultFixedTimestep;
    m_FixedTime.invDeltaTime = 1.0f / kDefaultFixedTimestep;
    ResetTime();
}

void TimeManager::RegisterClass() { RegisterClassOf<TimeManager>(GlobalGameManager::GetClassIDStatic(), "TimeManager", false); }

void TimeManager::WakeAfterLoad(int mode) {
    (void)mode;
    // Stored data may hold any value; the consistency check clamps them the same way.
    ClampStoredSettings();
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency() { ClampStoredSettings(); }

void TimeManager::ClampStoredSettings() {
    m_FixedTime.deltaTime = ClampFixedTimestep(m_FixedTime.deltaTime);
    m_MaximumTimestep = ClampMaximumTimestep(m_MaximumTimestep, m_FixedTime.deltaTime);
    // The setter's rule: a stored scale it would refuse is not taken either.
    if (!(m_TimeScale < 100.0f)) {
        ErrorString(kTimeScaleRangeError);
        m_TimeScale = 1.0f;
    }
}

void TimeManager::UseDynamicTime() {
    m_ActiveTime = m_DynamicTime;
    m_ActiveIsFixed = false;
}

void TimeManager::UseFixedTime() {
    m_ActiveTime = m_FixedTime;
    m_ActiveIsFixed = true;
}

void TimeManager::SetTime(double time) {
    m_DynamicTime.lastFrameTime = m_DynamicTime.curFrameTime;
    m_DynamicTime.curFrameTime = time;
    m_DynamicTime.deltaTime =
        time == 0.0 ? kStartFrameDelta : static_cast<float>(time - m_DynamicTime.lastFrameTime);
    m_DynamicTime.invDeltaTime = SafeInverse(m_DynamicTime.deltaTime);
    UpdateSmoothDelta(m_DynamicTime);
    UseDynamicTime();
    m_ZeroTime = FrameClock() - time;
}

void TimeManager::Update() {
    ++m_FrameCount;
    ++m_RenderedFrameCount;
    double current = m_DynamicTime.curFrameTime;
    if (m_CaptureFramerate > 0) {
        SetTime(current + (1.0 / m_CaptureFramerate) * m_TimeScale);
        return;
    }
    if (m_FirstFrame) {
        m_FirstFrame = false;
        return;
    }
    if (m_FirstFrameAfterPause) {
        m_FirstFrameAfterPause = false;
        SetTime(current + m_TimeScale * kStartFrameDelta);
        return;
    }
    m_TimeSinceZero = FrameClock() - m_ZeroTime;
    double elapsed = m_TimeSinceZero - current;
    if (elapsed > m_MaximumTimestep) {
        // A hitch advances game time by the cap only; SetTime moves the zero to now.
        SetTime(current + m_MaximumTimestep * m_TimeScale);
    } else if (elapsed < kMinimumFrameAdvance) {
        SetTime(current + kMinimumFrameAdvance);
    } else if (std::fabs(m_TimeScale - 1.0f) < 0.000001f) {
        m_DynamicTime.lastFrameTime = current;
        m_DynamicTime.curFrameTime = m_TimeSinceZero;
        m_DynamicTime.deltaTime = static_cast<float>(elapsed);
        m_DynamicTime.invDeltaTime = SafeInverse(m_DynamicTime.deltaTime);
        UpdateSmoothDelta(m_DynamicTime);
        UseDynamicTime();
    } else {
        SetTime(current + static_cast<float>(elapsed) * m_TimeScale);
    }
}

bool TimeManager::StepFixedTime() {
    // A scaled frame may advance game time by the maximum allowed timestep times the scale;
    // the fixed clock catches up by at most the maximum itself and drops the rest, so one
    // frame's steps stay below maximum / fixed timestep whatever the stored settings.
    if (m_DynamicTime.curFrameTime - m_FixedTime.curFrameTime > m_MaximumTimestep + m_FixedTime.deltaTime) {
        m_FixedTime.curFrameTime = m_DynamicTime.curFrameTime - m_MaximumTimestep;
    }
    double next = m_FixedTime.curFrameTime + m_FixedTime.deltaTime;
    // Written so that a frame time that is not a number (an infinite scale's) grants no step.
    if (!(next <= m_DynamicTime.curFrameTime) && !m_FirstFixedFrame) {
        UseDynamicTime();
        return false;
    }
    m_FixedTime.lastFrameTime = m_FixedTime.curFrameTime;
    if (!m_FirstFixedFrame) {
        m_FixedTime.curFrameTime = next;
    }
    UseFixedTime();
    m_FirstFixedFrame = false;
    return true;
}

void TimeManager::ResetTime() {
    m_DynamicTime.curFrameTime = 0.0;
    m_DynamicTime.lastFrameTime = 0.0;
    m_FixedTime.curFrameTime = 0.0;
    m_FixedTime.lastFrameTime = 0.0;
    bool playing = IsPlayerRunning();
    m_DynamicTime.deltaTime = playing ? kStartFrameDelta : 0.0f;
    m_DynamicTime.invDeltaTime = playing ? 1.0f / kStartFrameDelta : 0.0f;
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
    UseDynamicTime();
    m_FirstFrame = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrame = true;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;
    m_LevelLoadOffset = 0.0;
    m_ZeroTime = FrameClock();
    m_RealZeroTime = Realtime();
    m_CaptureFramerate = 0;
    m_TimeSinceZero = 0.0;
}

void TimeManager::SetPause() { m_FirstFrameAfterPause = true; }

void TimeManager::DidSyncLevelLoad() { m_LevelLoadOffset = -m_DynamicTime.curFrameTime; }

void TimeManager::SetFixedDeltaTime(float fixedDeltaTime) {
    m_FixedTime.deltaTime = ClampFixedTimestep(fixedDeltaTime);
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
    m_MaximumTimestep = std::max(m_MaximumTimestep, m_FixedTime.deltaTime);
}

void TimeManager::SetMaximumDeltaTime(float maximumDeltaTime) {
    m_MaximumTimestep = std::max(maximumDeltaTime, m_FixedTime.deltaTime);
}

void TimeManager::SetTimeScale(float scale) {
    // Written so that NaN is refused too.
    if (scale < 100.0f) {
        m_TimeScale = scale;
        return;
    }
    ErrorString(kTimeScaleRangeError);
}

double TimeManager::GetRealtime() const { return Realtime() - m_RealZeroTime; }

void TimeManager::Sync(int targetFrameRate) {
    double now = FrameClock();
    if (targetFrameRate <= 0) {
        m_LastSyncTime = now;
        return;
    }
    double target = 1.0 / targetFrameRate - 0.0001;
    double elapsed = now - m_LastSyncTime;
    bool clockMoved = std::fabs(static_cast<float>(now) - static_cast<float>(m_LastSyncTime)) >= 0.000001f;
    if (!clockMoved || elapsed >= target) {
        m_LastSyncTime = now;
        return;
    }
    SleepFor(target - elapsed);
    // The sleep undershoots by the scheduler's slack; the last part is spun. A clock that
    // stops advancing ends the spin instead of hanging the loop.
    double lastCheck = FrameClock();
    int spins = 0;
    while (FrameClock() - m_LastSyncTime < target) {
        if (++spins < kSpinsPerClockCheck) {
            continue;
        }
        spins = 0;
        double reading = FrameClock();
        if (reading == lastCheck) {
            break;
        }
        lastCheck = reading;
    }
    m_LastSyncTime += target;
}

TimeManager* GetTimeManagerPtr() { return GetGlobalManagerTyped<TimeManager>(kTimeManager); }

TimeManager& GetTimeManager() {
    TimeManager* manager = GetTimeManagerPtr();
    AssertMsg(manager != nullptr, "The time manager is used before the global managers are loaded");
    return *manager;
}

double GetCurTime() {
    TimeManager* manager = GetTimeManagerPtr();
    return manager ? manager->GetCurTime() : 0.0;
}

float GetDeltaTime() {
    TimeManager* manager = GetTimeManagerPtr();
    return manager ? manager->GetDeltaTime() : 0.0f;
}

float GetInvDeltaTime() {
    TimeManager* manager = GetTimeManagerPtr();
    return manager ? manager->GetInvDeltaTime() : 1.0f;
}
