/*
 * Checks the per-thread caches of small blocks in front of OrvexDefaultAllocator. A released small
 * block stays with its thread and serves a later request of its class, yet ownership and counters
 * must read as if it were gone. The tests go through CachedAllocate, CachedFree, CachedReallocate
 * and CachedOwnerName, which lead to the manager or, in a sanitized build, to two allocators kept
 * here. Most take a Counters snapshot, move blocks about within and between threads, and expect
 * the same figures back. The tests' own containers can use the same allocator, so their storage
 * must be equal at both snapshots.
 */
#include "Runtime/Allocator/ThreadCache.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/OrvexDefaultAllocator.h"

#include "AllocatorTestHelpers.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace AllocatorTest;

namespace {

typedef OrvexDefaultAllocator<LowLevelAllocator> DefaultAllocator;

// The cast is unchecked, so the name must be that of a default allocator; a stack allocator's name
// would give a pointer of the wrong type.
DefaultAllocator* ManagerDefaultAllocator(const char* name) {
    return static_cast<DefaultAllocator*>(ManagerAllocatorNamed(name));
}

// The caching allocators these tests watch, and the heap's entry points over them: the
// manager's own where it caches. Under a sanitizer the manager leaves every block to the
// sanitizer, so that the caches are checked there on two allocators of the tests' own,
// routed as the manager routes and kept for the process as a cache's owner must be.
#if defined(ORVEX_SANITIZED_HEAP)
DefaultAllocator* CachedAllocator(const char* name) {
    // A local static is initialised once even if several threads arrive together, and caching is
    // switched on before the pointer can be seen by others. The allocators are not deleted.
    static DefaultAllocator* const allocators[] = {
        [] {
            DefaultAllocator* allocator = new DefaultAllocator("ALLOC_DEFAULT");
            allocator->EnableThreadCache();
            return allocator;
        }(),
        [] {
            DefaultAllocator* allocator = new DefaultAllocator("ALLOC_GFX");
            allocator->EnableThreadCache();
            return allocator;
        }(),
    };
    // Every name other than "ALLOC_GFX" leads to the default allocator.
    return std::string(name) == "ALLOC_GFX" ? allocators[1] : allocators[0];
}

DefaultAllocator* CachedAllocatorFor(MemoryLabel label) {
    return CachedAllocator(label == kMemTexture ? "ALLOC_GFX" : "ALLOC_DEFAULT");
}

DefaultAllocator* OtherCachedAllocator(const DefaultAllocator* allocator) {
    return allocator == CachedAllocator("ALLOC_GFX") ? CachedAllocator("ALLOC_DEFAULT") : CachedAllocator("ALLOC_GFX");
}

void* CachedAllocate(size_t size, int alignment, MemoryLabel label) {
    DefaultAllocator* allocator = CachedAllocatorFor(label);
    // The cache is tried first, with an alignment of at least 8: a request for 1 is asked for as
    // 8. Null means that the cache does not serve it, and the ordinary path then gets the
    // alignment unchanged.
    if (void* pointer = allocator->TryAllocateCached(size, static_cast<size_t>(std::max(alignment, 8)))) {
        return pointer;
    }
    return allocator->Allocate(size, alignment);
}

// A block may be freed under a label other than its own, so three places are tried in turn: the
// cache of the label's allocator, that allocator itself, then the other one. A block from
// kMemTexture freed as kMemDefault ends at the third. If that refuses too, nobody owns the pointer
// and the test fails. Null is ignored.
void CachedFree(void* pointer, MemoryLabel label) {
    DefaultAllocator* allocator = CachedAllocatorFor(label);
    if (pointer && !allocator->TryReleaseCached(pointer) && !allocator->TryDeallocate(pointer)) {
        EXPECT_TRUE(OtherCachedAllocator(allocator)->TryDeallocate(pointer)) << pointer;
    }
}

void* CachedReallocate(void* pointer, size_t size, int alignment, MemoryLabel label) {
    DefaultAllocator* allocator = CachedAllocatorFor(label);
    // The owner has to be found before reallocating, since the label may name the other allocator.
    // The block then stays with its owner whatever the label says; null goes to the label's
    // allocator.
    if (pointer && !allocator->Owns(pointer)) {
        allocator = OtherCachedAllocator(allocator);
    }
    return allocator->Reallocate(pointer, size, alignment);
}

std::string CachedOwnerName(const void* pointer) {
    for (const char* name : {"ALLOC_DEFAULT", "ALLOC_GFX"}) {
        if (CachedAllocator(name)->Owns(pointer)) {
            return name;
        }
    }
    // The answer expected for a block that lies released in a cache.
    return "none";
}
#else
DefaultAllocator* CachedAllocator(const char* name) { return ManagerDefaultAllocator(name); }

void* CachedAllocate(size_t size, int alignment, MemoryLabel label) {
    return AllocateMemory(size, alignment, label, 0, __FILE__, __LINE__);
}

void CachedFree(void* pointer, MemoryLabel label) { FreeMemory(pointer, label); }

void* CachedReallocate(void* pointer, size_t size, int alignment, MemoryLabel label) {
    return ReallocateMemory(pointer, size, alignment, label, 0, __FILE__, __LINE__);
}

std::string CachedOwnerName(const void* pointer) { return OwnerName(pointer); }
#endif

// What an allocator's counters show, less the registry tables, which stay once made.
struct Counters {
    size_t used;
    int blocks;
    size_t blockOverhead;

    // The figures are read one after another, so a snapshot is exact only while no other thread is
    // using the allocator.
    static Counters Of(const DefaultAllocator* allocator) {
        return {allocator->UsedBytes(), allocator->LiveBlockCount(),
                allocator->OverheadBytes() - allocator->RegistryTableBytes()};
    }
    bool operator==(const Counters& other) const {
        return used == other.used && blocks == other.blocks && blockOverhead == other.blockOverhead;
    }
};

// Lets a failed comparison print both sets of figures in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Counters& counters) {
    return out << "used " << counters.used << ", blocks " << counters.blocks << ", overhead " << counters.blockOverhead;
}

}  // namespace

#if defined(ORVEX_SANITIZED_HEAP)
TEST(ThreadCache, UnderASanitizerTheManagersDefaultAllocatorsCacheNothing) {
    for (const char* name : {"ALLOC_DEFAULT", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"}) {
        EXPECT_FALSE(ManagerDefaultAllocator(name)->IsThreadCached()) << name;
    }
}
#else
TEST(ThreadCache, TheManagersDefaultAllocatorsCacheAndTestAllocatorsDoNot) {
    for (const char* name : {"ALLOC_DEFAULT", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"}) {
        EXPECT_TRUE(ManagerDefaultAllocator(name)->IsThreadCached()) << name;
    }
    // Caching has to be switched on with EnableThreadCache, which is not called for this one.
    DefaultAllocator local("local");
    EXPECT_FALSE(local.IsThreadCached());
}
#endif

TEST(ThreadCache, AReleasedSmallBlockIsNoLongerOwnedAndServesTheNextRequest) {
    // On a new thread the cache starts without blocks from earlier tests, so the block released
    // here is the one to come back.
    RunOnFreshThread([] {
        for (int alignment : {8, 16}) {
            char* first = static_cast<char*>(CachedAllocate(40, alignment, kMemDefault));
            ASSERT_NE(nullptr, first);
            EXPECT_EQ("ALLOC_DEFAULT", CachedOwnerName(first));
            CachedFree(first, kMemDefault);
            EXPECT_EQ("none", CachedOwnerName(first)) << alignment;

            // 33 bytes fall in the same class as the 40 just released, and this label leads to the
            // same allocator, so the same address must return.
            char* second = static_cast<char*>(CachedAllocate(33, alignment, kMemNewDelete));
            EXPECT_EQ(first, second);
            EXPECT_EQ("ALLOC_DEFAULT", CachedOwnerName(second));
            // The size is recorded anew on reuse: 33, not the 40 of the first request.
            EXPECT_EQ(33u, CachedAllocator("ALLOC_DEFAULT")->BlockSize(second));
            CachedFree(second, kMemNewDelete);
        }
    });
}

// Drained, the thread holds nothing and its cache serves on with the counts exact.
TEST(ThreadCache, DrainingTheCallingThreadGivesBackWhatItHoldsAndTheCacheServesOn) {
    RunOnFreshThread([] {
        // Adds up the blocks lying in the bins of the calling thread, over all its slots. It must
        // run on the thread whose cache is meant.
        const auto held = [] {
            uint32_t total = 0;
            for (int slot = 0; slot < ThreadCache::kSlotCount; ++slot) {
                for (const ThreadCache::Bin& bin : ThreadCache::Current()->GetSlot(slot).bins) {
                    total += bin.Held();
                }
            }
            return total;
        };
        // No container and no check between the counts: both would ask the same allocator.
        const DefaultAllocator* allocator = CachedAllocator("ALLOC_DEFAULT");
        void* blocks[40];
        const Counters before = Counters::Of(allocator);
        for (int i = 0; i < 40; ++i) {
            // Sizes 24, 40, 56 and 72, ten blocks of each, so that several classes are in play.
            blocks[i] = CachedAllocate(24 + 16 * (i % 4), 16, kMemDefault);
        }
        for (void* block : blocks) {
            CachedFree(block, kMemDefault);
        }
        // Kept in a variable and checked at the end, because a check at this point could itself
        // allocate.
        const uint32_t heldBeforeDrain = held();
        ThreadCache::DrainCurrent();
        const uint32_t heldAfterDrain = held();
        const Counters drained = Counters::Of(allocator);
        void* again = CachedAllocate(40, 16, kMemDefault);
        const bool owned = again && CachedOwnerName(again) == "ALLOC_DEFAULT";
        CachedFree(again, kMemDefault);
        const Counters servedOn = Counters::Of(allocator);

        // Without this the zero after draining would prove nothing, since the cache might have
        // been empty all along.
        EXPECT_GT(heldBeforeDrain, 0u);
        EXPECT_EQ(0u, heldAfterDrain);
        // Draining must not count the blocks a second time: their use already ended when they were
        // freed into the cache.
        EXPECT_EQ(before, drained);
        EXPECT_TRUE(owned);
        EXPECT_EQ(before, servedOn);
    });
}

// The cached paths find a block's class in more than one way: allocated, released and
// asked for again, each size must meet its own block and leave the counts as they were.
TEST(ThreadCache, EveryCachedSizeComesBackToItsOwnClassWithExactCounts) {
    RunOnFreshThread([] {
        BaseAllocator* allocator = CachedAllocator("ALLOC_DEFAULT");
        for (int alignment : {8, 16}) {
            for (size_t size = 1; size <= ThreadCache::kLargestCachedSize; ++size) {
                // Read again for each size, so that a wrong count is reported at the size that
                // caused it.
                size_t used = allocator->UsedBytes();
                int blocks = allocator->LiveBlockCount();
                void* first = CachedAllocate(size, alignment, kMemDefault);
                ASSERT_NE(nullptr, first);
                // Taken after the first block, which may have grown the registry's tables.
                size_t liveOverhead = allocator->OverheadBytes();
                EXPECT_EQ(used + size, allocator->UsedBytes()) << size;
                EXPECT_EQ(blocks + 1, allocator->LiveBlockCount()) << size;
                CachedFree(first, kMemDefault);
                // A cached block gives up its share of the overhead on release: the 16-byte header
                // and the padding, which is 31 bytes at alignment 16 and 23 at alignment 8.
                EXPECT_EQ(liveOverhead - (16 + alignment - 1), allocator->OverheadBytes()) << size << " at " << alignment;
                void* second = CachedAllocate(size, alignment, kMemDefault);
                EXPECT_EQ(first, second) << size << " at " << alignment;
                // The reused block is registered again at its old address, so it needs no new
                // table and the overhead is exactly what it was.
                EXPECT_EQ(liveOverhead, allocator->OverheadBytes()) << size << " at " << alignment;
                CachedFree(second, kMemDefault);
                EXPECT_EQ(used, allocator->UsedBytes()) << size;
                ASSERT_EQ(blocks, allocator->LiveBlockCount()) << size << " at " << alignment;
            }
        }
        // A reallocation to nothing keeps a block of the smallest class.
        void* block = CachedAllocate(24, 16, kMemDefault);
        int blocks = allocator->LiveBlockCount();
        void* empty = CachedReallocate(block, 0, 16, kMemDefault);
        ASSERT_NE(nullptr, empty);
        // The old block is exchanged for the small one, so the number of live blocks stays the
        // same.
        EXPECT_EQ(blocks, allocator->LiveBlockCount());
        CachedFree(empty, kMemDefault);
        EXPECT_EQ(blocks - 1, allocator->LiveBlockCount());
    });
}

TEST(ThreadCache, CountsStayExactWhenBlocksChangeThreadsAndThreadsEnd) {
    // Small and large sizes, plain and wide alignments: cached and uncached blocks.
    struct Request {
        size_t size;
        int alignment;
    };
    // One round asks for 7430 bytes in 7 blocks, so 20 rounds make 148600 bytes in 140 blocks.
    const Request requests[] = {{1, 16}, {24, 8}, {256, 16}, {1024, 16}, {1025, 16}, {100, 64}, {5000, 16}};
    constexpr int kRounds = 20;
    // The test's own list is a block of the same allocator: made before counting starts.
    std::vector<void*> blocks;
    // Room for all 140 pointers, so that push_back does not allocate between the snapshots.
    blocks.reserve(kRounds * (sizeof(requests) / sizeof(requests[0])));
    size_t total = 0;

    DefaultAllocator* allocator = CachedAllocator("ALLOC_DEFAULT");
    Counters before = Counters::Of(allocator);
    size_t peakBefore = allocator->PeakUsedBytes();
    RunOnFreshThread([&] {
        for (int round = 0; round < kRounds; ++round) {
            for (const Request& request : requests) {
                blocks.push_back(CachedAllocate(request.size, request.alignment, kMemDefault));
                total += request.size;
            }
        }
    });
    // The thread that allocated has ended, so what it had counted must have outlived it.
    Counters held = Counters::Of(allocator);
    EXPECT_EQ(before.used + total, held.used);
    EXPECT_EQ(before.blocks + static_cast<int>(blocks.size()), held.blocks);
    // A lower bound only: the peak may not fall below its earlier value or below what is in use
    // now.
    EXPECT_GE(allocator->PeakUsedBytes(), std::max(peakBefore, held.used));

    // Half go on another thread, which then ends; the rest here.
    size_t half = blocks.size() / 2;
    // These 70 blocks are released on a thread that did not allocate them, so its own share of the
    // bytes goes below zero.
    RunOnFreshThread([&] {
        for (size_t index = 0; index < half; ++index) {
            CachedFree(blocks[index], kMemDefault);
        }
    });
    for (size_t index = half; index < blocks.size(); ++index) {
        // Another label than the blocks were allocated with, which must make no difference to the
        // counts.
        CachedFree(blocks[index], kMemSTL);
    }
    EXPECT_EQ(before, Counters::Of(allocator));
}

// One thread hands blocks of a class out, another takes them back: each thread's share of
// the class's bytes drifts without bound, while their sum is the use. Shares past 2^47
// bytes each are read right only when they are added before they are decoded.
TEST(ThreadCache, ClassCountsOfTwoThreadsAddUpWhateverEachThreadHolds) {
    constexpr int64_t kHalfRange = int64_t(1) << 47;
    // Each row gives what the two slots are fed and what their sum must be. Used is handedOut less
    // takenBack, and blocks is fetched less held: in the second row 300 - 100 = 200 bytes and 16 -
    // 5 = 11 blocks.
    struct Case {
        int64_t handedOut;
        int64_t takenBack;
        int64_t fetched;
        int64_t held;
        int64_t narrow;
        int64_t used;
        int64_t blocks;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {300, 100, 16, 5, 2, 200, 11},
        {kHalfRange + 200, kHalfRange - 100, 16, 15, 1, 300, 1},
        {3 * kHalfRange + 7, 3 * kHalfRange, 32, 0, 0, 7, 32},
    };
    std::unique_ptr<ThreadCache::Slot[]> slots(new ThreadCache::Slot[2]);
    ThreadCache::Slot& giver = slots[0];
    ThreadCache::Slot& taker = slots[1];
    for (const Case& c : cases) {
        // The same two slots serve all rows, so the figures of the previous one must go first.
        giver.Clear();
        taker.Clear();
        // Both slots use the same bin, since only shares of one class may be added up. The giver's
        // bytes go up and its held count stays.
        giver.bins[3].Change(0, c.handedOut);
        ThreadCache::Slot::Add(giver.fetched, c.fetched);
        ThreadCache::Slot::Add(giver.narrow, c.narrow);
        // The taker holds the blocks it took back, and its bytes go down. In the third row the
        // shares are 2^47 + 200 and -(2^47 - 100), which together are 300.
        taker.bins[3].Change(c.held, -c.takenBack);

        AllocatorCounts sum;
        // Gathers the undecoded shares of both slots; ClassBytesOf is applied once, to the sum.
        uint64_t shiftedBytes = 0;
        giver.AddTo(sum, shiftedBytes);
        taker.AddTo(sum, shiftedBytes);
        EXPECT_EQ(c.used, ThreadCache::ClassBytesOf(shiftedBytes)) << c.handedOut;
        EXPECT_EQ(c.blocks, sum.blocks) << c.handedOut;
        // Narrow blocks cost the overhead of alignment 8, the remaining ones that of alignment 16:
        // 2 and 9 blocks in the second row.
        EXPECT_EQ(c.narrow * static_cast<int64_t>(ThreadCache::ClassOverhead(8)) +
                      (c.blocks - c.narrow) * static_cast<int64_t>(ThreadCache::ClassOverhead(16)),
                  sum.overhead)
            << c.handedOut;
    }
}

// Threads allocate blocks of many sizes, alignments and labels, hand them to one another
// to be checked, reallocated and freed, while another thread reads the counters and the
// out-of-memory overview. Every block keeps its contents, and every counter comes back.
TEST(ThreadCache, ManyThreadsSharingBlocksKeepEveryCounterExact) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 1500;
    // The data is filled with the pattern over its whole size, so that whichever thread holds the
    // block can check it without asking the one that wrote it.
    struct Block {
        unsigned char* data;
        size_t size;
        MemoryLabel label;
        unsigned char pattern;
    };
    // The mutex guards the list while the workers run. Other threads add to it and its own thread
    // empties it.
    struct Mailbox {
        std::mutex mutex;
        std::vector<Block> blocks;
    };
    // kMemTexture belongs to "ALLOC_GFX", so a block freed under a label drawn at random will
    // often meet an allocator that does not own it.
    const MemoryLabel labels[] = {kMemDefault, kMemNewDelete, kMemSTL, kMemTexture};
    DefaultAllocator* watched[] = {CachedAllocator("ALLOC_DEFAULT"), CachedAllocator("ALLOC_GFX")};
    // The test's own containers also live in "ALLOC_DEFAULT"; they are empty at both counts.
    Mailbox mailboxes[kThreads];
    std::vector<std::thread> threads;
    // Makes the storage for the thread objects before the first snapshot. It is still there at the
    // last one and so cancels out.
    threads.reserve(kThreads);
    Counters before[] = {Counters::Of(watched[0]), Counters::Of(watched[1])};

    // Counts the workers still in their loops; the reader goes on until it reaches zero.
    std::atomic<int> running{kThreads};
    std::atomic<int> corrupted{0};

    auto fill = [](const Block& block) { std::memset(block.data, block.pattern, block.size); };
    auto intact = [](const Block& block) {
        for (size_t index = 0; index < block.size; ++index) {
            if (block.data[index] != block.pattern) {
                return false;
            }
        }
        return true;
    };
    auto work = [&](int self) {
        // Seeded by the thread's number, so each worker draws a sequence of its own that does not
        // change from run to run. How the threads interleave still varies.
        std::mt19937 random(static_cast<unsigned>(self) * 7919u + 1u);
        std::vector<Block> own;
        for (int round = 0; round < kRounds; ++round) {
            // One draw in eight allows up to 4096 bytes, the rest up to 300, so small sizes
            // prevail but large ones are mixed in.
            size_t size = 1 + random() % (random() % 8 == 0 ? 4096 : 300);
            // 8, 16, 32 or 64.
            int alignment = 8 << (random() % 4);
            MemoryLabel label = labels[random() % 4];
            Block block{static_cast<unsigned char*>(CachedAllocate(size, alignment, label)),
                        size, label, static_cast<unsigned char>(random())};
            // Filled before it is handed over; the mailbox's lock then makes the contents visible
            // to the receiver.
            fill(block);
            if (random() % 2) {
                own.push_back(block);
            } else {
                // Any thread but this one: the offset runs from 1 to 5 modulo 6. Thread 5 reaches
                // 0 with the smallest draw and 4 with the largest.
                Mailbox& target = mailboxes[(self + 1 + random() % (kThreads - 1)) % kThreads];
                std::lock_guard<std::mutex> lock(target.mutex);
                target.blocks.push_back(block);
            }
            std::vector<Block> received;
            {
                std::lock_guard<std::mutex> lock(mailboxes[self].mutex);
                // Taken out in one swap, so that checking, reallocating and freeing happen without
                // the lock and senders are not held up.
                received.swap(mailboxes[self].blocks);
            }
            for (Block& other : received) {
                corrupted += !intact(other);
                if (random() % 3 == 0) {
                    size_t grown = 1 + random() % 2000;
                    other.data = static_cast<unsigned char*>(
                        CachedReallocate(other.data, grown, 16, kMemDefault));
                    // Only the bytes both sizes share are kept by a reallocation. From 300 to 50
                    // that is 50 bytes, from 100 to 2000 it is 100; the rest is undefined until
                    // the new fill.
                    other.size = std::min(other.size, grown);
                    corrupted += !intact(other);
                    other.size = grown;
                    other.pattern = static_cast<unsigned char>(random());
                    fill(other);
                    own.push_back(other);
                } else {
                    // Freed under another label than it was allocated with.
                    CachedFree(other.data, labels[random() % 4]);
                }
            }
            // Blocks gather over many rounds before they are released together, so frees come in
            // bursts and long after the allocation.
            if (own.size() > 64) {
                for (const Block& mine : own) {
                    corrupted += !intact(mine);
                    CachedFree(mine.data, mine.label);
                }
                own.clear();
            }
        }
        for (const Block& mine : own) {
            CachedFree(mine.data, mine.label);
        }
        --running;
    };

    for (int self = 0; self < kThreads; ++self) {
        threads.emplace_back(work, self);
    }
    std::thread reader([&] {
        int reports = 0;
        size_t sink = 0;
        while (running.load() > 0) {
            // Sums taken while blocks move between threads are not checked, only taken.
            for (const DefaultAllocator* allocator : watched) {
                // These reads must be sound while blocks are on the move, though the values mean
                // nothing exact.
                sink += allocator->UsedAndOverheadBytes() + allocator->PeakUsedBytes() +
                        static_cast<size_t>(allocator->LiveBlockCount());
            }
            if (reports < 3) {
                TestSupport::CapturedOutput output;
                // The request cannot be met, so the manager prints its overview while the workers
                // change the counters it reads. This goes through the manager in a sanitized build
                // too. Three times at most, as the workers may finish earlier.
                EXPECT_EQ(nullptr, AllocateMemory(kImpossibleSize, 16, kMemDefault, 0, __FILE__, __LINE__));
                EXPECT_NE(std::string::npos, output.text().find("[ ALLOC_DEFAULT ] used: "));
                ++reports;
            }
        }
        EXPECT_NE(sink, 1u);
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    // With every thread joined, the mailboxes can be read without their locks.
    reader.join();
    // Blocks still in the mailboxes of threads that ended first.
    for (Mailbox& mailbox : mailboxes) {
        for (const Block& block : mailbox.blocks) {
            corrupted += !intact(block);
            CachedFree(block.data, block.label);
        }
        // Swapping with an empty vector releases the storage. Calling clear would keep the
        // capacity, which is a block of the allocator being counted.
        std::vector<Block>().swap(mailbox.blocks);
    }

    EXPECT_EQ(0, corrupted.load());
    for (int index = 0; index < 2; ++index) {
        // Exact equality, although blocks were freed on other threads and under other labels, and
        // all the threads with their caches have ended.
        EXPECT_EQ(before[index], Counters::Of(watched[index])) << watched[index]->Name();
    }
}
