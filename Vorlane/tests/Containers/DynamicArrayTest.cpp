/*
 * Checks how DynamicArray grows, resizes and travels through a byte buffer. The serialised form is
 * a 4-byte count followed by the raw elements, and the reading constructor advances the caller's
 * offset, so several arrays can be read back to back in the order they were written. A form that
 * doesn't fit the stated length yields an empty, usable array and one logged error.
 */
#include "Containers/DynamicArray.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using Vorlane::DynamicArray;

namespace {

// A 24-byte element like a curve key.
struct Key {
    float time;
    float value;
    float inTangent;
    float outTangent;
    int kind;
    int flags;
};
// The byte counts in the round-trip test depend on this size.
static_assert(sizeof(Key) == 24, "curve keys are 24 bytes");

Key key(float t) { return Key{t, t * 2.0f, 0.0f, 0.0f, 1, 0}; }

TEST(DynamicArrayTest, GrowsByDoublingFromFour) {
    DynamicArray<int> array;
    EXPECT_EQ(0u, array.size());
    EXPECT_EQ(4u, array.capacity());
    for (int i = 0; i < 5; ++i) {
        array.push_back(i * 10);
    }
    EXPECT_EQ(5u, array.size());
    // The fifth element doesn't fit the initial four slots, so the capacity doubles to 8.
    EXPECT_EQ(8u, array.capacity());
    EXPECT_EQ(40, array[4]);

    array.reserve(6);
    EXPECT_EQ(8u, array.capacity());
    array.reserve(20);
    // Unlike push_back, reserve takes the requested capacity exactly, and a request below the
    // present one changes nothing.
    EXPECT_EQ(20u, array.capacity());
    EXPECT_EQ(30, array[3]);
}

TEST(DynamicArrayTest, ResizeShrinksAndFills) {
    DynamicArray<int> array;
    array.push_back(1);
    array.push_back(2);
    array.resize(5, 9);
    ASSERT_EQ(5u, array.size());
    // Resizing also grows to exactly the size asked for; only the new slots, 2 to 4, take the fill
    // value.
    EXPECT_EQ(5u, array.capacity());
    EXPECT_EQ(2, array[1]);
    EXPECT_EQ(9, array[4]);
    array.resize(0, 0);
    EXPECT_EQ(0u, array.size());
}

TEST(DynamicArrayTest, SerialisedFormRoundTripsThroughOneRunningOffset) {
    DynamicArray<Key> keys;
    for (int i = 0; i < 3; ++i) {
        keys.push_back(key(static_cast<float>(i)));
    }
    DynamicArray<int> ints;
    ints.push_back(-5);
    // 4 bytes of count plus 3 * 24 bytes of keys make 76.
    EXPECT_EQ(76u, keys.getWriteSize());

    std::vector<char> buffer(100 + keys.getWriteSize() + ints.getWriteSize());
    EXPECT_EQ(76u, keys.writeToBuffer(buffer.data() + 100));
    ints.writeToBuffer(buffer.data() + 176);

    uint32_t offset = 100;
    DynamicArray<Key> readKeys(buffer.data(), offset, static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(176u, offset);
    ASSERT_EQ(3u, readKeys.size());
    EXPECT_EQ(3u, readKeys.capacity());
    EXPECT_EQ(4.0f, readKeys[2].value);
    DynamicArray<int> readInts(buffer.data(), offset, static_cast<uint32_t>(buffer.size()));
    // The second read starts where the first ended: 176 + 4 + 4 = 184.
    EXPECT_EQ(184u, offset);
    ASSERT_EQ(1u, readInts.size());
    EXPECT_EQ(-5, readInts[0]);
}

TEST(DynamicArrayTest, FormLongerThanTheBufferIsRefused) {
    struct Case {
        const char* name;
        uint32_t count;
        uint32_t bufferLength;
        uint32_t offset;
    };
    // Three ints need 16 bytes where 12 are stated. For 0x40000001 ints the byte size wraps to 4
    // in 32 bits, so a check done in that width would let it through.
    const Case cases[] = {
        {"count beyond the end", 3, 4 + 2 * 4, 0},
        {"count that overflows 32 bits", 0x40000001u, 64, 0},
        {"no room for the count", 1, 3, 0},
        {"offset past the end", 0, 8, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buffer(64, 0);
        std::memcpy(buffer.data(), &c.count, 4);
        VorlaneTest::LogCapture log;
        uint32_t offset = c.offset;
        DynamicArray<int> array(buffer.data(), offset, c.bufferLength);
        // A refused read leaves the offset where it was.
        EXPECT_EQ(c.offset, offset);
        EXPECT_EQ(0u, array.size());
        EXPECT_EQ(1u, log.errorCount());
        array.push_back(1);  // still usable
        EXPECT_EQ(1u, array.size());
    }
}

TEST(DynamicArrayTest, ArrayReadWithCountZeroCanGrow) {
    const uint32_t zero = 0;
    char buffer[4];
    std::memcpy(buffer, &zero, 4);
    uint32_t offset = 0;
    DynamicArray<int> array(buffer, offset, sizeof(buffer));
    EXPECT_EQ(4u, offset);
    EXPECT_EQ(0u, array.capacity());
    array.push_back(3);
    // Doubling a capacity of 0 would stay at 0, so growth has to start from 4 here.
    EXPECT_EQ(4u, array.capacity());
    EXPECT_EQ(3, array[0]);
}

TEST(DynamicArrayDeathTest, IndexOutsideTheSizeStops) {
    DynamicArray<int> array;
    array.push_back(1);
    // Slot 1 lies within the capacity of 4, but the check is against the size.
    EXPECT_DEATH((void)array[1], "n < mSize");
}

}  // namespace
