/*
 * Turns 16-bit triangle strips into lists, written to a buffer or appended to an array, and turns
 * a list into one strip through Stripifier.
 */
#include "Runtime/Filters/Mesh/TriangleStrips.h"

#include "Runtime/Filters/Mesh/Stripifier.h"

namespace {

template <class Index>
Index* WriteStripTriangles(const uint16_t* strip, int count, Index* out) {
    for (int j = 0; j + 2 < count; ++j) {
        const uint16_t a = strip[j], b = strip[j + 1], c = strip[j + 2];
        if (a == b || b == c || a == c) continue;
        // Odd triangles swap their first two indices: the strip 0, 1, 2, 3 gives 0, 1, 2 and 2, 1,
        // 3. Skipped degenerates still advance j, so they keep their part in the parity.
        if (j & 1) {
            *out++ = b;
            *out++ = a;
        } else {
            *out++ = a;
            *out++ = b;
        }
        *out++ = c;
    }
    return out;
}

template <class Index>
void AppendTriangles(const uint16_t* strip, int count, dynamic_array<Index>& indices) {
    const size_t oldSize = indices.size();
    if (!indices.resize_uninitialized(oldSize + 3 * size_t(CountStripTriangles(strip, count)), true)) return;
    // The write position is taken after the resize, because growing may move the storage.
    WriteStripTriangles(strip, count, indices.data() + oldSize);
}

}  // namespace

// Must skip the same triangles as WriteStripTriangles, since AppendTriangles sizes its output by
// this count.
int CountStripTriangles(const uint16_t* strip, int count) {
    int triangles = 0;
    for (int j = 0; j + 2 < count; ++j) {
        const uint16_t a = strip[j], b = strip[j + 1], c = strip[j + 2];
        if (a != b && b != c && a != c) ++triangles;
    }
    return triangles;
}

void StripToTriangleList(const uint16_t* strip, int count, uint16_t* out) { WriteStripTriangles(strip, count, out); }

void StripToTriangleList32(const uint16_t* strip, int count, uint32_t* out) { WriteStripTriangles(strip, count, out); }

void AppendStripAsTriangles(const uint16_t* strip, int count, dynamic_array<uint16_t>& indices) {
    AppendTriangles(strip, count, indices);
}

void AppendStripAsTriangles32(const uint16_t* strip, int count, dynamic_array<uint32_t>& indices) {
    AppendTriangles(strip, count, indices);
}

bool StripifyTriangleList(const uint32_t* indices, int indexCount, dynamic_array<uint32_t>& out) {
    Stripifier stripifier;
    StripifierResult result;
    if (!stripifier.Init(indexCount / 3, nullptr, indices) || !stripifier.Compute(result) || result.stripCount != 1)
        return false;
    // The result points into the local stripifier, so the indices are copied before it is
    // destroyed.
    return out.assign(result.indices, result.indices + result.lengths[0]);
}
