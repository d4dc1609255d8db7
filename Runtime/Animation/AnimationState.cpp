/*
 * Advances one clip's playback: a running time that is not wrapped, a wrapped time inside the
 * clip's range, the events passed on the way and a weight that fades. UpdateAnimation works out
 * both times, FireEvents splits the move where it crosses an end of the range, WalkEvents calls
 * the handlers, and UpdateFading comes last. A handler may change time, speed or clip in the
 * middle of this, so the cursor state and the count of time sets tell the advance what to leave
 * alone. The new wrapped time is stored after the events have fired, because Reseek searches from
 * the old one.
 */
#include "Runtime/Animation/AnimationState.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();

// Zero is a sign of its own, so going from 0 to 1 counts as a change of sign in SetSpeed and
// WalkEvents.
int Sign(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

double RepeatRangeDouble(double t, double start, double end) {
    const double length = end - start;
    const double offset = t - start;
    return start + offset - std::floor(offset / length) * length;
}

// Numbers the passes over the range from 0; on odd ones the clip plays against the direction of
// time. With the range 0 to 2, time 3 gives floor(1.5) = 1, an odd pass.
bool IsPingPongTurnOdd(double time, float start, float end) {
    return (FloorToInt(static_cast<float>((time - start) / (end - start))) & 1) != 0;
}

}  // namespace

// The link points back to its state, which lets OnClipUsersChanged get from a list node to the
// state. Copying is deleted, so no second state can carry this pointer.
AnimationState::AnimationState() { m_ClipLink.owner = this; }

AnimationState::~AnimationState() { m_Clip = nullptr; }

void AnimationState::Init(const std::string& name, AnimationClip* clip, double now, int wrapMode, bool isClone) {
    m_Clip = clip;
    m_IsClone = isClone;
    m_Flags &= ~kHasEvents;
    if (clip != nullptr) {
        ReadClipRange();
        clip->GetUsers().PushBack(m_ClipLink);
        m_Name = name;
    }
    m_EventCursor = -1;
    m_CursorState = kCursorReseek;
    m_Time = 0.0;
    m_LastUpdateTime = now;
    // Drops leftovers such as enabled, fading and remove, but keeps the events flag that
    // ReadClipRange has just set.
    m_Flags &= kOwnsCurves | kHasEvents;
    m_BlendMode = kBlend;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    m_Weight = 0.0f;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    // Needs the range and the speed to be in place, because the stop time is derived from both.
    SetWrapMode(wrapMode);
    SetTime(0.0f);
    m_DirtyMask = kRebindDirty | kResortDirty;
}

// Requires a clip; both callers test for null first.
void AnimationState::ReadClipRange() {
    std::pair<float, float> range = m_Clip->GetRange();
    m_RangeStart = range.first;
    m_RangeEnd = range.second;
    SetFlag(kHasEvents, !m_Clip->GetEvents().empty());
}

// The negated comparison also catches a NaN length. Loop and ping-pong code may therefore divide
// by the length once it has switched on this mode.
int AnimationState::EffectiveWrapMode() const {
    const bool repeats = m_WrapMode == kWrapModeLoop || m_WrapMode == kWrapModePingPong;
    return repeats && !(m_RangeEnd - m_RangeStart > 0.0f) ? kWrapModeClampForever : m_WrapMode;
}

// For the range 0 to 2 and t = 2.5, loop gives 0.5, ping-pong 1.5, once and clamp forever 2, and
// the default mode 2.5 unchanged. The end itself is outside the half-open test below, so it goes
// through the mode's own rule.
float AnimationState::WrapTime(float t, float start, float end, int wrapMode) {
    if ((wrapMode == kWrapModeLoop || wrapMode == kWrapModePingPong) && !(end - start > 0.0f)) {
        wrapMode = kWrapModeClampForever;
    }
    if (t < end && t >= start) return t;
    if (wrapMode == kWrapModeLoop) return RepeatRange(t, start, end);
    if (wrapMode == kWrapModePingPong) return PingPongRange(t, start, end);
    if (wrapMode == kWrapModeOnce || wrapMode == kWrapModeClampForever) return t >= end ? end : start;
    return t;
}

// Each call asks for a new search for the next event and raises the count by which a running
// advance notices that its own result is outdated.
void AnimationState::SetTime(float t) {
    m_Time = t;
    m_WrappedTime = WrapTime(t, m_RangeStart, m_RangeEnd, m_WrapMode);
    m_CursorState = kCursorReseek;
    ++m_TimeSets;
}

// Divides by the end of the range, not by its length: in a range from 1 to 4, time 2 reads 0.5.
float AnimationState::GetNormalizedTime() const {
    return m_RangeEnd != 0.0f ? static_cast<float>(m_Time) / m_RangeEnd : 0.0f;
}

float AnimationState::GetNormalizedSpeed() const { return m_RangeEnd != 0.0f ? m_Speed / m_RangeEnd : 0.0f; }

void AnimationState::SetNormalizedSpeed(float speed) { m_Speed = m_EffectiveSpeed = speed * m_RangeEnd; }

void AnimationState::SetWrapMode(int wrapMode) {
    m_WrapMode = wrapMode;
    m_WrappedTime = WrapTime(static_cast<float>(m_Time), m_RangeStart, m_RangeEnd, m_WrapMode);
    UpdateStopTime();
}

// Only the default and once modes end by themselves, at the end of the range when playing forward
// and at its start when playing backward. The infinities put the stop out of reach for the other
// modes. Must run again whenever speed sign, mode or range changes the answer.
void AnimationState::UpdateStopTime() {
    const bool forward = m_Speed >= 0.0f;
    if (m_WrapMode == kWrapModeDefault || m_WrapMode == kWrapModeOnce) {
        m_StopTime = forward ? m_RangeEnd : m_RangeStart;
    } else {
        m_StopTime = forward ? kInfinity : -kInfinity;
    }
}

void AnimationState::SetSpeed(float speed) {
    // A held cursor still points at the event whose handler set the speed to 0. Resuming steps
    // past it so that it does not fire twice. On an odd ping-pong pass the clip runs against time:
    // held at event 2 with a positive speed, the cursor moves to 1. A new speed of 0 keeps the
    // hold.
    if (m_CursorState == kCursorHeld) {
        int direction = Sign(speed);
        if (direction != 0) {
            if (m_WrapMode == kWrapModePingPong && IsPingPongTurnOdd(m_Time, m_RangeStart, m_RangeEnd)) {
                direction = -direction;
            }
            m_EventCursor += direction > 0 ? 1 : -1;
            m_CursorState = kCursorValid;
        }
    } else if (Sign(m_Speed) != Sign(speed)) {
        // The cursor points at the next event in the old direction, so a new direction needs a new
        // search. WalkEvents also reads this state as the sign that a handler turned or halted
        // playback.
        m_CursorState = kCursorReseek;
    }
    m_Speed = m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::SetEnabled(bool enabled) {
    // Restarts the clock so that the time spent disabled is not played in one jump at the next
    // advance. Enabling a state that is already enabled leaves the clock alone.
    if (enabled && !IsEnabled()) m_LastUpdateTime = GetCurTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::Stop() {
    // Has to be tested before the enabled flag is cleared: a state that was not running is not
    // marked for removal.
    if (IsEnabled() && HasFlag(kAutoRemove)) m_Flags |= kRemove;
    m_Flags &= ~kEnabled;
    SetTime(0.0f);
    m_Flags &= ~(kFading | kStopWhenFaded);
}

void AnimationState::FadeTo(float target, float length, bool stopWhenFaded) {
    const float speed = static_cast<double>(length) > 0.001 ? (target - m_Weight) / length
                                                             : (target - m_Weight) * 100000.0f;
    // A running fade to the same target is kept if it is faster, so repeated requests do not
    // stretch it out.
    const bool keepRunning =
        IsFading() && std::fabs(m_FadeTarget - target) < 0.0001f && std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!keepRunning) m_FadeSpeed = speed;
    // A speed near 0, as when the weight is already at the target, would never pass the target and
    // so never finish. The large positive speed overshoots on the next step that has time in it,
    // and AdvanceFade then snaps back to the target.
    if (std::fabs(m_FadeSpeed) < 0.0001f) m_FadeSpeed = 100000.0f;
    m_FadeTarget = target;
    m_Flags |= kFading;
    SetFlag(kStopWhenFaded, stopWhenFaded);
    m_Flags &= ~kAutoFadeOutStarted;
}

bool AnimationState::AdvanceFade(float dt, bool force) {
    m_Weight += dt * m_FadeSpeed;
    // The weight must pass the target, not just reach it, unless force is set; it is then put
    // exactly on the target.
    const bool done = force || (m_FadeSpeed > 0.0f && m_Weight > m_FadeTarget) ||
                      (m_FadeSpeed <= 0.0f && m_Weight < m_FadeTarget);
    if (!done) return false;
    m_Weight = m_FadeTarget;
    m_Flags &= ~(kFading | kAutoFadeOutStarted);
    if (!HasFlag(kStopWhenFaded)) return false;
    // Stop sets the time to 0, so the position is saved first for SetupLastSample.
    m_StoppedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float dt) {
    bool stopped = false;
    if ((m_WrapMode == kWrapModeDefault || m_WrapMode == kWrapModeOnce) && !HasFlag(kAutoFadeOutStarted)) {
        // How far playback is inside the closing fade. With stop time 2 and fade-out length 0.5,
        // the fade begins at 1.5, so time 1.6 gives 0.1. Backward, with stop time 0, it begins at
        // 0.5 and time 0.4 gives 0.1.
        const double over = m_Speed >= 0.0f ? m_Time - (m_StopTime - m_FadeOutLength)
                                            : (m_StopTime + m_FadeOutLength) - m_Time;
        if (over > 0.0) {
            FadeTo(0.0f, m_FadeOutLength, true);
            // Set after FadeTo, which clears this flag; it keeps later advances from starting the
            // fade over again.
            m_Flags |= kAutoFadeOutStarted;
            // With no fade-out length the weight is forced to 0 and the state stops in this same
            // call.
            stopped = AdvanceFade(static_cast<float>(over), m_FadeOutLength == 0.0f);
        }
    }
    if (IsFading()) return AdvanceFade(dt, false);
    return stopped;
}

bool AnimationState::UpdateAnimation(double now, Component& sender) {
    const float dt = static_cast<float>(now - m_LastUpdateTime);
    m_LastUpdateTime = now;
    const float delta = dt * m_EffectiveSpeed;
    // Without movement no event can be passed, but a fade runs on elapsed time, so it goes on at
    // speed 0.
    if (delta == 0.0f) return UpdateFading(dt);

    const double oldTime = m_Time;
    const double newTime = m_Time + delta;
    m_Time = newTime;
    const float candidate = m_WrappedTime + delta;
    const bool forward = m_EffectiveSpeed >= 0.0f;
    const float start = m_RangeStart;
    const float end = m_RangeEnd;
    const int wrapMode = EffectiveWrapMode();
    float wrapped = candidate;
    switch (wrapMode) {
        case kWrapModeLoop:
            // Wraps from the double running time when the step leaves the range. In the range 0 to
            // 2, a step of 0.3 from time 5.9 makes the candidate 2.2 and the wrapped time 0.2.
            if (candidate >= end || candidate < start) wrapped = static_cast<float>(RepeatRangeDouble(newTime, start, end));
            break;
        case kWrapModeOnce:
        case kWrapModeClampForever:
            wrapped = static_cast<float>(std::clamp(newTime, static_cast<double>(start), static_cast<double>(end)));
            break;
        case kWrapModeDefault:
            break;
        case kWrapModePingPong:
            wrapped = PingPongRange(static_cast<float>(newTime), start, end);
            break;
        default:
            ErrorString("Unknown wrapMode");
            break;
    }
    // A handler that sets the time, or a walk that halts at an event, raises the count. The
    // wrapped time computed above is then dropped in favour of theirs.
    const unsigned timeSets = m_TimeSets;
    if (HasFlag(kHasEvents) && m_Clip != nullptr) {
        FireEvents(oldTime, newTime, candidate, wrapped, forward, wrapMode, sender);
    }
    if (m_TimeSets == timeSets) m_WrappedTime = wrapped;
    return UpdateFading(dt);
}

// Finds the first event at or after the wrapped time, or going backward the last one at or before
// it; this relies on events sorted by time. With events at 0.5 and 1 and wrapped time 0.75,
// forward picks index 1 and backward index 0. If none is left, the cursor ends just outside the
// list, where WalkEvents returns at once.
void AnimationState::Reseek(bool forward) {
    const AnimationClip::Events& events = m_Clip->GetEvents();
    const int count = static_cast<int>(events.size());
    m_CursorState = kCursorValid;
    if (forward) {
        for (int i = 0; i < count; ++i) {
            if (events[i].time >= m_WrappedTime) {
                m_EventCursor = i;
                return;
            }
        }
        m_EventCursor = count;
    } else {
        for (int i = count - 1; i >= 0; --i) {
            if (events[i].time <= m_WrappedTime) {
                m_EventCursor = i;
                return;
            }
        }
        m_EventCursor = -1;
    }
    m_CursorState = kCursorNoEventAhead;
}

// The target is included: an event exactly there fires, and the cursor moves beyond it. mapStart,
// mapBase and mapNegate turn an event's clip time into running time if the walk has to halt there.
// With mapStart 0 and mapBase 4, an event at 0.05 maps to 4.05, or to 3.95 when negated.
bool AnimationState::WalkEvents(float target, bool forward, Component& sender, float mapStart, double mapBase,
                                bool mapNegate) {
    if (m_CursorState == kCursorReseek) Reseek(forward);
    const InstanceID senderID = sender.GetInstanceID();
    for (;;) {
        if (m_Clip == nullptr) return false;
        // Fetched again on every pass, because a handler can alter the clip between two events.
        const AnimationClip::Events& events = m_Clip->GetEvents();
        if (m_EventCursor < 0 || m_EventCursor >= static_cast<int>(events.size())) return true;
        const float eventTime = events[m_EventCursor].time;
        if (forward ? eventTime > target : eventTime < target) return true;
        const int oldSign = Sign(m_Speed);
        const unsigned timeSets = m_TimeSets;
        FireAnimationEvent(events[m_EventCursor], this, sender);
        // The handler may have destroyed the component or the clip.
        if (Object::LookupObjectById(senderID) == nullptr || m_Clip == nullptr) return false;
        if (m_CursorState != kCursorReseek) {
            m_EventCursor += forward ? 1 : -1;
            continue;
        }
        // If the handler set the time, its position stands. Otherwise a changed speed sign means
        // that playback turns or halts at this very event, not at the end of the step.
        if (Sign(m_Speed) == oldSign || m_TimeSets != timeSets) return false;
        m_WrappedTime = eventTime;
        m_Time = mapNegate ? mapBase - (eventTime - mapStart) : mapBase + (eventTime - mapStart);
        // Makes UpdateAnimation keep the event's time instead of storing the end of the step.
        ++m_TimeSets;
        if (m_Speed == 0.0f) {
            m_CursorState = kCursorHeld;
        } else {
            // Playback now goes the other way, so the next event is the one on the side the walk
            // came from.
            m_EventCursor += forward ? -1 : 1;
            m_CursorState = kCursorValid;
        }
        return false;
    }
}

void AnimationState::FireEvents(double oldTime, double newTime, float candidate, float wrapped, bool forward,
                                int wrapMode, Component& sender) {
    const float start = m_RangeStart;
    const float end = m_RangeEnd;
    const float length = end - start;
    const float w = wrapped;
    const double t1 = newTime;
    const int count = static_cast<int>(m_Clip->GetEvents().size());
    switch (wrapMode) {
        case kWrapModeDefault:
            WalkEvents(candidate, forward, sender, start, start, false);
            return;
        case kWrapModeOnce:
        case kWrapModeClampForever:
            WalkEvents(static_cast<float>(t1), forward, sender, start, start, false);
            return;
        case kWrapModeLoop: {
            if (candidate >= end) {
                // The running time at which the lap being left began. Going from 5.9 to 6.2 in the
                // range 0 to 2, the wrapped time is 0.2 and the base 4, so an event at 1.95 maps
                // to 5.95. The second walk uses 6.
                const double base = t1 - (w - start) - length;
                // An interrupted walk has already settled the cursor and time, so the rest of the
                // step is given up.
                if (!WalkEvents(end, forward, sender, start, base, false)) return;
                m_EventCursor = 0;
                m_CursorState = kCursorValid;
                WalkEvents(w, forward, sender, start, base + length, false);
            } else if (candidate < start) {
                // Going from 4.1 back to 3.8 in the range 0 to 2, the wrapped time is 1.8 and the
                // base 4: again the start of the lap being left.
                const double base = t1 + (end - w);
                if (!WalkEvents(start, forward, sender, start, base, false)) return;
                m_EventCursor = count - 1;
                m_CursorState = kCursorValid;
                WalkEvents(w, forward, sender, start, base - length, false);
            } else {
                WalkEvents(w, forward, sender, start, t1 - (w - start), false);
            }
            return;
        }
        case kWrapModePingPong: {
            const int c0 = FloorToInt(static_cast<float>((oldTime - start) / length));
            const int c1 = FloorToInt(static_cast<float>((t1 - start) / length));
            // The direction through the clip on the pass where the step ends, reversed on odd
            // passes. If the pass has changed, rising clip time means the turn was at the start of
            // the range, falling means at its end.
            const bool direction = (c1 & 1) != 0 ? !forward : forward;
            if (c0 == c1) {
                WalkEvents(w, direction, sender, start, t1 - (w - start), false);
            } else if (direction) {
                const double base = forward ? t1 - (w - start) : t1 + (w - start);
                if (!WalkEvents(start, false, sender, start, base, forward)) return;
                if (m_Clip == nullptr || m_Clip->GetEvents().empty()) return;
                // The first walk includes the start, so an event exactly there has fired already
                // and is skipped on the way back up. With events at 0 and 0.5 and start 0, the
                // cursor goes to 1.
                m_EventCursor = m_Clip->GetEvents().front().time == start ? 1 : 0;
                m_CursorState = kCursorValid;
                WalkEvents(w, true, sender, end, base, !forward);
            } else {
                const double base = forward ? t1 - (end - w) : t1 + (end - w);
                if (!WalkEvents(end, true, sender, end, base, !forward)) return;
                if (m_Clip == nullptr || m_Clip->GetEvents().empty()) return;
                const int last = static_cast<int>(m_Clip->GetEvents().size()) - 1;
                // The same at the other end: a last event exactly on the end fired before the
                // turn. If it is the sole event, the cursor becomes -1 and the next walk ends at
                // once.
                m_EventCursor = m_Clip->GetEvents().back().time == end ? last - 1 : last;
                m_CursorState = kCursorValid;
                WalkEvents(w, false, sender, start, base, forward);
            }
            return;
        }
        default:
            WalkEvents(candidate, forward, sender, start, start, false);
            return;
    }
}

void AnimationState::AddMixingTransform(Transform& transform, bool recursive) {
    // Keyed by instance ID, so an entry can outlive its transform. Adding a transform again keeps
    // its first recursive setting, because emplace does not overwrite.
    m_MixingTransforms.emplace(transform.GetInstanceID(), recursive);
    m_DirtyMask |= kRebindDirty;
}

void AnimationState::RemoveMixingTransform(Transform& transform) {
    if (m_MixingTransforms.erase(transform.GetInstanceID()) == 0) {
        char message[1024];
        std::snprintf(message, sizeof(message),
                      "RemoveMixingTransform couldn't find transform '%s' in a list of mixing transforms. You can only "
                      "remove transforms that have been added through AddMixingTransform",
                      transform.GetName());
        ErrorString(message);
    }
    m_DirtyMask |= kRebindDirty;
}

// With no mixing transforms there is no restriction. Otherwise the transform must be listed itself
// or lie below a recursive entry; entries whose transform no longer exists match nothing below
// them.
bool AnimationState::ShouldUseCurve(Transform& transform) const {
    if (m_MixingTransforms.empty()) return true;
    for (const auto& entry : m_MixingTransforms) {
        if (entry.first == transform.GetInstanceID()) return true;
        if (!entry.second) continue;
        Transform* root = static_cast<Transform*>(Object::LookupObjectById(entry.first));
        if (root != nullptr && transform.IsChildOf(root)) return true;
    }
    return false;
}

// Brings the state back for one more sample at the position where its fade stopped. The weight is
// just above the 0.0001 that IsContributing demands, so the state counts while adding next to
// nothing. Pair with UndoLastSample: a second call in a row would overwrite the saved weight.
void AnimationState::SetupLastSample() {
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.0001001f;
    m_Flags |= kEnabled;
}

// Swapping again restores both times, so this exactly reverses SetupLastSample.
void AnimationState::UndoLastSample() {
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}

void AnimationState::OnClipUsersChanged(AnimationClip* clip, List& users) {
    for (ListNode* node = users.First(); node != users.End(); node = node->GetNext()) {
        // The cast is unchecked, so the list may hold nothing but ClipLink nodes.
        AnimationState& state = *static_cast<ClipLink*>(node)->owner;
        if (clip != nullptr) {
            state.ReadClipRange();
        } else {
            state.m_Clip = nullptr;
            state.m_Flags &= ~kHasEvents;
        }
        state.m_DirtyMask |= kRebindDirty;
    }
    // Cleared after the loop, which still needs the links between nodes.
    if (clip == nullptr) users.Clear();
}
