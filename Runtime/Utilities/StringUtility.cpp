#include "Runtime/Utilities/StringUtility.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string ToLower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        c = ToLowerChar(c);
    }
    return lower;
}

int StrICmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int left = static_cast<unsigned char>(ToLowerChar(*a));
        int right = static_cast<unsigned char>(ToLowerChar(*b));
        if (left != right || left == 0) {
            return left - right;
        }
    }
}

bool BeginsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool BeginsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string IntToString(int value) {
    return FormatString("%i", value);
}

std::string FloatToString(float value, const char* format) {
    if (std::isnan(value)) return "NaN";
    if (value < -3.4028235e38) return "-Infinity";
    if (value > 3.4028235e38) return "Infinity";
    return FormatString(format, static_cast<double>(value));
}

std::string FormatBytes(int64_t bytes) {
    if (bytes < 0) return "Unknown";
    if (bytes < 512) return FormatString("%lld B", static_cast<long long>(bytes));
    if (bytes < 512 * 1024) return FormatString("%01.1f KB", static_cast<double>(bytes) / 1024.0);
    int64_t kilobytes = bytes >> 10;
    if (kilobytes < 512 * 1024) return FormatString("%01.1f MB", static_cast<double>(kilobytes) / 1024.0);
    int64_t megabytes = kilobytes >> 10;
    return FormatString("%01.2f GB", static_cast<double>(megabytes) / 1024.0);
}

std::string FormatString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatStringV(format, arguments);
    va_end(arguments);
    return text;
}

std::string FormatStringV(const char* format, va_list arguments) {
    char buffer[10240];
    int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (length < 0) {
        return std::string();
    }
    return std::string(buffer);
}

int StringToInt(const char* text) {
    // strtol rather than atol: an out-of-range text saturates instead of being undefined.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float StringToFloatSimple(const char* text, int* consumed) {
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10.0 + (*p - '0');
        ++p;
    }
    if (*p == '.') {
        ++p;
        double weight = 0.1;
        while (*p >= '0' && *p <= '9') {
            value += (*p - '0') * weight;
            weight *= 0.1;
            ++p;
        }
    }
    if (consumed != nullptr) {
        *consumed = static_cast<int>(p - text);
    }
    return static_cast<float>(negative ? -value : value);
}

std::string ConcatStrings(const char* a, const char* b) {
    size_t lengthA = std::strlen(a);
    size_t lengthB = std::strlen(b);
    std::string text;
    text.reserve(lengthA + lengthB);
    text.append(a, lengthA);
    text.append(b, lengthB);
    return text;
}

void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement, size_t start) {
    if (find.empty()) {
        return;
    }
    for (size_t at = text.find(find, start); at != std::string::npos; at = text.find(find, at)) {
        text.replace(at, find.size(), replacement);
        at += replacement.size();
    }
}

std::string Trim(const std::string& text, const std::string& characters) {
    size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) {
        return std::string();
    }
    size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}
