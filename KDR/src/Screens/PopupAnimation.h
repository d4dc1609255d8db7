#pragma once

#include "Containers/SharedPtr.h"
#include "Math/Curve.h"
#include "Utilities/Callback.h"

namespace Cascadoria {

// The entry and the closing of a screen that pops up over the others (the dialogue, the
// full-screen alert): the easing curve is fetched first, then the screen eases in over half
// a second and, once it is closed, out over another half second.
class PopupAnimation {
public:
    static const float Duration;
    static const char* const CurvePath;

    PopupAnimation();
    // A request the curve manager still holds points at this object.
    ~PopupAnimation();
    PopupAnimation(const PopupAnimation&) = delete;
    PopupAnimation& operator=(const PopupAnimation&) = delete;

    // Asks for the easing curve; `arrived` runs once it is here, before this returns when it
    // is loaded or readable. Files are read at once, so false means it never comes.
    bool requestCurve(Vorlane::CallbackPtr arrived);
    bool hasCurve() const { return mCurveArrived; }

    void startEntry();
    void startClosing();
    bool isClosing() const { return mClosing; }
    // Seconds left of the running half; -1 before the entry, 0 when idle.
    float getTimer() const { return mTimer; }

    // Counts the running half down; false when none runs. The step that reaches 0 still
    // counts (the screen shows its end state); when it ends a closing, it queues and commits
    // the pop of the top screen, the one it animates, and says so.
    bool step(float dt, bool& closingEnded);
    // The eased progress of the running half: 0 hidden, 1 fully shown.
    float eased() const;
    // The easing curve at a position.
    float ease(float position) const;

private:
    void _curveLoaded(void* parameters);

    Vorlane::SharedPtr<Vorlane::Curve> mEaseCurve;
    Vorlane::CallbackPtr mArrived;
    float mTimer;
    bool mClosing;
    bool mCurveArrived;
};

}  // namespace Cascadoria
