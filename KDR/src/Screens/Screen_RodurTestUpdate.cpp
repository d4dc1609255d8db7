// The play screen's frame: pending reloads, the outcome, the HUD, the world stepped at a
// fixed rate, the side character, the slider, the platinum duck and the widgets, in that order.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "Interactive/StarSeed.h"
#include "World.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Screens/Transition.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/ScreenCoord.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"

#include <algorithm>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

// Several steps end the frame early, and whatever follows them, the widgets included, then waits
// for the next frame. The checks for a ready level and a finished reload have to stay ahead of the
// code that uses mWorld without testing it.
void Screen_RodurTest::update(float elapsed, bool) {
    mScreenTime += elapsed;
    if (!mLevelReady || !mWorld) {
        return;
    }
    // Blur is allowed again each frame and switched off below while the camera controller is
    // animating. The suppress flag holds back this permission for a single frame, as it is cleared
    // right after.
    if (!mSuppressMotionBlur) {
        mWorld->setAllowMotionBlur(true);
    }
    mSuppressMotionBlur = false;
    if (!mPaused) {
        mCamera->update(elapsed);
        mCameraController->update(elapsed);
        if (mCameraController->isAnimating()) {
            _setSliderFromCamera();
            mWorld->setAllowMotionBlur(false);
        } else {
            mIntroCameraMove = false;
        }
        if (mIntroCameraMove) {
            mWorld->setAllowMotionBlur(false);
        }
        _updateMusicFadeIn(elapsed);
        _updateTitleCard(elapsed);
    }
    if (mTiltPromptSprite) {
        mTiltPromptSprite->update(elapsed);
    }
    if (_onTiltLevel() && !mPaused) {
        if (mBonusExitRequested) {
            _leaveBonusLevel();
            return;
        }
        _updateBonusLevel(elapsed);
    }
    // The delay lets at least one frame pass before the screens change: at 60 frames a second the
    // first pass raises it from 0 to about 0.017, and the second leaves the pack.
    if (mPackEndPending) {
        if (mPackEndDelay < 0.01f) {
            mPackEndDelay += elapsed;
        } else {
            _leavePack();
        }
    }
    // False means the level was just swapped or is about to be, so the old outcome and world must
    // not be handled further in this frame.
    if (!_advanceReload(elapsed)) {
        return;
    }
    _detectLoss();
    _detectWin(elapsed);
    _runEndDelay(elapsed);
    _endLevel();
    _updateDuckCounters();
    if (!mPaused) {
        // The view's rectangle is centred on the camera: position (10, 15) and size (20, 30) give
        // (0, 0) to (20, 30). It is refreshed before _updateSideCharacter compares it with the
        // world's lower edge.
        const Vector2 position = mCamera->getPosition();
        const Vector2 half = mCamera->getSize() / 2.0f;
        mViewBounds = AABB(position - half, position + half);
        // Play time stands still during fades and after a win, so only real play is counted.
        if (!mTransition && !ScreenManager::isTransitioning() && !mWorld->isGameWon()) {
            mPlayTime += elapsed;
        }
        _updateCollectibleIcon(elapsed);
        _updateIdleAnimation(elapsed);
        _updateIntroFocus(elapsed);
        _updateDigHint(elapsed);
        _updateZoomHint(elapsed);
        _stepWorld(elapsed);
        _updateSideCharacter(elapsed);
        if (mZoomSlider) {
            _clipCameraToWorld();
            _moveSliderTowardsHome(elapsed);
        }
    }
    _updateTobbleButtonPlacement();
    if (!mPaused) {
        _startPlatinumDuck();
        _updatePlatinumDuckPS(elapsed);
    }
    _countDownRelaunch();
    mWidgetManager->update(elapsed);
}

// Drives a retry or level change over several frames: fade until covered, swap the level on the
// next frame, then fade out. Returns true when the rest of the frame may run, which includes
// having no reload at all.
bool Screen_RodurTest::_advanceReload(float elapsed) {
    if (!mTransition || (!mReplaying && !mNextLevelPending)) {
        return true;
    }
    if (mTransitionCovered) {
        mTransitionCovered = false;
        const bool replay = mReplaying;
        if (replay) {
            mPaused = false;
        }
        // The world and what depends on it are cleared together: mTobble is tested for null
        // elsewhere, and mLevelReady makes update stop early until the new level is ready.
        delete mWorld;
        mWorld = nullptr;
        mTobble = nullptr;
        mLevelPartLoaded = false;
        mLevelReady = false;
        if (replay) {
            const std::string file = _replayLevelFile();
            // Without a commit this only counts one more attempt; nothing is written to the
            // database.
            preloadLevel(false);
            loadLevel(file, std::string());
        } else {
            loadLevel(mNextLevelFile, mNextMetaFile);
        }
        return false;
    }
    // A retry's fade moves at most a thirtieth of a second per frame, so a half-second hitch while
    // loading does not jump over it.
    const float step = mReplaying ? std::clamp(elapsed, 0.0f, 1.0f / 30.0f) : elapsed;
    const unsigned int phase = mTransition->update(step);
    if (phase == Transition::PHASE_COVERED) {
        // A retry does not end the frame here: the old world runs once more under the cover and is
        // replaced on the next frame.
        mTransitionCovered = true;
        // The next level loads on the following frame; this one ends here.
        if (mNextLevelPending && !mReplaying) {
            return false;
        }
    } else if (phase == Transition::PHASE_DONE) {
        // Releasing the transition lets replayLevel accept a new request, and the back key works
        // again.
        delete mTransition;
        mTransition = nullptr;
        mReplaying = false;
        mNextLevelPending = false;
        mBackKeyLatched = false;
    }
    return true;
}

// The character reacts when the view first drops below the world, for example a view bottom of -2
// against a world bottom of 0. mWasShowingBottom limits the animation to that change, and the
// actor is advanced only while the area is in view.
void Screen_RodurTest::_updateSideCharacter(float elapsed) {
    if (!mBartleActor || mCameraController->isAnimating()) {
        return;
    }
    mShowingBottom = mWorld->getBounds().min.y > mViewBounds.min.y;
    if (mShowingBottom) {
        if (!mWasShowingBottom) {
            if (mTobble) {
                mTobble->playAnimation("TouchSpooked", SkeletonActor::ASS_SOUNDS_ON, 0.0f, APM_ONCE, 0, true);
            }
            const bool chuckle = std::rand() % 10 < 5;
            mBartleActor->playAnimation(chuckle ? "TouchChuckle" : "IdleFrustratedStrong", SkeletonActor::ASS_SOUNDS_ON,
                                        0.0f, APM_ONCE, -1, true);
        }
        mBartleActor->update(elapsed);
    }
    mWasShowingBottom = mShowingBottom;
}

// Starts the introduction once, while the stage is 0. The first duck's type decides for all of
// them, so the list must not be empty when a duck is available. Types 1 and 3 get the full
// sequence only if not shown before and mHeavyIntro is set; type 2 gets it regardless.
void Screen_RodurTest::_startPlatinumDuck() {
    if (!mWorld->getPlatinumDuckAvailable() || mPlatinumDuckStage != 0) {
        return;
    }
    const std::vector<StarSeed*>& ducks = mWorld->getPlatinumDucks();
    const int type = ducks.front()->getStarType();
    const bool show = (type == 1 && !mMegaIntroShown && mHeavyIntro) ||
                      (type == 3 && !mTeleportIntroShown && mHeavyIntro) || type == 2;
    if (show) {
        mPlatinumDuckPos = type == 2 ? mWorld->getMysteryDuckPosForBabies() : mWorld->getPlatinumDuckPosition();
        _goNextPlatinumDuckPS();
        return;
    }
    for (StarSeed* duck : ducks) {
        duck->triggerPlatinumLightIntro(1.0f);
    }
    // Any stage other than 0 stops this method from running again.
    mPlatinumDuckStage = 7;
}

// A count of 3 relaunches on the third call, and 0 means nothing is pending. The level's own
// challenge goes before the mystery one.
void Screen_RodurTest::_countDownRelaunch() {
    if (mRelaunchFrames < 1 || --mRelaunchFrames != 0) {
        return;
    }
    const std::string name = mLevelFile.substr(0, mLevelFile.rfind('.'));
    if (mChallengeAvailable >= 0) {
        GameSettings::goPlayLevel(name, mChallengeAvailable, {0, 1, 2});
    } else {
        GameSettings::goPlayLevel(name, mMysteryChallengeAvailable, {3, 0, 2});
    }
}

// Whole steps are taken from the saved-up time and the rest is kept: 2.5 steps' worth runs two
// updates and carries half a step over. mGameSpeed changes the length of a step, not their number,
// while preUpdate and postUpdate run once per frame even without a step.
void Screen_RodurTest::_stepWorld(float elapsed) {
    mPhysicsAccumulator += elapsed * PhysicsUpdateScaleFactor;
    mWorld->preUpdate(elapsed);
    // The cooldown counts upwards from a positive value, and 0 means it is not running.
    if (mTapCooldown > 0.0f) {
        mTapCooldown += elapsed;
        if (mTapCooldown >= TOBBLE_COOLOFF_TIME) {
            mTapCooldown = 0.0f;
        }
    }
    while (mPhysicsAccumulator >= PhysicsUpdateRate) {
        mWorld->update(mGameSpeed * PhysicsUpdateRate);
        mPhysicsAccumulator -= PhysicsUpdateRate;
    }
    mWorld->postUpdate(elapsed);
}

// An inactive slider slides off to the left, an active one back home, a screen width a second.
void Screen_RodurTest::_moveSliderTowardsHome(float elapsed) {
    const Vector2 current = mZoomSlider->getLocalPosition();
    float targetX = mSliderHomePos.x;
    if (!mSliderActive) {
        targetX -= ScreenCoord::toScreen(ScreenCoord(0.3f, 0.0f)).x;
    }
    const Vector2 target(targetX, current.y);
    const Vector2 offset = target - current;
    const float distance = offset.length();
    const float step = ScreenCoord::toScreen(ScreenCoord(1.0f, 0.0f)).x * elapsed;
    // Snapping avoids both overshooting and a division by zero. With a step of 100, a distance of
    // 250 moves by a factor of 0.4, while a distance of 60 lands on the target.
    if (distance <= step || distance == 0.0f) {
        mZoomSlider->setLocalPosition(target);
        return;
    }
    mZoomSlider->setLocalPosition(current + offset * (step / distance));
}

}  // namespace Cascadoria
