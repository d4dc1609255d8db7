/*
 * Plays a component's animation clips: each attached clip gets a state, and layers, weights, fades
 * and a queue decide which states contribute to the pose. States are built on first need from the
 * clip list, and from then on m_States owns them, queued clones included. UpdateAnimation advances
 * the states, deletes those marked for removal, starts queued ones and then samples; sampling
 * first rebuilds curve bindings and order if the dirty flags ask for it. Event handlers run inside
 * that update and may remove states or destroy the component, so deletion is deferred while
 * m_Updating is set. Culling decides through m_Visible whether a running player keeps the
 * component in a manager's update list.
 */
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationSampler.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(Animation)

namespace {

const char* const kQueuedCloneSuffix = " - Queued Clone";

// Shared by all components; SampleStates calls it once bindings and order are up to date.
Animation::Sampler gSampler = AnimationSampler::SampleStates;

// States of a component destroyed by an event handler during its own update: the walk that
// is still running in one of them ends before they are deleted.
std::vector<AnimationState*>& OrphanedStates() {
    static std::vector<AnimationState*> states;
    return states;
}

Transform* TransformOf(Component& component) {
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr) return nullptr;
    return static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
}

// The list is swapped into a local first, so the shared one is already empty while the states'
// destructors run.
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
    // The clip is written to a memory buffer and read back into the destination, so the copy has
    // whatever fields the transfer covers and no field list has to be kept here. Writing must be
    // completed before the reader is given the buffer and its size.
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
    // List walkers reach the component from its link through this pointer.
    m_ManagerLink.owner = this;
}

// Everything that holds a pointer to this component is released first: both list links, the
// renderers that report visibility to it, and the target observers registered with it as user
// data. The states go last.
Animation::~Animation() {
    m_ManagerLink.Unlink();
    m_CullingLink.Unlink();
    ClearVisibilityRenderers();
    if (!m_BoundCurves.empty()) StopObservingTargets();
    m_Queue.clear();
    for (AnimationState* state : m_States) {
        // m_Updating is still set here when an event handler destroys the component from within
        // UpdateAnimation. That call is still running inside one of these states, so they are
        // handed over and deleted by it afterwards.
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

// Null restores the default sampler.
void Animation::SetSampler(Sampler sampler) {
    gSampler = sampler != nullptr ? sampler : AnimationSampler::SampleStates;
}

// The stored culling type may differ from the one last registered, so both kinds of registration
// are undone and made again from the current fields.
void Animation::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    ClearVisibilityRenderers();
    m_CullingLink.Unlink();
    if (m_CullingType == kCullingBasedOnClipBounds) RecomputeClipBounds();
    if (m_CullingType == kCullingBasedOnClipBounds || m_CullingType == kCullingBasedOnUserBounds) AddToCullingList();
    // Without states there is nothing to cull yet; BuildStateList registers the renderers when it
    // makes them.
    if (m_CullingType == kCullingBasedOnRenderers && !m_States.empty()) RegisterVisibilityRenderers();
    const bool loadedOrActivated = (mode & (0x1 | 0x4 | 0x8)) != 0;
    if (m_PlayAutomatically && loadedOrActivated && IsActive() && IsPlayerRunning()) PlayDefaultAnimation(kStopAll);
}

// Mode 1 leaves the states and the queue as they are. The bindings go in either case and are
// rebuilt by the next sample.
void Animation::Deactivate(int mode) {
    if (mode != 1) Stop();
    ClearBindings();
}

// Decides afresh whether the component belongs in an update list, so it is called after any change
// to visibility, states or culling type. It unlinks first, which means that every early return
// leaves the component out of the lists.
void Animation::AddToManager() {
    m_ManagerLink.Unlink();
    AnimationManager* manager = GetAnimationManagerPtr();
    if (manager == nullptr) return;
    // Outside a running player it is enough to be active: enabling, visibility and states are not
    // asked for, and the frame list is used whatever m_AnimatePhysics says.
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

// Moves a component that is already linked to the other list; one that is not linked picks its
// list in AddToManager.
void Animation::SetAnimatePhysics(bool animatePhysics) {
    m_AnimatePhysics = animatePhysics;
    AnimationManager* manager = GetAnimationManagerPtr();
    if (!m_ManagerLink.IsInList() || manager == nullptr) return;
    List& list = animatePhysics ? manager->GetPhysicsStepList() : manager->GetFrameList();
    list.PushBack(m_ManagerLink);
}

// A clip's wrap mode of 0 means it has none of its own, and the component's applies.
int Animation::StateWrapMode(const AnimationClip& clip) const {
    return clip.GetWrapMode() != 0 ? clip.GetWrapMode() : m_WrapMode;
}

// The caller takes ownership and has to put the state into m_States.
AnimationState* Animation::MakeState(AnimationClip& clip) {
    AnimationState* state = new AnimationState();
    state->Init(clip.GetName(), &clip, GetCurTime(), StateWrapMode(clip), false);
    return state;
}

// Does nothing once there are states, so it can be called before any lookup. Entries whose clip
// does not resolve are skipped, and if none resolves the list stays empty and the next call tries
// again.
void Animation::BuildStateList() {
    if (!m_States.empty() || m_Animations.empty()) return;
    for (const PPtr<AnimationClip>& entry : m_Animations) {
        if (AnimationClip* clip = entry.Resolve()) m_States.push_back(MakeState(*clip));
    }
    m_DirtyFlags |= kRebindDirty;
    if (m_CullingType == kCullingBasedOnRenderers) RegisterVisibilityRenderers();
    // While the player runs, AddToManager refuses a component without states, so it has to be
    // asked again now.
    AddToManager();
}

// Returns the first exact match, or null. A clone is found only under its suffixed name, not under
// that of its source.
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

// Compares addresses, so a state of another component with the same name and clip does not count.
bool Animation::IsOwnState(const AnimationState& state) const {
    return std::find(m_States.begin(), m_States.end(), &state) != m_States.end();
}

// With kStopAll every state is affected, otherwise those on the target's layer.
bool Animation::Affects(const AnimationState& state, const AnimationState& target, int playMode) const {
    return (playMode & kStopAll) != 0 || state.GetLayer() == target.GetLayer();
}

// Removes the state at once, or only marks it while an update runs. Callers that loop over
// m_States must allow for both: after an immediate delete the next state sits at the same index,
// after a mark nothing has moved.
void Animation::DeleteState(size_t index) {
    AnimationState* state = m_States[index];
    // Queue entries hold bare pointers, so they have to go before the state does, and also when it
    // is only marked.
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
    // The name goes in twice; snprintf cuts a message that is too long and still terminates it.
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

// Brings the target to full weight and the other affected states to zero. With Walk and Run on
// layer 0 and Wave on layer 1, fading to Run over 0.3 without kStopAll raises Run, lowers Walk and
// leaves Wave alone. Fades of 0.001 or less are made as a cut.
void Animation::CrossFadeState(AnimationState& target, float fadeLength, int playMode, bool stopQueued) {
    for (AnimationState* state : m_States) {
        if (!Affects(*state, target, playMode)) continue;
        if (state == &target) {
            state->SetEnabled(true);
            if (fadeLength > 0.001f) {
                state->FadeTo(1.0f, fadeLength, false);
            } else {
                state->SetWeight(1.0f);
                // A fade still in progress from an earlier call would go on changing the weight
                // just set.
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
    // Drops waiting entries that this call overrides. Their clones are already in m_States, so
    // they are marked here and deleted by the next UpdateAnimation. StartQueuedAnimations passes
    // false, or starting one entry would throw away those queued behind it.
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

// Changes this one state and no other, unlike a cross fade. Ownership is tested first, so a
// foreign state is left untouched.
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

// Returns true in every case; an unknown name shows only as the logged error.
bool Animation::Play(const std::string& name, int mode) {
    if (mode == kQueuePlay) CrossFadeQueuedByName(name, 0.0f, 0, kStopSameLayer);
    else CrossFade(name, 0.0f, mode);
    return true;
}

void Animation::PlayState(AnimationState& state, int mode) {
    if (mode == kQueuePlay) QueueState(state, 0.0f, 0, kStopSameLayer);
    else CrossFadeState(state, 0.0f, mode, true);
}

// Plays a copy of the source, so that a clip can be queued behind itself while the source keeps
// its own time and weight. Walk gives a clone named "Walk - Queued Clone" that remembers Walk as
// its source name. The component owns the returned clone and may delete it once it has played, so
// callers must not keep the pointer for long.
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
    // Setting up the clone may have marked it dirty; the resort flag set below covers what its
    // arrival changes.
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_DirtyFlags |= kResortDirty;
    clone->SetFlag(AnimationState::kAutoRemove, true);
    // Any mode but 0 starts the clone now; 0 leaves it waiting until StartQueuedAnimations finds
    // enough of the playing states run out.
    if (queueMode != 0) CrossFadeState(*clone, fadeLength, playMode, true);
    else m_Queue.push_back({playMode, fadeLength, clone});
    return clone;
}

// False without a default clip, silently, and also when that clip is not in the attached list,
// which is logged.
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

// Clones are matched by their source name, so stopping Walk also stops the queued copies of Walk
// and drops those still waiting.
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
    // With no states yet there is nothing to rewind, so the list is not built just for this.
    if (m_States.empty()) return;
    if (AnimationState* state = GetState(name)) state->SetTime(0.0f);
}

bool Animation::IsPlaying() const {
    return std::any_of(m_States.begin(), m_States.end(),
                       [](const AnimationState* state) { return state->IsEnabled(); });
}

// Counts a clone as its source: Walk is playing while only a queued copy of Walk is enabled.
bool Animation::IsPlayingByName(const std::string& name) {
    AnimationState* state = GetState(name);
    if (state != nullptr && state->IsEnabled()) return true;
    return std::any_of(m_States.begin(), m_States.end(), [&](const AnimationState* other) {
        return other->IsClone() && other->GetSourceName() == name && other->IsEnabled();
    });
}

// Applies the current pose without advancing time. Dirty masks are gathered as in UpdateAnimation,
// so a layer changed by a script is sorted before sampling. If no state contributes, nothing is
// sampled and the gathered flags wait.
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
    // The caller's clip is attached as it is only when it is used whole, without a loop frame and
    // under its own name. Otherwise a copy is made, since renaming or cutting would change the
    // caller's clip for all its users.
    if (addLoopFrame || !wholeClip || name != clip.GetName()) {
        used = static_cast<AnimationClip*>(
            Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        // Nothing has been changed yet, so a failed creation leaves the component as it was.
        if (used == nullptr) return;
        CopyClipFields(clip, *used);
        used->SetName(name.c_str());
        if (addLoopFrame || !wholeClip) used->ClipAnimation(firstFrame, lastFrame, addLoopFrame);
    }
    // Names are unique among clips added here: a clip with the same name is replaced in place and
    // keeps its position in the list.
    auto named = std::find_if(m_Animations.begin(), m_Animations.end(), [&](const PPtr<AnimationClip>& entry) {
        AnimationClip* attached = entry.Resolve();
        return attached != nullptr && name == attached->GetName();
    });
    if (named != m_Animations.end()) *named = PPtr<AnimationClip>(used);
    else m_Animations.push_back(PPtr<AnimationClip>(used));
    // BuildStateList will make the states later, from the list that now holds the new clip.
    if (m_States.empty()) return;
    m_DirtyFlags |= kRebindDirty;
    for (size_t i = 0; i < m_States.size(); ++i) {
        // During an update a replaced state stays in the list, marked. Adding the same name twice
        // from one event handler must pass over that state and find the first replacement, or two
        // live states would share the name.
        if (m_States[i]->GetName() == name && !m_States[i]->HasFlag(AnimationState::kRemove)) {
            DeleteState(i);
            break;
        }
    }
    m_States.push_back(MakeState(*used));
}

// Walks both lists backwards, so erasing an entry does not shift those still to be visited. States
// are matched by clip, which takes queued clones of it along.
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
    // Overrides the wrap mode of every existing state, even where its clip has one; states made
    // later follow StateWrapMode again.
    for (AnimationState* state : m_States) state->SetWrapMode(mode);
}

// Gives the longest time left among the enabled states asked for, 0 if there are none. States that
// loop or hold never run out and count as infinite, so entries queued behind them wait until they
// are stopped.
float Animation::RemainingTime(int layer, bool allLayers) const {
    bool any = false;
    float remaining = 0.0f;
    for (const AnimationState* state : m_States) {
        if (!state->IsEnabled() || (!allLayers && state->GetLayer() != layer)) continue;
        const int wrapMode = state->GetWrapMode();
        const float left = wrapMode == kWrapModeDefault || wrapMode == kWrapModeOnce
                               ? state->GetLength() - static_cast<float>(state->GetTime())
                               : std::numeric_limits<float>::infinity();
        // The first value is taken as it is, so a state already past its end gives a negative
        // result rather than 0.
        remaining = any ? std::max(remaining, left) : left;
        any = true;
    }
    return remaining;
}

// Starts each entry once the time left has shrunk to its fade length, so that the fade ends with
// the old animation. A fade of 0.3 waits at 1.0 left and starts at 0.25. With nothing playing the
// time left is 0 and even a fade of 0 starts at once.
bool Animation::StartQueuedAnimations() {
    bool started = false;
    bool haveAll = false, haveLayer = false;
    float allRemaining = 0.0f, layerRemaining = 0.0f;
    int cachedLayer = 0;
    for (size_t i = 0; i < m_Queue.size();) {
        // A copy, because the entry is erased before it is used.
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
        // The start has enabled a state and perhaps stopped others, so the cached times are stale.
        // The next entry is then measured against the one just started and normally waits for it.
        haveAll = haveLayer = false;
    }
    return started;
}

// Makes the enabled states of a layer run in step, by giving them the weighted mean of their
// normalised times and speeds. Take two states of weight 1 and speed 1: length 2 at time 1, and
// length 1 at time 0. The normalised speeds 0.5 and 1 average 0.75, the times 0.5 and 0 average
// 0.25. Effective speeds become 1.5 and 0.75, and both stand at a quarter of their length.
void Animation::SyncLayerStates(int layer, double time) {
    (void)time;
    float weights = 0.0f, speeds = 0.0f, times = 0.0f;
    for (const AnimationState* state : m_States) {
        // A state whose range ends at 0 has no normalised time to share.
        if (!state->IsEnabled() || state->GetLayer() != layer || state->GetLength() == 0.0f) continue;
        // A negative weight would pull the mean out of the range of the states, so it counts as
        // none.
        const float weight = std::max(state->GetWeight(), 0.0f);
        const float length = state->GetLength();
        weights += weight;
        speeds += weight * state->GetSpeed() / length;
        times += weight * (static_cast<float>(state->GetTime()) / length);
    }
    // Written as a negation so that a NaN sum returns here too, before the divisions.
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

// Tables must match m_BoundCurves before the sampler reads them. They belong to the states and not
// to positions in m_States, so sorting afterwards does not disturb them.
void Animation::SampleStates() {
    if ((m_DirtyFlags & kRebindDirty) != 0) RebuildBindings();
    SortStatesIfNeeded();
    gSampler(*this);
}

// Works in phases: sync layers, advance states and fire events, delete marked states, start queued
// ones, sample. The order matters, since no state may be deleted while events run, and a queued
// state started here is already part of this sample.
void Animation::UpdateAnimation(double time) {
    for (int layer : m_SyncedLayers) SyncLayerStates(layer, time);

    // One pointer per state that may stop: on the stack below 2000 bytes.
    const size_t count = m_States.size();
    // With 8-byte pointers this is 2000 / 8 - 1 = 249 entries, or 1992 bytes; more states use the
    // heap.
    const size_t kStackStops = 2000 / sizeof(AnimationState*) - 1;
    AnimationState* stackStops[kStackStops];
    std::vector<AnimationState*, stl_allocator<AnimationState*, kMemAnimationTemp> > heapStops;
    AnimationState** stops = stackStops;
    if (count > kStackStops) {
        heapStops.resize(count);
        stops = heapStops.data();
    }
    size_t stopCount = 0;

    // Taken before any event runs, because afterwards this object may no longer exist to be asked.
    const InstanceID self = GetInstanceID();
    m_Updating = true;
    // The count is fixed beforehand. Handlers may append states, which first advance in the next
    // update, and removal only marks, so the indices below the count stay valid.
    for (size_t i = 0; i < count; ++i) {
        AnimationState* state = m_States[i];
        if (!state->IsEnabled() || state->HasFlag(AnimationState::kRemove)) continue;
        const bool stopped = state->UpdateAnimation(time, *this);
        // An event handler destroyed this component (or its game object).
        if (Object::LookupObjectById(self) == nullptr) {
            // Only locals may be used from here on, not even m_Updating. The destructor found that
            // flag set and left the states in the shared list.
            DeleteOrphanedStates();
            return;
        }
        // A stopped state no longer contributes by itself, so it is remembered for one last
        // sample.
        if (stopped && !state->HasFlag(AnimationState::kRemove)) stops[stopCount++] = state;
    }
    m_Updating = false;

    bool contributing = false;
    for (size_t i = 0; i < m_States.size();) {
        AnimationState* state = m_States[i];
        // Read before the removal test, so a contributing state that is deleted here still causes
        // a sample without it.
        contributing = contributing || state->IsContributing();
        m_DirtyFlags |= state->GetDirtyMask();
        state->ClearDirtyMask();
        if (!state->HasFlag(AnimationState::kRemove)) {
            ++i;
            continue;
        }
        // A state may have stopped first and then been removed by the handler of a later one; its
        // entry must not be used once it is deleted.
        std::replace(stops, stops + stopCount, state, static_cast<AnimationState*>(nullptr));
        // m_Updating is off, so this erases the entry, and the next state moves to the same index.
        DeleteState(i);
        m_DirtyFlags |= kResortDirty;
    }
    // Starting an entry sets flags and weights but deletes nothing, so the pointers in stops stay
    // valid.
    const bool started = StartQueuedAnimations();
    for (size_t i = 0; i < stopCount; ++i) {
        if (stops[i] == nullptr) continue;
        // Lets the stopped states take part once more, so that the pose they end on is applied.
        // UndoLastSample takes this back after sampling.
        stops[i]->SetupLastSample();
        contributing = true;
    }
    if (contributing || started) SampleStates();
    for (size_t i = 0; i < stopCount; ++i) {
        if (stops[i] != nullptr) stops[i]->UndoLastSample();
    }
}

// Bindings.

void Animation::TargetDestroyed(Object* object, void* userData, InstanceID instanceID) {
    (void)object;
    (void)instanceID;
    // Drops all the bindings rather than one: curve tables are indexed by position in
    // m_BoundCurves, so a single entry cannot be taken out. The next sample rebuilds them from
    // what is left.
    static_cast<Animation*>(userData)->ClearBindings();
}

void Animation::StopObservingTargets() {
    if (NotificationManager* notifications = GetNotificationManagerPtr()) {
        notifications->RemoveObserver(kDestroyedComponentNotification, this);
    }
}

namespace {

// Takes the record by mutable reference because the hash is stored in it for the next rebuild. A
// hash that really comes out as 0 is just computed again each time.
template <class Record>
CurveTargetKey KeyOfTransformCurve(Record& record, const char* attribute) {
    CurveTargetKey key;
    key.path = record.path;
    key.classID = CurveBinder::kTransformClassID;
    key.attribute = attribute;
    // The clip keeps the hash of its records; 0 means not computed yet.
    if (record.hash == 0) record.hash = static_cast<int>(CurveBinder::HashCurveID(record.path, attribute, 4));
    key.hash = static_cast<uint32_t>(record.hash);
    return key;
}

CurveTargetKey KeyOfFloatCurve(FloatCurve& record) {
    CurveTargetKey key;
    key.path = record.path;
    key.classID = record.classID;
    key.attribute = record.attribute;
    key.script = record.script;
    if (record.hash == 0) {
        record.hash = static_cast<int>(CurveBinder::HashCurveID(record.path, record.attribute, record.classID));
    }
    key.hash = static_cast<uint32_t>(record.hash);
    return key;
}

// Calls visit(key, curve slot value) for every curve of the clip, rotations, positions,
// scales and floats in that order.
template <class Visit>
void ForEachClipCurve(AnimationClip& clip, Visit visit) {
    AnimationState::BoundCurve bound;
    for (QuaternionCurve& record : clip.GetRotationCurves()) {
        bound.curve = &record.curve;
        visit(KeyOfTransformCurve(record, "m_LocalRotation"), bound, record.curve.GetKeyCount());
    }
    for (Vector3Curve& record : clip.GetPositionCurves()) {
        bound.curve = &record.curve;
        visit(KeyOfTransformCurve(record, "m_LocalPosition"), bound, record.curve.GetKeyCount());
    }
    for (Vector3Curve& record : clip.GetScaleCurves()) {
        bound.curve = &record.curve;
        visit(KeyOfTransformCurve(record, "m_LocalScale"), bound, record.curve.GetKeyCount());
    }
    for (FloatCurve& record : clip.GetFloatCurves()) {
        bound.curve = &record.curve;
        visit(KeyOfFloatCurve(record), bound, record.curve.GetKeyCount());
    }
}

}  // namespace

// Gives every distinct curve target of all states one index, binds the targets, then fills each
// state's table so that entry i drives m_BoundCurves[i]. Old observers are removed before the old
// bindings are cleared, as an empty list is taken to mean that none are registered.
void Animation::RebuildBindings() {
    CurveIDSet ids;
    ids.reserve(1024);
    Transform* root = TransformOf(*this);
    if (!m_BoundCurves.empty()) StopObservingTargets();
    if (root != nullptr) {
        for (AnimationState* state : m_States) {
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr) continue;
            ForEachClipCurve(*clip, [&](const CurveTargetKey& key, AnimationState::BoundCurve, int) {
                // emplace ignores a key that is already present, so the numbers stay dense. If two
                // clips rotate the same arm, the first gives it 0, the second adds nothing, and
                // the next new target gets 1.
                ids.emplace(key, static_cast<int>(ids.size()));
            });
        }
    }
    m_BoundCurves.clear();
    m_MaterialBindings.clear();
    if (root != nullptr) {
        CurveBinder::Get().BindCurves(ids, *root, m_BoundCurves, m_MaterialBindings, m_AnimatedTransforms,
                                      m_TransformChannelMask);
    } else {
        m_AnimatedTransforms.clear();
        m_TransformChannelMask = 0;
    }
    if (NotificationManager* notifications = GetNotificationManagerPtr()) {
        for (const CurveBinding& bound : m_BoundCurves) {
            // A binding may have no target component; there is then nothing to observe.
            if (bound.targetComponent != nullptr) {
                notifications->AddObserver(kDestroyedComponentNotification, TargetDestroyed, this,
                                           bound.targetComponent);
            }
        }
    }
    for (AnimationState* state : m_States) {
        AnimationState::CurveTable& table = state->GetCurveTable();
        // Starts from empty slots: a target this state's clip does not animate keeps a null curve.
        table.assign(m_BoundCurves.size(), AnimationState::BoundCurve());
        state->SetFlag(AnimationState::kOwnsCurves, true);
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr) continue;
        ForEachClipCurve(*clip, [&](const CurveTargetKey& key, AnimationState::BoundCurve curve, int keys) {
            // Curves with fewer than two keys are left out of the table, though their target has
            // an index.
            if (keys < 2) return;
            auto found = ids.find(key);
            if (found == ids.end()) return;
            const CurveBinding& bound = m_BoundCurves[static_cast<size_t>(found->second)];
            const uint32_t type = bound.type & CurveBinder::kTypeMask;
            // Relies on the rotation, position and scale binding types being consecutive. Only for
            // these is the target known to be a Transform, which the cast below needs.
            const bool transformChannel = type >= CurveBinder::kBindLocalRotation && type <= CurveBinder::kBindLocalScale;
            if (transformChannel && !state->ShouldUseCurve(*static_cast<Transform*>(bound.targetComponent))) return;
            table[static_cast<size_t>(found->second)] = curve;
        });
    }
    // The new bindings have no state masks yet; a count of 0 makes RebuildActiveStateCache compute
    // them as soon as a state is active.
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~kRebindDirty;
}

// The dirty flag makes the next SampleStates bind again, so this can be called at any time between
// samples.
void Animation::ClearBindings() {
    if (m_BoundCurves.empty()) return;
    StopObservingTargets();
    m_BoundCurves.clear();
    m_MaterialBindings.clear();
    m_AnimatedTransforms.clear();
    m_ActiveStateCount = 0;
    m_DirtyFlags |= kRebindDirty;
}

// Collects the contributing blend states and gives every bound curve a mask of those that drive
// it, bit l standing for m_ActiveStates[l]. A curve driven by entries 0 and 2 gets 1 + 4 = 5.
// False means there was no room for the states and the masks must not be used.
bool Animation::RebuildActiveStateCache() {
    int count = 0;
    bool changed = false;
    bool tooMany = false;
    for (size_t i = 0; i < m_States.size(); ++i) {
        AnimationState* state = m_States[i];
        if (!state->IsContributing() || state->GetBlendMode() != AnimationState::kBlend) continue;
        if (m_ActiveStates[count] != state) changed = true;
        m_ActiveStates[count++] = state;
        if (count == kActiveStateCacheSize) {
            // A full cache with any states left over counts as too many, even if those would not
            // contribute.
            tooMany = i + 1 < m_States.size();
            break;
        }
    }
    if (tooMany) {
        // Forces the masks to be rebuilt once the states fit again.
        m_ActiveStateCount = 0;
        return false;
    }
    // Same states in the same places, so the masks still hold.
    if (!changed && count == m_ActiveStateCount) return true;
    m_ActiveStateCount = count;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k) {
        uint32_t mask = 0;
        for (int l = 0; l < count; ++l) {
            const AnimationState::CurveTable& table = m_ActiveStates[l]->GetCurveTable();
            // A table may be shorter than m_BoundCurves or not filled at all; what lies beyond its
            // end counts as not driven.
            if (k < table.size() && table[k].curve != nullptr) mask |= 1u << l;
        }
        m_BoundCurves[k].stateMask = mask;
    }
    return true;
}

// Culling.

List& Animation::CullingList() {
    static List list;
    return list;
}

void Animation::AddToCullingList() {
    if (m_CullingLink.IsInList()) return;
    m_CullingLink.owner = this;
    m_CullingLink.seen = false;
    CullingList().PushBack(m_CullingLink);
}

// Undoes the registration of the old type before the new one is stored and set up. An unchanged
// type returns at once, so nothing is registered twice.
void Animation::UpdateCullingSettings(int cullingType) {
    if (cullingType == m_CullingType) return;
    if (m_CullingType == kCullingBasedOnRenderers) ClearVisibilityRenderers();
    if (m_CullingType == kCullingBasedOnClipBounds || m_CullingType == kCullingBasedOnUserBounds) {
        m_CullingLink.Unlink();
    }
    m_CullingType = cullingType;
    if (cullingType == kCullingBasedOnClipBounds || cullingType == kCullingBasedOnUserBounds) {
        if (cullingType == kCullingBasedOnClipBounds) RecomputeClipBounds();
        AddToCullingList();
    } else if (cullingType == kCullingBasedOnRenderers) {
        if (!m_States.empty()) RegisterVisibilityRenderers();
    } else if (cullingType == kCullingAlways) {
        // This type counts as seen, so a component that was culled until now is linked again.
        AddToManager();
    }
}

void Animation::SetLocalBounds(const AABB& bounds) {
    // Stored before the switch. If user bounds are already in use the call below does nothing, and
    // the next culling pass reads the new box anyway.
    m_UserAABB = bounds;
    UpdateCullingSettings(kCullingBasedOnUserBounds);
}

void Animation::ClearVisibilityRenderers() {
    // The renderers point back at this component and must forget it before the list is dropped.
    for (Renderer* renderer : m_VisibilityRenderers) renderer->SetCullingAnimation(nullptr);
    m_VisibilityRenderers.clear();
}

// Claims the renderers of a hierarchy, and returns false if one already belongs to an animation.
// Those claimed up to then stay claimed, so the caller has to clear them.
bool Animation::RegisterRenderersBelow(Transform& transform) {
    if (GameObject* gameObject = transform.GetGameObjectPtr()) {
        if (Renderer* renderer = static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(CurveBinder::kRendererClassID))) {
            if (renderer->GetCullingAnimation() != nullptr) return false;
            m_VisibilityRenderers.push_back(renderer);
            renderer->SetCullingAnimation(this);
        }
    }
    bool complete = true;
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        // The call stands before the && so that the remaining children are visited even after one
        // has failed.
        if (Transform* child = transform.GetChild(i)) complete = RegisterRenderersBelow(*child) && complete;
    }
    return complete;
}

// Own claims are cleared first, or the walk would take this component's earlier registration for
// that of another.
void Animation::RegisterVisibilityRenderers() {
    ClearVisibilityRenderers();
    Transform* root = TransformOf(*this);
    if (root == nullptr) return;
    if (RegisterRenderersBelow(*root)) {
        RecomputeVisibility();
        return;
    }
    // Another component already culls by a renderer of this hierarchy.
    m_CullingType = kCullingAlways;
    ClearVisibilityRenderers();
    LogDebugMessage(FormatString("Multiple visibility culling animations in the same hierarchy, animation culling "
                                 "for animation component in %s will be turned off.",
                                 GetName()),
                    0, ORVEX_SOURCE_UNIT(), __LINE__, kLog, GetInstanceID());
    // The type is now kCullingAlways, so the component no longer has to be visible to be linked.
    AddToManager();
}

void Animation::RemoveVisibilityRenderer(Renderer& renderer) {
    auto found = std::find(m_VisibilityRenderers.begin(), m_VisibilityRenderers.end(), &renderer);
    if (found == m_VisibilityRenderers.end()) return;
    *found = m_VisibilityRenderers.back();
    // Fills the gap with the last entry; the order of the renderers does not matter.
    m_VisibilityRenderers.pop_back();
}

// One visible renderer is enough; with none at all the component counts as not visible.
void Animation::RecomputeVisibility() {
    SetVisible(std::any_of(m_VisibilityRenderers.begin(), m_VisibilityRenderers.end(),
                           [](const Renderer* renderer) { return renderer->IsVisibleInScene(); }));
}

void Animation::SetVisible(bool visible) {
    m_Visible = visible;
    if (!IsPlayerRunning()) return;
    const bool wasLinked = m_ManagerLink.IsInList();
    AddToManager();
    // The component has just come back into an update list. It is advanced and sampled right away,
    // so that it does not appear in the pose it had when it was culled.
    if (m_ManagerLink.IsInList() && !wasLinked) UpdateAnimation(GetCurTime());
}

// Culling types that do not use bounds get an empty box at the origin.
AABB Animation::GetLocalBounds() const {
    if (m_CullingType == kCullingBasedOnClipBounds) return m_ClipBounds;
    if (m_CullingType == kCullingBasedOnUserBounds) return m_UserAABB;
    return AABB(Vector3f(), Vector3f());
}

AABB Animation::GetWorldBounds() {
    AABB world = AABB(Vector3f(), Vector3f());
    Transform* transform = TransformOf(*this);
    // Without a transform the local box is the best there is.
    if (transform == nullptr) return GetLocalBounds();
    TransformAABB(GetLocalBounds(), transform->GetLocalToWorldMatrix(), world);
    return world;
}

// Joins the bounds of all attached clips, whether playing or not, so the box need not follow
// playback.
void Animation::RecomputeClipBounds() {
    MinMaxAABB box;
    bool any = false;
    for (const PPtr<AnimationClip>& entry : m_Animations) {
        AnimationClip* clip = entry.Resolve();
        if (clip == nullptr) continue;
        box.Encapsulate(clip->GetBounds().GetMin());
        box.Encapsulate(clip->GetBounds().GetMax());
        any = true;
    }
    // A box to which nothing was added has no meaningful corners, so an empty one at the origin
    // stands in.
    m_ClipBounds = any ? AABB(box) : AABB(Vector3f(), Vector3f());
}

// Called for each camera of a frame, with EndCullingFrame after the last. A component seen by one
// camera is skipped for the others, so its visibility is set at most once here.
void Animation::CullBounds(bool (*isVisible)(Animation& animation, const AABB& worldBounds, void* camera),
                           void* camera) {
    for (ListNode* node = CullingList().First(); node != CullingList().End();) {
        CullingLink& link = static_cast<CullingLink&>(*node);
        // The next node is fetched first, because SetVisible can run an update and its event
        // handlers, which may unlink this one.
        node = node->GetNext();
        if (link.seen) continue;
        Animation& animation = *link.owner;
        if (!isVisible(animation, animation.GetWorldBounds(), camera)) continue;
        link.seen = true;
        animation.SetVisible(true);
    }
}

// Hides what no camera saw, and clears the marks so that the next frame starts from unseen.
void Animation::EndCullingFrame() {
    for (ListNode* node = CullingList().First(); node != CullingList().End();) {
        CullingLink& link = static_cast<CullingLink&>(*node);
        node = node->GetNext();
        if (!link.seen) link.owner->SetVisible(false);
        link.seen = false;
    }
}
