#pragma once

#include <cstdint>

// A 32-bit mask (layers a camera draws, layers a ray tests), stored as a "BitField" record
// holding "m_Bits".
struct BitField {
    uint32_t m_Bits = 0;

    BitField() {}
    explicit BitField(uint32_t bits) : m_Bits(bits) {}

    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", kBitsMetaFlags);
    }
    static const int kBitsMetaFlags = 0x400001;
};
