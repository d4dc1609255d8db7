// The level select's frame: update and drawing.

#include "Screens/Screen_LevelSelect.h"

#include "Screens/SeaweedStrand.h"

#include "GameConstants.h"
#include "GameSettings.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/ScreenCoord.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"
#include "Utilities/PlatformManager.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Vorlane;
using namespace CascadoriaConstants;

namespace Cascadoria {

namespace {

// Added to the rotation once per update call and not scaled by dt, so 60 calls turn a starburst by
// about 20 units.
const float kStarburstTurn = 0.333f;
// Stretches a gift's timer before the grow curve is read: at 0.5 s the curve is read at 0.75, and
// it passes 1.0 after about 0.67 s.
const float kGiftGrowSpeed = 1.5f;
const Vector2 kConfettiFall(0.0f, 32.0f);
// On average one update in this many lets a bubble go; the draw is made per update call, not per
// second.
const int kBubbleChance = 15;
const unsigned int kTweetMessage = 63;
const char* const kSocialHandle = "@TidewellGame";
// All four channels are zero, because under the GL_ONE, GL_ONE_MINUS_SRC_ALPHA blending in draw()
// colour and alpha have to fade together.
const Color kClear(0, 0, 0, 0);

}  // namespace

// The manager's default curve counts as not arrived, as does a null pointer. Callers test this
// before evaluate(), so an animation holds still instead of following the wrong curve.
bool Screen_LevelSelect::_curveArrived(const SharedPtr<Curve>& curve) const {
    return curve && curve.get() != CurveManager::getManager()->getDefaultCurve().get();
}

void Screen_LevelSelect::update(float dt, bool) {
    mTime += dt;
    if (mCharacter) {
        mCharacter->update(dt);
    }
    for (SeaweedStrand* strand : mSeaweedBack) {
        strand->update(dt);
    }
    for (SeaweedStrand* strand : mSeaweedFront) {
        strand->update(dt);
    }
    // A level started here sets mMusicFadeTimer, and the fade further down takes its first step in
    // this same update.
    _startPendingLevel();
    for (int id : mSpinningWidgetIds) {
        // The ids are looked up again on each update, so a starburst whose widget is gone is
        // simply skipped.
        if (Widget* starburst = CDScreen::mWidgetManager->getWidget(id)) {
            starburst->setRotation(starburst->getRotation() + kStarburstTurn);
        }
    }
    _updateJiggle(dt);

    // When the delay runs out it only raises mPlayGiftUnlock; the next block picks the flag up in
    // the same update.
    if (mGiftDelayRunning) {
        mGiftUnlockDelay -= dt;
        if (mGiftUnlockDelay < 0.0f) {
            mGiftDelayRunning = false;
            mPlayGiftUnlock = true;
        }
    }
    if (mPlayGiftUnlock) {
        if (!mGiftSprites.empty()) {
            mGiftIndex = 0;
            _playUnlockAnimationForSprite(0);
        }
        // Cleared even when there are no gifts, so a request cannot linger and fire once sprites
        // are added later.
        mPlayGiftUnlock = false;
    }
    _updateGifts(dt);
    _updateBonusSlide(dt);
    if (mShareActive) {
        _updateShare(dt);
    }
    _updateParticles(dt);

    if (Widget_Label* back = _asLabel(CDScreen::mWidgetManager->getWidget(W_ScrollingTileBack))) {
        // The sine has a period of 6 pi, about 18.8 s. The front tiles use half the amplitude and
        // run 2 s behind the back ones, which keeps the two layers from moving as one.
        back->setTileAnimation(Vector2(static_cast<float>(0.002 * std::sin(mTime / 3.0)), 0.0f));
        if (Widget_Label* front = _asLabel(CDScreen::mWidgetManager->getWidget(W_ScrollingTileFront))) {
            front->setTileAnimation(Vector2(static_cast<float>(0.001 * std::sin((mTime - 2.0) / 3.0)), 0.0f));
        }
    }

    if (mMusicFadeTimer > 0.0f) {
        // Clamping at zero makes the last step set the volume to exactly 0. The timer starts at
        // half the transition length, so the quotient runs from 1 down to 0.
        mMusicFadeTimer = std::max(mMusicFadeTimer - dt, 0.0f);
        if (GameSettings::musicOn) {
            SoundManager::getInstancePtr()->setMusicVolume(mMusicFadeTimer / (DEFAULT_TRANSITION_FADE_LENGTH / 2.0f));
        }
    }
    _updateBonusFade(dt);
    for (Sprite* part : {mTreasureBody, mTreasureLid}) {
        if (part) {
            part->update(dt);
        }
    }
    // The widgets update last, after the steps above have written this frame's sizes, colours and
    // positions.
    CDScreen::mWidgetManager->update(dt);
}

void Screen_LevelSelect::_startPendingLevel() {
    if (!mStartLevelPending) {
        return;
    }
    // Cleared before anything can fail, so a bad index is logged once and not again on every
    // update.
    mStartLevelPending = false;
    const int index = GameSettings::currentLevelIndex;
    const std::vector<std::string>& files =
        GameSettings::currentLevelPackName.empty() ? GameSettings::mLevelList : mLevelFiles;
    // The size is cast to int so that a negative index stays negative in the comparison. An empty
    // list rejects index 0 as well, since 0 >= 0.
    if (index < 0 || index >= static_cast<int>(files.size())) {
        Logger::printf("KDR", Logger::ERROR, "Level select: no level %d to start among %d\n", index,
                       static_cast<int>(files.size()));
        return;
    }
    // The browser's entries are picture files; the game names its levels without the extension.
    const std::string& file = files[static_cast<size_t>(index)];
    const std::string level = GameSettings::currentLevelPackName.empty() ? StringHelper::removeExtension(file) : file;
    GameSettings::goPlayLevel(level, -1, {GameSettings::currentStoryline});
    // Reached only when a level was really started; after the early return above the music plays
    // on.
    mMusicFadeTimer = DEFAULT_TRANSITION_FADE_LENGTH / 2.0f;
}

// Squashes and stretches one level button around mLevelButtonSize. The timer runs down even while
// the curve is missing, so a curve that arrives late joins the movement part way through.
void Screen_LevelSelect::_updateJiggle(float dt) {
    if (mJiggleTimer <= 0.0f) {
        return;
    }
    mJiggleTimer = std::max(mJiggleTimer - dt, 0.0f);
    Widget* button = CDScreen::mWidgetManager->getWidget(mJiggleWidgetId);
    if (!button || !_curveArrived(mJiggleCurve)) {
        return;
    }
    // Progress runs from 0 to 1; the clamped timer gives exactly 1 on the last step, and the
    // button keeps the size computed there.
    const float t = (JIGGLE_LENGTH - mJiggleTimer) / JIGGLE_LENGTH;
    const float c = mJiggleCurve->evaluate(t) - 1.0f;
    // Width and height move in opposite directions, and a curve value of 1 is the normal size. A
    // value of 1.2 widens the button by 0.2 * CURVE_FACTOR and lowers it by the same share.
    const Vector2 swing = Vector2(c, -c) * CURVE_FACTOR;
    button->setBaseSize(mLevelButtonSize + mLevelButtonSize * swing);
}

// Fades and scales each growing gift while its button grows in. mGiftSprites, mGiftGrowing and
// mGiftTimers share one index and must stay the same length.
void Screen_LevelSelect::_updateGifts(float dt) {
    bool allDone = false;
    for (size_t gift = 0; gift < mGiftSprites.size(); ++gift) {
        Sprite* sprite = mGiftSprites[gift];
        sprite->update(dt);
        if (!mGiftGrowing[gift]) {
            continue;
        }
        mGiftTimers[gift] += dt;
        const float t = mGiftTimers[gift];
        if (t >= mCalendarSpriteFadeTime) {
            // Only the last gift ends the whole show. Earlier ones just stop growing and keep
            // their sprites until the common clean-up below.
            if (gift + 1 == mGiftSprites.size()) {
                allDone = true;
            } else {
                mGiftGrowing[gift] = false;
            }
            continue;
        }
        const int alpha = static_cast<int>(t * 255.0f);
        // The same value goes into all four channels, as the blending in draw() expects; t = 0.5
        // gives 127.
        sprite->setColor(Color(alpha, alpha, alpha, alpha));
        // At t = 0 the scale is mGiftScale, and it moves towards mGiftStartScale as t grows.
        sprite->setLocalScale(mGiftScale + (mGiftStartScale - mGiftScale) * t);
        Widget_PushButton* button = _asButton(getGiftButton(sprite));
        if (button && _curveArrived(mGiftGrowCurve)) {
            const float c = mGiftGrowCurve->evaluate(kGiftGrowSpeed * t);
            button->setBaseSize(mLevelButtonSize * c);
            button->setTextScale(mLevelTextScale * c);
        }
    }
    if (!allDone) {
        return;
    }
    // The list owns its sprites. They are deleted after the loop has finished with them, and the
    // lists are emptied together so that draw() meets no dead pointer.
    for (Sprite* sprite : mGiftSprites) {
        delete sprite;
    }
    mGiftSprites.clear();
    mGiftGrowing.clear();
    mGiftTimers.clear();
    mGiftButtons.clear();
}

void Screen_LevelSelect::_updateBonusSlide(float dt) {
    if (!mSlidingButton) {
        return;
    }
    mBonusSlideTime += dt;
    const bool finished = mBonusSlideTime >= BONUS_LEVEL_SLIDE_TIME;
    // The time is clamped before the move, so a long frame cannot carry the button beyond its last
    // position. A null mSlidingButton then marks the slide as over.
    if (finished) {
        mBonusSlideTime = BONUS_LEVEL_SLIDE_TIME;
    }
    mSlidingButton->setLocalPosition(mBonusSlideFrom.slerp(mBonusSlideTo, mBonusSlideTime));
    if (finished) {
        mSlidingButton = nullptr;
    }
}

// The states run 1, 3, 2, 0: fade the share buttons out, send the message, fade them back in,
// idle. mShareFade rises and falls by one per second.
void Screen_LevelSelect::_updateShare(float dt) {
    if (mShareState == 1) {
        mShareFade += dt;
        if (mShareFade > 1.0f) {
            mShareFade = 1.0f;
            // Sending waits for the next update, so the faded colours are set on the buttons
            // before the screen capture is asked for.
            mShareState = 3;
        }
    } else if (mShareState == 3) {
        const std::string text = std::string(kSocialHandle) + " " + _packShareText() + " #tubtrek";
        Message tweet(MC_GAME, kTweetMessage);
        tweet.mProperties.setValueForKey("message", Property(text));
        tweet.mProperties.setValueForKey("capture_screen", Property(1));
        // The state moves on before the message goes out, so one share sends one message, and a
        // receiver called during messageTx already finds state 2.
        mShareState = 2;
        BroadcastManager::getInstancePtr()->messageTx(tweet);
    } else if (mShareState == 2) {
        mShareFade -= dt;
        if (mShareFade <= 0.0f) {
            mShareFade = 0.0f;
            mShareState = 0;
            mShareActive = false;
        }
    }
    // Also runs on the step that returns to state 0; f is then 0 and the buttons get their full
    // colours back.
    const float f = mShareFade / SCREENSHOT_FADE_TIME;
    const Color textureColour = Color::White.lerp(kClear, f);
    const Color textColour = mShareTextColor.lerp(kClear, f);
    for (int id : {W_FirstShareButton, W_SecondShareButton}) {
        if (Widget_PushButton* button = _asButton(CDScreen::mWidgetManager->getWidget(id))) {
            button->setTextDisplayColor(textColour);
            button->setTextureColor(textureColour);
        }
    }
}

void Screen_LevelSelect::_updateParticles(float dt) {
    if (!mParticles) {
        return;
    }
    mParticles->updateParticles(dt);
    // Only the gift confetti keeps its gravity flag; it falls by the force of the next step.
    for (int index = 0; index <= mParticles->getHighestLiveIndex(); ++index) {
        Particle& particle = mParticles->getParticle(index);
        // Slots below the highest live index can be dead, hence the test of alive.
        if (particle.alive && particle.useGravity) {
            particle.force += kConfettiFall;
        }
    }
    const int storyline = GameSettings::currentStoryline;
    // The mystery storyline has no bubbles.
    if (storyline == SL_Mystery || std::rand() % kBubbleChance != 0) {
        return;
    }
    const float diameter = ScreenCoord(randomRange(0.025f, 0.05f), 0.0f).toScreen().x;
    const Vector2 position = ScreenCoord(randomRange(0.0f, 1.0f), 1.05f).toScreen();
    const Vector2 step(randomRange(-0.25f, 0.25f), randomRange(0.4f, 0.6f));
    // The factors below multiply: a life of 6 s becomes 7.5 s in the lost levels and 15 s there on
    // a tablet.
    float life = randomRange(5.5f, 6.5f);
    if (storyline == SL_LostLevels) {
        life *= 1.25f;
    }
    if (PlatformManager::getInstancePtr()->getFormFactor() == PlatformManager::FORM_FACTOR_TABLET) {
        life *= 2.0f;
    }
    // addParticle reports the new particle's slot through index; if it is still -1 afterwards
    // there is no particle to change.
    int index = -1;
    mParticles->addParticle(1.0f, position, position + step, static_cast<float>(std::rand() % 60 - 30),
                            Vector2(diameter, diameter), Vector2::Zero, Vector2::Zero, life, 0.0f,
                            randomRange(0, 1), index);
    if (index != -1) {
        // Without this the loop above would push the bubble with kConfettiFall on each update.
        mParticles->setParticleUseGravity(index, false);
    }
}

void Screen_LevelSelect::_updateBonusFade(float dt) {
    if (mBonusFadeTimer <= 0.0f) {
        return;
    }
    mBonusFadeTimer -= dt;
    // A timer above 1 holds the button fully clear, and the last second fades it in: 1.5 means
    // half a second of waiting first. At zero or below f is 0, which leaves the full colours.
    const float f = clampf(mBonusFadeTimer, 0.0f, 1.0f);
    if (Widget_PushButton* button = _asButton(CDScreen::mWidgetManager->getWidget(mBonusFadeButtonId))) {
        button->setTextureColor(Color::White.lerp(kClear, f));
        button->setTextDisplayColor(mLevelTextColor.lerp(kClear, f));
    }
}

// Sprites already queued must go out under the blend mode they were meant for, so this runs before
// each change of blending and wherever one group has to lie over another.
void Screen_LevelSelect::_restartBatch() {
    mSpriteBatch.flush();
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
}

// Paints from back to front; the order of the calls decides what covers what, with the gifts
// behind the character and the front seaweed over the particles.
void Screen_LevelSelect::draw(int pass) {
    if (pass == 0) {
        return;
    }
    WidgetManager& widgets = *CDScreen::mWidgetManager;
    _beginScreenDraw();
    widgets.drawLayerRange(mSpriteBatch, 0, 0);
    _restartBatch();
    // Layer 1 is multiplied with the picture beneath it: opaque white leaves the picture alone,
    // opaque mid-grey halves it, and a fully transparent texel changes nothing.
    GraphicsGL::setAlphaBlending(true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    widgets.drawLayerRange(mSpriteBatch, 1, 1);
    _restartBatch();
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    widgets.drawLayerRange(mSpriteBatch, 2, 3);
    for (Sprite* gift : mGiftSprites) {
        gift->draw(&mSpriteBatch);
    }
    _restartBatch();
    if (mCharacter) {
        mCharacter->draw(&mSpriteBatch, true);
    }
    widgets.drawLayerRange(mSpriteBatch, 4, 4);
    _restartBatch();
    for (SeaweedStrand* strand : mSeaweedBack) {
        strand->draw(&mSpriteBatch);
    }
    widgets.drawLayerRange(mSpriteBatch, 5, 8);
    for (Sprite* part : {mTreasureBody, mTreasureLid}) {
        if (part) {
            part->draw(&mSpriteBatch);
        }
    }
    if (mParticles) {
        mParticles->drawParticles(mSpriteBatch, mParticleTextures, Color::White, mParticleLayer);
    }
    _restartBatch();
    for (SeaweedStrand* strand : mSeaweedFront) {
        strand->draw(&mSpriteBatch);
    }
    widgets.drawLayerRange(mSpriteBatch, 9, -1);
    mSpriteBatch.flush();
}

}  // namespace Cascadoria
