/*
 * Works as an endless wheel: a finger's motion along the widget's own vertical axis adds to
 * mPosition, and the speed measured on the way keeps the wheel turning after release. mPosition
 * has no bounds and serves both as the reported value and as the scroll of the texture. Finger
 * events change the position directly, and update() derives the speed from the last step or lets
 * it fade. getStrip() turns the position into the pieces that draw() puts on screen.
 */
#include "Graphics/GUI/Widget_SlideWheel.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"

namespace Vorlane {

Widget_SlideWheel::Widget_SlideWheel(int id, Vector2 position, Vector2 size)
    : Widget_SlideWheel(id, position, size, SharedPtr<Texture>()) {}

Widget_SlideWheel::Widget_SlideWheel(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture)
    : Widget(id, WT_SLIDEWHEEL, position, size, WO_PORTRAIT_UP, 1),
      mTexture(texture),
      mUVWarping(true),
      mVelocity(0.0f),
      mDamping(0.95f),
      mPosition(0.0f),
      mLastDelta(0.0f),
      mScrollUVFactor(1.0f),
      mUVScale(1.0f, 1.0f),
      mPaddingSize(),
      mPaddingOffset(),
      mFinger(nullptr) {
    init();
}

Widget_SlideWheel::~Widget_SlideWheel() {}

void Widget_SlideWheel::init() {
    mUVWarping = true;
    mVelocity = 0.0f;
    mDamping = 0.95f;
    mPosition = 0.0f;
    mLastDelta = 0.0f;
    mScrollUVFactor = 1.0f;
    mUVScale = Vector2(1.0f, 1.0f);
    mPaddingSize = Vector2();
    mPaddingOffset = Vector2();
    mFinger = nullptr;
}

// The size loses both sides together, and the centre moves by half their difference: left 10 and
// right 4 take 14 off the width and shift the centre by 3.
void Widget_SlideWheel::setPadding(float left, float right, float top, float bottom) {
    mPaddingSize = Vector2(left + right, top + bottom);
    mPaddingOffset = Vector2((left - right) * 0.5f, (top - bottom) * 0.5f);
}

// Lets go of the finger but keeps position and speed, so a turning wheel runs on.
void Widget_SlideWheel::reset() { mFinger = nullptr; }

void Widget_SlideWheel::_updateFinger() {
    // Projecting on the turned axis counts just the motion along the wheel, at any angle:
    // unrotated, a move of (5, 12) adds 12. mFinger must be set.
    const Vector2 axis = VectorTools::rotateVector(Vector2(0.0f, 1.0f), _getAngle());
    mLastDelta = axis.dotProduct(mFinger->curPos - mFinger->lastPos);
    mPosition += mLastDelta;
}

// Position and speed are reported only while a finger holds the wheel. A coasting wheel still
// moves mPosition but returns false and leaves ret untouched.
bool Widget_SlideWheel::update(float dt, WidgetActionRet& ret) {
    if (!mFinger) {
        mVelocity *= mDamping;
        mPosition += mVelocity * dt;
        return false;
    }
    // From rest, a step of 8 in 0.016 seconds measures 500, and the speed goes to 400 and then
    // 480. An update without time would divide by zero, so it keeps the old speed.
    if (dt > 0.0f) {
        // Smoothed: the speed closes most of the gap to the finger's each update.
        mVelocity += (mLastDelta / dt - mVelocity) * 0.8f;
    }
    ret.valFloat1 = mPosition;
    ret.valFloat2 = mVelocity;
    return true;
}

bool Widget_SlideWheel::acceptNewFingerDown(int, FingerInfo* finger) {
    if (mFinger) {
        return false;
    }
    mFinger = finger;
    // Otherwise an update before the first move would take the last step of the previous drag for
    // this finger's speed.
    mLastDelta = 0.0f;
    return true;
}

bool Widget_SlideWheel::acceptNewFingerEntered(int, FingerInfo* finger) {
    if (mFinger) {
        return false;
    }
    mFinger = finger;
    return true;
}

bool Widget_SlideWheel::releaseFingerMoved(int, FingerInfo* finger) {
    // One finger holds the wheel at a time; moves of others are ignored.
    if (finger == mFinger) {
        _updateFinger();
    }
    return false;
}

bool Widget_SlideWheel::releaseFingerStayed(int fingerId, FingerInfo* finger) {
    return releaseFingerMoved(fingerId, finger);
}

void Widget_SlideWheel::releaseFingerUp(int, FingerInfo* finger) {
    if (finger == mFinger) {
        mFinger = nullptr;
    }
}

bool Widget_SlideWheel::releaseFingerLeft(int, FingerInfo* finger) {
    if (finger == mFinger) {
        // The last step still counts, and it has to be added before mFinger is cleared because
        // _updateFinger() reads it.
        _updateFinger();
        mFinger = nullptr;
    }
    return true;
}

void Widget_SlideWheel::notifyFingerLost(int fingerId, FingerInfo* finger) { releaseFingerUp(fingerId, finger); }

void Widget_SlideWheel::getStrip(int i, Vector2& centre, Vector2& size, Rect& textureRect) const {
    const Vector2 s = getSize();
    // The position grows without limit, so the texture coordinates leave the range 0 to 1 and the
    // picture goes on only if the texture repeats.
    const float scroll = mPosition * mScrollUVFactor;
    // Without warping one quad covers the whole padded area, and i plays no part.
    if (!mUVWarping) {
        centre = Vector2();
        size = s - mPaddingSize;
        textureRect = Rect(Vector2(0.0f, scroll), mUVScale);
        return;
    }
    const float height = s.y - mPaddingSize.y;
    const float count = static_cast<float>(StripCount);
    // Strip edges on screen come from slerp while the texture is cut into equal parts by lerp.
    // Where the two differ, the picture is squeezed or stretched, which bends a flat texture.
    // Strip i ends where strip i + 1 begins, so there are no gaps.
    const float yPrev = slerp(0.0f, height, static_cast<float>(i) / count);
    const float yNext = slerp(0.0f, height, static_cast<float>(i + 1) / count);
    const float vPrev = lerp(0.0f, -mUVScale.y, static_cast<float>(i) / count);
    const float vNext = lerp(0.0f, -mUVScale.y, static_cast<float>(i + 1) / count);
    textureRect = Rect(Vector2(0.0f, vPrev - scroll), Vector2(1.0f, vPrev - vNext));
    // Centres are measured from the widget's middle, before rotation: strip 0 starts at plus half
    // the height and later strips have smaller y.
    centre = Vector2(0.0f, s.y * 0.5f - lerp(yPrev, yNext, 0.5f));
    size = Vector2(s.x - mPaddingSize.x, yNext - yPrev);
}

void Widget_SlideWheel::draw(SpriteBatch* batch) {
    const float angle = _getAngle();
    const Vector2 base = getWorldPosition() + mPaddingOffset;
    // Without a texture no strip is drawn, but the base class still draws.
    const int strips = mTexture ? (mUVWarping ? StripCount : 1) : 0;
    for (int i = 0; i < strips; ++i) {
        Vector2 centre;
        Vector2 size;
        Rect textureRect;
        getStrip(i, centre, size, textureRect);
        batch->drawQuad(getLayer(), mTexture, base + VectorTools::rotateVector(centre, angle), angle, size,
                        textureRect, Color::White, Multiply);
    }
    Widget::draw(batch);
}

}  // namespace Vorlane
