/*
 * Declares the component that owns a list of animation states, and defines its small accessors and
 * its serialization template in place. The commands and the per-step update share the state list
 * and the queue of pending starts, while two dirty bits record that curve bindings or the sampling
 * order are stale. Two intrusive links let a component sit in the manager's list and the culling
 * list, and static helpers lead from a link back to its owner. Visibility has its own group of
 * fields: renderers, clip bounds and the culling link. Transfer stores the clip references,
 * playback settings and user bounds; the remaining members are runtime state.
 */
#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/CurveBinder.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LinkedList.h"

#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

// Plays animation clips on its game object and the hierarchy below: one state per attached
// clip plus queued clones, the play, cross-fade, blend, queue, stop and rewind commands, and
// the per-step update that advances the states and hands them to the sampler.
class Renderer;

class Animation : public Behaviour {
public:
    // The numbers leave gaps at 2 and 3, so they can't index a dense table. The commands take the
    // mode as a plain int, which means the compiler won't catch a value outside this list.
    enum PlayMode { kStopSameLayer = 0, kQueuePlay = 1, kStopAll = 4 };
    // Separate bits that combine in m_DirtyFlags: 3 means that both the bindings and the order are
    // stale, 0 that neither is.
    enum DirtyFlags { kRebindDirty = 1, kResortDirty = 2 };
    // Transfer stores the chosen value as an int, so renumbering an entry would change the meaning
    // of data already saved.
    enum CullingType {
        kCullingAlways = 0,
        kCullingBasedOnRenderers = 1,
        kCullingBasedOnClipBounds = 2,
        kCullingBasedOnUserBounds = 3,
    };
    // Active states whose curves fit one 32-bit mask per bound curve.
    static constexpr int kActiveStateCacheSize = 32;
    // The extreme ints mark a request without a cut, because 0 is a real frame number. The pair
    // can't be used as an ordinary range: last - first + 1 overflows an int.
    static constexpr int kWholeClipFirst = std::numeric_limits<int>::min();
    static constexpr int kWholeClipLast = std::numeric_limits<int>::max();

    template <class T>
    using AnimationArray = std::vector<T, stl_allocator<T, kMemAnimation> >;
    // Raw pointers: clearing or destroying the vector frees no state, so a state has to be deleted
    // explicitly.
    typedef AnimationArray<AnimationState*> States;
    typedef AnimationArray<PPtr<AnimationClip> > Clips;
    // A start that waits for its turn, with the mode and fade to use then. No member has a
    // default, so fill in all three before pushing an entry.
    struct QueuedAnimation {
        int playMode;
        float fadeLength;
        AnimationState* state;
    };
    // Writes the blended states into the bound targets; tests put a recorder in its place.
    typedef void (*Sampler)(Animation& animation);

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 111; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    void WakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void BuildStateList();
    AnimationState* GetState(const std::string& name);
    AnimationState* StateForClip(AnimationClip* clip);
    int GetStateCount() const { return static_cast<int>(m_States.size()); }
    // The index isn't checked and must lie in 0..GetStateCount()-1. It is no lasting handle
    // either, since a re-sort or a deletion can put another state at the same position.
    AnimationState* GetStateAtIndex(int index) { return m_States[index]; }
    // Counts the stored references, null ones included, so it need not equal the number of states.
    int GetClipCount() const { return static_cast<int>(m_Animations.size()); }

    bool Play(const std::string& name, int mode);
    void PlayState(AnimationState& state, int mode);
    void CrossFade(const std::string& name, float fadeLength, int playMode);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    AnimationState* CrossFadeQueuedByName(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* QueueState(AnimationState& state, float fadeLength, int queueMode, int playMode);
    bool PlayDefaultAnimation(int playMode);
    void CrossFadeState(AnimationState& target, float fadeLength, int playMode, bool stopQueued);
    void BlendState(AnimationState& state, float targetWeight, float fadeLength);

    void Stop();
    void StopByName(const std::string& name);
    void Rewind();
    void RewindByName(const std::string& name);
    bool IsPlaying() const;
    bool IsPlayingByName(const std::string& name);
    void Sample();

    void AddClip(AnimationClip& clip, const std::string& name, int firstFrame = kWholeClipFirst,
                 int lastFrame = kWholeClipLast, bool addLoopFrame = false);
    void RemoveClip(AnimationClip& clip);
    void RemoveClipByName(const std::string& name);

    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    void SetAnimatePhysics(bool animatePhysics);
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    int GetCullingType() const { return m_CullingType; }
    const PPtr<AnimationClip>& GetClip() const { return m_Animation; }
    // Replaces the default clip reference and nothing else: no state is created, nothing starts
    // playing and no dirty flag is set.
    void SetClip(const PPtr<AnimationClip>& clip) { m_Animation = clip; }
    // Hands out the stored list itself. An edit made through it bypasses AddClip and RemoveClip
    // and sets no dirty flag here.
    Clips& GetClips() { return m_Animations; }
    // The set absorbs repeats: syncing layer 2 twice leaves one entry.
    void SyncLayer(int layer) { m_SyncedLayers.insert(layer); }

    void UpdateAnimation(double time);
    // The states in sampling order (re-sorted when asked) and the component's dirty flags.
    const States& GetStates() const { return m_States; }
    const AnimationArray<QueuedAnimation>& GetQueue() const { return m_Queue; }
    int GetDirtyFlags() const { return m_DirtyFlags; }
    bool IsLinkedInManager() const { return m_ManagerLink.IsInList(); }
    // The cast is unchecked, so the node must be the m_ManagerLink of a component, with its owner
    // already set. Passing a culling link here would be undefined behaviour.
    static Animation& OwnerOfManagerLink(ListNode& link) { return *static_cast<ManagerLink&>(link).owner; }
    // Null restores the blending sampler.
    static void SetSampler(Sampler sampler);

    // Bindings of the states' curves to their targets, rebuilt when the rebind flag is set.
    void RebuildBindings();
    void ClearBindings();
    CurveBinder::BoundCurves& GetBoundCurves() { return m_BoundCurves; }
    const CurveBinder::MaterialBindings& GetMaterialBindings() const { return m_MaterialBindings; }
    const CurveBinder::Transforms& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    int GetTransformChannelMask() const { return m_TransformChannelMask; }
    // Rebuilds the cache of contributing blend-mode-0 states; false when more states contribute
    // than it holds.
    bool RebuildActiveStateCache();
    // Gives the number of valid entries in GetActiveStates. The array behind that pointer has 32
    // slots whatever the count, so loop up to this value and not to the array size.
    int GetActiveStateCount() const { return m_ActiveStateCount; }
    AnimationState* const* GetActiveStates() const { return m_ActiveStates; }

    // Culling.
    void UpdateCullingSettings(int cullingType);
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    void RecomputeVisibility();
    void RemoveVisibilityRenderer(Renderer& renderer);
    const AnimationArray<Renderer*>& GetVisibilityRenderers() const { return m_VisibilityRenderers; }
    void SetLocalBounds(const AABB& bounds);
    AABB GetLocalBounds() const;
    AABB GetWorldBounds();
    void RecomputeClipBounds();
    // The component that a renderer reports its visibility to; null when none.
    static Animation* VisibilityOwnerOf(const Renderer& renderer);
    // The scene's list of bounds-culled components and its per-frame pass.
    static List& CullingList();
    // Same contract as OwnerOfManagerLink, for nodes of the culling list: the node must be a
    // CullingLink whose owner is set.
    static Animation& OwnerOfCullingLink(ListNode& link) { return *static_cast<CullingLink&>(link).owner; }
    static void CullBounds(bool (*isVisible)(Animation& animation, const AABB& worldBounds, void* camera),
                           void* camera);
    static void EndCullingFrame();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // A list hands back plain ListNode references, so the node carries a pointer to its component.
    // It starts null and has to be set before the link is given to code that asks for the owner.
    struct ManagerLink : ListNode {
        Animation* owner = nullptr;
    };
    // A node of its own, so that membership in the culling list doesn't depend on membership in
    // the manager's list.
    struct CullingLink : ListNode {
        Animation* owner = nullptr;
        bool seen = false;
    };

    static void TargetDestroyed(Object* object, void* userData, InstanceID instanceID);
    void StopObservingTargets();
    void RegisterVisibilityRenderers();
    void ClearVisibilityRenderers();
    bool RegisterRenderersBelow(Transform& transform);
    void AddToCullingList();

    AnimationState* MakeState(AnimationClip& clip);
    bool IsOwnState(const AnimationState& state) const;
    bool Affects(const AnimationState& state, const AnimationState& target, int playMode) const;
    void DeleteState(size_t index);
    void ReportNotFound(const std::string& name);
    void ReportNotAttached(const AnimationState& state);
    bool StartQueuedAnimations();
    float RemainingTime(int layer, bool allLayers) const;
    void SyncLayerStates(int layer, double time);
    void SortStatesIfNeeded();
    void SampleStates();
    int StateWrapMode(const AnimationClip& clip) const;

    PPtr<AnimationClip> m_Animation;
    Clips m_Animations;
    int m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int m_CullingType = kCullingAlways;
    AABB m_UserAABB;

    // From here down nothing is stored by Transfer, so these members hold their defaults in a new
    // object and must be rebuilt after loading. A component therefore starts as not visible.
    bool m_Visible = false;
    // An update is walking the states: deletions only mark them.
    bool m_Updating = false;
    States m_States;
    int m_DirtyFlags = 0;
    ManagerLink m_ManagerLink;
    std::set<int> m_SyncedLayers;
    AnimationArray<QueuedAnimation> m_Queue;

    CurveBinder::BoundCurves m_BoundCurves;
    CurveBinder::MaterialBindings m_MaterialBindings;
    CurveBinder::Transforms m_AnimatedTransforms;
    int m_TransformChannelMask = 0;
    // One slot per bit of a 32-bit mask. A 33rd contributing state would have no bit, which is why
    // RebuildActiveStateCache can report failure.
    AnimationState* m_ActiveStates[kActiveStateCacheSize] = {};
    int m_ActiveStateCount = 0;

    AnimationArray<Renderer*> m_VisibilityRenderers;
    AABB m_ClipBounds;
    CullingLink m_CullingLink;
};

// The order of the calls is the stored layout, so moving a field or adding one in the middle
// breaks streams that are read without field matching.
template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    // The conversion is compiled just for the reader that can meet older layouts; the other
    // transfer types skip it at no runtime cost.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>) {
        // Version 2 stored the visibility choice as a flag; a stored culling type wins.
        if (transfer.IsVersion(2)) {
            bool animateOnlyIfVisible = false;
            transfer.Transfer(animateOnlyIfVisible, "m_AnimateOnlyIfVisible");
            // Has to run before m_CullingType is transferred below; the other way round, the old
            // flag would overwrite a stored type. A stored true becomes 1, renderer-based culling,
            // and false becomes 0.
            m_CullingType = animateOnlyIfVisible ? kCullingBasedOnRenderers : kCullingAlways;
        }
    }
    transfer.Transfer(m_Animation, "m_Animation", 0x800);
    transfer.Transfer(m_Animations, "m_Animations", 0x800);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 0x800);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // The two bools above can leave the stream between alignment boundaries. Padding here keeps
    // the int that follows aligned, and readers and writers must agree on it.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    transfer.Transfer(m_UserAABB, "m_UserAABB");
}
