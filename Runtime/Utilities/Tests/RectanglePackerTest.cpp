/*
 * Packs rectangles into an area set by Reset and checks where Insert puts each one, or that it
 * refuses. Every accepted insert uses up part of the remaining space, so the order of calls
 * decides the positions.
 */
#include "Runtime/Utilities/RectanglePacker.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RectanglePackerTest, PlacesRectanglesUntilTheAreaIsFull) {
    struct Case {
        const char* what;
        float padding;
        bool alignTo4;
        // Padding is added to the size and stays in the returned rectangle: 4 + 1 gives 5 by 5,
        // and the 3 units left in the 8 by 8 area cannot take another.
        std::vector<Rectf> expected;  // a zero rectangle where the insert fails
    } cases[] = {
        {"four quarters, then no room", 0, false,
         {Rectf(0, 0, 4, 4), Rectf(4, 0, 4, 4), Rectf(0, 4, 4, 4), Rectf(4, 4, 4, 4), Rectf()}},
        {"padding of 1 leaves no room for a second", 1, false,
         {Rectf(0, 0, 5, 5), Rectf(), Rectf()}},
        {"negative padding counts as none", -2, false,
         {Rectf(0, 0, 4, 4), Rectf(4, 0, 4, 4), Rectf(0, 4, 4, 4), Rectf(4, 4, 4, 4), Rectf()}},
    };
    for (const Case& c : cases) {
        RectanglePacker packer;
        packer.Reset(Rectf(0, 0, 8, 8));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Rectf placed;
            bool fits = packer.Insert(4, 4, c.padding, c.alignTo4, placed);
            // An expected width of zero stands for a refusal, and the output rectangle is then not
            // looked at.
            EXPECT_EQ(c.expected[i].width > 0, fits) << c.what << " #" << i;
            if (fits) {
                EXPECT_EQ(c.expected[i], placed) << c.what << " #" << i;
            }
        }
    }
}

TEST(RectanglePackerTest, AlignedSplitsStartOnMultiplesOfFour) {
    RectanglePacker packer;
    packer.Reset(Rectf(0, 0, 16, 8));
    Rectf first;
    Rectf second;
    // The width 5 is rounded up to a split at 8, so the next rectangle starts at x = 8 and
    // receives that node's full width of 8.
    ASSERT_TRUE(packer.Insert(5, 8, 0, true, first));
    ASSERT_TRUE(packer.Insert(5, 8, 0, true, second));
    EXPECT_EQ(0.0f, first.x);
    // The leftover 3 columns beside the aligned split cannot be used and go with the node.
    EXPECT_EQ(Rectf(8, 0, 8, 8), second);
    Rectf third;
    EXPECT_FALSE(packer.Insert(5, 8, 0, true, third));
}

TEST(RectanglePackerTest, NothingFitsBeforeReset) {
    RectanglePacker packer;
    Rectf placed;
    EXPECT_FALSE(packer.Insert(1, 1, 0, false, placed));
}
