// The play screen's camera: world and screen coordinates, the slider and the wheel, keeping
// the view inside the level, the zooms onto the character, and the pointer and tilt input.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "World.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"

#include <algorithm>
#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// The slider runs from 0 to 1, so 40 wheel steps cover the whole level.
const float kWheelStep = 0.025f;
const float kClipGain = 0.5f;
const float kClipSnap = 0.25f;
const float kHintDoneTimer = 3.75f;
const float kHintFadingTimer = 3.45f;
const float kShortestTilt = 0.1f;

// Half of what is left, or all of it once that is small.
float easeBack(float overshoot) {
    // An overshoot of 4 gives a step of 2. An overshoot of 0.4 would give 0.2, which is under the
    // snap limit, so the full 0.4 is returned. Without the snap, halving would approach the edge
    // but never reach it.
    const float step = overshoot * kClipGain;
    return std::fabs(step) < kClipSnap ? overshoot : step;
}

}  // namespace

// The camera position is the centre of the view, and y is measured down from its top edge to flip
// the axis. With the centre at (32, 48) and a size of 16 by 24, the world point (24, 60) lands on
// pixel (0, 0).
Vector2 Screen_RodurTest::_worldToScreen(const Vector2& p) const {
    const Vector2 c = mCamera->getPosition();
    const Vector2 size = mCamera->getSize();
    const Vector2 screen = ScreenCoord::getScreenResolution();
    return Vector2((p.x - (c.x - size.x / 2.0f)) / size.x * screen.x,
                   ((c.y + size.y / 2.0f) - p.y) / size.y * screen.y);
}

// The inverse of _worldToScreen; a change to one has to be matched in the other.
Vector2 Screen_RodurTest::_screenToWorld(const Vector2& s) const {
    const Vector2 c = mCamera->getPosition();
    const Vector2 size = mCamera->getSize();
    const Vector2 screen = ScreenCoord::getScreenResolution();
    return Vector2(c.x - size.x / 2.0f + s.x / screen.x * size.x, c.y + size.y / 2.0f - s.y / screen.y * size.y);
}

// A size has no origin, so there is no offset and no flip, and a positive height stays positive.
Vector2 Screen_RodurTest::_worldSizeToScreenSize(const Vector2& v) const {
    const Vector2 size = mCamera->getSize();
    const Vector2 screen = ScreenCoord::getScreenResolution();
    return Vector2(v.x / size.x * screen.x, v.y / size.y * screen.y);
}

// The ends are camera centres, drawn in from the level's edges by a share of the view height. If
// that share were 0.5, a level from 0 to 100 with a view 24 high would give 12 to 88. The caller
// must make sure that mWorld is set.
void Screen_RodurTest::_sliderRange(float& bottom, float& top) const {
    const AABB bounds = mWorld->getBounds();
    const float height = mCamera->getSize().y;
    bottom = bounds.min.y + height * CAMERA_SCROLL_EXTRA_BUFFER;
    top = bounds.max.y - height * CAMERA_SCROLL_EXTRA_BUFFER;
}

void Screen_RodurTest::_setCameraFromSlider() {
    if (!mZoomSlider || !mWorld) {
        return;
    }
    float bottom = 0.0f;
    float top = 0.0f;
    _sliderRange(bottom, top);
    const float y = lerp(bottom, top, mZoomSlider->getValue());
    // A camera animation still running would otherwise move the view away from the position set
    // next.
    mCamera->clearAnimations();
    mCamera->setPosition(Vector2(mCameraHomePos.x, y));
    if (!mShowTopEdge) {
        _setScreenTopInWorld(mWorld->getBounds());
    }
}

// The reverse of _setCameraFromSlider. It gives way while a finger holds the slider, so the handle
// is not pulled from under the player.
void Screen_RodurTest::_setSliderFromCamera() {
    if (!mZoomSlider || !mWorld || mZoomSlider->hasFinger()) {
        return;
    }
    float bottom = 0.0f;
    float top = 0.0f;
    _sliderRange(bottom, top);
    // A level exactly one view tall has no range; the slider then stays where it is.
    if (top != bottom) {
        mZoomSlider->setValue((mCamera->getPosition().y - bottom) / (top - bottom));
    }
    if (!mShowTopEdge) {
        _setScreenTopInWorld(mWorld->getBounds());
    }
}

void Screen_RodurTest::_setScreenTopInWorld(AABB worldBounds) {
    float top = worldBounds.max.y;
    const float screenTop = _screenToWorld(ScreenCoord::toScreen(ScreenCoord(0.0f, 0.0f))).y;
    // The top piece has to reach at least the upper edge of the view. With the level ending at 64
    // and the view at 66, 66 is used.
    if (top < screenTop) {
        top = screenTop;
    }
    mWorld->setTopPieceDimensions(mShowTopEdge, top);
}

void Screen_RodurTest::_clipCameraToWorld() {
    // A scripted camera move may leave the level's bounds, so nothing is corrected until it ends.
    if (!mWorld || mCameraController->isAnimating()) {
        return;
    }
    const AABB b = mWorld->getBounds();
    // The corrections below all measure against this one copy, even though the camera moves
    // between them.
    const AABB v = mViewBounds;
    if (v.min.x < b.min.x) {
        mCamera->changePosition(Vector2((b.min.x - v.min.x) * kClipGain, 0.0f));
    }
    if (v.max.x > b.max.x) {
        mCamera->changePosition(Vector2((b.max.x - v.max.x) * kClipGain, 0.0f));
    }
    const bool sliderVisible = mZoomSlider && mZoomSlider->isVisible();
    const auto moveBack = [&](float overshoot) {
        const float d = easeBack(overshoot);
        // The two differ only while the view is still easing back; on the last, snapped step they
        // are equal and animations are left alone.
        if (d != overshoot && sliderVisible) {
            mCamera->clearAnimations();
        }
        mCamera->changePosition(Vector2(0.0f, d));
        mWorld->setAllowMotionBlur(false);
        // With the slider inactive, the handle follows the corrected camera. With it active the
        // slider decides, and the camera is placed from its value, replacing the position just
        // set.
        if (!mSliderActive) {
            _setSliderFromCamera();
        } else {
            _setCameraFromSlider();
        }
    };
    if (v.min.y < b.min.y) {
        moveBack(b.min.y - v.min.y);
    }
    // The allowance lets the view rise above the level's top by that much before it is pulled
    // back.
    const float topLimit = b.max.y + mCameraTopAllowance.y;
    if (v.max.y > topLimit) {
        moveBack(topLimit - v.max.y);
    }
}

void Screen_RodurTest::scrollWheelUp() { _stepSliderByWheel(1.0f); }

void Screen_RodurTest::scrollWheelDown() { _stepSliderByWheel(-1.0f); }

void Screen_RodurTest::_stepSliderByWheel(float direction) {
    if (!mSliderActive || !mZoomSlider || mCameraController->isAnimating()) {
        return;
    }
    _finishZoomHint();
    mSuppressMotionBlur = true;
    if (mWorld) {
        mWorld->setAllowMotionBlur(false);
    }
    const float value = mZoomSlider->getValue() + direction * kWheelStep;
    // Only the end being approached needs a limit: a step up from 0.99 stops at 1, and a step down
    // from 0.01 stops at 0.
    mZoomSlider->setValue(direction > 0.0f ? std::min(1.0f, value) : std::max(0.0f, value));
    _setCameraFromSlider();
}

void Screen_RodurTest::_finishZoomHint() {
    if (mZoomHintDone) {
        return;
    }
    // Before the hint showed it is skipped to its end; once showing it fades out.
    if (mZoomHintWait < SCROLL_PROMPT_WAIT) {
        mZoomHintWait = SCROLL_PROMPT_WAIT;
        mHintTimer = kHintDoneTimer;
    } else {
        mHintTimer = kHintFadingTimer;
    }
    // Later wheel steps then return at once and do not restart the fade.
    mZoomHintDone = true;
}

// When queued, the camera travels to the room and stays there. Otherwise it starts on the room,
// holds, and travels home.
void Screen_RodurTest::_focusOnTobble(bool queued) {
    if (!mTobble || !mWorld || GameSettings::currentLevelIsBonus) {
        return;
    }
    float moveTime = TOBBLE_FOCUS_ZOOM_DURATION;
    float holdTime = 0.0f;
    if (!queued) {
        holdTime = TOBBLE_FOCUS_ZOOM_DURATION * 3.0f;
        // A level more than 5 units taller than the home view gets twice the hold.
        if (mWorld->getBounds().getSize().y - mCameraHomeSize.y > 5.0f) {
            holdTime *= 2.0f;
        }
        // With D as the zoom duration, the hold is 3D or 6D, so this timer is 7.5D or 10.5D. The
        // journey home takes 5D after the hold, so the timer runs out half a D before the camera
        // arrives.
        mIntroFocusTimer = TOBBLE_FOCUS_ZOOM_DURATION * 4.5f + holdTime;
        moveTime = TOBBLE_FOCUS_ZOOM_DURATION * 5.0f;
    }
    _focusOnPosition(mWorld->getRoomPosition(), TOBBLE_FOCUS_ZOOM_FACTOR, moveTime, holdTime, queued, false);
}

void Screen_RodurTest::_focusOnPosition(const Vector2& position, float zoomFactor, float moveTime, float holdTime,
                                        bool queued, bool linear) {
    // The frame is a fraction of the home size, not of the current one, so repeated zooms do not
    // add up. The target is then shifted to keep the frame in the level: a frame 8 wide centred on
    // x = 2 starts at -2, so in a level starting at 0 the centre moves to 4.
    const Vector2 size = mCameraHomeSize * zoomFactor;
    Vector2 target = position;
    const Vector2 lo = target - size / 2.0f;
    const Vector2 hi = target + size / 2.0f;
    const AABB b = mWorld->getBounds();
    if (lo.x < b.min.x) {
        target.x += b.min.x - lo.x;
    } else if (hi.x > b.max.x) {
        target.x -= hi.x - b.max.x;
    }
    if (lo.y < b.min.y) {
        target.y += b.min.y - lo.y;
    } else if (hi.y > b.max.y) {
        target.y -= hi.y - b.max.y;
    }
    // Movements left from an earlier focus would otherwise play before the new ones.
    mCameraController->clearQueue();
    if (queued) {
        mCameraController->queueMovement(target, size, moveTime, 0.0f, 0.0f, linear);
        mFocusedOnTobble = true;
        return;
    }
    mCameraController->setMovement(target, size);
    if (holdTime > 0.0f) {
        // Holding is done as a movement to the place where the camera already is.
        mCameraController->queueMovement(target, size, holdTime, 0.0f, 0.0f, linear);
    }
    mCameraController->queueMovement(mCameraHomePos, mCameraHomeSize, moveTime, 0.0f, 0.0f, false);
}

void Screen_RodurTest::_updateTobbleButtonPlacement() {
    if (!mLevelReady || mIsBonusLevel || !mWorld) {
        return;
    }
    Widget* button = mWidgetManager->getWidget(10);
    if (!button) {
        return;
    }
    // The button is a screen widget over a place in the world, so its position and size have to be
    // recomputed whenever the camera moves or zooms.
    button->setLocalPosition(_worldToScreen(mWorld->getRoomPosition()));
    const Vector2 cells = PORTAL_TOUCH_SIZE_IN_GRID_CELLS;
    const Vector2 cell = mWorld->getMaterialCellSize();
    // The touch area is given in grid cells, turned into world units by the cell size, and then
    // into pixels.
    button->setBaseSize(_worldSizeToScreenSize(Vector2(cells.x * cell.x, cells.y * cell.y)));
}

// Touches go to the widgets; the finger catcher's events turn them into digging.
void Screen_RodurTest::touchDown(int touchId, Vector2 position) { CDScreen::touchDown(touchId, position); }

void Screen_RodurTest::touchMoved(int touchId, Vector2 position, Vector2 previous) {
    CDScreen::touchMoved(touchId, position, previous);
}

void Screen_RodurTest::touchUp(int touchId, Vector2 position) { CDScreen::touchUp(touchId, position); }

void Screen_RodurTest::accelerometerChanged(float x, float y, float) {
    if (!mWorld) {
        return;
    }
    Vector2 tilt(x, y);
    if (GameSettings::CurrentDeviceOrientation == 1) {
        tilt.y = -tilt.y;
    }
    if (!_onTiltLevel() || mBonusCountdownActive) {
        return;
    }
    // A device lying nearly flat gives no usable direction, and a zero vector cannot be
    // normalised, so straight down is used. A tilt of (0.05, 0.05) has a length of about 0.07 and
    // falls under this limit.
    if (tilt.length() < kShortestTilt) {
        tilt = Vector2(0.0f, -1.0f);
    }
    // Only the direction of the tilt matters: (0.3, -0.4) becomes (0.6, -0.8), and the strength
    // then comes from TILT_FACTOR_BONUS alone.
    tilt.normalise();
    mWorld->setAccelerometer(tilt * TILT_FACTOR_BONUS);
}

}  // namespace Cascadoria
