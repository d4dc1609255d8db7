/*
 * Builds a sine-tone WAV in memory, writing every number low byte first whatever the host's byte
 * order; the two other functions only work out a frame count and leave the bytes to toneWav.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace TestSupport {

// A mono 16-bit PCM WAV file of a sine tone, as bytes: a 44-byte header and the samples.
inline std::string toneWav(size_t frames, unsigned int rate = 22050, double frequency = 440.0,
                           double amplitude = 8000.0) {
    auto put32 = [](std::string& out, uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    };
    auto put16 = [](std::string& out, uint16_t value) {
        out.push_back(static_cast<char>(value & 0xFF));
        out.push_back(static_cast<char>(value >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(frames * 2);
    std::string wav = "RIFF";
    // The RIFF size leaves out the file's first 8 bytes, hence 44 - 8 = 36 plus the samples: one
    // frame has 2 data bytes and gives 38.
    put32(wav, 36 + dataBytes);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, rate);
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, dataBytes);
    const double pi = 3.14159265358979323846;
    for (size_t frame = 0; frame < frames; ++frame) {
        double sample = amplitude * std::sin(2.0 * pi * frequency * static_cast<double>(frame) / rate);
        // Going through int16_t keeps the bits of negative samples: -2 becomes 0xFFFE, stored as
        // FE FF. The amplitude has to stay within 32767 to fit.
        put16(wav, static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample))));
    }
    return wav;
}

// A tone WAV of exactly `bytes` bytes (even, at least 46).
inline std::string toneWavOfLength(size_t bytes, unsigned int rate = 22050) { return toneWav((bytes - 44) / 2, rate); }

// A part of a frame is dropped: 0.0001 s at 22050 makes 2.205, so 2 frames.
inline std::string toneWavOfSeconds(double seconds, unsigned int rate = 22050, double frequency = 440.0) {
    return toneWav(static_cast<size_t>(seconds * rate), rate, frequency);
}

}  // namespace TestSupport
