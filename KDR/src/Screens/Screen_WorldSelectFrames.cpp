// The world select screen's frames: the arrival animations and their dialogues, the press
// jiggle, drawing and input.
#include "Screens/Screen_WorldSelect.h"

#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kLockOpeningSound = 132;
const int kDatedPackSound = 212;

Vector2 times(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }

// Localised texts are formats made by translators: one integer conversion is filled in;
// any other shape is shown as it stands.
std::string formatWithNumber(const std::string& format, int value) {
    // Counts the integer conversions before snprintf sees the text, because a conversion without a
    // matching argument would be undefined behaviour. "Need %d stars" with 12 gives "Need 12
    // stars", while "%s", "%.2d", "%ld" and "%1$d" each stop the scan and come back unchanged.
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        // A doubled percent sign is literal text, so both characters are skipped and not counted.
        // It shrinks to one sign only when the text goes through snprintf; a text returned
        // unchanged keeps both.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        // strchr also matches the terminating zero of its search string, so an embedded '\0' in
        // the text has to be ruled out first.
        while (j < format.size() && format[j] != '\0' && std::strchr("-+ 0#", format[j])) {
            ++j;
        }
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
            ++j;
        }
        if (j >= format.size() || (format[j] != 'd' && format[j] != 'i')) {
            return format;
        }
        ++conversions;
        i = j;
    }
    // With no conversion the number has no place to go, and with two the second would have no
    // argument.
    if (conversions != 1) {
        return format;
    }
    char text[256];
    // The buffer holds 255 characters and the terminator; snprintf cuts a longer result there.
    std::snprintf(text, sizeof(text), format.c_str(), value);
    return text;
}

}  // namespace

void Screen_WorldSelect::update(float dt, bool) {
    mTime += dt;
    mWidgetManager->update(dt);
    if (mJiggleTimer > 0.0f) {
        _updateJiggle(dt);
    }
    // Drives the arrival one phase at a time. The action may load the timer for a following phase,
    // and _runPhaseAnimation then runs in the same frame against the new state, so a phase is
    // drawn from its start without a gap.
    if (mAnimTimer > 0.0f) {
        mAnimTimer -= dt;
        // A timer that lands exactly on 0 ends its phase too; otherwise the machine would stop
        // in that phase with the navigation disabled.
        if (mAnimTimer <= 0.0f) {
            _runPhaseAction();
        }
        _runPhaseAnimation();
    }
    // Stays outside the timer block because the calendar opening starts once the phase timer is
    // back at 0 and then runs on the sprite's own animation.
    _updateCalendarSprite(dt);
    if (Widget_Label* sway = _label(FW_SwayingBackground)) {
        // The speed swings between -0.002 and 0.002, with one full swing about every 18.8 seconds
        // (2 pi times 3). The layer behind moves at half that speed and two seconds later, which
        // gives the background depth.
        sway->setTileAnimation(Vector2(0.002f * std::sin(mTime / 3.0f), 0.0f));
        if (Widget_Label* second = _label(FW_SwayingBackgroundBehind)) {
            second->setTileAnimation(Vector2(0.001f * std::sin((mTime - 2.0f) / 3.0f), 0.0f));
        }
    }
    if (Widget_Label* stars = _label(FW_StarBackground)) {
        stars->setTileAnimation(STAR_TILE_SPEED);
    }
    if (mMusicFadeTimer > 0.0f) {
        mMusicFadeTimer -= dt;
        // Clamping before the volume is set makes the last step exactly 0 and not slightly
        // negative. The fraction falls with the timer: with half of the span left, the volume is
        // 0.5.
        if (mMusicFadeTimer <= 0.0f) {
            mMusicFadeTimer = 0.0f;
        }
        if (GameSettings::musicOn) {
            SoundManager::getInstancePtr()->setMusicVolume(
                lerp(0.0f, 1.0f, mMusicFadeTimer / (DEFAULT_TRANSITION_FADE_LENGTH / 2.0f)));
        }
    }
    if (mNewBadgeShown) {
        if (Widget* badge = _widget(FW_NewBadge)) {
            // The badge pulses between 0.8 and 1.0 of its size, roughly once every 0.79 seconds.
            const float scale = 0.9f + 0.1f * std::sin(8.0f * mTime);
            badge->setLocalScale(Vector2(scale, scale));
        }
    }
}

// The tile stretches one way while it shrinks the other, along the jiggle curve.
void Screen_WorldSelect::_updateJiggle(float dt) {
    mJiggleTimer -= dt;
    // An overshoot is cut to 0 so that the last evaluation is at progress 1, the end of the curve.
    if (mJiggleTimer < 0.0f) {
        mJiggleTimer = 0.0f;
    }
    const float progress = (JIGGLE_LENGTH - mJiggleTimer) / JIGGLE_LENGTH;
    // Until the curve has arrived it holds the flat default; the tile keeps its size.
    const float value = mJiggleCurveArrived ? mJiggleCurve->evaluate(progress) : 1.0f;
    // Offsets are fractions of the base size with opposite signs. An x offset of 0.1 turns a base
    // of 200 by 100 into 220 by 90. Starting from the stored base in each frame keeps the changes
    // from adding up.
    const Vector2 offset((value - 1.0f) * CURVE_FACTOR, -(value - 1.0f) * CURVE_FACTOR);
    const auto jiggled = [&offset](const Vector2& base) {
        return base + Vector2(base.x * offset.x, base.y * offset.y);
    };
    Widget* tile = _widget(mJiggleWidgetID);
    if (!tile) {
        return;
    }
    // An open level pack resizes only its button and returns; other tiles go on to resize the
    // frame and pack icon too, where those exist.
    if (mJiggleWidgetID >= mMinPackID && mJiggleWidgetID <= mMaxPackID &&
        _packIsOpen(_levelPackIndexOfId(mJiggleWidgetID))) {
        tile->setBaseSize(jiggled(mPackButtonSize));
        return;
    }
    Vector2 base = mPackButtonSize;
    // The gift, teaser and merch factors repeat those in _restyleSpecialEntry as decimals, for
    // example 448/325 = 1.3784615. Change them together, or the tile jumps to another size when it
    // jiggles.
    if (mJiggleWidgetID == mGiftAppID) {
        base = times(mSpecialButtonSize, Vector2(1.3784615f, 1.0861539f));
    } else if (mJiggleWidgetID == mBartleTeaserID) {
        base = times(mSpecialButtonSize, Vector2(1.2061539f, 1.2061539f));
    } else if (mJiggleWidgetID == mMerchCalloutID) {
        base = times(mSpecialButtonSize, Vector2(1.2892308f, 1.0892308f));
    } else if (mJiggleWidgetID == mCalendarPromoID) {
        base = mCalendarPromoOpen ? times(mSpecialButtonSize, Vector2(1.3f, 1.1266667f)) : mSpecialButtonSize;
    }
    tile->setBaseSize(jiggled(base));
    if (Widget* frame = _widget(mJiggleWidgetID + TP_Frame)) {
        frame->setBaseSize(jiggled(mSpecialButtonSize));
    }
    if (Widget* packIcon = _widget(mJiggleWidgetID + TP_PackIcon)) {
        packIcon->setBaseSize(jiggled(mSubButtonSize));
    }
}

void Screen_WorldSelect::_runPhaseAction() {
    // Runs once when a phase's timer runs out. A lock reveal goes from AS_LockWait through
    // AS_LockTurn and AS_LockFade to AS_None; the two arrival states go straight to AS_None. A
    // phase that ends the sequence zeroes the timer, which keeps update from entering the block
    // again.
    switch (mAnimState) {
        case AS_LockWait:
            SoundManager::getInstancePtr()->playSoundFromGroup(kLockOpeningSound, 1.0f, 1.0f);
            mAnimState = AS_LockTurn;
            mAnimTimer = UNLOCK_TIME;
            break;
        case AS_LockTurn:
            mAnimState = AS_LockFade;
            mAnimTimer = FADE_TIME;
            if (!mPicksRevealed) {
                if (Widget_Label* overlay = _label(FW_UnlockOverlay)) {
                    overlay->setTileAnimation(Vector2(0.01f, -0.01f));
                }
            }
            break;
        case AS_LockFade:
            mAnimTimer = 0.0f;
            mAnimState = AS_None;
            if (mPicksRevealed) {
                _finishPicksReveal();
            } else {
                // These pieces have been faded out by now. Hiding them takes them off the tile for
                // good, including whatever tint the last fade step left.
                for (int offset : {TP_StarsNeeded, TP_StarIcon, TP_LockTop, TP_LockBody}) {
                    if (Widget* piece = _widget(mAnimPackID + offset)) {
                        piece->setVisible(false);
                    }
                }
                if (Widget* overlay = _widget(FW_UnlockOverlay)) {
                    overlay->setVisible(false);
                }
            }
            _setNavigationEnabled(true);
            break;
        case AS_ArrivalDialogue:
            mAnimTimer = 0.0f;
            mAnimState = AS_None;
            // A pending calendar opening takes the place of the dialogue. Navigation is then
            // enabled by the end of the opening, hence the break before the call below.
            if (mCalendarPackID != -1) {
                _openCalendarOrEnableNavigation();
                break;
            }
            if (mBartleTeaserReveal) {
                _showDialogue(TextManager::getString("BARTLE_REVEAL_TITLE"),
                              TextManager::getString("BARTLE_REVEAL_BODY"));
            } else {
                // mMoveToPack counts tiles in the row, special entries included, while the pack
                // arrays count level packs only. With 2 leading specials, tile 5 is pack 3. The
                // index is checked before it is used on the arrays.
                const int packIndex = mMoveToPack - mLeadingSpecialCount;
                if (_isLevelPackIndex(packIndex) && mPackStarsNeeded[packIndex] > 0 &&
                    GameSettings::packContainsLevels(mPackNames[packIndex])) {
                    _showDialogue(
                        TextManager::getString("PACK_LOCKED_HEADER"),
                        formatWithNumber(TextManager::getString("PACK_LOCKED_BODY"), mPackStarsNeeded[packIndex]));
                }
            }
            _setNavigationEnabled(true);
            break;
        case AS_ArrivalQuiet:
            mAnimTimer = 0.0f;
            mAnimState = AS_None;
            _openCalendarOrEnableNavigation();
            break;
        default:
            break;
    }
}

// The last frame of the fade runs this action instead of the fade, so the final look is set here.
void Screen_WorldSelect::_finishPicksReveal() {
    if (Widget_PushButton* tile = _button(mAnimPackID)) {
        tile->setLocalScale(Vector2(1.0f, 1.0f));
        tile->setTextureColor(Color::White);
    }
    if (Widget_Label* frame = _label(mAnimPackID + TP_Frame)) {
        frame->setLocalScale(Vector2(1.0f, 1.0f));
        frame->setBGColorBlend(Color::White);
    }
    if (Widget_Label* name = _label(mAnimPackID + TP_Name)) {
        name->setTextDisplayColor(mPackTextColor);
    }
    _showDialogue(TextManager::getString("NICE_VORUZOD"),
                  formatWithNumber(TextManager::getString("NICE_VORUZOD_BODY"), NUM_TOBBLE_PICKS_LEVELS));
    // Until this is cleared, the touch handlers drop every touch, so the tile cannot be pressed
    // while it fades in.
    mInputBlocked = false;
}

void Screen_WorldSelect::_runPhaseAnimation() {
    const Color transparent(0, 0, 0, 0);
    if (mAnimState == AS_LockTurn) {
        const float progress = (UNLOCK_TIME - mAnimTimer) / UNLOCK_TIME;
        if (!mPicksRevealed && !mBartleTeaserReveal) {
            // The shackle turns from 0 to 80 over UNLOCK_TIME, so halfway through it stands at 40.
            // The picks and teaser reveals skip the turn.
            if (Widget* lockTop = _widget(mAnimPackID + TP_LockTop)) {
                lockTop->setRotation(lerp(0.0f, 80.0f, progress));
            }
        }
        return;
    }
    if (mAnimState != AS_LockFade) {
        return;
    }
    // Reaches 1 as the timer reaches 0, so the blends below end on their target values.
    const float progress = 1.0f - mAnimTimer;
    if (mPicksRevealed) {
        const Vector2 scale = Vector2(0.75f, 0.75f).slerp(Vector2(1.0f, 1.0f), progress);
        if (Widget_PushButton* tile = _button(mAnimPackID)) {
            tile->setLocalScale(scale);
            tile->setTextureColor(transparent.lerp(Color::White, progress));
        }
        if (Widget_Label* frame = _label(mAnimPackID + TP_Frame)) {
            frame->setLocalScale(scale);
            frame->setBGColorBlend(transparent.lerp(Color::White, progress));
        }
        if (Widget_Label* name = _label(mAnimPackID + TP_Name)) {
            name->setTextDisplayColor(transparent.lerp(mPackTextColor, progress));
        }
        return;
    }
    // The target is black with alpha 0, so colour and alpha fall together, as the GL_ONE blending
    // in draw needs. Fading alpha alone would leave the pieces glowing.
    for (int offset : {TP_LockBody, TP_LockTop, TP_StarIcon}) {
        if (Widget_Label* piece = _label(mAnimPackID + offset)) {
            piece->setBGColorBlend(Color::White.lerp(transparent, progress));
        }
    }
    if (Widget_Label* overlay = _label(FW_UnlockOverlay)) {
        overlay->setBGColorBlend(mPackLockColor.lerp(transparent, progress));
    }
    if (Widget_Label* starText = _label(mAnimPackID + TP_StarsNeeded)) {
        starText->setTextDisplayColor(mPackTextColor.lerp(transparent, progress));
    }
}

void Screen_WorldSelect::_openCalendarOrEnableNavigation() {
    // Without a pending pack or a sprite no end event will come, so the navigation has to be
    // enabled here. Otherwise it stays disabled until _finishCalendarOpening.
    if (mCalendarPackID == -1 || !mCalendarSprite) {
        _setNavigationEnabled(true);
        return;
    }
    SoundManager::getInstancePtr()->playSoundFromGroup(kDatedPackSound, 1.0f, 1.0f);
    if (!mCalendarSprite->playAnimation("Open")) {
        // A sprite without its opening would keep the tile hidden and the buttons disabled.
        Logger::printf("KDR", Logger::ERROR, "World select: the calendar sprite has no \"Open\" animation\n");
        _finishCalendarOpening();
    }
}

void Screen_WorldSelect::_updateCalendarSprite(float dt) {
    if (mCalendarPackID != -1 && mCalendarSprite) {
        if (Widget* tile = _widget(mCalendarPackID)) {
            // Copied in each update so that the sprite stays on its hidden tile while the set
            // scrolls.
            mCalendarSprite->setLocalPosition(tile->getWorldPosition());
        }
        mCalendarSprite->update(dt);
    }
    // The sprite is deleted here, after its own update has returned.
    if (mCalendarOpeningEnded) {
        _deleteCalendarSprite();
    }
}

void Screen_WorldSelect::_spriteAnimationEventCallback(void* params) {
    const auto* event = static_cast<SpriteEventCallbackParameters*>(params);
    // After the opening has finished the ID is -1, so a repeated end event does nothing.
    if (!event || event->eventType != AET_END_REACHED || mCalendarPackID == -1) {
        return;
    }
    _finishCalendarOpening();
}

void Screen_WorldSelect::_finishCalendarOpening() {
    if (Widget* tile = _widget(mCalendarPackID)) {
        if (mCalendarSprite) {
            // Moves the tile by the offset of the sprite's current frame, so it appears where the
            // animation left the picture. This needs the sprite, which is still alive here.
            tile->applyPositionOffset(mCalendarSprite->getCurrentFrameOffset());
        }
        tile->setVisible(true);
    }
    // Must come before the ID is cleared, since the jiggle needs to know its tile.
    _startJiggle(mCalendarPackID);
    mCalendarPackID = -1;
    // Only a flag is set because this can run from inside the sprite's own update; destroying the
    // sprite at this point would pull it away from under its caller.
    mCalendarOpeningEnded = true;
    _setNavigationEnabled(true);
}

void Screen_WorldSelect::_deleteCalendarSprite() {
    mCalendarSprite.reset();
    mCalendarOpeningEnded = false;
}

void Screen_WorldSelect::_showDialogue(const std::string& header, const std::string& body) {
    PropertyList dialogue;
    dialogue.setValueForKey("DialogueType", Property(0));
    dialogue.setValueForKey("Header", Property(header));
    dialogue.setValueForKey("Body", Property(body));
    ScreenManager::pushScreen(ST_Dialogue, dialogue);
    ScreenManager::commitScreenChanges();
}

void Screen_WorldSelect::draw(int layer) {
    if (layer == 0) {
        return;
    }
    _beginScreenDraw();
    mWidgetManager->drawLayerRange(mSpriteBatch, 0, 0);
    mSpriteBatch.flush();
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    // Multiplies the widgets into the picture below: a grey of 0.5 with alpha 1 over 0.8 gives
    // 0.4, and a fully transparent texel leaves 0.8. The batch is flushed before each blend
    // change, or sprites queued earlier would be drawn with the new mode.
    GraphicsGL::setAlphaBlending(true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    mWidgetManager->drawLayerRange(mSpriteBatch, 1, 1);
    mSpriteBatch.flush();
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    mWidgetManager->drawLayerRange(mSpriteBatch, 2, -1);
    // The dated pack's opening plays above every widget.
    if (mCalendarPackID != -1 && mCalendarSprite) {
        mCalendarSprite->draw(&mSpriteBatch);
    }
    mSpriteBatch.flush();
}

void Screen_WorldSelect::touchDown(int touchId, Vector2 position) {
    if (!mInputBlocked) {
        mWidgetManager->touchDown(touchId, position);
    }
}

void Screen_WorldSelect::touchMoved(int touchId, Vector2 position, Vector2 previousPosition) {
    if (!mInputBlocked) {
        mWidgetManager->touchMoved(touchId, position, previousPosition);
    }
}

void Screen_WorldSelect::touchUp(int touchId, Vector2 position) {
    if (!mInputBlocked) {
        mWidgetManager->touchUp(touchId, position);
    }
}

void Screen_WorldSelect::backKeyPressed() {
    // A second press while the screen is being replaced is ignored. Unlike touches, this key is
    // not held back by mInputBlocked.
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    _replaceScreenWith(ST_MainMenu);
}

}  // namespace Cascadoria
