#pragma once

#include <atomic>
#include <cstddef>

// The interface every allocator of the memory manager answers, and the accounting they
// share. Counters are written only by the allocator's own thread or under its lock; they
// are atomics so that reports may read them from any thread.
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

    virtual size_t UsedBytes() const { return m_UsedBytes.load(std::memory_order_relaxed); }
    virtual size_t UsedAndOverheadBytes() const { return UsedBytes() + m_OverheadBytes.load(std::memory_order_relaxed); }
    virtual size_t ReservedBytes() const { return m_ReservedBytes.load(std::memory_order_relaxed); }
    virtual size_t PeakUsedBytes() const { return m_PeakUsedBytes.load(std::memory_order_relaxed); }
    // Bucket i counts blocks whose size has its highest set bit at i.
    virtual void FreeBlockHistogram(int* counters, int count) const;
    virtual void UsedBlockHistogram(int* counters, int count) const;
    // The requested size of a live block.
    virtual size_t BlockSize(const void* pointer) const;
    virtual const char* Name() const { return m_Name; }

    int Identifier() const { return m_Identifier; }
    int LiveBlockCount() const { return m_LiveBlocks.load(std::memory_order_relaxed); }
    size_t OverheadBytes() const { return m_OverheadBytes.load(std::memory_order_relaxed); }

protected:
    void CountAllocation(size_t size, size_t overhead);
    void CountRelease(size_t size, size_t overhead);
    // Bookkeeping that is not tied to one block (the registry's tables).
    void CountOverhead(std::ptrdiff_t change);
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
