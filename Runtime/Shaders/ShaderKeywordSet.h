#pragma once

#include <cstdint>

// A set of shader keywords as 64 bits, bit i for the keyword of index i. Indices of 64 and
// more (names past the registry's limit) are in no set.
class ShaderKeywordSet {
public:
    static constexpr int kMaxKeywords = 64;

    void Enable(int index) {
        if (IsValidIndex(index)) {
            m_Bits |= Bit(index);
        }
    }
    void Disable(int index) {
        if (IsValidIndex(index)) {
            m_Bits &= ~Bit(index);
        }
    }
    bool IsEnabled(int index) const { return IsValidIndex(index) && (m_Bits & Bit(index)) != 0; }
    uint64_t GetMask() const { return m_Bits; }
    void SetMask(uint64_t bits) { m_Bits = bits; }
    // Stored as two 32-bit words, low word first.
    uint32_t GetLowWord() const { return static_cast<uint32_t>(m_Bits); }
    uint32_t GetHighWord() const { return static_cast<uint32_t>(m_Bits >> 32); }
    void Reset() { m_Bits = 0; }

    bool operator==(const ShaderKeywordSet& other) const { return m_Bits == other.m_Bits; }
    bool operator!=(const ShaderKeywordSet& other) const { return m_Bits != other.m_Bits; }

private:
    static bool IsValidIndex(int index) { return index >= 0 && index < kMaxKeywords; }
    static uint64_t Bit(int index) { return static_cast<uint64_t>(1) << index; }

    uint64_t m_Bits = 0;
};
