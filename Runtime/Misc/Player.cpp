#include "Runtime/Misc/Player.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PersistentBundleServices.h"
#include "Runtime/Misc/PersistentLevelServices.h"
#include "Runtime/Misc/PlayerEngineHooks.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

namespace {

struct PlayerState {
    PlayerEngineHooks* hooks = nullptr;
    bool graphicsInitialized = false;
    int loadedLevel = 0;
    std::set<int> keptObjects;
    std::unique_ptr<PathNamePersistentManager> persistentManager;
};

PlayerState& State() {
    static PlayerState state;
    return state;
}

PlayerEngineHooks& SilentHooks() {
    static PlayerEngineHooks hooks;
    return hooks;
}

const int kGlobalManagerSlotCount = kFirstLevelManagerSlot;
const char* const kEngineVersion = "3.5.5f2";

Object* CreateManager(int classID) {
    Object* manager = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager) {
        manager->Reset();
        manager->WakeAfterLoad(0);
    }
    return manager;
}

int ProcessorCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

}  // namespace

void SetPlayerEngineHooks(PlayerEngineHooks* hooks) { State().hooks = hooks; }

PlayerEngineHooks& GetPlayerEngineHooks() {
    PlayerEngineHooks* hooks = State().hooks;
    return hooks ? *hooks : SilentHooks();
}

bool InitializeEngine() {
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    if (!Object::IsClassRegistrationDone()) {
        RegisterAllClasses();
        Object::RunClassRegistration();
        MessageHandler::Get().Initialize();
    }
    InitializeManagerClassIDs();
    GetPlayerEngineHooks().CreateScreenManager();
    InitGUIManager();
    GUIClip::InitializeState();
    Font::SetCachedTextFlush(TextMeshGenerator2::Flush);
    TextMeshGenerator2::Flush();
    return true;
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& resourcesFolder) {
    (void)resourcesFolder;
    if (!IsRegularFile(JoinPath(dataFolder, "mainData"))) {
        ConsolePrintf("No mainData file was found, quitting player!\n");
        return false;
    }
    PlayerState& state = State();
    if (!state.persistentManager && !GetPersistentManager()) {
        state.persistentManager.reset(new PathNamePersistentManager(0, 2));
        PersistentLevelServices::Install();
        PersistentBundleServices::Install();
    }
    SetCurrentDirectory(dataFolder);
    GetPersistentManager()->SetPathRemap(PersistentManager::kBuiltinResourcesPath,
                                         JoinPath(dataFolder, "orvex default resources"));
    if (!InitializeEngine()) {
        ConsolePrintf("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    std::string error = PreloadGlobalManagers("mainData");
    if (!error.empty()) {
        ConsolePrintf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

std::string PreloadGlobalManagers(const std::string& file) {
    // Nothing can be preloaded before a persistent manager can read the file; the managers
    // are then made when all of them are loaded.
    if (!GetPersistentObjectSource()) {
        return std::string();
    }
    const int kPreloadedSlots[] = {kPlayerSettings, kInputManager, kBuildSettings, kRenderManager, kQualitySettings};
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot : kPreloadedSlots) {
        Object* stored = GetPlayerEngineHooks().LoadStoredObject(file, slot + 1);
        if (!stored || stored->GetClassID() != table.classIDs[slot]) {
            return FormatString("Could not preload global game manager #%i", slot);
        }
        SetManagerInContext(slot, stored);
    }
    return std::string();
}

bool InitializeEngineGraphics() {
    PlayerState& state = State();
    if (state.graphicsInitialized) {
        return true;
    }
    state.graphicsInitialized = true;
    ConsolePrintf("Initialize engine version: %s\n", kEngineVersion);
    if (!GetJobScheduler()) {
        CreateJobScheduler(ProcessorCount());
    }
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
    CreateRendererIdentityTransform();
    return true;
}

bool PlayerInitEngineGraphics() {
    if (!InitializeEngineGraphics()) {
        ConsolePrintf("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    std::string error = PlayerLoadGlobalManagers("mainData");
    if (!error.empty()) {
        ConsolePrintf("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    return true;
}

std::string PlayerLoadGlobalManagers(const std::string& file) {
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot) {
        int classID = table.classIDs[slot];
        if (classID == -1 || table.managers[slot]) {
            continue;
        }
        Object* stored = GetPlayerEngineHooks().LoadStoredObject(file, slot + 1);
        if (!stored || !stored->IsDerivedFrom(GlobalGameManager::GetClassIDStatic())) {
            SetManagerInContext(slot, CreateManager(classID));
        } else if (stored->GetClassID() != classID) {
            return FormatString("Could not load global game manager #%i\n", slot);
        } else {
            SetManagerInContext(slot, stored);
        }
    }
    std::string problems;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot) {
        int classID = table.classIDs[slot];
        if (classID == -1) {
            continue;
        }
        std::vector<Object*> found;
        Object::FindObjectsOfType(classID, &found, false);
        if (found.size() == 1) {
            SetManagerInContext(slot, found[0]);
        } else {
            problems += (found.empty() ? " Missing " : " Too many instances of ");
            problems += GetManagerClassName(slot);
        }
    }
    if (!problems.empty()) {
        return FormatString("PlayerLoadGlobalManagers: %s\n", problems.c_str());
    }
    if (GetPersistentObjectSource()) {
        Object::SeparateRuntimeInstanceIDRange();
    }
    return std::string();
}

void AssignManagerSlots(const std::vector<InstanceID>& loadedIDs) {
    for (InstanceID id : loadedIDs) {
        if (!Object::LookupObjectById(id)) {
            LogDebugMessage("manager == NULL", 0, "Runtime/Misc/SaveAndLoadHelper", 379, kError);
        }
    }
    std::vector<Object*> managers;
    Object::FindObjectsOfType(GameManager::GetClassIDStatic(), &managers, true);
    std::map<int, std::vector<Object*>> byClass;
    for (Object* manager : managers) {
        byClass[manager->GetClassID()].push_back(manager);
    }
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot) {
        int classID = table.classIDs[slot];
        if (classID == -1) {
            continue;
        }
        const std::vector<Object*>& candidates = byClass[classID];
        if (candidates.size() > 1) {
            LogDebugMessage(std::string("Multiple managers are loaded of type: ") + GetManagerClassName(slot), 0,
                            "Runtime/Misc/SaveAndLoadHelper", 407, kError);
        }
        SetManagerInContext(slot, candidates.empty() ? CreateManager(classID) : candidates[0]);
    }
}

void PlayerLoadFirstLevel() {
    PlayerState& state = State();
    state.keptObjects.clear();
    state.loadedLevel = 0;
    AssignManagerSlots();
    GetPlayerEngineHooks().LoadFirstLevel();
    GetPlayerEngineHooks().ResetTime();
}

void PlayerStartFirstScene() {
    PlayerEngineHooks& hooks = GetPlayerEngineHooks();
    hooks.SendApplicationPause(hooks.GetPauseState() == 2);
    hooks.SendApplicationFocus(hooks.IsApplicationFocused());
}

namespace {

// Every manager but the player settings goes, the level managers first; then the classes'
// own clean-up and the job scheduler.
void CleanupEngine() {
    TextMeshGenerator2::Flush();
    GUI::CleanupDrawingResources();
    CleanupGUIManager();
    GUIClip::CleanupState();
    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = kManagerCount - 1; slot >= 1; --slot) {
        Object* manager = table.managers[slot];
        if (manager) {
            manager->SetIsPersistent(false);
            DeleteObjectNow(manager);
            table.managers[slot] = nullptr;
        }
    }
    DestroyRendererIdentityTransform();
    Object::CleanupAllClasses();
    DestroyJobScheduler();
    GetPlayerEngineHooks().DestroyScreenManager();
    State().graphicsInitialized = false;
}

}  // namespace

bool PlayerCleanup(bool unloadEverything, bool quitMayBeCancelled) {
    PlayerEngineHooks& hooks = GetPlayerEngineHooks();
    hooks.SetPauseState(2);
    InputManager* input = GetInputManagerPtr();
    if (GetGlobalManager(kPlayerSettings) && input) {
        input->QuitApplication();
        hooks.SendApplicationQuit();
        if (quitMayBeCancelled && !input->ShouldQuit()) {
            hooks.SetPauseState(0);
            return false;
        }
        hooks.StopLoadingThread();
    }
    hooks.SavePreferences();
    if (unloadEverything) {
        hooks.UnloadLoadedScene();
        CleanupEngine();
        hooks.CleanupManagedRuntime();
        State().persistentManager.reset();
        PersistentBundleServices::ReleaseAll();
    }
    hooks.ShutdownInput();
    return true;
}

bool ResolveLevelToLoad(const std::string& levelName, int levelIndex, std::string& levelPath,
                        std::string& sharedAssetsName, int& resolvedIndex) {
    PlayerEngineHooks& hooks = GetPlayerEngineHooks();
    if (levelIndex == -1) {
        if (hooks.IsLevelStreamKnown(levelName)) {
            levelPath = FormatString("BuildPlayer-%s", levelName.c_str());
            sharedAssetsName = FormatString("BuildPlayer-%s.sharedAssets", levelName.c_str());
            resolvedIndex = -1;
            return true;
        }
        levelIndex = hooks.FindLevelIndex(levelName);
    }
    std::string path = levelIndex >= 0 ? hooks.GetLevelPath(levelIndex) : std::string();
    if (path.empty() || !IsRegularFile(path)) {
        LogDebugMessage(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                                     "settings.\nTo add a level to the build settings use the menu File->Build "
                                     "Settings...",
                                     levelName.c_str(), levelIndex),
                        0, "Runtime/Misc/Player", 275, kError);
        return false;
    }
    levelPath = path;
    sharedAssetsName = FormatString("sharedassets%d.assets", levelIndex);
    resolvedIndex = levelIndex;
    return true;
}

namespace {

// The old scene's objects: game objects first, then the rest; global managers, persistent
// and kept objects stay. Then the level managers go from their slots.
void DestroyOldScene(const std::set<InstanceID>& kept) {
    std::vector<Object*> all;
    Object::FindObjectsOfType(Object::GetClassIDStatic(), &all, true);
    std::vector<InstanceID> gameObjects;
    std::vector<InstanceID> others;
    for (Object* object : all) {
        if (object->IsPersistent() || kept.count(object->GetInstanceID()) ||
            object->IsDerivedFrom(GameManager::GetClassIDStatic())) {
            continue;
        }
        (object->GetClassID() == 1 ? gameObjects : others).push_back(object->GetInstanceID());
    }
    for (const std::vector<InstanceID>* ids : {&gameObjects, &others}) {
        for (InstanceID id : *ids) {
            // A destroyed object may have taken others with it.
            if (Object* object = Object::LookupObjectById(id)) {
                DeleteObjectNow(object);
            }
        }
    }
    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot) {
        Object* manager = table.managers[slot];
        if (manager && manager->IsDerivedFrom(LevelGameManager::GetClassIDStatic())) {
            DeleteObjectNow(manager);
            table.managers[slot] = nullptr;
        }
    }
}

}  // namespace

void IntegrateLoadedLevel(int levelIndex, const std::string& levelPath, const std::vector<InstanceID>& loadedIDs) {
    PlayerEngineHooks& hooks = GetPlayerEngineHooks();
    PlayerState& state = State();
    std::set<InstanceID> kept(state.keptObjects.begin(), state.keptObjects.end());
    hooks.CollectReferencedObjects(kept);
    std::vector<InstanceID> deactivated;
    for (InstanceID id : kept) {
        Object* object = Object::LookupObjectById(id);
        if (object && hooks.IsActiveGameObject(object)) {
            hooks.SetGameObjectActive(object, false);
            deactivated.push_back(id);
        }
    }
    hooks.ClearCuller();
    TextMeshGenerator2::Flush();
    DestroyOldScene(kept);
    hooks.PhysicsSceneEnded();
    state.loadedLevel = levelIndex;

    hooks.ResetInput();
    AssignManagerSlots(loadedIDs);
    hooks.IntegrateLoadedScene(levelPath);
    ApplyCurrentQualityLevel();
    for (InstanceID id : deactivated) {
        Object* object = Object::LookupObjectById(id);
        if (object && !hooks.IsActiveGameObject(object)) {
            hooks.SetGameObjectActive(object, true);
        }
    }
    hooks.SendLevelWasLoaded(levelIndex);
    hooks.SeedRandomGenerators();
    hooks.DidSyncLevelLoad();
}

int GetLoadedLevelIndex() { return State().loadedLevel; }

const std::set<int>& GetObjectsKeptAcrossLevels() { return State().keptObjects; }

void DontDestroyOnLoad(Object* object) { State().keptObjects.insert(object ? object->GetInstanceID() : 0); }

void KeepAcrossLevelLoadsIfPlaying(Object* object) {
    if (object && IsPlayerRunning()) {
        DontDestroyOnLoad(object);
    }
}
