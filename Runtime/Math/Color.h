#pragma once

#include <cstdint>

#include "Runtime/Math/FloatConversion.h"

struct ColorRGBAByte;

// Colour of four floats; serialized as "ColorRGBA" with the fields r, g, b and a.
struct ColorRGBAFloat {
    float r, g, b, a;

    ColorRGBAFloat() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    ColorRGBAFloat(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}
    // Each byte / 255.
    explicit ColorRGBAFloat(const ColorRGBAByte& color);

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(r, "r", kChannelMetaFlags);
        transfer.Transfer(g, "g", kChannelMetaFlags);
        transfer.Transfer(b, "b", kChannelMetaFlags);
        transfer.Transfer(a, "a", kChannelMetaFlags);
    }
    // Meta flag of every stored channel.
    static const int kChannelMetaFlags = 1;

    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }
    bool operator==(const ColorRGBAFloat& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBAFloat& c) const { return !(*this == c); }
    ColorRGBAFloat& operator+=(const ColorRGBAFloat& c) { r += c.r; g += c.g; b += c.b; a += c.a; return *this; }
    ColorRGBAFloat& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
};

inline ColorRGBAFloat operator+(const ColorRGBAFloat& x, const ColorRGBAFloat& y) {
    return ColorRGBAFloat(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
}
inline ColorRGBAFloat operator-(const ColorRGBAFloat& x, const ColorRGBAFloat& y) {
    return ColorRGBAFloat(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
}
inline ColorRGBAFloat operator*(const ColorRGBAFloat& c, float s) { return ColorRGBAFloat(c.r * s, c.g * s, c.b * s, c.a * s); }
inline ColorRGBAFloat operator*(float s, const ColorRGBAFloat& c) { return c * s; }
inline ColorRGBAFloat operator*(const ColorRGBAFloat& x, const ColorRGBAFloat& y) {
    return ColorRGBAFloat(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
}
inline ColorRGBAFloat Lerp(const ColorRGBAFloat& x, const ColorRGBAFloat& y, float t) {
    return ColorRGBAFloat((1.0f - t) * x.r + t * y.r, (1.0f - t) * x.g + t * y.g, (1.0f - t) * x.b + t * y.b,
                          (1.0f - t) * x.a + t * y.a);
}

// Colour of four bytes in the memory order r, g, b, a; serialized as "ColorRGBA" holding
// one 32-bit "rgba" whose lowest byte is r.
struct ColorRGBAByte {
    uint8_t r, g, b, a;

    ColorRGBAByte() : r(0), g(0), b(0), a(0) {}
    ColorRGBAByte(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA = 255) : r(inR), g(inG), b(inB), a(inA) {}

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.SetVersion(2);
        uint32_t packed = GetUInt32();
        transfer.Transfer(packed, "rgba", ColorRGBAFloat::kChannelMetaFlags);
        SetUInt32(packed);
    }

    uint32_t GetUInt32() const {
        return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
               (static_cast<uint32_t>(a) << 24);
    }
    void SetUInt32(uint32_t packed) {
        r = static_cast<uint8_t>(packed);
        g = static_cast<uint8_t>(packed >> 8);
        b = static_cast<uint8_t>(packed >> 16);
        a = static_cast<uint8_t>(packed >> 24);
    }

    // Each channel clamped to [0, 1] and rounded to a byte.
    static ColorRGBAByte FromColorRGBAFloat(const ColorRGBAFloat& color) {
        return ColorRGBAByte(NormalizedFloatToByte(color.r), NormalizedFloatToByte(color.g),
                             NormalizedFloatToByte(color.b), NormalizedFloatToByte(color.a));
    }
    // Fills one entry of a colour array and returns the value.
    static ColorRGBAByte Set(ColorRGBAByte& destination, const ColorRGBAByte& value) {
        destination = value;
        return value;
    }

    bool operator==(const ColorRGBAByte& c) const { return GetUInt32() == c.GetUInt32(); }
    bool operator!=(const ColorRGBAByte& c) const { return !(*this == c); }
};

inline ColorRGBAFloat::ColorRGBAFloat(const ColorRGBAByte& color)
    : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f) {}

// The process-wide colour space, set once when the graphics device is created.
enum ColorSpace {
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};
void SetActiveColorSpace(int colorSpace);
int GetActiveColorSpace();
// The sRGB curve from gamma to linear; from 1 upwards a plain power of 2.4.
float GammaToLinearSpace(float value);
// Converted only while the active colour space is linear; alpha never is.
float GammaToActiveColorSpaceValue(float value);
ColorRGBAFloat GammaToActiveColorSpace(const ColorRGBAFloat& color);
