/*
 * Handle points reuse the tangent and continuity fields, so setting one overwrites the other.
 */
#include "Math/CurveKey.h"

#include <cstring>

namespace Vorlane {

void CurveKey::setHandleLeft(float x, float y) {
    mTangentIn = x;
    mTangentOut = y;
}

void CurveKey::setHandleRight(float x, float y) {
    // The float's bits are stored unconverted; getHandleRight() copies them back the same way.
    std::memcpy(&mContinuity, &x, sizeof(x));
    mHandleRightY = y;
}

Vector2 CurveKey::getHandleRight() const {
    float x;
    std::memcpy(&x, &mContinuity, sizeof(x));
    return Vector2(x, mHandleRightY);
}

CurveKey::CurveContinuity CurveKey::curveContinuityFromString(const std::string& text) {
    return text == "Step" ? CC_STEP : CC_SMOOTH;
}

}  // namespace Vorlane
