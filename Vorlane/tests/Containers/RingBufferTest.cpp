/*
 * Checks that RingBuffer keeps the newest entries up to its capacity and reads them by age, where
 * goBack(0) is the latest push. Changing the capacity empties the ring, while a capacity below one
 * is refused with a logged error.
 */
#include "Containers/RingBuffer.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using Vorlane::RingBuffer;

namespace {

TEST(RingBufferTest, GoesBackFromTheNewestEntry) {
    RingBuffer<int> ring(3);
    for (int v = 1; v <= 4; ++v) {
        ring.push(v);
    }
    EXPECT_EQ(3, ring.size());
    // The fourth push overwrote the 1, leaving 4, 3 and 2.
    EXPECT_EQ(4, ring.goBack(0));
    EXPECT_EQ(3, ring.goBack(1));
    EXPECT_EQ(2, ring.goBack(2));
}

TEST(RingBufferTest, ClearAndSetCapacityDropEntries) {
    RingBuffer<int> ring;
    EXPECT_EQ(5, ring.capacity());
    ring.push(1);
    ring.push(2);
    ring.clear();
    ring.push(9);
    EXPECT_EQ(1, ring.size());
    EXPECT_EQ(9, ring.goBack(0));

    ring.setCapacity(2);
    EXPECT_EQ(0, ring.size());
    ring.push(5);
    ring.push(6);
    ring.push(7);
    EXPECT_EQ(2, ring.size());
    EXPECT_EQ(6, ring.goBack(1));
}

TEST(RingBufferTest, CapacityBelowOneIsRefused) {
    VorlaneTest::LogCapture log;
    RingBuffer<int> ring(0);
    EXPECT_EQ(1, ring.capacity());
    ring.push(4);
    EXPECT_EQ(4, ring.goBack(0));

    ring.setCapacity(-3);
    EXPECT_EQ(1, ring.capacity());
    // The refused call leaves the ring untouched, so the 4 pushed before is still held.
    EXPECT_EQ(1, ring.size());
    EXPECT_EQ(2u, log.errorCount());
}

TEST(RingBufferDeathTest, AgeOfCountOrMoreStops) {
    RingBuffer<int> ring(3);
    for (int v = 1; v <= 4; ++v) {
        ring.push(v);
    }
    // With three entries the valid ages are 0 to 2.
    EXPECT_DEATH((void)ring.goBack(3), "a < mCount");
}

}  // namespace
