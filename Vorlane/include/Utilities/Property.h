#pragma once

#include "Math/AABB.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

#include <string>

namespace Vorlane {

// One value held as text, tagged with the type of the setter that wrote it. A reader of
// another type returns its default; text written as a plain string parses with any reader.
class Property {
public:
    enum Type { TYPE_STRING = 0, TYPE_INT = 1, TYPE_FLOAT = 2, TYPE_VECTOR2 = 3, TYPE_RECT = 4, TYPE_COLOR = 5, TYPE_AABB = 6 };

    Property() : mType(TYPE_STRING) {}
    Property(const std::string& value) { setValue(value); }
    Property(const char* value) { setValue(std::string(value)); }
    Property(int value) { setValue(value); }
    Property(float value) { setValue(value); }
    Property(const Vector2& value) { setValue(value); }
    Property(const Rect& value) { setValue(value); }
    Property(const Color& value) { setValue(value); }
    Property(const AABB& value) { setValue(value); }

    void setValue(const std::string& value);
    void setValue(int value);
    void setValue(float value);
    void setValue(const Vector2& value);
    void setValue(const Rect& value);
    void setValue(const Color& value);
    void setValue(const AABB& value);

    int getType() const { return mType; }
    const std::string& asString() const { return mValue; }
    int asInt() const;
    float asFloat() const;
    Vector2 asVector2() const;
    Rect asRect() const;
    // Missing channels are 0, a missing alpha 255.
    Color asColor() const;
    AABB asAABB() const;

private:
    bool _readableAs(Type type) const { return mType == TYPE_STRING || mType == type; }

    int mType;
    std::string mValue;
};

}  // namespace Vorlane
