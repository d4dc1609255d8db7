/*
 * Adds one mesh's indices to the batch being built. Both functions work out the final length first
 * and refuse before the first write, then write the join, the indices and the padding in that
 * order.
 */
#include "Runtime/GfxDevice/BatchIndices.h"

#include <cstring>

namespace {

// A list costs n. A joined strip of 5 costs 5 + 2 + 1 = 8, an even number, so the next strip
// starts at an even position.
int StripIndexCount(int n, bool strips, bool join) {
    if (!strips) return n;
    return n + (join ? 2 : 0) + (n & 1);
}

}  // namespace

int AppendIndicesForStaticBatch(uint16_t* dest, int count, int capacity, const uint16_t* src, int n, bool strips) {
    const bool join = strips && count > 0 && n > 0;
    if (n < 0 || count < 0 || count + StripIndexCount(n, strips, join) > capacity) return -1;
    uint16_t* out = dest + count;
    if (join) {
        *out++ = dest[count - 1];
        *out++ = src[0];
    }
    std::memcpy(out, src, sizeof(uint16_t) * n);
    out += n;
    if (strips && (n & 1)) {
        *out = out[-1];
        ++out;
    }
    return static_cast<int>(out - dest);
}

int OffsetIndicesForDynamicBatch(uint16_t* dest, int room, const uint16_t* src, int n, int firstVertex,
                                 int batchVertexCount, int batchIndexCount, bool strips) {
    // Without an earlier index there is nothing to join to.
    const bool join = strips && batchVertexCount > 0 && batchIndexCount > 0 && n > 0;
    if (n < 0 || StripIndexCount(n, strips, join) > room) return -1;
    // With firstVertex 100 and 40 vertices already in the batch, diff is -60 and source index 103
    // becomes 43.
    const int diff = batchVertexCount - firstVertex;
    uint16_t* out = dest;
    if (join) {
        out[0] = dest[-1];
        out[1] = static_cast<uint16_t>(src[0] + diff);
        out += 2;
    }
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<uint16_t>(src[i] + diff);
    out += n;
    if (strips && (n & 1)) {
        *out = out[-1];
        ++out;
    }
    return static_cast<int>(out - dest);
}
