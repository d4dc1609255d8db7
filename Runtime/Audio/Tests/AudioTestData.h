#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 16-bit little-endian samples that all hold one value.
inline std::vector<uint8_t> ConstantPcm16(int frames, int channels, int16_t value) {
    std::vector<uint8_t> bytes(static_cast<size_t>(frames * channels) * 2);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        bytes[i] = static_cast<uint8_t>(value & 0xFF);
        bytes[i + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    return bytes;
}

// Whether some captured log line holds the text.
inline bool AnyLineContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}
