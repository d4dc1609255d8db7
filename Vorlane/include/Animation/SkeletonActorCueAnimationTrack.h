#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorlane {

class SkeletonActor;

// Plays or pauses animations of a skeleton actor at given times of the timeline, one per step.
class SkeletonActorCueAnimationTrack {
public:
    enum Action : int32_t { ACTION_PLAY = 0, ACTION_PAUSE = 1 };

    struct CueAnimationEvent {
        int32_t action = ACTION_PLAY;
        float time = 0.0f;
        std::string animationName;
        int32_t playbackMode = 0;
        int32_t loops = 0;
        // A SkeletonActor::AnimationSoundState.
        int32_t soundState = 0;
        float playOffset = 0.0f;
        bool pauseAfterPlaying = false;
        bool crossFade = false;
    };

    SkeletonActorCueAnimationTrack();
    explicit SkeletonActorCueAnimationTrack(SkeletonActor* actor);

    // Kept ascending by time; equal times keep the order they were added in.
    void addAnimationEvent(const CueAnimationEvent& event);
    // Runs at most the next event, once `time` is past it.
    void apply(float time);
    void rewind() { mLastEvent = -1; }
    float getLastEventTime() const;

    SkeletonActor* getActor() const { return mActor; }
    const std::vector<CueAnimationEvent>& getEvents() const { return mEvents; }
    int32_t getLastEvent() const { return mLastEvent; }

private:
    SkeletonActor* mActor;
    std::vector<CueAnimationEvent> mEvents;
    int32_t mLastEvent;
};

}  // namespace Vorlane
