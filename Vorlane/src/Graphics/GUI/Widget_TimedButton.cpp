#include "Graphics/GUI/Widget_TimedButton.h"

#include "TextureRect.h"

#include "Graphics/CircleHelper.h"
#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"

namespace Vorlane {

Widget_TimedButton::Widget_TimedButton(int id, Vector2 position, Vector2 size)
    : Widget_TimedButton(id, position, size, SharedPtr<Texture>(), SharedPtr<Texture>(), 0.0f) {}

Widget_TimedButton::Widget_TimedButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> activeTexture,
                                       SharedPtr<Texture> inactiveTexture, float maxTime)
    : Widget(id, WT_TIMED_BUTTON, position, size, WO_PORTRAIT_UP, 1),
      mActiveTexture(),
      mInactiveTexture(),
      mActiveTextureRect(),
      mInactiveTextureRect(),
      mTimerEnabled(false),
      mActivated(false),
      mTimeRemaining(0.0f),
      mMaxTime(maxTime),
      mElapsedColor(),
      mRingColor(),
      mFlashCounter(0),
      mToggled(false) {
    init();
    setActiveTexture(activeTexture);
    setInactiveTexture(inactiveTexture);
}

Widget_TimedButton::~Widget_TimedButton() {}

void Widget_TimedButton::init() {
    mTimerEnabled = false;
    mActivated = false;
    mTimeRemaining = 0.0f;
    mElapsedColor = Color(0.0f, 0.0f, 0.0f, 0.6f);
    mRingColor = Color(0.5f, 0.45f, 0.15f, 0.5f);
    mToggled = false;
}

void Widget_TimedButton::setActiveTexture(SharedPtr<Texture> texture) {
    mActiveTexture = texture;
    takeTextureRect(texture, mActiveTextureRect);
}

void Widget_TimedButton::setInactiveTexture(SharedPtr<Texture> texture) {
    mInactiveTexture = texture;
    takeTextureRect(texture, mInactiveTextureRect);
}

void Widget_TimedButton::setTimeRemaining(float seconds) {
    mTimeRemaining = seconds < mMaxTime ? seconds : mMaxTime;
    if (mTimeRemaining > 0.0f) {
        mTimerEnabled = true;
        return;
    }
    mTimeRemaining = 0.0f;
    mTimerEnabled = false;
    mActivated = false;
}

float Widget_TimedButton::getRemainingShare() const { return mMaxTime > 0.0f ? mTimeRemaining / mMaxTime : 0.0f; }

void Widget_TimedButton::setEnabled(bool enabled) {
    mTimerEnabled = enabled;
    if (!enabled) {
        mActivated = false;
    }
}

void Widget_TimedButton::reset() { mToggled = false; }

bool Widget_TimedButton::update(float elapsed, WidgetActionRet& ret) {
    if (!mActivated && !mToggled) {
        return false;
    }
    ret.valBool = mToggled;
    mToggled = false;
    mTimeRemaining -= elapsed;
    if (mTimeRemaining <= 0.0f) {
        mTimeRemaining = 0.0f;
        mActivated = false;
        mTimerEnabled = false;
    }
    if (++mFlashCounter > 15) {
        mFlashCounter = 0;
    }
    ret.valInt1 = mActivated ? 1 : 0;
    ret.valFloat1 = mTimeRemaining;
    ret.valFloat2 = getRemainingShare();
    return true;
}

bool Widget_TimedButton::acceptNewFingerDown(int, FingerInfo*) {
    if (!mTimerEnabled) {
        return false;
    }
    if (mActivated) {
        mActivated = false;
        mToggled = true;
    } else if (mTimeRemaining > 0.0f) {
        mActivated = true;
        mToggled = true;
    }
    return true;
}

void Widget_TimedButton::draw(SpriteBatch* batch) {
    const Vector2 centre = getWorldPosition() + mDrawOffset;
    const float radius = getSize().x * 0.5f;
    const float angle = _getAngle();
    const float degrees = radToDeg(angle);
    const float share = getRemainingShare();
    const SharedPtr<Texture>& texture = mTimerEnabled ? mActiveTexture : mInactiveTexture;
    if (texture) {
        if (mTimerEnabled) {
            CircleHelper::drawFilledCircleSegment(centre, degrees, radius + 4.0f, share * 360.0f, false, mRingColor);
        }
        batch->drawQuad(getLayer(), texture, centre, angle, getSize(),
                        mTimerEnabled ? mActiveTextureRect : mInactiveTextureRect, Color::White, Multiply);
        // The button must lie over the ring and under the shading that follows.
        batch->flush();
        batch->start(SpriteBatch::OptimalLayered);
    }
    if (mTimerEnabled) {
        if (mActivated && mFlashCounter <= 2) {
            CircleHelper::drawFilledCircleSegment(centre, degrees, radius, 360.0f, true, Color(102, 102, 102, 0));
        }
        CircleHelper::drawFilledCircleSegment(centre, degrees + 180.0f, radius, (1.0f - share) * 360.0f, true,
                                              mElapsedColor);
    }
    Widget::draw(batch);
}

}  // namespace Vorlane
