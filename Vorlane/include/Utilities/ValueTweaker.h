#pragma once

#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

#include <map>
#include <string>

namespace Vorlane {

// Process-wide registry of named tuning values, set from a tweak file or from code while
// the game runs. Objects map their own variables onto a name; every change of the value
// is written into each mapped variable at once. Owners remove their mappings before their
// variables go away.
class ValueTweaker {
public:
    enum ValueDataType { VDT_STRING = 0, VDT_INT = 1, VDT_FLOAT = 2, VDT_VECTOR2 = 3, VDT_RECT = 4, VDT_COLOR = 5 };

    // The value lives as text; typed reads parse it when the type matches.
    class TweakableValue {
    public:
        explicit TweakableValue(ValueDataType type = VDT_STRING) : mType(type) {}

        ValueDataType getType() const { return mType; }

        // Stores the text as it is, whatever the type.
        void setValue(const std::string& text);
        // These do nothing unless the value's type is the tweakable's type.
        void setValue(int value);
        void setValue(float value);
        void setValue(const Vector2& value);
        void setValue(const Rect& value);
        void setValue(const Color& value);

        const std::string& asString() const { return mValue; }
        int asInt() const;
        float asFloat() const;
        Vector2 asVector2() const;
        Rect asRect() const;
        Color asColor() const;

        // At most one variable per owner; a new mapping of the same owner replaces it.
        void setMapping(void* owner, void* variable) { mMappings[owner] = variable; }
        void removeMappingForOwner(void* owner) { mMappings.erase(owner); }
        void _fireMappings();

    private:
        void _store(ValueDataType type, const std::string& text);

        ValueDataType mType;
        std::map<void*, void*> mMappings;
        std::string mValue;
    };

    static void setTweakableValue(const std::string& name, const std::string& text, ValueDataType type);
    static void setTweakableValue(const std::string& name, int value);
    static void setTweakableValue(const std::string& name, float value);
    static void setTweakableValue(const std::string& name, const Vector2& value);
    static void setTweakableValue(const std::string& name, const Rect& value);
    static void setTweakableValue(const std::string& name, const Color& value);

    // The variable receives the current value at once; nothing happens for an unknown
    // name, and a type mismatch is reported on standard output.
    static void mapTweakableValue(const std::string& name, std::string* variable, void* owner);
    static void mapTweakableValue(const std::string& name, int* variable, void* owner);
    static void mapTweakableValue(const std::string& name, float* variable, void* owner);
    static void mapTweakableValue(const std::string& name, Vector2* variable, void* owner);
    static void mapTweakableValue(const std::string& name, Rect* variable, void* owner);
    static void mapTweakableValue(const std::string& name, Color* variable, void* owner);
    static void removeMappingsForOwner(void* owner);

    // Unknown names read as "ERR", 0, 0.0, (0, 0), a unit rectangle at (0, 0), white.
    static std::string getTweakableValueString(const std::string& name);
    static int getTweakableValueInt(const std::string& name);
    static float getTweakableValueFloat(const std::string& name);
    static Vector2 getTweakableValueVector2(const std::string& name);
    static Rect getTweakableValueRect(const std::string& name);
    static Color getTweakableValueColor(const std::string& name);

    // A header line, then one "name;type;value" line per tweakable; other lines are skipped.
    static void loadFromFile(const std::string& path);

    static std::string _ValueTypeToString(int type);
    static ValueDataType _StringToValueType(const std::string& text);

private:
    template <typename T>
    static void _setTyped(const std::string& name, const T& value);
    template <typename T>
    static void _map(const std::string& name, T* variable, void* owner);
    static const TweakableValue* _find(const std::string& name);

    static std::map<std::string, TweakableValue> mTweakables;
};

}  // namespace Vorlane
