#pragma once

class Object;

enum ManagerSlot {
    kPlayerSettings = 0,
    kInputManager,
    kTagManager,
    kAudioManager,
    kScriptMapper,
    kMonoManager,
    kRenderManager,
    kTimeManager,
    kAnimationManager,
    kDelayedCallManager,
    kPhysicsManager,
    kBuildSettings,
    kNotificationManager,
    kQualitySettings,
    kResourceManager,
    kNetworkManager,
    kMasterServerInterface,
    kNavMeshLayers,
    kUnusedGlobalSlot,
    kScene,
    kRenderSettings,
    kHaloManager,
    kLightmapSettings,
    kNavMeshSettings,
    kManagerCount,
    // Slots below this one hold the global managers, the rest the level managers.
    kFirstLevelManagerSlot = kScene,
};

struct GlobalManagerTable {
    Object* managers[kManagerCount];
    int classIDs[kManagerCount];
};

GlobalManagerTable& GetGlobalManagerTable();
// Null for an empty slot and for a slot number outside the table.
Object* GetGlobalManager(int slot);
void SetManagerInContext(int slot, Object* manager);
// Resolves every slot's class name in the class registry; unregistered names leave -1.
void InitializeManagerClassIDs();
// The registered class name of a slot; empty for the unused slot.
const char* GetManagerClassName(int slot);

template <class T>
T* GetGlobalManagerTyped(int slot) {
    return static_cast<T*>(GetGlobalManager(slot));
}

// True while the world is playing (scripts running); true from the start.
bool IsPlayerRunning();
void SetPlayerRunning(bool running);
