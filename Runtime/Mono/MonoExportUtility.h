#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/MonoIncludes.h"

#include <string>

class GameObject;
class MonoScript;
struct InputEvent;

// Installs the wrapper handles and the script requirements of the object model.
void InstallScriptingHandleFunctions();

// Wrappers: the managed objects that stand for engine objects. Their first two fields are
// the native object's instance id and a cached native pointer.
int GetInstanceIDFromScriptingWrapper(MonoObject* wrapper);
Object* WrapperCachedPointer(MonoObject* wrapper);
void SetWrapperFields(MonoObject* wrapper, int instanceID, Object* object);
Object* ScriptingObjectToNative(MonoObject* wrapper);
MonoObject* GetScriptingObject(Object* object);
MonoObject* AttachScriptingObject(MonoObject* wrapper, Object* object);
MonoObject* InstantiateScriptingWrapperForClassID(int classID);
MonoObject* ScriptingWrapperForInstanceID(InstanceID id, bool threaded);
MonoObject* NewManagedObject(MonoClass* klass);
MonoObject* DynamicCastMonoBehaviour(MonoObject* object);
int ClassIDForScriptingClass(MonoClass* klass);

// A managed event holding a copy of the native one, and the type it holds now.
MonoObject* NewManagedEvent(const InputEvent* event);
int ManagedEventType(MonoObject* managedEvent);

// Managed peers of native records whose first field is a handle.
MonoObject* GetOrCreateManagedPeer(uint32_t* record, MonoClass* klass);
uint32_t CreateManagedPeer(uint32_t* record, MonoClass* klass);
void ReleaseManagedPeer(uint32_t* record);

// What the scripting API's object entries do.
enum FindObjectsMode { kFindAssetsToo = 0, kFindSceneObjects = 1, kFindAnything = 2 };
MonoObject* CreateScriptableObjectFromType(MonoReflectionType* type);
MonoObject* CreateScriptableObjectByName(const std::string& className);
void CreateScriptableObject(MonoObject* constructed);
void ScriptingDestroyObject(Object* object, float delay);
void DestroyObjectImmediate(Object* object);
// Refuses game objects, components, managers and bundles: those must be destroyed.
bool UnloadAssetForScript(Object* object);
MonoArray* FindAllObjectsOfType(MonoReflectionType* type, FindObjectsMode mode);
MonoObject* GetScriptingComponentOfType(GameObject& gameObject, MonoReflectionType* type);
MonoArray* GetComponentsOfType(GameObject& gameObject, MonoReflectionType* type, bool recursive, bool includeInactive,
                               bool typedArray);
MonoObject* ScriptingGetComponentByName(GameObject& gameObject, const char* name);
bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, MonoObject* argument);
bool ScriptingSendMessage(GameObject& gameObject, MonoString* methodName, MonoObject* argument);
bool ScriptingSendMessageUpwards(GameObject& gameObject, MonoString* methodName, MonoObject* argument);
bool ScriptingBroadcastMessage(GameObject& gameObject, MonoString* methodName, MonoObject* argument);
int ScriptingStringToTag(MonoString* tag);
bool CompareBaseObjects(MonoObject* a, MonoObject* b);
