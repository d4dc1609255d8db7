/*
 * Turns a held finger into a direction and a second finger into a pinch amount. The callbacks just
 * maintain the two finger slots; update computes both values afresh from the present positions and
 * reports on each call.
 */
#include "Graphics/GUI/Widget_ClassicControls.h"

#include "TwoFingers.h"

namespace Vorlane {

Widget_ClassicControls::Widget_ClassicControls(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_CLASSIC_CONTROLS, position, size, WO_PORTRAIT_UP, 1),
      mMainFinger(nullptr),
      mSecondFinger(nullptr) {
    mAllowCustomize = false;
    init();
}

Widget_ClassicControls::~Widget_ClassicControls() {}

void Widget_ClassicControls::init() { reset(); }

Vector2 Widget_ClassicControls::getMainFingerPos() const { return mMainFinger ? mMainFinger->curPos : Vector2(); }

void Widget_ClassicControls::reset() {
    mMainFinger = nullptr;
    mSecondFinger = nullptr;
}

// Returns true without a finger as well, with both values 0, so a lifted finger reads as no
// direction.
bool Widget_ClassicControls::update(float, WidgetActionRet& ret) {
    ret.valFloat1 = 0.0f;
    ret.valFloat2 = 0.0f;
    if (!mMainFinger) {
        return true;
    }
    const Vector2 fromCentre = mMainFinger->curPos - getWorldPosition();
    float side = 0.0f;
    // The sign is taken along the widget's own horizontal axis, which is the screen's y in
    // landscape, and the two DOWN orientations flip it. In WO_LANDSCAPE_DOWN a finger at y +20
    // from the centre gives 1, flipped to -1. A finger exactly on the centre counts as the
    // negative side before the flip.
    if (mOrientation == WO_LANDSCAPE_DOWN || mOrientation == WO_LANDSCAPE_UP) {
        side = fromCentre.y > 0.0f ? 1.0f : -1.0f;
        side = mOrientation == WO_LANDSCAPE_DOWN ? -side : side;
    } else {
        side = fromCentre.x > 0.0f ? 1.0f : -1.0f;
        side = mOrientation == WO_PORTRAIT_DOWN ? -side : side;
    }
    ret.valFloat1 = side;
    ret.valFloat2 = mSecondFinger ? pinchChange(*mMainFinger, *mSecondFinger) : 0.0f;
    return true;
}

bool Widget_ClassicControls::acceptNewFingerDown(int, FingerInfo* finger) {
    return takeIntoFreeSlot(mMainFinger, mSecondFinger, finger);
}

bool Widget_ClassicControls::acceptNewFingerEntered(int, FingerInfo* finger) {
    return takeIntoFreeSlot(mMainFinger, mSecondFinger, finger);
}

bool Widget_ClassicControls::releaseFingerMoved(int, FingerInfo*) { return false; }

bool Widget_ClassicControls::releaseFingerStayed(int, FingerInfo*) { return false; }

// Moves the second finger up when the main one goes, because update reads nothing without a main
// finger. A finger in neither slot changes nothing.
void Widget_ClassicControls::_forget(FingerInfo* finger) {
    if (!finger) {
        return;
    }
    if (finger == mMainFinger) {
        mMainFinger = mSecondFinger;
        mSecondFinger = nullptr;
    } else if (finger == mSecondFinger) {
        mSecondFinger = nullptr;
    }
}

void Widget_ClassicControls::releaseFingerUp(int, FingerInfo* finger) { _forget(finger); }

bool Widget_ClassicControls::releaseFingerLeft(int, FingerInfo* finger) {
    _forget(finger);
    return true;
}

void Widget_ClassicControls::notifyFingerLost(int, FingerInfo* finger) { _forget(finger); }

}  // namespace Vorlane
