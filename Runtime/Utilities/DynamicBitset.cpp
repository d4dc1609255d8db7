/*
 * Manages the word array of a bit set: allocation, deep copies, and resizing by moving to a new
 * array. An empty set has a null array and zero counts. A resize to a new, non-zero size ends by
 * clearing the unused bits of the last word.
 */
#include "Runtime/Utilities/DynamicBitset.h"

#include <algorithm>
#include <cstring>

// The empty parentheses after the allocation zero the words, so every bit starts clear.
DynamicBitset::DynamicBitset(size_t bitCount)
    : m_Words(bitCount ? new uint32_t[WordsFor(bitCount)]() : nullptr),
      m_BitCount(bitCount),
      m_WordCount(WordsFor(bitCount)) {}

DynamicBitset::DynamicBitset(const DynamicBitset& other)
    : m_Words(other.m_WordCount ? new uint32_t[other.m_WordCount] : nullptr),
      m_BitCount(other.m_BitCount),
      m_WordCount(other.m_WordCount) {
    if (m_WordCount) {
        std::memcpy(m_Words, other.m_Words, m_WordCount * sizeof(uint32_t));
    }
}

DynamicBitset& DynamicBitset::operator=(const DynamicBitset& other) {
    if (this != &other) {
        // The copy is complete before anything here changes, so a failed allocation leaves this
        // set intact. The old words are freed with `copy`.
        DynamicBitset copy(other);
        std::swap(m_Words, copy.m_Words);
        std::swap(m_BitCount, copy.m_BitCount);
        std::swap(m_WordCount, copy.m_WordCount);
    }
    return *this;
}

void DynamicBitset::Resize(size_t bitCount, bool value) {
    if (bitCount == m_BitCount) {
        return;
    }
    if (bitCount == 0) {
        delete[] m_Words;
        m_Words = nullptr;
        m_BitCount = 0;
        m_WordCount = 0;
        return;
    }
    size_t wordCount = WordsFor(bitCount);
    uint32_t* words = new uint32_t[wordCount];
    if (bitCount < m_BitCount) {
        std::memcpy(words, m_Words, wordCount * sizeof(uint32_t));
    } else {
        if (m_WordCount) {
            std::memcpy(words, m_Words, m_WordCount * sizeof(uint32_t));
        }
        // Growing from 5 to 40 bits with true fills word 1 here, the loop sets bits 5 to 31, and
        // the final call clears bits 40 to 63.
        std::fill(words + m_WordCount, words + wordCount, value ? ~uint32_t(0) : 0);
        // The old last word's unused bits are clear: give them the value too.
        for (size_t bit = m_BitCount; bit < m_WordCount * 32; ++bit) {
            uint32_t mask = uint32_t(1) << (bit % 32);
            words[bit / 32] = value ? (words[bit / 32] | mask) : (words[bit / 32] & ~mask);
        }
    }
    delete[] m_Words;
    m_Words = words;
    m_BitCount = bitCount;
    m_WordCount = wordCount;
    ClearBitsBeyondCount();
}

void DynamicBitset::ClearBitsBeyondCount() {
    size_t used = m_BitCount % 32;
    // Zero means a full last word, where nothing is to be cleared.
    if (used != 0) {
        m_Words[m_WordCount - 1] &= (uint32_t(1) << used) - 1;
    }
}
