/*
 * Backs the script calls that create game objects, add components to them, fetch well-known
 * components, and read or change tags and active state. Adding by type splits on whether the
 * managed class belongs to the engine: engine classes are resolved by name to a class id, the rest
 * become a MonoBehaviour carrying a script. Both paths and the by-name form fill one error string,
 * and AddedOrReported turns the outcome into a managed object or a log entry plus null. The quick
 * getters go through a table indexed by ComponentGetterKind, and tags cross over as numbers
 * converted from and to managed strings.
 */
#include "Runtime/ExportGenerated/TALO13Player/GameObjectExport.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

// The error text is read just when component is null, so a caller may pass the string untouched
// after a success.
MonoObject* AddedOrReported(GameObject& gameObject, Component* component, const std::string& error) {
    if (component != nullptr) {
        return GetScriptingObject(component);
    }
    LogDebugMessage(error, 0, ORVEX_SOURCE_UNIT(), __LINE__, kLog, gameObject.GetInstanceID());
    return nullptr;
}

Component* AddEngineClass(GameObject& gameObject, MonoClass* klass, std::string& error) {
    std::string name = GetClassName(klass);
    // The lookup goes by the bare class name, and a negative id means that no engine class is
    // registered under it.
    int classID = Object::StringToClassIDFromString(name);
    if (classID < 0) {
        error = "Can't add component because class '" + name + "' doesn't exist!";
        return nullptr;
    }
    // A class outside the components would be attached to the game object as if it were one.
    if (!Object::IsClassDerivedFrom(classID, Component::GetClassIDStatic())) {
        error = "Can't add component because '" + name + "' is not derived from Component.";
        return nullptr;
    }
    return AddComponent(gameObject, classID, nullptr, &error);
}

Component* AddScriptClass(GameObject& gameObject, MonoClass* klass, std::string& error) {
    MonoScript* script = ScriptClassCache::Find(klass);
    // A class the cache does not hold gets a MonoScript made on the spot, so AddComponent has a
    // script to tie the new MonoBehaviour to.
    if (script == nullptr) {
        script = CreateMonoScriptForClass(klass);
    }
    return AddComponent(gameObject, MonoBehaviour::GetClassIDStatic(), script, &error);
}

}  // namespace

GameObject* CreateGameObjectForScript(MonoString* name) {
    std::string converted = name != nullptr ? ManagedStringToStdString(name) : std::string("New Game Object");
    return CreateGameObject(converted, "Transform", nullptr);
}

MonoObject* ScriptingAddComponentByName(GameObject& gameObject, MonoString* className) {
    std::string error;
    Component* component = AddComponentByName(gameObject, ManagedStringToStdString(className).c_str(), &error);
    return AddedOrReported(gameObject, component, error);
}

MonoObject* ScriptingAddComponent(GameObject& gameObject, MonoReflectionType* type) {
    MonoClass* klass = type != nullptr ? ClassFromReflectionType(type) : nullptr;
    // A null type, or one that yields no class, ends here with null and without a log entry, since
    // no error text exists yet.
    if (klass == nullptr) {
        return nullptr;
    }
    std::string error;
    Component* component = IsNativeEngineClass(klass) ? AddEngineClass(gameObject, klass, error)
                                                      : AddScriptClass(gameObject, klass, error);
    return AddedOrReported(gameObject, component, error);
}

namespace {

struct ComponentGetter {
    const char* className;
    bool exactClass;
};

// Rows are found by position, so their order must follow ComponentGetterKind: kGetAudio is 7 and
// picks the eighth row, AudioSource. A new kind needs its row at the same place.
const ComponentGetter kComponentGetters[kComponentGetterCount] = {
    {"Transform", true},     {"Rigidbody", false},     {"Camera", false},         {"Light", true},
    {"Animation", false},    {"ConstantForce", false}, {"Renderer", false},       {"AudioSource", false},
    {"GUIText", false},      {"NetworkView", false},   {"GUIElement", false},     {"GUITexture", false},
    {"Collider", false},     {"HingeJoint", false},    {"ParticleEmitter", false}, {"ParticleSystem", false},
};

}  // namespace

MonoObject* FirstComponentOfKind(GameObject& gameObject, ComponentGetterKind kind) {
    const ComponentGetter& getter = kComponentGetters[kind];
    // Classes the player does not have give null, like a game object without one.
    int classID = Object::StringToClassID(getter.className);
    if (classID < 0) {
        return nullptr;
    }
    // An exact lookup matches the one class id, while the derived lookup also accepts subclasses,
    // which a base such as Collider or Renderer needs.
    Component* component = getter.exactClass ? gameObject.FindComponentOfExactClass(classID)
                                              : gameObject.FindComponentDerivedFrom(classID);
    return GetScriptingObject(component);
}

MonoString* ScriptingGetTag(GameObject& gameObject) {
    std::string name = TagToString(static_cast<int>(gameObject.GetTag()));
    if (name.empty()) {
        RaiseOrvexException("GameObject has undefined tag!");
    }
    return NewManagedString(name);
}

void ScriptingSetTag(GameObject& gameObject, MonoString* tag) {
    gameObject.SetTag(static_cast<unsigned>(ScriptingStringToTag(tag)));
}

bool ScriptingCompareTag(GameObject& gameObject, MonoString* tag) {
    // Compares tag numbers, so the object's own tag name is never built.
    return static_cast<unsigned>(ScriptingStringToTag(tag)) == gameObject.GetTag();
}

void ScriptingSetActive(GameObject& gameObject, bool active) {
    if (active) {
        gameObject.Activate();
    } else {
        gameObject.Deactivate(0);
    }
}
