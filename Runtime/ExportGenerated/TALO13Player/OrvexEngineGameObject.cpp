/*
 * Exposes native game objects to scripts as Mono internal calls. Functions that act on an existing
 * object turn its managed wrapper into a native reference through Self, forward to the engine or a
 * scripting helper, and convert the result back to a managed value. Creation and the searches
 * start without a native object, so they skip Self. Two parallel tables pair the script names with
 * the functions by position. The unit defined at the end hands both tables to
 * RegisterAllInternalCalls, which has to register them before a script can call them.
 */
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSampler.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GameObjectExport.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <vector>

namespace {

// ScriptingObjectToNativeOfClass tests the clip against this ID, and the static_cast in
// GameObject_SampleAnimation relies on that test, so the value has to stay equal to the class ID
// of AnimationClip.
const int kAnimationClipClassID = 74;

// Returns a reference, so a wrapper with no native object behind it has to raise a script
// exception here. Callers therefore use the result without a null test.
GameObject& Self(MonoObject* self) { return ScriptingObjectToNativeOrRaise<GameObject>(self); }

// Here self is a managed object that has no native partner yet, so it must not go through Self.
// The native object is created first and then attached to the wrapper.
void GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name) {
    AttachScriptingObject(self, CreateGameObjectForScript(name));
}

MonoObject* GameObject_CreatePrimitive(int type) { return GetScriptingObject(CreatePrimitive(type)); }

MonoObject* GameObject_Find(MonoString* name) {
    // The temporary string lives until the end of this full expression, so the c_str pointer stays
    // valid for the whole search. Storing that pointer for a later statement would leave it
    // dangling.
    Transform* found = FindActiveTransformByPath(ManagedStringToStdString(name).c_str());
    // The search yields a Transform, while scripts expect the object that owns it. No match has to
    // be caught before GetGameObjectPtr is called, and the script then receives null.
    return found != nullptr ? GetScriptingObject(found->GetGameObjectPtr()) : nullptr;
}

MonoObject* GameObject_FindGameObjectWithTag(MonoString* tag) {
    // The search takes a numeric tag, so the managed text is converted first.
    return GetScriptingObject(FindGameObjectWithTag(static_cast<unsigned>(ScriptingStringToTag(tag))));
}

MonoArray* GameObject_FindGameObjectsWithTag(MonoString* tag) {
    // Matches are gathered natively first because a managed array has a fixed length that must be
    // known when it is created. With no match the requested length is 0 and the loop below does
    // not run.
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(static_cast<unsigned>(ScriptingStringToTag(tag)), found);
    MonoArray* array = NewManagedArray(GetScriptingManager().ClassIDToScriptingClass(GameObject::GetClassIDStatic()),
                                       static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        // Storing through mono_array_setref lets the garbage collector see the new reference,
        // which a plain write into the array memory could hide from it. Array order follows the
        // order of the native search.
        mono_array_setref(array, i, GetScriptingObject(found[i]));
    }
    return array;
}

MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* className) {
    return ScriptingAddComponentByName(Self(self), className);
}

MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoReflectionType* type) {
    return ScriptingAddComponent(Self(self), type);
}

MonoObject* GameObject_GetComponent(MonoObject* self, MonoReflectionType* type) {
    return GetScriptingComponentOfType(Self(self), type);
}

MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* typeName) {
    return ScriptingGetComponentByName(Self(self), ManagedStringToStdString(typeName).c_str());
}

MonoArray* GameObject_GetComponentsInternal(MonoObject* self, MonoReflectionType* type, MonoBoolean typedArray,
                                            MonoBoolean recursive, MonoBoolean includeInactive) {
    // The helper takes its flags in another order than the script call: typedArray arrives first
    // here but is passed last. All three share one type, so the compiler would not notice a swap.
    return GetComponentsOfType(Self(self), type, ManagedBool(recursive), ManagedBool(includeInactive),
                               ManagedBool(typedArray));
}

// The script getters pass nothing but self, so the kind has to be fixed at compile time. Each
// instantiation listed in kFunctions has its own address to register, for example get_camera uses
// the one made for kGetCamera.
template <ComponentGetterKind Kind>
MonoObject* GameObject_GetComponentOfKind(MonoObject* self) {
    return FirstComponentOfKind(Self(self), Kind);
}

MonoBoolean GameObject_get_active(MonoObject* self) { return Self(self).IsActive(); }

void GameObject_set_active(MonoObject* self, MonoBoolean active) { ScriptingSetActive(Self(self), ManagedBool(active)); }

void GameObject_SetActiveRecursively(MonoObject* self, MonoBoolean state) {
    GameObject& gameObject = Self(self);
    // Persistent objects are turned away before the state is looked at, so a request to deactivate
    // one is logged and ignored just like a request to activate it.
    if (gameObject.IsPersistent()) {
        ErrorStringObject(FormatString("Prefab GameObject's can not be made active! (%s)", gameObject.GetName()),
                          &gameObject);
        return;
    }
    gameObject.SetActiveRecursively(ManagedBool(state));
}

int GameObject_get_layer(MonoObject* self) { return static_cast<int>(Self(self).GetLayer()); }

// Script layers are signed while SetLayer takes an unsigned value, so -1 would arrive there as
// 4294967295.
void GameObject_set_layer(MonoObject* self, int layer) { Self(self).SetLayer(static_cast<unsigned>(layer)); }

MonoString* GameObject_get_tag(MonoObject* self) { return ScriptingGetTag(Self(self)); }

void GameObject_set_tag(MonoObject* self, MonoString* tag) { ScriptingSetTag(Self(self), tag); }

MonoBoolean GameObject_CompareTag(MonoObject* self, MonoString* tag) { return ScriptingCompareTag(Self(self), tag); }

MonoBoolean GameObject_get_isStatic(MonoObject* self) { return Self(self).IsStatic(); }

void GameObject_set_isStatic(MonoObject* self, MonoBoolean value) { Self(self).SetIsStatic(ManagedBool(value)); }

MonoBoolean GameObject_get_isStaticBatchable(MonoObject* self) { return Self(self).IsStaticBatchable(); }

void GameObject_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int options) {
    (void)options;
    ScriptingSendMessage(Self(self), methodName, value);
}

void GameObject_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int options) {
    (void)options;
    ScriptingSendMessageUpwards(Self(self), methodName, value);
}

void GameObject_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int options) {
    (void)options;
    ScriptingBroadcastMessage(Self(self), methodName, value);
}

void GameObject_SampleAnimation(MonoObject* self, MonoObject* clip, float time) {
    GameObject& gameObject = Self(self);
    // The result is null for a null wrapper, for one whose native object cannot be found and for
    // an object of another class, so one test below covers all three.
    AnimationClip* native = static_cast<AnimationClip*>(ScriptingObjectToNativeOfClass(clip, kAnimationClipClassID));
    if (native == nullptr) {
        RaiseNullExceptionObject(clip);
        // Leaves before the dereference below, which needs a real clip. The game object was
        // already resolved, so a bad self is reported ahead of a bad clip.
        return;
    }
    // The wrap mode comes from the clip itself, since the script call supplies only a time.
    AnimationSampler::SampleAnimationClip(gameObject, *native, time, native->GetWrapMode());
}

void GameObject_PlayAnimation(MonoObject* self, MonoObject* animation) {
    (void)animation;
    ErrorStringObject("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();", &Self(self));
}

void GameObject_StopAnimation(MonoObject* self) {
    // Nothing is stopped; the call only logs an error with the object as its context. Self still
    // runs first, so a dead wrapper raises instead of logging.
    ErrorStringObject("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();", &Self(self));
}

// Entry i here belongs to entry i of kFunctions, so additions, removals and moves must be made in
// both tables at the same position. The closing nullptr is what ends the registration loop.
const char* const kNames[] = {
    "OrvexEngine.GameObject::Internal_CreateGameObject",
    "OrvexEngine.GameObject::CreatePrimitive",
    "OrvexEngine.GameObject::Find",
    "OrvexEngine.GameObject::FindGameObjectWithTag",
    "OrvexEngine.GameObject::FindGameObjectsWithTag",
    "OrvexEngine.GameObject::AddComponent",
    "OrvexEngine.GameObject::Internal_AddComponentWithType",
    "OrvexEngine.GameObject::GetComponent",
    "OrvexEngine.GameObject::GetComponentByName",
    "OrvexEngine.GameObject::GetComponentsInternal",
    "OrvexEngine.GameObject::get_transform",
    "OrvexEngine.GameObject::get_rigidbody",
    "OrvexEngine.GameObject::get_camera",
    "OrvexEngine.GameObject::get_light",
    "OrvexEngine.GameObject::get_animation",
    "OrvexEngine.GameObject::get_constantForce",
    "OrvexEngine.GameObject::get_renderer",
    "OrvexEngine.GameObject::get_audio",
    "OrvexEngine.GameObject::get_guiText",
    "OrvexEngine.GameObject::get_networkView",
    "OrvexEngine.GameObject::get_guiElement",
    "OrvexEngine.GameObject::get_guiTexture",
    "OrvexEngine.GameObject::get_collider",
    "OrvexEngine.GameObject::get_hingeJoint",
    "OrvexEngine.GameObject::get_particleEmitter",
    "OrvexEngine.GameObject::get_active",
    "OrvexEngine.GameObject::set_active",
    "OrvexEngine.GameObject::SetActiveRecursively",
    "OrvexEngine.GameObject::get_layer",
    "OrvexEngine.GameObject::set_layer",
    "OrvexEngine.GameObject::get_tag",
    "OrvexEngine.GameObject::set_tag",
    "OrvexEngine.GameObject::CompareTag",
    "OrvexEngine.GameObject::get_isStatic",
    "OrvexEngine.GameObject::set_isStatic",
    "OrvexEngine.GameObject::get_isStaticBatchable",
    "OrvexEngine.GameObject::SendMessage",
    "OrvexEngine.GameObject::SendMessageUpwards",
    "OrvexEngine.GameObject::BroadcastMessage",
    "OrvexEngine.GameObject::SampleAnimation",
    "OrvexEngine.GameObject::PlayAnimation",
    "OrvexEngine.GameObject::StopAnimation",
    nullptr,
};

// Has 42 entries and no terminator of its own, because the loop stops on the names. One entry too
// few would make it read past the end, and a swapped pair would bind a script name to a function
// with another signature.
const void* const kFunctions[] = {
    ORVEX_BINDING(GameObject_Internal_CreateGameObject),
    ORVEX_BINDING(GameObject_CreatePrimitive),
    ORVEX_BINDING(GameObject_Find),
    ORVEX_BINDING(GameObject_FindGameObjectWithTag),
    ORVEX_BINDING(GameObject_FindGameObjectsWithTag),
    ORVEX_BINDING(GameObject_AddComponent),
    ORVEX_BINDING(GameObject_Internal_AddComponentWithType),
    ORVEX_BINDING(GameObject_GetComponent),
    ORVEX_BINDING(GameObject_GetComponentByName),
    ORVEX_BINDING(GameObject_GetComponentsInternal),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetTransform>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetRigidbody>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetCamera>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetLight>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetAnimation>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetConstantForce>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetRenderer>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetAudio>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetGUIText>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetNetworkView>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetGUIElement>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetGUITexture>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetCollider>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetHingeJoint>),
    ORVEX_BINDING(GameObject_GetComponentOfKind<kGetParticleEmitter>),
    ORVEX_BINDING(GameObject_get_active),
    ORVEX_BINDING(GameObject_set_active),
    ORVEX_BINDING(GameObject_SetActiveRecursively),
    ORVEX_BINDING(GameObject_get_layer),
    ORVEX_BINDING(GameObject_set_layer),
    ORVEX_BINDING(GameObject_get_tag),
    ORVEX_BINDING(GameObject_set_tag),
    ORVEX_BINDING(GameObject_CompareTag),
    ORVEX_BINDING(GameObject_get_isStatic),
    ORVEX_BINDING(GameObject_set_isStatic),
    ORVEX_BINDING(GameObject_get_isStaticBatchable),
    ORVEX_BINDING(GameObject_SendMessage),
    ORVEX_BINDING(GameObject_SendMessageUpwards),
    ORVEX_BINDING(GameObject_BroadcastMessage),
    ORVEX_BINDING(GameObject_SampleAnimation),
    ORVEX_BINDING(GameObject_PlayAnimation),
    ORVEX_BINDING(GameObject_StopAnimation),
};

}  // namespace

// Stands outside the unnamed namespace because BindingTable refers to
// OrvexEngineGameObjectBindings from another source file, while the tables and functions stay
// private to this one.
ORVEX_BINDING_UNIT(OrvexEngineGameObjectBindings, "OrvexEngineGameObject", kNames, kFunctions)
