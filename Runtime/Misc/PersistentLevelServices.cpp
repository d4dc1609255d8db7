/*
 * Fills the preload manager's service table with functions that reach the persistent manager, and
 * hands the garbage collector its hooks. The adapters look the manager up on each call and,
 * without one, do nothing or answer 0, null, false or an empty path. LoadFirstLevel runs a level
 * load through the preload manager and records the level's instance IDs; UnloadLoadedLevel later
 * takes that record and destroys what is still alive. Install has to run first for the load to go
 * through these adapters.
 */
#include "Runtime/Misc/PersistentLevelServices.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Input/PointerAsMouse.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PlayerPlatform.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <cstdint>
#include <vector>

namespace {

// Written by LoadFirstLevel and emptied by UnloadLoadedLevel. It holds instance IDs and not
// pointers, because objects of the level may be destroyed in between.
std::vector<int>& LoadedLevelIDs() {
    static std::vector<int> ids;
    return ids;
}

int InstanceIDForFileObject(const std::string& path, int localIdentifier) {
    PersistentManager* manager = GetPersistentManager();
    return manager ? manager->GetInstanceIDFromPathAndPathID(path, localIdentifier) : 0;
}

Object* ReadObjectThreaded(int instanceID) {
    PersistentManager* manager = GetPersistentManager();
    return manager ? manager->ReadObjectOffMainThread(instanceID) : nullptr;
}

// False means that the file could not be opened, while true with nothing added means that it holds
// no objects. Results are appended, so entries already in the vector stay.
bool ListFileObjects(const std::string& path, std::vector<SerializedFileObject>& objects) {
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) return false;
    // The lock covers only the test for the file; the pointer is compared with null and not kept,
    // so nothing depends on it after the unlock.
    manager->Lock();
    const bool opened = manager->GetSerializedFile(path) != nullptr;
    manager->Unlock();
    if (!opened) return false;
    std::vector<int32_t> pathIDs;
    manager->GetAllPathIDsAtPath(path, pathIDs);
    for (int32_t pathID : pathIDs) {
        objects.push_back(SerializedFileObject{pathID, manager->GetSerializedClassID(path, pathID)});
    }
    return true;
}

void ReadObjectsOnThisThread(const std::vector<int>& instanceIDs, ThreadedLoadProgress* progress) {
    if (PersistentManager* manager = GetPersistentManager()) {
        manager->LoadObjectsOnLoadingThread(instanceIDs.data(), static_cast<int>(instanceIDs.size()), progress);
    }
}

// Without local identifiers the whole file is read, which the call expresses as null arrays and a
// count of -1. With them, the result vector is first sized to match, so three identifiers give
// three slots; newly added slots start at 0. An empty vector is not the same as null: it asks for
// 0 objects.
void ReadFileObjectsOnThisThread(const std::string& path, const std::vector<int>* localIdentifiers,
                                 std::vector<int>* instanceIDs, bool sceneObjects, ThreadedLoadProgress* progress) {
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) return;
    if (localIdentifiers == nullptr) {
        manager->LoadFileObjectsInBackground(path, nullptr, nullptr, -1, sceneObjects, progress);
        return;
    }
    if (instanceIDs != nullptr) instanceIDs->resize(localIdentifiers->size(), 0);
    manager->LoadFileObjectsInBackground(path, localIdentifiers->data(), instanceIDs ? instanceIDs->data() : nullptr,
                                         static_cast<int>(localIdentifiers->size()), sceneObjects, progress);
}

// The first level lives in "mainData" behind the global managers. Its level managers take
// their slots, missing ones made, before its objects wake.
void CompleteMainData(const std::vector<int>& managerIDs) {
    if (PlayerPlatform* platform = GetPlayerPlatform()) platform->ResetInput();
    GlobalManagerTable& table = GetGlobalManagerTable();
    // Only slots from the first level manager on are visited, and only objects derived from
    // LevelGameManager are deleted, so the other managers live on. Each slot is cleared at once,
    // because the table holds plain pointers and would otherwise lead later steps to a deleted
    // object.
    for (int slot = kFirstLevelManagerSlot; slot < kManagerCount; ++slot) {
        Object* manager = table.managers[slot];
        if (manager && manager->IsDerivedFrom(LevelGameManager::GetClassIDStatic())) {
            DeleteObjectNow(manager);
            table.managers[slot] = nullptr;
        }
    }
    IntegrateLoadedObjectsWithLevelManagers(managerIDs);
    AssignManagerSlots(managerIDs);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr()) {
        // Runs after the slots are assigned, so that a delayed call which looks up a level manager
        // does not meet a slot emptied above.
        calls->Update(DelayedCallManager::kAfterLoadingCompleted);
    }
    ApplyCurrentQualityLevel();
    FinishSyncLevelLoad();
}

// What the collection asks of the persistent manager: its lock, its files, its paths.
const PersistentCollectorHooks kCollectorHooks = {
    []() {
        // Locking and unlocking each look the manager up anew, so it must neither appear nor go
        // away between the two, or the calls would not pair up.
        if (PersistentManager* manager = GetPersistentManager()) manager->Lock();
    },
    []() {
        if (PersistentManager* manager = GetPersistentManager()) manager->Unlock();
    },
    []() {
        if (PersistentManager* manager = GetPersistentManager()) manager->UnloadUnflaggedFiles();
    },
    [](InstanceID id) {
        PersistentManager* manager = GetPersistentManager();
        return manager ? manager->GetPathName(id) : std::string();
    },
};

}  // namespace

void PersistentLevelServices::Install() {
    PreloadManagerServices services = PreloadManager::GetServices();
    // Textures read on the loading thread queue their upload for the main thread's step.
    services.uploadPendingTextures = Texture2D::UploadPendingTextures;
    services.instanceIDForFileObject = InstanceIDForFileObject;
    services.readObjectThreaded = ReadObjectThreaded;
    services.listFileObjects = ListFileObjects;
    services.readObjectsOnThisThread = ReadObjectsOnThisThread;
    services.readFileObjectsOnThisThread = ReadFileObjectsOnThisThread;
    services.waitForThreadedIntegration = []() {
        if (PersistentManager* manager = GetPersistentManager()) manager->WaitForThreadedIntegration();
    };
    services.integrateThreadedObjects = [](float budgetSeconds) {
        if (PersistentManager* manager = GetPersistentManager()) manager->IntegrateLoadedObjects(budgetSeconds);
    };
    services.hasPendingIntegration = []() {
        PersistentManager* manager = GetPersistentManager();
        // Without a manager nothing can be waiting, so the answer is false and a caller that polls
        // this does not wait for work that cannot come.
        return manager != nullptr && manager->HasPendingIntegration();
    };
    services.completeMainData = CompleteMainData;
    services.completeLevel = IntegrateLoadedLevel;
    services.completeAdditiveLevel = IntegrateAdditiveLevel;
    services.garbageCollectSharedAssets = GarbageCollectSharedAssets;
    services.dropCursorTextures = []() { GetPointerAsMouse().ForgetPointerTextures(); };
    PreloadManager::SetServices(services);
    // The hooks are passed by address, which is sound because the table is a constant with static
    // lifetime.
    SetPersistentCollectorHooks(&kCollectorHooks);
}

Object* PersistentLevelServices::LoadStoredObject(const std::string& file, int pathID) {
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) return nullptr;
    const InstanceID id = manager->GetInstanceIDFromPathAndPathID(file, pathID);
    // An object that is already alive is returned as it is; only otherwise is the manager asked to
    // load it.
    if (Object* live = Object::LookupObjectById(id)) return live;
    return manager->LoadObject(id);
}

// Blocks until the preload manager has finished all its operations, not just this one. True means
// that the operation was created and waited for; what the level contained is not examined.
bool PersistentLevelServices::LoadFirstLevel() {
    PreloadManager& preload = GetPreloadManager();
    PreloadLevelOperation* operation = preload.LoadLevelAsync("mainData", "sharedassets0.assets", 0, kFirstLevel, true);
    if (operation == nullptr) return false;
    preload.WaitForAllOperations();
    // The IDs are copied before the release, since the operation may not be used once this
    // reference is given up.
    LoadedLevelIDs() = operation->m_LevelInstanceIDs;
    operation->Release();
    return true;
}

// Works in three stages: objects made at run time, then the recorded objects of the level, then
// loaded objects still queued in the persistent manager. The record is empty afterwards, so a
// second call finds only run-time objects to destroy.
void PersistentLevelServices::UnloadLoadedLevel() {
    // Game objects that scripts made at run time belong to the level too: left alive, their
    // renderers would outlast the scene they are drawn in. They go first, whole and detached
    // from their parents, while the level's transforms they may hang under still exist.
    std::vector<Object*> made;
    Object::FindObjectsOfType(GameObject::GetClassIDStatic(), &made, true);
    std::vector<InstanceID> madeIDs;
    for (Object* object : made) {
        // Persistent objects and those flagged kDontSave are spared.
        if (!object->IsPersistent() && (object->GetHideFlags() & Object::kDontSave) == 0) {
            // IDs are collected because destroying one object can take others of the list with it.
            // If parent 10 and child 11 are both listed, destroying 10 removes 11 too; a stored
            // pointer to 11 would dangle, whereas looking up its ID gives null.
            madeIDs.push_back(object->GetInstanceID());
        }
    }
    for (InstanceID id : madeIDs) {
        // A hierarchy goes whole, with its components; its children are then gone already.
        if (Object* object = Object::LookupObjectById(id)) DestroyObjectWithChecks(object);
    }
    std::vector<int> ids;
    ids.swap(LoadedLevelIDs());
    std::vector<InstanceID> queuedToDrop;
    // The same IDs are walked twice. With component 5 listed ahead of its game object 6, the first
    // pass skips 5 and deletes 6 together with 5, and the second finds neither. What the second
    // pass does delete is the rest, such as objects that are not components.
    for (bool gameObjects : {true, false}) {
        for (int id : ids) {
            // Game objects go with their components first, so that no component outlives its
            // game object; the components' own ids then find nothing.
            Object* object = Object::LookupObjectById(id);
            // Null covers IDs whose object went earlier. Managers are skipped in both passes,
            // global and level ones alike.
            if (object == nullptr || object->IsDerivedFrom(GameManager::GetClassIDStatic())) continue;
            const bool isGameObject = object->GetClassID() == GameObject::GetClassIDStatic();
            if (isGameObject != gameObjects) continue;
            if (isGameObject) {
                DeleteGameObjectAndComponentsLocked(*static_cast<GameObject*>(object), &queuedToDrop);
            } else {
                // A queued game object of the level may name it as its component.
                queuedToDrop.push_back(id);
                DeleteObjectNow(object);
            }
        }
    }
    // Called once after both passes, when the list is complete; it was also handed to each game
    // object deletion above.
    if (PersistentManager* manager = GetPersistentManager()) manager->DropQueuedObjects(queuedToDrop);
}
