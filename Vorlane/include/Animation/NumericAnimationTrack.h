#pragma once

#include "Animation/Animation.h"
#include "Containers/SharedPtr.h"
#include "Math/Curve.h"

#include <cstdint>
#include <string>

namespace Vorlane {

// Writes one float or int variable from a curve.
class NumericAnimationTrack {
public:
    enum TargetKind : int32_t { TK_FLOAT = 0, TK_INT = 1 };

    NumericAnimationTrack();
    NumericAnimationTrack(SharedPtr<Curve> curve, float* target);
    NumericAnimationTrack(SharedPtr<Curve> curve, int* target);
    // A copy belongs to no animation until it is added to one; an assigned track keeps its owner.
    NumericAnimationTrack(const NumericAnimationTrack& other);
    NumericAnimationTrack& operator=(const NumericAnimationTrack& other);
    ~NumericAnimationTrack();

    void setNumericValue(float* target);
    void setNumericValue(int* target);
    // From the curve manager; the owning animation hears the length when the curve arrives.
    void loadCurve(const std::string& name);
    float getTrackLength() const;
    // Allocates nothing.
    void apply(AnimationBlendMode blend, float time, float weight, float scale, bool invert);

    void setAnimation(Animation* animation) { mAnimation = animation; }
    Animation* getAnimation() const { return mAnimation; }
    const SharedPtr<Curve>& getCurve() const { return mCurve; }
    TargetKind getTargetKind() const { return mTargetKind; }

    // A CurveManager::CurveLoadedCallbackParameters.
    void _curveFinishedLoading(void* parameters);

private:
    void _cancelCurveRequests();

    SharedPtr<Curve> mCurve;
    Animation* mAnimation;
    TargetKind mTargetKind;
    float* mFloatTarget;
    int* mIntTarget;
    // The curve manager may still hold a request for mCurve: cancelled before the track goes.
    bool mRequestedCurve;
};

}  // namespace Vorlane
