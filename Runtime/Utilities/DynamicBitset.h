#pragma once

#include <cstddef>
#include <cstdint>

// A resizable set of bits: bit i lives in word i / 32 at position i mod 32. Bits of the
// last word beyond the bit count stay clear.
class DynamicBitset {
public:
    class reference {
    public:
        reference(uint32_t& word, uint32_t mask) : m_Word(word), m_Mask(mask) {}
        reference& operator=(bool value) {
            m_Word = value ? (m_Word | m_Mask) : (m_Word & ~m_Mask);
            return *this;
        }
        reference& operator=(const reference& other) { return *this = static_cast<bool>(other); }
        operator bool() const { return (m_Word & m_Mask) != 0; }

    private:
        uint32_t& m_Word;
        uint32_t m_Mask;
    };

    DynamicBitset() : m_Words(nullptr), m_BitCount(0), m_WordCount(0) {}
    explicit DynamicBitset(size_t bitCount);
    DynamicBitset(const DynamicBitset& other);
    DynamicBitset& operator=(const DynamicBitset& other);
    ~DynamicBitset() { delete[] m_Words; }

    // Keeps the bits below the new count; added bits take the value.
    void Resize(size_t bitCount, bool value = false);
    size_t size() const { return m_BitCount; }
    size_t WordCount() const { return m_WordCount; }
    const uint32_t* Words() const { return m_Words; }

    bool test(size_t index) const { return (m_Words[index / 32] >> (index % 32)) & 1; }
    void set(size_t index, bool value = true) { (*this)[index] = value; }
    void reset(size_t index) { set(index, false); }
    bool operator[](size_t index) const { return test(index); }
    reference operator[](size_t index) { return reference(m_Words[index / 32], uint32_t(1) << (index % 32)); }

private:
    static size_t WordsFor(size_t bitCount) { return (bitCount + 31) / 32; }
    void ClearBitsBeyondCount();

    uint32_t* m_Words;
    size_t m_BitCount;
    size_t m_WordCount;
};
