#pragma once

#include "Graphics/GUI/Widget.h"

namespace Vorlane {

// A surface that turns one or two fingers into gestures. Each update reports in valInt1 one
// of the event codes below (valInt2 always carries the main finger's id): down, tap and
// release with the position in valFloat1/valFloat2, a drag with the main finger's movement
// there, and, while two fingers are held and nothing else is pending, a pinch with the
// change of their distance in valFloat1.
class Widget_Canvas : public Widget {
public:
    enum CanvasEvent : int32_t {
        CE_DOWN = 1,
        CE_DRAG = 2,
        CE_TAP = 3,
        CE_RELEASE = 4,
        CE_PINCH = 5,
    };

    Widget_Canvas(int id, Vector2 position, Vector2 size);
    ~Widget_Canvas() override;

    void init();
    // A release is a tap only while the hold time is below `duration` and the finger is
    // less than `distance` pixels from where it went down.
    void setTapThresholds(float duration, float distance);
    float getTapDuration() const { return mTapDuration; }
    float getTapDistance() const { return mTapDistance; }
    // 0 the main finger, 1 the second; null otherwise or when not held.
    FingerInfo* getFinger(int index) const;

    // Forgets both fingers.
    void reset() override;
    bool update(float dt, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    // False for a third finger.
    bool _take(int fingerId, FingerInfo* finger);
    void _keep(FingerInfo* finger);
    // Up, left and lost alike; false for a finger the canvas does not hold.
    bool _letGo(FingerInfo* finger);

    FingerInfo* mFirstFinger;
    FingerInfo* mSecondFinger;
    // 0 at a down, -1 when a finger slid in; never advanced.
    float mHeldTime;
    // Where the last finger went down, later where the last one was released.
    Vector2 mDownPos;
    int32_t mFirstFingerId;
    int32_t mSecondFingerId;
    // Pending for the next update; 0 when nothing is.
    int32_t mCanvasEvent;
    bool mAcceptsEntered;
    float mTapDuration;
    float mTapDistance;
};

}  // namespace Vorlane
