// The play screen's HUD animation: the title card and the music fade-in, the bonus
// countdown and clock, the duck counters, the flying collectible icon, the first idle of the
// character and the dig and zoom hints.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "World.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/ScreenCoord.h"
#include "Math/Curve.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/CameraController.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"

#include <algorithm>
#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Advances the HUD's timers by the elapsed time and shows the result on widgets found by number,
// mostly through labelOf and _paint. The stages follow each other: _updateIntroFocus arms the
// title timer, the title card counts it down, and the bonus countdown and then the bonus clock
// wait for it to end. Both hints share mHintTimer and the hand in widget 500. The duck counters
// work differently: they compare the world's totals with the last ones shown and repaint slots on
// a change.
const Color kClear(0, 0, 0, 0);
const int kFirstDuckSlot = 600;
const int kLastDuckSlot = 609;
const int kDuckCategories = 8;

// Gives null for a missing widget and for one of another type, so callers test the result once and
// the cast stays valid.
Widget_Label* labelOf(WidgetManager& widgets, int id) {
    Widget* widget = widgets.getWidget(id);
    return widget && widget->getWidgetType() == WT_LABEL ? static_cast<Widget_Label*>(widget) : nullptr;
}

// White blended towards clear by t.
Color fadingWhite(float t) { return Color::White.lerp(kClear, t); }
// Clear blended towards white by t.
Color risingWhite(float t) { return kClear.lerp(Color::White, t); }

}  // namespace

// The two flags pick what takes the colour, as some labels fade only their text and others only
// their background. An id without a label is ignored.
void Screen_RodurTest::_paint(int id, const Color& colour, bool text, bool background) {
    Widget_Label* label = labelOf(*mWidgetManager, id);
    if (!label) {
        return;
    }
    if (text) {
        label->setTextDisplayColor(colour);
    }
    if (background) {
        label->setBGColorBlend(colour);
    }
}

// Without a curve the factor is 1, which leaves sizes and text scales unchanged.
float Screen_RodurTest::_bounce(float t) const {
    return mBounceFadeCurve ? mBounceFadeCurve->evaluate(t) : 1.0f;
}

void Screen_RodurTest::_updateMusicFadeIn(float elapsed) {
    const float duration = _getTitleDuration();
    if (!GameSettings::musicOn || !mMusicFadeIn || mMusicFadeTime > duration || mTitleTimer <= 0.0f) {
        return;
    }
    // Time counts double, so the volume is full halfway through the title: with a duration of 4 it
    // reaches 1 after 2 seconds.
    mMusicFadeTime += 2.0f * elapsed;
    const float ratio = clampf(mMusicFadeTime / duration, 0.0f, 1.0f);
    SoundManager::getInstancePtr()->setMusicVolume(ratio);
    if (ratio >= 1.0f) {
        mMusicFadeIn = false;
    }
}

void Screen_RodurTest::_updateTitleCard(float elapsed) {
    // The card waits for the camera to come to rest; its timer does not run meanwhile.
    if (mTitleTimer <= 0.0f || mCameraController->isAnimating()) {
        return;
    }
    const float duration = _getTitleDuration();
    const bool challenge = GameSettings::currentLevelChallengeID >= 0;
    const bool promotion = !GameSettings::promotionSuffix.empty();
    // Exact equality works because _updateIntroFocus stores this same duration and the timer is
    // reduced only further down. It marks the card's first update, when the widgets are shown
    // once.
    if (mTitleTimer == duration) {
        _showWidget(7, true);
        _showWidget(8, true);
        _showWidget(17, false);
        _showWidget(18, false);
        _showWidget(mTitleExtraWidgetId, true);
        if (mTiltPromptSprite) {
            mTiltPromptSprite->setVisible(true);
            _showWidget(15, true);
            if (promotion) {
                _showWidget(30, true);
            }
        }
        if (challenge) {
            _showWidget(41, true);
        }
    }
    mTitleTimer -= elapsed;
    if (mTitleTimer <= 0.0f) {
        // A tilt level keeps widget 7 visible, as its countdown uses the label next.
        if (!_onTiltLevel()) {
            _showWidget(7, false);
        }
        _showWidget(8, false);
        _showWidget(17, false);
        _showWidget(18, false);
        if (challenge) {
            _showWidget(41, false);
        }
    }
    Color c = Color::White;
    bool fadingOut = false;
    // The timer runs down, so its high end is the fade-in. With a duration of 4 and a fade length
    // of 1, 3.5 gives half white, 3 down to 1 full white, and 0.25 a quarter.
    if (mTitleTimer > duration - TITLE_FADE_LENGTH) {
        c = fadingWhite((mTitleTimer - (duration - TITLE_FADE_LENGTH)) / TITLE_FADE_LENGTH);
    } else if (mTitleTimer < TITLE_FADE_LENGTH) {
        c = risingWhite(mTitleTimer / TITLE_FADE_LENGTH);
        fadingOut = true;
    }
    // The countdown of a tilt level keeps the title label as it is once the card is over.
    if (!(fadingOut && _onTiltLevel())) {
        _paint(7, c, true, true);
    }
    _paint(8, c, true, false);
    _paint(mTitleExtraWidgetId, c, false, true);
    if (mTiltPromptSprite) {
        _paint(15, c, true, true);
        mTiltPromptSprite->setColor(c);
        if (promotion) {
            _paint(30, c, false, true);
        }
    }
    if (challenge) {
        // The challenge panel is light: its text keeps the layout's dark colour and only fades.
        if (Widget_Label* description = labelOf(*mWidgetManager, 41)) {
            Color ink = description->getTextDisplayColor();
            // Copies the alpha alone, which lets the dark text fade in step with the panel.
            ink.a = c.a;
            description->setTextDisplayColor(ink);
        }
        _paint(41, c, false, true);
    }
}

void Screen_RodurTest::_updateBonusLevel(float elapsed) {
    if (mTitleTimer > 0.0f) {
        return;
    }
    if (mBonusCountdownActive) {
        mBonusClock += elapsed;
        const float t = mBonusClock;
        if (t >= 1.85f) {
            _paint(7, fadingWhite((t - 1.85f) / 0.15f), true, true);
        }
        if (Widget_Label* title = labelOf(*mWidgetManager, 7)) {
            // Each number lasts half a second: 3 up to 0.5, 2 up to 1.0 and 1 up to 1.5. The next
            // half second would give 0, so GO replaces it.
            title->setText(StringHelper::intToStr(static_cast<int>(3.0f - std::floor(t * 2.0f))));
            if (t < 2.0f && t >= 1.5f) {
                title->setText(TextManager::getString("GO"));
            }
        }
        if (t >= 2.0f) {
            // The same clock measures the countdown and then the play time, so it must restart
            // from zero here. _showBonusClock relies on that to find its first update.
            mBonusClock = 0.0f;
            mBonusTickTime = 0.0f;
            mBonusCountdownActive = false;
            _showWidget(7, false);
        }
        return;
    }
    // Any end timer other than zero freezes the clock.
    if (mEndTimer != 0.0f) {
        return;
    }
    // Taken before the clock moves, to notice a change of the whole second. With a limit of 60,
    // going from 49.9 to 50.1 turns 11 into 10.
    const int before = mBonusTimeLimit - static_cast<int>(std::floor(mBonusClock));
    mBonusClock += elapsed;
    mBonusTickTime += elapsed;
    const int remaining = mBonusTimeLimit - static_cast<int>(std::floor(mBonusClock));
    // The flag is cleared after the cue, since remaining stays at 10 for a whole second of
    // updates.
    if (mBonusTenSecondCue && remaining == 10) {
        SoundManager::getInstancePtr()->playSpecificMusicFromGroup(3, 1);
        mBonusTenSecondCue = false;
    }
    // In the last ten seconds each new second restarts the bounce of the clock's text.
    if (remaining <= 10 && remaining < before) {
        mBonusTickTime = 0.0f;
    }
    _showBonusClock(remaining, elapsed);
    _judgeBonusClock();
}

void Screen_RodurTest::_showBonusClock(int remaining, float elapsed) {
    Widget_Label* clock = labelOf(*mWidgetManager, 11);
    if (clock) {
        // 75 seconds read 1:15 and 65 read 1:05. Once time has run out, -3 gives 0 minutes and a
        // remainder of -3, which the clamp and the padding turn into 0:00.
        const int minutes = std::clamp(remaining / 60, 0, 1000);
        const int seconds = std::clamp(remaining % 60, 0, 59);
        const std::string padded = remaining % 60 < 10 ? "0" : "";
        clock->setText(StringHelper::intToStr(minutes) + ":" + padded + StringHelper::intToStr(seconds));
        clock->setTextScale(mBonusTimerTextScale * _bounce(mBonusTickTime));
    }
    if (mBonusClock <= 0.15f) {
        const Color c = risingWhite(mBonusClock / 0.15f);
        _paint(11, c, true, false);
        _paint(18, c, false, true);
        // The clock started at zero and has just grown by elapsed, so the two are equal on the
        // first update alone.
        if (mBonusClock == elapsed) {
            _showWidget(11, true);
            _showWidget(18, true);
        }
    }
}

void Screen_RodurTest::_updateDuckCounters() {
    if (!mWorld) {
        return;
    }
    const int filled = mWorld->getNumStarSuccesses(-1);
    if (mDucksSaved != filled) {
        // base is the number of ducks in earlier categories. With counts of 3 and 2, the second
        // category starts at slot 603. The clamp keeps ids within 600 to 609.
        int base = 0;
        for (int category = 0; category < kDuckCategories; ++category) {
            const int count = mWorld->getNumStars(category);
            const int successes = mWorld->getNumStarSuccesses(category);
            for (int j = 0; j < count && j < successes; ++j) {
                _setSlotPicture(std::clamp(kFirstDuckSlot + base + j, kFirstDuckSlot, kLastDuckSlot),
                                mHudDuckFilledTextures, category);
            }
            base += count;
        }
        mDucksSaved = filled;
    }
    const int lost = mWorld->getNumStarFailures(-1);
    if (mDucksLost != lost) {
        // Lost ducks fill the row from its right end, with the categories walked backwards. With
        // counts of 3 and 2, last is 604: a loss in the second category marks 604 and one in the
        // first marks 602.
        const int last = std::clamp(kFirstDuckSlot - 1 + mWorld->getNumStars(-1), kFirstDuckSlot, kLastDuckSlot);
        int base = 0;
        for (int category = kDuckCategories - 1; category >= 0; --category) {
            const int count = mWorld->getNumStars(category);
            const int failures = mWorld->getNumStarFailures(category);
            for (int k = 0; k < failures && k < count; ++k) {
                _setSlotPicture(last - base - k, mHudDuckDeadTextures, category);
            }
            base += count;
        }
        mDucksLost = lost;
    }
}

void Screen_RodurTest::_setSlotPicture(int id, const std::vector<SharedPtr<Texture>>& textures, int category) {
    Widget_Label* slot = labelOf(*mWidgetManager, id);
    // A category without a picture leaves the slot as it is.
    if (slot && category < static_cast<int>(textures.size()) && textures[category]) {
        slot->setBGTexture(textures[category]);
    }
}

void Screen_RodurTest::_updateCollectibleIcon(float elapsed) {
    Widget* icon = mWidgetManager->getWidget(12);
    if (mCollectibleBounceTimer > 0.0f) {
        mCollectibleBounceTimer = std::max(0.0f, mCollectibleBounceTimer - elapsed);
        // The timer runs from 0.5 to 0, so the curve is read from 0 to 1.
        const float v = _bounce((0.5f - mCollectibleBounceTimer) / 0.5f);
        // Opposite signs stretch one side while the other shrinks: a curve value of 1.2 makes the
        // icon 30 percent wider and 30 percent shorter.
        const Vector2 factor = Vector2(v - 1.0f, -(v - 1.0f)) * 1.5f;
        if (icon) {
            icon->setBaseSize(mCollectibleIconStartSize + mCollectibleIconStartSize * factor);
        }
        return;
    }
    if (mCollectibleFlyTimer <= 0.0f) {
        return;
    }
    mCollectibleFlyTimer -= elapsed;
    if (mCollectibleFlyTimer <= 0.0f) {
        mCollectibleFlyTimer = 0.0f;
        _showWidget(16, false);
    }
    // At 1 the icon is at its start and at 0 at its end. A longer timer is clamped, so the icon
    // waits at the start until one second is left.
    const float t = clampf(mCollectibleFlyTimer, 0.0f, 1.0f);
    if (icon) {
        icon->setLocalPosition(mCollectibleIconEndPos.slerp(mCollectibleIconStartPos, t));
        icon->setBaseSize(mCollectibleIconEndSize.slerp(mCollectibleIconStartSize, t));
    }
    // Widget 16 is gone by the middle of that last second: 0.75 left gives half strength and 0.5
    // gives none.
    _paint(16, risingWhite(clampf((mCollectibleFlyTimer - 0.5f) * 2.0f, 0.0f, 1.0f)), true, true);
}

void Screen_RodurTest::_updateIdleAnimation(float elapsed) {
    if (mTobbleIdleDelay <= 0.0f) {
        return;
    }
    mTobbleIdleDelay -= elapsed;
    if (mTobbleIdleDelay > 0.0f) {
        return;
    }
    if (mTobble) {
        const bool bartle = GameSettings::currentStoryline == SL_Bartle;
        mTobble->playAnimation(bartle ? "IdleFrustratedStrong" : "IdleBangPipes", SkeletonActor::ASS_SOUNDS_ON, 0.0f,
                               APM_ONCE, -1, true);
    }
    // A value at or below zero means spent, so the idle plays once for each time the delay is set.
    mTobbleIdleDelay = -1.0f;
}

void Screen_RodurTest::_updateIntroFocus(float elapsed) {
    if (mIntroFocusTimer <= 0.0f) {
        return;
    }
    mIntroFocusTimer -= elapsed;
    if (mIntroFocusTimer > 0.0f) {
        return;
    }
    mIntroFocusTimer = -1.0f;
    Widget_Label* title = labelOf(*mWidgetManager, 7);
    // Without the title label the title timer is not armed, and the card does not run from here.
    if (!title) {
        return;
    }
    mTitleTimer = _getTitleDuration();
    if (mTiltPromptSprite) {
        _paint(15, Color::White, true, true);
        _showWidget(15, true);
        if (!GameSettings::promotionSuffix.empty()) {
            _paint(30, Color::White, false, true);
            _showWidget(30, true);
        }
        mTiltPromptSprite->setVisible(true);
    }
    title->setText(_levelTitle());
    if (Widget_Label* shortName = labelOf(*mWidgetManager, 8)) {
        shortName->setText(_levelShorthand());
    }
}

void Screen_RodurTest::_updateDigHint(float elapsed) {
    if (mIntroFocusTimer > 0.0f || !mHintActive || mTitleTimer > 0.0f) {
        return;
    }
    // A reference to the timer that the zoom hint also uses; if both hints ran, both would advance
    // it.
    float& t = mHintTimer;
    t += elapsed;
    // Once closing has begun, the loop runs at four times its normal speed.
    if (mHintFadeTimer != 0.0f) {
        t += 3.0f * elapsed;
    }
    if (t > 3.75f) {
        if (!mHintClosing) {
            // Jumps back to the start of the fade-in, so the hint repeats until it is closed.
            t = -0.75f;
        } else if (mHintFadeTimer > 1.5f) {
            mHintActive = false;
            _showWidget(500, false);
            _showWidget(501, false);
        }
    }
    if (t < -0.45f) {
        // -0.75 gives clear, -0.6 half and -0.45 full white.
        const Color c = fadingWhite(std::fabs((t + 0.45f) / 0.3f));
        _paint(500, c, false, true);
        if (mHintSecondLine) {
            _paint(501, c, true, true);
        }
    } else if (t > 1.5f) {
        _paint(500, fadingWhite((t - 1.5f) / 1.5f), false, true);
    } else if (mHintSecondLine) {
        // Cleared after the first fade-in, so later rounds fade the hand in again and leave the
        // text steady.
        mHintSecondLine = false;
    } else {
        _paint(500, Color::White, false, true);
        _paint(501, Color::White, true, true);
    }
    _showWidget(500, true);
    _showWidget(501, true);
    if (mHintClosing) {
        // At this rate the text needs 0.375 seconds to reach 1.5 and be clear. The hand stays
        // where it is, because it moves only in the other branch.
        mHintFadeTimer += 4.0f * elapsed;
        _paint(501, fadingWhite(mHintFadeTimer / 1.5f), true, true);
    } else if (Widget* hand = mWidgetManager->getWidget(500)) {
        const Vector2 from = ScreenCoord::toScreen(ScreenCoord(0.65f, 0.25f));
        const Vector2 to = ScreenCoord::toScreen(ScreenCoord(0.65f, 0.65f));
        // Negative times are clamped to 0, which holds the hand at its starting point during the
        // fade-in; it arrives at 3 seconds.
        hand->setLocalPosition(from.slerp(to, clampf(t / 3.0f, 0.0f, 1.0f)));
    }
}

void Screen_RodurTest::_updateZoomHint(float elapsed) {
    if (!mZoomHintEnabled) {
        return;
    }
    float& t = mHintTimer;
    mZoomHintWait += elapsed;
    // The hand stays out of the loop until the player has waited long enough; mHintTimer stands
    // still before that.
    if (mZoomHintWait >= SCROLL_PROMPT_WAIT) {
        t += elapsed;
        _showWidget(500, true);
    }
    // After the hint is done the timer is no longer sent back, so the fade-out can finish.
    if (t > 3.75f && !mZoomHintDone) {
        t = -0.75f;
    }
    Color c = Color::White;
    if (t < -0.45f) {
        c = fadingWhite(std::fabs((t + 0.45f) / 0.3f));
    } else if (t > 3.45f) {
        // 3.45 is full white, 3.6 half and 3.75 clear, just as the loop restarts.
        c = fadingWhite((t - 3.45f) / 0.3f);
    }
    _paint(500, c, false, true);
    Widget* hand = mWidgetManager->getWidget(500);
    Widget* slider = mWidgetManager->getWidget(6);
    if (!mZoomHintDone && hand && slider) {
        // The path is relative to the slider, so the hand follows it wherever the layout puts it.
        const Vector2 base = slider->getLocalPosition();
        const Vector2 from = base + ScreenCoord::toScreen(ScreenCoord(0.03f, -0.15f));
        const Vector2 to = base + ScreenCoord::toScreen(ScreenCoord(0.03f, 0.15f));
        hand->setLocalPosition(from.slerp(to, clampf(t / 3.0f, 0.0f, 1.0f)));
    }
}

}  // namespace Cascadoria
