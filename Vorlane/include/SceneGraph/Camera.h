#pragma once

#include "Math/Vector2.h"

#include <vector>

namespace Vorlane {

// A 2D view onto world space (y up): a centre and a visible size in world units, moved by
// timed animations. While any animation runs the camera is not free and ignores the direct
// setters.
class Camera {
public:
    enum CameraMovement : int {
        // Position, cosine-eased.
        CM_DOLLY = 0,
        // Position, linear.
        CM_LINEAR_DOLLY = 1,
        // Size, cosine-eased.
        CM_ZOOM = 2,
        // Vertical oscillation around the position.
        CM_SHAKE = 3
    };

    Camera();
    Camera(Vector2 position, Vector2 size);

    Vector2 getPosition() const { return mPosition; }
    Vector2 getSize() const { return mSize; }

    // False, and nothing changed, while the camera animates.
    bool setPosition(Vector2 position);
    bool setSize(Vector2 size);
    // A negative aspect means the screen's.
    bool setWidth(float width, float aspect);
    bool setHeight(float height, float aspect);
    bool changePosition(Vector2 delta);

    // A duration of zero or less has no time to run: its end value is applied at once
    // (a shake has none) and nothing is queued.
    void animate(CameraMovement kind, Vector2 from, Vector2 to, float duration);
    void animate(CameraMovement kind, Vector2 from, Vector2 to, float duration, float elapsed);
    void dollyToPosition(Vector2 target, float duration);
    void linearDollyToPosition(Vector2 target, float duration);
    // To size / factor; a factor of zero is refused.
    void zoomToFactor(float factor, float duration);
    void zoomToWidth(float width, float duration);
    void zoomToHeight(float height, float duration);
    void shake(float amplitude, float frequency, float duration);
    // The second half of a shake twice as long.
    void halfShake(float amplitude, float frequency, float duration);

    void update(float dt);
    // false: everything runs on at four times the speed; true: every end state is applied
    // in order and the camera is free.
    void endAnimations(bool jumpToEnd);
    void clearAnimations();
    // Shakes do not count.
    bool isAnimating() const;
    int numAnimationType(CameraMovement kind) const;

    // World projection on GL_PROJECTION (left in that mode); restoreViewport puts back the
    // y-down pixel projection.
    void updateViewport() const;
    void restoreViewport() const;

    Vector2 screenToWorld(const Vector2& pixel) const;
    Vector2 worldToScreen(const Vector2& world) const;
    Vector2 screenSizeToWorldSize(const Vector2& size) const;
    Vector2 worldSizeToScreenSize(const Vector2& size) const;

private:
    void _removeAnimation(size_t index);
    // Puts a dolly or zoom on its target; a shake has no target.
    void _applyTarget(int kind, const Vector2& to);

    Vector2 mPosition;
    Vector2 mSize;
    std::vector<int> mKinds;
    std::vector<Vector2> mFrom;
    std::vector<Vector2> mTo;
    std::vector<float> mDurations;
    std::vector<float> mElapsed;
    bool mFree;
    float mSpeed;
    Vector2 mPreShakePosition;
};

}  // namespace Vorlane
