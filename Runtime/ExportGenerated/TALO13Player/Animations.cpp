/*
 * Implements the native side of the script classes for animation events, clips, curves, states and
 * the Animation component. Each binding turns its managed object into a native reference through a
 * small accessor that raises a script exception on failure, then forwards to the engine object.
 * Events and curves are plain native objects whose pointer sits in the managed object's first
 * field, while clips, transforms and the component are engine objects reached through their
 * wrapper. The two tables at the end pair script method names with functions by position, and the
 * closing macro makes them one binding unit.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Mono/InternalCall.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MainThreadReleases.h"


namespace {

// AnimationEvent: the native event pointer, then whether the script object owns it.
AnimationEvent*& EventSlot(MonoObject* self) {
    // The first field follows directly after the object header: with a 16-byte header on a 64-bit
    // build the pointer lies at offset 16. The function returns a reference to the slot, so the
    // same accessor serves for reading, storing and handing its address to the release function.
    return *reinterpret_cast<AnimationEvent**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
}

// The flag follows the pointer, at offset 24 in a 64-bit build with a 16-byte header. Both offsets
// must match the field order of the managed class; a field put before either of them there would
// make these functions read the wrong memory.
int& OwnerFlag(MonoObject* self) {
    return *reinterpret_cast<int*>(reinterpret_cast<char*>(self) + sizeof(MonoObject) + sizeof(void*));
}

// Entry point for reading an event. A null object and an object whose native event is gone raise
// the same exception. The raise must not return, because the slot is dereferenced right after it.
AnimationEvent& EventOf(MonoObject* self) {
    if (self == nullptr || EventSlot(self) == nullptr) {
        RaiseNullException("Animation Event is out of scope");
    }
    return *EventSlot(self);
}

// The owner flag beside the pointer: 1 for events the script made itself. Events handed to
// a callback belong to the clip, which must not change under the callback.
AnimationEvent& WritableEventOf(MonoObject* self) {
    // A null object skips the owner check, since there is no flag to read, and gets its exception
    // from EventOf. Each setter of an event property goes through here, while the getters use
    // EventOf and so also work inside a callback.
    if (self != nullptr && OwnerFlag(self) != 1) {
        RaiseOrvexException("AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
    }
    return EventOf(self);
}

// Runs as the script constructor. The flag 1 marks the event as the script's own, and that is what
// lets the setters accept it.
void CreateEvent(MonoObject* self) {
    RaiseIfNullArgument(self);
    EventSlot(self) = new AnimationEvent();
    OwnerFlag(self) = 1;
}

// Restores the type before deleting, because the release function takes a callback on void* and
// deleting through void* would not run the destructor.
void DeleteEvent(void* event) { delete static_cast<AnimationEvent*>(event); }

void DestroyEvent(MonoObject* self) {
    RaiseIfNullArgument(self);
    // Passes the address of the slot instead of the pointer in it, together with the matching
    // delete function. Script clean-up may run on the collector's finalizer thread, so the
    // deletion is handed over instead of being done here.
    ReleaseOnMainThread(DeleteEvent, reinterpret_cast<void**>(&EventSlot(self)));
}

// GetData and SetData are entered twice in the tables, for data and for stringParameter, so both
// script properties read and write the same native string.
MonoString* GetData(MonoObject* self) { return NewManagedString(EventOf(self).data); }
void SetData(MonoObject* self, MonoString* value) { WritableEventOf(self).data = ConvertManagedString(value); }
MonoString* GetFunctionName(MonoObject* self) { return NewManagedString(EventOf(self).functionName); }
void SetFunctionName(MonoObject* self, MonoString* value) { WritableEventOf(self).functionName = ConvertManagedString(value); }
float GetFloatParameter(MonoObject* self) { return EventOf(self).floatParameter; }
void SetFloatParameter(MonoObject* self, float value) { WritableEventOf(self).floatParameter = value; }
int GetIntParameter(MonoObject* self) { return EventOf(self).intParameter; }
void SetIntParameter(MonoObject* self, int value) { WritableEventOf(self).intParameter = value; }
int GetMessageOptions(MonoObject* self) { return EventOf(self).messageOptions; }
void SetMessageOptions(MonoObject* self, int value) { WritableEventOf(self).messageOptions = value; }
float GetTime(MonoObject* self) { return EventOf(self).time; }
void SetTime(MonoObject* self, float value) { WritableEventOf(self).time = value; }
MonoObject* GetObjectReference(MonoObject* self) {
    // The event stores a reference by instance id, not a pointer, so the wrapper is looked up from
    // the id each time it is asked for.
    return ScriptingWrapperForInstanceID(EventOf(self).objectReferenceParameter.GetInstanceID(), false);
}
void SetObjectReference(MonoObject* self, MonoObject* value) {
    // A wrapper whose object is gone refers to nothing.
    Object* object = ScriptingObjectToNative<Object>(value);
    // Instance id 0 stands for no object; a null value from the script ends up as 0 too.
    WritableEventOf(self).objectReferenceParameter = PPtr<Object>(object != nullptr ? object->GetInstanceID() : 0);
}
// One wrapper per state while the state lives: the state's first field is the handle of it.
MonoObject* WrapperOf(AnimationState* state) {
    // Without a scripting manager there is no class to build a wrapper from, so the script gets
    // null. The bindings that return a state go through here, which gives a script the same
    // wrapper for the same state and lets it compare states by reference.
    const ScriptingManager* scripting = GetScriptingManagerPtr();
    return scripting != nullptr ? GetPointerWrapper(state, scripting->GetCommonClasses().animationState) : nullptr;
}

// Reads the sender stored in the event and wraps it like any other state.
MonoObject* GetAnimationState(MonoObject* self) { return WrapperOf(EventOf(self).stateSender); }

// Raises a script exception when the wrapper has no live clip behind it, so the one-line bindings
// below can use the reference without a check.
AnimationClip& ClipOf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<AnimationClip>(self); }

void CreateClip(MonoObject* self) {
    Object* clip = Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault);
    // If no clip could be created, the wrapper stays unattached, and later calls on it raise in
    // ClipOf.
    if (clip == nullptr) {
        return;
    }
    // The order matters: the clip gets its default values first, is then tied to the script
    // object, and wakes only when both are in place.
    clip->Reset();
    AttachScriptingObject(self, clip);
    clip->WakeAfterLoad(4);
}

float GetLength(MonoObject* self) { return ClipOf(self).GetLength(); }
float GetFrameRate(MonoObject* self) { return ClipOf(self).GetSampleRate(); }
int GetWrapMode(MonoObject* self) { return ClipOf(self).GetWrapMode(); }
void SetWrapMode(MonoObject* self, int value) { ClipOf(self).SetWrapMode(value); }
void EnsureQuaternionContinuity(MonoObject* self) { ClipOf(self).EnsureQuaternionContinuity(); }
void ClearCurves(MonoObject* self) { ClipOf(self).ClearCurves(); }
// The event is read through EventOf and not WritableEventOf, because adding it does not change it;
// an event received in a callback can therefore be added to a clip as well.
void AddEvent(MonoObject* self, MonoObject* event) { ClipOf(self).AddEvent(EventOf(event)); }
// The bounds travel through a pointer to the caller's storage in both directions, instead of being
// returned by value.
void GetLocalBounds(MonoObject* self, AABB* value) { *value = ClipOf(self).GetBounds(); }
void SetLocalBounds(MonoObject* self, AABB* value) { ClipOf(self).SetBounds(*value); }

// The managed curve's native curve: its first field.
const AnimationCurve<float>* NativeCurve(MonoObject* curve) {
    // A null curve is passed on as a null pointer and does not raise, unlike CurveOf further down.
    // The pointer is returned as const, since SetCurve only needs to read the keys.
    return curve != nullptr
               ? *reinterpret_cast<AnimationCurve<float>**>(reinterpret_cast<char*>(curve) + sizeof(MonoObject))
               : nullptr;
}

void SetCurve(MonoObject* self, MonoString* relativePath, MonoReflectionType* type, MonoString* propertyName,
              MonoObject* curve) {
    AnimationClip& clip = ClipOf(self);
    RaiseIfNullArgument(type);
    MonoClass* klass = ClassFromReflectionType(type);
    // An unknown class and a class that is not a component both end up as -1. The call still goes
    // on with that value, so the clip is the one that decides what to do with it.
    int classID = klass != nullptr ? ClassIDForScriptingClass(klass) : -1;
    if (classID < 0 || !Object::IsClassDerivedFrom(classID, Component::GetClassIDStatic())) {
        classID = -1;
    }
    PPtr<MonoScript> script;
    // All script components share the class id of MonoBehaviour, so the id alone does not say
    // which script is meant; the MonoScript reference adds that. If no script is found, the error
    // is logged and the clip stays unchanged. For built-in components the reference stays empty.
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
    // Raises when the wrapper no longer points at a state. A wrapper can outlive its state, so
    // scripts that keep one must expect this exception from each of the accessors below.
    return *static_cast<AnimationState*>(ScriptingWrapperPointerOrRaise(self));
}

bool GetStateEnabled(MonoObject* self) { return StateOf(self).IsEnabled(); }
void SetStateEnabled(MonoObject* self, bool value) { StateOf(self).SetEnabled(value); }
float GetStateWeight(MonoObject* self) { return StateOf(self).GetWeight(); }
void SetStateWeight(MonoObject* self, float value) { StateOf(self).SetWeight(value); }
int GetStateWrapMode(MonoObject* self) { return StateOf(self).GetWrapMode(); }
void SetStateWrapMode(MonoObject* self, int value) { StateOf(self).SetWrapMode(value); }
// The native time is narrowed to the float that the script property uses, so a state that has run
// very long loses fine steps here: beyond 16,777,216 a float cannot even hold each whole number.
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
// Returns the clip's ordinary engine wrapper, not a pointer wrapper as used for states, because a
// clip is an engine object with an instance id.
MonoObject* GetStateClip(MonoObject* self) { return GetScriptingObject(StateOf(self).GetClip()); }
MonoString* GetStateName(MonoObject* self) { return NewManagedString(StateOf(self).GetName()); }
void SetStateName(MonoObject* self, MonoString* value) { StateOf(self).SetName(ConvertManagedString(value)); }
int GetStateBlendMode(MonoObject* self) { return StateOf(self).GetBlendMode(); }
void SetStateBlendMode(MonoObject* self, int value) { StateOf(self).SetBlendMode(value); }

// Used for the mixing transforms: a null or destroyed transform raises here, before the state is
// changed.
Transform& TransformOf(MonoObject* wrapper) { return ScriptingObjectToNativeOrRaise<Transform>(wrapper); }

void AddMixingTransform(MonoObject* self, MonoObject* transform, bool recursive) {
    StateOf(self).AddMixingTransform(TransformOf(transform), recursive);
}
void RemoveMixingTransform(MonoObject* self, MonoObject* transform) {
    StateOf(self).RemoveMixingTransform(TransformOf(transform));
}

// OrvexEngine.Animation.
Animation& AnimationOf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Animation>(self); }

// The variant that does not raise. AddClipToAnimation uses it so that it can choose the exception
// itself.
AnimationClip* ClipOrNull(MonoObject* wrapper) { return ScriptingObjectToNative<AnimationClip>(wrapper); }

// The component holds a reference by id, which has to be resolved to an object before it can be
// wrapped.
MonoObject* GetDefaultClip(MonoObject* self) { return GetScriptingObject(AnimationOf(self).GetClip().Resolve()); }
void SetDefaultClip(MonoObject* self, MonoObject* clip) {
    // Takes the id straight from the wrapper without resolving the clip, so assigning the default
    // clip does not require that the clip can be found at this moment.
    AnimationOf(self).SetClip(PPtr<AnimationClip>(GetInstanceIDFromScriptingWrapper(clip)));
}
bool GetPlayAutomatically(MonoObject* self) { return AnimationOf(self).GetPlayAutomatically(); }
void SetPlayAutomatically(MonoObject* self, bool value) { AnimationOf(self).SetPlayAutomatically(value); }
int GetAnimationWrapMode(MonoObject* self) { return AnimationOf(self).GetWrapMode(); }
void SetAnimationWrapMode(MonoObject* self, int value) { AnimationOf(self).SetWrapMode(value); }
bool GetAnimatePhysics(MonoObject* self) { return AnimationOf(self).GetAnimatePhysics(); }
void SetAnimatePhysics(MonoObject* self, bool value) { AnimationOf(self).SetAnimatePhysics(value); }
bool GetAnimateOnlyIfVisible(MonoObject* self) {
    // Folds the culling type into a yes or no. A type other than the renderer-based one reads as
    // false, including the one that follows bounds chosen by the script.
    return AnimationOf(self).GetCullingType() == Animation::kCullingBasedOnRenderers;
}
void SetAnimateOnlyIfVisible(MonoObject* self, bool value) {
    // Writing false always selects kCullingAlways. Reading this property and writing the same
    // value back can therefore change the culling type: with bounds-based culling it reads false,
    // and writing false turns culling off.
    AnimationOf(self).UpdateCullingSettings(value ? Animation::kCullingBasedOnRenderers : Animation::kCullingAlways);
}
int GetCullingType(MonoObject* self) { return AnimationOf(self).GetCullingType(); }
// Shares its state with animateOnlyIfVisible above; whichever of the two is set last decides.
void SetCullingType(MonoObject* self, int type) { AnimationOf(self).UpdateCullingSettings(type); }
void GetAnimationLocalBounds(MonoObject* self, AABB* value) { *value = AnimationOf(self).GetLocalBounds(); }
// Bounds of the script's choosing switch the culling to them.
void SetAnimationLocalBounds(MonoObject* self, AABB* value) { AnimationOf(self).SetLocalBounds(*value); }
bool GetIsPlaying(MonoObject* self) { return AnimationOf(self).IsPlaying(); }
bool IsPlayingByName(MonoObject* self, MonoString* name) {
    return AnimationOf(self).IsPlayingByName(ConvertManagedString(name));
}
// In the table this is the Stop without a name; the variant with a name has its own entry, because
// each script method name is bound to exactly one function.
void StopAll(MonoObject* self) { AnimationOf(self).Stop(); }
void StopByName(MonoObject* self, MonoString* name) { AnimationOf(self).StopByName(ConvertManagedString(name)); }
void RewindAll(MonoObject* self) { AnimationOf(self).Rewind(); }
void RewindByName(MonoObject* self, MonoString* name) { AnimationOf(self).RewindByName(ConvertManagedString(name)); }
void SampleAll(MonoObject* self) { AnimationOf(self).Sample(); }
bool PlayByName(MonoObject* self, MonoString* name, int mode) {
    // The mode goes through as a plain number, and the result tells the script whether playing
    // began.
    return AnimationOf(self).Play(ConvertManagedString(name), mode);
}
void CrossFadeByName(MonoObject* self, MonoString* name, float fadeLength, int mode) {
    AnimationOf(self).CrossFade(ConvertManagedString(name), fadeLength, mode);
}
void BlendByName(MonoObject* self, MonoString* name, float targetWeight, float fadeLength) {
    AnimationOf(self).Blend(ConvertManagedString(name), targetWeight, fadeLength);
}
MonoObject* CrossFadeQueued(MonoObject* self, MonoString* name, float fadeLength, int queue, int mode) {
    // Queuing returns a state, which the script receives as a wrapper, so it can adjust speed or
    // weight of the queued animation.
    return WrapperOf(AnimationOf(self).CrossFadeQueuedByName(ConvertManagedString(name), fadeLength, queue, mode));
}
MonoObject* PlayQueued(MonoObject* self, MonoString* name, int queue, int mode) {
    // Playing from the queue is a queued cross-fade with a fade length of 0, so both bindings
    // share one native path and a change to it affects both.
    return WrapperOf(AnimationOf(self).CrossFadeQueuedByName(ConvertManagedString(name), 0.0f, queue, mode));
}
void AddClipToAnimation(MonoObject* self, MonoObject* clip, MonoString* name, int firstFrame, int lastFrame,
                        bool addLoopFrame) {
    Animation& animation = AnimationOf(self);
    AnimationClip* attached = ClipOrNull(clip);
    // The component is checked first, so with both arguments bad the script hears about the
    // component. For the clip, the raise gets the wrapper itself, which lets it tell a null
    // argument from a destroyed object; it must not return, as the clip is dereferenced next.
    if (attached == nullptr) {
        RaiseNullExceptionObject(clip);
    }
    animation.AddClip(*attached, ConvertManagedString(name), firstFrame, lastFrame, addLoopFrame);
}
void RemoveClipFromAnimation(MonoObject* self, MonoObject* clip) {
    Animation& animation = AnimationOf(self);
    // Removal by clip needs a live clip. RemoveClipByName, bound as RemoveClip2, works from the
    // name alone.
    animation.RemoveClip(ScriptingObjectToNativeOrRaise<AnimationClip>(clip));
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
    // The list is built before the count is read, so the range check and the access see the same,
    // current list. With 3 states the indices 0 to 2 pass, and -1 and 3 raise.
    animation.BuildStateList();
    if (index < 0 || index >= animation.GetStateCount()) {
        RaiseOrvexException("Animation State out of bounds!");
    }
    return WrapperOf(animation.GetStateAtIndex(index));
}
int GetStateCount(MonoObject* self) {
    Animation& animation = AnimationOf(self);
    // Builds the list as GetStateAtIndex does, so a script loop from 0 to this count stays within
    // that function's range as long as no state is added or removed meanwhile.
    animation.BuildStateList();
    return animation.GetStateCount();
}


// AnimationCurve: the managed object holds its native curve in its first field.
AnimationCurve<float>*& CurveSlot(MonoObject* self) {
    // Same layout as for events, but without an owner flag: a managed curve owns the native curve
    // in its slot, and CurveCleanup releases it.
    return *reinterpret_cast<AnimationCurve<float>**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
}

AnimationCurve<float>& CurveOf(MonoObject* self) {
    // Covers both a null object and one whose native curve has been released or never made. The
    // curve bindings that follow rely on it for a usable reference.
    if (self == nullptr || CurveSlot(self) == nullptr) {
        RaiseNullExceptionObject(self);
    }
    return *CurveSlot(self);
}

// Key indices come from scripts: outside the keys is the script's mistake, not a crash.
int CheckedKeyIndex(const AnimationCurve<float>& curve, int index) {
    // Valid indices run from 0 to the key count minus 1, so an empty curve rejects them all. The
    // index is returned so that the check can stand inside the call that uses it.
    if (index < 0 || index >= curve.GetKeyCount()) {
        RaiseIndexOutOfRangeException("%s", "");
    }
    return index;
}

void CurveSetKeys(MonoObject* self, MonoArray* keys) {
    AnimationCurve<float>& curve = CurveOf(self);
    // A null array counts as length 0. In that case first is null, the range from first to first +
    // 0 is empty, and the curve ends up without keys.
    int count = ManagedArrayLengthOrZero(keys);
    const Keyframe<float>* first =
        count > 0 ? reinterpret_cast<const Keyframe<float>*>(mono_array_addr_with_size(keys, sizeof(Keyframe<float>), 0))
                  : nullptr;
    curve.Assign(first, first + count);
    // Scripts may pass keys in any order: times 2, 0, 1 have to become 0, 1, 2 before the curve is
    // evaluated. The cache is dropped last, since it may still describe the old keys.
    curve.Sort();
    curve.InvalidateCache();
}

void CurveInit(MonoObject* self, MonoArray* keys) {
    // Expects a freshly made managed object, because the slot is simply overwritten. The curve has
    // to be stored before CurveSetKeys runs, as that function goes through CurveOf, which raises
    // on an empty slot. A null array leaves the new curve without keys.
    CurveSlot(self) = new AnimationCurve<float>();
    if (keys != nullptr) {
        CurveSetKeys(self, keys);
    }
}

// The counterpart of DeleteEvent: the cast makes the delete run the curve's own destructor.
void DeleteCurve(void* curve) { delete static_cast<AnimationCurve<float>*>(curve); }

// Hands over the slot's address for release in the same way as DestroyEvent.
void CurveCleanup(MonoObject* self) { ReleaseOnMainThread(DeleteCurve, reinterpret_cast<void**>(&CurveSlot(self))); }

float CurveEvaluate(MonoObject* self, float time) { return CurveOf(self).Evaluate(time); }
// Here the script gives just time and value, and the curve works out the tangents; the variant
// below takes a complete key with the script's own tangents.
int CurveAddKey(MonoObject* self, float time, float value) { return CurveOf(self).AddKeyAutoTangents(time, value); }
int CurveAddKeyInternal(MonoObject* self, Keyframe<float>* key) { return CurveOf(self).AddKey(*key); }
int CurveMoveKey(MonoObject* self, int index, Keyframe<float>* key) {
    AnimationCurve<float>& curve = CurveOf(self);
    // The number that comes back is the curve's answer from MoveKey, which the script should use
    // from then on instead of the index it passed in.
    return curve.MoveKey(CheckedKeyIndex(curve, index), *key);
}
void CurveRemoveKey(MonoObject* self, int index) {
    AnimationCurve<float>& curve = CurveOf(self);
    int checked = CheckedKeyIndex(curve, index);
    // RemoveKeys takes a half-open range, so index 2 removes from position 2 up to but not
    // including 3, exactly one key. The index must be checked first, since iterators outside the
    // keys would be invalid.
    curve.RemoveKeys(curve.begin() + checked, curve.begin() + checked + 1);
}
int CurveLength(MonoObject* self) { return CurveOf(self).GetKeyCount(); }
Keyframe<float> CurveGetKey(MonoObject* self, int index) {
    AnimationCurve<float>& curve = CurveOf(self);
    // The key is returned by value, so a script that edits it has to put it back with MoveKey.
    return curve.GetKey(CheckedKeyIndex(curve, index));
}
MonoArray* CurveGetKeys(MonoObject* self) {
    AnimationCurve<float>& curve = CurveOf(self);
    int count = curve.GetKeyCount();
    // Scripts get a new array with copies of the keys; changing it has no effect on the curve
    // until it is passed to SetKeys.
    MonoArray* keys = NewManagedArray(GetMonoManager().GetCommonClasses().keyframe, count);
    // Keys are written as raw memory at a spacing of sizeof(Keyframe<float>), so the managed key
    // structure must have the same size and field order as the native one. CurveSetKeys depends on
    // the same match when it reads.
    for (int i = 0; i < count; ++i) {
        *reinterpret_cast<Keyframe<float>*>(mono_array_addr_with_size(keys, sizeof(Keyframe<float>), i)) =
            curve.GetKey(i);
    }
    return keys;
}
void CurveSmoothTangents(MonoObject* self, int index, float weight) {
    AnimationCurve<float>& curve = CurveOf(self);
    curve.SmoothKeySlope(CheckedKeyIndex(curve, index), weight);
}
// What scripts call wrap modes are the curve's infinity settings: pre applies before the first
// key, post after the last. The values pass through as plain numbers.
int CurveGetPreWrapMode(MonoObject* self) { return CurveOf(self).GetPreInfinity(); }
void CurveSetPreWrapMode(MonoObject* self, int mode) { CurveOf(self).SetPreInfinity(mode); }
int CurveGetPostWrapMode(MonoObject* self) { return CurveOf(self).GetPostInfinity(); }
void CurveSetPostWrapMode(MonoObject* self, int mode) { CurveOf(self).SetPostInfinity(mode); }

// Entry i here belongs to entry i of kFunctions, so an addition, removal or move must be made in
// both tables at the same place. A slip binds script methods to functions with other signatures,
// and the compiler does not notice because the function entries are untyped pointers. Only this
// table ends with a null entry.
const char* const kNames[] = {
    "OrvexEngine.AnimationEvent::.ctor",
    "OrvexEngine.AnimationEvent::Destroy",
    "OrvexEngine.AnimationEvent::get_data",
    "OrvexEngine.AnimationEvent::set_data",
    "OrvexEngine.AnimationEvent::get_stringParameter",
    "OrvexEngine.AnimationEvent::set_stringParameter",
    "OrvexEngine.AnimationEvent::get_floatParameter",
    "OrvexEngine.AnimationEvent::set_floatParameter",
    "OrvexEngine.AnimationEvent::get_intParameter",
    "OrvexEngine.AnimationEvent::set_intParameter",
    "OrvexEngine.AnimationEvent::get_objectReferenceParameter",
    "OrvexEngine.AnimationEvent::set_objectReferenceParameter",
    "OrvexEngine.AnimationEvent::get_functionName",
    "OrvexEngine.AnimationEvent::set_functionName",
    "OrvexEngine.AnimationEvent::get_time",
    "OrvexEngine.AnimationEvent::set_time",
    "OrvexEngine.AnimationEvent::get_messageOptions",
    "OrvexEngine.AnimationEvent::set_messageOptions",
    "OrvexEngine.AnimationEvent::get_animationState",
    "OrvexEngine.AnimationClip::.ctor",
    "OrvexEngine.AnimationClip::get_length",
    "OrvexEngine.AnimationClip::get_frameRate",
    "OrvexEngine.AnimationClip::SetCurve",
    "OrvexEngine.AnimationClip::INTERNAL_CALL_EnsureQuaternionContinuity",
    "OrvexEngine.AnimationClip::INTERNAL_CALL_ClearCurves",
    "OrvexEngine.AnimationClip::get_wrapMode",
    "OrvexEngine.AnimationClip::set_wrapMode",
    "OrvexEngine.AnimationClip::AddEvent",
    "OrvexEngine.AnimationClip::INTERNAL_get_localBounds",
    "OrvexEngine.AnimationClip::INTERNAL_set_localBounds",
    "OrvexEngine.AnimationCurve::Cleanup",
    "OrvexEngine.AnimationCurve::Evaluate",
    "OrvexEngine.AnimationCurve::AddKey",
    "OrvexEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal",
    "OrvexEngine.AnimationCurve::INTERNAL_CALL_MoveKey",
    "OrvexEngine.AnimationCurve::RemoveKey",
    "OrvexEngine.AnimationCurve::get_length",
    "OrvexEngine.AnimationCurve::SetKeys",
    "OrvexEngine.AnimationCurve::GetKey_Internal",
    "OrvexEngine.AnimationCurve::GetKeys",
    "OrvexEngine.AnimationCurve::SmoothTangents",
    "OrvexEngine.AnimationCurve::get_preWrapMode",
    "OrvexEngine.AnimationCurve::set_preWrapMode",
    "OrvexEngine.AnimationCurve::get_postWrapMode",
    "OrvexEngine.AnimationCurve::set_postWrapMode",
    "OrvexEngine.AnimationCurve::Init",
    "OrvexEngine.Animation::get_clip",
    "OrvexEngine.Animation::set_clip",
    "OrvexEngine.Animation::get_playAutomatically",
    "OrvexEngine.Animation::set_playAutomatically",
    "OrvexEngine.Animation::get_wrapMode",
    "OrvexEngine.Animation::set_wrapMode",
    "OrvexEngine.Animation::INTERNAL_CALL_Stop",
    "OrvexEngine.Animation::Internal_StopByName",
    "OrvexEngine.Animation::Internal_RewindByName",
    "OrvexEngine.Animation::INTERNAL_CALL_Rewind",
    "OrvexEngine.Animation::INTERNAL_CALL_Sample",
    "OrvexEngine.Animation::get_isPlaying",
    "OrvexEngine.Animation::IsPlaying",
    "OrvexEngine.Animation::Play",
    "OrvexEngine.Animation::CrossFade",
    "OrvexEngine.Animation::Blend",
    "OrvexEngine.Animation::CrossFadeQueued",
    "OrvexEngine.Animation::PlayQueued",
    "OrvexEngine.Animation::AddClip",
    "OrvexEngine.Animation::RemoveClip",
    "OrvexEngine.Animation::GetClipCount",
    "OrvexEngine.Animation::RemoveClip2",
    "OrvexEngine.Animation::PlayDefaultAnimation",
    "OrvexEngine.Animation::INTERNAL_CALL_SyncLayer",
    "OrvexEngine.Animation::GetState",
    "OrvexEngine.Animation::GetStateAtIndex",
    "OrvexEngine.Animation::GetStateCount",
    "OrvexEngine.Animation::get_animatePhysics",
    "OrvexEngine.Animation::set_animatePhysics",
    "OrvexEngine.Animation::get_animateOnlyIfVisible",
    "OrvexEngine.Animation::set_animateOnlyIfVisible",
    "OrvexEngine.Animation::get_cullingType",
    "OrvexEngine.Animation::set_cullingType",
    "OrvexEngine.Animation::INTERNAL_get_localBounds",
    "OrvexEngine.Animation::INTERNAL_set_localBounds",
    "OrvexEngine.AnimationState::get_enabled",
    "OrvexEngine.AnimationState::set_enabled",
    "OrvexEngine.AnimationState::get_weight",
    "OrvexEngine.AnimationState::set_weight",
    "OrvexEngine.AnimationState::get_wrapMode",
    "OrvexEngine.AnimationState::set_wrapMode",
    "OrvexEngine.AnimationState::get_time",
    "OrvexEngine.AnimationState::set_time",
    "OrvexEngine.AnimationState::get_normalizedTime",
    "OrvexEngine.AnimationState::set_normalizedTime",
    "OrvexEngine.AnimationState::get_speed",
    "OrvexEngine.AnimationState::set_speed",
    "OrvexEngine.AnimationState::get_normalizedSpeed",
    "OrvexEngine.AnimationState::set_normalizedSpeed",
    "OrvexEngine.AnimationState::get_length",
    "OrvexEngine.AnimationState::get_layer",
    "OrvexEngine.AnimationState::set_layer",
    "OrvexEngine.AnimationState::get_clip",
    "OrvexEngine.AnimationState::AddMixingTransform",
    "OrvexEngine.AnimationState::RemoveMixingTransform",
    "OrvexEngine.AnimationState::get_name",
    "OrvexEngine.AnimationState::set_name",
    "OrvexEngine.AnimationState::get_blendMode",
    "OrvexEngine.AnimationState::set_blendMode",
    nullptr,
};

// Kept in the order of kNames: the fifth and sixth entries, for instance, are GetData and SetData
// again because the fifth and sixth names are the stringParameter accessors.
const void* const kFunctions[] = {
    ORVEX_BINDING(CreateEvent),
    ORVEX_BINDING(DestroyEvent),
    ORVEX_BINDING(GetData),
    ORVEX_BINDING(SetData),
    ORVEX_BINDING(GetData),
    ORVEX_BINDING(SetData),
    ORVEX_BINDING(GetFloatParameter),
    ORVEX_BINDING(SetFloatParameter),
    ORVEX_BINDING(GetIntParameter),
    ORVEX_BINDING(SetIntParameter),
    ORVEX_BINDING(GetObjectReference),
    ORVEX_BINDING(SetObjectReference),
    ORVEX_BINDING(GetFunctionName),
    ORVEX_BINDING(SetFunctionName),
    ORVEX_BINDING(GetTime),
    ORVEX_BINDING(SetTime),
    ORVEX_BINDING(GetMessageOptions),
    ORVEX_BINDING(SetMessageOptions),
    ORVEX_BINDING(GetAnimationState),
    ORVEX_BINDING(CreateClip),
    ORVEX_BINDING(GetLength),
    ORVEX_BINDING(GetFrameRate),
    ORVEX_BINDING(SetCurve),
    ORVEX_BINDING(EnsureQuaternionContinuity),
    ORVEX_BINDING(ClearCurves),
    ORVEX_BINDING(GetWrapMode),
    ORVEX_BINDING(SetWrapMode),
    ORVEX_BINDING(AddEvent),
    ORVEX_BINDING(GetLocalBounds),
    ORVEX_BINDING(SetLocalBounds),
    ORVEX_BINDING(CurveCleanup),
    ORVEX_BINDING(CurveEvaluate),
    ORVEX_BINDING(CurveAddKey),
    ORVEX_BINDING(CurveAddKeyInternal),
    ORVEX_BINDING(CurveMoveKey),
    ORVEX_BINDING(CurveRemoveKey),
    ORVEX_BINDING(CurveLength),
    ORVEX_BINDING(CurveSetKeys),
    ORVEX_BINDING(CurveGetKey),
    ORVEX_BINDING(CurveGetKeys),
    ORVEX_BINDING(CurveSmoothTangents),
    ORVEX_BINDING(CurveGetPreWrapMode),
    ORVEX_BINDING(CurveSetPreWrapMode),
    ORVEX_BINDING(CurveGetPostWrapMode),
    ORVEX_BINDING(CurveSetPostWrapMode),
    ORVEX_BINDING(CurveInit),
    ORVEX_BINDING(GetDefaultClip),
    ORVEX_BINDING(SetDefaultClip),
    ORVEX_BINDING(GetPlayAutomatically),
    ORVEX_BINDING(SetPlayAutomatically),
    ORVEX_BINDING(GetAnimationWrapMode),
    ORVEX_BINDING(SetAnimationWrapMode),
    ORVEX_BINDING(StopAll),
    ORVEX_BINDING(StopByName),
    ORVEX_BINDING(RewindByName),
    ORVEX_BINDING(RewindAll),
    ORVEX_BINDING(SampleAll),
    ORVEX_BINDING(GetIsPlaying),
    ORVEX_BINDING(IsPlayingByName),
    ORVEX_BINDING(PlayByName),
    ORVEX_BINDING(CrossFadeByName),
    ORVEX_BINDING(BlendByName),
    ORVEX_BINDING(CrossFadeQueued),
    ORVEX_BINDING(PlayQueued),
    ORVEX_BINDING(AddClipToAnimation),
    ORVEX_BINDING(RemoveClipFromAnimation),
    ORVEX_BINDING(GetClipCount),
    ORVEX_BINDING(RemoveClipByName),
    ORVEX_BINDING(PlayDefaultAnimation),
    ORVEX_BINDING(SyncLayer),
    ORVEX_BINDING(GetStateByName),
    ORVEX_BINDING(GetStateAtIndex),
    ORVEX_BINDING(GetStateCount),
    ORVEX_BINDING(GetAnimatePhysics),
    ORVEX_BINDING(SetAnimatePhysics),
    ORVEX_BINDING(GetAnimateOnlyIfVisible),
    ORVEX_BINDING(SetAnimateOnlyIfVisible),
    ORVEX_BINDING(GetCullingType),
    ORVEX_BINDING(SetCullingType),
    ORVEX_BINDING(GetAnimationLocalBounds),
    ORVEX_BINDING(SetAnimationLocalBounds),
    ORVEX_BINDING(GetStateEnabled),
    ORVEX_BINDING(SetStateEnabled),
    ORVEX_BINDING(GetStateWeight),
    ORVEX_BINDING(SetStateWeight),
    ORVEX_BINDING(GetStateWrapMode),
    ORVEX_BINDING(SetStateWrapMode),
    ORVEX_BINDING(GetStateTime),
    ORVEX_BINDING(SetStateTime),
    ORVEX_BINDING(GetStateNormalizedTime),
    ORVEX_BINDING(SetStateNormalizedTime),
    ORVEX_BINDING(GetStateSpeed),
    ORVEX_BINDING(SetStateSpeed),
    ORVEX_BINDING(GetStateNormalizedSpeed),
    ORVEX_BINDING(SetStateNormalizedSpeed),
    ORVEX_BINDING(GetStateLength),
    ORVEX_BINDING(GetStateLayer),
    ORVEX_BINDING(SetStateLayer),
    ORVEX_BINDING(GetStateClip),
    ORVEX_BINDING(AddMixingTransform),
    ORVEX_BINDING(RemoveMixingTransform),
    ORVEX_BINDING(GetStateName),
    ORVEX_BINDING(SetStateName),
    ORVEX_BINDING(GetStateBlendMode),
    ORVEX_BINDING(SetStateBlendMode),
};

}  // namespace

// Stands outside the unnamed namespace, whose contents are visible only in this source, and
// publishes the two tables under the unit's name.
ORVEX_BINDING_UNIT(AnimationsBindings, "Animations", kNames, kFunctions)
