/*
 * Checks a radix sorter and a builder that turns a triangle list into one long strip. The sorter
 * gives its result as ranks, the input indices in sorted order, and these carry over to the next
 * sort of the same length. The builder needs Init, which links neighbouring triangles, before
 * Compute, which fills the result; the tests then expand the strip and compare its triangles with
 * the input.
 */
#include "Runtime/Filters/Mesh/Stripifier.h"

#include "Runtime/Filters/Mesh/RadixSorter.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The less important key goes first, and the second sort keeps that order among equal keys.
// Sorting by secondary gives 0, 3, 1, 2, 4; sorting by primary then takes 4, then 3 and 1, then 0
// and 2.
TEST(RadixSorter, SortsStablyAndKeepsItsRanksBetweenSorts) {
    const uint32_t primary[] = {2, 1, 2, 1, 0};
    const uint32_t secondary[] = {0, 1, 1, 0, 1};
    RadixSorter sorter;
    ASSERT_TRUE(sorter.Sort(secondary, 5));
    ASSERT_TRUE(sorter.Sort(primary, 5));
    // By primary, then secondary, then input order.
    const std::vector<uint32_t> expected = {4, 3, 1, 0, 2};
    EXPECT_EQ(std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + 5), expected);
}

// The third argument asks for signed order. Taken as unsigned, the two negative keys would come
// last.
TEST(RadixSorter, SignedKeysPutNegativesFirst) {
    const int32_t keys[] = {3, -1, 0x01000000, -0x7FFFFFFF, 0};
    RadixSorter sorter;
    ASSERT_TRUE(sorter.Sort(reinterpret_cast<const uint32_t*>(keys), 5, true));
    const std::vector<uint32_t> expected = {3, 1, 4, 0, 2};
    EXPECT_EQ(std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + 5), expected);
}

// Old ranks run up to 5 and cannot seed a sort of three keys. Had their descending order survived,
// the equal keys would come out as 1, 0 instead of 0, 1.
TEST(RadixSorter, AnInputOfAnotherLengthStartsFromTheIdentity) {
    RadixSorter sorter;
    const uint32_t longer[] = {5, 4, 3, 2, 1, 0};
    ASSERT_TRUE(sorter.Sort(longer, 6));
    const uint32_t shorter[] = {1, 1, 0};
    ASSERT_TRUE(sorter.Sort(shorter, 3));
    const std::vector<uint32_t> expected = {2, 0, 1};
    EXPECT_EQ(std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + 3), expected);
}

TEST(Stripifier, AdjacencyLinksSharedEdgesWithTheNeighboursEdgeNumber) {
    const uint16_t list[] = {0, 1, 2, 2, 1, 3};
    Stripifier stripifier;
    // The count is in triangles. The list goes into the 16-bit or the 32-bit argument, and the
    // other one is null.
    ASSERT_TRUE(stripifier.Init(2, list, nullptr));
    const Stripifier::AdjacentTriangle* t = stripifier.GetAdjacency();
    // Edge (1, 2) is edge 2 (B, C) of the first triangle and edge 0 (A, B) of the second.
    EXPECT_EQ(t[0].link[2], 1u | (0u << 30));
    // A link holds the neighbour's triangle index in the low bits and the neighbour's edge number
    // from bit 30 up.
    EXPECT_EQ(t[1].link[0], 0u | (2u << 30));
    EXPECT_EQ(t[0].link[0], Stripifier::kNoLink);
    EXPECT_EQ(t[1].link[1], Stripifier::kNoLink);
}

// Three triangles share edge (0, 1), but a triangle has one link per edge, so Init fails and
// Compute must still refuse afterwards.
TEST(Stripifier, ComputeFailsWithoutInit) {
    Stripifier stripifier;
    StripifierResult result;
    EXPECT_FALSE(stripifier.Compute(result));
    const uint32_t list[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    EXPECT_FALSE(stripifier.Init(3, nullptr, list));
    EXPECT_FALSE(stripifier.Compute(result));
}

TEST(Stripifier, SeparateTrianglesJoinWithADegenerateStep) {
    const uint32_t list[] = {0, 1, 2, 3, 4, 5};
    Stripifier stripifier;
    ASSERT_TRUE(stripifier.Init(2, nullptr, list));
    StripifierResult result;
    ASSERT_TRUE(stripifier.Compute(result));
    EXPECT_EQ(result.stripCount, 2u);
    const std::vector<uint32_t> joined(result.indices, result.indices + result.lengths[0]);
    // Last of the first strip and first of the second repeated, plus one for the odd length.
    ASSERT_EQ(joined.size(), 9u);
    // Indices 3 to 5 are the joint. The second strip then starts at index 6, an even position,
    // which keeps its winding.
    EXPECT_EQ(joined[3], joined[2]);
    EXPECT_EQ(joined[4], joined[5]);
    std::vector<uint16_t> narrow(joined.begin(), joined.end());
    EXPECT_EQ(CountStripTriangles(narrow.data(), int(narrow.size())), 2);
    std::vector<uint32_t> triangles(6);
    StripToTriangleList32(narrow.data(), int(narrow.size()), triangles.data());
    for (int t = 0; t < 2; ++t) {
        // The corner divisible by 3 comes first in both input triangles. Turning it to the front
        // keeps the winding, so a flipped triangle would read n, n + 2, n + 1.
        std::vector<uint32_t> tri(triangles.begin() + 3 * t, triangles.begin() + 3 * t + 3);
        while (tri[0] % 3 != 0) std::rotate(tri.begin(), tri.begin() + 1, tri.end());
        EXPECT_EQ(tri[1], tri[0] + 1);  // winding kept
        EXPECT_EQ(tri[2], tri[0] + 2);
    }
}

TEST(Stripifier, AGridStripsEveryTriangleOnce) {
    const int size = 8;
    std::vector<uint32_t> list;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t v = y * (size + 1) + x;
            // For the first cell v is 0, giving triangles 0, 9, 1 and 1, 9, 10, which share the
            // edge between 1 and 9.
            list.insert(list.end(), {v, v + size + 1, v + 1, v + 1, v + size + 1, v + size + 2});
        }
    Stripifier stripifier;
    ASSERT_TRUE(stripifier.Init(uint32_t(list.size() / 3), nullptr, list.data()));
    StripifierResult result;
    ASSERT_TRUE(stripifier.Compute(result));
    std::vector<uint16_t> narrow(result.indices, result.indices + result.lengths[0]);
    std::vector<uint32_t> triangles(3 * CountStripTriangles(narrow.data(), int(narrow.size())));
    StripToTriangleList32(narrow.data(), int(narrow.size()), triangles.data());
    // Starts each triangle at its smallest index and sorts them, so order and starting corner drop
    // out while winding and repeats still count.
    auto canonical = [](std::vector<uint32_t> l) {
        std::vector<std::vector<uint32_t>> out;
        for (size_t i = 0; i < l.size(); i += 3) {
            std::vector<uint32_t> t(l.begin() + i, l.begin() + i + 3);
            while (t[0] != std::min({t[0], t[1], t[2]})) std::rotate(t.begin(), t.begin() + 1, t.end());
            out.push_back(t);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(canonical(triangles), canonical(list));
}

}  // namespace
