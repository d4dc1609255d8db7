#pragma once

#include <cstdint>

// Index lists of static and dynamic batches, 16-bit indices. Strips are joined with
// degenerate triangles; an odd strip gets its last index repeated so that the next one
// starts with the winding it expects. Both refuse (return -1, nothing written) a list
// that would pass the room left in the destination.

// Appends src to the count indices already in dest (room for capacity); the new count.
int AppendIndicesForStaticBatch(uint16_t* dest, int count, int capacity, const uint16_t* src, int n, bool strips);

// Writes src shifted by batchVertexCount - firstVertex at dest; with strips and indices
// already in the batch (batchIndexCount), the index just in front of dest starts the join.
// The number written.
int OffsetIndicesForDynamicBatch(uint16_t* dest, int room, const uint16_t* src, int n, int firstVertex,
                                 int batchVertexCount, int batchIndexCount, bool strips);
