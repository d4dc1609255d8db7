#include "Fluids.h"

#include "Utilities/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FLUIDS_WIDE_SCAN 1
#endif

using CascadoriaConstants::FluidDescription;
using CascadoriaConstants::FluidDescriptions;
using CascadoriaConstants::FT_Mud;
using CascadoriaConstants::FT_Size;
using CascadoriaConstants::FT_Steam;
using Vorlane::FluidParticle;
using Vorlane::FluidParticleSet;
using Vorlane::Logger;
using Vorlane::Vector2;

namespace Cascadoria {

namespace {

// Below this a pair's particles sit on top of each other and their direction means nothing.
const float ZERO_DISTANCE = 0.000001f;
// Types whose orphan density exceeds this keep their strays.
const float ORPHAN_SWITCH = 999.0f;

// Clamped to 0..1, with NaN (an empty size density range) at 0; selects, not branches,
// since densities scatter around both ends.
float unitClamp(float t) {
    const float below = t < 1.0f ? t : 1.0f;
    return t > 0.0f ? below : 0.0f;
}

// What a pair of the scanned particle with each of four (or eight) packed entries would
// hold: the direction normalised by the fast length, that length and q, as
// Vector2::fastNormaliseLength and the step compute them one at a time.
struct Candidates {
    alignas(32) float directionX[8];
    alignas(32) float directionY[8];
    alignas(32) float distance[8];
    alignas(32) float q[8];
};

// Entries a wide test may read past the last one it looks at.
const size_t SCAN_OVERREAD = 7;

// What a pair holds for an offset from its first particle: the direction normalised by the
// fast length, that length and q, as Vector2::fastNormaliseLength and the step compute them.
void pairValue(float dx, float dy, float h, float& x, float& y, float& distance, float& q) {
    Vector2 d(dx, dy);
    distance = d.fastNormaliseLength();
    x = d.x;
    y = d.y;
    q = 1.0f - distance / h;
}

#if defined(__SSE2__)
// pairValue four at a time: the same operations lane by lane, so every bit agrees. The fast
// square root's integer steps stay within 32 bits, since pairs have a squared length from 0
// to below the kernel radius.
void pairValues4(__m128 dx, __m128 dy, float h, float* xs, float* ys, float* distances, float* qs) {
    const __m128i one = _mm_set1_epi32(0x3F800000);
    const __m128 lengthSqr = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    const __m128 length = _mm_castsi128_ps(
        _mm_add_epi32(_mm_srai_epi32(_mm_sub_epi32(_mm_castps_si128(lengthSqr), one), 1), one));
    const __m128 longEnough = _mm_cmpgt_ps(length, _mm_set1_ps(1e-8f));
    const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), length);
    _mm_storeu_ps(xs, _mm_or_ps(_mm_and_ps(longEnough, _mm_mul_ps(dx, inverse)), _mm_andnot_ps(longEnough, dx)));
    _mm_storeu_ps(ys, _mm_or_ps(_mm_and_ps(longEnough, _mm_mul_ps(dy, inverse)), _mm_andnot_ps(longEnough, dy)));
    _mm_storeu_ps(distances, length);
    _mm_storeu_ps(qs, _mm_sub_ps(_mm_set1_ps(1.0f), _mm_div_ps(length, _mm_set1_ps(h))));
}
#endif

#if defined(FLUIDS_WIDE_SCAN)
// pairValue eight at a time, without fused multiply-adds, so every bit agrees.
__attribute__((target("avx2"), always_inline)) inline void pairValues8(__m256 dx, __m256 dy, float h, float* xs,
                                                                       float* ys, float* distances, float* qs) {
    const __m256i one = _mm256_set1_epi32(0x3F800000);
    const __m256 lengthSqr = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
    const __m256 length = _mm256_castsi256_ps(
        _mm256_add_epi32(_mm256_srai_epi32(_mm256_sub_epi32(_mm256_castps_si256(lengthSqr), one), 1), one));
    const __m256 longEnough = _mm256_cmp_ps(length, _mm256_set1_ps(1e-8f), _CMP_GT_OQ);
    const __m256 inverse = _mm256_div_ps(_mm256_set1_ps(1.0f), length);
    _mm256_storeu_ps(xs, _mm256_blendv_ps(dx, _mm256_mul_ps(dx, inverse), longEnough));
    _mm256_storeu_ps(ys, _mm256_blendv_ps(dy, _mm256_mul_ps(dy, inverse), longEnough));
    _mm256_storeu_ps(distances, length);
    _mm256_storeu_ps(qs, _mm256_sub_ps(_mm256_set1_ps(1.0f), _mm256_div_ps(length, _mm256_set1_ps(h))));
}
#endif

// Bit i set: entry i of the four from the given one is a pair candidate, that is, it lies
// strictly within the kernel radius and comes after the scanned particle in (type, index)
// order, which its step slot keeps. Only the first count entries are looked at; the pair
// values are filled in when there is a candidate.
unsigned int candidates(const float* xs, const float* ys, const int* slots, size_t count, float x, float y,
                        float radiusSqr, int slot, float h, Candidates& out) {
    static const unsigned int LANES[5] = {0x0u, 0x1u, 0x3u, 0x7u, 0xFu};
    const unsigned int lanes = LANES[count < 4 ? count : 4];
#if defined(__SSE2__)
    // The same operations as the scalar code, four at a time, so every bit agrees.
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs), _mm_set1_ps(x));
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys), _mm_set1_ps(y));
    const __m128 lengthSqr = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    const __m128 inside = _mm_cmplt_ps(lengthSqr, _mm_set1_ps(radiusSqr));
    const __m128i later = _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(slots)), _mm_set1_epi32(slot));
    const unsigned int found =
        static_cast<unsigned int>(_mm_movemask_ps(_mm_and_ps(inside, _mm_castsi128_ps(later)))) & lanes;
    if (found == 0) {
        return 0;
    }
    pairValues4(dx, dy, h, out.directionX, out.directionY, out.distance, out.q);
    return found;
#else
    unsigned int found = 0;
    for (size_t i = 0; i < 4; ++i) {
        Vector2 d(xs[i] - x, ys[i] - y);
        if (!(d.lengthSquared() < radiusSqr && slots[i] > slot)) {
            continue;
        }
        found |= 1u << i;
        pairValue(d.x, d.y, h, out.directionX[i], out.directionY[i], out.distance[i], out.q[i]);
    }
    return found & lanes;
#endif
}

#if defined(FLUIDS_WIDE_SCAN)
// As candidates, eight entries at a time where the processor has the wider registers: the
// same operations lane by lane, and no fused multiply-add, so every bit agrees.
__attribute__((target("avx2"))) unsigned int wideCandidates(const float* xs, const float* ys, const int* slots,
                                                            size_t count, float x, float y, float radiusSqr,
                                                            int slot, float h, Candidates& out) {
    const unsigned int lanes = count < 8 ? (1u << count) - 1u : 0xFFu;
    const __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(xs), _mm256_set1_ps(x));
    const __m256 dy = _mm256_sub_ps(_mm256_loadu_ps(ys), _mm256_set1_ps(y));
    const __m256 lengthSqr = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
    const __m256 inside = _mm256_cmp_ps(lengthSqr, _mm256_set1_ps(radiusSqr), _CMP_LT_OQ);
    const __m256i later =
        _mm256_cmpgt_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots)), _mm256_set1_epi32(slot));
    const unsigned int found =
        static_cast<unsigned int>(_mm256_movemask_ps(_mm256_and_ps(inside, _mm256_castsi256_ps(later)))) & lanes;
    if (found == 0) {
        return 0;
    }
    pairValues8(dx, dy, h, out.directionX, out.directionY, out.distance, out.q);
    return found;
}

bool wideScanAllowed = true;

bool hasWideScan() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported && wideScanAllowed;
}
#endif

unsigned int lowestBit(unsigned int bits) {
    return static_cast<unsigned int>(__builtin_ctz(bits));
}

// Turns offsets from first particles into what their pairs hold, in place, with room for
// the last block of four.
void pairValues(float* xs, float* ys, float* distances, float* qs, size_t count, float h) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        pairValues4(_mm_loadu_ps(xs + i), _mm_loadu_ps(ys + i), h, xs + i, ys + i, distances + i, qs + i);
    }
#endif
    for (; i < count; ++i) {
        pairValue(xs[i], ys[i], h, xs[i], ys[i], distances[i], qs[i]);
    }
}

// How many pairs of each way the find holds so far.
struct FoundCounts {
    size_t own;
    size_t later;
};

// Where the find writes its pairs: the found pairs' arrays, held apart from their vectors
// so that the find's wide stores, which may alias anything, leave them in registers.
struct FoundSink {
    unsigned int* ownOther;
    float* ownX;
    float* ownY;
    unsigned int* laterSelf;
    unsigned int* laterOther;
    float* laterX;
    float* laterY;
};

FoundSink foundSink(FoundPairs& found) {
    return {found.own.other.data(),   found.own.x.data(),   found.own.y.data(), found.laterSelf.data(),
            found.later.other.data(), found.later.x.data(), found.later.y.data()};
}

// The pairs of one pack entry with a run of entries before it: for each one of the run
// within the kernel radius, with the offset from whichever of the two comes first in
// (type, index) order to the other, subtracted that way round as the scan subtracts it.
// Where the entry comes first, its own pair with the run entry; else a later pair of the
// run entry's slot with the entry.
void collectCellPairs(const float* xs, const float* ys, const int* slots, size_t from, size_t to, size_t entry,
                      float radiusSqr, const FoundSink& found, FoundCounts& n) {
    const float x = xs[entry];
    const float y = ys[entry];
    const int slot = slots[entry];
    for (size_t i = from; i < to; ++i) {
        const float dx = xs[i] - x;
        const float dy = ys[i] - y;
        if (!(dx * dx + dy * dy < radiusSqr)) {
            continue;
        }
        if (slots[i] > slot) {
            found.ownOther[n.own] = static_cast<unsigned int>(slots[i]);
            found.ownX[n.own] = dx;
            found.ownY[n.own] = dy;
            ++n.own;
            continue;
        }
        found.laterSelf[n.later] = static_cast<unsigned int>(slots[i]);
        found.laterOther[n.later] = static_cast<unsigned int>(slot);
        found.laterX[n.later] = x - xs[i];
        found.laterY[n.later] = y - ys[i];
        ++n.later;
    }
}

// The entries of the run [from, to) that lie strictly within the radius of (x, y) and come
// after the slot in (type, index) order, in run order from n on: each one's slot and the
// offset to it, subtracted as the scan subtracts it. Gives the new count.
size_t gatherHits(const float* xs, const float* ys, const int* slots, size_t from, size_t to, float x, float y,
                  float radiusSqr, int slot, unsigned int* others, float* offsetsX, float* offsetsY, size_t n) {
    for (size_t i = from; i < to; ++i) {
        const float dx = xs[i] - x;
        const float dy = ys[i] - y;
        if (!(dx * dx + dy * dy < radiusSqr) || slots[i] <= slot) {
            continue;
        }
        others[n] = static_cast<unsigned int>(slots[i]);
        offsetsX[n] = dx;
        offsetsY[n] = dy;
        ++n;
    }
    return n;
}

// A particle's neighbourhood in the pack of all cells: a run per strip, in the order of its
// neighbour list.
struct StripRuns {
    size_t from[3];
    size_t to[3];
    unsigned int count;
};

// What the gather reads of the pack of all cells, and where it writes a batch's hits: plain
// pointers, which its stores cannot move, so that they stay in registers.
struct PackOfCells {
    const float* xs;
    const float* ys;
    const int* slots;
    const unsigned int* cellBegin;
    const unsigned int* columnOfCell;
    const unsigned int* rowOfCell;
    unsigned int columns;
    unsigned int rows;
    unsigned int* hitSlots;
    float* hitsX;
    float* hitsY;
};

// The strips left of the cell, its own and right of it, each a run of the pack from the cell
// above to the cell below: its neighbour list's cells in their order.
__attribute__((always_inline)) inline StripRuns stripRuns(const PackOfCells& pack, unsigned int home) {
    const unsigned int column = pack.columnOfCell[home];
    const unsigned int row = pack.rowOfCell[home];
    const unsigned int top = row > 0 ? row - 1 : row;
    const unsigned int bottom = row + 1 < pack.rows ? row + 1 : row;
    StripRuns runs;
    runs.count = 0;
    for (unsigned int strip = column > 0 ? column - 1 : column; strip <= column + 1 && strip < pack.columns;
         ++strip) {
        runs.from[runs.count] = pack.cellBegin[strip * pack.rows + top];
        runs.to[runs.count] = pack.cellBegin[strip * pack.rows + bottom + 1];
        ++runs.count;
    }
    return runs;
}

// The neighbours of the particle at the position in the cell that come after it in (type,
// index) order and lie within the radius, from hit n on, without their pair values; gives
// the new count.
size_t gatherParticleHits(const PackOfCells& pack, unsigned int home, float x, float y, float radiusSqr, int slot,
                          size_t n) {
    const StripRuns runs = stripRuns(pack, home);
    for (unsigned int strip = 0; strip < runs.count; ++strip) {
        n = gatherHits(pack.xs, pack.ys, pack.slots, runs.from[strip], runs.to[strip], x, y, radiusSqr, slot,
                       pack.hitSlots, pack.hitsX, pack.hitsY, n);
    }
    return n;
}

#if defined(FLUIDS_WIDE_SCAN)
// For each of the 256 masks of eight lanes, the lanes whose bit is set, in order, a byte
// each: the permutation that packs a block's hits together.
struct LaneCompaction {
    unsigned long long lanes[256];
    LaneCompaction() {
        for (unsigned int mask = 0; mask < 256; ++mask) {
            unsigned long long packed = 0;
            unsigned int n = 0;
            for (unsigned int lane = 0; lane < 8; ++lane) {
                if (mask & (1u << lane)) {
                    packed |= static_cast<unsigned long long>(lane) << (8 * n++);
                }
            }
            lanes[mask] = packed;
        }
    }
};
const LaneCompaction LANE_COMPACTION;

// As pairValues, eight at a time, into room for the last block of eight.
__attribute__((target("avx2"))) void widePairValues(float* xs, float* ys, float* distances, float* qs, size_t count,
                                                    float h) {
    for (size_t i = 0; i < count; i += 8) {
        pairValues8(_mm256_loadu_ps(xs + i), _mm256_loadu_ps(ys + i), h, xs + i, ys + i, distances + i, qs + i);
    }
}

// As gatherHits, eight entries of the run at a time, each block's hits packed together by
// a lane permutation: the same subtractions and tests, so every bit agrees. Stores whole
// blocks, so the hits have room for eight past the last.
__attribute__((target("avx2"), always_inline)) inline size_t wideGatherHits(const float* xs, const float* ys,
                                                                           const int* slots, size_t from, size_t to,
                                                                           __m256 px, __m256 py, __m256 radius,
                                                                           __m256i self, unsigned int* others,
                                                                           float* offsetsX, float* offsetsY,
                                                                           size_t n) {
    for (size_t i = from; i < to; i += 8) {
        const __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(xs + i), px);
        const __m256 dy = _mm256_sub_ps(_mm256_loadu_ps(ys + i), py);
        const __m256 lengthSqr = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
        const __m256i runSlots = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots + i));
        const __m256 later = _mm256_castsi256_ps(_mm256_cmpgt_epi32(runSlots, self));
        const unsigned int lanes = to - i < 8 ? (1u << (to - i)) - 1u : 0xFFu;
        const unsigned int found = static_cast<unsigned int>(_mm256_movemask_ps(
                                       _mm256_and_ps(_mm256_cmp_ps(lengthSqr, radius, _CMP_LT_OQ), later))) &
                                   lanes;
        const __m256i order = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&LANE_COMPACTION.lanes[found])));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(others + n), _mm256_permutevar8x32_epi32(runSlots, order));
        _mm256_storeu_ps(offsetsX + n, _mm256_permutevar8x32_ps(dx, order));
        _mm256_storeu_ps(offsetsY + n, _mm256_permutevar8x32_ps(dy, order));
        n += static_cast<size_t>(__builtin_popcount(found));
    }
    return n;
}


// As gatherParticleHits, with wideGatherHits over each run of the strips.
__attribute__((target("avx2"))) size_t wideGatherParticleHits(const PackOfCells& pack, unsigned int home, float x,
                                                              float y, float radiusSqr, int slot, size_t n) {
    const StripRuns runs = stripRuns(pack, home);
    const __m256 px = _mm256_set1_ps(x);
    const __m256 py = _mm256_set1_ps(y);
    const __m256 radius = _mm256_set1_ps(radiusSqr);
    const __m256i self = _mm256_set1_epi32(slot);
    for (unsigned int strip = 0; strip < runs.count; ++strip) {
        n = wideGatherHits(pack.xs, pack.ys, pack.slots, runs.from[strip], runs.to[strip], px, py, radius, self,
                           pack.hitSlots, pack.hitsX, pack.hitsY, n);
    }
    return n;
}

// As collectCellPairs, eight entries of the run at a time, the way of each pair chosen
// lane by lane: the same subtractions and tests as the scalar code, so every bit agrees.
__attribute__((target("avx2"))) inline void wideCollectCellPairs(const float* xs, const float* ys, const int* slots,
                                                                  size_t from, size_t to, size_t entry,
                                                                  float radiusSqr, const FoundSink& found,
                                                                  FoundCounts& n) {
    const __m256 px = _mm256_set1_ps(xs[entry]);
    const __m256 py = _mm256_set1_ps(ys[entry]);
    const __m256 radius = _mm256_set1_ps(radiusSqr);
    const __m256i slot = _mm256_set1_epi32(slots[entry]);
    size_t own = n.own;
    size_t later = n.later;
    for (size_t i = from; i < to; i += 8) {
        const __m256 xi = _mm256_loadu_ps(xs + i);
        const __m256 yi = _mm256_loadu_ps(ys + i);
        const __m256 dx = _mm256_sub_ps(xi, px);
        const __m256 dy = _mm256_sub_ps(yi, py);
        const __m256 lengthSqr = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
        const unsigned int lanes = to - i < 8 ? (1u << (to - i)) - 1u : 0xFFu;
        const unsigned int hits =
            static_cast<unsigned int>(_mm256_movemask_ps(_mm256_cmp_ps(lengthSqr, radius, _CMP_LT_OQ))) & lanes;
        if (hits == 0) {
            continue;
        }
        const __m256i runSlots = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots + i));
        const unsigned int runFirst =
            static_cast<unsigned int>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(slot, runSlots))));
        const unsigned int ownHits = hits & ~runFirst;
        const unsigned int laterHits = hits & runFirst;
        const __m256i ownOrder = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&LANE_COMPACTION.lanes[ownHits])));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(found.ownOther + own),
                            _mm256_permutevar8x32_epi32(runSlots, ownOrder));
        _mm256_storeu_ps(found.ownX + own, _mm256_permutevar8x32_ps(dx, ownOrder));
        _mm256_storeu_ps(found.ownY + own, _mm256_permutevar8x32_ps(dy, ownOrder));
        own += static_cast<size_t>(__builtin_popcount(ownHits));
        if (laterHits != 0) {
            const __m256i laterOrder = _mm256_cvtepu8_epi32(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&LANE_COMPACTION.lanes[laterHits])));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(found.laterSelf + later),
                                _mm256_permutevar8x32_epi32(runSlots, laterOrder));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(found.laterOther + later), slot);
            _mm256_storeu_ps(found.laterX + later, _mm256_permutevar8x32_ps(_mm256_sub_ps(px, xi), laterOrder));
            _mm256_storeu_ps(found.laterY + later, _mm256_permutevar8x32_ps(_mm256_sub_ps(py, yi), laterOrder));
            later += static_cast<size_t>(__builtin_popcount(laterHits));
        }
    }
    n.own = own;
    n.later = later;
}

#endif

typedef void (*RunCollector)(const float* xs, const float* ys, const int* slots, size_t from, size_t to,
                             size_t entry, float radiusSqr, const FoundSink& found, FoundCounts& n);

// Every pair of the pack of all cells into the found pairs: each entry meets the entries
// before it in the pack that lie in its neighbourhood, the column left of it, then the cell
// above it and its own up to itself. So every pair is found once, at its later entry, and
// each particle's pairs come in pack order, which is the order its own scan meets them.
// Gives their counts, false when they would not fit. Inlined into each width's entry point
// with its run collector, so that the short runs of neighbouring entries overlap.
template <RunCollector collectRun>
__attribute__((always_inline)) inline bool findPairsWith(const float* xs, const float* ys, const int* slots,
                                                         const unsigned int* begin, unsigned int columns,
                                                         unsigned int rows, float radiusSqr, size_t room,
                                                         FoundPairs& found, FoundCounts& n) {
    n = FoundCounts{0, 0};
    unsigned int* ownBegin = found.ownBegin.data();
    unsigned int* ownEnd = found.ownEnd.data();
    const FoundSink sink = foundSink(found);
    for (unsigned int column = 0; column < columns; ++column) {
        for (unsigned int row = 0; row < rows; ++row) {
            const unsigned int top = row > 0 ? row - 1 : row;
            const unsigned int bottom = row + 1 < rows ? row + 1 : row;
            const size_t cellFirst = begin[column * rows + row];
            const size_t cellEnd = begin[column * rows + row + 1];
            // Most cells of a level hold no fluid.
            if (cellFirst == cellEnd) {
                continue;
            }
            const size_t leftFrom = column > 0 ? begin[(column - 1) * rows + top] : 0;
            const size_t leftTo = column > 0 ? begin[(column - 1) * rows + bottom + 1] : 0;
            const size_t ownFrom = begin[column * rows + top];
            for (size_t entry = cellFirst; entry < cellEnd; ++entry) {
                if (n.own + n.later + (leftTo - leftFrom) + (entry - ownFrom) > room) {
                    return false;
                }
                const size_t slot = static_cast<size_t>(slots[entry]);
                ownBegin[slot] = static_cast<unsigned int>(n.own);
                collectRun(xs, ys, slots, leftFrom, leftTo, entry, radiusSqr, sink, n);
                collectRun(xs, ys, slots, ownFrom, entry, entry, radiusSqr, sink, n);
                ownEnd[slot] = static_cast<unsigned int>(n.own);
            }
        }
    }
    return true;
}

bool findPairs(const float* xs, const float* ys, const int* slots, const unsigned int* begin, unsigned int columns,
               unsigned int rows, float radiusSqr, size_t room, FoundPairs& found, FoundCounts& n) {
    return findPairsWith<collectCellPairs>(xs, ys, slots, begin, columns, rows, radiusSqr, room, found, n);
}

#if defined(FLUIDS_WIDE_SCAN)
__attribute__((target("avx2"), flatten)) bool wideFindPairs(const float* xs, const float* ys, const int* slots,
                                                   const unsigned int* begin, unsigned int columns, unsigned int rows,
                                                   float radiusSqr, size_t room, FoundPairs& found, FoundCounts& n) {
    return findPairsWith<wideCollectCellPairs>(xs, ys, slots, begin, columns, rows, radiusSqr, room, found, n);
}
#endif

// The viscosity's drag on each pair's particles, in pair order. A first particle's pairs
// are one run, and its partners all come later: its force stays in registers along the
// run, with the same additions in the same order.
template <typename Body, typename Pair>
__attribute__((always_inline)) inline void dragPairs(Body* bodies, const Pair* pairs, unsigned int count,
                                                     float perStep) {
    unsigned int i = 0;
    while (i < count) {
        const unsigned int first = pairs[i].first;
        Body& a = bodies[first];
#if defined(__SSE2__)
        // The pair's two particles in one register, the first's in the low half, each lane
        // with the same operations as the plain code below, so every bit agrees: each force
        // plus the pull towards the mean velocity, (mean - velocity) * scale * perStep. Where
        // the pair does not drag, the pull is -0, which adds to any force, -0 too, without
        // changing a bit: computed either way, so the data decides no branch, and the select
        // stays off the chain of additions to one particle's force.
        static_assert(offsetof(Body, viscosity) == offsetof(Body, mass) + sizeof(float),
                      "mass and viscosity are read as one pair");
        const __m128 velocityA = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&a.velocity)));
        const __m128 massAndViscosityA = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&a.mass)));
        __m128 forceA = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&a.force)));
        for (; i < count && pairs[i].first == first; ++i) {
            const Pair& pair = pairs[i];
            Body& b = bodies[pair.second];
            const __m128 velocities = _mm_loadh_pi(velocityA, reinterpret_cast<const __m64*>(&b.velocity));
            const __m128 others = _mm_shuffle_ps(velocities, velocities, _MM_SHUFFLE(1, 0, 3, 2));
            // a.x * b.x + a.y * b.y in the low lane.
            const __m128 products = _mm_mul_ps(velocities, others);
            const __m128 dot = _mm_add_ss(products, _mm_shuffle_ps(products, products, _MM_SHUFFLE(1, 1, 1, 1)));
            // Only particles moving roughly the same way drag each other along.
            const __m128 drags = _mm_cmpgt_ps(_mm_shuffle_ps(dot, dot, 0), _mm_setzero_ps());
            // Both sums are a + b, which is b + a bit for bit.
            const __m128 mean = _mm_mul_ps(_mm_add_ps(velocities, others), _mm_set1_ps(0.5f));
            const __m128 massesAndViscosities =
                _mm_loadh_pi(massAndViscosityA, reinterpret_cast<const __m64*>(&b.mass));
            const __m128 viscosities =
                _mm_shuffle_ps(massesAndViscosities, massesAndViscosities, _MM_SHUFFLE(3, 3, 1, 1));
            const __m128 masses = _mm_shuffle_ps(massesAndViscosities, massesAndViscosities, _MM_SHUFFLE(2, 2, 0, 0));
            const __m128 scale = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(pair.q), viscosities), masses);
            const __m128 drag = _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(mean, velocities), scale), _mm_set1_ps(perStep));
            const __m128 added = _mm_or_ps(_mm_and_ps(drags, drag), _mm_andnot_ps(drags, _mm_set1_ps(-0.0f)));
            const __m128 before = _mm_loadh_pi(forceA, reinterpret_cast<const __m64*>(&b.force));
            const __m128 forces = _mm_add_ps(before, added);
            forceA = forces;
            _mm_storeh_pi(reinterpret_cast<__m64*>(&b.force), forces);
        }
        _mm_storel_pi(reinterpret_cast<__m64*>(&a.force), forceA);
#else
        Vector2 forceA = a.force;
        for (; i < count && pairs[i].first == first; ++i) {
            const Pair& pair = pairs[i];
            Body& b = bodies[pair.second];
            // Only particles moving roughly the same way drag each other along.
            const bool drags = a.velocity.dotProduct(b.velocity) > 0.0f;
            const float scaleA = pair.q * a.viscosity * a.mass;
            const float scaleB = pair.q * b.viscosity * b.mass;
            const Vector2 mean = (a.velocity + b.velocity) * 0.5f;
            const Vector2 afterA = forceA + (mean - a.velocity) * scaleA * perStep;
            const Vector2 afterB = b.force + (mean - b.velocity) * scaleB * perStep;
            forceA = drags ? afterA : forceA;
            b.force = drags ? afterB : b.force;
        }
        a.force = forceA;
#endif
    }
}

#if defined(FLUIDS_WIDE_SCAN)
// The same operations in the wider registers' encoding, which needs fewer copies.
template <typename Body, typename Pair>
__attribute__((target("avx2"))) void wideDragPairs(Body* bodies, const Pair* pairs, unsigned int count, float perStep) {
    dragPairs(bodies, pairs, count, perStep);
}
#endif

// Grid::getCellForPos of each position: the offset from the origin divided by the cell step,
// then truncated and clamped to the grid, so that NaN and huge values give the edge cells
// as it gives them. Two positions at a time, with the same operations.
void cellsOfPositions(const Vector2* positions, size_t count, const Grid& grid, GridCell* cells) {
    const Vector2 origin = grid.getOrigin();
    const Vector2 step = grid.getCellStep();
    const float lastColumn = static_cast<float>(grid.getNumDivWidth() - 1);
    const float lastRow = static_cast<float>(grid.getNumDivHeight() - 1);
    size_t i = 0;
#if defined(__SSE2__)
    static_assert(sizeof(GridCell) == 2 * sizeof(int), "a cell is stored as its column and row");
    const __m128 origins = _mm_setr_ps(origin.x, origin.y, origin.x, origin.y);
    const __m128 steps = _mm_setr_ps(step.x, step.y, step.x, step.y);
    const __m128 lasts = _mm_setr_ps(lastColumn, lastRow, lastColumn, lastRow);
    for (; i + 2 <= count; i += 2) {
        const __m128 v = _mm_div_ps(_mm_sub_ps(_mm_loadu_ps(&positions[i].x), origins), steps);
        const __m128 past = _mm_cmpgt_ps(v, lasts);
        const __m128 clamped = _mm_or_ps(_mm_and_ps(past, lasts), _mm_andnot_ps(past, v));
        const __m128 inside = _mm_and_ps(_mm_cmpge_ps(v, _mm_setzero_ps()), clamped);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&cells[i]), _mm_cvttps_epi32(inside));
    }
#endif
    for (; i < count; ++i) {
        const Vector2 v = (positions[i] - origin) / step;
        const float x = !(v.x >= 0.0f) ? 0.0f : (v.x > lastColumn ? lastColumn : v.x);
        const float y = !(v.y >= 0.0f) ? 0.0f : (v.y > lastRow ? lastRow : v.y);
        cells[i] = GridCell(static_cast<int>(x), static_cast<int>(y));
    }
}

}  // namespace

void Fluids::allowWideScan(bool allowed) {
#if defined(FLUIDS_WIDE_SCAN)
    wideScanAllowed = allowed;
#else
    (void)allowed;
#endif
}

void Fluids::update(float dt) {
    // A zero or broken step would turn the viscosity's 0.5 / dt into infinite forces.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Logger::printf("KDR", Logger::ERROR, "Fluids: step of %g s skipped; it must be positive\n",
                       static_cast<double>(dt));
        return;
    }
    if (mGridRadius != mH) {
        _rebuildGrids();
    }
    _takeParticleArrays();
    _fileParticles();
    _accumulateDensities();
    _applyPressure();
    _applyViscosity(dt);
    const bool integrated = _storeStepSlotsRemoveOrphansAndDry(dt);
    _deliverContacts();
    _integrate(dt, integrated);
    _applyCustomDamping();
}

void Fluids::_takeParticleArrays() {
    int stride = 0;
    for (int type = 0; type < FT_Size; ++type) {
        FluidParticleSet& set = *_fluid(type).particles;
        const int count = static_cast<int>(set.getNumParticles());
        mStepCounts[static_cast<size_t>(type)] = count;
        mStepParticles[static_cast<size_t>(type)] = count > 0 ? &set.getParticle(0) : nullptr;
        mStepBounds[static_cast<size_t>(type)] = 0;
        stride = Vorlane::maxi(stride, count);
    }
    if (stride != mTypeOfSlotStride) {
        mTypeOfSlotStride = stride;
        mTypeOfSlot.resize(static_cast<size_t>(stride) * FT_Size);
        for (size_t slot = 0; slot < mTypeOfSlot.size(); ++slot) {
            mTypeOfSlot[slot] = static_cast<unsigned char>(slot / static_cast<size_t>(stride));
        }
    }
    mStepStride = stride;
    // Grows once; the step allocates nothing after that.
    const size_t slots = static_cast<size_t>(stride) * FT_Size;
    if (mStepBodies.size() < slots) {
        mStepPositions.resize(slots);
        mStepCells.resize(slots);
        mFilingCells.resize(static_cast<size_t>(stride));
        mStepBodies.resize(slots);
        mStepHeats.resize(slots);
    }
}

void Fluids::_loadStepSlots(int fluidType, int from, int to) {
    const FluidDescription& table = FluidDescriptions[fluidType];
    const float viscosityRange = table.viscosityDry - table.viscosityWet;
    const FluidParticle* particles = mStepParticles[static_cast<size_t>(fluidType)];
    const size_t first = static_cast<size_t>(fluidType) * static_cast<size_t>(mStepStride);
    for (int i = from; i < to; ++i) {
        _loadStepSlot(first + static_cast<size_t>(i), particles[i], table.viscosityWet, viscosityRange);
    }
    int& bound = mStepBounds[static_cast<size_t>(fluidType)];
    bound = Vorlane::maxi(bound, to);
}

inline void Fluids::_loadStepSlot(size_t slot, const FluidParticle& p, float viscosityWet, float viscosityRange) {
    mStepPositions[slot] = p.position;
    mStepCells[slot] = p.alive && _isFiled(p) ? p.gridCell : UNFILED;
    StepBody& body = mStepBodies[slot];
    body.velocity = p.velocity;
    body.force = p.force;
    body.density = p.density;
    body.nearDensity = p.nearDensity;
    body.mass = p.mass;
    body.viscosity = viscosityWet + viscosityRange * p.dryness;
    mStepHeats[slot] = p.heatValue;
}

void Fluids::_storeStepSlot(const ParticleDescription& particleDesc) {
    FluidParticle& p = _stepParticle(particleDesc);
    const StepBody& body = mStepBodies[_stepSlot(particleDesc)];
    p.force = body.force;
    p.density = body.density;
    p.nearDensity = body.nearDensity;
    p.heatValue = mStepHeats[_stepSlot(particleDesc)];
}

void Fluids::_fileParticles() {
    mFiledCount = 0;
    const unsigned int columns = static_cast<unsigned int>(mParticleGrid->getXNumDiv());
    for (int type = 0; type < FT_Size; ++type) {
        const int count = mStepCounts[static_cast<size_t>(type)];
        if (count == 0) {
            continue;
        }
        FluidParticleSet& set = *_fluid(type).particles;
        // Every slot a listed handle may name, dead ones too, is loaded; the filing changes
        // only the filed one's cell.
        const int loaded = Vorlane::mini(set.getHighestLiveIndex() + 1, count);
        const FluidDescription& table = FluidDescriptions[type];
        const float viscosityRange = table.viscosityDry - table.viscosityWet;
        const size_t firstSlot = static_cast<size_t>(type) * static_cast<size_t>(mStepStride);
        int& bound = mStepBounds[static_cast<size_t>(type)];
        bound = Vorlane::maxi(bound, loaded);
        FluidParticle* particles = mStepParticles[static_cast<size_t>(type)];
        for (int i = 0; i < loaded; ++i) {
            _loadStepSlot(firstSlot + static_cast<size_t>(i), particles[i], table.viscosityWet, viscosityRange);
        }
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        // Every loaded slot's cell at once, from the positions just loaded: the divisions of
        // neighbouring particles overlap.
        GridCell* cells = mFilingCells.data();
        cellsOfPositions(mStepPositions.data() + firstSlot, static_cast<size_t>(loaded), *mGrid, cells);
        for (int i = 0; i < loaded; ++i) {
            FluidParticle& p = particles[i];
            if (!p.alive) {
                continue;
            }
            ++mFiledCount;
            const int cell = static_cast<int>(static_cast<unsigned int>(cells[i].xDiv) +
                                              static_cast<unsigned int>(cells[i].yDiv) * columns);
            const bool filed = _isFiled(p);
            if (filed && cell == p.gridCell) {
                continue;
            }
            if (filed) {
                _removeHandlesFromCell(p.gridCell, ParticleDescription(type, i, 1));
            }
            p.gridCell = cell;
            mStepCells[firstSlot + static_cast<size_t>(i)] = cell;
            _appendHandle(cell, ParticleDescription(type, i, 1));
        }
    }
}

void Fluids::_accumulateDensities() {
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        StepBody* bodies = mStepBodies.data() + static_cast<size_t>(type) * static_cast<size_t>(mStepStride);
        for (int i = 0; i <= _fluid(type).particles->getHighestLiveIndex(); ++i) {
            bodies[i].density = 0.0f;
            bodies[i].nearDensity = 0.0f;
        }
    }
    // A fluid that filled the buffer has more pairs than it keeps: finding them all costs
    // more than gathering each particle's neighbours until the last one kept.
    const bool filledLastStep = mPairBufferFull;
    mPairCount = 0;
    mPairBufferFull = false;
    mPairStride = mStepStride;
    for (int type = 0; type < FT_Size; ++type) {
        const FluidDescription& description = _fluid(type).description;
        PairConstants& constants = mPairConstants[static_cast<size_t>(type)];
        constants.stiffness = description.stiffness;
        constants.nearStiffness = description.nearStiffness;
        constants.restDensity = description.restDensity;
    }
    // The lists may have changed since the last step, and the positions have.
    _unpackAllStrips();
    // Walking every cell pays only where the particles stand close; a sparse fluid packs
    // the strips its particles reach instead.
    if (4 * getNumLiveParticlesTotal() >= mParticleGrid->getNumCells()) {
        _packAllCells();
    }

    // Where every particle stands in the pack once, the pairs are found there, all at once
    // or a few particles at a time; the walk over them is the scan's, particle by particle,
    // until a contact changes a list.
    int firstType = 0;
    int firstIndex = 0;
    if (_packHoldsEveryParticleOnce()) {
        const bool walked = !filledLastStep && _findPairsByCells() ? _walkFoundPairs(firstType, firstIndex)
                                                                   : _walkGatheredPairs(firstType, firstIndex);
        if (!walked) {
            return;
        }
    }
    for (int type = firstType; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        FluidParticleSet& set = *_fluid(type).particles;
        // Boiling may convert particles into this type while it is being walked.
        for (int i = type == firstType ? firstIndex : 0; i <= set.getHighestLiveIndex(); ++i) {
            if (set.getParticle(i).alive && !_scanNeighbours(type, i)) {
                return;
            }
        }
    }
}

void Fluids::_unpackAllStrips() {
    if (++mPackStamp == 0) {
        for (PackedStrip& strip : mPackedStrips) {
            strip.stamp = 0;
            strip.changed = 0;
        }
        mCellsPackedStamp = 0;
        mPackStamp = 1;
    }
    mPackedFill = 0;
}

inline size_t Fluids::_packList(const std::vector<ParticleDescription>& list, unsigned int cell, size_t to) {
    const Vector2* positions = mStepPositions.data();
    const int stride = mStepStride;
    float* xs = mPackedX.data();
    float* ys = mPackedY.data();
    int* slots = mPackedSlots.data();
    ParticleDescription* handles = mPackedHandles.data();
    unsigned int* cells = mPackedCell.data();
    for (const ParticleDescription& handle : list) {
        VORLANE_ASSERT(0 <= handle.mFluidType && handle.mFluidType < (int)FT_Size);
        VORLANE_ASSERT((unsigned int)handle.mParticleIndex <
                       (unsigned int)mStepCounts[static_cast<size_t>(handle.mFluidType)]);
        const int slot = handle.mFluidType * stride + handle.mParticleIndex;
        xs[to] = positions[slot].x;
        ys[to] = positions[slot].y;
        slots[to] = slot;
        handles[to] = handle;
        cells[to] = cell;
        ++to;
    }
    return to;
}

void Fluids::_packAllCells() {
    const unsigned int columns = static_cast<unsigned int>(mParticleGrid->getXNumDiv());
    const unsigned int cells = static_cast<unsigned int>(mParticleGrid->getNumCells());
    const std::vector<ParticleDescription>* lists = &mParticleGrid->getValueForIndex(0);
    const size_t room = mPackedSlots.size() - SCAN_OVERREAD;
    size_t to = mPackedFill;
    unsigned int* begin = mPackedCellBegin.data();
    for (unsigned int column = 0; column < columns; ++column) {
        for (unsigned int cell = column; cell < cells; cell += columns) {
            *begin++ = static_cast<unsigned int>(to);
            const std::vector<ParticleDescription>& list = lists[cell];
            // Most cells of a level hold no fluid.
            if (list.empty()) {
                continue;
            }
            // Lists that hold some particle more than once may not fit; then every strip
            // is packed on its own.
            if (list.size() > room - to) {
                return;
            }
            to = _packList(list, cell, to);
        }
    }
    *begin = static_cast<unsigned int>(to);
    mPackedFill = to;
    mCellsPackedStamp = mPackStamp;
}

const Fluids::PackedStrip& Fluids::_stripOfPackedCells(unsigned int cellIndex) {
    PackedStrip& strip = mPackedStrips[cellIndex];
    const unsigned int columns = static_cast<unsigned int>(mParticleGrid->getXNumDiv());
    const unsigned int rows = static_cast<unsigned int>(mParticleGrid->getYNumDiv());
    const unsigned int row = mRowOfCell[cellIndex];
    const unsigned int first = row > 0 ? row - 1 : row;
    const unsigned int last = row + 1 < rows ? row + 1 : row;
    // The cells' runs in the pack, from the top cell of the strip on, and where the last ends.
    const unsigned int* begin = &mPackedCellBegin[mColumnOfCell[cellIndex] * rows + first];
    strip.cells = last - first + 1;
    for (unsigned int t = 0; t < 4; ++t) {
        const unsigned int through = t < strip.cells ? t : strip.cells;
        strip.start[t] = begin[through] - begin[0];
    }
    for (unsigned int t = 0; t < strip.cells; ++t) {
        strip.cell[t] = cellIndex + t * columns - (row - first) * columns;
    }
    strip.begin = begin[0];
    strip.count = strip.start[3];
    strip.stamp = mPackStamp;
    return strip;
}

const Fluids::PackedStrip& Fluids::_packStrip(unsigned int cellIndex) {
    PackedStrip& strip = mPackedStrips[cellIndex];
    // The column part of the cell's neighbour list: the cells above, at and below it.
    const unsigned int columns = static_cast<unsigned int>(mParticleGrid->getXNumDiv());
    const unsigned int cells = static_cast<unsigned int>(mParticleGrid->getNumCells());
    strip.cells = 0;
    size_t count = 0;
    const std::vector<ParticleDescription>* lists = &mParticleGrid->getValueForIndex(0);
    for (unsigned int cell = cellIndex >= columns ? cellIndex - columns : cellIndex;
         cell <= cellIndex + columns && cell < cells; cell += columns) {
        strip.cell[strip.cells] = cell;
        strip.start[strip.cells] = static_cast<unsigned int>(count);
        ++strip.cells;
        count += lists[cell].size();
    }
    for (unsigned int t = strip.cells; t < 4; ++t) {
        strip.start[t] = static_cast<unsigned int>(count);
    }
    // Spare entries stay at the end for the scan's reads of several at once.
    if (mPackedFill + count + SCAN_OVERREAD > mPackedSlots.size()) {
        _unpackAllStrips();
        // Only lists holding some particle more than once can be longer than the room.
        if (count + SCAN_OVERREAD > mPackedSlots.size()) {
            mPackedX.resize(count + SCAN_OVERREAD);
            mPackedY.resize(count + SCAN_OVERREAD);
            mPackedSlots.resize(count + SCAN_OVERREAD);
            mPackedHandles.resize(count + SCAN_OVERREAD);
            mPackedCell.resize(count + SCAN_OVERREAD);
        }
    }
    size_t to = mPackedFill;
    for (unsigned int t = 0; t < strip.cells; ++t) {
        to = _packList(lists[strip.cell[t]], strip.cell[t], to);
    }
    strip.stamp = mPackStamp;
    strip.begin = static_cast<unsigned int>(mPackedFill);
    strip.count = static_cast<unsigned int>(count);
    mPackedFill = to;
    return strip;
}

inline void Fluids::_recordPair(StepPair* pairs, StepBody* bodies, size_t selfSlot, size_t slot,
                                const Vector2& direction, float distance, float q, float& density,
                                float& nearDensity, unsigned int& pairCount) {
    StepPair& pair = pairs[pairCount++];
#if defined(__SSE2__)
    // Two stores for the six fields: the walk records a pair for nearly every neighbour, and
    // stores are what it has least of.
    static_assert(offsetof(StepPair, second) == 4 && offsetof(StepPair, x) == 8 && offsetof(StepPair, y) == 12 &&
                      offsetof(StepPair, distance) == 16 && offsetof(StepPair, q) == 20,
                  "a pair is stored as sixteen bytes and eight");
    const __m128i slots = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(selfSlot)),
                                             _mm_cvtsi32_si128(static_cast<int>(slot)));
    const __m128 offset = _mm_unpacklo_ps(_mm_set_ss(direction.x), _mm_set_ss(direction.y));
    _mm_storeu_ps(reinterpret_cast<float*>(&pair), _mm_movelh_ps(_mm_castsi128_ps(slots), offset));
    _mm_storel_pi(reinterpret_cast<__m64*>(&pair.distance), _mm_unpacklo_ps(_mm_set_ss(distance), _mm_set_ss(q)));
#else
    pair.first = static_cast<unsigned int>(selfSlot);
    pair.second = static_cast<unsigned int>(slot);
    pair.x = direction.x;
    pair.y = direction.y;
    pair.distance = distance;
    pair.q = q;
#endif
    bodies[slot].addPairDensities(q, density, nearDensity);
}

void Fluids::_layOutTouchRules() {
    for (int type = 0; type < FT_Size; ++type) {
        for (int otherType = 0; otherType < FT_Size; ++otherType) {
            TouchRule rule = TOUCH_WHEN_CLOSE;
            if (otherType == type && !FluidDescriptions[type].collidesWithSelf) {
                rule = TOUCH_NEVER;
            } else if (FluidDescriptions[type].collidesAtKernelRadius ||
                       FluidDescriptions[otherType].collidesAtKernelRadius) {
                rule = TOUCH_ALWAYS;
            }
            // Steam trades heat with mud alone: a contact of steam with anything else that no
            // behaviour records changes nothing.
            const bool recorded = mCollisionBehaviorTable[static_cast<size_t>(type * FT_Size + otherType)] != nullptr;
            if (type == FT_Steam && otherType != FT_Mud && !recorded) {
                rule = TOUCH_NEVER;
            }
            mTouchRules[static_cast<size_t>(type * FT_Size + otherType)] = rule;
            ContactRule& contact = mContactRules[static_cast<size_t>(type * FT_Size + otherType)];
            contact.heatRate = (_fluid(type).description.heatConductivity +
                                _fluid(otherType).description.heatConductivity) * 0.5f;
            // Steam trades heat with mud alone.
            contact.tradesHeat = type != FT_Steam || otherType == FT_Mud;
            contact.withSelf = otherType == type && FluidDescriptions[type].collidesWithSelf;
            contact.recorded = recorded;
            contact.boilTemperature = _fluid(type).description.boilTemperature;
            contact.otherBoilTemperature = _fluid(otherType).description.boilTemperature;
        }
    }
}

bool Fluids::_scanNeighbours(int fluidType, int particleIndex) {
    const ParticleDescription self(fluidType, particleIndex, 0);
    const FluidParticle& p = _stepParticle(self);
    StepBody& body = mStepBodies[_stepSlot(self)];
    const Vector2 pull = mGravity * -mAccelerometer;
    body.fall(pull, _fluid(fluidType).description.gravityScale);
    if (!_isFiled(p)) {
        return true;
    }
    NeighbourWalk walk;
    walk.home = p.gridCell;
    walk.position = mStepPositions[_stepSlot(self)];
    walk.density = body.density;
    walk.nearDensity = body.nearDensity;
    return _walkNeighbours(self, walk);
}

bool Fluids::_walkNeighbours(const ParticleDescription& self, NeighbourWalk& walk) {
    const int fluidType = self.mFluidType;
    const size_t selfSlot = _stepSlot(self);
    StepBody& body = mStepBodies[selfSlot];
    const Vector2 position = walk.position;
    const FluidDescription& description = _fluid(fluidType).description;
    const float kernelRadiusSqr = description.kernelRadiusSqr;
    const bool pairsWithOthers = fluidType != FT_Steam;
    const TouchRule* touchRules = &mTouchRules[static_cast<size_t>(fluidType * FT_Size)];
    // The particle's own sums stay in registers: the same additions in the same order.
    float density = walk.density;
    float nearDensity = walk.nearDensity;
    bool collided = walk.collided;
    Candidates values;
#if defined(FLUIDS_WIDE_SCAN)
    const bool wide = hasWideScan();
#endif
    // Its neighbour list runs through the columns left of it, its own and right of it, each
    // from top to bottom: the three strips in turn walk the same cells in the same order.
    const int home = walk.home;
    const int columns = mParticleGrid->getXNumDiv();
    const int column = static_cast<int>(mColumnOfCell[static_cast<size_t>(home)]);
    for (int side = walk.side; side <= 1; ++side) {
        if (column + side < 0 || column + side >= columns) {
            continue;
        }
        const unsigned int key = static_cast<unsigned int>(home + side);
        const PackedStrip* strip = &_packedStrip(key);
        // The part of the strip to walk, and where to go on after it: normally all of it;
        // after a list changed, the rest of that cell's former handles, then the cells below.
        size_t from = 0;
        size_t to = strip->count;
        size_t then = strip->count;
        if (walk.resumed && side == walk.side) {
            from = walk.from;
            to = walk.to;
            then = walk.then;
        }
        for (;;) {
            while (from < to) {
                const size_t at = strip->begin + from;
                unsigned int found;
                const size_t block = from;
#if defined(FLUIDS_WIDE_SCAN)
                // Four or fewer left: the narrow test, inline, costs less.
                if (wide && to - from > 4) {
                    found = wideCandidates(&mPackedX[at], &mPackedY[at], &mPackedSlots[at], to - from, position.x,
                                           position.y, kernelRadiusSqr, static_cast<int>(selfSlot), mH, values);
                    from += 8;
                } else
#endif
                {
                    found = candidates(&mPackedX[at], &mPackedY[at], &mPackedSlots[at], to - from, position.x,
                                       position.y, kernelRadiusSqr, static_cast<int>(selfSlot), mH, values);
                    from += 4;
                }
                while (found != 0) {
                    const unsigned int lane = lowestBit(found);
                    found &= found - 1;
                    const size_t k = block + lane;
                    const size_t slot = static_cast<size_t>(mPackedSlots[strip->begin + k]);
                    const Vector2 d(values.directionX[lane], values.directionY[lane]);
                    const float r = values.distance[lane];
                    if (r <= ZERO_DISTANCE) {
                        Vorlane::Logger::printf("KDR", Vorlane::Logger::DEBUG, "zero dist!\n");
                    }
                    if (mPairCount >= PAIR_BUFFER_SIZE) {
                        mPairBufferFull = true;
                        body.density = density;
                        body.nearDensity = nearDensity;
                        return false;
                    }
                    const ParticleDescription other = mPackedHandles[strip->begin + k];
                    // Steam pushes and drags only steam.
                    if (pairsWithOthers || other.mFluidType == FT_Steam) {
                        _recordPair(mPairs.data(), mStepBodies.data(), selfSlot, slot, d, r, values.q[lane], density,
                                    nearDensity, mPairCount);
                    }
                    // Most neighbours are no contact; they are told apart before the cursor is set.
                    const TouchRule rule = touchRules[other.mFluidType];
                    if (rule == TOUCH_NEVER || (rule == TOUCH_WHEN_CLOSE && !(r < mCollisionDistance))) {
                        continue;
                    }
                    // After one recorded contact with another type, only same-type contacts count.
                    if (collided && other.mFluidType != fluidType) {
                        continue;
                    }
                    // A contact may boil particles out of this very list: the cursor moves with them.
                    const unsigned int t = (k >= strip->start[1] ? 1u : 0u) + (k >= strip->start[2] ? 1u : 0u);
                    body.density = density;
                    body.nearDensity = nearDensity;
                    mScan.cell = static_cast<int>(strip->cell[t]);
                    mScan.next = k - strip->start[t] + 1;
                    mScan.end = std::min<size_t>(to, strip->start[t + 1]) - strip->start[t];
                    _touch(self, other, position, d, r, collided);
                    const CellScan scan = mScan;
                    mScan = CellScan();
                    if (strip->stamp != mPackStamp) {
                        // A list changed: the scan goes on from the moved cursor in a fresh copy.
                        strip = &_packedStrip(key);
                        from = strip->start[t] + scan.next;
                        to = strip->start[t] + scan.end;
                        then = strip->start[t + 1];
                        break;
                    }
                }
            }
            if (then >= strip->count) {
                break;
            }
            from = then;
            to = strip->count;
            then = strip->count;
        }
    }
    body.density = density;
    body.nearDensity = nearDensity;
    return true;
}

bool Fluids::_packHoldsEveryParticleOnce() {
    if (mCellsPackedStamp != mPackStamp) {
        return false;
    }
    FoundPairs& found = mFoundPairs;
    if (++found.seenStamp == 0) {
        std::fill(found.seen.begin(), found.seen.end(), 0u);
        found.seenStamp = 1;
    }
    float radiusSqr = -1.0f;
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        const float typeRadiusSqr = _fluid(type).description.kernelRadiusSqr;
        if (radiusSqr >= 0.0f && typeRadiusSqr != radiusSqr) {
            return false;
        }
        radiusSqr = typeRadiusSqr;
    }
    // Filing has just filed every live particle of the types with live particles.
    if (mFiledCount != mPackedFill || found.seen.size() < static_cast<size_t>(mStepStride) * FT_Size) {
        return false;
    }
    const int* cells = mStepCells.data();
    size_t slotBound = 0;
    for (size_t entry = 0; entry < mPackedFill; ++entry) {
        const size_t slot = static_cast<size_t>(mPackedSlots[entry]);
        if (cells[slot] != static_cast<int>(mPackedCell[entry]) || found.seen[slot] == found.seenStamp) {
            return false;
        }
        found.seen[slot] = found.seenStamp;
        found.entryOfSlot[slot] = static_cast<unsigned int>(entry);
        slotBound = slot >= slotBound ? slot + 1 : slotBound;
    }
    found.slotBound = slotBound;
    return true;
}

bool Fluids::_findPairsByCells() {
    FoundPairs& found = mFoundPairs;
    const size_t room = found.own.other.size() - 8;
    const unsigned int columns = static_cast<unsigned int>(mParticleGrid->getXNumDiv());
    const unsigned int rows = static_cast<unsigned int>(mParticleGrid->getYNumDiv());
    const float radiusSqr = _fluid(mPackedHandles[0].mFluidType).description.kernelRadiusSqr;
    FoundCounts n = {0, 0};
#if defined(FLUIDS_WIDE_SCAN)
    const bool fits = (hasWideScan() ? wideFindPairs : findPairs)(mPackedX.data(), mPackedY.data(),
                                                                 mPackedSlots.data(), mPackedCellBegin.data(),
                                                                 columns, rows, radiusSqr, room, found, n);
#else
    const bool fits = findPairs(mPackedX.data(), mPackedY.data(), mPackedSlots.data(), mPackedCellBegin.data(),
                                columns, rows, radiusSqr, room, found, n);
#endif
    // More than the buffer holds: the walk would end at the cap, and gathering stops there.
    if (!fits || n.own + n.later > PAIR_BUFFER_SIZE) {
        return false;
    }
    _pairValues(found.own.x.data(), found.own.y.data(), found.own.distance.data(), found.own.q.data(), n.own);
    // A stable counting sort of the later pairs by first particle keeps each particle's in
    // pack order, for the walk to read one after the other; only the slots the pack holds
    // are read.
    const size_t slots = found.slotBound;
    unsigned int* slotEnd = found.slotEnd.data();
    const unsigned int* laterSelf = found.laterSelf.data();
    std::fill(slotEnd, slotEnd + slots + 1, 0u);
    for (size_t i = 0; i < n.later; ++i) {
        ++slotEnd[laterSelf[i] + 1];
    }
    for (size_t s = 1; s <= slots; ++s) {
        slotEnd[s] += slotEnd[s - 1];
    }
    const FoundPairValues& later = found.later;
    FoundPairValues& sorted = found.sortedLater;
    for (size_t i = 0; i < n.later; ++i) {
        const unsigned int at = slotEnd[laterSelf[i]]++;
        sorted.other[at] = later.other[i];
        sorted.x[at] = later.x[i];
        sorted.y[at] = later.y[i];
    }
    // Now slotEnd[s] ends slot s's later pairs and starts slot s + 1's.
    _pairValues(sorted.x.data(), sorted.y.data(), sorted.distance.data(), sorted.q.data(), n.later);
    return true;
}

size_t Fluids::_gatherBatch(int& fluidType, int& particleIndex, unsigned int pairCount) {
    const PackOfCells pack = {mPackedX.data(),
                              mPackedY.data(),
                              mPackedSlots.data(),
                              mPackedCellBegin.data(),
                              mColumnOfCell.data(),
                              mRowOfCell.data(),
                              static_cast<unsigned int>(mParticleGrid->getXNumDiv()),
                              static_cast<unsigned int>(mParticleGrid->getYNumDiv()),
                              mHits.slot.data(),
                              mHits.x.data(),
                              mHits.y.data()};
    size_t (*gather)(const PackOfCells&, unsigned int, float, float, float, int, size_t) = gatherParticleHits;
#if defined(FLUIDS_WIDE_SCAN)
    if (hasWideScan()) {
        gather = wideGatherParticleHits;
    }
#endif
    // Each hit makes a pair at most, and the walk ends at the first one past the cap: no
    // more are gathered for particles it cannot reach.
    const size_t pairsLeft = static_cast<size_t>(PAIR_BUFFER_SIZE) - std::min<size_t>(pairCount, PAIR_BUFFER_SIZE);
    const size_t hitsWanted = std::min<size_t>(BATCH_HITS, pairsLeft + 1);
    int type = fluidType;
    int index = particleIndex;
    size_t count = 0;
    size_t n = 0;
    while (type < FT_Size && count < BATCH_PARTICLES && n < hitsWanted) {
        if (index > mWalkHighest[static_cast<size_t>(type)]) {
            ++type;
            index = 0;
            continue;
        }
        // As in the walk over found pairs, the step's cells tell the live particles.
        const size_t slot = static_cast<size_t>(type) * static_cast<size_t>(mStepStride) + static_cast<size_t>(index);
        const int home = mStepCells[slot];
        if (home != UNFILED || mStepParticles[static_cast<size_t>(type)][index].alive) {
            BatchEntry& entry = mBatch[count++];
            entry.fluidType = type;
            entry.particleIndex = index;
            entry.slot = static_cast<unsigned int>(slot);
            entry.home = home;
            entry.hitsBegin = static_cast<unsigned int>(n);
            if (entry.home != UNFILED) {
                const Vector2 position = mStepPositions[slot];
                n = gather(pack, static_cast<unsigned int>(home), position.x, position.y,
                           _fluid(type).description.kernelRadiusSqr, static_cast<int>(slot), n);
            }
            entry.hitsEnd = static_cast<unsigned int>(n);
        }
        ++index;
    }
    _pairValues(mHits.x.data(), mHits.y.data(), mHits.distance.data(), mHits.q.data(), n);
    fluidType = type;
    particleIndex = index;
    return count;
}

void Fluids::_pairValues(float* xs, float* ys, float* distances, float* qs, size_t count) const {
#if defined(FLUIDS_WIDE_SCAN)
    if (hasWideScan()) {
        widePairValues(xs, ys, distances, qs, count, mH);
        return;
    }
#endif
    pairValues(xs, ys, distances, qs, count, mH);
}

Fluids::PackWalk Fluids::_startPackWalk() const {
    PackWalk walk;
    walk.pairCount = mPairCount;
    walk.changes = mCellChanges;
    walk.stamp = mPackStamp;
    walk.pull = mGravity * -mAccelerometer;
    const float always = std::numeric_limits<float>::infinity();
    for (size_t rule = 0; rule < mTouchRules.size(); ++rule) {
        walk.touchBelow[rule] = mTouchRules[rule] == TOUCH_NEVER    ? -always
                                : mTouchRules[rule] == TOUCH_ALWAYS ? always
                                                                    : mCollisionDistance;
    }
    walk.boilFree = _nothingCanBoil();
    return walk;
}

bool Fluids::_nothingCanBoil() const {
    // A trade at a rate from 0 to below one half leaves both temperatures between the two,
    // rounding included: no trade of the step can then lift any above the hottest before it.
    for (const ContactRule& rule : mContactRules) {
        if (!(rule.heatRate >= 0.0f && rule.heatRate < 0.5f)) {
            return false;
        }
    }
    float coolestBoil = std::numeric_limits<float>::infinity();
    float hottest = -std::numeric_limits<float>::infinity();
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        coolestBoil = std::min(coolestBoil, mFluids[static_cast<size_t>(type)].description.boilTemperature);
        const float* heats = mStepHeats.data() + static_cast<size_t>(type) * static_cast<size_t>(mStepStride);
        const int bound = mStepBounds[static_cast<size_t>(type)];
        for (int i = 0; i < bound; ++i) {
            // NaN, which never boils, is passed over.
            hottest = heats[i] > hottest ? heats[i] : hottest;
        }
    }
    return hottest < coolestBoil;
}

inline bool Fluids::_recordContact(const ParticleDescription& self, const ParticleDescription& other,
                                   const Vector2& position, const Vector2& direction, float distance,
                                   bool& collided) {
    const size_t pair = static_cast<size_t>(self.mFluidType * FT_Size + other.mFluidType);
    const ContactRule& rule = mContactRules[pair];
    if (CollisionBehavior* behavior = mCollisionBehaviorTable[pair]) {
        FluidCollisionRecord record;
        record.first = self;
        record.second = other;
        record.position = position + direction * distance * 0.5f;
        behavior->getRecords().push_back(record);
        collided = collided || !rule.withSelf;
    }
    if (!rule.tradesHeat) {
        return false;
    }
    // Both handles name loaded slots of the step: the walked particle and an entry of a list.
    return _tradeHeat(rule, mStepHeats[_stepSlot(self)], mStepHeats[_stepSlot(other)]);
}

namespace {

// How the walk reads a particle's neighbours: a run of found pairs or gathered hits one
// after the other. They name the other particle by its slot; its entry in the pack is looked
// up only for a contact. Plain pointers, which the walk's stores cannot move, so that they
// stay in registers.
struct FoundRun {
    const unsigned int* slots;
    const float* xs;
    const float* ys;
    const float* distances;
    const float* qs;
    const unsigned char* typeOfSlot;
    const unsigned int* entryOfSlot;
    size_t entry(size_t i) const { return entryOfSlot[slots[i]]; }
    size_t slot(size_t i) const { return slots[i]; }
    int type(size_t i) const { return typeOfSlot[slots[i]]; }
    Vector2 direction(size_t i) const { return Vector2(xs[i], ys[i]); }
    float distance(size_t i) const { return distances[i]; }
    float q(size_t i) const { return qs[i]; }
};

FoundRun foundRun(const FoundPairValues& values, const unsigned char* typeOfSlot, const unsigned int* entryOfSlot) {
    return {values.other.data(), values.x.data(), values.y.data(), values.distance.data(),
            values.q.data(),     typeOfSlot,      entryOfSlot};
}

// Each particle's two runs of found pairs, by its slot: its own, then the later ones.
struct FoundSlotRuns {
    FoundRun own;
    FoundRun later;
    const unsigned int* ownBegin;
    const unsigned int* ownEnd;
    const unsigned int* slotEnd;
    size_t laterBegin(size_t slot) const { return slot > 0 ? slotEnd[slot - 1] : 0u; }
};

FoundSlotRuns foundSlotRuns(const FoundPairs& found, const unsigned char* typeOfSlot) {
    return {foundRun(found.own, typeOfSlot, found.entryOfSlot.data()),
            foundRun(found.sortedLater, typeOfSlot, found.entryOfSlot.data()), found.ownBegin.data(),
            found.ownEnd.data(), found.slotEnd.data()};
}

#if defined(__SSE2__)
// Where a run of pairs is written and summed: the next pair record and the next place in
// the touch list move along it, and the walked particle's two sums stay in a register.
template <typename Pair>
struct RunOutput {
    Pair* pairs;
    unsigned int* touches;
    float density;
    float nearDensity;
};

// One walked particle's run of neighbours that all fit the buffer, where no contact can
// boil: each one's pair record, both densities and whether it is in reach of a contact, as
// the walk takes them one at a time, with no call and no test of the cap, so that the
// registers hold the whole loop. PairsAll: the walked type pairs with every type. Gives the
// least distance, for the zero-distance warning.
template <bool PairsAll, typename Pair, typename Body>
__attribute__((always_inline)) inline float pairsOfRun(const FoundRun& run, size_t from, size_t to,
                                                       unsigned int tag, unsigned int selfSlot, Body* bodies,
                                                       const float* touchBelow, RunOutput<Pair>& out) {
    Pair* pairs = out.pairs;
    unsigned int* touches = out.touches;
    static_assert(offsetof(Pair, second) == 4 && offsetof(Pair, x) == 8 && offsetof(Pair, q) == 20,
                  "a pair is stored as sixteen bytes and eight");
    static_assert(offsetof(Body, nearDensity) == offsetof(Body, density) + sizeof(float),
                  "the two densities are added as one pair");
    const __m128i self = _mm_cvtsi32_si128(static_cast<int>(selfSlot));
    __m128 sums = _mm_unpacklo_ps(_mm_set_ss(out.density), _mm_set_ss(out.nearDensity));
    __m128 least = _mm_set_ss(std::numeric_limits<float>::infinity());
    for (size_t n = from; n < to; ++n) {
        const unsigned int slot = run.slots[n];
        const int otherType = run.typeOfSlot[slot];
        const __m128 distance = _mm_load_ss(run.distances + n);
        // Not NaN: a NaN distance, which no test passes, is no coincidence.
        least = _mm_min_ss(distance, least);
        // Steam pushes and drags only steam.
        if (PairsAll || otherType == FT_Steam) {
            const __m128i slots = _mm_unpacklo_epi32(self, _mm_cvtsi32_si128(static_cast<int>(slot)));
            const __m128 offset = _mm_unpacklo_ps(_mm_load_ss(run.xs + n), _mm_load_ss(run.ys + n));
            const __m128 q = _mm_load_ss(run.qs + n);
            _mm_storeu_ps(reinterpret_cast<float*>(pairs), _mm_movelh_ps(_mm_castsi128_ps(slots), offset));
            _mm_storel_pi(reinterpret_cast<__m64*>(&pairs->distance), _mm_unpacklo_ps(distance, q));
            // (q * q, q * q * q), as the walk adds them.
            const __m128 qq = _mm_unpacklo_ps(q, q);
            const __m128 shares = _mm_mul_ps(_mm_unpacklo_ps(q, _mm_mul_ss(q, q)), qq);
            float* other = &bodies[slot].density;
            const __m128 before = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(other)));
            _mm_storel_pi(reinterpret_cast<__m64*>(other), _mm_add_ps(before, shares));
            sums = _mm_add_ps(sums, shares);
            ++pairs;
        }
        *touches = static_cast<unsigned int>(n) | tag;
        touches += _mm_movemask_ps(_mm_cmplt_ss(distance, _mm_load_ss(touchBelow + otherType))) & 1;
    }
    out.density = _mm_cvtss_f32(sums);
    out.nearDensity = _mm_cvtss_f32(_mm_shuffle_ps(sums, sums, _MM_SHUFFLE(1, 1, 1, 1)));
    out.pairs = pairs;
    out.touches = touches;
    return _mm_cvtss_f32(least);
}
#endif

}  // namespace

template <bool BoilFree, bool Capped, typename Neighbours, typename MoreNeighbours>
inline Fluids::WalkOutcome Fluids::_walkParticle(PackWalk& walk, const ParticleDescription& self, size_t selfSlot,
                                                 int home, const Neighbours& neighbours, size_t begin, size_t end,
                                                 const MoreNeighbours& more, size_t moreBegin, size_t moreEnd) {
    const int type = self.mFluidType;
    const bool pairsWithOthers = type != FT_Steam;
    const float* touchBelow = &walk.touchBelow[static_cast<size_t>(type * FT_Size)];
    const ContactRule* contactRules = &mContactRules[static_cast<size_t>(type * FT_Size)];
    float* heats = mStepHeats.data();
    StepBody& body = mStepBodies[selfSlot];
    // Boiling may take its cell and slot from the particle; its walk keeps them.
    const Vector2 position = mStepPositions[selfSlot];
    float density = body.density;
    float nearDensity = body.nearDensity;
    bool collided = false;
    // In registers: the contacts, which may change anything, are a call away.
    StepPair* pairs = mPairs.data();
    StepBody* bodies = mStepBodies.data();
    unsigned int* touches = mTouchCandidates.data();
    size_t touchCount = 0;
    unsigned int pairCount = walk.pairCount;
    WalkOutcome outcome = WALK_ON;
    // The contact of the walked particle with the neighbour: where nothing can boil, it
    // changes no list, and so comes after the particle's pairs, in their order.
    auto touch = [&](const auto& run, size_t i) __attribute__((always_inline)) {
        const int otherType = run.type(i);
        const size_t otherSlot = run.slot(i);
        const float r = run.distance(i);
        const Vector2 d = run.direction(i);
        // A contact that nothing records only trades heat, here, until something boils.
        const ContactRule& contact = contactRules[otherType];
        const bool heatTraded = !contact.recorded;
        if (heatTraded) {
            // After one recorded contact with another type, only same-type contacts count.
            if ((collided && otherType != type) || !contact.tradesHeat ||
                !_tradeHeat(contact, heats[selfSlot], heats[otherSlot])) {
                return true;
            }
        }
        walk.pairCount = pairCount;
        outcome = _touchInPackWalk(walk, self, selfSlot, run.entry(i), home, position, d, r, density, nearDensity,
                                   collided, heatTraded);
        return outcome == WALK_ON;
    };
    // Each run of neighbours in turn; false when the walk ends in it. The second run's
    // deferred contacts are told apart by the top bit.
    auto walkRun = [&](const auto& run, size_t from, size_t to, unsigned int tag) __attribute__((always_inline)) {
        for (size_t n = from; n < to; ++n) {
            const size_t i = n;
            const float r = run.distance(i);
            if (r <= ZERO_DISTANCE) {
                Vorlane::Logger::printf("KDR", Vorlane::Logger::DEBUG, "zero dist!\n");
            }
            if (Capped && pairCount >= PAIR_BUFFER_SIZE) {
                walk.pairCount = pairCount;
                mPairCount = pairCount;
                mPairBufferFull = true;
                body.density = density;
                body.nearDensity = nearDensity;
                outcome = WALK_FULL;
                return false;
            }
            // Most neighbours are only a pair: their type, from their slot, is all else the walk reads.
            const int otherType = run.type(i);
            // Steam pushes and drags only steam.
            if (pairsWithOthers || otherType == FT_Steam) {
                _recordPair(pairs, bodies, selfSlot, run.slot(i), run.direction(i), r, run.q(i), density,
                            nearDensity, pairCount);
            }
            // Most neighbours are no contact.
            const bool inReach = r < touchBelow[otherType];
            if (BoilFree) {
                touches[touchCount] = static_cast<unsigned int>(n) | tag;
                touchCount += inReach ? 1 : 0;
            } else if (inReach && !touch(run, i)) {
                return false;
            }
        }
        return true;
    };
    const bool walked = walkRun(neighbours, begin, end, 0u) && walkRun(more, moreBegin, moreEnd, LATER_RUN);
    const WalkOutcome ended = outcome;
    if (BoilFree && touchCount > 0) {
        walk.pairCount = pairCount;
        _touchAfterWalk(walk, self, selfSlot, home, neighbours, more, touchCount, density, nearDensity);
    }
    if (!walked) {
        return ended;
    }
    walk.pairCount = pairCount;
    body.density = density;
    body.nearDensity = nearDensity;
    return WALK_ON;
}

template <typename Neighbours, typename MoreNeighbours>
void Fluids::_touchAfterWalk(const PackWalk& walk, const ParticleDescription& self, size_t selfSlot, int home,
                             const Neighbours& neighbours, const MoreNeighbours& more, size_t touchCount,
                             float density, float nearDensity) {
    const int type = self.mFluidType;
    const ContactRule* contactRules = &mContactRules[static_cast<size_t>(type * FT_Size)];
    float* heats = mStepHeats.data();
    const Vector2 position = mStepPositions[selfSlot];
    bool collided = false;
    // Its own temperature stays in a register along its trades.
    float selfHeat = heats[selfSlot];
    auto touchLater = [&](const auto& run, size_t i) __attribute__((always_inline)) {
        const int otherType = run.type(i);
        const ContactRule& contact = contactRules[otherType];
        if (contact.recorded) {
            heats[selfSlot] = selfHeat;
            const WalkOutcome outcome = _touchInPackWalk(walk, self, selfSlot, run.entry(i), home, position,
                                                         run.direction(i), run.distance(i), density, nearDensity,
                                                         collided, false);
            VORLANE_ASSERT(outcome == WALK_ON);
            (void)outcome;
            selfHeat = heats[selfSlot];
            return;
        }
        // After one recorded contact with another type, only same-type contacts count.
        if ((collided && otherType != type) || !contact.tradesHeat) {
            return;
        }
        const bool boils = _tradeHeat(contact, selfHeat, heats[run.slot(i)]);
        VORLANE_ASSERT(!boils);
        (void)boils;
    };
    const unsigned int* touches = mTouchCandidates.data();
    for (size_t t = 0; t < touchCount; ++t) {
        const unsigned int n = touches[t];
        if ((n & LATER_RUN) == 0) {
            touchLater(neighbours, n);
        } else {
            touchLater(more, n & ~LATER_RUN);
        }
    }
    heats[selfSlot] = selfHeat;
}

Fluids::WalkOutcome Fluids::_touchInPackWalk(const PackWalk& walk, const ParticleDescription& self, size_t selfSlot,
                                             size_t entry, int home, Vector2 position, Vector2 direction,
                                             float distance, float density, float nearDensity, bool& collided,
                                             bool heatTraded) {
    const ParticleDescription other = mPackedHandles[entry];
    if (!heatTraded) {
        // After one recorded contact with another type, only same-type contacts count.
        if (collided && other.mFluidType != self.mFluidType) {
            return WALK_ON;
        }
        // Most contacts boil nothing, and so change no list.
        if (!_recordContact(self, other, position, direction, distance, collided)) {
            return WALK_ON;
        }
    }
    StepBody& body = mStepBodies[selfSlot];
    body.density = density;
    body.nearDensity = nearDensity;
    mPairCount = walk.pairCount;
    // The boiling as the particle's scan meets it, its cursor in the other's cell.
    const unsigned int rows = static_cast<unsigned int>(mParticleGrid->getYNumDiv());
    const unsigned int cell = mPackedCell[entry];
    const unsigned int packedCell = mColumnOfCell[cell] * rows + mRowOfCell[cell];
    const size_t cellBegin = mPackedCellBegin[packedCell];
    mScan.cell = static_cast<int>(cell);
    mScan.next = entry - cellBegin + 1;
    mScan.end = mPackedCellBegin[packedCell + 1] - cellBegin;
    _boilTouched(self, other);
    const CellScan scan = mScan;
    mScan = CellScan();
    if (mCellChanges == walk.changes && mPackStamp == walk.stamp) {
        return WALK_ON;
    }
    // The lists changed, so the neighbours gathered for the rest are stale: the scan takes
    // over in the strip where this one stands, as it would have gone on.
    const int side = static_cast<int>(mColumnOfCell[cell]) - static_cast<int>(mColumnOfCell[home]);
    const unsigned int key = static_cast<unsigned int>(home + side);
    const unsigned int homeRow = mRowOfCell[home];
    const unsigned int t = mRowOfCell[cell] - (homeRow > 0 ? homeRow - 1 : homeRow);
    const bool stripChanged = mPackStamp != walk.stamp || mPackedStrips[key].changed == mPackStamp;
    const PackedStrip* strip = &_packedStrip(key);
    NeighbourWalk rest;
    rest.home = home;
    rest.position = position;
    rest.side = side;
    rest.resumed = true;
    rest.density = density;
    rest.nearDensity = nearDensity;
    rest.collided = collided;
    if (stripChanged) {
        rest.from = strip->start[t] + scan.next;
        rest.to = strip->start[t] + scan.end;
        rest.then = strip->start[t + 1];
    } else {
        rest.from = entry - strip->begin + 1;
        rest.to = strip->count;
        rest.then = strip->count;
    }
    return _walkNeighbours(self, rest) ? WALK_HANDED_OVER : WALK_FULL;
}

#if defined(__SSE2__)
// Every zero-distance pair of the run, told as the walk meets them.
void warnOfCoincidentPairs(const FoundRun& run, size_t from, size_t to) {
    for (size_t n = from; n < to; ++n) {
        if (run.distance(n) <= ZERO_DISTANCE) {
            Vorlane::Logger::printf("KDR", Vorlane::Logger::DEBUG, "zero dist!\n");
        }
    }
}

void Fluids::_walkFoundPairsBoilFree(PackWalk& walk) {
    const FoundSlotRuns runs = foundSlotRuns(mFoundPairs, mTypeOfSlot.data());
    const FoundRun& own = runs.own;
    const FoundRun& later = runs.later;
    StepPair* const pairs = mPairs.data();
    StepBody* const bodies = mStepBodies.data();
    unsigned int* const touches = mTouchCandidates.data();
    RunOutput<StepPair> out = {pairs + walk.pairCount, touches, 0.0f, 0.0f};
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        const float gravityScale = _fluid(type).description.gravityScale;
        const FluidParticle* particles = mStepParticles[static_cast<size_t>(type)];
        const size_t firstSlot = static_cast<size_t>(type) * static_cast<size_t>(mStepStride);
        const int* cells = mStepCells.data() + firstSlot;
        const int highest = _fluid(type).particles->getHighestLiveIndex();
        const float* touchBelow = &walk.touchBelow[static_cast<size_t>(type * FT_Size)];
        const bool pairsWithOthers = type != FT_Steam;
        for (int index = 0; index <= highest; ++index) {
            const int home = cells[index];
            const size_t slot = firstSlot + static_cast<size_t>(index);
            StepBody& body = bodies[slot];
            if (home == UNFILED) {
                if (particles[index].alive) {
                    body.fall(walk.pull, gravityScale);
                }
                continue;
            }
            body.fall(walk.pull, gravityScale);
            const size_t ownFrom = runs.ownBegin[slot];
            const size_t ownTo = runs.ownEnd[slot];
            const size_t laterFrom = runs.laterBegin(slot);
            const size_t laterTo = runs.slotEnd[slot];
            const unsigned int self = static_cast<unsigned int>(slot);
            out.touches = touches;
            out.density = body.density;
            out.nearDensity = body.nearDensity;
            const float ownLeast =
                pairsWithOthers ? pairsOfRun<true>(own, ownFrom, ownTo, 0u, self, bodies, touchBelow, out)
                                : pairsOfRun<false>(own, ownFrom, ownTo, 0u, self, bodies, touchBelow, out);
            const float laterLeast =
                pairsWithOthers ? pairsOfRun<true>(later, laterFrom, laterTo, LATER_RUN, self, bodies, touchBelow, out)
                                : pairsOfRun<false>(later, laterFrom, laterTo, LATER_RUN, self, bodies, touchBelow, out);
            body.density = out.density;
            body.nearDensity = out.nearDensity;
            if (!(ownLeast > ZERO_DISTANCE && laterLeast > ZERO_DISTANCE)) {
                warnOfCoincidentPairs(own, ownFrom, ownTo);
                warnOfCoincidentPairs(later, laterFrom, laterTo);
            }
            const size_t touchCount = static_cast<size_t>(out.touches - touches);
            if (touchCount > 0) {
                walk.pairCount = static_cast<unsigned int>(out.pairs - pairs);
                _touchAfterWalk(walk, ParticleDescription(type, index, 0), slot, home, own, later, touchCount,
                                out.density, out.nearDensity);
            }
        }
    }
    walk.pairCount = static_cast<unsigned int>(out.pairs - pairs);
}
#endif

bool Fluids::_walkFoundPairs(int& fluidType, int& particleIndex) {
    PackWalk walk = _startPackWalk();
#if defined(__SSE2__)
    // Where nothing can boil, no contact changes a list, and the found pairs fit the buffer.
    if (walk.boilFree) {
        _walkFoundPairsBoilFree(walk);
        mPairCount = walk.pairCount;
        fluidType = FT_Size;
        particleIndex = 0;
        return true;
    }
#endif
    const FoundSlotRuns runs = foundSlotRuns(mFoundPairs, mTypeOfSlot.data());
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        const FluidDescription& description = _fluid(type).description;
        const FluidParticle* particles = mStepParticles[static_cast<size_t>(type)];
        const size_t firstSlot = static_cast<size_t>(type) * static_cast<size_t>(mStepStride);
        // No particle comes or goes while the walk goes on, and filing filed every live one:
        // the step's cells tell them, and only an unfiled slot needs its record.
        const int* cells = mStepCells.data() + firstSlot;
        const int highest = _fluid(type).particles->getHighestLiveIndex();
        for (int index = 0; index <= highest; ++index) {
            const int home = cells[index];
            if (home == UNFILED && !particles[index].alive) {
                continue;
            }
            const size_t slot = firstSlot + static_cast<size_t>(index);
            StepBody& body = mStepBodies[slot];
            body.fall(walk.pull, description.gravityScale);
            if (home == UNFILED) {
                continue;
            }
            const ParticleDescription self(type, index, 0);
            const size_t ownBegin = runs.ownBegin[slot];
            const size_t ownEnd = runs.ownEnd[slot];
            const size_t laterBegin = runs.laterBegin(slot);
            const size_t laterEnd = runs.slotEnd[slot];
            const WalkOutcome outcome =
                walk.boilFree ? _walkParticle<true, false>(walk, self, slot, home, runs.own, ownBegin, ownEnd,
                                                           runs.later, laterBegin, laterEnd)
                              : _walkParticle<false, false>(walk, self, slot, home, runs.own, ownBegin, ownEnd,
                                                            runs.later, laterBegin, laterEnd);
            if (outcome != WALK_ON) {
                fluidType = type;
                particleIndex = index + 1;
                return outcome == WALK_HANDED_OVER;
            }
        }
    }
    mPairCount = walk.pairCount;
    fluidType = FT_Size;
    particleIndex = 0;
    return true;
}

bool Fluids::_walkGatheredPairs(int& fluidType, int& particleIndex) {
    PackWalk walk = _startPackWalk();
    const FoundRun hits = {mHits.slot.data(), mHits.x.data(),     mHits.y.data(),
                           mHits.distance.data(), mHits.q.data(), mTypeOfSlot.data(),
                           mFoundPairs.entryOfSlot.data()};
    // No particle comes or goes while the walk goes on: a list that changes ends it.
    for (int type = 0; type < FT_Size; ++type) {
        mWalkHighest[static_cast<size_t>(type)] =
            getNumLiveParticles(type) > 0 ? _fluid(type).particles->getHighestLiveIndex() : -1;
    }
    int nextType = 0;
    int nextIndex = 0;
    while (const size_t batch = _gatherBatch(nextType, nextIndex, walk.pairCount)) {
        for (size_t b = 0; b < batch; ++b) {
            const BatchEntry& walked = mBatch[b];
            const FluidDescription& description = _fluid(walked.fluidType).description;
            StepBody& body = mStepBodies[walked.slot];
            body.fall(walk.pull, description.gravityScale);
            if (walked.home == UNFILED) {
                continue;
            }
            const ParticleDescription self(walked.fluidType, walked.particleIndex, 0);
#if defined(__SSE2__)
            // Where nothing can boil and the particle's neighbours all fit the buffer, its
            // pairs one after the other, its contacts after them.
            if (walk.boilFree && walk.pairCount + (walked.hitsEnd - walked.hitsBegin) <= PAIR_BUFFER_SIZE) {
                StepPair* const pairs = mPairs.data();
                unsigned int* const touches = mTouchCandidates.data();
                RunOutput<StepPair> out = {pairs + walk.pairCount, touches, body.density, body.nearDensity};
                const float* touchBelow = &walk.touchBelow[static_cast<size_t>(walked.fluidType * FT_Size)];
                const float least = walked.fluidType != FT_Steam
                                        ? pairsOfRun<true>(hits, walked.hitsBegin, walked.hitsEnd, 0u, walked.slot,
                                                           mStepBodies.data(), touchBelow, out)
                                        : pairsOfRun<false>(hits, walked.hitsBegin, walked.hitsEnd, 0u, walked.slot,
                                                            mStepBodies.data(), touchBelow, out);
                body.density = out.density;
                body.nearDensity = out.nearDensity;
                if (!(least > ZERO_DISTANCE)) {
                    warnOfCoincidentPairs(hits, walked.hitsBegin, walked.hitsEnd);
                }
                walk.pairCount = static_cast<unsigned int>(out.pairs - pairs);
                const size_t touchCount = static_cast<size_t>(out.touches - touches);
                if (touchCount > 0) {
                    _touchAfterWalk(walk, self, walked.slot, walked.home, hits, hits, touchCount, out.density,
                                    out.nearDensity);
                }
                continue;
            }
#endif
            const WalkOutcome outcome =
                walk.boilFree ? _walkParticle<true, true>(walk, self, walked.slot, walked.home, hits,
                                                          walked.hitsBegin, walked.hitsEnd, hits, 0, 0)
                              : _walkParticle<false, true>(walk, self, walked.slot, walked.home, hits,
                                                           walked.hitsBegin, walked.hitsEnd, hits, 0, 0);
            if (outcome != WALK_ON) {
                fluidType = walked.fluidType;
                particleIndex = walked.particleIndex + 1;
                return outcome == WALK_HANDED_OVER;
            }
        }
    }
    mPairCount = walk.pairCount;
    fluidType = FT_Size;
    particleIndex = 0;
    return true;
}

void Fluids::_touch(const ParticleDescription& self, const ParticleDescription& other, const Vector2& position,
                    const Vector2& direction, float distance, bool& collided) {
    if (_recordContact(self, other, position, direction, distance, collided)) {
        _boilTouched(self, other);
    }
}

void Fluids::_boilTouched(const ParticleDescription& self, const ParticleDescription& other) {
    // The tests are _boilIfHot's own.
    if (mStepHeats[_stepSlot(self)] >= _fluid(self.mFluidType).description.boilTemperature) {
        _boilIfHot(self);
    }
    if (mStepHeats[_stepSlot(other)] >= _fluid(other.mFluidType).description.boilTemperature) {
        _boilIfHot(other);
    }
}

void Fluids::_boilIfHot(const ParticleDescription& particleDesc) {
    const FluidDescription& description = _fluid(particleDesc.mFluidType).description;
    if (!(mStepHeats[_stepSlot(particleDesc)] >= description.boilTemperature)) {
        return;
    }
    if (description.boilFluidType < 0) {
        removeParticle(particleDesc);
        return;
    }
    // The conversion copies the record, so it must hold the step's sums so far; the new
    // particle's sums go on from there.
    _storeStepSlot(particleDesc);
    const int index = changeParticleToFluidType(description.boilFluidType, particleDesc);
    if (index >= 0) {
        const int bound = mStepBounds[static_cast<size_t>(description.boilFluidType)];
        _loadStepSlots(description.boilFluidType, index < bound ? index : bound, index + 1);
        // Fresh positions in those slots: no packed copy may keep the old ones.
        _unpackAllStrips();
    }
}


FluidPair Fluids::getPair(unsigned int i) const {
    VORLANE_ASSERT(i < mPairCount);
    const StepPair& step = mPairs[i];
    FluidPair pair;
    pair.first = _pairHandle(step.first, 0);
    // Cell lists hold live handles.
    pair.second = _pairHandle(step.second, 1);
    const PairConstants& constants = mPairConstants[static_cast<size_t>(pair.first.mFluidType)];
    pair.stiffness = constants.stiffness;
    pair.nearStiffness = constants.nearStiffness;
    pair.restDensity = constants.restDensity;
    pair.distance = step.distance;
    pair.q = step.q;
    pair.direction = Vector2(step.x, step.y);
    return pair;
}

void Fluids::_applyPressure() {
    StepBody* bodies = mStepBodies.data();
    const StepPair* pairs = mPairs.data();
    const unsigned int stride = static_cast<unsigned int>(mPairStride);
    unsigned int i = 0;
    for (int type = 0; type < FT_Size; ++type) {
        // The pairs are sorted by first slot, and a type's slots are one range of them: its
        // run of pairs takes the constants of its type.
        const unsigned int bound = static_cast<unsigned int>(type + 1) * stride;
        const unsigned int end = static_cast<unsigned int>(
            std::partition_point(pairs + i, pairs + mPairCount,
                                 [bound](const StepPair& pair) { return pair.first < bound; }) -
            pairs);
        const PairConstants constants = mPairConstants[static_cast<size_t>(type)];
        const float restDensities = 2.0f * constants.restDensity;
        // A first particle's pairs are one run, and its partners all come later: its force
        // stays in registers along the run, with the same subtractions in the same order.
        while (i < end) {
            const unsigned int first = pairs[i].first;
            StepBody& a = bodies[first];
            const float density = a.density;
            const float nearDensity = a.nearDensity;
            Vector2 force = a.force;
            for (; i < end && pairs[i].first == first; ++i) {
                const StepPair& pair = pairs[i];
                StepBody& b = bodies[pair.second];
                const float pressure = constants.stiffness * (density + b.density - restDensities);
                const float nearPressure = constants.nearStiffness * (nearDensity + b.nearDensity);
                const float push = (pressure * pair.q + nearPressure * (pair.q * pair.q)) * 0.5f;
                const Vector2 share = Vector2(pair.x, pair.y) * push;
                force -= share;
                b.force += share;
            }
            a.force = force;
        }
    }
}

void Fluids::_applyViscosity(float dt) {
    const float perStep = 0.5f / dt;
#if defined(FLUIDS_WIDE_SCAN)
    if (hasWideScan()) {
        wideDragPairs(mStepBodies.data(), mPairs.data(), mPairCount, perStep);
        return;
    }
#endif
    dragPairs(mStepBodies.data(), mPairs.data(), mPairCount, perStep);
}

inline Vector2 Fluids::_sizeOfDensity(const FluidDescription& description, float density) const {
    const float low = description.sizeAtLowDensity;
    const float spread = description.sizeAtHighDensity - low;
    const float t = unitClamp((density - mSizeDensityMin) / (mSizeDensityMax - mSizeDensityMin));
    const float size = low + spread * t;
    return Vector2(size, size);
}

bool Fluids::_contactsToDeliver() const {
    for (const std::unique_ptr<CollisionBehavior>& behavior : mCollisionBehaviors) {
        if (!behavior->getRecords().empty()) {
            return true;
        }
    }
    return false;
}

bool Fluids::_storeStepSlotsRemoveOrphansAndDry(float dt) {
    bool integrate = !_contactsToDeliver();
    for (int type = 0; type < FT_Size; ++type) {
        integrate = integrate && !_fluid(type).particles->hasPostUpdateCallback();
    }
    for (int type = 0; type < FT_Size; ++type) {
        FluidParticle* particles = mStepParticles[static_cast<size_t>(type)];
        const StepBody* bodies = mStepBodies.data() + static_cast<size_t>(type) * static_cast<size_t>(mStepStride);
        const float* heats = mStepHeats.data() + static_cast<size_t>(type) * static_cast<size_t>(mStepStride);
        const int bound = mStepBounds[static_cast<size_t>(type)];
        const bool live = getNumLiveParticles(type) > 0;
        const FluidDescription& description = _fluid(type).description;
        const bool strays = description.orphanDensityMax <= ORPHAN_SWITCH;
        FluidParticleSet& set = *_fluid(type).particles;
        // One pass over the records: each gets its step values back before its own orphan
        // test reads them, and a removal touches no other record's values.
        for (int i = 0; i < bound || (live && i <= set.getHighestLiveIndex()); ++i) {
            // A slot above the loaded ones has no step values; its record's force stands.
            if (i < bound) {
                particles[i].force = bodies[i].force;
                particles[i].density = bodies[i].density;
                particles[i].nearDensity = bodies[i].nearDensity;
                particles[i].heatValue = heats[i];
            }
            if (!live || i > set.getHighestLiveIndex()) {
                continue;
            }
            FluidParticle& p = set.getParticle(i);
            if (integrate) {
                p.size = _sizeOfDensity(description, p.density);
            }
            if (!p.alive) {
                continue;
            }
            if (strays) {
                const bool alone = p.density <= description.orphanDensityMax &&
                                   p.velocity.lengthSquared() <= description.orphanSpeedSqrMax;
                // The particle's life serves as its orphan timer.
                p.life = alone ? p.life + dt : 0.0f;
                if (p.life >= description.orphanTime) {
                    removeParticle(ParticleDescription(type, i, 1));
                    continue;
                }
            }
            p.dryness = Vorlane::minf(p.dryness + description.dryingRate * dt, 1.0f);
            if (integrate) {
                set.integrateParticle(p, dt);
            }
        }
    }
    return integrate;
}

void Fluids::_deliverContacts() {
    // A callback may register further behaviours; they join from the next step.
    const size_t count = mCollisionBehaviors.size();
    for (size_t i = 0; i < count; ++i) {
        CollisionBehavior& behavior = *mCollisionBehaviors[i];
        std::vector<FluidCollisionRecord>& records = behavior.getRecords();
        if (records.empty()) {
            continue;
        }
        // A copy: the callback may replace itself while it runs.
        if (const Vorlane::CallbackPtr callback = behavior.getCollisionCallback()) {
            std::vector<FluidCollisionRecord>& copy = mContactParameters.records;
            // Room grows by doubling, as the behaviours' own lists do.
            if (records.size() > copy.capacity()) {
                copy.reserve(std::max(records.size(), 2 * copy.capacity()));
            }
            copy.assign(records.begin(), records.end());
            callback->invoke(&mContactParameters);
        }
        records.clear();
    }
}

void Fluids::_integrate(float dt, bool integrated) {
    if (integrated) {
        return;
    }
    for (int type = 0; type < FT_Size; ++type) {
        FluidParticleSet& set = *_fluid(type).particles;
        if (set.getNumLiveParticles() == 0) {
            continue;
        }
        set.updateParticles(dt);
        // Dead slots too: they keep the size of their last density.
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            FluidParticle& p = set.getParticle(i);
            p.size = _sizeOfDensity(_fluid(type).description, p.density);
        }
    }
}

void Fluids::_applyCustomDamping() {
    size_t kept = 0;
    for (size_t i = 0; i < mCustomDampingList.size(); ++i) {
        CustomParticleDamping entry = mCustomDampingList[i];
        FluidParticle& p = _stepParticle(entry.particle);
        const Vector2 motion = (p.position - p.oldPosition) * entry.damping;
        p.oldPosition = p.position - motion;
        if (--entry.frames > 0) {
            mCustomDampingList[kept++] = entry;
        }
    }
    mCustomDampingList.resize(kept);
}

void Fluids::updatePerFrame() {
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        FluidParticleSet& set = *_fluid(type).particles;
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            FluidParticle& p = set.getParticle(i);
            p.positionHistory[3] = p.positionHistory[2];
            p.positionHistory[2] = p.positionHistory[1];
            p.positionHistory[1] = p.positionHistory[0];
            p.positionHistory[0] = p.position;
        }
    }
}

void Fluids::_layOutSlotRecords() {
    if (mSlotRecordsStride == mPairStride && mSlotRecordsOf == mStepParticles) {
        return;
    }
    mSlotRecordsStride = mPairStride;
    mSlotRecordsOf = mStepParticles;
    mSlotRecords.assign(static_cast<size_t>(mPairStride) * FT_Size, nullptr);
    for (int type = 0; type < FT_Size; ++type) {
        const int records = Vorlane::mini(mStepCounts[static_cast<size_t>(type)], mPairStride);
        for (int i = 0; i < records; ++i) {
            mSlotRecords[static_cast<size_t>(type * mPairStride + i)] = mStepParticles[static_cast<size_t>(type)] + i;
        }
    }
}

void Fluids::applyParticleConstraints() {
    _takeParticleArrays();
    _layOutSlotRecords();
    FluidParticle* const* records = mSlotRecords.data();
    const float resolution = CascadoriaConstants::CONSTRAINT_RESOLUTION_FACTOR;
    for (unsigned int i = 0; i < mPairCount; ++i) {
        const StepPair& pair = mPairs[i];
        FluidParticle& a = *records[pair.first];
        FluidParticle& b = *records[pair.second];
        const Vector2 d = b.position - a.position;
        if (!(d.lengthSquared() < mConstraintDistanceSqr)) {
            continue;
        }
        const float r = d.fastLength();
        const Vector2 n = d / r;
        const float w = (mConstraintDistance - r) * resolution;
        const float mass = a.mass + b.mass;
        // Massless pairs would divide by zero; they share the push evenly.
        const float share = mass > 0.0f ? b.mass / mass : 0.5f;
        a.position -= n * w * share;
        b.position += n * w * (1.0f - share);
    }
}

}  // namespace Cascadoria
