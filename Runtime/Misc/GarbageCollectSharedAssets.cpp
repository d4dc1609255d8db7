/*
 * Unloads the objects that nothing live refers to, by mark and sweep over the native objects.
 * Roots are marked first, then what their serialized references name, with ids turned into objects
 * through the object map. Script wrappers are then weakened and the managed heap collected, so
 * that a wrapper which survives can make its native object a further root. The sweep runs under
 * locks and deletes what lacks the done mark. The marks live on the objects themselves and join
 * all phases, so they must be cleared before the first root is marked and stay untouched until the
 * sweep ends.
 */
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <chrono>
#include <map>

namespace {

const int kAssetBundleClassID = 142;
const int kMonoBehaviourClassID = 114;
const int kCollectorTransferOptions = 0x2002000;
// Compared for exact equality, case included, with what the pathNameOf hook returns.
const char* const kBuiltinResourcePaths[] = {"library/orvex editor resources", "library/orvex default resources"};

// The table is not copied, so it must outlive its use here. Null is allowed, and members are
// tested before they are called.
const PersistentCollectorHooks* gHooks = nullptr;

// Zero, also the answer without player settings, is silent. Above 0 managed-only objects are
// marked and the overview is printed; above 1 roots, dependencies and unloaded objects are logged
// too.
int DebugUnloadMode() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->GetDebugUnloadMode() : 0;
}

// With several bits in the mask, one set bit is enough.
bool HasMark(const Object& object, int mark) { return (object.GetCollectorMarks() & mark) != 0; }

void AddMarks(Object& object, int marks) { object.SetCollectorMarks(object.GetCollectorMarks() | marks); }

bool IsScriptComponent(const Object& object) { return object.IsDerivedFrom(kMonoBehaviourClassID); }

bool IsSceneGameObject(Object& object) {
    return object.IsDerivedFrom(GameObject::GetClassIDStatic()) && !object.IsPersistent();
}

// The persistent manager's read lock first, then the object map's: loading takes them in that
// order, so the other order could deadlock against a loading batch. Its tables lock is not
// held: a destructor inside the object map's lock may detach an id, which takes it.
class CollectorLocks {
public:
    // A missing lock hook leaves just the object map locked. The hook table is read again on
    // release, so it must not be swapped while an instance exists.
    CollectorLocks() {
        if (gHooks && gHooks->lockMain) gHooks->lockMain();
        LockObjectMap();
    }
    ~CollectorLocks() {
        ReleaseObjectMap();
        if (gHooks && gHooks->unlockMain) gHooks->unlockMain();
    }
    // The flag makes a second call harmless: the sweep lets the object map go early, and the
    // destructor then skips that unlock and gives back the manager's lock alone.
    void ReleaseObjectMap() {
        if (m_HoldsObjectMap) UnlockObjectMap();
        m_HoldsObjectMap = false;
    }
    // A copy would unlock both locks a second time.
    CollectorLocks(const CollectorLocks&) = delete;
    CollectorLocks& operator=(const CollectorLocks&) = delete;

private:
    bool m_HoldsObjectMap = true;
};

void CollectManagedHeap() {
    // Without a running runtime there is no managed heap to collect.
    if (mono_get_root_domain()) {
        // The highest generation means a full collection; a lesser one could leave dead wrappers
        // in older generations, and their assets would count as referenced.
        mono_gc_collect(mono_gc_max_generation());
    }
}

// A snapshot of raw pointers: a deletion leaves stale entries behind, which is why the sweep
// carries instance ids from here to the deletes.
std::vector<Object*> LiveObjects() {
    std::vector<Object*> objects;
    Object::FindObjectsOfType(0, &objects, false);
    return objects;
}

}  // namespace

void SetPersistentCollectorHooks(const PersistentCollectorHooks* hooks) { gHooks = hooks; }

// The transfer calls this for the ids an object holds. Returning the id unchanged turns a
// remapping pass into a plain walk over references, so the scanned object keeps its values. Ids
// that are zero or find no object are passed over.
InstanceID GarbageCollector::RemapInstanceID(InstanceID oldID, int metaFlags) {
    (void)metaFlags;
    if (oldID != 0) {
        Object* object = Object::LookupObjectById(oldID);
        if (object && !HasMark(*object, kMarkReached)) {
            Mark(*object);
        }
    }
    return oldID;
}

// Reached means queued, done means scanned. Setting reached at the push keeps cycles finite: if A
// and B name each other, scanning A pushes B, and scanning B finds A already reached. An object
// without references to scan gets both marks at once and never enters the stack.
void GarbageCollector::Mark(Object& object) {
    if (object.SkipsReferenceScan()) {
        AddMarks(object, kMarkReached | kMarkDone);
        return;
    }
    AddMarks(object, kMarkReached);
    m_Stack.push_back(&object);
}

void GarbageCollector::MarkRoot(Object& object) {
    if (!HasMark(object, kMarkReached)) {
        Mark(object);
    }
}

// Marks the roots, then drains the stack, including entries left there by earlier MarkRoot calls.
// An empty root list therefore just finishes pending work.
void GarbageCollector::MarkFromRoots(const std::vector<Object*>& roots, bool expandGameObjects) {
    int debug = DebugUnloadMode();
    for (Object* root : roots) {
        if (debug > 1) {
            ConsolePrintf("Root %s %s\n", root->GetClassName(), root->GetName());
        }
        if (!expandGameObjects || !IsSceneGameObject(*root)) {
            MarkRoot(*root);
            continue;
        }
        // With expansion the game object itself is not scanned; its components are queued directly
        // instead.
        GameObject& gameObject = static_cast<GameObject&>(*root);
        AddMarks(gameObject, kMarkReached | kMarkDone);
        for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
            Component* component = gameObject.GetComponentAtIndex(i);
            if (!component || HasMark(*component, kMarkReached)) {
                continue;
            }
            // Every scene game object is a root itself: its transform need not be followed.
            if (component->GetClassID() == Transform::GetClassIDStatic()) {
                AddMarks(*component, kMarkReached | kMarkDone);
            } else {
                Mark(*component);
            }
        }
    }
    ReferenceRemapTransfer transfer(kCollectorTransferOptions, false);
    transfer.SetGenerateIDFunctor(this);
    // An explicit stack instead of recursion, so long reference chains do not deepen the call
    // stack. The transfer pushes newly reached objects while the loop runs.
    while (!m_Stack.empty()) {
        Object* object = m_Stack.back();
        m_Stack.pop_back();
        if (!object) {
            continue;
        }
        if (debug > 1) {
            ConsolePrintf("Dependency %s %s\n", object->GetClassName(), object->GetName());
        }
        object->VirtualRedirectTransfer(transfer);
        AddMarks(*object, kMarkReached | kMarkDone);
    }
}

// Looks each id up again just before its delete, since an earlier delete in the list may have
// taken the object along. Done or DontSave objects are kept even when listed.
void UnloadObjects(const std::vector<InstanceID>& ids, int classID) {
    int debug = DebugUnloadMode();
    for (InstanceID id : ids) {
        Object* object = Object::LookupObjectById(id);
        if (!object || !object->IsDerivedFrom(classID) || HasMark(*object, kMarkDone) ||
            (object->GetHideFlags() & Object::kDontSave)) {
            continue;
        }
        if (debug > 1) {
            ConsolePrintf("Unloading %s (%s)\n", object->GetName(), object->GetClassName());
        }
        Object::DeleteObjectInternal(object);
    }
}

// Runs after the deletes and counts what is left. The sweep calls it with both locks held, so
// pathNameOf is called under them as well. Builtin resources are left out of the class counts too.
void PrintUnloadOverview() {
    std::map<int, int> classCounts;
    int managedOnly = 0, both = 0, nativeOnly = 0, sceneObjects = 0, builtin = 0, dontSave = 0;
    for (Object* object : LiveObjects()) {
        std::string path = gHooks && gHooks->pathNameOf ? gHooks->pathNameOf(object->GetInstanceID()) : std::string();
        if (path == kBuiltinResourcePaths[0] || path == kBuiltinResourcePaths[1]) {
            ++builtin;
            continue;
        }
        ++classCounts[object->GetClassID()];
        bool wrapped = object->GetScriptingHandle() != 0;
        if (object->GetHideFlags() & Object::kDontSave) {
            ++dontSave;
        } else if (object->IsPersistent()) {
            // The managed-only mark is set just in debug modes above 0, the same condition under
            // which this is called; otherwise such objects would count as both.
            if (wrapped && HasMark(*object, kMarkManagedOnly)) {
                ++managedOnly;
            } else if (wrapped) {
                ++both;
            } else {
                ++nativeOnly;
            }
        } else {
            ++sceneObjects;
        }
    }
    ConsolePrintf("\n\nDumping class types:\n");
    for (const auto& entry : classCounts) {
        ConsolePrintf("\tClass: %s Count: %d\n", Object::ClassIDToString(entry.first), entry.second);
    }
    ConsolePrintf("\n\n --- Resources.UnloadUnusedAssets overview\n");
    ConsolePrintf("Assets: %d (In memory because a script or component references it)\n",
                  managedOnly + both + nativeOnly);
    ConsolePrintf("\tReferenced by Managed: %d C++: %d Both: %d\n", managedOnly, nativeOnly, both);
    ConsolePrintf("Scene Objects: %d (Does it increase? User probably called DontDestroyOnLoad) \n", sceneObjects);
    ConsolePrintf("Builtin resources: %d (Referenced by scene objects, they are never unloaded by design. Maximum 2-3 "
                  "mb)\n",
                  builtin);
    ConsolePrintf("Objects with HideFlags.DontSave: %d\n", dontSave);
}

namespace {

// A file still being loaded may hold what reaches its live objects, or what they name, not
// live yet: they wait for a later collection.
void MarkLoadsInProgress(GarbageCollector& collector) {
    // Asks about unreached objects alone, then marks those the manager names, with what they refer
    // to, as if they were roots.
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) return;
    std::vector<InstanceID> unreached;
    for (Object* object : LiveObjects()) {
        if (!HasMark(*object, kMarkDone)) unreached.push_back(object->GetInstanceID());
    }
    std::vector<Object*> loading;
    for (InstanceID id : manager->IDsOfLoadsInProgress(unreached)) {
        if (Object* object = Object::LookupObjectById(id)) loading.push_back(object);
    }
    collector.MarkFromRoots(loading, false);
}

}  // namespace

// With includeManagedReferences false, a surviving wrapper keeps no asset loaded: an asset held
// just by a managed field is then unloaded.
void GarbageCollectSharedAssets(bool includeManagedReferences) {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int debug = DebugUnloadMode();
    size_t loadedBefore = Object::LiveObjectCount();

    std::vector<Object*> roots, wrapped;
    std::vector<GameObject*> gameObjects;
    for (Object* object : LiveObjects()) {
        object->SetCollectorMarks(0);
        if (object->GetScriptingHandle() != 0) {
            wrapped.push_back(object);
        }
        if (object->IsDerivedFrom(GameObject::GetClassIDStatic())) {
            gameObjects.push_back(static_cast<GameObject*>(object));
        }
        // An object can enter the roots twice, for instance a manager that is also DontSave;
        // MarkRoot queues it once.
        if (IsSceneGameObject(*object) || object->GetClassID() == kAssetBundleClassID ||
            (object->GetHideFlags() & Object::kDontSave)) {
            roots.push_back(object);
        }
    }
    for (int slot = 0; slot < kManagerCount; ++slot) {
        if (Object* manager = GetGlobalManager(slot)) {
            roots.push_back(manager);
        }
    }
    GarbageCollector collector;
    collector.MarkFromRoots(roots, true);
    // Before the script wrappers are weakened: a kept script component of a file being loaded
    // must keep its managed instance, which holds its fields.
    MarkLoadsInProgress(collector);

    // A strong handle would keep its wrapper alive through the collection and hide whether managed
    // code still refers to it. Script components already done keep theirs.
    for (Object* object : wrapped) {
        if (!(IsScriptComponent(*object) && HasMark(*object, kMarkDone))) {
            object->WeakenScriptingObject();
        }
    }
    CollectManagedHeap();
    for (Object* object : wrapped) {
        // Must select the same objects as the weakening loop. Done marks of script components must
        // not change in between, or a weakened one would be skipped here and stay weak.
        if (IsScriptComponent(*object) && HasMark(*object, kMarkDone)) {
            continue;
        }
        bool survived = object->StrengthenScriptingObject();
        if (survived && includeManagedReferences) {
            if (debug > 1) {
                ConsolePrintf("Mono references %s (%s)", object->GetName(), object->GetClassName());
            }
            if (debug > 0 && !HasMark(*object, kMarkDone)) {
                AddMarks(*object, kMarkManagedOnly);
            }
            // Just queued, not scanned: scanning now could mark a later script component done
            // before its turn in this loop. It would also blur the managed-only mark, which
            // records that native roots did not reach the object.
            collector.MarkRoot(*object);
        }
        if (!survived && IsScriptComponent(*object)) {
            AddMarks(*object, kMarkScriptWrapperLost);
        }
    }
    // Scans what the loop queued. Example: a material held by a managed field is queued above;
    // here its texture is reached, and both escape the sweep.
    collector.MarkFromRoots(std::vector<Object*>(), true);

    size_t loadedAfter = 0;
    {
        CollectorLocks locks;
        // Asked again under the read lock, so that no batch begins before the deletes.
        MarkLoadsInProgress(collector);
        std::vector<InstanceID> queuedToDrop;
        // Scene game objects were marked done as roots, so those deleted here are unreached
        // persistent ones. They go first, with their components, before the remaining objects are
        // listed afresh.
        for (GameObject* gameObject : gameObjects) {
            if (!HasMark(*gameObject, kMarkDone)) {
                DeleteGameObjectAndComponentsLocked(*gameObject, &queuedToDrop);
            }
        }
        std::vector<InstanceID> unload, scriptUnload;
        for (Object* object : LiveObjects()) {
            bool done = HasMark(*object, kMarkDone);
            if (IsScriptComponent(*object)) {
                // A script component without a game object and unreached has nothing left.
                if (!done && !static_cast<Component*>(object)->GetGameObjectPtr()) {
                    scriptUnload.push_back(object->GetInstanceID());
                }
            } else if (done) {
                continue;
            } else if (object->IsDerivedFrom(GameObject::GetClassIDStatic())) {
                ErrorStringObject("Marking game object for unloading BUG", object);
            } else {
                unload.push_back(object->GetInstanceID());
            }
        }
        for (InstanceID id : scriptUnload) {
            if (Object* object = Object::LookupObjectById(id)) {
                if (debug > 1) {
                    ConsolePrintf("Unloading %s (%s)\n", object->GetName(), object->GetClassName());
                }
                Object::DeleteObjectInternal(object);
            }
        }
        // What is only unloaded is not dropped from the queue: a queued object of a load in
        // progress that names it reads it back whole from its file when registered.
        UnloadObjects(unload, 0);
        if (debug > 0) {
            PrintUnloadOverview();
        }
        loadedAfter = Object::LiveObjectCount();
        // Under the manager's read lock, the object map's let go: each dropped object's delete
        // takes it itself.
        locks.ReleaseObjectMap();
        // A queued object of a deleted game object's hierarchy, stored in another file than
        // the game object's, would be registered next frame and load the deleted objects
        // again through their ids.
        if (PersistentManager* manager = GetPersistentManager()) manager->DropQueuedObjects(queuedToDrop);
        // Called after the deletes, with the manager's lock still held.
        if (gHooks && gHooks->unloadUnusedFiles) {
            gHooks->unloadUnusedFiles();
        }
    }
    double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The counts become int before subtracting, so growth prints as a negative number instead of
    // wrapping: 1000 before and 940 after gives 60, 100 and 103 gives -3. The second figure is
    // counted anew, after the queue was dropped, so the two need not add up.
    ConsolePrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d. Operation took %f ms.\n",
                  static_cast<int>(loadedBefore) - static_cast<int>(loadedAfter), static_cast<int>(Object::LiveObjectCount()),
                  milliseconds);
}
