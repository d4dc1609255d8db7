#include "Runtime/Animation/AnimationBindings.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Graphics/Transform.h"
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
    return *reinterpret_cast<AnimationEvent**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
}

AnimationEvent& EventOf(MonoObject* self) {
    if (self == nullptr || EventSlot(self) == nullptr) {
        RaiseNullException("The AnimationEvent no longer refers to an event");
    }
    return *EventSlot(self);
}

void CreateEvent(MonoObject* self) { EventSlot(self) = new AnimationEvent(); }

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
MonoObject* GetObjectReference(MonoObject* self) {
    return ScriptingWrapperForInstanceID(EventOf(self).objectReferenceParameter.GetInstanceID(), false);
}
void SetObjectReference(MonoObject* self, MonoObject* value) {
    EventOf(self).objectReferenceParameter = PPtr<Object>(GetInstanceIDFromScriptingWrapper(value));
}
MonoObject* GetAnimationState(MonoObject* self) { return AnimationStateScriptingObject(EventOf(self).stateSender); }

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
    if (clip == nullptr) {
        return;
    }
    clip->Reset();
    clip->WakeAfterLoad(4);
    AttachScriptingObject(self, clip);
}

float GetLength(MonoObject* self) { return ClipOf(self).GetLength(); }
float GetFrameRate(MonoObject* self) { return ClipOf(self).GetSampleRate(); }
int GetWrapMode(MonoObject* self) { return ClipOf(self).GetWrapMode(); }
void SetWrapMode(MonoObject* self, int value) { ClipOf(self).SetWrapMode(value); }
void EnsureQuaternionContinuity(MonoObject* self) { ClipOf(self).EnsureQuaternionContinuity(); }
void ClearCurves(MonoObject* self) { ClipOf(self).ClearCurves(); }
void AddEvent(MonoObject* self, MonoObject* event) { ClipOf(self).AddEvent(EventOf(event)); }
void GetLocalBounds(MonoObject* self, AABB* value) { *value = ClipOf(self).GetBounds(); }
void SetLocalBounds(MonoObject* self, AABB* value) { ClipOf(self).SetBounds(*value); }

// The managed curve's native curve: its first field.
const AnimationCurve<float>* NativeCurve(MonoObject* curve) {
    return curve != nullptr
               ? *reinterpret_cast<AnimationCurve<float>**>(reinterpret_cast<char*>(curve) + sizeof(MonoObject))
               : nullptr;
}

void SetCurve(MonoObject* self, MonoString* relativePath, MonoReflectionType* type, MonoString* propertyName,
              MonoObject* curve) {
    AnimationClip& clip = ClipOf(self);
    MonoClass* klass = type != nullptr ? ClassFromReflectionType(type) : nullptr;
    int classID = klass != nullptr ? ClassIDForScriptingClass(klass) : -1;
    if (classID < 0 || !Object::IsClassDerivedFrom(classID, Component::GetClassIDStatic())) {
        classID = -1;
    }
    PPtr<MonoScript> script;
    if (classID == MonoBehaviour::GetClassIDStatic()) {
        script = ScriptClassCache::Find(klass);
        if (script.GetInstanceID() == 0) {
            ErrorString("The script class couldn't be found");
            return;
        }
    }
    clip.SetCurve(ConvertManagedString(relativePath), classID, script, ConvertManagedString(propertyName),
                  NativeCurve(curve));
}

// OrvexEngine.AnimationState: the wrapper's first field is the state.
AnimationState& StateOf(MonoObject* self) {
    AnimationState* state = AnimationState::FromScriptingObject(self);
    if (state == nullptr) {
        RaiseNullException("The AnimationState has been destroyed");
    }
    return *state;
}

MonoObject* WrapperOf(AnimationState* state) { return state != nullptr ? state->GetScriptingObject() : nullptr; }

bool GetStateEnabled(MonoObject* self) { return StateOf(self).IsEnabled(); }
void SetStateEnabled(MonoObject* self, bool value) { StateOf(self).SetEnabled(value); }
float GetStateWeight(MonoObject* self) { return StateOf(self).GetWeight(); }
void SetStateWeight(MonoObject* self, float value) { StateOf(self).SetWeight(value); }
int GetStateWrapMode(MonoObject* self) { return StateOf(self).GetWrapMode(); }
void SetStateWrapMode(MonoObject* self, int value) { StateOf(self).SetWrapMode(value); }
float GetStateTime(MonoObject* self) { return static_cast<float>(StateOf(self).GetTime()); }
void SetStateTime(MonoObject* self, float value) { StateOf(self).SetTime(value); }
float GetStateNormalizedTime(MonoObject* self) { return StateOf(self).GetNormalizedTime(); }
void SetStateNormalizedTime(MonoObject* self, float value) { StateOf(self).SetNormalizedTime(value); }
float GetStateSpeed(MonoObject* self) { return StateOf(self).GetSpeed(); }
void SetStateSpeed(MonoObject* self, float value) { StateOf(self).SetSpeed(value); }
float GetStateNormalizedSpeed(MonoObject* self) { return StateOf(self).GetNormalizedSpeed(); }
void SetStateNormalizedSpeed(MonoObject* self, float value) { StateOf(self).SetNormalizedSpeed(value); }
float GetStateLength(MonoObject* self) { return StateOf(self).GetLength(); }
int GetStateLayer(MonoObject* self) { return StateOf(self).GetLayer(); }
void SetStateLayer(MonoObject* self, int value) { StateOf(self).SetLayer(value); }
MonoObject* GetStateClip(MonoObject* self) { return GetScriptingObject(StateOf(self).GetClip()); }
MonoString* GetStateName(MonoObject* self) { return NewManagedString(StateOf(self).GetName()); }
void SetStateName(MonoObject* self, MonoString* value) { StateOf(self).SetName(ConvertManagedString(value)); }
int GetStateBlendMode(MonoObject* self) { return StateOf(self).GetBlendMode(); }
void SetStateBlendMode(MonoObject* self, int value) { StateOf(self).SetBlendMode(value); }

Transform& TransformOf(MonoObject* wrapper) {
    Object* transform = wrapper != nullptr ? ResolveInstanceIDAs(GetInstanceIDFromScriptingWrapper(wrapper),
                                                                 Transform::GetClassIDStatic())
                                           : nullptr;
    if (transform == nullptr) {
        RaiseNullExceptionObject(wrapper);
    }
    return *static_cast<Transform*>(transform);
}

void AddMixingTransform(MonoObject* self, MonoObject* transform, bool recursive) {
    StateOf(self).AddMixingTransform(TransformOf(transform), recursive);
}
void RemoveMixingTransform(MonoObject* self, MonoObject* transform) {
    StateOf(self).RemoveMixingTransform(TransformOf(transform));
}

// OrvexEngine.Animation.
Animation& AnimationOf(MonoObject* self) {
    Object* animation = self != nullptr ? ResolveInstanceIDAs(GetInstanceIDFromScriptingWrapper(self),
                                                              Animation::GetClassIDStatic())
                                        : nullptr;
    if (animation == nullptr) {
        RaiseNullExceptionObject(self);
    }
    return *static_cast<Animation*>(animation);
}

AnimationClip* ClipOrNull(MonoObject* wrapper) {
    return static_cast<AnimationClip*>(
        ResolveInstanceIDAs(GetInstanceIDFromScriptingWrapper(wrapper), AnimationClip::GetClassIDStatic()));
}

MonoObject* GetDefaultClip(MonoObject* self) { return GetScriptingObject(AnimationOf(self).GetClip().Resolve()); }
void SetDefaultClip(MonoObject* self, MonoObject* clip) {
    AnimationOf(self).SetClip(PPtr<AnimationClip>(GetInstanceIDFromScriptingWrapper(clip)));
}
bool GetPlayAutomatically(MonoObject* self) { return AnimationOf(self).GetPlayAutomatically(); }
void SetPlayAutomatically(MonoObject* self, bool value) { AnimationOf(self).SetPlayAutomatically(value); }
int GetAnimationWrapMode(MonoObject* self) { return AnimationOf(self).GetWrapMode(); }
void SetAnimationWrapMode(MonoObject* self, int value) { AnimationOf(self).SetWrapMode(value); }
bool GetAnimatePhysics(MonoObject* self) { return AnimationOf(self).GetAnimatePhysics(); }
void SetAnimatePhysics(MonoObject* self, bool value) { AnimationOf(self).SetAnimatePhysics(value); }
bool GetIsPlaying(MonoObject* self) { return AnimationOf(self).IsPlaying(); }
bool IsPlayingByName(MonoObject* self, MonoString* name) {
    return AnimationOf(self).IsPlayingByName(ConvertManagedString(name));
}
void StopAll(MonoObject* self) { AnimationOf(self).Stop(); }
void StopByName(MonoObject* self, MonoString* name) { AnimationOf(self).StopByName(ConvertManagedString(name)); }
void RewindAll(MonoObject* self) { AnimationOf(self).Rewind(); }
void RewindByName(MonoObject* self, MonoString* name) { AnimationOf(self).RewindByName(ConvertManagedString(name)); }
void SampleAll(MonoObject* self) { AnimationOf(self).Sample(); }
bool PlayByName(MonoObject* self, MonoString* name, int mode) {
    return AnimationOf(self).Play(ConvertManagedString(name), mode);
}
void CrossFadeByName(MonoObject* self, MonoString* name, float fadeLength, int mode) {
    AnimationOf(self).CrossFade(ConvertManagedString(name), fadeLength, mode);
}
void BlendByName(MonoObject* self, MonoString* name, float targetWeight, float fadeLength) {
    AnimationOf(self).Blend(ConvertManagedString(name), targetWeight, fadeLength);
}
MonoObject* CrossFadeQueued(MonoObject* self, MonoString* name, float fadeLength, int queue, int mode) {
    return WrapperOf(AnimationOf(self).CrossFadeQueuedByName(ConvertManagedString(name), fadeLength, queue, mode));
}
MonoObject* PlayQueued(MonoObject* self, MonoString* name, int queue, int mode) {
    return WrapperOf(AnimationOf(self).CrossFadeQueuedByName(ConvertManagedString(name), 0.0f, queue, mode));
}
void AddClipToAnimation(MonoObject* self, MonoObject* clip, MonoString* name, int firstFrame, int lastFrame,
                        bool addLoopFrame) {
    Animation& animation = AnimationOf(self);
    AnimationClip* attached = ClipOrNull(clip);
    if (attached == nullptr) {
        RaiseNullExceptionObject(clip);
    }
    animation.AddClip(*attached, ConvertManagedString(name), firstFrame, lastFrame, addLoopFrame);
}
void RemoveClipFromAnimation(MonoObject* self, MonoObject* clip) {
    Animation& animation = AnimationOf(self);
    if (AnimationClip* attached = ClipOrNull(clip)) animation.RemoveClip(*attached);
}
void RemoveClipByName(MonoObject* self, MonoString* name) {
    AnimationOf(self).RemoveClipByName(ConvertManagedString(name));
}
int GetClipCount(MonoObject* self) { return AnimationOf(self).GetClipCount(); }
bool PlayDefaultAnimation(MonoObject* self, int mode) { return AnimationOf(self).PlayDefaultAnimation(mode); }
void SyncLayer(MonoObject* self, int layer) { AnimationOf(self).SyncLayer(layer); }
MonoObject* GetStateByName(MonoObject* self, MonoString* name) {
    return WrapperOf(AnimationOf(self).GetState(ConvertManagedString(name)));
}
MonoObject* GetStateAtIndex(MonoObject* self, int index) {
    Animation& animation = AnimationOf(self);
    animation.BuildStateList();
    if (index < 0 || index >= animation.GetStateCount()) {
        RaiseIndexOutOfRangeException("Animation State out of bounds!");
    }
    return WrapperOf(animation.GetStateAtIndex(index));
}
int GetStateCount(MonoObject* self) {
    Animation& animation = AnimationOf(self);
    animation.BuildStateList();
    return animation.GetStateCount();
}

}  // namespace

void RegisterAnimationBindings() {
    RegisterInternalCall<&CreateEvent>("OrvexEngine.AnimationEvent::Create");
    RegisterInternalCall<&DestroyEvent>("OrvexEngine.AnimationEvent::Destroy");
    RegisterInternalCall<&GetData>("OrvexEngine.AnimationEvent::get_data");
    RegisterInternalCall<&SetData>("OrvexEngine.AnimationEvent::set_data");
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

    RegisterInternalCall<&GetStateEnabled>("OrvexEngine.AnimationState::get_enabled");
    RegisterInternalCall<&SetStateEnabled>("OrvexEngine.AnimationState::set_enabled");
    RegisterInternalCall<&GetStateWeight>("OrvexEngine.AnimationState::get_weight");
    RegisterInternalCall<&SetStateWeight>("OrvexEngine.AnimationState::set_weight");
    RegisterInternalCall<&GetStateWrapMode>("OrvexEngine.AnimationState::get_wrapMode");
    RegisterInternalCall<&SetStateWrapMode>("OrvexEngine.AnimationState::set_wrapMode");
    RegisterInternalCall<&GetStateTime>("OrvexEngine.AnimationState::get_time");
    RegisterInternalCall<&SetStateTime>("OrvexEngine.AnimationState::set_time");
    RegisterInternalCall<&GetStateNormalizedTime>("OrvexEngine.AnimationState::get_normalizedTime");
    RegisterInternalCall<&SetStateNormalizedTime>("OrvexEngine.AnimationState::set_normalizedTime");
    RegisterInternalCall<&GetStateSpeed>("OrvexEngine.AnimationState::get_speed");
    RegisterInternalCall<&SetStateSpeed>("OrvexEngine.AnimationState::set_speed");
    RegisterInternalCall<&GetStateNormalizedSpeed>("OrvexEngine.AnimationState::get_normalizedSpeed");
    RegisterInternalCall<&SetStateNormalizedSpeed>("OrvexEngine.AnimationState::set_normalizedSpeed");
    RegisterInternalCall<&GetStateLength>("OrvexEngine.AnimationState::get_length");
    RegisterInternalCall<&GetStateLayer>("OrvexEngine.AnimationState::get_layer");
    RegisterInternalCall<&SetStateLayer>("OrvexEngine.AnimationState::set_layer");
    RegisterInternalCall<&GetStateClip>("OrvexEngine.AnimationState::get_clip");
    RegisterInternalCall<&GetStateName>("OrvexEngine.AnimationState::get_name");
    RegisterInternalCall<&SetStateName>("OrvexEngine.AnimationState::set_name");
    RegisterInternalCall<&GetStateBlendMode>("OrvexEngine.AnimationState::get_blendMode");
    RegisterInternalCall<&SetStateBlendMode>("OrvexEngine.AnimationState::set_blendMode");
    RegisterInternalCall<&AddMixingTransform>("OrvexEngine.AnimationState::AddMixingTransform");
    RegisterInternalCall<&RemoveMixingTransform>("OrvexEngine.AnimationState::RemoveMixingTransform");

    RegisterInternalCall<&GetDefaultClip>("OrvexEngine.Animation::get_clip");
    RegisterInternalCall<&SetDefaultClip>("OrvexEngine.Animation::set_clip");
    RegisterInternalCall<&GetPlayAutomatically>("OrvexEngine.Animation::get_playAutomatically");
    RegisterInternalCall<&SetPlayAutomatically>("OrvexEngine.Animation::set_playAutomatically");
    RegisterInternalCall<&GetAnimationWrapMode>("OrvexEngine.Animation::get_wrapMode");
    RegisterInternalCall<&SetAnimationWrapMode>("OrvexEngine.Animation::set_wrapMode");
    RegisterInternalCall<&GetAnimatePhysics>("OrvexEngine.Animation::get_animatePhysics");
    RegisterInternalCall<&SetAnimatePhysics>("OrvexEngine.Animation::set_animatePhysics");
    RegisterInternalCall<&GetIsPlaying>("OrvexEngine.Animation::get_isPlaying");
    RegisterInternalCall<&IsPlayingByName>("OrvexEngine.Animation::IsPlaying");
    RegisterInternalCall<&StopAll>("OrvexEngine.Animation::Stop");
    RegisterInternalCall<&StopByName>("OrvexEngine.Animation::Internal_StopByName");
    RegisterInternalCall<&RewindAll>("OrvexEngine.Animation::Rewind");
    RegisterInternalCall<&RewindByName>("OrvexEngine.Animation::Internal_RewindByName");
    RegisterInternalCall<&SampleAll>("OrvexEngine.Animation::Sample");
    RegisterInternalCall<&PlayByName>("OrvexEngine.Animation::Play");
    RegisterInternalCall<&CrossFadeByName>("OrvexEngine.Animation::CrossFade");
    RegisterInternalCall<&BlendByName>("OrvexEngine.Animation::Blend");
    RegisterInternalCall<&CrossFadeQueued>("OrvexEngine.Animation::CrossFadeQueued");
    RegisterInternalCall<&PlayQueued>("OrvexEngine.Animation::PlayQueued");
    RegisterInternalCall<&AddClipToAnimation>("OrvexEngine.Animation::AddClip");
    RegisterInternalCall<&RemoveClipFromAnimation>("OrvexEngine.Animation::RemoveClip");
    RegisterInternalCall<&RemoveClipByName>("OrvexEngine.Animation::RemoveClip2");
    RegisterInternalCall<&GetClipCount>("OrvexEngine.Animation::GetClipCount");
    RegisterInternalCall<&PlayDefaultAnimation>("OrvexEngine.Animation::PlayDefaultAnimation");
    RegisterInternalCall<&SyncLayer>("OrvexEngine.Animation::SyncLayer");
    RegisterInternalCall<&GetStateByName>("OrvexEngine.Animation::GetState");
    RegisterInternalCall<&GetStateAtIndex>("OrvexEngine.Animation::GetStateAtIndex");
    RegisterInternalCall<&GetStateCount>("OrvexEngine.Animation::GetStateCount");
}
