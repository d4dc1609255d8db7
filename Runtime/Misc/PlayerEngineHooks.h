#pragma once

#include <set>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"

// What engine start-up, level loading and clean-up reach beyond the object model: the
// platform layer and subsystems not built yet. Each call does nothing, or reports success,
// until a host overrides it.
class PlayerEngineHooks {
public:
    virtual ~PlayerEngineHooks() {}

    // The platform's screen manager, made during InitializeEngine; destroyed at clean-up.
    virtual void CreateScreenManager() {}
    virtual void DestroyScreenManager() {}
    // The object stored under `pathID` in the file, or null when there is none (or no
    // persistent manager to read it).
    virtual Object* LoadStoredObject(const std::string& file, int pathID) {
        (void)file;
        (void)pathID;
        return nullptr;
    }
    // Queues the first level with the preload manager and waits for it; false on failure.
    virtual bool LoadFirstLevel() { return true; }
    virtual void ResetTime() {}
    // OnApplicationPause, OnApplicationFocus and OnApplicationQuit to every game object.
    virtual void SendApplicationPause(bool paused) { (void)paused; }
    virtual void BroadcastApplicationFocus(bool focused) { (void)focused; }
    virtual void SendApplicationQuit() {}
    // The platform's focus message: it decides whether the data wants it.
    virtual void SendApplicationFocus(bool focused) { BroadcastApplicationFocus(focused); }
    // The frame loop's pause state, set directly.
    virtual void SetPauseState(int state) { (void)state; }
    virtual int GetPauseState() { return 0; }
    virtual bool IsApplicationFocused() { return true; }
    // The engine version the data was built with, from the build settings; empty before they
    // are loaded.
    virtual std::string GetBuildSettingsVersion() { return std::string(); }
    // The audio manager paused or resumed; the time manager told that the next frame is the
    // first after a pause.
    virtual void PauseAudio(bool paused) { (void)paused; }
    virtual void MarkTimePaused() {}
    virtual void StopLoadingThread() {}
    // The player settings' runInBackground.
    virtual bool GetRunInBackground() { return false; }
    virtual void SetRunInBackground(bool run) { (void)run; }
    // The build settings' levels: the path of an index (empty past the end), the index of a
    // name (-1 when unknown); and whether a streamed bundle holds a scene of that name.
    virtual std::string GetLevelPath(int index) { (void)index; return std::string(); }
    virtual int FindLevelIndex(const std::string& name) { (void)name; return -1; }
    virtual bool IsLevelStreamKnown(const std::string& name) { (void)name; return false; }

    // Level replacement. The kept objects and everything they reference (only the kept
    // objects until the object graph can be walked).
    virtual void CollectReferencedObjects(std::set<InstanceID>& objects) { (void)objects; }
    // Game objects' active state; nothing is a game object until they are built.
    virtual bool IsActiveGameObject(Object* object) { (void)object; return false; }
    virtual void SetGameObjectActive(Object* object, bool active) {
        (void)object;
        (void)active;
    }
    // Before the old scene goes: the culler forgets it. After: the physics is told.
    virtual void ClearCuller() {}
    virtual void PhysicsSceneEnded() {}
    // The new scene's state: waiting objects integrated and the level file's stream released,
    // unreferenced shared assets unloaded, caches flushed, particles and renderers updated once,
    // physics told and stage-16 delayed calls run; the quality level is applied after it.
    virtual void IntegrateLoadedScene(const std::string& levelPath) { (void)levelPath; }
    virtual void SendLevelWasLoaded(int levelIndex) { (void)levelIndex; }
    virtual void SeedRandomGenerators() {}
    virtual void DidSyncLevelLoad() {}
    virtual void SavePreferences() {}
    virtual void ShutdownInput() {}
    // The TV input forgets everything pending and held.
    virtual void ResetInput() {}
    virtual void CleanupManagedRuntime() {}
    // The loaded level's objects go at the end, before the managers and while the device
    // and the audio kit still exist.
    virtual void UnloadLoadedScene() {}
};
