#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

// ASCII case handling: bytes outside A-Z and a-z are never changed.
inline char ToLowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
}
inline char ToUpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c & 0xDF) : c;
}
std::string ToLower(const std::string& text);

// Difference of the first lower-cased bytes (as unsigned) that differ; 0 when equal.
int StrICmp(const char* a, const char* b);
bool BeginsWith(const char* text, const char* prefix);
bool BeginsWith(const std::string& text, const char* prefix);

std::string IntToString(int value);
// "NaN", "Infinity" and "-Infinity" for values no float format can show; else `format`
// ("%f", say) applied to the value as a double.
std::string FloatToString(float value, const char* format = "%f");
// "511 B", "0.5 KB", "0.6 MB", "0.50 GB"; "Unknown" for a negative count.
std::string FormatBytes(int64_t bytes);

// printf into a 10240-byte buffer: longer results are cut to 10239 bytes.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments);

// Leading white space, optional sign, digits; 0 when there are none. Out-of-range values
// saturate.
int StringToInt(const char* text);
inline int StringToInt(const std::string& text) {
    return StringToInt(text.c_str());
}
// Sign, digits, optionally '.' and digits; no exponent. `consumed` receives the bytes used.
float StringToFloatSimple(const char* text, int* consumed = nullptr);

std::string ConcatStrings(const char* a, const char* b);
// Replaces every `find` from `start` on; an inserted replacement is not searched again.
void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement, size_t start = 0);
// The part between the first and the last byte that is not one of `characters`.
std::string Trim(const std::string& text, const std::string& characters);
