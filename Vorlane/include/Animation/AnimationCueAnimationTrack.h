#pragma once

#include "Animation/Animation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorlane {

class AnimationManager;

// Starts animations of a manager at given times of the timeline, one per step.
class AnimationCueAnimationTrack {
public:
    struct CueAnimationEvent {
        float time;
        std::string animationName;
        AnimationPlaybackMode playbackMode;
        int32_t loops;
    };

    AnimationCueAnimationTrack();
    explicit AnimationCueAnimationTrack(AnimationManager* manager);

    // Kept ascending by time; equal times keep the order they were added in.
    void addAnimationEvent(float time, const std::string& animationName, AnimationPlaybackMode mode, int loops);
    // Starts at most the next event, once `time` is past it.
    void apply(float time);
    void trackTo(float time);
    void rewind() { mLastEvent = -1; }
    float getLastEventTime() const;

    void setAnimation(Animation* animation) { mAnimation = animation; }
    AnimationManager* getAnimationManager() const { return mManager; }
    const std::vector<CueAnimationEvent>& getEvents() const { return mEvents; }
    int32_t getLastEvent() const { return mLastEvent; }

private:
    AnimationManager* mManager;
    Animation* mAnimation;
    std::vector<CueAnimationEvent> mEvents;
    int32_t mLastEvent;
};

}  // namespace Vorlane
