#pragma once

#include "Runtime/Allocator/BaseAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// GCC names AddressSanitizer with a macro, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ORVEX_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

// A thread's store of released small blocks for the process-wide allocators, so that
// their common allocations and releases touch no memory that other threads write. Each
// caching allocator takes one slot; a slot keeps free blocks by size class and the
// allocator's counts as changed on this thread, which readers add to the totals. A
// thread's cache is made on its first use and given back when the thread ends.
class ThreadCache {
public:
    static constexpr int kSlotCount = 4;
    static constexpr size_t kClassStep = 16;
    // The largest request a cache serves; its block holds the header and the data.
    static constexpr size_t kLargestCachedSize = 1024;
    static constexpr int kClassCount = static_cast<int>((kLargestCachedSize + 16) / kClassStep) + 1;

    // One thread's share of an allocator's counts. Written only by the owning thread,
    // read by reports on any thread.
    struct Counts {
        std::atomic<int64_t> used;
        std::atomic<int64_t> overhead;
        std::atomic<int64_t> blocks;

        void Count(int64_t size, int64_t overheadBytes, int64_t blockCount) {
            used.store(used.load(std::memory_order_relaxed) + size, std::memory_order_relaxed);
            overhead.store(overhead.load(std::memory_order_relaxed) + overheadBytes, std::memory_order_relaxed);
            blocks.store(blocks.load(std::memory_order_relaxed) + blockCount, std::memory_order_relaxed);
        }
        void AddTo(AllocatorCounts& sum) const {
            sum.used += used.load(std::memory_order_relaxed);
            sum.overhead += overhead.load(std::memory_order_relaxed);
            sum.blocks += blocks.load(std::memory_order_relaxed);
        }
        void Clear() {
            used.store(0, std::memory_order_relaxed);
            overhead.store(0, std::memory_order_relaxed);
            blocks.store(0, std::memory_order_relaxed);
        }
    };

    // The same for the blocks of size classes, whose overhead follows from their alignment
    // (8 or 16): a change writes the bytes and one block count, and the overhead is worked
    // out when the counts are read.
    static constexpr size_t kClassHeaderSize = 16;
    static constexpr size_t ClassOverhead(size_t alignment) { return kClassHeaderSize + alignment - 1; }
    // Padded to a power of two in size, so that a set is found with a shift.
    struct ClassCounts {
        std::atomic<int64_t> used;
        // Blocks at alignment 16, then at 8: by the lowest bit of log2 of the alignment, so
        // that a damaged header can miscount but never write elsewhere.
        std::atomic<int64_t> blocks[2];
        int64_t padding;

        void Count(int64_t size, size_t alignmentLog2, int64_t blockCount) {
            used.store(used.load(std::memory_order_relaxed) + size, std::memory_order_relaxed);
            std::atomic<int64_t>& set = blocks[alignmentLog2 & 1];
            set.store(set.load(std::memory_order_relaxed) + blockCount, std::memory_order_relaxed);
        }
        void AddTo(AllocatorCounts& sum) const {
            int64_t at16 = blocks[0].load(std::memory_order_relaxed);
            int64_t at8 = blocks[1].load(std::memory_order_relaxed);
            sum.used += used.load(std::memory_order_relaxed);
            sum.overhead += at8 * static_cast<int64_t>(ClassOverhead(8)) + at16 * static_cast<int64_t>(ClassOverhead(16));
            sum.blocks += at8 + at16;
        }
        void Clear() {
            used.store(0, std::memory_order_relaxed);
            blocks[0].store(0, std::memory_order_relaxed);
            blocks[1].store(0, std::memory_order_relaxed);
        }
    };

    static_assert(sizeof(ClassCounts) == 32, "a set of class counts is found with a shift");

    struct Bin {
        // Linked through the first word of each block's data.
        void* first;
        uint32_t count;
        // Blocks kept before half are given back.
        uint32_t limit;
    };
    // Sets of counts for the cached blocks, by size class modulo their number: calls for
    // neighbouring classes do not wait on one another's counters, as they would on one
    // set, and a sum still reads only a few lines per thread.
    static constexpr int kCountSets = 8;
    static constexpr int kLeafCacheSize = 4;
    // The key of an empty leaf entry: no address has it.
    static constexpr uintptr_t kNoLeafKey = UINTPTR_MAX;
    struct Slot {
        Bin bins[kClassCount];
        // Changes from the uncached path.
        Counts counts;
        ClassCounts classCounts[kCountSets];
        // Registry leaves looked up on this thread, by the low bits of their keys.
        uintptr_t leafKeys[kLeafCacheSize];
        const uintptr_t* leaves[kLeafCacheSize];

        void Count(int64_t size, int64_t overheadBytes, int64_t blockCount) { counts.Count(size, overheadBytes, blockCount); }
        ClassCounts& CountsOfClass(int sizeClass) { return classCounts[static_cast<unsigned>(sizeClass) % kCountSets]; }
        void AddTo(AllocatorCounts& sum) const {
            counts.AddTo(sum);
            for (const ClassCounts& set : classCounts) {
                set.AddTo(sum);
            }
        }
        void Clear() {
            counts.Clear();
            for (ClassCounts& set : classCounts) {
                set.Clear();
            }
        }
    };

    // What a caching allocator does for the caches.
    class Owner {
    public:
        // Gives every block of the slot back to the heap; the thread is ending.
        virtual void DrainSlot(Slot& slot) = 0;
        // Adds counts moved out of a slot to the totals.
        virtual void FoldSlotCounts(const AllocatorCounts& counts) = 0;
        // The totals, without any slot's share.
        virtual AllocatorCounts FoldedCounts() const = 0;

    protected:
        ~Owner() {}
    };

    // The slot an owner caches through, or -1 when all are taken. Owners live as long as
    // the process.
    static int AddOwner(Owner* owner);

    // The calling thread's cache, made on first use; null while the thread ends (and when
    // no cache can be had), when callers take their uncached path.
    static ThreadCache* Current() {
        ThreadCache* cache = tCurrent;
        return cache ? cache : CreateForThisThread();
    }
    // The calling thread's cache if it has one yet.
    static ThreadCache* Existing() { return tCurrent; }
    Slot& GetSlot(int slot) { return m_Slots[slot]; }
    // The same by the slot's place in the cache, which takes no multiplication.
    static size_t SlotOffset(int slot) { return offsetof(ThreadCache, m_Slots) + sizeof(Slot) * static_cast<size_t>(slot); }
    Slot& SlotAt(size_t offset) { return *reinterpret_cast<Slot*>(reinterpret_cast<char*>(this) + offset); }

    // The owner's totals plus what every live thread holds for the slot, at one moment.
    static AllocatorCounts SumSlot(int slot);

    // Size classes: a request of up to kLargestCachedSize bytes is served by a block of
    // ClassBlockSize bytes, 16 for the header and at least 16 for the data.
    static int ClassOf(size_t size) { return static_cast<int>(((size < 16 ? 16 : size) + 16 + kClassStep - 1) / kClassStep); }
    // The same without the test for 0, which only a reallocation asks for.
    static int ClassOfNonZero(size_t size) { return static_cast<int>((size + 16 + kClassStep - 1) / kClassStep); }
    static size_t ClassBlockSize(int sizeClass) { return static_cast<size_t>(sizeClass) * kClassStep; }
    // Blocks fetched at once for an empty bin.
    static int RefillCount(const Bin& bin) {
        int count = static_cast<int>(bin.limit / 8);
        return count < 1 ? 1 : count > 16 ? 16 : count;
    }

    // Under AddressSanitizer, data of cached blocks (past the link) and the slack behind a
    // live block's requested size are unaddressable.
    static void Poison(const void* begin, size_t size) {
#if defined(ORVEX_ADDRESS_SANITIZER)
        ASAN_POISON_MEMORY_REGION(begin, size);
#else
        (void)begin;
        (void)size;
#endif
    }
    static void Unpoison(const void* begin, size_t size) {
#if defined(ORVEX_ADDRESS_SANITIZER)
        ASAN_UNPOISON_MEMORY_REGION(begin, size);
#else
        (void)begin;
        (void)size;
#endif
    }

private:
    ThreadCache() = default;
    static ThreadCache* CreateForThisThread();
    static void ReleaseAtThreadExit(void* cache);
    void FoldSlotLocked(int slot);

    // Initial-exec: the runtime is linked into programs, so the cache is one load from the
    // thread pointer, with no call to find it.
    static __thread ThreadCache* tCurrent __attribute__((tls_model("initial-exec")));
    static __thread bool tEnded __attribute__((tls_model("initial-exec")));

    Slot m_Slots[kSlotCount];
    // Every live thread's cache, for the sums; under the list lock.
    ThreadCache* m_Previous;
    ThreadCache* m_Next;
};
