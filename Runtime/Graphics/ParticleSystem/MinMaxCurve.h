#pragma once

#include "Runtime/Graphics/ParticleSystem/PolyCurve.h"

#include <cstdint>

enum MinMaxCurveState {
    kMMCScalar = 0,
    kMMCCurve = 1,
    kMMCTwoCurves = 2,
    kMMCTwoConstants = 3,
};

// A number over a normalised time, optionally a random blend of two variants; the value
// type of every particle module.
class MinMaxCurve {
public:
    MinMaxCurve();

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float Evaluate(float t, float r) const {
        if (minMaxState == kMMCScalar) return scalar;
        if (minMaxState == kMMCTwoConstants) {
            float a = scalar * FirstValue(minCurve);
            float b = scalar * FirstValue(maxCurve);
            return a * (1.0f - r) + b * r;
        }
        return EvaluateCurves(t, r);
    }
    // Ignores the scalar and two-constant states: the form of the per-step modules.
    float EvaluateCurves(float t, float r) const {
        if (optimized) return polyMin.Evaluate(t) * (1.0f - r) + polyMax.Evaluate(t) * r;
        return EvaluateSlow(t, r);
    }

    // Refits both polynomials; the fast path holds only when both fit.
    bool BuildOptimized();
    // The setters of scripts and load clamps go through here so the polynomials follow.
    void SetScalar(float value) {
        scalar = value;
        BuildOptimized();
    }

    PolyCurve polyMax, polyMin;
    float scalar;
    int16_t minMaxState;
    bool optimized;
    AnimationCurve<float> maxCurve;
    AnimationCurve<float> minCurve;

private:
    static float FirstValue(const AnimationCurve<float>& curve) {
        return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
    }
    float EvaluateSlow(float t, float r) const;
};

template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer) {
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    BuildOptimized();
}
