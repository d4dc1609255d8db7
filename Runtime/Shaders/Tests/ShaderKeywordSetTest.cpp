/*
 * Checks the bit set behind shader keywords: 64 indices, with others ignored on enabling, testing
 * and disabling.
 */
#include "Runtime/Shaders/ShaderKeywordSet.h"

#include <gtest/gtest.h>

TEST(ShaderKeywordSetTest, BitsSplitIntoTwoWordsAndIndicesPastTheLimitAreIgnored) {
    ShaderKeywordSet set;
    set.Enable(0);
    set.Enable(33);
    set.Enable(63);
    set.Enable(64);
    set.Enable(-1);
    EXPECT_EQ(1u, set.GetLowWord());
    // Index 33 is bit 1 of the high word and 63 is bit 31.
    EXPECT_EQ((1u << 1) | (1u << 31), set.GetHighWord());
    EXPECT_TRUE(set.IsEnabled(63));
    EXPECT_FALSE(set.IsEnabled(64));
    set.Disable(64);
    set.Disable(33);
    EXPECT_FALSE(set.IsEnabled(33));

    ShaderKeywordSet other;
    other.SetMask((uint64_t(1) << 63) | 1u);
    EXPECT_EQ(other, set);
    other.Disable(0);
    EXPECT_NE(other, set);
}
