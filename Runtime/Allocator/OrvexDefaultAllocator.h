#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/PointerRegistry.h"
#include "Runtime/Allocator/Sanitizers.h"
#include "Runtime/Allocator/ThreadCache.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The general allocator over the low-level heap. Every block carries a 16-byte header
// directly before the returned pointer; a registry of the live blocks answers Owns for
// any address. Layout, from low to high: the low-level prefix, a gap of 0 to
// alignment - 1 bytes, the header, the caller's data. Under AddressSanitizer all but the
// data is unaddressable, so that a caller's read or write before its block is reported
// where it happens; the allocator reads its headers past the checker.
//
// With thread caching (the process-wide allocators), requests of up to 1 KB at alignments
// up to 16 get blocks of a size class, and a released one goes to the releasing thread's
// cache: it stays registered, its header marked cached, so that it is no longer owned and
// comes back without the lock. The registry then keeps its tables, so that ownership is
// read without the lock too. Under a sanitizer the memory manager caches nothing, so that
// every block is the sanitizer's own (Sanitizers.h).
template <class LowLevel>
class OrvexDefaultAllocator : public BaseAllocator, private ThreadCache::Owner {
public:
    explicit OrvexDefaultAllocator(const char* name)
        : BaseAllocator(name), m_CacheSlot(-1), m_CacheSlotOffset(0), m_LiveTag(Tag(0, static_cast<uint16_t>(Identifier()), 0, kMarker)) {}

    // Serves small blocks through per-thread caches from now on; only for an allocator that
    // lives as long as the process, before its first block. False when every slot is taken.
    bool EnableThreadCache();
    bool IsThreadCached() const { return m_CacheSlot >= 0; }
    // The registry's share of the overhead bytes.
    size_t RegistryTableBytes() const {
        Mutex::AutoLock lock(m_Mutex);
        return m_Registry.TableBytes();
    }

    void* Allocate(size_t size, int alignment) override { return AllocateInline(size, alignment); }
    // Moves the block into a new one, so that a failure leaves the old block registered
    // and valid.
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override { return TryDeallocateInline(pointer); }
    // The thread cache's common cases, inline and without calls, for the memory manager's
    // fast paths: null or false wherever the full path is needed (no cache yet, an empty or
    // full bin, a registry leaf not yet looked up on this thread, anything but a live class
    // block of this allocator). The alignment is at least 8.
    inline __attribute__((always_inline)) void* TryAllocateCached(size_t size, size_t alignment);
    inline __attribute__((always_inline)) bool TryReleaseCached(void* pointer);
    // The bodies of Allocate and TryDeallocate, for callers that know the allocator's kind.
    inline __attribute__((always_inline)) void* AllocateInline(size_t size, int alignment);
    inline __attribute__((always_inline)) bool TryDeallocateInline(void* pointer);
    bool Owns(const void* pointer) const override;
    size_t BlockSize(const void* pointer) const override { return SizeOf(pointer); }

    static constexpr size_t kHeaderSize = 16;
    // The low-level request for a block.
    static size_t RequestSize(size_t size, size_t alignment) { return size + alignment - 1 + kHeaderSize; }

protected:
    AllocatorCounts CurrentCounts() const override;

private:
    // Two words, each written whole: a bit field's read-modify-write stalls on a block that
    // was just written through its first word, and Owns on another thread reads the tag
    // while the block's thread changes it.
    struct Header {
        // Bit 0: a gap lies before the header. Bit 1: the block is of a cache size class (no
        // gap, ThreadCache::ClassBlockSize bytes). Bits 2 to 63: the requested size.
        uint64_t sizeAndFlags;
        // In memory order: the gap (32 bits; for a class block, which has none, its size
        // class), the identifier (16), log2 of the alignment (8), the marker (8).
        uint64_t tag;
    };
    static_assert(sizeof(Header) == kHeaderSize, "the header fills 16 bytes");
    static_assert(ThreadCache::kClassHeaderSize == kHeaderSize, "the caches count class blocks with this header");
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the tag's fields lie in memory order");

    static constexpr uint64_t Tag(uint32_t gap, uint16_t identifier, uint8_t alignmentLog2, uint8_t marker) {
        return uint64_t(gap) | uint64_t(identifier) << 32 | uint64_t(alignmentLog2) << 48 | uint64_t(marker) << 56;
    }
    static uint32_t GapOf(uint64_t tag) { return static_cast<uint32_t>(tag); }
    static uint16_t IdentifierOf(uint64_t tag) { return static_cast<uint16_t>(tag >> 32); }
    static uint8_t AlignmentLog2Of(uint64_t tag) { return static_cast<uint8_t>(tag >> 48); }
    static uint8_t MarkerOfTag(uint64_t tag) { return static_cast<uint8_t>(tag >> 56); }
    // The identifier's and the marker's bits of a tag.
    static constexpr uint64_t kIdentifierAndMarkerMask = 0xFF00FFFF00000000ull;

    static constexpr uint8_t kMarker = 0xDF;
    // A registered block that waits in a thread cache.
    static constexpr uint8_t kCachedMarker = 0xCA;
    // Below this every header field is aligned, whatever the caller asks for.
    static constexpr size_t kMinimumAlignment = 8;
    static constexpr size_t kLargestSize = SIZE_MAX >> 2;
    static constexpr size_t kLargestCachedAlignment = 16;
    static constexpr int kMostBlocksAtOnce = 256;

    static Header* HeaderOf(const void* pointer) {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - kHeaderSize);
    }
    static size_t Overhead(size_t alignment) { return kHeaderSize + alignment - 1; }
    static size_t EffectiveAlignment(int alignment) { return std::max<size_t>(static_cast<size_t>(alignment), kMinimumAlignment); }
    static uint64_t SizeWordOf(const void* pointer) { return LoadUnchecked(&HeaderOf(pointer)->sizeAndFlags); }
    static void SetSizeWord(void* pointer, uint64_t sizeAndFlags) { StoreUnchecked(&HeaderOf(pointer)->sizeAndFlags, sizeAndFlags); }
    static size_t SizeOf(const void* pointer) { return static_cast<size_t>(SizeWordOf(pointer) >> 2); }
    static bool IsClassSized(const void* pointer) { return (SizeWordOf(pointer) >> 1) & 1; }
    static uint64_t TagOf(const void* pointer) { return LoadRelaxedUnchecked(&HeaderOf(pointer)->tag); }
    static void SetTag(void* pointer, uint64_t tag) { StoreRelaxedUnchecked(&HeaderOf(pointer)->tag, tag); }
    static uint8_t MarkerOf(const void* pointer) { return MarkerOfTag(TagOf(pointer)); }
    static void SetMarker(void* pointer, uint8_t marker) {
        SetTag(pointer, (TagOf(pointer) & ~Tag(0, 0, 0, 0xFF)) | Tag(0, 0, 0, marker));
    }
    static char* LowLevelBlockOf(const void* pointer) {
        char* header = reinterpret_cast<char*>(HeaderOf(pointer));
        return IsClassSized(pointer) ? header : header - GapOf(TagOf(pointer));
    }
    // The tag of a live block of this allocator, less the gap and the alignment.
    uint64_t LiveTag() const { return m_LiveTag; }

    // Writes the header into a fresh low-level block and returns the caller's pointer.
    void* Place(void* block, size_t size, size_t alignment) const;
    void WriteHeader(void* pointer, size_t size, size_t alignment, size_t gap, bool classSized) const;
    // A written-over header (the caller wrote before its block) is reported.
    bool HeaderIsIntact(const void* pointer) const;
    bool Register(const void* pointer);
    // Answers whether the pointer was registered.
    bool Unregister(const void* pointer);
    // For a block just unregistered: its accounting goes. False when the header is
    // damaged; the block is then left alone.
    bool Release(void* pointer);
    // A change to the counts: under the lock without caching, else on the thread's share.
    void Count(int64_t size, int64_t overhead, int64_t blocks);

    // Allocate without the size 0 check (a reallocation to 0 bytes keeps a block).
    inline __attribute__((always_inline)) void* AllocateBlock(size_t size, size_t alignment);
    // One low-level block per allocation, under the lock.
    void* AllocateUncached(size_t size, size_t alignment);
    bool DeallocateUncached(void* pointer);
    // Makes a block of a size class, just taken from the cache, the caller's.
    // held is the change to the bin's count: -1 for a block popped from it, 0 for a fresh one.
    inline __attribute__((always_inline)) void* HandOut(ThreadCache::Slot& slot, int sizeClass, void* pointer,
                                                        size_t size, size_t alignment, int64_t held);
    __attribute__((noinline)) void* AllocateRefilled(ThreadCache::Slot& slot, int sizeClass, size_t size, size_t alignment);
    // Puts a live class block of this allocator into the thread's cache.
    inline __attribute__((always_inline)) void TakeBack(ThreadCache::Slot& slot, void* pointer, uint64_t tag,
                                                        uint64_t sizeAndFlags, uint32_t sizeClass);
    // A live class block of this allocator: its tag and size word as the fast paths read
    // them. A class out of range means a damaged header, left to the full path.
    static bool IsLiveClassBlock(uint64_t tag, uint64_t sizeAndFlags, uint64_t liveTag) {
        return (tag & kIdentifierAndMarkerMask) == liveTag && ((sizeAndFlags >> 1) & 1) &&
               GapOf(tag) < static_cast<uint32_t>(ThreadCache::kClassCount);
    }
    // The rest of a release whose block the fast path does not take.
    __attribute__((noinline)) bool DeallocateOther(void* pointer, ThreadCache::Slot* slot);
    // Fills an empty bin and answers one block of it, or null.
    void* Refill(ThreadCache::Slot& slot, int sizeClass);
    inline __attribute__((always_inline)) void CacheBlock(ThreadCache::Slot& slot, void* pointer, int sizeClass);
    // Gives a bin's blocks back to the heap until it holds keep.
    void Trim(ThreadCache::Slot& slot, int sizeClass, uint32_t keep);
    // With the calling thread's slot, when it has one, for its cache of registry leaves.
    inline __attribute__((always_inline)) bool IsRegistered(const void* pointer, ThreadCache::Slot* slot) const;

    void DrainSlot(ThreadCache::Slot& slot) override;
    void FoldSlotCounts(const AllocatorCounts& counts) override { FoldCounts(counts); }
    AllocatorCounts FoldedCounts() const override { return FoldedTotals(); }

    PointerRegistry<LowLevel> m_Registry;
    mutable Mutex m_Mutex;
    int m_CacheSlot;
    // Where the slot lies in a thread's cache.
    size_t m_CacheSlotOffset;
    uint64_t m_LiveTag;
};

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::EnableThreadCache() {
    if (m_CacheSlot >= 0) {
        return true;
    }
    int slot = ThreadCache::AddOwner(this);
    if (slot < 0) {
        return false;
    }
    m_Registry.KeepTables();
    m_CacheSlot = slot;
    m_CacheSlotOffset = ThreadCache::SlotOffset(slot);
    return true;
}

template <class LowLevel>
void OrvexDefaultAllocator<LowLevel>::WriteHeader(void* pointer, size_t size, size_t alignment, size_t gap,
                                                  bool classSized) const {
    SetSizeWord(pointer, (static_cast<uint64_t>(size) << 2) | (uint64_t(classSized) << 1) | uint64_t(gap != 0));
    // The alignment is a power of two.
    SetTag(pointer, LiveTag() | Tag(static_cast<uint32_t>(gap), 0, static_cast<uint8_t>(__builtin_ctzll(alignment)), 0));
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::Place(void* block, size_t size, size_t alignment) const {
    uintptr_t start = reinterpret_cast<uintptr_t>(block);
    size_t gap = alignment - 1 - ((start + kHeaderSize - 1) & (alignment - 1));
    char* pointer = static_cast<char*>(block) + gap + kHeaderSize;
    WriteHeader(pointer, size, alignment, gap, false);
    return pointer;
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::HeaderIsIntact(const void* pointer) const {
    if ((TagOf(pointer) & kIdentifierAndMarkerMask) == LiveTag()) {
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
void OrvexDefaultAllocator<LowLevel>::Count(int64_t size, int64_t overhead, int64_t blocks) {
    if (m_CacheSlot < 0) {
        if (blocks > 0) {
            CountAllocation(static_cast<size_t>(size), static_cast<size_t>(overhead));
        } else {
            CountRelease(static_cast<size_t>(-size), static_cast<size_t>(-overhead));
        }
        return;
    }
    if (ThreadCache* cache = ThreadCache::Current()) {
        cache->GetSlot(m_CacheSlot).Count(size, overhead, blocks);
        return;
    }
    AllocatorCounts change;
    change.used = size;
    change.overhead = overhead;
    change.blocks = blocks;
    FoldCounts(change);
}

template <class LowLevel>
AllocatorCounts OrvexDefaultAllocator<LowLevel>::CurrentCounts() const {
    return m_CacheSlot < 0 ? FoldedTotals() : ThreadCache::SumSlot(m_CacheSlot);
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::AllocateInline(size_t size, int requestedAlignment) {
    if (size == 0) {
        return nullptr;
    }
    return AllocateBlock(size, EffectiveAlignment(requestedAlignment));
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::AllocateBlock(size_t size, size_t alignment) {
    if (size <= ThreadCache::kLargestCachedSize && alignment <= kLargestCachedAlignment && m_CacheSlot >= 0) {
        if (ThreadCache* cache = ThreadCache::Current()) {
            ThreadCache::Slot& slot = cache->GetSlot(m_CacheSlot);
            int sizeClass = ThreadCache::ClassOf(size);
            ThreadCache::Bin& bin = slot.bins[sizeClass];
            if (void* pointer = bin.first) {
                bin.first = *static_cast<void**>(pointer);
                return HandOut(slot, sizeClass, pointer, size, alignment, -1);
            }
            if (void* refilled = AllocateRefilled(slot, sizeClass, size, alignment)) {
                return refilled;
            }
        }
    }
    if (size > kLargestSize) {
        return nullptr;
    }
    return AllocateUncached(size, alignment);
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::AllocateUncached(size_t size, size_t alignment) {
    void* block = LowLevel::Malloc(RequestSize(size, alignment));
    if (!block) {
        return nullptr;
    }
    void* pointer = Place(block, size, alignment);
    // No caller's: the gap and the header in front of the data, the slack behind it.
    PoisonMemory(block, static_cast<size_t>(static_cast<char*>(pointer) - static_cast<char*>(block)));
    char* end = static_cast<char*>(block) + RequestSize(size, alignment);
    PoisonMemory(static_cast<char*>(pointer) + size, static_cast<size_t>(end - static_cast<char*>(pointer)) - size);
    bool registered;
    {
        Mutex::AutoLock lock(m_Mutex);
        registered = Register(pointer);
        if (registered) {
            Count(static_cast<int64_t>(size), static_cast<int64_t>(Overhead(alignment)), 1);
        }
    }
    if (!registered) {
        LowLevel::Free(block);
        return nullptr;
    }
    if (m_CacheSlot >= 0) {
        RaisePeak(UsedBytes());
    }
    return pointer;
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::HandOut(ThreadCache::Slot& slot, int sizeClass, void* pointer, size_t size,
                                               size_t alignment, int64_t held) {
    size_t room = ThreadCache::ClassBlockSize(sizeClass) - kHeaderSize;
    ThreadCache::Unpoison(pointer, size);
    ThreadCache::Poison(static_cast<char*>(pointer) + size, room - size);
    SetSizeWord(pointer, (static_cast<uint64_t>(size) << 2) | 2);
    // The release finds the class here rather than working it out from the size.
    // The alignment is 8 or 16, so log2 of it is 3 or 4; 3 is 4 with its low bits flipped.
    uint64_t tag = LiveTag() | Tag(static_cast<uint32_t>(sizeClass), 0, 4, 0);
    slot.bins[sizeClass].Change(held, static_cast<int64_t>(size));
    if (__builtin_expect(alignment < kLargestCachedAlignment, 0)) {
        tag ^= Tag(0, 0, 4 ^ 3, 0);
        ThreadCache::Slot::Add(slot.narrow, 1);
    }
    SetTag(pointer, tag);
    return pointer;
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::AllocateRefilled(ThreadCache::Slot& slot, int sizeClass, size_t size,
                                                        size_t alignment) {
    void* pointer = Refill(slot, sizeClass);
    if (!pointer) {
        return nullptr;
    }
    HandOut(slot, sizeClass, pointer, size, alignment, 0);
    // The heap grows here, so this is where the peak can be passed.
    RaisePeak(UsedBytes());
    return pointer;
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::Refill(ThreadCache::Slot& slot, int sizeClass) {
    void* fresh[16];
    int count = ThreadCache::RefillCount(slot.bins[sizeClass]);
    int made = 0;
    for (; made < count; ++made) {
        char* block = static_cast<char*>(LowLevel::Malloc(ThreadCache::ClassBlockSize(sizeClass)));
        // A class block has no gap: the heap's 16-byte alignment puts the data right
        // behind the header.
        if (block && (reinterpret_cast<uintptr_t>(block) & (kLargestCachedAlignment - 1)) != 0) {
            LowLevel::Free(block);
            block = nullptr;
        }
        if (!block) {
            break;
        }
        fresh[made] = block + kHeaderSize;
        // Written before the block is registered, so that no reader sees it owned.
        WriteHeader(fresh[made], ThreadCache::ClassBlockSize(sizeClass) - kHeaderSize, kLargestCachedAlignment, 0, true);
        SetMarker(fresh[made], kCachedMarker);
        ThreadCache::Poison(block, kHeaderSize);
    }
    int registered = 0;
    {
        Mutex::AutoLock lock(m_Mutex);
        while (registered < made && Register(fresh[registered])) {
            ++registered;
        }
    }
    for (int index = registered; index < made; ++index) {
        LowLevel::Free(static_cast<char*>(fresh[index]) - kHeaderSize);
    }
    if (registered == 0) {
        return nullptr;
    }
    ThreadCache::Slot::Add(slot.fetched, registered);
    for (int index = 1; index < registered; ++index) {
        CacheBlock(slot, fresh[index], sizeClass);
    }
    return fresh[0];
}

template <class LowLevel>
void OrvexDefaultAllocator<LowLevel>::CacheBlock(ThreadCache::Slot& slot, void* pointer, int sizeClass) {
    ThreadCache::Bin& bin = slot.bins[sizeClass];
    SetMarker(pointer, kCachedMarker);
    size_t room = ThreadCache::ClassBlockSize(sizeClass) - kHeaderSize;
    ThreadCache::Unpoison(pointer, sizeof(void*));
    *static_cast<void**>(pointer) = bin.first;
    // The link stays readable: leak checkers follow no pointer through poisoned memory.
    ThreadCache::Poison(static_cast<char*>(pointer) + sizeof(void*), room - sizeof(void*));
    bin.first = pointer;
    bin.Change(1, 0);
    if (bin.Held() > bin.limit) {
        Trim(slot, sizeClass, bin.Held() / 2);
    }
}

template <class LowLevel>
void OrvexDefaultAllocator<LowLevel>::Trim(ThreadCache::Slot& slot, int sizeClass, uint32_t keep) {
    ThreadCache::Bin& bin = slot.bins[sizeClass];
    while (bin.Held() > keep) {
        void* taken[kMostBlocksAtOnce];
        int count = 0;
        while (bin.Held() > keep && count < kMostBlocksAtOnce) {
            void* pointer = bin.first;
            ThreadCache::Unpoison(pointer, ThreadCache::ClassBlockSize(sizeClass) - kHeaderSize);
            bin.first = *static_cast<void**>(pointer);
            bin.Change(-1, 0);
            taken[count++] = pointer;
        }
        ThreadCache::Slot::Add(slot.fetched, -count);
        {
            Mutex::AutoLock lock(m_Mutex);
            for (int index = 0; index < count; ++index) {
                Unregister(taken[index]);
            }
        }
        for (int index = 0; index < count; ++index) {
            LowLevel::Free(static_cast<char*>(taken[index]) - kHeaderSize);
        }
    }
}

template <class LowLevel>
void OrvexDefaultAllocator<LowLevel>::DrainSlot(ThreadCache::Slot& slot) {
    for (int sizeClass = 0; sizeClass < ThreadCache::kClassCount; ++sizeClass) {
        Trim(slot, sizeClass, 0);
    }
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::Reallocate(void* pointer, size_t size, int requestedAlignment) {
    if (!pointer) {
        return Allocate(size, requestedAlignment);
    }
    if (size > kLargestSize || !HeaderIsIntact(pointer)) {
        return nullptr;
    }
    void* moved = AllocateBlock(size, EffectiveAlignment(requestedAlignment));
    if (!moved) {
        return nullptr;
    }
    std::memcpy(moved, pointer, std::min<size_t>(SizeOf(pointer), size));
    TryDeallocate(pointer);
    return moved;
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::Release(void* pointer) {
    if (!HeaderIsIntact(pointer)) {
        return false;
    }
    Count(-static_cast<int64_t>(SizeOf(pointer)),
          -static_cast<int64_t>(Overhead(size_t(1) << AlignmentLog2Of(TagOf(pointer)))), -1);
    return true;
}

// A pointer this allocator does not own is left alone rather than freed.
template <class LowLevel>
void OrvexDefaultAllocator<LowLevel>::Deallocate(void* pointer) {
    TryDeallocate(pointer);
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::IsRegistered(const void* pointer, ThreadCache::Slot* cacheSlot) const {
    if (!cacheSlot) {
        const uintptr_t* leaf = m_Registry.FindLeaf(pointer);
        return leaf && PointerRegistry<LowLevel>::LeafContains(leaf, pointer);
    }
    ThreadCache::Slot& slot = *cacheSlot;
    uintptr_t key = PointerRegistry<LowLevel>::LeafKey(pointer);
    size_t entry = key % ThreadCache::kLeafCacheSize;
    // An empty entry's key matches no address; tables are kept, so a cached leaf stays.
    if (__builtin_expect(slot.leafKeys[entry] != key, 0)) {
        const uintptr_t* leaf = m_Registry.FindLeaf(pointer);
        if (!leaf) {
            return false;
        }
        slot.leaves[entry] = leaf;
        slot.leafKeys[entry] = key;
    }
    return PointerRegistry<LowLevel>::LeafContains(slot.leaves[entry], pointer);
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::TryDeallocateInline(void* pointer) {
    if (!pointer || !PointerRegistry<LowLevel>::IsOnGrid(pointer)) {
        return false;
    }
    int slotIndex = m_CacheSlot;
    if (slotIndex < 0) {
        return DeallocateUncached(pointer);
    }
    ThreadCache* cache = ThreadCache::Current();
    if (!cache) {
        return DeallocateOther(pointer, nullptr);
    }
    ThreadCache::Slot& slot = cache->GetSlot(slotIndex);
    if (!IsRegistered(pointer, &slot)) {
        return false;
    }
    uint64_t tag = TagOf(pointer);
    uint64_t sizeAndFlags = SizeWordOf(pointer);
    if (__builtin_expect(!IsLiveClassBlock(tag, sizeAndFlags, LiveTag()), 0)) {
        return DeallocateOther(pointer, &slot);
    }
    uint32_t sizeClass = GapOf(tag);
    TakeBack(slot, pointer, tag, sizeAndFlags, sizeClass);
    const ThreadCache::Bin& bin = slot.bins[sizeClass];
    if (__builtin_expect(bin.Held() > bin.limit, 0)) {
        Trim(slot, sizeClass, bin.Held() / 2);
    }
    return true;
}

template <class LowLevel>
void OrvexDefaultAllocator<LowLevel>::TakeBack(ThreadCache::Slot& slot, void* pointer, uint64_t tag,
                                               uint64_t sizeAndFlags, uint32_t sizeClass) {
    size_t size = static_cast<size_t>(sizeAndFlags >> 2);
    ThreadCache::Bin& bin = slot.bins[sizeClass];
    // Alignment 8 has an odd log2; a damaged header can miscount but never write elsewhere.
    if (__builtin_expect(AlignmentLog2Of(tag) & 1, 0)) {
        ThreadCache::Slot::Add(slot.narrow, -1);
    }
    SetTag(pointer, (tag & ~Tag(0, 0, 0, 0xFF)) | Tag(0, 0, 0, kCachedMarker));
    size_t room = ThreadCache::ClassBlockSize(sizeClass) - kHeaderSize;
    ThreadCache::Unpoison(pointer, sizeof(void*));
    *static_cast<void**>(pointer) = bin.first;
    // The link stays readable: leak checkers follow no pointer through poisoned memory.
    ThreadCache::Poison(static_cast<char*>(pointer) + sizeof(void*), room - sizeof(void*));
    bin.first = pointer;
    bin.Change(1, -static_cast<int64_t>(size));
}

template <class LowLevel>
void* OrvexDefaultAllocator<LowLevel>::TryAllocateCached(size_t size, size_t alignment) {
    // Size 0 wraps around to fail the first test.
    if (size - 1 >= ThreadCache::kLargestCachedSize || alignment > kLargestCachedAlignment || m_CacheSlot < 0) {
        return nullptr;
    }
    ThreadCache* cache = ThreadCache::Existing();
    if (!cache) {
        return nullptr;
    }
    ThreadCache::Slot& slot = cache->SlotAt(m_CacheSlotOffset);
    int sizeClass = ThreadCache::ClassOfNonZero(size);
    ThreadCache::Bin& bin = slot.bins[sizeClass];
    void* pointer = bin.first;
    if (!pointer) {
        return nullptr;
    }
    bin.first = *static_cast<void**>(pointer);
    return HandOut(slot, sizeClass, pointer, size, alignment, -1);
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::TryReleaseCached(void* pointer) {
    if (!PointerRegistry<LowLevel>::IsOnGrid(pointer) || m_CacheSlot < 0) {
        return false;
    }
    ThreadCache* cache = ThreadCache::Existing();
    if (!cache) {
        return false;
    }
    ThreadCache::Slot& slot = cache->SlotAt(m_CacheSlotOffset);
    uintptr_t key = PointerRegistry<LowLevel>::LeafKey(pointer);
    size_t entry = key % ThreadCache::kLeafCacheSize;
    if (slot.leafKeys[entry] != key || !PointerRegistry<LowLevel>::LeafContains(slot.leaves[entry], pointer)) {
        return false;
    }
    uint64_t tag = TagOf(pointer);
    uint64_t sizeAndFlags = SizeWordOf(pointer);
    if (!IsLiveClassBlock(tag, sizeAndFlags, LiveTag())) {
        return false;
    }
    uint32_t sizeClass = GapOf(tag);
    const ThreadCache::Bin& bin = slot.bins[sizeClass];
    // A full bin is trimmed on the full path.
    if (bin.Held() >= bin.limit) {
        return false;
    }
    TakeBack(slot, pointer, tag, sizeAndFlags, sizeClass);
    return true;
}

// Registered, but not a live class block of this allocator with a cache to take it.
template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::DeallocateOther(void* pointer, ThreadCache::Slot* slot) {
    if (!slot && !IsRegistered(pointer, nullptr)) {
        return false;
    }
    // Already waiting in a cache: released twice, so not this allocator's any more.
    if (MarkerOf(pointer) == kCachedMarker) {
        return false;
    }
    return DeallocateUncached(pointer);
}

template <class LowLevel>
bool OrvexDefaultAllocator<LowLevel>::DeallocateUncached(void* pointer) {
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
    if (m_CacheSlot >= 0) {
        ThreadCache* cache = ThreadCache::Current();
        return IsRegistered(pointer, cache ? &cache->GetSlot(m_CacheSlot) : nullptr) && MarkerOf(pointer) == kMarker;
    }
    Mutex::AutoLock lock(m_Mutex);
    return m_Registry.Contains(pointer);
}
