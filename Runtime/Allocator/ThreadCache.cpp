#include "Runtime/Allocator/ThreadCache.h"

#include "Runtime/Allocator/LowLevelAllocator.h"

#include <pthread.h>

#include <new>

__thread ThreadCache* ThreadCache::tCurrent __attribute__((tls_model("initial-exec"))) = nullptr;
__thread bool ThreadCache::tEnded __attribute__((tls_model("initial-exec"))) = false;

namespace {

// Static initialisation only: caches are made from the first allocation of the process on,
// before any constructor of this file could have run.
pthread_mutex_t gListLock = PTHREAD_MUTEX_INITIALIZER;
ThreadCache* gFirstCache = nullptr;
std::atomic<ThreadCache::Owner*> gOwners[ThreadCache::kSlotCount];
std::atomic<int> gOwnerCount{0};
// The class blocks' bytes of the threads that ended, per slot, shifted as in a bin's state;
// under the list lock.
uint64_t gEndedClassBytes[ThreadCache::kSlotCount];

pthread_once_t gKeyOnce = PTHREAD_ONCE_INIT;
pthread_key_t gExitKey;
bool gHaveExitKey = false;

// Bytes a bin may hold before it gives half back.
constexpr size_t kBinBytes = 16 * 1024;

class ListLock {
public:
    ListLock() { pthread_mutex_lock(&gListLock); }
    ~ListLock() { pthread_mutex_unlock(&gListLock); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
};

constexpr uint32_t kLargestBinLimit = 256;
// A bin holds at most one block over its limit before it is trimmed.
static_assert(kLargestBinLimit + 1 <= ThreadCache::kHeldMask, "a bin's count fits its state's low bits");

uint32_t BinLimit(int sizeClass) {
    size_t limit = sizeClass > 0 ? kBinBytes / ThreadCache::ClassBlockSize(sizeClass) : 0;
    return static_cast<uint32_t>(limit < 8 ? 8 : limit > kLargestBinLimit ? kLargestBinLimit : limit);
}

}  // namespace

int ThreadCache::AddOwner(Owner* owner) {
    int slot = gOwnerCount.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kSlotCount) {
        return -1;
    }
    gOwners[slot].store(owner, std::memory_order_release);
    return slot;
}

ThreadCache* ThreadCache::CreateForThisThread() {
    if (tEnded) {
        return nullptr;
    }
    pthread_once(&gKeyOnce, [] { gHaveExitKey = pthread_key_create(&gExitKey, ReleaseAtThreadExit) == 0; });
    // Without the exit hook the blocks would be lost with the thread.
    if (!gHaveExitKey) {
        return nullptr;
    }
    void* memory = LowLevelAllocator::Calloc(1, sizeof(ThreadCache));
    if (!memory) {
        return nullptr;
    }
    ThreadCache* cache = new (memory) ThreadCache();
    for (Slot& slot : cache->m_Slots) {
        for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
            Bin& bin = slot.bins[sizeClass];
            bin.first = nullptr;
            bin.limit = BinLimit(sizeClass);
        }
        slot.Clear();
        for (int entry = 0; entry < kLeafCacheSize; ++entry) {
            slot.leafKeys[entry] = kNoLeafKey;
            slot.leaves[entry] = nullptr;
        }
    }
    {
        ListLock lock;
        cache->m_Previous = nullptr;
        cache->m_Next = gFirstCache;
        if (gFirstCache) {
            gFirstCache->m_Previous = cache;
        }
        gFirstCache = cache;
    }
    pthread_setspecific(gExitKey, cache);
    tCurrent = cache;
    return cache;
}

void ThreadCache::DrainSlots() {
    const int owners = gOwnerCount.load(std::memory_order_relaxed);
    for (int slot = 0; slot < owners && slot < kSlotCount; ++slot) {
        if (Owner* owner = gOwners[slot].load(std::memory_order_acquire)) {
            owner->DrainSlot(m_Slots[slot]);
        }
    }
}

void ThreadCache::DrainCurrent() {
    if (ThreadCache* cache = tCurrent) {
        cache->DrainSlots();
    }
}

void ThreadCache::ReleaseAtThreadExit(void* data) {
    ThreadCache* cache = static_cast<ThreadCache*>(data);
    // From here on this thread's blocks take the uncached path.
    tCurrent = nullptr;
    tEnded = true;
    cache->DrainSlots();
    const int owners = gOwnerCount.load(std::memory_order_relaxed);
    {
        ListLock lock;
        for (int slot = 0; slot < owners && slot < kSlotCount; ++slot) {
            cache->FoldSlotLocked(slot);
        }
        if (cache->m_Previous) {
            cache->m_Previous->m_Next = cache->m_Next;
        } else {
            gFirstCache = cache->m_Next;
        }
        if (cache->m_Next) {
            cache->m_Next->m_Previous = cache->m_Previous;
        }
    }
    cache->~ThreadCache();
    LowLevelAllocator::Free(cache);
}

// Under the list lock, so that no sum sees the counts twice or not at all.
void ThreadCache::FoldSlotLocked(int slotIndex) {
    Owner* owner = gOwners[slotIndex].load(std::memory_order_acquire);
    if (!owner) {
        return;
    }
    Slot& slot = m_Slots[slotIndex];
    AllocatorCounts counts;
    slot.AddTo(counts, gEndedClassBytes[slotIndex]);
    slot.Clear();
    owner->FoldSlotCounts(counts);
}

AllocatorCounts ThreadCache::SumSlot(int slotIndex) {
    Owner* owner = gOwners[slotIndex].load(std::memory_order_acquire);
    if (!owner) {
        return AllocatorCounts();
    }
    ListLock lock;
    AllocatorCounts sum = owner->FoldedCounts();
    uint64_t shiftedBytes = gEndedClassBytes[slotIndex];
    for (ThreadCache* cache = gFirstCache; cache; cache = cache->m_Next) {
        cache->m_Slots[slotIndex].AddTo(sum, shiftedBytes);
    }
    sum.used += ClassBytesOf(shiftedBytes);
    return sum;
}
