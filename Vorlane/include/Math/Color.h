#pragma once

#include "Math/MathHelpers.h"

#include <string>

namespace Vorlane {

// 8-bit RGBA colour.
struct Color {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;

    constexpr Color() : r(0), g(0), b(0), a(255) {}
    constexpr Color(int r_, int g_, int b_, int a_)
        : r(_clipVal(r_)), g(_clipVal(g_)), b(_clipVal(b_)), a(_clipVal(a_)) {}
    // Components 0..1, times 255, truncated, clipped.
    Color(float r_, float g_, float b_, float a_)
        : r(_clipVal(_truncate(r_ * 255.0f))),
          g(_clipVal(_truncate(g_ * 255.0f))),
          b(_clipVal(_truncate(b_ * 255.0f))),
          a(_clipVal(_truncate(a_ * 255.0f))) {}

    static constexpr unsigned char _clipVal(int v) {
        return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
    // Truncation toward zero that stays defined for NaN (0) and values beyond an int.
    static constexpr int _truncate(float v) {
        return v != v ? 0 : (v <= -1.0e9f ? -1000000000 : (v >= 1.0e9f ? 1000000000 : static_cast<int>(v)));
    }

    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color White;
    static const Color Black;
    static const Color Cyan;
    static const Color Yellow;
    static const Color Magenta;
    static const Color Grey;
    static const Color Purple;
    static const Color Orange;
    static constexpr float MAX_COLOR_DIST_SQR = 200000.0f;
    static constexpr float CLOSE_ENOUGH_COLOR_DIST = 75.0f;

    Color operator*(float f) const;
    Color operator*(const Color& o) const;
    // Meant for factors 0 to 1.
    Color& operator*=(float f);
    bool operator!=(const Color& o) const { return r != o.r || g != o.g || b != o.b || a != o.a; }
    bool operator==(const Color& o) const { return !(*this != o); }

    Color lerp(const Color& o, float t) const;

    // h in degrees, s and v in 0..1.
    static Color fromHSV(float h, float s, float v);
    // Squared RGB distance below 75 (not 75 squared); alpha ignored.
    static bool isCloseEnough(const Color& c1, const Color& c2);
    // The palette entry nearest in RGB; an exact match wins at once, ties keep the earlier entry.
    static Color getClosestColor(const Color& c, int& index, const Color* palette, int count);
    // "r g b" (alpha 255) and "r g b a"; missing numbers give 0, a missing alpha 255.
    static Color parseColorFromString(const std::string& text);
    static Color parseColorFromStringRGBA(const std::string& text);
};

inline constexpr Color Color::Red{255, 0, 0, 255};
inline constexpr Color Color::Green{0, 255, 0, 255};
inline constexpr Color Color::Blue{0, 0, 255, 255};
inline constexpr Color Color::White{255, 255, 255, 255};
inline constexpr Color Color::Black{0, 0, 0, 255};
inline constexpr Color Color::Cyan{0, 255, 255, 255};
inline constexpr Color Color::Yellow{255, 255, 0, 255};
inline constexpr Color Color::Magenta{255, 0, 255, 255};
inline constexpr Color Color::Grey{128, 128, 128, 255};
inline constexpr Color Color::Purple{155, 0, 255, 255};
inline constexpr Color Color::Orange{255, 150, 0, 255};

inline uint32_t packColor(const Color& c) { return packColor(c.r, c.g, c.b, c.a); }

}  // namespace Vorlane
