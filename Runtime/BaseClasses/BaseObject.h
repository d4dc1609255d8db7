#pragma once

#include "Runtime/Allocator/MemoryManager.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

typedef int32_t InstanceID;

class Object;
class StreamWriteTransfer;
class StreamReadTransfer;
class ReferenceRemapTransfer;
class TypeTreeTransfer;
class StreamReadSwapTransfer;
class SafeBinaryRead;

enum ObjectCreationMode {
    // Entered in the instance-id map under the object-map lock.
    kCreateObjectDefault = 0,
    // Made on the loading thread: the id is stored, the main thread registers it later.
    kCreateObjectFromNonMainThread = 1,
    // Entered in the map as the default mode does, for a caller that already holds the
    // object map's lock: the lock is recursive, and this thread takes it again.
    kCreateObjectDefaultNoLock = 2,
};

typedef Object* (*ObjectFactory)(MemoryLabel label, ObjectCreationMode mode);
typedef void (*ClassCallback)();

struct ClassRecord {
    const ClassRecord* base;
    ObjectFactory factory;
    int classID;
    std::string className;
    int instanceSize;
    bool isAbstract;
};

// What the object model asks of the persistent manager: objects that are not live may
// still be in their files; the persistent manager is the source once made, else none loads.
class PersistentObjectSource {
public:
    virtual ~PersistentObjectSource() {}
    // Main thread: loads the object of a positive id from its file, or null.
    virtual Object* LoadObject(InstanceID id) = 0;
    // Any other thread: the same, for an object the map does not hold yet.
    virtual Object* ReadObjectOffMainThread(InstanceID id) = 0;
    // A live object that another thread is still reading: not to be taken from the map as
    // it is, ReadObjectOffMainThread waits for it.
    virtual bool IsObjectBeingRead(InstanceID) { return false; }
    virtual bool IsInstanceIDLoadable(InstanceID id) = 0;
    // Drops the id's file record; mode 1 when the object itself is being deleted.
    virtual void DetachFromFile(InstanceID id, int mode) = 0;
    // Drops the id's file record before a destroy by id; false when the object must stay as
    // it is (another thread reads it and this one cannot wait).
    virtual bool DetachToDestroy(InstanceID id) {
        DetachFromFile(id, 0);
        return true;
    }
    // The same before the object itself is deleted (DetachFromFile's mode 1).
    virtual bool DetachToDelete(InstanceID id) {
        DetachFromFile(id, 1);
        return true;
    }
    // Between instance ids and the (file index, path id) pairs of the file being written or
    // read.
    virtual void InstanceIDToFileIDAndPathID(InstanceID id, int& fileID, int64_t& pathID) = 0;
    virtual InstanceID FileIDAndPathIDToInstanceID(int fileID, int64_t pathID) = 0;
};

void SetPersistentObjectSource(PersistentObjectSource* source);
PersistentObjectSource* GetPersistentObjectSource();

// The managed runtime's garbage-collector handles, as far as objects cache their wrappers.
// The scripting layer installs them; without them no wrapper can be cached.
struct ScriptingHandleFunctions {
    uint32_t (*newStrongHandle)(void* wrapper);
    uint32_t (*newWeakHandle)(void* wrapper);
    // The handle's target, or null once a weak handle's target was collected.
    void* (*handleTarget)(uint32_t handle);
    void (*freeHandle)(uint32_t handle);
    // Clears the wrapper's cached native pointer.
    void (*detachWrapper)(void* wrapper);
};

void SetScriptingHandleFunctions(const ScriptingHandleFunctions* functions);

// The root of every engine object: its instance id, the memory label it came from, hide
// flags, the persistent flag and its cached managed wrapper, and the virtual operations that
// loading, resetting, naming and serialization call on every object.
class Object {
public:
    enum HideFlags { kHideFlagsMask = 0xF, kDontSave = 4 };

    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual void WakeAfterLoad(int mode) { (void)mode; }
    virtual void WakeAfterLoadThreaded() {}
    virtual void CheckConsistency() {}
    // Run on every object of a load before any of them is checked or woken: breaks the links
    // whose walks would never end, which a check's wake of another object could walk.
    virtual void BreakCyclesAfterLoad() {}
    virtual void Reset() {}
    virtual void ResetToContext() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) { (void)name; }
    virtual void ClearAfterCopy() { SetHideFlags(0); }
    virtual bool SkipsReferenceScan() const { return false; }
    virtual int GetClassID() const { return 0; }
    virtual void SetHideFlags(int flags);
    virtual int GetRuntimeMemorySize() const { return 0; }
    virtual bool HasPerInstanceLayout() const { return false; }
    // One entry point per transfer kind; each class forwards them to its Transfer template.
    virtual void VirtualRedirectTransfer(StreamWriteTransfer& transfer) { (void)transfer; }
    virtual void VirtualRedirectTransfer(StreamReadTransfer& transfer) { (void)transfer; }
    virtual void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) { (void)transfer; }
    virtual void VirtualRedirectTransfer(TypeTreeTransfer& transfer) { (void)transfer; }
    virtual void VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) { (void)transfer; }
    virtual void VirtualRedirectTransfer(SafeBinaryRead& transfer) { (void)transfer; }

    static int GetClassIDStatic() { return 0; }
    static void RegisterClass();

    InstanceID GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(InstanceID id) { m_InstanceID = id; }
    bool IsPersistent() const { return m_IsPersistent; }
    void SetIsPersistent(bool persistent) { m_IsPersistent = persistent; }
    int GetHideFlags() const { return m_HideFlagsAndMarks & kHideFlagsMask; }
    // Scratch marks of the unused-asset collector.
    int GetCollectorMarks() const { return (m_HideFlagsAndMarks >> 4) & 0xFF; }
    void SetCollectorMarks(int marks);
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    void SetNameFromString(const std::string& name) { SetName(name.c_str()); }
    const char* GetClassName() const;
    bool IsDerivedFrom(int classID) const;

    // Instance-id map.
    static Object* LookupObjectById(InstanceID id);
    static Object* LookupObjectByIdLocked(InstanceID id);
    static void AllocateRuntimeInstanceId(Object* object);
    static void AllocateRuntimeInstanceIdUnlocked(Object* object);
    static void RegisterInstanceID(Object* object);
    static void RegisterInstanceIDLocked(Object* object);
    // The persistent manager's one move of the run-time counter below the stored ids' range.
    static void SeparateRuntimeInstanceIDRange();
    static size_t LiveObjectCount();

    // Destruction.
    static void DeleteObjectInternal(Object* object);
    static void DeleteObjectLocked(Object* object);

    // Managed wrapper cache.
    void SetCachedScriptingObject(void* wrapper);
    void* GetCachedScriptingObject() const { return m_CachedWrapper; }
    uint32_t GetScriptingHandle() const { return m_ScriptingHandle; }
    void WeakenScriptingObject();
    bool StrengthenScriptingObject();

    // Class registry.
    static void AddClassRegistration(int classID, ClassCallback registerClass, ClassCallback initialize,
                                     ClassCallback cleanup);
    static void RegisterClass(int classID, int baseClassID, const char* name, int instanceSize,
                              ObjectFactory factory, bool isAbstract);
    // Runs the base's register callback when the base is not registered yet.
    static void RegisterBaseClassFirst(int baseClassID);
    static void RunClassRegistration();
    static void InitializeAllClasses();
    static void CleanupAllClasses();
    static bool IsClassRegistrationDone();

    static const ClassRecord* ClassInfoForId(int classID);
    static int GetSuperClassID(int classID);
    static const char* ClassIDToString(int classID);
    static int StringToClassID(const char* name);
    static int StringToClassIDFromString(const std::string& name);
    static bool IsClassDerivedFrom(int classID, int baseClassID);
    static void FindAllDerivedClasses(int classID, std::vector<int>& out, bool onlyNonAbstract);
    static int FindAllDerivedObjects(int classID, std::vector<InstanceID>* out, bool sorted);
    static int FindObjectsOfType(int classID, std::vector<Object*>* out, bool sorted);

    static Object* CreateByClassID(int classID, InstanceID instanceID, MemoryLabel label, ObjectCreationMode mode);

private:
    InstanceID m_InstanceID;
    bool m_IsPersistent;
    MemoryLabel m_MemoryLabel;
    uint16_t m_HideFlagsAndMarks;
    uint32_t m_ScriptingHandle;
    void* m_CachedWrapper;
};

void RegisterMaximumClassID(int count);

void LockObjectMap();
void UnlockObjectMap();
// True when a thread other than the caller holds the object map's lock: the lock is
// recursive, so the holding thread itself is told false. It takes the lock for a moment.
bool IsObjectMapLockHeldElsewhere();
bool ObjectMapHeldByThisThread();
Object* ObjectFromInstanceIdLocked(InstanceID id);
bool IsInstanceIDAvailable(InstanceID id);
void ClearLiveInstanceIDs(InstanceID* ids, int count);
// False when the object stays loaded: another thread reads it and the caller holds the
// object map's lock, inside which that read is not waited for.
bool DeleteObjectNow(Object* object);
bool DestroyObjectFromInstanceID(InstanceID id);
void SetDisableImmediateDestruction(bool disable);
bool GetDisableImmediateDestruction();

// Factory of a concrete class: the object is allocated under the label and freed under it.
template <class T>
Object* ProduceObject(MemoryLabel label, ObjectCreationMode mode) {
    void* memory = NewWithLabel(sizeof(T), label, __FILE__, __LINE__);
    return new (memory) T(label, mode);
}

// Factory of an abstract class.
inline Object* ProduceNothing(MemoryLabel, ObjectCreationMode) { return nullptr; }

// An object made by code: a run-time id, its defaults, and its wake with wakeMode.
template <class T>
T* CreateObjectAtRuntime(int wakeMode = 4, MemoryLabel label = kMemBaseObject) {
    void* memory = NewWithLabel(sizeof(T), label, __FILE__, __LINE__);
    T* object = new (memory) T(label, kCreateObjectDefault);
    Object::AllocateRuntimeInstanceId(object);
    object->Reset();
    object->WakeAfterLoad(wakeMode);
    return object;
}

// The register callback of a class with a real type: its base first, then itself.
template <class T>
void RegisterClassOf(int baseClassID, const char* name, bool isAbstract) {
    Object::RegisterBaseClassFirst(baseClassID);
    Object::RegisterClass(T::GetClassIDStatic(), baseClassID, name, static_cast<int>(sizeof(T)),
                          isAbstract ? ProduceNothing : ProduceObject<T>, isAbstract);
}
