/*
 * Serves allocations by moving a top pointer through one preallocated block and goes to the memory
 * manager's heap when a request does not fit. Each allocation has a header in front of its data
 * with its size and freed bit, the allocation made before it and the start of its memory, so the
 * headers form a chain from m_LastAllocation downwards. Allocate pushes onto that chain,
 * Deallocate marks or pops, and Reallocate resizes in place, moves the data or hands a spilled
 * block to ReallocateSpilled. Whatever changes the chain's head must also reset m_Top, which
 * decides where the next allocation goes.
 */
#include "Runtime/Allocator/StackAllocator.h"

#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/Sanitizers.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

namespace {

// Beyond this a request's arithmetic could wrap around.
constexpr size_t kLargestSize = SIZE_MAX >> 2;

// Under AddressSanitizer the part of the block that no live allocation holds is
// unaddressable: a reclaimed allocation from where its memory begins, header and all.
void PoisonReclaimed(const char* memoryBegin, const void* pointer, size_t size) {
    PoisonMemory(memoryBegin, static_cast<size_t>(static_cast<const char*>(pointer) - memoryBegin) + size);
}

}  // namespace

// When the block cannot be had, its size becomes 0 and InBlock is false for every address, so each
// request spills to the heap. m_End is computed from m_Block and m_BlockSize, which must therefore
// stay declared before it.
StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name),
      m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize))),
      m_BlockSize(m_Block ? blockSize : 0),
      m_End(m_Block + m_BlockSize),
      m_LastAllocation(nullptr),
      m_Top(m_Block),
      m_Used(0),
      m_Peak(0) {
    SetReservedBytes(m_BlockSize);
    PoisonMemory(m_Block, m_BlockSize);
}

// Spilled allocations still live now are not released.
StackAllocator::~StackAllocator() {
    UnpoisonMemory(m_Block, m_BlockSize);
    LowLevelAllocator::Free(m_Block);
}

AllocatorCounts StackAllocator::CurrentCounts() const {
    AllocatorCounts counts;
    counts.used = static_cast<int64_t>(m_Used.load(std::memory_order_relaxed));
    // Every block not yet reclaimed is in the chain, the marked ones until the block
    // above them goes.
    for (const void* block = m_LastAllocation; block; block = PreviousOf(block)) {
        counts.blocks += IsFreed(block) ? 0 : 1;
    }
    // Counts the header proper, 24 bytes for each live block, without the padding that alignment
    // adds.
    counts.overhead = counts.blocks * static_cast<int64_t>(kHeaderSize);
    return counts;
}

size_t StackAllocator::PeakUsedBytes() const { return m_Peak.load(std::memory_order_relaxed); }

size_t StackAllocator::RoomAbove(size_t alignment) const {
    uintptr_t start = RoundUp(reinterpret_cast<uintptr_t>(Top()), alignment);
    uintptr_t end = reinterpret_cast<uintptr_t>(m_End);
    // Rounding up can carry the start past the end; answering 0 then keeps the subtraction from
    // wrapping to a huge room.
    return start < end ? end - start : 0;
}

void* StackAllocator::Allocate(size_t size, int requestedAlignment) {
    size_t alignment = EffectiveAlignment(requestedAlignment);
    // The limit also leaves the size word room for its shift: the size is stored times two, with
    // the freed mark in the lowest bit.
    if (size > kLargestSize) {
        return nullptr;
    }
    size_t headerSpace = HeaderSpace(alignment);
    // For 100 bytes aligned to 16 the header space is 32 and the total 144. From a start of 0x1000
    // the data lies at 0x1020 and the top becomes 0x1084, so the next such allocation starts at
    // 0x1090.
    size_t total = RoundUp(size + headerSpace, alignment);
    char* start = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(Top()), alignment));

    char* memory;
    // The comparison is strict so that even a zero-byte allocation gets a pointer below m_End,
    // which InBlock recognises as inside.
    if (InBlock(start) && total < RoomAbove(alignment)) {
        memory = start;
    } else {
        memory = static_cast<char*>(AllocateMemory(total, static_cast<int>(alignment), kMemTempOverflow, 0,
                                                   __FILE__, __LINE__));
        if (!memory) {
            return nullptr;
        }
    }
    char* pointer = memory + headerSpace;
    if (memory == start) {
        // The header space stays poisoned: it is the red zone above the allocation beneath.
        UnpoisonMemory(pointer, size);
    }
    WriteHeader(pointer, size, m_LastAllocation, memory);
    m_LastAllocation = pointer;
    // With the top at the end, nothing more enters the block while a spilled allocation is last.
    // Spilled allocations thus sit together at the head of the chain, which lets Relink and Owns
    // stop at the first one inside the block.
    m_Top = memory == start ? pointer + size : m_End;
    CountBlock(size);
    return pointer;
}

void StackAllocator::ReleaseMemory(void* pointer) {
    // The heap knows a spilled block by the start of its memory, not by the pointer given to the
    // caller, which lies past the header space.
    char* memoryBegin = MemoryBeginOf(pointer);
    if (!InBlock(memoryBegin)) {
        FreeMemory(memoryBegin, kMemTempOverflow);
    } else {
        PoisonReclaimed(memoryBegin, pointer, SizeOf(pointer));
    }
}

void StackAllocator::Deallocate(void* pointer) {
    if (!pointer) {
        return;
    }
    size_t sizeAndFreed = SizeWordOf(pointer);
    // Bytes leave the used count on release, even if the block is only marked and its memory
    // reclaimed later.
    if (!(sizeAndFreed & 1)) {
        UncountBlock(sizeAndFreed >> 1);
    }
    if (pointer != m_LastAllocation) {
        SetSizeWord(pointer, sizeAndFreed | 1);
        if (InBlock(pointer)) {
            PoisonMemory(pointer, sizeAndFreed >> 1);
        }
        return;
    }
    // Pop this block and every marked block directly beneath it.
    for (;;) {
        // The link is read before the memory goes, since a spilled block's header is freed with
        // it. With A, B and C allocated in turn, releasing B only marks it; releasing C then pops
        // C and B and puts the top at the end of A's data.
        m_LastAllocation = PreviousOf(pointer);
        ReleaseMemory(pointer);
        if (!m_LastAllocation || !IsFreed(m_LastAllocation)) {
            TopFromLast();
            return;
        }
        pointer = m_LastAllocation;
    }
}

void* StackAllocator::Reallocate(void* pointer, size_t size, int requestedAlignment) {
    if (!pointer) {
        return Allocate(size, requestedAlignment);
    }
    size_t alignment = EffectiveAlignment(requestedAlignment);
    if (size > kLargestSize) {
        return nullptr;
    }
    size_t oldSize = SizeOf(pointer);

    bool aligned = (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
    // Only the last allocation can change size in place, as anything above it would be
    // overwritten. Its own bytes count as room, and the pointer must already meet the requested
    // alignment.
    if (pointer == m_LastAllocation && InBlock(pointer) && aligned && RoomAbove(alignment) + oldSize > size) {
        if (size > oldSize) {
            UnpoisonMemory(pointer, size);
        } else {
            PoisonMemory(static_cast<char*>(pointer) + size, oldSize - size);
        }
        SetSizeWord(pointer, size << 1);
        m_Top = static_cast<char*>(pointer) + size;
        UncountBlock(oldSize);
        CountBlock(size);
        return pointer;
    }
    if (!InBlock(pointer)) {
        return ReallocateSpilled(pointer, size, alignment);
    }
    // The old block stays valid when no new one can be had.
    void* moved = Allocate(size, static_cast<int>(alignment));
    if (!moved) {
        return nullptr;
    }
    std::memcpy(moved, pointer, std::min(oldSize, size));
    // The new block is now above the old one, so this only marks the old one; its space comes back
    // once the new block is popped.
    Deallocate(pointer);
    return moved;
}

void* StackAllocator::ReallocateSpilled(void* pointer, size_t size, size_t alignment) {
    size_t oldSize = SizeOf(pointer);
    // Everything needed from the old header is read first, because the reallocation may move the
    // memory and free the old place.
    void* previous = PreviousOf(pointer);
    char* oldMemory = MemoryBeginOf(pointer);
    size_t oldHeaderSpace = static_cast<size_t>(static_cast<char*>(pointer) - oldMemory);
    size_t headerSpace = HeaderSpace(alignment);
    // Room for the data at either offset, so that it can be moved after the copy.
    size_t total = RoundUp(size + std::max(oldHeaderSpace, headerSpace), alignment);

    char* memory = static_cast<char*>(ReallocateMemory(oldMemory, total, static_cast<int>(alignment),
                                                       kMemTempOverflow, 0, __FILE__, __LINE__));
    if (!memory) {
        return nullptr;
    }
    char* moved = memory + headerSpace;
    // The heap keeps the data at its old offset. Going from alignment 16 to 64, the header space
    // grows from 32 to 64 bytes and the data moves up by 32; the ranges may overlap, hence
    // memmove.
    if (headerSpace != oldHeaderSpace) {
        std::memmove(moved, memory + oldHeaderSpace, std::min(oldSize, size));
    }
    WriteHeader(moved, size, previous, memory);

    if (pointer == m_LastAllocation) {
        m_LastAllocation = moved;
        TopFromLast();
    } else {
        Relink(pointer, moved);
    }
    UncountBlock(oldSize);
    CountBlock(size);
    return moved;
}

void StackAllocator::Relink(void* oldPointer, void* newPointer) {
    // Compares the stored links with the old address without reading through it, since that memory
    // may already be gone.
    for (void* above = m_LastAllocation; above && !InBlock(above); above = PreviousOf(above)) {
        if (PreviousOf(above) == oldPointer) {
            SetPrevious(above, newPointer);
            return;
        }
    }
    LogDebugMessage("Allocation no found in temp allocation list", 0, ReportFileName(__FILE__), __LINE__, kOutOfMemory);
}

bool StackAllocator::Owns(const void* pointer) const {
    if (!m_LastAllocation) {
        return false;
    }
    // Any address within the block counts while the chain is not empty, whereas a spilled
    // allocation is recognised only by its exact pointer.
    if (InBlock(pointer)) {
        return true;
    }
    for (const void* spilled = m_LastAllocation; spilled && !InBlock(spilled); spilled = PreviousOf(spilled)) {
        if (spilled == pointer) {
            return true;
        }
    }
    return false;
}
