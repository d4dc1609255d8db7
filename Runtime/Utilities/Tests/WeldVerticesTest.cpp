/*
 * Exercises WeldVertices on small hand-made meshes and on a grid, checking the returned flag
 * together with the rewritten positions, indices and remap. ArrayOf builds the dynamic_array
 * inputs, and Elements copies results into std::vector so that they can be compared with literal
 * lists. The cases cover the no-merge, merge, ordering, float-equality, empty and refusal paths.
 * WeldVertices edits its arguments in place, so a test that needs the input afterwards copies it
 * first.
 */
#include "Runtime/Utilities/WeldVertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "TestSupport/CapturedOutput.h"

namespace {

template <class T>
dynamic_array<T> ArrayOf(std::initializer_list<T> values) {
    dynamic_array<T> array;
    array.assign(values.begin(), values.end());
    return array;
}

template <class T>
std::vector<T> Elements(const dynamic_array<T>& array) {
    return std::vector<T>(array.begin(), array.end());
}

TEST(WeldVerticesTest, NoDuplicatesChangeNothing) {
    dynamic_array<Vector3f> positions = ArrayOf<Vector3f>({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
    dynamic_array<uint16_t> indices = ArrayOf<uint16_t>({0, 1, 2});
    dynamic_array<uint16_t> remap;
    // False means that nothing merged, yet remap is still filled, here with the identity mapping.
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(3u, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), Elements(indices));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), Elements(remap));
}

TEST(WeldVerticesTest, DuplicatesMergeIntoTheFirstOccurrence) {
    dynamic_array<Vector3f> positions = ArrayOf<Vector3f>({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 0)});
    dynamic_array<uint16_t> indices = ArrayOf<uint16_t>({0, 1, 2});
    dynamic_array<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ((std::vector<Vector3f>{Vector3f(0, 0, 0), Vector3f(1, 0, 0)}), Elements(positions));
    // Vertices 0 and 1 are kept as 0 and 1; vertex 2 equals vertex 0 and takes its index, so the
    // kept list ends at two entries.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 0}), Elements(remap));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 0}), Elements(indices));
}

TEST(WeldVerticesTest, KeptVerticesKeepTheirOrder) {
    // A grid of quads with four vertices each: shared corners merge.
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices;
    const int size = 20;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The largest base is 4 * 399 = 1596, far inside the 16-bit range.
            uint16_t base = static_cast<uint16_t>(positions.size());
            positions.push_back(Vector3f(x, y, 0));
            positions.push_back(Vector3f(x + 1, y, 0));
            positions.push_back(Vector3f(x + 1, y + 1, 0));
            positions.push_back(Vector3f(x, y + 1, 0));
            // Two triangles per quad, 0-1-2 and 0-2-3, sharing the diagonal from corner 0 to
            // corner 2.
            for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + corner));
        }
    }
    // Taken before the call because welding compacts positions and rewrites indices in place.
    std::vector<Vector3f> original = Elements(positions);
    std::vector<uint16_t> originalIndices = Elements(indices);
    dynamic_array<uint16_t> remap;
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    // 20 by 20 quads give 1600 input vertices but only 21 * 21 = 441 distinct corners. The
    // coordinates are small integers, which floats hold exactly, so shared corners compare equal.
    EXPECT_EQ(static_cast<size_t>((size + 1) * (size + 1)), positions.size());
    ASSERT_EQ(original.size(), remap.size());
    for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(original[i], positions[remap[i]]);
    // Each index must still name the same position as before, so the triangles keep their shape.
    for (size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(original[originalIndices[i]], positions[indices[i]]);
    // First occurrences in input order.
    for (size_t i = 1; i < positions.size(); ++i) {
        // Both searches end because every kept position is a copy of some input position. Strictly
        // rising first occurrences also show that no position was kept twice.
        size_t previousFirst = 0, first = 0;
        while (!(original[previousFirst] == positions[i - 1])) ++previousFirst;
        while (!(original[first] == positions[i])) ++first;
        EXPECT_LT(previousFirst, first);
    }
}

TEST(WeldVerticesTest, SignedZerosAndNaNs) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    dynamic_array<Vector3f> positions = ArrayOf<Vector3f>({Vector3f(nan, 0, 0), Vector3f(nan, 0, 0)});
    dynamic_array<uint16_t> indices = ArrayOf<uint16_t>({0, 1});
    dynamic_array<uint16_t> remap;
    // The two vertices have the same bits and so share a bucket, but NaN is unequal to itself, so
    // neither merges.
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(2u, positions.size());

    // +0 and -0 compare equal, and their hashes differ only in the bit the hash masks off,
    // so they merge; the first one is kept.
    positions = ArrayOf<Vector3f>({Vector3f(0, 0, 0), Vector3f(-0.0f, 1, 0), Vector3f(-0.0f, 0, -0.0f), Vector3f(0, 1, 0)});
    indices = ArrayOf<uint16_t>({3, 2, 1, 0});
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    // Vertex 2 equals vertex 0 and vertex 3 equals vertex 1 once the sign of zero is ignored.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 0, 1}), Elements(remap));
    ASSERT_EQ(2u, positions.size());
    // An equality check cannot tell -0 from +0, so the sign bit shows which of the merged vertices
    // survived.
    EXPECT_FALSE(std::signbit(positions[0].x));
    EXPECT_TRUE(std::signbit(positions[1].x));
}

TEST(WeldVerticesTest, EmptyMesh) {
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices;
    // Starts with three stale entries, so the empty result shows that the call resets remap.
    dynamic_array<uint16_t> remap(3, 7);
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_TRUE(remap.empty());
}

TEST(WeldVerticesTest, IndicesPastTheVerticesAreRefused) {
    // The two positions are equal and would merge, so a size still at 2 shows that the bad index
    // stopped the weld before it began.
    dynamic_array<Vector3f> positions = ArrayOf<Vector3f>({Vector3f(0, 0, 0), Vector3f(0, 0, 0)});
    dynamic_array<uint16_t> indices = ArrayOf<uint16_t>({0, 1, 2});
    dynamic_array<uint16_t> remap;
    TestSupport::CapturedOutput captured;
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(2u, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), Elements(indices));
    EXPECT_NE(std::string::npos, captured.text().find("index refers past"));
}

TEST(WeldVerticesTest, MeshesBeyondSixteenBitsAreRefused) {
    // One vertex over the limit, all equal: without the refusal they would collapse into one.
    dynamic_array<Vector3f> positions(65537, Vector3f(1, 2, 3));
    dynamic_array<uint16_t> indices = ArrayOf<uint16_t>({0, 1, 2});
    dynamic_array<uint16_t> remap;
    TestSupport::CapturedOutput captured;
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(65537u, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), Elements(indices));
    EXPECT_NE(std::string::npos, captured.text().find("more vertices than 16-bit indices"));

    // 65536 vertices still fit: every index has a 16-bit value.
    positions.resize_uninitialized(65536);
    // The shrink keeps the old values, so vertices 0 to 65534 are still equal and merge into 0,
    // while this last one becomes kept vertex 1. Indices 65535 and 0 therefore turn into 1 and 0.
    positions[65535] = Vector3f(4, 5, 6);
    indices = ArrayOf<uint16_t>({65535, 0});
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(2u, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{1, 0}), Elements(indices));
}

}  // namespace
