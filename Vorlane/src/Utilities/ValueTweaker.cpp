/*
 * Keeps named, typed values as text and pushes them into variables mapped to them. Values come
 * from loadFromFile or the setters, which create an entry on first use and fix its type there. A
 * later set of the same type replaces the text and writes it to the mapped variables. Mapping
 * works only for a name that already exists, so load or set values first, and an owner must remove
 * its mappings before its variables go.
 */
#include "Utilities/ValueTweaker.h"

#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace Vorlane {

// One table for the whole program, shared by the static methods below.
std::map<std::string, ValueTweaker::TweakableValue> ValueTweaker::mTweakables;

namespace {

// Left undefined on purpose of the language: a type without a specialisation below fails to
// compile instead of getting a wrong tag.
template <typename T>
struct TweakTraits;

template <>
struct TweakTraits<std::string> {
    static constexpr ValueTweaker::ValueDataType type = ValueTweaker::VDT_STRING;
    static constexpr const char* word = "string";
};
template <>
struct TweakTraits<int> {
    static constexpr ValueTweaker::ValueDataType type = ValueTweaker::VDT_INT;
    static constexpr const char* word = "int";
};
template <>
struct TweakTraits<float> {
    static constexpr ValueTweaker::ValueDataType type = ValueTweaker::VDT_FLOAT;
    static constexpr const char* word = "float";
};
template <>
struct TweakTraits<Vector2> {
    static constexpr ValueTweaker::ValueDataType type = ValueTweaker::VDT_VECTOR2;
    static constexpr const char* word = "Vector2";
};
template <>
struct TweakTraits<Rect> {
    static constexpr ValueTweaker::ValueDataType type = ValueTweaker::VDT_RECT;
    static constexpr const char* word = "Rect";
};
template <>
struct TweakTraits<Color> {
    static constexpr ValueTweaker::ValueDataType type = ValueTweaker::VDT_COLOR;
    static constexpr const char* word = "Color";
};

// Reads up to `count` numbers into `out`; the ones not found keep what `out` held.
template <typename T>
void readNumbers(const std::string& text, T* out, int count) {
    std::istringstream in(text);
    for (int i = 0; i < count; ++i) {
        // Read aside first, because a failed extraction writes 0 to its target and would wipe the
        // caller's default. "5 6" read over {0, 0, 1, 1} gives {5, 6, 1, 1}.
        T number;
        if (!(in >> number)) {
            return;
        }
        out[i] = number;
    }
}

}  // namespace

// TweakableValue

void ValueTweaker::TweakableValue::setValue(const std::string& text) {
    // The text is not checked against the type; text that does not parse shows up as defaults when
    // it is read.
    mValue = text;
    _fireMappings();
}

// Common end of the typed setters. A value of another type is dropped silently: setting 2.5f on an
// int tweakable keeps the old text and writes to no variable.
void ValueTweaker::TweakableValue::_store(ValueDataType type, const std::string& text) {
    if (type != mType) {
        return;
    }
    mValue = text;
    _fireMappings();
}

void ValueTweaker::TweakableValue::setValue(int value) {
    std::ostringstream out;
    out << value;
    _store(VDT_INT, out.str());
}

void ValueTweaker::TweakableValue::setValue(float value) {
    std::ostringstream out;
    out << value;
    _store(VDT_FLOAT, out.str());
}

void ValueTweaker::TweakableValue::setValue(const Vector2& value) {
    std::ostringstream out;
    out << value.x << ' ' << value.y;
    _store(VDT_VECTOR2, out.str());
}

void ValueTweaker::TweakableValue::setValue(const Rect& value) {
    std::ostringstream out;
    out << value.upper_left.x << ' ' << value.upper_left.y << ' ' << value.size.x << ' ' << value.size.y;
    _store(VDT_RECT, out.str());
}

void ValueTweaker::TweakableValue::setValue(const Color& value) {
    std::ostringstream out;
    // The casts make the channels print as numbers; a char-sized channel would be streamed as a
    // character.
    out << static_cast<int>(value.r) << ' ' << static_cast<int>(value.g) << ' ' << static_cast<int>(value.b) << ' '
        << static_cast<int>(value.a);
    _store(VDT_COLOR, out.str());
}

// Parsing stops at the first character that does not fit an int, so "2.7" reads as 2 and "abc" as
// 0. A tweakable of another type also gives 0, with no conversion.
int ValueTweaker::TweakableValue::asInt() const {
    int value = 0;
    if (mType == VDT_INT) {
        readNumbers(mValue, &value, 1);
    }
    return value;
}

float ValueTweaker::TweakableValue::asFloat() const {
    float value = 0.0f;
    if (mType == VDT_FLOAT) {
        readNumbers(mValue, &value, 1);
    }
    return value;
}

Vector2 ValueTweaker::TweakableValue::asVector2() const {
    float parts[2] = {0.0f, 0.0f};
    if (mType == VDT_VECTOR2) {
        readNumbers(mValue, parts, 2);
    }
    return Vector2(parts[0], parts[1]);
}

Rect ValueTweaker::TweakableValue::asRect() const {
    // A unit rectangle at the origin, both for another type and for the parts the text lacks.
    float parts[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    if (mType == VDT_RECT) {
        readNumbers(mValue, parts, 4);
    }
    return Rect(parts[0], parts[1], parts[2], parts[3]);
}

Color ValueTweaker::TweakableValue::asColor() const {
    if (mType != VDT_COLOR) {
        return Color::White;
    }
    // Channels the text lacks are 0, a missing alpha is opaque.
    return Color::parseColorFromStringRGBA(mValue);
}

// Writes the current value into the mapped variables. The variable is a bare void pointer, so
// these casts hold only because _map compares the variable's type with the tweakable's before it
// stores the mapping.
void ValueTweaker::TweakableValue::_fireMappings() {
    for (const auto& mapping : mMappings) {
        void* variable = mapping.second;
        switch (mType) {
            case VDT_STRING: *static_cast<std::string*>(variable) = mValue; break;
            case VDT_INT: *static_cast<int*>(variable) = asInt(); break;
            case VDT_FLOAT: *static_cast<float*>(variable) = asFloat(); break;
            case VDT_VECTOR2: *static_cast<Vector2*>(variable) = asVector2(); break;
            case VDT_RECT: *static_cast<Rect*>(variable) = asRect(); break;
            case VDT_COLOR: *static_cast<Color*>(variable) = asColor(); break;
        }
    }
}

// ValueTweaker

const ValueTweaker::TweakableValue* ValueTweaker::_find(const std::string& name) {
    std::map<std::string, TweakableValue>::const_iterator found = mTweakables.find(name);
    return found == mTweakables.end() ? nullptr : &found->second;
}

// The type of an existing entry wins: with "speed" held as an int, setting it to "2.5" as a float
// changes nothing and logs nothing.
void ValueTweaker::setTweakableValue(const std::string& name, const std::string& text, ValueDataType type) {
    std::map<std::string, TweakableValue>::iterator found = mTweakables.find(name);
    if (found == mTweakables.end()) {
        // The text is set on the stored entry, not on the temporary it was built from.
        mTweakables.emplace(name, TweakableValue(type)).first->second.setValue(text);
        return;
    }
    if (found->second.getType() == type) {
        found->second.setValue(text);
    }
}

// Creates the entry with the type that belongs to T if the name is new. An existing entry needs no
// type check here, since setValue goes through _store, which ignores a mismatch.
template <typename T>
void ValueTweaker::_setTyped(const std::string& name, const T& value) {
    std::map<std::string, TweakableValue>::iterator found = mTweakables.find(name);
    if (found == mTweakables.end()) {
        found = mTweakables.emplace(name, TweakableValue(TweakTraits<T>::type)).first;
    }
    found->second.setValue(value);
}

void ValueTweaker::setTweakableValue(const std::string& name, int value) { _setTyped(name, value); }
void ValueTweaker::setTweakableValue(const std::string& name, float value) { _setTyped(name, value); }
void ValueTweaker::setTweakableValue(const std::string& name, const Vector2& value) { _setTyped(name, value); }
void ValueTweaker::setTweakableValue(const std::string& name, const Rect& value) { _setTyped(name, value); }
void ValueTweaker::setTweakableValue(const std::string& name, const Color& value) { _setTyped(name, value); }

template <typename T>
void ValueTweaker::_map(const std::string& name, T* variable, void* owner) {
    std::map<std::string, TweakableValue>::iterator found = mTweakables.find(name);
    // An unknown name is not remembered: creating the tweakable later does not connect this
    // variable, so it has to be mapped again.
    if (found == mTweakables.end()) {
        return;
    }
    TweakableValue& tweakable = found->second;
    // This check keeps _fireMappings from writing, say, a Rect through a pointer to an int.
    if (tweakable.getType() != TweakTraits<T>::type) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "Error!  trying to map a %s to a tweakable (%s) with mismatched type: %d\n",
                       TweakTraits<T>::word, name.c_str(), static_cast<int>(tweakable.getType()));
        return;
    }
    tweakable.setMapping(owner, variable);
    // The variable takes the current value at once instead of waiting for the next change. The
    // owner's other mappings on this tweakable are written again too.
    tweakable._fireMappings();
}

void ValueTweaker::mapTweakableValue(const std::string& name, std::string* variable, void* owner) {
    _map(name, variable, owner);
}
void ValueTweaker::mapTweakableValue(const std::string& name, int* variable, void* owner) {
    _map(name, variable, owner);
}
void ValueTweaker::mapTweakableValue(const std::string& name, float* variable, void* owner) {
    _map(name, variable, owner);
}
void ValueTweaker::mapTweakableValue(const std::string& name, Vector2* variable, void* owner) {
    _map(name, variable, owner);
}
void ValueTweaker::mapTweakableValue(const std::string& name, Rect* variable, void* owner) {
    _map(name, variable, owner);
}
void ValueTweaker::mapTweakableValue(const std::string& name, Color* variable, void* owner) {
    _map(name, variable, owner);
}

// Has to run before the owner's variables are destroyed, or the next change would be written
// through dead pointers. It visits each tweakable, as an owner may have mappings on several.
void ValueTweaker::removeMappingsForOwner(void* owner) {
    for (auto& entry : mTweakables) {
        entry.second.removeMappingForOwner(owner);
    }
}

std::string ValueTweaker::getTweakableValueString(const std::string& name) {
    const TweakableValue* value = _find(name);
    // An unknown name shows as "ERR" rather than as an empty string, which a real tweakable may
    // hold.
    return value ? value->asString() : std::string("ERR");
}

int ValueTweaker::getTweakableValueInt(const std::string& name) {
    const TweakableValue* value = _find(name);
    return value ? value->asInt() : 0;
}

float ValueTweaker::getTweakableValueFloat(const std::string& name) {
    const TweakableValue* value = _find(name);
    return value ? value->asFloat() : 0.0f;
}

Vector2 ValueTweaker::getTweakableValueVector2(const std::string& name) {
    const TweakableValue* value = _find(name);
    return value ? value->asVector2() : Vector2(0.0f, 0.0f);
}

Rect ValueTweaker::getTweakableValueRect(const std::string& name) {
    const TweakableValue* value = _find(name);
    return value ? value->asRect() : Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

Color ValueTweaker::getTweakableValueColor(const std::string& name) {
    const TweakableValue* value = _find(name);
    return value ? value->asColor() : Color::White;
}

// Reads one tweakable per line as name;type;value, for example "speed;Float;2.5". A file that
// cannot be opened leaves the present values alone.
void ValueTweaker::loadFromFile(const std::string& path) {
    std::ifstream in(path.c_str());
    if (!in) {
        return;
    }
    std::string line;
    // The first line is read and dropped, so a tweakable placed there is not loaded.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> pieces = StringHelper::split(line, ';');
        // Lines that do not split into exactly three pieces are skipped and the rest still load.
        if (pieces.size() != 3) {
            continue;
        }
        Logger::printf("Vorlane", Logger::DEBUG, "got elements! name[%s]  datatype[%s]  value[%s]\n",
                       pieces[0].c_str(), pieces[1].c_str(), pieces[2].c_str());
        // Loading again therefore updates mapped variables too, while a line whose type differs
        // from the existing entry's is ignored.
        setTweakableValue(pieces[0], pieces[2], _StringToValueType(pieces[1]));
    }
}

// Takes a plain int, so a number outside the enum can reach the default.
std::string ValueTweaker::_ValueTypeToString(int type) {
    switch (type) {
        case VDT_STRING: return "String";
        case VDT_INT: return "Int";
        case VDT_FLOAT: return "Float";
        case VDT_VECTOR2: return "Vector2";
        case VDT_RECT: return "Rect";
        case VDT_COLOR: return "Color";
        default: return "UNSUPORTED";
    }
}

// Case does not matter: "Vector2" and "VECTOR2" are the same. An unknown word becomes a string
// type, so a misspelt type still loads, but its numeric getters give defaults.
ValueTweaker::ValueDataType ValueTweaker::_StringToValueType(const std::string& text) {
    std::string lower = StringHelper::toLower(text);
    if (lower == "int") return VDT_INT;
    if (lower == "float") return VDT_FLOAT;
    if (lower == "vector2") return VDT_VECTOR2;
    if (lower == "rect") return VDT_RECT;
    if (lower == "color") return VDT_COLOR;
    return VDT_STRING;
}

}  // namespace Vorlane
