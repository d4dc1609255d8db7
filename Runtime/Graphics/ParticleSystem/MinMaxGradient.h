#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"

#include <cstdint>

enum MinMaxGradientState {
    kMMGColor = 0,
    kMMGGradient = 1,
    kMMGTwoColors = 2,
    kMMGTwoGradients = 3,
};

// A colour over a normalised time, optionally a random blend of two variants.
class MinMaxGradient {
public:
    MinMaxGradient();

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ColorRGBAFloat Evaluate(float t, float r) const;
    ColorRGBAByte EvaluateByte(float t, float r) const { return ColorRGBAByte::FromColorRGBAFloat(Evaluate(t, r)); }

    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBAByte minColor;
    ColorRGBAByte maxColor;
    int16_t minMaxState;
};

// Per-channel product a x b / 255, truncated.
inline ColorRGBAByte MultiplyColors(const ColorRGBAByte& a, const ColorRGBAByte& b) {
    return ColorRGBAByte(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                         static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255));
}

// Byte-wise blend from a towards b with an 8-bit factor (0 gives a, 255 gives b).
ColorRGBAByte BlendColors(const ColorRGBAByte& a, const ColorRGBAByte& b, int factor);

template <class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer) {
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}
