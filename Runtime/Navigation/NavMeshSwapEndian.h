#pragma once

#include <cstddef>

// Byte-order conversion of tile data blocks and tile-set blobs, for data written on a
// machine of the other order. Blocks may sit at any alignment.

// Reverses the 26 header fields when magic and version are both in this machine's order
// or both reversed; false and nothing changed otherwise. The block holds at least a header.
bool SwapTileHeader(unsigned char* block);
// The header must be in this machine's order; reverses the sections' fields. False before
// touching anything when the sections do not fit in size, and false after swapping when
// the block is longer than its sections.
bool SwapTileData(unsigned char* block, size_t size);
// Turns a blob in this machine's order into the other order, refusing one whose entries or
// tiles run past size before reversing any of them.
bool dtNavMeshSetSwapEndian(unsigned char* blob, size_t size);
// The reading direction: turns a blob of the other order into this machine's order, each
// count, size and tile header reversed before it is used. Refuses, before reversing
// anything, a blob already in this order or one whose entries or tiles run past size.
bool dtNavMeshSetSwapEndianToNative(unsigned char* blob, size_t size);
