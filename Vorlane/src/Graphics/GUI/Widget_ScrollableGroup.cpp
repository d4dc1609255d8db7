/*
 * Scrolls one Widget_Group inside a smaller frame by moving it with mOffset, a pixel offset from
 * mBasePosition that is 0 when the group rests at its base. Three things drive that offset: a
 * timed dolly, a dragging finger, and the glide and spring-back after release. A dolly outranks
 * the finger, and the finger outranks the glide. setGroup() has to run first, because it supplies
 * both the group and the limits that the clamps use. Finger handlers change the offset as events
 * arrive, while update() places the group and measures the speed.
 */
#include "Graphics/GUI/Widget_ScrollableGroup.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Utilities/Logger.h"

#include <cmath>

namespace Vorlane {

namespace {

// Past an end the content travels half the remaining way back each update, and lands on
// the end once less than four pixels remain.
float springBack(float offset, float low, float high) {
    // From 110 with high at 100 the updates give 105, then 102.5, and then 100, because the last
    // gap of 2.5 is below four.
    float distance;
    if (offset > high) {
        distance = high - offset;
    } else if (offset < low) {
        distance = low - offset;
    } else {
        return offset;
    }
    // The whole pixels of the distance above 3, without converting a wild value to int.
    if (std::fabs(distance) >= 4.0f) {
        distance *= 0.5f;
    }
    return offset + distance;
}

// A step past an end goes at half speed; one whose candidate lies beyond the limit is refused.
float resistDrag(float candidate, float offset, float drag, float low, float high, float limit) {
    // With high 100 and limit 200, offset 90 and drag 20 make candidate 110, so the whole step is
    // halved and 100 comes back. At offset 290 the same drag makes 310, beyond 300, and the offset
    // stays at 290. Dragging back from past an end is halved too, until the candidate is inside
    // the range.
    if (candidate > high) {
        return candidate > high + limit ? offset : offset + drag * 0.5f;
    }
    if (candidate < low) {
        return candidate < low - limit ? offset : offset + drag * 0.5f;
    }
    return candidate;
}

}  // namespace

Widget_ScrollableGroup::Widget_ScrollableGroup(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_SCROLLABLE_GROUP, position, size, WO_PORTRAIT_UP, 1),
      mFinger(nullptr),
      mFingerID(-1),
      mGroup(nullptr),
      mGroupSize(),
      mMaxOffset(),
      mMinOffset(),
      mOffset(),
      mDragDelta(),
      mBasePosition(),
      mVelocity(),
      mDamping(0.9f),
      mDirectionMask(1.0f, 1.0f),
      mDollyTimer(-1.0f),
      mDollyDuration(0.0f),
      mDollyFrom(),
      mDollyTo(),
      mLimitPixels(200) {
    init();
    // update() adds the offset to this position each time; init() does not touch it.
    mBasePosition = position;
}

Widget_ScrollableGroup::~Widget_ScrollableGroup() { mGroup = nullptr; }

// This also forgets the group, so after another call update() does nothing until a group is set
// again.
void Widget_ScrollableGroup::init() {
    mOffset = Vector2();
    mVelocity = Vector2();
    mFingerID = -1;
    mDamping = 0.9f;
    mFinger = nullptr;
    mDirectionMask = Vector2(1.0f, 1.0f);
    mDollyTimer = -1.0f;
    mGroup = nullptr;
    mLimitPixels = 200;
}

// The group's size is read once here, so a group that changes size has to be set again to get new
// limits.
void Widget_ScrollableGroup::setGroup(Widget_Group* group) {
    mGroup = group;
    mGroupSize = group ? group->getSize() : Vector2();
    const Vector2 spare = mGroupSize - getSize();
    // The offset may go half the spare size either way: a group 500 wide in a frame 300 wide has
    // 200 to spare and scrolls from -100 to 100.
    mMaxOffset = spare * 0.5f;
    mMinOffset = spare * -0.5f;
    // A group smaller than the frame would give a minimum above the maximum, so that axis is
    // pinned to 0.
    if (spare.x < 0.0f) {
        mMaxOffset.x = 0.0f;
        mMinOffset.x = 0.0f;
    }
    if (spare.y < 0.0f) {
        mMaxOffset.y = 0.0f;
        mMinOffset.y = 0.0f;
    }
}

// With an unknown id the offset stays as it was.
void Widget_ScrollableGroup::snapTo(int id) {
    Vector2 target;
    if (_widgetPositionToOffset(id, target)) {
        mOffset = target * mDirectionMask;
    }
}

void Widget_ScrollableGroup::snapTo(Vector2 relative) { mOffset = _relativePositionToOffset(relative) * mDirectionMask; }

void Widget_ScrollableGroup::dollyTo(int id, float seconds) {
    Vector2 target;
    if (_widgetPositionToOffset(id, target)) {
        _dollyFromTo(mOffset, target, seconds);
    }
}

void Widget_ScrollableGroup::dollyFromTo(int fromId, int toId, float seconds) {
    Vector2 from, to;
    // Both ids must be found or no dolly starts. If the first is missing, the second is not looked
    // up and only the first is logged.
    if (_widgetPositionToOffset(fromId, from) && _widgetPositionToOffset(toId, to)) {
        _dollyFromTo(from, to, seconds);
    }
}

void Widget_ScrollableGroup::dollyTo(Vector2 relative, float seconds) {
    _dollyFromTo(mOffset, _relativePositionToOffset(relative), seconds);
}

void Widget_ScrollableGroup::dollyToFromCurrentPosition(Vector2 relativeDelta, float seconds) {
    // The sum is already a pixel offset, so it goes straight to _dollyFromTo() without another
    // conversion.
    _dollyFromTo(mOffset, addOffsetToRelativePosition(relativeDelta), seconds);
}

void Widget_ScrollableGroup::dollyFromTo(Vector2 fromRelative, Vector2 toRelative, float seconds) {
    _dollyFromTo(_relativePositionToOffset(fromRelative), _relativePositionToOffset(toRelative), seconds);
}

// Returns a clamped pixel offset, not a relative position: the relative step is converted to
// pixels and added to the current offset.
Vector2 Widget_ScrollableGroup::addOffsetToRelativePosition(const Vector2& relative) {
    return _clampInBounds(mOffset + _relativePositionToOffset(relative));
}

bool Widget_ScrollableGroup::update(float dt, WidgetActionRet&) {
    if (!mGroup) {
        return false;
    }
    // The offset computed below shows on the next update.
    mGroup->setLocalPosition(mBasePosition + mOffset);
    // Exactly -1 means that no dolly runs. The exact comparison holds because the value is
    // assigned as such and a running timer starts at 0 and counts up.
    if (mDollyTimer != -1.0f) {
        mDollyTimer += dt;
        // A dolly without length jumps to its end.
        const float t = mDollyDuration > 0.0f ? clampf(mDollyTimer / mDollyDuration, 0.0f, 1.0f) : 1.0f;
        mOffset = mDollyFrom.slerp(mDollyTo, t) * mDirectionMask;
        // The end is reached in the same update that clears the timer: with a duration of 0.5, a
        // timer at 0.51 gives t = 1 before it is set back to -1.
        if (mDollyTimer >= mDollyDuration) {
            mDollyTimer = -1.0f;
        }
        return false;
    }
    // The finger handlers have already moved the offset; here the drag only becomes a speed for
    // the glide after release. A drag of 8 pixels in 0.016 seconds gives 500 pixels per second.
    if (mFinger) {
        // Without time passing the speed of the last step stands.
        if (dt > 0.0f) {
            mVelocity = mDragDelta / dt;
        }
        return false;
    }
    // Damping applies once per update, whatever dt is: at 0.9 a speed of 500 falls to 450 and then
    // 405.
    mVelocity *= mDamping;
    mOffset += mVelocity * dt;
    mOffset.x = springBack(mOffset.x, mMinOffset.x, mMaxOffset.x);
    mOffset.y = springBack(mOffset.y, mMinOffset.y, mMaxOffset.y);
    return false;
}

void Widget_ScrollableGroup::draw(SpriteBatch*) {}

// Notes the finger's id and stops the glide, but leaves mFinger null and returns false.
// _updateFinger(true) does not read mFinger, which is why it can be called here.
bool Widget_ScrollableGroup::acceptNewFingerDown(int fingerId, FingerInfo*) {
    if (mEnabled && mFingerID == -1) {
        mFingerID = fingerId;
        _updateFinger(true);
    }
    return false;
}

// Tests mFinger and not mFingerID, so a finger that was merely noted on its way down can still be
// taken.
bool Widget_ScrollableGroup::acceptNewFingerEntered(int fingerId, FingerInfo* finger) {
    if (!mEnabled || mFinger) {
        return false;
    }
    mFingerID = fingerId;
    mFinger = finger;
    _updateFinger(true);
    return true;
}

bool Widget_ScrollableGroup::releaseFingerMoved(int, FingerInfo* finger) {
    mFinger = finger;
    _updateFinger(false);
    return false;
}

// A resting finger must be measured as well: with curPos equal to lastPos the drag becomes 0, so
// the content does not glide off at the speed of the last real move.
bool Widget_ScrollableGroup::releaseFingerStayed(int fingerId, FingerInfo* finger) {
    return releaseFingerMoved(fingerId, finger);
}

// Clears both marks, since a new down tests the id and a new entry tests the pointer. mVelocity is
// kept, and update() glides on with it.
void Widget_ScrollableGroup::_dropFinger() {
    mFingerID = -1;
    mFinger = nullptr;
}

void Widget_ScrollableGroup::releaseFingerUp(int, FingerInfo*) { _dropFinger(); }

bool Widget_ScrollableGroup::releaseFingerLeft(int, FingerInfo*) {
    _dropFinger();
    return true;
}

void Widget_ScrollableGroup::notifyFingerLost(int, FingerInfo*) { _dropFinger(); }

Vector2 Widget_ScrollableGroup::_clampInBounds(const Vector2& offset) const {
    return Vector2(clampf(offset.x, mMinOffset.x, mMaxOffset.x), clampf(offset.y, mMinOffset.y, mMaxOffset.y));
}

// Relative 0 is the centre and 1 or -1 an end. The sign flips because the content moves against
// the view: with 200 to spare, relative 1 gives -100. Values beyond 1 are clamped to the end.
Vector2 Widget_ScrollableGroup::_relativePositionToOffset(const Vector2& relative) const {
    return _clampInBounds(((mGroupSize - getSize()) * 0.5f) * (relative * -1.0f));
}

bool Widget_ScrollableGroup::_widgetPositionToOffset(int id, Vector2& offset) const {
    Widget* member = mGroup ? mGroup->getWidget(id) : nullptr;
    if (!member) {
        Logger::printf("Vorlane", Logger::ERROR, "Widget_ScrollableGroup %s: no member with id %d to scroll to\n",
                       getNameText(), id);
        return false;
    }
    // Subtracting the two world positions takes the current scroll out of the result. A member 80
    // to the right of the group's position needs offset -80, clamped so that the view does not
    // pass an end.
    offset = _clampInBounds(-(member->getWorldPosition() - mGroup->getWorldPosition()));
    return true;
}

// Replaces a dolly already running. The start is clamped too, so one begun while the content is
// past an end starts from that end.
void Widget_ScrollableGroup::_dollyFromTo(const Vector2& from, const Vector2& to, float seconds) {
    mDollyFrom = _clampInBounds(from);
    mDollyTo = _clampInBounds(to);
    mDollyTimer = 0.0f;
    mDollyDuration = seconds;
}

void Widget_ScrollableGroup::_updateFinger(bool firstTouch) {
    // While a dolly runs, fingers move nothing.
    if (mDollyTimer != -1.0f) {
        return;
    }
    if (firstTouch) {
        mVelocity = Vector2();
        mDragDelta = Vector2();
    } else {
        mDragDelta = mFinger->curPos - mFinger->lastPos;
    }
    // Masking the drag keeps a locked axis from building up speed; masking the result below holds
    // its offset at 0. The mask is multiplied in at each step, so its parts need to be 0 or 1 for
    // the offset not to be scaled again and again.
    mDragDelta *= mDirectionMask;
    const Vector2 candidate = mOffset + mDragDelta;
    const float limit = static_cast<float>(mLimitPixels);
    const Vector2 resisted(resistDrag(candidate.x, mOffset.x, mDragDelta.x, mMinOffset.x, mMaxOffset.x, limit),
                           resistDrag(candidate.y, mOffset.y, mDragDelta.y, mMinOffset.y, mMaxOffset.y, limit));
    mOffset = resisted * mDirectionMask;
}

}  // namespace Vorlane
