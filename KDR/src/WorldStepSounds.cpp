/*
 * Drives the world's looping sounds from timers, each call taking the length of the step. Algae,
 * mix, spout, steam, balloon and switch sounds share runTimedSound, which starts or resumes a
 * sound while its time lasts. Fans, plops and rock scraping follow rules of their own. A sound is
 * paused, not stopped, when its time is up, and a timer goes on running even if its sound is null.
 */
#include "World.h"

#include "Math/MathHelpers.h"
#include "Sound/SoundEffectInstance.h"

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// The numbers are compared directly with the result of getState(), so they must stay equal to the
// ones it returns.
enum SoundState : int { Playing = 0, Paused = 1, Stopped = 2 };

const float kSteamFadeTime = 0.15f;
const float kRockScrapeFadeTime = 0.25f;
const float kManyPlopsMean = 5.0f;
const float kPlopLoopMinimum = 0.4f;
const float kManyPlopsLockOut = 1.0f;
const float kPlopPitchRise = 0.001f;
const float kPlopPitchTop = 5.0f;

typedef SharedPtr<SoundEffectInstance> SoundPtr;

// A stopped sound is left stopped, so its next start goes through play() and not resume().
void pauseIfPlaying(const SoundPtr& sound) {
    if (sound && sound->getState() == Playing) {
        sound->pause();
    }
}

// A stopped sound starts, a paused one goes on; a playing one is left alone.
void keepPlaying(const SoundPtr& sound) {
    const int state = sound->getState();
    if (state == Stopped) {
        sound->play(1.0f);
    } else if (state == Paused) {
        sound->resume();
    }
}

// A looping sound that plays while its remaining time lasts. A pitch is given to the
// sound while it plays; a steam fade sets the volume from the time that is left.
void runTimedSound(float& time, const SoundPtr& sound, float stepTime, const float* pitch = nullptr,
                   bool steamFade = false) {
    if (time <= 0.0f) {
        pauseIfPlaying(sound);
        return;
    }
    time -= stepTime;
    if (!sound) {
        return;
    }
    if (steamFade) {
        // With 0.09 left the volume is 0.09 / 0.15 = 0.6; above 0.15 it stays at full.
        sound->setVolume(clampf(time / kSteamFadeTime, 0.0f, 1.0f));
    }
    // Tested again after the subtraction, so the sound pauses in the very step its time runs out
    // and not one call later.
    if (time <= 0.0f) {
        pauseIfPlaying(sound);
        return;
    }
    const int state = sound->getState();
    if (state == Stopped) {
        sound->play(1.0f);
    } else if (state == Paused) {
        sound->resume();
    } else if (pitch) {
        sound->setPitch(*pitch);
    }
}

}  // namespace

void World::_updateLoopingSounds(float stepTime) {
    // The shortest list sets the bound, so an entry lacking its sound, time or pitch is not
    // touched.
    const size_t algae = std::min({mAlgaeSounds.size(), mAlgaeSoundTimes.size(), mAlgaeSoundPitches.size()});
    for (size_t i = 0; i < algae; ++i) {
        runTimedSound(mAlgaeSoundTimes[i], mAlgaeSounds[i], stepTime, &mAlgaeSoundPitches[i]);
    }
    for (size_t i = 0; i < std::min(mMixSounds.size(), mMixSoundTimes.size()); ++i) {
        runTimedSound(mMixSoundTimes[i], mMixSounds[i], stepTime);
    }
    for (size_t i = 0; i < std::min(mSpoutSounds.size(), mSpoutSoundTimes.size()); ++i) {
        runTimedSound(mSpoutSoundTimes[i], mSpoutSounds[i], stepTime);
    }
    runTimedSound(mSteamSoundTime, mSteamSound, stepTime, nullptr, true);
    runTimedSound(mBalloonSoundTime, mBalloonSound, stepTime);
    runTimedSound(mSpoutSwitchSoundTime, mSpoutSwitchSound, stepTime);
}

void World::_updateYSwitchSound(float stepTime) { runTimedSound(mYSwitchSoundTime, mYSwitchSound, stepTime); }

// A fan sound fades in while a fan using it is on and out over FAN_ACTIVATE_LENGTH once
// none is; its time is -1 when it rests.
void World::_updateFanSounds(float stepTime) {
    const float length = FAN_ACTIVATE_LENGTH;
    bool firstActive = false;
    const size_t fans = std::min({mFanSounds.size(), mFanSoundTimes.size(), mFanSoundModes.size()});
    for (size_t i = 0; i < fans; ++i) {
        float& time = mFanSoundTimes[i];
        const SoundPtr& sound = mFanSounds[i];
        // An exact compare works because the rest value is stored as the literal -1, which a float
        // holds exactly.
        if (time == -1.0f) {
            pauseIfPlaying(sound);
            continue;
        }
        if (mFanSoundModes[i] == 0) {
            if (time < length) {
                time += stepTime;
                if (time >= length) {
                    time = -1.0f;
                }
            }
        } else if (time > 0.0f) {
            time -= stepTime;
        }
        if (!sound) {
            continue;
        }
        keepPlaying(sound);
        const float first = mFanSoundTimes[0] / length;
        sound->setVolume(clampf(lerp(1.0f, 0.0f, first), 0.0f, 1.0f));
        if (i == 0) {
            firstActive = true;
        } else if (i == 1) {
            // While the first sound is active, the second grows from 0.4 to 1.0 as the first
            // fades; halfway it is at 0.7. This needs index 0 to be handled before index 1.
            sound->setVolume(firstActive ? lerp(0.4f, 1.0f, first) : 1.0f);
        }
    }
}

void World::_updatePlopSounds(float stepTime) {
    if (mManyPlopsTime > 0.0f) {
        mManyPlopsTime -= stepTime;
    }
    // The count must enter the history before it is cleared for the next step.
    mPlopCounts.push(mPlopsThisStep);
    mPlopsThisStep = 0;
    float mean = 0.0f;
    for (int i = 0; i < mPlopCounts.size(); ++i) {
        mean += static_cast<float>(mPlopCounts.goBack(i));
    }
    mean /= static_cast<float>(std::max(1, mPlopCounts.size()));

    if (mean > 0.0f) {
        if (mean >= kManyPlopsMean) {
            pauseIfPlaying(mPlopLoopSound);
            mPlopLoopTime = 0.0f;
            if (mManyPlopsSound && mManyPlopsSound->getState() == Stopped) {
                mManyPlopsSound->play(1.0f);
            }
            mManyPlopsTime = kManyPlopsLockOut;
        } else {
            // A mean above 0 but under 5 keeps the loop alive for at least 0.4; a longer time
            // already set is kept.
            mPlopLoopTime = std::max(mPlopLoopTime, kPlopLoopMinimum);
        }
    }
    // The lock-out shrinks a second time here, so it lasts half its length.
    if (mManyPlopsTime > 0.0f) {
        mPlopLoopTime = 0.0f;
        mManyPlopsTime -= stepTime;
    }
    if (mPlopLoopTime <= 0.0f) {
        pauseIfPlaying(mPlopLoopSound);
        mPlopLoopPitch = 1.0f;
        return;
    }
    mPlopLoopTime -= stepTime;
    // The pitch rises per call, not per unit of time: from 1.0 it takes about 4000 calls without a
    // break to reach 5.0. Once the loop time is used up, it starts again from 1.0.
    mPlopLoopPitch = std::min(mPlopLoopPitch + kPlopPitchRise, kPlopPitchTop);
    if (!mPlopLoopSound) {
        return;
    }
    if (mPlopLoopTime <= 0.0f) {
        pauseIfPlaying(mPlopLoopSound);
    } else {
        keepPlaying(mPlopLoopSound);
    }
    mPlopLoopSound->setPitch(mPlopLoopPitch);
}

// Starts nothing itself; it fades a scrape that is already playing and pauses it at the end. With
// 0.1 left the volume is 0.1 / 0.25 = 0.4.
void World::_updateRockScrape(float stepTime) {
    if (mRockScrapeTime <= 0.0f) {
        pauseIfPlaying(mRockScrapeSound);
        return;
    }
    mRockScrapeTime -= stepTime;
    if (mRockScrapeSound) {
        mRockScrapeSound->setVolume(mRockScrapeTime / kRockScrapeFadeTime);
    }
}

}  // namespace Cascadoria
