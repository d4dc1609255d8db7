/*
 * Runs the entry or the closing of a popup as a countdown and turns the time left into an eased
 * position. The owner requests the curve, starts one half, then calls step with each frame's time
 * and reads eased for drawing. Both halves share one timer, so starting either replaces the one
 * running.
 */
#include "Screens/PopupAnimation.h"

#include "Math/CurveManager.h"
#include "Screens/ScreenManager.h"

using namespace Vorlane;

namespace Cascadoria {

const float PopupAnimation::Duration = 0.5f;
const char* const PopupAnimation::CurvePath = "/Curves/ease_in_out.xml";

PopupAnimation::PopupAnimation() : mTimer(-1.0f), mClosing(false), mCurveArrived(false) {}

PopupAnimation::~PopupAnimation() { CurveManager::getManager()->cancelCurveRequests(&mEaseCurve); }

bool PopupAnimation::requestCurve(CallbackPtr arrived) {
    mArrived = arrived;
    CurveManager::getManager()->getCurve(&mEaseCurve, CurvePath, makeMemberCallback(this, &PopupAnimation::_curveLoaded));
    if (!mCurveArrived) {
        // The request would otherwise wait for good on a pointer into this object.
        CurveManager::getManager()->cancelCurveRequests(&mEaseCurve);
    }
    return mCurveArrived;
}

void PopupAnimation::_curveLoaded(void* parameters) {
    auto* loaded = static_cast<CurveManager::CurveLoadedCallbackParameters*>(parameters);
    // Only the first matching arrival counts, so the stored callback runs at most once.
    if (loaded->name != CurvePath || mCurveArrived) {
        return;
    }
    mCurveArrived = true;
    if (mArrived) {
        mArrived->invoke(parameters);
    }
}

void PopupAnimation::startEntry() {
    mTimer = Duration;
    mClosing = false;
}

void PopupAnimation::startClosing() {
    mTimer = Duration;
    mClosing = true;
}

bool PopupAnimation::step(float dt, bool& closingEnded) {
    closingEnded = false;
    if (mTimer <= 0.0f) {
        return false;
    }
    mTimer -= dt;
    // Reaching 0 exactly ends the half too, or a frame time that divides it would leave the
    // screen waiting for good.
    if (mTimer <= 0.0f) {
        mTimer = 0.0f;
        closingEnded = mClosing;
    }
    // The pop takes whichever screen is on top, so the animated one must be there when its closing
    // ends.
    if (closingEnded) {
        ScreenManager::popScreen();
        ScreenManager::commitScreenChanges();
    }
    return true;
}

float PopupAnimation::eased() const {
    // A closing runs the same curve backwards: with 0.125 seconds left, an entry stands at 0.75
    // and a closing at 0.25.
    const float progress = mClosing ? mTimer / Duration : (Duration - mTimer) / Duration;
    return ease(progress);
}

// Without a curve the motion is linear.
float PopupAnimation::ease(float position) const { return mEaseCurve ? mEaseCurve->evaluate(position) : position; }

}  // namespace Cascadoria
