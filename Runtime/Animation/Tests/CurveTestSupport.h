/*
 * Gives curve tests a float infinity and a short way to build a float curve from listed keys.
 */
#pragma once

#include "Runtime/Animation/AnimationCurve.h"

#include <initializer_list>
#include <limits>

namespace CurveTest {

inline const float kInf = std::numeric_limits<float>::infinity();

inline AnimationCurve<float> Curve(std::initializer_list<Keyframe<float> > keys) {
    AnimationCurve<float> curve;
    curve.Assign(keys.begin(), keys.end());
    return curve;
}

}  // namespace CurveTest
