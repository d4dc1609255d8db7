#include "Runtime/Misc/PlayerLoop.h"
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/PointerAsMouse.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>

namespace {

// Delayed-call stages of a frame.
enum DelayedCallStage {
    kAfterFixedStep = 1,
    kAfterUpdates = 2,
    kBeforeFixedSteps = 4,
    kAfterRendering = 32,
};

struct LoopState {
    bool inLoop = false;
    bool frameAhead = true;
    PlayerFrameStatistics statistics;
    PlayerLoopHooks* hooks = nullptr;
};

LoopState& State() {
    static LoopState state;
    return state;
}

PlayerLoopHooks& SilentHooks() {
    static PlayerLoopHooks hooks;
    return hooks;
}

void UpdateMouseFocus(PlayerLoopHooks& hooks, const InputManager* input) {
    ScreenManager* screen = hooks.GetScreen();
    if (!screen || !input) {
        return;
    }
    const Vector2f& mouse = input->GetMousePosition();
    bool inside = mouse.x >= 0.0f && mouse.x <= static_cast<float>(screen->GetWidth()) && mouse.y >= 0.0f &&
                  mouse.y <= static_cast<float>(screen->GetHeight());
    screen->SetIsFocused(inside);
}

int RunFixedSteps(PlayerLoopHooks& hooks, bool playing) {
    int steps = 0;
    while (hooks.StepFixedTime()) {
        if (playing) {
            if (steps == 0) {
                hooks.PhysicsPrepareFixedSteps();
            }
            hooks.AudioFixedUpdate();
            hooks.RunFixedBehaviours();
            hooks.UpdateAnimation();
            hooks.PhysicsFixedStep();
            hooks.RunDelayedCalls(kAfterFixedStep);
        }
        ++steps;
    }
    return steps;
}

void RenderFrame(PlayerLoopHooks& hooks) {
    hooks.RenderOffscreenCameras();
    hooks.RenderCameras();
    hooks.RepaintGUI();
    GetPointerAsMouse().DrawCursor();
}

void RunFrame(PlayerLoopHooks& hooks, LoopState& state) {
    InputManager* input = GetInputManagerPtr();
    UpdateMouseFocus(hooks, input);
    if (!state.frameAhead) {
        hooks.PresentFrame();
        hooks.BeginFrameStatistics();
        state.statistics = PlayerFrameStatistics();
    }
    hooks.BeginFrame();
    bool playing = IsPlayerRunning();

    hooks.SyncTime(GetTimeManagerFrameRate(hooks.GetTargetFrameRate(), hooks.GetVSyncCount(),
                                           hooks.GetDisplayRefreshRate()));
    hooks.UpdateTime();
    UpdateAllWebStreams();
    hooks.UpdatePreloading();
    hooks.UpdateSceneVisibility();
    hooks.ReleaseUnusedRenderTextures(15);
    hooks.DropUnusedGUICaches(5);
    if (playing && input) {
        input->ProcessInput(hooks.GetDeltaTime());
    }
    hooks.RunDelayedCalls(kBeforeFixedSteps);
    if (std::fabs(hooks.GetTimeScale()) < 1e-6f) {
        hooks.PhysicsZeroTimeStep();
    }
    state.statistics.fixedSteps = RunFixedSteps(hooks, playing);
    if (playing) {
        hooks.PhysicsInterpolate();
    }

    bool textFieldInput = input && input->GetTextFieldInput();
    hooks.ProcessGUIEvents();
    if (playing) {
        hooks.SendMouseEvents();
    }
    GetPointerAsMouse().Update();
    hooks.UpdateCrowds();
    hooks.RunBehaviours();
    hooks.RunDelayedCalls(kAfterUpdates);
    if (playing) {
        hooks.UpdateAnimation();
        hooks.UpdateCharacterControllers();
        hooks.NetworkUpdate();
    }
    hooks.UpdateParticleSystems();
    hooks.RunLateBehaviours();
    hooks.RunDelayedCalls(kAfterUpdates);
    hooks.AudioUpdate();
    hooks.UpdateParticleEmitters();
    if (playing && hooks.CanRender()) {
        hooks.PhysicsPreRenderUpdate();
    }
    hooks.RefreshChangedRenderers();
    if (hooks.CanRender()) {
        hooks.UpdateSkinnedMeshes();
    }
    hooks.RunUpdateManager();

    if (hooks.CanRender()) {
        RenderFrame(hooks);
        hooks.RunDelayedCalls(kAfterRendering);
        hooks.SceneEndOfFrame();
    } else {
        LogDebugMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0,
                        "Runtime/Misc/Player", 1695, kLog);
        hooks.TryRecoverDevice();
    }
    hooks.TakeRequestedScreenshot();
    hooks.EndFrame();

    // The very first frame is shown at once and drawn a second time, which the next frame
    // presents; from then on each frame is presented at the start of the next one.
    if (state.frameAhead) {
        hooks.PresentFrame();
        hooks.BeginFrame();
        if (hooks.CanRender()) {
            RenderFrame(hooks);
        }
        hooks.EndFrame();
        state.frameAhead = false;
    }

    if (ScreenManager* screen = hooks.GetScreen()) {
        screen->Update();
    }
    if (input) {
        input->NextFrame();
    }
    hooks.AdvanceGlyphFrame();
    if (input && input->GetTextFieldInput() && !textFieldInput) {
        input->ResetInputState();
    }
    hooks.FrameMaintenance();
}

}  // namespace

bool PlayerLoop() {
    LoopState& state = State();
    if (state.inLoop) {
        LogDebugMessage("PlayerLoop called recursively!", 0, "Runtime/Misc/Player", 1296, kError);
        return true;
    }
    state.inLoop = true;
    RunFrame(GetPlayerLoopHooks(), state);
    state.inLoop = false;
    return true;
}

void SetPlayerLoopHooks(PlayerLoopHooks* hooks) { State().hooks = hooks; }

PlayerLoopHooks& GetPlayerLoopHooks() {
    PlayerLoopHooks* hooks = State().hooks;
    return hooks ? *hooks : SilentHooks();
}

const PlayerFrameStatistics& GetPlayerFrameStatistics() { return State().statistics; }

void ResetPlayerLoopFrameAhead() { State().frameAhead = true; }

int GetTimeManagerFrameRate(int targetFrameRate, int vSyncCount, int refreshRate) {
    int rate = targetFrameRate;
    if (vSyncCount > 0) {
        rate = (refreshRate > 0 ? refreshRate : 60) / vSyncCount;
    }
    return (rate <= 0 || rate >= 1000) ? 1000 : rate;
}
