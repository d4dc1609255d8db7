/*
 * Checks the game clock against time sources the tests control. A test moves the fake real time
 * and calls Update, which turns the real frame into a capped and scaled advance of game time;
 * StepFixedTime then lets the fixed clock catch up in whole steps and makes it the active clock
 * until it returns false. Sync, the frame-rate wait, and the loading of stored settings are
 * checked on the same fixture. The fake clocks are static, so their state outlasts a test and has
 * to be set again before use.
 */
#include "Runtime/Input/TimeManager.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"

#include <gtest/gtest.h>

namespace {

// Real time as the test sets it; a sleep moves it on by what was asked.
struct FakeClock {
    static inline double now = 100.0;
    static inline double slept = 0.0;
    static inline int reads = 0;
    static inline double advancePerRead = 0.0;

    static double Read() {
        // Counting reads lets a test bound how long a wait spins, or show that it does not touch
        // real time.
        ++reads;
        now += advancePerRead;
        return now;
    }
    static void Sleep(double seconds) {
        slept += seconds;
        now += seconds;
    }
};

// The TV layer's clock of an unpaced run: it moves only when the test ends a frame.
struct VirtualFrameClock {
    static inline double now = 0.0;
    static double Read() { return now; }
};

class TimeManagerTest : public ::testing::Test {
protected:
    // The fake sources go in before the manager is made, so whatever time it takes at its start is
    // already the fake one.
    void SetUp() override {
        FakeClock::now = 100.0;
        FakeClock::slept = 0.0;
        FakeClock::reads = 0;
        FakeClock::advancePerRead = 0.0;
        TimeSources sources;
        sources.realtime = FakeClock::Read;
        sources.sleep = FakeClock::Sleep;
        TimeManager::SetTimeSources(sources);
        SetPlayerRunning(true);
        manager.reset(new ScopedGlobalManager<TimeManager>(kTimeManager));
    }
    void TearDown() override {
        // The manager goes first, so it does not live on with the default clocks, which are shared
        // by the whole class.
        manager.reset();
        TimeManager::SetTimeSources(TimeSources());
    }

    // The first star reaches the scoped holder, the second the manager inside it.
    TimeManager& time() { return **manager; }
    // Runs the first frame, which leaves time at 0, and the frame after the start that
    // advances one start step; real time then counts from the second frame.
    void StartRunning() {
        time().Update();
        time().Update();
    }
    void Frame(double realSeconds) {
        FakeClock::now += realSeconds;
        time().Update();
    }

    // Held by pointer so that teardown can end the manager before the sources change, and so that
    // a test can swap in a fresh one.
    std::unique_ptr<ScopedGlobalManager<TimeManager> > manager;
};

}  // namespace

TEST_F(TimeManagerTest, TheFirstFrameStaysAtZeroAndTheNextAdvances) {
    // Real time spent before the first frame, such as loading, must not show up in game time.
    FakeClock::now += 0.5;
    time().Update();
    EXPECT_EQ(0.0, time().GetCurTime());
    // The first frame reports the start step of 0.02 as its delta although time stays at 0, so the
    // inverse is 50.
    EXPECT_FLOAT_EQ(0.02f, time().GetDeltaTime());
    EXPECT_FLOAT_EQ(50.0f, time().GetInvDeltaTime());
    EXPECT_EQ(1, time().GetFrameCount());

    time().Update();
    EXPECT_NEAR(0.02, time().GetCurTime(), 1e-7);
    Frame(0.03);
    EXPECT_NEAR(0.05, time().GetCurTime(), 1e-7);
    EXPECT_NEAR(0.03f, time().GetDeltaTime(), 1e-6);
    EXPECT_EQ(3, time().GetRenderedFrameCount());
}

TEST_F(TimeManagerTest, ResetWhileNotPlayingLeavesNoDelta) {
    SetPlayerRunning(false);
    time().ResetTime();
    // Outside play both the delta and its inverse are 0, unlike a step of no time during play,
    // whose inverse is 1.
    EXPECT_EQ(0.0f, time().GetDeltaTime());
    EXPECT_EQ(0.0f, time().GetInvDeltaTime());
    SetPlayerRunning(true);
}

// The cap applies to the real frame before scaling, so a 2 s stall at scale 2 advances 2 * 0.333 =
// 0.667 s. The 10 microsecond minimum is also judged on the real frame: at scale 0 a 50 ms frame
// adds nothing, yet a 1 microsecond frame adds 0.00001 s.
TEST_F(TimeManagerTest, FrameAdvanceFollowsTheCapsAndTheScale) {
    struct Case {
        const char* what;
        float timeScale;
        double realFrame;
        double advance;
    };
    const Case cases[] = {
        {"a 2 s stall is capped at the maximum", 1.0f, 2.0, 0.33333334f},
        {"a stall under scale 2 is capped at twice the maximum", 2.0f, 2.0, 2.0 * 0.33333334f},
        {"scale 0.5 halves a 40 ms frame", 0.5f, 0.04, 0.02},
        {"scale 1 follows real time", 1.0f, 0.016, 0.016},
        {"a 5 us frame still advances the minimum", 1.0f, 0.000005, 0.00001},
        {"scale 0 holds time still", 0.0f, 0.05, 0.0},
        {"scale 0 still adds the minimum on a tiny frame", 0.0f, 0.000001, 0.00001},
    };
    for (const Case& c : cases) {
        time().ResetTime();
        StartRunning();
        time().SetTimeScale(c.timeScale);
        // Read after the start-up frames, which may still run under the previous case's scale, so
        // only the one measured frame counts.
        double before = time().GetCurTime();
        Frame(c.realFrame);
        EXPECT_NEAR(c.advance, time().GetCurTime() - before, 1e-6) << c.what;
    }
}

TEST_F(TimeManagerTest, AfterAStallTheNextFrameMeasuresFromNow) {
    StartRunning();
    Frame(2.0);
    double afterStall = time().GetCurTime();
    Frame(0.01);
    // Of the 2 s stall, the part above the cap is dropped. If it were carried over, this 10 ms
    // frame would hit the cap as well.
    EXPECT_NEAR(0.01, time().GetCurTime() - afterStall, 1e-6);
}

TEST_F(TimeManagerTest, ScaledFramesMoveTheZeroTimeAlong) {
    StartRunning();
    time().SetTimeScale(0.5f);
    Frame(0.04);
    // Zero time is the real moment at which game time would have been 0. At scale 0.5 a 40 ms
    // frame adds only 20 ms, so zero time has to move on by the other 20 ms; otherwise the next
    // frame would count them again.
    EXPECT_NEAR(FakeClock::now - time().GetCurTime(), time().GetZeroTime(), 1e-9);
    double before = time().GetCurTime();
    Frame(0.04);
    EXPECT_NEAR(0.02, time().GetCurTime() - before, 1e-6);
}

TEST_F(TimeManagerTest, TheFrameAfterAPauseAdvancesOneScaledStartStep) {
    StartRunning();
    time().SetTimeScale(2.0f);
    time().SetPause();
    double before = time().GetCurTime();
    Frame(30.0);
    // The 30 s spent paused are thrown away, and the frame advances 0.02 * 2 = 0.04 s rather than
    // the capped stall.
    EXPECT_NEAR(0.04, time().GetCurTime() - before, 1e-6);
}

TEST_F(TimeManagerTest, CaptureFramerateAdvancesByItsStepWhateverRealTimeDoes) {
    StartRunning();
    time().SetTimeScale(2.0f);
    time().SetCaptureFramerate(25);
    // The step is 1 / 25 * 2 = 0.08 s. The real frames include none at all and one far above the
    // cap, so neither the minimum nor the cap may play a part.
    for (double real : {0.0, 0.5, 3.0}) {
        double before = time().GetCurTime();
        Frame(real);
        EXPECT_NEAR(0.08, time().GetCurTime() - before, 1e-9) << real;
    }
}

// A fixed step is granted only when it does not pass the frame's time. The loop has to run until
// the call returns false, since that is what makes the frame clock active again.
TEST_F(TimeManagerTest, FixedStepsCatchUpInWholeStepsBehindTheFrame) {
    time().SetTime(0.04);
    // The first step after a reset runs at fixed time 0 without advancing.
    ASSERT_TRUE(time().StepFixedTime());
    EXPECT_EQ(0.0, time().GetFixedTime());
    while (time().StepFixedTime()) {
    }
    EXPECT_NEAR(0.04, time().GetFixedTime(), 1e-7);
    EXPECT_FALSE(time().IsUsingFixedTimeStep());

    time().SetTime(0.05);
    // The next step would land on 0.06, past the frame at 0.05, so none is granted; the 0.01 s
    // left over count towards the next frame.
    EXPECT_FALSE(time().StepFixedTime());
    time().SetTime(0.10);
    std::vector<double> steps;
    while (time().StepFixedTime()) {
        // During a step the current time is the fixed clock's, not the frame's 0.10.
        steps.push_back(time().GetCurTime());
        EXPECT_TRUE(time().IsUsingFixedTimeStep());
        EXPECT_FLOAT_EQ(0.02f, time().GetDeltaTime());
    }
    ASSERT_EQ(3u, steps.size());
    EXPECT_NEAR(0.06, steps[0], 1e-7);
    EXPECT_NEAR(0.08, steps[1], 1e-7);
    EXPECT_NEAR(0.10, steps[2], 1e-7);
    EXPECT_NEAR(0.10, time().GetCurTime(), 1e-7);
    EXPECT_FALSE(time().IsUsingFixedTimeStep());
}

// Settings inside their ranges: a hitch advances game time by the maximum times the scale,
// but a frame's fixed steps cover no more than the maximum, and the clock then keeps pace.
TEST_F(TimeManagerTest, AScaledHitchCatchesUpByAtMostTheMaximumInFixedSteps) {
    struct Case {
        float fixedStep, maximum, scale;
    };
    // In the first row a 60 s hitch is cut to 10 s and scaled to 990 s, which would be 9,900,000
    // steps of 0.0001 s. In the last row even a 1/30 s frame scales to about 0.67 s, above the 0.5
    // s maximum, so ordinary frames are bounded too.
    const Case cases[] = {{0.0001f, 10.0f, 99.0f}, {0.02f, 1.0f / 3, 1.0f}, {0.001f, 0.5f, 20.0f}};
    for (const Case& c : cases) {
        manager.reset(new ScopedGlobalManager<TimeManager>(kTimeManager));
        time().SetFixedDeltaTime(c.fixedStep);
        time().SetMaximumDeltaTime(c.maximum);
        time().SetTimeScale(c.scale);
        StartRunning();
        // Whole steps in the maximum plus two to spare, for instance 16 + 2 = 18 for the second
        // row. The step at fixed time 0, which covers no time, needs room as well.
        const int bound = static_cast<int>(c.maximum / c.fixedStep) + 2;
        for (double real : {60.0, 1.0 / 30, 1.0 / 30}) {
            Frame(real);
            int steps = 0;
            // Stops one step past the bound, so a runaway clock fails the check instead of hanging
            // the test.
            while (steps <= bound && time().StepFixedTime()) {
                ++steps;
            }
            EXPECT_LE(steps, bound) << c.fixedStep << " " << c.scale << " after " << real;
            // Time beyond the maximum is skipped, not owed: after the loop the fixed clock trails
            // the frame by at most one step, with 1% of slack for rounding.
            EXPECT_LE(time().GetDynamicTime().curFrameTime - time().GetFixedTime(), c.fixedStep * 1.01) << c.scale;
        }
    }
}

TEST_F(TimeManagerTest, CurTimeAndInverseDeltaReadTheActiveClock) {
    StartRunning();
    Frame(0.025);
    Frame(0.025);
    EXPECT_EQ(time().GetDynamicTime().curFrameTime, GetCurTime());
    EXPECT_FLOAT_EQ(1.0f / time().GetDynamicTime().deltaTime, GetInvDeltaTime());
    EXPECT_NEAR(40.0f, GetInvDeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(time().GetDeltaTime(), GetDeltaTime());

    double frameTime = GetCurTime();
    int steps = 0;
    // Frame time is 0.02 + 0.025 + 0.025 = 0.07, so the steps run at 0, 0.02, 0.04 and 0.06.
    // Meanwhile the free functions give the fixed clock's time and its inverse step of 1 / 0.02 =
    // 50.
    while (time().StepFixedTime()) {
        ++steps;
        EXPECT_EQ(time().GetFixedTime(), GetCurTime());
        EXPECT_LE(GetCurTime(), frameTime);
        EXPECT_FLOAT_EQ(50.0f, GetInvDeltaTime());
    }
    EXPECT_GT(steps, 1);
    // Compared exactly, because the frame clock is put back as it was and not worked out again.
    EXPECT_EQ(frameTime, GetCurTime());
    EXPECT_NEAR(40.0f, GetInvDeltaTime(), 0.01f);
}

// Uses no fixture, so the manager slot is empty. The free functions must then answer with fixed
// values instead of reaching through a null pointer.
TEST(TimeManagerAccessors, WithoutATimeManagerReadZeroTimeAndUnitInverse) {
    StartObjectModel();
    ASSERT_EQ(nullptr, GetTimeManagerPtr());
    EXPECT_EQ(0.0, GetCurTime());
    EXPECT_EQ(0.0f, GetDeltaTime());
    EXPECT_EQ(1.0f, GetInvDeltaTime());
}

TEST_F(TimeManagerTest, AStepOfZeroTimeTakesTheStartDelta) {
    time().SetTime(0.0);
    // Setting time to 0 counts as a start, so the delta is the start step and not the zero
    // difference.
    EXPECT_FLOAT_EQ(0.02f, time().GetDeltaTime());
    time().SetTime(0.5);
    time().SetTime(0.5);
    // No time passed: the inverse does not divide by zero.
    EXPECT_EQ(0.0f, time().GetDeltaTime());
    EXPECT_EQ(1.0f, time().GetInvDeltaTime());
}

TEST_F(TimeManagerTest, TimeScaleOfAHundredOrNaNIsRefusedWithTheMessage) {
    ReportRecorder reports;
    time().SetTimeScale(3.0f);
    time().SetTimeScale(100.0f);
    time().SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    // A refused value leaves the last accepted scale in place. The upper limit itself is refused,
    // so 100 fails where 99 is taken elsewhere in these tests.
    EXPECT_EQ(3.0f, time().GetTimeScale());
    ASSERT_EQ(2u, reports.messages().size());
    EXPECT_EQ("Time.timeScale is out of range. Needs to be between 0.01 and 100.", reports.messages()[0]);
    time().SetTimeScale(-1.0f);
    EXPECT_EQ(-1.0f, time().GetTimeScale());
}

// The fixed step is held between 0.0001 and 10, and the maximum is raised to the fixed step
// whenever it would be smaller: a step of 0.5 lifts the maximum from 0.333 to 0.5.
TEST_F(TimeManagerTest, FixedTimestepAndMaximumAreClampedTogether) {
    struct Case {
        float fixed;
        float expectedFixed;
        float expectedMaximum;
    };
    const Case cases[] = {
        {0.02f, 0.02f, 0.33333334f},
        {0.0f, 0.0001f, 0.33333334f},
        {-5.0f, 0.0001f, 0.33333334f},
        {0.5f, 0.5f, 0.5f},
        {50.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        time().SetMaximumDeltaTime(1.0f / 3.0f);
        time().SetFixedDeltaTime(c.fixed);
        EXPECT_FLOAT_EQ(c.expectedFixed, time().GetFixedDeltaTime()) << c.fixed;
        EXPECT_FLOAT_EQ(c.expectedMaximum, time().GetMaximumDeltaTime()) << c.fixed;
    }
    time().SetFixedDeltaTime(0.02f);
    time().SetMaximumDeltaTime(0.01f);
    // The same rule holds from the other side: asking for a maximum of 0.01 gives the fixed step
    // of 0.02.
    EXPECT_FLOAT_EQ(0.02f, time().GetMaximumDeltaTime());
}

TEST_F(TimeManagerTest, SyncSleepsThenMovesTheSyncPointByExactlyOneFrame) {
    // With no earlier sync point to wait for, the first call just takes the present time as one.
    time().Sync(60);
    double syncPoint = time().GetLastSyncTime();
    EXPECT_EQ(FakeClock::now, syncPoint);

    FakeClock::now += 0.005;
    time().Sync(60);
    // The wait aims 0.1 ms short of a full frame. At 60 frames per second that is about 0.01657 s,
    // so after 5 ms of work some 0.01157 s are slept.
    double target = 1.0 / 60 - 0.0001;
    EXPECT_NEAR(target - 0.005, FakeClock::slept, 1e-9);
    EXPECT_GE(FakeClock::now - syncPoint, target - 1e-9);
    // The sync point moves by the target and not to the present time, so a sleep that runs long
    // does not add up over the frames.
    EXPECT_DOUBLE_EQ(syncPoint + target, time().GetLastSyncTime());

    // A frame longer than the target does not wait and takes the sync point to now.
    FakeClock::slept = 0.0;
    FakeClock::now += 0.1;
    time().Sync(60);
    EXPECT_EQ(0.0, FakeClock::slept);
    EXPECT_EQ(FakeClock::now, time().GetLastSyncTime());
}

TEST_F(TimeManagerTest, SyncStopsSpinningOnAClockThatStalls) {
    time().Sync(30);
    FakeClock::now += 0.001;
    // The sleep returns at once and the clock never moves: only the watchdog ends the spin.
    TimeSources stalled;
    stalled.realtime = FakeClock::Read;
    stalled.sleep = [](double) {};
    TimeManager::SetTimeSources(stalled);
    FakeClock::reads = 0;
    time().Sync(30);
    // Any finite limit on the spin ends the call; this bound also keeps that limit reasonably low.
    EXPECT_LT(FakeClock::reads, 5000);
}

// An unpaced run: game time and the frame-rate wait follow the frame clock, which holds still
// within a frame, however long the frame takes; the real time since start-up is real, so a
// script waiting on it within one frame sees it move.
TEST_F(TimeManagerTest, RealTimeMovesWithinAFrameWhileGameTimeFollowsTheFrameClock) {
    // An arbitrary start, far from the fake real time of 100, so mixing up the two clocks would
    // show at once. SetUp does not reset this clock.
    VirtualFrameClock::now = 7.0;
    TimeSources sources;
    sources.realtime = FakeClock::Read;
    sources.frameClock = VirtualFrameClock::Read;
    sources.sleep = [](double) {};
    TimeManager::SetTimeSources(sources);
    // Starts game time afresh after the change of clocks, so no difference between the old and the
    // new one enters a frame.
    time().ResetTime();
    StartRunning();

    const double waitStart = time().GetRealtime();
    FakeClock::now += 0.005;
    EXPECT_NEAR(0.005, time().GetRealtime() - waitStart, 1e-9);

    const double framePeriod = 1.0 / 60.0;
    // Real frames both far longer and far shorter than the period must give the same 1/60 s of
    // game time.
    for (double realFrame : {0.2, 0.0001, 1.5}) {
        const double before = time().GetCurTime();
        FakeClock::now += realFrame;
        VirtualFrameClock::now += framePeriod;
        time().Update();
        EXPECT_NEAR(framePeriod, time().GetCurTime() - before, 1e-9) << realFrame << " s of real time";
    }
    EXPECT_NEAR(0.005 + 0.2 + 0.0001 + 1.5, time().GetRealtime() - waitStart, 1e-9);

    // The frame-rate wait measures the frame clock too: it waits for no real time.
    time().Sync(30);
    VirtualFrameClock::now += 0.001;
    FakeClock::reads = 0;
    time().Sync(30);
    // The 1 ms on the frame clock is well short of a 30 per second frame, so this call has waiting
    // to do, yet it must not consult the real clock.
    EXPECT_EQ(0, FakeClock::reads);
}

TEST_F(TimeManagerTest, SettingsRoundTripAndLoadingBringsTheFixedClockInLine) {
    time().SetFixedDeltaTime(0.05f);
    time().SetMaximumDeltaTime(0.25f);
    time().SetTimeScale(0.75f);
    transfertest::StoredNode stored = transfertest::Write(time(), "TimeManager");
    // These names and types are the stored form of the settings, so a change to one of them stops
    // older data from matching.
    EXPECT_EQ((std::vector<std::string>{"Fixed Timestep float 2048", "Maximum Allowed Timestep float 2048",
                                        "m_TimeScale float 2048"}),
              transfertest::Describe(stored));

    ScopedGlobalManager<TimeManager> loaded(kTimeManager);
    transfertest::Read(*loaded, stored);
    // Reading only fills in the raw values; the check then clamps them, and the wake call comes
    // last so that the fixed clock starts from the clamped step.
    loaded->CheckConsistency();
    loaded->WakeAfterLoad(0);
    EXPECT_FLOAT_EQ(0.05f, loaded->GetFixedDeltaTime());
    EXPECT_FLOAT_EQ(0.25f, loaded->GetMaximumDeltaTime());
    EXPECT_FLOAT_EQ(0.75f, loaded->GetTimeScale());

    // Stored nonsense is clamped by the check.
    stored.Find("Fixed Timestep")->number = 0.0;
    stored.Find("Maximum Allowed Timestep")->number = 0.0;
    transfertest::Read(*loaded, stored);
    loaded->CheckConsistency();
    loaded->WakeAfterLoad(0);
    EXPECT_FLOAT_EQ(0.0001f, loaded->GetFixedDeltaTime());
    // The fixed step is raised to its minimum of 0.0001, and the maximum, also stored as 0,
    // follows it up to the same value.
    EXPECT_FLOAT_EQ(0.0001f, loaded->GetMaximumDeltaTime());
}

// Stored settings from damaged data: every frame's fixed steps stay bounded by
// maximum x scale / fixed step, so each of the three comes back within its range.
TEST_F(TimeManagerTest, StoredSettingsOutOfRangeAreBroughtWithinTheSettersRanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float fixed, maximum, scale;
        float expectedFixed, expectedMaximum, expectedScale;
        size_t reports;
    } kCases[] = {
        {10.0f, 2.47967302e+27f, 1.12804814e+27f, 10.0f, 10.0f, 1.0f, 1},
        {0.02f, 1e9f, 99.0f, 0.02f, 10.0f, 99.0f, 0},
        {0.02f, nan, nan, 0.02f, 0.02f, 1.0f, 1},
        {0.02f, 0.25f, 100.0f, 0.02f, 0.25f, 1.0f, 1},
        {0.02f, 0.25f, -2.0f, 0.02f, 0.25f, -2.0f, 0},
    };
    for (const auto& c : kCases) {
        // The fixture's manager only supplies a node of the right shape; its three numbers are
        // then overwritten.
        transfertest::StoredNode stored = transfertest::Write(time(), "TimeManager");
        stored.Find("Fixed Timestep")->number = c.fixed;
        stored.Find("Maximum Allowed Timestep")->number = c.maximum;
        stored.Find("m_TimeScale")->number = c.scale;
        ScopedGlobalManager<TimeManager> loaded(kTimeManager);
        // Recording starts once the manager exists, so the count covers only what loading reports.
        ReportRecorder reports;
        transfertest::Read(*loaded, stored);
        loaded->CheckConsistency();
        loaded->WakeAfterLoad(0);
        EXPECT_FLOAT_EQ(c.expectedFixed, loaded->GetFixedDeltaTime()) << c.maximum << " " << c.scale;
        EXPECT_FLOAT_EQ(c.expectedMaximum, loaded->GetMaximumDeltaTime()) << c.maximum << " " << c.scale;
        EXPECT_FLOAT_EQ(c.expectedScale, loaded->GetTimeScale()) << c.maximum << " " << c.scale;
        EXPECT_EQ(c.reports, reports.messages().size()) << c.maximum << " " << c.scale;
    }
}

// A scale of minus infinity is one the setter takes; frame time then becomes not a number,
// which must not grant fixed steps without end.
TEST_F(TimeManagerTest, AFrameTimeThatIsNotANumberGrantsNoFixedSteps) {
    time().SetFixedDeltaTime(10.0f);
    // Minus infinity is below the upper limit and is not NaN, so the setter takes it.
    time().SetTimeScale(-std::numeric_limits<float>::infinity());
    StartRunning();
    for (int frame = 0; frame < 4; ++frame) {
        Frame(1.0 / 30);
        int steps = 0;
        // Comparisons with NaN are false, so a loop that ends only once the fixed clock passes the
        // frame time would never end. The limit of 1000 turns that into a failed check.
        while (steps < 1000 && time().StepFixedTime()) {
            ++steps;
        }
        // One step is allowed, because the first step after a start runs at fixed time 0 without
        // advancing.
        EXPECT_LE(steps, 1) << "frame " << frame;
    }
}
