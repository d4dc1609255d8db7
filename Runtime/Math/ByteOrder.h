/*
 * Reverses the byte order of single values and of packed arrays, in place. The typed templates
 * copy a value's bits into an unsigned integer of the same size, swap that with the fixed-width
 * functions and copy the bits back, so a float is never handled as a number while its bytes are
 * reversed.
 */
#pragma once

#include <cstdint>
#include <cstring>

// Byte-order reversal for data written on a machine of the other byte order.

inline void SwapEndianBytes16(uint16_t& value) {
    // The operands are promoted to int, so the cast must drop the bits above 16: 0x1234 gives
    // 0x123412, then 0x3412.
    value = static_cast<uint16_t>((value >> 8) | (value << 8));
}

inline void SwapEndianBytes32(uint32_t& value) {
    value = (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

// Each half is reversed, then the halves trade places: 0x0102030405060708 becomes
// 0x0807060504030201.
inline void SwapEndianBytes64(uint64_t& value) {
    uint32_t low = static_cast<uint32_t>(value);
    uint32_t high = static_cast<uint32_t>(value >> 32);
    SwapEndianBytes32(low);
    SwapEndianBytes32(high);
    value = (static_cast<uint64_t>(low) << 32) | high;
}

// Any 1, 2, 4 or 8 byte value (integers, floats, doubles) reversed in place.
template <class T>
inline void SwapEndianBytes(T& value) {
    // A one-byte value passes this check but matches no branch below, and so stays unchanged.
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "unsupported size");
    if constexpr (sizeof(T) == 2) {
        uint16_t bits;
        std::memcpy(&bits, &value, 2);
        SwapEndianBytes16(bits);
        std::memcpy(&value, &bits, 2);
    } else if constexpr (sizeof(T) == 4) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        SwapEndianBytes32(bits);
        std::memcpy(&value, &bits, 4);
    } else if constexpr (sizeof(T) == 8) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        SwapEndianBytes64(bits);
        std::memcpy(&value, &bits, 8);
    }
}

template <class T>
inline void SwapEndianElements(unsigned char* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        T value;
        // Copying through a local lets the array start at any address, without regard to the
        // alignment of T.
        std::memcpy(&value, bytes + i * sizeof(T), sizeof(T));
        SwapEndianBytes(value);
        std::memcpy(bytes + i * sizeof(T), &value, sizeof(T));
    }
}

// Element sizes 2 and 4 are swapped; any other size is left as it is.
inline void SwapEndianArray(void* data, int elementSize, int count) {
    unsigned char* bytes = static_cast<unsigned char*>(data);
    if (elementSize == 2) {
        SwapEndianElements<uint16_t>(bytes, count);
    } else if (elementSize == 4) {
        SwapEndianElements<uint32_t>(bytes, count);
    }
}
