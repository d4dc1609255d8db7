#pragma once

#include "Utilities/PropertyList.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Vorlane {

// Text functions on byte strings: numbers, splitting, paths and extensions, placeholders.
class StringHelper {
public:
    static const int mDefaultFloatToStrPrecision = 8;

    static std::string intToStr(int value);
    static std::string uIntToStr(unsigned int value);
    static std::string floatToStr(float value, int precision = mDefaultFloatToStrPrecision);
    // Decimal, 0x hexadecimal or 0 octal; 0 when the text does not start with a number.
    static int strToInt(const std::string& text);
    static float strToFloat(const std::string& text);

    template <typename T>
    static int numDigits(T value) {
        int digits = 0;
        if constexpr (std::is_signed<T>::value) {
            digits = value < 0 ? 1 : 0;
        }
        do {
            ++digits;
            value /= 10;
        } while (value != 0);
        return digits;
    }
    static int numDigits(unsigned int value) { return numDigits<unsigned long long>(value); }

    // Appends the pieces between delimiters to out; a trailing delimiter adds no empty piece.
    static std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& out);
    static std::vector<std::string> split(const std::string& text, char delimiter);

    static std::string cleanLineEnding(const std::string& text);
    // From the last '.' on, dot included; the whole path when there is none.
    static std::string getExtension(const std::string& path);
    static std::string removeExtension(const std::string& path);
    static std::string changeExtension(const std::string& path, const std::string& extension);
    static bool stringContains(const std::string& text, const std::string& part);
    // Up to and including the last '/'; empty when there is none.
    static std::string getPath(const std::string& path);
    static std::string removePath(const std::string& path);
    static std::string removeLastPathComponent(const std::string& path);
    static std::string appendPath(const std::string& first, const std::string& second);
    static std::string toLower(const std::string& text);

    // Replaces "%x" by the value of the first key, in key order, that starts with x.
    static std::string formatString(const std::string& text, const PropertyList& properties);
};

}  // namespace Vorlane
