#pragma once

#include "Math/Vector2.h"

#include <vector>

namespace Vorlane {

class Camera;

// Drives one camera through a queue of movements: each waits its delay (while the camera
// is still), moves and zooms, then waits its hold once the camera has arrived.
class CameraController {
public:
    CameraController();

    // The controller does not own the camera; it must be given one before anything reaches it.
    void initCamera(Camera* camera);
    void setOrigPos(const Vector2& position) { mHomePosition = position; }
    void setOrigSize(const Vector2& size) { mHomeSize = size; }

    // Only the width of `size` is used: the height follows the screen's aspect ratio.
    void queueMovement(Vector2 position, Vector2 size, float duration, float delay, float hold, bool linear);
    void update(float dt);
    // Ignored by the camera while it animates.
    void setMovement(Vector2 position, Vector2 size);
    void restoreOrig();
    void clearQueue();
    void endMovement(bool jumpToEnd);
    bool isAnimating() const;

    bool isIdle() const { return mIdle; }
    size_t getQueueLength() const { return mTargetPositions.size(); }

private:
    static constexpr float STARTED = -1.0f;

    Camera& _camera() const;
    void _startHead();
    void _popHead();

    Camera* mCamera;
    Vector2 mHomePosition;
    Vector2 mHomeSize;
    std::vector<Vector2> mTargetPositions;
    std::vector<Vector2> mTargetSizes;
    std::vector<float> mDurations;
    std::vector<float> mDelays;
    std::vector<float> mHolds;
    std::vector<bool> mLinear;
    bool mIdle;
    float mTimer;
};

}  // namespace Vorlane
