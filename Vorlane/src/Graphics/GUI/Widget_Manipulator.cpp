/*
 * Draws a textured handle that a finger can drag, and reports where it is being dragged. Nothing
 * here moves the widget: the finger callbacks store a target and set mMoved, and the next update()
 * hands the target out. Several moves between two updates therefore collapse into the last one. A
 * fixed handle reports only the touch, with its own centre as the target.
 */
#include "Graphics/GUI/Widget_Manipulator.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/SpriteBatch.h"

namespace Vorlane {

Widget_Manipulator::Widget_Manipulator(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture,
                                       bool fixed)
    : Widget(id, WT_MANIPULATOR, position, size, WO_PORTRAIT_UP, 1),
      mTexture(texture),
      mTextureRect(texture ? texture->getTextureRect() : Rect()),
      mMoved(false),
      mTargetPos(),
      mGrabOffset(),
      mHighlighted(false),
      mBrightness(255),
      mFixed(fixed) {
    init();
}

Widget_Manipulator::~Widget_Manipulator() {}

void Widget_Manipulator::init() {
    mMoved = false;
    mTargetPos = Vector2();
    mGrabOffset = Vector2();
    mHighlighted = false;
    mBrightness = 255;
}

void Widget_Manipulator::draw(SpriteBatch* batch) {
    if (mTexture.use_count() != 0) {
        const uint8_t b = mBrightness;
        const Color colour = mHighlighted ? Color(0, 0, 0, b) : Color(b, b, b, b);
        batch->drawQuad(getLayer(), mTexture, getWorldPosition() + mDrawOffset, _getAngle(), getSize(), mTextureRect,
                        colour, Multiply);
    }
    Widget::draw(batch);
}

bool Widget_Manipulator::update(float, WidgetActionRet& ret) {
    if (!mMoved) {
        return false;
    }
    // Cleared so that one change is reported once.
    mMoved = false;
    ret.valFloat1 = mTargetPos.x;
    ret.valFloat2 = mTargetPos.y;
    return true;
}

bool Widget_Manipulator::acceptNewFingerDown(int, FingerInfo* finger) {
    const Vector2 centre = getWorldPosition();
    mMoved = true;
    // Keeps the handle from jumping under the finger. Touching at x 110 on a centre of 100 stores
    // 10; moving the finger to 130 then gives a target of 120.
    mGrabOffset = finger->curPos - centre;
    mTargetPos = centre;
    mHighlighted = !mFixed;
    return true;
}

bool Widget_Manipulator::acceptNewFingerEntered(int, FingerInfo*) { return false; }

bool Widget_Manipulator::_follow(FingerInfo* finger) {
    // A fixed handle answers true and leaves target and flag untouched.
    if (mFixed) {
        return true;
    }
    mTargetPos = finger->curPos - mGrabOffset;
    mMoved = true;
    return false;
}

bool Widget_Manipulator::releaseFingerMoved(int, FingerInfo* finger) { return _follow(finger); }

bool Widget_Manipulator::releaseFingerStayed(int, FingerInfo*) { return false; }

// mMoved and mTargetPos stay as they are, so the last drag position is still reported after the
// finger is gone.
void Widget_Manipulator::_drop() {
    mHighlighted = false;
    mGrabOffset = Vector2();
}

void Widget_Manipulator::releaseFingerUp(int, FingerInfo*) { _drop(); }

// Treated like a move, so a fast finger that outruns the handle keeps dragging it.
bool Widget_Manipulator::releaseFingerLeft(int, FingerInfo* finger) { return _follow(finger); }

void Widget_Manipulator::notifyFingerLost(int, FingerInfo*) { _drop(); }

}  // namespace Vorlane
