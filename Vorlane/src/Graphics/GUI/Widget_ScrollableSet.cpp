/*
 * Shows a row of groups as pages, spaced mDistanceBetween apart, and slides them sideways with one
 * shared mOffset. Page n rests at offset -n * mDistanceBetween, so the offset runs from 0 down to
 * _lastOffset(), and mCurrentIndex names the page that the set settles on. Each update places the
 * pages first and then lets a dolly, a held finger or the coasting step work out the next offset,
 * in that order of priority. A linked slider works both ways: it drives the set through
 * sliderMoved() and follows it through _updateSlider(). Pages should be added before the slider is
 * linked, since its steps are worked out from their number.
 */
#include "Graphics/GUI/Widget_ScrollableSet.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Math/MathHelpers.h"

namespace Vorlane {

namespace {

// Moves value toward target by the factor while more than `threshold` whole pixels remain,
// and lands on it once they do not.
float springToward(float value, float target, float factor, float threshold) {
    // A jump from -100 toward -210 at factor 0.25 goes to -127.5. With threshold 1, a gap under
    // two pixels is closed at once.
    float d = target - value;
    if (absf(truncf(d)) > threshold) {
        d *= factor;
    }
    return value + d;
}

}  // namespace

Widget_ScrollableSet::Widget_ScrollableSet(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_SCROLLABLE_SET, position, size, WO_PORTRAIT_UP, 1),
      mFinger(nullptr),
      mFingerID(-1),
      mCurrentIndex(0),
      mIndexAtTouch(0),
      mGroupCount(0),
      mOffset(0.0f),
      mDragDelta(0.0f),
      mDistanceBetween(0.0f),
      mReleaseTime(0.0f),
      mVelocity(0.0f),
      mDamping(0.9f),
      mDollyTarget(-1),
      mDollyTimer(-1.0f),
      mDollyDuration(-1.0f),
      mGroups(),
      mGroupPositions(),
      mSlider(nullptr) {
    init();
    // A set 300 wide puts its pages 210 apart.
    mDistanceBetween = getSize().x * 7.0f / 10.0f;
}

Widget_ScrollableSet::~Widget_ScrollableSet() {}

void Widget_ScrollableSet::init() {
    mFinger = nullptr;
    mFingerID = -1;
    mCurrentIndex = 0;
    mIndexAtTouch = 0;
    mGroupCount = 0;
    mOffset = 0.0f;
    mDragDelta = 0.0f;
    mReleaseTime = 0.0f;
    mVelocity = 0.0f;
    mDamping = 0.9f;
    mDollyTarget = -1;
    mDollyTimer = -1.0f;
    mDollyDuration = -1.0f;
    mSlider = nullptr;
}

// The count before the increment is the new page's number, so with pages 210 apart the third one
// lands 420 to the right of the set. The group keeps its own height offset. mGroups and
// mGroupPositions grow together and share the page number as index.
void Widget_ScrollableSet::addGroup(Widget_Group* group) {
    const Vector2 home = getWorldPosition();
    group->setLocalPosition(
        Vector2(home.x + mGroupCount * mDistanceBetween, home.y + group->getWorldPosition().y));
    mGroups.push_back(group);
    // Read back after the move above, since this is the page's place at offset 0, to which
    // update() adds the scroll.
    mGroupPositions.push_back(static_cast<int>(group->getWorldPosition().x));
    ++mGroupCount;
}

// Three pages 210 apart give -420; no page or a single one gives zero.
float Widget_ScrollableSet::_lastOffset() const { return -static_cast<float>(maxi(mGroupCount - 1, 0)) * mDistanceBetween; }

// Never below 1, so it can be used as a divisor even for an empty set.
float Widget_ScrollableSet::_pageSpan() const { return static_cast<float>(maxi(mGroupCount - 1, 1)); }

// Jumps to the page without animation. An index out of range goes to the nearest page, and an
// empty set stays at 0.
void Widget_ScrollableSet::setIndex(int index) {
    mCurrentIndex = clampi(index, 0, maxi(mGroupCount - 1, 0));
    mOffset = -mCurrentIndex * mDistanceBetween;
    _updateSlider();
}

// A target other than -1 is what marks a dolly as running. With a duration of 1 the clock runs
// from -0.25 to 1.25, and the clamp in _updateDolly() turns the first and last quarter second into
// a rest at either end.
void Widget_ScrollableSet::dollyTo(int page, float duration) {
    mDollyDuration = duration;
    mDollyTarget = clampi(page, 0, maxi(mGroupCount - 1, 0));
    mDollyTimer = duration * -0.25f;
}

void Widget_ScrollableSet::dollyFromTo(int fromPage, int toPage, float duration) {
    // _updateDolly() measures its path from mCurrentIndex, so the starting page has to be made
    // current.
    setIndex(fromPage);
    dollyTo(toPage, duration);
}

void Widget_ScrollableSet::linkSlider(Widget_Slider* slider) {
    mSlider = slider;
    // The step is a hundredth of a page, 0.005 for three pages, so the slider moves finely between
    // its marks. The mark count is one less than the pages because the slider draws a mark at both
    // ends.
    slider->setStepSlide(1.0f / _pageSpan() * 0.01f);
    slider->setManualDrawStepCount(maxi(mGroupCount - 1, 0));
    slider->linkScrollSet(this);
}

// Called from the slider's update() after a finger moved it; a slider other than the linked one is
// ignored.
void Widget_ScrollableSet::sliderMoved(Widget_Slider* slider) {
    if (!slider || slider != mSlider) {
        return;
    }
    const float value = slider->getValue();
    // With three pages 210 apart, value 0.6 gives offset -252 and 1.2 + 0.5 = 1.7, so page 1;
    // value 0.8 gives -336 and page 2. The offset follows the slider exactly, and _coast() later
    // settles on that page.
    mOffset = lerp(0.0f, _lastOffset(), value);
    const int nearest = static_cast<int>(lerp(0.0f, static_cast<float>(mGroupCount - 1), value) + 0.5f);
    mCurrentIndex = clampi(nearest, 0, maxi(mGroupCount - 1, 0));
    // Without speed _coast() neither glides on nor takes the move for a flick.
    mVelocity = 0.0f;
}

bool Widget_ScrollableSet::update(float dt, WidgetActionRet&) {
    // The pages show the offset left by the previous update and by finger events since then.
    for (int i = 0; i < mGroupCount; ++i) {
        mGroups[i]->setLocalPosition(Vector2(mGroupPositions[i] + mOffset, mGroups[i]->getWorldPosition().y));
    }
    if (mDollyTarget != -1) {
        _updateDolly(dt);
        return false;
    }
    if (mFinger) {
        // A frame of no time leaves the speed as the last real frame measured it.
        if (dt > 0.0f) {
            mVelocity = mDragDelta / dt;
        }
        _updateSlider();
        return false;
    }
    _coast(dt);
    return false;
}

void Widget_ScrollableSet::_updateDolly(float dt) {
    // The path starts at the current page's resting place, whatever the offset was before.
    const float from = -mCurrentIndex * mDistanceBetween;
    const float to = -mDollyTarget * mDistanceBetween;
    mOffset = slerp(from, to, clampf(mDollyTimer, 0.0f, 1.0f));
    // A dolly of no duration ends on the spot: its clock starts at or past its end.
    if (mDollyDuration > 0.0f) {
        mDollyTimer += dt / mDollyDuration;
    }
    if (mDollyTimer >= mDollyDuration * 1.25f) {
        mCurrentIndex = mDollyTarget;
        mDollyTarget = -1;
        mDollyTimer = -1.0f;
    }
    // A slider under a finger is not written to, so the two do not pull against each other.
    if (!mSlider || mSlider->hasFinger()) {
        return;
    }
    // A zero distance between pages leaves the slider at the start.
    float value = mDistanceBetween != 0.0f ? absf(mOffset / mDistanceBetween) / _pageSpan() : 0.0f;
    if (mDollyTimer >= mDollyDuration) {
        value = static_cast<float>(mDollyTarget) / _pageSpan();
    }
    mSlider->setValue(clampf(value, 0.0f, 1.0f));
}

void Widget_ScrollableSet::_coast(float dt) {
    bool changed = false;
    mVelocity *= mDamping;
    mOffset += mVelocity * dt;
    // A flick: on the first update after release, if the drag did not reach another page by
    // itself, any remaining speed turns one page. Moving left, with negative speed, goes to the
    // next one. On the first page the index can become -1 for a moment; the offset then springs
    // past 0 and the branch below sets the index back to 0. The last page works the same way.
    if (mReleaseTime == 0.0f && mCurrentIndex == mIndexAtTouch && mVelocity != 0.0f) {
        mCurrentIndex += mVelocity < 0.0f ? 1 : -1;
        changed = true;
    }
    mReleaseTime += dt;
    const float last = _lastOffset();
    // Past an end the nearest page is the end page, whatever the flick chose. Without speed, 40
    // goes to 20, 10, 5, 2.5 and then 0.
    if (mOffset > 0.0f) {
        mOffset = springToward(mOffset, 0.0f, 0.5f, 3.0f);
        mCurrentIndex = 0;
        changed = true;
    } else if (mOffset < last) {
        mOffset = springToward(mOffset, last, 0.5f, 3.0f);
        mCurrentIndex = maxi(mGroupCount - 1, 0);
        changed = true;
    } else {
        const float target = -mCurrentIndex * mDistanceBetween;
        // Once the set rests on its page nothing changes, and the slider is left alone.
        if (mOffset != target) {
            mOffset = springToward(mOffset, target, 0.25f, 1.0f);
            changed = true;
        }
    }
    if (changed) {
        _updateSlider();
    }
}

void Widget_ScrollableSet::_updateFinger(bool firstTouch) {
    if (mDollyTarget != -1) {
        return;
    }
    if (firstTouch) {
        mVelocity = 0.0f;
        mDragDelta = 0.0f;
    } else {
        mDragDelta = mFinger->curPos.x - mFinger->lastPos.x;
    }
    const float last = _lastOffset();
    float candidate = mOffset + mDragDelta;
    // Past either end the whole step is halved: offset -10 and drag 30 would give 20, so the
    // offset becomes 5.
    if (candidate > 0.0f || candidate < last) {
        candidate = mOffset + mDragDelta * 0.5f;
    }
    mOffset = candidate;
    // Guards the division below for a set without width.
    if (mDistanceBetween <= 0.0f) {
        mCurrentIndex = 0;
        return;
    }
    // Adding half a page rounds to the nearest one: with pages 210 apart, -300 gives 1.93 and page
    // 1, -330 gives 2.07 and page 2. The cap comes before the cast, so a huge offset cannot
    // overflow the int.
    const float nearest = (absf(truncf(mOffset)) + mDistanceBetween / 2.0f) / mDistanceBetween;
    mCurrentIndex = static_cast<int>(minf(nearest, static_cast<float>(maxi(mGroupCount - 1, 0))));
}

void Widget_ScrollableSet::_updateSlider() {
    if (!mSlider || mSlider->hasFinger()) {
        return;
    }
    const float last = _lastOffset();
    // Both offsets are negative, so -210 of -420 gives 0.5. A single page has a last offset of 0
    // and must not be divided by.
    const float value = mOffset > 0.0f || last == 0.0f ? 0.0f : clampf(mOffset / last, 0.0f, 1.0f);
    // setValue() does not mark the slider as changed, so this does not come back through
    // sliderMoved().
    mSlider->setValue(value);
}

void Widget_ScrollableSet::draw(SpriteBatch*) {}

bool Widget_ScrollableSet::acceptNewFingerDown(int fingerId, FingerInfo*) {
    if (mEnabled && mFingerID == -1 && mDollyTarget == -1) {
        mFingerID = fingerId;
        // _coast() compares with this page to tell a flick from a drag that already changed the
        // page.
        mIndexAtTouch = mCurrentIndex;
        _updateFinger(true);
    }
    // The down stays with the page's own widgets; the set takes the finger when it moves.
    return false;
}

bool Widget_ScrollableSet::acceptNewFingerEntered(int fingerId, FingerInfo* finger) {
    if (!mEnabled || mFinger) {
        return false;
    }
    mFingerID = fingerId;
    mIndexAtTouch = mCurrentIndex;
    mFinger = finger;
    _updateFinger(true);
    return true;
}

bool Widget_ScrollableSet::releaseFingerMoved(int, FingerInfo* finger) {
    mFinger = finger;
    _updateFinger(false);
    return false;
}

bool Widget_ScrollableSet::releaseFingerStayed(int, FingerInfo* finger) {
    mFinger = finger;
    _updateFinger(false);
    return false;
}

// A release time of exactly 0 arms the flick test in _coast(). The speed is kept for the same
// reason.
void Widget_ScrollableSet::_letGo() {
    mFingerID = -1;
    mReleaseTime = 0.0f;
    mFinger = nullptr;
}

void Widget_ScrollableSet::releaseFingerUp(int, FingerInfo*) { _letGo(); }

bool Widget_ScrollableSet::releaseFingerLeft(int, FingerInfo*) {
    _letGo();
    return true;
}

void Widget_ScrollableSet::notifyFingerLost(int, FingerInfo*) { _letGo(); }

}  // namespace Vorlane
