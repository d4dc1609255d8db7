#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LinkedList.h"

#include "Runtime/Mono/MonoIncludes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class AnimationClip;
class Component;
class Transform;

// The playback state of one clip inside an animation component: time, speed, weight,
// layer, wrap and blend modes, a weight fade, an optional restriction to mixing transforms
// and the cursor that fires the clip's events as time passes.
class AnimationState {
public:
    enum Flags {
        kFading = 1 << 0,
        kEnabled = 1 << 1,
        kStopWhenFaded = 1 << 2,
        kAutoRemove = 1 << 3,
        kOwnsCurves = 1 << 4,
        kAutoFadeOutStarted = 1 << 5,
        kRemove = 1 << 6,
        kHasEvents = 1 << 7,
    };
    enum CursorState { kCursorValid = 0, kCursorReseek = 1, kCursorNoEventAhead = 2, kCursorHeld = 3 };
    enum DirtyMask { kRebindDirty = 1, kResortDirty = 2 };
    enum BlendMode { kBlend = 0, kAdditive = 1 };

    // The state's own curve for one bound target; which member is set follows the target's
    // binding type (rotation, position or scale, or a float for every other type).
    struct BoundCurve {
        const void* curve = nullptr;
        const AnimationCurve<Quaternionf>* Rotation() const {
            return static_cast<const AnimationCurve<Quaternionf>*>(curve);
        }
        const AnimationCurve<Vector3f>* Vector3() const { return static_cast<const AnimationCurve<Vector3f>*>(curve); }
        const AnimationCurve<float>* Scalar() const { return static_cast<const AnimationCurve<float>*>(curve); }
    };
    // One slot per bound curve of the component, null where the clip has no curve for it.
    typedef std::vector<BoundCurve, stl_allocator<BoundCurve, kMemAnimation> > CurveTable;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double now, int wrapMode, bool isClone);

    static float WrapTime(float t, float start, float end, int wrapMode);

    void SetTime(float t);
    void SetNormalizedTime(float n) { SetTime(n * m_RangeEnd); }
    // Both read 0 for a clip range that ends at 0.
    float GetNormalizedTime() const;
    float GetNormalizedSpeed() const;
    void SetNormalizedSpeed(float speed);
    void SetSpeed(float speed);
    void SetWrapMode(int wrapMode);
    void SetEnabled(bool enabled);
    void Stop();
    void FadeTo(float target, float length, bool stopWhenFaded);

    // Advances by the game time since the last advance and fires the events passed; true
    // when a fade stopped the state in this advance.
    bool UpdateAnimation(double now, Component& sender);

    void AddMixingTransform(Transform& transform, bool recursive);
    void RemoveMixingTransform(Transform& transform);
    bool ShouldUseCurve(Transform& transform) const;

    bool IsContributing() const { return m_Clip != nullptr && IsEnabled() && m_Weight > 0.0001f; }
    void SetupLastSample();
    void UndoLastSample();

    // The clip-users callback: the clips' states re-read range and events, or lose a
    // destroyed clip.
    static void OnClipUsersChanged(AnimationClip* clip, List& users);
    // The script wrapper, made on first request and detached when the state goes.
    MonoObject* GetScriptingObject();
    static AnimationState* FromScriptingObject(MonoObject* wrapper);

    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    bool HasFlag(int flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(int flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    bool IsClone() const { return m_IsClone; }
    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetSourceName() const { return m_SourceName; }
    void SetSourceName(const std::string& name) { m_SourceName = name; }
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    int GetWrapMode() const { return m_WrapMode; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) {
        m_Layer = layer;
        m_DirtyMask |= kResortDirty;
    }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    float GetLength() const { return m_RangeEnd; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetStopTime() const { return m_StopTime; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    int GetCursorState() const { return m_CursorState; }
    int GetEventCursor() const { return m_EventCursor; }
    int GetDirtyMask() const { return m_DirtyMask; }
    void ClearDirtyMask() { m_DirtyMask = 0; }
    double GetLastUpdateTime() const { return m_LastUpdateTime; }
    const std::map<InstanceID, bool>& GetMixingTransforms() const { return m_MixingTransforms; }
    CurveTable& GetCurveTable() { return m_Curves; }
    const CurveTable& GetCurveTable() const { return m_Curves; }

private:
    // The state's link in its clip's list of users.
    struct ClipLink : ListNode {
        AnimationState* owner = nullptr;
    };

    // Loop and ping-pong over a range without length behave as clamp forever.
    int EffectiveWrapMode() const;
    void UpdateStopTime();
    void ReadClipRange();
    bool UpdateFading(float dt);
    bool AdvanceFade(float dt, bool force);
    void FireEvents(double oldTime, double newTime, float candidate, float wrapped, bool forward, int wrapMode,
                    Component& sender);
    // Fires the events up to target; false when a handler interrupted the walk.
    bool WalkEvents(float target, bool forward, Component& sender, float mapStart, double mapBase, bool mapNegate);
    void Reseek(bool forward);

    // First, so that the wrapper's pointer to the handle is a pointer to the state.
    uint32_t m_ScriptHandle = 0;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastUpdateTime = 0.0;
    int m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_FadeTarget = 0.0f;
    int m_Flags = 0;
    bool m_IsClone = false;
    int m_CursorState = kCursorReseek;
    int m_EventCursor = -1;
    int m_DirtyMask = 0;
    int m_WrapMode = 0;
    int m_BlendMode = kBlend;
    float m_FadeSpeed = 0.0f;
    float m_StoppedWrappedTime = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_RangeStart = 0.0f;
    float m_RangeEnd = 0.0f;
    // Counts SetTime calls, so that the advance can tell that an event handler set the time.
    unsigned m_TimeSets = 0;
    AnimationClip* m_Clip = nullptr;
    ClipLink m_ClipLink;
    std::string m_Name;
    std::string m_SourceName;
    std::map<InstanceID, bool> m_MixingTransforms;
    CurveTable m_Curves;
};
