#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/Sanitizers.h"

#include <atomic>
#include <cstdint>

// A thread's block of temporary memory, used last in, first out. A block released out of
// order is marked and reclaimed once every block above it has gone. A request that does
// not fit spills to the heap (label TempOverflow), and so does every request after it
// until the spilled ones are released. Reached only from its own thread: no lock.
// Under AddressSanitizer what no live allocation holds inside the block is unaddressable,
// each allocation's header space too: between two allocations lie at least the header's
// bytes, so an overflow into the next one is reported where it happens.
class StackAllocator : public BaseAllocator {
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Owns(const void* pointer) const override;
    size_t BlockSize(const void* pointer) const override { return SizeOf(pointer); }
    size_t UsedBytes() const override { return m_Used.load(std::memory_order_relaxed); }
    size_t PeakUsedBytes() const override;

    // True when the address lies inside the pre-allocated block (not spilled).
    bool InBlock(const void* pointer) const {
        uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        uintptr_t start = reinterpret_cast<uintptr_t>(m_Block);
        return address >= start && address - start < m_BlockSize;
    }
    // Where the next allocation inside the block may start: the end of the last
    // allocation's data, the block's start when there is none, and the block's end while
    // the last allocation is a spilled one.
    const char* Top() const { return m_Top; }

    // The owning thread's common cases, inlined into the memory manager's entry points:
    // an allocation that fits in the block, and the release of a block inside it. Null or
    // false where Allocate or Deallocate has more to do (a spill, a pointer from
    // elsewhere); the caller then takes the full path, which starts afresh. Under
    // AddressSanitizer always the full path, which keeps the poisoning.
    inline void* TryAllocateInBlock(size_t size, int alignment);
    inline bool TryDeallocateInBlock(void* pointer);

    static constexpr size_t kHeaderSize = 24;

protected:
    AllocatorCounts CurrentCounts() const override;

private:
    struct Header {
        size_t sizeAndFreed;
        void* previous;
        char* memoryBegin;
    };
    static_assert(sizeof(Header) == kHeaderSize, "three pointer-sized words");

    static Header* HeaderOf(const void* pointer) {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - kHeaderSize);
    }
    // Every header access goes past the address checker: a header inside the block is
    // unaddressable to callers.
    static size_t SizeWordOf(const void* pointer) { return LoadUnchecked(&HeaderOf(pointer)->sizeAndFreed); }
    static size_t SizeOf(const void* pointer) { return SizeWordOf(pointer) >> 1; }
    static bool IsFreed(const void* pointer) { return SizeWordOf(pointer) & 1; }
    static void* PreviousOf(const void* pointer) { return LoadUnchecked(&HeaderOf(pointer)->previous); }
    static char* MemoryBeginOf(const void* pointer) { return LoadUnchecked(&HeaderOf(pointer)->memoryBegin); }
    static void SetSizeWord(void* pointer, size_t sizeAndFreed) { StoreUnchecked(&HeaderOf(pointer)->sizeAndFreed, sizeAndFreed); }
    static void SetPrevious(void* pointer, void* previous) { StoreUnchecked(&HeaderOf(pointer)->previous, previous); }
    static void WriteHeader(void* pointer, size_t size, void* previous, char* memoryBegin) {
        SetSizeWord(pointer, size << 1);
        SetPrevious(pointer, previous);
        StoreUnchecked(&HeaderOf(pointer)->memoryBegin, memoryBegin);
    }
    // The space in front of the data, holding the header at its end.
    static size_t HeaderSpace(size_t alignment) { return RoundUp(kHeaderSize, alignment); }
    static size_t RoundUp(size_t value, size_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
    static size_t EffectiveAlignment(int alignment) {
        return alignment > static_cast<int>(alignof(Header)) ? static_cast<size_t>(alignment) : alignof(Header);
    }
    size_t RoomAbove(size_t alignment) const;

    // The used bytes and their peak, kept here rather than in the base: one thread writes
    // them. Atomic only so that a report may read them. The live blocks are counted only
    // when asked, from the chain, which saves two stores on every block's path.
    void CountBlock(size_t size) {
        size_t used = m_Used.load(std::memory_order_relaxed) + size;
        m_Used.store(used, std::memory_order_relaxed);
        if (used > m_Peak.load(std::memory_order_relaxed)) {
            m_Peak.store(used, std::memory_order_relaxed);
        }
    }
    void UncountBlock(size_t size) { m_Used.store(m_Used.load(std::memory_order_relaxed) - size, std::memory_order_relaxed); }
    // After the last allocation changed.
    void TopFromLast() {
        if (!m_LastAllocation) {
            m_Top = m_Block;
        } else if (InBlock(m_LastAllocation)) {
            m_Top = static_cast<char*>(m_LastAllocation) + SizeOf(m_LastAllocation);
        } else {
            m_Top = m_End;
        }
    }

    void* ReallocateSpilled(void* pointer, size_t size, size_t alignment);
    // Points the allocation above a moved spilled block at its new address.
    void Relink(void* oldPointer, void* newPointer);
    // The memory of an allocation that leaves the chain.
    void ReleaseMemory(void* pointer);

    char* m_Block;
    size_t m_BlockSize;
    char* m_End;
    void* m_LastAllocation;
    char* m_Top;
    std::atomic<size_t> m_Used;
    std::atomic<size_t> m_Peak;
};

inline void* StackAllocator::TryAllocateInBlock(size_t size, int requestedAlignment) {
#if defined(ORVEX_ADDRESS_SANITIZER)
    (void)size;
    (void)requestedAlignment;
    return nullptr;
#endif
    size_t alignment = EffectiveAlignment(requestedAlignment);
    // Beyond this a request's arithmetic could wrap around; the full path refuses it.
    if (size > (SIZE_MAX >> 2)) {
        return nullptr;
    }
    size_t headerSpace = HeaderSpace(alignment);
    uintptr_t start = RoundUp(reinterpret_cast<uintptr_t>(m_Top), alignment);
    // The top never passes the end, and sits there once something has spilled, so one
    // signed comparison covers a full block, a start rounded past the end and a spill.
    intptr_t room = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(m_End) - start);
    if (static_cast<intptr_t>(RoundUp(size + headerSpace, alignment)) >= room) {
        return nullptr;
    }
    char* memory = reinterpret_cast<char*>(start);
    char* pointer = memory + headerSpace;
    WriteHeader(pointer, size, m_LastAllocation, memory);
    m_LastAllocation = pointer;
    m_Top = pointer + size;
    CountBlock(size);
    return pointer;
}

inline bool StackAllocator::TryDeallocateInBlock(void* pointer) {
#if defined(ORVEX_ADDRESS_SANITIZER)
    (void)pointer;
    return false;
#endif
    if (!InBlock(pointer)) {
        return false;
    }
    size_t sizeAndFreed = SizeWordOf(pointer);
    if (sizeAndFreed & 1) {
        // Released twice: the full path answers as before.
        return false;
    }
    UncountBlock(sizeAndFreed >> 1);
    if (pointer != m_LastAllocation) {
        SetSizeWord(pointer, sizeAndFreed | 1);
        return true;
    }
    // Spilled allocations sit above every one inside the block, so everything beneath this
    // one is inside it too and nothing goes back to the heap.
    for (;;) {
        void* previous = PreviousOf(pointer);
        m_LastAllocation = previous;
        if (!previous) {
            m_Top = m_Block;
            return true;
        }
        pointer = previous;
        size_t previousSizeAndFreed = SizeWordOf(previous);
        if (!(previousSizeAndFreed & 1)) {
            m_Top = static_cast<char*>(previous) + (previousSizeAndFreed >> 1);
            return true;
        }
    }
}
