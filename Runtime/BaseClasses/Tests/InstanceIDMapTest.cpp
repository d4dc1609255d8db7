#include "Runtime/BaseClasses/InstanceIDMap.h"

#include <gtest/gtest.h>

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

// A lookup that another thread's rebuild overtakes still walks the table it started on: the
// replaced table stays whole, with every entry it held, until it is freed.
TEST(InstanceIDMap, ATableARebuildReplacedStaysReadableUntilFreed) {
    InstanceIDMap map;
    for (int i = 1; i <= 16; ++i) {
        map.Insert(2 * i, Fake(i));
    }
    EXPECT_EQ(0u, map.RetiredTableCount());
    map.Insert(34, Fake(17));
    map.Erase(2);
    for (int i = 18; i <= 40; ++i) {
        map.Insert(2 * i, Fake(i));
    }
    EXPECT_EQ(2u, map.RetiredTableCount());
    map.FreeRetiredTables();
    EXPECT_EQ(0u, map.RetiredTableCount());
    EXPECT_EQ(nullptr, map.Find(2));
    for (int i = 2; i <= 40; ++i) {
        EXPECT_EQ(Fake(i), map.Find(2 * i)) << i;
    }
}
