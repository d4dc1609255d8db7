#include "Runtime/Misc/PlayerLoop.h"
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Screenshot.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/PointerAsMouse.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerPlatform.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/NavMesh/NavMeshCrowdManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MainThreadReleases.h"
#include "Runtime/Utilities/PlayerLoopUtility.h"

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
    std::function<void(const char*)> trace;
};

LoopState& State() {
    static LoopState state;
    return state;
}

void Step(const char* name) {
    LoopState& state = State();
    if (state.trace) state.trace(name);
}

GfxDevice* Device() { return IsGfxDevice() ? CurrentGraphicsDevice() : nullptr; }

// Without a device there is nothing to draw into; that is not a lost device.
bool CanRender() {
    GfxDevice* device = Device();
    return device == nullptr || device->CanRender();
}

ScreenManager* Screen() {
    PlayerPlatform* platform = GetPlayerPlatform();
    return platform ? platform->GetScreen() : nullptr;
}

// The network manager's and then the master-server interface's frame step, each only when
// its slot holds a manager.
void UpdateNetworkManagers() {
    if (NetworkManager* network = GetNetworkManagerPtr()) network->NetworkUpdate();
    if (GameManager* masterServer = static_cast<GameManager*>(GetGlobalManager(kMasterServerInterface))) {
        masterServer->NetworkUpdate();
    }
}

void RunDelayedCalls(int stage) {
    static const char* const kNames[] = {"delayed 1", "delayed 2", "delayed 4", "delayed 32"};
    Step(kNames[stage == 1 ? 0 : stage == 2 ? 1 : stage == 4 ? 2 : 3]);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr()) calls->Update(stage);
}

void UpdateMouseFocus(const InputManager* input) {
    ScreenManager* screen = Screen();
    if (!screen || !input) {
        return;
    }
    const Vector2f& mouse = input->GetMousePosition();
    bool inside = mouse.x >= 0.0f && mouse.x <= static_cast<float>(screen->GetWidth()) && mouse.y >= 0.0f &&
                  mouse.y <= static_cast<float>(screen->GetHeight());
    screen->SetIsFocused(inside);
}

void UpdateAnimation() {
    Step("animation");
    if (AnimationManager* animation = GetAnimationManagerPtr()) animation->Update();
}

int RunFixedSteps(bool playing) {
    TimeManager* time = GetTimeManagerPtr();
    int steps = 0;
    while (time && time->StepFixedTime()) {
        if (playing) {
            PhysicsManager* physics = GetPhysicsManagerPtr();
            if (steps == 0) {
                Step("physics prepare");
                if (physics) physics->ResetInterpolations();
            }
            Step("audio fixed");
            if (AudioManager* audio = GetAudioManagerPtr()) audio->FixedUpdate();
            Step("fixed behaviours");
            GetFixedBehaviourManager().Update();
            UpdateAnimation();
            Step("physics step");
            if (physics) physics->FixedUpdate();
            RunDelayedCalls(kAfterFixedStep);
        }
        ++steps;
    }
    return steps;
}

// Cameras size their pixel rectangles from the render manager's window: it follows the
// screen, whatever resolution was last asked for.
RenderManager* WindowSizedRenderManager() {
    RenderManager* manager = GetRenderManagerPtr();
    ScreenManager* screen = Screen();
    if (manager == nullptr || screen == nullptr) return manager;
    const Rectf window(0.0f, 0.0f, static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight()));
    const Rectf current = manager->GetWindowRect();
    if (current.width != window.width || current.height != window.height) manager->SetWindowRect(window);
    return manager;
}

void RenderFrame() {
    RenderManager* manager = WindowSizedRenderManager();
    Step("offscreen cameras");
    if (manager) manager->RenderOffscreenCameras();
    Step("cameras");
    if (manager) manager->RenderCameras();
    Step("repaint");
    GetGUIManager().Repaint();
    GetPointerAsMouse().DrawCursor();
}

void BeginFrame() {
    Step("begin");
    if (GfxDevice* device = Device()) device->BeginFrame();
}

void EndFrame() {
    Step("end");
    if (GfxDevice* device = Device()) device->EndFrame();
}

void PresentFrame() {
    Step("present");
    if (GfxDevice* device = Device()) device->PresentFrame();
}

// The frame's mouse messages come from the engine assembly; one without the dispatcher has
// none to send, and asking for it every frame would only repeat the missing-method report.
void SendMouseEvents() {
    Step("mouse events");
    MonoManager* scripting = GetMonoManagerPtr();
    if (scripting && scripting->FindClass("SendMouseEvents", "OrvexEngine")) {
        CallStaticMethodByName("SendMouseEvents", "DoSendMouseEvents", nullptr);
    }
}

int CurrentVSyncCount() {
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrent().vSyncCount
                   : QualitySettings::GetDefaultLevels()[QualitySettings::kGoodLevel].vSyncCount;
}

void RunFrame(LoopState& state) {
    InputManager* input = GetInputManagerPtr();
    PlayerPlatform* platform = GetPlayerPlatform();
    UpdateMouseFocus(input);
    if (!state.frameAhead) {
        PresentFrame();
        Step("statistics");
        if (GfxDevice* device = Device()) {
            device->ClearFrameStatistics();
            device->StartFrameStatistics();
        }
        state.statistics = PlayerFrameStatistics();
    }
    BeginFrame();
    bool playing = IsPlayerRunning();

    TimeManager* time = GetTimeManagerPtr();
    const int rate = GetTimeManagerFrameRate(platform ? platform->GetTargetFrameRate() : -1, CurrentVSyncCount(),
                                             platform ? platform->GetDisplayRefreshRate() : 0);
    Step("sync");
    if (time) time->Sync(rate);
    Step("time");
    // Glyphs record the step in which they were last used.
    Font::AdvanceFontFrameCounter();
    if (time) time->Update();
    Step("web streams");
    UpdateAllWebStreams();
    Step("preload");
    GetPreloadManager().UpdateEachFrame();
    Step("visibility");
    if (Orvex::Scene* scene = Orvex::GetScenePtr()) scene->NotifyBecameInvisible();
    Step("render textures");
    GetRenderBufferManager().GarbageCollect();
    Step("gui caches");
    TextMeshGenerator2::GarbageCollect();
    if (playing && input) {
        Step("input");
        input->ProcessInput(time ? time->GetDeltaTime() : 0.0f);
    }
    RunDelayedCalls(kBeforeFixedSteps);
    PhysicsManager* physics = GetPhysicsManagerPtr();
    if (std::fabs(time ? time->GetTimeScale() : 1.0f) < 1e-6f) {
        Step("physics zero step");
        if (physics) physics->ZeroTimeStep();
    }
    state.statistics.fixedSteps = RunFixedSteps(playing);
    physics = GetPhysicsManagerPtr();
    if (playing) {
        Step("physics interpolate");
        if (physics) physics->Interpolate();
    }

    bool textFieldInput = input && input->GetTextFieldInput();
    Step("gui events");
    GetGUIManager().SendQueuedEvents();
    if (playing) {
        SendMouseEvents();
    }
    GetPointerAsMouse().Update();
    Step("crowds");
    if (NavMeshCrowdManager* crowds = GetNavMeshCrowdManagerPtr()) crowds->Update();
    Step("behaviours");
    GetBehaviourManager().Update();
    RunDelayedCalls(kAfterUpdates);
    if (playing) {
        UpdateAnimation();
        Step("character controllers");
        if (PhysicsManager* current = GetPhysicsManagerPtr()) current->LateUpdate();
        Step("network");
        UpdateNetworkManagers();
    }
    Step("particle systems");
    ParticleSystem::UpdateAll();
    Step("late behaviours");
    GetLateBehaviourManager().Update();
    RunDelayedCalls(kAfterUpdates);
    Step("audio");
    if (AudioManager* audio = GetAudioManagerPtr()) audio->Update();
    Step("particle emitters");
    ParticleEmitter::UpdateAllParticleSystems();
    if (playing && CanRender()) {
        Step("physics pre-render");
        if (PhysicsManager* current = GetPhysicsManagerPtr()) current->UpdateClothScenes();
    }
    Step("renderers");
    Renderer::RefreshChangedRenderers();
    if (CanRender()) {
        Step("skinned meshes");
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    }
    Step("update manager");
    GetUpdateManager().Update();

    if (CanRender()) {
        RenderFrame();
        RunDelayedCalls(kAfterRendering);
        Step("scene end");
        if (Orvex::Scene* scene = Orvex::GetScenePtr()) scene->ClearIntermediateRenderers();
    } else {
        LogDebugMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0,
                        "Runtime/Misc/Player", 1695, kLog);
        Step("recover");
        Device()->TryRecoverDevice();
    }
    Step("screenshot");
    if (Device()) UpdateCaptureScreenshot();
    EndFrame();

    // The very first frame is shown at once and drawn a second time, which the next frame
    // presents; from then on each frame is presented at the start of the next one.
    if (state.frameAhead) {
        PresentFrame();
        BeginFrame();
        if (CanRender()) {
            RenderFrame();
        }
        EndFrame();
        state.frameAhead = false;
    }

    if (ScreenManager* screen = Screen()) {
        screen->Update();
    }
    if (input) {
        input->NextFrame();
    }
    Step("glyphs");
    AdvanceGlyphFrameCounter();
    if (input && input->GetTextFieldInput() && !textFieldInput) {
        input->ResetInputState();
    }
    Step("memory");
    RunMainThreadReleases();
    GetMemoryManager().EndOfFrame();
}

}  // namespace

bool PlayerLoop() {
    LoopState& state = State();
    if (state.inLoop) {
        LogDebugMessage("PlayerLoop called recursively!", 0, "Runtime/Misc/Player", 1296, kError);
        return true;
    }
    state.inLoop = true;
    RunFrame(state);
    state.inLoop = false;
    return true;
}

void SetPlayerLoopTrace(std::function<void(const char* step)> trace) { State().trace = std::move(trace); }

const PlayerFrameStatistics& GetPlayerFrameStatistics() { return State().statistics; }

void ResetPlayerLoopFrameAhead() { State().frameAhead = true; }

int GetTimeManagerFrameRate(int targetFrameRate, int vSyncCount, int refreshRate) {
    int rate = targetFrameRate;
    if (vSyncCount > 0) {
        rate = (refreshRate > 0 ? refreshRate : 60) / vSyncCount;
    }
    return (rate <= 0 || rate >= 1000) ? 1000 : rate;
}
