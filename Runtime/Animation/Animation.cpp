#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(Animation)

namespace {

const char* const kQueuedCloneSuffix = " - Queued Clone";

Animation::Sampler gSampler = nullptr;

// States of a component destroyed by an event handler during its own update: the walk that
// is still running in one of them ends before they are deleted.
std::vector<AnimationState*>& OrphanedStates() {
    static std::vector<AnimationState*> states;
    return states;
}

void DeleteOrphanedStates() {
    std::vector<AnimationState*> states;
    states.swap(OrphanedStates());
    for (AnimationState* state : states) delete state;
}

// Higher layers first; within a layer the greater name first, byte-wise.
bool SamplesBefore(const AnimationState* a, const AnimationState* b) {
    if (a->GetLayer() != b->GetLayer()) return a->GetLayer() > b->GetLayer();
    return std::strcmp(a->GetName().c_str(), b->GetName().c_str()) > 0;
}

// A copy of every stored field of a clip, made through its own transfer.
void CopyClipFields(AnimationClip& source, AnimationClip& destination) {
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    source.VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    MemoryCacheReader input(bytes);
    StreamReadTransfer reader(0);
    reader.GetCachedReader().InitRead(input, 0, bytes.size());
    destination.VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
}

}  // namespace

Animation::Animation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {
    m_ManagerLink.owner = this;
}

Animation::~Animation() {
    m_ManagerLink.Unlink();
    m_Queue.clear();
    for (AnimationState* state : m_States) {
        if (m_Updating) OrphanedStates().push_back(state);
        else delete state;
    }
    m_States.clear();
}

void Animation::RegisterClass() { RegisterClassOf<Animation>(Behaviour::GetClassIDStatic(), "Animation", false); }

void Animation::InitializeClass() {
    TransferNameConversions::Register("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    TransferNameConversions::Register("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
    AnimationClip::SetUsersCallback(AnimationState::OnClipUsersChanged);
    SetAnimationStateScriptingObjectFunction([](AnimationState* state) { return state->GetScriptingObject(); });
}

void Animation::SetSampler(Sampler sampler) { gSampler = sampler; }

void Animation::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    const bool loadedOrActivated = (mode & (0x1 | 0x4 | 0x8)) != 0;
    if (m_PlayAutomatically && loadedOrActivated && IsActive() && IsPlayerRunning()) PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(int mode) {
    if (mode != 1) Stop();
}

void Animation::AddToManager() {
    m_ManagerLink.Unlink();
    AnimationManager* manager = GetAnimationManagerPtr();
    if (manager == nullptr) return;
    if (!IsPlayerRunning()) {
        if (IsActive()) manager->GetFrameList().PushBack(m_ManagerLink);
        return;
    }
    const bool seen = m_Visible || m_CullingType == kCullingAlways;
    if (!GetEnabled() || !seen || !IsActive() || m_States.empty()) return;
    List& list = m_AnimatePhysics ? manager->GetPhysicsStepList() : manager->GetFrameList();
    list.PushBack(m_ManagerLink);
}

void Animation::RemoveFromManager() { m_ManagerLink.Unlink(); }

void Animation::SetAnimatePhysics(bool animatePhysics) {
    m_AnimatePhysics = animatePhysics;
    AnimationManager* manager = GetAnimationManagerPtr();
    if (!m_ManagerLink.IsInList() || manager == nullptr) return;
    List& list = animatePhysics ? manager->GetPhysicsStepList() : manager->GetFrameList();
    list.PushBack(m_ManagerLink);
}

int Animation::StateWrapMode(const AnimationClip& clip) const {
    return clip.GetWrapMode() != 0 ? clip.GetWrapMode() : m_WrapMode;
}

AnimationState* Animation::MakeState(AnimationClip& clip) {
    AnimationState* state = new AnimationState();
    state->Init(clip.GetName(), &clip, GetCurTime(), StateWrapMode(clip), false);
    return state;
}

void Animation::BuildStateList() {
    if (!m_States.empty() || m_Animations.empty()) return;
    for (const PPtr<AnimationClip>& entry : m_Animations) {
        if (AnimationClip* clip = entry.Resolve()) m_States.push_back(MakeState(*clip));
    }
    m_DirtyFlags |= kRebindDirty;
    AddToManager();
}

AnimationState* Animation::GetState(const std::string& name) {
    BuildStateList();
    for (AnimationState* state : m_States) {
        if (state->GetName() == name) return state;
    }
    return nullptr;
}

AnimationState* Animation::StateForClip(AnimationClip* clip) {
    BuildStateList();
    for (AnimationState* state : m_States) {
        if (state->GetClip() == clip) return state;
    }
    return nullptr;
}

bool Animation::IsOwnState(const AnimationState& state) const {
    return std::find(m_States.begin(), m_States.end(), &state) != m_States.end();
}

bool Animation::Affects(const AnimationState& state, const AnimationState& target, int playMode) const {
    return (playMode & kStopAll) != 0 || state.GetLayer() == target.GetLayer();
}

void Animation::DeleteState(size_t index) {
    AnimationState* state = m_States[index];
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [&](const QueuedAnimation& entry) { return entry.state == state; }),
                  m_Queue.end());
    // A running update may still be walking the state's events: it deletes marked states.
    if (m_Updating) {
        state->SetFlag(AnimationState::kEnabled, false);
        state->SetFlag(AnimationState::kRemove, true);
        return;
    }
    m_States.erase(m_States.begin() + index);
    delete state;
}

void Animation::ReportNotFound(const std::string& name) {
    char message[2048];
    std::snprintf(message, sizeof(message),
                  "The animation state %s could not be played because it couldn't be found!\nPlease attach an "
                  "animation clip with the name '%s' or call this function only for existing animations.",
                  name.c_str(), name.c_str());
    ErrorStringObject(message, this);
}

void Animation::ReportNotAttached(const AnimationState& state) {
    char message[2048];
    std::snprintf(message, sizeof(message),
                  "The animation state %s could not be played because it is not attached to the animation "
                  "component!\nYou have to provide an animation state that is attached to the same animation "
                  "component.",
                  state.GetName().c_str());
    ErrorStringObject(message, this);
}

void Animation::CrossFadeState(AnimationState& target, float fadeLength, int playMode, bool stopQueued) {
    for (AnimationState* state : m_States) {
        if (!Affects(*state, target, playMode)) continue;
        if (state == &target) {
            state->SetEnabled(true);
            if (fadeLength > 0.001f) {
                state->FadeTo(1.0f, fadeLength, false);
            } else {
                state->SetWeight(1.0f);
                state->SetFlag(AnimationState::kFading, false);
            }
            state->SetFadeOutLength(fadeLength);
        } else if (fadeLength > 0.001f) {
            state->FadeTo(0.0f, fadeLength, true);
        } else {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    if (stopQueued) {
        for (size_t i = 0; i < m_Queue.size();) {
            AnimationState& queued = *m_Queue[i].state;
            if (!Affects(queued, target, playMode)) {
                ++i;
                continue;
            }
            m_Queue.erase(m_Queue.begin() + i);
            queued.Stop();
            queued.SetFlag(AnimationState::kAutoRemove, true);
            queued.SetFlag(AnimationState::kRemove, true);
        }
    }
    if (!IsOwnState(target)) ReportNotAttached(target);
}

void Animation::BlendState(AnimationState& state, float targetWeight, float fadeLength) {
    if (!IsOwnState(state)) {
        ReportNotAttached(state);
        return;
    }
    state.SetEnabled(true);
    state.FadeTo(targetWeight, fadeLength, false);
    state.SetFadeOutLength(fadeLength);
}

void Animation::CrossFade(const std::string& name, float fadeLength, int playMode) {
    if (AnimationState* state = GetState(name)) CrossFadeState(*state, fadeLength, playMode, true);
    else ReportNotFound(name);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    if (AnimationState* state = GetState(name)) BlendState(*state, targetWeight, fadeLength);
    else ReportNotFound(name);
}

AnimationState* Animation::CrossFadeQueuedByName(const std::string& name, float fadeLength, int queueMode,
                                                 int playMode) {
    AnimationState* state = GetState(name);
    if (state == nullptr) {
        ReportNotFound(name);
        return nullptr;
    }
    return QueueState(*state, fadeLength, queueMode, playMode);
}

bool Animation::Play(const std::string& name, int mode) {
    if (mode == kQueuePlay) CrossFadeQueuedByName(name, 0.0f, 0, kStopSameLayer);
    else CrossFade(name, 0.0f, mode);
    return true;
}

void Animation::PlayState(AnimationState& state, int mode) {
    if (mode == kQueuePlay) QueueState(state, 0.0f, 0, kStopSameLayer);
    else CrossFadeState(state, 0.0f, mode, true);
}

AnimationState* Animation::QueueState(AnimationState& source, float fadeLength, int queueMode, int playMode) {
    BuildStateList();
    if (!IsOwnState(source)) {
        ReportNotAttached(source);
        return nullptr;
    }
    AnimationState* clone = new AnimationState();
    clone->Init(source.GetName() + kQueuedCloneSuffix, source.GetClip(), GetCurTime(), source.GetWrapMode(), true);
    clone->SetSourceName(source.GetName());
    clone->SetLayer(source.GetLayer());
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_DirtyFlags |= kResortDirty;
    clone->SetFlag(AnimationState::kAutoRemove, true);
    if (queueMode != 0) CrossFadeState(*clone, fadeLength, playMode, true);
    else m_Queue.push_back({playMode, fadeLength, clone});
    return clone;
}

bool Animation::PlayDefaultAnimation(int playMode) {
    AnimationClip* clip = m_Animation.Resolve();
    if (clip == nullptr) return false;
    AnimationState* state = StateForClip(clip);
    if (state == nullptr) {
        LogDebugMessage("Default clip could not be found in attached animations list.", 0, ORVEX_SOURCE_UNIT(),
                        __LINE__, kLog, GetInstanceID());
        return false;
    }
    PlayState(*state, playMode);
    return true;
}

void Animation::Stop() {
    for (AnimationState* state : m_States) state->Stop();
    m_Queue.clear();
}

void Animation::StopByName(const std::string& name) {
    for (AnimationState* state : m_States) {
        const std::string& stateName = state->IsClone() ? state->GetSourceName() : state->GetName();
        if (stateName == name) state->Stop();
    }
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [&](const QueuedAnimation& entry) {
                                     return entry.state->IsClone() && entry.state->GetSourceName() == name;
                                 }),
                  m_Queue.end());
}

void Animation::Rewind() {
    for (AnimationState* state : m_States) state->SetTime(0.0f);
}

void Animation::RewindByName(const std::string& name) {
    if (m_States.empty()) return;
    if (AnimationState* state = GetState(name)) state->SetTime(0.0f);
}

bool Animation::IsPlaying() const {
    return std::any_of(m_States.begin(), m_States.end(),
                       [](const AnimationState* state) { return state->IsEnabled(); });
}

bool Animation::IsPlayingByName(const std::string& name) {
    AnimationState* state = GetState(name);
    if (state != nullptr && state->IsEnabled()) return true;
    return std::any_of(m_States.begin(), m_States.end(), [&](const AnimationState* other) {
        return other->IsClone() && other->GetSourceName() == name && other->IsEnabled();
    });
}

void Animation::Sample() {
    bool contributing = false;
    for (AnimationState* state : m_States) {
        m_DirtyFlags |= state->GetDirtyMask();
        state->ClearDirtyMask();
        contributing = contributing || state->IsContributing();
    }
    if (contributing) SampleStates();
}

void Animation::AddClip(AnimationClip& clip, const std::string& name, int firstFrame, int lastFrame,
                        bool addLoopFrame) {
    const bool wholeClip = firstFrame == kWholeClipFirst && lastFrame == kWholeClipLast;
    AnimationClip* used = &clip;
    if (addLoopFrame || !wholeClip || name != clip.GetName()) {
        used = static_cast<AnimationClip*>(
            Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        if (used == nullptr) return;
        CopyClipFields(clip, *used);
        used->SetName(name.c_str());
        if (addLoopFrame || !wholeClip) used->ClipAnimation(firstFrame, lastFrame, addLoopFrame);
    }
    auto named = std::find_if(m_Animations.begin(), m_Animations.end(), [&](const PPtr<AnimationClip>& entry) {
        AnimationClip* attached = entry.Resolve();
        return attached != nullptr && name == attached->GetName();
    });
    if (named != m_Animations.end()) *named = PPtr<AnimationClip>(used);
    else m_Animations.push_back(PPtr<AnimationClip>(used));
    if (m_States.empty()) return;
    m_DirtyFlags |= kRebindDirty;
    for (size_t i = 0; i < m_States.size(); ++i) {
        if (m_States[i]->GetName() == name && !m_States[i]->HasFlag(AnimationState::kRemove)) {
            DeleteState(i);
            break;
        }
    }
    m_States.push_back(MakeState(*used));
}

void Animation::RemoveClip(AnimationClip& clip) {
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;) {
        if (m_Animations[i].Resolve() != &clip) continue;
        m_Animations.erase(m_Animations.begin() + i);
        removed = true;
    }
    if (!removed) return;
    for (size_t i = m_States.size(); i-- > 0;) {
        if (m_States[i]->GetClip() == &clip) DeleteState(i);
    }
    m_DirtyFlags |= kRebindDirty;
}

void Animation::RemoveClipByName(const std::string& name) {
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;) {
        AnimationClip* attached = m_Animations[i].Resolve();
        if (attached == nullptr || name != attached->GetName()) continue;
        m_Animations.erase(m_Animations.begin() + i);
        removed = true;
    }
    if (!removed) return;
    for (size_t i = m_States.size(); i-- > 0;) {
        if (m_States[i]->GetName() == name) DeleteState(i);
    }
    m_DirtyFlags |= kRebindDirty;
}

void Animation::SetWrapMode(int mode) {
    m_WrapMode = mode;
    for (AnimationState* state : m_States) state->SetWrapMode(mode);
}

float Animation::RemainingTime(int layer, bool allLayers) const {
    bool any = false;
    float remaining = 0.0f;
    for (const AnimationState* state : m_States) {
        if (!state->IsEnabled() || (!allLayers && state->GetLayer() != layer)) continue;
        const int wrapMode = state->GetWrapMode();
        const float left = wrapMode == kWrapModeDefault || wrapMode == kWrapModeOnce
                               ? state->GetLength() - static_cast<float>(state->GetTime())
                               : std::numeric_limits<float>::infinity();
        remaining = any ? std::max(remaining, left) : left;
        any = true;
    }
    return remaining;
}

bool Animation::StartQueuedAnimations() {
    bool started = false;
    bool haveAll = false, haveLayer = false;
    float allRemaining = 0.0f, layerRemaining = 0.0f;
    int cachedLayer = 0;
    for (size_t i = 0; i < m_Queue.size();) {
        const QueuedAnimation entry = m_Queue[i];
        float reference;
        if ((entry.playMode & kStopAll) != 0) {
            if (!haveAll) allRemaining = RemainingTime(0, true);
            haveAll = true;
            reference = allRemaining;
        } else {
            const int layer = entry.state->GetLayer();
            if (!haveLayer || layer != cachedLayer) layerRemaining = RemainingTime(layer, false);
            haveLayer = true;
            cachedLayer = layer;
            reference = layerRemaining;
        }
        if (entry.fadeLength < reference) {
            ++i;
            continue;
        }
        m_Queue.erase(m_Queue.begin() + i);
        CrossFadeState(*entry.state, entry.fadeLength, entry.playMode, false);
        started = true;
        haveAll = haveLayer = false;
    }
    return started;
}

void Animation::SyncLayerStates(int layer, double time) {
    (void)time;
    float weights = 0.0f, speeds = 0.0f, times = 0.0f;
    for (const AnimationState* state : m_States) {
        // A state whose range ends at 0 has no normalised time to share.
        if (!state->IsEnabled() || state->GetLayer() != layer || state->GetLength() == 0.0f) continue;
        const float weight = std::max(state->GetWeight(), 0.0f);
        const float length = state->GetLength();
        weights += weight;
        speeds += weight * state->GetSpeed() / length;
        times += weight * (static_cast<float>(state->GetTime()) / length);
    }
    if (!(weights > 0.0001f)) return;
    for (AnimationState* state : m_States) {
        if (!state->IsEnabled() || state->GetLayer() != layer || state->GetLength() == 0.0f) continue;
        state->SetEffectiveSpeed(speeds / weights * state->GetLength());
        state->SetNormalizedTime(times / weights);
    }
}

void Animation::SortStatesIfNeeded() {
    if ((m_DirtyFlags & kResortDirty) == 0) return;
    std::stable_sort(m_States.begin(), m_States.end(), SamplesBefore);
    m_DirtyFlags &= ~kResortDirty;
}

void Animation::SampleStates() {
    SortStatesIfNeeded();
    if (gSampler != nullptr) gSampler(*this);
}

void Animation::UpdateAnimation(double time) {
    for (int layer : m_SyncedLayers) SyncLayerStates(layer, time);

    // One pointer per state that may stop: on the stack below 2000 bytes.
    const size_t count = m_States.size();
    const size_t kStackStops = 2000 / sizeof(AnimationState*) - 1;
    AnimationState* stackStops[kStackStops];
    std::vector<AnimationState*, stl_allocator<AnimationState*, kMemAnimationTemp> > heapStops;
    AnimationState** stops = stackStops;
    if (count > kStackStops) {
        heapStops.resize(count);
        stops = heapStops.data();
    }
    size_t stopCount = 0;

    const InstanceID self = GetInstanceID();
    m_Updating = true;
    for (size_t i = 0; i < count; ++i) {
        AnimationState* state = m_States[i];
        if (!state->IsEnabled() || state->HasFlag(AnimationState::kRemove)) continue;
        const bool stopped = state->UpdateAnimation(time, *this);
        // An event handler destroyed this component (or its game object).
        if (Object::LookupObjectById(self) == nullptr) {
            DeleteOrphanedStates();
            return;
        }
        if (stopped && !state->HasFlag(AnimationState::kRemove)) stops[stopCount++] = state;
    }
    m_Updating = false;

    bool contributing = false;
    for (size_t i = 0; i < m_States.size();) {
        AnimationState* state = m_States[i];
        contributing = contributing || state->IsContributing();
        m_DirtyFlags |= state->GetDirtyMask();
        state->ClearDirtyMask();
        if (!state->HasFlag(AnimationState::kRemove)) {
            ++i;
            continue;
        }
        std::replace(stops, stops + stopCount, state, static_cast<AnimationState*>(nullptr));
        DeleteState(i);
        m_DirtyFlags |= kResortDirty;
    }
    const bool started = StartQueuedAnimations();
    for (size_t i = 0; i < stopCount; ++i) {
        if (stops[i] == nullptr) continue;
        stops[i]->SetupLastSample();
        contributing = true;
    }
    if (contributing || started) SampleStates();
    for (size_t i = 0; i < stopCount; ++i) {
        if (stops[i] != nullptr) stops[i]->UndoLastSample();
    }
}
