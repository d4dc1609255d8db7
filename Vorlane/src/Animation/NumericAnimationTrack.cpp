/*
 * Writes a curve's value into a float or int that lives elsewhere. The curve comes from a
 * constructor or through loadCurve, which has CurveManager fill mCurve; apply then evaluates it,
 * weights it and stores the result. The target is held as a plain pointer and has to stay valid
 * for as long as apply may run.
 */
#include "Animation/NumericAnimationTrack.h"

#include "Math/CurveManager.h"

#include "TrackValues.h"

namespace Vorlane {

NumericAnimationTrack::NumericAnimationTrack()
    : mAnimation(nullptr), mTargetKind(TK_FLOAT), mFloatTarget(nullptr), mIntTarget(nullptr), mRequestedCurve(false) {}

NumericAnimationTrack::NumericAnimationTrack(SharedPtr<Curve> curve, float* target) : NumericAnimationTrack() {
    mCurve = curve;
    setNumericValue(target);
}

NumericAnimationTrack::NumericAnimationTrack(SharedPtr<Curve> curve, int* target) : NumericAnimationTrack() {
    mCurve = curve;
    setNumericValue(target);
}

// The copy belongs to no animation yet, and a pending request of the other track stays with that
// track.
NumericAnimationTrack::NumericAnimationTrack(const NumericAnimationTrack& other)
    : mCurve(other.mCurve),
      mAnimation(nullptr),
      mTargetKind(other.mTargetKind),
      mFloatTarget(other.mFloatTarget),
      mIntTarget(other.mIntTarget),
      mRequestedCurve(false) {}

NumericAnimationTrack& NumericAnimationTrack::operator=(const NumericAnimationTrack& other) {
    if (this == &other) {
        return *this;
    }
    // A curve still on its way would overwrite the one taken over here.
    _cancelCurveRequests();
    // mAnimation is not taken over: the track stays with the animation it already belongs to.
    mCurve = other.mCurve;
    mTargetKind = other.mTargetKind;
    mFloatTarget = other.mFloatTarget;
    mIntTarget = other.mIntTarget;
    return *this;
}

NumericAnimationTrack::~NumericAnimationTrack() { _cancelCurveRequests(); }

void NumericAnimationTrack::_cancelCurveRequests() {
    if (mRequestedCurve) {
        CurveManager::getManager()->cancelCurveRequests(&mCurve);
        mRequestedCurve = false;
    }
}

void NumericAnimationTrack::setNumericValue(float* target) {
    // The kind and the two pointers change together, so at most one target is set; a null target
    // makes apply write nothing.
    mTargetKind = TK_FLOAT;
    mFloatTarget = target;
    mIntTarget = nullptr;
}

void NumericAnimationTrack::setNumericValue(int* target) {
    mTargetKind = TK_INT;
    mIntTarget = target;
    mFloatTarget = nullptr;
}

void NumericAnimationTrack::loadCurve(const std::string& name) {
    // Has to precede the next line, as cancelling clears the flag.
    _cancelCurveRequests();
    mRequestedCurve = true;
    CurveManager::getManager()->getCurve(&mCurve, name,
                                         makeMemberCallback(this, &NumericAnimationTrack::_curveFinishedLoading));
}

void NumericAnimationTrack::_curveFinishedLoading(void* parameters) {
    const CurveManager::CurveLoadedCallbackParameters& loaded =
        *static_cast<CurveManager::CurveLoadedCallbackParameters*>(parameters);
    // A null curve has no length to report.
    if (mAnimation && loaded.curve) {
        mAnimation->notifyTrackLength(loaded.curve->getLastTime());
    }
}

float NumericAnimationTrack::getTrackLength() const { return mCurve ? mCurve->getLastTime() : 0.0f; }

void NumericAnimationTrack::apply(AnimationBlendMode blend, float time, float weight, float scale, bool invert) {
    TrackValues::checkBlendMode(blend);
    if (!mCurve) {
        return;
    }
    float value = mCurve->evaluate(time) * weight * scale;
    if (invert) {
        value = -value;
    }
    if (mTargetKind == TK_FLOAT && mFloatTarget) {
        *mFloatTarget = blend == ABM_REPLACE ? value : *mFloatTarget + value;
    } else if (mTargetKind == TK_INT && mIntTarget) {
        // The weighted value is cut to an int before it is added: 7 plus 2.9 gives 9. The sum is
        // formed in double, so that it cannot overflow int before truncateToInt sees it.
        const int whole = TrackValues::truncateToInt(value);
        *mIntTarget = blend == ABM_REPLACE ? whole : TrackValues::truncateToInt(static_cast<double>(*mIntTarget) + whole);
    }
}

}  // namespace Vorlane
