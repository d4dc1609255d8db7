#pragma once

#include "Runtime/Allocator/BaseAllocator.h"

#include <cstdint>

// A thread's block of temporary memory, used last in, first out. A block released out of
// order is marked and reclaimed once every block above it has gone. A request that does
// not fit spills to the heap (label TempOverflow), and so does every request after it
// until the spilled ones are released. Reached only from its own thread: no lock.
class StackAllocator : public BaseAllocator {
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Owns(const void* pointer) const override;
    size_t BlockSize(const void* pointer) const override { return HeaderOf(pointer)->SizeInBytes(); }

    // True when the address lies inside the pre-allocated block (not spilled).
    bool InBlock(const void* pointer) const {
        uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        uintptr_t start = reinterpret_cast<uintptr_t>(m_Block);
        return address >= start && address - start < m_BlockSize;
    }
    // The end of the last allocation's data, or the block's start when there is none.
    const char* Top() const;

    static constexpr size_t kHeaderSize = 24;

private:
    struct Header {
        size_t sizeAndFreed;
        void* previous;
        char* memoryBegin;

        size_t SizeInBytes() const { return sizeAndFreed >> 1; }
        bool IsFreed() const { return sizeAndFreed & 1; }
    };
    static_assert(sizeof(Header) == kHeaderSize, "three pointer-sized words");

    static Header* HeaderOf(const void* pointer) {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - kHeaderSize);
    }
    // The space in front of the data, holding the header at its end.
    static size_t HeaderSpace(size_t alignment) { return RoundUp(kHeaderSize, alignment); }
    static size_t RoundUp(size_t value, size_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
    static size_t EffectiveAlignment(int alignment);
    size_t RoomAbove(size_t alignment) const;

    void* ReallocateSpilled(void* pointer, size_t size, size_t alignment);
    // Points the allocation above a moved spilled block at its new address.
    void Relink(void* oldPointer, void* newPointer);
    void ReleaseMemory(Header* header);

    char* m_Block;
    size_t m_BlockSize;
    void* m_LastAllocation;
};
