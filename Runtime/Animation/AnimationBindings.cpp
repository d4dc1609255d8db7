/*
 * Connects the script classes for animation events and clips to their native objects through named
 * internal calls. An event wrapper holds a raw native pointer in its first field, while a clip
 * wrapper is resolved through its instance ID on each access. EventOf and ClipOf turn a wrapper
 * into a reference or raise a null exception, so the accessors built on them need no checks of
 * their own. RegisterAnimationBindings ties the functions to their script names;
 * AnimationClip::InitializeClass hands it over for registration.
 */
#include "Runtime/Animation/AnimationBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Mono/InternalCall.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

// AnimationEvent: the native event pointer, then whether the script object owns it.
AnimationEvent*& EventSlot(MonoObject* self) {
    // The slot starts right after the object header, so the managed class must keep the native
    // pointer as its first instance field. Returning a reference lets the same helper read, set
    // and clear it. self isn't checked here.
    return *reinterpret_cast<AnimationEvent**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
}

// Rejects a null wrapper first, since reading the slot needs a valid object, and then an empty
// slot, as left by DestroyEvent. The raise must not return, because the last line dereferences the
// slot.
AnimationEvent& EventOf(MonoObject* self) {
    if (self == nullptr || EventSlot(self) == nullptr) {
        RaiseNullException("The AnimationEvent no longer refers to an event");
    }
    return *EventSlot(self);
}

// Expects a fresh wrapper: the slot is overwritten without freeing what it held. EventOf can't be
// used at this point, because the slot is still empty.
void CreateEvent(MonoObject* self) { EventSlot(self) = new AnimationEvent(); }

// Frees whatever the slot holds without consulting the ownership flag, so it is meant for wrappers
// that own their event. Clearing the slot makes a second call harmless, as deleting null does
// nothing, and makes later accessors raise instead of reading freed memory.
void DestroyEvent(MonoObject* self) {
    delete EventSlot(self);
    EventSlot(self) = nullptr;
}

MonoString* GetData(MonoObject* self) { return NewManagedString(EventOf(self).data); }
void SetData(MonoObject* self, MonoString* value) { EventOf(self).data = ConvertManagedString(value); }
MonoString* GetFunctionName(MonoObject* self) { return NewManagedString(EventOf(self).functionName); }
void SetFunctionName(MonoObject* self, MonoString* value) { EventOf(self).functionName = ConvertManagedString(value); }
float GetFloatParameter(MonoObject* self) { return EventOf(self).floatParameter; }
void SetFloatParameter(MonoObject* self, float value) { EventOf(self).floatParameter = value; }
int GetIntParameter(MonoObject* self) { return EventOf(self).intParameter; }
void SetIntParameter(MonoObject* self, int value) { EventOf(self).intParameter = value; }
int GetMessageOptions(MonoObject* self) { return EventOf(self).messageOptions; }
void SetMessageOptions(MonoObject* self, int value) { EventOf(self).messageOptions = value; }
float GetTime(MonoObject* self) { return EventOf(self).time; }
void SetTime(MonoObject* self, float value) { EventOf(self).time = value; }
// The event refers to the object by instance ID and not by pointer, so the wrapper is looked up
// again on each read.
MonoObject* GetObjectReference(MonoObject* self) {
    return ScriptingWrapperForInstanceID(EventOf(self).objectReferenceParameter.GetInstanceID(), false);
}
void SetObjectReference(MonoObject* self, MonoObject* value) {
    EventOf(self).objectReferenceParameter = PPtr<Object>(GetInstanceIDFromScriptingWrapper(value));
}
// The sender is the state pointer that the event carries. Events stored in a clip have it cleared
// by AnimationClip::AddEvent, so it must be filled in on the event that a script receives.
MonoObject* GetAnimationState(MonoObject* self) { return AnimationStateScriptingObject(EventOf(self).stateSender); }

// Looks the clip up anew on each call, so a wrapper whose clip is gone yields null and raises
// instead of leaving a dangling pointer. Passing the class ID to the lookup is what justifies the
// static_cast at the end.
AnimationClip& ClipOf(MonoObject* self) {
    Object* clip = self != nullptr ? ResolveInstanceIDAs(GetInstanceIDFromScriptingWrapper(self),
                                                         AnimationClip::GetClassIDStatic())
                                   : nullptr;
    if (clip == nullptr) {
        RaiseNullExceptionObject(self);
    }
    return *static_cast<AnimationClip*>(clip);
}

void CreateClip(MonoObject* self) {
    Object* clip = Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault);
    // When creation fails, the wrapper is left without a native clip and no error is raised here.
    if (clip == nullptr) {
        return;
    }
    clip->Reset();
    clip->WakeAfterLoad(4);
    // Attached last, so that the wrapper doesn't lead to a clip that hasn't been reset and woken
    // yet.
    AttachScriptingObject(self, clip);
}

// Reports the stop time and not the duration: a clip whose keys run from 2 to 5 seconds has length
// 5.
float GetLength(MonoObject* self) { return ClipOf(self).GetLength(); }
float GetFrameRate(MonoObject* self) { return ClipOf(self).GetSampleRate(); }
int GetWrapMode(MonoObject* self) { return ClipOf(self).GetWrapMode(); }
// A plain store: unlike a curve change, it doesn't notify the states that use the clip.
void SetWrapMode(MonoObject* self, int value) { ClipOf(self).SetWrapMode(value); }
void EnsureQuaternionContinuity(MonoObject* self) { ClipOf(self).EnsureQuaternionContinuity(); }
void ClearCurves(MonoObject* self) { ClipOf(self).ClearCurves(); }
// Both wrappers are checked. The clip keeps a copy, so changing the script's event afterwards
// doesn't alter the clip.
void AddEvent(MonoObject* self, MonoObject* event) { ClipOf(self).AddEvent(EventOf(event)); }
// The bounds travel through a pointer in both directions, and neither function tests it for null.
void GetLocalBounds(MonoObject* self, AABB* value) { *value = ClipOf(self).GetBounds(); }
void SetLocalBounds(MonoObject* self, AABB* value) { ClipOf(self).SetBounds(*value); }

// The managed curve's native curve: its first field.
const AnimationCurve<float>* NativeCurve(MonoObject* curve) {
    // Null, either from a null wrapper or from an empty slot, is a meaningful result:
    // AnimationClip::SetCurve takes it as a request to remove the curve.
    return curve != nullptr
               ? *reinterpret_cast<AnimationCurve<float>**>(reinterpret_cast<char*>(curve) + sizeof(MonoObject))
               : nullptr;
}

void SetCurve(MonoObject* self, MonoString* relativePath, MonoReflectionType* type, MonoString* propertyName,
              MonoObject* curve) {
    AnimationClip& clip = ClipOf(self);
    MonoClass* klass = type != nullptr ? ClassFromReflectionType(type) : nullptr;
    int classID = klass != nullptr ? ClassIDForScriptingClass(klass) : -1;
    // A missing type, a type without a class ID and a type that isn't a component all end up as
    // -1, which AnimationClip::SetCurve reports as one error. Testing for a negative ID first
    // keeps it out of IsClassDerivedFrom.
    if (classID < 0 || !Object::IsClassDerivedFrom(classID, Component::GetClassIDStatic())) {
        classID = -1;
    }
    PPtr<MonoScript> script;
    // Script components share this one class ID, so the script reference is needed to tell their
    // curves apart. klass can't be null here, because a null class has already led to -1.
    if (classID == MonoBehaviour::GetClassIDStatic()) {
        script = ScriptClassCache::Find(klass);
        // Instance ID 0 is the null reference. Going on would store a curve that names no script
        // class.
        if (script.GetInstanceID() == 0) {
            ErrorString("The script class couldn't be found");
            return;
        }
    }
    clip.SetCurve(ConvertManagedString(relativePath), classID, script, ConvertManagedString(propertyName),
                  NativeCurve(curve));
}

}  // namespace

// The strings must match the full names of the script-side declarations. The C++ compiler can't
// check them, so rename both sides together.
void RegisterAnimationBindings() {
    RegisterInternalCall<&CreateEvent>("OrvexEngine.AnimationEvent::Create");
    RegisterInternalCall<&DestroyEvent>("OrvexEngine.AnimationEvent::Destroy");
    RegisterInternalCall<&GetData>("OrvexEngine.AnimationEvent::get_data");
    RegisterInternalCall<&SetData>("OrvexEngine.AnimationEvent::set_data");
    // Registers the same functions as the data property, so stringParameter and data are one field
    // under two names: setting either changes both.
    RegisterInternalCall<&GetData>("OrvexEngine.AnimationEvent::get_stringParameter");
    RegisterInternalCall<&SetData>("OrvexEngine.AnimationEvent::set_stringParameter");
    RegisterInternalCall<&GetFloatParameter>("OrvexEngine.AnimationEvent::get_floatParameter");
    RegisterInternalCall<&SetFloatParameter>("OrvexEngine.AnimationEvent::set_floatParameter");
    RegisterInternalCall<&GetIntParameter>("OrvexEngine.AnimationEvent::get_intParameter");
    RegisterInternalCall<&SetIntParameter>("OrvexEngine.AnimationEvent::set_intParameter");
    RegisterInternalCall<&GetMessageOptions>("OrvexEngine.AnimationEvent::get_messageOptions");
    RegisterInternalCall<&SetMessageOptions>("OrvexEngine.AnimationEvent::set_messageOptions");
    RegisterInternalCall<&GetObjectReference>("OrvexEngine.AnimationEvent::get_objectReferenceParameter");
    RegisterInternalCall<&SetObjectReference>("OrvexEngine.AnimationEvent::set_objectReferenceParameter");
    RegisterInternalCall<&GetFunctionName>("OrvexEngine.AnimationEvent::get_functionName");
    RegisterInternalCall<&SetFunctionName>("OrvexEngine.AnimationEvent::set_functionName");
    RegisterInternalCall<&GetTime>("OrvexEngine.AnimationEvent::get_time");
    RegisterInternalCall<&SetTime>("OrvexEngine.AnimationEvent::set_time");
    RegisterInternalCall<&GetAnimationState>("OrvexEngine.AnimationEvent::get_animationState");

    RegisterInternalCall<&CreateClip>("OrvexEngine.AnimationClip::Internal_CreateAnimationClip");
    RegisterInternalCall<&GetLength>("OrvexEngine.AnimationClip::get_length");
    RegisterInternalCall<&GetFrameRate>("OrvexEngine.AnimationClip::get_frameRate");
    RegisterInternalCall<&GetWrapMode>("OrvexEngine.AnimationClip::get_wrapMode");
    RegisterInternalCall<&SetWrapMode>("OrvexEngine.AnimationClip::set_wrapMode");
    RegisterInternalCall<&SetCurve>("OrvexEngine.AnimationClip::SetCurve");
    RegisterInternalCall<&EnsureQuaternionContinuity>("OrvexEngine.AnimationClip::EnsureQuaternionContinuity");
    RegisterInternalCall<&ClearCurves>("OrvexEngine.AnimationClip::ClearCurves");
    RegisterInternalCall<&AddEvent>("OrvexEngine.AnimationClip::AddEventInternal");
    RegisterInternalCall<&GetLocalBounds>("OrvexEngine.AnimationClip::INTERNAL_get_localBounds");
    RegisterInternalCall<&SetLocalBounds>("OrvexEngine.AnimationClip::INTERNAL_set_localBounds");
}
