#pragma once

#include <cstdint>
#include <vector>

// The index strips of a 17 x 17 terrain patch, one for each of the 16 edge masks, built on
// first request and kept until the process ends. A set mask bit draws that edge at full
// resolution; a clear one stitches it to a neighbour one level coarser.
class TerrainIndexCache {
public:
    enum EdgeBits { kEdgeLeft = 1, kEdgeRight = 2, kEdgeTop = 4, kEdgeBottom = 8 };

    // The strip of mask & 15 and its index count; a count of 0 when it could not be built.
    static const uint16_t* GetIndexStrip(int mask, int& count);
    // The triangle list the strip is made from, three indices a triangle.
    static void BuildPatchTriangles(int mask, std::vector<uint32_t>& triangles);
};
