/*
 * Merges equal positions in one pass with a chained hash table, compacting the kept vertices to
 * the front of the same array and then sending the indices through remap. Size and index range are
 * checked before anything is changed.
 */
#include "Runtime/Utilities/WeldVertices.h"

#include <cstring>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

const size_t kMaxWeldVertices = 65536;

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

uint32_t HashPosition(const Vector3f& p) {
    // Equal floats have equal bits except for +0 and -0, which differ in the top bit. The odd
    // factors leave that difference in the top bit alone, and the mask removes it.
    uint32_t a = (FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z)) & 0x7FFFFFFFu;
    // Buckets use the low bits, which are often zero in simple floats: (1, 0, 0) gives 0x3F800000,
    // folded to 0x3F83F8FE.
    return (a >> 12) ^ (a >> 22) ^ a;
}

bool IndicesInRange(const dynamic_array<uint16_t>& indices, size_t vertexCount) {
    for (uint16_t index : indices) {
        if (index >= vertexCount) return false;
    }
    return true;
}

}  // namespace

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap) {
    const size_t count = positions.size();
    if (count > kMaxWeldVertices) {
        ErrorString("WeldVertices: the mesh has more vertices than 16-bit indices can reach; it is not welded");
        remap.clear();
        return false;
    }
    if (!IndicesInRange(indices, count)) {
        ErrorString("WeldVertices: an index refers past the mesh's vertices; the mesh is not welded");
        remap.clear();
        return false;
    }

    // The bucket mask needs a power of two, and an empty mesh still gets one bucket.
    const uint32_t tableSize = count == 0 ? 1u : NextPowerOfTwo(static_cast<uint32_t>(count));
    // One block: the bucket heads, then a chain link per kept vertex.
    dynamic_array<int> table;
    if (!remap.resize_uninitialized(count) || !table.resize_initialized(tableSize + count, -1)) {
        ErrorString("WeldVertices: out of memory; the mesh is not welded");
        remap.clear();
        return false;
    }
    int* heads = table.data();
    int* links = heads + tableSize;

    int kept = 0;
    for (size_t j = 0; j < count; ++j) {
        const Vector3f q = positions[j];
        uint32_t bucket = HashPosition(q) & (tableSize - 1u);
        int match = heads[bucket];
        while (match != -1 && !(positions[match] == q)) match = links[match];
        if (match != -1) {
            remap[j] = static_cast<uint16_t>(match);
            continue;
        }
        // kept never passes j, so this overwrites only slots already read.
        positions[kept] = q;
        remap[j] = static_cast<uint16_t>(kept);
        links[kept] = heads[bucket];
        heads[bucket] = kept;
        ++kept;
    }
    table.clear_dealloc();

    // Every vertex kept its own slot, so positions and indices are as they came.
    if (static_cast<size_t>(kept) == count) return false;
    positions.resize_uninitialized(static_cast<size_t>(kept));
    // The earlier range check keeps each lookup inside remap.
    for (uint16_t& index : indices) index = remap[index];
    return true;
}
