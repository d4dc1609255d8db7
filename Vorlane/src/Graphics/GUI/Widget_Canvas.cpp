/*
 * Tracks up to two fingers and turns them into at most one report per update: down, tap, release,
 * drag or pinch. The finger callbacks just record the latest event in mCanvasEvent; update reads
 * it and clears it, so a later event replaces an earlier one that update has not yet seen. A pinch
 * is not recorded but derived in update, while both slots are filled and no other event is
 * pending.
 */
#include "Graphics/GUI/Widget_Canvas.h"

#include "TwoFingers.h"

namespace Vorlane {

Widget_Canvas::Widget_Canvas(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_CANVAS, position, size, WO_PORTRAIT_UP, 1),
      mFirstFinger(nullptr),
      mSecondFinger(nullptr),
      mHeldTime(0.0f),
      mDownPos(),
      mFirstFingerId(0),
      mSecondFingerId(0),
      mCanvasEvent(0),
      mAcceptsEntered(true),
      mTapDuration(0.25f),
      mTapDistance(10.0f) {
    init();
}

Widget_Canvas::~Widget_Canvas() {}

void Widget_Canvas::init() {
    mFirstFinger = nullptr;
    mSecondFinger = nullptr;
    mHeldTime = 0.0f;
    mDownPos = Vector2();
    mFirstFingerId = 0;
    mSecondFingerId = 0;
    mCanvasEvent = 0;
    mAcceptsEntered = true;
}

void Widget_Canvas::setTapThresholds(float duration, float distance) {
    mTapDuration = duration;
    mTapDistance = distance;
}

FingerInfo* Widget_Canvas::getFinger(int index) const {
    if (index == 0) {
        return mFirstFinger;
    }
    return index == 1 ? mSecondFinger : nullptr;
}

// Drops the finger pointers alone; an event already recorded is still reported by the next update.
void Widget_Canvas::reset() {
    mFirstFinger = nullptr;
    mSecondFinger = nullptr;
}

bool Widget_Canvas::update(float, WidgetActionRet& ret) {
    const int32_t event = mCanvasEvent;
    ret.valInt2 = mFirstFingerId;
    mCanvasEvent = 0;
    if (event == CE_TAP || event == CE_DOWN || event == CE_RELEASE) {
        ret.valInt1 = event;
        ret.valFloat1 = mDownPos.x;
        ret.valFloat2 = mDownPos.y;
        return true;
    }
    if (event == CE_DRAG) {
        // The finger may have been dropped since the drag was recorded.
        const Vector2 moved = mFirstFinger ? mFirstFinger->curPos - mFirstFinger->lastPos : Vector2();
        ret.valInt1 = CE_DRAG;
        ret.valFloat1 = moved.x;
        ret.valFloat2 = moved.y;
        return true;
    }
    if (mFirstFinger && mSecondFinger) {
        ret.valInt1 = CE_PINCH;
        ret.valFloat1 = pinchChange(*mFirstFinger, *mSecondFinger);
        return true;
    }
    return false;
}

bool Widget_Canvas::_take(int fingerId, FingerInfo* finger) {
    if (!takeIntoFreeSlot(mFirstFinger, mSecondFinger, finger)) {
        return false;
    }
    (finger == mFirstFinger ? mFirstFingerId : mSecondFingerId) = fingerId;
    return true;
}

bool Widget_Canvas::acceptNewFingerDown(int fingerId, FingerInfo* finger) {
    if (!_take(fingerId, finger)) {
        return false;
    }
    mHeldTime = 0.0f;
    mDownPos = finger->curPos;
    mCanvasEvent = CE_DOWN;
    return true;
}

bool Widget_Canvas::acceptNewFingerEntered(int fingerId, FingerInfo* finger) {
    if (!mAcceptsEntered || !_take(fingerId, finger)) {
        return false;
    }
    mHeldTime = -1.0f;
    return true;
}

// A drag is recorded just for a lone first finger. With two fingers held nothing is recorded,
// which leaves update free to reach the pinch.
void Widget_Canvas::_keep(FingerInfo* finger) {
    if (finger == mFirstFinger && !mSecondFinger) {
        mCanvasEvent = CE_DRAG;
    }
}

bool Widget_Canvas::releaseFingerMoved(int, FingerInfo* finger) {
    _keep(finger);
    return false;
}

bool Widget_Canvas::releaseFingerStayed(int, FingerInfo* finger) {
    _keep(finger);
    return false;
}

// Keeps the first slot filled as long as a finger is held: when the first finger goes, the second
// moves up with its id.
bool Widget_Canvas::_letGo(FingerInfo* finger) {
    if (finger && finger == mFirstFinger) {
        // Both limits are exclusive. With the default distance of 10, a lift (6, 7) away from the
        // down point is about 9.2 off and passes, while (6, 8) is exactly 10 and does not.
        const bool tap = mHeldTime < mTapDuration && (finger->curPos - mDownPos).length() < mTapDistance;
        // A lift that is no tap raises no release while a second finger remains, since that finger
        // carries on as the first.
        if (tap || !mSecondFinger) {
            mCanvasEvent = tap ? CE_TAP : CE_RELEASE;
            // Reused to carry the lift position to update; the tap test above needs the old value,
            // so this comes after it.
            mDownPos = finger->curPos;
        }
        // Without a second finger the id stays, so that the report names the lifted finger.
        mFirstFinger = mSecondFinger;
        if (mSecondFinger) {
            mFirstFingerId = mSecondFingerId;
        }
        mSecondFinger = nullptr;
        mSecondFingerId = 0;
        return true;
    }
    if (finger && finger == mSecondFinger) {
        mSecondFinger = nullptr;
        mSecondFingerId = 0;
        return true;
    }
    return false;
}

void Widget_Canvas::releaseFingerUp(int, FingerInfo* finger) { _letGo(finger); }

bool Widget_Canvas::releaseFingerLeft(int, FingerInfo* finger) { return _letGo(finger); }

void Widget_Canvas::notifyFingerLost(int, FingerInfo* finger) { _letGo(finger); }

}  // namespace Vorlane
