#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/PointerRegistry.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The general allocator over the low-level heap. Every block carries a 16-byte header
// directly before the returned pointer; a registry of the live blocks answers Owns for
// any address. Layout, from low to high: the low-level prefix, a gap of 0 to
// alignment - 1 bytes, the header, the caller's data.
template <class LowLevel>
class OrvexDefaultAllocator : public BaseAllocator {
public:
    explicit OrvexDefaultAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, int alignment) override;
    // Moves the block into a new one, so that a failure leaves the old block registered
    // and valid.
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Owns(const void* pointer) const override;
    size_t BlockSize(const void* pointer) const override { return HeaderOf(pointer)->size; }

    static constexpr size_t kHeaderSize = 16;
    // The low-level request for a block.
    static size_t RequestSize(size_t size, size_t alignment) { return size + alignment - 1 + kHeaderSize; }

private:
    struct Header {
        uint64_t hasGap : 1;
        uint64_t size : 63;
        uint32_t gap;
        uint16_t identifier;
        uint8_t alignmentLog2;
        uint8_t marker;
    };
    static_assert(sizeof(Header) == kHeaderSize, "the header fills 16 bytes");

    static constexpr uint8_t kMarker = 0xDF;
    // Below this every header field is aligned, whatever the caller asks for.
    static constexpr size_t kMinimumAlignment = 8;
    static constexpr size_t kLargestSize = SIZE_MAX >> 2;

    static Header* HeaderOf(const void* pointer) {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - kHeaderSize);
    }
    static size_t Overhead(size_t alignment) { return kHeaderSize + alignment - 1; }
    static size_t EffectiveAlignment(int alignment) { return std::max<size_t>(static_cast<size_t>(alignment), kMinimumAlignment); }
    static char* LowLevelBlockOf(const void* pointer) {
        return reinterpret_cast<char*>(HeaderOf(pointer)) - HeaderOf(pointer)->gap;
    }

    // Writes the header into a fresh low-level block and returns the caller's pointer.
    void* Place(void* block, size_t size, size_t alignment) const;
    // A written-over header (the caller wrote before its block) is reported.
    bool HeaderIsIntact(const void* pointer) const;
    bool Register(const void* pointer);
    // Answers whether the pointer was registered.
    bool Unregister(const void* pointer);
    // Under the lock, for a block just unregistered: its accounting goes. False when the
    // header is damaged; the block is then left alone.
    bool Release(void* pointer);

    PointerRegistry<LowLevel> m_Registry;
    mutable Mutex m_Mutex;
};

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::Place(void* block, size_t size, size_t alignment) const {
    uintptr_t start = reinterpret_cast<uintptr_t>(block);
    size_t gap = alignment - 1 - ((start + kHeaderSize - 1) & (alignment - 1));
    char* pointer = static_cast<char*>(block) + gap + kHeaderSize;
    Header* header = HeaderOf(pointer);
    header->hasGap = gap != 0;
    header->size = size;
    header->gap = static_cast<uint32_t>(gap);
    header->identifier = static_cast<uint16_t>(Identifier());
    header->alignmentLog2 = static_cast<uint8_t>(MostSignificantBit(static_cast<unsigned int>(alignment)));
    header->marker = kMarker;
    return pointer;
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::HeaderIsIntact(const void* pointer) const {
    const Header* header = HeaderOf(pointer);
    if (header->marker == kMarker && header->identifier == static_cast<uint16_t>(Identifier())) {
        return true;
    }
    ErrorString("Memory block header is damaged; the block is left alone");
    return false;
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::Register(const void* pointer) {
    size_t tableBytes = m_Registry.TableBytes();
    bool registered = m_Registry.Insert(pointer);
    CountOverhead(static_cast<std::ptrdiff_t>(m_Registry.TableBytes() - tableBytes));
    return registered;
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::Unregister(const void* pointer) {
    size_t tableBytes = m_Registry.TableBytes();
    bool removed = m_Registry.Remove(pointer);
    CountOverhead(-static_cast<std::ptrdiff_t>(tableBytes - m_Registry.TableBytes()));
    return removed;
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::Allocate(size_t size, int requestedAlignment) {
    size_t alignment = EffectiveAlignment(requestedAlignment);
    if (size == 0 || size > kLargestSize) {
        return nullptr;
    }
    void* block = LowLevel::Malloc(RequestSize(size, alignment));
    if (!block) {
        return nullptr;
    }
    void* pointer = Place(block, size, alignment);
    {
        Mutex::AutoLock lock(m_Mutex);
        if (Register(pointer)) {
            CountAllocation(size, Overhead(alignment));
            return pointer;
        }
    }
    LowLevel::Free(block);
    return nullptr;
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::Reallocate(void* pointer, size_t size, int requestedAlignment) {
    if (!pointer) {
        return Allocate(size, requestedAlignment);
    }
    size_t alignment = EffectiveAlignment(requestedAlignment);
    if (size > kLargestSize) {
        return nullptr;
    }
    if (!HeaderIsIntact(pointer)) {
        return nullptr;
    }
    void* block = LowLevel::Malloc(RequestSize(size, alignment));
    if (!block) {
        return nullptr;
    }
    void* moved = Place(block, size, alignment);
    size_t oldSize = HeaderOf(pointer)->size;
    std::memcpy(moved, pointer, std::min(oldSize, size));
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!Register(moved)) {
            LowLevel::Free(block);
            return nullptr;
        }
        CountAllocation(size, Overhead(alignment));
        Unregister(pointer);
        if (!Release(pointer)) {
            return moved;
        }
    }
    LowLevel::Free(LowLevelBlockOf(pointer));
    return moved;
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::Release(void* pointer) {
    if (!HeaderIsIntact(pointer)) {
        return false;
    }
    Header* header = HeaderOf(pointer);
    CountRelease(header->size, Overhead(size_t(1) << header->alignmentLog2));
    return true;
}

// A pointer this allocator does not own is left alone rather than freed.
template <class LowLevel>
void OrvexDefaultAllocator<LowLevel>::Deallocate(void* pointer) {
    TryDeallocate(pointer);
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::TryDeallocate(void* pointer) {
    if (!pointer || !PointerRegistry<LowLevel>::IsOnGrid(pointer)) {
        return false;
    }
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!Unregister(pointer)) {
            return false;
        }
        if (!Release(pointer)) {
            return true;
        }
    }
    LowLevel::Free(LowLevelBlockOf(pointer));
    return true;
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::Owns(const void* pointer) const {
    if (!PointerRegistry<LowLevel>::IsOnGrid(pointer)) {
        return false;
    }
    Mutex::AutoLock lock(m_Mutex);
    return m_Registry.Contains(pointer);
}
