// The play screen's frame: the camera, the world stepped at a fixed rate, the slider and the
// widgets.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "World.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/ScreenCoord.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

void Screen_RodurTest::update(float elapsed, bool) {
    mScreenTime += elapsed;
    if (!mLevelReady || !mWorld) {
        return;
    }
    if (!mSuppressMotionBlur) {
        mWorld->setAllowMotionBlur(true);
    }
    mSuppressMotionBlur = false;
    if (!mPaused) {
        mCamera->update(elapsed);
        mCameraController->update(elapsed);
        if (mCameraController->isAnimating()) {
            _setSliderFromCamera();
            mWorld->setAllowMotionBlur(false);
        } else {
            mIntroCameraMove = false;
        }
        if (mIntroCameraMove) {
            mWorld->setAllowMotionBlur(false);
        }
    }
    if (mTiltPromptSprite) {
        mTiltPromptSprite->update(elapsed);
    }
    if (!mPaused) {
        const Vector2 position = mCamera->getPosition();
        const Vector2 half = mCamera->getSize() / 2.0f;
        mViewBounds = AABB(position - half, position + half);
        if (!mTransition && !ScreenManager::isTransitioning() && !mWorld->isGameWon()) {
            mPlayTime += elapsed;
        }
        _stepWorld(elapsed);
        if (mZoomSlider) {
            _clipCameraToWorld();
            _moveSliderTowardsHome(elapsed);
        }
    }
    _updateTobbleButtonPlacement();
    mWidgetManager->update(elapsed);
}

void Screen_RodurTest::_stepWorld(float elapsed) {
    mPhysicsAccumulator += elapsed * PhysicsUpdateScaleFactor;
    mWorld->preUpdate(elapsed);
    if (mTapCooldown > 0.0f) {
        mTapCooldown += elapsed;
        if (mTapCooldown >= TOBBLE_COOLOFF_TIME) {
            mTapCooldown = 0.0f;
        }
    }
    while (mPhysicsAccumulator >= PhysicsUpdateRate) {
        mWorld->update(mGameSpeed * PhysicsUpdateRate);
        mPhysicsAccumulator -= PhysicsUpdateRate;
    }
    mWorld->postUpdate(elapsed);
}

// An inactive slider slides off to the left, an active one back home, a screen width a second.
void Screen_RodurTest::_moveSliderTowardsHome(float elapsed) {
    const Vector2 current = mZoomSlider->getLocalPosition();
    float targetX = mSliderHomePos.x;
    if (!mSliderActive) {
        targetX -= ScreenCoord::toScreen(ScreenCoord(0.3f, 0.0f)).x;
    }
    const Vector2 target(targetX, current.y);
    const Vector2 offset = target - current;
    const float distance = offset.length();
    const float step = ScreenCoord::toScreen(ScreenCoord(1.0f, 0.0f)).x * elapsed;
    if (distance <= step || distance == 0.0f) {
        mZoomSlider->setLocalPosition(target);
        return;
    }
    mZoomSlider->setLocalPosition(current + offset * (step / distance));
}

}  // namespace Cascadoria
