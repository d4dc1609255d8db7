#pragma once

#include "Containers/SharedPtr.h"
#include "SceneGraph/SpriteAnimation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorlane {

class Animation;
class Sprite;

// Starts a sprite's frame animations at given times of the timeline.
class SpriteAnimationTrack {
public:
    struct SpriteAnimationEvent {
        float time;
        float playOffset;
        std::string animationName;
        // Played looping, whatever its own mode.
        bool loops;
        // Shows the first frame at the offset, paused.
        bool singleFrame;
    };

    SpriteAnimationTrack();
    explicit SpriteAnimationTrack(Sprite* sprite);

    // Kept ascending by time; equal times keep the order they were added in.
    void addSpriteAnimationEvent(float time, const std::string& animationName, bool loops, float playOffset,
                                 bool singleFrame);
    // Runs every event due by `time`, in order: the last one wins.
    void apply(float time);
    // The last event before `time` counts as run.
    void trackTo(float time);
    void rewind() { mLastEvent = -1; }
    float getLastEventTime() const;
    void copyLastEvent(const SpriteAnimationTrack& other) { mLastEvent = other.mLastEvent; }

    void setAnimation(Animation* animation) { mAnimation = animation; }
    Sprite* getSprite() const { return mSprite; }
    const SharedPtr<SpriteAnimation>& getCurrent() const { return mCurrent; }
    const std::vector<SpriteAnimationEvent>& getEvents() const { return mEvents; }
    int32_t getLastEvent() const { return mLastEvent; }

private:
    void _runEvent(SpriteAnimationEvent event, float time);

    Sprite* mSprite;
    SharedPtr<SpriteAnimation> mCurrent;
    Animation* mAnimation;
    std::vector<SpriteAnimationEvent> mEvents;
    SpriteAnimation::PlaybackMode mSavedPlaybackMode;
    int32_t mLastEvent;
};

}  // namespace Vorlane
