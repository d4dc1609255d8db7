/*
 * Keeps a 2D view as a centre and a size in world units, animates both and converts between screen
 * pixels and world coordinates. Running animations live in five parallel vectors, where one index
 * stands for one animation, so additions and removals must touch all five. While an animation
 * runs, mFree is false and the direct setters refuse; update() advances the animations and frees
 * the camera after the last. updateViewport() sets the projection for this view, and
 * restoreViewport() sets one in pixels.
 */
#include "SceneGraph/Camera.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "Utilities/Logger.h"

#include <cmath>

namespace Vorlane {

namespace {

float screenAspectIfNegative(float aspect) { return aspect < 0.0f ? ScreenCoord::getScreenAspectRatio() : aspect; }

// The shake's vertical offset at phase u (0 to 1 over the shake).
float shakeWave(int cycles, float u) {
    // The phase runs from PI/2 to 5 PI/2, one full turn. With a whole number of cycles the sine
    // and cosine cancel at both ends, so the wave starts and ends at 0: for 1 cycle, sin(PI/2) +
    // cos(PI) = 1 - 1.
    const float phase = PI * (2.0f * u + 0.5f);
    return sinf(static_cast<float>(cycles) * phase) + cosf(static_cast<float>(cycles + 1) * phase);
}

// A frequency of 12.7 gives 12 cycles. shakeWave needs whole cycles to come back to its starting
// value.
int shakeCycles(float frequency) {
    // Truncated, within a range an int holds.
    return static_cast<int>(clampf(frequency, -1.0e6f, 1.0e6f));
}

}  // namespace

Camera::Camera() : Camera(Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f)) {}

Camera::Camera(Vector2 position, Vector2 size)
    : mPosition(position), mSize(size), mFree(true), mSpeed(1.0f), mPreShakePosition(0.0f, 0.0f) {}

// Refused with false while any animation runs, shakes included; update() writes mPosition directly
// instead.
bool Camera::setPosition(Vector2 position) {
    if (!mFree) {
        return false;
    }
    mPosition = position;
    return true;
}

bool Camera::setSize(Vector2 size) {
    if (!mFree) {
        return false;
    }
    mSize = size;
    return true;
}

// A width of 16 with an aspect of 1.6 gives a height of 10; a negative aspect stands for the
// screen's own ratio.
bool Camera::setWidth(float width, float aspect) {
    return setSize(Vector2(width, width / screenAspectIfNegative(aspect)));
}

bool Camera::setHeight(float height, float aspect) {
    return setSize(Vector2(height * screenAspectIfNegative(aspect), height));
}

bool Camera::changePosition(Vector2 delta) { return setPosition(mPosition + delta); }

void Camera::animate(CameraMovement kind, Vector2 from, Vector2 to, float duration) {
    animate(kind, from, to, duration, 0.0f);
}

// Adds to the animations already running instead of replacing them. Of two dollies at once, the
// later one decides the position, because update() applies them in this order. A positive elapsed
// time starts the animation partway.
void Camera::animate(CameraMovement kind, Vector2 from, Vector2 to, float duration, float elapsed) {
    // Progress is elapsed / duration: without a positive duration there is no way there.
    if (!(duration > 0.0f)) {
        // Nothing is stored on this path, and _applyTarget ignores shakes, so a shake without a
        // positive duration has no effect.
        _applyTarget(kind, to);
        return;
    }
    mKinds.push_back(kind);
    mFrom.push_back(from);
    mTo.push_back(to);
    mDurations.push_back(duration);
    mElapsed.push_back(elapsed);
    mFree = false;
}

void Camera::dollyToPosition(Vector2 target, float duration) { animate(CM_DOLLY, mPosition, target, duration); }

void Camera::linearDollyToPosition(Vector2 target, float duration) {
    animate(CM_LINEAR_DOLLY, mPosition, target, duration);
}

// A factor of 2 takes a 16 x 9 view to 8 x 4.5, which shows everything twice as large.
void Camera::zoomToFactor(float factor, float duration) {
    if (factor == 0.0f || !std::isfinite(factor)) {
        Logger::printf("Vorlane", Logger::ERROR, "Camera: zoom factor %f refused\n", static_cast<double>(factor));
        return;
    }
    animate(CM_ZOOM, mSize, mSize / factor, duration);
}

void Camera::zoomToWidth(float width, float duration) {
    animate(CM_ZOOM, mSize, Vector2(width, width / ScreenCoord::getScreenAspectRatio()), duration);
}

void Camera::zoomToHeight(float height, float duration) {
    animate(CM_ZOOM, mSize, Vector2(height * ScreenCoord::getScreenAspectRatio(), height), duration);
}

// For a shake, the from vector carries amplitude and frequency instead of a place, and the to
// vector is not used. The saved position is where endAnimations(true) puts the camera back.
void Camera::shake(float amplitude, float frequency, float duration) {
    mPreShakePosition = mPosition;
    animate(CM_SHAKE, Vector2(amplitude, frequency), Vector2(0.0f, 0.0f), duration);
}

void Camera::halfShake(float amplitude, float frequency, float duration) {
    mPreShakePosition = mPosition;
    animate(CM_SHAKE, Vector2(amplitude, frequency), Vector2(0.0f, 0.0f), 2.0f * duration, 0.5f);
}

void Camera::update(float dt) {
    if (mFree) {
        return;
    }
    Vector2 positionChange(0.0f, 0.0f);
    size_t i = 0;
    while (i < mKinds.size()) {
        mElapsed[i] += mSpeed * dt;
        const float t = mElapsed[i] / mDurations[i];
        switch (mKinds[i]) {
            case CM_DOLLY:
                mPosition = mFrom[i].slerp(mTo[i], t);
                break;
            case CM_LINEAR_DOLLY:
                mPosition = mFrom[i].lerp(mTo[i], t);
                break;
            case CM_ZOOM:
                mSize = mFrom[i].slerp(mTo[i], t);
                break;
            case CM_SHAKE: {
                // The step back is dt, also at another speed.
                const float amplitude = mFrom[i].x;
                const int cycles = shakeCycles(mFrom[i].y);
                const float before = (mElapsed[i] - dt) / mDurations[i];
                positionChange.y = amplitude * shakeWave(cycles, t) - amplitude * shakeWave(cycles, before);
                break;
            }
            default:
                break;
        }
        // Strictly greater, so an animation that lands exactly on its duration stays for one more
        // update.
        if (mElapsed[i] > mDurations[i]) {
            // The animation moving into place i still advances in this update.
            _removeAnimation(i);
        } else {
            ++i;
        }
    }
    if (mKinds.empty()) {
        mSpeed = 1.0f;
        mFree = true;
    }
    // Added after the loop, so that a dolly setting mPosition in the same update does not
    // overwrite the shake's offset.
    mPosition += positionChange;
}

// Without the jump the animations keep running at four times the speed, and update() resets the
// speed when the last has ended. With it, targets are applied in starting order, so of two zooms
// the later one decides the size.
void Camera::endAnimations(bool jumpToEnd) {
    if (!jumpToEnd) {
        mSpeed = 4.0f;
        return;
    }
    for (size_t i = 0; i < mKinds.size(); ++i) {
        if (mKinds[i] == CM_SHAKE) {
            mPosition = mPreShakePosition;
        } else {
            _applyTarget(mKinds[i], mTo[i]);
        }
    }
    clearAnimations();
}

// Position and size stay where the animations have brought them; only the motion is dropped and
// the setters work again.
void Camera::clearAnimations() {
    mKinds.clear();
    mFrom.clear();
    mTo.clear();
    mDurations.clear();
    mElapsed.clear();
    mFree = true;
    mSpeed = 1.0f;
}

// Shakes do not count, so this can be false while the setters still refuse.
bool Camera::isAnimating() const {
    if (mFree) {
        return false;
    }
    for (int kind : mKinds) {
        if (kind != CM_SHAKE) {
            return true;
        }
    }
    return false;
}

int Camera::numAnimationType(CameraMovement kind) const {
    int count = 0;
    for (int running : mKinds) {
        if (running == kind) {
            ++count;
        }
    }
    return count;
}

void Camera::updateViewport() const {
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(mPosition.x - mSize.x * 0.5f, mPosition.x + mSize.x * 0.5f,
                                      mPosition.y - mSize.y * 0.5f, mPosition.y + mSize.y * 0.5f, 0.05f, 5.0f);
}

// The vertical pair is height then 0, the larger value first, unlike in updateViewport(), because
// pixel rows are counted from the top.
void Camera::restoreViewport() const {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, -1.0f, 1.0f);
}

// Pixel y grows downwards and world y upwards, hence the subtraction. With the centre at (0, 0), a
// 16 x 9 view and a 1600 x 900 screen, pixel (400, 225) becomes (-4, 2.25).
Vector2 Camera::screenToWorld(const Vector2& pixel) const {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    return Vector2(mPosition.x - mSize.x * 0.5f + pixel.x / screen.x * mSize.x,
                   mPosition.y + mSize.y * 0.5f - pixel.y / screen.y * mSize.y);
}

// Inverse of screenToWorld(): in the same example (-4, 2.25) gives pixel (400, 225). The view's
// width and height must not be 0, as both are divisors.
Vector2 Camera::worldToScreen(const Vector2& world) const {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    return Vector2((world.x - (mPosition.x - mSize.x * 0.5f)) / mSize.x * screen.x,
                   ((mPosition.y + mSize.y * 0.5f) - world.y) / mSize.y * screen.y);
}

// Neither the camera's centre nor the y flip enters here, so this suits extents and not points.
Vector2 Camera::screenSizeToWorldSize(const Vector2& size) const {
    return size / ScreenCoord::getScreenResolution() * mSize;
}

Vector2 Camera::worldSizeToScreenSize(const Vector2& size) const {
    return size / mSize * ScreenCoord::getScreenResolution();
}

void Camera::_removeAnimation(size_t index) {
    mKinds.erase(mKinds.begin() + static_cast<long>(index));
    mFrom.erase(mFrom.begin() + static_cast<long>(index));
    mTo.erase(mTo.begin() + static_cast<long>(index));
    mDurations.erase(mDurations.begin() + static_cast<long>(index));
    mElapsed.erase(mElapsed.begin() + static_cast<long>(index));
}

void Camera::_applyTarget(int kind, const Vector2& to) {
    if (kind == CM_DOLLY || kind == CM_LINEAR_DOLLY) {
        mPosition = to;
    } else if (kind == CM_ZOOM) {
        mSize = to;
    }
}

}  // namespace Vorlane
