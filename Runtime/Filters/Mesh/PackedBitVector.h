#pragma once

#include "Runtime/Math/Quaternion.h"

#include <cstdint>
#include <vector>

// Bit-packed arrays of compressed data, in three forms. Items go one after another into the
// bytes, least significant bit first; all three are stored under the type name
// "PackedBitVector".

// Floats quantised over [m_Start, m_Start + m_Range] at m_BitSize bits each.
class PackedBitVectorFloat {
public:
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Packs chunkCount chunks of itemsPerChunk floats, chunkStride bytes apart. Start and
    // range cover the finite values only: +infinity stores the top code, -infinity and
    // not-a-number the bottom one, and a zero range stores every item as 0.
    void PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
                    bool adjustBitSize);
    // chunkCount -1 unpacks every remaining whole chunk from firstItem on.
    void UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, int firstItem, int chunkCount) const;
    // The bit size is at most 32 and the data holds every item.
    bool IsConsistent() const;
};

// Unsigned integers at the smallest bit size that holds the largest.
class PackedBitVectorInt {
public:
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void PackInts(const uint32_t* values, int count);
    void UnpackInts(uint32_t* destination) const;
    bool IsConsistent() const;
};

// Unit quaternions in 32 bits each: the largest component dropped and rebuilt.
class PackedBitVectorQuat {
public:
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void PackQuats(const Quaternionf* values, int count);
    void UnpackQuats(Quaternionf* destination) const;
    bool IsConsistent() const;
};

template <class TransferFunction>
void PackedBitVectorFloat::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void PackedBitVectorInt::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void PackedBitVectorQuat::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}
