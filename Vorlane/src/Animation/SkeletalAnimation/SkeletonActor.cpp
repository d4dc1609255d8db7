/*
 * Runs an actor made of one skeleton, props (sprites) and particle emitters, and plays its
 * animations by name or by group. Actor names map to an index, and the index to the armature name
 * that the skeleton's animation manager knows. Events from that manager come back through
 * _animationEventCallback, which carries out the actions listed for them and, when an animation
 * finishes, may draw a follow-up from a weighted group. The skeleton can be absent or replaced at
 * run time, so methods test for it and position, angle and scale are kept in the actor too. An
 * init that comes before mLoaded is set is stored for later.
 */
#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include "Animation/AnimationManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "IO/FileManager.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include "DetachableFileListener.h"

#include <cstdlib>

namespace Vorlane {

namespace {

// A cross-fade of an actor's animations lasts this long.
const float CROSS_FADE_DURATION = 0.5f;
// Candidates a group pick tests at most before it gives up: the first and ten more.
const int GROUP_PICK_RETRIES = 10;

// Loops other than 0 play in loop mode.
AnimationPlaybackMode modeForLoops(int loops) { return loops != 0 ? APM_LOOP : APM_ONCE; }

// Takes a node out of the tree it hangs in, so that its parent may go (or it may) safely.
void detach(Node* node) {
    // A null node or one without a parent is left alone, so this may be called again for a node
    // already taken off.
    if (node && node->getParent()) {
        node->getParent()->removeChild(node);
    }
}

}  // namespace

// A current animation of -1 means none was played yet; the range tests in _playAnimation and
// getCurrentAnimationName turn it away. Scenes start unrestricted.
SkeletonActor::SkeletonActor()
    : mBrowseIndex(0),
      mSkeleton(nullptr),
      mPosition(0.0f, 0.0f),
      mAngle(0.0f),
      mScale(1.0f, 1.0f),
      mCurrentAnimation(-1),
      mCurrentScenes(ALL_SCENES),
      mScreenSpace(false),
      mPlaced(false),
      mLastEvent(AET_STARTED),
      mSoundState(ASS_SOUNDS_ON),
      mInitPending(false),
      mPendingPosition(0.0f, 0.0f),
      mPendingScale(1.0f, 1.0f),
      mPendingScreenSpace(false),
      mPendingByName(false),
      mLoaded(false) {}

// The order matters. Callbacks that point at this actor are cut first, then props and emitters are
// taken off the skeleton's nodes and deleted, and the skeleton goes last, so that neither side
// keeps a link to a node already gone.
SkeletonActor::~SkeletonActor() {
    if (mSkeletonCallback) {
        Skeleton::cancelPendingLoads(mSkeletonCallback);
    }
    if (mListFileListener) {
        mListFileListener->detach();
    }
    // This map only borrows its pointers from mProps, so it is emptied without deleting and before
    // the props themselves go.
    mActiveProps.clear();
    if (mSkeleton) {
        mSkeleton->getAnimationManager()->unregisterEventCallback(this);
    }
    for (auto& prop : mProps) {
        _deleteProp(prop.second);
    }
    mProps.clear();
    for (ParticleEmitter* emitter : mEmitters) {
        detach(emitter);
        delete emitter;
    }
    mEmitters.clear();
    delete mSkeleton;
    mSkeleton = nullptr;
    _clearAnimationGroupData();
}

// Frees the prop and its sprite but not the map entries that point to it; clearing those is up to
// the caller.
void SkeletonActor::_deleteProp(Prop* prop) {
    detach(prop->sprite);
    delete prop->sprite;
    delete prop;
}

// The two reads are independent of each other, so either answer may come first and neither handler
// may count on the other's result.
void SkeletonActor::loadSkeletonWithAnimationDescriptions(const std::string& name, const std::string& skeletonPath,
                                                          const std::string& listPath) {
    mLoaded = false;
    loadSkeleton(name, skeletonPath);
    loadAnimationDescriptions(listPath);
}

// The old tables go at once, not when the new list arrives. Until mLoaded is set again, play
// requests are dropped and init calls are stored.
void SkeletonActor::loadAnimationDescriptions(const std::string& listPath) {
    mLoaded = false;
    _clearAnimationGroupData();
    if (mListFileListener) {
        mListFileListener->detach();
    }
    mListFileListener = SharedPtr<DetachableFileListener<SkeletonActor> >(
        new DetachableFileListener<SkeletonActor>(this, &SkeletonActor::_xmlFileLoaded));
    FileManager::getInstancePtr()->readFile(listPath, SharedPtr<Callback>(mListFileListener), PropertyList(),
                                            FileManager::PP_TAGGED);
}

// The present skeleton is deleted immediately, so the actor has none until the answer comes. An
// earlier load is cancelled first, otherwise its late answer could replace the newer skeleton.
void SkeletonActor::loadSkeleton(const std::string& name, const std::string& path) {
    _deleteSkeleton();
    if (mSkeletonCallback) {
        Skeleton::cancelPendingLoads(mSkeletonCallback);
    }
    // Stored before the load is requested, because _skeletonLoaded resets this member and tells by
    // nothing else that the load is over; the destructor uses it to cancel.
    mSkeletonCallback = makeMemberCallback(this, &SkeletonActor::_skeletonLoaded);
    Skeleton::loadSkeletonWithCallback(path, mSkeletonCallback, mPosition, mAngle, mScale, name);
}

void SkeletonActor::_deleteSkeleton() { delete releaseSkeleton(); }

// Hands the skeleton to the caller, who must delete it, or returns null if there is none. Props
// and emitters stay in the actor's lists, but no longer hang on a bone.
Skeleton* SkeletonActor::releaseSkeleton() {
    if (!mSkeleton) {
        return nullptr;
    }
    // What the actor hung on the skeleton's nodes is its own: taken off before they go.
    for (auto& prop : mProps) {
        detach(prop.second->sprite);
    }
    for (ParticleEmitter* emitter : mEmitters) {
        detach(emitter);
    }
    // Without this, a skeleton that outlives the actor would still hold a callback to it.
    mSkeleton->getAnimationManager()->unregisterEventCallback(this);
    Skeleton* skeleton = mSkeleton;
    mSkeleton = nullptr;
    return skeleton;
}

// Takes ownership of a skeleton made elsewhere and sends it down the same path as a loaded one.
// Null is ignored and leaves a pending load running.
void SkeletonActor::adoptSkeleton(Skeleton* skeleton) {
    if (!skeleton) {
        return;
    }
    // A load still on its way would replace the adopted skeleton when it came.
    if (mSkeletonCallback) {
        Skeleton::cancelPendingLoads(mSkeletonCallback);
    }
    Skeleton::SkeletonLoadedCallbackParameters loaded = {skeleton};
    _skeletonLoaded(&loaded);
}

// Common end of loading and adopting: replaces the old skeleton and subscribes to the new one's
// animation events. When it is reached from a load, the loader's own copy of the callback keeps it
// alive through the reset below.
void SkeletonActor::_skeletonLoaded(void* parameters) {
    Skeleton* skeleton = static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(parameters)->skeleton;
    mSkeletonCallback.reset();
    // Adopting the skeleton already held must stop here; going on would delete it and then use it.
    if (skeleton == mSkeleton) {
        return;
    }
    _deleteSkeleton();
    mSkeleton = skeleton;
    mSkeleton->getAnimationManager()->registerEventCallback(
        this, makeMemberCallback(this, &SkeletonActor::_animationEventCallback));
    // Until init has placed a skeleton, the values kept in the actor are applied, including a
    // position set while the load was under way.
    if (!mPlaced) {
        mSkeleton->setLocalPosition(mPosition);
        mSkeleton->setLocalScale(mScale);
        mSkeleton->setScreenSpace(mScreenSpace);
    }
}

// The armature and animation name lists share one index, so they have to be emptied together with
// the map that yields it. mCurrentAnimation is not reset, which is why its readers check it
// against the list size.
void SkeletonActor::_clearAnimationGroupData() {
    mGroupAnimations.clear();
    mArmatureNames.clear();
    mAnimationIndices.clear();
    mIndexNames.clear();
    mAnimationNames.clear();
    mGroupBits.clear();
    mSceneBits.clear();
    for (auto& data : mAnimationData) {
        for (auto& list : data.second.events) {
            list.second.clear();
        }
    }
    mAnimationData.clear();
}

// Turns a scene name into its mask and passes on to the other init. An empty name selects all
// scenes; an undeclared one is logged and changes nothing. Before loading is done the name itself
// is stored, since its bit can't be looked up yet.
void SkeletonActor::init(const Vector2& position, const std::string& sceneName, const Vector2& scale,
                         bool screenSpace) {
    if (!mLoaded) {
        mInitPending = true;
        mPendingPosition = position;
        mPendingScale = scale;
        mPendingScreenSpace = screenSpace;
        mPendingByName = true;
        mPendingSceneName = sceneName;
        return;
    }
    uint32_t mask = ALL_SCENES;
    if (!sceneName.empty()) {
        auto found = mSceneBits.find(sceneName);
        if (found == mSceneBits.end()) {
            Logger::printf("Vorlane", Logger::ERROR, "SkeletonActor: scene '%s' is not declared; init ignored\n",
                           sceneName.c_str());
            return;
        }
        mask = found->second;
    }
    init(position, mask, scale, screenSpace);
}

// Selects the props for the given scenes and places the skeleton. Called before loading is done,
// it only records the request, with the mask going straight into mCurrentScenes, where
// _applyPendingInit finds it.
void SkeletonActor::init(const Vector2& position, unsigned int sceneMask, const Vector2& scale, bool screenSpace) {
    if (!mLoaded) {
        mInitPending = true;
        mPendingPosition = position;
        mPendingScale = scale;
        mPendingScreenSpace = screenSpace;
        mPendingByName = false;
        mCurrentScenes = sceneMask;
        return;
    }
    mCurrentScenes = sceneMask;
    mActiveProps.clear();
    for (auto& entry : mProps) {
        Prop* prop = entry.second;
        // One shared bit is enough: a prop with scenes 6 (binary 110) is active for mask 2, as 6 &
        // 2 is 2, but not for mask 1, where the result is 0.
        if (prop->scenes & sceneMask) {
            if (!prop->startAnimation.empty()) {
                prop->sprite->playAnimation(prop->startAnimation);
            }
            mActiveProps[entry.first] = prop;
        }
        // Inactive props get the setting too, because an event action can activate them later
        // without going through init.
        prop->sprite->setScreenSpace(screenSpace);
    }
    mPosition = position;
    mScale = scale;
    mScreenSpace = screenSpace;
    if (mSkeleton) {
        mSkeleton->setLocalPosition(mPosition);
        mSkeleton->setLocalAngle(mAngle);
        mSkeleton->setLocalScale(mScale);
        mSkeleton->setScreenSpace(screenSpace);
        // From here on _skeletonLoaded no longer applies the stored placement by itself.
        mPlaced = true;
    }
}

// Has an effect only once mLoaded is true; before that, init would just store the request again.
// The flag is cleared before the call so that such a renewed request is not lost.
void SkeletonActor::_applyPendingInit() {
    if (!mInitPending) {
        return;
    }
    mInitPending = false;
    if (mPendingByName) {
        init(mPendingPosition, mPendingSceneName, mPendingScale, mPendingScreenSpace);
    } else {
        init(mPendingPosition, mCurrentScenes, mPendingScale, mPendingScreenSpace);
    }
}

void SkeletonActor::update(float dt) {
    if (mSkeleton) {
        mSkeleton->update(dt);
    }
    // Goes through all props, not just the active ones, so a visible prop keeps animating while it
    // is not being drawn.
    for (auto& prop : mProps) {
        if (prop.second->sprite->isVisible()) {
            prop.second->sprite->update(dt);
        }
    }
    for (ParticleEmitter* emitter : mEmitters) {
        emitter->update(dt);
    }
}

// Draws the skeleton and, on request, the active props, but not the emitters, which drawProps
// handles.
void SkeletonActor::draw(SpriteBatch* batch, bool withProps) {
    int layer = 0;
    if (mSkeleton) {
        mSkeleton->draw(batch);
        layer = mSkeleton->getLayer();
    }
    if (!withProps) {
        return;
    }
    for (auto& prop : mActiveProps) {
        // The layer is worked out anew at each draw, so props follow a change of the skeleton's
        // layer: a relative layer of -1 on a skeleton at 10 gives 9. Without a skeleton the base
        // is 0.
        prop.second->sprite->setLayer(prop.second->relativeLayer + layer);
        prop.second->sprite->draw(batch);
    }
}

// Draws emitters first, then the active props. Layers are not recomputed here; props keep what the
// last draw with props or another caller gave them.
void SkeletonActor::drawProps(SpriteBatch* batch) {
    for (ParticleEmitter* emitter : mEmitters) {
        emitter->draw(batch);
    }
    for (auto& prop : mActiveProps) {
        prop.second->sprite->draw(batch);
    }
}

// Goes further than _playAnimation, which merely deactivates the emitters: particles already in
// flight are removed as well.
void SkeletonActor::clearEmitters() {
    for (ParticleEmitter* emitter : mEmitters) {
        emitter->setActive(false);
        emitter->getParticleSet().removeAllParticles();
    }
}

void SkeletonActor::setColor(const Color& color) {
    if (mSkeleton) {
        mSkeleton->setColor(color);
    }
}

// The value is kept even without a skeleton, for loadSkeleton to send along and _skeletonLoaded to
// apply.
void SkeletonActor::setPosition(Vector2 position) {
    mPosition = position;
    if (mSkeleton) {
        mSkeleton->setLocalPosition(position);
    }
}

void SkeletonActor::setAngle(float angle) {
    mAngle = angle;
    if (mSkeleton) {
        mSkeleton->setLocalAngle(angle);
    }
}

// With a skeleton this is its world position, which differs from the value given to setPosition if
// the skeleton hangs below a moved parent.
Vector2 SkeletonActor::getPosition() const { return mSkeleton ? mSkeleton->getWorldPosition() : mPosition; }

int32_t SkeletonActor::_animationIndex(const std::string& name) {
    auto found = mAnimationIndices.find(name);
    if (found == mAnimationIndices.end()) {
        found = mAnimationIndices.insert(std::make_pair(name, 0)).first;
    }
    return found->second;
}

// An unknown name is entered with no bit set. As 0 & groups is 0 for every animation, such a group
// has no members in isAnimationMemberOfGroup.
int32_t SkeletonActor::_groupBit(const std::string& name) {
    auto found = mGroupBits.find(name);
    if (found == mGroupBits.end()) {
        found = mGroupBits.insert(std::make_pair(name, 0)).first;
    }
    return found->second;
}

uint32_t SkeletonActor::_sceneBit(const std::string& name) {
    auto found = mSceneBits.find(name);
    if (found == mSceneBits.end()) {
        found = mSceneBits.insert(std::make_pair(name, 0u)).first;
    }
    return found->second;
}

void SkeletonActor::playAnimation(std::string name, AnimationSoundState soundState, float offset,
                                  AnimationPlaybackMode mode, int loops, bool crossFade) {
    _playAnimation(_animationIndex(name), soundState, offset, mode, loops, crossFade);
}

// Without a sound state given, the one from the last play stays in force; the group overload below
// does the same.
void SkeletonActor::playAnimation(std::string name, float offset, AnimationPlaybackMode mode, int loops,
                                  bool crossFade) {
    playAnimation(name, mSoundState, offset, mode, loops, crossFade);
}

void SkeletonActor::playAnimationFromGroup(std::string group, AnimationSoundState soundState,
                                           AnimationPlaybackMode mode, int loops, bool crossFade) {
    _playAnimationFromGroup(_groupBit(group), soundState, mode, loops, crossFade);
}

void SkeletonActor::playAnimationFromGroup(std::string group, AnimationPlaybackMode mode, int loops, bool crossFade) {
    playAnimationFromGroup(group, mSoundState, mode, loops, crossFade);
}

// All play requests end here. An index out of range, or a call before loading is done, changes
// nothing. Otherwise the new state is recorded even if no skeleton is there to show it.
void SkeletonActor::_playAnimation(int index, AnimationSoundState soundState, float offset,
                                   AnimationPlaybackMode mode, int loops, bool crossFade) {
    if (!mLoaded || index < 0 || index >= static_cast<int>(mAnimationNames.size())) {
        return;
    }
    // Leftovers of the previous animation and the sound state are dealt with before the play call,
    // because events of the new animation may come back and switch on props, emitters and sounds
    // of their own.
    _clearNonSceneProps();
    for (ParticleEmitter* emitter : mEmitters) {
        emitter->setActive(false);
    }
    mSoundState = soundState;
    mCurrentAnimation = index;
    if (!mSkeleton) {
        return;
    }
    const std::string& armature = mArmatureNames[static_cast<size_t>(index)];
    auto data = mAnimationData.find(mAnimationNames[static_cast<size_t>(index)]);
    // An animation without a data entry counts as able to cross-fade; an entry can forbid it even
    // when the caller asks for it.
    const bool canCrossFade = data == mAnimationData.end() || data->second.canCrossFade;
    if (canCrossFade && crossFade) {
        mSkeleton->getAnimationManager()->crossFade(armature, offset, CROSS_FADE_DURATION, mode, loops);
    } else {
        mSkeleton->getAnimationManager()->playAnimation(armature, offset, mode, loops);
    }
}

// Draws random members of the group until one is allowed in the current scenes. Only the candidate
// just refused is excluded from the next draw, so an earlier one may return, and a fitting
// animation can be missed when the tries run out.
void SkeletonActor::_playAnimationFromGroup(int bit, AnimationSoundState soundState, AnimationPlaybackMode mode,
                                            int loops, bool crossFade) {
    auto group = mGroupAnimations.find(bit);
    if (group == mGroupAnimations.end()) {
        Logger::printf("Vorlane", Logger::ERROR, "SkeletonActor: no animation group of bit %d; nothing played\n", bit);
        return;
    }
    // A copy: playing may reach listeners that read the tables.
    const std::vector<std::string> names = group->second;
    if (names.empty()) {
        return;
    }
    const unsigned size = static_cast<unsigned>(names.size());
    unsigned pick = static_cast<unsigned>(std::rand()) % size;
    for (int tries = 0;;) {
        auto data = mAnimationData.find(names[pick]);
        if (data != mAnimationData.end() && (data->second.scenes & mCurrentScenes)) {
            playAnimation(names[pick], soundState, 0.0f, mode, loops, crossFade);
            return;
        }
        // With one animation there is no other draw to make.
        if (size == 1) {
            break;
        }
        unsigned next = pick;
        // Ends because the group has at least two entries here; with one, next could never differ
        // from pick and the loop would not stop.
        while (next == pick) {
            next = static_cast<unsigned>(std::rand()) % size;
        }
        pick = next;
        if (++tries > GROUP_PICK_RETRIES) {
            break;
        }
    }
    // If no candidate fitted, the current animation starts over, so the actor does not stand
    // still. With none played yet the index is -1 and the call does nothing.
    _playAnimation(mCurrentAnimation, soundState, 0.0f, mode, loops, crossFade);
}

// Deactivates props whose types lack the PT_SCENE bit. They stay in mProps, so a later prop action
// can bring them back.
void SkeletonActor::_clearNonSceneProps() {
    for (auto it = mActiveProps.begin(); it != mActiveProps.end();) {
        if (it->second->types & PT_SCENE) {
            ++it;
        } else {
            it = mActiveProps.erase(it);
        }
    }
}

// Looks up the reverse way, from armature name to index, by a linear search. If several actor
// animations use the same armature animation, the first one is returned; -1 means the actor
// doesn't know the name.
int SkeletonActor::_getAnimationNameIndex(const std::string& armatureName) const {
    for (size_t i = 0; i < mArmatureNames.size(); ++i) {
        if (mArmatureNames[i] == armatureName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A strict less-than on the ids, as the standard sorting functions require: two actions with equal
// ids come before neither. Both pointers must be non-null.
bool SkeletonActor::eventActionPtrPredicate(const SharedPtr<EventActionData>& a,
                                            const SharedPtr<EventActionData>& b) {
    return a->id < b->id;
}

// Translates the skeleton's animation back to the actor's name, runs the actions listed for this
// type of event and chains onward after a finish. Animations unknown to the tables are ignored.
void SkeletonActor::_animationEventCallback(void* parameters) {
    const AnimationEventCallbackParameters& event = *static_cast<AnimationEventCallbackParameters*>(parameters);
    const int index = _getAnimationNameIndex(event.animation->getName());
    if (index < 0) {
        return;
    }
    auto found = mAnimationData.find(mAnimationNames[static_cast<size_t>(index)]);
    if (found == mAnimationData.end()) {
        return;
    }
    // Markers leave mLastEvent alone. That way it still reads AET_STARTED for markers in the first
    // pass, which _doEventAction relies on for ASS_SOUNDS_FIRST_PASS.
    if (event.type != AET_MARKER) {
        mLastEvent = event.type;
    }
    // Copies: actions start animations, whose events come back here.
    const AnimationData data = found->second;
    bool lastWasAnimation = false;
    auto actions = data.events.find(event.type);
    if (actions != data.events.end()) {
        for (const SharedPtr<EventActionData>& action : actions->second) {
            // Markers share one list, so the action's id has to match the marker's value; other
            // event types run their whole list.
            if (event.type == AET_MARKER && action->id != event.value) {
                continue;
            }
            _doEventAction(action);
            lastWasAnimation = action->type == EventActionData::EAT_ANIMATION;
        }
    }
    // A closing animation action has already chosen what comes next, and chaining would override
    // it. Just the last action run counts: an animation action followed by a sound still lets the
    // chain go ahead.
    if (event.type == AET_FINISHED && !lastWasAnimation) {
        _chainToNextGroup(data);
    }
}

// Picks a follow-up group by weight from the entries whose key shares a bit with the finished
// animation's groups. If several entries match, the choice from the last one visited stands. A
// nextGroup of 0 means nothing follows.
void SkeletonActor::_chainToNextGroup(const AnimationData& data) {
    AnimationGroupData choice;
    for (const auto& entry : mNextGroups) {
        if (!(entry.first & data.groups) || entry.second.empty()) {
            continue;
        }
        // Wide sums: the weights come from files.
        long long total = 0;
        for (const AnimationGroupData& option : entry.second) {
            total += option.probability;
        }
        // Also protects the modulo below from a zero divisor when the weights add up to nothing.
        if (total <= 0) {
            continue;
        }
        // Draws from 1 to total and takes the first option whose running sum reaches the draw.
        // With weights 1 and 3, a draw of 1 takes the first option and 2, 3 or 4 the second.
        const long long draw = static_cast<long long>(std::rand()) % total + 1;
        long long running = 0;
        for (const AnimationGroupData& option : entry.second) {
            running += option.probability;
            if (running >= draw) {
                choice = option;
                break;
            }
        }
    }
    if (choice.nextGroup != 0) {
        _playAnimationFromGroup(choice.nextGroup, mSoundState, modeForLoops(choice.loops), choice.loops,
                                choice.crossFade);
    }
}

// The type field decides the static_cast, so it must agree with the object's real class. Taking
// the pointer by value keeps the action alive even if something it triggers rebuilds the tables.
void SkeletonActor::_doEventAction(SharedPtr<EventActionData> action) {
    switch (action->type) {
        case EventActionData::EAT_SOUND: {
            const SoundActionData& sound = static_cast<const SoundActionData&>(*action);
            const bool soundsOn = mSoundState == ASS_SOUNDS_ON ||
                                  (mSoundState == ASS_SOUNDS_FIRST_PASS && mLastEvent == AET_STARTED);
            if (!soundsOn) {
                return;
            }
            if (sound.source == SoundActionData::SOURCE_FILE && !sound.soundFile.empty()) {
                SoundManager::getInstancePtr()->playSoundFile(sound.soundFile, 1.0f, 1.0f, sound.isVO);
            } else if (sound.source == SoundActionData::SOURCE_GROUP && sound.sound != -1) {
                // A specific sound of -1 leaves the choice within the group to the sound manager.
                if (sound.soundSpecific == -1) {
                    SoundManager::getInstancePtr()->playSoundFromGroup(sound.sound, 1.0f, 1.0f);
                } else {
                    SoundManager::getInstancePtr()->playSoundSpecific(sound.sound, sound.soundSpecific, 1.0f);
                }
            }
            return;
        }
        case EventActionData::EAT_PROP: {
            const PropActionData& propAction = static_cast<const PropActionData&>(*action);
            auto found = mProps.find(propAction.propName);
            if (propAction.propName.empty() || found == mProps.end()) {
                return;
            }
            Prop* prop = found->second;
            // The insert succeeds only if the prop was inactive. In that case an animation left
            // from its earlier use is stopped; a prop already active keeps playing unless the
            // flags below ask for something else.
            if (mActiveProps.insert(std::make_pair(found->first, prop)).second && prop->sprite->getCurrentAnimation()) {
                prop->sprite->getCurrentAnimation()->stop();
            }
            // The flags tell which fields of the action count, so those not flagged leave the prop
            // as it is.
            if (propAction.flags & PropActionData::FLAG_VISIBLE) {
                prop->sprite->setVisible(propAction.visible);
            }
            if (propAction.flags & PropActionData::FLAG_ANIMATION) {
                if (prop->sprite->getCurrentAnimation()) {
                    prop->sprite->getCurrentAnimation()->stop();
                }
                prop->sprite->playAnimation(propAction.animationName, 0.0f,
                                            static_cast<SpriteAnimation::PlaybackMode>(propAction.playbackMode),
                                            propAction.numLoops);
            }
            if (propAction.flags & PropActionData::FLAG_RELATIVE_LAYER) {
                prop->relativeLayer = propAction.relativeLayer;
            }
            return;
        }
        case EventActionData::EAT_ANIMATION: {
            const AnimationActionData& animation = static_cast<const AnimationActionData&>(*action);
            if (animation.animation.empty()) {
                return;
            }
            // The same string holds an animation name or a group name, depending on isSpecific.
            if (animation.isSpecific) {
                playAnimation(animation.animation, animation.playOffset, modeForLoops(animation.loops),
                              animation.loops, animation.crossFade);
            } else {
                playAnimationFromGroup(animation.animation, modeForLoops(animation.loops), animation.loops,
                                       animation.crossFade);
            }
            return;
        }
        case EventActionData::EAT_EMITTER: {
            const EmitterActionData& emitterAction = static_cast<const EmitterActionData&>(*action);
            if (emitterAction.emitterIndex < 0 || emitterAction.emitterIndex >= static_cast<int>(mEmitters.size())) {
                return;
            }
            ParticleEmitter* emitter = mEmitters[static_cast<size_t>(emitterAction.emitterIndex)];
            emitter->setActive(emitterAction.active);
            // Set at each action because init passes the screen space setting to props and
            // skeleton, but not to emitters.
            emitter->setScreenSpace(mScreenSpace);
            // Values below -1 leave the emitter's particle count unchanged.
            if (emitterAction.numParticles >= -1) {
                emitter->setNumParticles(static_cast<float>(emitterAction.numParticles));
            }
            return;
        }
        default:
            // The negated string literal is false, so the assertion fails whenever this is
            // reached, and its text serves as the message.
            VORLANE_ASSERT(!"event action of an unknown type");
    }
}

std::string SkeletonActor::getCurrentAnimationName() const {
    if (mCurrentAnimation < 0 || mCurrentAnimation >= static_cast<int32_t>(mAnimationNames.size())) {
        return std::string();
    }
    return mAnimationNames[static_cast<size_t>(mCurrentAnimation)];
}

std::string SkeletonActor::getArmatureNameForAnimation(const std::string& name) const {
    auto found = mAnimationIndices.find(name);
    if (found == mAnimationIndices.end() || found->second < 0 ||
        found->second >= static_cast<int32_t>(mArmatureNames.size())) {
        return std::string();
    }
    return mArmatureNames[static_cast<size_t>(found->second)];
}

// Returns "ERR" for a name that is not in the table; a known name whose armature name is empty
// gives an empty string.
std::string SkeletonActor::getArmatureAnimationForActorAnimation(std::string name) const {
    const std::string armature = getArmatureNameForAnimation(name);
    return armature.empty() && mAnimationIndices.find(name) == mAnimationIndices.end() ? "ERR" : armature;
}

// Gives 0 without a skeleton, for an unknown name, and also while the skeleton's animation manager
// has no such animation, for example because its file has not arrived.
float SkeletonActor::getAnimationLength(const std::string& name) const {
    if (!mSkeleton || mAnimationIndices.find(name) == mAnimationIndices.end()) {
        return 0.0f;
    }
    Animation* animation = mSkeleton->getAnimationManager()->getAnimation(getArmatureNameForAnimation(name));
    return animation ? animation->getLength() : 0.0f;
}

// Uses find throughout, so that asking about an unknown name doesn't add it to the tables, as
// _groupBit would.
bool SkeletonActor::isAnimationMemberOfGroup(const std::string& animation, const std::string& group) const {
    auto bit = mGroupBits.find(group);
    auto data = mAnimationData.find(animation);
    if (bit == mGroupBits.end() || data == mAnimationData.end()) {
        return false;
    }
    return (data->second.groups & bit->second) != 0;
}

bool SkeletonActor::isCurrentAnimationMemberOfGroup(const std::string& group) const {
    if (mGroupBits.find(group) == mGroupBits.end()) {
        return false;
    }
    const std::string current = getCurrentAnimationName();
    return !current.empty() && isAnimationMemberOfGroup(current, group);
}

// With -1, the first forward step of playNextAnimation lands on index 0.
void SkeletonActor::initTest() { mBrowseIndex = -1; }

// Steps through the table and wraps at both ends: with three animations, 2 goes forward to 0 and 0
// goes back to 2. Returns the armature name, not the actor's name, and does so even if the
// animation could not be played.
std::string SkeletonActor::playNextAnimation(bool forward, AnimationPlaybackMode mode, bool crossFade) {
    const int count = static_cast<int>(mAnimationNames.size());
    if (count == 0) {
        Logger::printf("Vorlane", Logger::WARN, "SkeletonActor: no animations to browse\n");
        return std::string();
    }
    int index = mBrowseIndex + (forward ? 1 : -1);
    if (index >= count) {
        index = 0;
    } else if (index < 0) {
        index = count - 1;
    }
    // The index is stored in 16 bits, so browsing needs a table of at most 32768 animations.
    mBrowseIndex = static_cast<int16_t>(index);
    Logger::printf("Vorlane", Logger::DEBUG, "Play Animation %d/%d", index, count - 1);
    _playAnimation(index, ASS_SOUNDS_ON, 0.0f, mode, -1, crossFade);
    return mArmatureNames[static_cast<size_t>(index)];
}

// Replays the animation browsing stopped at, which need not be mCurrentAnimation. Right after
// initTest the index is -1 and nothing is played.
void SkeletonActor::playCurrentAnimation(AnimationPlaybackMode mode, bool crossFade) {
    _playAnimation(mBrowseIndex, ASS_SOUNDS_ON, 0.0f, mode, -1, crossFade);
}

}  // namespace Vorlane
