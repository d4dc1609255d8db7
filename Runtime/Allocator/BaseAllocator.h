#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Changes to an allocator's counters not yet added to its totals (a thread cache's share).
struct AllocatorCounts {
    int64_t used = 0;
    int64_t overhead = 0;
    int64_t blocks = 0;
};

// The interface every allocator of the memory manager answers, and the accounting they
// share. Counters are written only by the allocator's own thread or under its lock, or
// folded in whole by read-modify-write; they are atomics so that reports may read them
// from any thread.
class BaseAllocator {
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() {}
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // A block of at least size bytes at a multiple of alignment (a power of two), or null.
    virtual void* Allocate(size_t size, int alignment) = 0;
    // The moved or resized block, or null with the old block still valid.
    virtual void* Reallocate(void* pointer, size_t size, int alignment);
    virtual void Deallocate(void* pointer) = 0;
    virtual bool Owns(const void* pointer) const = 0;
    // Frees the block when this allocator owns it; answers whether it did.
    virtual bool TryDeallocate(void* pointer);
    virtual bool IsConsistent() { return true; }

    virtual size_t UsedBytes() const;
    virtual size_t UsedAndOverheadBytes() const { return UsedBytes() + OverheadBytes(); }
    virtual size_t ReservedBytes() const { return m_ReservedBytes.load(std::memory_order_relaxed); }
    // Never below the present use, even while parts of it have not been folded in.
    virtual size_t PeakUsedBytes() const;
    // Bucket i counts blocks whose size has its highest set bit at i.
    virtual void FreeBlockHistogram(int* counters, int count) const;
    virtual void UsedBlockHistogram(int* counters, int count) const;
    // The requested size of a live block.
    virtual size_t BlockSize(const void* pointer) const;
    virtual const char* Name() const { return m_Name; }

    int Identifier() const { return m_Identifier; }
    int LiveBlockCount() const;
    size_t OverheadBytes() const;

protected:
    // For a single writer at a time (the owning thread, or under the allocator's lock), so
    // plain loads and stores suffice; inline, as they are on every block's path.
    void CountAllocation(size_t size, size_t overhead) {
        size_t used = m_UsedBytes.load(std::memory_order_relaxed) + size;
        m_UsedBytes.store(used, std::memory_order_relaxed);
        m_OverheadBytes.store(m_OverheadBytes.load(std::memory_order_relaxed) + overhead, std::memory_order_relaxed);
        if (used > m_PeakUsedBytes.load(std::memory_order_relaxed)) {
            m_PeakUsedBytes.store(used, std::memory_order_relaxed);
        }
        m_LiveBlocks.store(m_LiveBlocks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    void CountRelease(size_t size, size_t overhead) {
        m_UsedBytes.store(m_UsedBytes.load(std::memory_order_relaxed) - size, std::memory_order_relaxed);
        m_OverheadBytes.store(m_OverheadBytes.load(std::memory_order_relaxed) - overhead, std::memory_order_relaxed);
        m_LiveBlocks.store(m_LiveBlocks.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    }
    // From any thread at any time: bookkeeping that is not tied to one block (the
    // registry's tables), and a thread cache's counts added to the totals.
    void CountOverhead(std::ptrdiff_t change);
    void FoldCounts(const AllocatorCounts& change);
    // Raises the peak to a use measured elsewhere (the totals plus every thread's share).
    void RaisePeak(size_t used);
    // The totals as counted here; an allocator whose threads hold shares adds them in.
    AllocatorCounts FoldedTotals() const;
    virtual AllocatorCounts CurrentCounts() const { return FoldedTotals(); }
    void SetReservedBytes(size_t bytes) { m_ReservedBytes.store(bytes, std::memory_order_relaxed); }

private:
    const char* m_Name;
    int m_Identifier;
    std::atomic<size_t> m_UsedBytes;
    std::atomic<size_t> m_ReservedBytes;
    std::atomic<size_t> m_OverheadBytes;
    std::atomic<size_t> m_PeakUsedBytes;
    std::atomic<int> m_LiveBlocks;
};

// Index of the highest set bit, -1 for 0.
int MostSignificantBit(unsigned int value);
