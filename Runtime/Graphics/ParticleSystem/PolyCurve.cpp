#include "Runtime/Graphics/ParticleSystem/PolyCurve.h"

#include <cmath>

namespace {

const float kSpanTolerance = 0.0001f;

// Bounds rounded as floats, so that a key at 0.9999 still counts as at 1.
bool IsNear(float time, float target) { return time >= target - kSpanTolerance && time <= target + kSpanTolerance; }

// Coefficients of the curve's cubic between two keys, relative to the left key's time.
void Segment(const AnimationCurve<float>& curve, int lhs, float out[4]) {
    CurveCache<float> cache;
    curve.CalculateSegment(cache, lhs, lhs + 1, -curve.GetKey(lhs).time);
    for (int i = 0; i < 4; ++i) out[i] = cache.coeff[i];
}

}  // namespace

PolyCurve::PolyCurve() : split(1.0f) {
    for (auto& s : segment)
        for (float& c : s) c = 0.0f;
}

bool PolyCurve::Fit(const AnimationCurve<float>& curve, float scale) {
    const int keys = curve.GetKeyCount();
    if (keys > 3) return false;
    if (keys >= 2 && !(IsNear(curve.GetKey(0).time, 0.0f) && IsNear(curve.GetKey(keys - 1).time, 1.0f))) return false;
    *this = PolyCurve();
    if (keys == 0) return true;
    if (keys == 1) {
        segment[0][3] = segment[1][3] = curve.GetKey(0).value * scale;
        return true;
    }
    Segment(curve, 0, segment[0]);
    if (keys == 3) {
        Segment(curve, 1, segment[1]);
        split = curve.GetKey(1).time;
    } else {
        for (int i = 0; i < 4; ++i) segment[1][i] = segment[0][i];
    }
    for (auto& s : segment)
        for (float& c : s) c *= scale;
    return true;
}
