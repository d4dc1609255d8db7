/*
 * Starts other animations by name through the manager once the time given to apply passes their
 * cues. mLastEvent is the index of the last cue consumed, -1 for none; trackTo moves it without
 * starting anything.
 */
#include "Animation/AnimationCueAnimationTrack.h"

#include "Animation/AnimationManager.h"
#include "Utilities/Logger.h"

#include "TimedEvents.h"

namespace Vorlane {

AnimationCueAnimationTrack::AnimationCueAnimationTrack()
    : mManager(nullptr), mAnimation(nullptr), mLastEvent(-1) {}

AnimationCueAnimationTrack::AnimationCueAnimationTrack(AnimationManager* manager) : AnimationCueAnimationTrack() {
    mManager = manager;
}

void AnimationCueAnimationTrack::addAnimationEvent(float time, const std::string& animationName,
                                                   AnimationPlaybackMode mode, int loops) {
    TimedEvents::insert(mEvents, CueAnimationEvent{time, animationName, mode, loops});
}

void AnimationCueAnimationTrack::trackTo(float time) { mLastEvent = TimedEvents::lastIndexBefore(mEvents, time); }

float AnimationCueAnimationTrack::getLastEventTime() const { return TimedEvents::lastTime(mEvents); }

void AnimationCueAnimationTrack::apply(float time) {
    // Starts at most one cue per call: with cues at 0.5 and 0.6 and time 1.0, the second waits for
    // the next call.
    if (!TimedEvents::hasNext(mEvents, mLastEvent) || !(time > mEvents[static_cast<size_t>(mLastEvent + 1)].time)) {
        return;
    }
    // Advanced before anything else, so a cue without a manager is reported once, not on every
    // call.
    ++mLastEvent;
    // Copied: the manager's listeners may add events to this track.
    const CueAnimationEvent event = mEvents[static_cast<size_t>(mLastEvent)];
    if (!mManager) {
        Logger::printf("Vorlane", Logger::ERROR, "Animation cue %s at %f has no animation manager; skipped\n",
                       event.animationName.c_str(), static_cast<double>(event.time));
        return;
    }
    mManager->playAnimation(event.animationName, event.playbackMode, event.loops);
}

}  // namespace Vorlane
