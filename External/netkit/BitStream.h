#pragma once

// A growable run of bits, written and read most significant bit first with no alignment
// between fields; multi-byte integers go most significant byte first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NetKit {

class BitStream {
public:
    BitStream() = default;
    // A copy of the first bitCount bits of data, for reading.
    BitStream(const uint8_t* data, size_t bitCount);

    void Reset();

    void WriteBit(bool value);
    // The top bitCount bits of data in order (whole bytes first, then the high bits of the last).
    void WriteBits(const uint8_t* data, size_t bitCount);
    void WriteBytes(const void* data, size_t byteCount);
    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteU64(uint64_t value);
    void WriteFloat(float value);
    // The n-bit field of view ids: the value's bytes least significant first, each whole byte
    // as 8 bits, then the low n mod 8 bits of the next byte, most significant first.
    void WriteField(uint32_t value, unsigned bitCount);

    // Every read fails, leaving the read position, when fewer bits are left than it needs.
    bool ReadBit(bool& value);
    bool ReadBits(uint8_t* data, size_t bitCount);
    bool ReadBytes(void* data, size_t byteCount);
    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadU64(uint64_t& value);
    bool ReadFloat(float& value);
    bool ReadField(uint32_t& value, unsigned bitCount);

    size_t GetNumberOfBitsUsed() const { return m_WriteBits; }
    size_t GetNumberOfBytesUsed() const { return (m_WriteBits + 7) / 8; }
    size_t GetReadOffset() const { return m_ReadBits; }
    void SetReadOffset(size_t bits) { m_ReadBits = bits <= m_WriteBits ? bits : m_WriteBits; }
    // Moves the end of the written bits back (or forward over bytes already held).
    void SetWriteOffset(size_t bits);
    size_t GetNumberOfUnreadBits() const { return m_WriteBits - m_ReadBits; }
    bool IgnoreBits(size_t bits);
    const uint8_t* GetData() const { return m_Bytes.data(); }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_WriteBits = 0;
    size_t m_ReadBits = 0;
};

}  // namespace NetKit
