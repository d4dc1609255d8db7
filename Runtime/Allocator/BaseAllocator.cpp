#include "Runtime/Allocator/BaseAllocator.h"

namespace {

// Identifiers are handed out once, in construction order; the manager's own come first.
std::atomic<int> gNextIdentifier{16};

}  // namespace

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name),
      m_Identifier(gNextIdentifier.fetch_add(1, std::memory_order_relaxed)),
      m_UsedBytes(0),
      m_ReservedBytes(0),
      m_OverheadBytes(0),
      m_PeakUsedBytes(0),
      m_LiveBlocks(0) {}

void* BaseAllocator::Reallocate(void*, size_t, int) { return nullptr; }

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

// Writers are serialised by the allocator, so plain loads and stores suffice.
void BaseAllocator::CountAllocation(size_t size, size_t overhead) {
    size_t used = m_UsedBytes.load(std::memory_order_relaxed) + size;
    m_UsedBytes.store(used, std::memory_order_relaxed);
    m_OverheadBytes.store(m_OverheadBytes.load(std::memory_order_relaxed) + overhead, std::memory_order_relaxed);
    if (used > m_PeakUsedBytes.load(std::memory_order_relaxed)) {
        m_PeakUsedBytes.store(used, std::memory_order_relaxed);
    }
    m_LiveBlocks.store(m_LiveBlocks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void BaseAllocator::CountRelease(size_t size, size_t overhead) {
    m_UsedBytes.store(m_UsedBytes.load(std::memory_order_relaxed) - size, std::memory_order_relaxed);
    m_OverheadBytes.store(m_OverheadBytes.load(std::memory_order_relaxed) - overhead, std::memory_order_relaxed);
    m_LiveBlocks.store(m_LiveBlocks.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
}

void BaseAllocator::CountOverhead(std::ptrdiff_t change) {
    size_t overhead = m_OverheadBytes.load(std::memory_order_relaxed);
    m_OverheadBytes.store(overhead + static_cast<size_t>(change), std::memory_order_relaxed);
}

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
