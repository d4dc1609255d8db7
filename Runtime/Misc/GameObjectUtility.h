#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoIncludes.h"

#include <cstdarg>
#include <string>
#include <vector>

class Behaviour;
class Component;
class MonoScript;
class Transform;

// A requirement of a script: a class id, with the script asset when it is 114.
struct ScriptRequirement {
    int classID;
    MonoScript* script;
};
// The scripting layer answers the components a script's class requires (its attributes).
typedef std::vector<ScriptRequirement> (*ScriptRequirementsFunction)(MonoScript& script);
void SetScriptRequirementsFunction(ScriptRequirementsFunction function);

// Creation by code: named, woken, activated, then given the components named in order, up to
// a null name. The flagged form sets the hide flags first and may leave it inactive.
GameObject* CreateGameObject(const std::string& name, const char* className, ...);
GameObject* CreateGameObjectWithVAList(const std::string& name, const char* className, va_list names);
GameObject* CreateFlaggedGameObject(const std::string& name, bool activate, int hideFlags, const char* className, ...);
void ResetNameAndWake(Object& object, const std::string& name);
void ResetNameWakeAndActivate(GameObject& gameObject, const std::string& name);
void ResetObjectToContext(Object& object);

// Each named component in turn; every failure is reported and the next name tried.
void AddComponents(GameObject& gameObject, const char* className, ...);
// The additions write their refusal into the error text when one is given.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);
Component* AddComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error);
bool CanAddAbstractRequirement(GameObject& gameObject, int classID, std::string* error);

Component* FindComponentByClassOrScript(GameObject& gameObject, int classID, MonoScript* script);
GameObject* FindGameObjectWithTag(unsigned tag);
void FindGameObjectsWithTag(unsigned tag, std::vector<GameObject*>& out);
Behaviour* FindMainCamera();
void FindAllGameObjects(std::vector<GameObject*>& out);
// Receivers may destroy or deactivate others: each is looked up again before it hears.
void SendMessageToAllGameObjects(const MessageIdentifier& message, MessageData& data);
std::string ObjectToString(Object* object);

// Attaches a fresh component of the class without any of the addition rules.
Component* ProduceAndAttachComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error);

std::string GetComponentDisplayName(Component& component);
// The component's managed class (a script component's script class) is the class or
// derives from it, interfaces included.
bool IsComponentOfScriptingClass(Component& component, MonoClass* klass);
// False, with the reason in the error text, when something on the game object depends on it.
bool CanRemoveComponent(Component& component, std::string* error);

// Immediate destruction with every rule; refusals are reported and destroy nothing.
void DestroyObjectWithChecks(Object* object, bool skipDependencyCheck = false);
// Every object of the hierarchy is told before the first one is deleted, children first.
void DestroyGameObjectHierarchy(GameObject& gameObject);
// False when a child another thread still reads stays loaded under the transform.
bool DestroyTransformChildren(Transform& transform);
// Through a delayed call of the immediate destruction, in the passes of mode 3.
void DestroyObjectDelayed(Object* object, float delay);
// No messages and no unlinking: for game objects that nothing reaches any more. The ids of
// the game object and of its components, loaded or not, are added to queuedToDrop: what of
// its hierarchy still waits in the persistent manager's queue would load them again once
// registered, so it is dropped (DropQueuedObjects) once the object map's lock is let go.
void DeleteGameObjectAndComponentsLocked(GameObject& gameObject, std::vector<InstanceID>* queuedToDrop = nullptr);
