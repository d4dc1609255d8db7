/*
 * Sorts indices, not the keys themselves, with up to four byte-wide counting passes. One scan in
 * the current rank order fills all four histograms and detects input that is already in order. The
 * passes then alternate between the rank and scratch buffers, and the final order ends up in
 * m_Ranks.
 */
#include "Runtime/Filters/Mesh/RadixSorter.h"

#include <utility>

void RadixSorter::ResetRanks(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) m_Ranks[i] = i;
}

bool RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool signedKeys) {
    // Ranks of an input of another length name keys that are not there: start afresh.
    if (!m_HasRanks || count != m_PreviousCount) {
        if (count > m_Ranks.size() && (!m_Ranks.resize_uninitialized(count) || !m_Scratch.resize_uninitialized(count)))
            return false;
        ResetRanks(count);
        m_PreviousCount = count;
        m_HasRanks = true;
    }
    // The scan below reads a first key, so empty input must leave here.
    if (count < 2) return true;

    uint32_t histogram[4][256] = {};
    bool alreadySorted = true;
    uint32_t previous = keys[m_Ranks[0]];
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t key = keys[m_Ranks[i]];
        if (signedKeys ? int32_t(key) < int32_t(previous) : key < previous) alreadySorted = false;
        previous = key;
        for (int pass = 0; pass < 4; ++pass) ++histogram[pass][(key >> (8 * pass)) & 0xFF];
    }
    if (alreadySorted) return true;

    uint32_t* ranks = m_Ranks.data();
    uint32_t* scratch = m_Scratch.data();
    for (int pass = 0; pass < 4; ++pass) {
        const uint32_t* counts = histogram[pass];
        // Every key has the same byte here: the pass changes nothing.
        if (counts[(keys[0] >> (8 * pass)) & 0xFF] == count) continue;
        uint32_t offsets[256];
        // Top bytes 128 to 255 belong to negative keys and must come first. For keys 5 and -1,
        // negatives is 1, so 5 goes to slot 1 and -1 to slot 0.
        if (signedKeys && pass == 3) {
            uint32_t negatives = 0;
            for (int b = 128; b < 256; ++b) negatives += counts[b];
            offsets[0] = negatives;
            for (int b = 1; b < 128; ++b) offsets[b] = offsets[b - 1] + counts[b - 1];
            offsets[128] = 0;
            for (int b = 129; b < 256; ++b) offsets[b] = offsets[b - 1] + counts[b - 1];
        } else {
            offsets[0] = 0;
            for (int b = 1; b < 256; ++b) offsets[b] = offsets[b - 1] + counts[b - 1];
        }
        // Walking the previous order and filling each bucket upwards keeps equal bytes in that
        // order; later passes depend on it.
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t rank = ranks[i];
            scratch[offsets[(keys[rank] >> (8 * pass)) & 0xFF]++] = rank;
        }
        std::swap(ranks, scratch);
    }
    // After an odd number of executed passes the result lies in the scratch buffer.
    if (ranks != m_Ranks.data()) m_Ranks.swap(m_Scratch);
    return true;
}
