/*
 * Checks conversion between triangle strips and triangle lists in both directions. Expanding a
 * strip drops degenerate triangles and turns the odd ones so that winding is kept. Packing a list
 * succeeds only when one strip can hold it, and the tests expand that strip again to compare it
 * with the list.
 */
#include "Runtime/Filters/Mesh/TriangleStrips.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Strips off the leading 99 before returning; it is there to catch an expansion that clears or
// overwrites its output.
std::vector<uint32_t> StripTriangles(const std::vector<uint16_t>& strip) {
    dynamic_array<uint32_t> out;
    out.push_back(99);  // appended after what is there
    AppendStripAsTriangles32(strip.data(), int(strip.size()), out);
    EXPECT_EQ(out[0], 99u);
    return std::vector<uint32_t>(out.begin() + 1, out.end());
}

// The triangle at position i uses indices i to i + 2, with the first two swapped when i is odd: 0,
// 1, 2, 3 gives 0, 1, 2 and 2, 1, 3. Degenerate triangles are dropped but still count as
// positions.
TEST(TriangleStrips, StripsConvertToTriangleLists) {
    struct Case {
        std::vector<uint16_t> strip;
        std::vector<uint32_t> triangles;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 1, 2}, {}},
        {{0, 1, 2, 2, 3, 4, 5}, {0, 1, 2, 3, 2, 4, 3, 4, 5}},  // two degenerate, then odd and even
        {{0, 1}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountStripTriangles(c.strip.data(), int(c.strip.size())), int(c.triangles.size() / 3));
        EXPECT_EQ(StripTriangles(c.strip), c.triangles);
        // The extra 7 lies just past the expected result, so a write beyond the last triangle
        // would show.
        std::vector<uint16_t> list16(c.triangles.size() + 1, 7);
        StripToTriangleList(c.strip.data(), int(c.strip.size()), list16.data());
        for (size_t i = 0; i < c.triangles.size(); ++i) EXPECT_EQ(list16[i], c.triangles[i]);
        EXPECT_EQ(list16.back(), 7);
    }
}

TEST(TriangleStrips, AppendAs16BitIndices) {
    const uint16_t strip[] = {4, 5, 6, 7};
    dynamic_array<uint16_t> out;
    AppendStripAsTriangles(strip, 4, out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[3], 6);
    EXPECT_EQ(out[4], 5);
    EXPECT_EQ(out[5], 7);
}

// Each triangle of the list, in a form that ignores the starting vertex but keeps winding.
std::vector<std::vector<uint32_t>> Rotated(const std::vector<uint32_t>& list) {
    std::vector<std::vector<uint32_t>> triangles;
    // Adding to i, not subtracting from the size, keeps an empty list from wrapping around.
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        std::vector<uint32_t> t(list.begin() + i, list.begin() + i + 3);
        while (t[0] != std::min({t[0], t[1], t[2]})) std::rotate(t.begin(), t.begin() + 1, t.end());
        triangles.push_back(t);
    }
    // A strip may yield the triangles in another order than the list, so order is taken out too.
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// The expanding functions take 16-bit strips; the indices in these tests are small enough to
// narrow without loss.
std::vector<uint32_t> StripAsList(const dynamic_array<uint32_t>& strip) {
    std::vector<uint16_t> narrow(strip.begin(), strip.end());
    return StripTriangles(narrow);
}

// A strip without degenerate steps needs two indices more than it has triangles, hence 3, 4 and 5.
TEST(TriangleStrips, StripifyKeepsEveryTriangleAndItsWinding) {
    struct Case {
        const char* name;
        std::vector<uint32_t> list;
        size_t stripLength;  // 0: more than one strip
    };
    const Case cases[] = {
        {"one triangle", {0, 1, 2}, 3},
        {"two sharing an edge", {0, 1, 2, 2, 1, 3}, 4},
        {"a fan of three", {0, 1, 2, 0, 2, 3, 0, 3, 4}, 5},
        {"a quad and a far triangle", {0, 1, 2, 2, 1, 3, 7, 8, 9}, 0},
        {"two separate", {0, 1, 2, 3, 4, 5}, 0},
    };
    for (const Case& c : cases) {
        dynamic_array<uint32_t> out;
        // On success this 42 is replaced, as the exact size below shows; on failure it must still
        // be there.
        out.push_back(42);
        const bool one = StripifyTriangleList(c.list.data(), int(c.list.size()), out);
        EXPECT_EQ(one, c.stripLength != 0) << c.name;
        if (!one) {
            ASSERT_EQ(out.size(), 1u) << c.name;
            continue;
        }
        EXPECT_EQ(out.size(), c.stripLength) << c.name;
        EXPECT_EQ(Rotated(StripAsList(out)), Rotated(c.list)) << c.name;
    }
}

// Edge (0, 1) belongs to three triangles, so the list is refused and the output stays empty.
TEST(TriangleStrips, ThreeTrianglesOnOneEdgeFail) {
    const uint32_t list[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    dynamic_array<uint32_t> out;
    EXPECT_FALSE(StripifyTriangleList(list, 9, out));
    EXPECT_EQ(out.size(), 0u);
}

}  // namespace
