/*
 * Plays and pauses animations of a skeleton actor from a time-ordered list of cues. mLastEvent is
 * the cursor, the index of the last cue taken, and apply moves it forward by at most one cue per
 * call.
 */
#include "Animation/SkeletonActorCueAnimationTrack.h"

#include "Animation/AnimationManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Utilities/Logger.h"

#include "TimedEvents.h"

namespace Vorlane {

// -1 means no cue has been taken, so the next one is index 0.
SkeletonActorCueAnimationTrack::SkeletonActorCueAnimationTrack() : mActor(nullptr), mLastEvent(-1) {}

SkeletonActorCueAnimationTrack::SkeletonActorCueAnimationTrack(SkeletonActor* actor)
    : SkeletonActorCueAnimationTrack() {
    mActor = actor;
}

void SkeletonActorCueAnimationTrack::addAnimationEvent(const CueAnimationEvent& event) {
    TimedEvents::insert(mEvents, event);
}

float SkeletonActorCueAnimationTrack::getLastEventTime() const { return TimedEvents::lastTime(mEvents); }

void SkeletonActorCueAnimationTrack::apply(float time) {
    // The comparison is strict: a cue at 1.0 waits at time 1.0 and runs at 1.01. Two overdue cues
    // need two calls.
    if (!TimedEvents::hasNext(mEvents, mLastEvent) || !(mEvents[static_cast<size_t>(mLastEvent + 1)].time < time)) {
        return;
    }
    // Advanced before the checks, so a skipped cue is logged once and cannot block those behind
    // it.
    ++mLastEvent;
    // Copied: what the actor plays may reach code that adds events to this track.
    const CueAnimationEvent event = mEvents[static_cast<size_t>(mLastEvent)];
    if (!mActor) {
        Logger::printf("Vorlane", Logger::ERROR, "Actor cue %s at %f has no skeleton actor; skipped\n",
                       event.animationName.c_str(), static_cast<double>(event.time));
        return;
    }
    if (event.action != ACTION_PLAY && event.action != ACTION_PAUSE) {
        Logger::printf("Vorlane", Logger::ERROR, "Actor cue %s at %f: action %d unknown; skipped\n",
                       event.animationName.c_str(), static_cast<double>(event.time), event.action);
        return;
    }
    if (event.action == ACTION_PLAY) {
        mActor->playAnimation(event.animationName, static_cast<SkeletonActor::AnimationSoundState>(event.soundState),
                              event.playOffset, static_cast<AnimationPlaybackMode>(event.playbackMode), event.loops,
                              event.crossFade);
    }
    // Comes after playAnimation, so that pauseAfterPlaying holds the animation just started. A
    // plain pause cue acts on whatever is current.
    const bool pause = event.action == ACTION_PAUSE || event.pauseAfterPlaying;
    if (pause && mActor->getSkeleton()) {
        mActor->getSkeleton()->getAnimationManager()->pauseCurrentAnimation();
    }
}

}  // namespace Vorlane
