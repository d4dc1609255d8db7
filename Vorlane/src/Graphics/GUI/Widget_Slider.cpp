/*
 * Lets a finger drag a handle along a track and turns its place into a stepped value between
 * mMinSlide and mMaxSlide. The state behind it is mValue, a fraction from 0 at the left end to 1
 * at the right, which getValue() and setValue() convert to and from the slider's own range. A drag
 * goes through _setValue(), which raises mValueChanged; the next update() reports the value and
 * passes it to a linked scroll set. Values set from code do not raise that flag, so the set can
 * move the handle without being called back.
 */
#include "Graphics/GUI/Widget_Slider.h"

#include "OrientationAngle.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"

namespace Vorlane {

namespace {

// More marks than this are never drawn; it also keeps a tiny step from overflowing the count.
const float kMaxStepCount = 100000.0f;

}  // namespace

Widget_Slider::Widget_Slider(int id, Vector2 position, Vector2 size)
    : Widget_Slider(id, position, size, SharedPtr<Texture>(), SharedPtr<Texture>(), Vector2(), 0.0f, 1.0f, 0.001f) {}

Widget_Slider::Widget_Slider(int id, Vector2 position, Vector2 size, SharedPtr<Texture> bgTexture,
                             SharedPtr<Texture> handleTexture, Vector2 handleSize, float minSlide, float maxSlide,
                             float stepSlide)
    : Widget(id, WT_SLIDER, position, size, WO_PORTRAIT_UP, 1),
      mFinger(nullptr),
      mBGTexture(bgTexture),
      mHandleTexture(handleTexture),
      mStepTexture(),
      mLineTexture(),
      mHandleSize(handleSize),
      mTrackSize(),
      mStepSize(1.0f, 1.0f),
      mGrabOffset(),
      mMinSlide(minSlide),
      mMaxSlide(maxSlide),
      mStepSlide(stepSlide),
      mValue(0.0f),
      mMaxMove(1.0f),
      mValueChanged(false),
      mHandleAngle(0.0f),
      mDrawSteps(false),
      mStepCount(0),
      mHilightStep(-1),
      mHilightColor(0, 0, 0, 255),
      mHilightTime(0.0f),
      mScrollSet(nullptr) {
    // Needs the range and step from the initialiser list to work out the number of marks.
    init();
    // Without a handle size (the short form, and layouts that give none) the handle's
    // centre travels the whole width instead of not at all.
    mTrackSize = size - Vector2(handleSize.x, 0.0f);
}

Widget_Slider::~Widget_Slider() {}

void Widget_Slider::init() {
    mFinger = nullptr;
    mGrabOffset = Vector2();
    mValue = 0.0f;
    mMaxMove = 1.0f;
    mValueChanged = false;
    mHandleAngle = 0.0f;
    mDrawSteps = false;
    mStepSize = Vector2(1.0f, 1.0f);
    // A range of 1 with step 0.3 gives 3.33, rounded up to 4. A step or range that is zero or
    // negative gives no count, and the cap is applied before the cast to int.
    const float count = mStepSlide > 0.0f ? ceilf((mMaxSlide - mMinSlide) / mStepSlide) : 0.0f;
    mStepCount = count > 0.0f ? static_cast<int>(minf(count, kMaxStepCount)) : 0;
}

void Widget_Slider::setHandleSize(Vector2 size) {
    mHandleSize = size;
    // The track is shorter than the widget by one handle width, so that the handle stays inside:
    // 300 wide with a handle of 40 leaves 260, and the centre goes 130 to either side.
    mTrackSize = getSize() - Vector2(size.x, 0.0f);
}

// Restarts the pulse from its plain look. A negative step highlights nothing and stops the clock
// in update().
void Widget_Slider::setDrawStepHilightID(int step, Color colour) {
    mHilightStep = step;
    mHilightTime = 0.0f;
    mHilightColor = colour;
}

float Widget_Slider::getValue() const {
    const float value = mMinSlide + (mMaxSlide - mMinSlide) * mValue;
    if (mStepSlide <= 0.0f) {
        return value;
    }
    return truncf(value / mStepSlide) * mStepSlide;
}

// Takes a value in the slider's range, not a fraction. It is not clamped here, so the caller has
// to keep it in range.
void Widget_Slider::setValue(float value) {
    const float stepped = mStepSlide > 0.0f ? truncf(value / mStepSlide) * mStepSlide : value;
    mValue = _fractionOf(stepped);
}

float Widget_Slider::_fractionOf(float value) const {
    const float range = mMaxSlide - mMinSlide;
    // An empty range puts the handle at the left end instead of dividing by zero.
    return range != 0.0f ? (value - mMinSlide) / range : 0.0f;
}

// Distance from the widget's centre, turned by its angle: on a track of 260, fraction 0.25 lies 65
// to the left.
Vector2 Widget_Slider::_handleOffset(float fraction) const {
    return VectorTools::rotateVector(Vector2((fraction - 0.5f) * mTrackSize.x, 0.0f), _getAngle());
}

void Widget_Slider::reset() { mFinger = nullptr; }

bool Widget_Slider::update(float dt, WidgetActionRet& ret) {
    if (mHilightStep >= 0) {
        mHilightTime += dt;
    }
    if (!mValueChanged) {
        return false;
    }
    // Several moves between two updates are reported once, with the latest value.
    mValueChanged = false;
    ret.valFloat1 = getValue();
    if (mScrollSet) {
        mScrollSet->sliderMoved(this);
    }
    return true;
}

void Widget_Slider::draw(SpriteBatch* batch) {
    const Color colour = mEnabled ? Color::White : Color(96, 96, 96, 96);
    const Vector2 centre = getWorldPosition() + mDrawOffset;
    const float angle = _getAngle();
    const int layer = getLayer();
    if (mBGTexture) {
        batch->drawQuad(layer, mBGTexture, centre, angle, getSize(), mBGTexture->getTextureRect(), colour, Multiply);
    }
    if (mDrawSteps) {
        // A step count of 0 (a linked set of one page) still shows the single mark.
        const int count = maxi(mStepCount, 0);
        const float spacing = count > 0 ? 1.0f / static_cast<float>(count) : 0.0f;
        const Vector2 first = centre + _handleOffset(0.0f);
        const Vector2 last = centre + _handleOffset(count * spacing);
        if (mLineTexture) {
            batch->drawQuad(layer, mLineTexture, (first + last) * 0.5f, angle,
                            Vector2(last.x - first.x, mStepSize.y / 3.0f), mLineTexture->getTextureRect(), colour,
                            Multiply);
        }
        // The count is of gaps, so there is one mark more: a count of 4 puts marks at 0, 0.25,
        // 0.5, 0.75 and 1.
        for (int i = 0; mStepTexture && i <= count; ++i) {
            Color markColour = colour;
            float scale = 1.0f;
            if (i == mHilightStep) {
                // The pulse swings between 0 and 1 about once a second, and the mark grows by up
                // to 30 percent with it.
                const float pulse = absf(sinf(mHilightTime * 3.0f));
                markColour = colour.lerp(mHilightColor, pulse);
                scale = 1.0f + 0.3f * pulse;
            }
            batch->drawQuad(layer, mStepTexture, centre + _handleOffset(i * spacing), angle, mStepSize * scale,
                            mStepTexture->getTextureRect(), markColour, Multiply);
        }
    }
    if (mHandleTexture) {
        // Drawn at the stepped value, so with coarse steps the handle jumps from step to step
        // instead of following the finger.
        batch->drawQuad(layer, mHandleTexture, centre + _handleOffset(_fractionOf(getValue())), mHandleAngle + angle,
                        mHandleSize, mHandleTexture->getTextureRect(), colour, Multiply);
    }
}

bool Widget_Slider::acceptNewFingerDown(int, FingerInfo* finger) {
    if (!mEnabled || mFinger) {
        return false;
    }
    mFinger = finger;
    const Vector2 handle = getWorldPosition() + _handleOffset(_fractionOf(getValue()));
    // Keeps the distance between finger and handle, so a press 8 pixels off its centre does not
    // make it jump. A press further away than the handle's size drops that distance, and the
    // handle goes to the finger.
    mGrabOffset = finger->curPos - handle;
    if (absf(mGrabOffset.x) > mHandleSize.x || absf(mGrabOffset.y) > mHandleSize.y) {
        mGrabOffset = Vector2();
    }
    // The press itself can already change the value; mFinger has to be set before this call.
    _setValue();
    return true;
}

// A drag has to begin on the slider; a finger sliding in from elsewhere is not taken.
bool Widget_Slider::acceptNewFingerEntered(int, FingerInfo*) { return false; }

void Widget_Slider::_setValue() {
    // A handle as wide as the widget has no room to move.
    if (!mFinger || mTrackSize.x <= 0.0f) {
        return;
    }
    const float old = mValue;
    const float base = degToRad(orientationDegrees(mOrientation));
    // Turns the finger's distance from the centre back by the orientation, so that x runs along
    // the track. On a track of 260, x = 65 is half of 130 and gives 0.75.
    const Vector2 along = VectorTools::rotateVector(mFinger->curPos - mGrabOffset - getWorldPosition(), -base);
    mValue = clampf(along.x / (mTrackSize.x * 0.5f), -1.0f, 1.0f) * 0.5f + 0.5f;
    // Limits the change per call, as a fraction of the track: with 0.1, a finger at 0.9 moves a
    // value of 0.2 to 0.3. The initial limit of 1 allows the full way at once.
    if (absf(mValue - old) > mMaxMove) {
        mValue = old + mMaxMove * static_cast<float>(signf(mValue - old));
    }
    mValueChanged = true;
}

bool Widget_Slider::releaseFingerMoved(int, FingerInfo*) {
    _setValue();
    return false;
}

// Called for a resting finger too, so a handle slowed by mMaxMove goes on catching up with it.
bool Widget_Slider::releaseFingerStayed(int, FingerInfo*) {
    _setValue();
    return false;
}

void Widget_Slider::releaseFingerUp(int, FingerInfo*) { mFinger = nullptr; }

// A held finger is not let go when it leaves the widget. The drag goes on outside, clamped to the
// ends, until the finger goes up or is lost.
bool Widget_Slider::releaseFingerLeft(int, FingerInfo*) {
    if (!mFinger) {
        return true;
    }
    _setValue();
    return false;
}

void Widget_Slider::notifyFingerLost(int, FingerInfo*) { mFinger = nullptr; }

}  // namespace Vorlane
