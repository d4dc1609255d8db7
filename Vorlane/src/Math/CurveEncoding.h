#pragma once

#include "Math/CompressionRecord.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Vorlane {
namespace CurveEncoding {

// How a quantised body lays out its keys, chosen by the collection's flags (1 before 2).
enum class KeyLayout { POSITION_VALUE_8, POSITION_VALUE_16, POSITION_VALUE_FLOAT, FULL_8, FULL_16, NONE };

inline KeyLayout layoutForFlags(uint32_t flags) {
    if (flags & CompressionRecord::FLAG_POSITION_VALUE) {
        if (flags & CompressionRecord::FLAG_8BIT_CODES) return KeyLayout::POSITION_VALUE_8;
        if (flags & CompressionRecord::FLAG_16BIT_CODES) return KeyLayout::POSITION_VALUE_16;
        return KeyLayout::POSITION_VALUE_FLOAT;
    }
    if (flags & CompressionRecord::FLAG_8BIT_CODES) return KeyLayout::FULL_8;
    if (flags & CompressionRecord::FLAG_16BIT_CODES) return KeyLayout::FULL_16;
    return KeyLayout::NONE;
}

inline bool isPositionValue(KeyLayout layout) {
    return layout == KeyLayout::POSITION_VALUE_8 || layout == KeyLayout::POSITION_VALUE_16 ||
           layout == KeyLayout::POSITION_VALUE_FLOAT;
}

// Size of one code of the layout; 4 for the float layout.
inline uint32_t codeSize(KeyLayout layout) {
    switch (layout) {
        case KeyLayout::POSITION_VALUE_8:
        case KeyLayout::FULL_8:
            return 1;
        case KeyLayout::POSITION_VALUE_16:
        case KeyLayout::FULL_16:
            return 2;
        case KeyLayout::POSITION_VALUE_FLOAT:
            return 4;
        case KeyLayout::NONE:
            break;
    }
    return 0;
}

inline float largestCode(uint32_t codeBytes) { return codeBytes == 1 ? 255.0f : 65535.0f; }

inline float decode(uint32_t code, const CompressionRecord& record, uint32_t codeBytes) {
    return static_cast<float>(code) * ((record.max - record.min) / largestCode(codeBytes)) + record.min;
}

// Rounds to the nearest code: below min gives 0, above max the largest; an empty range
// (min = max) gives 0 for min itself.
inline uint32_t encode(float x, const CompressionRecord& record, uint32_t codeBytes) {
    float top = largestCode(codeBytes);
    float step = (record.max - record.min) / top;
    float y = std::floor((x - record.min) / step + 0.5f);
    if (!(y > 0.0f)) {
        return 0;
    }
    return y >= top ? static_cast<uint32_t>(top) : static_cast<uint32_t>(y);
}

// Little-endian field writers; each returns the bytes written.
inline uint32_t writeU8(char* out, uint32_t value) {
    out[0] = static_cast<char>(value & 0xFF);
    return 1;
}

inline uint32_t writeU16(char* out, uint32_t value) {
    out[0] = static_cast<char>(value & 0xFF);
    out[1] = static_cast<char>((value >> 8) & 0xFF);
    return 2;
}

inline uint32_t writeU32(char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return 4;
}

inline uint32_t writeI32(char* out, int32_t value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return writeU32(out, bits);
}

inline uint32_t writeF32(char* out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return writeU32(out, bits);
}

// One code of `codeBytes` bytes (1 or 2), or the plain float for 4.
inline uint32_t writeCode(char* out, float x, const CompressionRecord& record, uint32_t codeBytes) {
    if (codeBytes == 4) {
        return writeF32(out, x);
    }
    uint32_t code = encode(x, record, codeBytes);
    return codeBytes == 1 ? writeU8(out, code) : writeU16(out, code);
}

}  // namespace CurveEncoding
}  // namespace Vorlane
