/*
 * Plays queued camera moves one after another. queueMovement() appends an entry across six
 * parallel vectors, and update() works on the front one: it waits out the delay, starts a dolly
 * and a zoom on the Camera, lets them finish, waits out the hold and drops the entry. initCamera()
 * must come before update() handles a queue, since the camera pointer starts out null.
 */
#include "SceneGraph/CameraController.h"

#include "SceneGraph/Camera.h"
#include "Utilities/Assert.h"

namespace Vorlane {

CameraController::CameraController()
    : mCamera(nullptr), mHomePosition(0.0f, 0.0f), mHomeSize(1.0f, 1.0f), mIdle(true), mTimer(0.0f) {}

// The camera's position and size at this moment become the home view that restoreOrig() returns
// to.
void CameraController::initCamera(Camera* camera) {
    VORLANE_ASSERT(camera);
    mCamera = camera;
    mHomePosition = camera->getPosition();
    mHomeSize = camera->getSize();
}

Camera& CameraController::_camera() const {
    VORLANE_ASSERT(mCamera);
    return *mCamera;
}

void CameraController::queueMovement(Vector2 position, Vector2 size, float duration, float delay, float hold,
                                     bool linear) {
    mTargetPositions.push_back(position);
    mTargetSizes.push_back(size);
    mDurations.push_back(duration);
    mDelays.push_back(delay);
    mHolds.push_back(hold);
    mLinear.push_back(linear);
    mIdle = false;
}

void CameraController::update(float dt) {
    // The timer stands still while a dolly or zoom runs, so the hold counts from the end of the
    // move and not from its start.
    if (mIdle || _camera().isAnimating()) {
        return;
    }
    // The front delay doubles as the entry's state: _startHead() overwrites it with STARTED. A
    // queued delay therefore must not have that value.
    const bool started = mDelays.front() == STARTED;
    // With a delay of 0.5 and steps of 0.25, two updates fill the timer and the third starts the
    // move.
    if (!started && mTimer >= mDelays.front()) {
        _startHead();
    } else if (started && mTimer >= mHolds.front()) {
        _popHead();
    } else {
        mTimer += dt;
    }
}

void CameraController::_startHead() {
    Camera& camera = _camera();
    if (mLinear.front()) {
        camera.linearDollyToPosition(mTargetPositions.front(), mDurations.front());
    } else {
        camera.dollyToPosition(mTargetPositions.front(), mDurations.front());
    }
    // Only the width of the target size is used; the height follows from the screen's aspect
    // ratio.
    camera.zoomToWidth(mTargetSizes.front().x, mDurations.front());
    mTimer = 0.0f;
    mDelays.front() = STARTED;
}

void CameraController::_popHead() {
    mTargetPositions.erase(mTargetPositions.begin());
    mTargetSizes.erase(mTargetSizes.begin());
    mDurations.erase(mDurations.begin());
    mDelays.erase(mDelays.begin());
    mHolds.erase(mHolds.begin());
    mLinear.erase(mLinear.begin());
    mTimer = 0.0f;
    mIdle = mTargetPositions.empty();
}

// Takes effect only while the camera is free, because its setters refuse during an animation.
void CameraController::setMovement(Vector2 position, Vector2 size) {
    _camera().setPosition(position);
    _camera().setSize(size);
}

// Clearing comes first, since it ends the camera's animations and the two setters would otherwise
// refuse.
void CameraController::restoreOrig() {
    clearQueue();
    _camera().setPosition(mHomePosition);
    _camera().setSize(mHomeSize);
}

void CameraController::clearQueue() {
    mTargetPositions.clear();
    mTargetSizes.clear();
    mDurations.clear();
    mDelays.clear();
    mHolds.clear();
    mLinear.clear();
    _camera().clearAnimations();
    // A later queue starts counting its first delay from nothing.
    mTimer = 0.0f;
    mIdle = true;
}

// The queue itself is kept, so update() goes on with the hold and then the next entry.
void CameraController::endMovement(bool jumpToEnd) { _camera().endAnimations(jumpToEnd); }

// Also true during a delay or a hold, when the camera itself stands still.
bool CameraController::isAnimating() const { return _camera().isAnimating() || !mTargetPositions.empty(); }

}  // namespace Vorlane
