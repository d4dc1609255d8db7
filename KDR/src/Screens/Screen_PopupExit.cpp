// The results popup's buttons, back key and stacking, and the steps of its frame beside the
// reveal: the score counter, the callout lines, the exit that replays or advances the level
// and opens the curtain on it, the collectible's rays and the restart of a challenge.
#include "Screens/Screen_Popup.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"
#include "Screens/Screen_RodurTest.h"

#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/Logger.h"
#include "Text/StringHelper.h"

using namespace Vorlane;
using namespace CascadoriaConstants;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// The step is added once per update and isn't scaled by the frame time, so a higher score takes
// more updates to count up: 1000 points need 77, which is 76 full steps to 988 and a last one cut
// short.
const int kCounterStep = 13;
const float kFadeOutLength = 0.25f;
const float kPanelsAwayLength = 0.25f;
const float kPanelsFadeLength = 0.1f;
const float kCloseHold = 0.55f;
const float kCalloutFadeIn = 0.25f;
const float kCalloutShown = 0.275f;
// The fade out takes 0.25 seconds from here, so a line is clear at 1.5 and its slot ends just
// after, at 1.525.
const float kCalloutFadeStart = 1.25f;
const float kCalloutEnd = 1.525f;

void stopMusic() { SoundManager::getInstancePtr()->stopMusic(); }

}  // namespace

// ---- Buttons and leaving ----------------------------------------------------------------

void Screen_Popup::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    // Presses are dropped until the reveal has reached stage 7. Stage 8, the exit, also passes
    // this test, which is why the replay and next buttons check mExiting themselves.
    if (mStage < 7) {
        return;
    }
    switch (widgetId) {
        case 0:
            if (mExiting) {
                return;
            }
            _startExit(true, false);
            if (mLikeSucceeded) {
                _requestLikeCount();
            }
            break;
        case 1:
            if (mExiting) {
                return;
            }
            // The order of these tests picks the destination: kind 2 goes first, then bonus,
            // secret and challenge levels share the back key's choice, and the next level is
            // entered only when it can be unlocked.
            if (mCharacterKind == 2) {
                _leaveTo(ST_Collectibles);
            } else if (GameSettings::currentLevelIsBonus || GameSettings::currentLevelIsSecret || mChallengeID >= 0) {
                backKeyPressed();
            } else if (GameSettings::nextLevelUnlockable()) {
                _startExit(false, true);
            } else {
                goLevelSelect();
            }
            break;
        case 2:
        case 291:
            goLevelSelect();
            break;
        case 3:
            stopMusic();
            // Nothing is popped here, unlike in _leaveTo(), so the popup stays on the stack below
            // the new screen.
            ScreenManager::pushScreen(mCharacterKind == 1 ? ST_FoodPyramid : ST_Collectibles);
            _commitWithStandardFade();
            break;
        case 500:
            _pressLike();
            break;
        default:
            break;
    }
}

void Screen_Popup::_startExit(bool replay, bool exitLeft) {
    // Keep the old clock before it is reset: _fadeResultsOut() needs it to continue the fade of
    // label 272 from the opacity it had when the button was pressed.
    mStageTimeAtExit = mStageTime;
    mExiting = true;
    mStageTime = 0.0f;
    mStage = 8;
    mReplay = replay;
    if (exitLeft) {
        mExitLeft = true;
    }
    mLevelRequested = false;
    _particleFadeOut();
}

// Begins a replay without the stage test of handleEvent(). A call during an exit is ignored,
// because clearing the clock and mLevelRequested again would repeat the fade and request the level
// twice.
void Screen_Popup::startExiting() {
    if (mExiting) {
        return;
    }
    mExiting = true;
    mStageTime = 0.0f;
    mStage = 8;
    mReplay = true;
    mLevelRequested = false;
}

void Screen_Popup::goLevelSelect() { _leaveTo(ST_LevelSelect); }

// Every way out replaces the stack once: a second press during the fade would stack a
// second copy of the screen it leads to.
void Screen_Popup::_leaveTo(unsigned int screen) {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    stopMusic();
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(screen);
    _commitWithStandardFade();
}

void Screen_Popup::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    const bool bonusOrSecret = GameSettings::currentLevelIsBonus || GameSettings::currentLevelIsSecret;
    // A challenge is tested first, so a bonus or secret level played as a challenge still returns
    // to the challenge list.
    if (mChallengeID >= 0) {
        _leaveTo(ST_Challenges);
        return;
    }
    if (!bonusOrSecret) {
        goLevelSelect();
        return;
    }
    const std::string& pack = GameSettings::currentLevelPackName;
    // This one level is matched by name before the secret test, so it leads to the credits whether
    // or not it is marked secret.
    if (GameSettings::currentLevelName == "LN_SB3") {
        _leaveTo(ST_Credits);
    } else if (GameSettings::currentLevelIsSecret) {
        _leaveTo(ST_MainMenu);
    } else if (pack == "LP_BONUS_BARTLE") {
        _leaveTo(ST_Challenges);
    } else {
        // The other bonus packs are shown in the collection, as "LP_BONUS" is.
        _leaveTo(ST_Collectibles);
    }
}

void Screen_Popup::beingStacked() {
    CDScreen::beingStacked();
    // In curtain-only mode the popup keeps drawing and updating under another screen, so a curtain
    // in motion can finish. Otherwise it freezes until regainedTop().
    mDrawEnabled = mCurtainOnly;
    mUpdateEnabled = mCurtainOnly;
    if (mMusic) {
        mMusic->stop();
    }
}

void Screen_Popup::regainedTop() {
    mDrawEnabled = true;
    mUpdateEnabled = true;
    SoundManager* sound = SoundManager::getInstancePtr();
    sound->pauseMusic();
    if (mMusic) {
        mMusic->play(1.0f);
    }
    if (mChallengeID >= 0) {
        if (sound->isMusicPlaying()) {
            sound->stopMusic();
        }
        // The restart is only flagged here. update() performs it as the last step of its next
        // frame, after the stages and the exit have run.
        mRestartChallengePending = true;
    }
}

// ---- Counter and callouts ---------------------------------------------------------------

void Screen_Popup::_updateScoreCounter() {
    // A negative value means the count has not begun; _stagePanelsAndStars() sets it to 0 when the
    // score rows are due.
    if (mShownScore < 0) {
        return;
    }
    // The last step is clamped to the score. With 100 points the label goes 13, 26 and so on to
    // 91, then 100 instead of 104.
    mShownScore = mShownScore + kCounterStep <= mScore ? mShownScore + kCounterStep : mScore;
    _setText(15, StringHelper::intToStr(mShownScore));
}

void Screen_Popup::_updateCallouts(float dt) {
    const int count = static_cast<int>(mMessages.size());
    if (mStage <= 3 || mExiting || mMessageIndex >= count) {
        return;
    }
    mMessageTime += dt;
    const Color clear(0, 0, 0, 0);
    if (mMessageTime < kCalloutShown) {
        _textColour(26, clear.lerp(mMessageColor, mMessageTime / kCalloutFadeIn));
        // The clock was 0 before this update's dt was added, so equality marks the first frame of
        // a line and its text is set then, while it is still almost clear.
        if (mMessageTime == dt) {
            _setText(26, mMessages[mMessageIndex]);
        }
        return;
    }
    // The last line stays on screen unless mFadeLastMessage asks for it to go. Its clock keeps
    // running but has no further effect.
    if (mMessageIndex + 1 >= count && !mFadeLastMessage) {
        return;
    }
    if (mMessageTime > kCalloutEnd) {
        ++mMessageIndex;
        // The clock must return to exactly 0, or the first-frame test above would miss the next
        // line and its text would not be set.
        mMessageTime = 0.0f;
        _textColour(26, clear);
    } else if (mMessageTime > kCalloutFadeStart) {
        _textColour(26, mMessageColor.lerp(clear, (mMessageTime - kCalloutFadeStart) / 0.25f));
    }
}

// ---- The exit sequence ------------------------------------------------------------------

void Screen_Popup::_updateExit(float dt) {
    // Curtain-only mode skips the slow part of both timed phases: the clock is lifted to 0.25,
    // which still passes the <= tests once, so a single frame puts everything in its faded state
    // before the next step begins.
    if (mCurtainOnly) {
        dt *= 0.3f;
        mStageTime = std::max(mStageTime, kFadeOutLength);
    }
    const Vector2 screen = ScreenCoord::getScreenResolution();
    // Until the level is ready the exit first fades the results and then polls _switchLevel() on
    // every update. That call resets the clock, so the part below starts again from 0.
    if (!mLevelReady) {
        if (mStageTime <= kFadeOutLength) {
            mStageTime += dt;
            _fadeResultsOut();
        } else {
            _switchLevel();
        }
        return;
    }
    if (mStageTime <= kPanelsAwayLength) {
        mStageTime += dt;
        const float f = mStageTime / kPanelsFadeLength;
        mLightingTint = mLightingColor.lerp(Color(0, 0, 0, 0), f);
        if (mCharacterKind == 0) {
            for (int id : {23, 33}) {
                _blend(id, Color::White.lerp(Color(0, 0, 0, 0), f));
            }
        }
        return;
    }
    mStageTime += dt;
    // The panel starts to slide when the clock passes 0.25 and needs 0.1 seconds, so it is gone at
    // 0.35. The lighting has faded by then, since its own 0.1 seconds began at 0.
    const float c = _ease(mEaseInOutCurve, (mStageTime - kPanelsAwayLength) / kPanelsFadeLength);
    const Vector2 rest = mLayoutVectors[1];
    const Vector2 away(mExitLeft ? -0.75f * screen.x : 1.75f * screen.x, rest.y);
    _place(24, rest.lerp(away, c));
    if (mCharacterKind == 2) {
        const Vector2 stage = mLayoutVectors[2];
        for (int id : {200, 201}) {
            _place(id, stage.lerp(Vector2(stage.x, 1.05f * screen.y), c));
        }
    }
}

void Screen_Popup::_fadeResultsOut() {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    // The clock was advanced before this call, so the last frame of the fade has t at 1 or a
    // little above and nothing is left half visible.
    const float t = mStageTime / kFadeOutLength;
    const Color clear(0, 0, 0, 0);
    const Color c = Color::White.lerp(clear, t);
    const float eased = _ease(mEaseInOutCurve, t);
    if (mMusic && GameSettings::musicOn) {
        SoundManager::getInstancePtr()->setMusicVolume(lerp(1.0f, 0.0f, t));
    }
    mCharacterColor = c;
    mGlowAlpha = lerp(40.0f, 0.0f, t);
    for (int id = 16; id <= 22; ++id) {
        _blend(id, c);
    }
    for (int id = 8; id <= 15; ++id) {
        _textColour(id, c);
    }
    _textColour(5, c);
    // _updateCallouts() stops as soon as mExiting is set, so a last line left standing has to be
    // faded here.
    if (!mMessages.empty() && !mFadeLastMessage) {
        _textColour(26, mMessageColor.lerp(clear, t));
    }
    if (mCollectibleID != -1) {
        // Twice the rate clears the collectible in 0.125 seconds, half the time the rest takes.
        _blend(27, Color::White.lerp(clear, 2.0f * t));
        _blend(29, Color::White.lerp(clear, 2.0f * t));
        _textColour(28, mCollectibleTextColor.lerp(clear, 2.0f * t));
    }
    if (mCharacterKind == 1) {
        for (int id = 50; id <= 58; ++id) {
            _blend(id, c);
        }
    }
    if (mCharacterKind == 1 && mChallengeID >= 0) {
        _textColour(40, c);
        _textColour(41, c);
    }
    if (mShowLikeButton) {
        const Vector2 away(screen.x, 0.0f);
        _place(500, mLayoutVectors[11].lerp(mLayoutVectors[11] + away, eased));
        _place(501, mLayoutVectors[12].lerp(mLayoutVectors[12] + away, eased));
    }
    _place(0, mLayoutVectors[3].lerp(Vector2(-0.5f * screen.x, mLayoutVectors[3].y), eased));
    _place(1, mLayoutVectors[4].lerp(Vector2(1.5f * screen.x, mLayoutVectors[4].y), eased));
    // Vector 5 is the button's resting place and vector 10 its way out. _stageCollectible()
    // rewrites both when it moves the button aside.
    _place(2, mLayoutVectors[5].lerp(mLayoutVectors[10], eased));
    if (mCollectibleID != -1) {
        _place(3, mLayoutVectors[6].lerp(Vector2(1.5f * screen.x, mLayoutVectors[6].y), eased));
    }
    if (mChallengeID >= 0) {
        _place(291, mLayoutVectors[9].lerp(Vector2(1.5f * screen.x, mLayoutVectors[9].y), eased));
    }
    if (mCharacterKind != 2) {
        return;
    }
    _blend(270, c);
    _textColour(271, mBonusTextColor.lerp(clear, t));
    _blend(280, c);
    _show(2, false);
    if (mStarType == 2) {
        for (int id = 230; id <= 239; ++id) {
            _blend(id, c);
            _blend(id + 20, c);
        }
    }
    if (mHasNewStars) {
        // This repeats the fade of _countMysteryStar() at the moment of the press. Leaving at 1.4
        // seconds gives 0.4, so the label starts 40 percent faded and goes to clear from there.
        const Color h = mBonusTextColor.lerp(clear, clampf(mStageTimeAtExit - 1.0f, 0.0f, 1.0f));
        _textColour(272, h.lerp(clear, t));
    }
}

void Screen_Popup::_switchLevel() {
    Screen_RodurTest* play = _playScreen();
    if (!play) {
        Logger::printf("KDR", Logger::ERROR, "Screen_Popup: no play screen below the results\n");
        return;
    }
    // This method runs on every update until loading ends, so the flag keeps the request to one
    // per exit.
    if (!mLevelRequested) {
        mLevelRequested = true;
        if (mReplay) {
            play->replayLevel(false);
        } else {
            play->nextLevel(false, false);
        }
    }
    if (play->finishedLoading()) {
        if (mMusic) {
            mMusic->stop();
        }
        mLevelReady = true;
        mStageTime = 0.0f;
        // Undoes the pause set at the end of _stageCharacterEntry(). The level has to draw again
        // before the curtain opens on it.
        play->setIsDrawPause(false);
    }
}

void Screen_Popup::_updateCurtainOpening(float dt) {
    if (!mCurtainOpenStarted) {
        Screen_RodurTest* play = _playScreen();
        // mLevelReady and the clock reset come together, so this waits a further 0.25 seconds for
        // the lighting and panels to fade before the curtain moves.
        if (play && play->finishedLoading() && mStageTime > kPanelsAwayLength) {
            if (mExitLeft) {
                _transitionExitLeft(mCurtainDuration);
            } else {
                _transitionExit(mCurtainDuration);
            }
            mCurtainOpenStarted = true;
        }
        return;
    }
    if (_transitionIsMoving()) {
        return;
    }
    // Once the curtain has stopped, the popup stays another 0.55 seconds before it is removed.
    if (mCloseTime <= kCloseHold) {
        mCloseTime += dt;
        return;
    }
    ScreenManager::popScreen();
    // If the mystery show is on the stack, a second pop is queued for it, so that the level is
    // what remains.
    if (ScreenManager::getScreenWithName(ST_MysteryShow)) {
        ScreenManager::popScreen();
    }
    ScreenManager::commitScreenChanges();
    // Popped once: the queue holds the pop until the next update.
    mUpdateEnabled = false;
}

void Screen_Popup::_updateCollectibleRays() {
    if (mCollectibleID == -1 || mStage == 0) {
        return;
    }
    if (Widget* rays = _widget(29)) {
        // The turn is 0.5 per update whatever the frame time, so its speed follows the update
        // rate.
        mSpinAngle += 0.5f;
        rays->setRotation(mSpinAngle);
    }
}

void Screen_Popup::_restartChallenge() {
    const std::string& pack = GameSettings::currentLevelPackName;
    const int index = GameSettings::currentLevelIndex;
    std::string file;
    if (pack.empty()) {
        if (index >= 0 && index < static_cast<int>(GameSettings::mLevelList.size())) {
            file = GameSettings::mLevelList[index];
        }
    } else {
        // The level index is used as a row number in this result, so the sort order has to match
        // the one the index was counted in. Changing it would restart a different level.
        DatabaseIterator rows(LevelInfoFieldNames[LI_Filename], LevelInfoTable,
                              isParameter(LevelInfoFieldNames[LI_PackName]),
                              std::string(LevelInfoFieldNames[LI_ID]) + " ASC, " + LevelInfoFieldNames[LI_IsBonus] +
                                  " ASC",
                              {Property(pack)});
        for (int row = 0; rows.next(); ++row) {
            if (row == index) {
                file = rows.getStringAtIndex(0);
                break;
            }
        }
    }
    // An index outside the list, or a negative one, leaves the name empty. The error is logged and
    // the popup stays as it is.
    if (file.empty()) {
        Logger::printf("KDR", Logger::ERROR, "Screen_Popup: level %d of pack \"%s\" is not in its list\n", index,
                       pack.c_str());
        return;
    }
    GameSettings::goPlayLevel(file, -1, {0, 3, 2, 3});
}

}  // namespace Cascadoria
