/*
 * Checks the triangle indices of a 17 x 17 vertex terrain patch for the 16 combinations of its
 * four edge bits. At turns an index back into grid coordinates, so the checks judge the geometry
 * itself: one winding throughout, and each sample point in exactly one triangle. The same check
 * runs on the list from BuildPatchTriangles and on the cached strip once it is expanded to a list.
 * A clear mask bit stands for a stitched edge, which skips every second border vertex.
 */
#include "Runtime/Terrain/TerrainIndexCache.h"

#include "Runtime/Filters/Mesh/TriangleStrips.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

struct Point {
    float x, z;
};

// Indices run along z first: 1 is (0, 1), 17 is (1, 0) and 18 is (1, 1).
Point At(uint32_t index) { return {static_cast<float>(index / 17), static_cast<float>(index % 17)}; }

// Twice the signed area in the (x, z) plane.
float Cross(uint32_t a, uint32_t b, uint32_t c) {
    const Point p = At(a), q = At(b), r = At(c);
    return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
}

bool Inside(const Point& p, uint32_t a, uint32_t b, uint32_t c) {
    const Point pa = At(a), pb = At(b), pc = At(c);
    auto edge = [&p](Point u, Point v) { return (v.x - u.x) * (p.z - u.z) - (v.z - u.z) * (p.x - u.x); };
    const float d0 = edge(pa, pb), d1 = edge(pb, pc), d2 = edge(pc, pa);
    // Either winding is accepted, and zero counts as inside. A point on a shared edge would
    // therefore be hit by both triangles, which is why the samples must stay off the edges.
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// Four sample points inside each cell, away from every diagonal and edge.
void ExpectCoverageOnceWithOneWinding(const std::vector<uint32_t>& triangles, int mask) {
    std::vector<int> hits(16 * 16 * 4, 0);
    const std::array<Point, 4> offsets = {{{0.3f, 0.1f}, {0.9f, 0.3f}, {0.7f, 0.9f}, {0.1f, 0.7f}}};
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Triangle 0, 1, 18 gives 0 * 1 - 1 * 1 = -1. A degenerate triangle gives 0 and fails as
        // well.
        ASSERT_LT(Cross(a, b, c), 0.0f) << "mask " << mask << " triangle " << t / 3;
        for (int cell = 0; cell < 256; ++cell) {
            for (int k = 0; k < 4; ++k) {
                const Point p = {cell / 16 + offsets[k].x, cell % 16 + offsets[k].z};
                if (Inside(p, a, b, c)) ++hits[cell * 4 + k];
            }
        }
    }
    for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(1, hits[i]) << "mask " << mask << " cell " << i / 4;
}

int StitchedEdges(int mask) { return 4 - __builtin_popcount(static_cast<unsigned>(mask & 15)); }

TEST(TerrainIndexCacheTest, EveryMaskCoversEachCellOnceWithOneWindingAndTheTriangleCount) {
    for (int mask = 0; mask < 16; ++mask) {
        std::vector<uint32_t> triangles;
        TerrainIndexCache::BuildPatchTriangles(mask, triangles);
        // Stitching an edge drops its 8 odd vertices and one triangle with each: mask 15 gives 512
        // triangles (1536 indices), mask 0 gives 480 (1440).
        EXPECT_EQ(static_cast<size_t>(3 * (512 - 8 * StitchedEdges(mask))), triangles.size()) << mask;
        ExpectCoverageOnceWithOneWinding(triangles, mask);
    }
}

TEST(TerrainIndexCacheTest, TheCachedStripDrawsTheSameTrianglesAsTheList) {
    for (int mask = 0; mask < 16; ++mask) {
        int count = 0;
        const uint16_t* strip = TerrainIndexCache::GetIndexStrip(mask, count);
        ASSERT_NE(nullptr, strip);
        ASSERT_GT(count, 0);
        EXPECT_EQ(512 - 8 * StitchedEdges(mask), CountStripTriangles(strip, count)) << mask;
        std::vector<uint16_t> list(static_cast<size_t>(3 * CountStripTriangles(strip, count)));
        StripToTriangleList(strip, count, list.data());
        // Winding alternates along a strip, so this also fails if the expansion does not turn
        // every second triangle round.
        ExpectCoverageOnceWithOneWinding(std::vector<uint32_t>(list.begin(), list.end()), mask);
    }
}

TEST(TerrainIndexCacheTest, FullMaskStartsWithThePlainGrid) {
    std::vector<uint32_t> triangles;
    TerrainIndexCache::BuildPatchTriangles(15, triangles);
    const std::vector<uint32_t> first = {0, 1, 18, 0, 18, 17};
    EXPECT_EQ(first, std::vector<uint32_t>(triangles.begin(), triangles.begin() + 6));
}

TEST(TerrainIndexCacheTest, FullyStitchedMaskUsesNoOddBorderVertex) {
    std::vector<uint32_t> triangles;
    TerrainIndexCache::BuildPatchTriangles(0, triangles);
    for (uint32_t index : triangles) {
        const uint32_t x = index / 17, z = index % 17;
        const bool onXEdge = x == 0 || x == 16, onZEdge = z == 0 || z == 16;
        EXPECT_FALSE(onXEdge && z % 2 == 1) << x << "," << z;
        EXPECT_FALSE(onZEdge && x % 2 == 1) << x << "," << z;
    }
}

TEST(TerrainIndexCacheTest, MasksAreTakenModuloSixteenAndCachedOnce) {
    int count15 = 0, count31 = 0, again = 0;
    const uint16_t* full = TerrainIndexCache::GetIndexStrip(15, count15);
    // 31 and 15 share their low four bits. Comparing the pointers, not the contents, shows that no
    // second strip was built.
    EXPECT_EQ(full, TerrainIndexCache::GetIndexStrip(31, count31));
    EXPECT_EQ(count15, count31);
    EXPECT_EQ(full, TerrainIndexCache::GetIndexStrip(15, again));
}

}  // namespace
