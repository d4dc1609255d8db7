/*
 * Runs PlayerLoop one frame at a time and compares the step names it reports with an expected
 * list. The fixture sets up what a frame needs: a device that draws nothing but counts calls, a
 * fixed platform, a clock that advances evenly and a trace callback. FrameTrace builds the
 * expected list from the number of fixed steps and whether the world plays, and tests edit that
 * list where their case differs. The other tests look at reports, input state, screen focus and
 * releases queued by other threads, and the last one checks the frame rate calculation without
 * running the loop.
 */
#include "Runtime/Misc/PlayerLoop.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/Tests/InputTestSupport.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerPlatform.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/MainThreadReleases.h"

#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// A device that counts what the frame asks of it and can be lost.
class CountingDevice : public NullGfxDevice {
public:
    void BeginFrame() override { ++begun; }
    void EndFrame() override { ++ended; }
    void PresentFrame() override { ++presented; }
    bool CanRender() const override { return canRender; }
    // Recovery fails here, so the device stays lost and the next frame has to ask again. The
    // lost-device test counts on that.
    bool TryRecoverDevice() override {
        ++recoveries;
        return false;
    }

    int begun = 0;
    int ended = 0;
    int presented = 0;
    int recoveries = 0;
    bool canRender = true;
};

// Gives fixed answers and ignores requests, so that the host's display and focus can't change a
// frame. The screen is a real ScreenManager because a test reads back the focus that the loop sets
// on it.
class TestPlatform : public PlayerPlatform {
public:
    void CreateScreenManager() override {}
    void DestroyScreenManager() override {}
    ScreenManager* GetScreen() override { return &screen; }
    int GetDisplayRefreshRate() override { return 60; }
    int GetTargetFrameRate() override { return -1; }
    int GetPauseState() override { return 0; }
    void SetPauseState(int) override {}
    bool IsApplicationFocused() override { return true; }
    void SendApplicationFocus(bool) override {}
    void ResetInput() override {}
    void ShutdownInput() override {}
    void SavePreferences() override {}

    ScreenManager screen;
};

// Each frame advances game time by a quarter second, which the sixteenth-second fixed step
// fits into exactly four times.
const int kFixedStepsPerFrame = 4;

class PlayerLoopTest : public ::testing::Test {
protected:
    // Frames and fixed steps last 1/4 and 1/16 of a second. Binary floating point holds both
    // exactly, so 0.25 / 0.0625 is 4 with no rounding that could add or drop a step. The
    // frame-ahead state is reset before the two warm-up frames, so what an earlier test left
    // behind doesn't matter, and the trace is cleared after them.
    PlayerLoopTest() {
        StartObjectModel();
        CreateBehaviourManagers();
        SetGfxDevice(&mDevice);
        SetPlayerPlatform(&mPlatform);
        mTime = CreateObjectAtRuntime<TimeManager>();
        mTime->Reset();
        mTime->SetFixedDeltaTime(1.0f / 16.0f);
        SetManagerInContext(kTimeManager, mTime);
        mTime->ResetTime();
        mTime->SetCaptureFramerate(4);
        SetPlayerLoopTrace([this](const char* step) { Traced(step); });
        ResetPlayerLoopFrameAhead();
        // The frame ahead and the first fixed frame are behind us in most tests.
        PlayerLoop();
        PlayerLoop();
        trace.clear();
    }
    // The trace callback holds this and has to go first. The globals that point at the device and
    // platform are cleared here because those members are destroyed right after this body. The
    // time manager leaves its slot before it is deleted, and the world is set running again for
    // tests that stopped it.
    ~PlayerLoopTest() override {
        SetPlayerLoopTrace(nullptr);
        SetManagerInContext(kTimeManager, nullptr);
        DeleteObjectNow(mTime);
        SetPlayerPlatform(nullptr);
        SetGfxDevice(nullptr);
        SetPlayerRunning(true);
        ReleasePreloadManager();
    }

    // Besides recording, this is where a test can act in the middle of a frame. The nested
    // PlayerLoop can't recurse without end, because a nested call runs no steps and so does not
    // come back here with "behaviours".
    void Traced(const char* step) {
        trace.push_back(step);
        if (std::string(step) == "behaviours" && reenter) PlayerLoop();
        // A focused text field sets the flag again in every GUI pass; the repaint clears it.
        if (std::string(step) == "scene end" && focusTextField) mInput->SetTextFieldInput(true);
    }

    ScopedInputManager mInput;
    CountingDevice mDevice;
    TestPlatform mPlatform;
    TimeManager* mTime = nullptr;
    std::vector<std::string> trace;
    bool reenter = false;
    bool focusTextField = false;
};

const std::vector<std::string> kFixedStep = {"audio fixed", "fixed behaviours", "animation", "physics step",
                                             "delayed 1"};

// Gives the names of an ordinary frame in order. With four fixed steps and a playing world,
// "physics prepare" appears once, followed by four runs of the five names in kFixedStep. Some
// names occur more than once, such as "delayed 2" and "animation", so a search from the front
// finds the first of them.
std::vector<std::string> FrameTrace(int fixedSteps, bool playing) {
    std::vector<std::string> trace = {"present", "statistics", "begin", "sync", "time", "web streams", "preload",
                                      "visibility", "render textures", "gui caches"};
    if (playing) trace.push_back("input");
    trace.push_back("delayed 4");
    // A stopped world adds no fixed step names whatever the count, though the frame statistics
    // still report the steps.
    for (int step = 0; step < fixedSteps && playing; ++step) {
        if (step == 0) trace.push_back("physics prepare");
        trace.insert(trace.end(), kFixedStep.begin(), kFixedStep.end());
    }
    if (playing) trace.push_back("physics interpolate");
    trace.push_back("gui events");
    if (playing) trace.push_back("mouse events");
    trace.insert(trace.end(), {"crowds", "behaviours", "delayed 2"});
    if (playing) trace.insert(trace.end(), {"animation", "character controllers", "network"});
    trace.insert(trace.end(), {"particle systems", "late behaviours", "delayed 2", "audio", "particle emitters"});
    if (playing) trace.push_back("physics pre-render");
    trace.insert(trace.end(), {"renderers", "skinned meshes", "update manager", "offscreen cameras", "cameras",
                               "repaint", "delayed 32", "scene end", "screenshot", "end", "glyphs", "memory"});
    return trace;
}

// A manager of the master-server slot that notes its frame steps in the loop's trace.
class TracedNetworkManager : public GlobalGameManager {
public:
    TracedNetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    void NetworkUpdate() override { trace->push_back(name); }

    // NetworkUpdate follows this pointer without a check, so it has to be set before the manager
    // is put into a slot.
    std::vector<std::string>* trace = nullptr;
    const char* name = "";
};

// Reports join the trace, so that the network manager's dispatch shows where it ran.
std::vector<std::string>* gReportTrace = nullptr;
void TraceReport(const std::string& message, const std::string&, int) { gReportTrace->push_back(message); }

}  // namespace

// The network manager and then the master-server interface step after the scripts' update,
// only while the world plays; an empty slot is skipped.
TEST_F(PlayerLoopTest, TheNetworkManagersStepAfterTheUpdatesWhileTheWorldPlays) {
    NetKit::MemoryNetwork kit;
    NetworkManager* network = CreateObjectAtRuntime<NetworkManager>();
    network->SetPeer(kit.CreatePeer("10.0.0.1"));
    TracedNetworkManager* masterServer = CreateObjectAtRuntime<TracedNetworkManager>();
    masterServer->trace = &trace;
    masterServer->name = "master server";
    SetManagerInContext(kNetworkManager, network);
    SetManagerInContext(kMasterServerInterface, masterServer);
    gReportTrace = &trace;
    SetLogMessageCallback(TraceReport);
    const uint8_t unknownMessage = 42;
    // A packet is injected before both frames. While the world plays, the network step dispatches
    // it and its report lands in the trace. While the world is stopped, the expected trace has no
    // such report, so the packet was not dispatched.
    for (bool playing : {true, false}) {
        SetPlayerRunning(playing);
        trace.clear();
        kit.InjectPacket(static_cast<NetKit::MemoryPeer&>(network->GetPeer()), &unknownMessage, 1,
                         NetKit::MakeAddress("10.0.0.5", 4000));
        PlayerLoop();
        std::vector<std::string> expected = FrameTrace(kFixedStepsPerFrame, playing);
        if (playing) {
            const auto step = std::find(expected.begin(), expected.end(), "network");
            // FrameTrace knows neither entry. The report comes from inside the network manager's
            // update, so it follows "network" directly, and the master server steps after it.
            expected.insert(step + 1, {"Unhandled message 42 from 10.0.0.5:4000", "master server"});
        }
        EXPECT_EQ(expected, trace) << playing;
    }
    SetLogMessageCallback(nullptr);
    SetPlayerRunning(true);
    // Only the first slot is emptied, to show that the loop passes over it and still reaches the
    // second one.
    SetManagerInContext(kNetworkManager, nullptr);
    trace.clear();
    PlayerLoop();
    EXPECT_EQ(1, std::count(trace.begin(), trace.end(), "master server"));
    // The slot is cleared before the object in it is deleted, so the context is not left with a
    // dangling pointer.
    SetManagerInContext(kMasterServerInterface, nullptr);
    DeleteObjectNow(network);
    DeleteObjectNow(masterServer);
}

TEST_F(PlayerLoopTest, AFrameOfSeveralFixedStepsRunsEveryStepInOrder) {
    // The warm-up frames have already presented, so the test compares against the count so far
    // rather than against zero.
    const int presented = mDevice.presented;
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(FrameTrace(kFixedStepsPerFrame, true), trace);
    EXPECT_EQ(kFixedStepsPerFrame, GetPlayerFrameStatistics().fixedSteps);
    // The previous frame went out through the device.
    EXPECT_EQ(presented + 1, mDevice.presented);
}

TEST_F(PlayerLoopTest, AStoppedWorldStillUpdatesAndRendersButSkipsInputPhysicsAndNetwork) {
    SetPlayerRunning(false);
    mInput->SetKeyState(kKeyRight, true);
    PlayerLoop();
    EXPECT_EQ(FrameTrace(kFixedStepsPerFrame, false), trace);
    // Game time goes on in a stopped world: its four fixed steps are counted, though the trace
    // shows none of their work.
    EXPECT_EQ(kFixedStepsPerFrame, GetPlayerFrameStatistics().fixedSteps);
    // The key is held down, but the axis stays at zero because the step that turns keys into axis
    // values did not run.
    EXPECT_EQ(0.0f, mInput->GetAxes()[0].value);
}

TEST_F(PlayerLoopTest, TheFirstFrameIsPresentedAtOnceAndDrawnAgain) {
    ResetPlayerLoopFrameAhead();
    const int presented = mDevice.presented;
    PlayerLoop();
    std::vector<std::string> expected = FrameTrace(kFixedStepsPerFrame, true);
    // The two entries dropped are "present" and "statistics".
    expected.erase(expected.begin(), expected.begin() + 2);  // nothing to present yet
    auto end = std::find(expected.begin(), expected.end(), "end");
    // The frame then goes out straight after its own "end", and the cameras draw once more without
    // the rest of the frame running again. That second drawing is what the next frame presents,
    // which is why its trace begins with "present".
    expected.insert(end + 1, {"present", "begin", "offscreen cameras", "cameras", "repaint", "end"});
    EXPECT_EQ(expected, trace);
    EXPECT_EQ(presented + 1, mDevice.presented);
    trace.clear();
    PlayerLoop();
    EXPECT_EQ("present", trace.front());
}

TEST_F(PlayerLoopTest, ANestedCallIsReportedAndRunsNoSecondFrame) {
    ReportRecorder reports;
    reenter = true;
    PlayerLoop();
    // The trace equals that of a single frame, so the nested call added no steps and the outer
    // frame still ran to its end.
    EXPECT_EQ(FrameTrace(kFixedStepsPerFrame, true), trace);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("PlayerLoop called recursively!", reports.messages()[0]);
}

TEST_F(PlayerLoopTest, ATimeScaleOfZeroTakesTheZeroStepAndNoFixedStep) {
    mTime->SetTimeScale(0.0f);
    PlayerLoop();
    // The first frame at the new scale is left out of the trace, and the checks look at the
    // second.
    trace.clear();
    PlayerLoop();
    auto zero = std::find(trace.begin(), trace.end(), "physics zero step");
    ASSERT_NE(trace.end(), zero);
    // The zero step stands right after "delayed 4", where the fixed steps would otherwise begin.
    EXPECT_EQ("delayed 4", *(zero - 1));
    EXPECT_EQ(trace.end(), std::find(trace.begin(), trace.end(), "physics step"));
    EXPECT_EQ(0, GetPlayerFrameStatistics().fixedSteps);
}

TEST_F(PlayerLoopTest, ALostDeviceSkipsRenderingAsksForRecoveryAndTellsEachFrame) {
    ReportRecorder reports;
    mDevice.canRender = false;
    PlayerLoop();
    PlayerLoop();
    for (const char* skipped : {"cameras", "skinned meshes", "physics pre-render", "repaint"}) {
        EXPECT_EQ(trace.end(), std::find(trace.begin(), trace.end(), skipped)) << skipped;
    }
    EXPECT_EQ(2, mDevice.recoveries);
    // Losing the device skips the drawing steps but not the rest: audio still runs once in both
    // frames.
    EXPECT_EQ(2, std::count(trace.begin(), trace.end(), "audio"));
    ASSERT_EQ(2u, reports.messages().size());
    EXPECT_EQ("Skipped rendering frame because GfxDevice is in invalid state (device lost)", reports.messages()[1]);
}

TEST_F(PlayerLoopTest, InputIsProcessedAndClearedAtTheEndOfTheFrame) {
    mInput->SetKeyState(kKeyUp, true);
    PlayerLoop();
    EXPECT_TRUE(mInput->GetKey(kKeyUp));
    // The key is still held after the frame, but its press has been used up, so a later frame
    // doesn't see it as pressed anew.
    EXPECT_FALSE(mInput->GetKeyDown(kKeyUp));
}

TEST_F(PlayerLoopTest, FocusingATextFieldClearsTheInputAtTheEndOfThatFrame) {
    focusTextField = true;
    mInput->SetKeyState(kKeyUp, true);
    PlayerLoop();
    // The key was down when the frame began, so it is the focusing that released it. It has to be
    // set again below before the second frame can show that a field which stays focused clears
    // nothing.
    EXPECT_FALSE(mInput->GetKey(kKeyUp));
    mInput->SetKeyState(kKeyUp, true);
    PlayerLoop();  // still focused: nothing more is cleared
    EXPECT_TRUE(mInput->GetKey(kKeyUp));
    focusTextField = false;
    mInput->SetTextFieldInput(false);
}

TEST_F(PlayerLoopTest, TheMouseFocusFollowsThePointerOverTheScreen) {
    mPlatform.screen.SetIsFocused(true);
    // An x of -5 lies left of the screen, so the focus set just above has to be taken away.
    mInput->SetMousePosition(Vector2f(-5.0f, 3.0f));
    PlayerLoop();
    EXPECT_FALSE(mPlatform.screen.GetIsFocused());
}

namespace {

// What the frame's trace held when a finalizer's release ran, and on which thread.
struct FinalizerRelease {
    const std::vector<std::string>* trace = nullptr;
    // A copy rather than the pointer, because the live trace may go on growing after the release.
    // Being equal to the finished trace shows that no step followed.
    std::vector<std::string> traceWhenRun;
    int runs = 0;
    bool onMainThread = false;
};
FinalizerRelease gFinalizerRelease;

void NoteFinalizerRelease(void*) {
    gFinalizerRelease.traceWhenRun = *gFinalizerRelease.trace;
    ++gFinalizerRelease.runs;
    gFinalizerRelease.onMainThread = CurrentThreadIsMainThread();
}

}  // namespace

TEST_F(PlayerLoopTest, AReleaseAskedForByAnotherThreadRunsOnTheMainThreadAtTheFramesEnd) {
    // The record is global, so it is reset here in case the test runs more than once in a process.
    gFinalizerRelease = FinalizerRelease();
    gFinalizerRelease.trace = &trace;
    int object = 0;
    void* slot = &object;
    // Joining first makes the check below meaningful: the other thread has finished asking, yet
    // nothing has run, so the release was queued and not carried out on that thread.
    std::thread([&] { ReleaseOnMainThread(NoteFinalizerRelease, &slot); }).join();
    EXPECT_EQ(0, gFinalizerRelease.runs);

    PlayerLoop();
    EXPECT_EQ(1, gFinalizerRelease.runs);
    EXPECT_TRUE(gFinalizerRelease.onMainThread);
    EXPECT_EQ(trace, gFinalizerRelease.traceWhenRun) << "after every step of the frame";
    // A second frame shows that the release was taken off the queue when it ran.
    PlayerLoop();
    EXPECT_EQ(1, gFinalizerRelease.runs);
}

TEST(PlayerLoopFrameRate, TheTimeManagersRate) {
    // With a vSyncCount of 0 the target decides, and 0 or -1 gives 1000. Otherwise the refresh
    // rate divided by the count decides and the target is ignored: {30, 1, 50} gives 50, not 30. A
    // refresh rate of 0 counts as 60, so a count of 3 gives 20. For {30, 100, 60} the quotient is
    // below one frame a second, and the result is 1000 again.
    const struct {
        int target;
        int vSyncCount;
        int refreshRate;
        int rate;
    } kCases[] = {{30, 0, 60, 30}, {-1, 0, 60, 1000}, {0, 0, 60, 1000}, {1000, 0, 60, 1000}, {999, 0, 60, 999},
                  {30, 1, 50, 50}, {30, 2, 60, 30},  {30, 1, 0, 60},    {30, 3, 0, 20},     {30, 100, 60, 1000}};
    for (const auto& entry : kCases) {
        EXPECT_EQ(entry.rate, GetTimeManagerFrameRate(entry.target, entry.vSyncCount, entry.refreshRate))
            << entry.target << " " << entry.vSyncCount << " " << entry.refreshRate;
    }
}
