#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/Sanitizers.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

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

    // Blocks of size classes have a 16-byte header and an overhead that follows from their
    // alignment (8 or 16).
    static constexpr size_t kClassHeaderSize = 16;
    static constexpr size_t ClassOverhead(size_t alignment) { return kClassHeaderSize + alignment - 1; }

    // The low bits of a bin's state count the blocks it holds.
    static constexpr int kHeldBits = 16;
    static constexpr uint64_t kHeldMask = (uint64_t(1) << kHeldBits) - 1;

    struct Bin {
        // Linked through the first word of each block's data.
        void* first;
        // One word, so that an allocation or a release changes both halves with one add: the
        // blocks held (the low kHeldBits) and, above them, the requested bytes handed out of
        // this class on this thread less those taken back. The bytes wrap: only their sum over
        // all threads, which is the class blocks' use, means anything. Written only by the
        // owning thread, read by sums on any.
        uint64_t state;
        // Blocks kept before half are given back; far below the held count's range.
        uint32_t limit;
        // A power of two in size, so that a bin is found with a shift.
        uint32_t padding[3];

        uint32_t Held() const { return static_cast<uint32_t>(__atomic_load_n(&state, __ATOMIC_RELAXED) & kHeldMask); }
        void Change(int64_t held, int64_t bytes) {
            __atomic_store_n(&state, state + static_cast<uint64_t>(held) + (static_cast<uint64_t>(bytes) << kHeldBits),
                             __ATOMIC_RELAXED);
        }
    };
    static_assert(sizeof(Bin) == 32, "a bin is found with a shift");
    // The use a sum of the bytes halves of bin states stands for.
    static int64_t ClassBytesOf(uint64_t shiftedBytes) { return static_cast<int64_t>(shiftedBytes) >> kHeldBits; }

    // A leaf covers 32 KB of addresses; with entries for half a megabyte a thread's blocks
    // seldom evict one another's leaves, wherever the heap happens to start.
    static constexpr int kLeafCacheSize = 16;
    // The key of an empty leaf entry: no address has it.
    static constexpr uintptr_t kNoLeafKey = UINTPTR_MAX;
    struct Slot {
        Bin bins[kClassCount];
        // Changes from the uncached path.
        Counts counts;
        // Class blocks this thread took from the heap less those it gave back: those not held
        // in a bin of any thread are live, so a block's allocation and release count nothing.
        std::atomic<int64_t> fetched;
        // Class blocks handed out at alignment 8 less those taken back; the rest are at 16.
        std::atomic<int64_t> narrow;
        // Registry leaves looked up on this thread, by the low bits of their keys.
        uintptr_t leafKeys[kLeafCacheSize];
        const uintptr_t* leaves[kLeafCacheSize];

        void Count(int64_t size, int64_t overheadBytes, int64_t blockCount) { counts.Count(size, overheadBytes, blockCount); }
        static inline __attribute__((always_inline)) void Add(std::atomic<int64_t>& counter, int64_t change) {
            counter.store(counter.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
        }
        // The class blocks' bytes go to shiftedBytes, still shifted: see Bin::state.
        void AddTo(AllocatorCounts& sum, uint64_t& shiftedBytes) const {
            counts.AddTo(sum);
            int64_t held = 0;
            for (const Bin& bin : bins) {
                uint64_t state = __atomic_load_n(&bin.state, __ATOMIC_RELAXED);
                held += static_cast<int64_t>(state & kHeldMask);
                shiftedBytes += state & ~kHeldMask;
            }
            int64_t blocks = fetched.load(std::memory_order_relaxed) - held;
            int64_t atEight = narrow.load(std::memory_order_relaxed);
            sum.blocks += blocks;
            sum.overhead += atEight * static_cast<int64_t>(ClassOverhead(8)) +
                            (blocks - atEight) * static_cast<int64_t>(ClassOverhead(16));
        }
        // Once every bin is empty.
        void Clear() {
            counts.Clear();
            for (Bin& bin : bins) {
                __atomic_store_n(&bin.state, 0, __ATOMIC_RELAXED);
            }
            fetched.store(0, std::memory_order_relaxed);
            narrow.store(0, std::memory_order_relaxed);
        }
    };

    // What a caching allocator does for the caches.
    class Owner {
    public:
        // Gives every block of the slot back to the heap; the slot stays usable.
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
    // Gives every block the calling thread's cache holds back to the heap, as a thread's end
    // does; the cache goes on serving. What a stretch of work left cached is then gone.
    static void DrainCurrent();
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
    static void Poison(const void* begin, size_t size) { PoisonMemory(begin, size); }
    static void Unpoison(const void* begin, size_t size) { UnpoisonMemory(begin, size); }

private:
    ThreadCache() = default;
    static ThreadCache* CreateForThisThread();
    static void ReleaseAtThreadExit(void* cache);
    void DrainSlots();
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
