#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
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

// A mono 16-bit sine tone of the given pitch, starting off its zero so no sample sits on it.
inline std::vector<uint8_t> SinePcm16(int frames, int rate, double pitch, int16_t amplitude) {
    std::vector<uint8_t> bytes(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        double value = amplitude * std::sin(2.0 * 3.14159265358979323846 * pitch * i / rate + 0.3);
        int16_t sample = static_cast<int16_t>(std::lround(value));
        bytes[static_cast<size_t>(i) * 2] = static_cast<uint8_t>(sample & 0xFF);
        bytes[static_cast<size_t>(i) * 2 + 1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
    }
    return bytes;
}

// The frames of a 16-bit WAV file as the kit's file output writes it (a plain 44-byte header).
struct WavSamples {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

inline WavSamples ReadWavFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    WavSamples wav;
    if (bytes.size() < 44) return wav;
    auto le = [&](size_t at, int size) {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        return value;
    };
    wav.channels = static_cast<int>(le(22, 2));
    wav.rate = static_cast<int>(le(24, 4));
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(le(at, 2)));
    return wav;
}

// Whether some captured log line holds the text.
inline bool AnyLineContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}
