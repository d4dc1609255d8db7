#pragma once

#include "Animation/Animation.h"
#include "Containers/SharedPtr.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorlane {

template <typename T>
class DetachableFileListener;
class ParticleEmitter;
class Skeleton;
class Sprite;
class SpriteBatch;
class XMLDocument;

// An animated character: one skeleton plus what its animation-list file says of it: its
// animations (each an animation of the skeleton), scenes and groups, the actions run on
// animation events, its props and its particle emitters. Names reaching it from files or
// screens that it does not know are logged and ignored.
class SkeletonActor {
public:
    enum AnimationSoundState : int32_t {
        // Sound actions run.
        ASS_SOUNDS_ON = 0,
        ASS_SOUNDS_OFF = 1,
        // Sound actions run during the first pass only, until the animation loops or ends.
        ASS_SOUNDS_FIRST_PASS = 2
    };

    enum PropType : uint32_t { PT_SKELETON = 1, PT_SCENE = 2 };

    static constexpr uint32_t ALL_SCENES = 0xFFFFFFFFu;

    struct Prop {
        // Owned by the actor.
        Sprite* sprite;
        uint32_t types;
        uint32_t scenes;
        int32_t relativeLayer;
        std::string startAnimation;
    };

    // A next-group choice as read from the file, before the group names are known to resolve.
    struct AnimationGroupDataAux {
        std::string name;
        int32_t loops = 0;
        int32_t probability = 1;
        bool crossFade = true;
    };

    struct AnimationGroupData {
        // 0: no choice.
        int32_t nextGroup = 0;
        int32_t loops = 0;
        int32_t probability = 1;
        bool crossFade = true;
    };

    struct EventActionData {
        enum Type : int16_t { EAT_SOUND = 1, EAT_PROP = 2, EAT_ANIMATION = 3, EAT_EMITTER = 4 };

        explicit EventActionData(int16_t actionType) : id(-1), type(actionType) {}
        virtual ~EventActionData() {}

        // The marker id that runs it.
        int16_t id;
        int16_t type;
    };

    struct SoundActionData : EventActionData {
        enum Source : int32_t { SOURCE_GROUP = 0, SOURCE_FILE = 1 };

        SoundActionData() : EventActionData(EAT_SOUND) {}

        int32_t sound = -1;
        int32_t soundSpecific = -1;
        std::string soundFile;
        int32_t source = SOURCE_GROUP;
        bool isVO = false;
    };

    struct PropActionData : EventActionData {
        enum Flag : int32_t { FLAG_VISIBLE = 2, FLAG_ANIMATION = 4, FLAG_RELATIVE_LAYER = 16 };

        PropActionData() : EventActionData(EAT_PROP) {}

        int32_t playbackMode = 0;
        int32_t flags = 0;
        int16_t numLoops = -1;
        int16_t relativeLayer = -1;
        bool visible = true;
        std::string animationName;
        std::string propName;
    };

    struct AnimationActionData : EventActionData {
        AnimationActionData() : EventActionData(EAT_ANIMATION) {}

        // An actor animation, or a group unless isSpecific.
        std::string animation;
        float playOffset = 0.0f;
        int32_t loops = 0;
        bool crossFade = true;
        bool isSpecific = false;
    };

    struct EmitterActionData : EventActionData {
        EmitterActionData() : EventActionData(EAT_EMITTER) {}

        int32_t emitterIndex = -1;
        // -2: not given.
        int32_t numParticles = -2;
        bool active = false;
    };

    typedef std::vector<SharedPtr<EventActionData> > ActionList;

    struct AnimationData {
        int32_t groups = 0;
        uint32_t scenes = ALL_SCENES;
        // By animation event type.
        std::map<int32_t, ActionList> events;
        bool canCrossFade = true;
    };

    SkeletonActor();
    ~SkeletonActor();
    SkeletonActor(const SkeletonActor&) = delete;
    SkeletonActor& operator=(const SkeletonActor&) = delete;

    // The skeleton, then the animation-list file, both through the file manager.
    void loadSkeletonWithAnimationDescriptions(const std::string& name, const std::string& skeletonPath,
                                               const std::string& listPath);
    // Replaces the skeleton only; props and emitters attached to the old one are let go of.
    void loadSkeleton(const std::string& name, const std::string& path);
    // The animation-list file alone, for the skeleton the actor has (or none).
    void loadAnimationDescriptions(const std::string& listPath);
    // Takes a skeleton built elsewhere as if it had just loaded; the actor owns it until
    // releaseSkeleton. Null or the actor's own skeleton changes nothing.
    void adoptSkeleton(Skeleton* skeleton);
    // Hands the skeleton back without deleting it: props and emitters are taken off its
    // nodes and the actor stops listening to it. Null without one.
    Skeleton* releaseSkeleton();

    // Places the actor and shows a scene; before loading completes it is remembered. The
    // empty name is every scene; an undeclared name is logged and does nothing.
    void init(const Vector2& position, const std::string& sceneName, const Vector2& scale, bool screenSpace);
    void init(const Vector2& position, unsigned int sceneMask, const Vector2& scale, bool screenSpace);

    void update(float dt);
    void draw(SpriteBatch* batch, bool withProps);
    void drawProps(SpriteBatch* batch);
    // Stops every emitter and drops what it emitted: a shared actor handed to a screen that
    // does not update it would otherwise show those particles frozen where they were.
    void clearEmitters();
    void setColor(const Color& color);
    void setPosition(Vector2 position);
    void setAngle(float angle);
    // Of the skeleton; the actor's own position until the skeleton has loaded.
    Vector2 getPosition() const;
    Skeleton* getSkeleton() const { return mSkeleton; }

    // An undeclared name plays the first animation of the list; an undeclared group is bit 0.
    void playAnimation(std::string name, AnimationSoundState soundState, float offset, AnimationPlaybackMode mode,
                       int loops, bool crossFade);
    void playAnimation(std::string name, float offset, AnimationPlaybackMode mode, int loops, bool crossFade);
    void playAnimationFromGroup(std::string group, AnimationSoundState soundState, AnimationPlaybackMode mode,
                                int loops, bool crossFade);
    void playAnimationFromGroup(std::string group, AnimationPlaybackMode mode, int loops, bool crossFade);

    // Empty before the first play.
    std::string getCurrentAnimationName() const;
    std::string getArmatureNameForAnimation(const std::string& name) const;
    // "ERR" for an undeclared name.
    std::string getArmatureAnimationForActorAnimation(std::string name) const;
    float getAnimationLength(const std::string& name) const;
    bool isAnimationMemberOfGroup(const std::string& animation, const std::string& group) const;
    bool isCurrentAnimationMemberOfGroup(const std::string& group) const;

    // Browsing the list one by one (the animation test screen).
    void initTest();
    std::string playNextAnimation(bool forward, AnimationPlaybackMode mode, bool crossFade);
    void playCurrentAnimation(AnimationPlaybackMode mode, bool crossFade);

    bool isLoaded() const { return mLoaded; }
    bool isPlaced() const { return mPlaced; }
    uint32_t getCurrentScenes() const { return mCurrentScenes; }
    AnimationSoundState getSoundState() const { return mSoundState; }
    int32_t getLastEvent() const { return mLastEvent; }
    const std::map<std::string, Prop*>& getProps() const { return mProps; }
    const std::map<std::string, Prop*>& getActiveProps() const { return mActiveProps; }
    const std::vector<ParticleEmitter*>& getEmitters() const { return mEmitters; }
    const std::vector<std::string>& getAnimationNames() const { return mAnimationNames; }
    const std::map<std::string, int32_t>& getGroupBits() const { return mGroupBits; }
    const std::map<std::string, uint32_t>& getSceneBits() const { return mSceneBits; }
    const std::map<std::string, AnimationData>& getAnimationData() const { return mAnimationData; }
    const std::map<int32_t, std::vector<std::string> >& getGroupAnimations() const { return mGroupAnimations; }
    const std::map<int32_t, std::vector<AnimationGroupData> >& getNextGroups() const { return mNextGroups; }

    // Callbacks of the skeleton loader, the file manager and the skeleton's animation manager.
    void _skeletonLoaded(void* parameters);
    void _xmlFileLoaded(void* parameters);
    void _animationEventCallback(void* parameters);

private:
    void _doEventAction(SharedPtr<EventActionData> action);
    void _playAnimation(int index, AnimationSoundState soundState, float offset, AnimationPlaybackMode mode,
                        int loops, bool crossFade);
    void _playAnimationFromGroup(int bit, AnimationSoundState soundState, AnimationPlaybackMode mode, int loops,
                                 bool crossFade);
    void _chainToNextGroup(const AnimationData& data);
    void _clearAnimationGroupData();
    void _clearNonSceneProps();
    int _getAnimationNameIndex(const std::string& armatureName) const;
    static bool eventActionPtrPredicate(const SharedPtr<EventActionData>& a, const SharedPtr<EventActionData>& b);

    // Looked up, entered as 0 when undeclared (as playing by name does).
    int32_t _animationIndex(const std::string& name);
    int32_t _groupBit(const std::string& name);
    uint32_t _sceneBit(const std::string& name);

    void _deleteSkeleton();
    void _deleteProp(Prop* prop);
    void _applyPendingInit();

    // The animation-list reader.
    void _readList(const XMLDocument& document);
    void _readScenes(const XMLDocument& document);
    void _readGroups(const XMLDocument& document);
    void _readAnimations(const XMLDocument& document);
    void _readProps(const XMLDocument& document);
    void _readEmitters(const XMLDocument& document);

    int16_t mBrowseIndex;
    Skeleton* mSkeleton;
    std::map<std::string, Prop*> mProps;
    std::map<std::string, Prop*> mActiveProps;
    std::vector<ParticleEmitter*> mEmitters;
    Vector2 mPosition;
    float mAngle;
    Vector2 mScale;
    int32_t mCurrentAnimation;
    uint32_t mCurrentScenes;
    bool mScreenSpace;
    bool mPlaced;
    int32_t mLastEvent;
    AnimationSoundState mSoundState;
    bool mInitPending;
    Vector2 mPendingPosition;
    Vector2 mPendingScale;
    bool mPendingScreenSpace;
    // A waiting init made with a scene name: the name is looked up once the list is read.
    bool mPendingByName;
    std::string mPendingSceneName;
    std::vector<std::string> mAnimationNames;
    std::vector<std::string> mArmatureNames;
    std::map<std::string, int32_t> mAnimationIndices;
    std::map<int32_t, std::string> mIndexNames;
    std::map<std::string, int32_t> mGroupBits;
    std::map<std::string, uint32_t> mSceneBits;
    std::map<std::string, AnimationData> mAnimationData;
    std::map<int32_t, std::vector<std::string> > mGroupAnimations;
    std::map<int32_t, std::vector<AnimationGroupData> > mNextGroups;
    bool mLoaded;
    // The skeleton loader's callback while a load is waiting, so that it can be cancelled.
    SharedPtr<Callback> mSkeletonCallback;
    SharedPtr<DetachableFileListener<SkeletonActor> > mListFileListener;
};

}  // namespace Vorlane
