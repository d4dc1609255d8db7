#include "Runtime/BaseClasses/BaseObject.h"

#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/DynamicBitset.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr size_t kInitialMapBuckets = 131072;

struct ClassCallbacks {
    ClassCallback registerClass = nullptr;
    ClassCallback initialize = nullptr;
    ClassCallback cleanup = nullptr;
};

struct NameLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

Mutex& ObjectMapLock() {
    static Mutex lock;
    return lock;
}

// How often this thread holds the object map's lock: a wait it would make for another
// thread's read could be a wait for this very lock.
thread_local int tObjectMapHolds = 0;

class ObjectMapHold {
public:
    ObjectMapHold() {
        ObjectMapLock().Lock();
        ++tObjectMapHolds;
    }
    ~ObjectMapHold() {
        --tObjectMapHolds;
        ObjectMapLock().Unlock();
    }
    ObjectMapHold(const ObjectMapHold&) = delete;
    ObjectMapHold& operator=(const ObjectMapHold&) = delete;
};

InstanceIDMap* gIDToObject = nullptr;
InstanceID gLowestRuntimeID = -10;
bool gDisableImmediateDestruction = false;
PersistentObjectSource* gPersistentSource = nullptr;
const ScriptingHandleFunctions* gScriptingHandles = nullptr;

std::vector<ClassCallbacks>* gClassCallbacks = nullptr;
std::map<int, ClassRecord>& ClassMap() {
    static std::map<int, ClassRecord> classes;
    return classes;
}
std::map<const char*, int, NameLess>& NameMap() {
    static std::map<const char*, int, NameLess> names;
    return names;
}
int gClassCount = 0;
DynamicBitset gRegisteredClasses;
DynamicBitset gDerivedFrom;
bool gRegistrationDone = false;

InstanceIDMap& IDMap() {
    // Objects made before the class registration still need somewhere to live.
    if (!gIDToObject) {
        gIDToObject = new InstanceIDMap(InstanceIDMap::kMinimumBuckets);
    }
    return *gIDToObject;
}

// The main thread is named before anything runs and stays: each thread asks once, since
// every lookup asks. Constant-initialised, so reading it is one load with no guard.
thread_local int8_t tOnMainThread = -1;

inline bool OnMainThread() {
    if (__builtin_expect(tOnMainThread < 0, 0)) {
        tOnMainThread = CurrentThreadIsMainThread() ? 1 : 0;
    }
    return tOnMainThread != 0;
}

// The map's one rule: every change is made under the object-map lock, from any thread, and
// lookups take no lock. Lookups off the main thread count themselves in and out (a mixer
// thread that holds its kit's lock looks up scripts, while a locked deletion on the main thread
// calls into that kit); the main thread's do not, so only the main thread, which cannot be
// inside a lookup while it writes, frees the tables that a rebuild replaced, and only when no
// counted lookup is inside.
// The object-map lock is held.
bool MapInsertLocked(InstanceID id, Object* object) {
    const bool added = IDMap().Insert(id, object);
    if (OnMainThread()) {
        IDMap().FreeRetiredTables();
    }
    return added;
}

bool MapInsert(InstanceID id, Object* object) {
    ObjectMapHold lock;
    return MapInsertLocked(id, object);
}

void MapEraseIfHolding(InstanceID id, const Object* object) {
    ObjectMapHold lock;
    if (gIDToObject && gIDToObject->Find(id) == object) {
        gIDToObject->Erase(id);
    }
}

class OffMainThreadMapReader {
public:
    explicit OffMainThreadMapReader(const InstanceIDMap& map) : m_Map(OnMainThread() ? nullptr : &map) {
        if (m_Map) m_Map->EnterReader();
    }
    ~OffMainThreadMapReader() {
        if (m_Map) m_Map->LeaveReader();
    }
    OffMainThreadMapReader(const OffMainThreadMapReader&) = delete;
    OffMainThreadMapReader& operator=(const OffMainThreadMapReader&) = delete;

private:
    const InstanceIDMap* m_Map;
};

void TakeRuntimeID(Object* object) {
    ObjectMapHold lock;
    gLowestRuntimeID -= 2;
    object->SetInstanceID(gLowestRuntimeID);
    MapInsertLocked(gLowestRuntimeID, object);
}

bool IsRecordDerivedFrom(const ClassRecord* record, const ClassRecord* base) {
    for (; record; record = record->base) {
        if (record == base) {
            return true;
        }
    }
    return false;
}

InstanceID IdOf(InstanceID id) { return id; }
InstanceID IdOf(const Object* object) { return object->GetInstanceID(); }

// Appends project(object) for every live object derived from classID; answers their count.
template <class T, class Project>
int CollectDerivedObjects(int classID, std::vector<T>* out, bool sorted, Project project) {
    size_t first = out ? out->size() : 0;
    int count = 0;
    OffMainThreadMapReader reader(IDMap());
    IDMap().ForEach([&](InstanceID, Object* object) {
        if (object && object->IsDerivedFrom(classID)) {
            ++count;
            if (out) out->push_back(project(object));
        }
    });
    if (out && sorted) {
        std::sort(out->begin() + first, out->end(), [](const T& a, const T& b) { return IdOf(a) < IdOf(b); });
    }
    return count;
}

}  // namespace

void SetPersistentObjectSource(PersistentObjectSource* source) { gPersistentSource = source; }
PersistentObjectSource* GetPersistentObjectSource() { return gPersistentSource; }
void SetScriptingHandleFunctions(const ScriptingHandleFunctions* functions) { gScriptingHandles = functions; }

bool IsObjectMapLockHeldElsewhere() { return ObjectMapLock().IsLocked(); }
void LockObjectMap() {
    ObjectMapLock().Lock();
    ++tObjectMapHolds;
}
void UnlockObjectMap() {
    --tObjectMapHolds;
    ObjectMapLock().Unlock();
}
bool ObjectMapHeldByThisThread() { return tObjectMapHolds > 0; }

// ---- Object ----

Object::Object(MemoryLabel label, ObjectCreationMode mode)
    : m_InstanceID(0),
      m_IsPersistent(false),
      m_MemoryLabel(label),
      m_HideFlagsAndMarks(0),
      m_ScriptingHandle(0),
      m_CachedWrapper(nullptr) {
    (void)mode;
}

Object::~Object() {
    // A stale object that shares an id with a live one (a file read twice, say) must not
    // unmap the live one.
    if (m_InstanceID != 0) {
        MapEraseIfHolding(m_InstanceID, this);
    }
    if (m_CachedWrapper) {
        SetCachedScriptingObject(nullptr);
    }
    m_InstanceID = 0;
}

void Object::RegisterClass() { Object::RegisterClass(0, -1, "Object", sizeof(Object), nullptr, true); }

void Object::SetHideFlags(int flags) {
    m_HideFlagsAndMarks = static_cast<uint16_t>((m_HideFlagsAndMarks & ~kHideFlagsMask) | (flags & kHideFlagsMask));
}

void Object::SetCollectorMarks(int marks) {
    m_HideFlagsAndMarks = static_cast<uint16_t>((m_HideFlagsAndMarks & ~0xFF0) | ((marks & 0xFF) << 4));
}

const char* Object::GetClassName() const { return ClassIDToString(GetClassID()); }

bool Object::IsDerivedFrom(int classID) const { return IsClassDerivedFrom(GetClassID(), classID); }

Object* Object::LookupObjectById(InstanceID id) {
    if (id == 0 || !gIDToObject) {
        return nullptr;
    }
    if (OnMainThread()) {
        return gIDToObject->Find(id);
    }
    OffMainThreadMapReader reader(*gIDToObject);
    return gIDToObject->Find(id);
}

Object* Object::LookupObjectByIdLocked(InstanceID id) {
    ObjectMapHold lock;
    return LookupObjectById(id);
}

// The lock is recursive, so both take it once themselves: a caller that already holds it for
// a look-up-then-register keeps the id and the entry inside its own hold.
void Object::AllocateRuntimeInstanceId(Object* object) { TakeRuntimeID(object); }

void Object::AllocateRuntimeInstanceIdUnlocked(Object* object) { TakeRuntimeID(object); }

void Object::RegisterInstanceID(Object* object) {
    Assert(object->GetInstanceID() != 0);
    MapInsert(object->GetInstanceID(), object);
}

// RegisterInstanceID takes the lock itself; kept for callers that name the lock they need.
void Object::RegisterInstanceIDLocked(Object* object) { RegisterInstanceID(object); }

void Object::SeparateRuntimeInstanceIDRange() {
    ObjectMapHold lock;
    if (gLowestRuntimeID >= -9999) {
        gLowestRuntimeID = -10000;
    }
}

size_t Object::LiveObjectCount() {
    ObjectMapHold lock;
    return gIDToObject ? gIDToObject->LiveCount() : 0;
}

void Object::DeleteObjectInternal(Object* object) {
    MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    DeleteWithLabel(object, label, __FILE__, __LINE__);
}

void Object::DeleteObjectLocked(Object* object) {
    if (!object) {
        return;
    }
    ObjectMapHold lock;
    DeleteObjectInternal(object);
}

bool DeleteObjectNow(Object* object) {
    if (!object) {
        return true;
    }
    // Another thread still reads it and this one, inside the object map's lock, cannot wait:
    // it stays loaded rather than be freed under that read.
    if (object->IsPersistent() && gPersistentSource && !gPersistentSource->DetachToDelete(object->GetInstanceID())) {
        return false;
    }
    Object::DeleteObjectLocked(object);
    return true;
}

bool DestroyObjectFromInstanceID(InstanceID id) {
    if (gPersistentSource && !gPersistentSource->DetachToDestroy(id)) {
        return false;
    }
    Object::DeleteObjectLocked(Object::LookupObjectByIdLocked(id));
    return true;
}

void SetDisableImmediateDestruction(bool disable) { gDisableImmediateDestruction = disable; }
bool GetDisableImmediateDestruction() { return gDisableImmediateDestruction; }

Object* ObjectFromInstanceIdLocked(InstanceID id) {
    // Inside the object map's lock (a destructor, a locked deletion) nothing is loaded nor
    // waited for: both wait for the persistent manager's read lock, whose holder may wait for
    // this lock. An object another thread still reads is not handed out half read. Asked only
    // once the live look-up has missed: every resolved reference passes here.
    if (OnMainThread()) {
        Object* live = Object::LookupObjectById(id);
        if (live || id <= 0 || !gPersistentSource || ObjectMapHeldByThisThread()) {
            return live;
        }
        return gPersistentSource->LoadObject(id);
    }
    Object* live = Object::LookupObjectByIdLocked(id);
    if (id == 0 || !gPersistentSource || (live && !gPersistentSource->IsObjectBeingRead(id))) {
        return live;
    }
    return ObjectMapHeldByThisThread() ? nullptr : gPersistentSource->ReadObjectOffMainThread(id);
}

bool IsInstanceIDAvailable(InstanceID id) {
    if (Object::LookupObjectById(id)) {
        return true;
    }
    return id != 0 && gPersistentSource && gPersistentSource->IsInstanceIDLoadable(id);
}

void ClearLiveInstanceIDs(InstanceID* ids, int count) {
    for (int i = 0; i < count; ++i) {
        if (Object::LookupObjectById(ids[i])) {
            ids[i] = 0;
        }
    }
}

// ---- managed wrapper cache ----

void Object::SetCachedScriptingObject(void* wrapper) {
    if (wrapper) {
        if (!gScriptingHandles) {
            ErrorString("No managed runtime to hold the wrapper of an object");
            return;
        }
        m_ScriptingHandle = gScriptingHandles->newStrongHandle(wrapper);
        m_CachedWrapper = wrapper;
        return;
    }
    if (!m_CachedWrapper) {
        return;
    }
    gScriptingHandles->detachWrapper(m_CachedWrapper);
    gScriptingHandles->freeHandle(m_ScriptingHandle);
    m_ScriptingHandle = 0;
    m_CachedWrapper = nullptr;
}

void Object::WeakenScriptingObject() {
    if (m_ScriptingHandle == 0) {
        return;
    }
    void* target = gScriptingHandles->handleTarget(m_ScriptingHandle);
    uint32_t weak = gScriptingHandles->newWeakHandle(target);
    SetCachedScriptingObject(nullptr);
    m_ScriptingHandle = weak;
}

bool Object::StrengthenScriptingObject() {
    if (m_ScriptingHandle == 0) {
        return false;
    }
    void* target = gScriptingHandles->handleTarget(m_ScriptingHandle);
    gScriptingHandles->freeHandle(m_ScriptingHandle);
    m_ScriptingHandle = 0;
    if (!target) {
        return false;
    }
    SetCachedScriptingObject(target);
    return true;
}

// ---- class registry ----

void RegisterMaximumClassID(int count) { gClassCount = count; }

void Object::AddClassRegistration(int classID, ClassCallback registerClass, ClassCallback initialize,
                                  ClassCallback cleanup) {
    Assert(classID >= 0);
    if (classID < 0) {
        return;
    }
    if (!gClassCallbacks) {
        gClassCallbacks = new std::vector<ClassCallbacks>();
    }
    if (gClassCallbacks->size() < static_cast<size_t>(classID) + 1) {
        gClassCallbacks->resize(classID + 1);
    }
    ClassCallbacks& entry = (*gClassCallbacks)[classID];
    if (entry.registerClass || entry.initialize || entry.cleanup) {
        ErrorString(FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID));
    }
    entry.registerClass = registerClass;
    entry.initialize = initialize;
    entry.cleanup = cleanup;
}

void Object::RegisterClass(int classID, int baseClassID, const char* name, int instanceSize, ObjectFactory factory,
                           bool isAbstract) {
    std::map<int, ClassRecord>& classes = ClassMap();
    if (classes.count(classID)) {
        return;
    }
    ClassRecord& record = classes[classID];
    record.base = ClassInfoForId(baseClassID);
    record.factory = factory;
    record.classID = classID;
    record.className = name;
    record.instanceSize = instanceSize;
    record.isAbstract = isAbstract;
    NameMap()[record.className.c_str()] = classID;
}

void Object::RegisterBaseClassFirst(int baseClassID) {
    if (baseClassID < 0 || ClassInfoForId(baseClassID) || !gClassCallbacks ||
        static_cast<size_t>(baseClassID) >= gClassCallbacks->size()) {
        return;
    }
    ClassCallback registerBase = (*gClassCallbacks)[baseClassID].registerClass;
    if (registerBase) {
        registerBase();
    }
}

void Object::RunClassRegistration() {
    if (!gIDToObject) {
        gIDToObject = new InstanceIDMap(kInitialMapBuckets);
    }
    if (!gClassCallbacks) {
        return;
    }
    for (const ClassCallbacks& entry : *gClassCallbacks) {
        if (entry.registerClass) {
            entry.registerClass();
        }
    }
    std::map<int, ClassRecord>& classes = ClassMap();
    int top = classes.empty() ? 0 : classes.rbegin()->first + 1;
    if (gClassCount == 0) {
        gClassCount = top;
    }
    if (gClassCount < top) {
        ErrorString(
            "Predefined maximum classID is too low. Please change RegisterMaximumClassID in RegisterAllClasses to the "
            "highest possible classID used in a player + 1.");
    }
    size_t count = static_cast<size_t>(gClassCount);
    gRegisteredClasses = DynamicBitset();
    gRegisteredClasses.Resize(count, false);
    gDerivedFrom = DynamicBitset();
    gDerivedFrom.Resize(count * count, false);
    for (size_t c = 0; c < count; ++c) {
        const ClassRecord* record = ClassInfoForId(static_cast<int>(c));
        if (!record) {
            continue;
        }
        gRegisteredClasses.set(c);
        for (size_t b = 0; b < count; ++b) {
            const ClassRecord* base = ClassInfoForId(static_cast<int>(b));
            if (base && IsRecordDerivedFrom(record, base)) {
                gDerivedFrom.set(c * count + b);
            }
        }
    }
    gRegistrationDone = true;
}

bool Object::IsClassRegistrationDone() { return gRegistrationDone; }

void Object::InitializeAllClasses() {
    if (!gClassCallbacks) {
        return;
    }
    for (const ClassCallbacks& entry : *gClassCallbacks) {
        if (entry.initialize) {
            entry.initialize();
        }
    }
}

void Object::CleanupAllClasses() {
    if (gClassCallbacks) {
        for (const ClassCallbacks& entry : *gClassCallbacks) {
            if (entry.cleanup) {
                entry.cleanup();
            }
        }
    }
    delete gClassCallbacks;
    gClassCallbacks = nullptr;
    delete gIDToObject;
    gIDToObject = nullptr;
}

const ClassRecord* Object::ClassInfoForId(int classID) {
    std::map<int, ClassRecord>& classes = ClassMap();
    auto found = classes.find(classID);
    return found == classes.end() ? nullptr : &found->second;
}

int Object::GetSuperClassID(int classID) {
    const ClassRecord* record = ClassInfoForId(classID);
    return record && record->base ? record->base->classID : 0;
}

const char* Object::ClassIDToString(int classID) {
    const ClassRecord* record = ClassInfoForId(classID);
    return record ? record->className.c_str() : "";
}

int Object::StringToClassID(const char* name) {
    if (!name) {
        return -1;
    }
    auto& names = NameMap();
    auto found = names.find(name);
    return found == names.end() ? -1 : found->second;
}

int Object::StringToClassIDFromString(const std::string& name) { return StringToClassID(name.c_str()); }

bool Object::IsClassDerivedFrom(int classID, int baseClassID) {
    // Class ids come from files; anything outside the matrix derives from nothing.
    if (classID < 0 || baseClassID < 0 || classID >= gClassCount || baseClassID >= gClassCount ||
        gDerivedFrom.size() != static_cast<size_t>(gClassCount) * gClassCount) {
        return false;
    }
    return gDerivedFrom.test(static_cast<size_t>(classID) * gClassCount + baseClassID);
}

void Object::FindAllDerivedClasses(int classID, std::vector<int>& out, bool onlyNonAbstract) {
    const ClassRecord* base = ClassInfoForId(classID);
    if (!base) {
        return;
    }
    for (const auto& entry : ClassMap()) {
        const ClassRecord& record = entry.second;
        if (IsRecordDerivedFrom(&record, base) && !(onlyNonAbstract && record.isAbstract)) {
            out.push_back(record.classID);
        }
    }
}

int Object::FindAllDerivedObjects(int classID, std::vector<InstanceID>* out, bool sorted) {
    return CollectDerivedObjects(classID, out, sorted, [](Object* object) { return object->GetInstanceID(); });
}

int Object::FindObjectsOfType(int classID, std::vector<Object*>* out, bool sorted) {
    return CollectDerivedObjects(classID, out, sorted, [](Object* object) { return object; });
}

Object* Object::CreateByClassID(int classID, InstanceID instanceID, MemoryLabel label, ObjectCreationMode mode) {
    const ClassRecord* record = ClassInfoForId(classID);
    if (!record || !record->factory) {
        return nullptr;
    }
    Object* object = record->factory(label, mode);
    if (!object) {
        return nullptr;
    }
    if (instanceID != 0) {
        object->SetInstanceID(instanceID);
        bool registered = true;
        if (mode == kCreateObjectDefault || mode == kCreateObjectDefaultNoLock) {
            registered = MapInsert(instanceID, object);
        }
        // An object nobody could find by its id would never be released.
        if (!registered) {
            ErrorString(FormatString("An object of class %s can not be made with the instance id %d, which another "
                                     "object has.",
                                     record->className.c_str(), instanceID));
            DeleteObjectInternal(object);
            return nullptr;
        }
    } else if (mode == kCreateObjectDefaultNoLock) {
        AllocateRuntimeInstanceIdUnlocked(object);
    } else {
        AllocateRuntimeInstanceId(object);
    }
    return object;
}
