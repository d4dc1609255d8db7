/*
 * Holds the process-wide colour space, gamma until set, and converts gamma values by it. Any
 * setting other than linear returns the input unchanged.
 */
#include "Runtime/Math/Color.h"

#include <cmath>

namespace {

int gActiveColorSpace = kGammaColorSpace;

}  // namespace

void SetActiveColorSpace(int colorSpace) {
    gActiveColorSpace = colorSpace;
}

int GetActiveColorSpace() {
    return gActiveColorSpace;
}

float GammaToLinearSpace(float value) {
    // Zero and negative values take this straight segment, so pow never gets a negative base.
    if (value <= 0.04045f) return value / 12.92f;
    if (value < 1.0f) return std::pow((value + 0.055f) / 1.055f, 2.4f);
    // Both curves give 1 at 1, so they join without a jump.
    return std::pow(value, 2.4f);
}

float GammaToActiveColorSpaceValue(float value) {
    return GetActiveColorSpace() == kLinearColorSpace ? GammaToLinearSpace(value) : value;
}

ColorRGBAFloat GammaToActiveColorSpace(const ColorRGBAFloat& color) {
    if (GetActiveColorSpace() != kLinearColorSpace) return color;
    return ColorRGBAFloat(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b),
                          color.a);
}
