#pragma once

class ScreenManager;

// The subsystems one frame of the player calls into, named by what the frame asks of them.
// Each call does nothing (or answers the neutral value) until its subsystem is built and a
// host overrides it; PlayerLoop calls them in the fixed order of a frame.
class PlayerLoopHooks {
public:
    virtual ~PlayerLoopHooks() {}

    // The screen whose focus follows the mouse and whose pending requests are applied.
    virtual ScreenManager* GetScreen() { return nullptr; }

    // Graphics device.
    virtual void PresentFrame() {}
    virtual void BeginFrameStatistics() {}
    virtual void BeginFrame() {}
    virtual bool CanRender() { return true; }
    virtual void EndFrame() {}
    virtual void TryRecoverDevice() {}
    virtual void ReleaseUnusedRenderTextures(int framesUnused) { (void)framesUnused; }
    virtual void TakeRequestedScreenshot() {}

    // Time.
    virtual void SyncTime(int frameRate) { (void)frameRate; }
    virtual void UpdateTime() {}
    virtual bool StepFixedTime() { return false; }
    virtual float GetTimeScale() { return 1.0f; }
    virtual float GetDeltaTime() { return 0.0f; }
    // The frame loop's target frame rate, -1 when none is set.
    virtual int GetTargetFrameRate() { return -1; }
    // The current quality level's vSyncCount and the display's refresh rate.
    virtual int GetVSyncCount() { return 0; }
    virtual int GetDisplayRefreshRate() { return 60; }

    // Loading and scene bookkeeping.
    virtual void UpdatePreloading() {}
    virtual void UpdateSceneVisibility() {}
    virtual void SceneEndOfFrame() {}

    // Scripts, GUI and delayed calls.
    virtual void DropUnusedGUICaches(int framesUnused) { (void)framesUnused; }
    virtual void RunDelayedCalls(int stage) { (void)stage; }
    virtual void RunFixedBehaviours() {}
    virtual void ProcessGUIEvents() {}
    virtual void SendMouseEvents() {}
    virtual void RunBehaviours() {}
    virtual void RunLateBehaviours() {}
    virtual void RunUpdateManager() {}
    virtual void RepaintGUI() {}
    virtual void AdvanceGlyphFrame() {}

    // Physics.
    virtual void PhysicsZeroTimeStep() {}
    virtual void PhysicsPrepareFixedSteps() {}
    virtual void PhysicsFixedStep() {}
    virtual void PhysicsInterpolate() {}
    virtual void UpdateCharacterControllers() {}
    virtual void PhysicsPreRenderUpdate() {}

    // Audio, animation, particles, navigation, networking.
    virtual void AudioFixedUpdate() {}
    virtual void AudioUpdate() {}
    virtual void UpdateAnimation() {}
    virtual void UpdateParticleSystems() {}
    virtual void UpdateParticleEmitters() {}
    virtual void UpdateCrowds() {}
    virtual void NetworkUpdate() {}

    // Rendering.
    virtual void RefreshChangedRenderers() {}
    virtual void UpdateSkinnedMeshes() {}
    virtual void RenderOffscreenCameras() {}
    virtual void RenderCameras() {}

    // Memory manager maintenance.
    virtual void FrameMaintenance() {}
};
