// The play screen's widget events, broadcast answers and the world's callbacks.
#include "Screens/Screen_RodurTest.h"

#include "World.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"

#include <vector>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kFingerCatcher = 5;
const int kCameraSlider = 6;

}  // namespace

void Screen_RodurTest::handleEvent(int widgetId, const Widget::WidgetActionRet& ret, Widget* widget) {
    switch (widgetId) {
        case kFingerCatcher:
            if (widget && widget->getWidgetType() == WT_FINGER_CATCHER) {
                _passFingersToWorld(*static_cast<Widget_FingerCatcher*>(widget), ret);
            }
            break;
        case kCameraSlider:
            _followSlider();
            break;
        default:
            break;
    }
}

void Screen_RodurTest::_passFingersToWorld(Widget_FingerCatcher& catcher, const Widget::WidgetActionRet& ret) {
    if (!mWorld) {
        return;
    }
    if (ret.valInt1 >= 1) {
        for (const auto& [fingerId, caught] : catcher.getFingerMap()) {
            const bool cameraBusy = (mCameraController->isAnimating() && mPlatinumInputAllowed) ||
                                    mPlatinumSequenceRunning;
            if (cameraBusy) {
                // A touch cuts a running camera move short where it stands.
                if (!mHintActive && mIntroFocusTimer <= 0.0f && !mFocusedOnTobble) {
                    mCamera->endAnimations(false);
                }
                continue;
            }
            if (mBonusCountdownActive || !caught.finger) {
                continue;
            }
            if (caught.framesHeld == 0) {
                mWorld->handleTouchDown(fingerId, _screenToWorld(caught.finger->curPos));
            } else {
                mWorld->handleTouchMoved(fingerId, _screenToWorld(caught.finger->lastPos),
                                         _screenToWorld(caught.finger->curPos));
            }
        }
    }
    if (ret.valInt2 >= 1) {
        const std::vector<int> lost = catcher.getLostFingerList();
        for (int id : lost) {
            mWorld->handleTouchUp(id, _screenToWorld(catcher.getLostFingerPosition(id)));
        }
        for (int id : lost) {
            catcher.lostFingerHandled(id);
        }
    }
}

void Screen_RodurTest::_followSlider() {
    if (!mSliderActive || mCameraController->isAnimating() || !mWorld) {
        return;
    }
    _setCameraFromSlider();
    mWorld->setAllowMotionBlur(false);
    _updateTobbleButtonPlacement();
    if (mZoomHintEnabled) {
        _finishZoomHint();
    }
}

int Screen_RodurTest::messageRx(const Message&) { return 0; }

void Screen_RodurTest::_bombCallback(void* data) {
    if (!data || mCameraController->isAnimating()) {
        return;
    }
    const bool large = *static_cast<bool*>(data);
    mCameraController->endMovement(true);
    mCameraController->clearQueue();
    const float s = mGameSpeed;
    if (large) {
        mCamera->shake(0.35f, 3.0f / s, 0.4f * s);
    } else {
        mCamera->shake(0.175f, 1.5f / s, 0.2f * s);
    }
}

void Screen_RodurTest::_collectibleCallback(void*) {}

}  // namespace Cascadoria
