/*
 * Delivers one animation event to the scripts of a game object. FireAnimationEvent copies the
 * event and gathers component ids; for each id that still resolves, CallEventMethod finds the
 * method, BuildArgument turns the event's fields into the argument its signature asks for, and
 * Mono runs it. A managed event object only borrows a pointer to that copy, attached before the
 * call and detached after it. Separately, a replaceable function pointer supplies the script
 * object of an animation state.
 */
#include "Runtime/Animation/AnimationEvent.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <vector>

namespace {

AnimationStateScriptingObjectFunction gStateScriptingObject = nullptr;

// The script argument of one call, kept alive on this frame for the call's duration.
struct EventArgument {
    void* slots[1] = {nullptr};
    float floatValue = 0.0f;
    int intValue = 0;
    MonoObject* managedEvent = nullptr;
    bool valid = true;
};

// The pointer goes right behind the Mono object header, so the managed class must keep its native
// pointer as its first field. Null detaches the object.
void SetManagedEventPointer(MonoObject* managedEvent, AnimationEvent* event) {
    *reinterpret_cast<AnimationEvent**>(reinterpret_cast<char*>(managedEvent) + sizeof(MonoObject)) = event;
}

// The method's signature picks the event field to pass. No parameter gives a valid argument with
// an empty slot; two or more, or a type not handled below, give valid == false.
EventArgument BuildArgument(MonoMethod* method, AnimationEvent& event, AnimationState* state) {
    EventArgument argument;
    MonoMethodSignature* signature = mono_method_signature(method);
    const uint32_t count = mono_signature_get_param_count(signature);
    if (count == 0) return argument;
    void* iterator = nullptr;
    MonoType* type = mono_signature_get_params(signature, &iterator);
    argument.valid = count == 1 && type != nullptr;
    if (!argument.valid) return argument;

    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    MonoClass* klass = mono_class_from_mono_type(type);
    // mono_runtime_invoke expects the address of a value type but the object pointer itself for a
    // reference type, hence the two ways of filling the slot.
    switch (mono_type_get_type(type)) {
        case MONO_TYPE_R4:
            argument.floatValue = event.floatParameter;
            argument.slots[0] = &argument.floatValue;
            return argument;
        case MONO_TYPE_I4:
            argument.intValue = event.intParameter;
            argument.slots[0] = &argument.intValue;
            return argument;
        case MONO_TYPE_STRING:
            argument.slots[0] = NewManagedString(event.data);
            return argument;
        case MONO_TYPE_VALUETYPE:
            // Enums travel as the event's int; other structs are refused.
            argument.valid = klass != nullptr && mono_class_is_enum(klass);
            argument.intValue = event.intParameter;
            argument.slots[0] = &argument.intValue;
            return argument;
        case MONO_TYPE_CLASS:
            if (klass != nullptr && klass == common.animationEvent) {
                argument.managedEvent = NewManagedObject(klass);
                argument.valid = argument.managedEvent != nullptr;
                if (argument.valid) {
                    // Both pointers last for one call: CallEventMethod clears them once the method
                    // has returned.
                    SetManagedEventPointer(argument.managedEvent, &event);
                    event.stateSender = state;
                }
                argument.slots[0] = argument.managedEvent;
                return argument;
            }
            if (klass != nullptr && ScriptingClassIsSubclassOf(klass, common.engineObject)) {
                // valid stays true even when the wrapper is null, so the method then receives
                // null.
                argument.slots[0] =
                    ScriptingWrapperForInstanceID(event.objectReferenceParameter.GetInstanceID(), false);
                return argument;
            }
            break;
        default:
            break;
    }
    argument.valid = false;
    return argument;
}

void ReportUnsupportedSignature(MonoMethod* method, MonoBehaviour& behaviour) {
    char message[1024];
    std::snprintf(message, sizeof(message),
                  "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and "
                  "the parameter can only be: string, float, int, enum, Object and AnimationEvent.",
                  mono_method_get_name(method), behaviour.GetScriptClassName().c_str());
    ErrorStringObject(message, &behaviour);
}

void CallEventMethod(MonoBehaviour& behaviour, AnimationEvent& event, AnimationState* state) {
    MonoMethod* method = behaviour.FindMethod(event.functionName.c_str());
    MonoObject* instance = behaviour.GetInstance();
    // A script without the method is passed over silently; only an unsuitable signature is
    // reported.
    if (method == nullptr || instance == nullptr) return;
    EventArgument argument = BuildArgument(method, event, state);
    if (!argument.valid) {
        ReportUnsupportedSignature(method, behaviour);
        return;
    }
    // The call may destroy the component: afterwards only its id is used.
    const InstanceID id = behaviour.GetInstanceID();
    // Mono stores a managed exception here instead of unwinding through native code.
    MonoObject* exception = nullptr;
    const bool hasArgument = mono_signature_get_param_count(mono_method_signature(method)) != 0;
    MonoObject* returned = mono_runtime_invoke(method, instance, hasArgument ? argument.slots : nullptr, &exception);
    // Null if the method destroyed its own component, in which case the returned object is
    // dropped.
    MonoBehaviour* alive = static_cast<MonoBehaviour*>(Object::LookupObjectById(id));
    if (exception != nullptr) {
        LogManagedException(exception, id);
    } else if (returned != nullptr && alive != nullptr) {
        alive->HandleCoroutineReturn(method, returned);
    }
    // Script code may keep the managed event, but the native copy ends with FireAnimationEvent, so
    // a pointer left in place would dangle.
    if (argument.managedEvent != nullptr) {
        SetManagedEventPointer(argument.managedEvent, nullptr);
        event.stateSender = nullptr;
    }
}

}  // namespace

int FireAnimationEvent(const AnimationEvent& storedEvent, AnimationState* state, Component& animation) {
    GameObject* gameObject = animation.GetGameObjectPtr();
    // Checked once: a method that deactivates the object does not stop the calls to the remaining
    // components.
    if (gameObject == nullptr || !gameObject->IsActive()) return 0;
    // A called method may add events to the clip (moving its event list) and add or destroy
    // components: the walk holds its own copy and the components' ids.
    AnimationEvent event = storedEvent;
    event.stateSender = nullptr;
    std::vector<InstanceID> components;
    components.reserve(gameObject->GetComponentCount());
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        Component* component = gameObject->GetComponentAtIndex(i);
        // The exact class id test is what justifies the static_cast to MonoBehaviour in the second
        // loop.
        if (component != nullptr && component->GetClassID() == MonoBehaviour::GetClassIDStatic()) {
            components.push_back(component->GetInstanceID());
        }
    }
    for (InstanceID id : components) {
        Object* object = Object::LookupObjectById(id);
        // Destroyed by an earlier method of this walk. Components added during the walk are not in
        // the list and are not called.
        if (object == nullptr) continue;
        CallEventMethod(*static_cast<MonoBehaviour*>(object), event, state);
    }
    return 1;
}

void SetAnimationStateScriptingObjectFunction(AnimationStateScriptingObjectFunction function) {
    gStateScriptingObject = function;
}

MonoObject* AnimationStateScriptingObject(AnimationState* state) {
    return state != nullptr && gStateScriptingObject != nullptr ? gStateScriptingObject(state) : nullptr;
}
