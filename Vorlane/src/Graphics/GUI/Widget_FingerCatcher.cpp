/*
 * Records which fingers are on the widget and which have gone, for the owner to poll. Held fingers
 * are in mFingerMap; a lost one moves to mLostFingers and waits there until lostFingerHandled
 * removes it. mLastPositions outlives both, so a position can be asked for after the finger is
 * gone.
 */
#include "Graphics/GUI/Widget_FingerCatcher.h"

#include "Graphics/GUI/FingerInfo.h"

#include <algorithm>

namespace Vorlane {

Widget_FingerCatcher::Widget_FingerCatcher(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_FINGER_CATCHER, position, size, WO_PORTRAIT_UP, 1), mAcceptsEntered(false) {
    init();
}

Widget_FingerCatcher::~Widget_FingerCatcher() {}

void Widget_FingerCatcher::init() { mAcceptsEntered = false; }

// An unknown id gives a default Vector2.
Vector2 Widget_FingerCatcher::getLostFingerPosition(int fingerID) const {
    auto found = mLastPositions.find(fingerID);
    return found == mLastPositions.end() ? Vector2() : found->second;
}

// Removes one entry, so an id that was lost twice has to be handled twice.
void Widget_FingerCatcher::lostFingerHandled(int fingerID) {
    auto found = std::find(mLostFingers.begin(), mLostFingers.end(), fingerID);
    if (found != mLostFingers.end()) {
        mLostFingers.erase(found);
    }
}

// Held fingers are dropped without being listed as lost; the lost list and the last positions
// stay.
void Widget_FingerCatcher::reset() { mFingerMap.clear(); }

bool Widget_FingerCatcher::update(float, WidgetActionRet& ret) {
    ret.valInt1 = static_cast<int32_t>(mFingerMap.size());
    ret.valInt2 = static_cast<int32_t>(mLostFingers.size());
    return true;
}

// Catching an id that is already held starts its frame count again at 0.
void Widget_FingerCatcher::_catch(int fingerId, FingerInfo* finger) {
    mFingerMap[fingerId] = CaughtFingerInfo{0, finger};
    mLastPositions[fingerId] = finger->curPos;
}

// Counts one frame for each moved or stayed callback; the position is noted even for a finger that
// is not held.
void Widget_FingerCatcher::_keep(int fingerId, FingerInfo* finger) {
    mLastPositions[fingerId] = finger->curPos;
    auto held = mFingerMap.find(fingerId);
    if (held != mFingerMap.end()) {
        ++held->second.framesHeld;
    }
}

void Widget_FingerCatcher::_lose(int fingerId, FingerInfo* finger) {
    auto held = mFingerMap.find(fingerId);
    // Listed as lost just when it was held, so a second loss callback for the same finger does not
    // queue it twice.
    if (held != mFingerMap.end()) {
        mFingerMap.erase(held);
        mLostFingers.push_back(fingerId);
    }
    mLastPositions[fingerId] = finger->curPos;
}

bool Widget_FingerCatcher::acceptNewFingerDown(int fingerId, FingerInfo* finger) {
    _catch(fingerId, finger);
    return true;
}

bool Widget_FingerCatcher::acceptNewFingerEntered(int fingerId, FingerInfo* finger) {
    if (!mAcceptsEntered) {
        return false;
    }
    _catch(fingerId, finger);
    return true;
}

bool Widget_FingerCatcher::releaseFingerMoved(int fingerId, FingerInfo* finger) {
    _keep(fingerId, finger);
    return false;
}

bool Widget_FingerCatcher::releaseFingerStayed(int fingerId, FingerInfo* finger) {
    _keep(fingerId, finger);
    return false;
}

void Widget_FingerCatcher::releaseFingerUp(int fingerId, FingerInfo* finger) { _lose(fingerId, finger); }

bool Widget_FingerCatcher::releaseFingerLeft(int fingerId, FingerInfo* finger) {
    _lose(fingerId, finger);
    return true;
}

void Widget_FingerCatcher::notifyFingerLost(int fingerId, FingerInfo* finger) { _lose(fingerId, finger); }

}  // namespace Vorlane
