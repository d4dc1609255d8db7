/*
 * Shows a strip of pictures one panel at a time, moving a camera over them while sounds, shakes
 * and a transition run on the panel's clock. addPanel appends one entry to each per-panel list, so
 * one index reads them all; sounds lie in flat lists cut up by mSoundCounts. update drives the
 * camera, then either starts the panel's transition or calls advancePanel, and handleTouch can do
 * the same early. mNextPanel is the panel to come, so the one on show is one less.
 */
#include "Screens/ComicStrip.h"

#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Screens/Transition.h"
#include "Screens/TransitionLoader.h"
#include "Sound/SoundManager.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <string>

namespace Vorlane {

namespace {

const char* const kSize = "Size";
const char* const kStartRect = "StartRect";
const char* const kEndRect = "EndRect";
const char* const kPrePause = "PrePause";
const char* const kPostPause = "PostPause";
const char* const kDuration = "Duration";
const char* const kTransition = "Transition";
const char* const kTransitionLength = "TransitionLength";
const char* const kCameraShake = "CameraShake";
const char* const kCameraShakeDelay = "CameraShakeDelay";
const char* const kSoundIndex = "SoundIndex";
const char* const kSoundDelay = "SoundDelay";

const float kDefaultDuration = 5.0f;
const float kDefaultTransitionLength = 1.0f;

// A missing key gives the fallback, so a panel's property list need hold only what differs from
// the defaults.
float floatOr(const PropertyList& properties, const char* key, float fallback) {
    return properties.keyExists(key) ? properties[key].asFloat() : fallback;
}

int intOr(const PropertyList& properties, const char* key, int fallback) {
    return properties.keyExists(key) ? properties[key].asInt() : fallback;
}

Rect rectOr(const PropertyList& properties, const char* key, const Rect& fallback) {
    return properties.keyExists(key) ? properties[key].asRect() : fallback;
}

}  // namespace

ComicStrip::ComicStrip()
    : mPanelCount(0),
      mNextPanel(0),
      mPanelTime(0.0f),
      mFirstSound(0),
      mSoundsPlayed(0),
      mTransitionStarted(false),
      mCamera(ScreenCoord(0.5f, 0.5f).toScreen(), ScreenCoord::getScreenResolution()) {
    mController.initCamera(&mCamera);
}

ComicStrip::~ComicStrip() {}

void ComicStrip::addPanel(SharedPtr<Texture> texture) { addPanel(texture, PropertyList()); }

// Every list must grow by one entry here, whatever the properties hold, or later panels would read
// their neighbours' values.
void ComicStrip::addPanel(SharedPtr<Texture> texture, PropertyList properties) {
    Vector2 screen = ScreenCoord::getScreenResolution();
    if (!texture) {
        Logger::printf("Vorlane", Logger::ERROR, "ComicStrip::addPanel - panel %d has no picture; it shows nothing\n",
                       mPanelCount);
    }
    // An empty texture is stored too, to keep the lists aligned; draw skips it, while the panel's
    // timing and sounds still run.
    mTextures.push_back(texture);
    // Panels stand side by side, one screen width apart: with a width of 800 the first three are
    // at x 400, 1200 and 2000.
    mPositions.push_back(Vector2(screen.x * (static_cast<float>(mPanelCount) + 0.5f), 0.0f));
    mSizes.push_back(properties.keyExists(kSize) ? properties[kSize].asVector2() : screen);
    mStartRects.push_back(rectOr(properties, kStartRect, Rect(Vector2(), screen)));
    mEndRects.push_back(rectOr(properties, kEndRect, Rect(Vector2(), screen)));
    mPrePauses.push_back(floatOr(properties, kPrePause, 0.0f));
    mPostPauses.push_back(floatOr(properties, kPostPause, 0.0f));
    mDurations.push_back(floatOr(properties, kDuration, kDefaultDuration));
    mTransitionKinds.push_back(intOr(properties, kTransition, NoTransition));
    mTransitionLengths.push_back(floatOr(properties, kTransitionLength, kDefaultTransitionLength));
    mCameraShakes.push_back(intOr(properties, kCameraShake, 0));
    mCameraShakeDelays.push_back(floatOr(properties, kCameraShakeDelay, 0.0f));
    // Reads mPanelCount as the index of this panel in its messages, so the count goes up after it.
    _readSounds(properties);
    ++mPanelCount;
}

// Reads SoundIndex0, SoundIndex1 and so on, and stops at the first missing number: with
// SoundIndex0 and SoundIndex2 present, one sound is read. Sounds are appended in panel order,
// which advancePanel relies on to find them.
void ComicStrip::_readSounds(const PropertyList& properties) {
    int count = 0;
    while (true) {
        std::string number = std::to_string(count);
        std::string indexKey = kSoundIndex + number;
        if (!properties.keyExists(indexKey)) {
            break;
        }
        std::string delayKey = kSoundDelay + number;
        float delay = 0.0f;
        if (properties.keyExists(delayKey)) {
            delay = properties[delayKey].asFloat();
        } else {
            Logger::printf("Vorlane", Logger::ERROR,
                           "ComicStrip::addPanel - panel %d has %s without %s; it plays as the panel begins\n",
                           mPanelCount, indexKey.c_str(), delayKey.c_str());
        }
        mSoundGroups.push_back(properties[indexKey].asInt());
        mSoundDelays.push_back(delay);
        ++count;
    }
    mSoundCounts.push_back(count);
}

const Vector2& ComicStrip::getPanelPosition(int panel) const {
    VORLANE_ASSERT(_hasPanel(panel));
    return mPositions[static_cast<size_t>(panel)];
}

int ComicStrip::getPanelTransition(int panel) const {
    VORLANE_ASSERT(_hasPanel(panel));
    return mTransitionKinds[static_cast<size_t>(panel)];
}

int ComicStrip::getPanelSoundCount(int panel) const {
    VORLANE_ASSERT(_hasPanel(panel));
    return mSoundCounts[static_cast<size_t>(panel)];
}

// Returns 1 after moving to the next panel, or 0 with nothing changed when none is left.
int ComicStrip::advancePanel() {
    if (mNextPanel >= mPanelCount) {
        return 0;
    }
    size_t panel = static_cast<size_t>(mNextPanel);
    // The panel's sounds start after those of the earlier panels: with counts 2, 0 and 3, panel 2
    // starts at index 2.
    mFirstSound = 0;
    for (size_t earlier = 0; earlier < panel; ++earlier) {
        mFirstSound += mSoundCounts[earlier];
    }
    mSoundsPlayed = 0;
    const Vector2& position = mPositions[panel];
    const Rect& start = mStartRects[panel];
    const Rect& end = mEndRects[panel];
    // Whatever the last panel left in the queue must go first, since a touch can cut its movement
    // short.
    mController.clearQueue();
    mController.setMovement(position + start.upper_left, start.size);
    mController.queueMovement(position + end.upper_left, end.size, mDurations[panel], mPrePauses[panel],
                              mPostPauses[panel], false);
    ++mNextPanel;
    // Sound and shake delays count from here. A sound with delay 0 is therefore due in the same
    // update that brings in its panel.
    mPanelTime = 0.0f;
    mTransitionStarted = false;
    return 1;
}

// Returns true if a transition was started. A panel gets one at most, as mTransitionStarted stays
// set until advancePanel moves on.
bool ComicStrip::_startPanelTransition() {
    int panel = getPanelOnShow();
    if (!_hasPanel(panel) || mTransitionStarted || mTransitionKinds[static_cast<size_t>(panel)] == NoTransition) {
        return false;
    }
    int kind = mTransitionKinds[static_cast<size_t>(panel)];
    TransitionLoader::TransitionLoaderParameters parameters = {static_cast<unsigned int>(kind), nullptr};
    TransitionLoader::transitionFromNameDefault(&parameters);
    if (!parameters.result) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "ComicStrip - panel %d names transition kind %d, which is none; it changes without one\n",
                       panel, kind);
        // Forgetting the unknown kind keeps the message from being logged again for this panel.
        mTransitionKinds[static_cast<size_t>(panel)] = NoTransition;
        return false;
    }
    mTransition.reset(parameters.result);
    mTransition->setup(mTransitionLengths[static_cast<size_t>(panel)]);
    mTransitionStarted = true;
    return true;
}

bool ComicStrip::update(float dt) {
    mPanelTime += dt;
    mCamera.update(dt);
    mController.update(dt);
    // The order of the tests matters: _startPanelTransition has side effects and must run only
    // when the camera rests and no transition is running. If a transition ended without covering,
    // mTransitionStarted is still set, so the panel changes here without a second one.
    if (!mController.isAnimating() && !mTransition && !_startPanelTransition()) {
        advancePanel();
    }
    if (mTransition) {
        _updateTransition(dt);
    }
    if (_hasPanel(getPanelOnShow())) {
        _playDueSound();
        _shakeWhenDue();
    }
    // True once the camera rests and no panel is left to advance to; a transition still running
    // does not hold this back.
    return !mController.isAnimating() && mNextPanel >= mPanelCount;
}

void ComicStrip::_updateTransition(float dt) {
    unsigned int phase = mTransition->update(dt);
    // The panel changes while the cover hides it. The transition lives on until PHASE_DONE to
    // uncover the new panel.
    if (phase == Transition::PHASE_COVERED) {
        advancePanel();
    } else if (phase == Transition::PHASE_DONE) {
        mTransition.reset();
    }
}

void ComicStrip::_playDueSound() {
    size_t panel = static_cast<size_t>(getPanelOnShow());
    // Plays at most one sound per update, in list order, so a sound waits for those before it:
    // with delays 2.0 and 0.5 the second follows in the update after the first.
    if (mSoundsPlayed >= mSoundCounts[panel]) {
        return;
    }
    size_t sound = static_cast<size_t>(mFirstSound + mSoundsPlayed);
    if (mPanelTime >= mSoundDelays[sound]) {
        SoundManager::getInstancePtr()->playSoundFromGroup(mSoundGroups[sound], 1.0f, 1.0f);
        ++mSoundsPlayed;
    }
}

void ComicStrip::_shakeWhenDue() {
    size_t panel = static_cast<size_t>(getPanelOnShow());
    int shake = mCameraShakes[panel];
    if (shake == 0 || mPanelTime < mCameraShakeDelays[panel]) {
        return;
    }
    // Kinds 1 and 2 shake alike; other non-zero values are cleared below without a shake.
    if (shake == 1 || shake == 2) {
        mCamera.halfShake(1.5f, 4.0f, 0.5f);
    }
    // Zero marks the shake as done; otherwise it would start again in each later update of this
    // panel.
    mCameraShakes[panel] = 0;
}

void ComicStrip::draw(SpriteBatch& batch) {
    mCamera.updateViewport();
    // Covers the panel on show and the two after it, as the camera's view may reach past one
    // panel. The range can run off either end, so _hasPanel is tested before the cast to size_t.
    for (int panel = mNextPanel - 1; panel <= mNextPanel + 1; ++panel) {
        if (!_hasPanel(panel) || !mTextures[static_cast<size_t>(panel)]) {
            continue;
        }
        size_t index = static_cast<size_t>(panel);
        const Vector2& position = mPositions[index];
        const Vector2& size = mSizes[index];
        batch.drawQuad(1, mTextures[index], Vector2(position.x, -position.y), 0.0f, Vector2(size.x, -size.y),
                       Color(255, 255, 255, 255), Multiply);
    }
    if (mTransition) {
        // The queued panels go out before the strip's viewport is undone, and the batch is started
        // again so that the caller still holds a started one.
        batch.flush();
        batch.start(SpriteBatch::OptimalLayered);
        mCamera.restoreViewport();
        mTransition->draw();
    }
}

// Returns 0 for a touch that has no effect, as during a transition. With the camera at rest it
// goes straight to the next panel; during a movement it cuts that short, through the panel's
// transition if it has one.
int ComicStrip::handleTouch() {
    if (mTransition) {
        return 0;
    }
    if (!mController.isAnimating()) {
        return advancePanel();
    }
    if (!_startPanelTransition()) {
        advancePanel();
    }
    return 1;
}

}  // namespace Vorlane
