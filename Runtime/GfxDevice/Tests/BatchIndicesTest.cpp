/*
 * Checks how the 16-bit indices of several meshes are gathered in one buffer, as plain lists or as
 * strips joined by repeated indices. The static function takes the buffer's start and its current
 * count and returns the new total, while the dynamic one takes the place to write at and returns
 * just what it added. Both answer -1 when the room given is too small.
 */
#include "Runtime/GfxDevice/BatchIndices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef std::vector<uint16_t> Indices;

TEST(BatchIndicesTest, StaticBatchJoinsStripsWithDegenerates) {
    Indices dest(16, 0xFFFF);
    const uint16_t first[3] = {0, 1, 2};
    const uint16_t second[4] = {5, 6, 7, 8};
    int count = AppendIndicesForStaticBatch(dest.data(), 0, 16, first, 3, true);
    ASSERT_EQ(4, count);
    count = AppendIndicesForStaticBatch(dest.data(), count, 16, second, 4, true);
    // The first strip's odd length was evened out by repeating its 2, which keeps the winding of
    // the strip after it. The join then adds 2 and 5 before the four indices: 4 + 2 + 4 = 10.
    ASSERT_EQ(10, count);
    EXPECT_EQ(Indices({0, 1, 2, 2, 2, 5, 5, 6, 7, 8}), Indices(dest.begin(), dest.begin() + count));
}

TEST(BatchIndicesTest, StaticBatchListsAreAppendedAsStored) {
    Indices dest(8);
    const uint16_t triangle[3] = {4, 5, 6};
    int count = AppendIndicesForStaticBatch(dest.data(), 0, 8, triangle, 3, false);
    count = AppendIndicesForStaticBatch(dest.data(), count, 8, triangle, 3, false);
    EXPECT_EQ(Indices({4, 5, 6, 4, 5, 6}), Indices(dest.begin(), dest.begin() + count));
}

TEST(BatchIndicesTest, WhatWouldPassTheCapacityIsRefusedUntouched) {
    struct Case {
        int count, capacity, n;
        bool strips;
        int expected;
    };
    // The fifth case adds up as 4 present, 2 for the join, 3 indices and 1 repeat, which fills the
    // capacity of 10; the sixth has one entry less and is refused.
    const Case cases[] = {
        {0, 6, 6, false, 6},   // exactly full
        {1, 6, 6, false, -1},  // one past
        {0, 4, 3, true, 4},    // odd strip with its repeat
        {0, 3, 3, true, -1},   // the repeat would not fit
        {4, 10, 3, true, 10},  // join, strip and repeat
        {4, 9, 3, true, -1},
    };
    const uint16_t source[6] = {1, 2, 3, 4, 5, 6};
    for (const Case& c : cases) {
        // Four entries past the capacity hold a marker that the source does not contain, so a
        // write beyond the end shows up.
        Indices dest(c.capacity + 4, 0xABCD);
        const int result = AppendIndicesForStaticBatch(dest.data(), c.count, c.capacity, source, c.n, c.strips);
        EXPECT_EQ(c.expected, result) << c.count << " " << c.capacity << " " << c.n;
        if (result < 0) {
            for (int i = c.count; i < static_cast<int>(dest.size()); ++i) EXPECT_EQ(0xABCD, dest[i]);
        }
        for (int i = c.capacity; i < static_cast<int>(dest.size()); ++i) EXPECT_EQ(0xABCD, dest[i]);
    }
}

TEST(BatchIndicesTest, DynamicBatchShiftsIndicesToWhereTheMeshStarts) {
    Indices dest(16);
    const uint16_t triangle[3] = {0, 1, 2};
    int written = OffsetIndicesForDynamicBatch(dest.data(), 16, triangle, 3, 0, 0, 0, false);
    ASSERT_EQ(3, written);
    // The destination pointer and the capacity move on by the 3 indices already written; the last
    // two numbers are the vertices and indices the batch holds so far.
    written = OffsetIndicesForDynamicBatch(dest.data() + 3, 13, triangle, 3, 0, 3, 3, false);
    ASSERT_EQ(3, written);
    EXPECT_EQ(Indices({0, 1, 2, 3, 4, 5}), Indices(dest.begin(), dest.begin() + 6));

    // Indices that count from the mesh's first vertex 10 land at the batch's vertex 3.
    const uint16_t offsetTriangle[3] = {10, 11, 12};
    // Each index becomes index - 10 + 3, so 10, 11, 12 turn into 3, 4, 5.
    written = OffsetIndicesForDynamicBatch(dest.data() + 6, 10, offsetTriangle, 3, 10, 3, 6, false);
    EXPECT_EQ(Indices({3, 4, 5}), Indices(dest.begin() + 6, dest.begin() + 9));
}

TEST(BatchIndicesTest, DynamicBatchJoinsStrips) {
    Indices dest(16);
    const uint16_t strip[4] = {0, 1, 2, 3};
    int written = OffsetIndicesForDynamicBatch(dest.data(), 16, strip, 4, 0, 0, 0, true);
    ASSERT_EQ(4, written);
    written = OffsetIndicesForDynamicBatch(dest.data() + 4, 12, strip, 4, 0, 4, 4, true);
    ASSERT_EQ(6, written);
    EXPECT_EQ(Indices({0, 1, 2, 3, 3, 4, 4, 5, 6, 7}), Indices(dest.begin(), dest.begin() + 10));
    // Join and strip need 2 + 4 = 6 entries and 5 are left.
    EXPECT_EQ(-1, OffsetIndicesForDynamicBatch(dest.data() + 10, 5, strip, 4, 0, 8, 10, true));

    // Vertices but no index yet: no join reads in front of the chunk.
    Indices fresh(8, 0xABCD);
    // Writing starts one entry in, so a join made here by mistake would copy the marker 0xABCD
    // into the output.
    written = OffsetIndicesForDynamicBatch(fresh.data() + 1, 7, strip, 4, 0, 4, 0, true);
    EXPECT_EQ(4, written);
    EXPECT_EQ(Indices({0xABCD, 4, 5, 6, 7}), Indices(fresh.begin(), fresh.begin() + 5));
}

}  // namespace
