#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

#include <string>
#include <vector>

// Collector marks of an object during one collection.
enum CollectorMark {
    kMarkReached = 1,
    kMarkDone = 2,
    kMarkScriptWrapperLost = 4,
    kMarkManagedOnly = 8,
};

// Marks everything reachable from the roots through the objects' references.
class GarbageCollector : public GenerateIDFunctor {
public:
    InstanceID RemapInstanceID(InstanceID oldID, int metaFlags) override;

    void MarkRoot(Object& object);
    // Scene game objects among the roots are expanded to their components directly.
    void MarkFromRoots(const std::vector<Object*>& roots, bool expandGameObjects);

private:
    void Mark(Object& object);

    std::vector<Object*> m_Stack;
};

// What the collection asks of the persistent manager, set with its level services; without
// it no file is unloaded and no lock but the object map's is taken.
struct PersistentCollectorHooks {
    // The persistent manager's main lock, taken before the object-map lock.
    void (*lockMain)();
    void (*unlockMain)();
    // Unloads every serialized file that no longer backs a loaded object.
    void (*unloadUnusedFiles)();
    // The path of the file that stores the object, or empty.
    std::string (*pathNameOf)(InstanceID id);
};
void SetPersistentCollectorHooks(const PersistentCollectorHooks* hooks);

// Deletes every object that nothing in the game reaches, optionally keeping those that
// managed code still holds.
void GarbageCollectSharedAssets(bool includeManagedReferences);
void UnloadObjects(const std::vector<InstanceID>& ids, int classID);
void PrintUnloadOverview();
