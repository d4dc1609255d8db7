/*
 * Brings the engine's object world up, swaps levels in it and tears it down.
 * PlayerInitEngineNoGraphics, PlayerInitEngineGraphics, PlayerLoadFirstLevel and
 * PlayerStartFirstScene are the start-up steps in that order: the first reads a few managers from
 * mainData, the second the remaining global ones. A later level is looked up by ResolveLevelToLoad
 * and, once read, handed to IntegrateLoadedLevel, which replaces the scene, or to
 * IntegrateAdditiveLevel, which merges into it. PlayerCleanup ends the run. The steps share one
 * PlayerState and the global manager table, whose slots must be filled before the objects that
 * look managers up wake.
 */
#include "Runtime/Misc/Player.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PersistentBundleServices.h"
#include "Runtime/Misc/PersistentLevelServices.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PlayerPlatform.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/WakeQueue.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/StringUtility.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// One instance serves the whole process; it is reached through State().
struct PlayerState {
    PlayerPlatform* platform = nullptr;
    bool reportedNoPlatform = false;
    bool graphicsInitialized = false;
    int loadedLevel = 0;
    // Ids are held instead of pointers, so an entry whose object has since been destroyed simply
    // fails its lookup.
    std::set<int> keptObjects;
    // Set only when start-up found no persistent manager in place, so clean-up releases just the
    // one made here.
    std::unique_ptr<PathNamePersistentManager> persistentManager;
};

// The static is built at the first call, so it can be used from another translation unit's
// initialisers as well.
PlayerState& State() {
    static PlayerState state;
    return state;
}

// Slots below this bound hold global managers, which outlive a level change; slots from it up to
// kManagerCount hold level managers, which are replaced with the level.
const int kGlobalManagerSlotCount = kFirstLevelManagerSlot;
const char* const kEngineVersion = "3.5.5f2";

// Stands in for a manager that no file stores: Reset gives it its default values first, then it is
// woken the way a loaded one would be. The result is null when the class cannot be created, and
// callers put it into the slot as it is.
Object* CreateManager(int classID) {
    Object* manager = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager) {
        manager->Reset();
        manager->WakeAfterLoad(0);
    }
    return manager;
}

int ProcessorCount() {
    // sysconf answers -1 when the count is not available; the job scheduler then gets 1.
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

}  // namespace

void SetPlayerPlatform(PlayerPlatform* platform) { State().platform = platform; }

PlayerPlatform* GetPlayerPlatform() {
    PlayerState& state = State();
    // Callers ask for the platform often and cope with null, so the latch keeps the console to a
    // single line.
    if (state.platform == nullptr && !state.reportedNoPlatform) {
        state.reportedNoPlatform = true;
        ConsolePrintf("PlayerPlatform: none is set; the screen, the pause state, the TV input and the preferences "
                      "are skipped\n");
    }
    return state.platform;
}

namespace {

void SendBoolToEveryone(const MessageIdentifier& message, bool value) {
    MessageData data;
    data.type = MessageIdentifier::kBoolParameter;
    // The message carries its parameter as an integer, with the type telling the receiver to read
    // it as a bool.
    data.data = value ? 1 : 0;
    SendMessageToAllGameObjects(message, data);
}

// Turns a built-in resource's file and local identifier into an instance id. Handed to
// BuiltinResourceStore as a callback during graphics start-up; it answers 0 as long as no
// persistent manager exists.
InstanceID BuiltinResourceInstanceID(const std::string& path, int localIdentifier) {
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) return 0;
    // The store names the file as the data's paths do; the remap knows it in lower case.
    const bool builtin = StrICmp(path.c_str(), PersistentManager::kBuiltinResourcesPath) == 0;
    return manager->GetInstanceIDFromPathAndPathID(builtin ? PersistentManager::kBuiltinResourcesPath : path,
                                                   localIdentifier);
}

}  // namespace

void BroadcastApplicationPause(bool paused) { SendBoolToEveryone(kApplicationPause, paused); }

void BroadcastApplicationFocus(bool focused) { SendBoolToEveryone(kApplicationFocus, focused); }

void BroadcastApplicationQuit() {
    MessageData data;
    SendMessageToAllGameObjects(kApplicationQuit, data);
}

void BroadcastLevelWasLoaded(int levelIndex) {
    MessageData data;
    data.type = MessageIdentifier::kIntParameter;
    data.data = levelIndex;
    SendMessageToAllGameObjects(kLevelWasLoaded, data);
}

bool InitializeEngine() {
    // Recorded before anything else, so that whatever start-up calls next can already compare
    // against the main thread.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    // The class tables survive PlayerCleanup, so a second start in the same process must not
    // register them again.
    if (!Object::IsClassRegistrationDone()) {
        RegisterAllClasses();
        Object::RunClassRegistration();
        MessageHandler::Get().Initialize();
    }
    InitializeManagerClassIDs();
    TagManager::RegisterDefaultTagsAndLayers();
    GetRenderBufferManager();
    if (PlayerPlatform* platform = GetPlayerPlatform()) platform->CreateScreenManager();
    InitGUIManager();
    GUIClip::InitializeState();
    // Fonts get the flush as a callback, so they can drop cached text meshes without knowing the
    // generator.
    Font::SetCachedTextFlush(TextMeshGenerator2::Flush);
    TextMeshGenerator2::Flush();
    return true;
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& resourcesFolder) {
    (void)resourcesFolder;
    // Checked before any state is touched: a wrong data folder leaves no manager, service or
    // directory change behind.
    if (!IsRegularFile(JoinPath(dataFolder, "mainData"))) {
        ConsolePrintf("No mainData file was found, quitting player!\n");
        return false;
    }
    PlayerState& state = State();
    // A persistent manager that the host already installed is used as it stands, and the level and
    // bundle services are then left to the host too.
    if (!state.persistentManager && !GetPersistentManager()) {
        state.persistentManager.reset(new PathNamePersistentManager(0, 2));
        PersistentLevelServices::Install();
        PersistentBundleServices::Install();
    }
    // The managers are requested below by the bare name "mainData", so the directory must be set
    // before PreloadGlobalManagers runs.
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
        // The line above names a manager's slot; what is to be mended is the file.
        ErrorString("The file 'mainData' could not be read whole (damaged or cut short): the player cannot start.");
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
    // These five are read while the engine has no graphics yet. PlayerLoadGlobalManagers later
    // finds their slots filled and skips them.
    const int kPreloadedSlots[] = {kPlayerSettings, kInputManager, kBuildSettings, kRenderManager, kQualitySettings};
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot : kPreloadedSlots) {
        // Managers are stored in slot order with identifiers that start at 1, so slot 0 is object
        // 1 and slot 4 is object 5.
        Object* stored = PersistentLevelServices::LoadStoredObject(file, slot + 1);
        // The class must match exactly. Unlike the later full load, a missing object is an error
        // here and is not replaced by a default one.
        if (!stored || stored->GetClassID() != table.classIDs[slot]) {
            return FormatString("Could not preload global game manager #%i", slot);
        }
        SetManagerInContext(slot, stored);
    }
    return std::string();
}

// Starts the job scheduler, the classes, the message handlers and the built-in resources.
// CleanupEngine clears the flag, so the sequence can run again after a full clean-up.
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
    // A class that cannot start (the physics kit, say) reports it as fatal: start-up ends.
    const int fatalReports = GetFatalReportCount();
    Object::InitializeAllClasses();
    if (GetFatalReportCount() != fatalReports) {
        return false;
    }
    InitializeMessageHandlers();
    // The id source goes in before the resources are registered, so a lookup made from then on can
    // be answered.
    BuiltinResourceStore::SetInstanceIDSource(BuiltinResourceInstanceID);
    RegisterBuiltinResources();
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

// Works in two passes: the first fills each empty slot from the file or with a default manager,
// the second checks that exactly one live instance of each class exists. The second pass catches
// what the first cannot see, such as a duplicate that is in no slot.
std::string PlayerLoadGlobalManagers(const std::string& file) {
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot) {
        int classID = table.classIDs[slot];
        // A class id of -1 marks a slot without a manager class. A filled slot was preloaded and
        // must not be read twice, which would leave two instances for the second pass to reject.
        if (classID == -1 || table.managers[slot]) {
            continue;
        }
        Object* stored = PersistentLevelServices::LoadStoredObject(file, slot + 1);
        // Nothing stored, or something that is not a global manager at all, means the data lacks
        // this manager, so a default is made. A global manager of a different class means that
        // file and slot table disagree, and loading stops.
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
            // Problems are gathered over all slots before returning, so one message names every
            // faulty manager.
            problems += (found.empty() ? " Missing " : " Too many instances of ");
            problems += GetManagerClassName(slot);
        }
    }
    if (!problems.empty()) {
        return FormatString("PlayerLoadGlobalManagers: %s\n", problems.c_str());
    }
    if (PersistentManager* manager = GetPersistentManager()) {
        manager->SeparateInstanceIDRanges();
    }
    return std::string();
}

// Rebuilds the whole table from the managers that are live, whatever the slots held before.
// `loadedIDs` serves only for the report of ids without an object; with the default empty list
// that check does nothing.
void AssignManagerSlots(const std::vector<InstanceID>& loadedIDs) {
    for (InstanceID id : loadedIDs) {
        if (!Object::LookupObjectById(id)) {
            LogDebugMessage("manager == NULL", 0, "Runtime/Misc/SaveAndLoadHelper", 379, kError);
        }
    }
    std::vector<Object*> managers;
    Object::FindObjectsOfType(GameManager::GetClassIDStatic(), &managers, true);
    // Grouping once by exact class saves a search through all objects for each slot.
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
        // Indexing the map adds an empty list for a class with no live manager, so the reference
        // is valid and the empty case falls through to CreateManager.
        const std::vector<Object*>& candidates = byClass[classID];
        if (candidates.size() > 1) {
            LogDebugMessage(std::string("Multiple managers are loaded of type: ") + GetManagerClassName(slot), 0,
                            "Runtime/Misc/SaveAndLoadHelper", 407, kError);
        }
        // With no candidate a default is created, with one it is used, and with two the error is
        // logged and the first takes the slot while the second stays alive outside the table.
        SetManagerInContext(slot, candidates.empty() ? CreateManager(classID) : candidates[0]);
    }
}

void IntegrateLoadedObjectsWithLevelManagers(const std::vector<InstanceID>& loadedIDs) {
    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr) return;
    WakeQueue queue;
    // Taking the queue out first makes the objects findable by id while holding back their waking
    // until AwakeExtractedQueue at the end. Waking them before the slots are filled would let
    // components find the old managers or none.
    persistent->ExtractWakeQueue(queue);
    const GlobalManagerTable& table = GetGlobalManagerTable();
    // A loaded manager replaces whatever its slot held, but only once per call: a second one of
    // the same class finds `placed` set and gets no slot.
    bool placed[kManagerCount] = {};
    for (InstanceID id : loadedIDs) {
        Object* object = Object::LookupObjectById(id);
        if (object == nullptr || !object->IsDerivedFrom(LevelGameManager::GetClassIDStatic())) continue;
        for (int slot = kFirstLevelManagerSlot; slot < kManagerCount; ++slot) {
            if (table.classIDs[slot] == object->GetClassID() && !placed[slot]) {
                SetManagerInContext(slot, object);
                placed[slot] = true;
                break;
            }
        }
    }
    // What the level does not store is made before its objects wake, so that they find it:
    // a light its halo manager and its render settings' halo strength and light manager.
    for (int slot = kFirstLevelManagerSlot; slot < kManagerCount; ++slot) {
        // Only empty slots are filled here, so a call with no ids leaves the current scene's
        // managers in charge. Adding a level depends on this.
        if (table.classIDs[slot] != -1 && table.managers[slot] == nullptr) {
            SetManagerInContext(slot, CreateManager(table.classIDs[slot]));
        }
    }
    persistent->AwakeExtractedQueue(queue);
}

void PlayerLoadFirstLevel() {
    PlayerState& state = State();
    state.keptObjects.clear();
    state.loadedLevel = 0;
    // Slots are filled even before the level is read, so managers exist while it loads and also
    // when there is no persistent manager to load from.
    AssignManagerSlots();
    if (GetPersistentManager()) PersistentLevelServices::LoadFirstLevel();
    // Reset after the load, so the time the load took lies before the new start.
    if (TimeManager* time = GetTimeManagerPtr()) time->ResetTime();
}

void PlayerStartFirstScene() {
    PlayerPlatform* platform = GetPlayerPlatform();
    // Pause state 2 is sent as paused; any other state, or no platform, is sent as not paused. The
    // focus message needs a platform and is otherwise left out.
    BroadcastApplicationPause(platform && platform->GetPauseState() == 2);
    if (platform) platform->SendApplicationFocus(platform->IsApplicationFocused());
}

namespace {

// Whatever is still live goes before the classes clean up: objects kept across levels,
// assets loaded on demand, the engine's own never-saved materials. Game objects first, so
// that their components go with them; then the other visible objects, so that an owner of
// hidden helpers (a terrain's base map, atlas and tree materials) deletes them itself
// before the last pass could delete them under it.
void DeleteRemainingObjects(Object* keep) {
    constexpr int kHideAndDontSave = 13;
    enum Pass { kGameObjects, kVisible, kHidden };
    for (Pass pass : {kGameObjects, kVisible, kHidden}) {
        // Searched anew in each pass, since the deletions of the pass before may have removed or
        // created objects.
        std::vector<Object*> all;
        Object::FindObjectsOfType(Object::GetClassIDStatic(), &all, true);
        std::vector<InstanceID> ids;
        for (Object* object : all) {
            if (object == keep) continue;
            const bool gameObject = object->GetClassID() == GameObject::GetClassIDStatic();
            const bool hidden = object->GetHideFlags() == kHideAndDontSave;
            // Being a game object counts before being hidden, so a hidden game object goes in the
            // first pass along with the visible ones.
            const Pass its = gameObject ? kGameObjects : (hidden ? kHidden : kVisible);
            if (its == pass) ids.push_back(object->GetInstanceID());
        }
        for (InstanceID id : ids) {
            // Deleting one object can take others in the list with it; looking the id up again
            // skips those instead of touching freed memory.
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
    }
}

// Every manager but the player settings goes, the level managers first; then every other
// object, the classes' own clean-up and the job scheduler.
void CleanupEngine() {
    // Text meshes and GUI resources are dropped while the managers and assets behind them still
    // exist.
    TextMeshGenerator2::Flush();
    GUI::CleanupDrawingResources();
    CleanupGUIManager();
    GUIClip::CleanupState();
    GlobalManagerTable& table = GetGlobalManagerTable();
    // Runs downwards so that level managers go before the global ones, and stops at 1 because slot
    // 0, the player settings, has to outlast the rest.
    for (int slot = kManagerCount - 1; slot >= 1; --slot) {
        Object* manager = table.managers[slot];
        if (manager) {
            manager->SetIsPersistent(false);
            DeleteObjectNow(manager);
            // Cleared at once, so code that runs while the next manager is being deleted sees an
            // empty slot and not a dangling pointer.
            table.managers[slot] = nullptr;
        }
    }
    DestroyRendererIdentityTransform();
    // Slot 0 was skipped by the loop above, so it is passed as the one object to spare.
    DeleteRemainingObjects(table.managers[0]);
    Object::CleanupAllClasses();
    DestroyJobScheduler();
    if (PlayerPlatform* platform = GetPlayerPlatform()) platform->DestroyScreenManager();
    State().graphicsInitialized = false;
}

}  // namespace

// First asks the scripts, then shuts down services, then unloads the world if wanted. A cancelled
// quit returns before any service is touched, so the game can go on.
bool PlayerCleanup(bool unloadEverything, bool quitMayBeCancelled) {
    PlayerPlatform* platform = GetPlayerPlatform();
    if (platform) platform->SetPauseState(2);
    InputManager* input = GetInputManagerPtr();
    // When start-up failed before these managers existed there is nobody to ask, and the clean-up
    // goes ahead without a chance to cancel.
    if (GetGlobalManager(kPlayerSettings) && input) {
        input->QuitApplication();
        BroadcastApplicationQuit();
        // Read after the broadcast, because scripts cancel from inside their quit handler.
        if (quitMayBeCancelled && !input->ShouldQuit()) {
            if (platform) platform->SetPauseState(0);
            return false;
        }
        StopPreloadManager();
    }
    // Quitting closes every connection and puts the network settings back.
    if (NetworkManager* network = GetNetworkManagerPtr()) network->ResetState();
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr()) masterServer->ResetState();
    if (platform) platform->SavePreferences();
    if (unloadEverything) {
        // The order matters: the level's objects go while the managers still exist, the engine's
        // objects while the managed runtime still does, and the persistent manager only when
        // nothing is left that it could be asked for.
        PersistentLevelServices::UnloadLoadedLevel();
        CleanupEngine();
        CleanupManagedRuntime();
        // Joins the download cache's index thread; nothing managed is left to ask for it again.
        StopCachingManager();
        // Does nothing when the host supplied its own persistent manager, since this pointer is
        // then empty.
        State().persistentManager.reset();
        PersistentBundleServices::ReleaseAll();
    }
    if (platform) platform->ShutdownInput();
    return true;
}

// Index -1 means look the level up by name. The output arguments are written only on success. For
// example, index 2 gives the build settings' file for level 2, "sharedassets2.assets" and resolved
// index 2.
bool ResolveLevelToLoad(const std::string& levelName, int levelIndex, std::string& levelPath,
                        std::string& sharedAssetsName, int& resolvedIndex) {
    BuildSettings* build = GetBuildSettingsPtr();
    if (levelIndex == -1) {
        // Streamed scenes are tried before the build settings, so a bundle's scene wins over a
        // built level of the same name. A streamed scene "Arena" gives "BuildPlayer-Arena",
        // "BuildPlayer-Arena.sharedAssets" and index -1, as it has no build index.
        if (IsLevelStreamKnown(levelName)) {
            levelPath = FormatString("BuildPlayer-%s", levelName.c_str());
            sharedAssetsName = FormatString("BuildPlayer-%s.sharedAssets", levelName.c_str());
            resolvedIndex = -1;
            if (PersistentManager* manager = GetPersistentManager()) manager->ForgetDamagedFiles();
            return true;
        }
        levelIndex = build ? build->FindLevelByName(levelName) : -1;
    }
    // A negative index or absent build settings gives an empty path, which the next check refuses
    // just like a listed level whose file is gone.
    std::string path = levelIndex >= 0 && build ? build->GetLevelFileName(levelIndex) : std::string();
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
    // A level loaded again reads its files afresh, damaged ones included, and reports them once more.
    if (PersistentManager* manager = GetPersistentManager()) manager->ForgetDamagedFiles();
    return true;
}

namespace {

// The old scene's objects: game objects first, then the rest; global managers, persistent
// and kept objects stay, and so do the engine's own objects that are never saved (the
// renderers' shared transform, the GUI's materials). Then the level managers go from their
// slots.
void DestroyOldScene(const std::set<InstanceID>& kept) {
    // The snapshot is sorted into lists of ids before the first deletion, because deleting while
    // walking the pointers would run into objects already gone.
    std::vector<Object*> all;
    Object::FindObjectsOfType(Object::GetClassIDStatic(), &all, true);
    std::vector<InstanceID> gameObjects;
    std::vector<InstanceID> others;
    for (Object* object : all) {
        // Managers of every kind are passed over here. The new level's managers may be live
        // already without holding a slot, and they must survive until IntegrateLevelObjects places
        // them.
        if (object->IsPersistent() || kept.count(object->GetInstanceID()) ||
            (object->GetHideFlags() & Object::kDontSave) || object->IsDerivedFrom(GameManager::GetClassIDStatic())) {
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
    // Only level managers that sit in a slot are deleted, which at this point are the old scene's.
    // Clearing the slot lets the integration see which ones have to be made.
    for (int slot = 0; slot < kManagerCount; ++slot) {
        Object* manager = table.managers[slot];
        if (manager && manager->IsDerivedFrom(LevelGameManager::GetClassIDStatic())) {
            DeleteObjectNow(manager);
            table.managers[slot] = nullptr;
        }
    }
}

}  // namespace

namespace {

// The kept objects and everything they reference, through the objects' own references.
std::set<InstanceID> CollectKeptAndReferenced(const std::set<int>& keptIDs) {
    std::vector<Object*> roots;
    for (int id : keptIDs) {
        if (Object* object = Object::LookupObjectById(id)) roots.push_back(object);
    }
    // Starts from the ids themselves, so kept ids stay in the result even if no object answers to
    // them.
    std::set<InstanceID> collected(keptIDs.begin(), keptIDs.end());
    if (roots.empty()) return collected;
    std::vector<Object*> all;
    Object::FindObjectsOfType(Object::GetClassIDStatic(), &all, true);
    // The unused-asset collection leaves its marks on everything that survived it: only the
    // marks of this walk may count.
    for (Object* object : all) object->SetCollectorMarks(0);
    GarbageCollector collector;
    // Everything reachable from a kept object ends up with a nonzero mark, so a kept object does
    // not lose the mesh or material it uses when the old scene is destroyed.
    collector.MarkFromRoots(roots, false);
    for (Object* object : all) {
        if (object->GetCollectorMarks() != 0) collected.insert(object->GetInstanceID());
        // Marks are wiped again so that they do not count in a later collection.
        object->SetCollectorMarks(0);
    }
    return collected;
}

void CollectManagedGarbage() {
    // Without a root domain the managed runtime is not running and must not be called. The highest
    // generation asks for a full collection.
    if (mono_get_root_domain()) mono_gc_collect(mono_gc_max_generation());
}

// The new level's objects that are still waiting made live, and its file released.
void IntegrateLevelObjects(const std::string& levelPath, const std::vector<InstanceID>& loadedIDs) {
    IntegrateLoadedObjectsWithLevelManagers(loadedIDs);
    // Released last, since objects that are still waiting may need the file until they have been
    // integrated.
    if (PersistentManager* manager = GetPersistentManager()) manager->UnloadStream(levelPath);
}

// The new scene settled before its first frame.
void SettleLoadedScene() {
    // Runs once the old scene is gone, so assets that only it referenced are now unused and can
    // go.
    GarbageCollectSharedAssets(true);
    TextMeshGenerator2::Flush();
    GetRenderBufferManager().GarbageCollect();
    // The collections above may have freed resources the device still remembers as bound. A run
    // without a graphics device skips this.
    if (IsGfxDevice()) CurrentGraphicsDevice()->ForgetCachedState();
    CollectManagedGarbage();
    ParticleSystem::UpdateAll();
    ParticleEmitter::UpdateAllParticleSystems();
    Renderer::RefreshChangedRenderers();
    if (PhysicsManager* physics = GetPhysicsManagerPtr()) physics->WakeAfterLoad(0);
    // Delayed calls come last, so they meet a scene whose renderers, particles and physics are
    // already up to date.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr()) {
        calls->Update(DelayedCallManager::kAfterLoadingCompleted);
    }
}

}  // namespace

void FinishSyncLevelLoad() {
    if (TimeManager* time = GetTimeManagerPtr()) time->DidSyncLevelLoad();
    // The loaded level's systems take their first step before its first frame.
    ParticleSystem::UpdateAll();
    ParticleEmitter::UpdateAllParticleSystems();
}

// Replaces the scene in a fixed order: park the kept objects, destroy the old scene, place
// managers and wake the new objects, settle, then reactivate and announce.
void IntegrateLoadedLevel(int levelIndex, const std::string& levelPath, const std::vector<InstanceID>& loadedIDs,
                          const std::vector<InstanceID>& levelIDs) {
    PlayerState& state = State();
    std::set<InstanceID> kept = CollectKeptAndReferenced(state.keptObjects);
    // Only objects that were active are listed, so one a script had switched off stays off after
    // the load.
    std::vector<InstanceID> deactivated;
    for (InstanceID id : kept) {
        Object* object = Object::LookupObjectById(id);
        if (object && object->GetClassID() == GameObject::GetClassIDStatic() &&
            static_cast<GameObject*>(object)->IsActive()) {
            // Parked for the load: their coroutines (one may wait on this very load) go on.
            static_cast<GameObject*>(object)->Deactivate(GameObject::kDeprecatedDeactivateToggleForLevelLoad);
            deactivated.push_back(id);
        }
    }
    // Cullers and text caches let go of the old scene before its objects are destroyed.
    Culler::FlushAllCullers();
    TextMeshGenerator2::Flush();
    // The frames of the loading may have made some of the new level's objects live already.
    std::set<InstanceID> spared = kept;
    // Added to a copy so that `kept` keeps its meaning: the new level's objects are spared from
    // destruction but were not parked above.
    spared.insert(levelIDs.begin(), levelIDs.end());
    DestroyOldScene(spared);
    if (PhysicsManager* physics = GetPhysicsManagerPtr()) physics->RecreateSceneIfEmpty();
    // Set before the new objects wake, so a script that asks for the level while waking gets the
    // new one.
    state.loadedLevel = levelIndex;

    if (PlayerPlatform* platform = GetPlayerPlatform()) platform->ResetInput();
    // Its level managers take their slots, missing ones made, before its objects wake.
    IntegrateLevelObjects(levelPath, loadedIDs);
    // Goes over all slots once more, global ones included, and reports duplicate managers and
    // loaded ids that led to no object.
    AssignManagerSlots(loadedIDs);
    SettleLoadedScene();
    ApplyCurrentQualityLevel();
    for (InstanceID id : deactivated) {
        // Looked up and tested again, since waking the new level may have destroyed or already
        // reactivated a parked object.
        Object* object = Object::LookupObjectById(id);
        if (object && object->GetClassID() == GameObject::GetClassIDStatic() &&
            !static_cast<GameObject*>(object)->IsActive()) {
            static_cast<GameObject*>(object)->Activate();
        }
    }
    // Sent after the reactivation because only active game objects receive it; sent earlier, the
    // kept objects would miss it.
    BroadcastLevelWasLoaded(levelIndex);
    FinishSyncLevelLoad();
}

void IntegrateAdditiveLevel(const std::string& levelPath, const std::vector<InstanceID>& loadedIDs) {
    // The empty list keeps the added level's managers out of the slots, so the current scene's
    // lighting and other level settings stay in force.
    IntegrateLevelObjects(levelPath, std::vector<InstanceID>());
    // The added level's lightmaps follow the current ones: its renderers' indices move up.
    LightmapSettings* added = nullptr;
    std::vector<BaseRenderer*> renderers;
    for (InstanceID id : loadedIDs) {
        Object* object = Object::LookupObjectById(id);
        if (object == nullptr) continue;
        if (object->GetClassID() == LightmapSettings::GetClassIDStatic()) {
            // The first settings found are the ones merged.
            if (added == nullptr) added = static_cast<LightmapSettings*>(object);
        } else if (object->IsDerivedFrom(Renderer::GetClassIDStatic())) {
            renderers.push_back(static_cast<Renderer*>(object));
        }
    }
    LightmapSettings* current = GetLightmapSettingsPtr();
    // Settings that are already the current ones need no merging, and deleting them would destroy
    // those in use.
    if (added != nullptr && added != current) {
        if (current != nullptr && !added->GetLightmaps().empty()) {
            // Taken before the append, while the size still counts just the current lightmaps.
            // With 3 current and 2 added, the added level's index 1 becomes 4, which is where its
            // second lightmap lands.
            const int offset = static_cast<int>(current->GetLightmaps().size());
            for (BaseRenderer* renderer : renderers) {
                // A renderer without a lightmap from the table has no position in it to move, and
                // shifting its index would change its meaning.
                if (renderer->HasLightmapFromTable()) renderer->SetLightmapIndex(renderer->GetLightmapIndex() + offset);
            }
            current->AppendLightmaps(added->GetLightmaps());
        }
        // Deleted only after its lightmaps were appended. It also goes when it had none, so the
        // scene does not end up with two settings of one class.
        DeleteObjectNow(added);
    }
    FinishSyncLevelLoad();
}

int GetLoadedLevelIndex() { return State().loadedLevel; }

// Refers to the live set, so later DontDestroyOnLoad calls show through it.
const std::set<int>& GetObjectsKeptAcrossLevels() { return State().keptObjects; }

// Repeated calls for one object have no further effect. Entries last until PlayerLoadFirstLevel
// empties the set, even if the object is destroyed before that.
void DontDestroyOnLoad(Object* object) { State().keptObjects.insert(object ? object->GetInstanceID() : 0); }

void KeepAcrossLevelLoadsIfPlaying(Object* object) {
    if (object && IsPlayerRunning()) {
        DontDestroyOnLoad(object);
    }
}
