/*
 * Holds the accounting shared by the allocators, and defaults for the operations they may leave
 * out. Changes reach the atomic totals one block at a time or as folded shares, and the public
 * figures go through the virtual CurrentCounts, so a derived allocator can add what its threads
 * still hold.
 */
#include "Runtime/Allocator/BaseAllocator.h"

namespace {

// Identifiers are handed out once, in construction order; the manager's own come first.
std::atomic<int> gNextIdentifier{16};

}  // namespace

// Only the pointer to the name is kept, so the text must outlive the allocator.
BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name),
      m_Identifier(gNextIdentifier.fetch_add(1, std::memory_order_relaxed)),
      m_UsedBytes(0),
      m_ReservedBytes(0),
      m_OverheadBytes(0),
      m_PeakUsedBytes(0),
      m_LiveBlocks(0) {}

void* BaseAllocator::Reallocate(void*, size_t, int) { return nullptr; }

// Ownership is asked first, so Deallocate is never handed a foreign block from here.
bool BaseAllocator::TryDeallocate(void* pointer) {
    if (!Owns(pointer)) {
        return false;
    }
    Deallocate(pointer);
    return true;
}

void BaseAllocator::FreeBlockHistogram(int*, int) const {}

void BaseAllocator::UsedBlockHistogram(int*, int) const {}

size_t BaseAllocator::BlockSize(const void*) const { return 0; }

AllocatorCounts BaseAllocator::FoldedTotals() const {
    // The three loads are separate, so while other threads write, the figures may belong to
    // slightly different moments.
    AllocatorCounts counts;
    counts.used = static_cast<int64_t>(m_UsedBytes.load(std::memory_order_relaxed));
    counts.overhead = static_cast<int64_t>(m_OverheadBytes.load(std::memory_order_relaxed));
    counts.blocks = m_LiveBlocks.load(std::memory_order_relaxed);
    return counts;
}

size_t BaseAllocator::UsedBytes() const { return static_cast<size_t>(CurrentCounts().used); }

size_t BaseAllocator::OverheadBytes() const { return static_cast<size_t>(CurrentCounts().overhead); }

int BaseAllocator::LiveBlockCount() const { return static_cast<int>(CurrentCounts().blocks); }

size_t BaseAllocator::PeakUsedBytes() const {
    size_t peak = m_PeakUsedBytes.load(std::memory_order_relaxed);
    // This allocator's own counts: a wrapper that forwards UsedBytes keeps its peak.
    size_t used = static_cast<size_t>(CurrentCounts().used);
    return used > peak ? used : peak;
}

void BaseAllocator::CountOverhead(std::ptrdiff_t change) {
    // A negative change wraps when cast to size_t, and the wrapping addition then subtracts it:
    // -16 lowers the total by 16.
    m_OverheadBytes.fetch_add(static_cast<size_t>(change), std::memory_order_relaxed);
}

void BaseAllocator::FoldCounts(const AllocatorCounts& change) {
    // The totals alone may pass through any value while threads hold shares, so the peak
    // is left to callers that see the whole.
    m_UsedBytes.fetch_add(static_cast<size_t>(change.used), std::memory_order_relaxed);
    m_OverheadBytes.fetch_add(static_cast<size_t>(change.overhead), std::memory_order_relaxed);
    m_LiveBlocks.fetch_add(static_cast<int>(change.blocks), std::memory_order_relaxed);
}

void BaseAllocator::RaisePeak(size_t used) {
    size_t peak = m_PeakUsedBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends as soon as another thread has stored a
    // value at least as high.
    while (used > peak && !m_PeakUsedBytes.compare_exchange_weak(peak, used, std::memory_order_relaxed)) {
    }
}

// Halves the search range at each step and looks up the last four bits. For 0x1234 the second test
// adds 8 and leaves 0x12, the third adds 4 and leaves 1, and the table adds 0, giving 12.
int MostSignificantBit(unsigned int value) {
    static const signed char kLastNibble[16] = {-1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    int bit = 0;
    if (value & 0xFFFF0000u) {
        bit += 16;
        value >>= 16;
    }
    if (value & 0xFF00u) {
        bit += 8;
        value >>= 8;
    }
    if (value & 0xF0u) {
        bit += 4;
        value >>= 4;
    }
    return value == 0 ? -1 : bit + kLastNibble[value];
}
