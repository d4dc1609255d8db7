/*
 * Bridges native engine objects and the managed Mono objects that stand for them. A wrapper holds
 * the native object's instance id and a raw pointer to it, and the native object caches its
 * wrapper, so AttachScriptingObject sets both directions together. Searches and component queries
 * run on native objects and turn results into wrappers at the end through GetScriptingObject.
 * Messages first collect instance ids and look each one up again before use, since invoked script
 * code may destroy objects. Script objects take another path: a MonoScript is found and checked
 * first, then a MonoBehaviour is created and bound to the managed instance.
 */
#include "Runtime/Mono/MonoExportUtility.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <strings.h>
#include <vector>

namespace {

// These ids must agree with the class registry. The cubemap id is matched exactly, the others
// through derivation tests, so a subclass counts too.
const int kComponentClassID = 2;
const int kBehaviourClassID = 8;
const int kCubemapClassID = 89;
const int kAssetBundleClassID = 142;

// Byte offsets counted from the start of the managed object, header included. The defaults put the
// id right after the header and the pointer one pointer size later: with a 16-byte header on a
// 64-bit build, 16 and 24, which keeps the pointer aligned behind the 4-byte id.
struct WrapperLayout {
    int instanceID = static_cast<int>(sizeof(MonoObject));
    int cachedPtr = static_cast<int>(sizeof(MonoObject) + sizeof(void*));
};

// The two fields sit at fixed places of the engine's Object class; asked once.
const WrapperLayout& Layout() {
    static WrapperLayout layout;
    static bool asked = false;
    // Until the scripting manager and its engine object class exist, the defaults are returned and
    // asked stays false, so a later call tries again.
    if (!asked && GetScriptingManagerPtr() != nullptr && GetScriptingManager().GetCommonClasses().engineObject) {
        MonoClass* klass = GetScriptingManager().GetCommonClasses().engineObject;
        int id = GetFieldOffsetByName(klass, "m_InstanceID");
        int ptr = GetFieldOffsetByName(klass, "m_CachedPtr");
        // Both offsets are taken or neither, so a looked-up offset is never mixed with a default
        // one.
        if (id >= 0 && ptr >= 0) {
            layout.instanceID = id;
            layout.cachedPtr = ptr;
        }
        asked = true;
    }
    return layout;
}

// Checks neither null nor type: T must have the exact size of the managed field. A write through
// the reference bypasses the collector's write barrier, so use it for ids and native pointers, not
// for managed references.
template <class T>
T& FieldAt(MonoObject* object, int offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}

// The second argument pins the object, so its address stays valid for native code that keeps it as
// a raw pointer.
uint32_t NewStrong(void* wrapper) { return mono_gchandle_new(static_cast<MonoObject*>(wrapper), true); }
// False means resurrection is not tracked: the handle stops giving the object once it is found
// unreachable, even if its finalizer has yet to run. Target then returns null.
uint32_t NewWeak(void* wrapper) { return mono_gchandle_new_weakref(static_cast<MonoObject*>(wrapper), false); }
void* Target(uint32_t handle) { return mono_gchandle_get_target(handle); }
void FreeHandle(uint32_t handle) { mono_gchandle_free(handle); }
// Clears only the pointer. The instance id stays, so ScriptingObjectToNative falls back to a
// lookup by id instead of following a dead pointer.
void Detach(void* wrapper) { FieldAt<Object*>(static_cast<MonoObject*>(wrapper), Layout().cachedPtr) = nullptr; }

// Filled by position. NewStrong and NewWeak share one signature, so swapping them would still
// compile but would change which objects are kept alive.
const ScriptingHandleFunctions kHandles = {NewStrong, NewWeak, Target, FreeHandle, Detach};

// The source line logged is the one inside this helper, the same for each caller, so the text
// itself has to tell which operation failed.
void ReportError(const std::string& text) { LogDebugMessage(text, 0, ORVEX_SOURCE_UNIT(), __LINE__, kError, 0); }

// Finds the script asset behind a managed class and checks that objects can be made from it. Each
// failure is reported here, so callers only need to test for null.
MonoScript* ScriptableObjectScript(MonoClass* klass) {
    if (klass == nullptr) {
        ReportError("Instance couldn't be created because type was null.");
        return nullptr;
    }
    std::string name = GetClassName(klass);
    MonoScript* script = ScriptClassCache::Find(klass);
    if (script == nullptr) {
        ReportError("Instance of " + name + " couldn't be created because there is no script with that name.");
        return nullptr;
    }
    int type = script->GetScriptType();
    if (type == MonoScript::kScriptTypeScriptableObjectDerived || type == 3) {
        // Tested after the script type, so a class with the wrong base is reported as that and not
        // as a compile failure.
        if (script->GetClass() != nullptr) {
            return script;
        }
        ReportError("Instance of " + name + " couldn't be created. All script needs to successfully compile first!");
        return nullptr;
    }
    ReportError("Instance of " + name + " couldn't be created. The the script class needs to derive from ScriptableObject.");
    return nullptr;
}

// Creates the native half of a script object. With an instance, the object managed code already
// constructed is bound to the new behaviour; callers that pass null read the managed object back
// through GetInstance afterwards.
MonoBehaviour* CreateScriptObject(MonoScript& script, MonoObject* instance) {
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    if (behaviour == nullptr) {
        return nullptr;
    }
    behaviour->SetScript(PPtr<MonoScript>(&script), instance);
    behaviour->Reset();
    behaviour->ResetToContext();
    behaviour->WakeAfterLoad(4);
    return behaviour;
}

// Script components keep their object when their wrapper's class matches, as do cubemaps
// (native 2D textures whose managed class may not be the one asked for).
bool KeepFound(Object& object, int mode) {
    // The modes differ in strictness: kFindAssetsToo drops only objects flagged as not saved,
    // kFindSceneObjects also drops persistent and inactive ones, and other modes keep everything.
    if (mode == kFindAssetsToo && (object.GetHideFlags() & Object::kDontSave)) {
        return false;
    }
    if (mode != kFindSceneObjects) {
        return true;
    }
    if (object.GetHideFlags() & Object::kDontSave) {
        return false;
    }
    if (object.IsPersistent()) {
        return false;
    }
    if (object.GetClassID() == GameObject::GetClassIDStatic()) {
        return static_cast<GameObject&>(object).IsActive();
    }
    if (object.IsDerivedFrom(kComponentClassID)) {
        Component& component = static_cast<Component&>(object);
        GameObject* gameObject = component.GetGameObjectPtr();
        // A behaviour without a game object can be a ScriptableObject instance, which has no
        // active state to ask for, so its script type decides. Other components without a game
        // object are dropped below.
        if (gameObject == nullptr && object.GetClassID() == MonoBehaviour::GetClassIDStatic()) {
            return static_cast<MonoBehaviour&>(object).GetScriptType() == MonoScript::kScriptTypeScriptableObjectDerived;
        }
        return gameObject != nullptr && gameObject->IsActive();
    }
    return true;
}

// Compares the class of the script, not of the wrapper, so it needs no managed instance. A
// behaviour whose script class is missing never matches.
bool ScriptClassDerives(Component& component, MonoClass* klass) {
    if (component.GetClassID() != MonoBehaviour::GetClassIDStatic()) {
        return false;
    }
    MonoClass* scriptClass = static_cast<MonoBehaviour&>(component).GetScriptClass();
    return scriptClass != nullptr && ScriptingClassIsSubclassOf(scriptClass, klass);
}

// One search serves the single and the many results.
void CollectComponents(GameObject& gameObject, int classID, MonoClass* klass, bool recursive, bool includeInactive,
                       bool firstOnly, std::vector<Component*>& out) {
    // An inactive game object only has its own components skipped. Its children are still walked,
    // and each is judged by its own state.
    if (gameObject.IsActive() || includeInactive) {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
            Component* component = gameObject.GetComponentAtIndex(i);
            // Any negative id takes the managed branch, both the -1 and the -2 of SearchClassID.
            bool match = classID >= 0 ? component->IsDerivedFrom(classID) : ScriptClassDerives(*component, klass);
            if (match) {
                out.push_back(component);
                if (firstOnly) {
                    return;
                }
            }
        }
    }
    if (!recursive) {
        return;
    }
    Transform* transform = static_cast<Transform*>(gameObject.FindComponentOfExactClass(Transform::GetClassIDStatic()));
    if (transform == nullptr) {
        return;
    }
    for (int i = 0; i < transform->GetChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        if (child != nullptr && child->GetGameObjectPtr() != nullptr) {
            CollectComponents(*child->GetGameObjectPtr(), classID, klass, recursive, includeInactive, firstOnly, out);
            // The walk is depth first, own components before those of children. This test takes
            // any content of out as a hit, so a firstOnly search has to start with an empty
            // vector.
            if (firstOnly && !out.empty()) {
                return;
            }
        }
    }
}

// -1 selects the search by managed class.
int SearchClassID(MonoClass* klass) {
    if (!IsNativeEngineClass(klass)) {
        return -1;
    }
    int classID = Object::StringToClassIDFromString(GetClassName(klass));
    // -2 marks an engine class that has no registered id, apart from -1 for a class that is not an
    // engine class.
    return classID >= 0 ? classID : -2;
}

InstanceID GameObjectID(GameObject& gameObject) { return gameObject.GetInstanceID(); }

// An id whose object is gone gives null, and the exact class test comes before the cast, so a
// caller can keep ids across script calls and ask again.
GameObject* LiveGameObject(InstanceID id) {
    Object* object = Object::LookupObjectById(id);
    return object != nullptr && object->GetClassID() == GameObject::GetClassIDStatic() ? static_cast<GameObject*>(object)
                                                                                       : nullptr;
}

// Receivers may add or destroy components and children while a message walks: the walk
// goes over instance ids taken before it and skips what is gone.
bool SendToGameObjects(const std::vector<InstanceID>& ids, const char* methodName, MonoObject* argument) {
    bool received = false;
    for (InstanceID id : ids) {
        if (GameObject* gameObject = LiveGameObject(id)) {
            // The compound assignment does not short-circuit, so later game objects still get the
            // message after an earlier one received it. Rewriting it with || would end delivery at
            // the first receiver.
            received |= SendMessageToGameObject(*gameObject, methodName, argument);
        }
    }
    return received;
}

// Adds the object itself, then its children depth first, so parents come before their descendants.
// Inactive objects are listed too: SendMessageToGameObject tests the state when the message
// reaches them, so one switched off by an earlier receiver is skipped.
void CollectDescendants(GameObject& gameObject, std::vector<InstanceID>& out) {
    out.push_back(GameObjectID(gameObject));
    Transform* transform = static_cast<Transform*>(gameObject.FindComponentOfExactClass(Transform::GetClassIDStatic()));
    if (transform == nullptr) {
        return;
    }
    for (int i = 0; i < transform->GetChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        if (child != nullptr && child->GetGameObjectPtr() != nullptr) {
            CollectDescendants(*child->GetGameObjectPtr(), out);
        }
    }
}

}  // namespace

namespace {

// The components a script's class requires through its attributes: engine classes by class
// id, script classes by their script asset; types with neither are left out.
std::vector<ScriptRequirement> ScriptRequirementsOf(MonoScript& script) {
    std::vector<ScriptRequirement> requirements;
    MonoMethod* method = GetScriptingManager().GetCommonClasses().getRequiredComponents;
    if (method == nullptr || script.GetClass() == nullptr) {
        return requirements;
    }
    void* arguments[1] = {TypeObjectForClass(script.GetClass())};
    MonoArray* types = reinterpret_cast<MonoArray*>(CallStaticMethod(method, arguments));
    // A null array counts as length 0, so a class without requirements gives an empty list. Single
    // entries may be null as well and are skipped.
    for (int i = 0; i < ManagedArrayLengthOrZero(types); ++i) {
        MonoReflectionType* type = mono_array_get(types, MonoReflectionType*, i);
        MonoClass* klass = type != nullptr ? ClassFromReflectionType(type) : nullptr;
        if (klass == nullptr) {
            continue;
        }
        if (strcasecmp(mono_class_get_namespace(klass), "OrvexEngine") == 0) {
            int classID = Object::StringToClassIDFromString(GetClassName(klass));
            // An engine class that is unknown by id or is no component does not end here: it falls
            // through to the script lookup below.
            if (classID >= 0 && Object::IsClassDerivedFrom(classID, kComponentClassID)) {
                requirements.push_back({classID, nullptr});
                continue;
            }
        }
        if (MonoScript* required = ScriptClassCache::Find(klass)) {
            requirements.push_back({MonoBehaviour::GetClassIDStatic(), required});
        }
    }
    return requirements;
}

}  // namespace

// The table is passed by address. It has static storage, so the pointer stays valid for as long as
// the program uses it.
void InstallScriptingHandleFunctions() {
    SetScriptingHandleFunctions(&kHandles);
    SetScriptRequirementsFunction(ScriptRequirementsOf);
}

// Returns 0 for null and also for a wrapper that was never attached, because Mono zeroes new
// objects. CreateScriptableObject relies on this to recognise an object made with new.
int GetInstanceIDFromScriptingWrapper(MonoObject* wrapper) {
    return wrapper != nullptr ? FieldAt<int32_t>(wrapper, Layout().instanceID) : 0;
}

// Reads the raw pointer without any lookup. Null means no wrapper, one not yet attached, or one
// that Detach has cleared.
Object* WrapperCachedPointer(MonoObject* wrapper) {
    return wrapper != nullptr ? FieldAt<Object*>(wrapper, Layout().cachedPtr) : nullptr;
}

// Unlike the two readers above, this needs a wrapper that is not null.
void SetWrapperFields(MonoObject* wrapper, int instanceID, Object* object) {
    FieldAt<int32_t>(wrapper, Layout().instanceID) = instanceID;
    FieldAt<Object*>(wrapper, Layout().cachedPtr) = object;
}

// The cached pointer is the fast path. A wrapper that lost its pointer but kept its id is resolved
// through the id; the pointer found that way is not written back, so the next call resolves again.
Object* ScriptingObjectToNative(MonoObject* wrapper) {
    if (wrapper == nullptr) {
        return nullptr;
    }
    if (Object* cached = WrapperCachedPointer(wrapper)) {
        return cached;
    }
    InstanceID id = GetInstanceIDFromScriptingWrapper(wrapper);
    if (id == 0) {
        return nullptr;
    }
    return ResolveInstanceIDAs(id, Object::GetClassIDStatic());
}

// Returns the cached wrapper or creates one on first use. Null is a normal result, so callers that
// build arrays test for it.
MonoObject* GetScriptingObject(Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (void* cached = object->GetCachedScriptingObject()) {
        return static_cast<MonoObject*>(cached);
    }
    // A script object's managed half has the class of its script, which the class id alone cannot
    // tell. Making a wrapper from the id would give it the wrong class, so without a cached
    // instance the answer is null.
    if (object->GetClassID() == MonoBehaviour::GetClassIDStatic()) {
        return nullptr;
    }
    MonoObject* wrapper = InstantiateScriptingWrapperForClassID(object->GetClassID());
    return wrapper != nullptr ? AttachScriptingObject(wrapper, object) : nullptr;
}

// Binds wrapper and object unless another thread was first. If two threads each create a wrapper
// for one object, the first to take the lock wins; the second gets the winner's wrapper back and
// its own stays unbound for the collector. Callers must therefore go on with the returned wrapper,
// not the one they passed in.
MonoObject* AttachScriptingObject(MonoObject* wrapper, Object* object) {
    LockObjectMap();
    MonoObject* result = static_cast<MonoObject*>(object->GetCachedScriptingObject());
    if (result == nullptr) {
        // The fields are filled before the wrapper is published, because GetScriptingObject reads
        // the cache without taking this lock and could otherwise hand out a wrapper with no id or
        // pointer.
        SetWrapperFields(wrapper, object->GetInstanceID(), object);
        object->SetCachedScriptingObject(wrapper);
        result = wrapper;
    }
    UnlockObjectMap();
    return result;
}

MonoObject* InstantiateScriptingWrapperForClassID(int classID) {
    MonoManager* manager = GetMonoManagerPtr();
    // ClassIDForScriptingClass gives -1 for unknown classes, so negative ids are turned away along
    // with those past the table's end.
    if (manager == nullptr || classID < 0 || classID >= manager->GetClassIDTableSize()) {
        return nullptr;
    }
    MonoVTable* vtable = manager->ClassIDToVTable(classID);
    // Allocates zeroed memory without running a constructor. The wrapper is blank until
    // AttachScriptingObject fills it.
    return vtable != nullptr ? mono_object_new_specific(vtable) : nullptr;
}

MonoObject* ScriptingWrapperForInstanceID(InstanceID id, bool threaded) {
    if (id == 0) {
        return nullptr;
    }
    if (!threaded) {
        return GetScriptingObject(ResolveInstanceIDAs(id, Object::GetClassIDStatic()));
    }
    // Away from the main thread the lookup uses the locking variant.
    Object* object = Object::LookupObjectByIdLocked(id);
    PersistentObjectSource* source = GetPersistentObjectSource();
    // An object can already be found by id while its data is still being read, so being found is
    // not enough: the source is asked in that case too. Without a source the lookup result stands,
    // and null passes through GetScriptingObject as null.
    if (source != nullptr && (object == nullptr || source->IsObjectBeingRead(id))) {
        object = source->ReadObjectOffMainThread(id);
    }
    return GetScriptingObject(object);
}

// The object comes back zeroed and no constructor has run. Callers fill the fields themselves or
// accept zeros.
MonoObject* NewManagedObject(MonoClass* klass) {
    return klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
}

// Returns the same object or null, never a new one. ScriptableObject instances pass too, because
// ClassIDForScriptingClass maps their class to MonoBehaviour.
MonoObject* DynamicCastMonoBehaviour(MonoObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    return ClassIDForScriptingClass(mono_object_get_class(object)) == MonoBehaviour::GetClassIDStatic() ||
                   Object::IsClassDerivedFrom(ClassIDForScriptingClass(mono_object_get_class(object)),
                                              MonoBehaviour::GetClassIDStatic())
               ? object
               : nullptr;
}

// Climbs the parents to the nearest engine class with a registered id. For a script class Enemy
// outside the engine namespace that derives from MonoBehaviour, Enemy is skipped and the id of
// MonoBehaviour is returned. An engine class without an id does not stop the climb, and -1 means
// none was found.
int ClassIDForScriptingClass(MonoClass* klass) {
    for (; klass != nullptr; klass = mono_class_get_parent(klass)) {
        if (std::strcmp(mono_class_get_namespace(klass), "OrvexEngine") != 0) {
            continue;
        }
        std::string name = mono_class_get_name(klass);
        // Both kinds of script object are MonoBehaviour on the native side, so the managed name is
        // translated before the lookup.
        if (name == "ScriptableObject") {
            name = "MonoBehaviour";
        }
        int classID = Object::StringToClassIDFromString(name);
        if (classID >= 0) {
            return classID;
        }
    }
    return -1;
}

MonoObject* NewManagedEvent(const InputEvent* event) {
    MonoClass* klass = GetScriptingManager().GetCommonClasses().event;
    MonoObject* managed = NewManagedObject(klass);
    if (managed == nullptr) {
        return nullptr;
    }
    // A null event yields a default one, so the managed fields are still filled with defined
    // values.
    const InputEvent source = event != nullptr ? *event : InputEvent();
    char* fields = reinterpret_cast<char*>(managed) + sizeof(MonoObject);
    // Mono's instance size includes the object header, which has to be taken off to get the space
    // for fields: a size of 80 with a 16-byte header leaves 64 bytes.
    size_t room = static_cast<size_t>(mono_class_instance_size(klass)) - sizeof(MonoObject);
    if (room >= sizeof(InputEvent)) {
        // The managed event owns a command name of its own, which its finalizer frees.
        new (fields) InputEvent(source);
    } else {
        // A smaller class has no room for the command name: the plain fields that fit.
        std::memcpy(fields, &source, std::min(room, offsetof(InputEvent, commandString)));
    }
    return managed;
}

// Relies on the type being the first 32-bit field after the header, where NewManagedEvent copies
// the start of InputEvent. Null gives -1.
int ManagedEventType(MonoObject* managedEvent) {
    return managedEvent != nullptr ? FieldAt<int32_t>(managedEvent, sizeof(MonoObject)) : -1;
}

// Returns the managed object tied to a native record whose first 32 bits hold its GC handle. The
// peer stores the record's address, so the record must not move while the peer is in use. The new
// peer's constructor is not run here, unlike in CreateManagedPeer.
MonoObject* GetOrCreateManagedPeer(uint32_t* record, MonoClass* klass) {
    if (*record != 0) {
        if (MonoObject* peer = mono_gchandle_get_target(*record)) {
            return peer;
        }
        // The handle no longer leads to an object, but its slot is still taken. It is freed before
        // the record is overwritten, or it would leak.
        mono_gchandle_free(*record);
    }
    MonoObject* peer = NewManagedObject(klass);
    if (peer == nullptr) {
        *record = 0;
        return nullptr;
    }
    // The first field after the header holds the native address; ReleaseManagedPeer clears this
    // same place.
    FieldAt<void*>(peer, sizeof(MonoObject)) = record;
    *record = mono_gchandle_new(peer, true);
    return peer;
}

// Returns the handle and leaves *record as it was. ReleaseManagedPeer frees what it finds in
// *record, so the handle has to be stored there for that call to work.
uint32_t CreateManagedPeer(uint32_t* record, MonoClass* klass) {
    MonoObject* peer = GetMonoManager().CreateManagedObject(klass);
    if (peer == nullptr) {
        return 0;
    }
    // Runs the default constructor first. With the order reversed, a constructor that initialises
    // its fields could wipe the record pointer.
    mono_runtime_object_init(peer);
    FieldAt<void*>(peer, sizeof(MonoObject)) = record;
    return mono_gchandle_new(peer, true);
}

// A second call does nothing, because the record is set to 0 at the end.
void ReleaseManagedPeer(uint32_t* record) {
    if (*record == 0) {
        return;
    }
    // Managed code may still hold the peer after this, so its native pointer is cleared to keep it
    // from reaching a record that may be gone. This must come before the free, since the handle is
    // the way to the peer.
    if (MonoObject* peer = mono_gchandle_get_target(*record)) {
        FieldAt<void*>(peer, sizeof(MonoObject)) = nullptr;
    }
    mono_gchandle_free(*record);
    *record = 0;
}

// Handles an object that managed code built with new. A nonzero id means it already has a native
// half, so nothing is done and no warning appears. Otherwise it warns but still binds the object,
// so that it works.
void CreateScriptableObject(MonoObject* constructed) {
    if (constructed == nullptr || GetInstanceIDFromScriptingWrapper(constructed) != 0) {
        return;
    }
    MonoClass* klass = mono_object_get_class(constructed);
    std::string nameSpace = GetClassNamespace(klass);
    std::string name = GetClassName(klass);
    // The dot is added only with a namespace: Settings in Game reads as Game.Settings, and without
    // a namespace as Settings.
    std::string text = nameSpace + (nameSpace.empty() ? "" : ".") + name +
                       " must be instantiated using the ScriptableObject.CreateInstance method instead of new " + name + ".";
    LogDebugMessage(text, 0, ORVEX_SOURCE_UNIT(), __LINE__, kWarning, 0);
    // If the class has no usable script, the lookup has reported why, and the object stays unbound
    // with id 0.
    if (MonoScript* script = ScriptableObjectScript(klass)) {
        CreateScriptObject(*script, constructed);
    }
}

MonoObject* CreateScriptableObjectFromType(MonoReflectionType* type) {
    // A null type is passed on as a null class, so ScriptableObjectScript reports it like its
    // other failures.
    MonoScript* script = ScriptableObjectScript(type != nullptr ? ClassFromReflectionType(type) : nullptr);
    MonoBehaviour* behaviour = script != nullptr ? CreateScriptObject(*script, nullptr) : nullptr;
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

// Starts from a name instead of a class, so it makes its own checks and its messages quote the
// name as given. Only the ScriptableObject script type is accepted here, a narrower test than in
// ScriptableObjectScript.
MonoObject* CreateScriptableObjectByName(const std::string& className) {
    MonoScript* script = ScriptClassCache::FindByName(className.c_str());
    if (script == nullptr) {
        ReportError("Instance of " + className + " couldn't be created because there is no script with that name.");
        return nullptr;
    }
    if (script->GetScriptType() != MonoScript::kScriptTypeScriptableObjectDerived) {
        ReportError("Instance of " + className +
                    " couldn't be created. The the script class needs to derive from ScriptableObject.");
        return nullptr;
    }
    if (script->GetClass() == nullptr) {
        ReportError("Instance of " + className + " couldn't be created. All script needs to successfully compile first!");
        return nullptr;
    }
    MonoBehaviour* behaviour = CreateScriptObject(*script, nullptr);
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

void ScriptingDestroyObject(Object* object, float delay) {
    // Comes before the null test, so outside a running player even a null object produces the
    // error.
    if (!IsPlayerRunning()) {
        ReportError("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    if (object == nullptr) {
        return;
    }
    // The removal itself is left to DestroyObjectDelayed in each case. Without a delay, behaviours
    // are switched off right away so they do not keep working until it happens; with a delay of 2
    // the object stays enabled in the meantime.
    if (delay <= 0.0f) {
        if (object->IsDerivedFrom(kBehaviourClassID)) {
            static_cast<Behaviour*>(object)->SetEnabled(false);
        } else if (object->GetClassID() == GameObject::GetClassIDStatic()) {
            GameObject& gameObject = static_cast<GameObject&>(*object);
            auto disable = [](GameObject& owner) {
                for (int i = 0; i < owner.GetComponentCount(); ++i) {
                    Component* component = owner.GetComponentAtIndex(i);
                    if (component->IsDerivedFrom(kBehaviourClassID)) {
                        static_cast<Behaviour*>(component)->SetEnabled(false);
                    }
                }
            };
            disable(gameObject);
            // A game object without a transform has no children to reach, so only its own
            // behaviours are disabled.
            if (Transform* transform =
                    static_cast<Transform*>(gameObject.FindComponentOfExactClass(Transform::GetClassIDStatic()))) {
                ForEachChildGameObject(*transform, disable);
            }
        }
    }
    DestroyObjectDelayed(object, delay);
}

void DestroyObjectImmediate(Object* object) { DestroyObjectWithChecks(object, false); }

// A null object gives false silently, and a refused kind gives false with an error. With a
// persistent manager the result is that manager's own answer, so false can also come from there.
bool UnloadAssetForScript(Object* object) {
    if (object == nullptr) {
        return false;
    }
    // Deleting a scene object or manager this way would leave its owners pointing at freed memory.
    if (object->GetClassID() == GameObject::GetClassIDStatic() || object->IsDerivedFrom(kComponentClassID) ||
        object->IsDerivedFrom(GameManager::GetClassIDStatic()) || object->IsDerivedFrom(kAssetBundleClassID)) {
        ReportError(std::string("UnloadAsset may only be used on individual assets and can not be used on ") +
                    object->GetClassName() + " objects");
        return false;
    }
    // A loading thread may still be reading the asset: it is freed once that read is done,
    // never under it. Its id stays known, so a reference to it reads it back from its file.
    if (PersistentManager* manager = GetPersistentManager()) {
        return manager->DeleteKeepingID(object->GetInstanceID());
    }
    Object::DeleteObjectLocked(object);
    return true;
}

// An invalid type is reported and gives null, while a valid type without matches gives an empty
// array, so managed callers can tell the two apart.
MonoArray* FindAllObjectsOfType(MonoReflectionType* type, FindObjectsMode mode) {
    MonoClass* klass = type != nullptr ? ClassFromReflectionType(type) : nullptr;
    if (klass == nullptr) {
        ReportError("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    // A script class resolves to the id of MonoBehaviour, so the search below first gathers
    // behaviours of every script. The test on the wrapper's class then narrows them to the type
    // asked for.
    int classID = ClassIDForScriptingClass(klass);
    if (classID == -1) {
        ReportError("FindAllObjectsOfType: The type has to be derived from OrvexEngine.Object. Type is " +
                    GetClassName(klass) + ".");
        return nullptr;
    }
    std::vector<InstanceID> ids;
    Object::FindAllDerivedObjects(classID, &ids, true);
    std::vector<MonoObject*> kept;
    kept.reserve(ids.size());
    for (InstanceID id : ids) {
        Object* object = Object::LookupObjectById(id);
        if (object == nullptr || !KeepFound(*object, mode)) {
            continue;
        }
        MonoObject* wrapper = GetScriptingObject(object);
        if (wrapper == nullptr) {
            continue;
        }
        int objectClass = object->GetClassID();
        // Only for these two is the class id too coarse. For other objects the native search has
        // already settled the type, and a managed comparison adds nothing.
        if ((objectClass == MonoBehaviour::GetClassIDStatic() || objectClass == kCubemapClassID) &&
            !ScriptingClassIsSubclassOf(mono_object_get_class(wrapper), klass)) {
            continue;
        }
        kept.push_back(wrapper);
    }
    // Sized after filtering, so the array has no empty slots.
    MonoArray* array = NewManagedArray(klass, static_cast<int>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) {
        // Stores through Mono's setter, which informs the collector of the new reference; a plain
        // assignment would skip that.
        mono_array_setref(array, i, kept[i]);
    }
    return array;
}

// Looks at this game object alone, even when it is inactive. With several matches, the lowest
// component index wins.
MonoObject* GetScriptingComponentOfType(GameObject& gameObject, MonoReflectionType* type) {
    MonoClass* klass = type != nullptr ? ClassFromReflectionType(type) : nullptr;
    if (klass == nullptr) {
        return nullptr;
    }
    std::vector<Component*> found;
    CollectComponents(gameObject, SearchClassID(klass), klass, false, true, true, found);
    return found.empty() ? nullptr : GetScriptingObject(found[0]);
}

// Unlike GetScriptingComponentOfType, a null type does not give null here: nothing is collected
// and the result is an empty array.
MonoArray* GetComponentsOfType(GameObject& gameObject, MonoReflectionType* type, bool recursive, bool includeInactive,
                               bool typedArray) {
    MonoClass* klass = type != nullptr ? ClassFromReflectionType(type) : nullptr;
    std::vector<Component*> found;
    if (klass != nullptr) {
        CollectComponents(gameObject, SearchClassID(klass), klass, recursive, includeInactive, false, found);
    }
    // A typed array has the requested class as its element type, so managed code can cast it to an
    // array of that type. Otherwise, or without a class, the elements are plain components.
    MonoClass* element = typedArray && klass != nullptr ? klass : GetScriptingManager().ClassIDToScriptingClass(kComponentClassID);
    std::vector<MonoObject*> wrappers;
    for (Component* component : found) {
        // Behaviours without a managed instance have no wrapper and are left out, so the array can
        // be shorter than the list of matches.
        if (MonoObject* wrapper = GetScriptingObject(component)) {
            wrappers.push_back(wrapper);
        }
    }
    MonoArray* array = NewManagedArray(element, static_cast<int>(wrappers.size()));
    for (size_t i = 0; i < wrappers.size(); ++i) {
        mono_array_setref(array, i, wrappers[i]);
    }
    return array;
}

MonoObject* ScriptingGetComponentByName(GameObject& gameObject, const char* name) {
    int classID = Object::StringToClassID(name);
    // Engine classes take precedence: once the name is a native component class, the script lookup
    // is not tried, even if the game object has no such component.
    if (classID >= 0 && Object::IsClassDerivedFrom(classID, kComponentClassID)) {
        return GetScriptingObject(gameObject.FindComponentDerivedFrom(classID));
    }
    MonoScript* script = ScriptClassCache::FindByName(name);
    if (script == nullptr || script->GetClass() == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Component* component = gameObject.GetComponentAtIndex(i);
        if (!component->IsDerivedFrom(MonoBehaviour::GetClassIDStatic())) {
            continue;
        }
        MonoObject* instance = static_cast<MonoBehaviour*>(component)->GetInstance();
        // Tests the class of the live instance, so a component whose script derives from the named
        // one is found too.
        if (instance != nullptr && ScriptingClassIsSubclassOf(mono_object_get_class(instance), script->GetClass())) {
            return instance;
        }
    }
    return nullptr;
}

// Calls the method on every behaviour of the game object that has it, not just the first. The
// result tells whether any had it, whatever the method itself returned.
bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, MonoObject* argument) {
    if (!gameObject.IsActive()) {
        return false;
    }
    std::vector<InstanceID> receivers;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        if (gameObject.GetComponentClassIDAtIndex(i) == MonoBehaviour::GetClassIDStatic()) {
            receivers.push_back(gameObject.GetComponentAtIndex(i)->GetInstanceID());
        }
    }
    bool received = false;
    for (InstanceID id : receivers) {
        Object* object = Object::LookupObjectById(id);
        // An earlier receiver may have destroyed this one, so the id is looked up and its class
        // checked again before the cast.
        if (object == nullptr || object->GetClassID() != MonoBehaviour::GetClassIDStatic()) {
            continue;
        }
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
        if (behaviour.GetInstance() == nullptr) {
            continue;
        }
        if (MonoMethod* method = behaviour.FindMethod(methodName)) {
            behaviour.InvokeMethodOrCoroutine(method, argument);
            received = true;
        }
    }
    return received;
}

bool ScriptingSendMessage(GameObject& gameObject, MonoString* methodName, MonoObject* argument) {
    // The temporary string lives until the full expression ends, so the character pointer stays
    // valid for the whole call. Keeping that pointer in a variable first would leave it dangling.
    return SendMessageToGameObject(gameObject, ConvertManagedString(methodName).c_str(), argument);
}

// Gathers the chain before sending, nearest first: for C under B under A the order is C, B, A. A
// parent changed by a receiver therefore does not alter who is called.
bool ScriptingSendMessageUpwards(GameObject& gameObject, MonoString* methodName, MonoObject* argument) {
    std::vector<InstanceID> ids;
    int depth = 0;
    for (Transform* transform =
             static_cast<Transform*>(gameObject.FindComponentOfExactClass(Transform::GetClassIDStatic()));
         transform != nullptr; transform = transform->GetParentWithinWalk(depth)) {
        GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr) {
            // Skips only this transform; the loop still steps on to its parent.
            continue;
        }
        // Back at a game object already reached: the chain loops, and each hears it once.
        if (std::find(ids.begin(), ids.end(), owner->GetInstanceID()) != ids.end()) {
            break;
        }
        ids.push_back(owner->GetInstanceID());
    }
    // Without a transform the walk finds nothing, yet the object itself should still get the
    // message.
    if (ids.empty()) {
        ids.push_back(gameObject.GetInstanceID());
    }
    return SendToGameObjects(ids, ConvertManagedString(methodName).c_str(), argument);
}

bool ScriptingBroadcastMessage(GameObject& gameObject, MonoString* methodName, MonoObject* argument) {
    std::vector<InstanceID> ids;
    // The list holds at least the game object itself, so no fallback is needed as in the upward
    // walk.
    CollectDescendants(gameObject, ids);
    return SendToGameObjects(ids, ConvertManagedString(methodName).c_str(), argument);
}

int ScriptingStringToTag(MonoString* tag) {
    std::string name = ConvertManagedString(tag);
    int number = StringToTag(name);
    // Only -1 counts as undefined; other numbers are passed on unchanged.
    if (number == -1) {
        RaiseOrvexException("Tag: %s is not defined!", name.c_str());
    }
    return number;
}

// Equality as scripts see it: a wrapper whose native object is gone equals null. Two such wrappers
// with ids 10 and 12 are also equal, because both count as null and the ids are not compared. Only
// when both objects exist do the ids decide.
bool CompareBaseObjects(MonoObject* a, MonoObject* b) {
    bool aNull = a == nullptr || ScriptingObjectToNative(a) == nullptr;
    bool bNull = b == nullptr || ScriptingObjectToNative(b) == nullptr;
    if (aNull || bNull) {
        return aNull && bNull;
    }
    return GetInstanceIDFromScriptingWrapper(a) == GetInstanceIDFromScriptingWrapper(b);
}
