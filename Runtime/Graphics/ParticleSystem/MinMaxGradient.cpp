/*
 * Evaluates a colour from one or two constants or gradients, according to minMaxState.
 */
#include "Runtime/Graphics/ParticleSystem/MinMaxGradient.h"

namespace {

// Integer arithmetic, truncated towards zero: from 200 to 100 with factor 128 gives 200 - 50 =
// 150. The factor must lie in 0 to 255, or the result may leave the byte range.
uint8_t BlendChannel(int a, int b, int factor) { return static_cast<uint8_t>(a + (b - a) * factor / 255); }

}  // namespace

ColorRGBAByte BlendColors(const ColorRGBAByte& a, const ColorRGBAByte& b, int factor) {
    return ColorRGBAByte(BlendChannel(a.r, b.r, factor), BlendChannel(a.g, b.g, factor),
                         BlendChannel(a.b, b.b, factor), BlendChannel(a.a, b.a, factor));
}

MinMaxGradient::MinMaxGradient()
    : minColor(255, 255, 255, 255), maxColor(255, 255, 255, 255), minMaxState(kMMGColor) {}

ColorRGBAFloat MinMaxGradient::Evaluate(float t, float r) const {
    switch (minMaxState) {
        case kMMGTwoColors:
            // Rounds r to a byte factor: 0.5 becomes 128.
            return ColorRGBAFloat(BlendColors(minColor, maxColor, static_cast<int>(0.5f + r * 255.0f)));
        case kMMGGradient:
            return ColorRGBAFloat(maxGradient.Evaluate(t));
        case kMMGTwoGradients:
            // Blended in floating point, with r weighting the maximum gradient.
            return ColorRGBAFloat(maxGradient.Evaluate(t)) * r + ColorRGBAFloat(minGradient.Evaluate(t)) * (1.0f - r);
        // Covers the single colour and also any unknown stored state.
        default:
            return ColorRGBAFloat(maxColor);
    }
}
