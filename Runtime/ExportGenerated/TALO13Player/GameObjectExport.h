#pragma once

#include "Runtime/Mono/MonoIncludes.h"

class GameObject;

// A game object with exactly one Transform; only a null managed name gives the default name.
GameObject* CreateGameObjectForScript(MonoString* name);

// Both forms report a refusal at log level with the game object as context and give null.
MonoObject* ScriptingAddComponentByName(GameObject& gameObject, MonoString* className);
MonoObject* ScriptingAddComponent(GameObject& gameObject, MonoReflectionType* type);

// What the Component and GameObject units share: the quick component getters, the tag and
// the active state, on the game object itself.
enum ComponentGetterKind {
    kGetTransform,
    kGetRigidbody,
    kGetCamera,
    kGetLight,
    kGetAnimation,
    kGetConstantForce,
    kGetRenderer,
    kGetAudio,
    kGetGUIText,
    kGetNetworkView,
    kGetGUIElement,
    kGetGUITexture,
    kGetCollider,
    kGetHingeJoint,
    kGetParticleEmitter,
    kGetParticleSystem,
    kComponentGetterCount
};
MonoObject* FirstComponentOfKind(GameObject& gameObject, ComponentGetterKind kind);
MonoString* ScriptingGetTag(GameObject& gameObject);
void ScriptingSetTag(GameObject& gameObject, MonoString* tag);
bool ScriptingCompareTag(GameObject& gameObject, MonoString* tag);
void ScriptingSetActive(GameObject& gameObject, bool active);
