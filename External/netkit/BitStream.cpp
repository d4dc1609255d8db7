/*
 * Packs values into a byte vector and reads them back through a second cursor over the same bytes.
 * Multi-bit writes and reads copy whole bytes when cursor and length are both byte-aligned, and
 * otherwise go one bit at a time. The write cursor can be moved back behind bytes still held, so
 * writing has to overwrite or drop old content. Reads check their full width before they move the
 * read cursor.
 */
#include "External/netkit/BitStream.h"

#include <cstring>

namespace NetKit {

BitStream::BitStream(const uint8_t* data, size_t bitCount) {
    // Rounds up to whole bytes: 12 bits copy 2 bytes, and the write cursor at 12 keeps the last 4
    // bits out of reach of the reads.
    m_Bytes.assign(data, data + (bitCount + 7) / 8);
    m_WriteBits = bitCount;
}

void BitStream::Reset() {
    m_Bytes.clear();
    m_WriteBits = 0;
    m_ReadBits = 0;
}

void BitStream::WriteBit(bool value) {
    if (m_WriteBits % 8 == 0) {
        if (m_Bytes.size() <= m_WriteBits / 8) {
            m_Bytes.push_back(0);
        } else {
            // After SetWriteOffset moved the cursor back, this byte still holds old bits; it is
            // cleared on entry so none of them survive past the new end.
            m_Bytes[m_WriteBits / 8] = 0;
        }
    }
    const auto mask = static_cast<uint8_t>(0x80u >> (m_WriteBits % 8));
    if (value) {
        m_Bytes[m_WriteBits / 8] |= mask;
    } else {
        // Needed when the cursor was moved back into the middle of a byte, where an old 1 may
        // stand.
        m_Bytes[m_WriteBits / 8] &= static_cast<uint8_t>(~mask);
    }
    ++m_WriteBits;
}

void BitStream::WriteBits(const uint8_t* data, size_t bitCount) {
    if (bitCount == 0) {
        return;
    }
    if (m_WriteBits % 8 == 0 && bitCount % 8 == 0) {
        // Drops bytes held beyond the cursor, so the insert at the end lands exactly at the write
        // position.
        m_Bytes.resize(m_WriteBits / 8);
        m_Bytes.insert(m_Bytes.end(), data, data + bitCount / 8);
        m_WriteBits += bitCount;
        return;
    }
    for (size_t i = 0; i < bitCount; ++i) {
        WriteBit((data[i / 8] & (0x80u >> (i % 8))) != 0);
    }
}

void BitStream::WriteBytes(const void* data, size_t byteCount) {
    WriteBits(static_cast<const uint8_t*>(data), byteCount * 8);
}

void BitStream::WriteU8(uint8_t value) { WriteBits(&value, 8); }

void BitStream::WriteU16(uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    WriteBits(bytes, 16);
}

void BitStream::WriteU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    WriteBits(bytes, 32);
}

void BitStream::WriteU64(uint64_t value) {
    WriteU32(static_cast<uint32_t>(value >> 32));
    WriteU32(static_cast<uint32_t>(value));
}

void BitStream::WriteFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteU32(bits);
}

void BitStream::WriteField(uint32_t value, unsigned bitCount) {
    if (bitCount > 32) {
        bitCount = 32;
    }
    unsigned shift = 0;
    // For 300 (0x12C) in 14 bits this writes 0x2C, then the loop below writes the low 6 bits of
    // 0x01 as 000001.
    for (; bitCount >= 8; bitCount -= 8, shift += 8) {
        WriteU8(static_cast<uint8_t>(value >> shift));
    }
    for (unsigned bit = bitCount; bit > 0; --bit) {
        WriteBit(((value >> (shift + bit - 1)) & 1u) != 0);
    }
}

void BitStream::SetWriteOffset(size_t bits) {
    if (bits > m_Bytes.size() * 8) {
        bits = m_Bytes.size() * 8;
    }
    m_WriteBits = bits;
    // The read cursor must not pass the write cursor, or the unsigned count of unread bits would
    // wrap to a huge number.
    if (m_ReadBits > m_WriteBits) {
        m_ReadBits = m_WriteBits;
    }
}

bool BitStream::ReadBit(bool& value) {
    if (GetNumberOfUnreadBits() < 1) {
        return false;
    }
    value = (m_Bytes[m_ReadBits / 8] & (0x80u >> (m_ReadBits % 8))) != 0;
    ++m_ReadBits;
    return true;
}

bool BitStream::ReadBits(uint8_t* data, size_t bitCount) {
    if (GetNumberOfUnreadBits() < bitCount) {
        return false;
    }
    if (bitCount == 0) {
        return true;
    }
    if (m_ReadBits % 8 == 0 && bitCount % 8 == 0) {
        std::memcpy(data, m_Bytes.data() + m_ReadBits / 8, bitCount / 8);
        m_ReadBits += bitCount;
        return true;
    }
    // Only set bits are stored below, so the unused low bits of the last byte stay zero.
    std::memset(data, 0, (bitCount + 7) / 8);
    for (size_t i = 0; i < bitCount; ++i) {
        bool bit = false;
        ReadBit(bit);
        if (bit) {
            data[i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8));
        }
    }
    return true;
}

bool BitStream::ReadBytes(void* data, size_t byteCount) {
    return ReadBits(static_cast<uint8_t*>(data), byteCount * 8);
}

bool BitStream::ReadU8(uint8_t& value) { return ReadBits(&value, 8); }

bool BitStream::ReadU16(uint16_t& value) {
    uint8_t bytes[2];
    if (!ReadBits(bytes, 16)) {
        return false;
    }
    value = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    return true;
}

bool BitStream::ReadU32(uint32_t& value) {
    uint8_t bytes[4];
    if (!ReadBits(bytes, 32)) {
        return false;
    }
    value = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
            (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    return true;
}

bool BitStream::ReadU64(uint64_t& value) {
    // Checked for all 64 bits at once; otherwise a short stream would lose its high half before
    // the low one failed.
    if (GetNumberOfUnreadBits() < 64) {
        return false;
    }
    uint32_t high = 0;
    uint32_t low = 0;
    ReadU32(high);
    ReadU32(low);
    value = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

bool BitStream::ReadFloat(float& value) {
    uint32_t bits = 0;
    if (!ReadU32(bits)) {
        return false;
    }
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadField(uint32_t& value, unsigned bitCount) {
    // A width above 32 fails here, while WriteField cuts it to 32.
    if (bitCount > 32 || GetNumberOfUnreadBits() < bitCount) {
        return false;
    }
    uint32_t result = 0;
    unsigned shift = 0;
    for (; bitCount >= 8; bitCount -= 8, shift += 8) {
        uint8_t byte = 0;
        ReadU8(byte);
        result |= static_cast<uint32_t>(byte) << shift;
    }
    for (unsigned bit = bitCount; bit > 0; --bit) {
        bool set = false;
        ReadBit(set);
        if (set) {
            result |= 1u << (shift + bit - 1);
        }
    }
    value = result;
    return true;
}

bool BitStream::IgnoreBits(size_t bits) {
    if (GetNumberOfUnreadBits() < bits) {
        return false;
    }
    m_ReadBits += bits;
    return true;
}

}  // namespace NetKit
