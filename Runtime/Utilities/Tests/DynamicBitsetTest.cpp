#include "Runtime/Utilities/DynamicBitset.h"

#include <gtest/gtest.h>

TEST(DynamicBitset, GrowingWithSetBitsSetsOnlyTheNewOnes) {
    DynamicBitset bits(8);
    bits.Resize(40, true);
    ASSERT_EQ(40u, bits.size());
    ASSERT_EQ(2u, bits.WordCount());
    for (size_t index = 0; index < 40; ++index) {
        EXPECT_EQ(index >= 8, bits.test(index)) << index;
    }
    EXPECT_EQ(0xFFFFFF00u, bits.Words()[0]);
    EXPECT_EQ(0x000000FFu, bits.Words()[1]);  // bits 40 to 63 stay clear
}

TEST(DynamicBitset, ResizeKeepsTheBitsBelowTheNewCount) {
    DynamicBitset bits(70);
    for (size_t index : {0u, 31u, 32u, 65u, 69u}) {
        bits.set(index);
    }
    bits.Resize(66, true);
    EXPECT_TRUE(bits[0]);
    EXPECT_TRUE(bits[31]);
    EXPECT_TRUE(bits[65]);
    EXPECT_FALSE(bits[64]);
    EXPECT_EQ(0x2u, bits.Words()[2]);  // bit 69 is gone with the count

    bits.Resize(100, false);
    EXPECT_FALSE(bits[69]);
    EXPECT_FALSE(bits[99]);

    bits.Resize(0);
    EXPECT_EQ(0u, bits.size());
    EXPECT_EQ(nullptr, bits.Words());
}

TEST(DynamicBitset, BitReferencesSetAndClear) {
    DynamicBitset bits(33);
    bits[32] = true;
    bits[1] = bits[32];
    EXPECT_TRUE(bits.test(1));
    bits[32] = false;
    bits.reset(1);
    EXPECT_EQ(0u, bits.Words()[0]);
    EXPECT_EQ(0u, bits.Words()[1]);

    DynamicBitset copy(bits);
    copy.set(5);
    EXPECT_FALSE(bits.test(5));
    bits = copy;
    EXPECT_TRUE(bits.test(5));
}
