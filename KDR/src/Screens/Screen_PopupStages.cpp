// The results popup's frame: the order of its steps, the reveal stages, the ambient particles
// and the mystery show's finale.
#include "Screens/Screen_Popup.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Screens/Screen_RodurTest.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Text/StringHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Vorlane;
using namespace CascadoriaConstants;

namespace Cascadoria {

namespace {

// The curtain moves by this fixed step on every update, about a thirtieth of a second, so a long
// frame doesn't make it skip ahead.
const float kCurtainStep = 0.033333f;
const float kEntryLength = 0.3f;
const float kStarLength = 0.15f;
const float kRowInterval = 0.375f;
const float kButtonsLength = 0.25f;
const float kCollectibleLength = 0.5f;
const float kConversionFade = 0.5f;
const float kConversionPop = 1.25f;
const int kWinSoundGroup = 243;
const int kSpotlightCloseSoundGroup = 11;

Color fade(float x) { return Color(0, 0, 0, 0).lerp(Color::White, x); }

Vector2 squash(float bounce) { return Vector2(1.0f + (bounce - 1.0f) / 2.0f, 1.0f - (bounce - 1.0f) / 2.0f); }

}  // namespace

// At least one star's time is used even for no stars, since the panels need those 0.15 seconds to
// fade in. Two stars give 0.3 seconds, and three or more give 0.45.
float Screen_Popup::starStageDuration(int stars) {
    return static_cast<float>(std::max(1, std::min(stars, 3))) * kStarLength;
}

void Screen_Popup::update(float dt, bool) {
    if (!mUpdateEnabled) {
        return;
    }
    // This has to come before _updateCurtainOpening(), which passes the duration on when it starts
    // the curtain.
    if (mCurtainOnly && mExiting) {
        mCurtainDuration = 0.5f;
    }
    mTotalTime += dt;
    mWidgetManager->update(dt);
    if (mCharacterActor) {
        mCharacterActor->update(dt);
    }
    _transitionUpdate(kCurtainStep);
    // Runs ahead of _updateExit(), so a level that becomes ready there is first noticed here on
    // the following update.
    if (mLevelReady) {
        _updateCurtainOpening(dt);
    }
    _updateAmbientParticles(dt);
    if (mBurstParticles) {
        mBurstParticles->updateParticles(dt);
    }
    // The stage comes before the counter and the callouts, so on the frame that reaches stage 4
    // both already see the new state and start at once.
    _updateStage(dt);
    _updateScoreCounter();
    _updateCallouts(dt);
    if (mExiting) {
        _updateExit(dt);
    }
    _updateCollectibleRays();
    if (mRestartChallengePending) {
        // Cleared before the call, so a restart that finds no level file is not tried again on
        // every frame.
        mRestartChallengePending = false;
        _restartChallenge();
    }
}

// The reveal runs from stage 1 to 3, 4 and 5, then through 6 when there is a collectible, and
// rests in 7. Each step resets mStageTime as it hands over. Stage 8 has no case here because
// _updateExit() drives it.
void Screen_Popup::_updateStage(float dt) {
    switch (mStage) {
        case 1:
            _stageCharacterEntry(dt);
            break;
        case 3:
            _stagePanelsAndStars(dt);
            break;
        case 4:
            _stageScoreRows(dt);
            break;
        case 5:
            _stageButtons(dt);
            break;
        case 6:
            _stageCollectible(dt);
            break;
        case 7:
            mStageTime += dt;
            if (mCharacterKind == 2) {
                _updateMysteryFinale(dt);
            }
            break;
        default:
            break;
    }
}

void Screen_Popup::_stageCharacterEntry(float dt) {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    if (mCharacterKind == 0) {
        _show(24, true);
        const Vector2 rest = mLayoutVectors[1];
        // The doubled time brings the panel in from the right within 0.15 seconds, half of the
        // entry, while the pieces of kind 2 rise from below over the full 0.3.
        const float c = _ease(mEaseInOutCurve, 2.0f * mStageTime / kEntryLength);
        _place(24, Vector2(1.75f * screen.x, rest.y).lerp(rest, c));
    } else if (mCharacterKind == 2) {
        const float c = _ease(mEaseInOutCurve, mStageTime / kEntryLength);
        const Vector2 rest = mLayoutVectors[2];
        for (int id : {200, 201}) {
            _show(id, true);
            _place(id, Vector2(rest.x, 1.05f * screen.y).lerp(rest, c));
        }
    }
    // The clock stands still while the curtain moves, so the pieces wait off screen and their
    // entry begins once it has stopped.
    if (!_transitionIsMoving()) {
        mStageTime += dt;
    }
    if (GameSettings::musicOn) {
        SoundManager::getInstancePtr()->setMusicVolume(lerp(0.0f, 1.0f, mStageTime / kEntryLength));
    }
    if (mStageTime < kEntryLength) {
        return;
    }
    mStage = 3;
    mStageTime = 0.0f;
    if (Screen_RodurTest* play = _playScreen()) {
        // From here the level below is not drawn, until _switchLevel() lifts the pause for the
        // next one.
        play->setIsDrawPause(true);
    }
    _startCharacterAnimation();
}

void Screen_Popup::_startCharacterAnimation() {
    if (!mCharacterActor) {
        return;
    }
    // The size follows the screen diagonal relative to 320 by 480. That size gives a scale of
    // 1.75, and 640 by 960 gives 3.5.
    const float scale = 1.75f * ScreenCoord::getScreenResolution().length() / Vector2(320.0f, 480.0f).length();
    mCharacterActor->init(_screenPoint(0.5f, 0.91f), "LevelResults", Vector2(scale, scale), true);
    bool winSound = false;
    // The storyline is tested before the kind, so its animation and win sound apply to kind 0 as
    // well, which has no win sound in the other storylines.
    if (GameSettings::currentStoryline == SL_Bartle) {
        mCharacterActor->playAnimationFromGroup("WinChew", SkeletonActor::ASS_SOUNDS_OFF, APM_LOOP, -1, true);
        winSound = true;
    } else if (mCharacterKind == 0) {
        mCharacterActor->playAnimationFromGroup("Win", SkeletonActor::ASS_SOUNDS_OFF, APM_LOOP, -1, true);
    } else {
        mCharacterActor->playAnimation("TouchChuckleCycle", SkeletonActor::ASS_SOUNDS_OFF, 1.0f, APM_LOOP, -1, true);
        winSound = true;
    }
    if (GameSettings::musicOn && winSound) {
        SoundManager::getInstancePtr()->newSoundSpecific(kWinSoundGroup, 0, mSoundArrived, PropertyList());
    }
}

void Screen_Popup::_stagePanelsAndStars(float dt) {
    mStageTime += dt;
    const float f = mStageTime / kStarLength;
    mLightingTint = Color(0, 0, 0, 0).lerp(mLightingColor, f);
    if (mCharacterKind == 0) {
        for (int id : {23, 33}) {
            _blend(id, fade(f));
            _show(id, true);
        }
    } else if (mCharacterKind == 1) {
        for (int id = 50; id <= 58; ++id) {
            _blend(id, fade(f));
            _show(id, true);
        }
    }
    mCharacterColor = fade(f);
    // This stage can last longer than the 0.15 seconds of the fade, so the factor passes 1 and is
    // clamped to hold the glow at 40.
    mGlowAlpha = lerp(0.0f, 40.0f, clampf(f, 0.0f, 1.0f));
    const bool tenStars = mCharacterKind == 2 && mStarType == 2;
    if (mStageTime <= kStarLength) {
        for (int id = 17; id <= 19; ++id) {
            _show(id, true);
            _blend(id, fade(f));
        }
        if (tenStars) {
            for (int id = 230; id <= 239; ++id) {
                _show(id, true);
                _blend(id, fade(f));
            }
        }
    }
    const int first = tenStars ? 250 : 20;
    // Only the row's own stars exist; a larger count from the inputs grows nothing more.
    const int count = std::min(tenStars ? mMysteryStars : mStars, tenStars ? 10 : 3);
    for (int i = 0; i < count; ++i) {
        if (Widget* star = _widget(first + i)) {
            // Star i begins i times 0.15 seconds into the stage and grows for 0.15, so each starts
            // as the one before it is full. The third runs from 0.3 to 0.45, where
            // starStageDuration(3) ends the stage.
            const float c = _ease(mEaseInOutCurve, (mStageTime - kStarLength * static_cast<float>(i)) / kStarLength);
            star->setBaseSize(Vector2::Zero.lerp(mLayoutVectors[0], c));
        }
    }
    _textColour(5, fade(f));
    _show(5, true);
    // Kind 2 counts up to 12 steps although the row holds ten stars. Ten give 1.5 seconds, and a
    // count of 12 holds the full row for another 0.3.
    const float length = mCharacterKind == 2
                             ? static_cast<float>(std::max(1, std::min(mMysteryStars, 12))) * kStarLength
                             : starStageDuration(mStars);
    if (mStageTime >= length) {
        mStage = 4;
        mStageTime = 0.0f;
        // Zero starts the score counter, which ignores the negative value held until now.
        mShownScore = 0;
    }
}

void Screen_Popup::_stageScoreRows(float dt) {
    mStageTime += dt;
    const bool twoRows = mIsBonusLevel || mCharacterKind == 1;
    for (int row = 0; row < 4; ++row) {
        // Rows start at 0, 0.375, 0.75 and 1.125 seconds. The fourth has no widgets of its own and
        // serves as a pause, so the stage lasts 1.5 seconds; a row left out by twoRows still takes
        // up its time.
        const float start = static_cast<float>(row) * kRowInterval;
        if (mStageTime <= start) {
            continue;
        }
        const float factor = mStageTime > start + kRowInterval ? 1.0f : (mStageTime - start) / kRowInterval;
        const Color colour = fade(clampf(factor, 0.0f, 1.0f));
        if (row < 3 && !(twoRows && row == 2)) {
            for (int id : {8 + row, 12 + row}) {
                _textColour(id, colour);
                _show(id, true);
            }
        }
        if (row == 0) {
            _blend(16, colour);
            _show(16, true);
            // These two belong to the first row in time but not in number. Label 15 is the one the
            // score counter writes to, so it must be visible while the number is climbing.
            for (int id : {11, 15}) {
                _textColour(id, colour);
                _show(id, true);
            }
        }
    }
    if (mCharacterKind == 2) {
        const float g = clampf(mStageTime / kRowInterval, 0.0f, 1.0f);
        _show(270, false);
        _show(271, false);
        _blend(270, fade(g));
        _textColour(271, Color(0, 0, 0, 0).lerp(mBonusTextColor, g));
    }
    if (mStageTime >= (mCharacterKind == 2 ? kRowInterval : 4.0f * kRowInterval)) {
        mStage = 5;
        mStageTime = 0.0f;
    }
}

void Screen_Popup::_stageButtons(float dt) {
    mStageTime += dt;
    const Vector2 screen = ScreenCoord::getScreenResolution();
    const float c = _ease(mEaseInOutCurve, mStageTime / kButtonsLength);
    _place(0, Vector2(-0.5f * screen.x, mLayoutVectors[3].y).lerp(mLayoutVectors[3], c));
    _place(1, Vector2(1.5f * screen.x, mLayoutVectors[4].y).lerp(mLayoutVectors[4], c));
    _place(2, Vector2(mLayoutVectors[5].x, 1.5f * screen.y).lerp(mLayoutVectors[5], c));
    if (mChallengeID >= 0) {
        for (int id : {40, 41}) {
            _textColour(id, fade(mStageTime / kButtonsLength));
            _show(id, true);
        }
    }
    if (mShowLikeButton) {
        const Vector2 away(screen.x, 0.0f);
        _place(500, (mLayoutVectors[11] + away).lerp(mLayoutVectors[11], c));
        // A player who already likes the level gets the label without the button.
        _show(500, !mUserLikes);
        _place(501, (mLayoutVectors[12] + away).lerp(mLayoutVectors[12], c));
        _show(501, true);
    }
    // The buttons are made visible after they have been placed, so they don't flash at an old
    // position before sliding in.
    if (mStageTime != 0.0f) {
        _show(0, true);
        _show(1, true);
        if (!GameSettings::currentLevelIsBonus && !GameSettings::currentLevelIsSecret && mCharacterKind != 2) {
            _show(2, true);
        }
        if (mChallengeID >= 0) {
            _show(291, true);
        }
    }
    if (mStageTime >= kButtonsLength) {
        // Stage 7 is where handleEvent() begins to accept presses, so a collectible delays them by
        // the half second of stage 6.
        mStage = mCollectibleID == -1 ? 7 : 6;
        mStageTime = 0.0f;
    }
}

void Screen_Popup::_stageCollectible(float dt) {
    mStageTime += dt;
    const Vector2 screen = ScreenCoord::getScreenResolution();
    const float c = _ease(mEaseInOutCurve, mStageTime / kCollectibleLength);
    // The button moves over to the column of button 0 and makes room for button 3, which arrives
    // from the right.
    _place(2, mLayoutVectors[5].lerp(Vector2(_position(0).x, mLayoutVectors[5].y), c));
    _place(3, Vector2(1.5f * screen.x, mLayoutVectors[6].y).lerp(mLayoutVectors[6], c));
    _show(3, true);
    // The collectible and its rays wait for the first 0.25 seconds of the slide and then fade in
    // over the remaining 0.25.
    const float e = _ease(mEaseInOutCurve, mStageTime < 0.25f ? 0.0f : (mStageTime - 0.25f) / 0.25f);
    for (int id : {27, 29}) {
        _blend(id, fade(e));
        _show(id, true);
    }
    if (mStageTime < kCollectibleLength) {
        return;
    }
    mStage = 7;
    mStageTime = 0.0f;
    // The exit starts button 2 from vector 5 and sends it to vector 10. Both are updated to its
    // new place, so it leaves to the left from where it stands instead of jumping back first.
    mLayoutVectors[5].x = _position(2).x;
    mLayoutVectors[10] = Vector2(-0.5f * screen.x, _position(2).y);
    if (mCollectibleAlert) {
        PropertyList dialogue;
        dialogue.setValueForKey("DialogueType", Property(0));
        dialogue.setValueForKey("Header", Property(TextManager::getString("COLLECTIBLE_ALERT")));
        dialogue.setValueForKey("Body", Property(TextManager::getString("COLLECTIBLE_ALERT_EXPLANATION")));
        ScreenManager::pushScreen(ST_Dialogue, dialogue);
        ScreenManager::commitScreenChanges();
    }
    _endOfIntro();
}

// ---- Ambient particles ------------------------------------------------------------------

void Screen_Popup::_updateAmbientParticles(float dt) {
    if (!mAmbientParticles) {
        return;
    }
    // Particles already in the air keep moving during the entry and the exit; the test below only
    // stops new ones from being added.
    mAmbientParticles->updateParticles(dt);
    if (mStage <= 1 || mExiting) {
        return;
    }
    // The chance is one in mSteamChance on each update, so 20 gives one puff in 20 updates on
    // average. The test for a positive value comes first because a remainder by zero is undefined.
    if (mCharacterKind == 0 && mSteamChance > 0 && std::rand() % mSteamChance == 0) {
        _addSteamPuff();
    } else if (mCharacterKind == 2 && mGlowChance > 0 && std::rand() % mGlowChance == 0) {
        _addStageGlow();
    }
}

void Screen_Popup::_addSteamPuff() {
    const float width = ScreenCoord::getScreenResolution().x;
    const float size = randomRange(0.218f * width, 0.312f * width);
    const float end = randomRange(0.344f * width, 0.406f * width);
    Vector2 position = _screenPoint(randomRange(0.0f, 1.0f), 1.0f);
    // Half the size further down puts the puff just below the screen edge, so it drifts into view
    // instead of appearing there.
    position.y += size / 2.0f;
    const Vector2 previous = position + Vector2(randomRange(-1.5f, 1.5f), randomRange(3.0f, 6.0f));
    // Puffs live longer the further they start from the middle. On a screen 320 wide, one at the
    // edge gets 1.6 extra seconds on top of 0.4 to 0.5.
    const float life = std::fabs(position.x - 0.5f * width) * 0.01f + randomRange(0.4f, 0.5f);
    _emit(*mAmbientParticles, position, previous, size, end, life, 3.0f * life, randomRange(0, 2));
}

void Screen_Popup::_addStageGlow() {
    Widget* stage = _widget(201);
    if (!stage) {
        return;
    }
    const float width = ScreenCoord::getScreenResolution().x;
    const int r = std::rand() % 6 + 1;
    const float size = 0.1f * width;
    const float end = randomRange(0.7f, 0.8f) * size;
    const float height = stage->getSize().y;
    // The six places form a curve along the stage: r from 1 to 6 gives 1/3, 2/3, 1, 1, 2/3, 1/3.
    // With a height of 120 the glows lie 30, 60 and 90 below its top, deepest in the middle.
    const float arc = static_cast<float>(std::min(r, 7 - r)) / 3.0f;
    const Vector2 position(width * static_cast<float>(r) / 7.0f,
                           stage->getWorldPosition().y - height / 2.0f + height * 0.75f * arc);
    const float life = randomRange(0.25f, 0.5f);
    // The same point is passed as current and previous position, so the glow starts without
    // motion, unlike the steam.
    _emit(*mAmbientParticles, position, position, size, end, life, 1.25f * life, randomRange(16, 17));
}

// ---- The mystery finale -----------------------------------------------------------------

void Screen_Popup::_updateMysteryFinale(float dt) {
    // Stage 7 begins with its clock at 0 and has just added dt, so the two are equal on its first
    // update. The finale uses this for the steps that may happen once.
    const bool firstFrame = mStageTime == dt;
    if (mStars == 1 && (mStarType == 1 || mStarType == 2)) {
        _convertStar(firstFrame);
    }
    if (mHasNewStars || (GameSettings::currentLevelIsMyst && mStars == 1)) {
        _countMysteryStar(firstFrame);
    }
    _moveSpotlight(dt);
}

void Screen_Popup::_convertStar(bool firstFrame) {
    const bool tenStars = mStarType == 2;
    // The longer of the two times, 1.25 seconds, ends the change. By then the old stars have been
    // transparent for a while, and they are now hidden for good.
    if (mStageTime >= std::max(kConversionFade, kConversionPop)) {
        if (tenStars) {
            for (int id = 230; id <= 239; ++id) {
                _show(id, false);
                _show(id + 20, false);
            }
        } else {
            _show(17, false);
            _show(20, false);
        }
        return;
    }
    if (firstFrame) {
        _show(280, true);
    }
    if (mStageTime < kConversionFade) {
        const float k = clampf(mStageTime / kConversionFade, 0.0f, 1.0f);
        const Color out = Color::White.lerp(Color(0, 0, 0, 0), k);
        if (tenStars) {
            for (int id = 230; id <= 239; ++id) {
                _blend(id, out);
                _blend(id + 20, out);
                if (firstFrame) {
                    // Ten stars throw 5 particles each, 50 in all, while a single star throws 30
                    // from its own position.
                    _addMysteryParticles(_position(id + 20), 5);
                }
            }
        } else {
            _blend(17, out);
            _blend(20, out);
            if (firstFrame) {
                _addMysteryParticles(_position(20), 30);
            }
        }
        _blend(280, Color(0, 0, 0, 0).lerp(Color::White, k));
    }
    if (mStageTime < kConversionPop) {
        if (Widget* star = _widget(280)) {
            const float b = _ease(mBounceFadeCurve, clampf(mStageTime / kConversionPop, 0.0f, 1.0f));
            // The call takes an offset, so the current scale is subtracted from the wanted one.
            // Passing the target itself would add up from frame to frame.
            star->applyScaleOffset(squash(b) - star->getLocalScale());
        }
    }
}

void Screen_Popup::_countMysteryStar(bool firstFrame) {
    if (firstFrame) {
        // The stored total does not include the star just won, so 12 is shown as 13.
        _setText(271, StringHelper::intToStr(mTotalMysteryStars + 1));
        _show(272, false);
    }
    if (mStageTime < 1.25f) {
        if (Widget_Label* total = _getLabel(271)) {
            total->setTextScale(mBonusTextScale * _ease(mBounceFadeCurve, clampf(mStageTime / 1.25f, 0.0f, 1.0f)));
        }
    }
    if (mStageTime < 2.0f) {
        const float height = ScreenCoord::getScreenResolution().y;
        const float rise = clampf(mStageTime / 2.0f, 0.0f, 1.0f);
        _place(272, mBonusLabelPos.slerpout(mBonusLabelPos - Vector2(0.0f, 0.1f * height), rise));
        // The label rises for two seconds and fades during the second of them: half faded at 1.5
        // and clear at 2.0. _fadeResultsOut() depends on the same formula when the player leaves
        // early.
        const float g = clampf(mStageTime - 1.0f, 0.0f, 1.0f);
        _textColour(272, mBonusTextColor.lerp(Color(0, 0, 0, 0), g));
    } else {
        _show(272, false);
    }
}

void Screen_Popup::_moveSpotlight(float dt) {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    if (mStars == 1) {
        mSpotlightTime += dt;
        // The factor grows from 0 to 1 over five seconds and slows the angle, not the width of the
        // swing, so the light begins to move gently.
        const float a = slerp(0.0f, 1.0f, clampf(mSpotlightTime / 5.0f, 0.0f, 1.0f));
        // The vertical part runs at twice the rate of the horizontal one, which traces a lying
        // figure of eight. It is added to the fixed base position, so no drift builds up.
        const Vector2 sway(0.125f * screen.x * std::sin(mSpotlightTime * a),
                           0.025f * screen.y * std::sin(2.0f * mSpotlightTime * a));
        mSpotlightPos = mSpotlightBasePos + sway;
        return;
    }
    if (mCurtainOnly) {
        return;
    }
    // The time is still 0 only before the first step below, so the sound plays as the light begins
    // to close.
    if (mSpotlightTime == 0.0f) {
        SoundManager::getInstancePtr()->playSoundFromGroup(kSpotlightCloseSoundGroup, 1.0f, 1.0f);
    }
    mSpotlightTime += dt;
    // Without a won star the light shrinks to nothing within one second, and the bounce distorts
    // its shape on the way.
    const float s = slerpin(1.0f, 0.0f, clampf(mSpotlightTime, 0.0f, 1.0f));
    const float b = _ease(mBounceFadeCurve, clampf(mStageTime, 0.0f, 1.0f));
    mSpotlightSize = mSpotlightBaseSize * squash(b) * s;
}

}  // namespace Cascadoria
