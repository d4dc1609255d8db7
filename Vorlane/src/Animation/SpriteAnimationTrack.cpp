/*
 * Drives one sprite's animations from a time-ordered list of events. apply runs the events that
 * have come due, stopping the animation of the previous one first, and mLastEvent remembers how
 * far it got. trackTo moves that cursor without playing anything.
 */
#include "Animation/SpriteAnimationTrack.h"

#include "Animation/Animation.h"
#include "SceneGraph/Sprite.h"
#include "Utilities/Logger.h"

#include "TimedEvents.h"

#include <cmath>

namespace Vorlane {

namespace {

// Events at the track time count as due, within float noise.
const float EVENT_TIME_TOLERANCE = 0.00001f;

}  // namespace

SpriteAnimationTrack::SpriteAnimationTrack()
    : mSprite(nullptr), mAnimation(nullptr), mSavedPlaybackMode(SpriteAnimation::PLAYBACK_ONCE), mLastEvent(-1) {}

SpriteAnimationTrack::SpriteAnimationTrack(Sprite* sprite) : SpriteAnimationTrack() {
    mSprite = sprite;
    if (!mSprite) {
        Logger::printf("Vorlane", Logger::ERROR, "SpriteAnimationTrack without a sprite: its events are skipped\n");
    }
}

void SpriteAnimationTrack::addSpriteAnimationEvent(float time, const std::string& animationName, bool loops,
                                                   float playOffset, bool singleFrame) {
    TimedEvents::insert(mEvents, SpriteAnimationEvent{time, playOffset, animationName, loops, singleFrame});
}

// Events exactly at the time remain ahead of the cursor: with events at 1, 2 and 3, trackTo(2)
// gives index 0, and apply(2) then runs the event at 2.
void SpriteAnimationTrack::trackTo(float time) { mLastEvent = TimedEvents::lastIndexBefore(mEvents, time); }

float SpriteAnimationTrack::getLastEventTime() const { return TimedEvents::lastTime(mEvents); }

void SpriteAnimationTrack::apply(float time) {
    if (!mSprite) {
        return;
    }
    // Loops until no due event is left, so a large time step runs the events it passed in order.
    while (TimedEvents::hasNext(mEvents, mLastEvent)) {
        const SpriteAnimationEvent& next = mEvents[static_cast<size_t>(mLastEvent + 1)];
        if (!(std::fabs(next.time - time) <= EVENT_TIME_TOLERANCE || next.time < time)) {
            return;
        }
        if (mCurrent) {
            mCurrent->stop();
            // The index may have been taken over from a longer track.
            const bool startedLooping = mLastEvent >= 0 && mLastEvent < static_cast<int32_t>(mEvents.size()) &&
                                        mEvents[static_cast<size_t>(mLastEvent)].loops;
            if (startedLooping) {
                // Looping was set on the animation itself, so its own mode is put back before it
                // is let go.
                mCurrent->setPlaybackMode(mSavedPlaybackMode);
            }
        }
        ++mLastEvent;
        // A copy: the sprite's listener hears of the start and may add events to this track.
        _runEvent(mEvents[static_cast<size_t>(mLastEvent)], time);
    }
}

void SpriteAnimationTrack::_runEvent(SpriteAnimationEvent event, float time) {
    if (event.singleFrame) {
        // Shows the frame at playOffset and holds it there by pausing at once.
        mCurrent = mSprite->playAnimation(event.animationName, event.playOffset);
        if (mCurrent) {
            mCurrent->pause();
            return;
        }
        const char* animationName = mAnimation ? mAnimation->getName().c_str() : "";
        Logger::printf("Vorlane", Logger::ERROR, "MISSING SYMBOL ANIMATION: %s in Sprite '%s' in Animation '%s'\n",
                       event.animationName.c_str(), mSprite->getNameText(), animationName);
        return;
    }
    // Started as far in as the track is past the event.
    mCurrent = mSprite->playAnimation(event.animationName, time - event.time + event.playOffset);
    if (mCurrent && event.loops) {
        // Must be read before the next line overwrites it, because apply restores this value
        // later.
        mSavedPlaybackMode = mCurrent->getPlaybackMode();
        mCurrent->setPlaybackMode(SpriteAnimation::PLAYBACK_LOOP);
    }
}

}  // namespace Vorlane
