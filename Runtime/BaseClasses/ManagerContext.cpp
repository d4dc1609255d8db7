/*
 * Keeps one process-wide table of manager pointers and class ids, both indexed by slot, plus the
 * playing flag. Managers go in through SetManagerInContext and are read back through
 * GetGlobalManager. InitializeManagerClassIDs fills the ids separately by looking up the class
 * names, so those classes have to be registered first.
 */
#include "Runtime/BaseClasses/ManagerContext.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

// Indexed by ManagerSlot, so the order must follow the enum; slot 18, kUnusedGlobalSlot, has the
// empty name.
const char* const kManagerClassNames[kManagerCount] = {
    "PlayerSettings",   "InputManager",  "TagManager",     "AudioManager",       "ScriptMapper",
    "MonoManager",      "RenderManager", "TimeManager",    "AnimationManager",   "DelayedCallManager",
    "PhysicsManager",   "BuildSettings", "NotificationManager", "QualitySettings", "ResourceManager",
    "NetworkManager",   "MasterServerInterface", "NavMeshLayers", "",             "Scene",
    "RenderSettings",   "HaloManager",   "LightmapSettings", "NavMeshSettings",
};

// A slot added to the enum needs another -1 here, since missing initializers become 0.
GlobalManagerTable gManagerTable = {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
bool gPlayerRunning = true;

bool IsSlot(int slot) { return slot >= 0 && slot < kManagerCount; }

}  // namespace

GlobalManagerTable& GetGlobalManagerTable() { return gManagerTable; }

Object* GetGlobalManager(int slot) { return IsSlot(slot) ? gManagerTable.managers[slot] : nullptr; }

void SetManagerInContext(int slot, Object* manager) {
    AssertMsg(IsSlot(slot), "Manager slot outside the manager table");
    if (IsSlot(slot)) {
        // Overwrites the pointer only; the previous manager is not deleted.
        gManagerTable.managers[slot] = manager;
    }
}

void InitializeManagerClassIDs() {
    for (int slot = 0; slot < kManagerCount; ++slot) {
        gManagerTable.classIDs[slot] = -1;
        if (kManagerClassNames[slot][0] != '\0') {
            gManagerTable.classIDs[slot] = Object::StringToClassID(kManagerClassNames[slot]);
        }
    }
}

const char* GetManagerClassName(int slot) { return IsSlot(slot) ? kManagerClassNames[slot] : ""; }

bool IsPlayerRunning() { return gPlayerRunning; }
void SetPlayerRunning(bool running) { gPlayerRunning = running; }
