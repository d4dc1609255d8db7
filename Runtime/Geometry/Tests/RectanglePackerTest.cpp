/*
 * Checks a rectangle packer that keeps free space as a binary tree of nodes. Insert either returns
 * the node that now holds the rectangle or null, splitting free leaves into left and right
 * children on the way. The small cases pin down split positions, padding, alignment and refusal of
 * bad input by looking at the tree itself. The last case packs many random sizes, sorted largest
 * first as a caller would, and checks only the outcome: inside the root, aligned and without
 * overlap.
 */
#include "Runtime/Geometry/RectanglePacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "Runtime/Math/Random.h"
#include "TestSupport/CapturedOutput.h"

namespace {

struct Placement {
    float x, y, width, height;
};

// Strict comparisons let neighbours share an edge: a rectangle ending at x = 32 does not overlap
// one starting at x = 32.
bool Overlap(const Placement& a, const Placement& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(RectanglePackerTest, ExactFitTakesTheRootWhole) {
    PackNode root;
    root.rect = Rectf(0, 0, 64, 64);
    PackNode* node = root.Insert(64, 64, 0, false);
    // The root itself is handed out, so the result can be a node the caller owns rather than a
    // child.
    ASSERT_EQ(&root, node);
    EXPECT_TRUE(root.used);
    EXPECT_EQ(nullptr, root.left);
    // A used leaf takes nothing more, however small the request.
    EXPECT_EQ(nullptr, root.Insert(1, 1, 0, false));
}

TEST(RectanglePackerTest, PaddingMustFit) {
    PackNode root;
    root.rect = Rectf(0, 0, 64, 64);
    // Padding counts once per axis: 64 + 2 exceeds 64, while 62 + 2 below fits exactly.
    EXPECT_EQ(nullptr, root.Insert(64, 64, 2, false));
    PackNode* node = root.Insert(62, 62, 2, false);
    ASSERT_EQ(&root, node);
}

TEST(RectanglePackerTest, SplitAcrossTheWidth) {
    PackNode root;
    root.rect = Rectf(0, 0, 128, 64);
    PackNode* first = root.Insert(32, 64, 0, false);
    ASSERT_NE(nullptr, first);
    // The spare width is 96 and the spare height 0, so the cut runs at x = 32 and the new
    // rectangle takes the left part.
    EXPECT_EQ(Rectf(0, 0, 32, 64), first->rect);
    ASSERT_NE(nullptr, root.right);
    EXPECT_EQ(Rectf(32, 0, 96, 64), root.right->rect);
    EXPECT_FALSE(root.right->used);
    PackNode* second = root.Insert(96, 64, 0, false);
    EXPECT_EQ(root.right, second);
    // Both halves are now used, so the search through the whole tree finds no leaf.
    EXPECT_EQ(nullptr, root.Insert(1, 1, 0, false));
}

TEST(RectanglePackerTest, AlignedSplitsStartOnMultiplesOfFour) {
    PackNode root;
    root.rect = Rectf(0, 0, 64, 64);
    PackNode* node = root.Insert(30, 30, 0, true);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(0.0f, node->rect.x);
    EXPECT_EQ(0.0f, node->rect.y);
    // First across the height (dw = dh), then across the width.
    ASSERT_NE(nullptr, root.right);
    // 30 is rounded up to 32, the next multiple of 4. The first cut leaves a 64 x 32 strip on the
    // left, and that strip is then cut at x = 32.
    EXPECT_EQ(32.0f, root.right->rect.y);
    ASSERT_NE(nullptr, root.left->right);
    EXPECT_EQ(32.0f, root.left->right->rect.x);
}

TEST(RectanglePackerTest, AlignedLeafWithLittleLeftIsTakenWhole) {
    PackNode root;
    root.rect = Rectf(0, 0, 33, 33);
    // 3 pixels spare each way is more than twice the padding but below the alignment.
    PackNode* node = root.Insert(30, 30, 1, true);
    // Splitting here would only leave a strip too thin for an aligned start, so the 33 x 33 root
    // is used for the 30 x 30 request.
    EXPECT_EQ(&root, node);
    EXPECT_EQ(nullptr, root.left);
}

TEST(RectanglePackerTest, ResetStartsAgain) {
    PackNode root;
    root.rect = Rectf(0, 0, 64, 64);
    ASSERT_NE(nullptr, root.Insert(20, 10, 0, false));
    ASSERT_NE(nullptr, root.Insert(20, 10, 0, false));
    // Reset drops the children and the used mark but keeps the root's rectangle, so the full 64 x
    // 64 fits again.
    root.Reset();
    EXPECT_FALSE(root.used);
    EXPECT_EQ(nullptr, root.left);
    EXPECT_EQ(nullptr, root.right);
    EXPECT_EQ(Rectf(0, 0, 64, 64), root.rect);
    EXPECT_EQ(&root, root.Insert(64, 64, 0, false));
}

TEST(RectanglePackerTest, BadSizesAreRefused) {
    PackNode root;
    root.rect = Rectf(0, 0, 64, 64);
    TestSupport::CapturedOutput captured;
    EXPECT_EQ(nullptr, root.Insert(-4, 10, 0, false));
    EXPECT_EQ(nullptr, root.Insert(std::numeric_limits<float>::quiet_NaN(), 10, 0, false));
    EXPECT_EQ(nullptr, root.Insert(10, 10, std::numeric_limits<float>::infinity(), false));
    // The sizes are rejected before any split, so a bad request leaves the tree as it was.
    EXPECT_EQ(nullptr, root.left);
    EXPECT_NE(std::string::npos, captured.text().find("PackNode::Insert"));
}

TEST(RectanglePackerTest, FarOffNodesDoNotSplitForever) {
    // At x = 2^24 floats are 2 apart: x + 11 rounds to x + 12, so the first leaf of a split
    // would be the whole node again, every time.
    PackNode root;
    root.rect = Rectf(16777216.0f, 0, 12, 64);
    // The whole node is handed out instead of being split, which ends the descent.
    EXPECT_EQ(&root, root.Insert(11, 64, 0, false));
    EXPECT_EQ(nullptr, root.left);
}

TEST(RectanglePackerTest, SortByAreaPutsTheLargestFirst) {
    std::vector<std::pair<int, int>> sizes = {{16, 16}, {64, 8}, {8, 8}};
    std::vector<int> order = {0, 1, 2};
    // The comparator sorts indices, not sizes, and looks the sizes up: areas 256, 512 and 64 give
    // the order 1, 0, 2.
    std::sort(order.begin(), order.end(), SortTexturesByArea(sizes));
    EXPECT_EQ((std::vector<int>{1, 0, 2}), order);
}

TEST(RectanglePackerTest, PackedRectanglesNeverOverlap) {
    Random random(61);
    for (int round = 0; round < 40; ++round) {
        // Odd rounds align and the padding runs through 0, 1 and 2, so six rounds cover every
        // pairing of the two settings.
        bool align = round % 2 == 1;
        float padding = static_cast<float>(round % 3);
        std::vector<std::pair<int, int>> sizes;
        for (int i = 0; i < 60; ++i) sizes.push_back({random.RangeInt(1, 40), random.RangeInt(1, 40)});
        std::vector<int> order(sizes.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), SortTexturesByArea(sizes));

        PackNode root;
        root.rect = Rectf(0, 0, 256, 256);
        std::vector<Placement> placed;
        for (int index : order) {
            float width = static_cast<float>(sizes[index].first);
            float height = static_cast<float>(sizes[index].second);
            PackNode* node = root.Insert(width, height, padding, align);
            // Not everything has to fit: 60 sizes near 40 x 40 would need about 96000 of the 65536
            // units available.
            if (!node) continue;
            // Uses the requested size, not the node's, because a leaf may be larger than what was
            // put into it.
            Placement p = {node->rect.x, node->rect.y, width, height};
            EXPECT_GE(p.x, 0.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.x + p.width, 256.0f);
            EXPECT_LE(p.y + p.height, 256.0f);
            if (align) {
                EXPECT_EQ(0, static_cast<int>(p.x) % 4);
                EXPECT_EQ(0, static_cast<int>(p.y) % 4);
            }
            for (const Placement& other : placed) {
                ASSERT_FALSE(Overlap(p, other)) << "round " << round << " at " << p.x << "," << p.y;
            }
            placed.push_back(p);
        }
        // Without a lower bound on the number placed, a packer that refused everything would pass
        // the checks above.
        EXPECT_GT(placed.size(), 20u) << round;
    }
}

}  // namespace
