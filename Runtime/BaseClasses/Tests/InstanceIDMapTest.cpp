#include "Runtime/BaseClasses/InstanceIDMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

Object* Fake(int n) { return reinterpret_cast<Object*>(static_cast<uintptr_t>(16 * (n + 1))); }

}  // namespace

TEST(InstanceIDMap, GrowsWhenTheNextEntryPassesHalfTheBuckets) {
    InstanceIDMap map;
    for (int i = 1; i <= 16; ++i) {
        map.Insert(2 * i, Fake(i));
    }
    EXPECT_EQ(32u, map.BucketCount());
    map.Insert(34, Fake(17));
    EXPECT_EQ(64u, map.BucketCount());
    for (int i = 1; i <= 17; ++i) {
        EXPECT_EQ(Fake(i), map.Find(2 * i)) << i;
    }
}

TEST(InstanceIDMap, ShrinksOnTheInsertAfterErasingBelowAFifth) {
    InstanceIDMap map;
    for (int i = 1; i <= 17; ++i) {
        map.Insert(2 * i, Fake(i));
    }
    ASSERT_EQ(64u, map.BucketCount());
    // 12 live entries are not below 0.2 x 64 = 12: no shrink yet.
    for (int i = 1; i <= 5; ++i) {
        map.Erase(2 * i);
    }
    map.Insert(100, Fake(50));
    map.Erase(100);
    map.Insert(102, Fake(51));
    EXPECT_EQ(64u, map.BucketCount());
    // 11 live entries before the insert: halved to 32, deleted markers dropped.
    map.Erase(102);
    map.Erase(12);
    map.Insert(104, Fake(52));
    EXPECT_EQ(32u, map.BucketCount());
    EXPECT_EQ(12u, map.LiveCount());
    EXPECT_EQ(12u, map.UsedCount());
    EXPECT_EQ(Fake(52), map.Find(104));
    EXPECT_EQ(Fake(17), map.Find(34));
}

TEST(InstanceIDMap, StartsLargeForLoading) {
    InstanceIDMap map(131072);
    EXPECT_EQ(131072u, map.BucketCount());
    InstanceIDMap rounded(100);
    EXPECT_EQ(128u, rounded.BucketCount());
}

TEST(InstanceIDMap, ErasedSlotsAreReusedAndMarkersAreNoKeys) {
    InstanceIDMap map;
    map.Insert(-12, Fake(1));
    EXPECT_FALSE(map.Insert(-12, Fake(2)));
    EXPECT_EQ(Fake(1), map.Find(-12));
    EXPECT_TRUE(map.Erase(-12));
    EXPECT_EQ(nullptr, map.Find(-12));
    EXPECT_EQ(1u, map.UsedCount());
    map.Insert(-12, Fake(3));
    EXPECT_EQ(1u, map.UsedCount());
    EXPECT_EQ(Fake(3), map.Find(-12));

    EXPECT_EQ(nullptr, map.Find(InstanceIDMap::kEmptyKey));
    EXPECT_EQ(nullptr, map.Find(InstanceIDMap::kDeletedKey));
    EXPECT_FALSE(map.Erase(InstanceIDMap::kDeletedKey));
}

TEST(InstanceIDMap, IterationSkipsErasedEntries) {
    InstanceIDMap map;
    for (int i = 1; i <= 10; ++i) {
        map.Insert(2 * i, Fake(i));
    }
    map.Erase(4);
    int visited = 0;
    map.ForEach([&](int32_t key, Object*) {
        ++visited;
        EXPECT_NE(4, key);
    });
    EXPECT_EQ(9, visited);
}

TEST(InstanceIDMap, HashMixesTheId) {
    // Robert Jenkins' six-step mix.
    EXPECT_EQ(0x6B4ED927u, InstanceIDMap::Hash(0));
    EXPECT_NE(InstanceIDMap::Hash(2), InstanceIDMap::Hash(4));
}

// A walk that a rebuild overtakes goes on over the table it started on: the replaced table
// stays whole, with every entry it held, and is not freed while a counted reader is inside.
TEST(InstanceIDMap, ATableARebuildReplacedStaysReadableUntilFreed) {
    InstanceIDMap map;
    for (int i = 1; i <= 16; ++i) {
        map.Insert(2 * i, Fake(i));
    }
    std::vector<int32_t> seen;
    int next = 17;
    map.EnterReader();
    map.ForEach([&](int32_t key, Object* object) {
        seen.push_back(key);
        EXPECT_EQ(Fake(key / 2), object) << key;
        // The first insert rebuilds; the walk then reads the retired table.
        map.Insert(2 * next, Fake(next));
        ++next;
        map.FreeRetiredTables();
    });
    EXPECT_EQ(1u, map.RetiredTableCount());
    map.LeaveReader();
    std::sort(seen.begin(), seen.end());
    std::vector<int32_t> held;
    for (int i = 1; i <= 16; ++i) held.push_back(2 * i);
    EXPECT_EQ(held, seen);
    map.FreeRetiredTables();
    EXPECT_EQ(0u, map.RetiredTableCount());
    for (int i = 1; i < next; ++i) {
        EXPECT_EQ(Fake(i), map.Find(2 * i)) << i;
    }
}

// One thread erases an id and inserts another into the same bucket, then the first again,
// while another looks the first up: it finds the first id's object or nothing, never the
// other's.
TEST(InstanceIDMap, ALookupNeverAnswersTheObjectOfAnotherIdInItsBucket) {
    InstanceIDMap map;
    const int32_t first = 2;
    int32_t other = 4;
    const uint32_t mask = static_cast<uint32_t>(map.BucketCount() - 1);
    while ((InstanceIDMap::Hash(static_cast<uint32_t>(other)) & mask) !=
           (InstanceIDMap::Hash(static_cast<uint32_t>(first)) & mask)) {
        other += 2;
    }
    map.Insert(first, Fake(1));
    std::atomic<int> rounds{0};
    const int kRounds = 100000;
    std::thread writer([&] {
        for (int round = 0; round < kRounds; ++round) {
            map.Erase(first);
            map.Insert(other, Fake(2));
            map.Erase(other);
            map.Insert(first, Fake(1));
            rounds.store(round + 1, std::memory_order_relaxed);
        }
    });
    while (rounds.load(std::memory_order_relaxed) == 0) std::this_thread::yield();
    int wrong = 0;
    int found = 0;
    while (rounds.load(std::memory_order_relaxed) < kRounds) {
        Object* object = map.Find(first);
        wrong += object != nullptr && object != Fake(1) ? 1 : 0;
        found += object == Fake(1) ? 1 : 0;
    }
    writer.join();
    EXPECT_EQ(0, wrong) << "found " << found;
    EXPECT_EQ(32u, map.BucketCount());
}
