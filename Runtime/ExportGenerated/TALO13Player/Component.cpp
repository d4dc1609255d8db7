#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GameObjectExport.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"

namespace {

GameObject& ComponentGameObjectOrRaise(MonoObject* self) {
    GameObject* gameObject = ScriptingObjectToNativeOrRaise<Component>(self).GetGameObjectPtr();
    if (gameObject == nullptr) {
        RaiseOrvexException("The component is not attached to any game object!");
    }
    return *gameObject;
}

template <ComponentGetterKind Kind>
MonoObject* Component_GetComponentOfKind(MonoObject* self) {
    return FirstComponentOfKind(ComponentGameObjectOrRaise(self), Kind);
}

MonoObject* Component_get_gameObject(MonoObject* self) {
    return GetScriptingObject(ScriptingObjectToNativeOrRaise<Component>(self).GetGameObjectPtr());
}

MonoObject* Component_GetComponent(MonoObject* self, MonoReflectionType* type) {
    return GetScriptingComponentOfType(ComponentGameObjectOrRaise(self), type);
}

MonoArray* Component_GetComponents(MonoObject* self, MonoReflectionType* type) {
    return GetComponentsOfType(ComponentGameObjectOrRaise(self), type, false, true, false);
}

MonoArray* Component_GetComponentsWithCorrectReturnType(MonoObject* self, MonoReflectionType* type) {
    return GetComponentsOfType(ComponentGameObjectOrRaise(self), type, false, true, true);
}

MonoBoolean Component_get_active(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Component>(self).IsActive(); }

void Component_set_active(MonoObject* self, MonoBoolean active) {
    ScriptingSetActive(ComponentGameObjectOrRaise(self), ManagedBool(active));
}

MonoString* Component_get_tag(MonoObject* self) { return ScriptingGetTag(ComponentGameObjectOrRaise(self)); }

void Component_set_tag(MonoObject* self, MonoString* tag) { ScriptingSetTag(ComponentGameObjectOrRaise(self), tag); }

MonoBoolean Component_CompareTag(MonoObject* self, MonoString* tag) {
    return ScriptingCompareTag(ComponentGameObjectOrRaise(self), tag);
}

// The options are not used: a missing receiver is no error.
void Component_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int options) {
    (void)options;
    ScriptingSendMessage(ComponentGameObjectOrRaise(self), methodName, value);
}

void Component_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int options) {
    (void)options;
    ScriptingSendMessageUpwards(ComponentGameObjectOrRaise(self), methodName, value);
}

void Component_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int options) {
    (void)options;
    ScriptingBroadcastMessage(ComponentGameObjectOrRaise(self), methodName, value);
}

const char* const kNames[] = {
    "OrvexEngine.Component::get_transform",
    "OrvexEngine.Component::get_rigidbody",
    "OrvexEngine.Component::get_camera",
    "OrvexEngine.Component::get_light",
    "OrvexEngine.Component::get_animation",
    "OrvexEngine.Component::get_constantForce",
    "OrvexEngine.Component::get_renderer",
    "OrvexEngine.Component::get_audio",
    "OrvexEngine.Component::get_guiText",
    "OrvexEngine.Component::get_networkView",
    "OrvexEngine.Component::get_guiElement",
    "OrvexEngine.Component::get_guiTexture",
    "OrvexEngine.Component::get_collider",
    "OrvexEngine.Component::get_hingeJoint",
    "OrvexEngine.Component::get_particleEmitter",
    "OrvexEngine.Component::get_particleSystem",
    "OrvexEngine.Component::get_gameObject",
    "OrvexEngine.Component::GetComponent",
    "OrvexEngine.Component::GetComponents",
    "OrvexEngine.Component::GetComponentsWithCorrectReturnType",
    "OrvexEngine.Component::get_active",
    "OrvexEngine.Component::set_active",
    "OrvexEngine.Component::get_tag",
    "OrvexEngine.Component::set_tag",
    "OrvexEngine.Component::CompareTag",
    "OrvexEngine.Component::SendMessage",
    "OrvexEngine.Component::SendMessageUpwards",
    "OrvexEngine.Component::BroadcastMessage",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(Component_GetComponentOfKind<kGetTransform>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetRigidbody>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetCamera>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetLight>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetAnimation>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetConstantForce>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetRenderer>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetAudio>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetGUIText>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetNetworkView>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetGUIElement>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetGUITexture>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetCollider>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetHingeJoint>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetParticleEmitter>),
    ORVEX_BINDING(Component_GetComponentOfKind<kGetParticleSystem>),
    ORVEX_BINDING(Component_get_gameObject),
    ORVEX_BINDING(Component_GetComponent),
    ORVEX_BINDING(Component_GetComponents),
    ORVEX_BINDING(Component_GetComponentsWithCorrectReturnType),
    ORVEX_BINDING(Component_get_active),
    ORVEX_BINDING(Component_set_active),
    ORVEX_BINDING(Component_get_tag),
    ORVEX_BINDING(Component_set_tag),
    ORVEX_BINDING(Component_CompareTag),
    ORVEX_BINDING(Component_SendMessage),
    ORVEX_BINDING(Component_SendMessageUpwards),
    ORVEX_BINDING(Component_BroadcastMessage),
};

}  // namespace

ORVEX_BINDING_UNIT(ComponentBindings, "Component", kNames, kFunctions)
