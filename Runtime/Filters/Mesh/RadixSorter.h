#pragma once

#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>

// Stable least-significant-byte radix sort of 32-bit keys into a rank array. The ranks are
// kept between calls and each sort starts from the previous order, so sorting by A, then B,
// then C orders by C, then B, then A.
class RadixSorter {
public:
    RadixSorter() = default;
    RadixSorter(const RadixSorter&) = delete;
    RadixSorter& operator=(const RadixSorter&) = delete;

    // Signed keys put those with the top bit set first. False when the buffers cannot grow.
    bool Sort(const uint32_t* keys, uint32_t count, bool signedKeys = false);
    // The key indices in sorted order.
    const uint32_t* GetRanks() const { return m_Ranks.data(); }

private:
    void ResetRanks(uint32_t count);

    dynamic_array<uint32_t> m_Ranks;
    dynamic_array<uint32_t> m_Scratch;
    uint32_t m_PreviousCount = 0;
    bool m_HasRanks = false;
};
