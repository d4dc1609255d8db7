/*
 * Holds a value as text plus a type tag. The setters here overwrite both together, writing numbers
 * in decimal with single spaces between them. The readers ask _readableAs whether the stored type
 * will do, then parse the text again on each call, and fall back to a default when it will not.
 */
#include "Utilities/Property.h"

#include <cstdio>
#include <sstream>

namespace Vorlane {

namespace {

// Default stream formatting keeps six significant digits, so 1234.567 is stored as "1234.57" and
// reads back as that.
std::string floatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string floatsText(const float* values, int count) {
    std::ostringstream out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            out << ' ';
        }
        out << values[i];
    }
    return out.str();
}

}  // namespace

void Property::setValue(const std::string& value) {
    mType = TYPE_STRING;
    mValue = value;
}

void Property::setValue(int value) {
    mType = TYPE_INT;
    mValue = std::to_string(value);
}

void Property::setValue(float value) {
    mType = TYPE_FLOAT;
    mValue = floatText(value);
}

void Property::setValue(const Vector2& value) {
    const float v[2] = {value.x, value.y};
    mType = TYPE_VECTOR2;
    mValue = floatsText(v, 2);
}

void Property::setValue(const Rect& value) {
    // Position first, then size, not the lower right corner. asRect parses in the same order, so
    // the two must change together.
    const float v[4] = {value.upper_left.x, value.upper_left.y, value.size.x, value.size.y};
    mType = TYPE_RECT;
    mValue = floatsText(v, 4);
}

void Property::setValue(const Color& value) {
    mType = TYPE_COLOR;
    mValue = std::to_string(value.r) + " " + std::to_string(value.g) + " " + std::to_string(value.b) + " " +
             std::to_string(value.a);
}

void Property::setValue(const AABB& value) {
    const float v[4] = {value.min.x, value.min.y, value.max.x, value.max.y};
    mType = TYPE_AABB;
    mValue = floatsText(v, 4);
}

int Property::asInt() const {
    int value = 0;
    if (_readableAs(TYPE_INT)) {
        std::sscanf(mValue.c_str(), "%d", &value);
    }
    return value;
}

float Property::asFloat() const {
    float value = 0.0f;
    if (_readableAs(TYPE_FLOAT)) {
        std::sscanf(mValue.c_str(), "%f", &value);
    }
    return value;
}

Vector2 Property::asVector2() const {
    Vector2 value = Vector2::Zero;
    if (_readableAs(TYPE_VECTOR2)) {
        std::sscanf(mValue.c_str(), "%f %f", &value.x, &value.y);
    }
    return value;
}

Rect Property::asRect() const {
    // sscanf leaves the fields it cannot fill alone, so the defaults also complete short text: "5
    // 6" gives position (5, 6) and size (1, 1).
    Rect value(0.0f, 0.0f, 1.0f, 1.0f);
    if (_readableAs(TYPE_RECT)) {
        std::sscanf(mValue.c_str(), "%f %f %f %f", &value.upper_left.x, &value.upper_left.y, &value.size.x,
                    &value.size.y);
    }
    return value;
}

Color Property::asColor() const {
    // White stands in only for an unsuitable type; what malformed colour text becomes is up to the
    // parser.
    if (!_readableAs(TYPE_COLOR)) {
        return Color::White;
    }
    return Color::parseColorFromStringRGBA(mValue);
}

AABB Property::asAABB() const {
    AABB value(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    if (_readableAs(TYPE_AABB)) {
        std::sscanf(mValue.c_str(), "%f %f %f %f", &value.min.x, &value.min.y, &value.max.x, &value.max.y);
    }
    return value;
}

}  // namespace Vorlane
