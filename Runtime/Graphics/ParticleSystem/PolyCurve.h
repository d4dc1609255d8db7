#pragma once

#include "Runtime/Animation/AnimationCurve.h"

// Two cubic segments standing in for a keyframe curve of at most three keys that spans
// exactly 0 to 1, so a per-particle evaluation needs no key search.
class PolyCurve {
public:
    PolyCurve();

    // False when the curve has more than three keys or does not span 0 to 1; then the
    // caller keeps evaluating the keyframe curve.
    bool Fit(const AnimationCurve<float>& curve, float scale);

    float Evaluate(float t) const {
        const float* c = segment[0];
        if (t > split) {
            t -= split;
            c = segment[1];
        }
        return ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
    }

    // Cubic, quadratic, linear and constant coefficient of each segment.
    float segment[2][4];
    float split;
};
