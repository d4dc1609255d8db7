/*
 * Builds the triangles of a terrain patch for an edge mask and turns them into a cached index
 * strip. The list is put together from stitched borders, corner pieces and a regular grid, which
 * together cover each of the 16 x 16 cells once. GetIndexStrip runs this at most once per mask and
 * fills the shared table without a lock, so first requests must not overlap between threads.
 */
#include "Runtime/Terrain/TerrainIndexCache.h"

#include "Runtime/Filters/Mesh/Stripifier.h"

namespace {

// The flag records the attempt, not its success: a failed build keeps count 0 and null indices and
// is not repeated.
struct Entry {
    int count = 0;
    uint16_t* indices = nullptr;
    bool built = false;
};

// Owns the index arrays; callers of GetIndexStrip only borrow them.
struct Cache {
    Entry entries[16];
    ~Cache() {
        for (Entry& entry : entries) delete[] entry.indices;
    }
};

Cache& GetCache() {
    static Cache cache;
    return cache;
}

struct Vertex {
    int x, z;
};

class TriangleWriter {
public:
    explicit TriangleWriter(std::vector<uint32_t>& out) : m_Out(out) {}
    void Add(Vertex a, Vertex b, Vertex c) {
        // Vertices are numbered column by column along z: (1, 2) is 19, and the last one, (16,
        // 16), is 288.
        for (Vertex v : {a, b, c}) m_Out.push_back(static_cast<uint32_t>(17 * v.x + v.z));
    }

private:
    std::vector<uint32_t>& m_Out;
};

void AddStitchedEdge(TriangleWriter& out, int bit) {
    // Each step covers two border cells with three triangles and leaves out the odd border vertex,
    // which a coarser neighbour lacks. For bit 0 and i = 2, the long side runs from (0, 2) to (0,
    // 4) and (0, 3) is unused. Cells 2 to 13 are covered here; the two at either end belong to the
    // corners.
    for (int i = 2; i <= 12; i += 2) {
        switch (bit) {
            case 0:
                out.Add({1, i}, {0, i}, {1, i + 1});
                out.Add({0, i}, {0, i + 2}, {1, i + 1});
                out.Add({0, i + 2}, {1, i + 2}, {1, i + 1});
                break;
            case 1:
                out.Add({15, i}, {15, i + 1}, {16, i});
                out.Add({16, i}, {15, i + 1}, {16, i + 2});
                out.Add({16, i + 2}, {15, i + 1}, {15, i + 2});
                break;
            case 2:
                out.Add({i, 16}, {i + 1, 15}, {i, 15});
                out.Add({i + 1, 15}, {i, 16}, {i + 2, 16});
                out.Add({i + 2, 16}, {i + 2, 15}, {i + 1, 15});
                break;
            default:
                out.Add({i, 0}, {i, 1}, {i + 1, 1});
                out.Add({i + 1, 1}, {i + 2, 0}, {i, 0});
                out.Add({i + 2, 0}, {i + 1, 1}, {i + 2, 1});
                break;
        }
    }
}

// Corner (x 0, z 16).
void AddCornerLeftTop(TriangleWriter& out, bool xFull, bool zFull) {
    // At least one flag must be false, since the grid covers a corner between two full edges. With
    // xFull, only the z = 16 border is stitched, skipping (1, 16); with zFull, only x = 0 is,
    // skipping (0, 15). With neither, both vertices are skipped and three cells are filled instead
    // of two. The other corners mirror this.
    if (xFull) {
        out.Add({0, 16}, {1, 15}, {0, 15});
        out.Add({1, 15}, {2, 16}, {2, 15});
        out.Add({2, 16}, {1, 15}, {0, 16});
    } else if (!zFull) {
        out.Add({0, 14}, {1, 15}, {1, 14});
        out.Add({1, 15}, {2, 16}, {2, 15});
        out.Add({0, 16}, {1, 15}, {0, 14});
        out.Add({2, 16}, {1, 15}, {0, 16});
    } else {
        out.Add({1, 15}, {1, 14}, {0, 14});
        out.Add({0, 16}, {1, 15}, {0, 14});
        out.Add({1, 15}, {0, 16}, {1, 16});
    }
}

// Corner (x 16, z 16).
void AddCornerRightTop(TriangleWriter& out, bool xFull, bool zFull) {
    if (xFull) {
        out.Add({15, 15}, {16, 16}, {16, 15});
        out.Add({14, 16}, {15, 15}, {14, 15});
        out.Add({15, 15}, {14, 16}, {16, 16});
    } else if (!zFull) {
        out.Add({15, 15}, {16, 14}, {15, 14});
        out.Add({14, 16}, {15, 15}, {14, 15});
        out.Add({15, 15}, {16, 16}, {16, 14});
        out.Add({15, 15}, {14, 16}, {16, 16});
    } else {
        out.Add({15, 14}, {15, 15}, {16, 14});
        out.Add({15, 15}, {16, 16}, {16, 14});
        out.Add({16, 16}, {15, 15}, {15, 16});
    }
}

// Corner (x 0, z 0).
void AddCornerLeftBottom(TriangleWriter& out, bool xFull, bool zFull) {
    if (xFull) {
        out.Add({1, 1}, {0, 0}, {0, 1});
        out.Add({2, 0}, {1, 1}, {2, 1});
        out.Add({1, 1}, {2, 0}, {0, 0});
    } else if (!zFull) {
        out.Add({1, 1}, {0, 2}, {1, 2});
        out.Add({2, 0}, {1, 1}, {2, 1});
        out.Add({1, 1}, {0, 0}, {0, 2});
        out.Add({1, 1}, {2, 0}, {0, 0});
    } else {
        out.Add({1, 2}, {1, 1}, {0, 2});
        out.Add({1, 1}, {0, 0}, {0, 2});
        out.Add({0, 0}, {1, 1}, {1, 0});
    }
}

// Corner (x 16, z 0).
void AddCornerRightBottom(TriangleWriter& out, bool xFull, bool zFull) {
    if (xFull) {
        out.Add({16, 0}, {15, 1}, {16, 1});
        out.Add({15, 1}, {14, 0}, {14, 1});
        out.Add({14, 0}, {15, 1}, {16, 0});
    } else if (!zFull) {
        out.Add({16, 2}, {15, 1}, {15, 2});
        out.Add({15, 1}, {14, 0}, {14, 1});
        out.Add({16, 0}, {15, 1}, {16, 2});
        out.Add({14, 0}, {15, 1}, {16, 0});
    } else {
        out.Add({15, 1}, {15, 2}, {16, 2});
        out.Add({16, 0}, {15, 1}, {16, 2});
        out.Add({15, 1}, {16, 0}, {15, 0});
    }
}

}  // namespace

void TerrainIndexCache::BuildPatchTriangles(int mask, std::vector<uint32_t>& triangles) {
    mask &= 15;
    triangles.clear();
    // Enough for the largest list: mask 15 makes 512 triangles, or 1536 indices.
    triangles.reserve(1734);
    TriangleWriter out(triangles);
    for (int bit = 0; bit < 4; ++bit) {
        if ((mask & (1 << bit)) == 0) AddStitchedEdge(out, bit);
    }
    const bool left = (mask & kEdgeLeft) != 0, right = (mask & kEdgeRight) != 0;
    const bool top = (mask & kEdgeTop) != 0, bottom = (mask & kEdgeBottom) != 0;
    if (!(left && top)) AddCornerLeftTop(out, left, top);
    if (!(right && top)) AddCornerRightTop(out, right, top);
    if (!(left && bottom)) AddCornerLeftBottom(out, left, bottom);
    if (!(right && bottom)) AddCornerRightBottom(out, right, bottom);

    // A full edge lets the grid run to the border; a stitched one keeps it a cell away. For mask
    // 1, x runs from 0 to 14 and z from 1 to 14.
    const int x0 = left ? 0 : 1, x1 = right ? 16 : 15;
    const int z0 = bottom ? 0 : 1, z1 = top ? 16 : 15;
    for (int z = z0; z < z1; ++z) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t b = static_cast<uint32_t>(17 * x + z);
            // Adding 1 steps along z and 17 along x, so cell (0, 0) gives triangles 0, 1, 18 and
            // 0, 18, 17.
            triangles.insert(triangles.end(), {b, b + 1, b + 18, b, b + 18, b + 17});
        }
    }
}

const uint16_t* TerrainIndexCache::GetIndexStrip(int mask, int& count) {
    Cache& cache = GetCache();
    Entry& entry = cache.entries[mask & 15];
    if (!entry.built) {
        entry.built = true;
        std::vector<uint32_t> triangles;
        BuildPatchTriangles(mask, triangles);
        // The stripifier joins its strips into one with degenerate triangles.
        Stripifier stripifier;
        StripifierResult strip;
        if (stripifier.Init(static_cast<uint32_t>(triangles.size() / 3), nullptr, triangles.data()) &&
            stripifier.Compute(strip) && strip.stripCount > 0) {
            entry.count = static_cast<int>(strip.lengths[0]);
            entry.indices = new uint16_t[strip.lengths[0]];
            // Patch indices end at 288, so narrowing to 16 bits loses nothing.
            for (uint32_t i = 0; i < strip.lengths[0]; ++i) entry.indices[i] = static_cast<uint16_t>(strip.indices[i]);
        }
    }
    count = entry.count;
    return entry.indices;
}
