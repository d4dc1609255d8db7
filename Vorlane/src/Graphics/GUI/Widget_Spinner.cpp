#include "Graphics/GUI/Widget_Spinner.h"

#include "TextureRect.h"

#include "Graphics/CircleHelper.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"

#include <cmath>

namespace Vorlane {

Widget_Spinner::Widget_Spinner(int id, Vector2 position, Vector2 size)
    : Widget_Spinner(id, position, size, SharedPtr<Texture>()) {}

Widget_Spinner::Widget_Spinner(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture)
    : Widget(id, WT_SPINNER, position, size, WO_PORTRAIT_UP, 1),
      mHoldColor(0.5f, 0.45f, 0.15f, 0.5f),
      mTexture(),
      mTextureRect(),
      mAngularVelocity(0.0f),
      mDamping(0.95f),
      mAngle(0.0f),
      mLastDelta(0.0f),
      mFinger(nullptr) {
    init();
    setTexture(texture);
}

Widget_Spinner::~Widget_Spinner() {}

void Widget_Spinner::init() {
    mHoldColor = Color(0.5f, 0.45f, 0.15f, 0.5f);
    mAngularVelocity = 0.0f;
    mDamping = 0.95f;
    mAngle = 0.0f;
    mLastDelta = 0.0f;
    mFinger = nullptr;
}

void Widget_Spinner::setTexture(SharedPtr<Texture> texture) {
    mTexture = texture;
    takeTextureRect(texture, mTextureRect);
}

void Widget_Spinner::reset() { mFinger = nullptr; }

bool Widget_Spinner::_take(FingerInfo* finger) {
    if (mFinger || (finger->curPos - getWorldPosition()).length() > getSize().x * 0.5f) {
        return false;
    }
    mFinger = finger;
    return true;
}

void Widget_Spinner::_updateFinger() {
    Vector2 current = mFinger->curPos - getWorldPosition();
    Vector2 last = mFinger->lastPos - getWorldPosition();
    current.normalise();
    last.normalise();
    // Clamped at 0: a step of more than a quarter turn counts as a quarter turn.
    const double theta = std::acos(static_cast<double>(clampf(current.dotProduct(last), 0.0f, 1.0f)));
    const double sign = VectorTools::isCCW(current, last) ? -1.0 : 1.0;
    mLastDelta = radToDeg(static_cast<float>(theta * sign));
    mAngle += mLastDelta;
}

bool Widget_Spinner::update(float dt, WidgetActionRet& ret) {
    if (!mFinger) {
        mAngularVelocity *= mDamping;
        mAngle += mAngularVelocity * dt;
        return false;
    }
    if (dt > 0.0f) {
        mAngularVelocity = mLastDelta / dt;
    }
    ret.valFloat1 = mAngle;
    ret.valFloat2 = mAngularVelocity;
    return true;
}

bool Widget_Spinner::acceptNewFingerDown(int, FingerInfo* finger) { return _take(finger); }

bool Widget_Spinner::acceptNewFingerEntered(int, FingerInfo* finger) { return _take(finger); }

bool Widget_Spinner::releaseFingerMoved(int, FingerInfo* finger) {
    if (finger == mFinger) {
        _updateFinger();
    }
    return false;
}

bool Widget_Spinner::releaseFingerStayed(int fingerId, FingerInfo* finger) {
    return releaseFingerMoved(fingerId, finger);
}

void Widget_Spinner::releaseFingerUp(int, FingerInfo* finger) {
    if (finger == mFinger) {
        mFinger = nullptr;
    }
}

bool Widget_Spinner::releaseFingerLeft(int, FingerInfo* finger) {
    if (finger == mFinger) {
        _updateFinger();
        mFinger = nullptr;
    }
    return true;
}

void Widget_Spinner::notifyFingerLost(int fingerId, FingerInfo* finger) { releaseFingerUp(fingerId, finger); }

void Widget_Spinner::draw(SpriteBatch* batch) {
    if (mTexture) {
        const Vector2 centre = getWorldPosition() + mDrawOffset;
        batch->drawQuad(getLayer(), mTexture, centre, degToRad(mAngle) + _getAngle(), getSize(), mTextureRect,
                        Color::White, Multiply);
        if (mFinger) {
            CircleHelper::drawFilledCircleSegment(centre, 0.0f, getSize().x * 0.48f, 360.0f, true, mHoldColor);
        }
    }
    Widget::draw(batch);
}

}  // namespace Vorlane
