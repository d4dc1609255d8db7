#pragma once

#include "Graphics/GUI/Widget.h"

namespace Vorlane {

// Two-sided touch controls: every frame it reports in valFloat1 on which side of its centre
// the main finger is (+1 or -1 along the widget's width as it is drawn, 0 without a finger)
// and in valFloat2 how a second finger pinches. It never moves in customize mode.
class Widget_ClassicControls : public Widget {
public:
    Widget_ClassicControls(int id, Vector2 position, Vector2 size);
    ~Widget_ClassicControls() override;

    void init();
    // (0, 0) without a main finger.
    Vector2 getMainFingerPos() const;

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
    void _forget(FingerInfo* finger);

    FingerInfo* mMainFinger;
    FingerInfo* mSecondFinger;
};

}  // namespace Vorlane
