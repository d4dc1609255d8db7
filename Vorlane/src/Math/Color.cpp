#include "Math/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vorlane {

namespace {

float squaredDistance(const Color& c1, const Color& c2) {
    float dr = static_cast<float>(c1.r) - static_cast<float>(c2.r);
    float dg = static_cast<float>(c1.g) - static_cast<float>(c2.g);
    float db = static_cast<float>(c1.b) - static_cast<float>(c2.b);
    return dr * dr + dg * dg + db * db;
}

int scaleChannel(unsigned char c, float f) {
    return Color::_truncate(static_cast<float>(c) * f);
}

// Up to `expected` whitespace-separated integers; unread ones keep the defaults. Read as
// long and clamped, so that a number past int's range saturates instead of wrapping.
Color parseChannels(const std::string& text, int expected) {
    long v[4] = {0, 0, 0, 255};
    const char* cursor = text.c_str();
    for (int i = 0; i < expected; ++i) {
        char* end = nullptr;
        const long value = std::strtol(cursor, &end, 10);
        if (end == cursor) {
            break;
        }
        v[i] = std::clamp(value, 0L, 255L);
        cursor = end;
    }
    return Color(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
}

}  // namespace

Color Color::operator*(float f) const {
    return Color(scaleChannel(r, f), scaleChannel(g, f), scaleChannel(b, f), scaleChannel(a, f));
}

Color Color::operator*(const Color& o) const {
    auto mul = [](unsigned char c1, unsigned char c2) {
        return _truncate((static_cast<float>(c1) / 255.0f) * (static_cast<float>(c2) / 255.0f) * 255.0f);
    };
    return Color(mul(r, o.r), mul(g, o.g), mul(b, o.b), mul(a, o.a));
}

Color& Color::operator*=(float f) {
    r = _clipVal(scaleChannel(r, f));
    g = _clipVal(scaleChannel(g, f));
    b = _clipVal(scaleChannel(b, f));
    a = _clipVal(scaleChannel(a, f));
    return *this;
}

Color Color::lerp(const Color& o, float t) const {
    t = t != t ? 0.0f : clampf(t, 0.0f, 1.0f);
    auto mix = [t](unsigned char c, unsigned char target) {
        int diff = static_cast<int>(target) - static_cast<int>(c);
        return static_cast<int>(c) + _truncate(static_cast<float>(diff) * t);
    };
    return Color(mix(r, o.r), mix(g, o.g), mix(b, o.b), mix(a, o.a));
}

Color Color::fromHSV(float h, float s, float v) {
    if (s == 0.0f) {
        return Color(v, v, v, 1.0f);
    }
    float hh = h / 60.0f;
    int i = _truncate(std::floor(hh));
    float f = hh - static_cast<float>(i);
    float p = (1.0f - s) * v;
    float q = (1.0f - s * f) * v;
    float t = (1.0f - (1.0f - f) * s) * v;
    switch (i) {
        case 0: return Color(v, t, p, 1.0f);
        case 1: return Color(q, v, p, 1.0f);
        case 2: return Color(p, v, t, 1.0f);
        case 3: return Color(p, q, v, 1.0f);
        case 4: return Color(t, p, v, 1.0f);
        default: return Color(v, p, q, 1.0f);
    }
}

bool Color::isCloseEnough(const Color& c1, const Color& c2) {
    return squaredDistance(c1, c2) < CLOSE_ENOUGH_COLOR_DIST;
}

Color Color::getClosestColor(const Color& c, int& index, const Color* palette, int count) {
    Color result;
    float best = MAX_COLOR_DIST_SQR;
    for (int i = 0; i < count; ++i) {
        float d = squaredDistance(c, palette[i]);
        if (d == 0.0f) {
            index = i;
            return palette[i];
        }
        if (d < best) {
            result = palette[i];
            index = i;
            best = d;
        }
    }
    return result;
}

Color Color::parseColorFromString(const std::string& text) {
    return parseChannels(text, 3);
}

Color Color::parseColorFromStringRGBA(const std::string& text) {
    return parseChannels(text, 4);
}

}  // namespace Vorlane
