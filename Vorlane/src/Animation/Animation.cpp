/*
 * Advances an animation's clock, reports what it passes and applies the owned tracks at the
 * resulting time. While playing, update moves mTime, lets _handleTime fire markers and deal with
 * either end of the timeline, derives mTrackTime and then calls applyTracks. Listeners are called
 * synchronously from within these steps and may change the animation, so state is settled before
 * most events fire. Tracks are raw pointers that the animation deletes and that copies clone.
 */
#include "Animation/Animation.h"

#include "Animation/AnimationCueAnimationTrack.h"
#include "Animation/NodeAnimationTrack.h"
#include "Animation/NumericAnimationTrack.h"
#include "Animation/SkeletonActorCueAnimationTrack.h"
#include "Animation/SpriteAnimationTrack.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include "TimedEvents.h"

#include <algorithm>
#include <cmath>

namespace Vorlane {

namespace {

// Clearing matters as much as deleting: assignment appends fresh clones to the same vectors
// afterwards.
template <typename Track>
void deleteAll(std::vector<Track*>& tracks) {
    for (Track* track : tracks) {
        delete track;
    }
    tracks.clear();
}

// Overloads chosen at compile time by copyAll; a new track type needs one too, even if it does
// nothing.
void belongTo(NumericAnimationTrack* track, Animation* owner) { track->setAnimation(owner); }
void belongTo(NodeAnimationTrack* track, Animation* owner) { track->setAnimation(owner); }
void belongTo(SpriteAnimationTrack* track, Animation* owner) { track->setAnimation(owner); }
void belongTo(AnimationCueAnimationTrack* track, Animation* owner) { track->setAnimation(owner); }
// Actor cues do not know their animation.
void belongTo(SkeletonActorCueAnimationTrack*, Animation*) {}

// Appends clones to the destination, so it must be empty beforehand. Each clone is pointed at its
// new owner, not at the animation it was copied from.
template <typename Track>
void copyAll(const std::vector<Track*>& from, std::vector<Track*>& to, Animation* owner) {
    for (const Track* track : from) {
        Track* copy = new Track(*track);
        belongTo(copy, owner);
        to.push_back(copy);
    }
}

}  // namespace

Animation::Animation(const std::string& name, AnimationManager* manager)
    : mName(name),
      mManager(manager),
      mBlendMode(ABM_REPLACE),
      mPlaybackMode(APM_ONCE),
      mLength(0.0f),
      mTime(0.0f),
      mTrackTime(0.0f),
      mSpeed(1.0f),
      mFPS(0.0f),
      mLoopsPlayed(0),
      mLoopsLeft(0),
      mLastHitMarker(-1),
      mPlaying(false),
      mForward(true),
      mCrossFadingFrom(false),
      mForceFPS(false) {}

// The delegated constructor leaves the track vectors empty for _copyTracks. The clone keeps the
// play position and remaining loops but starts its count of played loops at 0, whereas assignment
// takes that count over.
Animation::Animation(const Animation& other) : Animation(other.mName, other.mManager) {
    _copyFields(other);
    mLoopsPlayed = 0;
    _copyTracks(other);
}

Animation& Animation::operator=(const Animation& other) {
    // Without this check, self-assignment would delete the very tracks it is about to clone.
    if (this == &other) {
        return *this;
    }
    _deleteTracks();
    _copyTracks(other);
    _copyFields(other);
    return *this;
}

Animation::~Animation() { _deleteTracks(); }

// The callback is a shared pointer, so both animations report to the same callback object
// afterwards.
void Animation::_copyFields(const Animation& other) {
    mName = other.mName;
    mMarkers = other.mMarkers;
    mEventCallback = other.mEventCallback;
    mManager = other.mManager;
    mBlendMode = other.mBlendMode;
    mPlaybackMode = other.mPlaybackMode;
    mLength = other.mLength;
    mTime = other.mTime;
    mTrackTime = other.mTrackTime;
    mSpeed = other.mSpeed;
    mFPS = other.mFPS;
    mLoopsPlayed = other.mLoopsPlayed;
    mLoopsLeft = other.mLoopsLeft;
    mLastHitMarker = other.mLastHitMarker;
    mPlaying = other.mPlaying;
    mForward = other.mForward;
    mCrossFadingFrom = other.mCrossFadingFrom;
    mForceFPS = other.mForceFPS;
}

void Animation::_copyTracks(const Animation& other) {
    copyAll(other.mNumericTracks, mNumericTracks, this);
    copyAll(other.mNodeTracks, mNodeTracks, this);
    copyAll(other.mSpriteTracks, mSpriteTracks, this);
    copyAll(other.mCueTracks, mCueTracks, this);
    copyAll(other.mSkeletonActorCueTracks, mSkeletonActorCueTracks, this);
}

void Animation::_deleteTracks() {
    deleteAll(mNumericTracks);
    deleteAll(mNodeTracks);
    deleteAll(mSpriteTracks);
    deleteAll(mCueTracks);
    deleteAll(mSkeletonActorCueTracks);
}

// Takes over the playback state but keeps this animation's own tracks and markers, unlike
// assignment.
void Animation::copyProperties(const Animation& other) {
    if (this == &other) {
        return;
    }
    // Must be compared before mName is overwritten, or it would always be true.
    const bool sameName = mName == other.mName;
    mName = other.mName;
    mLength = other.mLength;
    mEventCallback = other.mEventCallback;
    mManager = other.mManager;
    mBlendMode = other.mBlendMode;
    mPlaybackMode = other.mPlaybackMode;
    mTime = other.mTime;
    mTrackTime = other.mTrackTime;
    mSpeed = other.mSpeed;
    mFPS = other.mFPS;
    mLoopsPlayed = other.mLoopsPlayed;
    mLoopsLeft = other.mLoopsLeft;
    mLastHitMarker = other.mLastHitMarker;
    mPlaying = other.mPlaying;
    mForward = other.mForward;
    mCrossFadingFrom = other.mCrossFadingFrom;
    mForceFPS = other.mForceFPS;
    if (sameName) {
        // Sprite tracks are paired by index; the smaller count keeps the loop inside both vectors.
        const size_t shared = std::min(mSpriteTracks.size(), other.mSpriteTracks.size());
        for (size_t i = 0; i < shared; ++i) {
            mSpriteTracks[i]->copyLastEvent(*other.mSpriteTracks[i]);
        }
    }
}

uint32_t Animation::update(float elapsed, float weight, bool invert) {
    mMarkersFiredThisFrame.clear();
    uint32_t events = AET_NONE;
    if (mPlaying) {
        mTime += mForward ? mSpeed * elapsed : -mSpeed * elapsed;
        events = _handleTime();
        // Without a frame rate there are no frames to snap to (and the division would give NaN).
        mTrackTime = mForceFPS && mFPS > 0.0f ? std::floor(mTime * mFPS) / mFPS : mTime;
    }
    // Runs while paused or finished too, so the animation keeps contributing at its last track
    // time.
    applyTracks(weight, invert);
    return events;
}

uint32_t Animation::_handleTime() {
    uint32_t events = AET_NONE;
    // Markers come before the end checks, so one near the end still fires in the step that wraps
    // the time. Several can fire in one step: at 1.2, markers at 0.5 and 1.0 both do. The
    // comparison is strict, so a marker at exactly mTime waits. The index only moves forward, so
    // the way back of a ping-pong fires none again.
    while (mLastHitMarker + 1 < getMarkerCount() && mTime > mMarkers[static_cast<size_t>(mLastHitMarker + 1)].time) {
        ++mLastHitMarker;
        const int32_t id = mMarkers[static_cast<size_t>(mLastHitMarker)].id;
        events |= AET_MARKER;
        _fire(AET_MARKER, id);
        mMarkersFiredThisFrame.push_back(id);
    }
    if (mTime > mLength) {
        switch (mPlaybackMode) {
            case APM_LOOP:
                if (mLoopsLeft == 0) {
                    return events | _finish();
                }
                // Keeps the overshoot so that the loop does not lose time: with length 2.0, a time
                // of 2.25 becomes 0.25.
                mTime -= mLength;
                return events | _beginRepetition();
            case APM_PINGPONG:
                // Reflects the overshoot at the end: with length 2.0, a time of 2.25 becomes 1.75,
                // now running backwards. No loop is used up here; one repetition is the way there
                // and back.
                mTime = mLength - (mTime - mLength);
                mForward = false;
                return events;
            case APM_ONCE:
            default:
                return events | _finish();
        }
    }
    if (mTime < 0.0f) {
        VORLANE_ASSERT(mPlaybackMode == APM_PINGPONG);
        // Back at the start, a ping-pong ends or turns forward again; a time of -0.25 becomes
        // 0.25.
        if (mLoopsLeft == 0) {
            return events | _finish();
        }
        mForward = true;
        mTime = -mTime;
        return events | _beginRepetition();
    }
    return events;
}

// Clears mPlaying before firing, so a listener that calls play leaves the animation running.
uint32_t Animation::_finish() {
    mPlaying = false;
    _fire(AET_FINISHED, -1);
    return AET_FINISHED;
}

uint32_t Animation::_beginRepetition() {
    ++mLoopsPlayed;
    // The count is of repetitions after the first pass: 0 plays once, 2 plays three times. A
    // negative count is never lowered and never equals 0, so it repeats without end.
    if (mLoopsLeft > 0) {
        --mLoopsLeft;
    }
    // Reset before the listener hears of it, so that a listener that plays again wins.
    mLastHitMarker = -1;
    _rewindEventTracks();
    _fire(AET_LOOPED, -1);
    return AET_LOOPED;
}

void Animation::applyTracks(float weight, bool invert) {
    // By index: a cue track may start animations, whose listeners may add to this one.
    for (size_t i = 0; i < mNumericTracks.size(); ++i) {
        mNumericTracks[i]->apply(mBlendMode, mTrackTime, weight, 1.0f, invert);
    }
    for (size_t i = 0; i < mNodeTracks.size(); ++i) {
        mNodeTracks[i]->apply(mBlendMode, mTrackTime, weight, 1.0f, invert);
    }
    // Sprite tracks take no weight and cannot be blended, so an animation being faded out leaves
    // them alone.
    if (!mCrossFadingFrom) {
        for (size_t i = 0; i < mSpriteTracks.size(); ++i) {
            mSpriteTracks[i]->apply(mTrackTime);
        }
    }
    for (size_t i = 0; i < mCueTracks.size(); ++i) {
        mCueTracks[i]->apply(mTrackTime);
    }
    for (size_t i = 0; i < mSkeletonActorCueTracks.size(); ++i) {
        mSkeletonActorCueTracks[i]->apply(mTrackTime);
    }
}

// Resumes from the current time and keeps the marker and event positions, mode and loops; the
// longer overload sets these anew.
void Animation::play() {
    mPlaying = true;
    _fire(AET_STARTED, -1);
}

void Animation::play(AnimationPlaybackMode mode, float startTime, int loops, AnimationBlendMode blend) {
    // The negated test below also catches NaN, which a plain test for less than 0 would let
    // through.
    VORLANE_ASSERT(mode >= APM_ONCE && mode <= APM_PINGPONG);
    // Start offsets come from list files and cue events; time below 0 has no meaning here.
    if (!(startTime >= 0.0f)) {
        Logger::printf("Vorlane", Logger::ERROR, "Animation %s: start time %f is not at or above 0; 0 used\n",
                       mName.c_str(), static_cast<double>(startTime));
        startTime = 0.0f;
    }
    mTime = startTime;
    mForward = true;
    mPlaying = true;
    mBlendMode = blend;
    mPlaybackMode = mode;
    mLoopsLeft = loops;
    if (startTime == 0.0f) {
        mLastHitMarker = -1;
        _rewindEventTracks();
    } else {
        // Left at -1, the index would make the next update fire each marker behind the start:
        // starting at 1.5, those at 0.5 and 1.0.
        mLastHitMarker = TimedEvents::lastIndexBefore(mMarkers, startTime);
        _trackEventTracksTo(startTime);
    }
    // Fired last, so a listener sees the complete new state and its own changes are not
    // overwritten.
    _fire(AET_STARTED, -1);
}

void Animation::pause() {
    mPlaying = false;
    _fire(AET_PAUSED, -1);
}

void Animation::stop() {
    mPlaying = false;
    mTime = 0.0f;
    _fire(AET_STOPPED, -1);
}

// The value is the marker's id for AET_MARKER and -1 for the other events. The parameters live on
// the stack, so a callback must not keep their address.
void Animation::_fire(AnimationEventType type, int32_t value) {
    if (!mEventCallback) {
        return;
    }
    // Held here: the callback may replace itself.
    SharedPtr<Callback> callback = mEventCallback;
    AnimationEventCallbackParameters parameters = {this, value, type};
    callback->invoke(&parameters);
}

void Animation::_rewindEventTracks() {
    for (SpriteAnimationTrack* track : mSpriteTracks) {
        track->rewind();
    }
    for (AnimationCueAnimationTrack* track : mCueTracks) {
        track->rewind();
    }
    for (SkeletonActorCueAnimationTrack* track : mSkeletonActorCueTracks) {
        track->rewind();
    }
}

void Animation::_trackEventTracksTo(float time) {
    for (SpriteAnimationTrack* track : mSpriteTracks) {
        track->trackTo(time);
    }
    for (AnimationCueAnimationTrack* track : mCueTracks) {
        track->trackTo(time);
    }
}

// Takes ownership: the track must come from new and belong to no other animation. Its length is
// read once, here; if it grows later, notifyTrackLength has to be told.
void Animation::addNumericTrack(NumericAnimationTrack* track) {
    VORLANE_ASSERT(track);
    track->setAnimation(this);
    mNumericTracks.push_back(track);
    notifyTrackLength(track->getTrackLength());
}

void Animation::addNodeTrack(NodeAnimationTrack* track) {
    VORLANE_ASSERT(track);
    track->setAnimation(this);
    mNodeTracks.push_back(track);
    notifyTrackLength(track->getTrackLength());
}

void Animation::addSpriteTrack(SpriteAnimationTrack* track) {
    VORLANE_ASSERT(track);
    track->setAnimation(this);
    mSpriteTracks.push_back(track);
    notifyTrackLength(track->getLastEventTime());
}

void Animation::addAnimationCueTrack(AnimationCueAnimationTrack* track) {
    VORLANE_ASSERT(track);
    track->setAnimation(this);
    mCueTracks.push_back(track);
    notifyTrackLength(track->getLastEventTime());
}

void Animation::addSkeletonActorCueTrack(SkeletonActorCueAnimationTrack* track) {
    VORLANE_ASSERT(track);
    mSkeletonActorCueTracks.push_back(track);
    notifyTrackLength(track->getLastEventTime());
}

// _handleTime stops at the first marker not yet passed, so the list has to stay in time order. A
// marker does not extend mLength.
void Animation::addMarker(float time, int32_t id) { TimedEvents::insert(mMarkers, Marker{time, id}); }

// Only ever lengthens; a shorter track leaves the length alone.
void Animation::notifyTrackLength(float length) { mLength = std::max(mLength, length); }

}  // namespace Vorlane
