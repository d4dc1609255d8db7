/*
 * Builds the curves' fitted polynomials and supplies the slower keyframe evaluation used when they
 * do not fit.
 */
#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"

namespace {

void SetFlat(AnimationCurve<float>& curve, float value) {
    Keyframe<float> keys[2] = {Keyframe<float>(0.0f, value), Keyframe<float>(1.0f, value)};
    curve.Assign(keys, keys + 2);
}

}  // namespace

// The polynomials are fitted but optimized stays false, so curve lookups use EvaluateSlow until
// BuildOptimized is called.
MinMaxCurve::MinMaxCurve() : scalar(1.0f), minMaxState(kMMCScalar), optimized(false) {
    SetFlat(maxCurve, 1.0f);
    SetFlat(minCurve, 0.0f);
    polyMax.Fit(maxCurve, 1.0f);
    polyMin.Fit(minCurve, 1.0f);
}

bool MinMaxCurve::BuildOptimized() {
    optimized = polyMax.Fit(maxCurve, scalar);
    if (optimized) {
        const bool twoCurves = minMaxState == kMMCTwoCurves || minMaxState == kMMCTwoConstants;
        // A single curve is fitted into both polynomials, so the blend in EvaluateCurves gives the
        // same value whatever the random factor.
        optimized = polyMin.Fit(twoCurves ? minCurve : maxCurve, scalar);
    }
    return optimized;
}

float MinMaxCurve::EvaluateSlow(float t, float r) const {
    float m = scalar * maxCurve.Evaluate(t);
    // r weights the upper curve: 0 gives the lower one, 1 the upper.
    if (minMaxState == kMMCTwoCurves) return (scalar * minCurve.Evaluate(t)) * (1.0f - r) + m * r;
    return m;
}
