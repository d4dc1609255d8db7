#pragma once

#include "Animation/Animation.h"
#include "Containers/SharedPtr.h"
#include "Utilities/Callback.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorlane {

class NodeAnimationTrack;
class NumericAnimationTrack;

// Owns named animations, plays one at a time, cross-fades from the playing one to another
// and reports animation events to listeners kept under keys. Names come from data: an
// unregistered name is logged and ignored.
class AnimationManager {
public:
    AnimationManager();
    ~AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

    // Takes ownership and registers it under its name. An animation displaced from its name
    // is deleted as soon as it is neither current nor fading out.
    void addAnimation(Animation* animation);
    Animation* createAnimation(const std::string& name);
    // Null when not registered.
    Animation* getAnimation(const std::string& name) const;
    // The track is deleted when the name is not registered.
    void addNumericTrackToAnimation(const std::string& name, NumericAnimationTrack* track);
    void addNodeTrackToAnimation(const std::string& name, NodeAnimationTrack* track);

    void playAnimation(const std::string& name, AnimationPlaybackMode mode, int loops);
    void playAnimation(const std::string& name, float startTime, AnimationPlaybackMode mode, int loops);
    // Without a current animation this is playAnimation.
    void crossFade(const std::string& name, float duration, AnimationPlaybackMode mode, int loops);
    void crossFade(const std::string& name, float startTime, float duration, AnimationPlaybackMode mode, int loops);

    void playCurrentAnimation();
    void stopCurrentAnimation();
    // Nothing current or fading, as before the first play; the manager's copies and the
    // displaced animations go. The registered animations keep their own state.
    void resetPlayback();
    void pauseCurrentAnimation();
    bool isCurrentAnimationPlaying() const;

    void update(float dt);

    // Listeners receive AnimationEventCallbackParameters, in ascending key order. They may
    // call back into the manager, but must not destroy it.
    void registerEventCallback(void* key, SharedPtr<Callback> callback);
    void unregisterEventCallback(void* key);

    // Passed to every animation update as its invert flag (mirrors rotations).
    void setScreenSpace(bool screenSpace) { mScreenSpace = screenSpace; }
    bool isScreenSpace() const { return mScreenSpace; }

    Animation* getCurrentAnimation() const { return mCurrent; }
    // The animation fading out, or null.
    Animation* getFadeSource() const { return mFadeSource; }
    // Current is the manager's own copy of the fade source (an animation faded into itself).
    bool isCurrentCopy() const { return mCurrentIsCopy; }
    float getFadeElapsed() const { return mFadeElapsed; }
    float getFadeDuration() const { return mFadeDuration; }
    const std::map<std::string, Animation*>& getAnimations() const { return mAnimations; }
    size_t getListenerCount() const { return mListeners.size(); }

private:
    // Holds off deletions while the manager is inside one of its own operations: a listener,
    // an event callback or a cue track may replace the current animation from within an
    // animation that is still running.
    class BusyScope {
    public:
        explicit BusyScope(AnimationManager& manager);
        ~BusyScope();

    private:
        AnimationManager& mManager;
    };

    Animation* _findForPlay(const std::string& name, const char* operation) const;
    void _discardCopy();
    // Deletes what is no longer used: discarded copies, and displaced animations that are
    // neither current nor fading out.
    void _collect();
    void _endFade();
    void _reportUpdateEvents(uint32_t events, const std::vector<int32_t>& markers);
    // To every listener still registered, about the current animation as it is at each call.
    void _report(AnimationEventType type, int32_t value);

    std::map<std::string, Animation*> mAnimations;
    Animation* mCurrent;
    Animation* mFadeSource;
    std::map<void*, SharedPtr<Callback> > mListeners;
    float mFadeElapsed;
    float mFadeDuration;
    bool mCurrentIsCopy;
    bool mScreenSpace;
    int mBusy;
    // Owned, no longer registered under their names.
    std::vector<Animation*> mDisplaced;
    std::vector<Animation*> mDiscardedCopies;
};

}  // namespace Vorlane
