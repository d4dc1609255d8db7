#include "Runtime/Misc/PlayerLoop.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/Tests/InputTestSupport.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Writes down every call of the frame, in order.
class TracingHooks : public PlayerLoopHooks {
public:
    void PresentFrame() override { trace.push_back("present"); }
    void BeginFrameStatistics() override { trace.push_back("statistics"); }
    void BeginFrame() override { trace.push_back("begin"); }
    bool CanRender() override { return canRender; }
    void EndFrame() override { trace.push_back("end"); }
    void TryRecoverDevice() override { trace.push_back("recover"); }
    void ReleaseUnusedRenderTextures(int frames) override {
        trace.push_back("render textures " + std::to_string(frames));
    }
    void TakeRequestedScreenshot() override { trace.push_back("screenshot"); }
    void SyncTime(int rate) override { trace.push_back("sync " + std::to_string(rate)); }
    void UpdateTime() override { trace.push_back("time"); }
    bool StepFixedTime() override { return fixedStepsLeft-- > 0; }
    float GetTimeScale() override { return timeScale; }
    int GetTargetFrameRate() override { return 30; }
    void UpdatePreloading() override { trace.push_back("preload"); }
    void UpdateSceneVisibility() override { trace.push_back("visibility"); }
    void SceneEndOfFrame() override { trace.push_back("scene end"); }
    void DropUnusedGUICaches(int frames) override { trace.push_back("gui caches " + std::to_string(frames)); }
    void RunDelayedCalls(int stage) override { trace.push_back("delayed " + std::to_string(stage)); }
    void RunFixedBehaviours() override { trace.push_back("fixed behaviours"); }
    void ProcessGUIEvents() override { trace.push_back("gui events"); }
    void SendMouseEvents() override { trace.push_back("mouse events"); }
    void RunBehaviours() override {
        trace.push_back("behaviours");
        if (reenter) {
            PlayerLoop();
        }
    }
    void RunLateBehaviours() override { trace.push_back("late behaviours"); }
    void RunUpdateManager() override { trace.push_back("update manager"); }
    void RepaintGUI() override { trace.push_back("repaint"); }
    void AdvanceGlyphFrame() override { trace.push_back("glyphs"); }
    void PhysicsZeroTimeStep() override { trace.push_back("physics zero step"); }
    void PhysicsPrepareFixedSteps() override { trace.push_back("physics prepare"); }
    void PhysicsFixedStep() override { trace.push_back("physics step"); }
    void PhysicsInterpolate() override { trace.push_back("physics interpolate"); }
    void UpdateCharacterControllers() override { trace.push_back("character controllers"); }
    void PhysicsPreRenderUpdate() override { trace.push_back("physics pre-render"); }
    void AudioFixedUpdate() override { trace.push_back("audio fixed"); }
    void AudioUpdate() override { trace.push_back("audio"); }
    void UpdateAnimation() override { trace.push_back("animation"); }
    void UpdateParticleSystems() override { trace.push_back("particle systems"); }
    void UpdateParticleEmitters() override { trace.push_back("particle emitters"); }
    void UpdateCrowds() override { trace.push_back("crowds"); }
    void NetworkUpdate() override { trace.push_back("network"); }
    void RefreshChangedRenderers() override { trace.push_back("renderers"); }
    void UpdateSkinnedMeshes() override { trace.push_back("skinned meshes"); }
    void RenderOffscreenCameras() override { trace.push_back("offscreen cameras"); }
    void RenderCameras() override { trace.push_back("cameras"); }
    void FrameMaintenance() override { trace.push_back("memory"); }

    std::vector<std::string> trace;
    int fixedStepsLeft = 0;
    float timeScale = 1.0f;
    bool canRender = true;
    bool reenter = false;
};

class PlayerLoopTest : public ::testing::Test {
protected:
    PlayerLoopTest() {
        SetPlayerLoopHooks(&mHooks);
        ResetPlayerLoopFrameAhead();
        // The frame ahead is behind us in most tests.
        PlayerLoop();
        mHooks.trace.clear();
    }
    ~PlayerLoopTest() override {
        SetPlayerLoopHooks(nullptr);
        SetPlayerRunning(true);
    }

    ScopedInputManager mInput;
    TracingHooks mHooks;
};

const std::vector<std::string> kFixedStep = {"audio fixed", "fixed behaviours", "animation", "physics step",
                                             "delayed 1"};

std::vector<std::string> FrameTrace(int fixedSteps, bool playing) {
    std::vector<std::string> trace = {"present", "statistics", "begin", "sync 30", "time", "preload",
                                      "visibility", "render textures 15", "gui caches 5", "delayed 4"};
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

}  // namespace

TEST_F(PlayerLoopTest, AFrameOfThreeFixedStepsRunsEveryStepInOrder) {
    mHooks.fixedStepsLeft = 3;
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(FrameTrace(3, true), mHooks.trace);
    EXPECT_EQ(3, GetPlayerFrameStatistics().fixedSteps);
}

TEST_F(PlayerLoopTest, AStoppedWorldStillUpdatesAndRendersButSkipsInputPhysicsAndNetwork) {
    SetPlayerRunning(false);
    mHooks.fixedStepsLeft = 2;
    mInput->SetKeyState(kKeyRight, true);
    PlayerLoop();
    EXPECT_EQ(FrameTrace(2, false), mHooks.trace);
    EXPECT_EQ(2, GetPlayerFrameStatistics().fixedSteps);
    EXPECT_EQ(0.0f, mInput->GetAxes()[0].value);
}

TEST_F(PlayerLoopTest, TheFirstFrameIsPresentedAtOnceAndDrawnAgain) {
    ResetPlayerLoopFrameAhead();
    PlayerLoop();
    std::vector<std::string> expected = FrameTrace(0, true);
    expected.erase(expected.begin(), expected.begin() + 2);  // nothing to present yet
    auto end = std::find(expected.begin(), expected.end(), "end");
    expected.insert(end + 1, {"present", "begin", "offscreen cameras", "cameras", "repaint", "end"});
    EXPECT_EQ(expected, mHooks.trace);
    mHooks.trace.clear();
    PlayerLoop();
    EXPECT_EQ("present", mHooks.trace.front());
}

TEST_F(PlayerLoopTest, ANestedCallIsReportedAndRunsNoSecondFrame) {
    ReportRecorder reports;
    mHooks.reenter = true;
    PlayerLoop();
    EXPECT_EQ(FrameTrace(0, true), mHooks.trace);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("PlayerLoop called recursively!", reports.messages()[0]);
}

TEST_F(PlayerLoopTest, ATimeScaleOfZeroTakesTheZeroStep) {
    mHooks.timeScale = 0.0f;
    PlayerLoop();
    auto zero = std::find(mHooks.trace.begin(), mHooks.trace.end(), "physics zero step");
    ASSERT_NE(mHooks.trace.end(), zero);
    EXPECT_EQ("delayed 4", *(zero - 1));
}

TEST_F(PlayerLoopTest, ALostDeviceSkipsRenderingAsksForRecoveryAndTellsEachFrame) {
    ReportRecorder reports;
    mHooks.canRender = false;
    PlayerLoop();
    PlayerLoop();
    for (const char* skipped : {"cameras", "skinned meshes", "physics pre-render", "repaint"}) {
        EXPECT_EQ(mHooks.trace.end(), std::find(mHooks.trace.begin(), mHooks.trace.end(), skipped)) << skipped;
    }
    EXPECT_EQ(2, std::count(mHooks.trace.begin(), mHooks.trace.end(), "recover"));
    EXPECT_EQ(2, std::count(mHooks.trace.begin(), mHooks.trace.end(), "audio"));
    ASSERT_EQ(2u, reports.messages().size());
    EXPECT_EQ("Skipped rendering frame because GfxDevice is in invalid state (device lost)", reports.messages()[1]);
}

TEST_F(PlayerLoopTest, InputIsProcessedAndClearedAtTheEndOfTheFrame) {
    mInput->SetKeyState(kKeyUp, true);
    PlayerLoop();
    EXPECT_TRUE(mInput->GetKey(kKeyUp));
    EXPECT_FALSE(mInput->GetKeyDown(kKeyUp));
}

TEST_F(PlayerLoopTest, FocusingATextFieldClearsTheInputAtTheEndOfThatFrame) {
    class FocusingHooks : public TracingHooks {
    public:
        void RunBehaviours() override { GetInputManager().SetTextFieldInput(true); }
    } hooks;
    SetPlayerLoopHooks(&hooks);
    mInput->SetKeyState(kKeyUp, true);
    PlayerLoop();
    EXPECT_FALSE(mInput->GetKey(kKeyUp));
    mInput->SetKeyState(kKeyUp, true);
    PlayerLoop();  // still focused: nothing more is cleared
    EXPECT_TRUE(mInput->GetKey(kKeyUp));
    mInput->SetTextFieldInput(false);
}

TEST(PlayerLoopFrameRate, TheTimeManagersRate) {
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
