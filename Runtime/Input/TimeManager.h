#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

// One clock: its time, the time of the frame before, and the step between them.
struct TimeHolder {
    double curFrameTime = 0.0;
    double lastFrameTime = 0.0;
    float deltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float invDeltaTime = 0.0f;
};

// Where the time manager reads its clocks and how it waits. Game time and the frame-rate
// wait follow the frame clock, which the player's entry sets to the TV layer's clock (virtual
// in unpaced runs); the real time since start-up stays real, so that it moves within a frame.
// An unset frame clock is the real one; unset entries use a monotonic clock of the process
// and a thread sleep.
struct TimeSources {
    double (*realtime)() = nullptr;
    double (*frameClock)() = nullptr;
    void (*sleep)(double seconds) = nullptr;
};

// Game time: a dynamic clock advanced once per rendered frame, a fixed clock advanced in
// whole fixed timesteps behind it, and the active one of the two that everything reads.
class TimeManager : public GlobalGameManager {
public:
    TimeManager(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 5; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    // Once per player-loop step, after Sync.
    virtual void Update();

    // One fixed step when it fits behind the dynamic clock.
    bool StepFixedTime();
    // Waits out the rest of the frame for a target frame rate; 0 or below does not wait.
    void Sync(int targetFrameRate);
    void ResetTime();
    void SetPause();
    void DidSyncLevelLoad();
    void SetTime(double time);
    void SetFixedDeltaTime(float fixedDeltaTime);
    void SetMaximumDeltaTime(float maximumDeltaTime);
    void SetTimeScale(float scale);
    void SetCaptureFramerate(int rate) { m_CaptureFramerate = rate; }

    double GetRealtime() const;
    double GetCurTime() const { return m_ActiveTime.curFrameTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.curFrameTime + m_LevelLoadOffset; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.invDeltaTime; }
    double GetFixedTime() const { return m_FixedTime.curFrameTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    float GetTimeScale() const { return m_TimeScale; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    int GetCaptureFramerate() const { return m_CaptureFramerate; }
    bool IsUsingFixedTimeStep() const { return m_ActiveIsFixed; }
    const TimeHolder& GetDynamicTime() const { return m_DynamicTime; }
    double GetZeroTime() const { return m_ZeroTime; }
    double GetLastSyncTime() const { return m_LastSyncTime; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void SetTimeSources(const TimeSources& sources);

    static constexpr float kMinimumFixedTimestep = 0.0001f;
    static constexpr float kMaximumFixedTimestep = 10.0f;
    static constexpr int kSettingsMetaFlags = 0x800;

private:
    // Fixed step, maximum step and scale within the ranges the setters keep.
    void ClampStoredSettings();
    void UseDynamicTime();
    void UseFixedTime();

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrame;
    bool m_FirstFrameAfterPause;
    bool m_FirstFixedFrame;
    bool m_ActiveIsFixed;
    int m_FrameCount;
    int m_RenderedFrameCount;
    int m_CaptureFramerate;
    double m_ZeroTime;
    double m_RealZeroTime;
    double m_LevelLoadOffset;
    double m_TimeSinceZero;
    float m_TimeScale;
    float m_MaximumTimestep;
    double m_LastSyncTime;
};

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep", kSettingsMetaFlags);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kSettingsMetaFlags);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kSettingsMetaFlags);
}

// The manager in its global slot; null before the global managers are loaded.
TimeManager* GetTimeManagerPtr();
TimeManager& GetTimeManager();

// The active clock's values, 0 (1 for the inverse) while there is no time manager.
double GetCurTime();
float GetDeltaTime();
float GetInvDeltaTime();
