/*
 * Plays one named animation at a time, or blends two during a cross-fade, and reports playback
 * events to registered listeners. Animations are owned through a name map; playAnimation and
 * crossFade choose the current one, and update advances it, together with the fade source while a
 * fade runs. Listeners may call back into the manager in the middle of an operation, so replaced
 * animations and discarded copies are parked in lists, and _collect deletes them only when no
 * BusyScope is open. The fade source, the fade times and the copy flag describe one state and have
 * to change together.
 */
#include "Animation/AnimationManager.h"

#include "Animation/NodeAnimationTrack.h"
#include "Animation/NumericAnimationTrack.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <utility>

namespace Vorlane {

namespace {

// Playback modes reach the manager from data (cue events, list files).
AnimationPlaybackMode checkedMode(AnimationPlaybackMode mode, const std::string& name) {
    // Relies on APM_ONCE being the lowest mode and APM_PINGPONG the highest; a value outside that
    // range is logged and becomes APM_ONCE, so play does not see it.
    if (mode >= APM_ONCE && mode <= APM_PINGPONG) {
        return mode;
    }
    Logger::printf("Vorlane", Logger::ERROR, "Animation %s: playback mode %d unknown; played once\n", name.c_str(),
                   static_cast<int>(mode));
    return APM_ONCE;
}

}  // namespace

// Scopes nest. A listener that calls playAnimation during update takes mBusy from 1 to 2 and back
// to 1, and collection waits until update itself leaves and the count reaches 0.
AnimationManager::BusyScope::BusyScope(AnimationManager& manager) : mManager(manager) { ++mManager.mBusy; }

AnimationManager::BusyScope::~BusyScope() {
    if (--mManager.mBusy == 0) {
        mManager._collect();
    }
}

AnimationManager::AnimationManager()
    : mCurrent(nullptr),
      mFadeSource(nullptr),
      mFadeElapsed(0.0f),
      mFadeDuration(0.0f),
      mCurrentIsCopy(false),
      mScreenSpace(false),
      mBusy(0) {}

AnimationManager::~AnimationManager() {
    // A current copy is in neither the map nor a list, so the loops below would miss it. An
    // original is reached through them and must not be deleted here.
    if (mCurrentIsCopy) {
        delete mCurrent;
    }
    for (auto& entry : mAnimations) {
        delete entry.second;
    }
    for (Animation* animation : mDisplaced) {
        delete animation;
    }
    for (Animation* animation : mDiscardedCopies) {
        delete animation;
    }
}

void AnimationManager::addAnimation(Animation* animation) {
    VORLANE_ASSERT(animation);
    animation->setAnimationManager(this);
    // Registered again after being displaced: owned through the map once more.
    mDisplaced.erase(std::remove(mDisplaced.begin(), mDisplaced.end(), animation), mDisplaced.end());
    auto found = mAnimations.find(animation->getName());
    if (found == mAnimations.end()) {
        mAnimations[animation->getName()] = animation;
        return;
    }
    if (found->second == animation) {
        return;
    }
    // The replaced animation may still be current or fading out, so it is parked, not deleted.
    // Inside an operation the closing BusyScope does the collecting.
    mDisplaced.push_back(found->second);
    found->second = animation;
    if (mBusy == 0) {
        _collect();
    }
}

Animation* AnimationManager::createAnimation(const std::string& name) {
    Animation* animation = new Animation(name, this);
    addAnimation(animation);
    return animation;
}

Animation* AnimationManager::getAnimation(const std::string& name) const {
    auto found = mAnimations.find(name);
    return found == mAnimations.end() ? nullptr : found->second;
}

// A miss is logged under the caller's name and returned as null, which callers take as the sign to
// leave playback as it is.
Animation* AnimationManager::_findForPlay(const std::string& name, const char* operation) const {
    Animation* animation = getAnimation(name);
    if (!animation) {
        Logger::printf("Vorlane", Logger::ERROR, "AnimationManager::%s: no animation named '%s'; ignored\n", operation,
                       name.c_str());
    }
    return animation;
}

void AnimationManager::addNumericTrackToAnimation(const std::string& name, NumericAnimationTrack* track) {
    Animation* animation = _findForPlay(name, "addNumericTrackToAnimation");
    if (!animation) {
        // The track was handed over, so with no animation to take it, it is deleted here; the
        // caller's pointer is dead after a miss.
        delete track;
        return;
    }
    animation->addNumericTrack(track);
}

void AnimationManager::addNodeTrackToAnimation(const std::string& name, NodeAnimationTrack* track) {
    Animation* animation = _findForPlay(name, "addNodeTrackToAnimation");
    if (!animation) {
        delete track;
        return;
    }
    animation->addNodeTrack(track);
}

void AnimationManager::playAnimation(const std::string& name, AnimationPlaybackMode mode, int loops) {
    playAnimation(name, 0.0f, mode, loops);
}

void AnimationManager::playAnimation(const std::string& name, float startTime, AnimationPlaybackMode mode,
                                     int loops) {
    Animation* requested = _findForPlay(name, "playAnimation");
    if (!requested) {
        return;
    }
    BusyScope busy(*this);
    _discardCopy();
    // Dropping the source cancels a running fade; update then takes the branch that runs mCurrent
    // alone at weight 1.
    mFadeSource = nullptr;
    mCurrent = requested;
    mCurrent->setCrossFadingFrom(false);
    mCurrent->play(checkedMode(mode, name), startTime, loops, ABM_REPLACE);
    // The tracks take their start values at once.
    mCurrent->update(0.0f, 1.0f, mScreenSpace);
    _report(AET_STARTED, -1);
}

void AnimationManager::crossFade(const std::string& name, float duration, AnimationPlaybackMode mode, int loops) {
    crossFade(name, 0.0f, duration, mode, loops);
}

void AnimationManager::crossFade(const std::string& name, float startTime, float duration, AnimationPlaybackMode mode,
                                 int loops) {
    Animation* requested = _findForPlay(name, "crossFade");
    if (!requested) {
        return;
    }
    // With nothing to fade from, the animation starts at full weight and the duration goes unused.
    if (!mCurrent) {
        playAnimation(name, startTime, mode, loops);
        return;
    }
    BusyScope busy(*this);
    if (mCurrentIsCopy) {
        // A copy is current only while its original fades out.
        VORLANE_ASSERT(mFadeSource);
        // The original takes over the copy's state, because the copy is what was fading in and now
        // has to fade out.
        mFadeSource->copyProperties(*mCurrent);
    } else {
        mFadeSource = mCurrent;
    }
    // Comes after copyProperties, so that the source replaces values whatever was carried over: in
    // update it writes first and the current animation adds to it.
    mFadeSource->setBlendMode(ABM_REPLACE);
    if (requested == mFadeSource) {
        // Into itself: the original plays out while a copy of it starts again.
        if (!mCurrentIsCopy) {
            // One Animation cannot hold two playback states, so the fade needs a second object. If
            // a copy is already current, it is kept and restarted below.
            mCurrent = new Animation(*mFadeSource);
            mCurrentIsCopy = true;
        }
    } else {
        _discardCopy();
        mCurrent = requested;
    }
    mFadeSource->setCrossFadingFrom(true);
    mCurrent->setCrossFadingFrom(false);
    // Set before anything is reported, so that a listener that fades again keeps its own fade.
    mFadeElapsed = 0.0f;
    mFadeDuration = duration;
    mCurrent->play(checkedMode(mode, name), startTime, loops, ABM_ADDITIVE);
    // Weight 0: only the event tracks react.
    mCurrent->update(0.0f, 0.0f, false);
    _report(AET_STARTED, -1);
}

void AnimationManager::_discardCopy() {
    if (!mCurrentIsCopy) {
        return;
    }
    // Parked, since the copy may be the object whose callback is running. mCurrent is null
    // afterwards, and a caller that goes on playing has to set it again.
    mDiscardedCopies.push_back(mCurrent);
    mCurrentIsCopy = false;
    mCurrent = nullptr;
}

void AnimationManager::_collect() {
    std::vector<Animation*> copies;
    copies.swap(mDiscardedCopies);
    for (Animation* copy : copies) {
        delete copy;
    }
    for (size_t i = 0; i < mDisplaced.size();) {
        Animation* displaced = mDisplaced[i];
        // Still in use, so it stays parked for a later _collect. The index moves on only here,
        // because erase shifts the next entry into place i.
        if (displaced == mCurrent || displaced == mFadeSource) {
            ++i;
            continue;
        }
        mDisplaced.erase(mDisplaced.begin() + static_cast<std::ptrdiff_t>(i));
        delete displaced;
    }
}

void AnimationManager::resetPlayback() {
    // From inside its own operation the manager would lose what it is running.
    if (mBusy != 0) {
        Logger::printf("Vorlane", Logger::ERROR, "AnimationManager::resetPlayback while busy; ignored\n");
        return;
    }
    _discardCopy();
    mCurrent = nullptr;
    mFadeSource = nullptr;
    mFadeElapsed = 0.0f;
    mFadeDuration = 0.0f;
    _collect();
}

void AnimationManager::playCurrentAnimation() {
    if (!mCurrent) {
        return;
    }
    BusyScope busy(*this);
    mCurrent->play();
    _report(AET_STARTED, -1);
}

void AnimationManager::stopCurrentAnimation() {
    if (!mCurrent) {
        return;
    }
    BusyScope busy(*this);
    mCurrent->stop();
    _report(AET_STOPPED, -1);
}

void AnimationManager::pauseCurrentAnimation() {
    if (!mCurrent) {
        return;
    }
    BusyScope busy(*this);
    mCurrent->pause();
    _report(AET_PAUSED, -1);
}

bool AnimationManager::isCurrentAnimationPlaying() const { return mCurrent && mCurrent->isPlaying(); }

void AnimationManager::update(float dt) {
    BusyScope busy(*this);
    Animation* updated = nullptr;
    uint32_t events = AET_NONE;
    if (mFadeSource) {
        mFadeElapsed += dt;
        // Strictly greater, so a step that lands exactly on the end still blends, at weight 1. The
        // step that goes past it ends the fade without advancing either animation.
        if (mFadeElapsed > mFadeDuration) {
            _endFade();
            return;
        }
        // A fade of no length holds the new animation at full weight until a step ends it.
        const float weight = mFadeDuration > 0.0f ? mFadeElapsed / mFadeDuration : 1.0f;
        Animation* source = mFadeSource;
        // With a duration of 2.0 and 0.5 elapsed the weight is 0.25: the source writes 0.75 of its
        // values first, then the current animation adds 0.25 of its own. In the other order the
        // source would overwrite what was added. The events the source returns are not reported.
        source->update(dt, 1.0f - weight, mScreenSpace);
        // The fade source's own callback replaced the fade: this step is over.
        if (mFadeSource != source || !mCurrent) {
            return;
        }
        updated = mCurrent;
        events = updated->update(dt, weight, mScreenSpace);
    } else if (mCurrent) {
        updated = mCurrent;
        events = updated->update(dt, 1.0f, mScreenSpace);
    }
    if (events == AET_NONE || mListeners.empty()) {
        return;
    }
    // Taken now: a listener that plays an animation clears the list it came from.
    std::vector<int32_t> markers;
    if (events & AET_MARKER) {
        markers = updated->getMarkersFiredThisFrame();
    }
    _reportUpdateEvents(events, markers);
}

void AnimationManager::_endFade() {
    if (!mCurrent) {
        mFadeSource = nullptr;
        return;
    }
    if (mCurrentIsCopy) {
        // The original takes over where its copy got to and is current again.
        mFadeSource->copyProperties(*mCurrent);
        mDiscardedCopies.push_back(mCurrent);
        mCurrent = mFadeSource;
        mCurrentIsCopy = false;
    }
    // Left additive, the animation would add its values on top of the old ones at each step
    // instead of setting them.
    mCurrent->setBlendMode(ABM_REPLACE);
    mFadeSource = nullptr;
}

// Looped and finished go out before the markers and carry -1 as value; a marker report carries the
// marker's id.
void AnimationManager::_reportUpdateEvents(uint32_t events, const std::vector<int32_t>& markers) {
    if (events & AET_LOOPED) {
        _report(AET_LOOPED, -1);
    }
    if (events & AET_FINISHED) {
        _report(AET_FINISHED, -1);
    }
    for (int32_t id : markers) {
        _report(AET_MARKER, id);
    }
}

void AnimationManager::_report(AnimationEventType type, int32_t value) {
    if (mListeners.empty()) {
        return;
    }
    // A copy: listeners may register and unregister while they run.
    const std::vector<std::pair<void*, SharedPtr<Callback> > > listeners(mListeners.begin(), mListeners.end());
    for (const auto& listener : listeners) {
        // Skips a listener that an earlier one unregistered or replaced under the same key. The
        // copied SharedPtr keeps a callback alive while it unregisters itself.
        auto registered = mListeners.find(listener.first);
        if (registered == mListeners.end() || registered->second.get() != listener.second.get()) {
            continue;
        }
        // Re-read each time: an earlier listener may have replaced the current animation.
        if (!mCurrent) {
            return;
        }
        AnimationEventCallbackParameters parameters = {mCurrent, value, type};
        listener.second->invoke(&parameters);
    }
}

void AnimationManager::registerEventCallback(void* key, SharedPtr<Callback> callback) {
    // An empty callback would be invoked through a null pointer: it removes the listener instead.
    if (!callback) {
        mListeners.erase(key);
        return;
    }
    mListeners[key] = callback;
}

void AnimationManager::unregisterEventCallback(void* key) { mListeners.erase(key); }

}  // namespace Vorlane
